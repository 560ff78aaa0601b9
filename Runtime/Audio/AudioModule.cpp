/*
 * Passes the engine's audio requests, made through the IAudio interface, on to the code that does
 * the work. Pausing and the two update steps go to the audio manager and are dropped while there
 * is none; the video-texture calls go to static functions of BaseVideoTexture; clip and filter
 * calls go to the clip or filter itself. The module object keeps no state, so one static instance
 * serves the whole program. Between InitializeAudioModule and CleanupAudioModule the registry
 * holds that instance's address.
 */
#include "Runtime/Audio/AudioModule.h"

#include <string>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Video/BaseVideoTexture.h"
#include "platform/audio_kit/AudioKit.h"

namespace audiomodule_detail
{
// The registry gets a plain pointer to this static object, so the object is not freed when the
// module is withdrawn.
AudioModule s_Module;
} // namespace audiomodule_detail

void AudioModule::SetPause(bool paused)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(paused);
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->Update();
}

void AudioModule::StopVideoTextures()
{
    BaseVideoTexture::StopVideoTextures();
}

void AudioModule::UpdateVideoTextures()
{
    BaseVideoTexture::UpdateVideoTextures();
}

void AudioModule::PauseVideoTextures()
{
    BaseVideoTexture::PauseVideoTextures();
}

AudioClip* AudioModule::CreateAudioClipFromWeb(WWW* request, bool threeD, bool stream, bool compressed,
                                               int32_t soundType)
{
    // The class registry may give back null, which ends the call before any clip method runs.
    auto* clip = static_cast<AudioClip*>(CreateObjectOfClass(kClassAudioClip, 0, kMemAudio, kCreateObjectDefault));
    if (clip == nullptr)
        return nullptr;
    // The new clip gets its defaults before the 3D flag is set; a later reset could undo the flag.
    clip->Reset();
    clip->Set3D(threeD);
    if (!clip->InitFromWebRequest(request, stream, compressed, soundType))
    {
        // The half-made clip belongs to this method until it is returned, so a failed request
        // destroys it here and the caller sees only null.
        DestroyObjectHighLevel(clip);
        return nullptr;
    }
    return clip;
}

AudioClip* AudioModule::CreateAudioClipFromMovie(MovieTexture* movie)
{
    // Movie textures come with the video textures; until then no movie has audio to give.
    (void)movie;
    return nullptr;
}

bool AudioModule::IsFormatSupportedByFileName(const char* text)
{
    return text != nullptr && IsSupportedAudioFile(text);
}

FmodDsp* AudioModule::GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter)
{
    // May make the unit on demand, whereas GetDSPFromAudioCustomFilter returns only a unit that
    // already exists. Both answer null for a null filter.
    return filter != nullptr ? filter->GetDsp() : nullptr;
}

AudioCustomFilter* AudioModule::CreateAudioCustomFilter(BrevixBehaviour* behaviour)
{
    return new AudioCustomFilter(behaviour);
}

FmodDsp* AudioModule::GetDSPFromAudioCustomFilter(AudioCustomFilter* filter)
{
    return filter != nullptr ? filter->GetDspIfCreated() : nullptr;
}

int32_t AudioModule::SetBypassOnDSP(FmodDsp* dsp, bool bypass)
{
    return FmodDspSetBypass(dsp, bypass);
}

void AudioModule::AudioManagerAfterLoad(int32_t mode)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AfterLoad((AfterLoadMode)mode);
}

void InitializeAudioModule()
{
    SetAudioModule(&audiomodule_detail::s_Module);
}

void CleanupAudioModule()
{
    // Withdraws only its own instance: if another module was installed in the meantime, that one
    // stays.
    if (GetAudioModule() == &audiomodule_detail::s_Module)
        SetAudioModule(nullptr);
}
