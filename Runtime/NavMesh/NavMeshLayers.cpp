#include "Runtime/NavMesh/NavMeshLayers.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(NavMeshLayers, nullptr, nullptr, nullptr);
