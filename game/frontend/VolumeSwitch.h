#pragma once
// What the music and sound switches of the two settings screens share. A switch stands for the
// volume of its owner (MusicStatic or SoundEffectsStatic, which keep it between runs) and only
// ever stores a full volume or none; each screen reads a stored volume by its own rule, and the
// two rules differ on a volume of one half: the main UI's settings show only a full volume as on,
// the hub's configuration shows half a volume or more as on.
namespace Game
{
enum class SwitchedVolume
{
    Music,
    Sound
};

enum class SwitchReading
{
    FullOnly,
    HalfOrMore
};

float SwitchVolume(SwitchedVolume which);
// Whether the stored volume shows the switch on, by the screen's rule.
bool SwitchShowsOn(SwitchedVolume which, SwitchReading reading);
// 1 when on, 0 when off, through the volume's owner.
void StoreSwitch(SwitchedVolume which, bool on);
} // namespace Game
