#include "Runtime/Camera/HaloManager.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(HaloManager, nullptr, nullptr, nullptr);
