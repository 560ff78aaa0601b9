// The mesh's index buffer and its sub-meshes: adding and removing sub-meshes, setting their
// indices, their vertex ranges and bounds, the mesh's bounds and reading triangles back.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/TriangleStrips.h"
#include "Runtime/Math/MinMaxAABB.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace
{
// Offsets into the index buffer are 32-bit.
const uint64_t kMaxIndexBufferBytes = UINT32_MAX;

// 32-bit input keeps its low 16 bits.
uint32_t IndexAt(const void* indices, uint32_t i, bool sixteenBit)
{
    return sixteenBit ? static_cast<const uint16_t*>(indices)[i] : static_cast<const uint32_t*>(indices)[i];
}

// MinMaxAABB::Encapsulate of positions 0 to count - 1 in turn (those for which take answers
// false left out), the six corner values held in registers over the loop instead of going
// through the box in memory point after point: the same comparisons in the same order.
//
// With SSE the points go in four runs of consecutive ones folded side by side (x, y and z of a
// point in one register), and the runs' corners are then folded in run order by the same
// comparisons. A fold keeps the earliest of equal values and passes over what is not a number,
// so folding each run and then the runs' results in order gives the bits of one fold over all
// points; the four runs take four chains of dependent comparisons at a time where one fold
// waits on each.
template <class Take>
MinMaxAABB BoxOfPoints(uint32_t count, Take take)
{
    MinMaxAABB box;
#if defined(__SSE__)
    constexpr uint32_t kRuns = 4;
    // The last run also takes the points the division leaves over, which follow it.
    const uint32_t runLength = count / kRuns;
    __m128 low[kRuns];
    __m128 high[kRuns];
    for (uint32_t r = 0; r < kRuns; ++r)
    {
        low[r] = _mm_setr_ps(box.minimum.x, box.minimum.y, box.minimum.z, 0.0f);
        high[r] = _mm_setr_ps(box.maximum.x, box.maximum.y, box.maximum.z, 0.0f);
    }
    // _mm_min_ps(p, low) is p < low ? p : low lane by lane, _mm_max_ps(p, high) p > high ? p : high.
    auto fold = [&take](uint32_t i, __m128& lowest, __m128& highest) {
        float x, y, z;
        if (!take(i, x, y, z))
            return;
        const __m128 p = _mm_setr_ps(x, y, z, 0.0f);
        lowest = _mm_min_ps(p, lowest);
        highest = _mm_max_ps(p, highest);
    };
    for (uint32_t j = 0; j < runLength; ++j)
        for (uint32_t r = 0; r < kRuns; ++r)
            fold(r * runLength + j, low[r], high[r]);
    for (uint32_t i = kRuns * runLength; i < count; ++i)
        fold(i, low[kRuns - 1], high[kRuns - 1]);
    for (uint32_t r = 1; r < kRuns; ++r)
    {
        low[0] = _mm_min_ps(low[r], low[0]);
        high[0] = _mm_max_ps(high[r], high[0]);
    }
    float lows[4];
    float highs[4];
    _mm_storeu_ps(lows, low[0]);
    _mm_storeu_ps(highs, high[0]);
    box.minimum = Vector3f(lows[0], lows[1], lows[2]);
    box.maximum = Vector3f(highs[0], highs[1], highs[2]);
#else
    float lowX = box.minimum.x, lowY = box.minimum.y, lowZ = box.minimum.z;
    float highX = box.maximum.x, highY = box.maximum.y, highZ = box.maximum.z;
    for (uint32_t i = 0; i < count; ++i)
    {
        float x, y, z;
        if (!take(i, x, y, z))
            continue;
        lowX = x < lowX ? x : lowX;
        highX = x > highX ? x : highX;
        lowY = y < lowY ? y : lowY;
        highY = y > highY ? y : highY;
        lowZ = z < lowZ ? z : lowZ;
        highZ = z > highZ ? z : highZ;
    }
    box.minimum = Vector3f(lowX, lowY, lowZ);
    box.maximum = Vector3f(highX, highY, highZ);
#endif
    return box;
}

// A position's three floats straight from the vertex block.
inline void LoadPosition(const StrideIterator<Vector3f>& positions, size_t v, float& x, float& y, float& z)
{
    const uint8_t* at = reinterpret_cast<const uint8_t*>(positions.GetPointer()) + v * positions.GetStride();
    std::memcpy(&x, at, sizeof(float));
    std::memcpy(&y, at + sizeof(float), sizeof(float));
    std::memcpy(&z, at + 2 * sizeof(float), sizeof(float));
}
} // namespace

