// The main menu's tournament-end pop-up: each reward's cup and localised text, its claim on the
// server with retries, and the wallet's credit by the final place.
#include <string>

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/framework/PlaySound.h"
#include "game/framework/StringHelper.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/online/Web.h"
#include "game/online/WeeklySteps.h"
#include "game/online/WeeklyTournaments.h"
#include "game/save/Money.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/Texture.h"

namespace Game
{
namespace tournament_end_detail
{
bool Live(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

bool Arabic()
{
    return static_cast<int32_t>(LocalizationManager::get_UseLanguage()) == LocalizationManager::kArabic;
}

// The entry of the key into the label (its font when the entry names one the store has), or
// the key itself without an entry; `shownKey` is what a missing entry shows.
void ShowText(UILabel* label, brevix::String* key, brevix::String* shownKey)
{
    if (!Live(label))
        return;
    // A missing entry, or one without text, leaves the label's font as it is and shows `shownKey`.
    // The two keys differ for the second Arabic label, which looks up the "-02" entry but falls
    // back to the plain key.
    LocationText* entry = LocalizationManager::GetText(key);
    if (entry == nullptr || entry->text == nullptr)
    {
        label->set_text(shownKey);
        return;
    }
    if (OrmelEngine::Font* font = FontStore::GetFont(entry->font))
        label->set_trueTypeFont(font);
    label->set_text(StringHelper::StringBreaker(entry->text, 0, Arabic()));
}

// Takes the event slot by reference, so the handler is added to the static event in Web and not to
// a local copy of the pointer.
void Subscribe(UIFinishTournament* self, const char* method, WebEvent*& event)
{
    Game::Subscribe(event, Handler<WebEvent>(UIFinishTournament::StaticClass(), self, method, 1));
}
} // namespace tournament_end_detail

namespace ted = tournament_end_detail;

// Builds the localisation key from three parts. Serie 3 in first place gives "WonMWWklyTourn";
// serie 9 in fourth place is outside the table and gives "RWRetroWklyTourn".
brevix::String* UIFinishTournament::TextKey(int32_t serie, int32_t position)
{
    static const char* const kShows[] = {"TKDL", "VD", "MW", "OQ", "Retro", "QK", "PB"};
    const char* show = serie >= 1 && serie <= 7 ? kShows[serie - 1] : "Retro";
    return brevix::NewStringUtf8(std::string(position == 1 ? "Won" : "RW") + show + "WklyTourn");
}

// Two falling scales of five per place. Places 1 to 5 pay 30, 25, 20, 15 and 10 diamonds; places 6
// to 9 pay 30, 25, 20 and 15 in money. Every other value, zero and negatives included, pays 10 in
// money.
int32_t UIFinishTournament::Credit(int32_t position, bool& diamonds)
{
    diamonds = position >= 1 && position <= 5;
    if (diamonds)
        return 30 - 5 * (position - 1);
    return position >= 6 && position <= 9 ? 30 - 5 * (position - 6) : 10;
}

// Starts the sequence at the first reward. The list must hold at least one entry, because OnShow
// reads the current index without checking the count. The list is kept by pointer, so it should
// not be changed while the pop-up works through it.
void UIFinishTournament::Show(brevix::List<CupFinishReward*>* list)
{
    Rewards = list;
    indexRewards = 0;
    OnShow();
}

// Runs once for each reward, first from Show and then from OnHide as the index advances.
void UIFinishTournament::OnShow()
{
    PlaySound::Play(brevix::Intern(u"CREAR-thanks-purchase"));
    currentReward = brevix::NotNull(Rewards)->get_Item(indexRewards);
    const int32_t count = cups != nullptr ? cups->Count() : 0;
    const int32_t serie = currentReward->serie;
    // A winner's serie without a cup of its own shows the last cup, as every other place does.
    if (currentReward->position == 1 && serie >= 1 && serie <= count)
    {
        // Series count from 1 and the array from 0, so serie 1 takes cup 0. The sprite is drawn at
        // half its texture's size: 256 by 128 becomes 128 by 64.
        sprtCup = At(cups, serie - 1);
        if (ted::Live(cupSprite))
        {
            cupSprite->set_sprite2D(sprtCup);
            if (ted::Live(sprtCup) && ted::Live(sprtCup->get_texture()))
                cupSprite->SetDimensions(sprtCup->get_texture()->get_width() / 2, sprtCup->get_texture()->get_height() / 2);
        }
    }
    else if (count > 0 && ted::Live(cupSprite))
    {
        cupSprite->set_sprite2D(At(cups, count - 1));
    }
    brevix::String* key = TextKey(serie, currentReward->position);
    ted::ShowText(wonDescription, key, key);
    // Arabic text is split over two labels, the second taking its own "-02" entry. Other languages
    // never touch the second label.
    if (ted::Arabic())
    {
        if (ted::Live(wondDescArabic))
            wondDescArabic->get_gameObject()->SetActive(true);
        ted::ShowText(wondDescArabic, brevix::Strings::Concat(key, brevix::Intern(u"-02")), key);
        for (UILabel* label : {wonDescription, wondDescArabic})
            if (ted::Live(label))
                label->set_fontSize(25);
    }
    if (ted::Live(popUp))
        popUp->Show(0.0f);
}

void UIFinishTournament::OnClickReclaim()
{
    // The button stays off until the claim succeeds or the retries run out, so one reward cannot
    // be claimed by two taps.
    if (ted::Live(btnReclaim))
        btnReclaim->set_isEnabled(false);
    // Both handlers are in place before the request goes out, so no reply can arrive unheard. They
    // stay subscribed through the retries.
    ted::Subscribe(this, "ReportRewardSucces", Web::ReclaimRewardSuccess);
    ted::Subscribe(this, "ReportRewardFail", Web::ReclaimRewardFail);
    Web::ReclaimReward(brevix::NotNull(currentReward)->id);
    UIManager::Loader(true);
}

// Ends a successful claim: it drops the handlers, resets the retry count for the next reward,
// credits the wallet and moves on.
void UIFinishTournament::ReportRewardSucces(brevix::String* reply)
{
    weekly_steps::ClearReclaimEvents();
    tries = 0;
    bool diamonds = false;
    const int32_t credit = Credit(brevix::NotNull(currentReward)->position, diamonds);
    if (diamonds)
        Money::set_GameDiamonds(Money::get_GameDiamonds() + credit);
    else
        Money::set_GameMoney(Money::get_GameMoney() + credit);
    // The option keeps the message from raising an error when nothing on the object handles it.
    if (ted::Live(UIManager::uiManager))
        UIManager::uiManager->SendMessage(brevix::Intern(u"ShowEconomy"), nullptr,
                                          OrmelEngine::SendMessageOptions::DontRequireReceiver);
    UIHiding::Show(brevix::NewString(brevix::FormatNumber<int32_t>(credit, u"0")),
                   diamonds ? UIHiding::Type::Diamonds : UIHiding::Type::Coins);
    if (ted::Live(btnReclaim))
        btnReclaim->set_isEnabled(true);
    // The id is read before OnHide, which may already make the next reward the current one.
    // Reading it afterwards would log the wrong id.
    brevix::String* id = currentReward->id;
    OnHide();
    UIManager::Loader(false);
    weekly_steps::LogWith(("Reclaim reward " + brevix::ToUtf8(id) + " success!").c_str(), reply);
}

// Sends the same claim again. It does not subscribe, because the handlers from OnClickReclaim are
// still attached.
void UIFinishTournament::ReclaimAgain()
{
    if (currentReward != nullptr)
        Web::ReclaimReward(currentReward->id);
}

void UIFinishTournament::ReportRewardFail(brevix::String* error)
{
    brevix::String* id = brevix::NotNull(currentReward)->id;
    // `tries` counts retries already scheduled, so a reward gets the first request and up to four
    // more. The fifth failure gives up.
    if (tries < 4)
    {
        // Not at once: a server that keeps failing would be asked again every frame.
        ++tries;
        // Dropping a pending call first keeps at most one retry waiting.
        CancelInvoke(brevix::Intern(u"ReclaimAgain"));
        Invoke(brevix::Intern(u"ReclaimAgain"), weekly_steps::RetryDelay(tries));
    }
    else
    {
        // Giving up credits nothing and moves on to the next reward, with the count and the button
        // reset for it.
        weekly_steps::ClearReclaimEvents();
        tries = 0;
        if (ted::Live(btnReclaim))
            btnReclaim->set_isEnabled(true);
        OnHide();
        UIManager::Loader(false);
    }
    weekly_steps::LogWith(("Reclaim reward " + brevix::ToUtf8(id) + " fail!").c_str(), error);
}

// Moves to the next reward, or closes the pop-up after the last. With two rewards, the first call
// shows index 1 and the second reaches 2 and hides.
void UIFinishTournament::OnHide()
{
    ++indexRewards;
    if (Rewards != nullptr && indexRewards < Rewards->get_Count())
        OnShow();
    else if (ted::Live(popUp))
        popUp->Hide();
}

BREVIX_DEFINE_CLASS(UIFinishTournament, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIFinishTournament",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIFinishTournament;
    // Marks the fields that are filled while the pop-up runs and are not stored with the scene.
    constexpr uint32_t kWorking = kFieldPrivate | kFieldNotSerialized;
    d.AddField("Rewards", &Self::Rewards, kWorking);
    d.AddField("currentReward", &Self::currentReward, kWorking);
    d.AddField("popUp", &Self::popUp);
    d.AddField("cups", &Self::cups);
    d.AddField("sprtCup", &Self::sprtCup, kWorking);
    d.AddField("btnReclaim", &Self::btnReclaim);
    d.AddField("cupSprite", &Self::cupSprite);
    d.AddField("wonDescription", &Self::wonDescription);
    d.AddField("wondDescArabic", &Self::wondDescArabic);
    d.AddField("indexRewards", &Self::indexRewards, kWorking);
    d.AddField("tries", &Self::tries, kWorking);
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"rewards"});
    d.AddMethod<&Self::OnShow>("OnShow");
    d.AddMethod<&Self::OnClickReclaim>("OnClickReclaim");
    // The two report methods are bound by these names in OnClickReclaim, and ReclaimAgain is
    // invoked by its name, so the strings must stay in step.
    d.AddMethod<&Self::ReportRewardSucces>("ReportRewardSucces", kMethodPublic, {"reply"});
    d.AddMethod<&Self::ReportRewardFail>("ReportRewardFail", kMethodPublic, {"error"});
    d.AddMethod<&Self::ReclaimAgain>("ReclaimAgain", kMethodPrivate);
    d.AddMethod<&Self::OnHide>("OnHide");
    d.AddMethod<&Self::TextKey>("TextKey", kMethodPublic, {"serie", "position"});
}
} // namespace Game
