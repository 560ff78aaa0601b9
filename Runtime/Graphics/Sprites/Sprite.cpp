/*
 * Holds a sprite's rectangle, pivot offset, border and small mesh, and derives bounds, texture
 * coordinates and outlines from them. Only vertex positions are stored; after loading, the
 * coordinates are computed from position and uvTransform, and a dirty flag has them computed again
 * when texture sizes change. Mesh arrays come either from the stream or as requests to a resource
 * image. Drawing code leaves a fence on the sprite, and the destructor waits for it before the
 * mesh goes away.
 */
#include "Runtime/Graphics/Sprites/Sprite.h"

#include <algorithm>
#include <bit>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/ObjectUnregisterCount.h"
#include "Runtime/Core/Transfer/SerializeTraitsMath.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Graphics/Sprites/SpriteOutline.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"

// A sprite vertex is stored as its position alone: the texture coordinate follows from it.
template <>
struct SerializeTraits<SpriteVertex>
{
    static const char* GetTypeString() { return "SpriteVertex"; }
    static constexpr bool kMightContainReferences = false;
    // The least a stored vertex takes is its position, three floats, which is less than the vertex
    // takes in memory.
    static constexpr size_t kMinimumStreamSize = sizeof(Vector3f);
    template <class TransferFunction>
    static void Transfer(SpriteVertex& data, TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(data.position, "pos", kVectorLikeFlag);
    }
};

namespace
{
// The sprite's rectangles are stored as "Rectf" nodes of version 2.
struct StoredRect
{
    // A reference, so reading writes straight into the sprite's own rectangle; the wrapper must
    // not outlive it.
    Rectf& rect;
    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(rect.x, "x");
        transfer.Transfer(rect.y, "y");
        transfer.Transfer(rect.width, "width");
        transfer.Transfer(rect.height, "height");
    }
};

// A sprite without a positive scale has no extent rather than an infinite one.
float UnitsPerPixel(float pixelsToUnits)
{
    return pixelsToUnits > 0.0f ? 1.0f / pixelsToUnits : 0.0f;
}

// The resource-image form of one of the mesh arrays: its count and the offset of its bytes
// in the image, which are requested and checked; the array keeps what it had.
void FetchResourceArray(CachedReader& reader, uint32_t elementBytes)
{
    int32_t count = 0;
    uint32_t offset = 0;
    reader.Read(count);
    reader.Read(offset);
    // Four elements of 12 bytes ask for 48 bytes. A negative count asks for the largest possible
    // size instead, because the cast and product would otherwise turn it into some other huge or
    // wrapped number.
    if (count >= 0)
        reader.FetchResourceImageData(offset, (uint64_t)count * elementBytes);
    else
        reader.FetchResourceImageData(offset, UINT64_MAX);
}

// Textures change size (master texture limit, reloads): the sprites' coordinates follow.
struct InstallSpriteUVInvalidation
{
    // Constructing the static object below registers the callback, so no explicit start-up call is
    // needed.
    InstallSpriteUVInvalidation() { SetTextureSizesChangedCallback(MarkAllSpriteUVsDirty); }
} s_InstallSpriteUVInvalidation;
} // namespace

SpriteRenderData::SpriteRenderData()
    : textureRect(0, 0, 0, 0), textureRectOffset(0, 0), settingsRaw(0), uvTransform(1, 0, 1, 0), uvDirty(true)
{
}

void SpriteRenderData::GetUVSpaceSize(const Texture2D& texture, int& width, int& height)
{
    int dataWidth = texture.GetDataWidth();
    int dataHeight = texture.GetDataHeight();
    // Negative sizes are raised to 0 before the cast, since the lowest int would become
    // 0x80000000, which has a single bit set. Zero has none and counts as not a power of two.
    bool powerOfTwo = std::has_single_bit((unsigned)std::max(dataWidth, 0)) &&
                      std::has_single_bit((unsigned)std::max(dataHeight, 0));
    // A 2D texture of, say, 300 x 200 that may not keep such a size is measured by its device
    // size; the others are measured by their data size.
    if (texture.GetDimension() == 2 && !powerOfTwo && !texture.IsNPOTAllowed())
    {
        width = texture.GetGLWidth();
        height = texture.GetGLHeight();
    }
    else
    {
        width = dataWidth;
        height = dataHeight;
    }
}

