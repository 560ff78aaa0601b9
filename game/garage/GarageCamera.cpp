/*
 * Lines the garage's karts up along z, slides the row between them and opens one carousel of parts
 * for the selected kart. State gates the input: Slide starts only from SelectMoto, and Update
 * turns a tap on a part button into a carousel, a confirmation question or nothing, depending on
 * the phase. Vehicle holds the selected kart, which hiding and showing the others leaves alone.
 * OpenCarousel runs as a coroutine; ReturnToStart later schedules ApearMotos, which clears the
 * items away, brings the karts back and returns State to SelectMoto.
 */
#include <string_view>

#include "game/GameScripts.h"
#include "game/frontend/CameraNavigation.h"
#include "game/frontend/InterfaceController.h"
#include "game/garage/CameraBehaviour.h"
#include "game/garage/CustomPart.h"
#include "game/garage/CustomizeVehicle.h"
#include "game/garage/GarageKartView.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
namespace garagecamera_detail
{
using brevix::BoxValue;
using OrmelEngine::GameObject;
using OrmelEngine::Transform;
using Phase = CameraBehaviour::Phase;

// Uses the engine's own object test instead of comparing the pointer with null; the helpers below
// rely on it to skip fields that are not set.
bool Present(OrmelEngine::Object* object) { return OrmelEngine::Object::op_Implicit(object); }

// Switches only the renderer, so the arrow's object stays active and the tween that Bob put on it
// is left alone.
void ShowArrow(GameObject* arrow, bool shown)
{
    if (!Present(arrow))
        return;
    if (OrmelEngine::Renderer* renderer = arrow->GetComponent<OrmelEngine::Renderer>())
        renderer->set_enabled(shown);
}

// The target is the arrow's current world x plus dx, and pingPong swings it back: an arrow at x 2
// with dx -0.125 moves between 2 and 1.875. A second call would measure from wherever the arrow is
// at that moment.
void Bob(GameObject* arrow, float dx)
{
    if (!Present(arrow))
        return;
    Tween::iTween::MoveTo(arrow, Tween::Options({{"x", BoxValue(arrow->get_transform()->get_position().x + dx)},
                                                 {"looptype", BoxValue(Tween::LoopType::pingPong)},
                                                 {"time", BoxValue(0.45f)},
                                                 {"easetype", BoxValue(Tween::EaseType::linear)}}));
}

void SetBehaviour(OrmelEngine::Behaviour* behaviour, bool enabled)
{
    if (Present(behaviour))
        behaviour->set_enabled(enabled);
}

// The item itself must not be null; an item without a renderer gives null, which FadeIn accepts.
OrmelEngine::Material* MaterialOf(Transform* item)
{
    OrmelEngine::Renderer* renderer = item->GetComponent<OrmelEngine::Renderer>();
    return Present(renderer) ? renderer->get_material() : nullptr;
}

// The item transparent white, then faded in over the carousel's fade time.
void FadeIn(Transform* item)
{
    // Alpha has to be 0 before the tween starts, or an item that is already opaque would show no
    // fade.
    if (OrmelEngine::Material* material = MaterialOf(item))
        material->set_color(OrmelEngine::Color{1, 1, 1, 0});
    // The kit reads its option keys without regard to case: "Time" is the duration.
    Tween::iTween::ColorTo(item->get_gameObject(),
                           Tween::Options({{"a", BoxValue(1)}, {"Time", BoxValue(CameraBehaviour::kFade)}}));
}

// Changes alpha only: the items stay active until ApearMotos deactivates them.
void FadeOutChildren(GameObject* root)
{
    if (!Present(root))
        return;
    Transform* transform = root->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        Tween::iTween::ColorTo(transform->GetChild(i)->get_gameObject(),
                               Tween::Options({{"a", BoxValue(0)}, {"time", BoxValue(CameraBehaviour::kFade)}}));
}

// Works on the direct children and leaves the root's own active flag as it is. ApearCarousel
// activates the same children again when a carousel opens.
void SetChildrenActive(GameObject* root, bool active)
{
    if (!Present(root))
        return;
    Transform* transform = root->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        transform->GetChild(i)->get_gameObject()->SetActive(active);
}

// A part button: its name, the phases that ignore it, the phases that ask first with their
// confirm phase, the carousel it opens and the confirmation's next carousel.
struct PartButton
{
    // Compared in full and with regard to case against the name of the tapped collider's object.
    const char16_t* name;
    Phase ignored;
    // Paired by index with askTo: entry k is the part being left, and askTo[k] is that same part's
    // confirm phase.
    Phase askFrom[2];
    Phase askTo[2];
    // A member pointer, so Update can call the right opener on its own instance without a branch
    // for each part.
    brevix::Enumerator (CameraBehaviour::*open)();
    ConfirmItem::NextType next;
};

// In each row, ignored and the two askFrom entries together cover the three Custom phases. A new
// kind of part would need its phase added to the other rows too.
constexpr PartButton kButtons[] = {
    {u"customWheels", Phase::CustomWheels, {Phase::CustomChasis, Phase::CustomEscape},
     {Phase::ConfirmChasis, Phase::ConfirmEscape}, &CameraBehaviour::CustomWheels, ConfirmItem::NextType::Wheel},
    {u"customChasis", Phase::CustomChasis, {Phase::CustomWheels, Phase::CustomEscape},
     {Phase::ConfirmWheels, Phase::ConfirmEscape}, &CameraBehaviour::CustomChasis, ConfirmItem::NextType::Chas},
    {u"customEscape", Phase::CustomEscape, {Phase::CustomChasis, Phase::CustomWheels},
     {Phase::ConfirmChasis, Phase::ConfirmWheels}, &CameraBehaviour::CustomEscape, ConfirmItem::NextType::Esc},
};

// ReturnToStart switches on the same three phases, so a new confirm phase belongs in both places.
bool Confirming(Phase phase)
{
    return phase == Phase::ConfirmWheels || phase == Phase::ConfirmChasis || phase == Phase::ConfirmEscape;
}
} // namespace garagecamera_detail

