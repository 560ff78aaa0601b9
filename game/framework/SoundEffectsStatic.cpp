/*
 * Keeps two volumes in static fields and preferences, and pushes them to audio sources through
 * OnSetVolume. Each setter stores the static, broadcasts, then writes the preference; Awake and
 * OnDestroy pair joining with leaving.
 */
#include "game/framework/SoundEffectsStatic.h"

#include "game/GameScripts.h"
#include "game/framework/VolumeSources.h"
#include "scriptapi/Core/PlayerPrefs.h"

namespace Game
{
float SoundEffectsStatic::volume = 1.0f;
brevix::Action* SoundEffectsStatic::SetVolume = nullptr;
float MusicStatic::volume = 0.0f;
brevix::Action* MusicStatic::SetVolume = nullptr;

float SoundEffectsStatic::get_Volume()
{
    float saved = OrmelEngine::PlayerPrefs::GetFloat(brevix::Intern(u"SoundVolume"), 1.0f);
    // Reading goes through the setter, so a caller of this getter also triggers the broadcast.
    set_Volume(saved);
    return saved;
}

void SoundEffectsStatic::set_Volume(float value)
{
    // Must precede Raise, since OnSetVolume takes its value from this field.
    volume = value;
    Raise(SetVolume);
    OrmelEngine::PlayerPrefs::SetFloat(brevix::Intern(u"SoundVolume"), value);
}

void SoundEffectsStatic::Awake()
{
    volumesources::Join(this);
}

void SoundEffectsStatic::OnEnable()
{
    OnSetVolume();
}

void SoundEffectsStatic::OnDestroy()
{
    volumesources::Leave(this);
}

void SoundEffectsStatic::OnSetVolume()
{
    // Reads the field and not get_Volume, which would start another broadcast from within one.
    volumesources::Apply(sources, [] { return volume; });
}

float MusicStatic::get_Volume()
{
    // Unlike the effects getter, this has no side effect on the static or the listeners.
    return OrmelEngine::PlayerPrefs::GetFloat(brevix::Intern(u"MusicVolume"), 1.0f);
}

void MusicStatic::set_Volume(float value)
{
    volume = value;
    Raise(SetVolume);
    OrmelEngine::PlayerPrefs::SetFloat(brevix::Intern(u"MusicVolume"), value);
}

void MusicStatic::Awake()
{
    volumesources::Join(this);
}

void MusicStatic::OnEnable()
{
    OnSetVolume();
}

void MusicStatic::OnDestroy()
{
    volumesources::Leave(this);
}

void MusicStatic::OnSetVolume()
{
    // Uses the static, not the saved preference.
    volumesources::Apply(sources, [] { return volume; });
}

BREVIX_DEFINE_CLASS(SoundEffectsStatic, OrmelEngine::BrevixBehaviour, kGameImage, "", "SoundEffectsStatic",
                    brevix::kTypePublic)
{
    volumesources::Describe(d);
}

BREVIX_DEFINE_CLASS(MusicStatic, OrmelEngine::BrevixBehaviour, kGameImage, "", "MusicStatic", brevix::kTypePublic)
{
    volumesources::Describe(d);
}
} // namespace Game
