/*
 * Keeps a size-limited set of downloaded folders on disk and mirrors it in memory as a multiset
 * ordered by last use. GetCachingManager creates the manager and its current cache, whose Init
 * starts a scan thread that turns each folder on disk into an entry or deletes it as expired. The
 * decoder's hooks then ask for a temporary folder and room, and report finished folders through
 * CacheAddEntryFromDisk. Two locks are involved: s_ManagerMutex guards which cache is current, and
 * each cache's mutex guards its entries and bytesUsed. Where both are held, the manager's is taken
 * first.
 */
#include "Runtime/Misc/CachingManager.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/DataFolders.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Core/Utilities/UUID.h"
#include "Runtime/Core/WebFile/FileStream.h"
#include "Runtime/Core/WebFile/FileStreamDiskCache.h"
#include "Runtime/Core/WebFile/SHA1ToHexString.h"

namespace
{
std::string (*s_LibraryFolder)() = nullptr;
std::string (*s_AbsoluteURL)() = nullptr;
uint64_t (*s_Clock)() = nullptr;
CachingManager* s_Manager = nullptr;
Mutex s_ManagerMutex;

// An unreadable file gives an empty list, which both info readers treat as "no record".
std::vector<std::string> ReadLines(const std::string& path)
{
    std::string text;
    if (!ReadFileToString(path, text))
        return {};
    return SplitString(text.data(), text.size(), '\n');
}

bool WriteInfoFile(const std::string& path, const std::string& text)
{
    File file;
    if (!file.Open(path, kWritePermission, kFileFlagSilent))
        return false;
    // The mark is an attribute of an existing file, so it can only be set once Open has created
    // it.
    ExcludeFromBackup(path);
    bool written = file.Write(text.data(), text.size());
    file.Close();
    return written;
}

// The web-file decoder's disk-cache streams reach the current cache through these, on the
// decoder's thread. Each holds the manager's lock while it uses the current cache, so that
// the main thread cannot replace the cache (SetCurrentCache) under it.
std::string HookCreateTempFolder()
{
    // Takes no manager lock: the folder hangs off the cache root and not off the current cache.
    return CacheTempFolder();
}

bool HookReserveSpace(uint64_t bytes)
{
    // The bookkeeping is signed. A size of 2^63 or more would turn negative here and pass the
    // comparison below as if it fitted, so it is refused first.
    if (int64_t(bytes) < 0)
        return false;
    // GetCachingManager locks the same mutex again on this thread, so Mutex has to be recursive.
    // The other hooks that hold this lock rely on that too.
    MutexAutoLock managerLock(s_ManagerMutex);
    Cache& cache = CachingManagerCurrentCache(GetCachingManager());
    {
        MutexAutoLock lock(cache.mutex);
        if (int64_t(bytes) <= cache.maximumBytes - cache.bytesUsed)
            return true;
    }
    // The cache lock has been released by now, so CacheFreeSpace works out the free space again
    // under its own lock. Nothing is set aside for the caller: bytesUsed grows only when the
    // finished folder is added.
    return CacheFreeSpace(cache, int64_t(bytes));
}

bool HookCreateCacheFolder()
{
    MutexAutoLock managerLock(s_ManagerMutex);
    return !CacheFolderPath(CachingManagerCurrentCache(GetCachingManager()).path, true).empty();
}

std::string HookEntryFolder(const std::string& address, int version)
{
    MutexAutoLock managerLock(s_ManagerMutex);
    Cache& cache = CachingManagerCurrentCache(GetCachingManager());
    if (CacheRootFolder().empty())
        return "";
    // Only computes the path; with create false no folder is made on disk.
    return CacheEntryPath(cache, CacheEntryName(cache, address, version), false);
}

void HookAddEntry(const std::string& folder, uint64_t bytes)
{
    MutexAutoLock managerLock(s_ManagerMutex);
    CacheAddEntryFromDisk(CachingManagerCurrentCache(GetCachingManager()), folder, bytes);
}

const WebFileCacheHooks s_WebFileCacheHooks = {HookCreateTempFolder, HookReserveSpace, HookCreateCacheFolder,
                                               CacheWriteEntryInfo,  HookEntryFolder,  HookAddEntry,
                                               ExcludeFromBackup};
// The comma expression exists for its side effect: it installs the hooks during static
// initialisation, and the bool merely gives the call a place to run.
const bool s_WebFileCacheHooksInstalled = (SetWebFileCacheHooks(&s_WebFileCacheHooks), true);
}

