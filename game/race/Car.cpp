/*
 * Drives one kart: its throttle, brake, speed limit, recovery when stuck, and lap and driver
 * changes. Awake and Start prepare the references and stats, and the race start event sets the
 * kart going. Accelerate and SetTouch only set goals (cForce and the brake), while FixedUpdate
 * eases sForce and sVel towards the goals, pushes the body and caps its speed. It also measures
 * _velMag, which Update reads to notice a stuck kart. A second component,
 * ConservationOfAngularMomentum, keeps an object from tipping over once the race has begun.
 */
#include "game/race/Car.h"

#include "game/GameScripts.h"
#include "game/race/AITarget.h"
#include "game/race/GM.h"
#include "game/race/PlayerAnimation.h"
#include "game/race/PowerUpUser.h"
#include "game/race/RaceRanking.h"
#include "game/race/VehicleManager.h"
#include "game/race/WheelSincronizeUnited.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::ForceMode;
using OrmelEngine::Mathf;
using OrmelEngine::Time;
using OrmelEngine::Vector3;

namespace
{
// The brake of a kart on the grid, and the one a kart that coasts closes in on.
constexpr float kGridBrake = 10000.0f;
constexpr float kFullBrake = 100000.0f;
// Slower than this for longer than kTrappedSeconds while it should drive: put back.
constexpr float kTrappedSpeed = 1.0f;
constexpr float kTrappedSeconds = 4.0f;

// Serves both classes here, since each registers a StartRace without parameters; the class passed
// in must be the one the target belongs to.
brevix::Action* StartRaceHandler(brevix::Class* klass, brevix::Object* target)
{
    return Handler<brevix::Action>(klass, target, "StartRace", 0);
}
} // namespace

void Car::ctor()
{
    BrevixBehaviour::ctor();
    // A kart counts as computer-driven until set_AI says otherwise, and Update and StartRace then
    // treat it as always on the throttle.
    ai = true;
    torqueLookForce = 100.0f;
    coinMultiplier = 1;
}

void Car::Awake()
{
    Subscribe(GM::Start, StartRaceHandler(StaticClass(), this));
    animationController = GetComponent<PlayerAnimation>();
    // This event is a field of the kart itself, so unlike GM's it needs no removal in OnDestroy.
    Subscribe(Disqualify, Handler<brevix::Action>(StaticClass(), this, "DisqualifyCall", 0));
    _turbos = 0;
    body = GetComponent<OrmelEngine::Rigidbody>();
    // Made before the race's frames, so that no effect's start makes one.
    _removeEffect = Handler<brevix::Action>(StaticClass(), this, "RemoveEffect", 0);
    _removeEffectTurbo = Handler<brevix::Action>(StaticClass(), this, "RemoveEffectTurbo", 0);
}

void Car::Start()
{
    VehicleProperties* record = brevix::NotNull(properties);
    // A turbo's strength comes from the same two stats, whatever was written before.
    _maxVel = _turboVel = record->speed;
    _force = _turboForce = record->acceleration;
    // The stat is a multiplier on the shared top speed: 1.2 with GM::maxVel at 20 gives 24.
    cVel = record->speed * GM::maxVel;
    // The throttle goal stays 0 until Accelerate sets it, so FixedUpdate also keeps tightening the
    // brake while the kart waits on the grid.
    cForce = 0.0f;
    // On the grid the kart stands braked until it accelerates.
    brevix::NotNull(_wheels)->set_Brake(kGridBrake);
    // A kart without a turbo effect gets an empty array instead of null, so the loop below needs
    // no check. The true argument includes inactive children.
    if (OrmelEngine::Object::op_Implicit(turboEffect))
        turbosEffects = turboEffect->GetComponentsInChildren<OrmelEngine::ParticleSystem>(true);
    else
        turbosEffects = brevix::NewArray<OrmelEngine::ParticleSystem*>(0);
    for (OrmelEngine::ParticleSystem* effect : *turbosEffects)
        effect->Stop();
    _health = record->health;
    // Raised after the value is written, so listeners get the starting health without waiting for
    // the first change.
    Raise(_healthChange, _health);
    _inTurbo = false;
}

