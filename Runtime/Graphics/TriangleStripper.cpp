/*
 * Turns an indexed triangle list into a single strip that keeps the windings. Init links triangles
 * across shared edges, sorting the edges with RadixSorter so that equal ones meet. Compute then
 * takes the triangles from the least connected up, and FindLongestStrip grows three candidate
 * strips from each one not yet covered and keeps the longest; m_Tags carries what is covered from
 * one call to the next. JoinStrips finally bridges the strips. Init must succeed before Compute,
 * and the result points into the stripper's own arrays.
 */
#include "Runtime/Graphics/TriangleStripper.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"

namespace
{
// 4096 bytes make 1024 values; the blocks after it hold 2048, 4096 and so on.
const size_t kFirstBlockValues = 4096 / sizeof(uint32_t);
const uint32_t kNone = 0xFFFFFFFFu;

void Fill(dynamic_array<uint32_t>& values, size_t count)
{
    values.resize_uninitialized(count);
    std::fill(values.begin(), values.end(), kNone);
}
}

// ---- ChunkedIntArray ----------------------------------------------------------------------

ChunkedIntArray::~ChunkedIntArray()
{
    // The label must be the one Add allocates with.
    for (const Block& block : m_Blocks)
        FreeWithLabel(block.values, kMemGeometry);
}

void ChunkedIntArray::Add(uint32_t value)
{
    if (m_Blocks.empty() || m_Blocks.back().used == m_Blocks.back().capacity)
    {
        // Growth adds a block and leaves earlier values where they are. Only the last block has
        // room, so block order is the order of adding, which Collapse relies on.
        size_t capacity = m_Blocks.empty() ? kFirstBlockValues : m_Blocks.back().capacity * 2;
        uint32_t* values =
            static_cast<uint32_t*>(MallocWithLabel(capacity * sizeof(uint32_t), 16, kMemGeometry, 0, "", __LINE__));
        m_Blocks.push_back({values, capacity, 0});
    }
    Block& block = m_Blocks.back();
    block.values[block.used++] = value;
    ++m_Count;
}

void ChunkedIntArray::Collapse(dynamic_array<uint32_t>& out) const
{
    out.clear();
    out.resize_uninitialized(m_Count);
    size_t at = 0;
    for (const Block& block : m_Blocks)
    {
        if (block.used > 0)
            std::memcpy(out.data() + at, block.values, block.used * sizeof(uint32_t));
        at += block.used;
    }
}

// ---- RadixSorter --------------------------------------------------------------------------

