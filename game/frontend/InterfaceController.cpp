#include "game/frontend/InterfaceController.h"

#include <string_view>

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/frontend/CameraNavigation.h"
#include "game/frontend/MultiplayerEntry.h"
#include "game/garage/CameraBehaviour.h"
#include "game/garage/GarageFirstForms.h"
#include "game/garage/SelectCharracter.h"
#include "game/garage/UpgradeStats.h"
#include "game/online/OnlineScreens.h"
#include "game/race/LoadCircuit.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Physics/Physics.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
namespace interfacecontroller_detail
{
using OrmelEngine::Color;
using OrmelEngine::GameObject;
using OrmelEngine::Transform;

// The two ends of a fade: an item is set to one of these and then tweened to the other's alpha.
// Setting them also overwrites whatever tint the item had; SetAlpha is the one that keeps it.
constexpr Color kClearWhite{1, 1, 1, 0};
constexpr Color kWhite{1, 1, 1, 1};

brevix::String* Text(const char16_t* text) { return brevix::Intern(text); }

// An item whose name starts "pvt" before its first "_" is a group: its children fade.
bool IsGroup(Transform* item)
{
    // With "pvt_Select" the underscore is at 3, so the first three letters are compared and match.
    // Without an underscore, find gives npos and the whole name is compared, so a plain "pvt" is a
    // group and "pvtX_1" is not.
    std::u16string_view name = brevix::NotNull(item->get_name())->View();
    return name.substr(0, name.find(u'_')) == u"pvt";
}

// The item must carry a renderer, as the result of GetComponent goes through the null check. An
// undrawn parent inside a panel therefore has to be skipped by the walkers below, by name or by
// its lack of a renderer.
OrmelEngine::Material* MaterialOf(Transform* item)
{
    return brevix::NotNull(item->GetComponent<OrmelEngine::Renderer>())->get_material();
}

void SetColour(Transform* item, Color colour) { MaterialOf(item)->set_color(colour); }

// The item's red, green and blue with that alpha.
void SetAlpha(Transform* item, float alpha)
{
    // The colour is a copy, so the changed alpha takes effect when it is written back.
    Color colour = MaterialOf(item)->get_color();
    colour.a = alpha;
    MaterialOf(item)->set_color(colour);
}

// The collider of an item, where it has one.
void SetCollider(Transform* item, bool enabled)
{
    // Unlike the renderer, the collider is optional, which lets callers pass labels and pictures
    // along with the buttons.
    if (auto* collider = item->GetComponent<OrmelEngine::Collider>())
        collider->set_enabled(enabled);
}

// The kit's fade; a negative time or delay is left to the kit's default.
void Fade(GameObject* target, int32_t alpha, float time = -1.0f, float delay = -1.0f)
{
    brevix::Object* a = brevix::BoxValue(alpha);
    // The time is tested first, so a delay given without a time is dropped. Fade(item, 1) sends
    // just "a", Fade(item, 0, kFade) sends "a" and "time", and "delay" joins them when both are
    // zero or more.
    brevix::Hashtable* options = time < 0.0f    ? Tween::Options({{"a", a}})
                                 : delay < 0.0f ? Tween::Options({{"a", a}, {"time", brevix::BoxValue(time)}})
                                                : Tween::Options({{"a", a},
                                                                  {"time", brevix::BoxValue(time)},
                                                                  {"delay", brevix::BoxValue(delay)}});
    // The options name the target alpha and no starting one, so callers that need a full fade set
    // the item's alpha themselves just before.
    Tween::iTween::ColorTo(brevix::NotNull(target), options);
}

void Fade(Transform* item, int32_t alpha, float time = -1.0f, float delay = -1.0f)
{
    Fade(item->get_gameObject(), alpha, time, delay);
}

// What fades of a panel: the children of its groups (only child 0 of each with `firstOnly`) and
// its other items themselves.
template <class F>
void EachFading(Transform* panel, bool firstOnly, F&& act)
{
    brevix::NotNull(panel);
    // For a panel holding "Arrow" and a "pvt_Select" with two children, `firstOnly` gives Arrow
    // and the first child; without it, Arrow and both children. The group itself is not passed to
    // `act`, so it needs no renderer. The walk goes one level down: a group inside a group would
    // be handed over as a plain item.
    for (int32_t i = 0; i < panel->get_childCount(); ++i)
    {
        Transform* item = panel->GetChild(i);
        if (!IsGroup(item))
            act(item);
        else if (firstOnly)
        {
            // An empty group is passed over, since it has no child 0 to fetch.
            if (item->get_childCount() > 0)
                act(item->GetChild(0));
        }
        else
            for (int32_t j = 0; j < item->get_childCount(); ++j)
                act(item->GetChild(j));
    }
}

// The circuit panel's items: one with a renderer fades itself, one without fades its children.
template <class F>
void EachCircuitItem(Transform* panel, F&& act)
{
    brevix::NotNull(panel);
    // The choice here rests on the renderer and not on the "pvt" name. Children of a drawn item
    // are not visited, and children of an undrawn one are passed on unchecked, so they need
    // renderers of their own for the colour calls.
    for (int32_t i = 0; i < panel->get_childCount(); ++i)
    {
        Transform* item = panel->GetChild(i);
        if (item->GetComponent<OrmelEngine::Renderer>() != nullptr)
            act(item);
        else
            for (int32_t j = 0; j < item->get_childCount(); ++j)
                act(item->GetChild(j));
    }
}

// The lookup is by name and its result is null-checked, so the scene's "CurrentCustomInterface",
// "CustomPoints" and "TypeConnection" objects must keep these names.
Transform* Child(GameObject* parent, const char16_t* name)
{
    return brevix::NotNull(brevix::NotNull(parent)->get_transform()->Find(Text(name)));
}

Transform* CustomButtons(InterfaceController* c) { return Child(c->CustomizeModule, u"CurrentCustomInterface"); }

// The words must be a text mesh on the header's first child; reordering the header's children in
// the scene breaks this.
OrmelEngine::TextMesh* HeaderText(InterfaceController* c)
{
    return brevix::NotNull(brevix::NotNull(c->Header)->get_transform()->GetChild(0)->GetComponent<OrmelEngine::TextMesh>());
}

// The header's words in the game's language (its font is the language's, which the header's
// own localised text took), the English words where the strings have no entry for the key.
void SetHeader(InterfaceController* c, const char16_t* key, const char16_t* english)
{
    // The English words stand in both for a missing entry and for an entry whose text is null. An
    // entry with an empty text counts as found and shows an empty header.
    LocationText* entry = LocalizationManager::GetText(Text(key));
    HeaderText(c)->set_text(entry != nullptr && entry->text != nullptr ? entry->text : Text(english));
}

// The two button groups of the garage whose first child fades when the part slots open.
template <class F>
void EachSlotButton(InterfaceController* c, F&& act)
{
    // The names are compared whole, so other "pvt_" groups keep their state while the part slots
    // open and close.
    Transform* buttons = CustomButtons(c);
    for (int32_t i = 0; i < buttons->get_childCount(); ++i)
    {
        Transform* group = buttons->GetChild(i);
        std::u16string_view name = group->get_name()->View();
        if ((name == u"pvt_Customize" || name == u"pvt_Select") && group->get_childCount() > 0)
            act(group->GetChild(0));
    }
}

// With its collider off the button answers no ray. OnClick tests the collider's enabled state too,
// so the key is held back as well when both behaviours link the same button.
void SetReturnCollider(InterfaceController* c, bool enabled)
{
    brevix::NotNull(brevix::NotNull(c->ReturnButton)->GetComponent<OrmelEngine::Collider>())->set_enabled(enabled);
}
} // namespace interfacecontroller_detail

