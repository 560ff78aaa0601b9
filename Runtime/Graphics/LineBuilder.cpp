#include "Runtime/Graphics/LineBuilder.h"

#include <cmath>
#include <cstring>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderingCameraInterface.h"

namespace
{
IRenderingCamera* s_RenderingCamera = nullptr;

Vector3f CameraPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float* d = m.m_Data;
    return Vector3f(d[0] * p.x + d[4] * p.y + d[8] * p.z + d[12], d[1] * p.x + d[5] * p.y + d[9] * p.z + d[13],
                    d[2] * p.x + d[6] * p.y + d[10] * p.z + d[14]);
}

// (1 - t) x start / 255 + t x end / 255 as a colour of bytes, each times 255 and rounded half up:
// the blend is taken in byte units at once, so that nothing divides by 255 to multiply back.
uint8_t BlendChannel(float startWeight, float endWeight, uint8_t start, uint8_t end)
{
    return (uint8_t)(startWeight * start + endWeight * end + 0.5f);
}

ColorRGBA32 BlendColors(const ColorRGBA32& start, const ColorRGBA32& end, float t)
{
    const float s = 1.0f - t;
    return ColorRGBA32(BlendChannel(s, t, start.r, end.r), BlendChannel(s, t, start.g, end.g),
                       BlendChannel(s, t, start.b, end.b), BlendChannel(s, t, start.a, end.a));
}
} // namespace

IRenderingCamera* GetIRenderingCamera()
{
    return s_RenderingCamera;
}

void SetIRenderingCamera(IRenderingCamera* camera)
{
    s_RenderingCamera = camera;
}

ColorRGBA32 SampleColorTable(const ColorRGBA32* colors, uint32_t position)
{
    uint32_t index = position >> 16;
    // Positions at or past 4 would read past the table: they take the last stretch.
    if (index > 3)
        index = 3;
    const uint32_t fraction = (position >> 8) & 0xFF;
    uint32_t from, to;
    std::memcpy(&from, &colors[index], sizeof(from));
    std::memcpy(&to, &colors[index + 1], sizeof(to));
    // Bytes 0 and 2, then bytes 1 and 3, each pair in one word: the borrow of a negative low
    // difference never reaches the high byte's result.
    const uint32_t lowFrom = from & 0x00FF00FFu, lowTo = to & 0x00FF00FFu;
    const uint32_t highFrom = (from >> 8) & 0x00FF00FFu, highTo = (to >> 8) & 0x00FF00FFu;
    const uint32_t low = (lowFrom + (((lowTo - lowFrom) * fraction) >> 8)) & 0x00FF00FFu;
    const uint32_t high = (highFrom + (((highTo - highFrom) * fraction) >> 8)) & 0x00FF00FFu;
    const uint32_t packed = low | (high << 8);
    ColorRGBA32 result;
    std::memcpy(&result, &packed, sizeof(result));
    return result;
}

