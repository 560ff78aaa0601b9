// The hub's cup-end pop-up: each reward of the finished weeks with its cup and localised text,
// the claim on the server with its retries, and the diamonds credited by the final place.
#include <string>

#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/framework/Localization.h"
#include "game/framework/PlaySound.h"
#include "game/framework/StringHelper.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/online/CupFrame.h"
#include "game/online/VersionUpdate.h"
#include "game/online/Web.h"
#include "game/online/WeeklySteps.h"
#include "game/save/Money.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/LeanTween.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Font.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/TextMesh.h"

namespace Game
{
using OrmelEngine::Vector3;

// Walks through a list of rewards one at a time, showing, claiming and crediting each before the
// next. Show stores the list and calls OnShow, which fills and opens the pop-up for the reward at
// indexRewards. OnClaim subscribes both replies and sends the request; the success and the last
// failure both end in OnHide, and OnHidden then moves the index on and either shows the next
// reward or switches the object off. Setup has to run first, since the static Show works on the
// instance it registers.
CupFinish* CupFinish::CF = nullptr;

namespace cup_finish_detail
{
constexpr float kShownAlpha = 0.75f;
// The winners' cups of the retro serie and of the others, and every other place's cup.
constexpr float kRetroCupScale = 0.62f;
constexpr float kCupScale = 0.276f;
// The index after the five winners' cups, which is why the constructor makes room for six sprites.
constexpr int32_t kOtherPlaceCup = 5;

bool Live(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// Changes the alpha alone and takes kSeconds, the same time as the body's scale tween, so both
// finish together.
void Fade(OrmelEngine::Transform* bg, float alpha)
{
    if (Live(bg))
        Tween::iTween::ColorTo(bg->get_gameObject(), Tween::Options({{"a", brevix::BoxValue(alpha)},
                                                                     {"time", brevix::BoxValue(CupFinish::kSeconds)}}));
}

// The event is taken by reference because subscribing replaces the pointer held by Web. The
// handlers take one argument, the reply or the error text.
void Subscribe(CupFinish* self, const char* method, WebEvent*& event)
{
    Game::Subscribe(event, Handler<WebEvent>(CupFinish::StaticClass(), self, method, 1));
}
} // namespace cup_finish_detail

namespace cfn = cup_finish_detail;

void CupFinish::ctor()
{
    BrevixBehaviour::ctor();
    Rewards = brevix::List<CupFinishReward*>::Create();
    cups = brevix::NewArray<OrmelEngine::Sprite*>(6);
}

brevix::String* CupFinish::TextKey(int32_t serie, int32_t position)
{
    // The order is the serie number less one, the same order as CupFrame::SerieOf. Serie 2 at
    // position 1 gives WonVDWklyTourn; serie 5 at position 3 gives RWRetroWklyTourn.
    static const char* const kShows[] = {"TKDL", "VD", "MW", "OQ", "Retro"};
    if (serie < 1 || serie > 5)
        return brevix::EmptyString();
    return brevix::NewStringUtf8(std::string(position == 1 ? "Won" : "RW") + kShows[serie - 1] + "WklyTourn");
}

int32_t CupFinish::Credit(int32_t position)
{
    // A place below the first is none the server can have meant: it gets the least, never more
    // than a winner.
    return position >= 1 && position <= 10 ? 110 - 10 * position : 10;
}

void CupFinish::Setup()
{
    CF = this;
    if (cfn::Live(center))
    {
        // Stored before the first OnShow sets the body to zero, because this is the size each
        // reward grows back to.
        scale = center->get_localScale();
        scale.x *= VersionUpdate::WidthFactor(static_cast<float>(OrmelEngine::Screen::get_width()),
                                              static_cast<float>(OrmelEngine::Screen::get_height()));
        center->set_localScale(scale);
    }
    if (cfn::Live(reclaimButton))
        SubscribeOnce(reclaimButton->onClick, Handler<brevix::Action>(StaticClass(), this, "OnClaim", 0));
}

// Without an instance or any reward nothing opens; OnShow reads an item straight away, so an empty
// list must not reach it. The list is kept and not copied, so the caller should leave it alone
// while the pop-up runs.
void CupFinish::Show(brevix::List<CupFinishReward*>* rewards)
{
    CupFinish* self = CF;
    if (!cfn::Live(self) || rewards == nullptr || rewards->get_Count() == 0)
        return;
    self->Rewards = rewards;
    self->indexRewards = 0;
    self->OnShow();
}

void CupFinish::OnShow()
{
    // Runs again for every reward, so size and backdrop are put back to their starting state each
    // time.
    if (cfn::Live(center))
        center->set_localScale(Vector3{0.0f, 0.0f, 0.0f});
    if (cfn::Live(bg))
        if (auto* backdrop = bg->GetComponent<OrmelEngine::Renderer>(); cfn::Live(backdrop))
            backdrop->get_material()->set_color(OrmelEngine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    PlaySound::Play(brevix::Intern(u"CREAR-thanks-purchase"));
    // The index is in range by its two callers: Show starts at 0 with a list that is not empty,
    // and OnHidden compares with the count.
    currentReward = brevix::NotNull(Rewards)->get_Item(indexRewards);
    const int32_t serie = currentReward->serie;
    // A winner of a serie without a cup of its own (the server's serie outside 1 to 5) shows
    // the cup of every other place.
    const bool winnersCup = currentReward->position == 1 && serie >= 1 && serie <= 5;
    // First place in serie 2 shows cups[1] at the small size; second place in the same serie shows
    // cups[5] at the larger one.
    const int32_t cup = winnersCup ? serie - 1 : cfn::kOtherPlaceCup;
    const float size = winnersCup && serie != 5 ? cfn::kCupScale : cfn::kRetroCupScale;
    if (cfn::Live(cupSprite))
    {
        // A sprite array with too few entries shows no cup instead of reading past its end.
        cupSprite->set_sprite(cups != nullptr && cup < cups->Count() ? (*cups)[cup] : nullptr);
        cupSprite->get_transform()->set_localScale(Vector3{size, size, size});
    }
    brevix::String* key = TextKey(serie, currentReward->position);
    // Without a translation the key itself is shown.
    brevix::String* text = key;
    if (LocationText* entry = LocalizationManager::GetText(key); entry != nullptr && entry->text != nullptr)
    {
        text = entry->text;
        OrmelEngine::Font* font = FontStore::GetFont(entry->font);
        if (cfn::Live(font) && cfn::Live(wonDescription))
        {
            wonDescription->set_font(font);
            // Font and material change together: the glyphs are drawn from the font's own texture,
            // and the old material would show the wrong ones.
            if (auto* renderer = wonDescription->GetComponent<OrmelEngine::Renderer>(); cfn::Live(renderer))
                renderer->set_material(font->get_material());
        }
    }
    const bool arabic = OrmelEngine::Application::get_systemLanguage() == OrmelEngine::SystemLanguage::Arabic;
    if (cfn::Live(wonDescription))
        wonDescription->set_text(StringHelper::StringBreaker(text, kLineLength, arabic));
    // Switched on after cup and text are filled in, so the previous reward does not show for a
    // moment.
    get_gameObject()->SetActive(true);
    if (cfn::Live(center))
        if (Tween::LTDescr* grow = Tween::LeanTween::scale(center->get_gameObject(), scale, kSeconds))
            grow->setEase(Tween::LeanTweenType::easeSpring);
    cfn::Fade(bg, cfn::kShownAlpha);
}

void CupFinish::OnClaim()
{
    if (currentReward == nullptr)
        return;
    // Held while the request and its repeats run, so a second tap cannot send another claim or
    // subscribe the handlers twice. Each way out, success or last failure, releases it.
    if (cfn::Live(reclaimButton))
        reclaimButton->block = true;
    // Subscribed before the request goes out, so that no reply can come without a listener.
    cfn::Subscribe(this, "ReportRewardSucces", Web::ReclaimRewardSuccess);
    cfn::Subscribe(this, "ReportRewardFail", Web::ReclaimRewardFail);
    Web::ReclaimReward(currentReward->id);
}

void CupFinish::ReportRewardSucces(brevix::String* reply)
{
    // The events are cleared before anything else, because the next reward's OnClaim subscribes
    // again and leftover handlers would credit twice.
    weekly_steps::ClearReclaimEvents();
    tries = 0;
    // The amount comes from the reward's place and not from the reply, which is only logged.
    const int32_t credit = Credit(brevix::NotNull(currentReward)->position);
    Money::set_GameDiamonds(Money::get_GameDiamonds() + credit);
    if (cfn::Live(IM::Manager) && cfn::Live(IM::Manager->diamonds))
        Money::HeaderDiamonds(IM::Manager->diamonds);
    HidePopUp::Show(brevix::NewString(brevix::FormatNumber<int32_t>(credit, u"0")), HidePopUp::Type::Diamonds);
    if (cfn::Live(reclaimButton))
        reclaimButton->block = false;
    // Read before OnHide: when there is no body to shrink, OnHide goes straight on to the next
    // reward and currentReward is already another one.
    brevix::String* id = currentReward->id;
    OnHide();
    weekly_steps::LogWith(("Reclaim reward " + brevix::ToUtf8(id) + " success!").c_str(), reply);
}

// Sends the request again without going through OnClaim, since the handlers are still subscribed
// from the first try.
void CupFinish::ReclaimAgain()
{
    if (currentReward != nullptr)
        Web::ReclaimReward(currentReward->id);
}

void CupFinish::ReportRewardFail(brevix::String* error)
{
    brevix::String* id = brevix::NotNull(currentReward)->id;
    // One claim makes at most 1 + kRetries requests. The button stays blocked and the events stay
    // subscribed in between.
    if (tries < kRetries)
    {
        // Not at once: a server that keeps failing would be asked again every frame.
        ++tries;
        // Any waiting repeat is dropped first, so that at most one is pending.
        CancelInvoke(brevix::Intern(u"ReclaimAgain"));
        Invoke(brevix::Intern(u"ReclaimAgain"), weekly_steps::RetryDelay(tries));
    }
    else
    {
        // Given up: nothing is credited, the counter starts afresh and the pop-up goes on to the
        // next reward.
        weekly_steps::ClearReclaimEvents();
        tries = 0;
        if (cfn::Live(reclaimButton))
            reclaimButton->block = false;
        OnHide();
    }
    weekly_steps::LogWith(("Reclaim reward " + brevix::ToUtf8(id) + " fail!").c_str(), error);
}

void CupFinish::OnHide()
{
    cfn::Fade(bg, 0.0f);
    Tween::LTDescr* shrink =
        cfn::Live(center) ? Tween::LeanTween::scale(center->get_gameObject(), Vector3{0.0f, 0.0f, 0.0f}, kSeconds) : nullptr;
    // Without a tween no completion would come, so the next step is called directly; otherwise the
    // pop-up would stop at this reward.
    if (shrink != nullptr)
        shrink->setOnComplete(Handler<brevix::Action>(StaticClass(), this, "OnHidden", 0));
    else
        OnHidden();
}

// With three rewards the index goes to 1 and 2, showing those, and at 3 the object is switched
// off.
void CupFinish::OnHidden()
{
    ++indexRewards;
    if (Rewards != nullptr && indexRewards < Rewards->get_Count())
        OnShow();
    else
        get_gameObject()->SetActive(false);
}

BREVIX_DEFINE_CLASS(CupFinish, OrmelEngine::BrevixBehaviour, kGameImage, "", "CupFinish", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = CupFinish;
    // For state the methods write as they run. The StoredField entries are private too, but are
    // the references and sprites the pop-up expects to find filled in.
    constexpr uint32_t kWorking = kFieldPrivate | kFieldNotSerialized;
    d.AddStaticField("CF", &Self::CF);
    d.AddField("Rewards", &Self::Rewards, kFieldPublic | kFieldNotSerialized);
    d.AddField("currentReward", &Self::currentReward, kFieldPublic | kFieldNotSerialized);
    StoredField(d.AddField("reclaimButton", &Self::reclaimButton, kFieldPrivate));
    StoredField(d.AddField("center", &Self::center, kFieldPrivate));
    StoredField(d.AddField("bg", &Self::bg, kFieldPrivate));
    StoredField(d.AddField("cups", &Self::cups, kFieldPrivate));
    StoredField(d.AddField("cupSprite", &Self::cupSprite, kFieldPrivate));
    StoredField(d.AddField("wonDescription", &Self::wonDescription, kFieldPrivate));
    d.AddField("scale", &Self::scale, kWorking);
    d.AddField("indexRewards", &Self::indexRewards, kWorking);
    d.AddField("tries", &Self::tries, kWorking);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"rewards"});
    d.AddMethod<&Self::OnShow>("OnShow");
    d.AddMethod<&Self::OnHide>("OnHide");
    d.AddMethod<&Self::OnClaim>("OnClaim", kMethodPrivate);
    d.AddMethod<&Self::OnHidden>("OnHidden", kMethodPrivate);
    d.AddMethod<&Self::ReportRewardSucces>("ReportRewardSucces", kMethodPublic, {"reply"});
    d.AddMethod<&Self::ReportRewardFail>("ReportRewardFail", kMethodPublic, {"error"});
    d.AddMethod<&Self::ReclaimAgain>("ReclaimAgain", kMethodPrivate);
    d.AddMethod<&Self::TextKey>("TextKey", kMethodPublic, {"serie", "position"});
    d.AddMethod<&Self::Credit>("Credit", kMethodPublic, {"position"});
}
} // namespace Game
