#pragma once
// The race's factor over the effects volume (docs/GAME_FRAMEWORK.md, with the two volumes in
// SoundEffectsStatic.h): 0 until the race's gameplay manager sets it when it wakes; not saved.
// The component sets its object's sources to the effects volume times the factor.
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct SoundEffectInGame : OrmelEngine::BrevixBehaviour
{
    static float get_Volume() { return volume; }
    // Raises SetVolume.
    static void set_Volume(float value);

    static float volume;
    static brevix::Action* SetVolume;
    brevix::Array<OrmelEngine::AudioSource*>* sources;

    void Awake();
    void OnEnable();
    void OnDestroy();
    void OnSetVolume();
    BREVIX_CLASS(SoundEffectInGame)
};
} // namespace Game