void SpriteRenderData::UpdateUVs()
{
    if (!uvDirty)
        return;
    // Without this flag the coordinates do not follow from the positions, so they are left alone
    // and the data counts as up to date.
    if ((settingsRaw & kSettingsUVFromTransform) == 0)
    {
        uvDirty = false;
        return;
    }
    Texture2D* resolved = texture.Resolve();
    // The dirty flag stays set, so a later call tries again once the texture resolves.
    if (resolved == nullptr)
        return;
    int width = 0;
    int height = 0;
    GetUVSpaceSize(*resolved, width, height);
    for (SpriteVertex& vertex : vertices)
    {
        // Scale and offset take a position to texels, and the division takes texels to 0..1. With
        // position 0.64, scale 100, offset 64 and width 256 this gives (64 + 64) / 256 = 0.5.
        vertex.uv.x = (vertex.position.x * uvTransform.x + uvTransform.y) / (float)width;
        vertex.uv.y = (vertex.position.y * uvTransform.z + uvTransform.w) / (float)height;
    }
    uvDirty = false;
}

template <class TransferFunction>
void SpriteRenderData::TransferGeometry(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsReading && std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        CachedReader& reader = transfer.GetCachedReader();
        // The image has to be made active before the arrays are fetched, and the test below also
        // holds for one that was active already.
        if (transfer.HasFlag(kTransferSpriteMeshInResourceImage))
            reader.SetActiveResourceImage(kResourceImageGPU);
        if (reader.GetActiveResourceImage() != nullptr || transfer.HasFlag(kTransferSpriteMeshInResourceImage))
        {
            // A pending request covers both arrays: their bytes are asked of the image, and
            // the request is used up.
            FetchResourceArray(reader, Sprite::kResourceVertexBytes);
            FetchResourceArray(reader, Sprite::kResourceIndexBytes);
            reader.ClearActiveResourceImage();
            transfer.Align();
            return;
        }
    }
    transfer.Transfer(vertices, "vertices");
    transfer.Transfer(indices, "indices");
    transfer.Align();
}

template <class TransferFunction>
void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    TransferGeometry(transfer);
    StoredRect rect{textureRect};
    transfer.Transfer(rect, "textureRect");
    transfer.Transfer(textureRectOffset, "textureRectOffset", kVectorLikeFlag);
    transfer.Transfer(settingsRaw, "settingsRaw");
    transfer.Transfer(uvTransform, "uvTransform", kVectorLikeFlag);
    if constexpr (TransferFunction::kIsReading)
    {
        // Stored vertices carry no texture coordinates: they are computed after loading.
        for (SpriteVertex& vertex : vertices)
            vertex.uv = Vector2f(0.0f, 0.0f);
        // The coordinates cannot be computed yet, as the texture reference may not resolve during
        // reading; Sprite::AfterLoad calls UpdateUVs.
        uvDirty = true;
    }
}

