/*
 * Plays a clip, a script filter or any number of overlapping one-shots from a game object and
 * keeps their kit channels up to date. Play and PlayOneShot make a channel, put it in the source's
 * dry group, apply the settings and then unpause it, which also lists the source with the audio
 * manager. The manager's steps call Update or FixedUpdate, which measure one placement and send it
 * to the channels. Stop, ChannelEnded and Update3D drop finished channels, and a source with none
 * left leaves the manager's lists. Setters store a value and push it to the live channels.
 */
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Misc/IPhysics.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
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

// Copies the bytes, the defined way to read a float's bits in C++.
uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Non-zero when the bits differ. Values are compared by their bits, without branches (every
// source asks this of each value each frame): the same bits sent again would change nothing the
// kit holds, and a value it refused it would refuse again.
uint32_t Differs(float last, float value)
{
    // Zero only for identical bits. 0.0 and -0.0 count as different, which costs one needless
    // send, while a NaN with the same bits counts as unchanged, which a float comparison would
    // never say.
    return FloatBits(last) ^ FloatBits(value);
}

uint32_t Differs(const FmodVector& last, const FmodVector& value)
{
    return Differs(last.x, value.x) | Differs(last.y, value.y) | Differs(last.z, value.z);
}

uint32_t Differs(const Quaternionf& last, const Quaternionf& rotation)
{
    return Differs(last.x, rotation.x) | Differs(last.y, rotation.y) | Differs(last.z, rotation.z) |
           Differs(last.w, rotation.w);
}
} // namespace

// The source starts as paused by itself, without a channel, and with update mode 0, which stands
// for not yet determined until RunIn first asks the manager.
AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode), m_ConeInsideAngle(360.0f), m_ConeOutsideAngle(360.0f), m_ConeOutsideVolume(1.0f),
      m_Priority(128), m_DopplerLevel(1.0f), m_MinDistance(1.0f), m_MaxDistance(500.0f), m_Pan2D(0.0f),
      m_RolloffMode(kRolloffLogarithmic), m_Loop(false), m_Mute(false), m_BypassEffects(false),
      m_BypassListenerEffects(false), m_BypassReverbZones(false), m_PlayOnAwake(true), m_SnapshotMinDistance(1.0f),
      m_SnapshotMaxDistance(500.0f), m_SnapshotMode(kRolloffLogarithmic), m_Volume(1.0f), m_Pitch(1.0f),
      m_Node(this), m_ScheduledNode(this), m_ScheduledStartValue(0.0), m_Channel(nullptr), m_PlayedFilterUnit(nullptr), m_DryGroup(nullptr),
      m_WetGroup(nullptr), m_OwnPaused(true), m_IgnoreListenerPause(false), m_IgnoreListenerVolume(false),
      m_HasScheduledStart(false), m_HasScheduledEnd(false), m_UpdateMode(0), m_LastPosition(0, 0, 0), m_StartOffset(0)
{
}

AudioSource::~AudioSource()
{
    // Stops all channels, leaves the manager's lists and gives up the groups while the members are
    // still alive; the channels' user data points to this object.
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

// An empty curve takes the given default keys. A single key keeps its time and has its value held
// in 0 to 1, so 1.7 becomes 1 and NaN becomes 0. Curves with two or more keys are left as they
// are.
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
    // The curves were just emptied; this check gives them their default keys and renews the
    // rolloff snapshot.
    CheckConsistency();
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    HoldSettings();
}

// Holds the stored settings in range without touching the game object or a channel, which lets a
// read call it before the object is complete. NaN falls back to the default here, whereas the
// setters keep the current value.
void AudioSource::HoldSettings()
{
    m_Volume = Bounded(m_Volume, 0.0f, 1.0f, 1.0f);
    m_Priority = std::clamp(m_Priority, 0, 255);
    m_Pitch = Bounded(m_Pitch, -3.0f, 3.0f, 1.0f);
    m_DopplerLevel = Bounded(m_DopplerLevel, 0.0f, 5.0f, 1.0f);
    m_MinDistance = Bounded(m_MinDistance, 0.0f, 3.4028235e38f, 1.0f);
    // The maximum is held just above the minimum, so the minimum has to be settled first.
    m_MaxDistance = Bounded(m_MaxDistance, m_MinDistance + 0.000001f, 3.4028235e38f, 500.0f);
    // The default rolloff falls from 1 at the source to 0 at the maximum distance.
    audiosource_detail::GiveDefaultKeys(m_RolloffCustomCurve,
                                        {audiosource_detail::CurveKey(0, 1), audiosource_detail::CurveKey(1, 0)});
    audiosource_detail::GiveDefaultKeys(m_PanLevelCustomCurve, {audiosource_detail::CurveKey(0, 1)});
    audiosource_detail::GiveDefaultKeys(m_SpreadCustomCurve, {audiosource_detail::CurveKey(0, 0)});
    // The curves may have changed, so the remembered pan level and spread are worked out again at
    // the next placement.
    m_CurveLevels.valid = false;
    RefreshRolloffSnapshot();
}

// Copies what the kit's rolloff callback needs under the lock. GetRolloffGain reads only this
// copy, never the live members, so every change to the curve, the distances or the mode has to end
// here or the callback keeps using the old values.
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
    ForEachChannel([this](FmodChannel* channel, OneShot*) { FmodChannelSetPriority(channel, m_Priority); });
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = Bounded(level, 0.0f, 5.0f, m_DopplerLevel);
    ForEachChannel([this](FmodChannel* channel, OneShot*) { FmodChannelSet3DDopplerLevel(channel, m_DopplerLevel); });
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = std::isnan(distance) ? m_MinDistance : std::max(distance, 0.0f);
    // Raising the minimum above the maximum lifts the maximum with it: with 1 and 500, a new
    // minimum of 600 gives 600 and 600.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    RefreshRolloffSnapshot();
    ForEachChannel([this](FmodChannel* channel, OneShot*) {
        FmodChannelSet3DMinMaxDistance(channel, m_MinDistance, m_MaxDistance);
    });
}

