#pragma once
// The render settings: a level's fog, ambient light and skybox. Its settings come with
// rendering; until then it stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class RenderSettings : public LevelGameManager
{
    ORMEL_DECLARE_OBJECT(RenderSettings, LevelGameManager)
public:
    explicit RenderSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : LevelGameManager(label, mode) {}
};