namespace gcd = garagecamera_detail;

// The carousels' scripts are found on their roots and start disabled; OpenCarousel enables one
// when its turn comes. A root that is not set leaves a null slide, which SetBehaviour skips.
void CameraBehaviour::Awake()
{
    WheelSlide = gcd::Present(Wheels) ? Wheels->GetComponent<CustomPart>() : nullptr;
    ChasisSlide = gcd::Present(Chasiss) ? Chasiss->GetComponent<CustomPart>() : nullptr;
    EscapeSlide = gcd::Present(Escapes) ? Escapes->GetComponent<CustomPart>() : nullptr;
    CustomizeRotation = GetComponent<RotateCameraVehicle>();
    for (CustomPart* carousel : {WheelSlide, ChasisSlide, EscapeSlide})
        gcd::SetBehaviour(carousel, false);
}

void CameraBehaviour::Start()
{
    VehicleDistribution();
    gcd::Bob(ArrowLeft, -0.125f);
    gcd::Bob(ArrowRight, 0.125f);
    Arrows();
}

// TargetSons is a zero-based index. With four karts, index 0 hides the left arrow and index 3
// hides the right one, since 3 + 1 equals the count.
void CameraBehaviour::Arrows()
{
    int32_t karts = gcd::Present(Target) ? Target->get_childCount() : 0;
    gcd::ShowArrow(ArrowLeft, TargetSons != 0);
    gcd::ShowArrow(ArrowRight, TargetSons + 1 != karts);
}

// Kart i stands at the first kart's z plus i times MoveSpace: from z 2 with a spacing of 5, the
// karts stand at 2, 7 and 12. Slide moves the whole row by the same MoveSpace, so each step puts
// the next kart where the last one stood.
void CameraBehaviour::VehicleDistribution()
{
    if (!gcd::Present(Target) || Target->get_childCount() == 0)
        return;
    float z0 = Target->GetChild(0)->get_position().z;
    for (int32_t i = 0; i < Target->get_childCount(); ++i)
    {
        OrmelEngine::Transform* kart = Target->GetChild(i);
        OrmelEngine::Vector3 at = kart->get_position();
        kart->set_position(OrmelEngine::Vector3{at.x, at.y, z0 + static_cast<float>(i) * MoveSpace});
        // The kart's number counts from 1 and is appended to the present name, so "Kart" becomes
        // "Kart 1" and a second run would append another number.
        std::u16string name(brevix::NotNull(kart->get_name())->View());
        name += u" ";
        std::string number = std::to_string(i + 1);
        // The digits are ASCII, so widening each char to char16_t keeps them intact.
        name.append(number.begin(), number.end());
        kart->set_name(brevix::NewString(name));
    }
    Vehicle = Target->GetChild(0);
    // The parts go on the kart's first child, not on the kart itself, and only the first kart of
    // the row is fitted here.
    if (Vehicle->get_childCount() > 0)
        CustomizeVehicle::LoadCustom(Vehicle->GetChild(0), false);
}

