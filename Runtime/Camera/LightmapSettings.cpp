#include "Runtime/Camera/LightmapSettings.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(LightmapSettings, nullptr, nullptr, nullptr);