const uint32_t* RadixSorter::Sort(const uint32_t* keys, uint32_t count, bool signedKeys)
{
    // Another number of keys than last time: the previous order means nothing for these keys.
    if (count != m_PreviousCount || m_Ranks.size() != count)
    {
        // Starting from index order keeps equal keys in that order. With an unchanged count the
        // previous order stays instead, which is how Build chains three sorts into one by three
        // keys.
        m_Ranks.resize_uninitialized(count);
        m_Other.resize_uninitialized(count);
        for (uint32_t i = 0; i < count; ++i)
            m_Ranks[i] = i;
        m_PreviousCount = count;
    }
    if (count == 0)
        return m_Ranks.data();

    // One pass fills all four histograms, since the counts do not depend on the order of the keys.
    // It also finds out whether the starting order already fits, in which case nothing is moved.
    uint32_t histogram[4][256];
    std::memset(histogram, 0, sizeof(histogram));
    bool sorted = true;
    uint32_t previous = keys[m_Ranks[0]];
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t key = keys[m_Ranks[i]];
        if (signedKeys ? (int32_t)key < (int32_t)previous : key < previous)
            sorted = false;
        previous = key;
        ++histogram[0][key & 0xFF];
        ++histogram[1][(key >> 8) & 0xFF];
        ++histogram[2][(key >> 16) & 0xFF];
        ++histogram[3][key >> 24];
    }
    if (sorted)
        return m_Ranks.data();

    // The lowest byte goes first and each pass is stable, so higher bytes decide and lower ones
    // break ties. Keys 5, 1, 5, 2 get offsets 0 for key 1, 1 for key 2 and 2 for key 5, which
    // gives the order 1, 3, 0, 2 with the two fives in their old order.
    uint32_t offsets[256];
    for (int byte = 0; byte < 4; ++byte)
    {
        const uint32_t* counts = histogram[byte];
        // Every key in one bucket: this byte orders nothing.
        int first = 0;
        // The count is above 0 here, so some bucket is filled and the search ends.
        while (counts[first] == 0)
            ++first;
        // Keys from 0 to 255 therefore need one pass at most.
        if (counts[first] == count)
            continue;

        if (signedKeys && byte == 3)
        {
            // Negative keys (top byte 128-255) come first, in order, then the others.
            uint32_t negatives = 0;
            for (int b = 128; b < 256; ++b)
                negatives += counts[b];
            // For the keys -1 and 3 there is one negative: bucket 0 starts at place 1 and bucket
            // 255 at place 0, so -1 lands ahead of 3.
            offsets[0] = negatives;
            for (int b = 1; b < 128; ++b)
                offsets[b] = offsets[b - 1] + counts[b - 1];
            offsets[128] = 0;
            for (int b = 129; b < 256; ++b)
                offsets[b] = offsets[b - 1] + counts[b - 1];
        }
        else
        {
            offsets[0] = 0;
            for (int b = 1; b < 256; ++b)
                offsets[b] = offsets[b - 1] + counts[b - 1];
        }
        const int shift = byte * 8;
        for (uint32_t i = 0; i < count; ++i)
        {
            uint32_t id = m_Ranks[i];
            m_Other[offsets[(keys[id] >> shift) & 0xFF]++] = id;
        }
        // The new order feeds the next byte and, after the last one, the next Sort. Callers get a
        // pointer into this array, so they must be done with it before sorting again.
        m_Ranks.swap(m_Other);
    }
    return m_Ranks.data();
}

// ---- TriangleAdjacency --------------------------------------------------------------------

int AdjacentTriangle::FindEdge(uint32_t a, uint32_t b) const
{
    // The edge numbers follow the order of pairs in Build and index link, so both places must
    // change together. Direction is ignored because neighbours of matching winding run along their
    // shared edge in opposite ways.
    const uint32_t v0 = vertex[0], v1 = vertex[1], v2 = vertex[2];
    if ((v0 == a && v1 == b) || (v0 == b && v1 == a))
        return 0;
    if ((v0 == a && v2 == b) || (v0 == b && v2 == a))
        return 1;
    if ((v1 == a && v2 == b) || (v1 == b && v2 == a))
        return 2;
    return -1;
}

uint32_t AdjacentTriangle::OppositeVertex(uint32_t a, uint32_t b) const
{
    for (uint32_t v : vertex)
        if (v != a && v != b)
            return v;
    // Reached when each corner equals a or b: the triangle (7, 7, 9) asked about the edge 7-9
    // gives 9.
    return vertex[2];
}

bool AdjacentTriangle::HasDirectedEdge(uint32_t from, uint32_t to) const
{
    const uint32_t v0 = vertex[0], v1 = vertex[1], v2 = vertex[2];
    // The winding runs v0, v1, v2 and back to v0: (4, 5, 6) has 6 to 4 but not 4 to 6.
    return (v0 == from && v1 == to) || (v2 == from && v0 == to) || (v1 == from && v2 == to);
}

