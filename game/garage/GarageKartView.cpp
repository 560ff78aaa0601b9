/*
 * Turns swipes, touches and taps in the garage into camera moves, part fitting and pop-up answers.
 * A swipe goes from Update through Judge to CameraBehaviour::Slide, and CancelCustom fades a part
 * section before a delayed UnfadeInterface restores the buttons. The orbit first flies to a fixed
 * pose and follows the fingers once RealEnable has run. The confirmation pop-up takes the part
 * from CustomPart::CustomizedPart, fits it or opens the buy panel, and otherwise moves on to the
 * carousel in MyType. CameraBehaviour::State is shared by the swipe and the pop-up, so the moment
 * it is read or written matters.
 */
#include "game/garage/GarageKartView.h"

#include <cmath>
#include <string_view>

#include "game/GameScripts.h"
#include "game/frontend/CameraNavigation.h"
#include "game/frontend/InterfaceController.h"
#include "game/frontend/Swipe.h"
#include "game/garage/BuyElement.h"
#include "game/garage/CameraBehaviour.h"
#include "game/garage/CustomPart.h"
#include "game/garage/CustomizeVehicle.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
// One value for the whole class, not one per pop-up. None means that no carousel is waiting to
// open; ModuleChanger puts it back to None once it has opened the one asked for.
ConfirmItem::NextType ConfirmItem::MyType = ConfirmItem::NextType::None;

namespace garagekartview_detail
{
using brevix::BoxValue;
using OrmelEngine::GameObject;
using OrmelEngine::Transform;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using Phase = CameraBehaviour::Phase;

// Uses the engine's own truth test instead of comparing with nullptr, because a destroyed engine
// object can still have a non-null pointer.
bool Present(OrmelEngine::Object* object) { return OrmelEngine::Object::op_Implicit(object); }

// The pointer in screen coordinates with z dropped, as a swipe is judged in the screen plane
// alone.
Vector2 Pointer()
{
    Vector3 at = OrmelEngine::Input::get_mousePosition();
    return Vector2{at.x, at.y};
}

// Passes only the alpha key, so the tween leaves red, green and blue as they are. Callers use 0
// for hidden and 1 for fully visible.
void FadeTo(GameObject* target, int32_t alpha, float time)
{
    Tween::iTween::ColorTo(target, Tween::Options({{"a", BoxValue(alpha)}, {"time", BoxValue(time)}}));
}

// A brief kick of 0.1 in x and y that ends at the scale it began with; z has no key and stays
// still.
void Punch(GameObject* target)
{
    Tween::iTween::PunchScale(target, Tween::Options({{"x", BoxValue(0.1f)},
                                                      {"y", BoxValue(0.1f)},
                                                      {"islocal", BoxValue(true)}}));
}

// The pop-up's entrance: it fades in and springs from nothing to the scale it had.
void SpringIn(OrmelEngine::Component* popUp, Vector3& kept, float time)
{
    Transform* transform = popUp->get_transform();
    // The scale must be read before the next line zeroes it, since it is the tween's goal. The
    // transform therefore has to be at its full size whenever the pop-up is enabled.
    kept = transform->get_localScale();
    transform->set_localScale(Vector3{0, 0, 0});
    FadeTo(popUp->get_gameObject(), 1, time);
    Tween::iTween::ScaleTo(popUp->get_gameObject(), Tween::Options({{"scale", BoxValue(kept)},
                                                                    {"islocal", BoxValue(true)},
                                                                    {"easetype", BoxValue(Tween::EaseType::spring)},
                                                                    {"time", BoxValue(time)}}));
}

// The part kind an identifier names ("CHS-...", "WHL-...", "ESC-...").
bool OfKind(brevix::String* identifier, std::u16string_view code)
{
    // A null identifier is of no kind, so an empty choice can't pass as a part.
    if (identifier == nullptr)
        return false;
    std::u16string_view text = identifier->View();
    // Without a dash, find gives npos and substr returns the whole text. So "CHS-4" and "CHS" both
    // match the code CHS, while "CHSX-4" doesn't, as the comparison is exact.
    return text.substr(0, text.find(u'-')) == code;
}
} // namespace garagekartview_detail

