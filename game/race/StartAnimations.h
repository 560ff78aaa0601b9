#pragma once
// The race's music: the start music with its sound effect from the end of the first frame, the
// circuit's music (resource "Music/" + the circuit's music) from GM.Start, and the results music
// from GM.EndRace, each change a one-second fade out of the old and into the new.
//
// `FinishAnimation` takes the race camera over once the player's kart has finished: from the
// nearest of its viewpoints (its children) within `radius` of the kart, or else from a point
// beside the kart that the camera closes in on over two seconds.
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
// A fade of an audio source's volume; at its end a fade out stops the source.
struct VolumeFade : brevix::Object
{
    OrmelEngine::AudioSource* source;

    // The source's volume goes from `from` to `to` over `seconds`; the tween belongs to the
    // source's game object. Stops the source at the end when `stopAtEnd`.
    static void Start(OrmelEngine::AudioSource* source, float from, float to, float seconds, bool stopAtEnd);
    void SetVolume(float volume);
    void StopSource();
    BREVIX_CLASS(VolumeFade)
};

struct StartAnimations : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::AudioSource* audioEffectStart;
    OrmelEngine::AudioSource* musicStart;
    OrmelEngine::AudioSource* musicGame;
    OrmelEngine::AudioSource* musicScore;

    void Awake();
    brevix::Enumerator Start();
    // GM.Start: the start music and effect fade out, the race music in.
    void StartRace();
    // GM.EndRace: the race music fades out, the results music in.
    void EndRace();
    void OnDestroy();
    BREVIX_CLASS(StartAnimations)
};

struct FinishAnimation : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* gameCamera;
    float radius;
    // How far the camera has closed in on its point beside the kart; 0.5 a second.
    float index;

    void Start();
    void LateUpdate();
    // GM.EndRace: the component runs from now on.
    void Enable();
    BREVIX_CLASS(FinishAnimation)
};
} // namespace Game
