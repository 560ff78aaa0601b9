#pragma once
// The quality settings: the quality levels and the current one. Its stored settings come
// with the player; until then it stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class QualitySettings : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(QualitySettings, GlobalGameManager)
public:
    explicit QualitySettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : GlobalGameManager(label, mode) {}
};
