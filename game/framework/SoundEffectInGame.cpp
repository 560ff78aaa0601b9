/*
 * Scales the effects volume by a shared static factor and applies the product to this object's
 * audio sources, on enabling and on each OnSetVolume call.
 */
#include "game/framework/SoundEffectInGame.h"

#include "game/GameScripts.h"
#include "game/framework/SoundEffectsStatic.h"
#include "game/framework/VolumeSources.h"

namespace Game
{
float SoundEffectInGame::volume = 0.0f;
brevix::Action* SoundEffectInGame::SetVolume = nullptr;

void SoundEffectInGame::set_Volume(float value)
{
    // Stored before the broadcast, because OnSetVolume reads the static.
    volume = value;
    Raise(SetVolume);
}

void SoundEffectInGame::Awake()
{
    volumesources::Join(this);
}

void SoundEffectInGame::OnEnable()
{
    OnSetVolume();
}

void SoundEffectInGame::OnDestroy()
{
    volumesources::Leave(this);
}

void SoundEffectInGame::OnSetVolume()
{
    // An effects volume of 0.5 and a factor of 0.4 give 0.2.
    volumesources::Apply(sources, [] { return SoundEffectsStatic::get_Volume() * volume; });
}

BREVIX_DEFINE_CLASS(SoundEffectInGame, OrmelEngine::BrevixBehaviour, kGameImage, "", "SoundEffectInGame",
                    brevix::kTypePublic)
{
    volumesources::Describe(d);
}
} // namespace Game
