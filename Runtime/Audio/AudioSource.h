#pragma once
// The least audio source: its clip, volume, pitch, play state and playback position. What
// scripts set and start is kept and answered back; nothing is mixed or heard until sources
// play their clips through the kit. A one-shot is counted and
// its clip and volume remembered, which is all a listener could tell of it here.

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
    explicit AudioSource(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~AudioSource() override;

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

    // The attenuation at that distance: logarithmic from minimum distance 1, with the manager's
    // "Rolloff Scale" (1 without a manager), clamped to 0 ... 1.
    float GetRolloffGain(float distance) const;

private:
    friend class AudioManager;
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
