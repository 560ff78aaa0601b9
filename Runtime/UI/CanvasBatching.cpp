/*
 * Sorts a canvas's render entries into batches and writes their vertices and indices into meshes.
 * A rebuild empties the records, finds depths, sorts, cuts the sorted copies into runs of one
 * material and texture, and hands groups of runs that fit the vertex limit to the mesh builder.
 * The builder appends one slot per batch to the record's parallel lists, so a record must be
 * emptied before it is filled. The depth pass and the rebuild share one static scratch object;
 * batches point into its sorted copies, which hold only until the next rebuild.
 */
#include "Runtime/UI/CanvasBatching.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/PropertyBlock.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/VertexData.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace UI
{
namespace
{
const int kBatchMeshHideFlags = 13;
// Used both to lay the vertices out and to mark them as changed, so the two calls name the same
// channels.
const uint32_t kBatchMeshChannels = 63;
// The depth pass compares whole groups of entries first.
const int kDepthGroupSize = 16;

// The sort moves these small records instead of whole render entries; entryIndex leads back to the
// entry afterwards.
struct CanvasSortRecord
{
    int32_t depth;
    int32_t entryIndex;
    int32_t sortKey;
    InstanceID material;
    InstanceID texture;
};

// An entry that fails this test gets depth -1 and is dropped before batching. A nested canvas
// passes even without vertices or material, since it still needs a place in the drawing order.
bool TakesPartInDepth(const CanvasRenderEntry& entry)
{
    return entry.nestedCanvas || (entry.vertexCount > 0 && entry.material != 0);
}

// Touching edges overlap.
bool RectsOverlap(const Rectf& a, const Rectf& b)
{
    // Two rectangles are apart when one ends before the other begins on either axis. The
    // comparisons are strict, so x ranges 0 to 10 and 10 to 20 still meet.
    return !(a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y || b.y + b.height < a.y);
}

// Works on the corners and includes any gap: x 0 with width 2 and x 5 with width 1 give x 0 with
// width 6.
Rectf UnionOf(const Rectf& a, const Rectf& b)
{
    const float xMin = std::min(a.x, b.x);
    const float yMin = std::min(a.y, b.y);
    const float xMax = std::max(a.x + a.width, b.x + b.width);
    const float yMax = std::max(a.y + a.height, b.y + b.height);
    return Rectf(xMin, yMin, xMax - xMin, yMax - yMin);
}

// The sRGB curve, with a straight piece near black that also takes negative values and so keeps
// them away from pow. From 1 upwards the plain power is used; both forms give 1 at 1, so the curve
// has no jump there.
float GammaChannelToLinear(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value >= 1.0f)
        return std::pow(value, 2.4f);
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

// The canvas alpha on the byte grid; an alpha that is not a number counts as 0, as the cast
// of NaN would be undefined.
float QuantizedAlpha(float alpha)
{
    // Adding 0.5 before the floor rounds to the nearest step: an alpha of 0.5 gives 128, which
    // comes back as 128 / 255, about 0.502.
    const float scaled = std::floor(alpha * 255.0f + 0.5f);
    if (!std::isfinite(scaled))
        return 0.0f;
    // The limits keep the integer cast defined for huge finite values; the mask then keeps the low
    // eight bits, so the result lies between 0 and 1.
    const int64_t clamped = (int64_t)std::max(-1.0e9f, std::min(scaled, 1.0e9f));
    return (float)(clamped & 255) / 255.0f;
}

// The fourth row is not read and there is no perspective divide, so the matrix is taken to be
// affine.
Vector3f MultiplyPoint(const Matrix4x4f& m, const Vector3f& p)
{
    return Vector3f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
                    m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
                    m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3));
}

Vector3f MultiplyVector(const float n[3][3], const Vector3f& v)
{
    return Vector3f(n[0][0] * v.x + n[0][1] * v.y + n[0][2] * v.z, n[1][0] * v.x + n[1][1] * v.y + n[1][2] * v.z,
                    n[2][0] * v.x + n[2][1] * v.y + n[2][2] * v.z);
}

// The bytes 0 to 255 carried from sRGB into linear space, as fractions.
const float* LinearOfByte()
{
    // Built on the first call and kept, so a linear-space vertex costs table lookups instead of a
    // power for each channel.
    static const struct Table
    {
        float values[256];
        Table()
        {
            for (int i = 0; i < 256; ++i)
                values[i] = GammaChannelToLinear((float)i / 255.0f);
        }
    } s_Table;
    return s_Table.values;
}

