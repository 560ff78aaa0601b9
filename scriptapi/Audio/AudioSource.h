#pragma once
// OrmelEngine.AudioClip (its length, samples and the reader callbacks of a script-filled clip),
// OrmelEngine.AudioListener (the listener volume) and OrmelEngine.AudioSource (its clip, volume, pitch and
// playback position; playing, pausing, stopping and one-shots over what it plays). Every
// member but the short overloads is a binding; a null or destroyed receiver raises
// System.NullReferenceException on the native side.
#include <cstdint>

#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct AudioClip : Object
{
    // A script-filled clip's reader: fills the array with the next samples (interleaved).
    struct PCMReaderCallback : brevix::DelegateOf<void(brevix::Array<float>*)>
    {
        BREVIX_CLASS(PCMReaderCallback)
    };
    // Told the frame the clip plays from next.
    struct PCMSetPositionCallback : brevix::DelegateOf<void(int32_t)>
    {
        BREVIX_CLASS(PCMSetPositionCallback)
    };

    // Seconds.
    float get_length();
    // Sample frames.
    int32_t get_samples();
    int32_t get_channels();
    // Interleaved samples from the frame offsetSamples: as many frames as the array holds.
    void GetData(brevix::Array<float>* data, int32_t offsetSamples);
    // Raises System.ArgumentException for an offset outside the clip or an empty array.
    void SetData(brevix::Array<float>* data, int32_t offsetSamples);
    // Called by the engine from the kit's threads; nothing happens without a callback.
    void InvokePCMReaderCallback_Internal(brevix::Array<float>* data);
    void InvokePCMSetPositionCallback_Internal(int32_t position);

    // A clip of the format whose samples the reader gives as they are needed. The arguments are
    // checked before anything is made: a null name raises System.NullReferenceException, a
    // length, channel count or frequency that is not positive System.ArgumentException.
    static AudioClip* Create(brevix::String* name, int32_t lengthSamples, int32_t channels, int32_t frequency,
                             bool _3D, bool stream);
    static AudioClip* Create(brevix::String* name, int32_t lengthSamples, int32_t channels, int32_t frequency,
                             bool _3D, bool stream, PCMReaderCallback* pcmreadercallback,
                             PCMSetPositionCallback* pcmsetpositioncallback);
    // A new native clip, as its script object.
    static AudioClip* Construct_Internal();
    // Names the clip and readies it for generated samples; the native clip looks for the
    // callbacks here, so they must be in place before.
    void Init_Internal(brevix::String* name, int32_t lengthSamples, int32_t channels, int32_t frequency, bool _3D,
                       bool stream);

    PCMReaderCallback* m_PCMReaderCallback;
    PCMSetPositionCallback* m_PCMSetPositionCallback;
    BREVIX_CLASS(AudioClip)
};

struct AudioListener : Behaviour
{
    // The volume every source is heard at (the sources' "UseVol" groups).
    static float get_volume();
    static void set_volume(float value);
    BREVIX_CLASS(AudioListener)
};

struct AudioSource : Behaviour
{
    AudioClip* get_clip();
    // A new clip stops the source.
    void set_clip(AudioClip* value);
    float get_volume();
    void set_volume(float value);
    float get_pitch();
    void set_pitch(float value);
    // The playback position in seconds.
    float get_time();
    void set_time(float value);
    bool get_isPlaying();
    void Play();
    // The delay in samples of a 44.1 kHz output.
    void Play(uint64_t delay);
    // The delay in seconds.
    void PlayDelayed(float delay);
    void Pause() { INTERNAL_CALL_Pause(this); }
    static void INTERNAL_CALL_Pause(AudioSource* self);
    void Stop();
    // The clip once over whatever the source plays, its volume scaled.
    void PlayOneShot(AudioClip* clip, float volumeScale);
    void PlayOneShot(AudioClip* clip);
    void set_playOnAwake(bool value);
    // At least 0.
    void set_minDistance(float value);
    // The clip once at the world position on a source of its own ("One shot audio"), which goes
    // when the clip has played. A null clip raises System.NullReferenceException before anything
    // is made.
    static void PlayClipAtPoint(AudioClip* clip, Vector3 position, float volume);
    static void PlayClipAtPoint(AudioClip* clip, Vector3 position) { PlayClipAtPoint(clip, position, 1.0f); }
    BREVIX_CLASS(AudioSource)
};
} // namespace OrmelEngine