const uint16_t* Mesh::GetSubMeshIndices(const SubMesh& subMesh) const
{
    // Sub-meshes from files may name odd offsets and ranges past the buffer: such a one has
    // no indices to read.
    if (subMesh.firstByte % kMeshIndexBytes != 0 ||
        (uint64_t)subMesh.firstByte + (uint64_t)subMesh.indexCount * kMeshIndexBytes > m_IndexBuffer.size() ||
        m_IndexBuffer.empty())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + subMesh.firstByte);
}

const uint16_t* Mesh::GetSubMeshIndexPointer(size_t subMeshIndex) const
{
    const SubMesh& subMesh = m_SubMeshes[subMeshIndex];
    // An odd offset (possible from a file) cannot address 16-bit indices.
    if (m_IndexBuffer.empty() || subMesh.firstByte >= m_IndexBuffer.size() || subMesh.firstByte % kMeshIndexBytes != 0)
        return nullptr;
    return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + subMesh.firstByte);
}

uint16_t* Mesh::GetSubMeshIndexPointer(size_t subMeshIndex)
{
    return const_cast<uint16_t*>(static_cast<const Mesh*>(this)->GetSubMeshIndexPointer(subMeshIndex));
}

int Mesh::GetPrimitiveCount() const
{
    // Counts from files may be anything: each is kept within what 32 bits can count, and the
    // sum as well.
    int64_t total = 0;
    for (const SubMesh& subMesh : m_SubMeshes)
        total += ::GetPrimitiveCount((int32_t)std::min<uint32_t>(subMesh.indexCount, INT32_MAX), subMesh.topology);
    return (int)std::clamp<int64_t>(total, INT32_MIN, INT32_MAX);
}

void Mesh::SetSubMeshCount(size_t count, bool recalculateBounds)
{
    WaitOnCPUFence();
    const size_t current = m_SubMeshes.size();
    if (count == 0)
    {
        IndexContainer().swap(m_IndexBuffer);
        m_SubMeshes.clear();
    }
    else if (count < current)
    {
        // A first removed sub-mesh that starts past the buffer (from a file) leaves nothing to cut.
        const uint32_t cut = m_SubMeshes[count].firstByte;
        if (cut < m_IndexBuffer.size())
            m_IndexBuffer.resize(cut);
        m_SubMeshes.resize(count);
    }
    else if (count > current)
    {
        SubMesh appended;
        appended.firstByte = (uint32_t)m_IndexBuffer.size();
        m_SubMeshes.resize(count, appended);
        if (recalculateBounds)
            RecalculateBounds();
    }
}