void AudioSource::SetMaxDistance(float distance)
{
    // Held at the minimum or above, so a maximum of 5 with a minimum of 10 becomes 10. NaN keeps
    // the old distance.
    m_MaxDistance = std::isnan(distance) ? m_MaxDistance : std::max(distance, m_MinDistance);
    RefreshRolloffSnapshot();
    ForEachChannel([this](FmodChannel* channel, OneShot*) {
        FmodChannelSet3DMinMaxDistance(channel, m_MinDistance, m_MaxDistance);
    });
}

void AudioSource::SetPan2D(float pan)
{
    m_Pan2D = Bounded(pan, -1.0f, 1.0f, m_Pan2D);
    ForEachChannel([this](FmodChannel* channel, OneShot*) { FmodChannelSetPan(channel, m_Pan2D); });
}

void AudioSource::SetBypassEffects(bool bypass)
{
    m_BypassEffects = bypass;
    // The routing is what carries out the bypass, so rebuilding it applies the change to sounds
    // already playing.
    BuildGroups();
}

void AudioSource::SetRolloffMode(int32_t mode)
{
    m_RolloffMode = mode;
    RefreshRolloffSnapshot();
}

void AudioSource::SetBypassReverbZones(bool bypass)
{
    m_BypassReverbZones = bypass;
    // BuildGroups also sets each channel's reverb send, which is where this flag takes effect.
    BuildGroups();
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
    // Each kit call must succeed for a true result. Unlike IsPlaying, a channel held by the
    // listener's pause counts as not playing here.
    return m_Channel != nullptr && FmodChannelIsPlaying(m_Channel, &playing) == kFmodOk && playing &&
           FmodChannelGetPaused(m_Channel, &paused) == kFmodOk && !paused;
}

void AudioSource::ReleaseKitState()
{
    // The channels go before the groups they play in.
    Stop(true);
    for (FmodChannelGroup** group : {&m_DryGroup, &m_WetGroup})
    {
        // The kit is called only while it runs. The pointers are cleared either way, so a stale
        // group is never used and BuildGroups can make new ones.
        if (*group != nullptr && GetAudioManagerPtr() != nullptr && GetAudioManager().GetKitSystem() != nullptr)
        {
            const FmodResult result = FmodChannelGroupRelease(*group);
            if (result != kFmodOk)
                ErrorString(FmodErrorString(result));
        }
        *group = nullptr;
    }
}

// A channel's user data is either the source itself, for the main channel, or a OneShot pointer
// with its lowest bit set. Object alignment leaves that bit zero in a real pointer, so it can
// serve as the mark; it has to be cleared before the pointer is followed.
AudioSource* AudioSource::FromChannel(FmodChannel* channel)
{
    void* user = nullptr;
    if (channel == nullptr || FmodChannelGetUserData(channel, &user) != kFmodOk || user == nullptr)
        return nullptr;
    const uintptr_t bits = reinterpret_cast<uintptr_t>(user);
    if ((bits & 1u) != 0)
        return reinterpret_cast<OneShot*>(bits & ~(uintptr_t)1)->source;
    return static_cast<AudioSource*>(user);
}

// Gives the volume factor, 0 to 1, for a distance, using the snapshot alone. The lock keeps a call
// from another thread from seeing a half-written curve.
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
        // The scale stretches only the part beyond the minimum. With minimum 1, distance 4 and
        // scale 2, d is 1 + 2 * 3 = 7 and the gain 1/7; with scale 1 it would be 1/4. Inside the
        // minimum the quotient exceeds 1 and the final clamp makes it 1.
        if (minimum < d && scale != 1.0f)
            d = minimum + scale * (d - minimum);
        gain = minimum / std::max(d, 0.000001f);
        break;
    }
    case kRolloffLinear:
        // With 1 and 500, a distance of 250.5 gives 249.5 / 499 = 0.5. Equal distances would
        // divide by zero and give full gain instead.
        gain = maximum - minimum > 0.0f ? (maximum - distance) / (maximum - minimum) : 1.0f;
        break;
    case kRolloffCustom:
        // The curve's time is the share of the maximum distance: 100 of 500 is read at 0.2.
        gain = maximum > 0.0f ? AnimationCurveEvaluateWithoutCache(m_RolloffSnapshot, distance / maximum) : 1.0f;
        break;
    default: break;
    }
    // Other modes keep the gain of 1. A NaN, from the distance or the curve, becomes silence.
    return std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
}

float AudioSourceRolloffCallback(FmodChannel* channel, float distance)
{
    const AudioSource* source = AudioSource::FromChannel(channel);
    // A channel that leads to no source is silent.
    return source != nullptr ? source->GetRolloffGain(distance) : 0.0f;
}

// The sequence and the names are the stored form, including names without the "m_" prefix. An
// align call follows each run of bools so that the next value starts on its boundary; a new bool
// belongs inside such a run.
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
    // A stored value that is no number or out of range is held as a setter holds it; the
    // component's own check waits for its game object, which is not read yet.
    if constexpr (TransferFunction::kIsReading)
    {
        // The read put new keys straight into the curves, so whatever they had cached from the old
        // keys must be dropped.
        m_RolloffCustomCurve.InvalidateCache();
        m_PanLevelCustomCurve.InvalidateCache();
        m_SpreadCustomCurve.InvalidateCache();
        HoldSettings();
    }
}
ORMEL_IMPLEMENT_TRANSFER(AudioSource)

void AudioSource::SetClip(InstanceID clip)
{
    // Setting the same clip again does not interrupt the sound. A different one stops the main
    // channel and all one-shots before the reference changes.
    if (clip == m_AudioClip.GetInstanceID())
        return;
    Stop(true);
    m_AudioClip.SetInstanceID(clip);
}

