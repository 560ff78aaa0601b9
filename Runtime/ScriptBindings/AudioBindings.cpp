// The internal calls of OrmelEngine.AudioClip (its length, samples and channels, its samples as
// floats), OrmelEngine.AudioListener (the listener volume) and OrmelEngine.AudioSource (clip,
// volume, pitch, position, playing, pausing, stopping and one-shots, play on awake and the
// minimum distance). A clip argument passes by instance identifier and is class-tested by the
// source: anything else counts as none.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Brevix/ScriptingExceptions.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
void AudioWarning(const char* text, Object* object)
{
    // The file and line expand here, so each warning carries this function's position and not its
    // caller's. The instance identifier is what ties the entry to the source concerned; 0 stands
    // for no object.
    ReportLogMessage(text, 0, __FILE__, __LINE__, kLogModeWarning, object != nullptr ? object->GetInstanceID() : 0, 0);
}

// The look-up raises NullReferenceException for a null, unbound or destroyed receiver and for one
// of another class, so the result is used without a test. The other calls on a receiver in this
// file rest on the same rule.
float AudioClip_get_length(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<AudioClip>(self)->GetLengthSeconds();
}

int32_t AudioClip_get_samples(ScriptingObject* self)
{
    return (int32_t)GetNativeObjectOrThrow<AudioClip>(self)->GetSampleCount();
}

int32_t AudioClip_get_channels(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<AudioClip>(self)->GetChannelCount();
}

// The array length counts single floats over all channels, while the clip's GetData and SetData
// are handed whole frames. For a stereo clip 1000 floats make 500 frames, and 5 floats make 2, the
// odd one being left out. A clip without channels gives 0 instead of a division by zero.
uint32_t AudioFramesOf(const AudioClip& clip, const ScriptingArray* data)
{
    return clip.GetChannelCount() > 0 ? ScriptArrayLength(data) / (uint32_t)clip.GetChannelCount() : 0;
}

void AudioClip_GetData(ScriptingObject* self, ScriptingArray* data, int32_t offsetSamples)
{
    AudioClip* clip = GetNativeObjectOrThrow<AudioClip>(self);
    // The receiver is resolved first, so a dead clip raises even when the array is null. A null
    // array or a negative offset then leaves quietly with nothing written, where SetData raises an
    // argument error.
    if (data == nullptr || offsetSamples < 0)
        return;
    // The cast to unsigned holds only because negative offsets have left above: -1 would turn into
    // 4294967295.
    clip->GetData(reinterpret_cast<float*>(data->Data()), AudioFramesOf(*clip, data), (uint32_t)offsetSamples);
}

void AudioClip_SetData(ScriptingObject* self, ScriptingArray* data, int32_t offsetSamples)
{
    AudioClip* clip = GetNativeObjectOrThrow<AudioClip>(self);
    // The sign is tested before the cast for the same reason as in GetData. The offset must lie
    // inside the clip: with 100 samples 99 passes and 100 is refused. A clip of 0 samples refuses
    // offset 0 too.
    if (offsetSamples < 0 || (uint32_t)offsetSamples >= clip->GetSampleCount())
        RaiseArgumentException("AudioClip.SetData failed; invalid offsetSamples");
    // An empty array is an error here and not a call without effect. The test comes before the
    // array's data is touched.
    if (ScriptArrayLength(data) == 0)
        RaiseArgumentException("AudioClip.SetData failed; invalid data");
    clip->SetData(reinterpret_cast<const float*>(data->Data()), AudioFramesOf(*clip, data), (uint32_t)offsetSamples);
}

// A new clip with an instance identifier of the running game, as its script object.
ScriptingObject* AudioClip_Construct_Internal()
{
    // The cast rests on the class identifier given in the same call, so the two must be changed
    // together. The name, length and format are not given here but by Init_Internal.
    auto* clip = static_cast<AudioClip*>(CreateObjectOfClass(kClassAudioClip, 0, kMemAudio, kCreateObjectDefault));
    return ScriptObjectFor(clip);
}