namespace gkv = garagekartview_detail;

// ---- The kart swipe ----------------------------------------------------------------------------

void SlideVehicle::Update()
{
    using OrmelEngine::Input;
    // Swipes count only while the hub shows the customisation module; elsewhere the same gesture
    // is left alone.
    if (!gkv::Present(MyControl) || MyControl->CameraPoint != Module::Custom)
        return;
    if (Input::GetMouseButtonDown(0))
    {
        // A press that begins on the select or return button belongs to that button. Clearing
        // CanSwipe keeps the rest of that press from turning the line-up.
        if (RaycastImpact(btnSelect) || RaycastImpact(btnReturn))
        {
            FrameRate = 0;
            CanSwipe = false;
        }
        else
        {
            CanSwipe = true;
            Start = gkv::Pointer();
        }
    }
    if (Input::GetMouseButton(0) && CanSwipe)
    {
        ++FrameRate;
        // A long press is judged while the finger is still down, so the kart turns without waiting
        // for the release. Judge clears CanSwipe, which limits one press to one step.
        if (FrameRate == kJudgeFrame)
        {
            Judge();
            return;
        }
    }
    // Handles quick swipes released before the count reaches 10. After a judgement at frame 10
    // CanSwipe is already false, so the release can't slide a second time.
    if (Input::GetMouseButtonUp(0) && CanSwipe && FrameRate <= kJudgeFrame - 1)
        Judge();
}

void SlideVehicle::Judge()
{
    // The state is reset before the swipe is weighed, so the next press counts from zero even when
    // this one turns out to be no swipe.
    CanSwipe = false;
    FrameRate = 0;
    End = gkv::Pointer();
    // The move must be strictly more horizontal than vertical, so a plain tap (0 against 0) does
    // nothing. From (400, 300) to (250, 320) the test is 150 > 20 and the step is -1; the same
    // move to the right gives 1.
    if (std::fabs(End.x - Start.x) > std::fabs(End.y - Start.y) && gkv::Present(MyCamera))
        MyCamera->Slide(Start.x <= End.x ? 1 : -1);
}

bool SlideVehicle::RaycastImpact(OrmelEngine::Collider* Objetive)
{
    // The ray starts from the camera on this same object; without one, no button is ever hit.
    OrmelEngine::Camera* camera = GetComponent<OrmelEngine::Camera>();
    if (!gkv::Present(Objetive) || !gkv::Present(camera))
        return false;
    OrmelEngine::RaycastHit hit{};
    // Asks this one collider only, so other colliders in front of the button don't block the hit.
    // The button must lie within 25 units along the ray.
    return Objetive->Raycast(camera->ScreenPointToRay(OrmelEngine::Input::get_mousePosition()), hit, kRayLength);
}

void SlideVehicle::CancelCustom()
{
    if (gkv::Present(CustomPoints))
        for (int32_t i = 0; i < CustomPoints->get_childCount(); ++i)
        {
            // Each marker stops taking hits at once, before its fade ends. Its material goes back
            // to opaque white first, so a highlight colour doesn't outlast the section, and the
            // fade then lowers only the alpha.
            OrmelEngine::Transform* marker = CustomPoints->GetChild(i);
            if (auto* collider = marker->GetComponent<OrmelEngine::Collider>())
                collider->set_enabled(false);
            if (auto* renderer = marker->GetComponent<OrmelEngine::Renderer>())
                renderer->get_material()->set_color(OrmelEngine::Color{1, 1, 1, 1});
            gkv::FadeTo(marker->get_gameObject(), 0, kFade);
        }
    // Must run while State still names the open carousel, because the container to fade is chosen
    // from it. UnfadeInterface overwrites State later.
    UnableCarousel();
    if (gkv::Present(MyCamera))
        MyCamera->ReturnToStart();
    // The 0.5 s wait is longer than the 0.25 s fades, so the markers are invisible before
    // UnfadeInterface deactivates them.
    Invoke(brevix::Intern(u"UnfadeInterface"), kUnfadeDelay);
}

