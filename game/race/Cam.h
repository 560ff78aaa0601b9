#pragma once
// The race camera. `Cam` is a rig that never turns with the kart: it looks along world +z,
// tilted down, and follows the player's kart at a distance that grows with its speed, from one
// of three distance sets (close, normal, far) that camera zones switch and a turbo stretches.
// The steering wheel shifts the framing: the kart's image moves inside a screen rectangle
// opposite to where the player steers. Before the race the rig is parked at its start pose,
// which the opening reads, and it follows only once the start animation has ended. `Shake`
// punches the camera out and back.
//
// `CarCamBehind` is a simpler chase camera behind the kart along its direction of travel that
// widens its field of view with speed.
#include <cstdint>

#include "game/race/RaceTypes.h"
#include "scriptapi/Core/LayerMask.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Physics/Physics.h"

namespace Game
{
struct Car;

// One distance set.
struct FarCamConfig : brevix::Object
{
    // The distance at standstill and at top speed, and the downward tilt in degrees.
    float minDist;
    float maxDist;
    float angle;
    // The distances a turbo stretched, to restore.
    float backMinDist;
    float backMaxDist;

    void ctor();
    static FarCamConfig* Create();
    // Both distances × 1.4, the ones they had kept to restore.
    void EnterTurbo();
    void BackToNormal();
    // Each of the distances and the tilt a share t (held within 0 to 1) of the way to `to`'s.
    void Lerp(FarCamConfig* to, float t);
    // Takes `to`'s distances and tilt.
    void Equals(FarCamConfig* to);
    BREVIX_CLASS(FarCamConfig)
};

// The speed factor the camera follows.
struct GetVelSpeed : brevix::DelegateOf<float()>
{
    BREVIX_CLASS(GetVelSpeed)
};

struct Cam : OrmelEngine::BrevixBehaviour
{
    FarCamConfig* camNormal;
    FarCamConfig* camFar;
    FarCamConfig* camClose;
    // Maps screen points into the world; the object that shakes.
    OrmelEngine::Camera* cam;
    Car* target;
    OrmelEngine::Transform* tTrans;
    // One of the three sets, and a copy that follows it smoothly.
    FarCamConfig* curConf;
    FarCamConfig* smoothConf;
    // The framing the steering asks for, components within 0 to 1, and smoothed.
    OrmelEngine::Vector3 direction;
    OrmelEngine::Vector3 smoothDirection;
    // The framing rectangle's corners in pixels, z the depth of the mapping; and smoothed.
    OrmelEngine::Vector3 minScreenPos;
    OrmelEngine::Vector3 maxScreenPos;
    OrmelEngine::Vector3 sMinScreenPos;
    OrmelEngine::Vector3 sMaxScreenPos;
    float sDist;
    GetVelSpeed* velSpeed;
    OrmelEngine::Vector3 _startPos;
    OrmelEngine::Quaternion _lookStart;

    void ctor();
    void Awake();
    void Start();
    void Update();
    void OnDestroy();

    void SetWheelRotation(OrmelEngine::Vector3 dir);
    // A value outside the three zooms changes nothing.
    void ChangeZoom(Zoom zoom);
    void StartRace();
    // The kart's speed against its top speed.
    float GetCarSpeed();
    // The speed factor before the race.
    float NoSpeed() { return 0.0f; }
    void EnterTurbo();
    void DeactivateTurbo();
    void OnEndStartAnimation();
    // Punches the camera out by `amount` in a random direction; it settles back on its rest
    // position within `time` seconds.
    void Shake(float amount, float time);

    void OnSetMinimalNormal(float value);
    void OnSetMaximalNormal(float value);
    void OnSetAngleNormal(float value);
    void OnSetMinimalClose(float value);
    void OnSetMaximalClose(float value);
    void OnSetAngleClose(float value);
    void OnSetMinimalFar(float value);
    void OnSetMaximalFar(float value);
    void OnSetAngleFar(float value);

    OrmelEngine::Vector3 get_startPos() { return _startPos; }
    OrmelEngine::Quaternion get_lookStart() { return _lookStart; }

    // One framing step: the set follows by `confShare`, the distance comes from the speed factor,
    // and the distance, rectangle and steering framing follow by `share`.
    void Frame(float confShare, float speed, float share);
    BREVIX_CLASS(Cam)
};

struct CarCamBehind : OrmelEngine::BrevixBehaviour
{
    float height;
    float velocityDamping;
    // The least speed factor: at its default 3 the view is always at its widest.
    float distance;
    OrmelEngine::LayerMask ignoreLayers;
    OrmelEngine::Transform* target;
    OrmelEngine::LayerMask raycastLayers;
    OrmelEngine::RaycastHit hit;
    OrmelEngine::Vector3 prevVelocity;
    OrmelEngine::Vector3 currentVelocity;
    OrmelEngine::Vector3 newPosition;

    void ctor();
    void Start();
    void FixedUpdate();
    void LateUpdate();
    BREVIX_CLASS(CarCamBehind)
};
} // namespace Game
