/*
 * Steers karts by torque and publishes the angle that other parts follow. The kart's Car tells
 * TorqueLook through an event who drives, which picks the controller's gain and decides whether
 * the shared steering wheel and camera events are heard. While enabled, each physics step blends a
 * desired heading, turns its cross product with the kart's forward into yaw torque through
 * VectorPid, and stores a clamped angle. SyncronizeRotation reads that angle once a frame and
 * eases a wheel or column toward it.
 */
#include "game/race/TorqueLook.h"

#include "game/GameScripts.h"
#include "game/framework/Mouse.h"
#include "game/race/AITarget.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/VehicleManager.h"
#include "game/race/WheelSincronize.h"
#include "game/race/WheelSincronizeUnited.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/iOS/Handheld.h"

namespace Game
{
using OrmelEngine::Mathf;
using OrmelEngine::Time;
using OrmelEngine::Vector3;

namespace
{
// The controller's proportional gains: built, computer-driven, the player's.
constexpr float kBuiltGain = 60.0f;
constexpr float kComputerGain = 80.0f;
constexpr float kPlayerGain = 40.0f;
// Before the race the karts barely turn.
constexpr float kGridForce = 0.01f;
// An effect that takes the steering away multiplies the torque so much.
constexpr float kNoTurnTorqueFactor = 10.0f;

// The name and parameter count must match the method's entry in the class definition below.
// Subscribe and Unsubscribe both use this helper, so both name the same method of the same kart.
brevix::ActionOf<Vector3>* WheelHandler(TorqueLook* self)
{
    return Handler<brevix::ActionOf<Vector3>>(TorqueLook::StaticClass(), self, "SetWheelRotation", 1);
}

brevix::ActionOf<int32_t>* CameraHandler(TorqueLook* self)
{
    return Handler<brevix::ActionOf<int32_t>>(TorqueLook::StaticClass(), self, "SetCamera", 1);
}

brevix::Action* StartHandler(TorqueLook* self)
{
    return Handler<brevix::Action>(TorqueLook::StaticClass(), self, "StartRunning", 0);
}

brevix::ActionOf<bool>* AIHandler(TorqueLook* self)
{
    return Handler<brevix::ActionOf<bool>>(TorqueLook::StaticClass(), self, "SetAI", 1);
}

// The steering wheel is told the kart's heading in its screen plane.
void TurnWheelTo(Vector3 forward)
{
    // Packs ground x and z into x and y, the reverse of SetWheelRotation: a forward of (0.6, 0,
    // 0.8) goes out as (0.6, 0.8, 0) and comes back as a backDir of (0.6, 0, 0.8).
    Raise(GM::SetWheelRotation, Vector3{forward.x, forward.z, 0.0f});
}
} // namespace

void VectorPid::ctor(float p, float i, float d)
{
    pFactor = p;
    iFactor = i;
    dFactor = d;
}

VectorPid* VectorPid::Create(float p, float i, float d)
{
    VectorPid* controller = brevix::New<VectorPid>();
    controller->ctor(p, i, d);
    return controller;
}

// timeFrame must not be zero: the derivative divides by it, and an infinite or NaN derivative
// gives NaN even when multiplied by a dFactor of 0. With gains of 40, 0 and 0, an error of (0,
// 0.5, 0) gives (0, 20, 0).
Vector3 VectorPid::Update(Vector3 currentError, float timeFrame)
{
    integral = integral + currentError * timeFrame;
    // Has to come before lastError is overwritten, or the difference would be zero.
    Vector3 derivative = (currentError - lastError) / timeFrame;
    lastError = currentError;
    return currentError * pFactor + integral * iFactor + derivative * dFactor;
}

void TorqueLook::ctor()
{
    BrevixBehaviour::ctor();
    headingController = VectorPid::Create(kBuiltGain, 0.0f, 0.0f);
}

void TorqueLook::Awake()
{
    Subscribe(GM::Start, StartHandler(this));
    car = GetComponent<Car>();
    Subscribe(brevix::NotNull(car)->SetAICallBack, AIHandler(this));
}

void TorqueLook::Start()
{
    direction = get_transform()->get_forward();
    TurnWheelTo(direction);
    force = kGridForce;
}

void TorqueLook::StartRunning()
{
    force = brevix::NotNull(car)->torqueLookForce;
}

void TorqueLook::SetAI(bool ai)
{
    if (ai)
    {
        // Leaving the camera event also means that camera changes no longer switch a computer
        // kart's steering off.
        Unsubscribe(GM::SetCamera, CameraHandler(this));
        Unsubscribe(GM::SetWheelRotation, WheelHandler(this));
        headingController = VectorPid::Create(kComputerGain, 0.0f, 0.0f);
    }
    else
    {
        Subscribe(GM::SetCamera, CameraHandler(this));
        Subscribe(GM::SetWheelRotation, WheelHandler(this));
        headingController = VectorPid::Create(kPlayerGain, 0.0f, 0.0f);
    }
}

void TorqueLook::SetWheelRotation(Vector3 dir)
{
    if (brevix::NotNull(car)->ai)
        return;
    backDir = Vector3{dir.x, 0.0f, dir.y};
}

void TorqueLook::SetCamera(int32_t camIndex)
{
    // The event still reaches a disabled component, since it is a plain subscription and not an
    // engine callback; that is how camera 0 brings the steering back.
    if (camIndex != 0)
    {
        set_enabled(false);
        return;
    }
    set_enabled(true);
    // The kart has moved on while its steering was off. Sending its present forward through the
    // shared event renews backDir as well, so the player does not resume with an old heading.
    direction = get_transform()->get_forward();
    TurnWheelTo(direction);
}

void TorqueLook::OnDestroy()
{
    // GM's events are static and outlive the kart, so its handlers must go. The subscriptions of
    // the player's mode are dropped without asking which mode the kart is in.
    Unsubscribe(GM::SetCamera, CameraHandler(this));
    Unsubscribe(GM::SetWheelRotation, WheelHandler(this));
    Unsubscribe(GM::Start, StartHandler(this));
    // The kart may be going with this object; its event is still there to leave.
    if (car != nullptr)
        Unsubscribe(car->SetAICallBack, AIHandler(this));
}

void TorqueLook::FixedUpdate()
{
    Car* kart = brevix::NotNull(car);
    OrmelEngine::Transform* self = get_transform();
    // The target is made on the first step, and again if the old one no longer tests true. The
    // player's kart gets one too, for the assist below.
    if (!OrmelEngine::Object::op_Implicit(aiTarget))
    {
        aiTarget = AITarget::Create(GM::get_mainPath(), self);
        kart->set_aiTarget(aiTarget);
        aiTarget->set_car(kart);
    }
    Vector3 position = self->get_position();
    Vector3 toTarget = (aiTarget->get_transform()->get_position() - position).get_normalized();
    Vector3 d;
    if (kart->ai)
    {
        d = toTarget;
        // Karts close by push this one away, harder the closer they are.
        Vector3 push{0.0f, 0.0f, 0.0f};
        int32_t pushing = 0;
        for (Car* other : *brevix::NotNull(GM::cars))
        {
            if (other == kart)
                continue;
            Vector3 away = position - other->get_transform()->get_position();
            float r = away.get_magnitude();
            if (r > kSeparationDistance)
                continue;
            float closeness = kSeparationDistance - r;
            // away keeps its length, so a kart at distance r adds r times (5 - r) cubed: 4 at r =
            // 4, 54 at r = 2.
            push = push + away * (closeness * closeness * closeness);
            ++pushing;
        }
        // Averages the pushes; the test keeps the count from being a zero divisor. A single kart
        // at distance 2 adds 54 * 0.01 = 0.54, against a unit vector toward the target.
        if (pushing > 0)
            d = d + push / static_cast<float>(pushing) * 0.01f;
    }
    else
    {
        // The assist toward the racing line weighs more the faster the kart goes.
        float k = GM::get_speedPoint() < 6 ? 0.8f : 0.5f;
        float s = 0.5f * kart->get_velMag() / (brevix::NotNull(kart->properties)->speed * GM::maxVel);
        d = backDir * (1.0f - s) + toTarget * s * k;
    }
    direction = d;

    Vector3 forward = self->get_forward();
    // force and get_grounded set how hard the kart turns, not where to: the angle stored below
    // stays the same while their product is above zero. A zero product gives no torque.
    Vector3 desired = d * force * brevix::NotNull(kart->_wheels)->get_grounded();
    // The error's length is that of desired times the sine of its angle to forward, so a heading
    // 30 degrees off gives half the error of one 90 degrees off. Its y is built from x and z
    // alone, so height differences to the target or other karts add no yaw.
    Vector3 error = Vector3::Cross(forward, desired);
    Vector3 out = headingController->Update(error, Time::get_fixedDeltaTime());
    PowerUpActive* effect = kart->get_powerUpEffect();
    bool cannotTurn = effect != nullptr && !brevix::NotNull(effect->descriptor)->canTurn;
    float torque = cannotTurn ? out.y * kNoTurnTorqueFactor : out.y;
    brevix::NotNull(kart->body)->AddRelativeTorque(Vector3{0.0f, torque, 0.0f});

    // The angle between a zero vector and any other counts as 90 degrees, its side as left.
    float a = Vector3::Angle(desired, forward);
    // The cross product of up and forward points to the kart's right, so a heading on that side
    // counts as positive. Sixty degrees to the left gives -60 and is stored as -40.
    float sign = Vector3::Dot(desired, Vector3::Cross(Vector3{0.0f, 1.0f, 0.0f}, forward)) > 0.0f ? 1.0f : -1.0f;
    _angle = Mathf::Clamp(sign * a, -kMaxAngle, kMaxAngle);
}

void SyncronizeRotation::Start()
{
    // The resting roll, taken before Update first writes it; the steering angle is added to this.
    oRot = get_transform()->get_localEulerAngles().z;
    ws = GetComponent<WheelSincronize>();
}

void SyncronizeRotation::Update()
{
    if (!brevix::NotNull(look)->get_enabled())
        return;
    float dt = Time::get_deltaTime();
    if (ws != nullptr)
    {
        // Closes a share dt of the gap each frame: from 0 toward 30 with a dt of 0.02 the step is
        // 0.6. A wheel in the air keeps its last angle. Either way the roll code below is skipped,
        // as it is for objects without a WheelSincronize.
        if (brevix::NotNull(ws->CorrespondingCollider)->get_isGrounded())
            ws->set_steerAngle(Mathf::Lerp(ws->get_steerAngle(), look->get_angle(), dt));
        return;
    }
    OrmelEngine::Transform* self = get_transform();
    Vector3 current = self->get_localEulerAngles();
    // Five times the wheels' rate: with a dt of 0.02, a tenth of the gap goes each frame.
    self->set_localEulerAngles(
        Vector3::Lerp(current, Vector3{current.x, current.y, oRot + look->get_angle()}, dt * 5.0f));
}

NaturalOrientation::TypeOrientation NaturalOrientation::GetDeviceDefaultOrientation()
{
    OrmelEngine::iPhoneGeneration generation = OrmelEngine::iPhone::get_generation();
    if (generation == OrmelEngine::iPhoneGeneration::iPadUnknown)
        return TypeOrientation::LANDSCAPE;
    std::u16string_view name =
        brevix::detail::EnumValueText(brevix::ClassOf<OrmelEngine::iPhoneGeneration>(), static_cast<int64_t>(generation))->View();
    // Names must match exactly, so a generation missing from this list counts as portrait.
    for (std::u16string_view landscape : {u"iPad1Gen", u"iPad2Gen", u"iPad3Gen", u"iPad4Gen", u"iPadMini1Gen"})
        if (name == landscape)
            return TypeOrientation::LANDSCAPE;
    return TypeOrientation::PORTRAIT;
}

BREVIX_DEFINE_CLASS(VectorPid, brevix::Object, kGameImage, "", "VectorPid", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = VectorPid;
    d.AddField("pFactor", &Self::pFactor);
    d.AddField("iFactor", &Self::iFactor);
    d.AddField("dFactor", &Self::dFactor);
    d.AddField("integral", &Self::integral, kFieldPrivate);
    d.AddField("lastError", &Self::lastError, kFieldPrivate);
    d.AddCtor<&Self::ctor>(kMethodPublic, {"pFactor", "iFactor", "dFactor"});
    d.AddMethod<&Self::Update>("Update", kMethodPublic, {"currentError", "timeFrame"});
}

BREVIX_DEFINE_CLASS(TorqueLook, OrmelEngine::BrevixBehaviour, kGameImage, "", "TorqueLook", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TorqueLook;
    d.AddField("headingController", &Self::headingController, kFieldPrivate);
    d.AddField("direction", &Self::direction, kFieldPrivate);
    d.AddField("backDir", &Self::backDir, kFieldPrivate);
    d.AddField("force", &Self::force, kFieldPrivate);
    d.AddField("car", &Self::car, kFieldPrivate);
    d.AddField("aiTarget", &Self::aiTarget, kFieldPrivate);
    d.AddField("angle", &Self::_angle, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::FixedUpdate>("FixedUpdate", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::StartRunning>("StartRunning");
    d.AddMethod<&Self::SetAI>("SetAI", kMethodPublic, {"ai"});
    d.AddMethod<&Self::SetWheelRotation>("SetWheelRotation", kMethodPublic, {"dir"});
    d.AddMethod<&Self::SetCamera>("SetCamera", kMethodPublic, {"camIndex"});
    d.AddMethod<&Self::get_angle>("get_angle", kMethodPublic | kMethodSpecialName);
}

BREVIX_DEFINE_CLASS(SyncronizeRotation, OrmelEngine::BrevixBehaviour, kGameImage, "", "SyncronizeRotation",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = SyncronizeRotation;
    d.AddField("look", &Self::look);
    d.AddField("oRot", &Self::oRot, kFieldPrivate);
    d.AddField("ws", &Self::ws, kFieldPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(NaturalOrientation, OrmelEngine::BrevixBehaviour, kGameImage, "", "NaturalOrientation",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = NaturalOrientation;
    for (auto [name, value] : {std::pair{"ORIENTATION_UNDEFINED", ORIENTATION_UNDEFINED},
                               std::pair{"ORIENTATION_PORTRAIT", ORIENTATION_PORTRAIT},
                               std::pair{"ORIENTATION_LANDSCAPE", ORIENTATION_LANDSCAPE},
                               std::pair{"ROTATION_0", ROTATION_0}, std::pair{"ROTATION_90", ROTATION_90},
                               std::pair{"ROTATION_180", ROTATION_180}, std::pair{"ROTATION_270", ROTATION_270}})
        d.AddConstant(name, TypeOf<int32_t>(), value);
    d.AddMethod<&Self::GetDeviceDefaultOrientation>("GetDeviceDefaultOrientation");
}

void Reposition::Update()
{
    Mouse::get_Instance()->Update();
}

BREVIX_DEFINE_CLASS(Reposition, OrmelEngine::BrevixBehaviour, kGameImage, "", "Reposition", brevix::kTypePublic)
{
    d.AddMethod<&Reposition::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&Reposition::Update>("Update", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(AnriRoll, OrmelEngine::BrevixBehaviour, kGameImage, "", "AnriRoll", brevix::kTypePublic)
{
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::NaturalOrientation::TypeOrientation, Game::kGameImage, "", "TypeOrientation")
{
    BREVIX_ENUM_VALUE(Game::NaturalOrientation::TypeOrientation, LANDSCAPE);
    BREVIX_ENUM_VALUE(Game::NaturalOrientation::TypeOrientation, PORTRAIT);
}
