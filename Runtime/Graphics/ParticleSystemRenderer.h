#pragma once
// The renderer of a particle system, as far as batching needs one: its render mode. A
// particle system that renders meshes (mode 4) is never batched. Its particles come with
// the particle system; until then it has nothing to draw.

#include "Runtime/Graphics/Renderer.h"

class ParticleSystemRenderer : public Renderer
{
    ORMEL_DECLARE_OBJECT(ParticleSystemRenderer, Renderer)
public:
    enum RenderMode : int32_t
    {
        kRenderBillboard = 0,
        kRenderStretch = 1,
        kRenderHorizontalBillboard = 2,
        kRenderVerticalBillboard = 3,
        kRenderMesh = 4
    };

    explicit ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : Renderer(kRendererParticleSystem, label, mode)
    {
    }

    RenderMode GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode mode) { m_RenderMode = mode; }

    AABB GetLocalAABB() override { return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)); }
    // No particles yet: nothing is drawn.
    void Render(int, const VertexChannelMap&) override {}
    static void RenderMultiple(const BatchInstanceData* instances, size_t count, const VertexChannelMap& channels);

private:
    RenderMode m_RenderMode = kRenderBillboard;
};