namespace icd = interfacecontroller_detail;

// ---- The controller -----------------------------------------------------------------------------

void InterfaceController::Awake()
{
    // The shown places are recorded here because Start moves both pieces away. Read after that,
    // they would be the hidden places, and StaticInterface would bring the pieces back to the
    // wrong spot.
    ReturnButtonX = brevix::NotNull(ReturnButton)->get_transform()->get_localPosition().x;
    HeaderY = brevix::NotNull(Header)->get_transform()->get_localPosition().y;
}

void InterfaceController::Start()
{
    // Both pieces begin out of the way, moved by their own scale: a return button at x -5 with
    // scale 2 goes to -7, and a header at y 4 with scale 1 goes to 5. StaticInterface uses the
    // same offsets to hide them.
    OrmelEngine::Transform* button = ReturnButton->get_transform();
    OrmelEngine::Vector3 at = button->get_localPosition();
    at.x -= button->get_localScale().x;
    button->set_localPosition(at);
    OrmelEngine::Transform* header = Header->get_transform();
    at = header->get_localPosition();
    at.y += header->get_localScale().y;
    header->set_localPosition(at);
}

void InterfaceController::StaticInterface(bool show)
{
    using Tween::Options;
    // The targets below come from the stored coordinates and not from where the pieces stand now,
    // so repeated or interrupted calls do not add up to a drift. "islocal" is needed because the
    // stored values are local positions.
    OrmelEngine::Transform* button = brevix::NotNull(ReturnButton)->get_transform();
    OrmelEngine::Transform* header = brevix::NotNull(Header)->get_transform();
    if (show)
    {
        // The slide waits kFlight, the same wait the characters', circuits' and multiplayer panels
        // take before they show.
        Tween::iTween::MoveTo(ReturnButton, Options({{"x", brevix::BoxValue(ReturnButtonX)},
                                                     {"islocal", brevix::BoxValue(true)},
                                                     {"delay", brevix::BoxValue(kFlight)}}));
        Tween::iTween::MoveTo(Header, Options({{"y", brevix::BoxValue(HeaderY)},
                                               {"islocal", brevix::BoxValue(true)},
                                               {"delay", brevix::BoxValue(kFlight)}}));
        // The words change at once, while the slide in is still waiting out its delay. CameraPoint
        // must already name the new area by now.
        HeaderTextStart();
        return;
    }
    // Hiding has no delay, so the pieces leave as soon as the player goes home.
    Tween::iTween::MoveTo(ReturnButton, Options({{"x", brevix::BoxValue(ReturnButtonX - button->get_localScale().x)},
                                                 {"islocal", brevix::BoxValue(true)}}));
    Tween::iTween::MoveTo(Header, Options({{"y", brevix::BoxValue(HeaderY + header->get_localScale().y)},
                                           {"islocal", brevix::BoxValue(true)}}));
}

