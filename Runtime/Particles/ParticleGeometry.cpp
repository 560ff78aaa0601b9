/*
 * Turns a buffer of particles into view-space quads with world-space normals. A ParticleDrawArrays
 * holds the drawn colour, size and optional sheet frame for one draw, indexed like the buffer.
 * SetParticleQuadBasis derives the quad axes and the normal weights from the view matrix; it reads
 * settings.mode, so the mode has to be set before the call. SortParticles can then reorder the
 * buffer and the arrays in step. GenerateParticleQuads runs after that, through a fast loop for
 * billboards without frames and a general loop for everything else.
 */
#include "Runtime/Particles/ParticleGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Particles/ParticleBuffer.h"

namespace particle_geometry
{
// Matrices are column-major: d[0..2], d[4..6] and d[8..10] are the axes and d[12..14] the
// translation. The bottom row is not applied, so the matrix has to be affine.
Vector3f MulPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float* d = m.m_Data;
    return Vector3f(d[0] * p.x + d[4] * p.y + d[8] * p.z + d[12], d[1] * p.x + d[5] * p.y + d[9] * p.z + d[13],
                    d[2] * p.x + d[6] * p.y + d[10] * p.z + d[14]);
}

// Leaves out the translation d[12..14], as directions and velocities need. A scale in the matrix
// still changes the length of the result.
Vector3f MulVector(const Matrix4x4f& m, const Vector3f& v)
{
    const float* d = m.m_Data;
    return Vector3f(d[0] * v.x + d[4] * v.y + d[8] * v.z, d[1] * v.x + d[5] * v.y + d[9] * v.z,
                    d[2] * v.x + d[6] * v.y + d[10] * v.z);
}

// A float as a sort key: truncated, kept within the 32-bit range, 0 for what is not a number.
int32_t SortKey(float value)
{
    if (!(value == value))
        return 0;
    // Casting a float outside the int32_t range is undefined, so both ends are caught before the
    // cast. 2147483520 is the largest float below 2^31; the next one up is 2^31 itself, which no
    // longer fits.
    if (value >= 2147483520.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return (int32_t)value;
}

// The pairs of small systems stay on the stack.
const size_t kStackSortPairs = 248;
} // namespace particle_geometry

ParticleDrawArrays::ParticleDrawArrays(size_t count)
    : color(kMemTempAlloc), size(kMemTempAlloc), frame(kMemTempAlloc), capacity(count)
{
    // The entries start uninitialised and have to be written before sorting or quad generation
    // reads them. The frame array stays empty here, which is what makes HasFrames false.
    color.resize_uninitialized(count);
    size.resize_uninitialized(count);
}

void ParticleDrawArrays::AddFrames(size_t zeroBelow)
{
    // A second call keeps the frames already there. After the first, entries from zeroBelow on are
    // uninitialised and are the caller's to fill; a zeroBelow above the capacity is cut to it, so
    // the fill stays inside the array.
    if (HasFrames())
        return;
    frame.resize_uninitialized(capacity);
    std::fill(frame.begin(), frame.begin() + std::min(zeroBelow, capacity), 0.0f);
}

