#pragma once
// The steering of every kart: `TorqueLook` keeps a desired heading in the ground plane and turns
// the kart's rigid body toward it with a yaw torque from a proportional controller, once a
// physics step. The player's heading comes from the steering wheel, pulled toward the racing
// line more the faster the kart goes; a computer kart heads for its target point, pushed away
// from karts close by. It publishes the signed steering angle the driver and the wheels follow.
//
// Beside it: `SyncronizeRotation` turns a front wheel or a steering column with that angle,
// `Reposition` drives the game's touch table once a frame, `NaturalOrientation` answers the
// device's natural orientation, and `AnriRoll` has no behaviour.
#include <cstdint>

#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
struct AITarget;
struct Car;
struct WheelSincronize;

// A controller of a vector error; with integral and derivative gains of 0, as everywhere in the
// game, a proportional one that still keeps its running sum and last error.
struct VectorPid : brevix::Object
{
    float pFactor;
    float iFactor;
    float dFactor;
    OrmelEngine::Vector3 integral;
    OrmelEngine::Vector3 lastError;

    void ctor(float pFactor, float iFactor, float dFactor);
    static VectorPid* Create(float pFactor, float iFactor, float dFactor);
    OrmelEngine::Vector3 Update(OrmelEngine::Vector3 currentError, float timeFrame);
    BREVIX_CLASS(VectorPid)
};

struct TorqueLook : OrmelEngine::BrevixBehaviour
{
    // The steering angle is published within this many degrees either way.
    static constexpr float kMaxAngle = 40.0f;
    // Karts nearer than this push a computer kart off its line.
    static constexpr float kSeparationDistance = 5.0f;

    VectorPid* headingController;
    // The heading of the last physics step, world space, not normalised.
    OrmelEngine::Vector3 direction;
    // The steering wheel's heading; y is 0.
    OrmelEngine::Vector3 backDir;
    // 0.01 until the race starts, then the kart's torqueLookForce.
    float force;
    Car* car;
    AITarget* aiTarget;
    float _angle;

    void ctor();
    void Awake();
    void Start();
    void FixedUpdate();
    void OnDestroy();

    void StartRunning();
    // A computer kart leaves the steering wheel's and the camera's events and steers harder; the
    // player's kart joins them. Each switch starts a fresh controller.
    void SetAI(bool ai);
    // The wheel's heading in the race camera's screen plane: its x is world x, its y world z.
    void SetWheelRotation(OrmelEngine::Vector3 dir);
    // Camera 0 steers; any other switches the steering off.
    void SetCamera(int32_t camIndex);
    // Degrees, -40 to 40, positive to the right.
    float get_angle() { return _angle; }
    BREVIX_CLASS(TorqueLook)
};

// Turns a wheel (through its WheelSincronize, while its collider touches the ground) or rolls a
// steering column with the steering angle.
struct SyncronizeRotation : OrmelEngine::BrevixBehaviour
{
    TorqueLook* look;
    float oRot;
    WheelSincronize* ws;

    void Start();
    void Update();
    BREVIX_CLASS(SyncronizeRotation)
};

struct NaturalOrientation : OrmelEngine::BrevixBehaviour
{
    static constexpr int32_t ORIENTATION_UNDEFINED = 0;
    static constexpr int32_t ORIENTATION_PORTRAIT = 1;
    static constexpr int32_t ORIENTATION_LANDSCAPE = 2;
    static constexpr int32_t ROTATION_0 = 0;
    static constexpr int32_t ROTATION_90 = 1;
    static constexpr int32_t ROTATION_180 = 2;
    static constexpr int32_t ROTATION_270 = 3;

    enum class TypeOrientation : int32_t
    {
        LANDSCAPE = 0,
        PORTRAIT = 1
    };

    // The first iPads, the fourth and the first mini, and iPads of no known generation, lie in
    // landscape; every other device stands in portrait.
    static TypeOrientation GetDeviceDefaultOrientation();
    BREVIX_CLASS(NaturalOrientation)
};

// Drives the game's touch table once a frame in races, so that the race's buttons see the
// touches of the frame.
struct Reposition : OrmelEngine::BrevixBehaviour
{
    void Start() {}
    void Update();
    BREVIX_CLASS(Reposition)
};

// A component scenes carry that does nothing.
struct AnriRoll : OrmelEngine::BrevixBehaviour
{
    BREVIX_CLASS(AnriRoll)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::NaturalOrientation::TypeOrientation)