// The comparison is exact: a matrix that is off by a rounding error takes the general path, which
// costs more. Passing it allows normals and tangents to be copied unchanged.
bool IsTranslationOnly(const Matrix4x4f& m)
{
    return m.Get(0, 0) == 1.0f && m.Get(1, 1) == 1.0f && m.Get(2, 2) == 1.0f && m.Get(0, 1) == 0.0f &&
           m.Get(0, 2) == 0.0f && m.Get(1, 0) == 0.0f && m.Get(1, 2) == 0.0f && m.Get(2, 0) == 0.0f &&
           m.Get(2, 1) == 0.0f;
}

// One entry's vertices carried into root-canvas space and coloured, widening the bounds. The
// colour of a byte is byte / 255 (in linear space through the table) times the factor.
void WriteEntryVertices(const CanvasRenderEntry& entry, const Matrix4x4f& m, const float n[3][3],
                        const ColorRGBAf& factor, bool linear, UIVertex* out, MinMaxAABB& bounds)
{
    const float* linearOf = LinearOfByte();
    const float kByte = 1.0f / 255.0f;
    // Only the alpha factor carries the 1/255, because the alpha byte is multiplied directly
    // below, while red, green and blue become fractions first.
    const float fr = factor.r, fg = factor.g, fb = factor.b, fa = factor.a * kByte;
    const bool translationOnly = IsTranslationOnly(m);
    // White at full alpha in gamma space leaves every byte as it is.
    const bool keepColors = !linear && factor.r == 1.0f && factor.g == 1.0f && factor.b == 1.0f && factor.a == 1.0f;
    const Vector3f t(m.Get(0, 3), m.Get(1, 3), m.Get(2, 3));
    // Starting from the incoming bounds lets successive entries of a batch widen the same box.
    Vector3f low = bounds.minimum;
    Vector3f high = bounds.maximum;
    for (int v = 0; v < entry.vertexCount; ++v)
    {
        const UIVertex& source = entry.vertices[v];
        UIVertex& target = out[v];
        if (translationOnly)
        {
            target.position = Vector3f(source.position.x + t.x, source.position.y + t.y, source.position.z + t.z);
            target.normal = source.normal;
            target.tangent = source.tangent;
        }
        else
        {
            target.position = MultiplyPoint(m, source.position);
            target.normal = MultiplyVector(n, source.normal);
            const Vector3f tangent = MultiplyVector(n, Vector3f(source.tangent.x, source.tangent.y, source.tangent.z));
            // A tangent's w holds the handedness of the tangent frame, not a direction, so it is
            // copied and not transformed.
            target.tangent = Vector4f(tangent.x, tangent.y, tangent.z, source.tangent.w);
        }
        target.uv0 = source.uv0;
        target.uv1 = source.uv1;
        const ColorRGBA32 c = source.color;
        if (keepColors)
            target.color = c;
        else
        {
            const float r = linear ? linearOf[c.r] : c.r * kByte;
            const float g = linear ? linearOf[c.g] : c.g * kByte;
            const float b = linear ? linearOf[c.b] : c.b * kByte;
            // Alpha is not gamma-coded, so it skips the table in both colour spaces. With a factor
            // alpha of 0.5, byte 200 becomes 100 / 255 before it is turned back into a byte.
            target.color = ColorRGBA32(NormalizedFloatToByte(r * fr), NormalizedFloatToByte(g * fg),
                                       NormalizedFloatToByte(b * fb), NormalizedFloatToByte(c.a * fa));
        }
        const Vector3f& p = target.position;
        low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    bounds.minimum = low;
    bounds.maximum = high;
}

Mesh* MakeBatchMesh()
{
    Mesh* mesh = CreateMeshObject(kAfterLoadDefault, kMemGeometry);
    // The failure is passed on as null; the mesh builder then skips the geometry but still records
    // the batches.
    if (mesh == nullptr)
        return nullptr;
    mesh->SetHideFlags(kBatchMeshHideFlags);
    mesh->SetName("BatchedMesh");
    return mesh;
}

// Indexing the map adds an empty record for a new index. A record that still has its mesh keeps
// it, to be refilled.
CanvasBatchMesh& RecordWithMesh(CanvasBatchMeshes& meshes, uint32_t index)
{
    CanvasBatchMesh& record = meshes[index];
    if (record.mesh == nullptr)
        record.mesh = MakeBatchMesh();
    return record;
}

// Scratch arrays of the rebuild, kept between calls so that a warm rebuild takes no memory
// (main thread only).
struct RebuildScratch
{
    // The rebuild passes this array to the depth pass as its output while that pass works in the
    // two group arrays, so the shared scratch object causes no clash.
    dynamic_array<int32_t> depths{kMemGeometry};
    dynamic_array<Rectf> groupRects{kMemGeometry};
    dynamic_array<uint8_t> groupUsed{kMemGeometry};
    dynamic_array<CanvasSortRecord> records{kMemGeometry};
    dynamic_array<CanvasRenderEntry> sorted{kMemGeometry};
    dynamic_array<CanvasBatch> batches{kMemGeometry};
};

RebuildScratch& Scratch()
{
    static RebuildScratch scratch;
    return scratch;
}
} // namespace

