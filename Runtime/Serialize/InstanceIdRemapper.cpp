/*
 * Gives stored objects positive even instance identifiers and finds the pair behind an identifier
 * again. A pair that falls into the active range is answered by arithmetic; any other goes through
 * two hash maps that are filled and emptied together, so each stays the inverse of the other. Both
 * ways draw on one counter, so a range and mapped identifiers never overlap.
 */
#include "Runtime/Serialize/InstanceIdRemapper.h"

#include <cstdint>

#include "Runtime/Core/Log/LogMessage.h"

InstanceIdRemapper::InstanceIdRemapper() : m_Counter(0), m_RangeFirst(0), m_RangeLast(0), m_RangeFileIndex(-1)
{
}

InstanceID InstanceIdRemapper::InstanceIdFor(int32_t fileIndex, LocalIdentifierInFile localIdentifier)
{
    if (fileIndex == -1)
        return 0;
    // With a range of 12 to 20, local identifiers 0 to 4 belong to it: 3 gives 12 + 6 = 18, while
    // 5 goes to the map.
    if (fileIndex == m_RangeFileIndex && localIdentifier >= 0 &&
        (int64_t)localIdentifier <= ((int64_t)m_RangeLast - m_RangeFirst) / 2)
        return m_RangeFirst + 2 * localIdentifier;

    FileObjectId key{fileIndex, localIdentifier};
    auto found = m_ToInstanceID.find(key);
    if (found != m_ToInstanceID.end())
        return found->second;
    if (m_Counter > INT32_MAX - 2)
    {
        ErrorString("No instance identifier is left for another stored object");
        return 0;
    }
    m_Counter += 2;
    m_ToInstanceID.emplace(key, m_Counter);
    m_ToFileObject.emplace(m_Counter, key);
    return m_Counter;
}

bool InstanceIdRemapper::Lookup(InstanceID identifier, FileObjectId& result) const
{
    if (IsInActiveRange(identifier))
    {
        result = FileObjectId{m_RangeFileIndex, (identifier - m_RangeFirst) / 2};
        return true;
    }
    auto found = m_ToFileObject.find(identifier);
    if (found == m_ToFileObject.end())
    {
        result = FileObjectId{-1, 0};
        return false;
    }
    result = found->second;
    return true;
}

void InstanceIdRemapper::Remove(InstanceID identifier)
{
    auto found = m_ToFileObject.find(identifier);
    if (found == m_ToFileObject.end())
        return;
    m_ToInstanceID.erase(found->second);
    m_ToFileObject.erase(found);
}

bool InstanceIdRemapper::BeginRange(int32_t fileIndex, LocalIdentifierInFile highest)
{
    // Computed in 64 bits so that the limit test sees the true end. Counter 10 and highest 4
    // reserve 12 to 20; the next mapped identifier is 22.
    int64_t first = (int64_t)m_Counter + 2;
    int64_t last = first + 2 * (int64_t)(highest > 0 ? highest : 0);
    if (last > INT32_MAX)
        return false;
    m_RangeFirst = (InstanceID)first;
    m_RangeLast = (InstanceID)last;
    m_RangeFileIndex = fileIndex;
    m_Counter = m_RangeLast;
    return true;
}

void InstanceIdRemapper::EndRange()
{
    m_RangeFirst = 0;
    m_RangeLast = 0;
    m_RangeFileIndex = -1;
}

void InstanceIdRemapper::RaiseCounter(InstanceID floor)
{
    if (m_Counter < floor)
        m_Counter = floor;
}