bool TriangleAdjacency::Build(const uint32_t* indices, uint32_t triangleCount)
{
    m_Triangles.resize_uninitialized(triangleCount);
    const uint32_t edgeCount = triangleCount * 3;
    // The edges as three key arrays (low vertex, high vertex, triangle) for the sorter.
    dynamic_array<uint32_t> low(kMemGeometry), high(kMemGeometry), owner(kMemGeometry);
    low.resize_uninitialized(edgeCount);
    high.resize_uninitialized(edgeCount);
    owner.resize_uninitialized(edgeCount);
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        AdjacentTriangle& triangle = m_Triangles[t];
        const uint32_t a = indices[t * 3], b = indices[t * 3 + 1], c = indices[t * 3 + 2];
        triangle.vertex[0] = a;
        triangle.vertex[1] = b;
        triangle.vertex[2] = c;
        triangle.link[0] = triangle.link[1] = triangle.link[2] = AdjacentTriangle::kNoNeighbour;
        const uint32_t pairs[3][2] = {{a, b}, {a, c}, {b, c}};
        for (int e = 0; e < 3; ++e)
        {
            // Putting the smaller index first gives both owners the same key: 5-2 in one triangle
            // and 2-5 in its neighbour both become low 2, high 5.
            low[t * 3 + e] = std::min(pairs[e][0], pairs[e][1]);
            high[t * 3 + e] = std::max(pairs[e][0], pairs[e][1]);
            owner[t * 3 + e] = t;
        }
    }

    // By triangle, then low, then high: one sorter, each pass starting from the last order,
    // lists the edges by high, then low, then triangle.
    RadixSorter sorter;
    sorter.Sort(owner.data(), edgeCount, true);
    sorter.Sort(low.data(), edgeCount, true);
    const uint32_t* order = sorter.Sort(high.data(), edgeCount, true);

    uint32_t run = 0;
    while (run < edgeCount)
    {
        const uint32_t first = order[run];
        uint32_t end = run + 1;
        while (end < edgeCount && low[order[end]] == low[first] && high[order[end]] == high[first])
            ++end;
        const uint32_t shared = end - run;
        // With three or more owners there is no single neighbour to link, so the whole build fails
        // and Compute will refuse to run.
        if (shared > 2)
            return false;
        // A run of one is a border edge and keeps kNoNeighbour. A triangle (a, a, b) lists a-b
        // twice and so links to itself; GrowStrip stops there because the triangle's own tag is
        // set.
        if (shared == 2)
        {
            const uint32_t t0 = owner[first], t1 = owner[order[run + 1]];
            const int e0 = m_Triangles[t0].FindEdge(low[first], high[first]);
            const int e1 = m_Triangles[t1].FindEdge(low[first], high[first]);
            if (e0 < 0 || e1 < 0)
                return false;
            // The neighbour's number fills the low 30 bits and its edge number the top two:
            // triangle 5 across its edge 2 is stored as 0x80000005.
            m_Triangles[t0].link[e0] = t1 | ((uint32_t)e1 << 30);
            m_Triangles[t1].link[e1] = t0 | ((uint32_t)e0 << 30);
        }
        run = end;
    }
    return true;
}

// ---- TriangleStripper ---------------------------------------------------------------------

bool TriangleStripper::Init(const uint32_t* indices, uint32_t triangleCount)
{
    // Cleared first, so that a refused mesh cannot leave Compute working on the previous one.
    m_HasAdjacency = false;
    if (triangleCount > kMaxTriangles)
        return false;
    m_HasAdjacency = m_Adjacency.Build(indices, triangleCount);
    return m_HasAdjacency;
}

bool TriangleStripper::Compute(StripperResult& result)
{
    if (!m_HasAdjacency)
        return false;
    const uint32_t triangleCount = m_Adjacency.GetTriangleCount();
    m_Tags.clear();
    m_Tags.resize_initialized(triangleCount, 0);

    // Least connected first: those are the ends of strips. Equal counts keep index order.
    dynamic_array<uint32_t> connectivity(kMemGeometry);
    connectivity.resize_uninitialized(triangleCount);
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const AdjacentTriangle& triangle = m_Adjacency.GetTriangle(t);
        uint32_t links = 0;
        for (uint32_t link : triangle.link)
            links += link != AdjacentTriangle::kNoNeighbour ? 1 : 0;
        connectivity[t] = links;
    }
    RadixSorter sorter;
    const uint32_t* order = sorter.Sort(connectivity.data(), triangleCount, true);

    uint32_t stripCount = 0;
    uint32_t covered = 0;
    // An uncovered triangle yields a strip holding at least itself, so each triangle ends up in
    // exactly one strip and the loop may stop once all are covered.
    for (uint32_t i = 0; i < triangleCount && covered < triangleCount; ++i)
    {
        const uint32_t triangle = order[i];
        if (m_Tags[triangle] != 0)
            continue;
        covered += FindLongestStrip(triangle);
        ++stripCount;
    }

    m_StripLengths.Collapse(m_Lengths);
    m_StripIndices.Collapse(m_Indices);
    result.stripCount = stripCount;
    result.lengths = m_Lengths.data();
    result.indices = m_Indices.data();
    JoinStrips(result);
    return true;
}

