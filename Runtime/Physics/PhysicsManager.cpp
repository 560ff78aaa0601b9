#include "Runtime/Physics/PhysicsManager.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(PhysicsManager, nullptr, nullptr, nullptr);
