/*
 * Holds a terrain's square grid of 16-bit samples and derives heights, normals, patch errors,
 * bounds, render buffers and the physics height field from it. Patches form a pyramid: level 0 has
 * 2^m_Levels a side, each further level half as many, and the last is a single patch;
 * GetPatchIndex maps this onto the flat arrays. An infinite error marks a patch as stale, and
 * RecomputeMarkedPatches replaces it with fresh values. An empty m_Heights stands for no terrain,
 * which the queries and the physics code test for. Changing samples does not refresh physics by
 * itself: RebuildPhysics has to follow.
 */
#include "Runtime/Terrain/Heightmap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Misc/IPhysics.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/TerrainCollider.h"
#include "Runtime/Terrain/PatchIndices.h"
#include "Runtime/Terrain/TerrainData.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace heightmapdetail
{
// A sample of 32766 stands at the full height (not 32767).
constexpr float kHeightDivisor = 32766.0f;
// Serves as the stale mark in m_PrecomputedError.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The largest level whose side, 16 * 2^levels + 1, an int holds.
constexpr int kMaxLevels = 26;

bool IsPositiveFinite(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

// A normalised position in samples, limited before it is cut to a cell: a finite position just
// outside the grid still extrapolates, a huge one meets the edge, one that is not a number
// counts as 0.
float LimitedSamplePosition(float normalised, int samples)
{
    const float position = (float)(samples - 1) * normalised;
    if (std::isnan(position))
        return 0.0f;
    // CellAt casts this to int, which needs a bounded value. With 513 samples, 0.5 gives 256 and
    // 1e9 gives 514. An empty map still has ordered limits, -2 and 1.
    return std::clamp(position, -2.0f, (float)samples + 1.0f);
}

// The weights 1, 2, 1 add up to 4 and the outer samples lie two steps apart, so each difference is
// 8 times the slope; hence 8 as the upward part and 64 under the root. A slope of 1 along x gives
// dx = 8 and the normal (-0.707, 0.707, 0). The length is at least 8, so the division cannot fail.
Vector3f Sobel(const float (&h)[3][3], const Vector3f& scale)
{
    // h[i][j]: sample (x - 1 + i, y - 1 + j).
    const float dx = (h[2][0] + 2.0f * h[2][1] + h[2][2] - h[0][0] - 2.0f * h[0][1] - h[0][2]) / scale.x;
    const float dz = (h[0][2] + 2.0f * h[1][2] + h[2][2] - h[0][0] - 2.0f * h[1][0] - h[2][0]) / scale.z;
    const float length = std::sqrt(dx * dx + 64.0f + dz * dz);
    return Vector3f(-dx / length, 8.0f / length, -dz / length);
}
} // namespace heightmapdetail

Heightmap::Heightmap(TerrainData* owner) : m_Owner(owner) {}

// The field is released through the physics module; when there is none, the pointer is simply
// dropped.
Heightmap::~Heightmap()
{
    if (m_PhysicsHeightField != nullptr)
        if (IPhysics* physics = GetPhysicsModule())
            physics->ReleaseHeightField(m_PhysicsHeightField);
    m_PhysicsHeightField = nullptr;
}

// Returns true for a consistent grid. Otherwise it describes the first mismatch found in problem
// and empties the map, so later queries see no terrain rather than arrays of the wrong size.
bool Heightmap::CheckStoredGrid(std::string& problem)
{
    problem.clear();
    // Checked first, because the shifts below are valid only for levels in this range.
    if (m_Levels < 0 || m_Levels > heightmapdetail::kMaxLevels)
        problem = FormatString("%d patch levels", m_Levels);
    else
    {
        // Worked out in 64 bits: at 26 levels the side is 2^30 + 1, and its square would overflow
        // an int.
        const int64_t side = ((int64_t)kPatchSize << m_Levels) + 1;
        // Sum of the powers of 4 over the levels: for 2 levels (64 - 1) / 3 = 21, which is 16 + 4
        // + 1.
        const uint64_t patches = ((uint64_t(1) << (2 * (m_Levels + 1))) - 1) / 3;
        if (m_Width != side || m_Height != side)
            problem = FormatString("%d x %d samples for %d levels", m_Width, m_Height, m_Levels);
        else if ((uint64_t)m_Heights.size() != (uint64_t)side * (uint64_t)side)
            problem = FormatString("%zu samples for %d x %d", m_Heights.size(), m_Width, m_Height);
        else if ((uint64_t)m_PrecomputedError.size() != patches ||
                 (uint64_t)m_MinMaxPatchHeights.size() != 2 * patches)
            problem = FormatString("%zu patch errors and %zu patch heights for %llu patches",
                                   m_PrecomputedError.size(), m_MinMaxPatchHeights.size(),
                                   (unsigned long long)patches);
    }
    // Normals and patch extremes divide by the scale, so zero, negative, infinite and not-a-number
    // values are refused.
    if (problem.empty() && !(heightmapdetail::IsPositiveFinite(m_Scale.x) &&
                             heightmapdetail::IsPositiveFinite(m_Scale.y) &&
                             heightmapdetail::IsPositiveFinite(m_Scale.z)))
        problem = "a scale that is not positive";
    if (problem.empty())
        return true;
    Clear();
    return false;
}

// The scale goes back to 1 rather than 0 because other methods divide by it. The physics height
// field and the colliders are left as they are.
void Heightmap::Clear()
{
    m_Heights.clear();
    m_PrecomputedError.clear();
    m_MinMaxPatchHeights.clear();
    m_Width = m_Height = m_Levels = 0;
    m_Scale = Vector3f(1.0f, 1.0f, 1.0f);
}

// Replaces the whole grid. One level means 33 x 33 = 1089 samples and 5 patches; if the number of
// heights does not fit the levels, the check empties the map again and the reason is dropped.
void Heightmap::SetHeights(int levels, const std::vector<int16_t>& heights, const Vector3f& scale)
{
    m_Levels = levels;
    m_Width = m_Height = (kPatchSize << levels) + 1;
    m_Heights = heights;
    m_Scale = scale;
    std::string problem;
    // Filling the errors with the stale mark makes RecomputeMarkedPatches below work through the
    // whole pyramid.
    m_PrecomputedError.assign((size_t)((((int64_t)1 << (2 * (levels + 1))) - 1) / 3), heightmapdetail::kInfinity);
    // Two floats per patch: the minimum at 2 * index, the maximum at 2 * index + 1.
    m_MinMaxPatchHeights.assign(2 * m_PrecomputedError.size(), 0.0f);
    if (!CheckStoredGrid(problem))
        return;
    std::vector<int> recomputed;
    RecomputeMarkedPatches(recomputed);
}

// Only marks: until RecomputeMarkedPatches runs, GetPatchError returns infinity for the patch
// while its bounds keep the old heights. An index outside the array is ignored.
void Heightmap::MarkPatch(int patchIndex)
{
    if (patchIndex >= 0 && (size_t)patchIndex < m_PrecomputedError.size())
        m_PrecomputedError[(size_t)patchIndex] = heightmapdetail::kInfinity;
}

// ---- Queries ------------------------------------------------------------------------------

float Heightmap::GetHeightAt(int x, int y) const
{
    if (m_Heights.empty())
        return 0.0f;
    // Clamping repeats the edge samples outward, which the interpolation and normal code relies on
    // when it asks for samples beyond the grid.
    x = std::clamp(x, 0, m_Width - 1);
    y = std::clamp(y, 0, m_Height - 1);
    // A sample of 16383 with a vertical scale of 600 gives 16383 * 600 / 32766 = 300.
    return (float)RawSample(x, y) * m_Scale.y / heightmapdetail::kHeightDivisor;
}

Vector3f Heightmap::GetSize() const
{
    // n samples span n - 1 steps: 513 samples 2 units apart cover 1024. An empty map gets 0 in x
    // and z instead of a negative size, and DetailRenderer::Render draws nothing for such a size.
    return Vector3f(m_Scale.x * (float)std::max(m_Width - 1, 0), m_Scale.y, m_Scale.z * (float)std::max(m_Height - 1, 0));
}

Heightmap::Cell Heightmap::CellAt(float u, float v) const
{
    const float fx = heightmapdetail::LimitedSamplePosition(u, m_Width);
    const float fy = heightmapdetail::LimitedSamplePosition(v, m_Height);
    Cell cell;
    // The cast cuts towards zero: position -0.5 stays in cell 0 with tx = -0.5, so the slope of
    // the first cell is continued outside the grid.
    cell.x = (int)fx;
    cell.y = (int)fy;
    cell.tx = fx - (float)cell.x;
    cell.ty = fy - (float)cell.y;
    return cell;
}

float Heightmap::GetInterpolatedHeight(float u, float v) const
{
    const auto [ix, iy, tx, ty] = CellAt(u, v);
    const float h00 = GetHeightAt(ix, iy);
    const float h10 = GetHeightAt(ix + 1, iy);
    const float h01 = GetHeightAt(ix, iy + 1);
    const float h11 = GetHeightAt(ix + 1, iy + 1);
    // The cell is split into two triangles along the diagonal from (0, 0) to (1, 1), and both
    // formulas agree on it. With h00 = 0, h10 = 4, h01 = 2, h11 = 10, tx = 0.75 and ty = 0.25 the
    // result is 3 + 1.5 = 4.5, where a bilinear mix would give 4.25.
    if (tx > ty)
        return h00 + tx * (h10 - h00) + ty * (h11 - h10);
    return h00 + ty * (h01 - h00) + tx * (h11 - h01);
}

Vector3f Heightmap::GetInterpolatedNormal(float u, float v) const
{
    const auto [ix, iy, tx, ty] = CellAt(u, v);
    const Vector3f n = (1.0f - ty) * ((1.0f - tx) * GetSampleNormal(ix, iy) + tx * GetSampleNormal(ix + 1, iy)) +
                       ty * ((1.0f - tx) * GetSampleNormal(ix, iy + 1) + tx * GetSampleNormal(ix + 1, iy + 1));
    // Mixing unit normals shortens them, so the result is brought back to length 1 unless it is
    // zero.
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return length > 0.0f ? n / length : n;
}

// At the border the outer samples repeat the edge, which flattens the normal there;
// GetSampleNormalAcrossNeighbours reads real samples where a neighbour is linked.
Vector3f Heightmap::GetSampleNormal(int x, int y) const
{
    float h[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            h[i][j] = GetHeightAt(x - 1 + i, y - 1 + j);
    return heightmapdetail::Sobel(h, m_Scale);
}

// Adjoining terrains share their border samples, so one step past an edge lands on the neighbour's
// second row. With 513 samples a side, x = -1 becomes 511 on the left terrain and x = 513 becomes
// 1 on the right one. Where no neighbour is linked, GetHeightAt clamps to the edge of the terrain
// reached.
Vector3f Heightmap::GetSampleNormalAcrossNeighbours(int x, int y, const TerrainNeighbours& neighbours) const
{
    // Each sample crosses the x edge first, then the z edge of the terrain it reached, through
    // that terrain's own links.
    auto read = [this, &neighbours](int sx, int sy) {
        const Heightmap* map = this;
        TerrainNeighbours links = neighbours;
        auto cross = [&map, &links](const TerrainNeighbour* next) -> const Heightmap* {
            if (next == nullptr)
                return nullptr;
            TerrainData* data = next->GetNeighbourTerrainData();
            if (data == nullptr)
                return nullptr;
            // Switching the links lets a corner sample such as (-1, -1) go to the left terrain and
            // from there to that terrain's bottom neighbour.
            links = next->GetNeighbours();
            return &data->GetHeightmap();
        };
        if (sx < 0)
        {
            if (const Heightmap* next = cross(links.left))
            {
                map = next;
                sx += next->m_Width - 1;
            }
        }
        else if (sx >= map->m_Width)
        {
            // Read before map changes: a step to the right is shifted by the width of the terrain
            // being left, a step to the left by the width of the one entered.
            const int width = map->m_Width;
            if (const Heightmap* next = cross(links.right))
            {
                map = next;
                sx += 1 - width;
            }
        }
        // Tested after the x step, so the height limits are those of the terrain reached by then.
        if (sy < 0)
        {
            if (const Heightmap* next = cross(links.bottom))
            {
                map = next;
                sy += next->m_Height - 1;
            }
        }
        else if (sy >= map->m_Height)
        {
            const int height = map->m_Height;
            if (const Heightmap* next = cross(links.top))
            {
                map = next;
                sy += 1 - height;
            }
        }
        return map->GetHeightAt(sx, sy);
    };
    float h[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            h[i][j] = read(x - 1 + i, y - 1 + j);
    return heightmapdetail::Sobel(h, m_Scale);
}

// ---- Patches ------------------------------------------------------------------------------

bool Heightmap::IsPatch(int x, int y, int level) const
{
    if (m_Heights.empty() || level < 0 || level > m_Levels)
        return false;
    // With 3 levels, level 0 has 8 patches a side, level 1 has 4 and level 3 has 1.
    const int perSide = 1 << (m_Levels - level);
    return x >= 0 && y >= 0 && x < perSide && y < perSide;
}

int Heightmap::GetPatchCount() const
{
    return (int)m_PrecomputedError.size();
}

// Levels lie one after another, finest first, and row by row inside a level. With 2 levels, patch
// (1, 0) of level 1 is 1 + 16 = 17 and the single patch of level 2 is 16 + 4 = 20. Nothing is
// range-checked here: callers test IsPatch first or loop within the level.
int Heightmap::GetPatchIndex(int x, int y, int level) const
{
    int index = x + y * (1 << (m_Levels - level));
    for (int l = 0; l < level; ++l)
        index += 1 << (2 * (m_Levels - l));
    return index;
}

float Heightmap::GetPatchError(int x, int y, int level) const
{
    return IsPatch(x, y, level) ? m_PrecomputedError[(size_t)GetPatchIndex(x, y, level)] : 0.0f;
}

// In terrain space, as centre and half size. With a scale of 2 along x, patch x = 1 of level 1
// covers 32 steps, from 64 to 128, so centre 96 and extent 32. The stored heights are fractions of
// the vertical scale and are multiplied back here.
AABB Heightmap::GetPatchBounds(int x, int y, int level) const
{
    if (!IsPatch(x, y, level))
        return AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    const size_t index = (size_t)GetPatchIndex(x, y, level);
    const float step = (float)(kPatchSize << level);
    const float x0 = (float)x * step * m_Scale.x;
    const float x1 = (float)(x + 1) * step * m_Scale.x;
    const float z0 = (float)y * step * m_Scale.z;
    const float z1 = (float)(y + 1) * step * m_Scale.z;
    const float y0 = m_MinMaxPatchHeights[2 * index] * m_Scale.y;
    const float y1 = m_MinMaxPatchHeights[2 * index + 1] * m_Scale.y;
    return AABB(Vector3f((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f),
                Vector3f((x1 - x0) * 0.5f, (y1 - y0) * 0.5f, (z1 - z0) * 0.5f));
}

// Reads the 17 x 17 samples the patch uses at its level, with the first index along x. Patches
// share their border samples. At level 2, i = 3 of patch x = 1 is sample (16 + 3) * 4 = 76.
void Heightmap::GatherPatchSamples(int x, int y, int level, float (&samples)[kPatchSize + 1][kPatchSize + 1]) const
{
    const int step = 1 << level;
    for (int i = 0; i <= kPatchSize; ++i)
        for (int j = 0; j <= kPatchSize; ++j)
            samples[i][j] = (float)RawSample((kPatchSize * x + i) * step, (kPatchSize * y + j) * step) * m_Scale.y /
                            heightmapdetail::kHeightDivisor;
}

// The error is the largest vertical gap between the full grid and the patch's coarse samples mixed
// bilinearly. Where coarse heights 0 and 4 have a sample of 5 halfway between them, the mix gives
// 2 and the error is 3.
float Heightmap::ComputePatchError(int x, int y, int level) const
{
    // Level 0 uses every sample, so nothing is lost.
    if (level == 0)
        return 0.0f;
    float coarse[kPatchSize + 1][kPatchSize + 1];
    GatherPatchSamples(x, y, level, coarse);
    const int step = 1 << level;
    const float inverseStep = 1.0f / (float)step;
    const int originX = kPatchSize * x * step;
    const int originY = kPatchSize * y * step;
    float error = 0.0f;
    for (int i = 0; i <= kPatchSize * step; ++i)
    {
        const int cellX = i / step;
        // On the last sample the cell is already 16 and the next one would lie outside the array;
        // its weight is 0 there, so repeating the index changes nothing.
        const int nextX = std::min(cellX + 1, kPatchSize);
        const float fx = (float)(i - cellX * step) * inverseStep;
        for (int j = 0; j <= kPatchSize * step; ++j)
        {
            const int cellY = j / step;
            const int nextY = std::min(cellY + 1, kPatchSize);
            const float fy = (float)(j - cellY * step) * inverseStep;
            const float low = coarse[cellX][cellY] + fx * (coarse[nextX][cellY] - coarse[cellX][cellY]);
            const float high = coarse[cellX][nextY] + fx * (coarse[nextX][nextY] - coarse[cellX][nextY]);
            const float value = low + fy * (high - low);
            error = std::max(error, std::fabs(GetHeightAt(originX + i, originY + j) - value));
        }
    }
    return error;
}

// Looks at the samples this level uses, not at those it skips.
void Heightmap::ComputePatchMinMax(int x, int y, int level, float& minimum, float& maximum) const
{
    float samples[kPatchSize + 1][kPatchSize + 1];
    GatherPatchSamples(x, y, level, samples);
    minimum = samples[0][0];
    maximum = samples[0][0];
    for (const auto& row : samples)
        for (float value : row)
        {
            minimum = std::min(minimum, value);
            maximum = std::max(maximum, value);
        }
    // Stored as fractions of the vertical scale, since GetPatchBounds multiplies by it again:
    // sample 16383 gives 0.5.
    minimum /= m_Scale.y;
    maximum /= m_Scale.y;
}

// Returns the indices of the refreshed patches in ascending order, or an empty list. Each patch is
// computed straight from the samples rather than from a finer level, so marking one patch does not
// refresh its parents: they need marks of their own.
void Heightmap::RecomputeMarkedPatches(std::vector<int>& indices)
{
    indices.clear();
    if (m_Heights.empty())
        return;
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int perSide = 1 << (m_Levels - level);
        for (int y = 0; y < perSide; ++y)
            for (int x = 0; x < perSide; ++x)
            {
                const int index = GetPatchIndex(x, y, level);
                if (m_PrecomputedError[(size_t)index] != heightmapdetail::kInfinity)
                    continue;
                // Storing the new error also removes the stale mark.
                m_PrecomputedError[(size_t)index] = ComputePatchError(x, y, level);
                ComputePatchMinMax(x, y, level, m_MinMaxPatchHeights[2 * (size_t)index],
                                   m_MinMaxPatchHeights[2 * (size_t)index + 1]);
                indices.push_back(index);
            }
    }
}

// Leaves the buffer and geometry untouched when there is no such patch. The index part of geometry
// is filled by BuildPatchIndices.
void Heightmap::BuildPatchVertices(VBO& buffer, TerrainPatchGeometry& geometry, int x, int y, int level,
                                   const TerrainNeighbours& neighbours) const
{
    if (!IsPatch(x, y, level))
        return;
    struct PatchVertex
    {
        Vector3f position;
        Vector3f normal;
        float uv[2];
    };
    static_assert(sizeof(PatchVertex) == kPatchVertexStride, "a patch vertex is 32 bytes");
    dynamic_array<PatchVertex> vertices(kMemTempAlloc);
    vertices.resize_uninitialized(kPatchVertices);
    const int step = 1 << level;
    const float inverseWidth = 1.0f / (float)(m_Width - 1);
    const float inverseHeight = 1.0f / (float)(m_Height - 1);
    for (int i = 0; i <= kPatchSize; ++i)
        for (int j = 0; j <= kPatchSize; ++j)
        {
            const int sx = (kPatchSize * x + i) * step;
            const int sy = (kPatchSize * y + j) * step;
            // Vertices run along z first, then x; the index list has to count them in the same
            // way.
            PatchVertex& vertex = vertices[(size_t)(i * (kPatchSize + 1) + j)];
            vertex.position = Vector3f((float)step * m_Scale.x * (float)(kPatchSize * x + i),
                                       (float)RawSample(sx, sy) * m_Scale.y / heightmapdetail::kHeightDivisor,
                                       (float)step * m_Scale.z * (float)(kPatchSize * y + j));
            // Sampling over the border keeps the lighting continuous between linked terrains.
            vertex.normal = GetSampleNormalAcrossNeighbours(sx, sy, neighbours);
            vertex.uv[0] = (float)sx * inverseWidth;
            vertex.uv[1] = (float)sy * inverseHeight;
        }

    VertexBufferData data;
    // The offsets follow PatchVertex by hand and must change with it. Both texture coordinate
    // channels read the same pair of floats.
    const struct
    {
        ShaderChannel channel;
        uint8_t offset;
    } channels[] = {{kShaderChannelVertex, 0},
                    {kShaderChannelNormal, 12},
                    {kShaderChannelTexCoord0, 24},
                    {kShaderChannelTexCoord1, 24}};
    for (const auto& entry : channels)
    {
        ChannelInfo& info = data.channels[entry.channel];
        info.stream = 0;
        info.offset = entry.offset;
        info.format = VertexChannelDefaultFormat(entry.channel);
        info.dimension = (uint8_t)VertexChannelDefaultDimension(entry.channel);
        data.streams[0].channelMask |= 1u << entry.channel;
    }
    data.streams[0].stride = kPatchVertexStride;
    data.buffer = reinterpret_cast<const uint8_t*>(vertices.data());
    data.bufferSize = (uint32_t)(vertices.size() * sizeof(PatchVertex));
    data.vertexCount = kPatchVertices;
    // data points into the local vertices array, so the upload has to happen while that array is
    // alive.
    buffer.UpdateVertexData(data);
    geometry.vertexCount = kPatchVertices;
    geometry.bounds = GetPatchBounds(x, y, level);
}

// Depends on the edge mask alone and not on the heights, so it can run before or after
// BuildPatchVertices.
void Heightmap::BuildPatchIndices(VBO& buffer, TerrainPatchGeometry& geometry, int edgeMask)
{
    const PatchIndexList list = GetPatchIndices(edgeMask);
    IndexBufferData indices;
    indices.indices = list.indices;
    indices.count = list.count;
    buffer.UpdateIndexData(indices);
    geometry.indexCount = list.count;
    geometry.topology = kPrimitiveTriangleStrip;
}

// ---- Physics ------------------------------------------------------------------------------

int Heightmap::GetDefaultMaterialIndex() const
{
    const PhysicMaterial* material = m_DefaultPhysicMaterial.Resolve();
    // A material whose kit material is not made yet has none either.
    return material != nullptr ? std::max(material->GetMaterialIndex(), 0) : 0;
}

void Heightmap::UpdatePhysicsHeightField()
{
    IPhysics* physics = GetPhysicsModule();
    if (physics == nullptr || m_Heights.empty())
        return;
    // The mask keeps the material number within its own bits, so it cannot spill into the
    // neighbouring ones when shifted.
    const uint32_t material = (uint32_t)GetDefaultMaterialIndex() & physkit::kHeightFieldMaterialMask;
    const uint32_t bits = material << physkit::kHeightFieldMaterial0Shift | physkit::kHeightFieldTessellationFlag |
                          material << physkit::kHeightFieldMaterial1Shift;
    dynamic_array<uint32_t> samples(kMemTerrain);
    samples.resize_uninitialized(m_Heights.size());
    // The cast through uint16_t stops sign extension: a height of -1 becomes 0x0000FFFF, whereas a
    // direct cast would set the upper 16 bits and overwrite the material and the flag.
    for (size_t i = 0; i < m_Heights.size(); ++i)
        samples[i] = (uint32_t)(uint16_t)m_Heights[i] | bits;

    physkit::HeightFieldDesc desc;
    desc.nbRows = (uint32_t)m_Width;
    desc.nbColumns = (uint32_t)m_Height;
    desc.format = physkit::kHeightFieldFormatS16TM;
    desc.sampleStride = sizeof(uint32_t);
    desc.samples = samples.data();
    desc.verticalExtent = 0.0f;
    desc.thickness = 0.0f;
    desc.convexEdgeThreshold = 4.0f;
    desc.flags = 0;
    // An existing field is reloaded in place, so the pointer GetPhysicsHeightField has handed out
    // stays the same.
    if (m_PhysicsHeightField == nullptr)
        m_PhysicsHeightField = physics->CreateHeightField(desc);
    else
        m_PhysicsHeightField->LoadFromDesc(desc);
}

// Made on first request. The result is still null without a physics module or with an empty map.
physkit::HeightField* Heightmap::GetPhysicsHeightField()
{
    if (m_PhysicsHeightField == nullptr)
        UpdatePhysicsHeightField();
    return m_PhysicsHeightField;
}

void Heightmap::RebuildPhysics()
{
    if (GetPhysicsModule() == nullptr)
        return;
    // Comes before the loop so that the colliders make their shapes from the new heights.
    UpdatePhysicsHeightField();
    // Making a shape links the collider at the end again: each step remembers the one before.
    ListNode<TerrainCollider>* node = m_Colliders.IsEmpty() ? nullptr : m_Colliders.End()->GetPrevious();
    // Walks from the last collider to the first. For A, B, C the order of work is C, B, A, and the
    // re-linked ones gather behind the walk; going forward would meet them again and not end.
    while (node != nullptr && node != m_Colliders.End())
    {
        ListNode<TerrainCollider>* previous = node->GetPrevious();
        if (TerrainCollider* collider = node->GetOwner())
            collider->Create(nullptr);
        node = previous;
    }
}
