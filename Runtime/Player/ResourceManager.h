#pragma once
// The resource manager: the assets that scripts load by path. Its table comes with the
// player's resources; until then it stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class ResourceManager : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(ResourceManager, GlobalGameManager)
public:
    explicit ResourceManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : GlobalGameManager(label, mode) {}
};
