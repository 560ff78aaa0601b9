#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
// A value that is not a number keeps the fallback; the others are held inside the range.
float Bounded(float value, float low, float high, float fallback)
{
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}
} // namespace

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode), m_Volume(1.0f), m_Pitch(1.0f), m_Time(0.0f), m_PlayDelay(0.0f), m_Playing(false),
      m_OneShotCount(0), m_LastOneShotClip(0), m_LastOneShotVolume(0.0f), m_Node(this), m_ScheduledNode(this),
      m_ScheduledStartValue(0.0), m_Channel(nullptr), m_OwnPaused(false), m_IgnoreListenerPause(false),
      m_HasScheduledStart(false), m_HasScheduledEnd(false)
{
}

AudioSource::~AudioSource()
{
    ReleaseKitState();
}

bool AudioSource::IsPlayingOnKit() const
{
    bool playing = false;
    bool paused = true;
    return m_Channel != nullptr && FmodChannelIsPlaying(m_Channel, &playing) == kFmodOk && playing &&
           FmodChannelGetPaused(m_Channel, &paused) == kFmodOk && !paused;
}

void AudioSource::ReleaseKitState()
{
    if (m_Channel != nullptr)
        FmodChannelStop(m_Channel);
    m_Channel = nullptr;
    m_HasScheduledStart = false;
    m_HasScheduledEnd = false;
}

AudioSource* AudioSource::FromChannel(FmodChannel* channel)
{
    void* user = nullptr;
    if (channel == nullptr || FmodChannelGetUserData(channel, &user) != kFmodOk)
        return nullptr;
    return static_cast<AudioSource*>(user);
}

void AudioSource::ChannelEnded(FmodChannel* channel)
{
    if (channel == m_Channel)
        m_Channel = nullptr;
}

float AudioSource::GetRolloffGain(float distance) const
{
    const float minimum = 1.0f;
    const AudioManager* manager = GetAudioManagerPtr();
    const float scale = manager != nullptr ? manager->GetRolloffScale() : 1.0f;
    float d = distance;
    if (minimum < d && scale != 1.0f)
        d = minimum + scale * (d - minimum);
    const float gain = minimum / std::max(d, 0.000001f);
    return std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
}

float AudioSourceRolloffCallback(FmodChannel* channel, float distance)
{
    void* user = nullptr;
    if (FmodChannelGetUserData(channel, &user) != kFmodOk || user == nullptr)
        return 0.0f;
    return static_cast<const AudioSource*>(user)->GetRolloffGain(distance);
}

template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    // A stored value that is no number or out of range is held as a setter holds it.
    if constexpr (TransferFunction::kIsReading)
    {
        m_Volume = Bounded(m_Volume, 0.0f, 1.0f, 1.0f);
        m_Pitch = Bounded(m_Pitch, -3.0f, 3.0f, 1.0f);
    }
}
ORMEL_IMPLEMENT_TRANSFER(AudioSource)

void AudioSource::SetClip(InstanceID clip)
{
    if (clip == m_AudioClip.GetInstanceID())
        return;
    m_AudioClip.SetInstanceID(clip);
    Stop();
}

AudioClip* AudioSource::GetClipPointer() const
{
    Object* object = PPtrToObject(m_AudioClip.GetInstanceID());
    return object != nullptr && object->GetClassID() == kClassAudioClip ? static_cast<AudioClip*>(object) : nullptr;
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = Bounded(volume, 0.0f, 1.0f, m_Volume);
}

void AudioSource::SetPitch(float pitch)
{
    m_Pitch = Bounded(pitch, -3.0f, 3.0f, m_Pitch);
}

void AudioSource::SetTime(float seconds)
{
    AudioClip* clip = GetClipPointer();
    m_Time = Bounded(seconds, 0.0f, clip != nullptr ? clip->GetLengthSeconds() : 0.0f, 0.0f);
}

void AudioSource::Play(float delay)
{
    if (GetClipPointer() == nullptr)
        return;
    m_PlayDelay = Bounded(delay, 0.0f, 3.4028235e38f, 0.0f);
    m_Playing = true;
}

void AudioSource::Pause()
{
    m_Playing = false;
}

void AudioSource::Stop()
{
    m_Playing = false;
    m_Time = 0.0f;
}

void AudioSource::PlayOneShot(InstanceID clip, float volumeScale)
{
    Object* object = PPtrToObject(clip);
    if (object == nullptr || object->GetClassID() != kClassAudioClip)
        return;
    ++m_OneShotCount;
    m_LastOneShotClip = clip;
    m_LastOneShotVolume = Bounded(volumeScale, 0.0f, 3.4028235e38f, 0.0f);
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(AudioBehaviour, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(AudioSource, nullptr, nullptr, nullptr);