AudioClip* AudioSource::GetClipPointer() const
{
    Object* object = PPtrToObject(m_AudioClip.GetInstanceID());
    // The reference is stored as an ID and looked up at each call; a missing object or one of
    // another class gives null, so callers test the result.
    return object != nullptr && object->GetClassID() == kClassAudioClip ? static_cast<AudioClip*>(object) : nullptr;
}

// Calls apply for the main channel with a null shot, then for each one-shot with its record. The
// null is how the callbacks tell the two apart. The callback must not add or remove one-shots, as
// the list is being walked.
template <class Apply>
void AudioSource::ForEachChannel(Apply apply)
{
    if (m_Channel != nullptr)
        apply(m_Channel, (OneShot*)nullptr);
    for (OneShot* shot : m_OneShots)
        apply(shot->channel, shot);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = Bounded(volume, 0.0f, 1.0f, m_Volume);
    ForEachChannel([this](FmodChannel* channel, OneShot* shot) {
        // A one-shot keeps its own scale on top of the source's volume: 0.5 with a scale of 0.8
        // plays at 0.4.
        FmodChannelSetVolume(channel, shot != nullptr ? m_Volume * shot->volumeScale : m_Volume);
    });
}

// Pitch is set as a frequency relative to the sound's default, so 1.5 on a 44100 Hz sound gives
// 66150. It starts from the default each time, so repeated calls do not add up. If either query
// fails the channel keeps its rate.
void AudioSource::ApplyPitch(FmodChannel* channel)
{
    FmodSound* sound = nullptr;
    float frequency = 0.0f;
    if (FmodChannelGetCurrentSound(channel, &sound) == kFmodOk && FmodSoundGetDefaults(sound, &frequency) == kFmodOk)
        FmodChannelSetFrequency(channel, m_Pitch * frequency);
}

void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch))
    {
        ErrorString("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!");
        return;
    }
    if (std::isnan(pitch))
    {
        ErrorString("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!");
        return;
    }
    // Held in the range the consistency check gives it.
    m_Pitch = std::clamp(pitch, -3.0f, 3.0f);
    // The clip is looked up only for a main channel: loading a scene applies the settings of
    // sources whose clips may not be integrated yet.
    const bool hasClip = m_Channel != nullptr && GetClipPointer() != nullptr;
    ForEachChannel([this, hasClip](FmodChannel* channel, OneShot* shot) {
        if (shot != nullptr || hasClip)
            ApplyPitch(channel);
    });
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    ForEachChannel([this](FmodChannel* channel, OneShot* shot) {
        // One-shots never loop, whatever the source's setting; a looping one would not end by
        // itself.
        FmodChannelSetMode(channel, shot == nullptr && m_Loop ? kFmodLoopNormal : kFmodLoopOff);
    });
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ForEachChannel([this](FmodChannel* channel, OneShot*) { FmodChannelSetMute(channel, m_Mute); });
}

// Position in seconds: the channel's frame when there is one, otherwise the stored start offset.
// 22050 frames at 44100 Hz give 0.5. Without a clip or a frequency the answer is 0.
float AudioSource::GetTime() const
{
    AudioClip* clip = GetClipPointer();
    const float frequency = clip != nullptr && clip->GetFrequency() > 0 ? (float)clip->GetFrequency() : 0.0f;
    if (frequency == 0.0f)
        return 0.0f;
    uint32_t frames = m_StartOffset;
    if (m_Channel != nullptr)
        FmodChannelGetPosition(m_Channel, &frames);
    // Divided as double because a float cannot hold every frame number above 16777216.
    return (float)((double)frames / frequency);
}

void AudioSource::SetTime(float seconds)
{
    AudioClip* clip = GetClipPointer();
    if (clip == nullptr)
    {
        m_StartOffset = 0;
        return;
    }
    // Held inside the clip: a negative or not-a-number time would not convert to frames.
    const float held = Bounded(seconds, 0.0f, clip->GetLengthSeconds(), 0.0f);
    // The offset is kept even without a channel, and the next Play starts from it: 0.5 seconds at
    // 44100 Hz is frame 22050.
    m_StartOffset = (uint32_t)((double)clip->GetFrequency() * held);
    if (m_Channel != nullptr)
        FmodChannelSetPosition(m_Channel, m_StartOffset);
}

bool AudioSource::IsPlaying() const
{
    bool paused = false;
    if (m_Channel == nullptr || FmodChannelGetPaused(m_Channel, &paused) != kFmodOk)
        return false;
    // A source that did not pause itself counts as playing as long as the kit still knows its
    // channel, even while the listener's pause holds it. Only a source marked as paused is judged
    // by the channel's own state.
    if (!m_OwnPaused)
        return true;
    bool playing = false;
    return FmodChannelIsPlaying(m_Channel, &playing) == kFmodOk && playing && !paused;
}

Vector3f AudioSource::WorldPosition() const
{
    Ormel::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetWorldPosition() : Vector3f(0, 0, 0);
}

// The gate in front of both ways to play. Missing or disabled audio refuses silently; a disabled
// source or inactive object also logs a warning. A true result means that the manager and the kit
// system exist, which the callers rely on afterwards.
bool AudioSource::MayPlay()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetDisableAudio())
        return false;
    if (!GetEnabled() || !IsGameObjectActive())
    {
        ReportLogMessage("Can not play a disabled audio source", 0, __FILE__, __LINE__, kLogModeWarning,
                         GetInstanceID(), 0);
        return false;
    }
    return manager->GetKitSystem() != nullptr;
}

void AudioSource::Unpause(FmodChannel* channel)
{
    AudioManager& manager = GetAudioManager();
    // Despite the call the channel may stay paused: a global pause holds it unless this source
    // ignores the listener's pause. The same flag tells the manager which list the source belongs
    // in, so channel and list agree.
    const bool paused = manager.GetPause() && !m_IgnoreListenerPause;
    FmodChannelSetPaused(channel, paused);
    manager.ListSource(*this, paused);
}

