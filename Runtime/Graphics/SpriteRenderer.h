#pragma once
// Draws a sprite.

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Renderer.h"

class Sprite;

class SpriteRenderer : public Renderer
{
    ORMEL_DECLARE_OBJECT(SpriteRenderer, Renderer)
public:
    explicit SpriteRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : Renderer(kRendererSprite, label, mode)
    {
    }

    void SetSprite(InstanceID sprite);
    // Null when there is none or it does not exist.
    Sprite* GetSprite() const;
    // The sprite's bounds, zero without a sprite.
    AABB GetLocalAABB() override;

    // The sprite's quad through the dynamic buffer, placed by the device's world matrix.
    void Render(int subMeshIndex, const VertexChannelMap& channels) override;
    // A batch of sprite renderers: their quads, each placed by its own matrix, in one dynamic
    // batch of positions, colours and texture coordinates.
    static void RenderMultiple(const BatchInstanceData* instances, size_t count, const VertexChannelMap& channels);

private:
    PPtr<Sprite> m_Sprite;
};
