#include "Runtime/Camera/RenderSettings.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(RenderSettings, nullptr, nullptr, nullptr);
