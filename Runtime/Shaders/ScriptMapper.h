#pragma once
// The script mapper: the table of shaders by name. Its table comes with the shaders; until
// then it stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class ScriptMapper : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(ScriptMapper, GlobalGameManager)
public:
    explicit ScriptMapper(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : GlobalGameManager(label, mode) {}
};
