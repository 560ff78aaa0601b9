/*
 * Turns a two-state switch into a volume and back: a write stores 1 or 0 with the chosen owner,
 * and a stored 0.7 reads as off under FullOnly but as on under HalfOrMore.
 */
#include "game/frontend/VolumeSwitch.h"

#include "game/framework/SoundEffectsStatic.h"

namespace Game
{
float SwitchVolume(SwitchedVolume which)
{
    return which == SwitchedVolume::Music ? MusicStatic::get_Volume() : SoundEffectsStatic::get_Volume();
}

bool SwitchShowsOn(SwitchedVolume which, SwitchReading reading)
{
    const float volume = SwitchVolume(which);
    return reading == SwitchReading::FullOnly ? volume == 1.0f : volume >= 0.5f;
}

void StoreSwitch(SwitchedVolume which, bool on)
{
    const float volume = on ? 1.0f : 0.0f;
    if (which == SwitchedVolume::Music)
        MusicStatic::set_Volume(volume);
    else
        SoundEffectsStatic::set_Volume(volume);
}
} // namespace Game
