#pragma once
// The input manager: axes and the event queue. Its axes come with the input system; until
// then it stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class InputManager : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(InputManager, GlobalGameManager)
public:
    explicit InputManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : GlobalGameManager(label, mode) {}
};