void InterfaceController::HeaderTextStart()
{
    // These are the two areas entered from home, where the header slides in with its words already
    // set. Moves between the garage, the characters and the circuits change the words through
    // SesionHeader; any other area leaves them as they are.
    switch (brevix::NotNull(CameraControl)->CameraPoint)
    {
    case Module::Mult:
        icd::SetHeader(this, u"uiMultiplayer", u"MULTIPLAYER");
        break;
    case Module::Custom:
        icd::SetHeader(this, u"uiSelectVehicle", u"SELECT\nVEHICLE");
        break;
    default:
        break;
    }
}

void InterfaceController::CustomizeInterface(bool show)
{
    // This lookup also null-checks CustomizeModule for both branches below.
    OrmelEngine::Transform* buttons = icd::CustomButtons(this);
    if (show)
    {
        CustomizeModule->SetActive(true);
        brevix::NotNull(brevix::NotNull(CameraControl)->Vehicles)->SetActive(true);
        // Opening brings on just the first child of each group, while closing fades out every
        // child. The items are made clear first, so that the fade starts from nothing.
        icd::EachFading(buttons, true, [](OrmelEngine::Transform* item) {
            icd::SetColour(item, icd::kClearWhite);
            icd::Fade(item, 1);
        });
        return;
    }
    icd::EachFading(buttons, false, [](OrmelEngine::Transform* item) { icd::Fade(item, 0, kFade); });
    // The panel and the karts stay active for the length of the fade and are then switched off
    // together. Invoke finds CustomOff by its name, which must match the one in the class
    // description.
    Invoke(icd::Text(u"CustomOff"), kFade);
}

void InterfaceController::CustomOff()
{
    brevix::NotNull(brevix::NotNull(CameraControl)->Vehicles)->SetActive(false);
    brevix::NotNull(CustomizeModule)->SetActive(false);
}