void SlideVehicle::UnableCarousel()
{
    const char16_t* container = nullptr;
    // Each carousel phase has its own container, looked up by name in the scene. In other phases
    // no carousel is open and nothing fades.
    switch (CameraBehaviour::State)
    {
    case gkv::Phase::CustomWheels:
        container = u"WheelsContainer";
        break;
    case gkv::Phase::CustomChasis:
        container = u"ChasisContainer";
        break;
    case gkv::Phase::CustomEscape:
        container = u"EscapesContainer";
        break;
    default:
        return;
    }
    OrmelEngine::GameObject* root = OrmelEngine::GameObject::Find(brevix::Intern(container));
    if (!gkv::Present(root))
        return;
    for (int32_t i = 0; i < root->get_transform()->get_childCount(); ++i)
        gkv::FadeTo(root->get_transform()->GetChild(i)->get_gameObject(), 0, kFade);
}

void SlideVehicle::UnfadeInterface()
{
    // Deactivates the markers' parent only now, since doing it in CancelCustom would cut their
    // fade short.
    if (gkv::Present(CustomPoints))
        CustomPoints->get_gameObject()->SetActive(false);
    OrmelEngine::Transform* self = get_transform();
    for (int32_t i = 0; i < self->get_childCount(); ++i)
    {
        OrmelEngine::Transform* child = self->GetChild(i);
        std::u16string_view name = brevix::NotNull(child->get_name())->View();
        // Children without a renderer have nothing to fade and keep their state. The two arrows
        // are left out as well, so leaving a part section doesn't bring them back.
        if (child->GetComponent<OrmelEngine::Renderer>() == nullptr || name == u"ArrowLeft" || name == u"ArrowRight")
            continue;
        // Activation comes before the fade, so the tween starts on an active object and the button
        // can be seen as its alpha rises.
        child->get_gameObject()->SetActive(true);
        gkv::FadeTo(child->get_gameObject(), 1, kFade);
        if (auto* collider = child->GetComponent<OrmelEngine::Collider>())
            collider->set_enabled(true);
    }
    // Set last, once the buttons are back: until then State still names the part section being
    // left.
    CameraBehaviour::State = gkv::Phase::SelectMoto;
}

void SlideVehicle::EnableAgain()
{
    if (auto* collider = GetComponent<OrmelEngine::Collider>())
        collider->set_enabled(true);
}

// ---- The orbit ---------------------------------------------------------------------------------

void RotateCameraVehicle::ctor()
{
    // Starting values for the orbit. Pitch is held between 0 and 80 degrees, from level with the
    // target to just short of straight overhead, and zooming is held between 1.5 and 4 units.
    BrevixBehaviour::ctor();
    CameraSpeed = 25.0f;
    xSpeed = 75.0f;
    ySpeed = 25.0f;
    yMinLimit = 0;
    yMaxLimit = 80;
    minDistance = 1.5f;
    maxDistance = 4.0f;
}

