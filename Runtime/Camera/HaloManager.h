#pragma once
// The halo manager: the halos of a level. It stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class HaloManager : public LevelGameManager
{
    ORMEL_DECLARE_OBJECT(HaloManager, LevelGameManager)
public:
    explicit HaloManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : LevelGameManager(label, mode) {}
};
