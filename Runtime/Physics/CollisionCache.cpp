#include "Runtime/Physics/CollisionCache.h"

#include <climits>
#include <cmath>

#include "Runtime/Core/Utilities/HashFunctions.h"

namespace
{
const uint64_t kCellHashSeed = 0xdeadbeef186726feull;

// floor(value) as a 32-bit integer, when it is one: not-a-number and values outside the
// integer range are refused before any conversion.
bool ToCell(float value, int32_t& cell)
{
    float floored = std::floor(value);
    if (!(floored >= -2147483648.0f && floored < 2147483648.0f))
        return false;
    cell = (int32_t)floored;
    return true;
}
}

CollisionCache::CollisionCache() : m_Table(0, kMemSTL)
{
    m_Table.set_empty_key(HashCell(INT_MAX, INT_MAX, INT_MAX));
    // Entries are never removed one by one, so no bucket ever holds the deleted key as a
    // marker: the key of cell (0, 0, 0) going +x, which equals it, is stored like any other.
    m_Table.set_deleted_key(HashCell(0, 0, 0));
}

uint64_t CollisionCache::HashCell(int32_t x, int32_t y, int32_t z)
{
    const int32_t cell[3] = {x, y, z};
    return MurmurHash64A(cell, sizeof(cell), kCellHashSeed);
}

uint32_t CollisionCache::DirectionCode(const Vector3f& direction)
{
    float ax = std::fabs(direction.x), ay = std::fabs(direction.y), az = std::fabs(direction.z);
    if (ay <= ax && az <= ax)
        return direction.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return direction.y > 0.0f ? 2 : 3;
    return direction.z > 0.0f ? 4 : 5;
}

bool CollisionCache::ComputeKey(const Vector3f& position, const Vector3f& direction, float cellSize, uint64_t& key)
{
    int32_t x, y, z;
    if (!ToCell(position.x / cellSize, x) || !ToCell(position.y / (cellSize * 4.0f), y) ||
        !ToCell(position.z / cellSize, z))
        return false;
    key = HashCell(x, y, z) ^ DirectionCode(direction);
    return true;
}

bool CollisionCache::Store(const Vector3f& position, const Vector3f& direction, const CollisionCacheRecord& record,
                           int32_t first, int32_t second, float cellSize)
{
    uint64_t key;
    if (!ComputeKey(position, direction, cellSize, key))
        return false;
    m_Table[key] = Value{record, first, second};
    return true;
}

bool CollisionCache::Find(const Vector3f& position, const Vector3f& direction, CollisionCacheRecord& record,
                          int32_t& first, int32_t& second, float cellSize) const
{
    uint64_t key;
    if (!ComputeKey(position, direction, cellSize, key))
        return false;
    Table::const_iterator it = m_Table.find(key);
    if (it == m_Table.end())
        return false;
    record = it->second.record;
    first = it->second.firstValue;
    second = it->second.secondValue;
    return true;
}
