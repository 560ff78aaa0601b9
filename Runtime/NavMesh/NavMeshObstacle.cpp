#include "Runtime/NavMesh/NavMeshObstacle.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(NavMeshObstacle, nullptr, nullptr, nullptr);
