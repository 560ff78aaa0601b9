#pragma once
// What a script-filled clip asks of the scripting bridge: finding its script object's reader
// methods, and calling them from whichever kit thread wants samples. The audio layer owns the
// interface; the script bindings install the one implementation at start-up. Without one a
// script-filled clip plays silence.

#include <cstdint>

class AudioClip;

class IAudioClipScripts
{
public:
    virtual ~IAudioClipScripts() = default;
    // Captures the script runtime's domain and, when the clip has a script object, its methods
    // "InvokePCMReaderCallback_Internal" and "InvokePCMSetPositionCallback_Internal".
    virtual void FindPCMCallbacks(AudioClip& clip) = 0;
    // Fills `count` floats from the reader; what it does not write (a reader that throws or
    // cannot be called) stays as the caller left it. Any thread.
    virtual void ReadSamples(AudioClip& clip, float* samples, uint32_t count) = 0;
    // Tells the position method the frame the clip plays from next. Any thread.
    virtual void SetPosition(AudioClip& clip, uint32_t frame) = 0;
};

IAudioClipScripts* GetAudioClipScripts();
void SetAudioClipScripts(IAudioClipScripts* scripts);
