#pragma once
// A kart's wheels: eight times a second the wheel colliders are probed for ground contact,
// the visible wheels are given the height they must reach, sliding wheels lay skid marks and
// the surface particles follow the ground under the last wheel; every frame the visible wheels
// move towards their heights and spin. It also reports the fraction of wheels on the ground,
// brakes every wheel at once and sprays rocks in rock zones.
#include <cstdint>

#include "game/race/RaceTypes.h"
#include "scriptapi/Particles/ParticleSystem.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
struct Skidmark;

// One wheel: its collider, its visible wheel and its skid mark.
struct Wheel : brevix::Object
{
    OrmelEngine::WheelCollider* collider;
    OrmelEngine::Transform* gameObject;
    float slipSize;
    OrmelEngine::Vector3 lastSlipPos;
    // The skid mark following the wheel, or none.
    Skidmark* tire;
    // From the visible wheel's centre to its contact point.
    OrmelEngine::Vector3 skidmarkDist;
    float destY;
    float initY;

    void ctor();
    BREVIX_CLASS(Wheel)
};

struct WheelSincronizeUnited : OrmelEngine::BrevixBehaviour
{
    // Seconds between two ground probes, and the offset of each kart's schedule after the
    // previous one's.
    static constexpr float kProbeInterval = 0.12f;
    static constexpr float kProbeStagger = 0.015f;

    brevix::Array<Wheel*>* wheels;
    OrmelEngine::GameObject* slipObject;
    float slipDist;
    RocksChange* rocksChange;
    OrmelEngine::WheelHit hit;
    OrmelEngine::Vector3 lastPosition;
    OrmelEngine::ParticleSystem* effectAsphalt;
    OrmelEngine::ParticleSystem* effectDirt;
    OrmelEngine::ParticleSystem* effectWood;
    OrmelEngine::ParticleSystem* effectWater;
    float asphaltEmissionRate;
    float dirtEmissionRate;
    float woodEmissionRate;
    float waterEmissionRate;
    OrmelEngine::ParticleSystem* activeEffect;
    OrmelEngine::ParticleSystem* rocks;
    float rotation;
    float _grounded;
    float _steerAngle;
    // The start of the next kart's probe schedule; the race state sets it back to 0 for each
    // race.
    static float startTime;

    void ctor();
    void Start();
    void Update();
    void OnTriggerEnter(OrmelEngine::Collider* other);
    void OnTriggerExit(OrmelEngine::Collider* other);
    void Calculate();

    // The fraction of wheels on the ground at the last probe.
    float get_grounded() { return _grounded; }
    float get_steerAngle() { return _steerAngle; }
    void set_steerAngle(float value) { _steerAngle = value; }
    // The first wheel's brake torque; setting brakes every wheel.
    float get_Brake();
    void set_Brake(float value);
    BREVIX_CLASS(WheelSincronizeUnited)
};
} // namespace Game
