#pragma once
// The index strips of terrain patches, one per edge mask, shared by every patch of every
// terrain. Bit i of a mask (0 -x, 1 +x, 2 +z, 3 -z) set: that side meets a patch of its own
// level; clear: it meets one a level coarser and is stitched, using only the even vertices of
// its outer row. Vertex (x, z) of the 17 x 17 grid is index 17 * x + z.

#include <cstdint>
#include <vector>

// The triangle list of the mask (three indices a triangle, all of one winding): stitched
// sides, then corners, then the interior cells.
void BuildPatchTriangles(int edgeMask, std::vector<uint32_t>& triangles);

// The triangles as one strip of 16-bit indices; false, with the strip empty, when the stripper
// cannot make them one strip.
bool StripPatchTriangles(const std::vector<uint32_t>& triangles, std::vector<uint16_t>& strip);

struct PatchIndexList
{
    const uint16_t* indices = nullptr;
    int count = 0;
};
// The strip of the mask (the low 4 bits), built on first request; empty when the stripper
// could not make the list one strip.
PatchIndexList GetPatchIndices(int edgeMask);