// An entry is compared with earlier entries only, so input order decides what lies on top. An
// overlapped entry with the same material and texture asks for its own depth, a different one for
// one more, and the largest wins. With A at depth 0, B of another material over A gets 1, and C
// with A's material over both gets max(0, 2) = 2.
void ComputeCanvasEntryDepths(const CanvasRenderEntry* entries, int count, int32_t* depths)
{
    RebuildScratch& scratch = Scratch();
    // Rounds up: 16 entries make one group, 17 make two.
    const int groupCount = (count + kDepthGroupSize - 1) / kDepthGroupSize;
    // The rectangles start uninitialized; groupUsed tells which of them may be read.
    scratch.groupRects.resize_uninitialized((size_t)groupCount);
    scratch.groupUsed.resize_uninitialized((size_t)groupCount);
    std::fill(scratch.groupUsed.begin(), scratch.groupUsed.end(), 0);

    for (int i = 0; i < count; ++i)
    {
        const CanvasRenderEntry& entry = entries[i];
        if (!TakesPartInDepth(entry))
        {
            depths[i] = -1;
            continue;
        }
        int32_t depth = 0;
        // Visits the groups up to the one holding entry i - 1. For i = 17 these are groups 0 and
        // 1, and the end below cuts the second to entry 16 alone.
        for (int group = 0; group * kDepthGroupSize < i; ++group)
        {
            if (!scratch.groupUsed[(size_t)group] || !RectsOverlap(scratch.groupRects[(size_t)group], entry.rect))
                continue;
            const int end = std::min(i, (group + 1) * kDepthGroupSize);
            for (int k = group * kDepthGroupSize; k < end; ++k)
            {
                // The group rectangle can span gaps between its entries, so a hit on it still
                // needs this test for each one. Entries at depth -1 push nothing up.
                if (depths[k] < 0 || !RectsOverlap(entries[k].rect, entry.rect))
                    continue;
                const bool joins = entries[k].material == entry.material && entries[k].texture == entry.texture;
                depth = std::max(depth, joins ? depths[k] : depths[k] + 1);
            }
        }
        depths[i] = depth;
        const size_t own = (size_t)(i / kDepthGroupSize);
        // The first entry to take part replaces the unset rectangle instead of being merged with
        // it.
        scratch.groupRects[own] = scratch.groupUsed[own] ? UnionOf(scratch.groupRects[own], entry.rect) : entry.rect;
        scratch.groupUsed[own] = 1;
    }
}

void CanvasClearBatchMeshes(CanvasBatchMeshes& meshes)
{
    for (auto& pair : meshes)
    {
        CanvasBatchMesh& record = pair.second;
        if (record.mesh != nullptr)
            DestroyObjectHighLevel(record.mesh);
        // With the pointer cleared, the next rebuild makes a new mesh instead of filling the
        // destroyed one.
        record.mesh = nullptr;
        record.materials.clear();
        // Batches without a texture block hold null here, and deleting null does nothing.
        for (PropertyBlock* sheet : record.propertySheets)
            delete sheet;
        record.propertySheets.clear();
        for (PropertyBlock* sheet : record.spareSheets)
            delete sheet;
        record.spareSheets.clear();
        record.nestedFlags.clear();
        record.batchCount = 0;
    }
}