uint32_t TriangleStripper::FindLongestStrip(uint32_t start)
{
    const uint32_t triangleCount = m_Adjacency.GetTriangleCount();
    const AdjacentTriangle& triangle = m_Adjacency.GetTriangle(start);
    const uint32_t a = triangle.vertex[0], b = triangle.vertex[1], c = triangle.vertex[2];
    // The starting edges (A, B), (C, A), (B, C): the triangle's own winding.
    const uint32_t firsts[3] = {a, c, b};
    const uint32_t seconds[3] = {b, a, c};

    uint32_t lengths[3];
    uint32_t forwardLengths[3];
    for (int trial = 0; trial < 3; ++trial)
    {
        dynamic_array<uint32_t>& vertices = m_TrialVertices[trial];
        dynamic_array<uint32_t>& triangles = m_TrialTriangles[trial];
        // A strip of n triangles has n + 2 vertices; the spare room also takes the doubled first
        // vertex that the flip below may add.
        Fill(vertices, triangleCount + 5);
        Fill(triangles, triangleCount + 2);
        // Each trial marks its own copy, so it cannot block the next trial. Only the winner's
        // triangles reach m_Tags.
        m_TrialTags[trial].assign(m_Tags.begin(), m_Tags.end());
        uint8_t* tags = m_TrialTags[trial].data();

        const uint32_t forward =
            GrowStrip(start, firsts[trial], seconds[trial], vertices.data(), triangles.data(), tags, false);
        forwardLengths[trial] = forward;
        // Backward from the same triangle: reverse what is there and grow on from its end.
        std::reverse(vertices.begin(), vertices.begin() + forward);
        std::reverse(triangles.begin(), triangles.begin() + (forward - 2));
        // Forward vertices A B C D (length 4) now read D C B A. The backward run starts with C and
        // B at place 1, writes A again and grows beyond it. If it returns 5, the strip has 4 + 5 -
        // 3 = 6 vertices and four triangles.
        const uint32_t backward = GrowStrip(start, vertices[forward - 3], vertices[forward - 2],
                                            vertices.data() + forward - 3, triangles.data() + forward - 3, tags, true);
        // The start triangle is in both halves.
        lengths[trial] = forward + backward - 3;
    }

    int best = 0;
    // Strictly longer, so the earliest trial wins a tie.
    for (int trial = 1; trial < 3; ++trial)
        if (lengths[trial] > lengths[best])
            best = trial;

    uint32_t length = lengths[best];
    // Taken before the flip, which may add a vertex but covers no further triangle.
    const uint32_t covered = length - 2;
    const uint32_t* chosenTriangles = m_TrialTriangles[best].data();
    for (uint32_t i = 0; i < covered; ++i)
        m_Tags[chosenTriangles[i]] = 1;

    // Reversing the forward half put the start triangle at an odd place when that half's
    // length is odd: flip the strip so that every triangle keeps its winding.
    uint32_t* strip = m_TrialVertices[best].data();
    if ((forwardLengths[best] & 1) != 0)
    {
        // With 3 or 4 vertices the middle pair belongs to each triangle, so swapping it turns them
        // all: C B A becomes C A B, the winding A B C again.
        if (length == 3 || length == 4)
            std::swap(strip[1], strip[2]);
        else
        {
            // Reversal turns the windings only when the length is odd. A forward half of 3 in a
            // strip of 5 is finished here; in a strip of 6 the difference is odd, and the doubled
            // vertex makes it 7.
            std::reverse(strip, strip + length);
            if (((length - forwardLengths[best]) & 1) != 0)
            {
                // The first vertex twice moves every triangle one place on.
                std::memmove(strip + 1, strip, length * sizeof(uint32_t));
                ++length;
            }
        }
    }

    for (uint32_t i = 0; i < length; ++i)
        m_StripIndices.Add(strip[i]);
    m_StripLengths.Add(length);
    return covered;
}