// Makes the two groups when missing and connects them. Normally channels play into the dry group,
// that into the wet group, which carries the filters, and that into one of the manager's four
// groups. Calling it again only reconnects, so setters, Play and loading can all use it.
void AudioSource::BuildGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetKitSystem() == nullptr)
        return;
    auto check = [](FmodResult result) {
        if (result != kFmodOk)
            ErrorString(FmodErrorString(result));
    };
    if (m_DryGroup == nullptr)
        check(FmodSystemCreateChannelGroup(manager->GetKitSystem(), "Dry Group", &m_DryGroup));
    if (m_WetGroup == nullptr)
        check(FmodSystemCreateChannelGroup(manager->GetKitSystem(), "Wet Group", &m_WetGroup));
    // With only one of the groups there is no complete route, so the connections are left alone.
    if (m_DryGroup == nullptr || m_WetGroup == nullptr)
        return;
    // Two flags choose the group: bypassing the listener's effects picks the NoFX pair, and
    // ignoring the listener's volume picks the IgnoreVol member of the pair.
    FmodChannelGroup* target = m_BypassListenerEffects
                                   ? (m_IgnoreListenerVolume ? manager->GetNoFXIgnoreVolumeGroup()
                                                             : manager->GetNoFXUseVolumeGroup())
                                   : (m_IgnoreListenerVolume ? manager->GetFXIgnoreVolumeGroup()
                                                             : manager->GetFXUseVolumeGroup());
    // The dry group goes straight to the target and so passes by the wet group and its filters.
    if (m_BypassEffects)
        check(FmodChannelGroupAddGroup(target, m_DryGroup));
    else
    {
        check(FmodChannelGroupAddGroup(m_WetGroup, m_DryGroup));
        check(FmodChannelGroupAddGroup(target, m_WetGroup));
    }
    // The built-in filters run only where the wet group hears the dry one.
    std::vector<FmodDsp*> units;
    GetFilterDSPs(units);
    for (FmodDsp* unit : units)
        FmodDspSetActive(unit, !m_BypassEffects);
    // The send into the reverb zones.
    const FmodReverbChannelProperties reverb = {0, m_BypassReverbZones ? -10000 : 0, 0, nullptr};
    ForEachChannel([&reverb](FmodChannel* channel, OneShot*) { FmodChannelSetReverbProperties(channel, &reverb); });
}

// Collects the kit units of the object's filter components in component order. The create flag is
// handed to the script side and decides whether a script filter without a unit gets one.
void AudioSource::GetFilterDSPs(std::vector<FmodDsp*>& units, bool create)
{
    units.clear();
    // The walk finds out again whether there is a low-pass filter. The cached lookups depend on
    // that answer, so they are dropped as well.
    m_MayHaveLowPass = false;
    m_Lookups.valid = false;
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        const ClassID classID = gameObject->GetComponentClassIDAtIndex(i);
        // Components that are not built-in filters can still supply a unit when they are script
        // behaviours; those without one are skipped.
        if (!::IsDerivedFrom(classID, kClassAudioFilter))
        {
            IAudioFilterScripts* scripts = GetAudioFilterScripts();
            if (scripts != nullptr && ::IsDerivedFrom(classID, kClassBrevixBehaviour))
                if (Ormel::Component* component = gameObject->GetComponentAtIndex(i))
                    if (FmodDsp* unit = scripts->GetFilterUnit(*component, create))
                        units.push_back(unit);
            continue;
        }
        m_MayHaveLowPass = m_MayHaveLowPass || classID == kClassAudioLowPassFilter;
        auto* filter = static_cast<AudioFilter*>(gameObject->GetComponentAtIndex(i));
        if (FmodDsp* unit = filter != nullptr ? filter->GetDsp() : nullptr)
            units.push_back(unit);
    }
}

// Puts the filters on the wet group. Each unit is first taken out of its present place and then
// added, so a repeated call does not leave a unit in the chain twice. If the removal fails the
// unit is not added and the error is logged.
void AudioSource::AttachFilters()
{
    if (m_WetGroup == nullptr)
        return;
    std::vector<FmodDsp*> units;
    GetFilterDSPs(units);
    for (FmodDsp* unit : units)
    {
        // The played unit is the sound itself, ahead of the chain.
        if (unit == m_PlayedFilterUnit)
            continue;
        FmodResult result = FmodDspRemove(unit);
        if (result == kFmodOk)
            result = FmodChannelGroupAddDSP(m_WetGroup, unit);
        if (result != kFmodOk)
            ErrorString(FmodErrorString(result));
    }
}

void AudioSource::DetachFilters()
{
    std::vector<FmodDsp*> units;
    // Passes false so that no script filter unit is made only to be removed.
    GetFilterDSPs(units, false);
    for (FmodDsp* unit : units)
        if (FmodResult result = FmodDspRemove(unit))
            ErrorString(FmodErrorString(result));
}

void AudioSource::ApplyChannelSettings()
{
    // HoldSettings does not cover this value, so it is held here before the kit sees it.
    m_ConeOutsideVolume = Bounded(m_ConeOutsideVolume, 0.0f, 1.0f, 1.0f);
    ForEachChannel([this](FmodChannel* channel, OneShot*) {
        FmodChannelSet3DConeSettings(channel, m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume);
    });
    BuildGroups();
    // Each setter gets the member's own value: the value stays the same, but the setter sends it
    // to all channels, the new one included.
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan2D(m_Pan2D);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    // Only a main channel with a clip gets its 2D or 3D mode here; a script filter's channel keeps
    // the 3D mode it was started with.
    if (AudioClip* clip = m_Channel != nullptr ? GetClipPointer() : nullptr; clip != nullptr)
        FmodChannelSetMode(m_Channel, clip->Is3D() ? kFmod3D : kFmod2D);
}