namespace
{
#if defined(__x86_64__)
// The processor's reciprocal square root estimate (relative error below 1.5 x 2^-12: a side
// offset off by less than a 2000th of the width), the same in the scalar and lane forms.
__m128 InverseLengthLanes(__m128 lengthSquared)
{
    return _mm_rsqrt_ps(lengthSquared);
}

float InverseLength(float lengthSquared)
{
    return _mm_cvtss_f32(InverseLengthLanes(_mm_set1_ps(lengthSquared)));
}
#else
float InverseLength(float lengthSquared)
{
    return 1.0f / std::sqrt(lengthSquared);
}
#endif

// One point's pair of vertices from its camera-space position c and its side direction (sx, sy):
// the scalar form of what BuildLineStrip does four points at a time, with the same operations in
// the same order, so that both give the same bits.
void WritePoint(const LineParameters& parameters, const Vector3f& c, float sx, float sy, float t, StripVertex* out)
{
    // A line running along the view ray has no side direction, and both vertices coincide.
    const float lengthSquared = sx * sx + sy * sy;
    const float inverse = lengthSquared != 0.0f ? InverseLength(lengthSquared) : 0.0f;
    sx *= inverse;
    sy *= inverse;
    const float half = ((1.0f - t) * parameters.startWidth + t * parameters.endWidth) * 0.5f;
    const ColorRGBA32 color = parameters.colorTable != nullptr
                                  ? SampleColorTable(parameters.colorTable, (uint32_t)(t * 262143.0f))
                                  : BlendColors(parameters.startColor, parameters.endColor, t);
    out[0].position = Vector3f(c.x - half * sx, c.y - half * sy, c.z);
    out[0].color = color;
    out[0].uv = Vector2f(t, 1.0f);
    out[1].position = Vector3f(c.x + half * sx, c.y + half * sy, c.z);
    out[1].color = color;
    out[1].uv = Vector2f(t, 0.0f);
}

// The x and y of a x b. The side direction of a point c with tangent d = c - n is c x d = n x c:
// across both the view ray through the point and the line.
float CrossX(const Vector3f& a, const Vector3f& b)
{
    return a.y * b.z - a.z * b.y;
}

float CrossY(const Vector3f& a, const Vector3f& b)
{
    return a.z * b.x - a.x * b.z;
}

#if defined(__x86_64__)
// Points i to i + 3 as x, y and z lanes; indices past the last point repeat it.
inline void GatherLanes(const Vector3f* points, int i, int count, __m128& px, __m128& py, __m128& pz)
{
    if (i + 3 < count)
    {
        // Four points are twelve floats in a row: three loads, then x, y and z gathered.
        static_assert(sizeof(Vector3f) == 3 * sizeof(float), "points lie back to back");
        const float* first = &points[i].x;
        const __m128 a = _mm_loadu_ps(first);
        const __m128 b = _mm_loadu_ps(first + 4);
        const __m128 c = _mm_loadu_ps(first + 8);
        px = _mm_shuffle_ps(a, _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0));
        py = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)), _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)),
                            _MM_SHUFFLE(2, 0, 2, 0));
        pz = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)), _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)),
                            _MM_SHUFFLE(2, 0, 2, 0));
    }
    else
    {
        const Vector3f& p0 = points[i < count ? i : count - 1];
        const Vector3f& p1 = points[i + 1 < count ? i + 1 : count - 1];
        const Vector3f& p2 = points[i + 2 < count ? i + 2 : count - 1];
        const Vector3f& p3 = points[i + 3 < count ? i + 3 : count - 1];
        px = _mm_setr_ps(p0.x, p1.x, p2.x, p3.x);
        py = _mm_setr_ps(p0.y, p1.y, p2.y, p3.y);
        pz = _mm_setr_ps(p0.z, p1.z, p2.z, p3.z);
    }
}

// The lanes' minima and maxima (x, y and z rows) into the bounds, when set.
template <int LaneCount>
void EncapsulateLanes(MinMaxAABB* bounds, const float (&low)[3][LaneCount], const float (&high)[3][LaneCount])
{
    if (bounds == nullptr)
        return;
    for (int lane = 0; lane < LaneCount; ++lane)
    {
        bounds->Encapsulate(Vector3f(low[0][lane], low[1][lane], low[2][lane]));
        bounds->Encapsulate(Vector3f(high[0][lane], high[1][lane], high[2][lane]));
    }
}