namespace
{
// Each record's batches emptied for a rebuild, its mesh and texture blocks kept for it to fill.
void EmptyBatchRecords(CanvasBatchMeshes& meshes)
{
    for (auto& pair : meshes)
    {
        CanvasBatchMesh& record = pair.second;
        record.materials.clear();
        // Ownership moves to the spare list, so clearing propertySheets afterwards must not delete
        // the blocks.
        for (PropertyBlock* sheet : record.propertySheets)
            if (sheet != nullptr)
                record.spareSheets.push_back(sheet);
        record.propertySheets.clear();
        record.nestedFlags.clear();
        record.batchCount = 0;
    }
}

// After a rebuild: the records it left without batches give up their meshes, but for record 0,
// which keeps one without geometry when the rebuild drew nothing.
void ReleaseUnusedBatchMeshes(CanvasBatchMeshes& meshes, bool firstUsed)
{
    for (auto& [index, record] : meshes)
    {
        if (record.batchCount != 0 || record.mesh == nullptr)
            continue;
        if (index == 0)
        {
            // The kept mesh may still hold the geometry of the previous rebuild, which would
            // otherwise stay in it.
            if (!firstUsed)
                record.mesh->Clear(false);
            continue;
        }
        DestroyObjectHighLevel(record.mesh);
        record.mesh = nullptr;
    }
}
} // namespace

uint32_t CanvasBatchCount(const CanvasBatchMeshes& meshes)
{
    uint32_t total = 0;
    for (const auto& pair : meshes)
        total += pair.second.batchCount;
    return total;
}

void CanvasRebuildBatches(const CanvasRenderEntry* entries, int count, CanvasBatchMeshes& meshes, float canvasAlpha)
{
    // Has to come first: the builder appends to the record's lists, so old batches would otherwise
    // stay ahead of the new ones.
    EmptyBatchRecords(meshes);
    // Done before the early return so that record 0 exists even for an empty canvas.
    RecordWithMesh(meshes, 0);
    if (count <= 0)
    {
        ReleaseUnusedBatchMeshes(meshes, false);
        return;
    }

    RebuildScratch& scratch = Scratch();
    scratch.depths.resize_uninitialized((size_t)count);
    ComputeCanvasEntryDepths(entries, count, scratch.depths.data());

    scratch.records.clear();
    for (int i = 0; i < count; ++i)
    {
        const CanvasRenderEntry& entry = entries[i];
        scratch.records.push_back(
            CanvasSortRecord{scratch.depths[(size_t)i], i, entry.sortKey, entry.material, entry.texture});
    }
    // Depth leads, because an overlapped entry of another material must be drawn earlier. Material
    // and texture then bring entries that can share a batch side by side, and sortKey orders those
    // equal in all three.
    std::sort(scratch.records.begin(), scratch.records.end(), [](const CanvasSortRecord& a, const CanvasSortRecord& b) {
        if (a.depth != b.depth)
            return a.depth < b.depth;
        if (a.material != b.material)
            return a.material < b.material;
        if (a.texture != b.texture)
            return a.texture < b.texture;
        return a.sortKey < b.sortKey;
    });
    // A batch is a pointer and a count, so its entries must be neighbours in one array. The array
    // is filled completely before any pointer into it is taken, as growing could move it.
    scratch.sorted.clear();
    for (const CanvasSortRecord& record : scratch.records)
        if (record.depth >= 0)
            scratch.sorted.push_back(entries[record.entryIndex]);

    scratch.batches.clear();
    const size_t sortedCount = scratch.sorted.size();
    for (size_t i = 0; i < sortedCount;)
    {
        CanvasBatch batch;
        batch.firstEntry = &scratch.sorted[i];
        if (scratch.sorted[i].nestedCanvas)
        {
            // The vertex total stays 0, so this batch takes a sub-mesh slot without indices and
            // adds nothing towards the vertex limit.
            batch.entryCount = 1;
            batch.drawn = false;
            ++i;
        }
        else
        {
            const CanvasRenderEntry& first = scratch.sorted[i];
            size_t end = i;
            // Depth is not compared, so a run may continue from one depth into the next while
            // material and texture stay the same; the sorted order inside it keeps lower depths
            // first. The entry at i passes all the tests, so a run has at least one entry and the
            // outer loop moves on.
            while (end < sortedCount && !scratch.sorted[end].nestedCanvas &&
                   scratch.sorted[end].material == first.material && scratch.sorted[end].texture == first.texture)
            {
                batch.vertexTotal += scratch.sorted[end].vertexCount;
                ++end;
            }
            batch.entryCount = (int32_t)(end - i);
            i = end;
        }
        scratch.batches.push_back(batch);
    }

    uint32_t meshIndex = 0;
    size_t meshFirst = 0;
    int64_t sum = 0;
    for (size_t b = 0; b < scratch.batches.size(); ++b)
    {
        sum += scratch.batches[b].vertexTotal;
        // A batch that does not fit closes the mesh before it; one too large alone then fails
        // in a mesh of its own.
        if (sum > kCanvasMaxBatchVertices && b > meshFirst)
        {
            // Batches of 40000, 20000 and 10000 vertices reach 70000 at the third: the first two
            // go into mesh 0, and the sum starts again at 10000 for mesh 1.
            BuildBatchMesh(&scratch.batches[meshFirst], RecordWithMesh(meshes, meshIndex), (int)(b - meshFirst),
                           canvasAlpha);
            ++meshIndex;
            meshFirst = b;
            sum = scratch.batches[b].vertexTotal;
        }
    }
    // The loop closes a mesh only when a later batch overflows it, so the last group is still open
    // here.
    if (meshFirst < scratch.batches.size())
        BuildBatchMesh(&scratch.batches[meshFirst], RecordWithMesh(meshes, meshIndex),
                       (int)(scratch.batches.size() - meshFirst), canvasAlpha);
    ReleaseUnusedBatchMeshes(meshes, !scratch.batches.empty());
}

