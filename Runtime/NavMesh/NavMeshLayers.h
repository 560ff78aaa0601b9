#pragma once
// The navigation layers: names and costs of the walkable areas. Its table comes with
// navigation; until then it stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class NavMeshLayers : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(NavMeshLayers, GlobalGameManager)
public:
    explicit NavMeshLayers(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : GlobalGameManager(label, mode) {}
};
