/*
 * Turns a sprite reference and a colour into draw calls, either one sprite through the dynamic
 * vertex buffer or a run of them merged into dynamic batches. Setting or loading a sprite puts its
 * texture into the renderer's property values, and drawing hands those values to the device along
 * with the mesh. The merged path resolves the sprites, adds up their counts until a batch is full,
 * and stamps the drawn sprites with the batch's fence, which their destructor waits on. The
 * default material's identifier is shared state, filled in by a graphics start-up callback.
 */
#include "Runtime/Graphics/SpriteRenderer.h"

#include <cstring>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertyAccess.h"
#include "Runtime/Graphics/RendererAnimationBinding.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/VertexTransform.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Scene/Transform.h"

namespace
{
const char kDefaultSpriteMaterial[] = "Sprites-Default.mat";

InstanceID s_DefaultSpriteMaterial = 0;
SpriteRendererAnimationBinding* s_SpriteBinding = nullptr;

// Runs as the callback registered in InitializeClass. A missing material is recorded as identifier
// 0, which ResetDefaults then assigns as it is.
void LoadDefaultSpriteMaterial()
{
    Object* material = GetBuiltinResource(kClassMaterial, kDefaultSpriteMaterial);
    s_DefaultSpriteMaterial = material != nullptr ? material->GetInstanceID() : 0;
}

// The identifier of a property name, looked up until the shader system has given it one.
int PropertyID(int& cached, const char* name)
{
    // The value -1 stands for not found yet: a lookup that answers -1 leaves the cache unfilled
    // and the next call asks again, while any other answer is kept.
    if (cached == -1)
        cached = GetShaderPropertyID(name);
    return cached;
}

int MainTexProperty()
{
    static int id = -1;
    return PropertyID(id, "_MainTex");
}

int MainTexTexelSizeProperty()
{
    static int id = -1;
    return PropertyID(id, "_MainTex_TexelSize");
}

// The colour the vertices get: in linear space when the colour space is linear. The
// conversion stays out of line so that the common case inlines into the batch loop.
[[gnu::noinline]] ColorRGBA32 LinearVertexColor(const ColorRGBAf& color)
{
    // The conversion works on the floats, before they are rounded to bytes, so that dark shades
    // keep their precision.
    return ColorToColor32(GammaToLinearSpace(color));
}

inline ColorRGBA32 VertexColor(const ColorRGBAf& color, bool linear)
{
    return linear ? LinearVertexColor(color) : ColorToColor32(color);
}

SpriteRenderer* SpriteRendererOf(const BatchInstanceData& entry)
{
    // The cast is unchecked, so a run may hold sprite renderers only.
    return static_cast<SpriteRenderer*>(entry.renderer);
}

// Draws entries [first, first + count) with their resolved sprites as one dynamic batch placed
// in world space; entries without a sprite or without indices add nothing.
void RenderBatch(const BatchInstanceData* first, Sprite* const* sprites, size_t count, uint32_t vertexTotal,
                 uint32_t indexTotal, const VertexChannelMap& channels)
{
    // Only the first renderer's values apply to the whole batch.
    GfxDevice& device = GetGfxDevice();
    HandCustomPropertiesToDevice(device, *SpriteRendererOf(first[0]));
    const uint32_t channelMask = GetSpriteVertexChannels(channels);
    // The number is taken before drawing because the loop stamps it on each sprite it draws, while
    // the fence itself goes in after the batch has ended. ~Sprite waits on it before freeing the
    // vertex and index arrays whose addresses are handed to the device here.
    const uint32_t fence = device.GetNextCPUFence();
    const bool linear = IsLinearColorSpace();
    device.BeginDynamicBatching(channels, channelMask, vertexTotal, indexTotal, kPrimitiveTriangles);
    for (size_t i = 0; i < count; ++i)
    {
        Sprite* sprite = sprites[i];
        // RenderMultiple counts by the same rule, so the totals given to BeginDynamicBatching
        // match what the loop adds. Change one only together with the other.
        if (sprite == nullptr || sprite->GetRenderData().indices.empty())
            continue;
        const SpriteRenderData& data = sprite->GetRenderData();
        sprite->SetPendingFence(fence);
        device.DynamicBatchSprite(&first[i].matrix, data.vertices.data(), (int)data.vertices.size(),
                                  data.indices.data(), (int)data.indices.size(),
                                  VertexColor(SpriteRendererOf(first[i])->GetColor(), linear));
    }
    device.SetInstanceScale(1.0f);
    device.EndDynamicBatching(0);
    device.InsertCPUFence();
}
} // namespace

// No material is set up here; ResetDefaults gives the renderer its single slot.
SpriteRenderer::SpriteRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererSprite, label, mode), m_Color(1.0f, 1.0f, 1.0f, 1.0f)
{
    SetCastShadows(false);
    SetReceiveShadows(false);
}

