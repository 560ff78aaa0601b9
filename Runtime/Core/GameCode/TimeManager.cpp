#include "Runtime/Core/GameCode/TimeManager.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(TimeManager, nullptr, nullptr, nullptr);
