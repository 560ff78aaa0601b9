#pragma once
// The download cache: downloaded asset bundles (and other generated data) kept on disk in
// entry folders under the application's Library folder, each with an "__info" record of
// its last use and its files. Entries unused for 150 days are deleted by the start-up
// scan; space is freed on request from the least recently used entries nobody has open.
// Downloads in progress live in a temporary area (root/Temp/UUID, guarded by "__lock")
// until they move into the cache.

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"

struct CacheEntry
{
    std::string path;
    uint64_t bytes = 0;
    int32_t version = 0;
    uint64_t lastUsed = 0;
};

struct CacheEntryLastUsedOrder
{
    bool operator()(const CacheEntry& a, const CacheEntry& b) const { return a.lastUsed < b.lastUsed; }
};

const int32_t kCacheExpirationDelay = 12960000;

class Cache
{
public:
    Cache();
    // Stops the scan first.
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    void Init(const std::string& name, bool scan);
    bool IsScanDone() const { return scanDone.load(std::memory_order_acquire); }
    // Waits for the start-up scan to end.
    void WaitForScan() { scanner.WaitForExit(false); }

    bool appendAbsoluteURL;
    std::string path;
    int64_t expiration;
    int64_t bytesUsed;
    int64_t maximumBytes;
    int32_t expirationDelay;
    Thread scanner;
    Mutex mutex;
    std::atomic<bool> scanDone;
    // Least recently used first; equal times keep their order of insertion.
    std::multiset<CacheEntry, CacheEntryLastUsedOrder> entries;

private:
    static void* ScanEntry(void* cache);
};

class CachingManager
{
public:
    CachingManager();
    ~CachingManager();
    void SetCurrentCache(const std::string& name, int64_t maximumBytes, bool appendAbsoluteURL);
    Cache* GetCurrentCache() const { return m_Current; }

private:
    Cache* m_Current;
};

// Created on first use with the "Shared" cache, after which dead temporary folders go.
CachingManager& GetCachingManager();
Cache& CachingManagerCurrentCache(CachingManager& manager);
// Ends the manager and its scan (process end, tests).
void DestroyCachingManager();

// The Library folder joined with "OrmelCache"; empty when the platform gives no Library
// folder, in which case the cache does nothing rather than work in the current folder.
std::string CacheRootFolder();
std::string CacheFolderPath(const std::string& subPath, bool create);
std::string CacheEntryPath(const Cache& cache, const std::string& name, bool create);
std::string CacheEntryName(const Cache& cache, const std::string& url, int version);
std::string CacheTempFolder();
void CacheCleanTempFolder();
// Names that would leave the entry folder make the record invalid.
bool CacheReadEntryInfo(const std::string& folder, uint64_t* lastUsed, std::vector<std::string>* names);
size_t CacheWriteEntryInfoAt(const std::string& folder, const std::vector<std::string>& names, uint64_t time);
size_t CacheWriteEntryInfo(const std::string& folder, const std::vector<std::string>& names);
bool CacheReadInfo(const std::string& folder, int64_t* expiration, uint64_t* oldest);
void CacheWriteInfo(Cache& cache, bool refresh);
void CacheAddEntryFromDisk(Cache& cache, const std::string& folder, uint64_t bytes);
bool CacheFreeSpace(Cache& cache, int64_t wanted);
void CacheTouchEntry(Cache& cache, const std::string& folder, uint64_t time);
uint32_t FolderSize(const std::string& path);
bool MoveFileOrDirectory(const std::string& from, const std::string& to);
uint64_t CacheCurrentTime();

// Platform services the cache stands on. Null restores the default: the user's cache
// folder as Library folder, no absolute URL, the system clock.
void SetCacheLibraryFolderFunction(std::string (*libraryFolder)());
void SetCacheAbsoluteURLFunction(std::string (*absoluteURL)());
void SetCacheClock(uint64_t (*now)());
// The platform's do-not-back-up mark ("com.apple.MobileBackup", one byte 1), as an
// extended attribute where the file system keeps them.
void ExcludeFromBackup(const std::string& path);
