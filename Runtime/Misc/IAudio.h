#pragma once
// The audio module's interface, installed in the module registry when the audio classes are
// initialised. The player loop, the player's pause, quit and level handling and the scripting
// bridge reach audio and the video textures only through it; without it nothing of audio runs.
// Its 14 operations keep this slot order.

#include <cstdint>

class AudioClip;
class AudioCustomFilter;
class BrevixBehaviour;
class MovieTexture;
class WWW;
struct FmodDsp;

class IAudio
{
public:
    virtual ~IAudio() = default;
    // true pauses all audio, false resumes it.
    virtual void SetPause(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    // After a level load, before "OnLevelWasLoaded" is sent.
    virtual void PauseVideoTextures() = 0;
    // A new clip playing the download; null (the clip destroyed) when it cannot.
    virtual AudioClip* CreateAudioClipFromWeb(WWW* request, bool threeD, bool stream, bool compressed,
                                              int32_t soundType) = 0;
    virtual AudioClip* CreateAudioClipFromMovie(MovieTexture* movie) = 0;
    // The whole text taken as an extension.
    virtual bool IsFormatSupportedByFileName(const char* text) = 0;
    virtual FmodDsp* GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter) = 0;
    virtual AudioCustomFilter* CreateAudioCustomFilter(BrevixBehaviour* behaviour) = 0;
    virtual FmodDsp* GetDSPFromAudioCustomFilter(AudioCustomFilter* filter) = 0;
    // The kit's result code.
    virtual int32_t SetBypassOnDSP(FmodDsp* dsp, bool bypass) = 0;
    virtual void AudioManagerAfterLoad(int32_t mode) = 0;
};
