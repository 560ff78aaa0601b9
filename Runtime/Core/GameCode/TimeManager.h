#pragma once
// The time manager: frame time, fixed steps and the time scale. Its clocks and stored
// settings come with the frame loop; until then it stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class TimeManager : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(TimeManager, GlobalGameManager)
public:
    explicit TimeManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : GlobalGameManager(label, mode) {}
};
