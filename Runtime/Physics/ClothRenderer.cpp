/*
 * Draws the interactive cloth found on the same game object from a dynamic vertex buffer, and
 * keeps the cloth's bounds. A non-zero kit vertex count marks fresh simulation results: Render
 * takes them through RefreshClothData, which zeroes the count and recomputes the bounds, and
 * UpdateVertexBuffer then copies the cloth's arrays. Without fresh results the buffer is reused
 * until a draw asks for a channel it lacks or its contents are lost. Visibility changes add or
 * remove one sleep reason on the cloth, and m_Paused records whether this renderer holds one.
 */
#include "Runtime/Physics/ClothRenderer.h"

#include <cstring>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// The channels in the order they lie in a vertex, with the buffer's bit and the bytes each takes.
struct ChannelLayout
{
    ShaderChannel channel;
    uint32_t bit;
};
const ChannelLayout kLayout[] = {
    {kShaderChannelVertex, ClothRenderer::kPositionBit},  {kShaderChannelNormal, ClothRenderer::kNormalBit},
    {kShaderChannelColor, ClothRenderer::kColorBit},      {kShaderChannelTexCoord0, ClothRenderer::kUV0Bit},
    {kShaderChannelTexCoord1, ClothRenderer::kUV1Bit},    {kShaderChannelTangent, ClothRenderer::kTangentBit},
};

template <class T>
void Write(uint8_t* at, const T& value)
{
    // Copying bytes puts no alignment demand on the destination. It writes sizeof(T), so T must
    // match the channel's default format and size or it would overrun the next channel.
    std::memcpy(at, &value, sizeof(value));
}
} // namespace

ClothRenderer::ClothRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererCloth, label, mode), m_PauseWhenNotVisible(true), m_VBO(nullptr), m_BufferChannels(0), m_MissingChannels(0),
      m_Bounds(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)), m_BoundsStale(true), m_Paused(false)
{
}

ClothRenderer::~ClothRenderer()
{
    ReleaseVertexBuffer();
}

template <class TransferFunction>
void ClothRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
    // The bool may end off an alignment boundary, so padding follows it in the stream.
    transfer.Align();
}
ORMEL_IMPLEMENT_TRANSFER(ClothRenderer)

void ClothRenderer::Reset()
{
    Super::Reset();
    // m_Paused stays as it is, because it mirrors a reason still counted on the cloth.
    m_PauseWhenNotVisible = true;
}

void ClothRenderer::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // A repeated load keeps the existing buffer.
    if (m_VBO != nullptr)
        return;
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return;
    m_VBO = device->CreateVBO();
    m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
    m_VBO->SetIndicesDynamic(true);
    // An empty channel set makes the next Render that asks for a channel fill the new buffer.
    m_BufferChannels = 0;
}

void ClothRenderer::ReleaseVertexBuffer()
{
    if (m_VBO == nullptr)
        return;
    if (GfxDevice* device = PeekGfxDevice())
        device->DeleteVBO(m_VBO);
    // Clearing the pointer makes a second release do nothing and lets Render return early.
    m_VBO = nullptr;
}

Ormel::InteractiveCloth* ClothRenderer::GetCloth() const
{
    // Looked up on each call and not cached, so callers must handle null when the object or the
    // cloth is absent.
    Ormel::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->QueryComponent<Ormel::InteractiveCloth>() : nullptr;
}

// ---- Visibility ---------------------------------------------------------------------------------
void ClothRenderer::RendererBecameVisible()
{
    Super::RendererBecameVisible();
    // Tests the held reason and not the setting, so a cloth paused before m_PauseWhenNotVisible
    // was switched off still wakes.
    if (!m_Paused)
        return;
    m_Paused = false;
    if (Ormel::InteractiveCloth* cloth = GetCloth())
        cloth->AddSleepReason(false);
}

void ClothRenderer::RendererBecameInvisible()
{
    Super::RendererBecameInvisible();
    // One reason at most: a second report of the same state adds nothing.
    if (!m_PauseWhenNotVisible || m_Paused)
        return;
    if (Ormel::InteractiveCloth* cloth = GetCloth())
    {
        // Set only when a cloth was found, so that becoming visible never takes back a reason that
        // was not added.
        m_Paused = true;
        cloth->AddSleepReason(true);
    }
}

