// The hub's tournament screen: the row's name plate and unlock button, the tap that opens the
// centred tournament with the frame set of its circuit count, the paid unlock and its animation.
#include <string>

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/framework/PlaySound.h"
#include "game/framework/StringHelper.h"
#include "game/frontend/CameraMovement.h"
#include "game/frontend/GT.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/frontend/Swipe.h"
#include "game/frontend/UIManager.h"
#include "game/online/TournamentScreen.h"
#include "game/online/Tournaments.h"
#include "game/save/GhostPrefs.h"
#include "game/uikit/UIButton.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Font.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
namespace tournament_control_detail
{
using brevix::BoxValue;
using OrmelEngine::Transform;

brevix::String* Number(int32_t value) { return brevix::NewStringUtf8(std::to_string(value)); }

// Goes through the engine's own conversion instead of testing the bare pointer. Optional scene
// references are checked with it before they are used.
bool Present(OrmelEngine::Object* object) { return OrmelEngine::Object::op_Implicit(object); }

// Takes a null array as well as empty slots, so a scene that leaves an animation unassigned still
// shows the rest.
void ShowAll(brevix::Array<ShowAndHideAnim*>* anims)
{
    if (anims != nullptr)
        for (ShowAndHideAnim* anim : *anims)
            if (Present(anim))
                anim->Show();
}

// `atOnce` picks HideImd, which SetUp uses to put the screen in its starting state. Later changes
// of state pass false and go through Hide.
void HideAll(brevix::Array<ShowAndHideAnim*>* anims, bool atOnce)
{
    if (anims == nullptr)
        return;
    for (ShowAndHideAnim* anim : *anims)
        if (Present(anim))
        {
            if (atOnce)
                anim->HideImd();
            else
                anim->Hide();
        }
}

// Switches the collider component alone. The button's object stays active, so its animations can
// still run while the list is hidden.
void SetCollider(BasicButton* button, bool enabled)
{
    if (!Present(button))
        return;
    if (OrmelEngine::Collider* collider = button->GetComponent<OrmelEngine::Collider>(); Present(collider))
        collider->set_enabled(enabled);
}

// The parameter is typed as a plain object, but the cast to Component is unchecked, so callers
// must pass a component. Passing a game object itself would be undefined behaviour.
void SetActive(OrmelEngine::Object* component, bool active)
{
    if (Present(component))
        static_cast<OrmelEngine::Component*>(component)->get_gameObject()->SetActive(active);
}

// The name's font and material (when the language brings them) and its text broken at the
// width, the lines reversed in Arabic.
void Title(TournamentDesc* tournament, int32_t width, OrmelEngine::TextMesh* shadow, OrmelEngine::TextMesh* title)
{
    brevix::String* text = StringHelper::StringBreaker(
        tournament->localizedName, width, LocalizationManager::get_UseLanguage() == OrmelEngine::SystemLanguage::Arabic);
    // Shadow and title get the same broken text, so their lines match. Either mesh may be absent
    // without affecting the other.
    for (OrmelEngine::TextMesh* mesh : {shadow, title})
    {
        if (!Present(mesh))
            continue;
        if (Present(tournament->get_textFont()))
            mesh->set_font(tournament->get_textFont());
        // The material belongs to the Renderer beside the mesh, not to the TextMesh, so it has to
        // be looked up for each mesh.
        if (Present(tournament->get_textMaterial()))
            if (OrmelEngine::Renderer* renderer = mesh->GetComponent<OrmelEngine::Renderer>(); Present(renderer))
                renderer->set_material(tournament->get_textMaterial());
        mesh->set_text(text);
    }
}

// The order matters: the set's own SetUp is what fills `anim`, so hiding before it would find
// nothing to hide.
void SetUpFrameSet(TournamentFrame* set)
{
    if (!Present(set))
        return;
    set->SetUp();
    if (Present(set->anim))
        set->anim->HideImd();
}

// Works only on a set that has been through SetUpFrameSet, because `anim` is found there.
// Otherwise the set is skipped.
void HideFrameSet(TournamentFrame* set)
{
    if (Present(set) && Present(set->anim))
        set->anim->Hide();
}
} // namespace tournament_control_detail

namespace tcd = tournament_control_detail;

// Gives 0 for an index outside the table and also before SetUp has built it. With four rows the
// valid indexes are 0 to 3, so -1 and 4 both give 0.
int32_t TournamentControl::PriceOf(int32_t index)
{
    if (tournamentPrices == nullptr || index < 0 || index >= tournamentPrices->Count())
        return 0;
    return (*tournamentPrices)[index];
}