void RotateCameraVehicle::OnEnable()
{
    // The orbit radius is taken from the scene each time the script is enabled. If either
    // transform is absent, the earlier distance stays.
    if (gkv::Present(target) && gkv::Present(Element))
        distance = OrmelEngine::Vector3::Distance(target->get_position(), Element->get_position());
    OrmelEngine::Vector3 angles = get_transform()->get_eulerAngles();
    // The names cross over on purpose: a turn about the vertical y axis is the orbit's horizontal
    // angle x, and the tilt about the x axis is its vertical angle y.
    x = angles.y;
    y = angles.x;
    Tween::iTween::MoveTo(get_gameObject(), Tween::Options({{"position", brevix::BoxValue(kFlightPosition)},
                                                            {"time", brevix::BoxValue(kFlightTime)}}));
    Tween::iTween::RotateTo(get_gameObject(), Tween::Options({{"rotation", brevix::BoxValue(kFlightRotation)},
                                                              {"time", brevix::BoxValue(kFlightTime)}}));
    // Input is let in only when the flight's 0.5 s are over; before that FixedUpdate would write
    // the same position and rotation as the two tweens.
    Invoke(brevix::Intern(u"RealEnable"), kFlightTime);
}

void RotateCameraVehicle::OnDisable()
{
    EnableScript = false;
    // If the script is disabled during the flight, the pending call must go too. Otherwise it
    // would set EnableScript later and the next flight would begin with the orbit already running.
    CancelInvoke(brevix::Intern(u"RealEnable"));
}

void RotateCameraVehicle::RealEnable() { EnableScript = true; }

// Tells whether a finger rests on any collider within 100 units, leaving the ray and hit in the
// fields. Without a RayCamera each touch counts as free.
bool RotateCameraVehicle::OnCollider(OrmelEngine::Vector2 position)
{
    if (!gkv::Present(RayCamera))
        return false;
    _Ray = RayCamera->ScreenPointToRay(OrmelEngine::Vector3{position.x, position.y, 0});
    return OrmelEngine::Physics::Raycast(_Ray, Hit, kRayLength);
}

void RotateCameraVehicle::FixedUpdate()
{
    using OrmelEngine::Input;
    if (!gkv::Present(target) || !gkv::Present(Element) || !EnableScript)
        return;
    int32_t touches = Input::get_touchCount();
    if (touches == 1)
    {
        OrmelEngine::Touch touch = Input::GetTouch(0);
        // Returning here skips the whole step, easing included, which is why the camera stands
        // still while a finger is on a collider.
        if (OnCollider(touch.get_position()))
            return;
        // Pixels become degrees: a drag of 40 to the right adds 40 * 75 * 0.01 = 30 to x, and 40
        // upwards takes 40 * 25 * 0.01 = 10 from y.
        x += touch.get_deltaPosition().x * xSpeed * 0.01f;
        y -= touch.get_deltaPosition().y * ySpeed * 0.01f;
    }
    else if (touches >= 2)
    {
        // One finger on a collider is enough to cancel the zoom, so every touch is checked before
        // ZoomCamera runs.
        for (int32_t i = 0; i < touches; ++i)
            if (OnCollider(Input::GetTouch(i).get_position()))
                return;
        ZoomCamera();
    }
    // From here on the code also runs with no touch at all, which lets the camera finish easing to
    // its place after the finger lifts. Only y is limited; x may turn without end.
    y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    OrmelEngine::Quaternion rotation = OrmelEngine::Quaternion::Euler(y, x, 0);
    // The point lies `distance` behind the target along the view direction, so the rotation set
    // below looks straight at the target from there.
    OrmelEngine::Vector3 wanted = rotation * OrmelEngine::Vector3{0, 0, -distance} + target->get_position();
    OrmelEngine::Transform* self = get_transform();
    // Moves a share of the remaining way on each step: with a step of 0.02 s and speed 25 the
    // share is 0.5, or half the way.
    OrmelEngine::Vector3 at = OrmelEngine::Vector3::Lerp(self->get_position(), wanted,
                                                         OrmelEngine::Time::get_deltaTime() * CameraSpeed);
    // The offset is added on each step and the easing pulls part of it back. At a share of 0.5 the
    // camera settles 0.1 / 0.5 = 0.2 units to the right, so changing CameraSpeed shifts the
    // framing as well.
    self->set_position(at + self->get_right() * kRightOffset);
    self->set_rotation(rotation);
}