// ---- Bounds -------------------------------------------------------------------------------------
void ClothRenderer::RefreshClothData()
{
    Ormel::InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr)
        return;
    cloth->UpdateRenderData();
    // Zeroed only after the results are taken; the next fetch that moves the cloth raises it
    // again.
    cloth->SetKitVertexCount(0);
    const dynamic_array<Vector3f>& positions = cloth->GetRenderPositions();
    const size_t count = std::min<size_t>(cloth->GetSimulationVertexCount(), positions.size());
    // With no vertices there is nothing to enclose, and the bounds shrink to a point at the
    // origin.
    if (count > 0)
    {
        MinMaxAABB box;
        for (size_t v = 0; v < count; ++v)
            box.Encapsulate(positions[v]);
        m_Bounds = box.ToAABB();
    }
    else
        m_Bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    // UpdateTransformInfo copies m_Bounds, so its earlier copy has to be marked outdated.
    MarkTransformInfoOutOfDate();
    m_BoundsStale = false;
}

void ClothRenderer::UpdateTransformInfo()
{
    if (m_BoundsStale)
        RefreshClothData();
    // The simulated vertices are in world space already.
    Matrix4x4SetIdentity(m_TransformInfo.worldMatrix);
    m_TransformInfo.transformType = kNoScaleTransform;
    m_TransformInfo.invScale = 1.0f;
    m_TransformInfo.worldAABB = m_Bounds;
    Ormel::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // Scale stays out of the inverse. For an unrotated object at (10, 0, 0), a world box centred
    // on (12, 0, 0) gets the local centre (2, 0, 0).
    if (transform != nullptr)
        TransformAABB(m_Bounds, transform->GetWorldRotationTranslationInverse(), m_TransformInfo.localAABB);
    else
        m_TransformInfo.localAABB = m_Bounds;
}

