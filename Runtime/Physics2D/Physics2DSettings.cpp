#include "Runtime/Physics2D/Physics2DSettings.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(Physics2DSettings, nullptr, nullptr, nullptr);
