#pragma once
// The audio manager: the audio system's settings and its update. Its settings come with
// audio; until then it stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class AudioManager : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(AudioManager, GlobalGameManager)
public:
    explicit AudioManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : GlobalGameManager(label, mode) {}
};
