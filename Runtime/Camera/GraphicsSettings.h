#pragma once
// The graphics settings: the shaders always included and the render settings of the
// project. Its settings come with rendering; until then it stores nothing.

#include "Runtime/Core/BaseClasses/GameManager.h"

class GraphicsSettings : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(GraphicsSettings, GlobalGameManager)
public:
    explicit GraphicsSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : GlobalGameManager(label, mode) {}
};