void SetParticleQuadBasis(ParticleQuadSettings& settings, const Matrix4x4f& view, float normalDirection)
{
    // normalDirection is a fraction of a quarter turn whose sine weighs the shared normal and
    // whose cosine weighs the corner's own direction. At 1 the corners all get the shared normal,
    // at 0 only their own direction counts, and at 0.5 both weigh about 0.707. The squares of the
    // two weights sum to 1.
    const float quarterTurn = normalDirection * 1.5707964f;
    const float facing = std::sin(quarterTurn);
    float corner = std::cos(quarterTurn);
    Matrix4x4f cameraToWorld;
    // A view matrix without an inverse falls back to the identity, so the normals stay finite.
    if (!Matrix4x4Invert(view, cameraToWorld))
        Matrix4x4SetIdentity(cameraToWorld);
    settings.cameraToWorld = cameraToWorld;
    // This picks the third column of cameraToWorld, the camera's z axis in world space. It serves
    // modes 0 and 1; the flat modes replace it below.
    Vector3f worldNormal = particle_geometry::MulVector(cameraToWorld, Vector3f(0.0f, 0.0f, 1.0f));
    if (settings.mode == 2 || settings.mode == 3)
    {
        Vector3f right, up;
        if (settings.mode == 3)
        {
            right = Vector3f(view.Get(2, 2), 0.0f, -view.Get(0, 2));
            const float length = Magnitude(right);
            // Dividing by a length near 0 would blow the axis up. The zero vector used instead
            // also makes the cross product below zero, so only the corner directions are left in
            // the normals.
            right = length > 1e-5f ? right / length : Vector3f(0.0f, 0.0f, 0.0f);
            up = Vector3f(0.0f, 1.0f, 0.0f);
        }
        else
        {
            // With these axes the cross product below is (0, 1, 0), so a horizontal quad's shared
            // normal points straight up in the world.
            right = Vector3f(-1.0f, 0.0f, 0.0f);
            up = Vector3f(0.0f, 0.0f, 1.0f);
        }
        worldNormal = Cross(right, up);
        // The normal is taken from the world-space axes first; the stored axes are then rotated
        // into view space, because the corners are built there.
        settings.right = particle_geometry::MulVector(view, right);
        settings.up = particle_geometry::MulVector(view, up);
    }
    else if (settings.mode == 0)
        // A billboard's corner directions have length sqrt 2.
        corner *= 0.70710677f;
    settings.facingNormal = worldNormal * facing;
    settings.cornerWeight = corner;
}

ParticleSheetTile ParticleSheetTileOf(float frame, int tilesX, int tilesY)
{
    // Counts below 1 act as 1, which keeps the divisions below valid. The 64-bit type holds the
    // product of two int counts without overflow.
    const int64_t columns = tilesX > 1 ? tilesX : 1;
    const int64_t rows = tilesY > 1 ? tilesY : 1;
    const float tiles = (float)(columns * rows);
    float h = tiles * frame;
    // A frame outside [0, 1] (damaged data) stays at the sheet's ends.
    if (!(h >= 0.0f))
        h = 0.0f;
    if (h > tiles)
        h = tiles;
    // The whole part of h picks the tile and the rest is the blend. On a 4 x 2 sheet, frame 0.4
    // gives h = 3.2: tile 3, blended about 0.2 towards tile 4.
    const int64_t index = (int64_t)h;
    ParticleSheetTile tile;
    tile.blend = h - (float)index;
    const float width = 1.0f / (float)columns, height = 1.0f / (float)rows;
    for (int which = 0; which < 2; ++which)
    {
        const int64_t i = index + which;
        const float uMin = (float)(i % columns) * width;
        // v grows upwards while rows count downwards, hence the subtraction. On the 4 x 2 sheet
        // tile 3 spans u 0.75 to 1 and v 0.5 to 1, and tile 4 starts the second row at u 0 to 0.25
        // and v 0 to 0.5.
        const float vMin = 1.0f - height - (float)(i / columns) * height;
        Vector4f& out = which == 0 ? tile.current : tile.next;
        out = Vector4f(uMin, vMin, uMin + width, vMin + height);
    }
    return tile;
}

