#pragma once
// Draws a sprite: the sprite's own small mesh (positions and texture coordinates) tinted by one
// colour, with the sprite's texture handed to the material as "_MainTex" through the
// renderer's own property values, so that one shared material ("Sprites-Default.mat" by
// default) serves every sprite. A single sprite is written into the device's dynamic buffer
// each time it is drawn; runs of sprite renderers drawn together are merged into batches of at
// most 2048 indices.

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/Color.h"

class Sprite;
class Texture2D;

class SpriteRenderer : public Renderer
{
    ORMEL_DECLARE_OBJECT(SpriteRenderer, Renderer)
    ORMEL_DECLARE_SERIALIZE(SpriteRenderer)
public:
    // A batch of sprites stays within this many 16-bit indices; a larger sprite is drawn alone.
    static constexpr uint32_t kMaxBatchIndices = 2048;

    // No sprite, white, casting and receiving no shadows.
    explicit SpriteRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Loading sets the texture properties of the sprite it read.
    void AfterLoad(AfterLoadMode mode) override;
    // One material: the default sprite material, none while it is not loaded.
    void ResetDefaults() override;

    // Nothing when it is the current sprite; otherwise the bounds are marked dirty and the
    // sprite's texture goes into the property values (a sprite that does not resolve leaves
    // the texture that was there).
    void SetSprite(InstanceID sprite);
    InstanceID GetSpriteReference() const { return m_Sprite.GetInstanceID(); }
    // Null when there is none or it does not exist.
    Sprite* GetSprite() const;
    // Kept as authored (gamma space), read at every draw.
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }

    // "_MainTex" (2D) and "_MainTex_TexelSize" of the resolved sprite's texture into the
    // renderer's property values, with their hash; nothing without a sprite.
    void ApplySpriteTexture();
    // The indices and vertices the sprite draws; both 0 without a sprite or without indices.
    void GetDrawCounts(uint32_t& indexCount, uint32_t& vertexCount) const;

    // The sprite's bounds, zero without a sprite.
    AABB GetLocalAABB() override;
    // The full world matrix (sprites always count as non-uniformly scaled, never uniformly),
    // an inverse scale of 1 and the local bounds carried through their eight corners.
    void UpdateTransformInfo() override;

    // The sprite's mesh through the dynamic buffer, placed by the device's world matrix.
    void Render(int subMeshIndex, const VertexChannelMap& channels) override;
    // A run of sprite renderers, each placed by its own matrix, in batches of at most
    // kMaxBatchIndices indices; only the first renderer's property values apply to a batch.
    static void RenderMultiple(const BatchInstanceData* instances, size_t count, const VertexChannelMap& channels);

    static void InitializeClass();
    static void CleanupClass();

private:
    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color;
};

// "_MainTex" as the texture (none without one) and "_MainTex_TexelSize" as (texel width,
// texel height, width, height), zeros without a texture.
void SetSpriteTextureProperties(PropertyBlock& block, Texture2D* texture);
