#pragma once
// Quads of the canvas's 60-byte vertex records (position 3 words, normal 3, colour 1, first
// texture coordinate 2, second 2, tangent 4), each vertex a template record with its own x, y, a z
// of 0 and its own first texture coordinate: bottom-left, top-left, top-right, bottom-right of
// positions (x0, y0, x1, y1) and texture coordinates (u0, v0, u1, v1), as a canvas graphic's
// vertex list holds a quad.
//
// A quad is 240 bytes, fifteen pieces of 16: five of them are the template's alone and the other
// ten take one to three of the corners' values. The template's pieces are laid out once (a
// TemplateQuad) and every quad goes out as fifteen whole 16-byte stores with the corners put in
// through registers, instead of four or more overlapping stores a vertex; into 16-byte-aligned
// storage none of them crosses a cache line. Every word is copied as it is (NaNs and negative
// zeros included), so the bytes are those of writing each vertex field by field.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

// The template vertex's words as the quad's sixty (the corners' words as the template has them;
// they are always written over).
struct TemplateQuad
{
    alignas(16) float words[60];
};

namespace templatequads
{
// Where a vertex's words are in its record.
constexpr int kX = 0, kY = 1, kZ = 2, kColour = 6, kU = 7, kV = 8, kWords = 15;

#if defined(__SSE2__)
[[gnu::always_inline]] inline __m128 Load(const void* from)
{
    return _mm_loadu_ps(static_cast<const float*>(from));
}

// Lanes k to k + 3 of the eight of low and high.
template <int K>
[[gnu::always_inline]] inline __m128 Window(__m128 low, __m128 high)
{
    if constexpr (K == 0)
        return low;
    else
        return _mm_castsi128_ps(_mm_or_si128(_mm_srli_si128(_mm_castps_si128(low), 4 * K),
                                             _mm_slli_si128(_mm_castps_si128(high), 16 - 4 * K)));
}
#endif
} // namespace templatequads

// The quad of the 60-byte template record with the colour's four bytes in place of its own
// (the record's z is not used). The record is read in 16-byte pieces: it should not have been
// written in narrower stores just before (the reads would wait for them to reach the cache).
[[gnu::always_inline]] inline void MakeTemplateQuad(TemplateQuad& quad, const void* record, uint32_t colour)
{
#if defined(__SSE2__)
    using templatequads::Window;
    const char* words = static_cast<const char*>(record);
    const __m128 paint = _mm_castsi128_ps(_mm_set1_epi32((int)colour));
    // Words 0-3 with z 0, 4-7 with the colour, 8-11, 11-14 and, for the windows, 12-14 then 0.
    const __m128 keepZ = _mm_castsi128_ps(_mm_set_epi32(-1, 0, -1, -1));
    const __m128 a = _mm_and_ps(templatequads::Load(words), keepZ);
    const __m128 b = _mm_or_ps(_mm_and_ps(templatequads::Load(words + 16), keepZ), _mm_andnot_ps(keepZ, paint));
    const __m128 c = templatequads::Load(words + 32);
    const __m128 d = templatequads::Load(words + 44);
    const __m128 e = Window<1>(d, a);
    // The quad's words 4k to 4k + 3 are the record's words 4k mod 15 on: windows of a, b, c, e
    // (words 0-14 then 0-14 again) shifted one word further every fifteen.
    float* out = quad.words;
    _mm_store_ps(out + 0, a);
    _mm_store_ps(out + 4, b);
    _mm_store_ps(out + 8, c);
    _mm_store_ps(out + 12, e);
    _mm_store_ps(out + 16, Window<1>(a, b));
    _mm_store_ps(out + 20, Window<1>(b, c));
    _mm_store_ps(out + 24, Window<1>(c, e));
    _mm_store_ps(out + 28, Window<1>(e, Window<1>(a, b)));
    _mm_store_ps(out + 32, Window<2>(a, b));
    _mm_store_ps(out + 36, Window<2>(b, c));
    _mm_store_ps(out + 40, Window<2>(c, e));
    _mm_store_ps(out + 44, Window<2>(e, Window<1>(a, b)));
    _mm_store_ps(out + 48, Window<3>(a, b));
    _mm_store_ps(out + 52, Window<3>(b, c));
    _mm_store_ps(out + 56, d);
#else
    for (int v = 0; v < 4; ++v)
    {
        float* vertex = quad.words + templatequads::kWords * v;
        std::memcpy(vertex, record, sizeof(float) * templatequads::kWords);
        vertex[templatequads::kZ] = 0.0f;
        std::memcpy(vertex + templatequads::kColour, &colour, sizeof(colour));
    }
#endif
}

