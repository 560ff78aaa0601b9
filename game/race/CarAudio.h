#pragma once
// The sound of a kart and where the race is heard from. `CarAudio` drives the engine loop
// (volume and pitch by the kart's normalised speed through authored curves), the coasting loop
// (its own volume curve) and the two one-shots of a press on the steering wheel; the engine
// fades out when the race ends. `ListennerSetup` hangs the listening point under the camera rig
// during the opening and on the player's kart once it is over.
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/AnimationCurve.h"

namespace Game
{
struct Car;

struct CarAudio : OrmelEngine::BrevixBehaviour
{
    // How often the loops follow the speed, seconds.
    static constexpr float kCalculateInterval = 0.1f;
    // How long the engine takes to fade out at the end of the race.
    static constexpr float kFadeOutTime = 1.0f;

    OrmelEngine::AudioSource* motor;
    OrmelEngine::AnimationCurve* motorCurve;
    OrmelEngine::AnimationCurve* motorPitch;
    OrmelEngine::AudioSource* desc;
    OrmelEngine::AnimationCurve* desacelerationCurve;
    OrmelEngine::AudioSource* acc;
    OrmelEngine::AudioSource* dacc;
    Car* car;

    void Awake();
    // A coroutine: the loops start at the end of the kart's first frame.
    brevix::Enumerator Start();
    void OnDestroy();
    void Calculate();
    void StartRace();
    void EndRace();
    // A touch beginning on the steering wheel (true) of the player's kart.
    void AddDeacc(bool accelerate);
    void SetMotorVolume(float volume);
    BREVIX_CLASS(CarAudio)
};

struct ListennerSetup : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* gameCam;

    void Awake();
    void EndStartAnimation();
    void OnDestroy();
    BREVIX_CLASS(ListennerSetup)
};
} // namespace Game