void RotateCameraVehicle::ZoomCamera()
{
    // Must come before the read below, as it works out the pinch values for the current touches.
    DetectTouchMovement::Calculate();
    float d = DetectTouchMovement::pinchDistanceDelta;
    // The change grows with the distance, so zooming feels alike near and far: at distance 2 a
    // delta of 4 adds 2 * 4 * 0.025 = 0.2. From 3.9 the same delta gives 4.29, which the limit
    // brings down to 4.
    if (d != 0.0f)
        distance += distance * d * kZoomFactor;
    distance = distance < minDistance ? minDistance : distance > maxDistance ? maxDistance : distance;
}

float RotateCameraVehicle::ClampAngle(float angle, float min, float max)
{
    // Takes off at most one full turn before limiting. With limits 0 and 80, 365 becomes 5, while
    // -5 isn't wrapped and becomes 0.
    if (angle < -360.0f)
        angle += 360.0f;
    if (angle > 360.0f)
        angle -= 360.0f;
    return angle < min ? min : angle > max ? max : angle;
}

// ---- The confirmation pop-up -------------------------------------------------------------------

void ConfirmItem::OnEnable() { gkv::SpringIn(this, keptScale, kFade); }

void ConfirmItem::Update()
{
    using Phase = CameraBehaviour::Phase;
    if (!OrmelEngine::Input::GetMouseButtonDown(0))
        return;
    Phase phase = CameraBehaviour::State;
    // Answers are taken only in the three confirm phases, so taps during other phases can't press
    // these buttons. ConfirmElement relies on this when it treats any remaining phase as wheels.
    if (phase != Phase::ConfirmChasis && phase != Phase::ConfirmEscape && phase != Phase::ConfirmWheels)
        return;
    if (RayImpact(Acept))
        ConfirmElement(true);
    else if (RayImpact(Cancel))
        ConfirmElement(false);
}

bool ConfirmItem::RayImpact(OrmelEngine::Collider* button)
{
    if (!gkv::Present(button) || !gkv::Present(MyCam))
        return false;
    OrmelEngine::RaycastHit hit{};
    if (!button->Raycast(MyCam->ScreenPointToRay(OrmelEngine::Input::get_mousePosition()), hit, kRayLength))
        return false;
    // A hit also plays the button's kick, so this is more than a test: call it once per tap.
    gkv::Punch(button->get_gameObject());
    return true;
}