// A template quad kept between writers that draw from the same record in the same colour, with
// the record's 60 bytes and the colour it was made of: made again only when either differs in
// any bit (a NaN's payload or a zero's sign included), so a writer that meets the same record and
// colour again saves laying out the fifteen pieces.
struct KeptTemplateQuad
{
    TemplateQuad quad;
    // The record's fifteen words, then the colour.
    alignas(16) uint32_t madeOf[16];
    bool made = false;
};

// The kept quad, made again from record and colour when they are not those it was made of.
[[gnu::always_inline]] inline const TemplateQuad& KeptTemplateQuadFor(KeptTemplateQuad& kept, const void* record,
                                                                      uint32_t colour)
{
    const char* bytes = static_cast<const char*>(record);
#if defined(__SSE2__)
    // Words 0-3, 4-7, 8-11 and 11-14 of the record against the same words kept (the overlap is
    // compared twice), and the colour against the last kept word.
    auto same = [&](int at) {
        return _mm_cmpeq_epi32(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(reinterpret_cast<const char*>(kept.madeOf) + at)));
    };
    const __m128i all = _mm_and_si128(_mm_and_si128(same(0), same(16)), _mm_and_si128(same(32), same(44)));
    const bool unchanged = kept.made && _mm_movemask_epi8(all) == 0xFFFF && kept.madeOf[15] == colour;
#else
    const bool unchanged = kept.made && std::memcmp(kept.madeOf, bytes, 60) == 0 && kept.madeOf[15] == colour;
#endif
    if (!unchanged)
    {
        MakeTemplateQuad(kept.quad, record, colour);
        std::memcpy(kept.madeOf, bytes, 60);
        kept.madeOf[15] = colour;
        kept.made = true;
    }
    return kept.quad;
}

// The same template in another colour.
[[gnu::always_inline]] inline void RepaintTemplateQuad(TemplateQuad& quad, uint32_t colour)
{
#if defined(__SSE2__)
    // The words 6, 21, 36 and 51 in pieces 1, 5, 9 and 12, through registers: a narrow store
    // there would hold up the wide reads of the pieces.
    const __m128 paint = _mm_castsi128_ps(_mm_set1_epi32((int)colour));
    auto put = [&](int piece, int lane) {
        const __m128 only = _mm_castsi128_ps(_mm_set_epi32(lane == 3 ? -1 : 0, lane == 2 ? -1 : 0, lane == 1 ? -1 : 0,
                                                           lane == 0 ? -1 : 0));
        float* at = quad.words + 4 * piece;
        _mm_store_ps(at, _mm_or_ps(_mm_andnot_ps(only, _mm_load_ps(at)), _mm_and_ps(only, paint)));
    };
    put(1, 2);
    put(5, 1);
    put(9, 0);
    put(12, 3);
#else
    for (int v = 0; v < 4; ++v)
        std::memcpy(quad.words + templatequads::kWords * v + templatequads::kColour, &colour, sizeof(colour));
#endif
}