namespace particle_geometry
{
// Billboards without a sheet, the most common quads: one pass that writes each vertex whole,
// with the corner normals from the camera's first two axes.
void GenerateBillboards(const ParticleQuadSettings& settings, const ParticleBuffer& particles,
                        const ParticleDrawArrays& arrays, size_t from, size_t to, ParticleQuadVertex* out)
{
    const Matrix4x4f& m = settings.particleToView;
    const float* c = settings.cameraToWorld.m_Data;
    const Vector3f axisX(c[0], c[1], c[2]), axisY(c[4], c[5], c[6]);
    const float k = settings.cornerWeight;
    const Vector3f facing = settings.facingNormal;
    const Vector3f* positions = particles.position.data();
    const float* rotations = particles.rotation.data();
    const float* sizes = arrays.size.data();
    const ColorRGBA32* colors = arrays.color.data();
    for (size_t i = from; i < to; ++i, out += 4)
    {
        const Vector3f p = MulPoint(m, positions[i]);
        // h is half the edge length, after the size has been limited by the particle's view depth.
        const float h = 0.5f * std::min(settings.limitConst + settings.limitDepth * p.z, sizes[i]);
        float s, co;
        sincosf(rotations[i], &s, &co);
        // (ax, ay) is the first corner's direction and (ay, -ax) the second's, a quarter turn
        // clockwise; the other two corners are their negatives. With rotation 0 and h = 1 the
        // corners are (-1, 1), (1, 1), (1, -1) and (-1, -1).
        const float ax = s - co, ay = s + co;
        const Vector3f a(ax * h, ay * h, 0.0f), b(ay * h, -ax * h, 0.0f);
        // The corner directions have no z in view space, so the camera's first two axes are enough
        // to carry them into the world. This equals MulVector with cameraToWorld.
        const Vector3f na = (axisX * ax + axisY * ay) * k, nb = (axisX * ay - axisY * ax) * k;
        const ColorRGBA32 color = colors[i];
        out[0] = ParticleQuadVertex{p + a, facing + na, color, Vector2f(0.0f, 1.0f), Vector4f(0.0f, 1.0f, 0.0f, 0.0f)};
        out[1] = ParticleQuadVertex{p + b, facing + nb, color, Vector2f(1.0f, 1.0f), Vector4f(1.0f, 1.0f, 0.0f, 0.0f)};
        out[2] = ParticleQuadVertex{p - a, facing - na, color, Vector2f(1.0f, 0.0f), Vector4f(1.0f, 0.0f, 0.0f, 0.0f)};
        out[3] = ParticleQuadVertex{p - b, facing - nb, color, Vector2f(0.0f, 0.0f), Vector4f(0.0f, 0.0f, 0.0f, 0.0f)};
    }
}

#if defined(__SSE2__)
// The same billboards with whole 16-byte stores: a vertex's 52 bytes go as four stores, the
// position's x, y, z from byte 0, the normal's from 12, (colour, u, v, tangent x) from 24 and
// the tangent from 36, the last lane of each store overwritten by the next one's first, so no
// store reaches past the vertex. A block's sines and cosines come first, so that the corners
// are made without a call in the loop and the matrices stay in registers. Each lane computes
// its component as the loop above does, in the same order, so the bytes are the same.
void GenerateBillboardsWhole(const ParticleQuadSettings& settings, const ParticleBuffer& particles,
                             const ParticleDrawArrays& arrays, size_t from, size_t to, ParticleQuadVertex* out)
{
    const float* d = settings.particleToView.m_Data;
    const __m128 column0 = _mm_loadu_ps(d), column1 = _mm_loadu_ps(d + 4), column2 = _mm_loadu_ps(d + 8),
                 column3 = _mm_loadu_ps(d + 12);
    const float* c = settings.cameraToWorld.m_Data;
    const __m128 axisX = _mm_setr_ps(c[0], c[1], c[2], 0.0f), axisY = _mm_setr_ps(c[4], c[5], c[6], 0.0f);
    const __m128 k = _mm_set1_ps(settings.cornerWeight);
    const Vector3f& f = settings.facingNormal;
    const __m128 facing = _mm_setr_ps(f.x, f.y, f.z, 0.0f);
    const __m128 zero = _mm_setzero_ps();
    // Per corner: (colour, u, v, tangent x) with the colour's lane left 0, and the tangent.
    const __m128 texture[4] = {_mm_setr_ps(0, 0, 1, 0), _mm_setr_ps(0, 1, 1, 1), _mm_setr_ps(0, 1, 0, 1),
                               _mm_setr_ps(0, 0, 0, 0)};
    const __m128 tangent[4] = {_mm_setr_ps(0, 1, 0, 0), _mm_setr_ps(1, 1, 0, 0), _mm_setr_ps(1, 0, 0, 0),
                               _mm_setr_ps(0, 0, 0, 0)};
    const float limitConst = settings.limitConst, limitDepth = settings.limitDepth;
    const Vector3f* positions = particles.position.data();
    const float* rotations = particles.rotation.data();
    const float* sizes = arrays.size.data();
    const ColorRGBA32* colors = arrays.color.data();
    float* to4 = reinterpret_cast<float*>(out);
    // The block bounds the two stack arrays; the last block may be shorter, which n accounts for.
    constexpr size_t kBlock = 64;
    float sines[kBlock], cosines[kBlock];
    for (size_t start = from; start < to; start += kBlock)
    {
        const size_t n = std::min(kBlock, to - start);
        for (size_t j = 0; j < n; ++j)
            sincosf(rotations[start + j], &sines[j], &cosines[j]);
        for (size_t j = 0; j < n; ++j, to4 += 52)
        {
            const Vector3f& q = positions[start + j];
            const __m128 p = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(column0, _mm_set1_ps(q.x)),
                                                              _mm_mul_ps(column1, _mm_set1_ps(q.y))),
                                                   _mm_mul_ps(column2, _mm_set1_ps(q.z))),
                                        column3);
            // The shuffle brings view z down to the lowest lane, the one _mm_cvtss_f32 reads.
            const float z = _mm_cvtss_f32(_mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 2, 2, 2)));
            const float h = 0.5f * std::min(limitConst + limitDepth * z, sizes[start + j]);
            const float s = sines[j], co = cosines[j];
            const float ax = s - co, ay = s + co;
            // (ax h, ay h, ay h, -ax h): a's x and y, then b's.
            const __m128 ab = _mm_mul_ps(_mm_setr_ps(ax, ay, ay, -ax), _mm_set1_ps(h));
            // Both get zeros in the upper two lanes, so adding or subtracting them leaves the
            // depth of p as it is.
            const __m128 a = _mm_movelh_ps(ab, zero), b = _mm_movehl_ps(zero, ab);
            const __m128 x = _mm_set1_ps(ax), y = _mm_set1_ps(ay);
            const __m128 na = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(axisX, x), _mm_mul_ps(axisY, y)), k);
            const __m128 nb = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(axisX, y), _mm_mul_ps(axisY, x)), k);
            // The colour's four bytes are moved as raw bits. A numeric conversion to float would
            // change them.
            uint32_t colorBits;
            std::memcpy(&colorBits, &colors[start + j], sizeof(colorBits));
            const __m128 color = _mm_castsi128_ps(_mm_cvtsi32_si128((int)colorBits));
            const __m128 corners[4] = {_mm_add_ps(p, a), _mm_add_ps(p, b), _mm_sub_ps(p, a), _mm_sub_ps(p, b)};
            const __m128 normals[4] = {_mm_add_ps(facing, na), _mm_add_ps(facing, nb), _mm_sub_ps(facing, na),
                                       _mm_sub_ps(facing, nb)};
            for (int v = 0; v < 4; ++v)
            {
                // A vertex is 13 floats, 52 bytes. The four stores have to run in this order,
                // since each one replaces the stray last lane of the one before; the last covers
                // floats 9 to 12 and ends exactly at the vertex's end.
                float* vertex = to4 + 13 * v;
                _mm_storeu_ps(vertex, corners[v]);
                _mm_storeu_ps(vertex + 3, normals[v]);
                // _mm_move_ss takes the lowest lane from the colour and keeps u, v and tangent x
                // from the table.
                _mm_storeu_ps(vertex + 6, _mm_move_ss(texture[v], color));
                _mm_storeu_ps(vertex + 9, tangent[v]);
            }
        }
    }
}
#endif
} // namespace particle_geometry

