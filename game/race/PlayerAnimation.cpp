/*
 * Chooses the driver's clips during the race and rocks karts before it. `PlayerAnimation` turns
 * itself off in `Start` and on again when `GM::Start` fires. Its `Update` then goes through race
 * position, freeze time, turbo speed and steering in that order, and an earlier step can return
 * before the later ones. `state` remembers the last pose entered so that a clip is not faded in
 * anew each frame, while `CollisionPosition` and `Damage` cut in by setting `state` and `dTime`.
 * `VehicleStartAnimation` has a coroutine that sets a target which its `Update` eases toward, and
 * it destroys itself on the same event.
 */
#include "game/race/PlayerAnimation.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/TorqueLook.h"
#include "game/race/VehicleManager.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
using OrmelEngine::Mathf;
using OrmelEngine::Time;
using OrmelEngine::Vector3;
using State = PlayerAnimation::State;

namespace
{
// Subscribing and unsubscribing both build their handler here, so that both name the same target
// and method.
brevix::Action* OnStartHandler(PlayerAnimation* self)
{
    return Handler<brevix::Action>(PlayerAnimation::StaticClass(), self, "OnStart", 0);
}

brevix::Action* StartTrackHandler(VehicleStartAnimation* self)
{
    return Handler<brevix::Action>(VehicleStartAnimation::StaticClass(), self, "StartTrack", 0);
}

// `Invoke`, `IsInvoking` and `CancelInvoke` find the method by this name, so it must match the one
// registered for `BeatAnim` below.
brevix::String* BeatName()
{
    return brevix::Intern(u"BeatAnim");
}
} // namespace

void PlayerAnimation::Awake()
{
    car = GetComponent<Car>();
    look = GetComponent<TorqueLook>();
    state = State::front;
    Subscribe(GM::Start, OnStartHandler(this));
}

void PlayerAnimation::Start()
{
    // The driver waits for the race.
    set_enabled(false);
    if (!FindAnimation())
        return;
    // The clip runs on the animation component, so it plays on while this script is disabled.
    Play(u"Start_Race");
}

// Runs again at each `Update`, so an `anim` the car gets later is still picked up. A clip the
// driver lacks leaves its pointer null, and `Update` then skips that pose.
bool PlayerAnimation::FindAnimation()
{
    if (!OrmelEngine::Object::op_Implicit(anim))
        anim = brevix::NotNull(car)->anim;
    if (!OrmelEngine::Object::op_Implicit(anim))
        return false;
    aright = anim->GetClip(brevix::Intern(u"Right_Turn"));
    aleft = anim->GetClip(brevix::Intern(u"Left_Turn"));
    turbo = anim->GetClip(brevix::Intern(u"Turbo"));
    return true;
}

// Checks `anim` itself because impacts and dazes can arrive without `FindAnimation` having found
// one. Callers here ignore the answer and set `state` either way.
bool PlayerAnimation::Play(const char16_t* clip)
{
    brevix::String* name = brevix::Intern(clip);
    if (!OrmelEngine::Object::op_Implicit(anim) || !OrmelEngine::Object::op_Implicit(anim->GetClip(name)))
        return false;
    anim->CrossFade(name);
    return true;
}

void PlayerAnimation::OnStart()
{
    Unsubscribe(GM::Start, OnStartHandler(this));
    startTime = Time::get_time();
    set_enabled(true);
    // Taken at the start so that the first `Update` compares with a real place and not with the
    // field's initial value.
    oldPos = GM::GetPosition(car);
}