// ---- Drawing ------------------------------------------------------------------------------------
void ClothRenderer::UpdateVertexBuffer(uint32_t channelMask)
{
    Ormel::InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    const dynamic_array<Vector3f>& positions = cloth->GetRenderPositions();
    const dynamic_array<Vector3f>& normals = cloth->GetRenderNormals();
    const size_t n = positions.size();
    dynamic_array<ColorRGBA32>& colors = cloth->GetColors();
    // Sized to the whole position array, not just the vertices in use, so colors[v] is valid
    // wherever positions[v] is and colour can always count as available.
    if (colors.size() != n)
        colors.resize_initialized(n, ColorRGBA32(255, 255, 255, 255));

    // The optional arrays count only when they match the positions in length, which keeps the
    // unchecked indexing in the copy loop within range.
    uint32_t available = kPositionBit | kNormalBit | kColorBit;
    if (cloth->GetUV0().size() == n)
        available |= kUV0Bit;
    if (cloth->GetUV1().size() == n)
        available |= kUV1Bit;
    if (cloth->GetTangents().size() == n)
        available |= kTangentBit;
    const uint32_t used = channelMask & available;
    // Remembered so that Render does not refill on every draw for a channel this cloth cannot
    // supply.
    m_MissingChannels = channelMask & ~available;

    VertexBufferData data;
    uint32_t stride = 0;
    uint32_t offsets[kShaderChannelCount] = {};
    for (const ChannelLayout& layout : kLayout)
    {
        if ((used & layout.bit) == 0)
            continue;
        ChannelInfo& info = data.channels[layout.channel];
        info.stream = 0;
        info.offset = (uint8_t)stride;
        info.format = VertexChannelDefaultFormat(layout.channel);
        info.dimension = (uint8_t)VertexChannelDefaultDimension(layout.channel);
        offsets[layout.channel] = stride;
        data.streams[0].channelMask |= 1u << layout.channel;
        // Skipped channels leave no gap: with 12 bytes each for position and normal and no colour,
        // the first texture coordinates start at 24.
        stride += (uint32_t)VertexChannelDefaultSize(layout.channel);
    }
    // Render vertices never outnumber the arrays they come from.
    const uint32_t vertexCount = std::min<uint32_t>(cloth->GetRenderVertexCount(), (uint32_t)n);
    data.streams[0].stride = (uint8_t)stride;
    data.vertexCount = (int32_t)vertexCount;
    // Only the layout and the vertex count are passed here; the vertex bytes are written through
    // the mapped stream below.
    m_VBO->UpdateVertexData(data);

    VertexStreamData stream;
    if (stride != 0 && m_VBO->MapVertexStream(stream, 0))
    {
        const dynamic_array<Vector2f>& uv0 = cloth->GetUV0();
        const dynamic_array<Vector2f>& uv1 = cloth->GetUV1();
        const dynamic_array<Vector4f>& tangents = cloth->GetTangents();
        const uint32_t count = std::min(vertexCount, stream.vertexCount);
        for (uint32_t v = 0; v < count; ++v)
        {
            // Steps by the mapped stream's own stride, while the offsets inside a vertex are those
            // computed above.
            uint8_t* vertex = stream.buffer + (size_t)v * stream.stride;
            if (used & kPositionBit)
                Write(vertex + offsets[kShaderChannelVertex], positions[v]);
            if (used & kNormalBit)
                Write(vertex + offsets[kShaderChannelNormal], normals[v]);
            if (used & kColorBit)
                Write(vertex + offsets[kShaderChannelColor], colors[v]);
            if (used & kUV0Bit)
                Write(vertex + offsets[kShaderChannelTexCoord0], uv0[v]);
            if (used & kUV1Bit)
                Write(vertex + offsets[kShaderChannelTexCoord1], uv1[v]);
            if (used & kTangentBit)
                Write(vertex + offsets[kShaderChannelTangent], tangents[v]);
        }
        m_VBO->UnmapVertexStream(0);
    }

    const dynamic_array<uint16_t>& indices = cloth->GetRenderIndices();
    IndexBufferData indexData;
    indexData.indices = indices.data();
    indexData.count = (int32_t)std::min<size_t>(cloth->GetRenderIndexCount(), indices.size());
    indexData.flags = 1u << kPrimitiveTriangles;
    m_VBO->UpdateIndexData(indexData);
    // Holds just what this refill wrote, so channels from an earlier, wider refill no longer
    // count.
    m_BufferChannels = used;
}

void ClothRenderer::Render(int, const VertexChannelMap& channels)
{
    Ormel::InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr || m_VBO == nullptr || (cloth->GetSimulationVertexCount() == 0 && cloth->GetKitVertexCount() == 0))
        return;
    // Read before RefreshClothData, which sets the count back to zero.
    const bool newResults = cloth->GetKitVertexCount() != 0;
    // A channel the cloth is known not to have asks for no refill.
    const uint32_t asked = channels.sourceMask & (kPositionBit | kNormalBit | kColorBit | kUV0Bit | kUV1Bit | kTangentBit);
    // If position, normal and UV1 are asked of a cloth without UV1, the first refill leaves
    // position and normal in the buffer set and UV1 in the missing set; the next draw finds
    // nothing lacking.
    const bool lacksChannel = (asked & ~(m_BufferChannels | m_MissingChannels)) != 0;
    if (lacksChannel || newResults || m_VBO->IsVertexBufferLost())
    {
        // Must come before the upload, since it updates the arrays and counts that
        // UpdateVertexBuffer reads. A lost buffer or a lacking channel alone is served from the
        // arrays as they stand.
        if (newResults)
            RefreshClothData();
        UpdateVertexBuffer(asked);
    }
    // Same limit as in the index upload, so the draw stays within the indices handed over.
    const uint32_t indexCount = std::min<uint32_t>(cloth->GetRenderIndexCount(), (uint32_t)cloth->GetRenderIndices().size());
    m_VBO->DrawVBO(channels, 0, indexCount, kPrimitiveTriangles, 0, cloth->GetRenderVertexCount());
}

ORMEL_IMPLEMENT_CLASS(ClothRenderer, nullptr, nullptr, nullptr);
