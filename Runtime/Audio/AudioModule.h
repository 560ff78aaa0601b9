#pragma once
// The audio module: the IAudio that the audio classes' initialisation installs in the module
// registry (and takes out again at their clean-up). Its video-texture operations walk the
// video textures' own list (Runtime/Video).

#include "Runtime/Misc/IAudio.h"

class AudioModule final : public IAudio
{
public:
    void SetPause(bool paused) override;
    void FixedUpdate() override;
    void Update() override;
    void StopVideoTextures() override;
    void UpdateVideoTextures() override;
    void PauseVideoTextures() override;
    AudioClip* CreateAudioClipFromWeb(WWW* request, bool threeD, bool stream, bool compressed,
                                      int32_t soundType) override;
    AudioClip* CreateAudioClipFromMovie(MovieTexture* movie) override;
    bool IsFormatSupportedByFileName(const char* text) override;
    FmodDsp* GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter) override;
    AudioCustomFilter* CreateAudioCustomFilter(BrevixBehaviour* behaviour) override;
    FmodDsp* GetDSPFromAudioCustomFilter(AudioCustomFilter* filter) override;
    int32_t SetBypassOnDSP(FmodDsp* dsp, bool bypass) override;
    void AudioManagerAfterLoad(int32_t mode) override;
};

// The audio classes' initialisation and clean-up hooks.
void InitializeAudioModule();
void CleanupAudioModule();