// GM's events do not belong to the kart, so a handler left there would still refer to it after its
// destruction.
void Car::OnDestroy()
{
    Unsubscribe(GM::Start, StartRaceHandler(StaticClass(), this));
    Unsubscribe(GM::TouchWheel, Handler<brevix::ActionOf<bool>>(StaticClass(), this, "SetTouch", 1));
}

void Car::Update()
{
    bool pressed = ai || OrmelEngine::Input::GetMouseButton(0);
    // Time counts as stuck only while the kart should be moving: started, under no effect, on the
    // throttle and with control enabled. Otherwise the counter pauses and is not cleared, so 3
    // seconds before a release still count after it.
    if (started && _powerUpEffect == nullptr && pressed && GM::get_controlEnabled())
    {
        // _velMag is the speed FixedUpdate measured last; a single reading of 1 or more starts the
        // count over.
        if (_velMag >= kTrappedSpeed)
            trappedTime = 0.0f;
        else
        {
            trappedTime += Time::get_deltaTime();
            // A kart that never passed a checkpoint has nowhere to go back to.
            if (trappedTime > kTrappedSeconds && _currentNode != nullptr)
            {
                RepositionAt(_currentNode->get_node());
                // Without this reset the kart, now standing still, would be put back again on the
                // next frame.
                trappedTime = 0.0f;
            }
        }
    }
    // The kart's race time starts once GM::startTime is above zero and stops at its own finish,
    // whatever the other karts do.
    if (!finishedRace && GM::startTime > 0.0f)
        brevix::NotNull(properties)->time += Time::get_deltaTime() * Time::get_timeScale();
}

void Car::FixedUpdate()
{
    float dt = Time::get_fixedDeltaTime();
    // Both speeds come from earlier steps, so the result lags one step behind: going from 10 to
    // 10.2 over 0.02 s gives 10. It must be computed before lastVelMag is overwritten.
    accelerationMag = (_velMag - lastVelMag) / dt;
    lastVelMag = _velMag;

    float target = cVel;
    if (ai)
    {
        // Both adjustments are shares of GM::maxVel: with cVel and GM::maxVel at 20, a multiplier
        // of 0.1 and distAcc of -0.2, the goal is 20 + 2 - 4 = 18.
        target = cVel + GM::maxVel * GM::aIVelMulti + distAcc * GM::maxVel;
        // A negative limit would turn the velocity round where it is capped below, so the goal
        // stops at 0.
        if (target < 0.0f)
            target = 0.0f;
    }
    sForce = Mathf::Lerp(sForce, cForce, dt);
    // The speed limit itself is eased: from 0 towards 20 at a step of 0.02 s it becomes 0.8, then
    // 1.568. The push follows at half that rate.
    sVel = Mathf::Lerp(sVel, target, 2.0f * dt);

    OrmelEngine::Rigidbody* rigidbody = brevix::NotNull(body);
    WheelSincronizeUnited* wheels = brevix::NotNull(_wheels);
    // This test comes before the control check, so a sliding kart glides on even while control is
    // disabled.
    if (_powerUpEffect != nullptr && brevix::NotNull(_powerUpEffect->descriptor)->drift < 0.1f)
    {
        // A sliding kart is not driven; it only keeps gliding along its motion.
        rigidbody->AddForce(rigidbody->get_velocity().get_normalized(), ForceMode::Acceleration);
    }
    else if (GM::get_controlEnabled())
        rigidbody->AddRelativeForce(Vector3{0.0f, 0.0f, 1.0f} * wheels->get_grounded() * sForce,
                                    ForceMode::Acceleration);

    Vector3 velocity = rigidbody->get_velocity();
    // Stores the speed before capping, so other readers may briefly see more than sVel.
    _velMag = velocity.get_magnitude();
    // Scales the whole vector, so the direction is kept and falling speed is limited too.
    if (_velMag > sVel)
        rigidbody->set_velocity(velocity.get_normalized() * sVel);
    // Measured against the kart's base stat rather than _maxVel, so changing _maxVel does not
    // shift this scale. The value can exceed 1.
    _velNormal = _velMag / (brevix::NotNull(properties)->speed * GM::maxVel);

    // Tests the throttle goal, not the eased push, so the brake begins closing at once on release
    // while sForce is still fading.
    if (cForce < 0.01f)
    {
        // Without throttle the brake closes 10 % a second of its gap to the full brake.
        float brake = wheels->get_Brake();
        // From the grid brake of 10000, a step of 0.02 s adds 180; from a released brake of 0 it
        // adds 200. The steps shrink as the gap does.
        wheels->set_Brake(brake + (kFullBrake - brake) * dt * 0.1f);
    }
}

