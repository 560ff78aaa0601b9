#include "Runtime/Input/InputManager.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(InputManager, nullptr, nullptr, nullptr);