void TournamentControl::SetUp()
{
    // The latest screen to be set up becomes the instance, replacing an earlier one.
    instance = this;
    // The screen's pieces come from the scene; one the scene leaves out leaves its step out.
    if (tcd::Present(SwipeCol))
        Subscribe(SwipeCol->onClick, Handler<brevix::Action>(StaticClass(), this, "SwipeClick", 0));
    if (tcd::Present(tournamentMode))
    {
        int32_t total = tournamentMode->GetAllStars();
        if (tcd::Present(stars))
            stars->set_text(tcd::Number(total));
    }
    // These events belong to the hub class and not to this object, so OnDestroy has to take the
    // handlers off again. Handlers name their method as text: the name must match one registered
    // at the end of this class, and the last argument matches the method's parameter count.
    IM::add_ShowCustomize(Handler<brevix::ActionOf<CustomState>>(StaticClass(), this, "HideList", 1));
    IM::add_ShowTournamentList(Handler<brevix::Action>(StaticClass(), this, "ShowList", 0));
    IM::add_ShowTournament(Handler<brevix::ActionOf<TournamentDesc*>>(StaticClass(), this, "invokingTournament", 1));
    if (tcd::Present(btnUnlock))
        Subscribe(btnUnlock->onClick, Handler<brevix::Action>(StaticClass(), this, "UnlockThisTournament", 0));

    if (tcd::Present(SwipeTournaments))
        SwipeTournaments->SetActive(true);
    if (tcd::Present(TournamentName))
        TournamentName->SetActive(true);
    // The starting state is a hidden list with an untappable row. ShowList is what brings both in.
    tcd::HideAll(tournamentListAnims, true);
    tcd::SetCollider(SwipeCol, false);
    if (tcd::Present(ModeTournaments))
        ModeTournaments->SetActive(true);

    // The four sets are prepared together, since which one opens depends on the circuit count of
    // the tournament chosen later.
    for (TournamentFrame* set : {frame3, frame4, frame5, frame6})
        tcd::SetUpFrameSet(set);
    tcd::HideAll(tournamentAnims, true);

    // The price table takes its size from the row's children, so adding a tournament object to the
    // row extends it. Prices rise in equal steps from zero: four children give 0, 1, 2 and 3 times
    // kPriceStep.
    int32_t count = tcd::Present(SwipeTournaments) ? SwipeTournaments->get_transform()->get_childCount() : 0;
    tournamentPrices = brevix::NewArray<int32_t>(count);
    for (int32_t i = 0; i < count; ++i)
        (*tournamentPrices)[i] = kPriceStep * i;
    get_gameObject()->SetActive(true);
}

// Mirrors the subscriptions in SetUp. Each handler is rebuilt from the same target, method name
// and parameter count, so a change to one list must be made in the other.
void TournamentControl::OnDestroy()
{
    if (tcd::Present(SwipeCol))
        Unsubscribe(SwipeCol->onClick, Handler<brevix::Action>(StaticClass(), this, "SwipeClick", 0));
    if (tcd::Present(btnUnlock))
        Unsubscribe(btnUnlock->onClick, Handler<brevix::Action>(StaticClass(), this, "UnlockThisTournament", 0));
    IM::remove_ShowCustomize(Handler<brevix::ActionOf<CustomState>>(StaticClass(), this, "HideList", 1));
    IM::remove_ShowTournamentList(Handler<brevix::Action>(StaticClass(), this, "ShowList", 0));
    IM::remove_ShowTournament(Handler<brevix::ActionOf<TournamentDesc*>>(StaticClass(), this, "invokingTournament", 1));
    // Another screen may have taken over the static in its own SetUp, so it is cleared only while
    // it still points here.
    if (instance == this)
        instance = nullptr;
}

// Refreshes the row for the tournament it is given. The lock state comes from the static
// CurrentTournamentValue and not from the argument, so that index must already be the new one when
// this is called. A null tournament still updates the lock state but leaves the old name on the
// plate.
void TournamentControl::newTournament(TournamentDesc* tournament)
{
    tournamentSelected = tournament;
    brevix::Dictionary<int32_t, brevix::String*>* unlocked = GT::get_Tournaments();
    // The dictionary is keyed by the tournament's index in the row. `tournamentEnable` keeps the
    // answer for SwipeClick, which does not look it up again.
    if (unlocked->ContainsKey(CurrentTournamentValue))
    {
        tcd::SetActive(btnUnlock, false);
        tournamentEnable = true;
    }
    else
    {
        // The price text is written even when the button ends up hidden. With 0 and 1 unlocked,
        // index 2 shows the button with twice kPriceStep, while index 3 gets its text but no
        // button, because 2 is still locked.
        if (tcd::Present(unlockPrices))
            unlockPrices->set_text(tcd::Number(PriceOf(CurrentTournamentValue)));
        // Only the tournament after an unlocked one is for sale; the first never is.
        tcd::SetActive(btnUnlock, CurrentTournamentValue >= 1 && unlocked->ContainsKey(CurrentTournamentValue - 1));
        tournamentEnable = false;
    }
    if (tournament != nullptr)
        tcd::Title(tournament, kNameWidth, buttonTitleShadow, buttonTitle);
}