void CameraBehaviour::Update()
{
    using OrmelEngine::Input;
    if (!Input::GetMouseButtonDown(0) || !gcd::Present(InterfaceCamera))
        return;
    // Buttons are found by a ray through the interface camera, so a part button needs a collider
    // within kRayLength.
    if (!OrmelEngine::Physics::Raycast(InterfaceCamera->ScreenPointToRay(Input::get_mousePosition()), Hit, kRayLength))
        return;
    OrmelEngine::Collider* collider = Hit.get_collider();
    if (!gcd::Present(collider))
        return;
    std::u16string_view name = brevix::NotNull(collider->get_gameObject()->get_name())->View();
    for (const gcd::PartButton& button : gcd::kButtons)
    {
        if (name != button.name)
            continue;
        // The tap is dropped before anything has changed: no kart is hidden and no sound is
        // played.
        if (State == button.ignored || gcd::Confirming(State) ||
            (gcd::Present(BuyPopUp) && BuyPopUp->get_activeInHierarchy()))
            return;
        // From here on the tap counts, so hiding the karts, the sound, the stats and the punch
        // happen whether a carousel opens or a question is asked first.
        HideMotos();
        if (gcd::Present(CustomSound))
            CustomSound->Play();
        if (gcd::Present(InterfaceControl))
            InterfaceControl->CustomizeStats(false);
        Tween::iTween::PunchScale(collider->get_gameObject(),
                                  Tween::Options({{"x", brevix::BoxValue(0.1f)}, {"y", brevix::BoxValue(0.1f)}}));
        for (int k = 0; k < 2; ++k)
            if (State == button.askFrom[k])
            {
                // State takes the confirm phase of the part being left, while MyType records the
                // one wanted next. Tapping customEscape during CustomWheels gives ConfirmWheels
                // and Esc.
                State = button.askTo[k];
                ConfirmItem::MyType = button.next;
                if (gcd::Present(ButtonsBehaviour) && gcd::Present(ButtonsBehaviour->ConfirmPopUp))
                    ButtonsBehaviour->ConfirmPopUp->SetActive(true);
                // No carousel opens on this path; the confirm phase now blocks the part buttons.
                return;
            }
        StartCoroutine((this->*button.open)().AsEnumerator());
        return;
    }
}

// The phase is set ahead of the wait, so a second tap on the same button during the delay is
// ignored.
brevix::Enumerator CameraBehaviour::OpenCarousel(Phase phase, OrmelEngine::GameObject* root, CustomPart* carousel)
{
    State = phase;
    // The column fits the kind in PartType: left at another kind (the hub's menu sets it only for
    // its own sections), a tapped wheel would be fitted as a chassis and replace the saved one.
    CustomPart::PartType = phase == Phase::CustomWheels   ? CustomPart::TypeOf::Wheels
                           : phase == Phase::CustomChasis ? CustomPart::TypeOf::Chasis
                                                          : CustomPart::TypeOf::Escape;
    co_yield OrmelEngine::NewWaitForSeconds(kCarouselDelay);
    gcd::SetBehaviour(CustomizeRotation, true);
    if (gcd::Present(root))
        ApearCarousel(root->get_transform());
    // The carousel's script is enabled last, when its items are already active and fading in.
    gcd::SetBehaviour(carousel, true);
}

// These three only tie a phase to its root and slide. The arguments must be of one kind, since
// OpenCarousel derives PartType from the phase alone.
brevix::Enumerator CameraBehaviour::CustomWheels() { return OpenCarousel(Phase::CustomWheels, Wheels, WheelSlide); }
brevix::Enumerator CameraBehaviour::CustomChasis() { return OpenCarousel(Phase::CustomChasis, Chasiss, ChasisSlide); }
brevix::Enumerator CameraBehaviour::CustomEscape() { return OpenCarousel(Phase::CustomEscape, Escapes, EscapeSlide); }