Sprite::Sprite(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Rect(0, 0, 0, 0), m_Offset(0, 0), m_Border(0, 0, 0, 0), m_PixelsToUnits(100.0f),
      m_Extrude(0), m_Fence(0), m_FencePending(false)
{
}

Sprite::~Sprite()
{
    // The wait comes first because the device may still be reading the mesh arrays, which are
    // freed after this body. With no device left there is nothing to wait for.
    if (m_FencePending)
    {
        if (GfxDevice* device = PeekGfxDevice())
            device->WaitOnCPUFence(m_Fence);
        m_FencePending = false;
    }
    SendUserListNotice(m_IntermediateUsers, kUserNoticeDeleted);
    m_IntermediateUsers.Clear();
}

template <class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    StoredRect rect{m_Rect};
    transfer.Transfer(rect, "m_Rect");
    transfer.Transfer(m_Offset, "m_Offset", kVectorLikeFlag);
    transfer.Transfer(m_Border, "m_Border", kVectorLikeFlag);
    transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
    transfer.Transfer(m_Extrude, "m_Extrude");
    transfer.Transfer(m_RD, "m_RD");
    transfer.Align();
}
ORMEL_IMPLEMENT_TRANSFER(Sprite)

void Sprite::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    m_RD.UpdateUVs();
}

void Sprite::Initialize(const Rectf& rect, const Vector2f& pivot, float pixelsToUnits)
{
    m_Rect = rect;
    // The offset is the pivot's distance from the rectangle's centre, in pixels. For a 200 x 100
    // rectangle, pivot (0, 0) gives (-100, -50) and pivot (0.5, 0.5) gives (0, 0).
    m_Offset = Vector2f((pivot.x - 0.5f) * rect.width, (pivot.y - 0.5f) * rect.height);
    m_PixelsToUnits = pixelsToUnits;
    m_RD.textureRect = rect;
    m_RD.textureRectOffset = Vector2f(0.0f, 0.0f);

    // GetBounds reads the rectangle, offset and scale, so those three must be set before this
    // call.
    const AABB bounds = GetBounds();
    const Vector3f low = bounds.GetMin();
    const Vector3f size = bounds.GetMax() - low;
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Corners run bottom left, top left, top right, bottom right, and the index list below relies
    // on that order: 0-1-2 is the upper left half and 2-3-0 the lower right.
    m_RD.vertices.resize_uninitialized(4);
    for (int i = 0; i < 4; ++i)
    {
        m_RD.vertices[i].position = Vector3f(low.x + corners[i][0] * size.x, low.y + corners[i][1] * size.y, 0.0f);
        m_RD.vertices[i].uv = Vector2f(corners[i][0], corners[i][1]);
    }
    const uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
    m_RD.indices.assign(quad, quad + 6);
}