// Install this before the first GetCachingManager call. The path is worked out anew on every
// lookup, and the scan thread started by that call reads the pointer without a lock.
void SetCacheLibraryFolderFunction(std::string (*libraryFolder)())
{
    s_LibraryFolder = libraryFolder;
}

void SetCacheAbsoluteURLFunction(std::string (*absoluteURL)())
{
    s_AbsoluteURL = absoluteURL;
}

// The function has to count in seconds, since its result is compared with expirationDelay
// (12960000 s = 150 days).
void SetCacheClock(uint64_t (*now)())
{
    s_Clock = now;
}

void ExcludeFromBackup(const std::string& path)
{
    const char one = 1;
    // File systems without user attributes keep no mark; the file stays as it is.
    setxattr(MakeAbsolutePath(path).c_str(), "user.com.apple.MobileBackup", &one, 1, 0);
}

uint64_t CacheCurrentTime()
{
    if (s_Clock != nullptr)
        return s_Clock();
    return uint64_t(time(nullptr));
}

// ---------------------------------------------------------------------------------------

Cache::Cache()
    : appendAbsoluteURL(true), expiration(2147483647), bytesUsed(0), maximumBytes(0),
      expirationDelay(kCacheExpirationDelay), scanDone(true)
{
}

Cache::~Cache()
{
    // scanDone doubles as the stop request: ScanEntry checks it before each folder. The thread has
    // to end before the members go, because it uses the entries, the mutex and the path.
    scanDone.store(true, std::memory_order_release);
    scanner.WaitForExit(true);
}

void Cache::Init(const std::string& name, bool scan)
{
    path = name;
    // This is the default for a cache without a record; an expiration stored in the folder's
    // "__info" replaces it just below.
    expiration = int64_t(CacheCurrentTime()) + expirationDelay;
    std::string folder = CacheFolderPath(path, false);
    if (!folder.empty())
        CacheReadInfo(folder, &expiration, nullptr);
    if (scan && !folder.empty())
    {
        // Must be false before the thread starts, since ScanEntry takes true as a request to stop
        // and would leave without reading a folder.
        scanDone.store(false, std::memory_order_release);
        {
            MutexAutoLock lock(mutex);
            bytesUsed = 0;
            entries.clear();
        }
        scanner.SetName("CacheScanner");
        scanner.Run(ScanEntry, this);
    }
    else
        scanDone.store(true, std::memory_order_release);
}

