#include "game/framework/SoundEffectInGame.h"

#include "game/GameScripts.h"

namespace Game
{
float SoundEffectInGame::s_Volume = 1.0f;
brevix::ActionOf<float>* SoundEffectInGame::VolumeChange = nullptr;

void SoundEffectInGame::set_Volume(float value)
{
    s_Volume = value;
    Raise(VolumeChange, value);
}

BREVIX_DEFINE_CLASS(SoundEffectInGame, brevix::Object, kGameImage, "", "SoundEffectInGame", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("volume", &SoundEffectInGame::s_Volume, kFieldPrivate);
    d.AddStaticField("VolumeChange", &SoundEffectInGame::VolumeChange);
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&SoundEffectInGame::get_Volume>("get_Volume", kProperty);
    d.AddMethod<&SoundEffectInGame::set_Volume>("set_Volume", kProperty, {"value"});
}
} // namespace Game
