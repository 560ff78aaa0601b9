#pragma once
// The audio manager: starts, restarts and stops the audio kit, builds the fixed channel-group
// tree every sound plays through, keeps the lists of sources, listeners and reverb zones that
// the per-frame audio work walks, pauses and resumes all audio on the kit's mixer clock, holds
// the stored audio settings and offers the sound services the other audio classes share.
//
// The group tree, built once per start of the kit:
//   master -> "FX_IgnoreVol" -> "FX_UseVol"
//   master -> "NoFX_IgnoreVol" -> "NoFX_UseVol"
// The listener's filters go into "FX_IgnoreVol"; the listener volume reaches the two "UseVol"
// groups only.

#include <cstdint>
#include <string>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "platform/audio_kit/AudioKit.h"

class AudioSource;
class Behaviour;
namespace brevix
{
struct ArrayBase;
}
namespace Ormel
{
class GameObject;
}

// The scratch float arrays of the mixer-thread callbacks (a clip's PCM reader, the script
// filter), made once so that the usual buffer sizes need no new script array.
class AudioScratchArrays
{
public:
    AudioScratchArrays(int32_t clipCount, int32_t filterCount);
    ~AudioScratchArrays();
    AudioScratchArrays(const AudioScratchArrays&) = delete;
    AudioScratchArrays& operator=(const AudioScratchArrays&) = delete;

    // The cached array when the count equals its own; otherwise a new array of the count with
    // its leading elements copied from the cached one (not cached).
    brevix::ArrayBase* GetClipArray(int32_t count);
    brevix::ArrayBase* GetFilterArray(int32_t count);
    int32_t GetClipCount() const { return m_ClipCount; }
    int32_t GetFilterCount() const { return m_FilterCount; }

private:
    brevix::ArrayBase* m_ClipArray;
    uint32_t m_ClipHandle;
    int32_t m_ClipCount;
    brevix::ArrayBase* m_FilterArray;
    uint32_t m_FilterHandle;
    int32_t m_FilterCount;
};

class AudioManager : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(AudioManager, GlobalGameManager)
    // The stored form: the read takes six 4-byte values and one byte; the write for target
    // platforms 18 and 20 leaves out the four middle values.
    ORMEL_DECLARE_SERIALIZE(AudioManager)
public:
    explicit AudioManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~AudioManager() override;

    // Starts the kit first time round; a changed "Default Speaker Mode" restarts it. Then the
    // volume and the 3D settings are applied.
    void AfterLoad(AfterLoadMode mode) override;

    bool InitKit();
    void ShutdownKit();
    void RestartKit();

    void Update();
    void FixedUpdate();
    void SetPause(bool pause);
    bool GetPause() const { return m_IsPaused; }
    // Not clamped.
    void SetListenerVolume(float volume);
    float GetListenerVolume() const { return m_CurrentVolume; }
    FmodResult SetListenerAttributes(const FmodVector& position, const FmodVector& velocity, const FmodVector& up,
                                     const FmodVector& forward);

    void ListSource(AudioSource& source, bool paused);
    void ScheduleSource(AudioSource& source, double startValue);
    void RemoveSource(AudioSource& source);
    void AddListener(ListNode<Behaviour>& listener);
    void RemoveListener(ListNode<Behaviour>& listener);
    // The listener registered last; null with none.
    Behaviour* GetFirstListener() const
    {
        return m_Listeners.IsEmpty() ? nullptr : m_Listeners.End()->GetPrevious()->GetOwner();
    }
    void AddReverbZone(ListNode<Behaviour>& zone);
    void RemoveReverbZone(ListNode<Behaviour>& zone);
    // 1 (fixed step) when the game object or an ancestor has a rigid body, else 2 (frame).
    static int GetUpdateMode(Ormel::GameObject* gameObject);

    FmodSound* CreateSoundWithFileCallbacks(const void* nameOrData, bool threeD, int32_t soundType, int32_t format,
                                            int32_t frequency, int32_t channels, bool stream, bool compressed);
    FmodSound* CreateSound(const char* pathOrData, FmodCreateSoundExInfo& info, uint32_t mode, bool hardware);
    FmodChannel* PlaySound(FmodSound* sound, uint32_t pausedFlag);

    AudioScratchArrays& GetScratchArrays();

    // The mixer clock: the high half shifted left 32 bits plus the low half; 0 without a kit.
    uint64_t GetDSPClock() const;
    int32_t GetOutputSampleRate() const;

    FmodSystem* GetKitSystem() const { return m_System; }
    FmodChannelGroup* GetMasterGroup() const { return m_MasterGroup; }
    FmodChannelGroup* GetFXIgnoreVolumeGroup() const { return m_FXIgnoreVolume; }
    FmodChannelGroup* GetFXUseVolumeGroup() const { return m_FXUseVolume; }
    FmodChannelGroup* GetNoFXIgnoreVolumeGroup() const { return m_NoFXIgnoreVolume; }
    FmodChannelGroup* GetNoFXUseVolumeGroup() const { return m_NoFXUseVolume; }

    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume) { m_Volume = volume; }
    float GetRolloffScale() const { return m_RolloffScale; }
    void SetRolloffScale(float scale) { m_RolloffScale = scale; }
    float GetSpeedOfSound() const { return m_SpeedOfSound; }
    float GetDopplerFactor() const { return m_DopplerFactor; }
    void SetDopplerFactor(float factor) { m_DopplerFactor = factor; }
    int32_t GetDefaultSpeakerMode() const { return m_DefaultSpeakerMode; }
    void SetDefaultSpeakerMode(int32_t mode) { m_DefaultSpeakerMode = mode; }
    int32_t GetAppliedSpeakerMode() const { return m_AppliedSpeakerMode; }
    int32_t GetDriverCaps() const { return m_DriverCaps; }
    int32_t GetDriverSpeakerMode() const { return m_DriverSpeakerMode; }
    int32_t GetDSPBufferSize() const { return m_DSPBufferSize; }
    void SetDSPBufferSize(int32_t size) { m_DSPBufferSize = size; }
    bool GetDisableAudio() const { return m_DisableAudio; }
    void SetDisableAudio(bool disable) { m_DisableAudio = disable; }
    const std::string& GetLastKitError() const { return m_LastErrorText; }
    FmodResult GetLastKitErrorCode() const { return m_LastErrorCode; }
    uint64_t GetTotalPausedSamples() const { return m_AccumulatedPauseTicks; }

    const List<AudioSource>& GetPlayingSources() const { return m_Sources; }
    const List<AudioSource>& GetPausedSources() const { return m_PausedSources; }
    const List<AudioSource>& GetScheduledSources() const { return m_ScheduledSources; }