void PlayerAnimation::Update()
{
    if (!FindAnimation())
        return;
    int32_t pos = GM::GetPosition(car);
    if (Time::get_time() - startTime > kBeatAfterStart)
    {
        // A lower number is a better place. Going from 4 to 3 schedules the gesture once; falling
        // back to 4 before it plays cancels it.
        if (pos < oldPos)
        {
            oldPos = pos;
            if (!IsInvoking(BeatName()))
                Invoke(BeatName(), kBeatDelay);
        }
        if (pos > oldPos && IsInvoking(BeatName()))
            CancelInvoke(BeatName());
    }
    // Also followed during the first 10 s, so a place gained then is not celebrated once that time
    // is over.
    oldPos = pos;

    // Only the pose choice waits; the race position above is still followed, and `angle` keeps its
    // last value.
    if (dTime > 0.0f)
    {
        dTime -= Time::get_deltaTime();
        return;
    }
    // At turbo speed the turning poses wait.
    Car* kart = brevix::NotNull(car);
    // The speed is cut to a whole number first. With `speed * GM::maxVel` at 50 the limit is 52.5:
    // 52.9 becomes 52 and stays under it, 53 passes.
    if (std::trunc(kart->get_velMag()) > brevix::NotNull(kart->properties)->speed * GM::maxVel * 1.05f)
    {
        // `damage` is not among these states: after an impact the turbo pose is entered only once
        // the steering code below has moved on to another pose.
        if ((state == State::left || state == State::right || state == State::front) &&
            OrmelEngine::Object::op_Implicit(turbo))
        {
            Play(u"Turbo");
            state = State::turbo;
        }
        return;
    }
    // Covers a share of the remaining gap each frame: at 0.02 s that is 4%, so from 0 toward 20
    // the first step is 0.8. Short steering twitches therefore do not flip the pose.
    angle = Mathf::Lerp(angle, brevix::NotNull(look)->get_angle(), Time::get_deltaTime() * 2.0f);
    if (angle > kTurnAngle)
    {
        if (state != State::right && OrmelEngine::Object::op_Implicit(aright))
        {
            Play(u"Right_Turn");
            state = State::right;
        }
    }
    else if (angle < -kTurnAngle)
    {
        if (state != State::left && OrmelEngine::Object::op_Implicit(aleft))
        {
            Play(u"Left_Turn");
            state = State::left;
        }
    }
    else if (angle > -kTurnAngle && angle < kTurnAngle && OrmelEngine::Object::op_Implicit(aright))
    {
        // Back to the front pose: out of a turn by its way back, then idle.
        switch (state)
        {
        // `CompleteOthers` holds Idle back until the other clips have ended, so the way back is
        // seen whole.
        case State::left:
            Play(u"Left_Turn_B");
            anim->PlayQueued(brevix::Intern(u"Idle"), OrmelEngine::QueueMode::CompleteOthers);
            state = State::front;
            break;
        case State::right:
            Play(u"Right_Turn_B");
            anim->PlayQueued(brevix::Intern(u"Idle"), OrmelEngine::QueueMode::CompleteOthers);
            state = State::front;
            break;
        // These poses have no way-back clip here, so Idle is faded in directly.
        case State::turbo:
        case State::damage:
            Play(u"Idle");
            state = State::front;
            break;
        case State::front:
            break;
        }
    }
}

void PlayerAnimation::BeatAnim()
{
    Play(u"Beat");
    // `state` is left alone, so after this second the choice goes on from the pose held before the
    // gesture.
    dTime = 1.0f;
}

void PlayerAnimation::CollisionPosition(Vector3 collisionPoint)
{
    dTime = 1.0f;
    // In the kart's own space z runs along it and x to its right, and the larger of the two
    // decides. A local direction of (0.6, 0, -0.8) plays the front impact although it comes from
    // behind; (-0.8, 0, 0.6) plays the left one.
    Vector3 q = get_transform()->InverseTransformPoint(collisionPoint).get_normalized();
    if (std::fabs(q.z) > std::fabs(q.x))
        Play(u"Front_Impact");
    else if (q.x > 0.0f)
        Play(u"Right_Impact");
    else
        Play(u"Left_Impact");
    state = State::damage;
}

void PlayerAnimation::Damage(float damageTime)
{
    // Replaces the time left and does not add to it, as an impact does: a hit 0.5 s into a 3 s
    // daze leaves 1 s.
    dTime = damageTime;
    Play(u"Dazed_Attack");
    state = State::damage;
}

// Matters for a kart destroyed before the start, which `GM::Start` would otherwise still call;
// after `OnStart` the handler is already off.
void PlayerAnimation::OnDestroy()
{
    Unsubscribe(GM::Start, OnStartHandler(this));
}

void VehicleStartAnimation::Awake()
{
    Subscribe(GM::Start, StartTrackHandler(this));
}