// The quad of positions p (x0, y0, x1, y1) and texture coordinates t (u0, v0, u1, v1) into the
// 240 bytes at out.
#if defined(__SSE2__)
namespace templatequads
{
// The four pieces that take one corner value each: pieces 1 and 3 a column's (u0, x0), pieces 2
// and 4 a row's (v0, y1). A grid works them out once a column and once a row.
struct ColumnPieces
{
    __m128 uv, position;
};
struct RowPieces
{
    __m128 uv, position;
};

[[gnu::always_inline]] inline ColumnPieces ColumnOf(const TemplateQuad& quad, __m128 p, __m128 t)
{
    const float* w = quad.words;
    const __m128 t1 = _mm_load_ps(w + 4), t3 = _mm_load_ps(w + 12);
    // template x3 | u0, and template x3 | x0
    return {_mm_shuffle_ps(t1, _mm_shuffle_ps(t1, t, _MM_SHUFFLE(0, 0, 2, 2)), _MM_SHUFFLE(2, 0, 1, 0)),
            _mm_shuffle_ps(t3, _mm_shuffle_ps(t3, p, _MM_SHUFFLE(0, 0, 2, 2)), _MM_SHUFFLE(2, 0, 1, 0))};
}

[[gnu::always_inline]] inline RowPieces RowOf(const TemplateQuad& quad, __m128 p, __m128 t)
{
    const float* w = quad.words;
    // v0 | template x3, and y1 | template x3
    return {_mm_move_ss(_mm_load_ps(w + 8), _mm_shuffle_ps(t, t, _MM_SHUFFLE(1, 1, 1, 1))),
            _mm_move_ss(_mm_load_ps(w + 16), _mm_shuffle_ps(p, p, _MM_SHUFFLE(3, 3, 3, 3)))};
}

[[gnu::always_inline]] inline void WriteQuad(float* into, const TemplateQuad& quad, __m128 p, __m128 t,
                                             const ColumnPieces& column, const RowPieces& row)
{
    const float* w = quad.words;
    // Bottom-left (x0, y0, u0, v0) from word 0, top-left (x0, y1, u0, v1) from word 15, top-right
    // (x1, y1, u1, v1) from word 30, bottom-right (x1, y0, u1, v0) from word 45; in each, x and y
    // are words 0 and 1, u and v words 7 and 8. Piece k is words 4k to 4k + 3.
    const __m128 t9 = _mm_load_ps(w + 36), t11 = _mm_load_ps(w + 44);
    // x0 y0 | template
    _mm_storeu_ps(into + 0, _mm_shuffle_ps(p, _mm_load_ps(w + 0), _MM_SHUFFLE(3, 2, 1, 0)));
    _mm_storeu_ps(into + 4, column.uv);
    _mm_storeu_ps(into + 8, row.uv);
    _mm_storeu_ps(into + 12, column.position);
    _mm_storeu_ps(into + 16, row.position);
    // template x2 | u0 v1
    _mm_storeu_ps(into + 20, _mm_shuffle_ps(_mm_load_ps(w + 20), t, _MM_SHUFFLE(3, 0, 1, 0)));
    _mm_storeu_ps(into + 24, _mm_load_ps(w + 24));
    // template x2 | x1 y1
    _mm_storeu_ps(into + 28, _mm_shuffle_ps(_mm_load_ps(w + 28), p, _MM_SHUFFLE(3, 2, 1, 0)));
    _mm_storeu_ps(into + 32, _mm_load_ps(w + 32));
    // template | u1 v1 | template
    const __m128 uv9 = _mm_shuffle_ps(t, t9, _MM_SHUFFLE(3, 0, 3, 2));
    _mm_storeu_ps(into + 36, _mm_shuffle_ps(uv9, uv9, _MM_SHUFFLE(3, 1, 0, 2)));
    _mm_storeu_ps(into + 40, _mm_load_ps(w + 40));
    // template | x1 y0 | template
    const __m128 xy11 = _mm_shuffle_ps(p, t11, _MM_SHUFFLE(3, 0, 1, 2));
    _mm_storeu_ps(into + 44, _mm_shuffle_ps(xy11, xy11, _MM_SHUFFLE(3, 1, 0, 2)));
    _mm_storeu_ps(into + 48, _mm_load_ps(w + 48));
    // u1 v0 | template x2
    _mm_storeu_ps(into + 52, _mm_shuffle_ps(t, _mm_load_ps(w + 52), _MM_SHUFFLE(3, 2, 1, 2)));
    _mm_storeu_ps(into + 56, _mm_load_ps(w + 56));
}
} // namespace templatequads