// Points i to i + 7 carried into camera space as lanes, their bounds taken; indices past the last
// point repeat it. The matrix is its twelve used elements, column by column.
__attribute__((target("avx2"))) inline void TransformEight(const __m256 (&matrix)[12], const Vector3f* points, int i,
                                                           int count, __m256& x, __m256& y, __m256& z,
                                                           __m256 (&minimum)[3], __m256 (&maximum)[3])
{
    __m128 lx, ly, lz, hx, hy, hz;
    GatherLanes(points, i, count, lx, ly, lz);
    GatherLanes(points, i + 4, count, hx, hy, hz);
    const __m256 px = _mm256_set_m128(hx, lx), py = _mm256_set_m128(hy, ly), pz = _mm256_set_m128(hz, lz);
    minimum[0] = _mm256_min_ps(px, minimum[0]);
    minimum[1] = _mm256_min_ps(py, minimum[1]);
    minimum[2] = _mm256_min_ps(pz, minimum[2]);
    maximum[0] = _mm256_max_ps(px, maximum[0]);
    maximum[1] = _mm256_max_ps(py, maximum[1]);
    maximum[2] = _mm256_max_ps(pz, maximum[2]);
    x = _mm256_add_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(matrix[0], px), _mm256_mul_ps(matrix[3], py)), _mm256_mul_ps(matrix[6], pz)),
        matrix[9]);
    y = _mm256_add_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(matrix[1], px), _mm256_mul_ps(matrix[4], py)), _mm256_mul_ps(matrix[7], pz)),
        matrix[10]);
    z = _mm256_add_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(matrix[2], px), _mm256_mul_ps(matrix[5], py)), _mm256_mul_ps(matrix[8], pz)),
        matrix[11]);
}

// Lanes 1 to 7 of a, then lane 0 of b.
__attribute__((target("avx2"))) inline __m256 NextEight(__m256 a, __m256 b)
{
    return _mm256_blend_ps(_mm256_permutevar8x32_ps(a, _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 0)),
                           _mm256_permutevar8x32_ps(b, _mm256_setzero_si256()), 0x80);
}

// Four rows of eight lanes turned into eight rows of four: row r of lane k lands in the low half
// of out[k] for k below 4, in the high half of out[k - 4] otherwise.
__attribute__((target("avx2"))) inline void TransposeEight(__m256 r0, __m256 r1, __m256 r2, __m256 r3,
                                                           __m256 (&out)[4])
{
    const __m256 t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpacklo_ps(r2, r3);
    const __m256 t2 = _mm256_unpackhi_ps(r0, r1), t3 = _mm256_unpackhi_ps(r2, r3);
    out[0] = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
    out[1] = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
    out[2] = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
    out[3] = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2));
}

// Eight points' pairs, 48 bytes each: (x0, y0, z, colour), (u, 1, x1, y1), (z, colour, u, 0).
__attribute__((target("avx2"))) inline void StorePairsEight(float* row, __m256 x0, __m256 y0, __m256 x1, __m256 y1,
                                                            __m256 z, __m256 colors, __m256 u)
{
    static_assert(sizeof(StripVertex) == 6 * sizeof(float), "a pair is twelve floats");
    __m256 first[4], middle[4], last[4];
    TransposeEight(x0, y0, z, colors, first);
    TransposeEight(u, _mm256_set1_ps(1.0f), x1, y1, middle);
    TransposeEight(z, colors, u, _mm256_setzero_ps(), last);
    for (int k = 0; k < 4; ++k)
    {
        float* low = row + 12 * k;
        float* high = low + 48;
        _mm_storeu_ps(low, _mm256_castps256_ps128(first[k]));
        _mm_storeu_ps(low + 4, _mm256_castps256_ps128(middle[k]));
        _mm_storeu_ps(low + 8, _mm256_castps256_ps128(last[k]));
        _mm_storeu_ps(high, _mm256_extractf128_ps(first[k], 1));
        _mm_storeu_ps(high + 4, _mm256_extractf128_ps(middle[k], 1));
        _mm_storeu_ps(high + 8, _mm256_extractf128_ps(last[k], 1));
    }
}

