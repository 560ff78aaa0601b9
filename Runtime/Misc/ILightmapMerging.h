#pragma once
// How an additive level load merges the loaded level's lightmaps into the scene's: the lightmap
// settings live with the cameras and lighting, above the level loader, and register this with
// SetLightmapMerging (ModuleInterfaces.h) when their library is in the program; without it the
// loaded level's lightmaps are dropped.

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Containers/DynamicArray.h"

class ILightmapMerging
{
public:
    virtual ~ILightmapMerging() = default;
    // current: the scene's lightmap settings; loaded: the level's (destroyed by the caller
    // afterwards); levelObjects: the loaded level's objects. Renderers among them name the
    // loaded lightmaps by index and are moved behind the scene's.
    virtual void MergeAdditiveLevel(Object& current, Object& loaded, const dynamic_array<InstanceID>& levelObjects) = 0;
};