void BuildBatchMesh(const CanvasBatch* batches, CanvasBatchMesh& record, int count, float canvasAlpha)
{
    Mesh* mesh = record.mesh;
    int64_t total = 0;
    for (int k = 0; k < count; ++k)
        total += batches[k].vertexTotal;

    if (mesh != nullptr && total > kCanvasMaxBatchVertices)
    {
        ErrorString(FormatString("Canvas element contains more than %d vertices. This is not supported",
                                 kCanvasMaxBatchVertices)
                        .c_str());
        mesh->Clear(false);
    }
    else if (mesh != nullptr)
    {
        mesh->ResizeVertices((uint32_t)total, kBatchMeshChannels, DefaultStreamsLayout, ChannelFormatsUncompressed);
        // Every field of every sub-mesh is written below: a refilled mesh keeps its sub-mesh and
        // index memory.
        mesh->SetSubMeshCount((size_t)count, false);
        // Rounded down per batch, to agree with the sub-mesh counts below: two batches of 6
        // vertices need 6 + 6 indices, whereas 12 vertices taken together would need 18.
        uint32_t indexTotal = 0;
        for (int k = 0; k < count; ++k)
            indexTotal += (uint32_t)(batches[k].vertexTotal / 4) * 6;
        IndexContainer& indexBuffer = mesh->GetIndexBuffer();
        indexBuffer.resize((size_t)indexTotal * kMeshIndexBytes);
        uint16_t* indices = reinterpret_cast<uint16_t*>(indexBuffer.data());

        const bool linear = GetActiveColorSpace() == 1;
        const float q = QuantizedAlpha(canvasAlpha);
        // Taken after the resize, which may move the data. The cast requires the mesh's vertex
        // layout to match UIVertex field for field.
        UIVertex* out = reinterpret_cast<UIVertex*>(mesh->GetVertexData().GetDataPtr());
        uint32_t written = 0;
        uint32_t indexWritten = 0;
        MinMaxAABB meshBounds;
        for (int k = 0; k < count; ++k)
        {
            const CanvasBatch& batch = batches[k];
            SubMesh& subMesh = mesh->GetSubMeshes()[(size_t)k];
            subMesh.firstByte = indexWritten * kMeshIndexBytes;
            subMesh.indexCount = (uint32_t)(batch.vertexTotal / 4) * 6;
            subMesh.topology = kPrimitiveTriangles;
            // Indices count from the start of the mesh, not of the batch, so the batch's quads are
            // offset by this.
            const uint32_t batchFirst = written;
            MinMaxAABB bounds;
            if (batch.drawn)
            {
                for (int e = 0; e < batch.entryCount; ++e)
                {
                    const CanvasRenderEntry& entry = batch.firstEntry[e];
                    if (entry.vertexCount <= 0 || entry.vertices == nullptr)
                        continue;
                    ColorRGBAf factor = entry.color;
                    if (linear)
                    {
                        // The vertex colours are multiplied in linear space, so the entry's colour
                        // has to be brought there too.
                        factor.r = GammaChannelToLinear(factor.r);
                        factor.g = GammaChannelToLinear(factor.g);
                        factor.b = GammaChannelToLinear(factor.b);
                    }
                    // Entry, canvas and group alpha multiply: 1 * 128 / 255 * 0.5 is about 0.25.
                    factor.a = entry.color.a * q * entry.groupAlpha;

                    const Matrix4x4f& m = entry.matrix;
                    float n[3][3];
                    // The length of the matrix's first column serves as the scale and is divided
                    // out of the normal matrix: a uniform scale of 2 gives a factor of 0.5, so
                    // unit normals stay unit length. A column near zero uses 1 to avoid the
                    // division.
                    const float column = std::sqrt(m.Get(0, 0) * m.Get(0, 0) + m.Get(1, 0) * m.Get(1, 0) +
                                                   m.Get(2, 0) * m.Get(2, 0));
                    const float scale = column > 0.000001f ? 1.0f / column : 1.0f;
                    for (int r = 0; r < 3; ++r)
                        for (int c = 0; c < 3; ++c)
                            n[r][c] = m.Get(r, c) * scale;
                    WriteEntryVertices(entry, m, n, factor, linear, out + written, bounds);
                    written += (uint32_t)entry.vertexCount;
                }
            }
            // Two triangles a quad; a batch's last 1 to 3 vertices past whole quads get none.
            for (uint32_t quad = 0; quad < (uint32_t)(batch.vertexTotal / 4); ++quad)
            {
                // The vertex limit checked above keeps this within 16 bits. With batchFirst 8 and
                // quad 1, v is 12 and the indices are 12, 13, 14, 14, 15, 12.
                const uint16_t v = (uint16_t)(batchFirst + quad * 4);
                const uint16_t quadIndices[6] = {v, (uint16_t)(v + 1), (uint16_t)(v + 2),
                                                 (uint16_t)(v + 2), (uint16_t)(v + 3), v};
                std::memcpy(indices + indexWritten, quadIndices, sizeof(quadIndices));
                indexWritten += 6;
            }
            mesh->RecalculateSubMeshVertexRange((size_t)k);
            // A batch that wrote no vertices gets an empty box at the origin and does not stretch
            // the mesh bounds.
            if (bounds.IsValid())
            {
                subMesh.localAABB = bounds.ToAABB();
                meshBounds.Encapsulate(bounds.minimum);
                meshBounds.Encapsulate(bounds.maximum);
            }
            else
                subMesh.localAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
        }
        mesh->SetBounds(meshBounds.IsValid() ? meshBounds.ToAABB()
                                             : AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)));
        // The vertices were written through a raw pointer, so the mesh has to be told that these
        // channels changed.
        mesh->SetChannelsDirty(kBatchMeshChannels, true);
    }

    // Reached with a null or overfull mesh as well, so the batch count and the lists still agree.
    record.batchCount = (uint32_t)count;
    static const FastPropertyName s_MainTex("_MainTex");
    for (int k = 0; k < count; ++k)
    {
        const CanvasBatch& batch = batches[k];
        record.nestedFlags.push_back(batch.drawn ? 0 : 1);
        record.materials.push_back(batch.drawn ? batch.firstEntry->material : 0);
        PropertyBlock* sheet = nullptr;
        // A nested canvas, or a texture id that leads to no texture, leaves the block null.
        if (batch.drawn)
            if (Texture* texture = dynamic_pptr_cast<Texture>(PPtrToObject(batch.firstEntry->texture)))
            {
                if (!record.spareSheets.empty())
                {
                    sheet = record.spareSheets.back();
                    record.spareSheets.pop_back();
                    // A reused block still holds the texture of an earlier batch.
                    sheet->Clear();
                }
                else
                    sheet = new PropertyBlock();
                sheet->AddTexture(s_MainTex.index, texture->GetDimension(), texture->GetTextureID());
            }
        // Null is stored too, so that slot k in each list belongs to sub-mesh k.
        record.propertySheets.push_back(sheet);
    }
}
} // namespace UI
