#pragma once
// The terrain module's part in camera culling, registered with SetTerrainManager while the
// module runs (ModuleInterfaces.h); cameras cull without terrain when none is registered.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/AABB.h"

struct SceneNode;

class ITerrainManager
{
public:
    virtual ~ITerrainManager() = default;
    // Before a camera culls with this culling mask: the terrains get ready for it.
    virtual void PrepareForCulling(uint32_t cullingMask) = 0;
    // The terrain's renderers as culling nodes, with their world bounds (one each, in the
    // same order).
    virtual void CollectCullingRenderers(dynamic_array<AABB>& bounds, dynamic_array<SceneNode>& renderers) = 0;
};
