#include "Runtime/NavMesh/NavMeshSettings.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(NavMeshSettings, nullptr, nullptr, nullptr);