void InterfaceController::TimeToCustomize(bool enter)
{
    // Kept in a field because ReturnToMain, run later by name, uses it too.
    CustomPoints = icd::Child(CustomizeModule, u"CustomPoints");
    if (enter)
    {
        // InterfaceButtons::Custom reads this state: from here on the return button closes the
        // part slots instead of leaving the garage.
        CameraBehaviour::State = CameraBehaviour::Phase::CustomMoto;
        // The colliders go off as the fade begins, so a button on its way out cannot be tapped.
        // Setting the alpha to 1 first gives a full fade even when the last one was cut short.
        icd::EachSlotButton(this, [](OrmelEngine::Transform* button) {
            icd::SetAlpha(button, 1.0f);
            icd::SetCollider(button, false);
            icd::Fade(button, 0, kFade);
        });
        // The parent is made active before its slots are given their tweens.
        CustomPoints->get_gameObject()->SetActive(true);
        for (int32_t i = 0; i < CustomPoints->get_childCount(); ++i)
        {
            OrmelEngine::Transform* slot = CustomPoints->GetChild(i);
            icd::SetCollider(slot, true);
            icd::SetColour(slot, icd::kClearWhite);
            icd::Fade(slot, 1, kFade);
        }
        return;
    }
    CameraBehaviour::State = CameraBehaviour::Phase::SelectMoto;
    icd::EachSlotButton(this, [](OrmelEngine::Transform* button) {
        icd::SetColour(button, icd::kClearWhite);
        icd::SetCollider(button, true);
        icd::Fade(button, 1, kFade);
    });
    // The slots lose their colliders at once, in step with the two buttons above getting theirs
    // back, so one set answers taps at a time.
    for (int32_t i = 0; i < CustomPoints->get_childCount(); ++i)
    {
        OrmelEngine::Transform* slot = CustomPoints->GetChild(i);
        icd::SetCollider(slot, false);
        icd::SetAlpha(slot, 1.0f);
        icd::Fade(slot, 0, kFade);
    }
    Invoke(icd::Text(u"ReturnToMain"), kFade);
}

void InterfaceController::ReturnToMain() { brevix::NotNull(CustomPoints)->get_gameObject()->SetActive(true); }

void InterfaceController::CustomizeStats(bool show)
{
    // Covers every child of the groups, not just the first ones.
    icd::EachFading(icd::CustomButtons(this), false, [show](OrmelEngine::Transform* item) {
        // The colliders follow at once, before the fade in has waited out kStatsDelay.
        icd::SetCollider(item, show);
        if (!show)
        {
            icd::Fade(item, 0, kStatsFade);
            return;
        }
        // An item caught half-faded fades on from where it stands.
        if (icd::MaterialOf(item)->get_color().a == 1.0f)
            icd::SetColour(item, icd::kClearWhite);
        // An item that was fully shown has just been made clear and fades from 0; one caught at
        // 0.4 goes from 0.4 to 1 without a jump.
        icd::Fade(item, 1, kStatsFade, kStatsDelay);
    });
}

brevix::Enumerator InterfaceController::CharractersInterface(bool Active)
{
    if (Active)
    {
        // The panel comes on after kFlight, leaving time for the camera's move and for the panel
        // before it to fade.
        co_yield OrmelEngine::NewWaitForSeconds(kFlight);
        CharracterModule->SetActive(true);
        brevix::NotNull(brevix::NotNull(CameraControl)->Charracters)->SetActive(true);
        icd::EachFading(CharracterModule->get_transform(), false, [](OrmelEngine::Transform* item) {
            icd::SetCollider(item, true);
            icd::SetColour(item, icd::kClearWhite);
            icd::Fade(item, 1, kFade);
        });
        co_return;
    }
    // The colliders go first, so a leaving character panel takes no more taps while it is still
    // visible.
    icd::EachFading(brevix::NotNull(CharracterModule)->get_transform(), false, [](OrmelEngine::Transform* item) {
        icd::SetCollider(item, false);
        icd::SetColour(item, icd::kWhite);
        icd::Fade(item, 0, kFade);
    });
    // The closing wait is as long as the opening one. When one panel closes and another opens on
    // the same tap, the old one is switched off about when the new one appears.
    co_yield OrmelEngine::NewWaitForSeconds(kFlight);
    CharracterModule->SetActive(false);
    brevix::NotNull(brevix::NotNull(CameraControl)->Charracters)->SetActive(false);
}

