#pragma once
// How renderer components reach the renderer scene that culling tests, which lives with the
// cameras above them: the scene installs itself here for its lifetime. Without one (a program
// without cameras) renderers simply stay out of any scene.

#include <cstdint>

#include "Runtime/Math/AABB.h"

class BaseRenderer;
class IntermediateRenderers;
class Renderer;

class IRendererScene
{
public:
    virtual ~IRendererScene() = default;
    // The new node's handle, or -1 when the scene refuses (while culling callbacks run).
    virtual int AddRenderer(Renderer& renderer) = 0;
    // The renderer the handle held; null (with an error) for a handle the scene does not have.
    virtual BaseRenderer* RemoveRenderer(int handle) = 0;
    // The renderer moved or changed its bounds: its node's bounds are taken again before the
    // next cull.
    virtual void SetNodeBoundsDirty(int handle) = 0;
    virtual void SetNodeWantsWillRenderObject(int handle, bool wants) = 0;
    // The renderer's game object changed layer.
    virtual void SetNodeLayer(int handle, int layer) = 0;
    // What the renderer's update writes into its node: the world bounds (the refresh no longer
    // pending), the layer, whether "OnWillRenderObject" is wanted and the LOD state.
    virtual void UpdateNode(int handle, const AABB& bounds, int layer, bool wantsWillRenderObject, int lodGroupIndex,
                            uint32_t lodMask) = 0;
    virtual bool IsLocked() const = 0;
    // The frame's renderers without a component.
    virtual IntermediateRenderers& GetIntermediateRenderers() = 0;
};

// Null while no scene exists.
IRendererScene* GetIRendererScene();
void SetIRendererScene(IRendererScene* scene);
