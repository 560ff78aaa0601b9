/*
 * Compacts the vertex array in place through a chained hash table that holds only the vertices
 * kept so far. Indices are checked and the table allocated before the first write to positions, so
 * those failures leave the mesh untouched. The indices are rewritten last, through the finished
 * remap.
 */
#include "Runtime/Scene/WeldVertices.h"

#include <cstring>

namespace
{
uint32_t Bits(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// From the bit patterns, so +0 and -0 merge only when they happen to share a bucket.
uint32_t PositionHash(const Vector3f& position)
{
    uint32_t e = (Bits(position.x) + 11u * Bits(position.y) - 17u * Bits(position.z)) & 0x7FFFFFFFu;
    return e ^ (e >> 12) ^ (e >> 22);
}
}

bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap)
{
    const size_t count = positions.size();
    if (count > kMaxWeldVertices)
    {
        remap.clear();
        return false;
    }
    remap.resize_uninitialized(count);
    for (uint16_t index : indices)
    {
        if (index >= count)
        {
            for (size_t i = 0; i < count; ++i)
                remap[i] = (uint16_t)i;
            return false;
        }
    }

    size_t bucketCount = 1;
    // A power of two lets the hash be masked instead of divided: 5 vertices give 8 buckets, 0 or 1
    // give one.
    while (bucketCount < count)
        bucketCount *= 2;
    // Bucket heads, then one link per vertex; one allocation for the whole table.
    int32_t* table = static_cast<int32_t*>(
        MallocWithLabel((bucketCount + count) * sizeof(int32_t), 16, kMemNewDelete, kAllocateOptionNone, __FILE__, __LINE__));
    if (table == nullptr)
    {
        for (size_t i = 0; i < count; ++i)
            remap[i] = (uint16_t)i;
        return false;
    }
    int32_t* heads = table;
    int32_t* links = table + bucketCount;
    for (size_t i = 0; i < bucketCount; ++i)
        heads[i] = -1;

    size_t output = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f position = positions[i];
        size_t bucket = PositionHash(position) & (bucketCount - 1);
        int32_t match = -1;
        for (int32_t f = heads[bucket]; f != -1; f = links[f])
        {
            const Vector3f& candidate = positions[(size_t)f];
            // Exact comparison without tolerance; a NaN coordinate equals nothing, so such a
            // vertex is always kept.
            if (candidate.x == position.x && candidate.y == position.y && candidate.z == position.z)
            {
                match = f;
                break;
            }
        }
        if (match != -1)
        {
            remap[i] = (uint16_t)match;
            continue;
        }
        // output never exceeds i, so this overwrites no unread vertex. Positions A, B, A, C become
        // A, B, C with remap 0, 1, 0, 2.
        positions[output] = position;
        remap[i] = (uint16_t)output;
        links[output] = heads[bucket];
        heads[bucket] = (int32_t)output;
        ++output;
    }
    FreeWithLabel(table, kMemNewDelete);

    // Without a merge each vertex was written back to its own slot and remap is the identity, so
    // the indices already fit.
    if (output == count)
        return false;
    positions.resize_uninitialized(output);
    for (uint16_t& index : indices)
        index = remap[index];
    return true;
}