template <class TransferFunction>
void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Names and order are the stored form of the component, so changing either changes what
    // existing data reads as.
    transfer.Transfer(m_Sprite, "m_Sprite");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Align();
}
ORMEL_IMPLEMENT_TRANSFER(SpriteRenderer)

void SpriteRenderer::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Transfer fills the sprite reference directly, without going through SetSprite, so the bounds
    // and texture values are brought up to date here.
    SetBoundsDirty();
    ApplySpriteTexture();
}

void SpriteRenderer::ResetDefaults()
{
    Super::ResetDefaults();
    SetMaterialCount(1);
    SetMaterialAt(s_DefaultSpriteMaterial, 0);
}

void SpriteRenderer::SetSprite(InstanceID sprite)
{
    // Identifiers are compared, not contents: giving the current sprite again does not pick up a
    // change of its texture, which takes a call to ApplySpriteTexture.
    if (sprite == m_Sprite.GetInstanceID())
        return;
    m_Sprite.SetInstanceID(sprite);
    SetBoundsDirty();
    ApplySpriteTexture();
}

Sprite* SpriteRenderer::GetSprite() const
{
    // Sprites have no derived classes: the class identifier says it all.
    Object* object = PPtrToObject(m_Sprite.GetInstanceID());
    // The test is for the exact class, so an object of another class under this identifier gives
    // null, and so would a class derived from Sprite.
    return object != nullptr && object->GetClassID() == Sprite::kClassID ? static_cast<Sprite*>(object) : nullptr;
}