// Starts the clip, or the first script filter when there is no clip. A paused main channel is
// resumed, and one that is running is stopped and started anew. One-shots are not touched. A clip
// that is not ready ends the call without a sound.
void AudioSource::Play(double startValue)
{
    if (!MayPlay())
        return;
    m_ScheduledStartValue = startValue;
    BuildGroups();
    AudioClip* clip = GetClipPointer();
    if (clip != nullptr && !clip->ReadyToPlay())
        return;
    if (m_Channel != nullptr)
    {
        bool paused = false;
        // The groups may have been released and made again since the channel started, so it is
        // moved to the current one.
        FmodChannelSetChannelGroup(m_Channel, m_DryGroup);
        if (FmodChannelGetPaused(m_Channel, &paused) == kFmodOk && paused)
        {
            // A paused source resumes where it stood.
            ApplyChannelSettings();
            m_OwnPaused = false;
            if (clip != nullptr)
                FmodChannelSetMode(m_Channel, clip->Is3D() ? kFmod3D : kFmod2D);
            Unpause(m_Channel);
            return;
        }
        StopMainChannel();
    }
    // Without a clip the first filter plays as the sound when it is a script filter.
    FmodChannel* channel = clip != nullptr ? clip->CreateChannel(GetInstanceID()) : PlayFirstScriptFilter();
    if (channel == nullptr)
        return;
    // Set before the settings and the placement, as both find the main channel through this
    // member.
    m_Channel = channel;
    FmodChannelSetChannelGroup(channel, m_DryGroup);
    AttachFilters();
    // The plain pointer, without the mark bit, tells FromChannel that this is the main channel.
    FmodChannelSetUserData(channel, this);
    ApplyChannelSettings();
    // The start is placed with zero velocity. Measuring from the last known position would turn a
    // move made while silent into a burst of Doppler.
    const Vector3f still(0, 0, 0);
    Update3DChannel(channel, MeasurePlacement(LookUpComponents(), &still));
    FmodChannelSetPosition(channel, m_StartOffset);
    GetAudioManager().ScheduleSource(*this, startValue);
    m_OwnPaused = false;
    // The start arrives with the manager's next update: until then the channel keeps silent
    // rather than play the first frames early.
    if (startValue != 0.0)
        FmodChannelSetDelay(channel, kFmodDelayDspClockStart, 0xFFFFFFFFu, 0xFFFFFFFFu);
    // Last, so that group, filters, volume, position and delay are in place before the channel may
    // sound.
    Unpause(channel);
}

void AudioSource::Pause()
{
    // Marks the source as paused even without a channel. One-shots play on; SetOneShotsPaused
    // handles those.
    m_OwnPaused = true;
    if (m_Channel != nullptr)
        FmodChannelSetPaused(m_Channel, true);
}

void AudioSource::PlayOneShot(InstanceID clipID, float volumeScale)
{
    Object* object = PPtrToObject(clipID);
    // MayPlay is asked last, so an ID that is not a clip does not cause the warning about a
    // disabled source.
    if (object == nullptr || object->GetClassID() != kClassAudioClip || !MayPlay())
        return;
    AudioClip* clip = static_cast<AudioClip*>(object);
    BuildGroups();
    FmodChannel* channel = clip->CreateChannel(GetInstanceID());
    if (channel == nullptr)
        return;
    AttachFilters();
    // The record is owned by m_OneShots and deleted when the shot ends or the source stops. A
    // negative scale is raised to 0, and NaN also becomes 0; there is no upper limit of 1.
    auto* shot = new OneShot{channel, clipID, Bounded(volumeScale, 0.0f, 3.4028235e38f, 0.0f), this};
    // The set lowest bit marks the pointer as a one-shot for FromChannel.
    FmodChannelSetUserData(channel, reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(shot) | 1u));
    if (m_DryGroup != nullptr)
        FmodChannelSetChannelGroup(channel, m_DryGroup);
    const Vector3f position = WorldPosition();
    const FmodVector kitPosition{position.x, position.y, position.z};
    FmodChannelSet3DAttributes(channel, &kitPosition, nullptr);
    // The shot joins the list before the settings are applied, because they reach channels through
    // that list; this is also where it gets its scaled volume.
    m_OneShots.push_back(shot);
    ApplyChannelSettings();
    Unpause(channel);
}

InstanceID AudioSource::GetLastOneShotClip() const
{
    // The newest shot still in the list; once all have ended the answer is 0.
    return m_OneShots.empty() ? 0 : m_OneShots.back()->clip;
}

float AudioSource::GetLastOneShotVolume() const
{
    return m_OneShots.empty() ? 0.0f : m_OneShots.back()->volumeScale;
}

// Ends the main channel only and leaves the manager's lists alone; callers follow with
// LeaveListsWhenSilent, or start a new channel as Play does.
void AudioSource::StopMainChannel()
{
    m_HasScheduledStart = false;
    m_HasScheduledEnd = false;
    if (m_Channel != nullptr)
        FmodChannelStop(m_Channel);
    m_Channel = nullptr;
    // A script filter that played as the sound is taken out of the kit's graph and no longer tied
    // to this source, so it can act as an ordinary filter again.
    if (m_PlayedFilterUnit != nullptr)
    {
        FmodDspRemove(m_PlayedFilterUnit);
        if (AudioCustomFilter* filter = ScriptFilterOfUnit(m_PlayedFilterUnit))
            filter->SetAttachedSource(nullptr);
        m_PlayedFilterUnit = nullptr;
    }
}

