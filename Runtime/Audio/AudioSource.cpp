#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Animation/AnimationCurve.h"

namespace
{
// A value that is not a number keeps the fallback; the others are held inside the range.
float Bounded(float value, float low, float high, float fallback)
{
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}
} // namespace

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode), m_ConeInsideAngle(360.0f), m_ConeOutsideAngle(360.0f), m_ConeOutsideVolume(1.0f),
      m_Priority(128), m_DopplerLevel(1.0f), m_MinDistance(1.0f), m_MaxDistance(500.0f), m_Pan2D(0.0f),
      m_RolloffMode(kRolloffLogarithmic), m_Loop(false), m_Mute(false), m_BypassEffects(false),
      m_BypassListenerEffects(false), m_BypassReverbZones(false), m_PlayOnAwake(true), m_SnapshotMinDistance(1.0f),
      m_SnapshotMaxDistance(500.0f), m_SnapshotMode(kRolloffLogarithmic), m_Volume(1.0f), m_Pitch(1.0f), m_Time(0.0f), m_PlayDelay(0.0f), m_Playing(false),
      m_OneShotCount(0), m_LastOneShotClip(0), m_LastOneShotVolume(0.0f), m_Node(this), m_ScheduledNode(this),
      m_ScheduledStartValue(0.0), m_Channel(nullptr), m_OwnPaused(false), m_IgnoreListenerPause(false),
      m_HasScheduledStart(false), m_HasScheduledEnd(false)
{
}

AudioSource::~AudioSource()
{
    ReleaseKitState();
}

namespace audiosource_detail
{
AnimationCurve::Key CurveKey(float time, float value)
{
    AnimationCurve::Key key;
    key.time = time;
    key.value = value;
    return key;
}

void GiveDefaultKeys(AnimationCurve& curve, std::initializer_list<AnimationCurve::Key> keys)
{
    if (curve.GetKeyCount() == 0)
        curve.SetKeys(keys.begin(), keys.size());
    else if (curve.GetKeyCount() == 1)
    {
        AnimationCurve::Key only = curve.GetKey(0);
        only.value = std::isnan(only.value) ? 0.0f : std::clamp(only.value, 0.0f, 1.0f);
        curve.SetKeys(&only, 1);
    }
}
} // namespace audiosource_detail

void AudioSource::Reset()
{
    Super::Reset();
    m_PanLevelCustomCurve = AnimationCurve();
    m_SpreadCustomCurve = AnimationCurve();
    m_RolloffCustomCurve = AnimationCurve();
    m_ConeInsideAngle = m_ConeOutsideAngle = 360.0f;
    m_ConeOutsideVolume = 1.0f;
    m_Priority = 128;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_Pan2D = 0.0f;
    m_Pitch = 1.0f;
    m_Volume = 1.0f;
    m_RolloffMode = kRolloffLogarithmic;
    m_Loop = m_Mute = m_BypassEffects = m_BypassListenerEffects = m_BypassReverbZones = false;
    m_PlayOnAwake = true;
    CheckConsistency();
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    m_Volume = Bounded(m_Volume, 0.0f, 1.0f, 1.0f);
    m_Priority = std::clamp(m_Priority, 0, 255);
    m_Pitch = Bounded(m_Pitch, -3.0f, 3.0f, 1.0f);
    m_DopplerLevel = Bounded(m_DopplerLevel, 0.0f, 5.0f, 1.0f);
    m_MinDistance = Bounded(m_MinDistance, 0.0f, 3.4028235e38f, 1.0f);
    m_MaxDistance = Bounded(m_MaxDistance, m_MinDistance + 0.000001f, 3.4028235e38f, 500.0f);
    audiosource_detail::GiveDefaultKeys(m_RolloffCustomCurve,
                                        {audiosource_detail::CurveKey(0, 1), audiosource_detail::CurveKey(1, 0)});
    audiosource_detail::GiveDefaultKeys(m_PanLevelCustomCurve, {audiosource_detail::CurveKey(0, 1)});
    audiosource_detail::GiveDefaultKeys(m_SpreadCustomCurve, {audiosource_detail::CurveKey(0, 0)});
    RefreshRolloffSnapshot();
}

void AudioSource::RefreshRolloffSnapshot()
{
    std::lock_guard<std::mutex> hold(m_RolloffLock);
    m_RolloffSnapshot = m_RolloffCustomCurve;
    m_SnapshotMinDistance = m_MinDistance;
    m_SnapshotMaxDistance = m_MaxDistance;
    m_SnapshotMode = m_RolloffMode;
}

void AudioSource::SetPriority(int32_t priority)
{
    m_Priority = std::clamp(priority, 0, 255);
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = Bounded(level, 0.0f, 5.0f, m_DopplerLevel);
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = std::isnan(distance) ? m_MinDistance : std::max(distance, 0.0f);
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    RefreshRolloffSnapshot();
}

void AudioSource::SetMaxDistance(float distance)
{
    m_MaxDistance = std::isnan(distance) ? m_MaxDistance : std::max(distance, m_MinDistance);
    RefreshRolloffSnapshot();
}

void AudioSource::SetPan2D(float pan)
{
    m_Pan2D = Bounded(pan, -1.0f, 1.0f, m_Pan2D);
}

void AudioSource::SetRolloffCurve(const AnimationCurve& curve)
{
    m_RolloffCustomCurve = curve;
    RefreshRolloffSnapshot();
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
    std::lock_guard<std::mutex> hold(m_RolloffLock);
    const float minimum = m_SnapshotMinDistance;
    const float maximum = m_SnapshotMaxDistance;
    float gain = 1.0f;
    switch (m_SnapshotMode)
    {
    case kRolloffLogarithmic:
    {
        const AudioManager* manager = GetAudioManagerPtr();
        const float scale = manager != nullptr ? manager->GetRolloffScale() : 1.0f;
        float d = distance;
        if (minimum < d && scale != 1.0f)
            d = minimum + scale * (d - minimum);
        gain = minimum / std::max(d, 0.000001f);
        break;
    }
    case kRolloffLinear:
        gain = maximum - minimum > 0.0f ? (maximum - distance) / (maximum - minimum) : 1.0f;
        break;
    case kRolloffCustom:
        gain = maximum > 0.0f ? AnimationCurveEvaluateWithoutCache(m_RolloffSnapshot, distance / maximum) : 1.0f;
        break;
    default: break;
    }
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
    transfer.SetVersion(3);
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", 0x800);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
    // A stored value that is no number or out of range is held as a setter holds it.
    if constexpr (TransferFunction::kIsReading)
    {
        m_RolloffCustomCurve.InvalidateCache();
        m_PanLevelCustomCurve.InvalidateCache();
        m_SpreadCustomCurve.InvalidateCache();
        CheckConsistency();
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
