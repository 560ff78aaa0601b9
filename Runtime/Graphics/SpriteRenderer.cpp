#include "Runtime/Graphics/SpriteRenderer.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Sprites/Sprite.h"

namespace
{
const uint32_t kSpriteChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
const ColorRGBA32 kWhite(255, 255, 255, 255);

// The sprites of the renderers, each placed by its matrix, as one dynamic batch.
void DrawSprites(const SpriteRenderer* const* renderers, const Matrix4x4f* const* matrices, size_t count,
                 const VertexChannelMap& channels, TransformType type)
{
    size_t sprites = 0;
    for (size_t i = 0; i < count; ++i)
        sprites += renderers[i]->GetSprite() != nullptr ? 1 : 0;
    if (sprites == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    device.BeginDynamicBatching(channels, kSpriteChannels, sprites * Sprite::kQuadVertexCount,
                                sprites * Sprite::kQuadIndexCount, kPrimitiveTriangles);
    for (size_t i = 0; i < count; ++i)
    {
        Sprite* sprite = renderers[i]->GetSprite();
        if (sprite == nullptr)
            continue;
        SpriteVertex vertices[Sprite::kQuadVertexCount];
        uint16_t indices[Sprite::kQuadIndexCount];
        sprite->GetQuad(vertices, indices);
        device.DynamicBatchSprite(matrices[i], vertices, Sprite::kQuadVertexCount, indices, Sprite::kQuadIndexCount,
                                  kWhite);
    }
    device.EndDynamicBatching(type);
}
} // namespace

void SpriteRenderer::SetSprite(InstanceID sprite)
{
    m_Sprite.SetInstanceID(sprite);
    MarkTransformInfoOutOfDate();
}

Sprite* SpriteRenderer::GetSprite() const
{
    Object* object = PPtrToObject(m_Sprite.GetInstanceID());
    return object != nullptr && object->GetClassID() == kClassSprite ? static_cast<Sprite*>(object) : nullptr;
}

AABB SpriteRenderer::GetLocalAABB()
{
    Sprite* sprite = GetSprite();
    return sprite != nullptr ? sprite->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void SpriteRenderer::Render(int, const VertexChannelMap& channels)
{
    Matrix4x4f world;
    std::memcpy(world.m_Data, GetGfxDevice().GetWorldMatrix(), sizeof(world.m_Data));
    const SpriteRenderer* self = this;
    const Matrix4x4f* matrix = &world;
    DrawSprites(&self, &matrix, 1, channels, 0);
}

void SpriteRenderer::RenderMultiple(const BatchInstanceData* instances, size_t count, const VertexChannelMap& channels)
{
    std::vector<const SpriteRenderer*> renderers(count);
    std::vector<const Matrix4x4f*> matrices(count);
    for (size_t i = 0; i < count; ++i)
    {
        renderers[i] = static_cast<const SpriteRenderer*>(instances[i].renderer);
        matrices[i] = &instances[i].matrix;
    }
    if (count != 0)
        DrawSprites(renderers.data(), matrices.data(), count, channels, instances[0].transformType);
}

ORMEL_IMPLEMENT_CLASS(SpriteRenderer, nullptr, nullptr, nullptr);