// FixedUpdate only tightens the brake, so it is released here, at once, while the drive builds up
// gradually through sForce.
void Car::Accelerate()
{
    brevix::NotNull(_wheels)->set_Brake(0.0f);
    cForce = _force * GM::carForce;
}

void Car::SetTouch(bool touching)
{
    // The touch is remembered even before the start, so that StartRace can act on a wheel already
    // held.
    isTouchingWheel = touching;
    if (!touching)
        cForce = 0.0f;
    else if (started)
        Accelerate();
}

void Car::StartRace()
{
    // Puts the centre of mass at the body's own origin, so the shape of its colliders does not
    // decide how the kart tips.
    brevix::NotNull(body)->set_centerOfMass(Vector3{0.0f, 0.0f, 0.0f});
    started = true;
    // A player already touching the wheel drives off right away; one who is not starts at the next
    // SetTouch.
    if (isTouchingWheel || ai)
        Accelerate();
}

// Puts the kart at the given transform, facing its way and at rest. The eased push and speed limit
// are kept, so it picks up again without the slow build-up from the grid.
void Car::RepositionAt(OrmelEngine::Transform* t)
{
    OrmelEngine::Transform* self = get_transform();
    self->set_position(brevix::NotNull(t)->get_position());
    self->set_rotation(t->get_rotation());
    // Without this the kart would leave its new place with the old motion, possibly in the wrong
    // direction.
    brevix::NotNull(body)->set_velocity(Vector3{0.0f, 0.0f, 0.0f});
    Vector3 forward = t->get_forward();
    // Steering is given as a flat vector, so world z goes into y. A place facing (0, 0, 1) sends
    // (0, 1, 0), which Cam turns into a framing of (0.5, 1).
    Raise(GM::SetWheelRotation, Vector3{forward.x, forward.z, 0.0f});
}

void Car::DisqualifyCall()
{
    // Set before the minimap check, so a kart without a minimap marker is disqualified just the
    // same.
    _disqualified = true;
    if (!OrmelEngine::Object::op_Implicit(minimap))
        return;
    // Every other option is the kit's default.
    auto* pair = brevix::NewArray<brevix::Object*>(2);
    (*pair)[0] = brevix::Intern(u"a");
    (*pair)[1] = brevix::BoxValue(0.5f);
    // Fades the marker to half opacity instead of removing it, so the kart can still be seen on
    // the map.
    Tween::iTween::ColorTo(minimap->get_gameObject(), Tween::iTween::Hash(pair));
}

void Car::set_lap(int32_t value)
{
    // Stored before the event is raised, so a handler that reads the lap back gets the new one.
    // The event also fires for an unchanged value, and each time resets the AITarget following
    // this kart.
    _lap = value;
    Raise(newLap, value);
}

void Car::set_AI(bool value)
{
    ai = value;
    // AIPowerUpUsage listens here and enables or disables itself, so a switch of driver must go
    // through this setter and not write the field directly.
    Raise(SetAICallBack, value);
}

