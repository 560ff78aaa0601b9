#pragma once
// The lightmap settings: a level's lightmaps. Its data comes with lighting; until then it
// stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class LightmapSettings : public LevelGameManager
{
    ORMEL_DECLARE_OBJECT(LightmapSettings, LevelGameManager)
public:
    explicit LightmapSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : LevelGameManager(label, mode) {}
};