brevix::Enumerator InterfaceController::CircuitInterface(bool Active)
{
    if (Active)
    {
        co_yield OrmelEngine::NewWaitForSeconds(kFlight);
        CircuitModule->SetActive(true);
        // The module is active before its items get their tweens, and each item starts clear so
        // that nothing flashes at full alpha.
        icd::EachCircuitItem(CircuitModule->get_transform(), [](OrmelEngine::Transform* item) {
            icd::SetCollider(item, true);
            icd::SetColour(item, icd::kClearWhite);
            icd::Fade(item, 1, kFade);
        });
        co_return;
    }
    icd::EachCircuitItem(brevix::NotNull(CircuitModule)->get_transform(), [](OrmelEngine::Transform* item) {
        icd::SetCollider(item, false);
        icd::SetColour(item, icd::kWhite);
        icd::Fade(item, 0, kFade);
    });
    // The module must outlast the fade, so it is switched off after the wait and not beside the
    // tweens.
    co_yield OrmelEngine::NewWaitForSeconds(kFlight);
    CircuitModule->SetActive(false);
}

brevix::Enumerator InterfaceController::MultiplayerInterface(bool Active)
{
    // The hub only ever opens the multiplayer panel; it stays when the player goes home.
    if (!Active)
        co_return;
    co_yield OrmelEngine::NewWaitForSeconds(kFlight);
    MultiplayerModule->SetActive(true);
    // The connection behaviour is enabled once its panel is active, so it need not run before the
    // player first comes here.
    brevix::NotNull(MultiplayerModule->GetComponent<MultiplayerConnection>())->set_enabled(true);
    OrmelEngine::Transform* choices = icd::Child(MultiplayerModule, u"TypeConnection");
    for (int32_t i = 0; i < choices->get_childCount(); ++i)
    {
        // The panel is still active on a second visit, so the choices are made clear again to
        // repeat the fade.
        icd::SetColour(choices->GetChild(i), icd::kClearWhite);
        icd::Fade(choices->GetChild(i), 1);
    }
}

brevix::Enumerator InterfaceController::SesionHeader()
{
    // The return button is locked for the whole change, so a second tap on it cannot start another
    // header change over this one.
    icd::SetReturnCollider(this, false);
    OrmelEngine::TextMesh* text = icd::HeaderText(this);
    icd::Fade(text->get_gameObject(), 0, kFade);
    co_yield OrmelEngine::NewWaitForSeconds(kFade);
    // The area is read after the old words have faded, so the swap is not seen. The caller has to
    // have moved the camera to its new area by then.
    switch (brevix::NotNull(CameraControl)->CameraPoint)
    {
    case Module::Custom:
        icd::SetHeader(this, u"uiSelectVehicle", u"SELECT\nVEHICLE");
        break;
    case Module::Char:
        icd::SetHeader(this, u"uiSelectCharacter", u"SELECT\nCHARACTER");
        break;
    case Module::Circ:
        icd::SetHeader(this, u"uiSelectCircuit", u"SELECT\nCIRCUIT");
        break;
    default:
        break;
    }
    icd::Fade(text->get_gameObject(), 1, kFade);
    // The two waits add up to kFlight: with a flight of 2 and a fade of 0.5, the button is locked
    // for 0.5 + 1.5 = 2 seconds. kFlight must not be shorter than kFade.
    co_yield OrmelEngine::NewWaitForSeconds(kFlight - kFade);
    icd::SetReturnCollider(this, true);
}

// ---- The taps -----------------------------------------------------------------------------------

void InterfaceButtons::Update()
{
    // True in the frame of the press alone, so holding the button down answers once.
    if (!OrmelEngine::Input::GetMouseButtonDown(0))
        return;
    AnswerArea();
}

void InterfaceButtons::AnswerArea()
{
    // Shared by taps and by OnClick, so both follow the same rules for an area. An area without a
    // case ignores them.
    switch (brevix::NotNull(CameraControl)->CameraPoint)
    {
    case Module::Home:
        Home();
        break;
    case Module::Mult:
        Mult();
        break;
    case Module::Custom:
        Custom();
        break;
    case Module::Char:
        Char();
        break;
    case Module::Circ:
        Circ();
        break;
    default:
        break;
    }
}

