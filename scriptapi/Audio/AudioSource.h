#pragma once
// OrmelEngine.AudioClip (its length), OrmelEngine.AudioSource (its clip, volume, pitch and
// playback position; playing, pausing, stopping and one-shots over what it plays) and
// OrmelEngine.AudioListener (where sound is heard; no members of its own yet). Every member but
// the short overloads is a binding; a null or destroyed receiver raises
// System.NullReferenceException on the native side.
#include <cstdint>

#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct AudioClip : Object
{
    // Seconds.
    float get_length();
    BREVIX_CLASS(AudioClip)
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
    void Pause();
    void Stop();
    // The clip once over whatever the source plays, its volume scaled.
    void PlayOneShot(AudioClip* clip, float volumeScale);
    void PlayOneShot(AudioClip* clip);
    BREVIX_CLASS(AudioSource)
};

struct AudioListener : Behaviour
{
    BREVIX_CLASS(AudioListener)
};
} // namespace OrmelEngine
