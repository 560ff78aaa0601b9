#pragma once
// The framework's sound settings that the race reads: the general effects volume, read from
// the preference "SoundVolume" on each read (1 when none is saved).
#include "platform/script_runtime/Describe.h"

namespace Game
{
struct SoundEffectsStatic : brevix::Object
{
    static float get_Volume();
    BREVIX_CLASS(SoundEffectsStatic)
};
} // namespace Game