// Tells whether the current tap or key landed on this button, and plays the click sound as a side
// effect. Ask once per button and tap, or the sound plays twice; it also plays when the caller
// then decides to do nothing.
bool InterfaceButtons::RaycastImpact(OrmelEngine::Collider* c)
{
    OrmelEngine::Vector3 pointer = OrmelEngine::Input::get_mousePosition();
    brevix::NotNull(c);
    // During a key press the pointer is ignored and every button but the return one reports a
    // miss, so the key cannot set off whatever lies under the pointer.
    if (returnByKey)
    {
        if (c != ReturnButton)
            return false;
        brevix::NotNull(ButtonSound)->Play();
        return true;
    }
    OrmelEngine::RaycastHit hit{};
    // A button may be drawn by either camera, so the 3D camera's ray is tried first and the 2D
    // camera's on a miss. Each ray is tested against this one collider, so other objects in front
    // do not block it.
    bool hitNow = c->Raycast(brevix::NotNull(Camera3D)->ScreenPointToRay(pointer), hit, kRayLength) ||
                  c->Raycast(brevix::NotNull(Camera2D)->ScreenPointToRay(pointer), hit, kRayLength);
    if (hitNow)
        brevix::NotNull(ButtonSound)->Play();
    return hitNow;
}

void InterfaceButtons::OnClick()
{
    // At home there is nothing to return to, and a disabled collider means a header change is
    // still running or the button is otherwise locked.
    if (!OrmelEngine::Object::op_Implicit(ReturnButton) || !ReturnButton->get_enabled() ||
        brevix::NotNull(CameraControl)->CameraPoint == Module::Home)
        return;
    // The flag holds for this one call. Left set, it would make later mouse taps skip their rays
    // and count as the return button.
    returnByKey = true;
    AnswerArea();
    returnByKey = false;
}

// Reached by name through Invoke, kGarageEntry after the camera sets off for the garage.
void InterfaceButtons::ModuleCustomEntry() { brevix::NotNull(InterfaceControl)->CustomizeInterface(true); }

void InterfaceButtons::CustomIsSaved()
{
    // Ends a part's customisation: the orbit goes off, the garage's buttons fade back with their
    // colliders, and the part carousel is told by name to leave the part.
    brevix::NotNull(RotationCamera)->set_enabled(false);
    brevix::NotNull(InterfaceControl)->CustomizeStats(true);
    brevix::NotNull(CustomPropieties)->SendMessage(icd::Text(u"CancelCustom"));
}

// The coroutine belongs to this behaviour, although the routines it runs are the
// InterfaceController's.
void InterfaceButtons::Run(brevix::Enumerator routine) { StartCoroutine(routine.AsEnumerator()); }

void InterfaceButtons::Home()
{
    if (RaycastImpact(MultButton))
    {
        // The camera goes first: StaticInterface picks the header's words from CameraPoint
        // straight away.
        CameraControl->ModuleMult();
        InterfaceControl->StaticInterface(true);
        Run(InterfaceControl->MultiplayerInterface(true));
    }
    else if (RaycastImpact(RaceButton))
    {
        CameraControl->ModuleCustom();
        InterfaceControl->StaticInterface(true);
        // The garage's panel waits for the camera, while the header and return button are already
        // set to slide in.
        Invoke(icd::Text(u"ModuleCustomEntry"), kGarageEntry);
    }
}

void InterfaceButtons::Mult()
{
    if (RaycastImpact(ReturnButton))
    {
        CameraControl->ModuleHome();
        InterfaceControl->StaticInterface(false);
    }
}