// A blocked swipe ignores the tap silently, while a locked tournament answers with a sound. Only
// an unlocked one goes on to open.
void TournamentControl::SwipeClick()
{
    if (Swipe::BlockSwipe)
        return;
    if (!tournamentEnable)
    {
        PlaySound::Play(brevix::Intern(u"LevelLocked"));
        return;
    }
    PlaySound::Play(brevix::Intern(u"MENU-training-cup"));
    brevix::NotNull(SwipeCol)->block = true;
    // This event comes back to invokingTournament through the subscription made in SetUp, and
    // reaches whatever else listens to it. The opening therefore starts here, not by a direct
    // call.
    IM::RaiseShowTournament(tournamentSelected);
    if (IM* hub = IM::Manager; tcd::Present(hub) && tcd::Present(hub->camMove))
        hub->camMove->ThatState = CameraState::Tournament;
}

// The argument is ignored: TournamentSelected later reads the static `tournamentSelected`. The
// return button is off during the delay and comes back as the last step of TournamentSelected.
void TournamentControl::invokingTournament(TournamentDesc*)
{
    get_gameObject()->SetActive(true);
    if (tcd::Present(returnBtn))
        returnBtn->set_enabled(false);
    // The row is reached by position in the scene: two levels up from SwipeCol, then down to the
    // child named TournamentContainer. If any link is missing, `row` stays null and the tournament
    // opens without the punch.
    Swipe* row = nullptr;
    if (tcd::Present(SwipeCol))
        if (OrmelEngine::Transform* parent = SwipeCol->get_transform()->get_parent(); tcd::Present(parent))
            if (OrmelEngine::Transform* top = parent->get_parent(); tcd::Present(top))
                if (OrmelEngine::Transform* container = top->Find(brevix::Intern(u"TournamentContainer"));
                    tcd::Present(container))
                    row = container->GetComponent<Swipe>();
    if (tcd::Present(row))
    {
        // Without a swipe control the first object is taken. The index is checked against the
        // row's objects before use, so an index of 5 in a row of five punches nothing.
        int32_t index = tcd::Present(row->swipeCtrl) ? row->swipeCtrl->currentValue : 0;
        if (row->objs != nullptr && index >= 0 && index < row->objs->Count() && tcd::Present((*row->objs)[index]))
            Tween::iTween::PunchScale((*row->objs)[index]->get_gameObject(),
                                      Tween::Options({{"x", tcd::BoxValue(0.25f)}, {"y", tcd::BoxValue(0.25f)}}));
        row->set_enabled(false);
    }
    // The call is made by name after kOpenDelay, so the text must match the registered method. The
    // selection is read when the delay ends, not now.
    Invoke(brevix::Intern(u"TournamentSelected"), kOpenDelay);
}

// Fills and shows the centred tournament, then hides the list. It does nothing without a
// selection.
void TournamentControl::TournamentSelected()
{
    TournamentDesc* tournament = tournamentSelected;
    if (tournament == nullptr)
        return;
    // Must be set before the frame set is configured: Frame::Configure builds its save keys from
    // `lastTournament` and would otherwise read the places of the previous tournament.
    lastTournament = tournament;
    tcd::Title(tournament, kTitleWidth, tournamentTitleShadow, tournamentTitle);
    // A missing circuit array counts as zero circuits. Each circuit is worth up to three stars, so
    // 7 stars over 4 circuits reads "7/12".
    int32_t circuits = tournament->circuits != nullptr ? tournament->circuits->Count() : 0;
    if (tcd::Present(startLevel))
        startLevel->set_text(brevix::NewStringUtf8(std::to_string(TournamentMode::GetStartsTournament(tournament)) + "/" +
                                                   std::to_string(3 * circuits)));
    // There are sets for 3 to 6 circuits only. With any other count no set is shown, but the
    // titles, star count and animations still appear.
    TournamentFrame* set = circuits == 3   ? frame3
                           : circuits == 4 ? frame4
                           : circuits == 5 ? frame5
                           : circuits == 6 ? frame6
                                           : nullptr;
    if (tcd::Present(set))
    {
        // Configure also activates the set's object, so it comes before Show.
        set->Configure(tournament->circuits, underConstruction, positions);
        if (tcd::Present(set->anim))
            set->anim->Show();
    }
    tcd::ShowAll(tournamentAnims);
    tcd::HideAll(tournamentListAnims, false);
    // The list is on its way out, so its row must no longer take taps. ShowList turns the collider
    // on again.
    tcd::SetCollider(SwipeCol, false);
    if (tcd::Present(returnBtn))
        returnBtn->set_enabled(true);
}