private:
    // Records the code's text as the last kit error; logs the message and the text as one error.
    bool CheckKit(FmodResult code, const char* message);
    void RecordKitError(FmodResult code);
    bool SetUpOutput();
    bool CreateGroups();
    void StartScheduledSources();

    float m_Volume;
    float m_CurrentVolume;
    float m_RolloffScale;
    bool m_IsPaused;
    List<AudioSource> m_Sources;
    List<AudioSource> m_PausedSources;
    List<Behaviour> m_Listeners;
    List<AudioSource> m_ScheduledSources;
    float m_SpeedOfSound;
    float m_DopplerFactor;
    List<Behaviour> m_ReverbZones;
    FmodSystem* m_System;
    FmodChannelGroup* m_MasterGroup;
    FmodChannelGroup* m_FXIgnoreVolume;
    FmodChannelGroup* m_FXUseVolume;
    FmodChannelGroup* m_NoFXIgnoreVolume;
    FmodChannelGroup* m_NoFXUseVolume;
    int32_t m_DefaultSpeakerMode;
    int32_t m_AppliedSpeakerMode;
    int32_t m_DriverCaps;
    int32_t m_DriverSpeakerMode;
    int32_t m_DSPBufferSize;
    std::string m_LastErrorText;
    FmodResult m_LastErrorCode;
    AudioScratchArrays* m_ScratchArrays;
    uint64_t m_AccumulatedPauseTicks;
    uint64_t m_PauseStartTicks;
    bool m_DisableAudio;
};

// The manager in context slot 3; null before it is made.
inline AudioManager* GetAudioManagerPtr()
{
    return static_cast<AudioManager*>(GetManagerFromContext(kAudioManagerSlot));
}
inline AudioManager& GetAudioManager()
{
    return *GetAudioManagerPtr();
}

// The memory label of a kit block of that memory type (its low 16 bits): 1 and 2 "FMODStream",
// 4 "FMODSample", 8 "FMODExtraDSP", anything else "FMOD".
MemoryLabel AudioKitMemoryLabel(uint32_t type);
// The kit's memory callbacks: the engine's memory manager at alignment 16.
void* AudioKitAlloc(uint32_t size, uint32_t type);
void* AudioKitRealloc(void* block, uint32_t size, uint32_t type);
void AudioKitFree(void* block, uint32_t type);
// The kit's system callback: on a device-list change (type 0), driver 0 is selected.
FmodResult AudioKitSystemCallback(FmodSystem* system, int32_t type, void* data1, void* data2);