void ConfirmItem::ConfirmElement(bool accept)
{
    using Phase = CameraBehaviour::Phase;
    Phase phase = CameraBehaviour::State;
    // The part the answer concerns must be one of the open carousel's kind; anything else (or
    // nothing) is kept as Cancel would: no part is stored or fitted on the strength of a stale
    // or empty identifier.
    const char16_t* code = phase == Phase::ConfirmChasis ? u"CHS" : phase == Phase::ConfirmEscape ? u"ESC" : u"WHL";
    brevix::String* part = CustomPart::CustomizedPart;
    bool valid = gkv::OfKind(part, code);
    bool opened = false;
    // A stored value other than 0 marks the part as owned; a part with no entry reads as 0 and
    // goes to the buy branch.
    if (accept && valid && GhostPrefs::GetInt(part, 0) != 0)
    {
        GhostPrefs::SetInt(part, 1);
        // The kart is the first child of Vehicle. Without one the choice is still recorded below,
        // and only the fitting is skipped.
        OrmelEngine::Transform* kart =
            gkv::Present(CameraBehaviour::Vehicle) && CameraBehaviour::Vehicle->get_childCount() > 0
                ? CameraBehaviour::Vehicle->GetChild(0)
                : nullptr;
        switch (phase)
        {
        case Phase::ConfirmChasis:
            CustomizeVehicle::MyChasis = part;
            if (kart != nullptr)
                CustomizeVehicle::Chasis(kart, part, false, false);
            break;
        case Phase::ConfirmEscape:
            CustomizeVehicle::MyEscape = part;
            if (kart != nullptr)
                CustomizeVehicle::Escape(kart, part, false);
            break;
        default:
            CustomizeVehicle::MyWheels = part;
            if (kart != nullptr)
                CustomizeVehicle::Wheels(kart, part, false);
            break;
        }
    }
    else if (accept && valid)
    {
        // Reached for a valid part that isn't owned. The part kind and the buy phase are set
        // before the panel is activated, so both are in place when it appears.
        BuyElement* panel = gkv::Present(BuyPopUp) ? BuyPopUp->GetComponent<BuyElement>() : nullptr;
        BuyElement::BuyPart kind = phase == Phase::ConfirmChasis   ? BuyElement::BuyPart::CHS
                                   : phase == Phase::ConfirmEscape ? BuyElement::BuyPart::ESC
                                                                   : BuyElement::BuyPart::WHL;
        if (gkv::Present(panel))
            panel->ThisPart = kind;
        CameraBehaviour::State = phase == Phase::ConfirmChasis   ? Phase::BuyChasis
                                 : phase == Phase::ConfirmEscape ? Phase::BuyEscape
                                                                 : Phase::BuyWheels;
        if (gkv::Present(BuyPopUp))
            BuyPopUp->SetActive(true);
        opened = true;
    }
    // Cancel, an invalid part and a fitted part all move on from here. When the buy panel opens,
    // MyType is left as it is and no carousel starts.
    if (!opened)
        ModuleChanger();
    gkv::FadeTo(get_gameObject(), 0, kFade);
    // The object has to stay active for the length of its fade, so it is switched off only after
    // the same 0.25 s.
    Invoke(brevix::Intern(u"Unactive"), kFade);
}

void ConfirmItem::ModuleChanger()
{
    // With no carousel waiting, the answer closes the customisation through CustomIsSaved instead
    // of opening another section.
    if (MyType == NextType::None)
    {
        if (gkv::Present(ButtonsBehaviour))
            ButtonsBehaviour->CustomIsSaved();
        return;
    }
    if (!gkv::Present(ModulesChanger))
        return;
    switch (MyType)
    {
    case NextType::Chas:
        StartCoroutine(ModulesChanger->CustomChasis().AsEnumerator());
        ModulesChanger->FadeAnotherModules(brevix::Intern(u"Chasis"));
        break;
    case NextType::Esc:
        StartCoroutine(ModulesChanger->CustomEscape().AsEnumerator());
        ModulesChanger->FadeAnotherModules(brevix::Intern(u"Escape"));
        break;
    // Only Wheel can get here, as None has already returned above.
    default:
        StartCoroutine(ModulesChanger->CustomWheels().AsEnumerator());
        ModulesChanger->FadeAnotherModules(brevix::Intern(u"Wheels"));
        break;
    }
    // Cleared after use, so a later confirmation doesn't open this carousel again.
    MyType = NextType::None;
}

// Being deactivated here is what lets the next activation run OnEnable and replay the entrance.
void ConfirmItem::Unactive() { get_gameObject()->SetActive(false); }

