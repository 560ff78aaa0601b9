/*
 * Makes and caches the index strips that let a terrain patch meet coarser neighbours without
 * cracks. GetPatchIndices looks up the entry of a mask and on first use has BuildPatchTriangles
 * list the triangles and StripPatchTriangles join them. The entries live in one array, made at
 * startup or on the first request and freed at shutdown, and the returned lists point into it.
 */
#include "Runtime/Terrain/PatchIndices.h"

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Graphics/TriangleStrips.h"

namespace patchindicesdetail
{
constexpr int kMaskCount = 16;

struct Entry
{
    std::vector<uint16_t> indices;
    // Set before building and kept after a failure, so a mask that cannot be stripped is not tried
    // again.
    bool built = false;
};
Entry* s_Entries = nullptr;

void CreateEntries()
{
    // Does nothing when the array exists, since both the startup callback and GetPatchIndices call
    // it.
    if (s_Entries == nullptr)
        s_Entries = new Entry[kMaskCount];
}

void DestroyEntries()
{
    // Index pointers handed out by GetPatchIndices end here.
    delete[] s_Entries;
    s_Entries = nullptr;
}

const bool s_EntryCallbacks = (AddStartupCallback(CreateEntries, DestroyEntries, 0), true);

struct Writer
{
    std::vector<uint32_t>& out;
    void operator()(int x0, int z0, int x1, int z1, int x2, int z2) const
    {
        // Vertex (1, 2) becomes 17 * 1 + 2 = 19.
        out.push_back((uint32_t)(17 * x0 + z0));
        out.push_back((uint32_t)(17 * x1 + z1));
        out.push_back((uint32_t)(17 * x2 + z2));
    }
};

enum Side
{
    kLeft = 1,
    kRight = 2,
    kTop = 4,
    kBottom = 8
};
} // namespace patchindicesdetail

