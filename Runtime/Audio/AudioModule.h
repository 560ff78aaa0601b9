#pragma once
// The audio module: the IAudio that the audio classes' initialisation installs in the module
// registry (and takes out again at their clean-up), and the list of video textures its
// video-texture operations walk. Textures join the list themselves; nothing joins it yet.

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Misc/IAudio.h"

// What the module's video-texture operations ask of a registered texture.
class AudioVideoTexture
{
public:
    AudioVideoTexture() : m_Node(this) {}
    virtual ~AudioVideoTexture() { m_Node.RemoveFromList(); }
    AudioVideoTexture(const AudioVideoTexture&) = delete;
    AudioVideoTexture& operator=(const AudioVideoTexture&) = delete;

    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual bool IsPlaying() const = 0;
    // The per-frame update of a playing texture.
    virtual void UpdateFrame() = 0;
    bool updatedThisFrame = false;

private:
    friend class AudioModule;
    ListNode<AudioVideoTexture> m_Node;
};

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

    static void AddVideoTexture(AudioVideoTexture& texture);
    static const List<AudioVideoTexture>& GetVideoTextures();
};

// The audio classes' initialisation and clean-up hooks.
void InitializeAudioModule();
void CleanupAudioModule();
