#pragma once
// The least audio source: its clip, volume, pitch, play state and playback position. What
// scripts set and start is kept and answered back; nothing is mixed or heard until sources
// play their clips through the kit. A one-shot is counted and
// its clip and volume remembered, which is all a listener could tell of it here.

#include <mutex>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Scene/Behaviour.h"
#include "platform/audio_kit/AudioKit.h"

// Everything that plays or hears sound on a game object.
class AudioBehaviour : public Behaviour
{
    ORMEL_DECLARE_OBJECT(AudioBehaviour, Behaviour)
public:
    explicit AudioBehaviour(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Behaviour(label, mode)
    {
    }
};

class AudioSource : public AudioBehaviour
{
    ORMEL_DECLARE_OBJECT(AudioSource, AudioBehaviour)
    ORMEL_DECLARE_SERIALIZE(AudioSource)
public:
    // Rolloff modes.
    enum RolloffMode
    {
        kRolloffLogarithmic = 0,
        kRolloffLinear = 1,
        kRolloffCustom = 2
    };

    explicit AudioSource(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~AudioSource() override;

    // Every setting to its range; empty curves get their defaults: rolloff (0, 1)-(1, 0), pan
    // level (0, 1), spread (0, 0); a single key's value is held in 0 ... 1.
    void CheckConsistency() override;
    // Every default, the curves emptied, then the consistency check.
    void Reset() override;

    int32_t GetPriority() const { return m_Priority; }
    // 0 ... 255.
    void SetPriority(int32_t priority);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetDopplerLevel(float level);
    float GetMinDistance() const { return m_MinDistance; }
    // At least 0; the maximum follows a minimum above it.
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    // At least the minimum.
    void SetMaxDistance(float distance);
    float GetPan2D() const { return m_Pan2D; }
    void SetPan2D(float pan);
    int32_t GetRolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(int32_t mode) { m_RolloffMode = mode; }
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute) { m_Mute = mute; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }
    const AnimationCurve& GetRolloffCurve() const { return m_RolloffCustomCurve; }
    void SetRolloffCurve(const AnimationCurve& curve);
    const AnimationCurve& GetPanLevelCurve() const { return m_PanLevelCustomCurve; }
    const AnimationCurve& GetSpreadCurve() const { return m_SpreadCustomCurve; }

    InstanceID GetClip() const { return m_AudioClip.GetInstanceID(); }
    // A new clip stops the source and rewinds it.
    void SetClip(InstanceID clip);
    // Null when there is none or it is not a clip.
    AudioClip* GetClipPointer() const;

    // 0 ... 1.
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);

    // The playback position in seconds, within the clip's length.
    float GetTime() const { return m_Time; }
    void SetTime(float seconds);

    // Playing (or waiting out a delay) until paused or stopped; without a clip nothing starts.
    bool IsPlaying() const { return m_Playing; }
    void Play(float delay = 0.0f);
    // Keeps the position for the next Play.
    void Pause();
    // Rewinds.
    void Stop();

    // One play of the clip over whatever the source plays; a missing clip plays nothing.
    void PlayOneShot(InstanceID clip, float volumeScale);
    int GetOneShotCount() const { return m_OneShotCount; }
    InstanceID GetLastOneShotClip() const { return m_LastOneShotClip; }
    float GetLastOneShotVolume() const { return m_LastOneShotVolume; }

    // The delay the last Play asked for.
    float GetPlayDelay() const { return m_PlayDelay; }

    // The kit side, as the audio manager files and pauses it: the channel the clip plays on
    // (null while none; a handle the kit took back answers its calls with code 36), the
    // source's own pause, and whether a start or end was set on the mixer clock.
    FmodChannel* GetChannel() const { return m_Channel; }
    void SetChannel(FmodChannel* channel) { m_Channel = channel; }
    // The channel exists, runs and is not paused.
    bool IsPlayingOnKit() const;
    bool GetOwnPaused() const { return m_OwnPaused; }
    void SetOwnPaused(bool paused) { m_OwnPaused = paused; }
    bool GetIgnoreListenerPause() const { return m_IgnoreListenerPause; }
    void SetIgnoreListenerPause(bool ignore) { m_IgnoreListenerPause = ignore; }
    bool HasScheduledStart() const { return m_HasScheduledStart; }
    void SetHasScheduledStart(bool scheduled) { m_HasScheduledStart = scheduled; }
    bool HasScheduledEnd() const { return m_HasScheduledEnd; }
    void SetHasScheduledEnd(bool scheduled) { m_HasScheduledEnd = scheduled; }
    double GetScheduledStartValue() const { return m_ScheduledStartValue; }
    // Stops the channel and forgets it (the kit's shutdown).
    void ReleaseKitState();
    // The source a channel belongs to (the channel's user value); null for none.
    static AudioSource* FromChannel(FmodChannel* channel);
    // The channel was taken for another play of a streamed clip: the source forgets it.
    void ChannelEnded(FmodChannel* channel);

    // The attenuation at that distance, clamped to 0 ... 1: logarithmic from the minimum with
    // the manager's "Rolloff Scale" (1 without a manager), linear from the minimum to the
    // maximum, or the rolloff curve at distance ÷ maximum. The kit's threads ask it: the curve
    // is read from a copy kept for them, never from the curve the main thread edits.
    float GetRolloffGain(float distance) const;

private:
    friend class AudioManager;
    void RefreshRolloffSnapshot();

    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;
    AnimationCurve m_RolloffCustomCurve;
    float m_ConeInsideAngle;
    float m_ConeOutsideAngle;
    float m_ConeOutsideVolume;
    int32_t m_Priority;
    float m_DopplerLevel;
    float m_MinDistance;
    float m_MaxDistance;
    float m_Pan2D;
    int32_t m_RolloffMode;
    bool m_Loop;
    bool m_Mute;
    bool m_BypassEffects;
    bool m_BypassListenerEffects;
    bool m_BypassReverbZones;
    bool m_PlayOnAwake;
    // What the rolloff callback reads on the kit's threads.
    mutable std::mutex m_RolloffLock;
    AnimationCurve m_RolloffSnapshot;
    float m_SnapshotMinDistance;
    float m_SnapshotMaxDistance;
    int32_t m_SnapshotMode;
    PPtr<AudioClip> m_AudioClip;
    float m_Volume;
    float m_Pitch;
    float m_Time;
    float m_PlayDelay;
    bool m_Playing;
    int m_OneShotCount;
    InstanceID m_LastOneShotClip;
    float m_LastOneShotVolume;
    // In the manager's playing or paused list, and in its scheduled list.
    ListNode<AudioSource> m_Node;
    ListNode<AudioSource> m_ScheduledNode;
    double m_ScheduledStartValue;
    FmodChannel* m_Channel;
    bool m_OwnPaused;
    bool m_IgnoreListenerPause;
    bool m_HasScheduledStart;
    bool m_HasScheduledEnd;
};

// The kit's 3D rolloff callback: the gain of the source whose channel it is (the channel's user
// value), 0 when there is none.
float AudioSourceRolloffCallback(FmodChannel* channel, float distance);
