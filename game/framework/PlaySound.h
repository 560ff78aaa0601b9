#pragma once
// Interface sounds by name: the clip "Audio/<name>" from the application's resources, loaded
// once a process (a name without a clip is remembered as none and not looked up again), played
// once at the effects volume on one shared audio source, "PlaySound", that survives scene
// loads. Main thread only.
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "scriptapi/Audio/AudioSource.h"

namespace Game
{
struct PlaySound : brevix::Object
{
    static constexpr int32_t kClipRoom = 20;

    static brevix::Dictionary<brevix::String*, OrmelEngine::AudioClip*>* clips;
    static OrmelEngine::AudioSource* audio;

    static void Play(brevix::String* name);
    BREVIX_CLASS(PlaySound)
};
} // namespace Game