void BuildPatchTriangles(int edgeMask, std::vector<uint32_t>& triangles)
{
    using namespace patchindicesdetail;
    triangles.clear();
    const Writer t{triangles};
    // From here on true means stitched, the opposite of the mask bit.
    const bool left = (edgeMask & kLeft) == 0;
    const bool right = (edgeMask & kRight) == 0;
    const bool top = (edgeMask & kTop) == 0;
    const bool bottom = (edgeMask & kBottom) == 0;

    for (int k = 0; k < 6; ++k)
    {
        // a runs over 2, 4 .. 12, covering 2 to 14 along the side; the corners take the two cells
        // at either end. Each step spans two cells and skips the odd outer vertex: for a = 2 the
        // wide triangle is (0, 2), (0, 4), (1, 3), and (0, 3) stays unused.
        const int a = 2 + 2 * k;
        if (left)
        {
            t(1, a, 0, a, 1, a + 1);
            t(0, a, 0, a + 2, 1, a + 1);
            t(0, a + 2, 1, a + 2, 1, a + 1);
        }
    }
    for (int k = 0; k < 6; ++k)
    {
        const int a = 2 + 2 * k;
        if (right)
        {
            // Mirrored against the left side, so the vertices are listed in another order to keep
            // the same winding.
            t(15, a, 15, a + 1, 16, a);
            t(16, a, 15, a + 1, 16, a + 2);
            t(16, a + 2, 15, a + 1, 15, a + 2);
        }
    }
    for (int k = 0; k < 6; ++k)
    {
        const int a = 2 + 2 * k;
        if (top)
        {
            t(a, 16, a + 1, 15, a, 15);
            t(a + 1, 15, a, 16, a + 2, 16);
            t(a + 2, 16, a + 2, 15, a + 1, 15);
        }
    }
    for (int k = 0; k < 6; ++k)
    {
        const int a = 2 + 2 * k;
        if (bottom)
        {
            t(a, 0, a, 1, a + 1, 1);
            t(a + 1, 1, a + 2, 0, a, 0);
            t(a + 2, 0, a + 1, 1, a + 2, 1);
        }
    }

    // Corners: both sides stitched, only the z side, only the x side.
    if (left && top)
    {
        // Covers three cells of the 2 x 2 corner without (0, 15) and (1, 16); the fourth, inner
        // one belongs to the interior loop.
        t(0, 14, 1, 15, 1, 14);
        t(1, 15, 2, 16, 2, 15);
        t(0, 16, 1, 15, 0, 14);
        t(2, 16, 1, 15, 0, 16);
    }
    else if (top)
    {
        // The left side is at full detail here, so (0, 15) is used and the interior loop fills the
        // cells below it.
        t(0, 16, 1, 15, 0, 15);
        t(1, 15, 2, 16, 2, 15);
        t(2, 16, 1, 15, 0, 16);
    }
    else if (left)
    {
        t(1, 15, 1, 14, 0, 14);
        t(0, 16, 1, 15, 0, 14);
        t(1, 15, 0, 16, 1, 16);
    }
    if (right && top)
    {
        t(15, 15, 16, 14, 15, 14);
        t(14, 16, 15, 15, 14, 15);
        t(15, 15, 16, 16, 16, 14);
        t(15, 15, 14, 16, 16, 16);
    }
    else if (top)
    {
        t(15, 15, 16, 16, 16, 15);
        t(14, 16, 15, 15, 14, 15);
        t(15, 15, 14, 16, 16, 16);
    }
    else if (right)
    {
        t(15, 14, 15, 15, 16, 14);
        t(15, 15, 16, 16, 16, 14);
        t(16, 16, 15, 15, 15, 16);
    }
    if (left && bottom)
    {
        t(1, 1, 0, 2, 1, 2);
        t(2, 0, 1, 1, 2, 1);
        t(1, 1, 0, 0, 0, 2);
        t(1, 1, 2, 0, 0, 0);
    }
    else if (bottom)
    {
        t(1, 1, 0, 0, 0, 1);
        t(2, 0, 1, 1, 2, 1);
        t(1, 1, 2, 0, 0, 0);
    }
    else if (left)
    {
        t(1, 2, 1, 1, 0, 2);
        t(1, 1, 0, 0, 0, 2);
        t(0, 0, 1, 1, 1, 0);
    }
    if (right && bottom)
    {
        t(16, 2, 15, 1, 15, 2);
        t(15, 1, 14, 0, 14, 1);
        t(16, 0, 15, 1, 16, 2);
        t(14, 0, 15, 1, 16, 0);
    }
    else if (bottom)
    {
        t(16, 0, 15, 1, 16, 1);
        t(15, 1, 14, 0, 14, 1);
        t(14, 0, 15, 1, 16, 0);
    }
    else if (right)
    {
        t(15, 1, 15, 2, 16, 2);
        t(16, 0, 15, 1, 16, 2);
        t(15, 1, 16, 0, 15, 0);
    }

    // A stitched side takes its outer row of cells out of the interior. Mask 15 leaves all 256
    // cells, 512 triangles; mask 0 leaves 14 x 14 cells, 392 triangles, to which sides and corners
    // add 88.
    const int xs = left ? 1 : 0;
    const int xe = right ? 15 : 16;
    const int zs = bottom ? 1 : 0;
    const int ze = top ? 15 : 16;
    for (int z = zs; z < ze; ++z)
        for (int x = xs; x < xe; ++x)
        {
            t(x, z, x, z + 1, x + 1, z + 1);
            t(x, z, x + 1, z + 1, x + 1, z);
        }
}

bool StripPatchTriangles(const std::vector<uint32_t>& triangles, std::vector<uint16_t>& strip)
{
    strip.clear();
    dynamic_array<uint32_t> joined(kMemTempAlloc);
    if (!BuildTriangleStrip(triangles.data(), triangles.size(), joined))
        return false;
    // Narrowing to 16 bits loses nothing for patch grids, whose largest index is 17 * 16 + 16 =
    // 288.
    strip.assign(joined.begin(), joined.end());
    return true;
}

PatchIndexList GetPatchIndices(int edgeMask)
{
    using namespace patchindicesdetail;
    CreateEntries();
    Entry& entry = s_Entries[edgeMask & (kMaskCount - 1)];
    if (!entry.built)
    {
        entry.built = true;
        std::vector<uint32_t> triangles;
        BuildPatchTriangles(edgeMask & (kMaskCount - 1), triangles);
        StripPatchTriangles(triangles, entry.indices);
    }
    PatchIndexList list;
    // The vector is not changed once built, so the pointer holds until DestroyEntries.
    list.indices = entry.indices.empty() ? nullptr : entry.indices.data();
    list.count = (int)entry.indices.size();
    return list;
}