// With AVX2 the points go eight at a time while the point after the eight exists, with the same
// operations as WritePoint, their bounds taken. Answers how
// many points it wrote.
__attribute__((target("avx2"))) int WritePointsEightAtATime(const LineParameters& parameters, const Vector3f* points,
                                                            int count, StripVertex* out)
{
    // The lanes count their points in floats, exact below 2^24.
    if (count <= 8 || count > (1 << 24))
        return 0;
    const float* m = parameters.matrix.m_Data;
    __m256 matrix[12];
    for (int k = 0; k < 12; ++k)
        matrix[k] = _mm256_set1_ps(m[k < 3 ? k : k < 6 ? k + 1 : k < 9 ? k + 2 : k + 3]);
    const __m256 startWidth = _mm256_set1_ps(parameters.startWidth);
    const __m256 endWidth = _mm256_set1_ps(parameters.endWidth);
    const __m256 last = _mm256_set1_ps((float)(count - 1));
    const ColorRGBA32& sc = parameters.startColor;
    const ColorRGBA32& ec = parameters.endColor;
    const __m256 startColor[4] = {_mm256_set1_ps(sc.r), _mm256_set1_ps(sc.g), _mm256_set1_ps(sc.b),
                                  _mm256_set1_ps(sc.a)};
    const __m256 endColor[4] = {_mm256_set1_ps(ec.r), _mm256_set1_ps(ec.g), _mm256_set1_ps(ec.b), _mm256_set1_ps(ec.a)};
    const float infinity = std::numeric_limits<float>::infinity();
    __m256 minimum[3] = {_mm256_set1_ps(infinity), _mm256_set1_ps(infinity), _mm256_set1_ps(infinity)};
    __m256 maximum[3] = {_mm256_set1_ps(-infinity), _mm256_set1_ps(-infinity), _mm256_set1_ps(-infinity)};

    __m256 cx, cy, cz;
    TransformEight(matrix, points, 0, count, cx, cy, cz, minimum, maximum);
    float* row = &out->position.x;
    __m256 index = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
    int i = 0;
    for (; i + 8 < count; i += 8)
    {
        __m256 nx, ny, nz;
        TransformEight(matrix, points, i + 8, count, nx, ny, nz, minimum, maximum);
        const __m256 ax = NextEight(cx, nx), ay = NextEight(cy, ny), az = NextEight(cz, nz);
        __m256 sx = _mm256_sub_ps(_mm256_mul_ps(ay, cz), _mm256_mul_ps(az, cy));
        __m256 sy = _mm256_sub_ps(_mm256_mul_ps(az, cx), _mm256_mul_ps(ax, cz));
        const __m256 lengthSquared = _mm256_add_ps(_mm256_mul_ps(sx, sx), _mm256_mul_ps(sy, sy));
        const __m256 nonZero = _mm256_cmp_ps(lengthSquared, _mm256_setzero_ps(), _CMP_NEQ_UQ);
        const __m256 inverse = _mm256_and_ps(nonZero, _mm256_rsqrt_ps(lengthSquared));
        sx = _mm256_mul_ps(sx, inverse);
        sy = _mm256_mul_ps(sy, inverse);
        const __m256 t = _mm256_div_ps(index, last);
        // Whole numbers below 2^24 count exactly in floats.
        index = _mm256_add_ps(index, _mm256_set1_ps(8.0f));
        const __m256 oneMinusT = _mm256_sub_ps(_mm256_set1_ps(1.0f), t);
        const __m256 half = _mm256_mul_ps(
            _mm256_add_ps(_mm256_mul_ps(oneMinusT, startWidth), _mm256_mul_ps(t, endWidth)), _mm256_set1_ps(0.5f));
        const __m256 ox = _mm256_mul_ps(half, sx);
        const __m256 oy = _mm256_mul_ps(half, sy);

        __m256 colors;
        if (parameters.colorTable != nullptr)
        {
            alignas(32) int32_t positions[8];
            alignas(32) uint32_t sampled[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(positions),
                               _mm256_cvttps_epi32(_mm256_mul_ps(t, _mm256_set1_ps(262143.0f))));
            for (int k = 0; k < 8; ++k)
            {
                const ColorRGBA32 color = SampleColorTable(parameters.colorTable, (uint32_t)positions[k]);
                std::memcpy(&sampled[k], &color, sizeof(uint32_t));
            }
            colors = _mm256_castsi256_ps(_mm256_load_si256(reinterpret_cast<const __m256i*>(sampled)));
        }
        else
        {
            __m256i packed = _mm256_setzero_si256();
            for (int channel = 0; channel < 4; ++channel)
            {
                const __m256 value = _mm256_add_ps(_mm256_mul_ps(oneMinusT, startColor[channel]),
                                                   _mm256_mul_ps(t, endColor[channel]));
                const __m256i byte = _mm256_cvttps_epi32(_mm256_add_ps(value, _mm256_set1_ps(0.5f)));
                packed = _mm256_or_si256(packed, _mm256_sll_epi32(byte, _mm_cvtsi32_si128(8 * channel)));
            }
            colors = _mm256_castsi256_ps(packed);
        }

        StorePairsEight(row, _mm256_sub_ps(cx, ox), _mm256_sub_ps(cy, oy), _mm256_add_ps(cx, ox),
                        _mm256_add_ps(cy, oy), cz, colors, t);
        row += 96;
        cx = nx;
        cy = ny;
        cz = nz;
    }
    alignas(32) float low[3][8], high[3][8];
    for (int axis = 0; axis < 3; ++axis)
    {
        _mm256_store_ps(low[axis], minimum[axis]);
        _mm256_store_ps(high[axis], maximum[axis]);
    }
    EncapsulateLanes(parameters.bounds, low, high);
    return i;
}
#endif
} // namespace