void InterfaceButtons::Custom()
{
    using Phase = CameraBehaviour::Phase;
    // With a purchase pop-up open the return button clicks but does nothing, and the same tap
    // goes on to the garage's other buttons.
    bool purchaseOpen = brevix::NotNull(BuyPopUp)->get_activeInHierarchy() ||
                        brevix::NotNull(BuyUpgradePopUp)->get_activeInHierarchy();
    if (RaycastImpact(ReturnButton) && !purchaseOpen)
    {
        // The return button goes back one level: from choosing a kart to home, from the part slots
        // to choosing a kart, and from a part to its confirmation.
        switch (CameraBehaviour::State)
        {
        case Phase::SelectMoto:
            brevix::NotNull(RotationCamera)->set_enabled(false);
            CameraControl->ModuleHome();
            InterfaceControl->CustomizeInterface(false);
            InterfaceControl->StaticInterface(false);
            break;
        case Phase::CustomMoto:
            brevix::NotNull(RotationCamera)->set_enabled(false);
            InterfaceControl->TimeToCustomize(false);
            break;
        // The cast relies on the order of Phase, so a new value must not be put between a phase
        // and its confirm phase. The confirm phases have no case here, so another return tap
        // clicks and changes nothing.
        case Phase::CustomWheels:
        case Phase::CustomChasis:
        case Phase::CustomEscape:
            // Each customisation phase's confirm phase is the next one.
            CameraBehaviour::State = static_cast<Phase>(static_cast<int32_t>(CameraBehaviour::State) + 1);
            brevix::NotNull(ConfirmPopUp)->SetActive(true);
            break;
        default:
            break;
        }
        return;
    }
    if (RaycastImpact(CustomizeSelect))
    {
        // The orbit is switched off before the camera leaves the kart for the characters.
        brevix::NotNull(RotationCamera)->set_enabled(false);
        CameraControl->ModuleCharracter();
        InterfaceControl->CustomizeInterface(false);
        Run(InterfaceControl->CharractersInterface(true));
        Run(InterfaceControl->SesionHeader());
        return;
    }
    if (RaycastImpact(CustomizeVehicle))
    {
        InterfaceControl->TimeToCustomize(true);
        return;
    }
    using Stat = BuyUpgrade::TypeUpgrade;
    // Pairs a button, as a pointer to a member of this class, with the stat it raises, so another
    // upgrade is one more entry in the list below.
    struct Upgrade
    {
        OrmelEngine::Collider* InterfaceButtons::*button;
        Stat stat;
    };
    for (Upgrade u : {Upgrade{&InterfaceButtons::UpgradeAcc, Stat::Acc}, Upgrade{&InterfaceButtons::UpgradeSpeed, Stat::Speed},
                      Upgrade{&InterfaceButtons::UpgradeTurbo, Stat::Turbo}})
        if (RaycastImpact(this->*u.button))
        {
            // The stat is set before the pop-up is activated, so it is in place for anything the
            // pop-up runs on waking.
            BuyUpgrade::Upgrade = u.stat;
            BuyUpgradePopUp->SetActive(true);
            return;
        }
}

void InterfaceButtons::Char()
{
    if (RaycastImpact(ReturnButton))
    {
        CameraControl->ModuleCustom();
        // The garage returns after kGarageEntry, while the header change and the characters' fade
        // out start now.
        Invoke(icd::Text(u"ModuleCustomEntry"), kGarageEntry);
        Run(InterfaceControl->SesionHeader());
        Run(InterfaceControl->CharractersInterface(false));
    }
    // A character not owned cannot be confirmed; the tap still clicks.
    else if (RaycastImpact(CharracterSelect) && SelectCharracter::IsUnlocked())
    {
        // The choice is saved before the camera moves on to the circuits.
        RaceCharracterSelection::SaveCharracter(SelectCharracter::MyCharracter);
        CameraControl->ModuleCircuit();
        Run(InterfaceControl->SesionHeader());
        Run(InterfaceControl->CharractersInterface(false));
        Run(InterfaceControl->CircuitInterface(true));
    }
}

void InterfaceButtons::Circ()
{
    if (RaycastImpact(ReturnButton))
    {
        CameraControl->ModuleCharracter();
        Run(InterfaceControl->SesionHeader());
        Run(InterfaceControl->CircuitInterface(false));
        Run(InterfaceControl->CharractersInterface(true));
    }
    else if (RaycastImpact(CircuitSelect))
    {
        // The chosen circuit is handed over before FadeAndLevel below. HubScreens fills
        // SelectLevelScript::LevelName with the scene's own circuit when no other was chosen.
        LoadCircuit::levelName = SelectLevelScript::LevelName;
        // Cleared before ModuleHome; the plain returns home from the garage and multiplayer leave
        // it as it is.
        CameraControl->InterfaceMain = false;
        CameraControl->ModuleHome();
        Run(InterfaceControl->CircuitInterface(false));
        InterfaceControl->StaticInterface(false);
        CameraControl->FadeAndLevel();
    }
}

