#pragma once
// The scene settings: a level's visibility data. Its data comes with occlusion culling;
// until then it stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class SceneSettings : public LevelGameManager
{
    ORMEL_DECLARE_OBJECT(SceneSettings, LevelGameManager)
public:
    explicit SceneSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : LevelGameManager(label, mode) {}
};