void BuildLineStrip(LineParameters& parameters, const Vector3f* points, int count)
{
    if (count < 2)
        return;
    StripVertex* out = parameters.outVertices;
    const float last = (float)(count - 1);
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    int i = avx2 ? WritePointsEightAtATime(parameters, points, count, out) : 0;
#else
    int i = 0;
#endif
    // The rest one by one; the last point keeps the last segment's tangent. The lanes took their
    // points' bounds already, and points past them in the lanes repeat the last one.
    const int firstScalar = i;
    Vector3f current = CameraPoint(parameters.matrix, points[i]);
    Vector3f previous = i > 0 ? CameraPoint(parameters.matrix, points[i - 1]) : current;
    for (; i < count; ++i)
    {
        if (i + 1 < count)
        {
            const Vector3f next = CameraPoint(parameters.matrix, points[i + 1]);
            WritePoint(parameters, current, CrossX(next, current), CrossY(next, current), (float)i / last,
                       out + 2 * i);
            previous = current;
            current = next;
        }
        else
        {
            // The last segment's tangent, previous - current: its side is current x previous.
            WritePoint(parameters, current, CrossX(current, previous), CrossY(current, previous), (float)i / last,
                       out + 2 * i);
        }
    }
    parameters.outVertices = out + 2 * count;
    if (parameters.bounds != nullptr)
    {
        for (int k = firstScalar; k < count; ++k)
            parameters.bounds->Encapsulate(points[k]);
        // The last point once more, as the strip's bounds always take it.
        parameters.bounds->Encapsulate(points[count - 1]);
    }
}

StripPoints::StripPoints(int count) : m_Points(m_Stack)
{
    if (count > kStackPoints)
        m_Points = static_cast<Vector3f*>(
            MallocWithLabel((size_t)count * sizeof(Vector3f), 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__));
}

StripPoints::~StripPoints()
{
    if (IsOnHeap())
        FreeWithLabel(m_Points, kMemTempAlloc);
}

bool DrawCameraFacingStrip(LineParameters& parameters, const Vector3f* points, int count,
                           const VertexChannelMap& channels)
{
    if (count < 2 || points == nullptr || s_RenderingCamera == nullptr)
        return false;
    Matrix4x4f worldToCamera, cameraToWorld;
    if (!s_RenderingCamera->GetRenderingCameraMatrices(worldToCamera, cameraToWorld))
        return false;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const uint32_t vertexCount = 2 * (uint32_t)count;
    void* chunk = nullptr;
    if (!vbo.GetChunk(kStripChannels, vertexCount, 0, kPrimitiveTriangleStrip, &chunk, nullptr))
        return false;
    parameters.outVertices = static_cast<StripVertex*>(chunk);
    parameters.matrix = worldToCamera;
    BuildLineStrip(parameters, points, count);
    vbo.ReleaseChunk(vertexCount, 0);
    // The vertices are in camera space: the camera-to-world matrix puts them back where the
    // camera sees them. The renderer's own property values reach the material through the
    // render loop before the pass is set.
    device.SetWorldMatrix(cameraToWorld);
    vbo.DrawChunk(channels);
    return true;
}