bool Mesh::SetTriangles(const void* indices, uint32_t count, size_t subMeshIndex, MeshTopology topology, uint32_t flags)
{
    WaitOnCPUFence();
    const bool reserveOnly = (flags & kReserveIndicesOnly) != 0;
    if (indices == nullptr && count > 0 && !reserveOnly)
    {
        ErrorString("failed setting triangles. triangles is NULL");
        return false;
    }
    if (subMeshIndex >= m_SubMeshes.size())
    {
        ErrorString("Failed setting triangles. Submesh index is out of bounds.");
        return false;
    }
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        ErrorString("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
        return false;
    }
    const bool sixteenBit = (flags & kIndices16Bit) != 0;
    if (!reserveOnly)
    {
        const uint32_t vertexCount = GetVertexCount();
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t index = IndexAt(indices, i, sixteenBit);
            if (index >= vertexCount)
            {
                ErrorString("Failed setting triangles. Some indices are referencing out of bounds vertices.");
                return false;
            }
            // The buffer holds 16-bit indices: a larger one would be cut to another vertex.
            if (index > 0xFFFFu)
            {
                ErrorString(FormatString("Failed setting triangles on mesh '%s'. Index %u is above 65535, the largest "
                                         "index a mesh with 16-bit indices holds.",
                                         GetName(), index)
                                .c_str());
                return false;
            }
        }
    }

    // The part of the old range inside the buffer is replaced: a sub-mesh from a file may name
    // a range that is not.
    SubMesh& subMesh = m_SubMeshes[subMeshIndex];
    const uint64_t bufferBytes = m_IndexBuffer.size();
    const uint64_t start = std::min<uint64_t>(subMesh.firstByte & ~(uint32_t)1, bufferBytes & ~(uint64_t)1);
    const uint64_t oldBytes = std::min<uint64_t>((uint64_t)subMesh.indexCount * kMeshIndexBytes, bufferBytes - start);
    const uint64_t newBytes = (uint64_t)count * kMeshIndexBytes;
    if (bufferBytes - oldBytes + newBytes > kMaxIndexBufferBytes)
    {
        ErrorString("Failed setting triangles. The index buffer would pass 4 GB.");
        return false;
    }
    if (newBytes > oldBytes)
        m_IndexBuffer.insert(m_IndexBuffer.begin() + (ptrdiff_t)(start + oldBytes), (size_t)(newBytes - oldBytes), 0);
    else
        m_IndexBuffer.erase(m_IndexBuffer.begin() + (ptrdiff_t)start,
                            m_IndexBuffer.begin() + (ptrdiff_t)(start + oldBytes - newBytes));
    subMesh.firstByte = (uint32_t)start;
    subMesh.indexCount = count;
    subMesh.topology = topology;
    for (size_t i = subMeshIndex + 1; i < m_SubMeshes.size(); ++i)
        m_SubMeshes[i].firstByte = m_SubMeshes[i - 1].firstByte + m_SubMeshes[i - 1].indexCount * kMeshIndexBytes;

    if (!reserveOnly && count > 0)
    {
        uint16_t* destination = GetSubMeshIndexPointer(subMeshIndex);
        if (sixteenBit)
            std::memcpy(destination, indices, (size_t)count * kMeshIndexBytes);
        else
            for (uint32_t i = 0; i < count; ++i)
                destination[i] = (uint16_t)IndexAt(indices, i, false);
    }

    if ((flags & kSubMeshZeroCoversMesh) != 0)
    {
        SubMesh& first = m_SubMeshes[0];
        first.firstVertex = 0;
        first.vertexCount = GetVertexCount();
        first.localAABB = m_LocalAABB;
    }
    else
    {
        RecalculateSubMeshVertexRange(subMeshIndex);
        if ((flags & kNoSubMeshBounds) == 0)
        {
            RecalculateSubMeshBounds(subMeshIndex);
            NotifyBoundsChanged();
        }
    }
    if ((flags & kMarkPhysicsShapesDirty) != 0)
        MarkPhysicsShapesDirty();
    SetChannelsDirty(0, true);
    return true;
}

void Mesh::RecalculateSubMeshVertexRange(size_t subMeshIndex)
{
    SubMesh& subMesh = m_SubMeshes[subMeshIndex];
    const uint16_t* indices = GetSubMeshIndices(subMesh);
    if (subMesh.indexCount == 0 || indices == nullptr)
    {
        subMesh.firstVertex = 0;
        subMesh.vertexCount = 0;
        return;
    }
    uint32_t lowest = 65535;
    uint32_t highest = 0;
    for (uint32_t i = 0; i < subMesh.indexCount; ++i)
    {
        lowest = std::min<uint32_t>(lowest, indices[i]);
        highest = std::max<uint32_t>(highest, indices[i]);
    }
    subMesh.firstVertex = lowest;
    subMesh.vertexCount = highest - lowest + 1;
}

