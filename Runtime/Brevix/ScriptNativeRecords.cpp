#include "Runtime/Brevix/ScriptNativeRecords.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#include "Runtime/Core/Containers/OpenHashMap.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"

namespace
{
// What the table keeps of a live record: how to release it, and the number it was added under.
struct LiveNativeRecordEntry
{
    DestroyNativeRecordFunction destroy;
    uint64_t serial;
};

// Record -> its entry. A flat table: the liveness test sits on hot script paths (a curve is
// looked up on every evaluation), where a chained map's node walk cost more than the
// evaluation itself.
typedef OpenHashMap<void*, LiveNativeRecordEntry> LiveNativeRecordTable;

// Records are allocated objects: neither key below can ever be one.
void* const kFreeRecordKey = nullptr;
void* const kErasedRecordKey = reinterpret_cast<void*>(uintptr_t(1));

bool IsLiveRecordKey(const void* record)
{
    return record != kFreeRecordKey && record != kErasedRecordKey;
}

void PrepareRecordTable(LiveNativeRecordTable& table)
{
    table.set_empty_key(kFreeRecordKey);
    table.set_deleted_key(kErasedRecordKey);
}

std::mutex s_LiveRecordsMutex;
// Made on first use, so handles made before the start-up callbacks run still register.
LiveNativeRecordTable* s_LiveRecords = nullptr;
// Moves on (under the lock) whenever a record leaves the table, before its caller releases it;
// a stamp holding the present value therefore vouches for its record. 0 is no stamp.
std::atomic<uint64_t> s_RecordsTakenEpoch{1};
// The serial of the last record added, under the lock.
uint64_t s_LastRecordSerial = 0;

void CreateLiveRecordTable()
{
}

// Handles that outlive this keep a dangling m_Ptr; nothing runs script code after it.
void DestroyLiveRecords()
{
    LiveNativeRecordTable* records;
    {
        std::lock_guard<std::mutex> lock(s_LiveRecordsMutex);
        records = s_LiveRecords;
        s_LiveRecords = nullptr;
        s_RecordsTakenEpoch.fetch_add(1, std::memory_order_release);
    }
    if (records == nullptr)
        return;
    for (const auto& entry : *records)
        entry.second.destroy(entry.first);
    delete records;
}

const bool s_LiveRecordTableAdded = (AddStartupCallback(CreateLiveRecordTable, DestroyLiveRecords, 0), true);
} // namespace

void AddLiveNativeRecord(void* record, DestroyNativeRecordFunction destroy)
{
    if (!IsLiveRecordKey(record))
        return;
    std::lock_guard<std::mutex> lock(s_LiveRecordsMutex);
    if (s_LiveRecords == nullptr)
    {
        s_LiveRecords = new LiveNativeRecordTable();
        PrepareRecordTable(*s_LiveRecords);
    }
    s_LiveRecords->insert(record, LiveNativeRecordEntry{destroy, ++s_LastRecordSerial});
}

bool TakeLiveNativeRecord(void* record)
{
    if (!IsLiveRecordKey(record))
        return false;
    std::lock_guard<std::mutex> lock(s_LiveRecordsMutex);
    if (s_LiveRecords == nullptr || !s_LiveRecords->erase(record))
        return false;
    s_RecordsTakenEpoch.fetch_add(1, std::memory_order_release);
    return true;
}

bool IsLiveNativeRecord(void* record)
{
    if (!IsLiveRecordKey(record))
        return false;
    std::lock_guard<std::mutex> lock(s_LiveRecordsMutex);
    return s_LiveRecords != nullptr && s_LiveRecords->count(record) != 0;
}

bool IsLiveNativeRecordStamped(void* record, uint64_t& stamp)
{
    if (!IsLiveRecordKey(record))
        return false;
    std::atomic_ref<uint64_t> kept(stamp);
    if (kept.load(std::memory_order_relaxed) == s_RecordsTakenEpoch.load(std::memory_order_acquire))
        return true;
    std::lock_guard<std::mutex> lock(s_LiveRecordsMutex);
    if (s_LiveRecords == nullptr || s_LiveRecords->count(record) == 0)
        return false;
    // The epoch moves only under the lock: this is the one the record was found live at.
    kept.store(s_RecordsTakenEpoch.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return true;
}

bool IsLiveNativeRecordOf(const void* record, DestroyNativeRecordFunction destroy)
{
    if (!IsLiveRecordKey(record))
        return false;
    std::lock_guard<std::mutex> lock(s_LiveRecordsMutex);
    if (s_LiveRecords == nullptr)
        return false;
    const auto found = s_LiveRecords->find(const_cast<void*>(record));
    return found != s_LiveRecords->end() && found->second.destroy == destroy;
}

uint64_t GetLiveNativeRecordSerial(const void* record)
{
    if (!IsLiveRecordKey(record))
        return 0;
    std::lock_guard<std::mutex> lock(s_LiveRecordsMutex);
    if (s_LiveRecords == nullptr)
        return 0;
    const auto found = s_LiveRecords->find(const_cast<void*>(record));
    return found != s_LiveRecords->end() ? found->second.serial : 0;
}