void* Cache::ScanEntry(void* argument)
{
    Cache& cache = *static_cast<Cache*>(argument);
    std::set<std::string> names;
    GetDirectoryEntries(CacheFolderPath(cache.path, false), names);
    for (const std::string& folder : names)
    {
        // Stopping ends the loop only; the entries gathered so far still go into the cache's info
        // record below.
        if (cache.scanDone.load(std::memory_order_acquire) || cache.scanner.IsQuitSignaled())
            break;
        // Entries are folders; a symbolic link is not followed into somewhere else.
        struct stat status;
        if (lstat(MakeAbsolutePath(folder).c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            CacheAddEntryFromDisk(cache, folder, FolderSize(folder));
    }
    // CacheWriteInfo takes this mutex again, so the lock has to be recursive. The flag is set
    // last, so whoever sees IsScanDone() true also sees the finished entries.
    MutexAutoLock lock(cache.mutex);
    CacheWriteInfo(cache, false);
    cache.scanDone.store(true, std::memory_order_release);
    return nullptr;
}

CachingManager::CachingManager() : m_Current(nullptr) {}

CachingManager::~CachingManager()
{
    delete m_Current;
}

void CachingManager::SetCurrentCache(const std::string& name, int64_t maximumBytes, bool appendAbsoluteURL)
{
    // A decoder thread may be inside a hook that uses the current cache: they hold this.
    MutexAutoLock managerLock(s_ManagerMutex);
    // Waits for the old cache's scan to end. References and pointers to the old cache are invalid
    // afterwards.
    delete m_Current;
    m_Current = new Cache();
    m_Current->maximumBytes = maximumBytes;
    m_Current->appendAbsoluteURL = appendAbsoluteURL;
    m_Current->Init(name, true);
}

CachingManager& GetCachingManager()
{
    MutexAutoLock lock(s_ManagerMutex);
    if (s_Manager == nullptr)
    {
        s_Manager = new CachingManager();
        // The largest int64_t as maximum means this cache is in practice without a limit.
        // SetCurrentCache locks s_ManagerMutex a second time on this thread.
        s_Manager->SetCurrentCache("Shared", 9223372036854775807LL, false);
        CacheCleanTempFolder();
    }
    return *s_Manager;
}

// The manager must already have a cache: the pointer is null until the first SetCurrentCache,
// which GetCachingManager calls before it hands out a new manager.
Cache& CachingManagerCurrentCache(CachingManager& manager)
{
    return *manager.GetCurrentCache();
}

// A later GetCachingManager builds a new manager and scans again; references obtained before this
// call are dead.
void DestroyCachingManager()
{
    MutexAutoLock lock(s_ManagerMutex);
    delete s_Manager;
    s_Manager = nullptr;
}

// ---------------------------------------------------------------------------------------

std::string CacheRootFolder()
{
    std::string library = s_LibraryFolder != nullptr ? s_LibraryFolder() : GetTemporaryCachePath();
    if (library.empty())
        return "";
    return JoinPath(library, "OrmelCache");
}

std::string CacheFolderPath(const std::string& subPath, bool create)
{
    std::string root = CacheRootFolder();
    // Without a root the sub-path would land in the current folder: refuse instead.
    if (root.empty())
        return "";
    std::string path = JoinPath(root, subPath);
    if (create && !CreateDirectoryRecursive(path))
        return "";
    return path;
}

std::string CacheEntryPath(const Cache& cache, const std::string& name, bool create)
{
    return CacheFolderPath(JoinPath(cache.path, name), create);
}

std::string CacheEntryName(const Cache& cache, const std::string& url, int version)
{
    // Only the last path segment counts, without its query: "a/b/level.bundle?x=1" gives
    // "level.bundle", and version 3 makes it "level.bundle@3" before hashing. Version 0 adds no
    // suffix.
    std::string name = url.substr(url.rfind('/') == std::string::npos ? 0 : url.rfind('/') + 1);
    name = name.substr(0, name.find('?'));
    if (cache.appendAbsoluteURL && s_AbsoluteURL != nullptr)
        name += s_AbsoluteURL();
    if (version != 0)
        name += FormatString("@%d", version);
    return SHA1ToHexString(name.data(), name.size());
}

std::string CacheTempFolder()
{
    uint8_t uuid[16];
    // Without a random name two downloads could share a folder: no folder then.
    if (!GenerateUUID(uuid))
        return "";
    return CacheFolderPath(JoinPath("Temp", UUIDToString(uuid)), true);
}

void CacheCleanTempFolder()
{
    std::string temp = CacheFolderPath("Temp", false);
    if (temp.empty() || !DirectoryExists(temp))
        return;
    std::set<std::string> names;
    GetDirectoryEntries(temp, names);
    for (const std::string& path : names)
    {
        struct stat status;
        std::string lockPath = JoinPath(path, "__lock");
        // A folder is kept only if it has a regular "__lock" file and is in use. A lock file left
        // by a process that has ended does not keep its folder.
        bool hasLock = lstat(MakeAbsolutePath(lockPath).c_str(), &status) == 0 && S_ISREG(status.st_mode);
        if (hasLock && IsFileOrDirectoryInUse(path))
            continue;
        DeleteFileOrDirectory(path);
    }
}

// The record is a negative number, the time of last use, the count of names, then one name per
// line, for example "-1", "1000", "2", "a", "b". A first line of 0 or more is rejected, which
// tells it from the cache's own "__info", whose first line is the expiration.
bool CacheReadEntryInfo(const std::string& folder, uint64_t* lastUsed, std::vector<std::string>* names)
{
    std::vector<std::string> lines = ReadLines(JoinPath(folder, "__info"));
    if (lines.empty() || strtoll(lines[0].c_str(), nullptr, 10) >= 0)
        return false;
    // Set before the later checks, so a record cut off after its second line still yields its time
    // although the result is false. CacheAddEntryFromDisk ignores the result and relies on this.
    if (lines.size() >= 2 && lastUsed != nullptr)
        *lastUsed = uint64_t(int64_t(int32_t(strtoll(lines[1].c_str(), nullptr, 10))));
    if (lines.size() < 3)
        return false;
    if (names == nullptr)
        return true;
    long long count = strtoll(lines[2].c_str(), nullptr, 10);
    size_t present = lines.size() - 3;
    // The list is sized by the lines present, never by the count alone.
    size_t taken = count <= 0 ? 0 : std::min<size_t>(size_t(count), present);
    names->assign(lines.begin() + 3, lines.begin() + 3 + taken);
    for (const std::string& name : *names)
        if (!IsContainedFileNameSafe(name))
            return false;
    if (present == 0)
        return false;
    // A count above the lines present marks a truncated record: count 5 with 2 names fills names
    // with those 2 but answers false.
    return count <= 0 || present >= size_t(count);
}

// Returns the number of bytes written, or 0 when the file could not be opened or written.
size_t CacheWriteEntryInfoAt(const std::string& folder, const std::vector<std::string>& names, uint64_t time)
{
    std::string text = FormatString("-1\n%d\n%d\n", int32_t(time), int(names.size()));
    for (const std::string& name : names)
        text += name + "\n";
    return WriteInfoFile(JoinPath(folder, "__info"), text) ? text.size() : 0;
}

size_t CacheWriteEntryInfo(const std::string& folder, const std::vector<std::string>& names)
{
    return CacheWriteEntryInfoAt(folder, names, CacheCurrentTime());
}

bool CacheReadInfo(const std::string& folder, int64_t* expiration, uint64_t* oldest)
{
    std::vector<std::string> lines = ReadLines(JoinPath(folder, "__info"));
    if (lines.empty())
        return false;
    // Stored even when a later check answers false; Init ignores the result and keeps whatever was
    // read here.
    if (expiration != nullptr)
        *expiration = int32_t(strtoll(lines[0].c_str(), nullptr, 10));
    if (lines.size() < 2)
        return true;
    if (strtoll(lines[1].c_str(), nullptr, 10) <= 0 || lines.size() < 3)
        return false;
    if (oldest != nullptr)
        *oldest = strtoull(lines[2].c_str(), nullptr, 10);
    return true;
}

void CacheWriteInfo(Cache& cache, bool refresh)
{
    // The folder is not created for the record's sake: a cache that has no folder yet gets no info
    // file.
    std::string folder = CacheFolderPath(cache.path, false);
    if (folder.empty() || !DirectoryExists(folder))
        return;
    MutexAutoLock lock(cache.mutex);
    if (refresh)
        cache.expiration = int64_t(CacheCurrentTime()) + cache.expirationDelay;
    // The set is ordered by lastUsed, so its first entry is the oldest.
    uint64_t oldest = cache.entries.empty() ? 0 : cache.entries.begin()->lastUsed;
    WriteInfoFile(JoinPath(folder, "__info"),
                  FormatString("%llu\n%d\n%llu\n", (unsigned long long)cache.expiration, 1, (unsigned long long)oldest));
}

void CacheAddEntryFromDisk(Cache& cache, const std::string& folder, uint64_t bytes)
{
    uint64_t lastUsed = 0;
    CacheReadEntryInfo(folder, &lastUsed, nullptr);
    int64_t now = int64_t(CacheCurrentTime());
    // With a last use of 1000 the folder survives at time 12961000 and is deleted from 12961001
    // on. A time of 0, meaning no readable record, never expires here, but it sorts first and so
    // is the first to go when space is needed.
    if (int64_t(lastUsed) >= 1 && int64_t(lastUsed) < now - cache.expirationDelay)
    {
        DeleteFileOrDirectory(folder);
        return;
    }
    CacheEntry entry;
    entry.path = folder;
    entry.bytes = bytes;
    entry.lastUsed = lastUsed;
    std::string last = GetLastPathComponent(folder);
    size_t at = last.rfind('@');
    entry.version = at == std::string::npos ? 0 : StringToInt(last.c_str() + at + 1);
    // Locked only now, so that reading the record and deleting an expired folder do not hold up
    // other users of the cache.
    MutexAutoLock lock(cache.mutex);
    // A download that replaced an entry folder replaces its record too, so its bytes are
    // not counted twice.
    for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it)
    {
        if (it->path == folder)
        {
            cache.bytesUsed -= int64_t(it->bytes);
            cache.entries.erase(it);
            break;
        }
    }
    cache.bytesUsed += int64_t(bytes);
    cache.entries.insert(entry);
}

bool CacheFreeSpace(Cache& cache, int64_t wanted)
{
    MutexAutoLock lock(cache.mutex);
    // Goes from the oldest entry and stops as soon as enough is free. With a maximum of 100, 90
    // used and 30 wanted, dropping entries of 15 and 10 leaves 65 used and 35 free.
    for (auto it = cache.entries.begin(); it != cache.entries.end() && cache.maximumBytes - cache.bytesUsed < wanted;)
    {
        // A folder that has already vanished counts as freed, which corrects bytesUsed. One that
        // is in use or cannot be deleted keeps its record, and the walk moves on to the next.
        bool gone = !DirectoryExists(it->path) ||
                    (!IsFileOrDirectoryInUse(it->path) && DeleteFileOrDirectory(it->path));
        if (gone)
        {
            cache.bytesUsed -= int64_t(it->bytes);
            it = cache.entries.erase(it);
        }
        else
            ++it;
    }
    // False can follow even after entries were deleted, when those left are in use or the request
    // exceeds the maximum.
    return cache.maximumBytes - cache.bytesUsed >= wanted;
}

void CacheTouchEntry(Cache& cache, const std::string& folder, uint64_t time)
{
    MutexAutoLock lock(cache.mutex);
    for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it)
    {
        if (it->path != folder)
            continue;
        // Elements of a multiset are const because their order depends on them, so a new time
        // means copy, erase and insert again. Only the record in memory changes; the "__info" file
        // is not written here.
        CacheEntry entry = *it;
        cache.entries.erase(it);
        entry.lastUsed = time;
        cache.entries.insert(entry);
        return;
    }
}

uint32_t FolderSize(const std::string& path)
{
    uint32_t total = 0;
    std::set<std::string> names;
    GetDirectoryEntries(path, names);
    for (const std::string& name : names)
    {
        struct stat status;
        // lstat describes a link itself, so symbolic links are neither counted nor followed, and a
        // link back to a parent folder cannot cause endless recursion. An entry that vanishes
        // meanwhile is skipped.
        if (lstat(MakeAbsolutePath(name).c_str(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode))
            total += FolderSize(name);
        else if (S_ISREG(status.st_mode))
            total += uint32_t(status.st_size);
    }
    return total;
}

bool MoveFileOrDirectory(const std::string& from, const std::string& to)
{
    return RenameFile(MakeAbsolutePath(from), MakeAbsolutePath(to));
}
