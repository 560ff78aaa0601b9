#pragma once
// The framework's in-race effects volume: the race writes it when a race begins, wheels read it
// for their skid sounds, and its listeners hear every change.
#include "platform/script_runtime/corlib/Delegate.h"

namespace Game
{
struct SoundEffectInGame : brevix::Object
{
    // 1 until set.
    static float get_Volume() { return s_Volume; }
    // Raises VolumeChange with the new volume.
    static void set_Volume(float value);

    static float s_Volume;
    static brevix::ActionOf<float>* VolumeChange;
    BREVIX_CLASS(SoundEffectInGame)
};
} // namespace Game
