#include "Runtime/Brevix/ScriptNativeRecords.h"

#include <mutex>
#include <unordered_map>

#include "Runtime/Core/Misc/StartupCallbacks.h"

namespace
{
std::mutex s_LiveRecordsMutex;
// Record -> how to release it. Made on first use, so handles made before the start-up
// callbacks run still register.
std::unordered_map<void*, DestroyNativeRecordFunction>* s_LiveRecords = nullptr;

void CreateLiveRecordTable()
{
}

// Handles that outlive this keep a dangling m_Ptr; nothing runs script code after it.
void DestroyLiveRecords()
{
    std::unordered_map<void*, DestroyNativeRecordFunction>* records;
    {
        std::lock_guard<std::mutex> lock(s_LiveRecordsMutex);
        records = s_LiveRecords;
        s_LiveRecords = nullptr;
    }
    if (records == nullptr)
        return;
    for (const auto& [record, destroy] : *records)
        destroy(record);
    delete records;
}

const bool s_LiveRecordTableAdded = (AddStartupCallback(CreateLiveRecordTable, DestroyLiveRecords, 0), true);
} // namespace

void AddLiveNativeRecord(void* record, DestroyNativeRecordFunction destroy)
{
    std::lock_guard<std::mutex> lock(s_LiveRecordsMutex);
    if (s_LiveRecords == nullptr)
        s_LiveRecords = new std::unordered_map<void*, DestroyNativeRecordFunction>();
    s_LiveRecords->emplace(record, destroy);
}

bool TakeLiveNativeRecord(void* record)
{
    std::lock_guard<std::mutex> lock(s_LiveRecordsMutex);
    return s_LiveRecords != nullptr && s_LiveRecords->erase(record) != 0;
}

bool IsLiveNativeRecord(void* record)
{
    std::lock_guard<std::mutex> lock(s_LiveRecordsMutex);
    return s_LiveRecords != nullptr && s_LiveRecords->count(record) != 0;
}

bool IsLiveNativeRecordOf(const void* record, DestroyNativeRecordFunction destroy)
{
    std::lock_guard<std::mutex> lock(s_LiveRecordsMutex);
    if (s_LiveRecords == nullptr)
        return false;
    const auto found = s_LiveRecords->find(const_cast<void*>(record));
    return found != s_LiveRecords->end() && found->second == destroy;
}
