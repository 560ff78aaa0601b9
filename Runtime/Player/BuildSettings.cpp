#include "Runtime/Player/BuildSettings.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(BuildSettings, nullptr, nullptr, nullptr);
