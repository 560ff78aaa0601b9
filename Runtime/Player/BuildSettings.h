#pragma once
// The build settings: the levels and features of the build. Its stored settings come with
// the player; until then it stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class BuildSettings : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(BuildSettings, GlobalGameManager)
public:
    explicit BuildSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : GlobalGameManager(label, mode) {}
};
