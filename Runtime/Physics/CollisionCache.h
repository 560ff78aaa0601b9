#pragma once
// The particle collision module's cache of ray-cast outcomes. A particle that travels from
// a cell of space in one main direction takes the outcome cached for that cell and
// direction instead of casting again. Cells are cellSize wide and deep and four times as
// tall; the main direction is the axis of the direction's largest component and its sign.
//
// The key of a cell and direction is a 64-bit hash of the cell XOR the direction code (0
// to 5), so two cells can collide and share an entry; the module accepts that. A position
// whose cell is not a 32-bit integer (not a number, infinite, or too far out for the cell
// size) has no cell: it is neither stored nor found.

#include <cstdint>

#include "Runtime/Core/Containers/OpenHashMap.h"
#include "Runtime/Math/Vector3.h"

// What the module keeps of a cast; copied unchanged.
struct CollisionCacheRecord
{
    uint32_t words[4];
};

class CollisionCache
{
public:
    struct Value
    {
        CollisionCacheRecord record;
        int32_t firstValue;
        int32_t secondValue;
    };

    // An empty table of 32 buckets.
    CollisionCache();

    // Inserts the entry for the position's cell and direction or overwrites the one there.
    // False only for a position without a cell.
    bool Store(const Vector3f& position, const Vector3f& direction, const CollisionCacheRecord& record, int32_t first,
               int32_t second, float cellSize);
    // True and the stored data when an entry for the cell and direction exists.
    bool Find(const Vector3f& position, const Vector3f& direction, CollisionCacheRecord& record, int32_t& first,
              int32_t& second, float cellSize) const;

    // The key of a position and direction; false for a position without a cell.
    static bool ComputeKey(const Vector3f& position, const Vector3f& direction, float cellSize, uint64_t& key);
    // The hash of a cell, without a direction code.
    static uint64_t HashCell(int32_t x, int32_t y, int32_t z);
    // 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z; ties go to x, then y.
    static uint32_t DirectionCode(const Vector3f& direction);

    size_t size() const { return m_Table.size(); }
    size_t bucket_count() const { return m_Table.bucket_count(); }

private:
    typedef OpenHashMap<uint64_t, Value> Table;
    // Free buckets hold the key of cell (2147483647, 2147483647, 2147483647), which no
    // float position reaches: its cell would have to be 2^31 - 1 exactly.
    Table m_Table;
};
