#pragma once
// The persistent manager's map between stored objects, named by (file index, local
// identifier), and instance identifiers. Stored objects get positive even identifiers, 2,
// 4, 6, ..., in the order in which their pairs are first asked for.
//
// A whole-file load may reserve one contiguous range for a file instead: the object of
// local identifier n then has the range's first identifier + 2n and no map entry, so that
// a level of many objects costs no map work. Only local identifiers from 0 to the highest
// one the range was made for fall into it; any other of that file goes through the map,
// so that no identifier of the range's file lands past the range, on identifiers the
// counter hands out later.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "Runtime/Core/BaseClasses/ObjectServiceHooks.h"

struct FileObjectId
{
    // -1: no file.
    int32_t fileIndex = -1;
    LocalIdentifierInFile localIdentifier = 0;

    bool operator==(const FileObjectId& other) const
    {
        return fileIndex == other.fileIndex && localIdentifier == other.localIdentifier;
    }
    bool operator<(const FileObjectId& other) const
    {
        return fileIndex != other.fileIndex ? fileIndex < other.fileIndex : localIdentifier < other.localIdentifier;
    }
};

struct FileObjectIdHash
{
    size_t operator()(const FileObjectId& id) const
    {
        return (size_t)(((uint64_t)(uint32_t)id.fileIndex << 32) | (uint32_t)id.localIdentifier) * 0x9E3779B97F4A7C15ull;
    }
};

class InstanceIdRemapper
{
public:
    InstanceIdRemapper();

    // 0 for file index -1. The identifier of the pair: in the active range when it falls
    // into it; otherwise the one it already has, or counter + 2, which becomes the counter.
    // 0, reported, when the counter has no identifier left.
    InstanceID InstanceIdFor(int32_t fileIndex, LocalIdentifierInFile localIdentifier);
    // The pair of the identifier; false (and (-1, 0)) for an identifier that names none.
    bool Lookup(InstanceID identifier, FileObjectId& result) const;
    // Forgets the identifier's map entry (a range identifier has none).
    void Remove(InstanceID identifier);

    // Reserves counter + 2 to counter + 2 + 2 * highest for the local identifiers 0 to
    // highest of the file, and moves the counter to the range's last identifier. False, with
    // nothing reserved, when the range would pass the largest identifier.
    bool BeginRange(int32_t fileIndex, LocalIdentifierInFile highest);
    // First and last 0, file -1.
    void EndRange();
    bool IsInActiveRange(InstanceID identifier) const
    {
        return m_RangeFileIndex != -1 && identifier >= m_RangeFirst && identifier <= m_RangeLast;
    }
    InstanceID GetRangeFirst() const { return m_RangeFirst; }
    InstanceID GetRangeLast() const { return m_RangeLast; }
    int32_t GetRangeFileIndex() const { return m_RangeFileIndex; }

    // The last identifier handed out.
    InstanceID GetCounter() const { return m_Counter; }
    // The counter becomes floor when it is below it.
    void RaiseCounter(InstanceID floor);
    size_t GetMappedCount() const { return m_ToInstanceID.size(); }

private:
    std::unordered_map<FileObjectId, InstanceID, FileObjectIdHash> m_ToInstanceID;
    std::unordered_map<InstanceID, FileObjectId> m_ToFileObject;
    InstanceID m_Counter;
    InstanceID m_RangeFirst;
    InstanceID m_RangeLast;
    int32_t m_RangeFileIndex;
};
