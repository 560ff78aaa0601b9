// A cup's frame on the hub's cups screen: its set-up from the saved keys, the weekly reset, the
// week's circuit and both ranking lists from the replies, the week buttons, and the race button
// that pays a due price and hands the cup over to the running race's record and the garage.
#include "game/online/CupFrame.h"

#include <cmath>
#include <string>

#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/Swipe.h"
#include "game/frontend/UIManager.h"
#include "game/online/CupReplies.h"
#include "game/online/Trophies.h"
#include "game/online/WeeklySteps.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
using brevix::Strings;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

namespace cup_frame_detail
{
// Keeps one cup's state on the hub in step between saved keys, server replies and the buttons.
// Setup reads the keys that start with the cup's id and wires the buttons; ResetTournament deletes
// those keys for a new week, and the labels follow at the next Setup. The two reply handlers
// rebuild their ranking rows through FillList, and ShowWeek switches between the lists. OnTrack
// charges if needed, calls MarkPaid, which the unlock pop-up also uses, and GoToThisTournament
// fills the shared track record before the garage opens.
constexpr float kWeekButtonSeconds = 0.15f;
constexpr float kUnselected = 0.75f;

// Every saved value of a cup sits under its id plus a suffix, so cups do not share keys and a
// suffix must be spelt alike wherever it is read, written or deleted.
brevix::String* Key(brevix::String* id, const char16_t* suffix)
{
    return Strings::Concat(id, brevix::Intern(suffix));
}

bool Live(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

void SetActive(OrmelEngine::Component* component, bool active)
{
    if (Live(component))
        component->get_gameObject()->SetActive(active);
}

// Taps reach a button through its collider; switching that off makes the button dead while it
// stays visible.
void SetCollider(BasicButton* button, bool enabled)
{
    if (!Live(button))
        return;
    if (auto* collider = button->GetComponent<OrmelEngine::Collider>(); Live(collider))
        collider->set_enabled(enabled);
}

void SetLook(BasicButton* button, OrmelEngine::Sprite* look)
{
    if (!Live(button))
        return;
    if (auto* sprite = button->GetComponent<OrmelEngine::SpriteRenderer>(); Live(sprite))
        sprite->set_sprite(look);
}

void ScaleTo(BasicButton* button, Vector3 to, bool spring)
{
    if (!Live(button))
        return;
    Tween::LTDescr* tween = Tween::LeanTween::scale(button->get_gameObject(), to, kWeekButtonSeconds);
    if (spring && tween != nullptr)
        tween->setEase(Tween::LeanTweenType::easeSpring);
}

// The runtime hands back an exception through the out argument instead of throwing it. It is
// thrown on here, so a failure in the called method is not lost.
void Invoke(const brevix::Method* method, brevix::Object* target, void** args)
{
    brevix::Object* exception = nullptr;
    brevix::Invoke(method, target, args, &exception);
    if (exception != nullptr)
        brevix::Throw(static_cast<brevix::Exception*>(exception));
}

// The hub's options menu and tutorial card sit in a library above the cups, so they are reached
// through the script runtime by name; a hub without them (a screen on its own) does nothing.
void OpenGarage()
{
    brevix::Class* klass = brevix::FindClass("", "OptionsController");
    brevix::Field* menu = klass != nullptr ? brevix::ClassFieldByName(klass, "TC") : nullptr;
    const brevix::Method* open = klass != nullptr ? brevix::ClassFindMethod(klass, "GotoCustomize", 0) : nullptr;
    // Class, field and method are all looked up before use, and a missing one ends the call
    // quietly.
    if (menu == nullptr || open == nullptr || menu->staticAddress == nullptr)
        return;
    // The address is that of the static field, so the pointer is read at each call and follows a
    // menu that has been replaced.
    auto* target = *static_cast<OrmelEngine::Object**>(menu->staticAddress);
    if (Live(target))
        Invoke(open, target, nullptr);
}

void ShowTutorialBadge(int32_t badge)
{
    brevix::Class* klass = brevix::FindClass("", "TutorialManager");
    const brevix::Method* show = klass != nullptr ? brevix::ClassFindMethod(klass, "ShowBadge", 1) : nullptr;
    if (show == nullptr)
        return;
    // Arguments go in as pointers to their values. The null target means that the method is called
    // as a static one.
    void* args[] = {&badge};
    Invoke(show, nullptr, args);
}

BasicButton* Subscribed(BasicButton* button, CupFrame* frame, const char* method)
{
    if (Live(button))
        SubscribeOnce(button->onClick, Handler<brevix::Action>(CupFrame::StaticClass(), frame, method, 0));
    return button;
}
} // namespace cup_frame_detail

namespace cfd = cup_frame_detail;

void CupFrame::ctor()
{
    BrevixBehaviour::ctor();
    // The same value SerieOf gives for an unknown id, so a frame not yet set up looks like one
    // without a serie.
    serieNumber = -1;
    userName = brevix::EmptyString();
    userPosition = brevix::EmptyString();
    currentRanking = brevix::List<UserRanking*>::Create();
    lastRanking = brevix::List<UserRanking*>::Create();
}

int32_t CupFrame::SerieOf(brevix::String* id)
{
    // The position in this list is the serie number less one. FillList picks the serie's rows by
    // it and CupFinish::TextKey uses the same order, so a new cup belongs at the end.
    static const char16_t* const kIds[] = {CupsManager::TiskadelId, CupsManager::VeridaneId, CupsManager::MarlowenId,
                                           CupsManager::OstravelId, CupsManager::RetroId};
    for (int32_t i = 0; i < 5; ++i)
        if (Strings::Equals(id, brevix::Intern(kIds[i])))
            return i + 1;
    return -1;
}

void CupFrame::Start()
{
    // The sizes from the scene are kept as the full sizes that ShowWeek returns to.
    if (cfd::Live(btnCurrentWeek))
        currentScale = btnCurrentWeek->get_transform()->get_localScale();
    if (cfd::Live(btnLastWeek))
    {
        lastScale = btnLastWeek->get_transform()->get_localScale();
        // The frame opens on the current week, so the other button starts as the unselected one: a
        // scale of 2 becomes 1.5.
        btnLastWeek->get_transform()->set_localScale(lastScale * cfd::kUnselected);
    }
    IM* hub = IM::Manager;
    OrmelEngine::BrevixBehaviour* screen = cfd::Live(hub) ? hub->cupsManager : nullptr;
    // The hub holds its screen as a general behaviour, so the class is checked before the cast.
    // The handler's target is the about pop-up itself, not this frame.
    if (cfd::Live(btnAbout) && cfd::Live(screen) && brevix::IsInstanceOf(screen, CupsManager::StaticClass()))
    {
        PopUp* about = static_cast<CupsManager*>(screen)->aboutPopUp;
        if (cfd::Live(about))
            Game::Subscribe(btnAbout->onClick, Handler<brevix::Action>(PopUp::StaticClass(), about, "Show", 0));
    }
}

void CupFrame::Setup()
{
    CupData* data = brevix::NotNull(Data);
    if (Strings::Equals(data->id, brevix::Intern(CupsManager::RetroId)))
    {
        // The lead of the week runs the cups' class set-up, which fills the list it indexes.
        const int32_t lead = weekly_steps::LeadOfWeek();
        At(data->charracters, 0) = At(CupsManager::Fennowyn, lead);
    }
    // Set before any ranking reply can be read, because FillList chooses the serie by it.
    serieNumber = SerieOf(data->id);
    if (cfd::Live(TrackTime))
    {
        // A cup without a saved best time shows dashes instead of a time of zero.
        brevix::String* best = cfd::Key(data->id, u"-SerieTime");
        TrackTime->set_text(CryptoPlayerPrefs::HasKey(best) ? TimeText(CryptoPlayerPrefs::GetFloat(best, 0.0f))
                                                            : brevix::Intern(u"--:--:--"));
    }
    priceToPlay = CryptoPlayerPrefs::GetInt(cfd::Key(data->id, u"-PlayPriceDiamond"), 0);
    // A missing key reads as 1, so a cup counts as paid unless 0 has been saved for it.
    paidToPlayCurrent = CryptoPlayerPrefs::GetInt(cfd::Key(data->id, u"-Unlocked"), 1) != 0;
    if (cfd::Live(PriceToPlay))
    {
        // The label's parent is the whole price badge. A price of 30 on an unpaid cup shows it; a
        // price of 0 or a paid cup hides it, and then the old text does not matter.
        Transform* badge = PriceToPlay->get_transform()->get_parent();
        if (priceToPlay >= 1)
            PriceToPlay->set_text(brevix::NewString(brevix::FormatNumber<int32_t>(priceToPlay, u"0")));
        if (cfd::Live(badge))
            badge->get_gameObject()->SetActive(priceToPlay >= 1 && !paidToPlayCurrent);
    }
    // Once each, however often the frame is set up (a new week sets every frame up again): a
    // handler added twice would run twice on a tap.
    cfd::Subscribed(TrackButton, this, "OnTrack");
    cfd::Subscribed(btnCurrentWeek, this, "OnCurrentWeek");
    cfd::Subscribed(btnLastWeek, this, "OnLastWeek");
    // Until the saved value is 1 each set-up asks for the card again; it comes after a delay,
    // through InvokingPro.
    if (GhostPrefs::GetInt(brevix::Intern(u"TutorialTournamentRanking"), 0) != 1)
        Invoke(brevix::Intern(u"InvokingPro"), kTutorialDelay);
}

// Clears what belongs to one week and leaves other keys alone. The price and the labels in memory
// keep their old values until Setup runs again.
void CupFrame::ResetTournament()
{
    CupData* data = brevix::NotNull(Data);
    for (const char16_t* suffix : {u"-SerieTime", u"-PlayPriceDiamond", u"-Unlocked"})
        if (CryptoPlayerPrefs::HasKey(cfd::Key(data->id, suffix)))
            CryptoPlayerPrefs::DeleteKey(cfd::Key(data->id, suffix));
    paidToPlayCurrent = false;
    // Only the retro cup has a changing lead; Setup puts the new one in the first place of its
    // names.
    if (Strings::Equals(data->id, brevix::Intern(CupsManager::RetroId)))
        weekly_steps::RotateLead();
}

brevix::List<UserRanking*>* CupFrame::FillList(ScrollBox* list, brevix::String* reply)
{
    // A frame without a known serie reads the first one, index 0, instead of a negative index. At
    // most kMaxRows rows come back.
    brevix::List<UserRanking*>* rows =
        cup_replies::ReadSerieRows(reply, serieNumber >= 1 ? serieNumber - 1 : 0, kMaxRows);
    float offset = 0.0f;
    for (UserRanking* row : *rows)
    {
        // These fields carry the row being built; after the loop they hold the last one.
        userName = row->name;
        userTime = row->time;
        userPosition = brevix::NewString(brevix::FormatNumber<int32_t>(row->position, u"0"));
        // Without a template or a list no row is drawn, but the loop goes on and the parsed rows
        // are still returned to the caller.
        if (!cfd::Live(UserBadge) || !cfd::Live(list))
            continue;
        auto* copy = static_cast<OrmelEngine::GameObject*>(OrmelEngine::Object::Instantiate(
            UserBadge->get_gameObject(), UserBadge->get_position(), UserBadge->get_rotation()));
        if (auto* item = copy->GetComponent<RankingItem>(); cfd::Live(item))
            item->UserPropieties(userName, userPosition, true, userTime);
        list->AddItem(copy->get_transform());
        // The template's size in the list, also when the screen stands scaled in its scene (the
        // copy was made at the root, at a scale of one).
        copy->get_transform()->set_localScale(UserBadge->get_localScale());
        // Rows hang downwards from the top: 0, then one kRowStep lower, then two. After the loop
        // the offset is the height of all rows, which the list's Setup receives.
        copy->get_transform()->set_localPosition(Vector3{0.0f, -offset, 0.0f});
        offset += kRowStep;
    }
    // The template is hidden once the copies exist. Both callers switch it on before the call,
    // since a copy of an inactive object would be inactive too.
    cfd::SetActive(UserBadge, false);
    if (cfd::Live(list))
        list->Setup(0.0f, offset);
    return rows;
}

void CupFrame::UpdateRankingSuccess(brevix::String* reply)
{
    CupData* data = brevix::NotNull(Data);
    weekTrack = cup_replies::ReadTrace(reply);
    // The server names one of the cup's circuits; another index would pick none, so the week's
    // circuit and its picture stay as they were.
    if (data->circuit != nullptr && weekTrack >= 1 && weekTrack <= data->circuit->Count())
    {
        data->currentTrack = weekTrack;
        brevix::String* circuit = At(data->circuit, weekTrack - 1);
        if (cfd::Live(trackSprite) && circuit != nullptr)
            trackSprite->get_material()->set_mainTexture(OrmelEngine::Resources::Load<OrmelEngine::Texture>(
                Strings::Concat(brevix::Intern(u"Textures/Levels/"), circuit)));
    }
    // Old rows go before new ones are added, so a repeated reply replaces the list instead of
    // growing it.
    if (cfd::Live(myRankingList) && myRankingList->list != nullptr && myRankingList->list->get_childCount() > 0)
        DestroySons(myRankingList->list);
    if (cfd::Live(UserBadge) && !UserBadge->get_gameObject()->get_activeSelf())
        UserBadge->get_gameObject()->SetActive(true);
    currentRanking = FillList(myRankingList, reply);
}

void CupFrame::UpdatePreviousWeekSuccess(brevix::String* reply)
{
    cfd::SetActive(UserBadge, true);
    if (cfd::Live(myLastRanking) && myLastRanking->list != nullptr && myLastRanking->list->get_childCount() > 0)
        DestroySons(myLastRanking->list);
    lastRanking = FillList(myLastRanking, reply);
    // The button is opened to taps once the list behind it has been filled.
    cfd::SetCollider(btnLastWeek, true);
}

void CupFrame::DestroySons(Transform* parent)
{
    if (!cfd::Live(parent))
        return;
    // From the last child to the first: taking a child off its parent moves the later ones down,
    // and a forward loop would skip every other row.
    for (int32_t i = parent->get_childCount() - 1; i >= 0; --i)
    {
        OrmelEngine::GameObject* son = parent->GetChild(i)->get_gameObject();
        // Off the list at once, so that the rows read next are the list's only children.
        son->get_transform()->SetParent(nullptr);
        OrmelEngine::Object::Destroy(son);
    }
}

// Sets both buttons and both lists from the one flag, so exactly one week is selected. The
// selected button loses its collider and cannot be tapped again; the other becomes the way back.
void CupFrame::ShowWeek(bool current)
{
    cfd::SetCollider(btnCurrentWeek, !current);
    cfd::SetCollider(btnLastWeek, current);
    cfd::SetLook(btnCurrentWeek, current ? buttonActive : buttonUnactive);
    cfd::SetLook(btnLastWeek, current ? buttonUnactive : buttonActive);
    // Only the button that grows gets the spring; the one that shrinks to three quarters moves
    // without it.
    cfd::ScaleTo(btnCurrentWeek, current ? currentScale : currentScale * cfd::kUnselected, current);
    cfd::ScaleTo(btnLastWeek, current ? lastScale * cfd::kUnselected : lastScale, !current);
    cfd::SetActive(myRankingList, current);
    cfd::SetActive(myLastRanking, !current);
}

void CupFrame::OnCurrentWeek()
{
    ShowWeek(true);
}

void CupFrame::OnLastWeek()
{
    ShowWeek(false);
}

void CupFrame::OnTrack()
{
    if (!CupsManager::CanPlayTournament)
        return;
    // The cup is what the price buys: without it nothing is taken.
    brevix::NotNull(Data);
    // A cup paid earlier, here or in the unlock pop-up, goes straight on and costs nothing more.
    if (paidToPlayCurrent)
    {
        GoToThisTournament();
        return;
    }
    // Exactly the price is enough, and a price of 0 always passes: 0 is taken and the cup is
    // marked as paid.
    if (Money::get_GameDiamonds() < priceToPlay)
    {
        IM::RaiseShowPopUp(static_cast<int32_t>(PopUpBasic::PredefMessage::NoDiamonds));
        return;
    }
    Money::set_GameDiamonds(Money::get_GameDiamonds() - priceToPlay);
    if (cfd::Live(IM::Manager) && cfd::Live(IM::Manager->diamonds))
        Money::HeaderDiamonds(IM::Manager->diamonds);
    // Recorded before leaving for the garage, so coming back to this frame does not charge again.
    MarkPaid();
    GoToThisTournament();
}

// Takes no diamonds itself; both callers have done so just before. It sets the flag OnTrack tests,
// saves the key Setup reads, and hides the badge, so the three agree without another set-up.
void CupFrame::MarkPaid()
{
    paidToPlayCurrent = true;
    CryptoPlayerPrefs::SetInt(cfd::Key(brevix::NotNull(Data)->id, u"-Unlocked"), 1);
    if (cfd::Live(PriceToPlay))
        if (Transform* badge = PriceToPlay->get_transform()->get_parent(); cfd::Live(badge))
            badge->get_gameObject()->SetActive(false);
}

void CupFrame::GoToThisTournament()
{
    CupData* data = brevix::NotNull(Data);
    // One shared record is filled in place, so each field the race reads must be written here or
    // it keeps the value of the cup raced before.
    TrackInfo* track = CupsManager::get_InfoTrack();
    track->id = data->id;
    track->SerieNumber = serieNumber;
    // currentTrack counts from 1 and the array from 0, while order keeps the number counted from
    // 1.
    track->circuit = At(data->circuit, data->currentTrack - 1);
    track->order = data->currentTrack;
    track->playerNames = data->charracters;
    // Both limits are raised by a tenth: 0.5 becomes 0.55.
    track->difficultyMin = data->difficultyMin * 1.1f;
    track->difficultyMax = data->difficultyMax * 1.1f;
    track->laps = 3;
    // Remembered so that SwipeCupControl::Setup can open the cups screen on this cup again.
    if (cups != nullptr && cups->SwipeCtrl != nullptr)
        CupsManager::swipePosition = cups->SwipeCtrl->currentValue;
    // Comes last, when the record is complete, since the garage leads on to the race.
    cfd::OpenGarage();
}

void CupFrame::InvokingPro()
{
    // Set up with a hub whose cups screen is put away, the frame's card would open over another
    // screen: it waits until the frame shows.
    if (!get_gameObject()->get_activeInHierarchy())
    {
        // Waits by invoking itself again after the same delay, as often as needed, until the frame
        // and all its parents are active.
        Invoke(brevix::Intern(u"InvokingPro"), kTutorialDelay);
        return;
    }
    cfd::ShowTutorialBadge(kTutorialBadge);
}

brevix::String* CupFrame::TimeFormat(brevix::TimeSpan t)
{
    // Minutes, seconds and milliseconds are the span's parts, not totals: 83.5 seconds gives
    // 01:23:500. Hours are not shown, so 3725.5 seconds gives 02:05:500.
    return brevix::NewString(brevix::FormatNumber<int32_t>(t.get_Minutes(), u"00") + u":" +
                             brevix::FormatNumber<int32_t>(t.get_Seconds(), u"00") + u":" +
                             brevix::FormatNumber<int32_t>(t.get_Milliseconds(), u"000"));
}

brevix::String* CupFrame::TimeText(float seconds)
{
    constexpr double kLongest = 9.0e11; // seconds, well inside a span's range
    // Written as a negated comparison because a comparison with NaN is false: NaN, infinities and
    // huge values of either sign all end up as dashes, and FromSeconds is not asked for a span it
    // cannot hold.
    if (!(std::fabs(static_cast<double>(seconds)) < kLongest))
        return brevix::Intern(u"--:--:--");
    return TimeFormat(brevix::TimeSpan::FromSeconds(seconds));
}

// One reward of a finished week: the id is sent back with the claim, serie and position choose the
// cup and the text, and position alone sets the diamonds.
BREVIX_DEFINE_CLASS(CupFinishReward, brevix::Object, kGameImage, "", "CupFinishReward",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddField("id", &CupFinishReward::id);
    d.AddField("serie", &CupFinishReward::serie);
    d.AddField("position", &CupFinishReward::position);
}

BREVIX_DEFINE_CLASS(CupFrame, OrmelEngine::BrevixBehaviour, kGameImage, "", "CupFrame", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = CupFrame;
    // For what Start, Setup, the replies and the hub put in at run time; such values are neither
    // public nor saved with the scene.
    constexpr uint32_t kWorking = kFieldPrivate | kFieldNotSerialized;
    StoredField(d.AddField("myRankingList", &Self::myRankingList, kFieldPrivate));
    StoredField(d.AddField("myLastRanking", &Self::myLastRanking, kFieldPrivate));
    StoredField(d.AddField("TrackButton", &Self::TrackButton, kFieldPrivate));
    StoredField(d.AddField("btnCurrentWeek", &Self::btnCurrentWeek, kFieldPrivate));
    StoredField(d.AddField("btnLastWeek", &Self::btnLastWeek, kFieldPrivate));
    StoredField(d.AddField("btnAbout", &Self::btnAbout, kFieldPrivate));
    StoredField(d.AddField("buttonActive", &Self::buttonActive, kFieldPrivate));
    StoredField(d.AddField("buttonUnactive", &Self::buttonUnactive, kFieldPrivate));
    StoredField(d.AddField("trackSprite", &Self::trackSprite, kFieldPrivate));
    StoredField(d.AddField("frameCollider", &Self::frameCollider, kFieldPrivate));
    StoredField(d.AddField("TrackTime", &Self::TrackTime, kFieldPrivate));
    StoredField(d.AddField("PriceToPlay", &Self::PriceToPlay, kFieldPrivate));
    StoredField(d.AddField("UserBadge", &Self::UserBadge, kFieldPrivate));
    d.AddField("serieNumber", &Self::serieNumber, kWorking);
    d.AddField("weekTrack", &Self::weekTrack, kWorking);
    d.AddField("priceToPlay", &Self::priceToPlay, kWorking);
    d.AddField("currentScale", &Self::currentScale, kWorking);
    d.AddField("lastScale", &Self::lastScale, kWorking);
    // Registered without the working flags, unlike its neighbours: it is the cup itself, which
    // Setup and the other steps require and do not create.
    d.AddField("Data", &Self::Data);
    d.AddField("paidToPlayCurrent", &Self::paidToPlayCurrent, kWorking);
    d.AddField("userName", &Self::userName, kWorking);
    d.AddField("userPosition", &Self::userPosition, kWorking);
    d.AddField("userTime", &Self::userTime, kWorking);
    d.AddField("currentRanking", &Self::currentRanking, kWorking);
    d.AddField("lastRanking", &Self::lastRanking, kWorking);
    d.AddField("cups", &Self::cups, kWorking);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::ResetTournament>("ResetTournament");
    d.AddMethod<&Self::UpdateRankingSuccess>("UpdateRankingSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::UpdatePreviousWeekSuccess>("UpdatePreviousWeekSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::TimeFormat>("TimeFormat", kMethodPublic, {"t"});
    d.AddMethod<&Self::TimeText>("TimeText", kMethodPublic, {"seconds"});
    d.AddMethod<&Self::DestroySons>("DestroySons", kMethodPublic, {"parent"});
    d.AddMethod<&Self::GoToThisTournament>("GoToThisTournament");
    d.AddMethod<&Self::InvokingPro>("InvokingPro");
    d.AddMethod<&Self::MarkPaid>("MarkPaid");
    d.AddMethod<&Self::OnTrack>("OnTrack", kMethodPrivate);
    d.AddMethod<&Self::OnCurrentWeek>("OnCurrentWeek", kMethodPrivate);
    d.AddMethod<&Self::OnLastWeek>("OnLastWeek", kMethodPrivate);
    d.AddMethod<&Self::SerieOf>("SerieOf", kMethodPublic, {"id"});
}
} // namespace Game