void Mesh::RecalculateSubMeshBounds(size_t subMeshIndex)
{
    SubMesh& subMesh = m_SubMeshes[subMeshIndex];
    const uint16_t* indices = GetSubMeshIndices(subMesh);
    const StrideIterator<Vector3f> positions = GetPositions();
    const uint32_t vertexCount = GetVertexCount();
    MinMaxAABB box;
    if (indices != nullptr && !positions.IsNull())
        box = BoxOfPoints(subMesh.indexCount, [&](uint32_t i, float& x, float& y, float& z) {
            // Only indices from a file or a producer that wrote its own can name a missing vertex.
            if (indices[i] >= vertexCount)
                return false;
            LoadPosition(positions, indices[i], x, y, z);
            return true;
        });
    subMesh.localAABB = box.ToAABB();
}

void Mesh::RecalculateBounds()
{
    const StrideIterator<Vector3f> positions = GetPositions();
    const uint32_t vertexCount = GetVertexCount();
    MinMaxAABB box;
    if (!positions.IsNull())
    {
        box = BoxOfPoints(vertexCount, [&](uint32_t v, float& x, float& y, float& z) {
            LoadPosition(positions, v, x, y, z);
            return true;
        });
        // Each delta alone, at full weight.
        for (const BlendShapeVertex& delta : m_Shapes.vertices)
            if (delta.index < vertexCount)
                box.Encapsulate(positions.Load(delta.index) + delta.vertex);
    }
    m_LocalAABB = box.ToAABB();
    for (size_t i = 0; i < m_SubMeshes.size(); ++i)
        RecalculateSubMeshBounds(i);
    NotifyBoundsChanged();
}

void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    NotifyBoundsChanged();
}

void Mesh::AppendTriangles(dynamic_array<uint32_t>& out, size_t subMeshIndex) const
{
    if (subMeshIndex >= m_SubMeshes.size())
    {
        ErrorString("Failed getting triangles. Submesh index is out of bounds.");
        return;
    }
    const SubMesh& subMesh = m_SubMeshes[subMeshIndex];
    const uint16_t* indices = GetSubMeshIndices(subMesh);
    const uint32_t count = indices != nullptr ? std::min<uint32_t>(subMesh.indexCount, INT32_MAX) : 0;
    switch (subMesh.topology)
    {
    case kPrimitiveTriangles:
    {
        const size_t at = out.size();
        out.resize_uninitialized(at + count);
        uint32_t* to = out.data() + at;
        for (uint32_t i = 0; i < count; ++i)
            to[i] = indices[i];
        break;
    }
    case kPrimitiveTriangleStrip:
        if (count > 0)
            AppendStripAsTriangles(indices, (int32_t)count, out);
        break;
    case kPrimitiveQuads:
        out.reserve(out.size() + count / 4 * 6);
        for (uint32_t i = 0; i + 4 <= count; i += 4)
            for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
                out.push_back(indices[i + corner]);
        break;
    default:
        ErrorString("Failed getting triangles. Submesh topology is lines or points.");
        break;
    }
}

const uint16_t* Mesh::GetTriangleListIndices(size_t subMeshIndex, uint32_t& count) const
{
    count = 0;
    if (subMeshIndex >= m_SubMeshes.size() || m_SubMeshes[subMeshIndex].topology != kPrimitiveTriangles)
        return nullptr;
    const SubMesh& subMesh = m_SubMeshes[subMeshIndex];
    const uint16_t* indices = GetSubMeshIndices(subMesh);
    if (indices != nullptr)
        count = std::min<uint32_t>(subMesh.indexCount, INT32_MAX);
    return indices;
}

void Mesh::GetTriangles(dynamic_array<uint32_t>& out) const
{
    out.clear();
    for (size_t i = 0; i < m_SubMeshes.size(); ++i)
        AppendTriangles(out, i);
}

void Mesh::GetTriangles(dynamic_array<uint32_t>& out, size_t subMeshIndex) const
{
    out.clear();
    AppendTriangles(out, subMeshIndex);
}