// ---- Descriptions ------------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(SlideVehicle, OrmelEngine::BrevixBehaviour, kGameImage, "", "SlideVehicle", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = SlideVehicle;
    StoredField(d.AddField("MyCamera", &Self::MyCamera));
    StoredField(d.AddField("MyControl", &Self::MyControl));
    StoredField(d.AddField("btnSelect", &Self::btnSelect));
    StoredField(d.AddField("btnReturn", &Self::btnReturn));
    StoredField(d.AddField("CustomPoints", &Self::CustomPoints));
    StoredField(d.AddField("CanSwipe", &Self::CanSwipe));
    StoredField(d.AddField("FrameRate", &Self::FrameRate));
    StoredField(d.AddField("Start", &Self::Start));
    StoredField(d.AddField("End", &Self::End));
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::CancelCustom>("CancelCustom");
    d.AddMethod<&Self::RaycastImpact>("RaycastImpact", kMethodPrivate, {"Objetive"});
    d.AddMethod<&Self::UnableCarousel>("UnableCarousel", kMethodPrivate);
    // The string must equal the one CancelCustom passes to Invoke; rename both together.
    d.AddMethod<&Self::UnfadeInterface>("UnfadeInterface", kMethodPrivate);
    d.AddMethod<&Self::EnableAgain>("EnableAgain", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(RotateCameraVehicle, OrmelEngine::BrevixBehaviour, kGameImage, "", "RotateCameraVehicle",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = RotateCameraVehicle;
    StoredField(d.AddField("target", &Self::target));
    StoredField(d.AddField("Element", &Self::Element));
    StoredField(d.AddField("distance", &Self::distance));
    StoredField(d.AddField("CameraSpeed", &Self::CameraSpeed));
    StoredField(d.AddField("xSpeed", &Self::xSpeed));
    StoredField(d.AddField("ySpeed", &Self::ySpeed));
    StoredField(d.AddField("yMinLimit", &Self::yMinLimit));
    StoredField(d.AddField("yMaxLimit", &Self::yMaxLimit));
    StoredField(d.AddField("minDistance", &Self::minDistance));
    StoredField(d.AddField("maxDistance", &Self::maxDistance));
    StoredField(d.AddField("x", &Self::x));
    StoredField(d.AddField("y", &Self::y));
    StoredField(d.AddField("RayCamera", &Self::RayCamera));
    StoredField(d.AddField("EnableScript", &Self::EnableScript));
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&Self::FixedUpdate>("FixedUpdate", kMethodPrivate);
    // OnEnable and OnDisable both use this name, one to schedule the call and the other to cancel
    // it.
    d.AddMethod<&Self::RealEnable>("RealEnable", kMethodPrivate);
    d.AddMethod<&Self::ZoomCamera>("ZoomCamera", kMethodPrivate);
    d.AddMethod<&Self::ClampAngle>("ClampAngle", kMethodPrivate, {"angle", "min", "max"});
}

BREVIX_DEFINE_CLASS(ConfirmItem, OrmelEngine::BrevixBehaviour, kGameImage, "", "ConfirmItem", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = ConfirmItem;
    // Registered as a plain static field without StoredField, unlike the scene references below.
    // keptScale isn't described at all, since OnEnable measures it afresh.
    d.AddStaticField("MyType", &Self::MyType);
    StoredField(d.AddField("ButtonsBehaviour", &Self::ButtonsBehaviour));
    StoredField(d.AddField("ModulesChanger", &Self::ModulesChanger));
    StoredField(d.AddField("RotationCamera", &Self::RotationCamera));
    StoredField(d.AddField("BuyPopUp", &Self::BuyPopUp));
    StoredField(d.AddField("Acept", &Self::Acept));
    StoredField(d.AddField("Cancel", &Self::Cancel));
    StoredField(d.AddField("MyCam", &Self::MyCam));
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::RayImpact>("RayImpact", kMethodPrivate, {"button"});
    d.AddMethod<&Self::ConfirmElement>("ConfirmElement", kMethodPrivate, {"accept"});
    d.AddMethod<&Self::ModuleChanger>("ModuleChanger", kMethodPrivate);
    d.AddMethod<&Self::Unactive>("Unactive", kMethodPrivate);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::ConfirmItem::NextType, Game::kGameImage, "ConfirmItem", "NextType")
{
    using N = Game::ConfirmItem::NextType;
    BREVIX_ENUM_VALUE(N, None);
    BREVIX_ENUM_VALUE(N, Chas);
    BREVIX_ENUM_VALUE(N, Esc);
    BREVIX_ENUM_VALUE(N, Wheel);
}
