#include "Runtime/Camera/GraphicsSettings.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(GraphicsSettings, nullptr, nullptr, nullptr);