// No script frame is pushed here: a coroutine's body is left at each yield.
brevix::Enumerator VehicleStartAnimation::Start()
{
    // Has no end of its own: `StartTrack` stops it.
    for (;;)
    {
        center = Vector3{0.0f, 0.0f, -0.08f};
        speed = kRearSpeed;
        OrmelEngine::WaitForSeconds* rear = OrmelEngine::NewWaitForSeconds(OrmelEngine::Random::Range(0.4f, 1.0f));
        co_yield rear;
        center = Vector3{0.0f, 0.0f, 0.04f};
        speed = kFrontSpeed;
        OrmelEngine::WaitForSeconds* front = OrmelEngine::NewWaitForSeconds(OrmelEngine::Random::Range(0.4f, 1.0f));
        co_yield front;
    }
}

void VehicleStartAnimation::Update()
{
    OrmelEngine::Rigidbody* body = brevix::NotNull(GetComponent<OrmelEngine::Rigidbody>());
    // The step is a share of the gap. At 0.02 s a frame, `kRearSpeed` covers 20% of it, so from
    // 0.04 toward -0.08 the first step lands at 0.016; `kFrontSpeed` covers only 4%.
    body->set_centerOfMass(Vector3::Lerp(body->get_centerOfMass(), center, Time::get_deltaTime() * speed));
}

void VehicleStartAnimation::StartTrack()
{
    StopAllCoroutines();
    // Removes this component only, not the kart. The handler is taken off in `OnDestroy`, which
    // this leads to.
    OrmelEngine::Object::Destroy(this);
}

void VehicleStartAnimation::OnDestroy()
{
    Unsubscribe(GM::Start, StartTrackHandler(this));
}

BREVIX_DEFINE_CLASS(PlayerAnimation, OrmelEngine::BrevixBehaviour, kGameImage, "", "PlayerAnimation",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PlayerAnimation;
    // The engine adds these components along with the script, which is why `Awake` can fetch them
    // without a check.
    d.AddAttribute(CustomAttribute{OrmelEngine::RequireComponent::StaticClass(),
                                   {},
                                   {},
                                   {Car::StaticClass(), OrmelEngine::Rigidbody::StaticClass(), TorqueLook::StaticClass()}});
    d.AddField("car", &Self::car, kFieldPrivate);
    d.AddField("look", &Self::look, kFieldPrivate);
    d.AddField("anim", &Self::anim);
    d.AddField("state", &Self::state, kFieldPrivate);
    d.AddField("aright", &Self::aright, kFieldPrivate);
    d.AddField("aleft", &Self::aleft, kFieldPrivate);
    d.AddField("turbo", &Self::turbo, kFieldPrivate);
    d.AddField("angle", &Self::angle, kFieldPrivate);
    d.AddField("dTime", &Self::dTime, kFieldPrivate);
    d.AddField("startTime", &Self::startTime, kFieldPrivate);
    d.AddField("oldPos", &Self::oldPos, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    // Looked up by this name when the start handler is built, so a renamed method must change in
    // both places; the same goes for `StartTrack` below.
    d.AddMethod<&Self::OnStart>("OnStart");
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::CollisionPosition>("CollisionPosition", kMethodPublic, {"collisionPoint"});
    d.AddMethod<&Self::Damage>("Damage", kMethodPublic, {"damageTime"});
    d.AddMethod<&Self::BeatAnim>("BeatAnim");
}

BREVIX_DEFINE_CLASS(VehicleStartAnimation, OrmelEngine::BrevixBehaviour, kGameImage, "", "VehicleStartAnimation",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = VehicleStartAnimation;
    d.AddField("center", &Self::center, kFieldPrivate);
    d.AddField("speed", &Self::speed, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::StartTrack>("StartTrack");
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::PlayerAnimation::State, Game::kGameImage, "", "State")
{
    BREVIX_ENUM_VALUE(Game::PlayerAnimation::State, left);
    BREVIX_ENUM_VALUE(Game::PlayerAnimation::State, right);
    BREVIX_ENUM_VALUE(Game::PlayerAnimation::State, front);
    BREVIX_ENUM_VALUE(Game::PlayerAnimation::State, turbo);
    BREVIX_ENUM_VALUE(Game::PlayerAnimation::State, damage);
}
