#pragma once
// The driver's animations and the kart's start animation. `PlayerAnimation` picks the driver's
// clip on the kart's legacy animation component from the steering angle, the kart's speed and
// its race position: leaning into turns, a turbo pose, impacts and a daze, a gesture at the
// start and a celebration a little after a gained place. Each pose is entered once; impacts,
// the daze and the celebration freeze the choice for a while. `VehicleStartAnimation` rocks a
// kart on the grid by moving its centre of mass until the race starts.
#include <cstdint>

#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct Car;
struct TorqueLook;

struct PlayerAnimation : OrmelEngine::BrevixBehaviour
{
    enum class State : int32_t
    {
        left = 0,
        right = 1,
        front = 2,
        turbo = 3,
        damage = 4
    };

    // Beyond this smoothed angle, degrees either way, the driver leans into the turn.
    static constexpr float kTurnAngle = 7.5f;
    // A gained place is celebrated this long after, and only this long after the start.
    static constexpr float kBeatDelay = 0.75f;
    static constexpr float kBeatAfterStart = 10.0f;

    Car* car;
    TorqueLook* look;
    OrmelEngine::Animation* anim;
    State state;
    // Looked up from `anim`: whether the driver has these clips.
    OrmelEngine::AnimationClip* aright;
    OrmelEngine::AnimationClip* aleft;
    OrmelEngine::AnimationClip* turbo;
    // The steering angle smoothed for the animation.
    float angle;
    // While positive the pose stays as it is.
    float dTime;
    float startTime;
    int32_t oldPos;

    void Awake();
    void Start();
    void OnStart();
    void Update();
    void OnDestroy();
    // A hit at the world point: front and back, right or left (straight from the side counts as
    // left).
    void CollisionPosition(OrmelEngine::Vector3 collisionPoint);
    // An effect that dazes the driver for the time.
    void Damage(float damageTime);
    void BeatAnim();

    // Cross-fades to the clip when the driver has it; answers whether it did.
    bool Play(const char16_t* clip);
    // `anim` from the kart when not set, and the three clips looked up; false without one.
    bool FindAnimation();
    BREVIX_CLASS(PlayerAnimation)
};

struct VehicleStartAnimation : OrmelEngine::BrevixBehaviour
{
    // Toward the rear fast, toward the front slowly.
    static constexpr float kRearSpeed = 10.0f;
    static constexpr float kFrontSpeed = 2.0f;

    OrmelEngine::Vector3 center;
    float speed;

    void Awake();
    // A coroutine that swaps the target centre of mass every 0.4 to 1 s.
    brevix::Enumerator Start();
    void Update();
    void StartTrack();
    void OnDestroy();
    BREVIX_CLASS(VehicleStartAnimation)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::PlayerAnimation::State)
