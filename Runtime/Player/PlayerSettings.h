#pragma once
// The player settings: the product's names, orientation and rendering choices. Its stored
// settings come with the player; until then it stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class PlayerSettings : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(PlayerSettings, GlobalGameManager)
public:
    explicit PlayerSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : GlobalGameManager(label, mode) {}
};