void GenerateParticleQuads(const ParticleQuadSettings& settings, const ParticleBuffer& particles,
                           const ParticleDrawArrays& arrays, size_t from, size_t to, ParticleQuadVertex* out)
{
    // Both billboard loops assume the whole texture and a zero blend, so a draw with frames must
    // take the general loop even in mode 0.
    if (settings.mode == 0 && !arrays.HasFrames())
    {
#if defined(__SSE2__)
        particle_geometry::GenerateBillboardsWhole(settings, particles, arrays, from, to, out);
#else
        particle_geometry::GenerateBillboards(settings, particles, arrays, from, to, out);
#endif
        return;
    }
    using particle_geometry::MulPoint;
    using particle_geometry::MulVector;
    const Matrix4x4f& m = settings.particleToView;
    const Matrix4x4f& c = settings.cameraToWorld;
    const float k = settings.cornerWeight;
    const bool frames = arrays.HasFrames();
    for (size_t i = from; i < to; ++i, out += 4)
    {
        const Vector3f p = MulPoint(m, particles.position[i]);
        const float size = arrays.size[i];
        const float h = 0.5f * std::min(settings.limitConst + settings.limitDepth * p.z, size);
        Vector3f corners[4];
        Vector3f directions[2];
        switch (settings.mode)
        {
        case 1:
        {
            // The particle's full velocity in view space, less the scaled camera velocity, which
            // is subtracted as a view-space vector. A faster camera thus stretches the quads too.
            const Vector3f u = MulVector(m, particles.velocity[i] + particles.animatedVelocity[i]) -
                               settings.cameraVelocity * settings.cameraVelocityScale;
            const float lengthSquared = SqrMagnitude(u);
            Vector3f tail = p;
            Vector3f w(1.0f, 0.0f, 0.0f);
            // A particle at rest has no direction to stretch along. Its tail stays on its head, so
            // the quad has no area, and the division by the speed below is avoided.
            if (lengthSquared > 1e-5f)
            {
                // Multiplied by u, this gives a streak of speed x velocityScale + lengthScale x
                // size. With size 0.5, speed 4, velocityScale 0.1 and lengthScale 2, r is 0.1 + 1
                // / 4 = 0.35 and the tail lies 1.4 behind the head. The size here is the unlimited
                // one; the depth limit affects only the width.
                const float r = settings.velocityScale + settings.lengthScale * size / std::sqrt(lengthSquared);
                tail = p - u * r;
                // The eye is the view-space origin, so this is the normal of the plane through the
                // eye, the head and the tail. Its x and y part is perpendicular to the streak as
                // seen on screen, which makes the width face the viewer.
                const Vector3f across = Cross(p, tail);
                const float planar = std::sqrt(across.x * across.x + across.y * across.y);
                // A streak pointing straight at the eye has no such plane; it gets zero width
                // instead of a division by 0.
                w = planar > 0.0f ? Vector3f(across.x / planar, across.y / planar, 0.0f) : Vector3f(0.0f, 0.0f, 0.0f);
            }
            corners[0] = p + w * h;
            corners[1] = tail + w * h;
            corners[2] = tail - w * h;
            corners[3] = p - w * h;
            directions[0] = w * k;
            directions[1] = w * k;
            break;
        }
        case 2:
        case 3:
        {
            // The extra eighth of a turn puts the corners on the diagonals, so at rotation 0 the
            // edges run along right and up. The directions are unit vectors when the axes are,
            // which is why cornerWeight has no square root of 2 taken out in these modes.
            const float a = particles.rotation[i] + 0.7853982f;
            const float ca = std::cos(a), sa = std::sin(a);
            const Vector3f along = settings.right * ca + settings.up * sa;
            const Vector3f across = settings.up * ca - settings.right * sa;
            corners[0] = p + along * h;
            corners[1] = p + across * h;
            corners[2] = p - along * h;
            corners[3] = p - across * h;
            directions[0] = along * k;
            directions[1] = across * k;
            break;
        }
        default:
        {
            // The same corners as in the billboard loops, reached here when a sheet is in use.
            const float s = std::sin(particles.rotation[i]), co = std::cos(particles.rotation[i]);
            const Vector3f a((s - co) * h, (s + co) * h, 0.0f);
            const Vector3f b((s + co) * h, (co - s) * h, 0.0f);
            corners[0] = p + a;
            corners[1] = p + b;
            corners[2] = p - a;
            corners[3] = p - b;
            directions[0] = Vector3f((s - co) * k, (s + co) * k, 0.0f);
            directions[1] = Vector3f((s + co) * k, (co - s) * k, 0.0f);
            break;
        }
        }
        Vector3f normals[4];
        if (settings.mode == 1)
        {
            // The head's two corners lean one way, the tail's the other.
            const Vector3f d = MulVector(c, directions[0]);
            // Corners 0 and 1 lie on the +w side of the streak and corners 2 and 3 on the -w side,
            // so the normals spread across its width.
            normals[0] = settings.facingNormal + d;
            normals[1] = settings.facingNormal + d;
            normals[2] = settings.facingNormal - d;
            normals[3] = settings.facingNormal - d;
        }
        else
        {
            const Vector3f d0 = MulVector(c, directions[0]);
            const Vector3f d1 = MulVector(c, directions[1]);
            normals[0] = settings.facingNormal + d0;
            normals[1] = settings.facingNormal + d1;
            normals[2] = settings.facingNormal - d0;
            normals[3] = settings.facingNormal - d1;
        }
        // Without frames both tiles are the whole texture and the blend is 0, which matches what
        // the billboard loops write.
        Vector4f tile(0.0f, 0.0f, 1.0f, 1.0f), next = tile;
        float blend = 0.0f;
        if (frames)
        {
            const ParticleSheetTile sheet = ParticleSheetTileOf(arrays.frame[i], settings.tilesX, settings.tilesY);
            tile = sheet.current;
            next = sheet.next;
            blend = sheet.blend;
        }
        // Q0 (uMin, vMax), Q1 (uMax, vMax), Q2 (uMax, vMin), Q3 (uMin, vMin).
        const Vector2f uvs[4] = {{tile.x, tile.w}, {tile.z, tile.w}, {tile.z, tile.y}, {tile.x, tile.y}};
        const Vector2f nextUVs[4] = {{next.x, next.w}, {next.z, next.w}, {next.z, next.y}, {next.x, next.y}};
        const ColorRGBA32 color = arrays.color[i];
        for (int v = 0; v < 4; ++v)
        {
            out[v].position = corners[v];
            out[v].normal = normals[v];
            out[v].color = color;
            out[v].uv = uvs[v];
            out[v].tangent = Vector4f(nextUVs[v].x, nextUVs[v].y, blend, 0.0f);
        }
    }
}