// The root must not be null, as there is no early return here. Each item is activated before its
// fade, because ApearMotos left it inactive.
void CameraBehaviour::ApearCarousel(OrmelEngine::Transform* root)
{
    for (int32_t i = 0; i < brevix::NotNull(root)->get_childCount(); ++i)
    {
        OrmelEngine::Transform* item = root->GetChild(i);
        item->get_gameObject()->SetActive(true);
        gcd::FadeIn(item);
        // The item's first child gets a fade of its own, starting from its own transparent white.
        if (item->get_childCount() > 0)
            gcd::FadeIn(item->GetChild(0));
    }
}

// The name is that of the kind that stays; the other two lose their scripts and fade out. Null or
// an unknown name changes nothing, and State is not touched.
void CameraBehaviour::FadeAnotherModules(brevix::String* part)
{
    std::u16string_view name = part != nullptr ? part->View() : std::u16string_view{};
    if (name == u"Wheels")
    {
        gcd::SetBehaviour(ChasisSlide, false);
        gcd::SetBehaviour(EscapeSlide, false);
        gcd::FadeOutChildren(Chasiss);
        gcd::FadeOutChildren(Escapes);
    }
    else if (name == u"Chasis")
    {
        gcd::SetBehaviour(WheelSlide, false);
        gcd::SetBehaviour(EscapeSlide, false);
        gcd::FadeOutChildren(Wheels);
        gcd::FadeOutChildren(Escapes);
    }
    else if (name == u"Escape")
    {
        gcd::SetBehaviour(WheelSlide, false);
        gcd::SetBehaviour(ChasisSlide, false);
        gcd::FadeOutChildren(Chasiss);
        gcd::FadeOutChildren(Wheels);
    }
}

// The selected kart is recognised by pointer, so Vehicle must be one of Target's children to stay
// visible.
void CameraBehaviour::HideMotos()
{
    if (!gcd::Present(Target))
        return;
    for (int32_t i = 0; i < Target->get_childCount(); ++i)
        if (Target->GetChild(i) != Vehicle)
            Target->GetChild(i)->get_gameObject()->SetActive(false);
}

// Undoes HideMotos and ApearCarousel. State changes last, which lets Slide accept input again.
void CameraBehaviour::ApearMotos()
{
    for (OrmelEngine::GameObject* root : {Wheels, Chasiss, Escapes})
        gcd::SetChildrenActive(root, false);
    if (gcd::Present(Target))
        for (int32_t i = 0; i < Target->get_childCount(); ++i)
            if (Target->GetChild(i) != Vehicle)
                Target->GetChild(i)->get_gameObject()->SetActive(true);
    State = Phase::SelectMoto;
}

// A positive direction goes to an earlier kart, a negative one to a later kart: from index 0 of
// three, -1 selects index 1, while 1 gives -1 and is refused.
void CameraBehaviour::Slide(int32_t direction)
{
    if (State != Phase::SelectMoto || !gcd::Present(Target))
        return;
    State = Phase::Sliding;
    TargetSons -= direction;
    // Past either end, the index and phase are put back before the arrows, Vehicle or the row have
    // changed.
    if (TargetSons < 0 || TargetSons > Target->get_childCount() - 1)
    {
        TargetSons += direction;
        State = Phase::SelectMoto;
        return;
    }
    Arrows();
    Vehicle = Target->GetChild(TargetSons);
    // The row moves against the index: direction -1 raises TargetSons by one and lowers z by one
    // MoveSpace.
    Tween::iTween::MoveTo(
        Target->get_gameObject(),
        Tween::Options({{"z", brevix::BoxValue(Target->get_position().z + static_cast<float>(direction) * MoveSpace)},
                        {"time", brevix::BoxValue(kSlideTime)}}));
    // The phase is held for as long as the tween runs. A slide accepted earlier would take its
    // goal from a row still in motion and leave the karts off their places.
    Invoke(brevix::Intern(u"SlideAgain"), kSlideTime);
}

