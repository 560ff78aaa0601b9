#include "game/framework/SoundEffectsStatic.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/PlayerPrefs.h"

namespace Game
{
float SoundEffectsStatic::get_Volume()
{
    return OrmelEngine::PlayerPrefs::GetFloat(brevix::Intern(u"SoundVolume"), 1.0f);
}

BREVIX_DEFINE_CLASS(SoundEffectsStatic, brevix::Object, kGameImage, "", "SoundEffectsStatic", brevix::kTypePublic)
{
    d.AddMethod<&SoundEffectsStatic::get_Volume>("get_Volume", brevix::kMethodPublic | brevix::kMethodSpecialName);
}
} // namespace Game