// Plays the unit of the first filter as the sound itself. Only a script filter can do this; a
// built-in filter in first place logs a warning, and no filter at all returns null quietly.
FmodChannel* AudioSource::PlayFirstScriptFilter()
{
    std::vector<FmodDsp*> units;
    GetFilterDSPs(units);
    if (units.empty())
        return nullptr;
    AudioCustomFilter* filter = ScriptFilterOfUnit(units.front());
    if (filter == nullptr)
    {
        Ormel::GameObject* gameObject = GetGameObject();
        const std::string name = gameObject != nullptr ? gameObject->GetName() : "";
        ReportLogMessage(("Only custom filters can be played. Please add a custom filter or an audioclip to the "
                          "audiosource (" + name + ").").c_str(),
                         0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID(), 0);
        return nullptr;
    }
    FmodSystem* system = GetAudioManager().GetKitSystem();
    // The filter learns its source and the unit is remembered before the start. AttachFilters
    // later skips the remembered unit, which would otherwise be pulled out of its own channel.
    filter->SetAttachedSource(this);
    m_PlayedFilterUnit = units.front();
    FmodDspRemove(m_PlayedFilterUnit);
    FmodChannel* channel = nullptr;
    // Started paused, so nothing is heard until Play has set everything up. A failure undoes both
    // notes made above.
    if (FmodResult result = FmodSystemPlayDSP(system, -1, m_PlayedFilterUnit, true, &channel))
    {
        ErrorString(FmodErrorString(result));
        filter->SetAttachedSource(nullptr);
        m_PlayedFilterUnit = nullptr;
        return nullptr;
    }
    if (FmodResult result = FmodChannelSetMode(channel, kFmod3D))
        ErrorString(FmodErrorString(result));
    return channel;
}

void AudioSource::LeaveListsWhenSilent()
{
    // Any remaining channel keeps the source listed, since the manager still has to update it.
    if (m_Channel != nullptr || !m_OneShots.empty())
        return;
    // A source in neither list has nothing to take apart here, so repeated stops skip the walk
    // over the components.
    if (m_Node.IsInList() || m_ScheduledNode.IsInList())
        DetachFilters();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(*this);
    else
    {
        // Without a manager the nodes unlink themselves, so no list keeps a pointer to this
        // source.
        m_Node.RemoveFromList();
        m_ScheduledNode.RemoveFromList();
    }
}

// With false only the main channel ends and the one-shots play out; with true every channel stops
// and the records are freed.
void AudioSource::Stop(bool all)
{
    StopMainChannel();
    if (all)
    {
        for (OneShot* shot : m_OneShots)
        {
            FmodChannelStop(shot->channel);
            delete shot;
        }
        m_OneShots.clear();
    }
    LeaveListsWhenSilent();
}

void AudioSource::SetOneShotsPaused(bool paused)
{
    for (OneShot* shot : m_OneShots)
        FmodChannelSetPaused(shot->channel, paused);
}

// The notice that a channel has finished. It is matched against the main channel first and then
// against the one-shots; an unknown channel changes nothing.
void AudioSource::ChannelEnded(FmodChannel* channel)
{
    if (channel == m_Channel)
        StopMainChannel();
    else
        for (auto it = m_OneShots.begin(); it != m_OneShots.end(); ++it)
            if ((*it)->channel == channel)
            {
                FmodChannelStop(channel);
                delete *it;
                // Erasing invalidates the iterator, so the loop has to end right after it.
                m_OneShots.erase(it);
                break;
            }
    LeaveListsWhenSilent();
}

// Returns the cached transform, rigid body and low-pass filter while the query generation and the
// game object are unchanged. This spares a component search for each source in each step.
inline const AudioSource::ComponentLookups& AudioSource::LookUpComponents()
{
    // Read before looking, so that a change made meanwhile makes the next step look again.
    const uint32_t generation = Ormel::GetComponentQueryGeneration();
    Ormel::GameObject* gameObject = GetGameObject();
    if (m_Lookups.valid && m_Lookups.generation == generation && m_Lookups.gameObject == gameObject)
        return m_Lookups;
    RefreshLookups(generation, gameObject);
    return m_Lookups;
}

void AudioSource::RefreshLookups(uint32_t generation, Ormel::GameObject* gameObject)
{
    m_Lookups.valid = true;
    m_Lookups.generation = generation;
    m_Lookups.gameObject = gameObject;
    m_Lookups.transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    m_Lookups.body = gameObject != nullptr ? gameObject->QueryComponent(kClassRigidbody) : nullptr;
    // The search is skipped unless the last filter walk saw a low-pass filter.
    m_Lookups.lowPass =
        gameObject != nullptr && m_MayHaveLowPass ? gameObject->QueryComponent(kClassAudioLowPassFilter) : nullptr;
}