// The reverse of TournamentSelected. All four sets are told to hide, because the screen does not
// record which one it opened.
void TournamentControl::ShowList()
{
    for (TournamentFrame* set : {frame3, frame4, frame5, frame6})
        tcd::HideFrameSet(set);
    tcd::HideAll(tournamentAnims, false);
    tcd::ShowAll(tournamentListAnims);
    tcd::SetCollider(SwipeCol, true);
}

// Runs when the hub moves to customising, and the state passed in makes no difference. Only the
// list is hidden; the animations of an open tournament are not touched.
void TournamentControl::HideList(CustomState)
{
    tcd::HideAll(tournamentListAnims, false);
    tcd::SetCollider(SwipeCol, false);
}

// Offers the purchase without unlocking anything: the price is stored and handed to the purchase
// pop-up. UnlockAction is what records the unlock.
void TournamentControl::UnlockThisTournament()
{
    if (Swipe::BlockSwipe)
        return;
    // Applies the same order rule as newTournament at the moment of the tap. Index 3 is refused
    // while 2 is locked; index 0 has no predecessor and skips the check.
    if (CurrentTournamentValue >= 1 && !GT::get_Tournaments()->ContainsKey(CurrentTournamentValue - 1))
    {
        PlaySound::Play(brevix::Intern(u"LevelLocked"));
        return;
    }
    price = PriceOf(CurrentTournamentValue);
    brevix::NotNull(purchaseAdv)->Show(price);
}

// Records the unlock in two places: the preference under the tournament's name and the index in
// the dictionary that newTournament reads. No money changes hands here.
void TournamentControl::UnlockAction()
{
    TournamentDesc* tournament = At(brevix::NotNull(tournamentMode)->orderTournaments, CurrentTournamentValue);
    brevix::NotNull(tournament);
    GhostPrefs::SetInt(tournament->name, 1);
    brevix::Dictionary<int32_t, brevix::String*>* unlocked = GT::get_Tournaments();
    // The check keeps a repeated unlock from adding the same index twice.
    if (!unlocked->ContainsKey(CurrentTournamentValue))
        unlocked->Add(CurrentTournamentValue, tournament->name);
    // Runs the lock check again on the updated dictionary, which hides the unlock button and lets
    // SwipeClick open the tournament.
    newTournament(tournamentSelected);
}

void TournamentControl::UnlockAnimation()
{
    OrmelEngine::Transform* container = get_transform()->Find(brevix::Intern(u"TournamentContainer"));
    // The container's children must stand in the same order as the tournament indexes, because the
    // index picks the child directly. With five children, 4 is the last that animates and 5 leads
    // to the early exit below.
    Adventure = tcd::Present(container) && CurrentTournamentValue >= 0 && CurrentTournamentValue < container->get_childCount()
                    ? container->GetChild(CurrentTournamentValue)
                    : nullptr;
    if (!tcd::Present(Adventure))
    {
        // Nothing to animate: the lock must not outlive the purchase.
        EnableSwipe();
        return;
    }
    if (OrmelEngine::Transform* locked = Adventure->Find(brevix::Intern(u"Locked")); tcd::Present(locked))
        locked->get_gameObject()->SetActive(false);
    // The old frame fades over half a second while FrameUnlocked is already active, so the two
    // overlap during the fade.
    if (OrmelEngine::Transform* frame = Adventure->Find(brevix::Intern(u"Frame")); tcd::Present(frame))
        Tween::iTween::ColorTo(frame->get_gameObject(),
                               Tween::Options({{"a", tcd::BoxValue(0.0f)}, {"time", tcd::BoxValue(0.5f)}}));
    if (OrmelEngine::Transform* open = Adventure->Find(brevix::Intern(u"FrameUnlocked")); tcd::Present(open))
        open->get_gameObject()->SetActive(true);
    // The shake carries the callback that releases the swipe. iTween sends `oncomplete` to the
    // animated object by default, so `oncompletetarget` must name this object, where EnableSwipe
    // lives.
    Tween::iTween::ShakePosition(Adventure->get_gameObject(),
                                 Tween::Options({{"x", tcd::BoxValue(0.1f)},
                                                 {"y", tcd::BoxValue(0.1f)},
                                                 {"time", tcd::BoxValue(0.5f)},
                                                 {"oncomplete", brevix::Intern(u"EnableSwipe")},
                                                 {"oncompletetarget", get_gameObject()}}));
}