[[gnu::always_inline]] inline void WriteTemplateQuad(void* out, const TemplateQuad& quad, __m128 p, __m128 t)
{
    templatequads::WriteQuad(static_cast<float*>(out), quad, p, t, templatequads::ColumnOf(quad, p, t),
                             templatequads::RowOf(quad, p, t));
}
#endif

// The same from four floats each.
[[gnu::always_inline]] inline void WriteTemplateQuad(void* out, const TemplateQuad& quad, const float* positions,
                                                     const float* uvs)
{
#if defined(__SSE2__)
    WriteTemplateQuad(out, quad, _mm_loadu_ps(positions), _mm_loadu_ps(uvs));
#else
    using namespace templatequads;
    float words[60];
    std::memcpy(words, quad.words, sizeof(words));
    const int corners[4][4] = {{0, 1, 0, 1}, {0, 3, 0, 3}, {2, 3, 2, 3}, {2, 1, 2, 1}};
    for (int v = 0; v < 4; ++v)
    {
        float* vertex = words + kWords * v;
        vertex[kX] = positions[corners[v][0]];
        vertex[kY] = positions[corners[v][1]];
        vertex[kU] = uvs[corners[v][2]];
        vertex[kV] = uvs[corners[v][3]];
    }
    std::memcpy(out, words, sizeof(words));
#endif
}

// The quads of a grid of three columns and three rows (eight without the centre, when withCentre
// is false): column edges xs with texture coordinates us, row edges ys with vs (four floats each,
// read in one piece each: best written in one piece too); column by column from the left, each
// column bottom to top. How many quads went out at out.
[[gnu::always_inline]] inline int WriteTemplateQuadGrid(void* out, const TemplateQuad& quad, const float* xs,
                                                        const float* ys, const float* us, const float* vs,
                                                        bool withCentre)
{
    char* into = static_cast<char*>(out);
    int written = 0;
#if defined(__SSE2__)
    const __m128 x = _mm_loadu_ps(xs), y = _mm_loadu_ps(ys), u = _mm_loadu_ps(us), v = _mm_loadu_ps(vs);
    // Each column's and row's two edges in the low lanes.
    const __m128 columns[3] = {x, _mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 3, 2, 1)), _mm_movehl_ps(x, x)};
    const __m128 rows[3] = {y, _mm_shuffle_ps(y, y, _MM_SHUFFLE(3, 3, 2, 1)), _mm_movehl_ps(y, y)};
    const __m128 columnUVs[3] = {u, _mm_shuffle_ps(u, u, _MM_SHUFFLE(3, 3, 2, 1)), _mm_movehl_ps(u, u)};
    const __m128 rowUVs[3] = {v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 2, 1)), _mm_movehl_ps(v, v)};
    // The pieces that take a column's or a row's value alone, once each.
    templatequads::RowPieces rowPieces[3];
    for (int row = 0; row < 3; ++row)
        rowPieces[row] = templatequads::RowOf(quad, _mm_unpacklo_ps(x, rows[row]), _mm_unpacklo_ps(u, rowUVs[row]));
    for (int column = 0; column < 3; ++column)
    {
        const templatequads::ColumnPieces columnPieces =
            templatequads::ColumnOf(quad, _mm_unpacklo_ps(columns[column], y), _mm_unpacklo_ps(columnUVs[column], v));
        for (int row = 0; row < 3; ++row)
        {
            if (!withCentre && column == 1 && row == 1)
                continue;
            templatequads::WriteQuad(reinterpret_cast<float*>(into), quad, _mm_unpacklo_ps(columns[column], rows[row]),
                                     _mm_unpacklo_ps(columnUVs[column], rowUVs[row]), columnPieces, rowPieces[row]);
            into += 240;
            ++written;
        }
    }
#else
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
        {
            if (!withCentre && column == 1 && row == 1)
                continue;
            const float positions[4] = {xs[column], ys[row], xs[column + 1], ys[row + 1]};
            const float uvs[4] = {us[column], vs[row], us[column + 1], vs[row + 1]};
            WriteTemplateQuad(into, quad, positions, uvs);
            into += 240;
            ++written;
        }
#endif
    return written;
}