void CameraBehaviour::SlideAgain() { State = Phase::SelectMoto; }

// Only a confirm phase disables a carousel's script here; in other phases the scripts stay as they
// are.
void CameraBehaviour::ReturnToStart()
{
    if (gcd::Present(CurrentPos))
        Tween::iTween::MoveTo(get_gameObject(), Tween::Options({{"position", brevix::BoxValue(CurrentPos->get_position())},
                                                                {"time", brevix::BoxValue(kSlideTime)}}));
    switch (State)
    {
    case Phase::ConfirmWheels:
        gcd::SetBehaviour(WheelSlide, false);
        break;
    case Phase::ConfirmChasis:
        gcd::SetBehaviour(ChasisSlide, false);
        break;
    case Phase::ConfirmEscape:
        gcd::SetBehaviour(EscapeSlide, false);
        break;
    default:
        break;
    }
    // State is not changed until the delay is over, so after a confirmation the part buttons
    // remain blocked while the items are still showing.
    Invoke(brevix::Intern(u"ApearMotos"), kApearDelay);
}

// Slide and ReturnToStart pass method names to Invoke as text, so renaming SlideAgain or
// ApearMotos means changing the string there as well as the registration here.
BREVIX_DEFINE_CLASS(CameraBehaviour, OrmelEngine::BrevixBehaviour, kGameImage, "", "CameraBehaviour",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = CameraBehaviour;
    d.AddStaticField("State", &Self::State);
    d.AddStaticField("Vehicle", &Self::Vehicle);
    StoredField(d.AddField("NavCam", &Self::NavCam));
    StoredField(d.AddField("InterfaceControl", &Self::InterfaceControl));
    StoredField(d.AddField("ButtonsBehaviour", &Self::ButtonsBehaviour));
    StoredField(d.AddField("Wheels", &Self::Wheels));
    StoredField(d.AddField("Chasiss", &Self::Chasiss));
    StoredField(d.AddField("Escapes", &Self::Escapes));
    StoredField(d.AddField("ArrowLeft", &Self::ArrowLeft));
    StoredField(d.AddField("ArrowRight", &Self::ArrowRight));
    StoredField(d.AddField("BuyPopUp", &Self::BuyPopUp));
    StoredField(d.AddField("InterfaceCamera", &Self::InterfaceCamera));
    StoredField(d.AddField("Target", &Self::Target));
    StoredField(d.AddField("CustomPoints", &Self::CustomPoints));
    StoredField(d.AddField("CustomSound", &Self::CustomSound));
    StoredField(d.AddField("MotoRotation", &Self::MotoRotation));
    StoredField(d.AddField("TargetSons", &Self::TargetSons));
    StoredField(d.AddField("MoveSpace", &Self::MoveSpace));
    StoredField(d.AddField("CurrentPos", &Self::CurrentPos));
    StoredField(d.AddField("LookTarget", &Self::LookTarget));
    // These four are not stored fields, because Awake looks them up each time.
    d.AddField("CustomizeRotation", &Self::CustomizeRotation, kFieldPrivate);
    d.AddField("WheelSlide", &Self::WheelSlide, kFieldPrivate);
    d.AddField("ChasisSlide", &Self::ChasisSlide, kFieldPrivate);
    d.AddField("EscapeSlide", &Self::EscapeSlide, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::VehicleDistribution>("VehicleDistribution");
    d.AddMethod<&Self::HideMotos>("HideMotos");
    d.AddMethod<&Self::ApearMotos>("ApearMotos");
    d.AddMethod<&Self::CustomWheels>("CustomWheels");
    d.AddMethod<&Self::CustomChasis>("CustomChasis");
    d.AddMethod<&Self::CustomEscape>("CustomEscape");
    d.AddMethod<&Self::ApearCarousel>("ApearCarousel", kMethodPublic, {"root"});
    d.AddMethod<&Self::FadeAnotherModules>("FadeAnotherModules", kMethodPublic, {"part"});
    d.AddMethod<&Self::Slide>("Slide", kMethodPublic, {"direction"});
    d.AddMethod<&Self::SlideAgain>("SlideAgain");
    d.AddMethod<&Self::ReturnToStart>("ReturnToStart");
}
} // namespace Game