// ---- Descriptions -------------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(InterfaceController, OrmelEngine::BrevixBehaviour, kGameImage, "", "InterfaceController",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = InterfaceController;
    StoredField(d.AddField("CameraControl", &Self::CameraControl));
    StoredField(d.AddField("ReturnButton", &Self::ReturnButton));
    StoredField(d.AddField("Header", &Self::Header));
    StoredField(d.AddField("CustomizeModule", &Self::CustomizeModule));
    StoredField(d.AddField("CharracterModule", &Self::CharracterModule));
    StoredField(d.AddField("CircuitModule", &Self::CircuitModule));
    StoredField(d.AddField("MultiplayerModule", &Self::MultiplayerModule));
    // These three are filled in at run time by Awake and TimeToCustomize, so they are not marked
    // as stored like the scene links above.
    d.AddField("CustomPoints", &Self::CustomPoints, kFieldPrivate);
    d.AddField("ReturnButtonX", &Self::ReturnButtonX, kFieldPrivate);
    d.AddField("HeaderY", &Self::HeaderY, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::StaticInterface>("StaticInterface", kMethodPublic, {"show"});
    d.AddMethod<&Self::HeaderTextStart>("HeaderTextStart");
    d.AddMethod<&Self::CustomizeInterface>("CustomizeInterface", kMethodPublic, {"show"});
    // CustomOff and ReturnToMain are called by name through Invoke, so renaming them means
    // changing the strings in their callers too.
    d.AddMethod<&Self::CustomOff>("CustomOff");
    d.AddMethod<&Self::TimeToCustomize>("TimeToCustomize", kMethodPublic, {"enter"});
    d.AddMethod<&Self::ReturnToMain>("ReturnToMain");
    d.AddMethod<&Self::CustomizeStats>("CustomizeStats", kMethodPublic, {"show"});
    d.AddMethod<&Self::CharractersInterface>("CharractersInterface", kMethodPublic, {"Active"});
    d.AddMethod<&Self::CircuitInterface>("CircuitInterface", kMethodPublic, {"Active"});
    d.AddMethod<&Self::MultiplayerInterface>("MultiplayerInterface", kMethodPublic, {"Active"});
    d.AddMethod<&Self::SesionHeader>("SesionHeader");
}

BREVIX_DEFINE_CLASS(InterfaceButtons, OrmelEngine::BrevixBehaviour, kGameImage, "", "InterfaceButtons",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = InterfaceButtons;
    StoredField(d.AddField("CameraControl", &Self::CameraControl));
    StoredField(d.AddField("InterfaceControl", &Self::InterfaceControl));
    StoredField(d.AddField("CustomPropieties", &Self::CustomPropieties));
    StoredField(d.AddField("RotationCamera", &Self::RotationCamera));
    StoredField(d.AddField("Camera3D", &Self::Camera3D));
    StoredField(d.AddField("Camera2D", &Self::Camera2D));
    StoredField(d.AddField("ButtonSound", &Self::ButtonSound));
    StoredField(d.AddField("ReturnButton", &Self::ReturnButton));
    StoredField(d.AddField("MultButton", &Self::MultButton));
    StoredField(d.AddField("RaceButton", &Self::RaceButton));
    StoredField(d.AddField("UpgradeSpeed", &Self::UpgradeSpeed));
    StoredField(d.AddField("UpgradeAcc", &Self::UpgradeAcc));
    StoredField(d.AddField("UpgradeTurbo", &Self::UpgradeTurbo));
    StoredField(d.AddField("CustomizeSelect", &Self::CustomizeSelect));
    StoredField(d.AddField("CustomizeVehicle", &Self::CustomizeVehicle));
    StoredField(d.AddField("CharracterSelect", &Self::CharracterSelect));
    StoredField(d.AddField("CircuitSelect", &Self::CircuitSelect));
    StoredField(d.AddField("ConfirmPopUp", &Self::ConfirmPopUp));
    StoredField(d.AddField("BuyPopUp", &Self::BuyPopUp));
    StoredField(d.AddField("BuyUpgradePopUp", &Self::BuyUpgradePopUp));
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::RaycastImpact>("RaycastImpact", kMethodPublic, {"c"});
    // Needed here for the delayed entry into the garage, which Invoke looks up by name. The area
    // handlers are called directly and have no entry.
    d.AddMethod<&Self::ModuleCustomEntry>("ModuleCustomEntry");
    d.AddMethod<&Self::CustomIsSaved>("CustomIsSaved");
    d.AddMethod<&Self::OnClick>("OnClick", kMethodPublic);
}
} // namespace Game
