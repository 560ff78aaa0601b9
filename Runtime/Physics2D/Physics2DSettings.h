#pragma once
// The 2D physics settings: gravity and solver settings of the 2D world. Its settings come
// with 2D physics; until then it stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class Physics2DSettings : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(Physics2DSettings, GlobalGameManager)
public:
    explicit Physics2DSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : GlobalGameManager(label, mode) {}
};
