#pragma once
// The navigation settings: a level's navigation mesh. Its data comes with navigation;
// until then it stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class NavMeshSettings : public LevelGameManager
{
    ORMEL_DECLARE_OBJECT(NavMeshSettings, LevelGameManager)
public:
    explicit NavMeshSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : LevelGameManager(label, mode) {}
};