// Works out one set of 3D values for all channels of the step. A given velocity is used as it is;
// with null it is derived from the distance moved since the last placement. The pan level and
// spread are filled in only when there is a listener.
AudioSource::Placement3D AudioSource::MeasurePlacement(const ComponentLookups& lookups, const Vector3f* velocity)
{
    Placement3D placement;
    Values3D& values = placement.values;
    Vector3f position(0, 0, 0);
    Transform* transform = lookups.transform;
    if (transform != nullptr)
    {
        Quaternionf rotation;
        transform->GetWorldPositionAndRotation(position, rotation);
        // The cone's angles stay at 360 degrees, so its direction is never heard: the forward
        // axis, worked out again only when the rotation changed.
        if (Differs(m_MeasuredRotation, rotation) != 0)
        {
            Vector3f forward = RotateVectorByQuat(rotation, Vector3f(0, 0, 1));
            const float length = Magnitude(forward);
            // A rotation too close to zero gives no direction, and the zero vector avoids dividing
            // by a tiny length.
            forward = length > 0.00001f ? forward / length : Vector3f(0, 0, 0);
            m_MeasuredRotation = rotation;
            m_MeasuredForward = FmodVector{forward.x, forward.y, forward.z};
        }
        values.orientation = m_MeasuredForward;
    }
    values.position = FmodVector{position.x, position.y, position.z};
    Vector3f motion(0, 0, 0);
    if (velocity != nullptr)
        motion = *velocity;
    else if (const TimeManager* time = GetTimeManagerPtr())
        motion = (position - m_LastPosition) * time->GetInvDeltaTime();
    values.velocity = FmodVector{motion.x, motion.y, motion.z};
    AudioManager* manager = GetAudioManagerPtr();
    Behaviour* listener = manager != nullptr ? manager->GetFirstListener() : nullptr;
    // The class is checked because the distance below casts the listener to AudioListener.
    placement.hasListener = listener != nullptr && listener->GetClassID() == kClassAudioListener;
    if (!placement.hasListener)
        return placement;
    // The low-pass filter's cutoff follows its curve by distance when the curve has two keys.
    auto* lowPass = static_cast<AudioLowPassFilter*>(lookups.lowPass);
    if (lowPass != nullptr && lowPass->GetLowpassLevelCurve().GetKeyCount() < 2)
        lowPass = nullptr;
    // A curve of one key gives its value at any distance.
    CurveLevels& levels = m_CurveLevels;
    if (!levels.valid)
        levels.needsDistance = m_PanLevelCustomCurve.GetKeyCount() > 1 || m_SpreadCustomCurve.GetKeyCount() > 1;
    // Constant curves without a low-pass curve need no distance, which saves the square root.
    const bool needsDistance = levels.needsDistance || lowPass != nullptr;
    const float distance =
        needsDistance ? Magnitude(position - static_cast<AudioListener*>(listener)->GetLastPosition()) : 0.0f;
    const float ratio = m_MaxDistance > 0.0f ? distance / m_MaxDistance : 0.0f;
    auto atRatio = [ratio](const AnimationCurve& curve) {
        if (curve.GetKeyCount() == 1)
            return curve.GetKey(0).value;
        if (curve.GetKeyCount() == 0)
            return 0.0f;
        // The ratio is held between the curve's first and last key, so beyond the ends the end
        // values apply.
        const float t = std::clamp(ratio, curve.GetKey(0).time, curve.GetKey(curve.GetKeyCount() - 1).time);
        return AnimationCurveEvaluateWithoutCache(curve, t);
    };
    // The curves give the same levels at the same ratio: evaluated again only when it moved.
    if (!levels.valid || (levels.needsDistance && Differs(levels.ratio, ratio) != 0))
    {
        levels.valid = true;
        levels.ratio = ratio;
        levels.panLevel = Bounded(atRatio(m_PanLevelCustomCurve), 0.0f, 1.0f, 1.0f);
        // The curve holds the share of a full circle: 0.25 gives 90 degrees.
        levels.spread = Bounded(atRatio(m_SpreadCustomCurve) * 360.0f, 0.0f, 360.0f, 0.0f);
    }
    values.panLevel = levels.panLevel;
    values.spread = levels.spread;
    if (lowPass != nullptr)
    {
        // A curve value of 0 gives a cutoff of 22000 and a value of 1 gives 10; in between it
        // falls linearly.
        lowPass->SetCutoffFrequency(22000.0f - 21990.0f * atRatio(lowPass->GetLowpassLevelCurve()));
        lowPass->Update();
    }
    return placement;
}

// Sends a channel only the values that changed. The held bits say which values the main channel
// has accepted, and the stored copy says what they were; a bit is set only once its value has been
// sent.
void AudioSource::Update3DChannel(FmodChannel* channel, const Placement3D& placement)
{
    const Values3D& now = placement.values;
    // Recorded before any early return, since the next step's velocity is measured from it even
    // when nothing is sent.
    m_LastPosition = Vector3f(now.position.x, now.position.y, now.position.z);
    // Only the main channel's values are remembered; a new channel starts from nothing, and a
    // one-shot is sent everything.
    Sent3DValues* sent = channel == m_Channel ? &m_Sent3D : nullptr;
    uint32_t send = Sent3DValues::kAll;
    if (sent != nullptr)
    {
        // A different channel knows nothing of the old values, so the record starts afresh with no
        // held bits.
        if (sent->channel != channel)
            *sent = Sent3DValues{channel};
        // Without a listener the pan level and spread are not sent. Everything held and equal to
        // its bits: nothing to send.
        if (placement.hasListener ? sent->held == Sent3DValues::kAll &&
                                        std::memcmp(&sent->values, &now, sizeof(Values3D)) == 0
                                  : (sent->held & (Sent3DValues::kOrientation | Sent3DValues::kAttributes)) ==
                                            (Sent3DValues::kOrientation | Sent3DValues::kAttributes) &&
                                        std::memcmp(&sent->values, &now, offsetof(Values3D, panLevel)) == 0)
            return;
        // A value is sent when the channel does not hold it yet or it changed.
        const Values3D& last = sent->values;
        // Starts with everything the channel does not hold yet; the lines below add what changed.
        send = ~sent->held & Sent3DValues::kAll;
        send |= Differs(last.orientation, now.orientation) != 0 ? Sent3DValues::kOrientation : 0u;
        send |= (Differs(last.position, now.position) | Differs(last.velocity, now.velocity)) != 0
                    ? Sent3DValues::kAttributes
                    : 0u;
        send |= Differs(last.panLevel, now.panLevel) != 0 ? Sent3DValues::kPanLevel : 0u;
        send |= Differs(last.spread, now.spread) != 0 ? Sent3DValues::kSpread : 0u;
        if (!placement.hasListener)
            send &= Sent3DValues::kOrientation | Sent3DValues::kAttributes;
    }
    if ((send & Sent3DValues::kOrientation) != 0)
    {
        FmodChannelSet3DConeOrientation(channel, &now.orientation);
        if (sent != nullptr)
        {
            sent->values.orientation = now.orientation;
            sent->held |= Sent3DValues::kOrientation;
        }
    }
    if ((send & Sent3DValues::kAttributes) != 0)
    {
        // A 2D channel keeps no position: what it refused is sent again next time.
        const bool stored = FmodChannelSet3DAttributes(channel, &now.position, &now.velocity) == kFmodOk;
        if (sent != nullptr)
        {
            sent->values.position = now.position;
            sent->values.velocity = now.velocity;
            sent->held = stored ? sent->held | Sent3DValues::kAttributes : sent->held & ~Sent3DValues::kAttributes;
        }
    }
    if (!placement.hasListener)
        return;
    if ((send & Sent3DValues::kPanLevel) != 0)
    {
        // Marked as held without looking at the result, unlike the position, so it is not sent
        // again until it changes.
        FmodChannelSet3DPanLevel(channel, now.panLevel);
        if (sent != nullptr)
        {
            sent->values.panLevel = now.panLevel;
            sent->held |= Sent3DValues::kPanLevel;
        }
    }
    // The clip is looked up only when the spread would change.
    if ((send & Sent3DValues::kSpread) != 0 && GetClipPointer() != nullptr)
    {
        FmodChannelSet3DSpread(channel, now.spread);
        if (sent != nullptr)
        {
            sent->values.spread = now.spread;
            sent->held |= Sent3DValues::kSpread;
        }
    }
}

