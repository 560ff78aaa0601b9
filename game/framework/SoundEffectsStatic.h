#pragma once
// The player's volumes, kept as plain preferences, and the components that apply them to the
// audio sources of their game object and follow their changes:
// - SoundEffectsStatic: the effects volume, "SoundVolume" (1 when none is saved). Every read
//   also sets it again: the static volume, the broadcast to every live component, and the
//   preference written back.
// - MusicStatic: the music volume, "MusicVolume" (1 when none is saved). Reading does not touch
//   the static volume, which stays 0 until something sets it.
// - SoundEffectInGame: the race's factor over the effects volume, 0 until the race sets it;
//   not saved.
// Main thread only; the broadcasts run inside the setters.
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct SoundEffectsStatic : OrmelEngine::BrevixBehaviour
{
    static float volume;
    static brevix::Action* SetVolume;
    brevix::Array<OrmelEngine::AudioSource*>* sources;

    static float get_Volume();
    static void set_Volume(float value);
    void Awake();
    void OnEnable();
    void OnDestroy();
    void OnSetVolume();
    BREVIX_CLASS(SoundEffectsStatic)
};

struct MusicStatic : OrmelEngine::BrevixBehaviour
{
    static float volume;
    static brevix::Action* SetVolume;
    brevix::Array<OrmelEngine::AudioSource*>* sources;

    static float get_Volume();
    static void set_Volume(float value);
    void Awake();
    void OnEnable();
    void OnDestroy();
    void OnSetVolume();
    BREVIX_CLASS(MusicStatic)
};
} // namespace Game