void SetSpriteTextureProperties(PropertyBlock& block, Texture2D* texture)
{
    if (texture == nullptr)
    {
        // Both values are overwritten rather than left alone, so the block keeps nothing of a
        // texture set earlier.
        block.ReplaceTexture(MainTexProperty(), kTexDim2D, 0);
        block.ReplaceVector(MainTexTexelSizeProperty(), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    block.ReplaceTexture(MainTexProperty(), kTexDim2D, texture->GetTextureID());
    block.ReplaceVector(MainTexTexelSizeProperty(),
                        Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(), (float)texture->GetDataWidth(),
                                 (float)texture->GetDataHeight()));
}

void SpriteRenderer::ApplySpriteTexture()
{
    Sprite* sprite = GetSprite();
    // Leaving before GetOrCreateCustomProperties means that no property block is made for a
    // renderer without a sprite.
    if (sprite == nullptr)
        return;
    SetSpriteTextureProperties(GetOrCreateCustomProperties(), sprite->GetRenderData().texture.Resolve());
    // The hash describes the values just written, so it has to be computed after them.
    ComputeCustomPropertiesHash();
}

void SpriteRenderer::GetDrawCounts(uint32_t& indexCount, uint32_t& vertexCount) const
{
    // Zeroed first so that the early return answers 0 for both. A sprite with vertices but no
    // indices thus reports no vertices either, and callers reserve no space for it.
    indexCount = vertexCount = 0;
    Sprite* sprite = GetSprite();
    if (sprite == nullptr || sprite->GetRenderData().indices.empty())
        return;
    indexCount = (uint32_t)sprite->GetRenderData().indices.size();
    vertexCount = (uint32_t)sprite->GetRenderData().vertices.size();
}

AABB SpriteRenderer::GetLocalAABB()
{
    Sprite* sprite = GetSprite();
    return sprite != nullptr ? sprite->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void SpriteRenderer::UpdateTransformInfo()
{
    if (IsTransformOutOfDate())
    {
        Transform* transform = GetTransformForRendering();
        // Without a transform the kind stays 0 and the matrix is the identity; the non-uniform
        // flag is still put in below.
        TransformType kind = 0;
        if (transform != nullptr)
            kind = transform->ComputeLocalToWorld(m_TransformInfo.worldMatrix);
        else
            Matrix4x4SetIdentity(m_TransformInfo.worldMatrix);
        // Drawn with the full matrix: whatever the scale, never the uniform-scale path.
        m_TransformInfo.transformType = (TransformType)((kind & ~3u) | kNonUniformScaleTransform);
        m_TransformInfo.invScale = 1.0f;
    }
    // The local bounds must be current before the next step reads them. The world box is rebuilt
    // on every call, since either the matrix or the local box may have changed.
    if (AreBoundsOutOfDate())
        UpdateLocalAABB();
    TransformAABBByCorners(m_TransformInfo.localAABB, m_TransformInfo.worldMatrix, m_TransformInfo.worldAABB);
}

void SpriteRenderer::Render(int, const VertexChannelMap& channels)
{
    Sprite* sprite = GetSprite();
    uint32_t indexCount, vertexCount;
    GetDrawCounts(indexCount, vertexCount);
    if (sprite == nullptr || indexCount == 0)
        return;
    const uint32_t channelMask = GetSpriteVertexChannels(channels);
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.GetChunk(channelMask, vertexCount, indexCount, kPrimitiveTriangles, &vertices, &indices))
        return;
    // Positions as they are: the render loop has set the world matrix.
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    const ColorRGBA32 color = VertexColor(m_Color, IsLinearColorSpace());
    uint32_t packedColor;
    std::memcpy(&packedColor, &color, sizeof(packedColor));
    const SpriteRenderData& data = sprite->GetRenderData();
    // The size is in bytes, not vertices. Normals and tangents follow the same mask that GetChunk
    // was given, so the layout written agrees with the layout reserved.
    TransformSpriteVertices(vertices, data.vertices.data(), (size_t)vertexCount * sizeof(SpriteVertex), identity,
                            packedColor, (channelMask & (1u << kShaderChannelNormal)) != 0,
                            (channelMask & (1u << kShaderChannelTangent)) != 0);
    std::memcpy(indices, data.indices.data(), (size_t)indexCount * sizeof(uint16_t));
    // The chunk is released with the counts actually written before it is drawn, and the property
    // values are set in between so that they apply to this draw.
    vbo.ReleaseChunk(vertexCount, indexCount);
    HandCustomPropertiesToDevice(GetGfxDevice(), *this);
    vbo.DrawChunk(channels);
}

void SpriteRenderer::RenderMultiple(const BatchInstanceData* instances, size_t count, const VertexChannelMap& channels)
{
    // Each entry's sprite resolved once for the walk and the batches; kept between calls so
    // that drawing takes no memory once warm (main thread only).
    static dynamic_array<Sprite*> sprites(kMemGfxDevice);
    sprites.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
        sprites[i] = SpriteRendererOf(instances[i])->GetSprite();

    // Entries from batchStart up to i are pending, and the two totals are what they will write.
    // Whenever batchStart moves, both totals are 0, so the next batch starts its count afresh.
    size_t batchStart = 0;
    uint32_t indexTotal = 0;
    uint32_t vertexTotal = 0;
    size_t i = 0;
    while (i < count)
    {
        const Sprite* sprite = sprites[i];
        if (sprite == nullptr)
        {
            // The entry stays inside the pending range without adding to the totals; RenderBatch
            // skips it.
            ++i;
            continue;
        }
        const uint32_t indexCount = (uint32_t)sprite->GetRenderData().indices.size();
        const uint32_t vertexCount = indexCount != 0 ? (uint32_t)sprite->GetRenderData().vertices.size() : 0;
        // With 6 indices a sprite, 341 of them make 2046 and fit; one more would make 2052, so the
        // pending ones are drawn first. A total of exactly 2048 is still accepted.
        if (indexTotal + indexCount <= kMaxBatchIndices)
        {
            indexTotal += indexCount;
            vertexTotal += vertexCount;
            ++i;
        }
        else if (indexTotal == 0)
        {
            // Too large for any batch: a batch of its own.
            RenderBatch(instances + i, sprites.data() + i, 1, vertexCount, indexCount, channels);
            // Moving the start past this entry also drops the pending ones before it, which is
            // harmless because an index total of 0 means they had nothing to draw.
            batchStart = ++i;
        }
        else
        {
            // The batch is full: drawn, and this entry starts the next one.
            RenderBatch(instances + batchStart, sprites.data() + batchStart, i - batchStart, vertexTotal, indexTotal,
                        channels);
            // i stays where it is, so the same entry is looked at again with empty totals. One of
            // 3000 indices ends the pending batch on the first pass and is drawn alone on the
            // second.
            indexTotal = vertexTotal = 0;
            batchStart = i;
        }
    }
    // Draws what the loop left pending; a remainder without indices makes no call.
    if (indexTotal != 0)
        RenderBatch(instances + batchStart, sprites.data() + batchStart, count - batchStart, vertexTotal, indexTotal,
                    channels);
}

void SpriteRenderer::InitializeClass()
{
    // The material is fetched by callback rather than here, so s_DefaultSpriteMaterial stays 0
    // until engine graphics are initialized.
    GetGlobalCallbacks()[kGlobalCallbackInitializedEngineGraphics].Register(LoadDefaultSpriteMaterial);
    s_SpriteBinding = CreateRegisteredAnimationBinding<SpriteRendererAnimationBinding>(kClassID,
                                                                                      kSpriteRendererSpriteBindingType);
}

void SpriteRenderer::CleanupClass()
{
    // Undoes InitializeClass with the same callback, class identifier and binding type, then
    // clears the statics so that a later initialization starts from the same state.
    GetGlobalCallbacks()[kGlobalCallbackInitializedEngineGraphics].Unregister(LoadDefaultSpriteMaterial);
    DestroyRegisteredAnimationBinding(s_SpriteBinding, kClassID, kSpriteRendererSpriteBindingType);
    s_SpriteBinding = nullptr;
    s_DefaultSpriteMaterial = 0;
}

ORMEL_IMPLEMENT_CLASS(SpriteRenderer, SpriteRenderer::InitializeClass, nullptr, SpriteRenderer::CleanupClass);
