#pragma once
// The least audio listener: a behaviour that marks where sound is heard. It holds nothing yet;
// placing the kit's listener and its volume come with the audio sources' mixing.

#include "Runtime/Audio/AudioSource.h"

class AudioListener : public AudioBehaviour
{
    ORMEL_DECLARE_OBJECT(AudioListener, AudioBehaviour)
    ORMEL_DECLARE_SERIALIZE(AudioListener)
public:
    explicit AudioListener(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : AudioBehaviour(label, mode)
    {
    }
};