AABB Sprite::GetBounds(const Vector2f& offset) const
{
    // The pivot lands on the origin, moved by the offset argument. A 200 x 100 rectangle at 100
    // pixels a unit with m_Offset (-100, -50) spans x from -1 + 1 = 0 to 1 + 1 = 2 and y from 0 to
    // 1.
    float unit = UnitsPerPixel(m_PixelsToUnits);
    float w = m_Rect.width * unit;
    float h = m_Rect.height * unit;
    float ox = m_Offset.x * unit;
    float oy = m_Offset.y * unit;
    Vector3f first(-w * 0.5f - ox + offset.x, -h * 0.5f - oy + offset.y, -0.1f);
    Vector3f second(w * 0.5f - ox + offset.x, h * 0.5f - oy + offset.y, 0.1f);
    // A negative width or height swaps the two corners, so they are sorted to keep the extents
    // from going negative.
    Vector3f low(std::min(first.x, second.x), std::min(first.y, second.y), first.z);
    Vector3f high(std::max(first.x, second.x), std::max(first.y, second.y), second.z);
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

Texture2D* Sprite::ResolveTextureAgain(InstanceID identifier, uint32_t unregistered) const
{
    // A null answer is not kept: the texture may be loaded or made under that identifier later.
    m_ResolvedTexture = m_RD.texture.Resolve();
    // The identifier and the unregister count are stored with the pointer, since they record the
    // state it was resolved in; the three have to change together.
    m_ResolvedTextureID = identifier;
    m_ResolvedTextureUnregisterCount = unregistered;
    return m_ResolvedTexture;
}

namespace
{
// The size of the device texture the UV queries divide by; false without texture.
bool GetDeviceTextureSize(Texture2D* texture, float& width, float& height)
{
    if (texture == nullptr)
        return false;
    width = (float)texture->GetGLWidth();
    height = (float)texture->GetGLHeight();
    return true;
}
} // namespace

Vector4f Sprite::GetOuterUV() const
{
    // Both rectangles are computed together and the unwanted one is dropped; callers needing both
    // should use GetOuterAndInnerUV.
    Vector4f outer, inner;
    GetOuterAndInnerUV(outer, inner);
    return outer;
}

Vector4f Sprite::GetInnerUV() const
{
    Vector4f outer, inner;
    GetOuterAndInnerUV(outer, inner);
    return inner;
}

void Sprite::GetOuterAndInnerUV(Vector4f& outer, Vector4f& inner) const
{
    Vector4f padding;
    GetOuterAndInnerUV(outer, inner, padding);
}

void Sprite::GetOuterAndInnerUV(Vector4f& outer, Vector4f& inner, Vector4f& padding) const
{
    // Filled in before the texture is looked at, so the padding is valid even when the coordinates
    // fall back to the full 0..1 range.
    padding = GetPadding();
    float width = 0.0f;
    float height = 0.0f;
    if (!GetDeviceTextureSize(ResolveTexture(), width, height))
    {
        outer = inner = Vector4f(0, 0, 1, 1);
        return;
    }
    const Rectf& r = m_RD.textureRect;
    const Vector2f& at = m_RD.textureRectOffset;
    // Border already covered by trimmed-off space is not counted twice. With r.x 10, a width of
    // 100, borders of 8, an offset of 2 and a right padding of 3, left is 10 + 8 - 2 = 16 and
    // right is 110 - (8 - 3) = 105.
    float left = r.x + m_Border.x - at.x;
    float bottom = r.y + m_Border.y - at.y;
    float right = r.x + r.width - (m_Border.z - padding.z);
    float top = r.y + r.height - (m_Border.w - padding.w);
    // Four divisions at a time; each lane is the quotient a division on its own gives.
    typedef float UVLanes __attribute__((vector_size(16)));
    const UVLanes size = {width, height, width, height};
    const UVLanes outerLanes = UVLanes{r.x, r.y, r.x + r.width, r.y + r.height} / size;
    const UVLanes innerLanes = UVLanes{left, bottom, right, top} / size;
    outer = Vector4f(outerLanes[0], outerLanes[1], outerLanes[2], outerLanes[3]);
    inner = Vector4f(innerLanes[0], innerLanes[1], innerLanes[2], innerLanes[3]);
}

void Sprite::GenerateOutlinePaths(unsigned alphaThreshold, unsigned holeFlag, Polygon2D::Paths& paths, int extrude,
                                  float detail) const
{
    // A negative extrude selects the sprite's own; 0 is a real value and means no growth.
    unsigned used = extrude < 0 ? m_Extrude : (unsigned)extrude;
    GenerateSpriteOutline(m_RD.texture, m_Rect, m_Offset, alphaThreshold, holeFlag, used, m_PixelsToUnits, detail,
                          paths);
}

uint32_t GetSpriteVertexChannels(const VertexChannelMap& channels)
{
    const uint32_t optional = (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent);
    const uint32_t always = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    // Position, colour and the first texture coordinate are in the mask whatever is asked for;
    // normal and tangent are added on request, and other requested channels are dropped.
    return (channels.sourceMask & optional) | always;
}

void MarkAllSpriteUVsDirty()
{
    dynamic_array<Object*> sprites;
    FindObjectsOfClass(Sprite::kClassID, &sprites, false);
    // Only the flag is set here; the coordinates change at each sprite's next UpdateUVs call.
    for (Object* sprite : sprites)
        static_cast<Sprite*>(sprite)->GetRenderData().uvDirty = true;
}

ORMEL_IMPLEMENT_CLASS(Sprite, nullptr, nullptr, nullptr);