// The clip as a sound whose samples its script reader gives; the channel count as 16 bits.
void AudioClip_Init_Internal(ScriptingObject* clip, ScriptingString* name, int32_t samples,
                             int32_t channels, int32_t frequency, bool threeD, bool stream)
{
    AudioClip* native = GetNativeObjectOrThrow<AudioClip>(clip);
    // A negative length is raised to 0 before it becomes unsigned: -5 gives 0 and not 4294967291.
    native->InitScriptStream(ScriptStringArgToUtf8(name), (uint32_t)std::max(samples, 0), (int16_t)channels,
                             frequency, threeD, stream);
}

float AudioListener_get_volume()
{
    AudioManager* manager = GetAudioManagerPtr();
    // Without an audio manager the answer is 1, the volume that leaves sound unscaled, so a script
    // can read it at any time without an exception.
    return manager != nullptr ? manager->GetListenerVolume() : 1.0f;
}

void AudioListener_set_volume(float value)
{
    // Without a manager the value is dropped and not kept for later, so the getter goes on
    // answering 1.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetListenerVolume(value);
}

ScriptingObject* AudioSource_get_clip(ScriptingObject* self)
{
    return ScriptObjectFor(GetNativeObjectOrThrow<AudioSource>(self)->GetClipPointer());
}

void AudioSource_set_clip(ScriptingObject* self, ScriptingObject* clip)
{
    GetNativeObjectOrThrow<AudioSource>(self)->SetClip(ScriptObjectInstanceId(clip));
}

float AudioSource_get_volume(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<AudioSource>(self)->GetVolume();
}

void AudioSource_set_volume(ScriptingObject* self, float value)
{
    GetNativeObjectOrThrow<AudioSource>(self)->SetVolume(value);
}

float AudioSource_get_pitch(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<AudioSource>(self)->GetPitch();
}

void AudioSource_set_pitch(ScriptingObject* self, float value)
{
    AudioSource* source = GetNativeObjectOrThrow<AudioSource>(self);
    // Told apart by their bits: all exponent bits set, and a fraction or none.
    uint32_t bits;
    // Copying the bytes is the well-defined way to read a float's bits; a pointer cast would break
    // the aliasing rules.
    std::memcpy(&bits, &value, sizeof(bits));
    // The mask leaves out the sign, so both infinities (0x7F800000 and 0xFF800000) are caught
    // along with NaN such as 0x7FC00000, while 1.0 (0x3F800000) passes. A test on the bits also
    // holds under compiler options that assume all floats are finite.
    if ((bits & 0x7F800000u) == 0x7F800000u)
    {
        AudioWarning((bits & 0x007FFFFFu) != 0 ? "Attempt to set pitch to NaN value from script ignored!"
                                               : "Attempt to set pitch to infinite value from script ignored!",
                     source);
        // The source keeps the pitch it had; the script gets a warning and no exception.
        return;
    }
    source->SetPitch(value);
}

float AudioSource_get_time(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<AudioSource>(self)->GetTime();
}

void AudioSource_set_time(ScriptingObject* self, float value)
{
    GetNativeObjectOrThrow<AudioSource>(self)->SetTime(value);
}

bool AudioSource_get_isPlaying(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<AudioSource>(self)->IsPlaying();
}

// A delay of 22050 reaches the source as -0.5, half a second. The division comes before the minus
// because the delay is unsigned: negating it directly would wrap round to a huge positive number.
void AudioSource_Play(ScriptingObject* self, uint64_t delay)
{
    AudioSource* source = GetNativeObjectOrThrow<AudioSource>(self);
    // The warning does not stop the call: the delayed playback still goes ahead. A delay of 0 is
    // the ordinary Play and stays silent.
    if (delay != 0)
        AudioWarning("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!", source);
    // The delay in samples of a 44.1 kHz output, as the script side hands it over; a negative
    // start value is a delay.
    source->Play(-((double)delay / 44100.0));
}