void ConservationOfAngularMomentum::Awake()
{
    Subscribe(GM::Start, StartRaceHandler(StaticClass(), this));
    // Disabled until the race starts; the subscribed handler still runs on a disabled component
    // and enables it again.
    set_enabled(false);
}

void ConservationOfAngularMomentum::StartRace()
{
    set_enabled(true);
}

void ConservationOfAngularMomentum::OnDestroy()
{
    Unsubscribe(GM::Start, StartRaceHandler(StaticClass(), this));
}

void ConservationOfAngularMomentum::FixedUpdate()
{
    OrmelEngine::Transform* self = get_transform();
    Vector3 angles = self->get_localEulerAngles();
    // Pitch and roll stay within 50 degrees either way of level.
    auto limit = [](float angle) { return angle >= 180.0f ? Mathf::Max(angle, 310.0f) : Mathf::Min(angle, 50.0f); };
    float x = limit(angles.x);
    float z = limit(angles.z);
    // Writes only when a limit applied, so a kart within bounds keeps its rotation exactly and
    // physics is left undisturbed. The heading passes through unchanged.
    if (x != angles.x || z != angles.z)
        self->set_localEulerAngles(Vector3{x, angles.y, z});
}

BREVIX_DEFINE_CLASS(Car, OrmelEngine::BrevixBehaviour, kGameImage, "", "Car", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = Car;
    d.AddField("ai", &Self::ai, kFieldPrivate);
    d.AddField("torqueLookForce", &Self::torqueLookForce);
    d.AddField("cVel", &Self::cVel, kFieldPrivate);
    d.AddField("cForce", &Self::cForce, kFieldPrivate);
    d.AddField("sVel", &Self::sVel, kFieldPrivate);
    d.AddField("sForce", &Self::sForce, kFieldPrivate);
    d.AddField("accelerationMag", &Self::accelerationMag);
    d.AddField("lastVelMag", &Self::lastVelMag, kFieldPrivate);
    // Start requires the wheels but accepts a missing turbo effect, so of the stored fields only
    // this one is mandatory.
    StoredField(d.AddField("_wheels", &Self::_wheels, kFieldPrivate));
    d.AddField("_lap", &Self::_lap, kFieldPrivate);
    d.AddField("newLap", &Self::newLap);
    d.AddField("distance", &Self::distance);
    d.AddField("distAcc", &Self::distAcc);
    StoredField(d.AddField("turboEffect", &Self::turboEffect, kFieldPrivate));
    d.AddField("turbosEffects", &Self::turbosEffects, kFieldPrivate);
    d.AddField("activateTurbo", &Self::activateTurbo);
    d.AddField("deactivateTurbo", &Self::deactivateTurbo);
    d.AddField("isTouchingWheel", &Self::isTouchingWheel, kFieldPrivate);
    d.AddField("started", &Self::started, kFieldPrivate);
    d.AddField("finishedRace", &Self::finishedRace);
    d.AddField("powerUp", &Self::powerUp, kFieldPrivate);
    d.AddField("onUsePowerUp", &Self::onUsePowerUp);
    d.AddField("properties", &Self::properties);
    d.AddField("minimap", &Self::minimap);
    d.AddField("anim", &Self::anim);
    d.AddField("animationController", &Self::animationController, kFieldPrivate);
    d.AddField("coinMultiplier", &Self::coinMultiplier, kFieldPrivate);
    d.AddField("trappedTime", &Self::trappedTime, kFieldPrivate);
    d.AddField("Disqualify", &Self::Disqualify);
    d.AddField("hardCollision", &Self::hardCollision);
    d.AddField("SetAICallBack", &Self::SetAICallBack);
    // Left out of serialization because Awake looks the body up again for every kart.
    d.AddField("body", &Self::body, kFieldPrivate | kFieldNotSerialized);
    d.AddField("health", &Self::_health, kFieldPrivate);
    d.AddField("healthChange", &Self::_healthChange, kFieldPrivate);
    d.AddField("maxVel", &Self::_maxVel, kFieldPrivate);
    d.AddField("force", &Self::_force, kFieldPrivate);
    d.AddField("turboVel", &Self::_turboVel, kFieldPrivate);
    d.AddField("turboForce", &Self::_turboForce, kFieldPrivate);
    d.AddField("velMag", &Self::_velMag, kFieldPrivate);
    d.AddField("velNormal", &Self::_velNormal, kFieldPrivate);
    d.AddField("currentNode", &Self::_currentNode, kFieldPrivate);
    d.AddField("turbos", &Self::_turbos, kFieldPrivate);
    d.AddField("aiTarget", &Self::_aiTarget, kFieldPrivate);
    d.AddField("pathIndex", &Self::_pathIndex, kFieldPrivate);
    d.AddField("powerUpEffect", &Self::_powerUpEffect, kFieldPrivate);
    d.AddField("powerUpTurbo", &Self::_powerUpTurbo, kFieldPrivate);
    d.AddField("disqualified", &Self::_disqualified, kFieldPrivate);
    d.AddField("primaryCoin", &Self::_primaryCoin, kFieldPrivate);
    d.AddField("secondaryCoin", &Self::_secondaryCoin, kFieldPrivate);
    d.AddField("gotSecondaryCoin", &Self::_gotSecondaryCoin, kFieldPrivate);
    d.AddField("changeSecondaryCoin", &Self::_changeSecondaryCoin, kFieldPrivate);
    d.AddField("inTurbo", &Self::_inTurbo, kFieldPrivate);
    d.AddField("removeEffect", &Self::_removeEffect, kFieldPrivate);
    d.AddField("removeEffectTurbo", &Self::_removeEffectTurbo, kFieldPrivate);

    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::FixedUpdate>("FixedUpdate", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::Accelerate>("Accelerate");
    d.AddMethod<&Self::SetTouch>("SetTouch", kMethodPublic, {"touching"});
    // Registered under the name StartRaceHandler passes; the other class's StartRace follows the
    // same rule.
    d.AddMethod<&Self::StartRace>("StartRace");
    d.AddMethod<&Self::RepositionAt>("RepositionAt", kMethodPublic, {"t"});
    d.AddMethod<&Self::DisqualifyCall>("DisqualifyCall");
    d.AddMethod<&Self::OnTriggerEnter>("OnTriggerEnter", kMethodPrivate, {"other"});
    d.AddMethod<&Self::OnCollisionEnter>("OnCollisionEnter", kMethodPrivate, {"collision"});
    d.AddMethod<&Self::AddPowerUpEffect>("AddPowerUpEffect", kMethodPublic, {"pue"});
    // Awake builds its two removal handlers from these names, so they must match the strings
    // there.
    d.AddMethod<&Self::RemoveEffect>("RemoveEffect");
    d.AddMethod<&Self::RemoveEffectTurbo>("RemoveEffectTurbo");
    d.AddMethod<&Self::ActivateTurboFunction>("ActivateTurboFunction");
    d.AddMethod<&Self::StopTurbo>("StopTurbo");
    d.AddMethod<&Self::UsePowerUp>("UsePowerUp");
    d.AddMethod<&Self::CreateAndUsepowerUp>("CreateAndUsepowerUp", kMethodPublic, {"powerUpIndex"});

    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_health>("get_health", kProperty);
    d.AddMethod<&Self::set_health>("set_health", kProperty, {"value"});
    d.AddMethod<&Self::get_healthChange>("get_healthChange", kProperty);
    d.AddMethod<&Self::set_healthChange>("set_healthChange", kProperty, {"value"});
    d.AddMethod<&Self::get_maxVel>("get_maxVel", kProperty);
    d.AddMethod<&Self::set_maxVel>("set_maxVel", kProperty, {"value"});
    d.AddMethod<&Self::get_force>("get_force", kProperty);
    d.AddMethod<&Self::set_force>("set_force", kProperty, {"value"});
    d.AddMethod<&Self::get_turboVel>("get_turboVel", kProperty);
    d.AddMethod<&Self::set_turboVel>("set_turboVel", kProperty, {"value"});
    d.AddMethod<&Self::get_turboForce>("get_turboForce", kProperty);
    d.AddMethod<&Self::set_turboForce>("set_turboForce", kProperty, {"value"});
    d.AddMethod<&Self::get_velMag>("get_velMag", kProperty);
    d.AddMethod<&Self::set_velMag>("set_velMag", kProperty, {"value"});
    d.AddMethod<&Self::get_velNormal>("get_velNormal", kProperty);
    d.AddMethod<&Self::set_velNormal>("set_velNormal", kProperty, {"value"});
    d.AddMethod<&Self::get_currentNode>("get_currentNode", kProperty);
    d.AddMethod<&Self::set_currentNode>("set_currentNode", kProperty, {"value"});
    d.AddMethod<&Self::get_turbos>("get_turbos", kProperty);
    d.AddMethod<&Self::set_turbos>("set_turbos", kProperty, {"value"});
    d.AddMethod<&Self::get_aiTarget>("get_aiTarget", kProperty);
    d.AddMethod<&Self::set_aiTarget>("set_aiTarget", kProperty, {"value"});
    d.AddMethod<&Self::get_pathIndex>("get_pathIndex", kProperty);
    d.AddMethod<&Self::set_pathIndex>("set_pathIndex", kProperty, {"value"});
    d.AddMethod<&Self::get_powerUpEffect>("get_powerUpEffect", kProperty);
    d.AddMethod<&Self::set_powerUpEffect>("set_powerUpEffect", kProperty, {"value"});
    d.AddMethod<&Self::get_powerUpTurbo>("get_powerUpTurbo", kProperty);
    d.AddMethod<&Self::set_powerUpTurbo>("set_powerUpTurbo", kProperty, {"value"});
    d.AddMethod<&Self::get_disqualified>("get_disqualified", kProperty);
    d.AddMethod<&Self::set_disqualified>("set_disqualified", kProperty, {"value"});
    d.AddMethod<&Self::get_primaryCoin>("get_primaryCoin", kProperty);
    d.AddMethod<&Self::set_primaryCoin>("set_primaryCoin", kProperty, {"value"});
    d.AddMethod<&Self::get_secondaryCoin>("get_secondaryCoin", kProperty);
    d.AddMethod<&Self::set_secondaryCoin>("set_secondaryCoin", kProperty, {"value"});
    d.AddMethod<&Self::get_inTurbo>("get_inTurbo", kProperty);
    d.AddMethod<&Self::set_inTurbo>("set_inTurbo", kProperty, {"value"});
    d.AddMethod<&Self::get_lap>("get_lap", kProperty);
    // Changing a lap or driver through the property raises its event; the backing fields are
    // registered as private.
    d.AddMethod<&Self::set_lap>("set_lap", kProperty, {"value"});
    d.AddMethod<&Self::get_AI>("get_AI", kProperty);
    d.AddMethod<&Self::set_AI>("set_AI", kProperty, {"value"});
    d.AddMethod<&Self::get_wheels>("get_wheels", kProperty);
    d.AddMethod<&Self::get_HavePowerUp>("get_HavePowerUp", kProperty);
    d.AddMethod<&Self::get_PowerUpDirection>("get_PowerUpDirection", kProperty);
}

BREVIX_DEFINE_CLASS(ConservationOfAngularMomentum, OrmelEngine::BrevixBehaviour, kGameImage, "",
                    "ConservationOfAngularMomentum", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&ConservationOfAngularMomentum::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&ConservationOfAngularMomentum::StartRace>("StartRace");
    d.AddMethod<&ConservationOfAngularMomentum::OnDestroy>("OnDestroy", kMethodPrivate);
    // The engine calls this each physics step only while the component is enabled, so no tilt is
    // corrected before the start.
    d.AddMethod<&ConservationOfAngularMomentum::FixedUpdate>("FixedUpdate", kMethodPrivate);
}
} // namespace Game