void SortParticles(const Matrix4x4f& matrix, ParticleBuffer& particles, int sortMode, ParticleDrawArrays* arrays)
{
    using particle_geometry::SortKey;
    const size_t count = particles.Count();
    // An unknown mode keeps the order, as 0 does, and fewer than two particles need no sorting.
    if (sortMode < 1 || sortMode > 3 || count < 2)
        return;
    uint64_t stackPairs[particle_geometry::kStackSortPairs];
    dynamic_array<uint64_t> heapPairs(kMemTempAlloc);
    uint64_t* pairs = stackPairs;
    if (count > particle_geometry::kStackSortPairs)
    {
        heapPairs.resize_uninitialized(count);
        pairs = heapPairs.data();
    }
    const float m20 = matrix.Get(2, 0), m21 = matrix.Get(2, 1), m22 = matrix.Get(2, 2);
    for (size_t i = 0; i < count; ++i)
    {
        int32_t key;
        if (sortMode == 1)
        {
            const Vector3f& p = particles.position[i];
            // The translation is left out, as it shifts every depth equally and cannot change the
            // order. Keys resolve 1/40000 of a unit and saturate at a depth of about 53687; equal
            // keys are ordered by index.
            key = SortKey((m20 * p.x + m21 * p.y + m22 * p.z) * 40000.0f);
        }
        else
        {
            const float age = particles.startLifetime[i] - particles.lifetime[i];
            // The sort is ascending, so a positive factor puts small ages first and a negative one
            // large ages.
            key = SortKey(age * (sortMode == 2 ? 40000.0f : -40000.0f));
        }
        // The signed key made unsigned keeps its order; the index below it.
        pairs[i] = ((uint64_t)((uint32_t)key ^ 0x80000000u) << 32) | (uint64_t)i;
    }
    // The index in the low half breaks ties, so particles with equal keys keep their relative
    // order although std::sort itself is not stable.
    std::sort(pairs, pairs + count);
    // The particle now at i belongs at target[i]: cycles of swaps put each in place.
    dynamic_array<uint32_t> target(kMemTempAlloc);
    target.resize_uninitialized(count);
    // The cast keeps the low 32 bits, the particle's old index. This inverts the sorted list, from
    // which particle goes to a rank into which rank a particle goes to.
    for (size_t rank = 0; rank < count; ++rank)
        target[(uint32_t)pairs[rank]] = (uint32_t)rank;
    for (size_t i = 0; i < count; ++i)
        while (target[i] != i)
        {
            // Each swap puts one particle in its final place, so there are fewer than count swaps
            // in all. With targets 1, 2, 0, swapping 0 with 1 gives 2, 1, 0, and swapping 0 with 2
            // finishes.
            const size_t j = target[i];
            particles.Swap(i, j);
            // The arrays are indexed like the buffer, so they have to follow each swap or
            // particles would be drawn with one another's colour and size.
            if (arrays != nullptr)
            {
                std::swap(arrays->color[i], arrays->color[j]);
                std::swap(arrays->size[i], arrays->size[j]);
                if (arrays->HasFrames())
                    std::swap(arrays->frame[i], arrays->frame[j]);
            }
            std::swap(target[i], target[j]);
        }
}