// The delay is in seconds here, not samples: 1.5 is handed on as -1.5. The sign has to be tested,
// since negating a delay of -2 would give a start value of +2, which is no longer a delay.
void AudioSource_PlayDelayed(ScriptingObject* self, float delay)
{
    // A negative delay plays at once.
    GetNativeObjectOrThrow<AudioSource>(self)->Play(delay < 0.0f ? 0.0 : -(double)delay);
}

void AudioSource_set_playOnAwake(ScriptingObject* self, bool value)
{
    GetNativeObjectOrThrow<AudioSource>(self)->SetPlayOnAwake(value);
}

void AudioSource_set_minDistance(ScriptingObject* self, float value)
{
    GetNativeObjectOrThrow<AudioSource>(self)->SetMinDistance(value);
}

// A static call taking the source, as the script class declares it.
void AudioSource_INTERNAL_CALL_Pause(ScriptingObject* self)
{
    GetNativeObjectOrThrow<AudioSource>(self)->Pause();
}

void AudioSource_Stop(ScriptingObject* self)
{
    GetNativeObjectOrThrow<AudioSource>(self)->Stop(true);
}

void AudioSource_PlayOneShot(ScriptingObject* self, ScriptingObject* clip, float volumeScale)
{
    GetNativeObjectOrThrow<AudioSource>(self)->PlayOneShot(ScriptObjectInstanceId(clip), volumeScale);
}

// Scripts find these functions by the text each entry builds, so renaming one renames the call the
// script class must declare. AudioSource_PlayDelayed, for example, is entered as
// "OrmelEngine.AudioSource::PlayDelayed".
const InternalCallRegistration kAudioInternalCalls[] = {
    ORMEL_INTERNAL_CALL(AudioClip, get_length),
    ORMEL_INTERNAL_CALL(AudioClip, get_samples),
    ORMEL_INTERNAL_CALL(AudioClip, get_channels),
    ORMEL_INTERNAL_CALL(AudioClip, GetData),
    ORMEL_INTERNAL_CALL(AudioClip, SetData),
    ORMEL_INTERNAL_CALL(AudioClip, Construct_Internal),
    ORMEL_INTERNAL_CALL(AudioClip, Init_Internal),
    ORMEL_INTERNAL_CALL(AudioListener, set_volume),
    ORMEL_INTERNAL_CALL(AudioListener, get_volume),
    ORMEL_INTERNAL_CALL(AudioSource, get_clip),
    ORMEL_INTERNAL_CALL(AudioSource, set_clip),
    ORMEL_INTERNAL_CALL(AudioSource, get_volume),
    ORMEL_INTERNAL_CALL(AudioSource, set_volume),
    ORMEL_INTERNAL_CALL(AudioSource, get_pitch),
    ORMEL_INTERNAL_CALL(AudioSource, set_pitch),
    ORMEL_INTERNAL_CALL(AudioSource, get_time),
    ORMEL_INTERNAL_CALL(AudioSource, set_time),
    ORMEL_INTERNAL_CALL(AudioSource, get_isPlaying),
    ORMEL_INTERNAL_CALL(AudioSource, Play),
    ORMEL_INTERNAL_CALL(AudioSource, PlayDelayed),
    ORMEL_INTERNAL_CALL(AudioSource, INTERNAL_CALL_Pause),
    ORMEL_INTERNAL_CALL(AudioSource, Stop),
    ORMEL_INTERNAL_CALL(AudioSource, PlayOneShot),
    ORMEL_INTERNAL_CALL(AudioSource, set_playOnAwake),
    ORMEL_INTERNAL_CALL(AudioSource, set_minDistance),
};
} // namespace

// The macro takes the entry count with sizeof, so the table must stay a true array: a pointer
// would give a wrong count.
ORMEL_HAND_IN_INTERNAL_CALLS(kAudioInternalCalls);
