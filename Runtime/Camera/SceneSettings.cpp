#include "Runtime/Camera/SceneSettings.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(SceneSettings, nullptr, nullptr, nullptr);
