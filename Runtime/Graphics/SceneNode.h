#pragma once
// One entry of what culling tests: a renderer with its layer and its place in the baked
// occlusion data, the LOD state the LOD groups give it and the flags its renderer sets. The
// renderer scene keeps one per renderer in the scene, parallel to their world bounds; the
// lists of renderers without a component and the terrain keep them the same way.

#include <cstdint>

class BaseRenderer;

struct SceneNode
{
    // Null for a placeholder that holds a static object's place.
    BaseRenderer* renderer = nullptr;
    int32_t layer = 0;
    // The static object of the baked occlusion data; -1 for a dynamic node.
    int32_t occlusionIndex = -1;
    int32_t lodGroupIndex = 0;
    // 0: not under LOD control.
    uint32_t lodMask = 0;
    // The game object wants "OnWillRenderObject" when a camera sees it.
    bool wantsWillRenderObject = false;
    // The bounds must be taken from the renderer again before the next cull.
    bool boundsDirty = false;
    // Removed while the scene was locked: it goes at the end of the camera's render.
    bool pendingRemoval = false;
};
