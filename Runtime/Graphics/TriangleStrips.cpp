#include "Runtime/Graphics/TriangleStrips.h"

#include "Runtime/Graphics/TriangleStripper.h"

namespace
{
// Calls emit(a, b, c) for every non-degenerate triangle of the strip, in the winding of its
// place; answers how many there were.
template <class Emit>
int32_t WalkStrip(const uint16_t* strip, int32_t count, Emit emit)
{
    int32_t triangles = 0;
    for (int32_t i = 0; i + 2 < count; ++i)
    {
        const uint16_t a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (a == b || a == c || b == c)
            continue;
        if ((i & 1) == 0)
            emit(a, b, c);
        else
            emit(b, a, c);
        ++triangles;
    }
    return triangles;
}

template <class Index>
void WriteStripTriangles(const uint16_t* strip, int32_t count, Index* out)
{
    WalkStrip(strip, count, [&out](uint16_t a, uint16_t b, uint16_t c) {
        out[0] = a;
        out[1] = b;
        out[2] = c;
        out += 3;
    });
}
}

int32_t CountStripTriangles(const uint16_t* strip, int32_t count)
{
    return WalkStrip(strip, count, [](uint16_t, uint16_t, uint16_t) {});
}

void StripToTriangles(const uint16_t* strip, int32_t count, uint16_t* triangles)
{
    WriteStripTriangles(strip, count, triangles);
}

void StripToTriangles32(const uint16_t* strip, int32_t count, uint32_t* triangles)
{
    WriteStripTriangles(strip, count, triangles);
}

void AppendStripAsTriangles(const uint16_t* strip, int32_t count, dynamic_array<uint32_t>& triangles)
{
    const size_t at = triangles.size();
    triangles.resize_uninitialized(at + 3 * (size_t)CountStripTriangles(strip, count));
    StripToTriangles32(strip, count, triangles.data() + at);
}

bool BuildTriangleStrip(const uint32_t* indices, size_t indexCount, dynamic_array<uint32_t>& strip)
{
    strip.clear();
    if (indexCount == 0)
        return false;
    size_t triangleCount = indexCount / 3;

    // A triangle that repeats an index has no area and no winding to keep; it would also
    // give the adjacency an edge from a vertex to itself. Leave such triangles out.
    dynamic_array<uint32_t> kept(kMemGeometry);
    bool filtered = false;
    for (size_t t = 0; t < triangleCount; ++t)
    {
        const uint32_t* triangle = indices + t * 3;
        const bool degenerate = triangle[0] == triangle[1] || triangle[0] == triangle[2] || triangle[1] == triangle[2];
        if (degenerate && !filtered)
        {
            // The first one found: keep the triangles before it, then filter the rest.
            kept.assign(indices, indices + t * 3);
            filtered = true;
        }
        else if (filtered && !degenerate)
            for (int corner = 0; corner < 3; ++corner)
                kept.push_back(triangle[corner]);
    }
    const uint32_t* triangles = indices;
    if (filtered)
    {
        triangles = kept.data();
        triangleCount = kept.size() / 3;
    }
    if (triangleCount > TriangleStripper::kMaxTriangles)
        return false;

    TriangleStripper stripper;
    if (!stripper.Init(triangles, (uint32_t)triangleCount))
        return false;
    StripperResult result;
    if (!stripper.Compute(result) || result.stripCount != 1)
        return false;
    strip.assign(result.indices, result.indices + result.lengths[0]);
    return true;
}
