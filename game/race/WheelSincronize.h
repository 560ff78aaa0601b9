#pragma once
// The older per-wheel form of the wheels: one component per visible wheel probes its own wheel
// collider ten times a second, lays its own skid marks with a skid sound, works legacy particle
// emitters by the ground under it and moves and spins its visible wheel every frame; and the
// rolling sound of a wheel while it touches the ground.
#include <cstdint>

#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Particles/ParticleEmitter.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
struct Skidmark;

struct WheelSincronize : OrmelEngine::BrevixBehaviour
{
    static constexpr float kProbeInterval = 0.1f;

    OrmelEngine::WheelCollider* CorrespondingCollider;
    OrmelEngine::GameObject* SlipPrefab;
    // Spin angle of the visible wheel, degrees.
    float rotationValue;
    float slipDist;
    float slipSize;
    OrmelEngine::WheelHit hit;
    // The copies this wheel works, and the prefabs' own emitters whose energies are the base.
    OrmelEngine::ParticleEmitter* effectAsphalt;
    OrmelEngine::ParticleEmitter* effectDirt;
    OrmelEngine::ParticleEmitter* effectWood;
    OrmelEngine::ParticleEmitter* effectWater;
    OrmelEngine::ParticleEmitter* oEffectAsphalt;
    OrmelEngine::ParticleEmitter* oEffectDirt;
    OrmelEngine::ParticleEmitter* oEffectWood;
    OrmelEngine::ParticleEmitter* oEffectWater;
    OrmelEngine::ParticleEmitter* activeEffect;
    OrmelEngine::Transform* thisTransform;
    OrmelEngine::Vector3 lastPosition;
    OrmelEngine::Vector3 lastSlipPos;
    OrmelEngine::Vector3 skidmarkDist;
    Skidmark* tire;
    float initY;
    float destY;
    // The share of the way to the probed height each frame moves, and the frames since the
    // probe.
    float pass;
    int32_t passCount;
    bool _isGrounded;
    float _steerAngle;

    void ctor();
    void Awake();
    void Start();
    void LateUpdate();
    void CalculatePos();
    bool get_isGrounded() { return _isGrounded; }
    float get_steerAngle() { return _steerAngle; }
    void set_steerAngle(float value) { _steerAngle = value; }
    BREVIX_CLASS(WheelSincronize)
};

// Plays its wheel's rolling sound while the wheel touches the ground, and pauses it in the air.
struct WheelGroundSound : OrmelEngine::BrevixBehaviour
{
    WheelSincronize* wheel;
    OrmelEngine::AudioSource* source;

    void Awake();
    void Update();
    BREVIX_CLASS(WheelGroundSound)
};
} // namespace Game