// Called by name at the end of the shake, and directly when there is nothing to animate. The flag
// is static: while it is set, SwipeClick, UnlockThisTournament and Frame::OnClick all refuse taps.
void TournamentControl::EnableSwipe()
{
    Swipe::BlockSwipe = false;
}

// The method names registered here are the ones that handlers, Invoke and the tween callback look
// up as text. A rename has to be carried through to those strings as well.
BREVIX_DEFINE_CLASS(TournamentControl, OrmelEngine::BrevixBehaviour, kGameImage, "", "TournamentControl",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TournamentControl;
    d.AddField("SwipeTournaments", &Self::SwipeTournaments);
    d.AddField("ModeTournaments", &Self::ModeTournaments);
    d.AddField("TournamentName", &Self::TournamentName);
    d.AddField("returnBtn", &Self::returnBtn);
    d.AddField("purchaseAdv", &Self::purchaseAdv);
    d.AddField("btnUnlock", &Self::btnUnlock);
    d.AddField("SwipeCol", &Self::SwipeCol);
    d.AddField("underConstruction", &Self::underConstruction);
    d.AddField("frame3", &Self::frame3);
    d.AddField("frame4", &Self::frame4);
    d.AddField("frame5", &Self::frame5);
    d.AddField("frame6", &Self::frame6);
    d.AddField("positions", &Self::positions);
    d.AddField("tournamentTitle", &Self::tournamentTitle);
    d.AddField("tournamentTitleShadow", &Self::tournamentTitleShadow);
    d.AddField("buttonTitle", &Self::buttonTitle);
    d.AddField("buttonTitleShadow", &Self::buttonTitleShadow);
    d.AddField("unlockPrices", &Self::unlockPrices);
    d.AddField("tournamentMode", &Self::tournamentMode);
    d.AddField("stars", &Self::stars);
    d.AddField("startLevel", &Self::startLevel);
    d.AddField("tournamentListAnims", &Self::tournamentListAnims);
    d.AddField("tournamentAnims", &Self::tournamentAnims);
    // Working state, kept out of the scene data: SetUp builds the prices, and the other three are
    // written while the screen is in use.
    d.AddField("tournamentPrices", &Self::tournamentPrices, kFieldPrivate | kFieldNotSerialized);
    d.AddField("tournamentEnable", &Self::tournamentEnable, kFieldPrivate | kFieldNotSerialized);
    d.AddField("price", &Self::price, kFieldPrivate | kFieldNotSerialized);
    d.AddField("Adventure", &Self::Adventure, kFieldPrivate | kFieldNotSerialized);
    // Static, so the circuit frames can read the open tournament without a reference to this
    // screen.
    d.AddStaticField("lastTournament", &Self::lastTournament);
    d.AddStaticField("tournamentSelected", &Self::tournamentSelected);
    d.AddStaticField("CurrentTournamentValue", &Self::CurrentTournamentValue);
    d.AddStaticField("instance", &Self::instance, kFieldPrivate);
    d.AddMethod<&Self::SetUp>("SetUp");
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::newTournament>("newTournament", kMethodPublic, {"tournament"});
    d.AddMethod<&Self::SwipeClick>("SwipeClick");
    d.AddMethod<&Self::invokingTournament>("invokingTournament", kMethodPublic, {"tournament"});
    d.AddMethod<&Self::TournamentSelected>("TournamentSelected");
    d.AddMethod<&Self::ShowList>("ShowList");
    d.AddMethod<&Self::HideList>("HideList", kMethodPublic, {"state"});
    d.AddMethod<&Self::UnlockThisTournament>("UnlockThisTournament");
    d.AddMethod<&Self::UnlockAction>("UnlockAction");
    d.AddMethod<&Self::UnlockAnimation>("UnlockAnimation");
    d.AddMethod<&Self::EnableSwipe>("EnableSwipe");
}
} // namespace Game