// One step of the source: measures the placement, sends it to the channels, drops the dead ones
// and leaves the manager's lists when none remain.
void AudioSource::Update3D()
{
    if (!GetEnabled() || !IsGameObjectActive())
        return;
    // One placement for every channel of the step, its transform read once.
    Vector3f bodyVelocity(0, 0, 0);
    const ComponentLookups& lookups = LookUpComponents();
    Component* body = lookups.body;
    const bool hasBody = body != nullptr && GetPhysicsModule() != nullptr;
    // The body's own velocity is preferred to the one derived from positions; null asks
    // MeasurePlacement to derive it.
    if (hasBody)
        // The body's class is the physics module's; its component base is its only base.
        bodyVelocity = GetPhysicsModule()->GetRigidbodyVelocity(*reinterpret_cast<Rigidbody*>(body));
    const Placement3D placement = MeasurePlacement(lookups, hasBody ? &bodyVelocity : nullptr);
    for (auto it = m_OneShots.begin(); it != m_OneShots.end();)
    {
        // The pause answers whether the kit still holds the channel; a paused one-shot is placed all
        // the same.
        bool paused = false;
        if (FmodChannelGetPaused((*it)->channel, &paused) == kFmodOk)
        {
            Update3DChannel((*it)->channel, placement);
            ++it;
            continue;
        }
        // The kit no longer answers for this channel, so the record is freed. Erase returns the
        // next element, which is why only the other branch advances the iterator.
        FmodChannelStop((*it)->channel);
        delete *it;
        it = m_OneShots.erase(it);
    }
    if (m_Channel != nullptr)
    {
        bool paused = false;
        const FmodResult result = FmodChannelGetPaused(m_Channel, &paused);
        // An invalid handle means the kit has given up the channel, so the pointer is forgotten.
        // Other errors keep it.
        if (result == kFmodErrInvalidHandle)
        {
            m_HasScheduledStart = m_HasScheduledEnd = false;
            m_Channel = nullptr;
        }
        else if (!paused)
            Update3DChannel(m_Channel, placement);
    }
    LeaveListsWhenSilent();
}

// Both update steps reach each source, but only the one that suits it does the work, so the source
// is placed once per step: mode 1 for objects moved by a rigid body, mode 2 for the rest. The mode
// is asked for once and then kept.
inline void AudioSource::RunIn(uint32_t mode)
{
    if (m_UpdateMode == 0)
        m_UpdateMode = (uint32_t)AudioManager::GetUpdateMode(GetGameObject());
    if (m_UpdateMode == mode)
        Update3D();
}

void AudioSource::Update()
{
    RunIn(2);
}

void AudioSource::FixedUpdate()
{
    RunIn(1);
}

void AudioSource::AddToManager()
{
    // Starts by itself only while the world is playing, and not when it is already playing, so
    // being added again does not restart the sound.
    if (m_PlayOnAwake && IsWorldPlaying() && !IsPlaying() && IsGameObjectActive() && GetEnabled())
        Play(0.0);
}

void AudioSource::RemoveFromManager()
{
    Stop(true);
}

void AudioSource::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // Operation 1 keeps the groups.
    if ((int32_t)operation == 1)
        return;
    for (FmodChannelGroup** group : {&m_DryGroup, &m_WetGroup})
    {
        if (*group != nullptr && GetAudioManagerPtr() != nullptr && GetAudioManager().GetKitSystem() != nullptr)
            FmodChannelGroupRelease(*group);
        *group = nullptr;
    }
}

void AudioSource::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if (IsGameObjectActive())
        BuildGroups();
    ApplyChannelSettings();
    // Seeds the position so that the first derived velocity does not run from the origin. An
    // object loaded at x = 100 would otherwise seem to cover 100 units in one step.
    if ((mode & (kAfterLoadFromDisk | kAfterLoadInstantiate | kAfterLoadActivate)) != 0 && IsGameObjectActive())
        m_LastPosition = WorldPosition();
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(AudioBehaviour, nullptr, nullptr, nullptr);
namespace audiosource_detail
{
void OnSourceDidAddComponent(Object* receiver, int, MessageData&)
{
    // A filter added while the source exists joins the wet group at once; without a wet group the
    // call does nothing.
    static_cast<AudioSource*>(receiver)->AttachFilters();
}
} // namespace audiosource_detail

void AudioSource::InitializeClass()
{
    // Registered for the base class of components, so any added component triggers the handler and
    // AttachFilters sorts out which ones are filters.
    RegisterMessageHandler(kClassAudioSource, kDidAddComponent, audiosource_detail::OnSourceDidAddComponent,
                           kClassComponent);
}

ORMEL_IMPLEMENT_CLASS(AudioSource, AudioSource::InitializeClass, nullptr, nullptr);
