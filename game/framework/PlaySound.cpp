/*
 * Plays a named sound in three steps: find or load its clip, make sure the shared source exists,
 * then start the clip on it. Both statics are filled on first use, so nothing has to be set up
 * before Play.
 */
#include "game/framework/PlaySound.h"

#include "game/GameScripts.h"
#include "game/framework/SoundEffectsStatic.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Resources.h"

namespace Game
{
brevix::Dictionary<brevix::String*, OrmelEngine::AudioClip*>* PlaySound::clips = nullptr;
OrmelEngine::AudioSource* PlaySound::audio = nullptr;

void PlaySound::Play(brevix::String* name)
{
    brevix::NotNull(name);
    if (clips == nullptr)
        clips = brevix::Dictionary<brevix::String*, OrmelEngine::AudioClip*>::Create(kClipRoom);
    OrmelEngine::AudioClip* clip = nullptr;
    if (!clips->TryGetValue(name, clip))
    {
        clip = OrmelEngine::Resources::Load<OrmelEngine::AudioClip>(
            brevix::Strings::Concat(brevix::Intern(u"Audio/"), name));
        clips->Add(name, clip);
    }
    // Tests for a live engine object and not just for null, so a source that has been destroyed is
    // replaced by a new one.
    if (!OrmelEngine::Object::op_Implicit(audio))
    {
        auto* shared = brevix::New<OrmelEngine::GameObject>();
        shared->ctor_name(brevix::Intern(u"PlaySound"));
        audio = shared->AddComponent<OrmelEngine::AudioSource>();
        // Without this the object would go with its scene and the sound would be cut off.
        OrmelEngine::Object::DontDestroyOnLoad(shared);
    }
    // Read at each play, so a changed setting applies from the next sound on.
    float volume = SoundEffectsStatic::get_Volume();
    brevix::NotNull(audio)->PlayOneShot(clip, volume);
}

BREVIX_DEFINE_CLASS(PlaySound, brevix::Object, kGameImage, "", "PlaySound",
                    brevix::kTypePublic | brevix::kTypeAbstract | brevix::kTypeSealed)
{
    using namespace brevix;
    d.AddStaticField("clips", &PlaySound::clips, kFieldPrivate);
    d.AddStaticField("audio", &PlaySound::audio, kFieldPrivate);
    d.AddMethod<&PlaySound::Play>("Play", kMethodPublic, {"name"});
}
} // namespace Game
