#pragma once
// The physics manager: gravity, layer collisions and solver settings. Its settings come
// with physics; until then it stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class PhysicsManager : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(PhysicsManager, GlobalGameManager)
public:
    explicit PhysicsManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : GlobalGameManager(label, mode) {}
};
