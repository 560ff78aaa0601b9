// The trophies pop-ups of the main menu and of the hub, the hub's ranking row and the display of
// a tournament's trophy pieces.
#include "game/online/Trophies.h"

#include <algorithm>
#include <string>

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/framework/Mouse.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/Swipe.h"
#include "game/frontend/UIManager.h"
#include "game/online/CupFrame.h"
#include "game/online/JSONNode.h"
#include "game/online/WeeklySteps.h"
#include "game/online/WeeklyTournaments.h"
#include "game/save/GhostPrefs.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIGrid.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Font.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Physics2D/Collider2D.h"

namespace Game
{
// Setup writes this and Show reads it. Nothing here resets it, so Show tests it with Live before
// use.
RankingTrophies* RankingTrophies::RT = nullptr;

namespace trophies_detail
{
namespace ws = weekly_steps;

// Tries after the first before a request is given up.
constexpr int32_t kRetries = 4;

// Uses the engine's own object-to-bool conversion instead of a plain pointer test. The scene
// references below pass through it before use, so a pop-up that lacks a label, list or collider
// skips that piece and still shows the rest.
bool Live(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// The handler is bound by method name and a count of one parameter. The name passed here therefore
// has to match the one in the class description at the end of the file, spelling included, as with
// "GetMyTrohiesFail".
void On(WebEvent*& event, brevix::Object* self, brevix::Class* klass, const char* method)
{
    Game::Subscribe(event, Handler<WebEvent>(klass, self, method, 1));
}

// Nulling the events drops all their subscribers, not just the caller's. The main menu's and the
// hub's pop-ups use the same pair. It is called once a request has ended, by a reply or by giving
// up, and not between retries, which still need the handlers.
void ClearTrophyEvents()
{
    Web::GetTrophiesSuccess = nullptr;
    Web::GetTrophiesFail = nullptr;
}

void ClearRankingEvents()
{
    Web::RankingTrophiesSuccess = nullptr;
    Web::RankingTrophiesFail = nullptr;
}

// Subscribes before it sends, so the reply finds its handlers. This is for the first ask only: a
// retry goes through the behaviour's AskMyTrophies, which sends without subscribing because the
// handlers are still attached.
template <class Self>
void AskTrophies(Self* self)
{
    On(Web::GetTrophiesSuccess, self, Self::StaticClass(), "GetMyTrophiesSuccess");
    On(Web::GetTrophiesFail, self, Self::StaticClass(), "GetMyTrohiesFail");
    Web::GetMyTrophies();
}

template <class Self>
void AskRanking(Self* self)
{
    On(Web::RankingTrophiesSuccess, self, Self::StaticClass(), "RankingTrophiesSuccess");
    On(Web::RankingTrophiesFail, self, Self::StaticClass(), "RankingTrophiesFail");
    Web::RankingTrophies();
}

// The counts a trophies reply names go to their serie's counter (`counts[s - 1]` for serie s,
// up to `lastSerie`); a serie the reply leaves out, or any other serie, keeps its count.
void ReadCounts(brevix::String* reply, int32_t* const* counts, int32_t lastSerie)
{
    JSONNode* list = JSONNode::Parse(reply)->get_Item("trophies");
    // The list's length isn't asked for; the loop stops at the first index that doesn't exist. An
    // item with Serie 3 and number 4 puts 4 into counts[2].
    for (int32_t i = 0; list->get_Item(i)->get_Exists(); ++i)
    {
        JSONNode* item = list->get_Item(i);
        const int32_t serie = item->get_Item("Serie")->get_AsInt();
        // The range test guards the array index, so lastSerie must not exceed the number of
        // entries in counts. With the hub's limit of 5, an item for serie 6 is passed over.
        if (serie >= 1 && serie <= lastSerie)
            *counts[serie - 1] = item->get_Item("number")->get_AsInt();
    }
}

// The ranking's rows into the list's rows, as many as both have: the name, the place and the
// trophies ("x07").
template <class Row>
void ShowRanking(brevix::String* reply, OrmelEngine::Transform* rows)
{
    if (!Live(rows))
        return;
    JSONNode* list = JSONNode::Parse(reply)->get_Item("ranking");
    for (int32_t i = 0; list->get_Item(i)->get_Exists() && i < rows->get_childCount(); ++i)
    {
        Row* row = rows->GetChild(i)->GetComponent<Row>();
        // A child without the row component is skipped but still uses up its index. The player of
        // that place isn't shown, and the places after it stay right.
        if (!Live(row))
            continue;
        JSONNode* item = list->get_Item(i);
        // The place is the item's index plus one, so the order of the reply decides the ranking:
        // item 0 is shown as "1". The false says that the value is a count and not a time.
        row->UserPropieties(item->get_Item("username")->get_Value(),
                            brevix::NewString(brevix::FormatNumber<int32_t>(i + 1, u"0")), false,
                            item->get_Item("trophies")->get_AsFloat());
    }
}

// No padding here: 7 becomes "x7", while the ranking rows pad their counts.
brevix::String* CountText(int32_t count)
{
    return brevix::NewString(u"x" + brevix::FormatNumber<int32_t>(count, u"0"));
}

// The title's entry, null without one.
LocationText* TitleEntry(const char16_t* key)
{
    return LocalizationManager::GetText(brevix::Intern(key));
}

// The fallback covers both a missing entry and an entry without text.
brevix::String* TitleText(LocationText* entry, const char16_t* fallback)
{
    return entry != nullptr && entry->text != nullptr ? entry->text : brevix::Intern(fallback);
}

// Null means that the language brings no font of its own; the callers then leave the title's
// current font in place.
OrmelEngine::Font* TitleFont(LocationText* entry)
{
    return entry != nullptr && entry->font != nullptr ? FontStore::GetFont(entry->font) : nullptr;
}

void SetLabel(UILabel* label, brevix::String* text)
{
    if (Live(label))
        label->set_text(text);
}

void SetMesh(OrmelEngine::TextMesh* mesh, brevix::String* text)
{
    if (Live(mesh))
        mesh->set_text(text);
}

// Switches the whole object that holds the component, whereas SetEnabled below leaves the object
// showing and changes only whether its collider is active.
void SetActive(OrmelEngine::Component* component, bool active)
{
    if (Live(component))
        component->get_gameObject()->SetActive(active);
}

void SetEnabled(OrmelEngine::Collider* collider, bool enabled)
{
    if (Live(collider))
        collider->set_enabled(enabled);
}

// A failed request is asked again four times, each after the wait that follows that many
// failures (WeeklySteps.h), by the behaviour's method of that name; false once it is given up.
bool Retry(int32_t& tries, OrmelEngine::BrevixBehaviour* self, const char16_t* method)
{
    // The counter holds the failures already retried. Failures one to four raise it to 1, 2, 3 and
    // 4 and schedule another try; the fifth finds it at 4 and returns false.
    if (tries >= kRetries)
        return false;
    ++tries;
    // A call still pending under this name is cancelled first, so no more than one retry of a
    // request is waiting at a time. The counter was raised before this, so the first wait is the
    // one for 1 failure, not 0.
    self->CancelInvoke(brevix::Intern(method));
    self->Invoke(brevix::Intern(method), ws::RetryDelay(tries));
    return true;
}

// The player's trophies failed: asked again, or given up with the loading indicator hidden and
// no pop-up.
void TrophiesFailed(OrmelEngine::BrevixBehaviour* self, int32_t& tries, brevix::String* error, void (*loader)(bool))
{
    // While tries remain, the handlers stay subscribed and the loading indicator stays up, so the
    // player sees one long wait. The indicator is passed in as a function because the main menu
    // and the hub each have their own.
    if (!Retry(tries, self, u"AskMyTrophies"))
    {
        ClearTrophyEvents();
        loader(false);
    }
    ws::LogWith("My trophies fail", error);
}

// The ranking failed: asked again, or given up keeping the rows and the tab as they are.
void RankingFailed(OrmelEngine::BrevixBehaviour* self, int32_t& tries, brevix::String* error)
{
    // No indicator is involved here: the ranking is only asked for after the player's own trophies
    // arrived, when the indicator is already hidden.
    if (!Retry(tries, self, u"AskTrophyRanking"))
        ClearRankingEvents();
    ws::LogWith("Ranking trophies fail", error);
}
} // namespace trophies_detail

namespace td = trophies_detail;

// ---- The hub's row ---------------------------------------------------------------------------

void RankingItem::UserPropieties(brevix::String* name, brevix::String* position, bool isTime, float value)
{
    if (td::Live(txUserName))
    {
        // A player's name is shown as it was typed, never read as markup.
        txUserName->set_richText(false);
        txUserName->set_text(name);
    }
    // The same row serves both kinds of ranking: with isTime the value is formatted as a time,
    // otherwise as a count. ShowRanking passes false.
    if (td::Live(txUserTime))
        txUserTime->set_text(isTime ? CupFrame::TimeText(value)
                                    : UIRankingItem::CountText(value));
    td::SetMesh(txUserPosition, position);
}

// ---- The main menu's pop-up ------------------------------------------------------------------

void UITrophies::Show()
{
    // Only the request starts here. The pop-up opens in GetMyTrophiesSuccess, so until then the
    // indicator is all the player sees, and if every try fails the pop-up doesn't open.
    td::AskTrophies(this);
    UIManager::Loader(true);
}

void UITrophies::GetMyTrophiesSuccess(brevix::String* reply)
{
    td::ClearTrophyEvents();
    // The trophies request and the ranking request share this counter. Resetting it before
    // AskRanking below gives the ranking its own full set of four retries.
    tries = 0;
    UIManager::Loader(false);
    // The position in this array is the serie number less one, so reordering it would show counts
    // under the wrong cup. Serie 6 goes to tovianTrophies and serie 7 to pimbrookTrophies,
    // although the labels below are set the other way round.
    int32_t* const counts[] = {&tiskadelTrophies, &dovrekTrophies, &marlowenTrophies, &oslTrophies,
                               &retroTrophies,    &tovianTrophies, &pimbrookTrophies};
    td::ReadCounts(reply, counts, 7);
    lt = td::TitleEntry(u"MyTrophies");
    if (OrmelEngine::Font* font = td::TitleFont(lt); font != nullptr && td::Live(trophiesTitle))
        trophiesTitle->set_trueTypeFont(font);
    td::SetLabel(trophiesTitle, td::TitleText(lt, u"My Trophies"));
    td::SetLabel(numberTiskadel, td::CountText(tiskadelTrophies));
    // The counter and label names differ for two cups: dovrekTrophies, serie 2, feeds
    // numberVeridane, and oslTrophies, serie 4, feeds numberOstravel.
    td::SetLabel(numberVeridane, td::CountText(dovrekTrophies));
    td::SetLabel(numberMarlowen, td::CountText(marlowenTrophies));
    td::SetLabel(numberOstravel, td::CountText(oslTrophies));
    td::SetLabel(numberRetro, td::CountText(retroTrophies));
    td::SetLabel(numberPimbrook, td::CountText(pimbrookTrophies));
    td::SetLabel(numberTovian, td::CountText(tovianTrophies));
    // The ranking is asked for without holding up the pop-up. Its rows are filled when its own
    // reply comes, and if that fails the player's counts are still shown.
    td::AskRanking(this);
    if (td::Live(popUp))
        popUp->Show(0.0f);
    td::ws::LogWith("My trophies succes", reply);
}

// Retry invokes this by the name "AskMyTrophies", so the method, that string and the class
// description have to be renamed together. It only sends; the handlers from the first ask are
// still attached.
void UITrophies::AskMyTrophies()
{
    Web::GetMyTrophies();
}

void UITrophies::AskTrophyRanking()
{
    Web::RankingTrophies();
}

void UITrophies::GetMyTrohiesFail(brevix::String* error)
{
    td::TrophiesFailed(this, tries, error, &UIManager::Loader);
}

void UITrophies::RankingTrophiesSuccess(brevix::String* reply)
{
    td::ClearRankingEvents();
    tries = 0;
    // The rows are filled before the tab's collider is enabled, so a tap that opens the ranking
    // finds the new rows in place.
    if (td::Live(grdRankingTrophies))
        td::ShowRanking<UIRankingItem>(reply, grdRankingTrophies->get_transform());
    // The tab's collider: a 2D one, or the kit's box where the camera picks in 3D.
    if (td::Live(bgRankingTrophies))
    {
        if (auto* flat = bgRankingTrophies->GetComponent<OrmelEngine::Collider2D>())
            flat->set_enabled(true);
        td::SetEnabled(bgRankingTrophies->GetComponent<OrmelEngine::Collider>(), true);
    }
    td::ws::LogWith("Ranking trophies succes", reply);
}

void UITrophies::RankingTrophiesFail(brevix::String* error)
{
    td::RankingFailed(this, tries, error);
}

// The two backgrounds trade depths, the chosen tab taking 2 and the other 1. Only the title's text
// changes here; its font was set when the trophies reply arrived.
void UITrophies::OnClickMyTrophies()
{
    if (td::Live(bgMyTrophies))
        bgMyTrophies->set_depth(2);
    if (td::Live(bgRankingTrophies))
        bgRankingTrophies->set_depth(1);
    td::SetActive(grdRankingTrophies, false);
    td::SetActive(grdMyTrophies, true);
    td::SetLabel(trophiesTitle, td::TitleText(td::TitleEntry(u"MyTrophies"), u"My Trophies"));
}

void UITrophies::OnClickRankingTrophies()
{
    if (td::Live(bgMyTrophies))
        bgMyTrophies->set_depth(1);
    if (td::Live(bgRankingTrophies))
        bgRankingTrophies->set_depth(2);
    td::SetLabel(trophiesTitle, td::TitleText(td::TitleEntry(u"TrophiesRanking"), u"Ranking Trophies"));
    td::SetActive(grdMyTrophies, false);
    td::SetActive(grdRankingTrophies, true);
}

// ---- The hub's pop-up ------------------------------------------------------------------------

void RankingTrophies::Setup()
{
    // Setup has to run before Show, which finds the pop-up through this pointer.
    RT = this;
    puBehaviour = GetComponent<PopUp>();
    if (td::Live(puBehaviour))
        puBehaviour->Setup();
    // The two tab positions are read from the scene, with "my trophies" taken as the front one.
    // Setup must therefore run while the tabs are still in that layout; after ShowRankingTab(true)
    // it would record them swapped.
    if (td::Live(bgMyTrophies))
        front = bgMyTrophies->get_localPosition();
    if (td::Live(bgRankingTrophies))
        back = bgRankingTrophies->get_localPosition();
    if (td::Live(myTrophiesList))
        myTrophiesList->Setup(0.0f, 2.5f);
    if (td::Live(userTrophiesList))
        userTrophiesList->Setup(0.0f, 8.6f);
    // The lists' camera stays off until the player's trophies have arrived; GetMyTrophiesSuccess
    // turns it on just before the pop-up shows.
    td::SetActive(myListsCamera, false);
}

void RankingTrophies::Show()
{
    // Works on RT, the pop-up last set up. Returning here also keeps the indicator from being
    // turned on when no request is sent whose reply would hide it.
    if (!td::Live(RT))
        return;
    td::AskTrophies(RT);
    IM::Loader(true);
}

void RankingTrophies::Hide()
{
    if (td::Live(puBehaviour))
        puBehaviour->Hide();
}

void RankingTrophies::GetMyTrophiesSuccess(brevix::String* reply)
{
    td::ClearTrophyEvents();
    tries = 0;
    IM::Loader(false);
    // The hub shows the first five shows only.
    int32_t* const counts[] = {&tiskadelTrophies, &dovrekTrophies, &marlowenTrophies, &oslTrophies, &retroTrophies};
    // The limit of 5 matches the length of the array above. A reply that also names series 6 and 7
    // has those items ignored, since they have no counter here.
    td::ReadCounts(reply, counts, 5);
    lt = td::TitleEntry(u"MyTrophies");
    if (OrmelEngine::Font* font = td::TitleFont(lt); font != nullptr && td::Live(trophiesTitle))
    {
        // A text mesh draws its glyphs with its renderer's material, so the material must change
        // along with the font; with the old one the letters would be taken from the wrong font
        // texture.
        trophiesTitle->set_font(font);
        if (auto* renderer = trophiesTitle->GetComponent<OrmelEngine::Renderer>())
            renderer->set_material(font->get_material());
    }
    td::SetMesh(trophiesTitle, td::TitleText(lt, u"My Trophies"));
    td::SetMesh(numberTiskadel, td::CountText(tiskadelTrophies));
    td::SetMesh(numberVeridane, td::CountText(dovrekTrophies));
    td::SetMesh(numberMarlowen, td::CountText(marlowenTrophies));
    td::SetMesh(numberOstravel, td::CountText(oslTrophies));
    td::SetMesh(numberRetro, td::CountText(retroTrophies));
    td::AskRanking(this);
    td::SetActive(myListsCamera, true);
    if (td::Live(puBehaviour))
        puBehaviour->Show();
    td::ws::LogWith("My trophies succes", reply);
}

void RankingTrophies::AskMyTrophies()
{
    Web::GetMyTrophies();
}

void RankingTrophies::AskTrophyRanking()
{
    Web::RankingTrophies();
}

void RankingTrophies::GetMyTrohiesFail(brevix::String* error)
{
    td::TrophiesFailed(this, tries, error, &IM::Loader);
}

void RankingTrophies::RankingTrophiesSuccess(brevix::String* reply)
{
    td::ClearRankingEvents();
    td::SetEnabled(colRankingTrophies, true);
    tries = 0;
    // The same filling as in the main menu, but the hub's rows carry RankingItem, so the template
    // is given that type. Rows beyond the end of the reply keep what they showed before.
    if (td::Live(userTrophiesList))
        td::ShowRanking<RankingItem>(reply, userTrophiesList->get_transform());
    td::ws::LogWith("Ranking trophies succes", reply);
}

void RankingTrophies::RankingTrophiesFail(brevix::String* error)
{
    td::RankingFailed(this, tries, error);
}

void RankingTrophies::ShowRankingTab(bool ranking)
{
    // Only the tab that isn't open keeps an active collider, so a tap can only switch to the other
    // one. With ranking true, colRankingTrophies goes off, colMyTrophies comes on, and the ranking
    // background moves to the front position while the other takes the back one.
    td::SetEnabled(colRankingTrophies, !ranking);
    td::SetEnabled(colMyTrophies, ranking);
    td::SetActive(userTrophiesList, ranking);
    td::SetActive(myTrophiesList, !ranking);
    td::SetMesh(trophiesTitle, ranking ? td::TitleText(td::TitleEntry(u"TrophiesRanking"), u"Ranking Trophies")
                                       : td::TitleText(td::TitleEntry(u"MyTrophies"), u"My Trophies"));
    if (td::Live(bgRankingTrophies))
        bgRankingTrophies->set_localPosition(ranking ? front : back);
    if (td::Live(bgMyTrophies))
        bgMyTrophies->set_localPosition(ranking ? back : front);
}

void RankingTrophies::Update()
{
    // Tabs react when the button is released, because only then is it known how far the touch
    // travelled.
    if (!OrmelEngine::Input::GetMouseButtonUp(0))
        return;
    SimpleTouch* touch = Mouse::get_GetTouch();
    // A release counts as a tap only if the touch moved less than kTapTravel; a travel of exactly
    // that length is already a swipe, which leaves the tab alone. The collider compared below is
    // the one where the touch began, not the one under the release.
    if (touch == nullptr || !(touch->distPosMag < kTapTravel) || !td::Live(touch->beganColl))
        return;
    if (td::Live(colRankingTrophies) && touch->beganColl == colRankingTrophies)
        ShowRankingTab(true);
    else if (td::Live(colMyTrophies) && touch->beganColl == colMyTrophies)
        ShowRankingTab(false);
}

// ---- A tournament's pieces -------------------------------------------------------------------

void TrophiesShow::Organizate(brevix::String* id)
{
    // Builds the save key from the cup's id and a suffix, such as "T4-Pieces1", and reads 0 when
    // nothing is saved.
    auto stored = [&](const char16_t* suffix) {
        return GhostPrefs::GetInt(brevix::Strings::Concat(id, brevix::Intern(suffix)), 0);
    };
    // The clamp keeps a saved number outside 0 to kPieces from reaching the label or the loop
    // below.
    Pieces1 = std::clamp(stored(u"-Pieces1"), 0, kPieces);
    Pieces2 = std::clamp(stored(u"-Pieces2"), 0, kPieces);
    td::SetMesh(NumberPieces1, brevix::NewString(brevix::FormatNumber<int32_t>(Pieces1, u"00")));
    td::SetMesh(NumberPieces2, brevix::NewString(brevix::FormatNumber<int32_t>(Pieces2, u"00")));
    // Turns on the renderers of the first children, as many as there are pieces: 3 pieces light
    // children 0, 1 and 2. Nothing is turned off here, so the remaining pieces show as the scene
    // left them. A missing cup ends its loop at once, and a child without a renderer is passed
    // over.
    for (auto [cup, pieces] : {std::pair{cup1, Pieces1}, std::pair{cup2, Pieces2}})
        for (int32_t i = 0; td::Live(cup) && i < pieces && i < cup->get_childCount(); ++i)
            if (auto* renderer = cup->GetChild(i)->GetComponent<OrmelEngine::Renderer>())
                renderer->set_enabled(true);
    // Only "T4", the retro cup, depends on an unlock count. While none is saved the display is
    // detached from its parent as well as hidden, so it no longer counts among the parent's
    // children.
    if (brevix::Strings::Equals(id, brevix::Intern(u"T4")) && stored(u"-NumberUnlocks") <= 0)
    {
        get_transform()->set_parent(nullptr);
        get_gameObject()->SetActive(false);
    }
}

// ---- Descriptions ----------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(RankingItem, OrmelEngine::BrevixBehaviour, kGameImage, "", "RankingItem", brevix::kTypePublic)
{
    using Self = RankingItem;
    d.AddField("txUserName", &Self::txUserName);
    d.AddField("txUserTime", &Self::txUserTime);
    d.AddField("txUserPosition", &Self::txUserPosition);
    d.AddMethod<&Self::UserPropieties>("UserPropieties", brevix::kMethodPublic, {"name", "position", "isTime", "value"});
}

BREVIX_DEFINE_CLASS(UITrophies, OrmelEngine::BrevixBehaviour, kGameImage, "", "UITrophies", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UITrophies;
    // Marks the state filled at run time, such as the counters, the title entry and the retry
    // count, as private and not serialized, apart from the scene references above it.
    constexpr uint32_t kWorking = kFieldPrivate | kFieldNotSerialized;
    d.AddField("popUp", &Self::popUp);
    d.AddField("grdMyTrophies", &Self::grdMyTrophies);
    d.AddField("grdRankingTrophies", &Self::grdRankingTrophies);
    d.AddField("bgMyTrophies", &Self::bgMyTrophies);
    d.AddField("bgRankingTrophies", &Self::bgRankingTrophies);
    d.AddField("numberTiskadel", &Self::numberTiskadel);
    d.AddField("numberVeridane", &Self::numberVeridane);
    d.AddField("numberMarlowen", &Self::numberMarlowen);
    d.AddField("numberOstravel", &Self::numberOstravel);
    d.AddField("numberRetro", &Self::numberRetro);
    d.AddField("numberPimbrook", &Self::numberPimbrook);
    d.AddField("numberTovian", &Self::numberTovian);
    d.AddField("trophiesTitle", &Self::trophiesTitle);
    d.AddField("lt", &Self::lt, kWorking);
    d.AddField("tiskadelTrophies", &Self::tiskadelTrophies, kWorking);
    d.AddField("dovrekTrophies", &Self::dovrekTrophies, kWorking);
    d.AddField("marlowenTrophies", &Self::marlowenTrophies, kWorking);
    d.AddField("oslTrophies", &Self::oslTrophies, kWorking);
    d.AddField("retroTrophies", &Self::retroTrophies, kWorking);
    d.AddField("pimbrookTrophies", &Self::pimbrookTrophies, kWorking);
    d.AddField("tovianTrophies", &Self::tovianTrophies, kWorking);
    d.AddField("tries", &Self::tries, kWorking);
    d.AddMethod<&Self::Show>("Show");
    d.AddMethod<&Self::OnClickMyTrophies>("OnClickMyTrophies");
    d.AddMethod<&Self::OnClickRankingTrophies>("OnClickRankingTrophies");
    d.AddMethod<&Self::GetMyTrophiesSuccess>("GetMyTrophiesSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::GetMyTrohiesFail>("GetMyTrohiesFail", kMethodPublic, {"error"});
    // The two Ask methods are described, although private, because Retry schedules them by name.
    d.AddMethod<&Self::AskMyTrophies>("AskMyTrophies", kMethodPrivate);
    d.AddMethod<&Self::AskTrophyRanking>("AskTrophyRanking", kMethodPrivate);
    d.AddMethod<&Self::RankingTrophiesSuccess>("RankingTrophiesSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::RankingTrophiesFail>("RankingTrophiesFail", kMethodPublic, {"error"});
}

BREVIX_DEFINE_CLASS(RankingTrophies, OrmelEngine::BrevixBehaviour, kGameImage, "", "RankingTrophies",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = RankingTrophies;
    constexpr uint32_t kWorking = kFieldPrivate | kFieldNotSerialized;
    d.AddStaticField("RT", &Self::RT);
    d.AddField("myTrophiesList", &Self::myTrophiesList);
    d.AddField("userTrophiesList", &Self::userTrophiesList);
    d.AddField("myListsCamera", &Self::myListsCamera);
    d.AddField("bgRankingTrophies", &Self::bgRankingTrophies);
    d.AddField("bgMyTrophies", &Self::bgMyTrophies);
    d.AddField("colMyTrophies", &Self::colMyTrophies);
    d.AddField("colRankingTrophies", &Self::colRankingTrophies);
    d.AddField("numberTiskadel", &Self::numberTiskadel);
    d.AddField("numberVeridane", &Self::numberVeridane);
    d.AddField("numberMarlowen", &Self::numberMarlowen);
    d.AddField("numberOstravel", &Self::numberOstravel);
    d.AddField("numberRetro", &Self::numberRetro);
    d.AddField("trophiesTitle", &Self::trophiesTitle);
    d.AddField("lt", &Self::lt, kWorking);
    // The two positions that Setup reads from the scene are kept out of serialization, since each
    // Setup measures them again.
    d.AddField("front", &Self::front, kWorking);
    d.AddField("back", &Self::back, kWorking);
    d.AddField("puBehaviour", &Self::puBehaviour, kWorking);
    d.AddField("tiskadelTrophies", &Self::tiskadelTrophies, kWorking);
    d.AddField("dovrekTrophies", &Self::dovrekTrophies, kWorking);
    d.AddField("marlowenTrophies", &Self::marlowenTrophies, kWorking);
    d.AddField("oslTrophies", &Self::oslTrophies, kWorking);
    d.AddField("retroTrophies", &Self::retroTrophies, kWorking);
    d.AddField("tries", &Self::tries, kWorking);
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::Show>("Show");
    d.AddMethod<&Self::Hide>("Hide");
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::GetMyTrophiesSuccess>("GetMyTrophiesSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::GetMyTrohiesFail>("GetMyTrohiesFail", kMethodPublic, {"error"});
    d.AddMethod<&Self::AskMyTrophies>("AskMyTrophies", kMethodPrivate);
    d.AddMethod<&Self::AskTrophyRanking>("AskTrophyRanking", kMethodPrivate);
    d.AddMethod<&Self::RankingTrophiesSuccess>("RankingTrophiesSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::RankingTrophiesFail>("RankingTrophiesFail", kMethodPublic, {"error"});
}

BREVIX_DEFINE_CLASS(TrophiesShow, OrmelEngine::BrevixBehaviour, kGameImage, "", "TrophiesShow", brevix::kTypePublic)
{
    using Self = TrophiesShow;
    constexpr uint32_t kWorking = brevix::kFieldPrivate | brevix::kFieldNotSerialized;
    d.AddField("cup1", &Self::cup1);
    d.AddField("cup2", &Self::cup2);
    d.AddField("NumberPieces1", &Self::NumberPieces1);
    d.AddField("NumberPieces2", &Self::NumberPieces2);
    // Both are rewritten by each Organizate call from the saved values, so they are not
    // serialized.
    d.AddField("Pieces1", &Self::Pieces1, kWorking);
    d.AddField("Pieces2", &Self::Pieces2, kWorking);
    d.AddMethod<&Self::Organizate>("Organizate", brevix::kMethodPublic, {"id"});
}
} // namespace Game
