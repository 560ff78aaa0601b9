// The internal calls of OrmelEngine.AudioClip (its length) and OrmelEngine.AudioSource (clip,
// volume, pitch, position, playing, pausing, stopping and one-shots). A clip argument passes
// by instance identifier and is class-tested by the source: anything else counts as none.

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
float AudioClip_get_length(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<AudioClip>(self)->GetLengthSeconds();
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
    GetNativeObjectOrThrow<AudioSource>(self)->SetPitch(value);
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

void AudioSource_Play(ScriptingObject* self, uint64_t delay)
{
    // The delay in samples of a 44.1 kHz output, as the script side hands it over.
    GetNativeObjectOrThrow<AudioSource>(self)->Play((float)((double)delay / 44100.0));
}

void AudioSource_PlayDelayed(ScriptingObject* self, float delay)
{
    GetNativeObjectOrThrow<AudioSource>(self)->Play(delay);
}

void AudioSource_Pause(ScriptingObject* self)
{
    GetNativeObjectOrThrow<AudioSource>(self)->Pause();
}

void AudioSource_Stop(ScriptingObject* self)
{
    GetNativeObjectOrThrow<AudioSource>(self)->Stop();
}

void AudioSource_PlayOneShot(ScriptingObject* self, ScriptingObject* clip, float volumeScale)
{
    GetNativeObjectOrThrow<AudioSource>(self)->PlayOneShot(ScriptObjectInstanceId(clip), volumeScale);
}

const InternalCallRegistration kAudioInternalCalls[] = {
    ORMEL_INTERNAL_CALL(AudioClip, get_length),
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
    ORMEL_INTERNAL_CALL(AudioSource, Pause),
    ORMEL_INTERNAL_CALL(AudioSource, Stop),
    ORMEL_INTERNAL_CALL(AudioSource, PlayOneShot),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kAudioInternalCalls);