uint32_t TriangleStripper::GrowStrip(uint32_t triangle, uint32_t oldest, uint32_t middle, uint32_t* vertices,
                                     uint32_t* triangles, uint8_t* tags, bool flag) const
{
    vertices[0] = oldest;
    vertices[1] = middle;
    uint32_t length = 2;
    // Each further round takes a triangle whose tag was clear, so the loop ends. The starting
    // triangle goes in without a test, so the length is at least 3, which the caller's forward - 3
    // needs.
    for (;;)
    {
        // Windings alternate along a strip, and so does the direction asked of the neighbour. A
        // forward run passes false and first wants newest to middle; a backward run passes true,
        // because its vertices are reversed, and first wants middle to newest.
        flag = !flag;
        const AdjacentTriangle& current = m_Adjacency.GetTriangle(triangle);
        const uint32_t newest = current.OppositeVertex(oldest, middle);
        vertices[length++] = newest;
        *triangles++ = triangle;
        tags[triangle] = 1;

        // A strip can only go on across the edge between its two newest vertices.
        const int edge = current.FindEdge(middle, newest);
        if (edge < 0 || current.link[edge] == AdjacentTriangle::kNoNeighbour)
            break;
        const uint32_t neighbour = current.link[edge] & AdjacentTriangle::kTriangleBits;
        if (tags[neighbour] != 0)
            break;
        // The neighbour continues the strip only when its winding agrees with the strip's.
        const bool agrees = flag ? m_Adjacency.GetTriangle(neighbour).HasDirectedEdge(newest, middle)
                                 : m_Adjacency.GetTriangle(neighbour).HasDirectedEdge(middle, newest);
        if (!agrees)
            break;
        oldest = middle;
        middle = newest;
        triangle = neighbour;
    }
    return length;
}

void TriangleStripper::JoinStrips(StripperResult& result)
{
    m_SingleStrip.clear();
    const uint32_t* strip = result.indices;
    for (uint32_t s = 0; s < result.stripCount; ++s)
    {
        const uint32_t* vertices = strip;
        uint32_t length = result.lengths[s];
        strip += length;
        if (s > 0)
        {
            // Two degenerate triangles bridge the strips; the next strip must start at an even
            // place to keep its windings.
            m_SingleStrip.push_back(m_SingleStrip.back());
            m_SingleStrip.push_back(vertices[0]);
            // Strips 0 1 2 and 5 6 7: the bridge gives 0 1 2 2 5, five entries, so one more 5 goes
            // in and the second strip starts at place 6.
            if ((m_SingleStrip.size() & 1) != 0)
            {
                // A strip that already begins with a doubled vertex gives one up instead: 5 5 6 7
                // adds only 5 6 7 after 0 1 2 2 5. Its windings come out the same with two entries
                // fewer.
                if (length >= 2 && vertices[0] == vertices[1])
                {
                    ++vertices;
                    --length;
                }
                else
                    m_SingleStrip.push_back(vertices[0]);
            }
        }
        for (uint32_t i = 0; i < length; ++i)
            m_SingleStrip.push_back(vertices[i]);
    }
    m_TotalLength = (uint32_t)m_SingleStrip.size();
    if (result.stripCount > 0)
    {
        // The length is kept in a member because result holds a pointer to it after this call.
        // With no strips, the result stays as Compute set it.
        result.stripCount = 1;
        result.lengths = &m_TotalLength;
        result.indices = m_SingleStrip.data();
    }
}
