/*
 * Opens serialized files on demand, reads their objects and hands them over to the main thread. A
 * path becomes a file index, and the remapper ties file index and local identifier to an instance
 * identifier. Threaded loads put objects in a pending list; integration then registers them and
 * runs AfterLoad, singly within a time budget or together through a queue. m_Lock guards files,
 * remapper and the stack of files being read, and one thread may take it repeatedly;
 * m_IntegrationLock guards the pending list, its index and the loading set. Where both are needed,
 * m_Lock comes first.
 */
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Scene/ObjectActivationQueue.h"
#include "Runtime/Core/Transfer/ResourceImage.h"
#include "Runtime/Core/Transfer/TransferOptions.h"

namespace
{
// Goes up when a manager is created, a path remap is added or removed, or a file is unloaded by
// path. Atomic, because GetPathsGeneration reads it without the main lock.
std::atomic<uint32_t> s_PathsGeneration{0};
PersistentManager* s_PersistentManager = nullptr;

const InstanceID kStoredIdentifierFloor = 10000;
const double kDrainPollSeconds = 0.1;
const char* const kBuiltinResourcesPaths[] = {"library/ormel default resources", "library/ormel_web_old",
                                              "library/ormel editor resources"};

// A reference path read from a file may name any file of the data folder, and nothing
// outside it: no ".." component, and an absolute path only below the base folder.
bool IsConfinedToDataFolder(const std::string& path)
{
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        // Whole components are compared: "a/../b" is refused, while "a..b/c" passes.
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    if (path.empty() || path[0] != '/')
        return true;
    std::string base = GetBaseFolderPath();
    // Trailing slashes go, so that the character just after the base is the separator tested
    // below.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    // With the base "/data", "/data/a" passes and "/database/a" does not. An empty base, or "/"
    // alone, admits no absolute path.
    return !base.empty() && base != "/" && path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
           path[base.size()] == '/';
}

// The object base reaches the manager through these.
void HookForgetObject(InstanceID identifier, bool markDestroyed)
{
    if (s_PersistentManager != nullptr)
        s_PersistentManager->ForgetObject(identifier, markDestroyed);
}

Object* HookLoadAndActivate(InstanceID identifier)
{
    return s_PersistentManager != nullptr ? s_PersistentManager->LoadAndActivateObject(identifier) : nullptr;
}

Object* HookLoadThreaded(InstanceID identifier)
{
    return s_PersistentManager != nullptr ? s_PersistentManager->LoadObject(identifier) : nullptr;
}

bool HookIsLoadable(InstanceID identifier)
{
    return s_PersistentManager != nullptr && s_PersistentManager->IsObjectLoadable(identifier);
}

// Without a manager the outputs stay as the caller set them; PPtrTransferWrite starts both at 0,
// which stands for no object.
void HookToLocalReference(InstanceID identifier, int32_t* fileIdentifier, LocalIdentifierInFile* localIdentifier)
{
    if (s_PersistentManager != nullptr)
        s_PersistentManager->InstanceIdToLocalReference(identifier, fileIdentifier, localIdentifier);
}

InstanceID HookToInstanceID(int32_t fileIdentifier, LocalIdentifierInFile localIdentifier)
{
    return s_PersistentManager != nullptr ? s_PersistentManager->LocalReferenceToInstanceId(fileIdentifier, localIdentifier)
                                          : 0;
}

const PersistentManagerHooks kHooks = {HookForgetObject, HookLoadAndActivate, HookLoadThreaded,
                                       HookIsLoadable,   HookToLocalReference, HookToInstanceID};
}

void PersistentManager::MakeProcessWide()
{
    // The pointer is set before the hooks go in, and LeaveProcessWide takes the hooks out before
    // it clears the pointer, so installed hooks have a manager to reach.
    s_PersistentManager = this;
    SetPersistentManagerHooks(&kHooks);
}

void PersistentManager::LeaveProcessWide()
{
    // PathNamePersistentManager's destructor calls this and the base destructor calls it again:
    // the second call ends here. A manager that is not the process-wide one also leaves the
    // other's hooks alone.
    if (s_PersistentManager != this)
        return;
    SetPersistentManagerHooks(nullptr);
    s_PersistentManager = nullptr;
}

// ---- Process-wide manager ------------------------------------------------------------------------

PersistentManager* GetPersistentManagerPtr()
{
    return s_PersistentManager;
}

PersistentManager& GetPersistentManager()
{
    // A manager must exist; callers that cannot be sure use GetPersistentManagerPtr and test for
    // null.
    return *s_PersistentManager;
}

void DestroyPersistentManager()
{
    delete s_PersistentManager;
    s_PersistentManager = nullptr;
}

bool IsBuiltinResourcesPath(const std::string& path)
{
    for (const char* builtin : kBuiltinResourcesPaths)
        if (StrICmp(path.c_str(), builtin) == 0)
            return true;
    return false;
}

void LoadingProgress::ItemProcessed()
{
    // Capped, so extra items cannot push the progress past its weight. With 4 items and weight 0.5
    // the first item gives 0.125 and the fourth 0.5; with no items at all the progress is 1.
    processedItems = std::min(processedItems + 1.0f, totalItems);
    if (progress != nullptr)
        *progress = totalItems != 0.0f ? processedItems * weight / totalItems : 1.0f;
}

// Puts a file on top of the stack of files being read for the lifetime of a scope.
class PersistentManager::ActiveFileScope
{
public:
    // References are resolved against the file on top. When reading one object leads to loading
    // another from a different file, the inner scope puts that file on top, and its end gives the
    // outer read its own file back.
    ActiveFileScope(std::vector<int32_t>& stack, int32_t fileIndex) : m_Stack(stack) { m_Stack.push_back(fileIndex); }
    ~ActiveFileScope() { m_Stack.pop_back(); }
    ActiveFileScope(const ActiveFileScope&) = delete;
    ActiveFileScope& operator=(const ActiveFileScope&) = delete;

private:
    std::vector<int32_t>& m_Stack;
};

// ---- Creation ------------------------------------------------------------------------------------

PersistentManager::PersistentManager(int cacheBlockCount) : m_CacheBlockCount(cacheBlockCount), m_IntegrationAllowed(false)
{
    // Identifiers and remaps start afresh.
    ++s_PathsGeneration;
}

PersistentManager::~PersistentManager()
{
    // Needed here too for a process-wide manager whose derived class did not leave already; it
    // must come before the files and pending objects go.
    LeaveProcessWide();
    MutexAutoLock lock(m_Lock);
    for (FileEntry& entry : m_Files)
        CloseFile(entry);
    // Pending objects were never entered in the instance-identifier map.
    MutexAutoLock integration(m_IntegrationLock);
    // The pending list still owns these objects, so they are freed here. An entry without an
    // object stands for a read that produced none.
    for (PendingActivation& entry : m_Pending)
        if (entry.object != nullptr)
            Object::DestructAndFree(entry.object);
    m_Pending.clear();
    m_PendingIndex.clear();
}

// The caller holds the main lock and adds exactly one entry for each new path index.
void PersistentManager::AddFileIndexEntry()
{
    m_Files.emplace_back();
}

PersistentManager::FileEntry* PersistentManager::EntryForIndex(int32_t fileIndex)
{
    // The index -1, which IndexForPath gives for an unknown path, ends up as null here, so callers
    // need only one test.
    return fileIndex >= 0 && (size_t)fileIndex < m_Files.size() ? &m_Files[(size_t)fileIndex] : nullptr;
}

// The entry and the remapper's identifiers stay: a later open uses the same index, and mapped
// objects keep their instance identifiers. The two reference maps go because they number the
// entries of this file's own table.
void PersistentManager::CloseFile(FileEntry& entry)
{
    entry.file.reset();
    entry.globalToFileIdentifier.clear();
    entry.fileIdentifierToGlobal.clear();
}

// ---- Files and paths -------------------------------------------------------------------------------

void PersistentManager::SetPathRemap(const std::string& path, const std::string& replacement)
{
    MutexAutoLock lock(m_Lock);
    std::string key = ToLowerAscii(path);
    // The remaps are kept sorted by lower-case path, which both this search and the one in
    // ResolvePath rely on; the insertion below uses the found position to keep that order.
    auto found = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), key,
                                  [](const std::pair<std::string, std::string>& remap, const std::string& k) { return remap.first < k; });
    bool present = found != m_PathRemaps.end() && found->first == key;
    if (replacement.empty())
    {
        if (present)
        {
            m_PathRemaps.erase(found);
            ++s_PathsGeneration;
        }
    }
    else if (!present)
    {
        // Only a path without a remap gets here; one already remapped keeps its replacement until
        // an empty replacement removes it.
        m_PathRemaps.insert(found, {key, replacement});
        ++s_PathsGeneration;
    }
}

uint32_t PersistentManager::GetPathsGeneration()
{
    // Relaxed order is enough for a bare change count; it does not make any other data visible to
    // the reading thread.
    return s_PathsGeneration.load(std::memory_order_relaxed);
}

std::string PersistentManager::ResolvePath(const std::string& path)
{
    MutexAutoLock lock(m_Lock);
    std::string key = ToLowerAscii(path);
    auto found = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), key,
                                  [](const std::pair<std::string, std::string>& remap, const std::string& k) { return remap.first < k; });
    // A replacement is used exactly as given: it is neither made absolute nor looked up again
    // among the remaps.
    if (found != m_PathRemaps.end() && found->first == key)
        return found->second;
    return MakeAbsolutePath(path);
}

// Answers the open file, or opens it now. Null for an unknown index, an empty path, a file that
// does not exist or one that cannot be opened; nothing is remembered about a failure, so the next
// call tries again.
SerializedFile* PersistentManager::OpenSerializedFile(int32_t fileIndex)
{
    MutexAutoLock lock(m_Lock);
    FileEntry* entry = EntryForIndex(fileIndex);
    if (entry == nullptr)
        return nullptr;
    if (entry->file != nullptr)
        return entry->file.get();

    std::string path = PathForIndex(fileIndex);
    if (path.empty())
        return nullptr;
    std::string resolved = ResolvePath(path);
    if (!RegularFileExists(resolved))
        return nullptr;
    // The test uses the path as it was named, before remapping, so built-in resources keep their
    // option when a remap sends them elsewhere.
    uint32_t options = IsBuiltinResourcesPath(path) ? (uint32_t)kTransferBuiltinResources : 0u;

    ResourceImage* images[kResourceImageGroupCount] = {nullptr, nullptr, nullptr};
    for (int group = 0; group < kResourceImageGroupCount; ++group)
    {
        // The companion images lie beside the resolved file, not the named one: for "/d/level" the
        // name is "/d/level." plus the group's extension. An absent image leaves its slot null.
        std::string imagePath = resolved + "." + kResourceImageExtensions[group];
        if (RegularFileExists(imagePath))
            images[group] = new ResourceImage(imagePath, group == kResourceImageStreamed);
    }
    std::unique_ptr<SerializedFile> file(new SerializedFile());
    if (!file->OpenFromFile(resolved, images, kSerializedFileCacheBlockSize, m_CacheBlockCount, options, 0))
        return nullptr;
    // Stored only once the open has succeeded, and before the references are mapped, because
    // MapExternalReferences takes the file from the entry.
    entry->file = std::move(file);
    MapExternalReferences(fileIndex);
    return entry->file.get();
}

// Builds both directions between the file's own numbering and global file indices. Number 0 is the
// file itself and n is entry n - 1 of its table, so a table of two references gives the numbers 0,
// 1 and 2. The file must already be open in its entry.
void PersistentManager::MapExternalReferences(int32_t fileIndex)
{
    SerializedFile& file = *m_Files[(size_t)fileIndex].file;
    int count = file.GetExternalReferenceCount();
    for (int n = 1; n <= count; ++n)
    {
        const std::string& path = file.GetExternalReference(n - 1).pathName;
        if (!IsConfinedToDataFolder(path))
        {
            ErrorString(FormatString("The file '%s' refers to '%s', which lies outside the data folder: references "
                                     "to its objects read as no object",
                                     PathForIndex(fileIndex).c_str(), path.c_str())
                            .c_str());
            // The number n stays without a mapping, so LocalReferenceToInstanceId answers 0 for
            // it, and the later entries keep their own numbers.
            continue;
        }
        int32_t global = IndexForPathName(EngineString(path.data(), path.size()), true);
        // The deque keeps the entry in place while indices are added.
        FileEntry& entry = m_Files[(size_t)fileIndex];
        entry.globalToFileIdentifier[global] = n;
        entry.fileIdentifierToGlobal[n] = global;
    }
    FileEntry& entry = m_Files[(size_t)fileIndex];
    // Written after the loop, so that a file listing itself in its table is still written as 0,
    // while its number n goes on reading as the same file.
    entry.globalToFileIdentifier[fileIndex] = 0;
    entry.fileIdentifierToGlobal[0] = fileIndex;
}

SerializedFile* PersistentManager::SerializedFileForPath(const std::string& path)
{
    MutexAutoLock lock(m_Lock);
    // The path gets an index even when no file can be opened for it.
    return OpenSerializedFile(IndexForPath(path, true));
}

bool PersistentManager::IsFileOpen(const std::string& path)
{
    MutexAutoLock lock(m_Lock);
    // Asking must not give the path an index: without create an unknown path is -1 and finds no
    // entry.
    FileEntry* entry = EntryForIndex(IndexForPath(path, false));
    return entry != nullptr && entry->file != nullptr;
}

bool PersistentManager::LoadFileFromMemory(const std::string& path, const uint8_t* const* blocks, size_t size,
                                           uint32_t startOffset)
{
    MutexAutoLock lock(m_Lock);
    // Memory files come from downloads: one named like the built-in resources would take
    // their place for every later lookup and skip the engine-version check.
    if (IsBuiltinResourcesPath(path))
    {
        ErrorString(FormatString("A file loaded from memory cannot take the built-in resources path '%s'", path.c_str()).c_str());
        return false;
    }
    int32_t fileIndex = IndexForPath(path, true);
    FileEntry* entry = EntryForIndex(fileIndex);
    if (entry == nullptr)
        return false;
    std::unique_ptr<SerializedFile> file(new SerializedFile());
    // The new file is opened completely before the old one is closed, so bytes that cannot be
    // opened leave an earlier file of this path in place.
    if (!file->OpenFromMemoryBlocks(blocks, size, startOffset, kTransferReadFromSerializedFile))
        return false;
    CloseFile(*entry);
    entry->file = std::move(file);
    // CloseFile has emptied the maps, which belonged to the earlier file's table; they are filled
    // again from the new one.
    MapExternalReferences(fileIndex);
    MutexAutoLock memoryFiles(m_MemoryFilesLock);
    m_MemoryFiles.insert(ToLowerAscii(path));
    return true;
}

bool PersistentManager::IsLoadedFromMemory(const std::string& path)
{
    // The set has a lock of its own, so this question does not wait for a load that holds the main
    // lock for a whole file.
    MutexAutoLock memoryFiles(m_MemoryFilesLock);
    return m_MemoryFiles.count(ToLowerAscii(path)) != 0;
}

void PersistentManager::UnloadSerializedFile(const std::string& path)
{
    MutexAutoLock lock(m_Lock);
    FileEntry* entry = EntryForIndex(IndexForPath(path, false));
    if (entry == nullptr || entry->file == nullptr)
        return;
    CloseFile(*entry);
    // Raised only when a file was really closed; an unknown path or a closed file has returned
    // above.
    ++s_PathsGeneration;
    MutexAutoLock memoryFiles(m_MemoryFilesLock);
    m_MemoryFiles.erase(ToLowerAscii(path));
}

void PersistentManager::UnloadUnusedSerializedFiles()
{
    MutexAutoLock lock(m_Lock);
    int closed = 0;
    int open = 0;
    for (FileEntry& entry : m_Files)
    {
        if (entry.file == nullptr)
            continue;
        // A memory file has to stay, because OpenSerializedFile can reopen only from disk. Files
        // from disk close here and come back by themselves at the next load from them.
        if (entry.file->IsFromMemory())
        {
            ++open;
            continue;
        }
        CloseFile(entry);
        ++closed;
    }
    PrintConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n",
                 closed, open, 0);
}

// ---- Identifiers -----------------------------------------------------------------------------------

InstanceID PersistentManager::InstanceIdForFileAndLocalId(const std::string& path, LocalIdentifierInFile localIdentifier)
{
    MutexAutoLock lock(m_Lock);
    // Names the object without opening the file or checking that it holds such an object.
    return m_Remapper.InstanceIdFor(IndexForPath(path, true), localIdentifier);
}

// Turns a reference as stored in the file being read into an instance identifier. If file index 4
// is on top of the stack and its number 2 stands for file index 7, then (2, 30) names object 30 of
// file 7 and (0, 30) names object 30 of file 4.
InstanceID PersistentManager::LocalReferenceToInstanceId(int32_t fileIdentifier, LocalIdentifierInFile localIdentifier)
{
    if (localIdentifier == 0)
        return 0;
    MutexAutoLock lock(m_Lock);
    // File numbers mean something only relative to a file being read; outside a read the reference
    // is no object.
    if (m_ActiveFiles.empty())
        return 0;
    int32_t current = m_ActiveFiles.back();
    int32_t global = current;
    if (fileIdentifier != 0)
    {
        FileEntry* entry = EntryForIndex(current);
        if (entry == nullptr)
            return 0;
        auto found = entry->fileIdentifierToGlobal.find(fileIdentifier);
        // No mapping exists for a number beyond the table or for a reference refused when the file
        // was opened.
        if (found == entry->fileIdentifierToGlobal.end())
            return 0;
        global = found->second;
    }
    return m_Remapper.InstanceIdFor(global, localIdentifier);
}

// The opposite of LocalReferenceToInstanceId, relative to the file on top of the stack. Both
// outputs start at 0, so each early return leaves a reference to no object.
void PersistentManager::InstanceIdToLocalReference(InstanceID identifier, int32_t* fileIdentifier,
                                                   LocalIdentifierInFile* localIdentifier)
{
    *fileIdentifier = 0;
    *localIdentifier = 0;
    if (identifier == 0)
        return;
    MutexAutoLock lock(m_Lock);
    FileObjectId where;
    if (m_ActiveFiles.empty() || !m_Remapper.Lookup(identifier, where))
        return;
    FileEntry* entry = EntryForIndex(m_ActiveFiles.back());
    if (entry == nullptr || entry->file == nullptr)
        return;
    auto found = entry->globalToFileIdentifier.find(where.fileIndex);
    int32_t fileIdentifierOfTarget;
    if (found != entry->globalToFileIdentifier.end())
        fileIdentifierOfTarget = found->second;
    else
    {
        // The new entry goes to the end of the table, so the count afterwards is its number
        // counted from 1: after three entries it is 4. Both maps learn it, and the next reference
        // to the same file reuses it.
        entry->file->AddExternalReference(ExternalReferenceForIndex(where.fileIndex));
        fileIdentifierOfTarget = entry->file->GetExternalReferenceCount();
        entry->globalToFileIdentifier[where.fileIndex] = fileIdentifierOfTarget;
        entry->fileIdentifierToGlobal[fileIdentifierOfTarget] = where.fileIndex;
    }
    *fileIdentifier = fileIdentifierOfTarget;
    *localIdentifier = where.localIdentifier;
}

void PersistentManager::RaiseIdentifierFloors()
{
    {
        MutexAutoLock lock(m_Lock);
        // From a lower counter the next stored object gets 10002; a counter already past the floor
        // stays as it is.
        m_Remapper.RaiseCounter(kStoredIdentifierFloor);
    }
    ResetRuntimeInstanceIDCounter();
}

// The caller holds the main lock, since the answer is a plain pointer that closing the file would
// invalidate. An identifier without a stored object sets the pair to (-1, 0); when only the open
// fails, the pair is still filled in.
SerializedFile* PersistentManager::FileOfIdentifier(InstanceID identifier, FileObjectId& where)
{
    if (!m_Remapper.Lookup(identifier, where))
        return nullptr;
    return OpenSerializedFile(where.fileIndex);
}

bool PersistentManager::IsObjectLoadable(InstanceID identifier)
{
    MutexAutoLock lock(m_Lock);
    // Asked before the lookup, so an object on its way needs neither its file nor its class
    // examined.
    if (IsPendingOrLoading(identifier))
        return true;
    FileObjectId where;
    SerializedFile* file = FileOfIdentifier(identifier, where);
    if (file == nullptr || !file->IsObjectAvailable(where.localIdentifier))
        return false;
    // The object's class must be registered and concrete, since no object can be created from an
    // abstract one. Getting this far may have opened the file.
    const ClassRegistryRecord* record = FindClassRecord(file->ClassIdOfObject(where.localIdentifier));
    return record != nullptr && !record->isAbstract;
}

void PersistentManager::ForgetObject(InstanceID identifier, bool markDestroyed)
{
    Object* object = FindObjectByInstanceIDLocked(identifier);
    // An object that is not persistent is left alone, its map entry included. When no object is
    // loaded the work goes on, so a stored object can be forgotten without loading it.
    if (object != nullptr && !object->IsPersistent())
        return;
    {
        MutexAutoLock lock(m_Lock);
        FileObjectId where;
        if (m_Remapper.Lookup(identifier, where))
        {
            FileEntry* entry = EntryForIndex(where.fileIndex);
            if (markDestroyed && entry != nullptr && entry->file != nullptr)
                entry->file->MarkObjectDestroyed(where.localIdentifier);
            // The pair is free from here on: asking for it again gives a new identifier, not this
            // one.
            m_Remapper.Remove(identifier);
        }
    }
    if (object != nullptr)
        object->SetPersistent(false);
}

// ---- Reading -----------------------------------------------------------------------------------------

Object* PersistentManager::ReadObjectFromFile(SerializedFile& file, const FileObjectId& where, InstanceID identifier,
                                              ObjectCreationMode mode, bool persistent, Object* existing)
{
    ActiveFileScope scope(m_ActiveFiles, where.fileIndex);
    // A given object is filled in place; with null the file creates one and the read hands it back
    // through the pointer.
    Object* object = existing;
    // A read that stopped short keeps the object as read; the file has reported it.
    file.ReadObject(where.localIdentifier, identifier, mode, persistent, &object);
    return object;
}

// The object is ready to use on return: created, registered and through AfterLoad. Threaded loads
// hold the main lock until they end, so this call waits for one under way and then finds its
// objects pending.
Object* PersistentManager::LoadAndActivateObject(InstanceID identifier)
{
    MutexAutoLock lock(m_Lock);
    Object* object = nullptr;
    // A pending entry, complete or not, is the one object of its identifier: reading the
    // file again would make a second.
    if (TakePendingObject(identifier, &object))
        return object;
    FileObjectId where;
    SerializedFile* file = FileOfIdentifier(identifier, where);
    if (file == nullptr)
        return nullptr;
    object = ReadObjectFromFile(*file, where, identifier, kCreateObjectDefault, true);
    if (object != nullptr)
        object->AfterLoad(kAfterLoadFromDisk);
    return object;
}

// Unlike LoadAndActivateObject, this leaves the object in the pending list: it can be referred to
// at once, but its AfterLoad waits for integration. The pending list is asked before the loaded
// objects, because an object moves from the first to the second; the other order could miss one
// that moves in between.
Object* PersistentManager::LoadObject(InstanceID identifier)
{
    MutexAutoLock lock(m_Lock);
    PendingList::iterator entry;
    {
        MutexAutoLock integration(m_IntegrationLock);
        auto found = m_PendingIndex.find(identifier);
        // While its read is under way (a reference back to an object being read, as two
        // behaviours naming each other make) the answer is the object under way, never a
        // second read.
        if (found != m_PendingIndex.end())
            return found->second->object;
    }
    // The main thread may have loaded it since the caller looked: a second read would make
    // a second object of the identifier.
    if (Object* loaded = FindObjectByInstanceIDLocked(identifier))
        return loaded;
    FileObjectId where;
    SerializedFile* file = FileOfIdentifier(identifier, where);
    if (file == nullptr)
        return nullptr;
    {
        MutexAutoLock integration(m_IntegrationLock);
        entry = AddPendingEntryLocked(identifier);
        // The pending entry may be integrated and gone while a batch load is still running. The
        // loading set still knows the identifier then, so the batch does not read the object
        // again; ClearLoadingSet empties it at the batch's end.
        m_Loading.insert(identifier);
    }
    // An object of the active range is read as not persistent; any other as persistent.
    return ReadIntoPendingEntry(*file, where, identifier, !m_Remapper.IsInActiveRange(identifier), entry);
}

void PersistentManager::ReadPendingObject(SerializedFile& file, const FileObjectId& where, InstanceID identifier,
                                          bool persistent)
{
    PendingList::iterator entry;
    {
        MutexAutoLock integration(m_IntegrationLock);
        // Entered before the read begins, so a reference back to this object finds the entry
        // instead of starting a second read.
        entry = AddPendingEntryLocked(identifier);
    }
    ReadIntoPendingEntry(file, where, identifier, persistent, entry);
}

Object* PersistentManager::ReadIntoPendingEntry(SerializedFile& file, const FileObjectId& where, InstanceID identifier,
                                                bool persistent, PendingList::iterator entry)
{
    // The entry holds the object from before its fields are read: a script field resolves its
    // reference while it is read, and a behaviour that names one whose read led here must find
    // that object, not null. No other thread sees it early: they wait on the main lock.
    Object* object = file.ProduceObject(where.localIdentifier, identifier, kCreateObjectFromNonMainThread);
    if (object != nullptr)
    {
        {
            MutexAutoLock integration(m_IntegrationLock);
            entry->object = object;
        }
        ReadObjectFromFile(file, where, identifier, kCreateObjectFromNonMainThread, persistent, object);
        // Runs before the entry is marked completed, so integration cannot run AfterLoad on the
        // object ahead of it.
        object->AfterLoadThreaded();
    }
    // Done for a failed read too: an entry never completed would stop IntegrateWithinBudget at its
    // place in the list.
    CompletePendingEntry(entry, object);
    return object;
}

void PersistentManager::LoadObjectListThreaded(const InstanceID* identifiers, int count, LoadingProgress* progress)
{
    if (count <= 0)
        return;
    MutexAutoLock lock(m_Lock);
    // A copy, because DropLoadedOrPending overwrites identifiers with 0 and the caller's list is
    // const.
    std::vector<InstanceID> list(identifiers, identifiers + count);
    DropLoadedOrPending(list.data(), list.size());
    for (InstanceID identifier : list)
    {
        bool skipped;
        {
            MutexAutoLock integration(m_IntegrationLock);
            // Asked again for each identifier: reading an earlier object may have loaded this one
            // through a reference.
            skipped = IsSkippedByBatchLoadLocked(identifier);
        }
        FileObjectId where;
        SerializedFile* file = skipped ? nullptr : FileOfIdentifier(identifier, where);
        if (file != nullptr)
            ReadPendingObject(*file, where, identifier, true);
        // Skipped and failed identifiers count as well, so the progress still reaches its end.
        if (progress != nullptr)
            progress->ItemProcessed();
    }
    ClearLoadingSet();
}

// Reads the listed objects of one file, or all loadable ones when count is -1, into the pending
// list. Answers 1 when the file cannot be opened and 0 otherwise, even if single objects could not
// be read.
int PersistentManager::LoadWholeFileThreaded(const std::string& path, const LocalIdentifierInFile* localIdentifiers,
                                             InstanceID* instanceIdentifiers, int count, bool preallocate,
                                             LoadingProgress* progress)
{
    MutexAutoLock lock(m_Lock);
    int32_t fileIndex = IndexForPath(path, true);
    SerializedFile* file = fileIndex >= 0 ? OpenSerializedFile(fileIndex) : nullptr;
    if (file == nullptr)
        return 1;

    dynamic_array<LocalIdentifierInFile> listed(kMemSerialization);
    if (count == -1)
    {
        file->ListLoadableObjectIds(listed);
        // From here on the list points into the local array, which therefore lives to the end of
        // the method.
        localIdentifiers = listed.data();
        count = (int)listed.size();
        if (progress != nullptr)
            progress->totalItems += (float)count;
    }
    if (count < 0)
        count = 0;

    bool ranged = false;
    if (preallocate)
    {
        LocalIdentifierInFile highest = 0;
        for (int i = 0; i < count; ++i)
            highest = std::max(highest, localIdentifiers[i]);
        // The range is sized by the highest local identifier, not by the count. With the counter
        // at 100 and a highest of 5000 it runs from 102 to 10102, and object 1 gets 104.
        ranged = m_Remapper.BeginRange(fileIndex, highest);
        if (!ranged)
            WarningString(FormatString("The local identifiers of '%s' go beyond the identifiers left for one range: "
                                       "its objects get identifiers one by one",
                                       path.c_str())
                              .c_str());
    }

    std::vector<InstanceID> identifiers((size_t)count);
    for (int i = 0; i < count; ++i)
        identifiers[(size_t)i] = m_Remapper.InstanceIdFor(fileIndex, localIdentifiers[i]);
    // Copied out before the next step sets some to 0, so the caller also learns the identifiers of
    // objects that need no reading.
    if (instanceIdentifiers != nullptr)
        std::copy(identifiers.begin(), identifiers.end(), instanceIdentifiers);
    // Identifiers of the range are new; any other may already be loaded or pending.
    if (!ranged)
        DropLoadedOrPending(identifiers.data(), identifiers.size());
    else
        for (InstanceID& identifier : identifiers)
            if (!m_Remapper.IsInActiveRange(identifier))
                DropLoadedOrPending(&identifier, 1);

    {
        // Every object of the batch gets a pending entry: the index grows once, not by
        // rehashing all along a level's tens of thousands of objects.
        MutexAutoLock integration(m_IntegrationLock);
        m_PendingIndex.reserve(m_PendingIndex.size() + (size_t)count);
    }
    {
        ActiveFileScope scope(m_ActiveFiles, fileIndex);
        for (int i = 0; i < count; ++i)
        {
            InstanceID identifier = identifiers[(size_t)i];
            bool skipped;
            {
                MutexAutoLock integration(m_IntegrationLock);
                skipped = IsSkippedByBatchLoadLocked(identifier);
            }
            if (!skipped)
                ReadPendingObject(*file, FileObjectId{fileIndex, localIdentifiers[i]}, identifier,
                                  !m_Remapper.IsInActiveRange(identifier));
            if (progress != nullptr)
                progress->ItemProcessed();
        }
    }
    ClearLoadingSet();
    // Only after the last read, since references inside the file are resolved through the range.
    // Afterwards Lookup no longer finds its objects, which keep their identifiers but have no map
    // entry.
    if (ranged)
        m_Remapper.EndRange();
    return 0;
}

bool PersistentManager::ReloadFromDisk(Object* object)
{
    MutexAutoLock lock(m_Lock);
    FileObjectId where;
    // This also turns away objects loaded through a range that has ended, as they have no map
    // entry.
    if (object == nullptr || !m_Remapper.Lookup(object->GetInstanceID(), where))
    {
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedFile* file = OpenSerializedFile(where.fileIndex);
    if (file == nullptr || !file->IsObjectAvailable(where.localIdentifier))
    {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    // The stored fields go into the same object, so its address and identifier, and with them the
    // references to it, stay good.
    ReadObjectFromFile(*file, where, object->GetInstanceID(), kCreateObjectDefault, true, object);
    object->AfterLoad(kAfterLoadFromDisk);
    return true;
}

// ---- Pending entries ---------------------------------------------------------------------------------

PersistentManager::PendingList::iterator PersistentManager::AddPendingEntryLocked(InstanceID identifier)
{
    // Appended at the end, so integration follows the order in which reads began. The index holds
    // list iterators, which have to stay valid while other entries are added and removed.
    PendingList::iterator entry = m_Pending.insert(m_Pending.end(), PendingActivation{identifier, nullptr, false});
    m_PendingIndex[identifier] = entry;
    return entry;
}

void PersistentManager::RemovePendingEntryLocked(PendingList::iterator entry)
{
    auto found = m_PendingIndex.find(entry->instanceID);
    // The index entry goes only when it points at this very list entry, not at another one of the
    // same identifier.
    if (found != m_PendingIndex.end() && found->second == entry)
        m_PendingIndex.erase(found);
    m_Pending.erase(entry);
}

void PersistentManager::CompletePendingEntry(PendingList::iterator entry, Object* object)
{
    MutexAutoLock integration(m_IntegrationLock);
    // Object and flag change under one hold of the lock, so integration never sees a completed
    // entry without its final object.
    entry->object = object;
    entry->completed = true;
}

// The caller holds the integration lock. Identifier 0 is what DropLoadedOrPending leaves for an
// object that needs no reading.
bool PersistentManager::IsSkippedByBatchLoadLocked(InstanceID identifier) const
{
    // An identifier listed twice is read once.
    return identifier == 0 || m_Loading.count(identifier) != 0 || m_PendingIndex.count(identifier) != 0;
}

void PersistentManager::ClearLoadingSet()
{
    MutexAutoLock integration(m_IntegrationLock);
    m_Loading.clear();
}

// Entered with the integration lock held and left with it released, on both ways out. The object
// is registered before the release, so other threads find it either pending or loaded; AfterLoad
// runs without this lock, because it may itself load objects or ask for pending ones.
void PersistentManager::ActivatePendingEntry(const PendingActivation& entry)
{
    if (entry.object == nullptr)
    {
        m_IntegrationLock.Unlock();
        return;
    }
    RegisterInstanceIDLocked(entry.object);
    m_IntegrationLock.Unlock();
    entry.object->AfterLoad(kAfterLoadThreadedFromDisk);
}

bool PersistentManager::TakePendingObject(InstanceID identifier, Object** object)
{
    *object = nullptr;
    m_IntegrationLock.Lock();
    auto found = m_PendingIndex.find(identifier);
    if (found == m_PendingIndex.end())
    {
        m_IntegrationLock.Unlock();
        return false;
    }
    if (!found->second->completed)
    {
        m_IntegrationLock.Unlock();
        ErrorString("Internal thread activation error. Activating object that has not been fully thread loaded.");
        // True with a null object tells the caller that the identifier is taken, so it does not
        // read the file. Under the main lock, as in LoadAndActivateObject, the unfinished read can
        // only be one further up on this same thread.
        return true;
    }
    // A copy, because removing the entry destroys the one in the list.
    PendingActivation entry = *found->second;
    RemovePendingEntryLocked(found->second);
    ActivatePendingEntry(entry);
    *object = entry.object;
    return true;
}

// Sets to 0, in place, the identifiers that need no reading. The pending list comes first for the
// same reason as in LoadObject: an object integrated between the two steps is found among the
// loaded ones.
void PersistentManager::DropLoadedOrPending(InstanceID* identifiers, size_t count)
{
    {
        MutexAutoLock integration(m_IntegrationLock);
        for (size_t i = 0; i < count; ++i)
            if (m_PendingIndex.count(identifiers[i]) != 0)
                identifiers[i] = 0;
    }
    ObjectRegistryAutoLock registry;
    ClearLoadedInstanceIDs(identifiers, (int)count);
}

Object* PersistentManager::FindPendingObject(InstanceID identifier)
{
    MutexAutoLock integration(m_IntegrationLock);
    auto found = m_PendingIndex.find(identifier);
    // The object may still be in the middle of its read. Null means no entry, or an entry whose
    // object has not been produced or could not be.
    return found != m_PendingIndex.end() ? found->second->object : nullptr;
}

bool PersistentManager::IsPendingOrLoading(InstanceID identifier)
{
    MutexAutoLock integration(m_IntegrationLock);
    return m_PendingIndex.count(identifier) != 0 || m_Loading.count(identifier) != 0;
}

bool PersistentManager::HasPendingActivations()
{
    MutexAutoLock integration(m_IntegrationLock);
    return !m_Pending.empty();
}

// ---- Integration on the main thread -------------------------------------------------------------------

void PersistentManager::IntegrateWithinBudget(double budgetSeconds)
{
    // Only tries the lock: when a loading thread holds it, the main thread gives up this turn
    // instead of waiting.
    if (!m_IntegrationLock.TryLock())
        return;
    double start = GetTimeSinceStartup();
    // The integration lock is held at the top of every turn.
    while (m_IntegrationAllowed && !m_Pending.empty())
    {
        PendingList::iterator first = m_Pending.begin();
        if (!first->completed)
        {
            // Stopping here keeps the order: later entries wait, even completed ones, until the
            // first is done.
            ErrorString("Stalling Integration because ThreadAwake for object is not completed");
            break;
        }
        PendingActivation entry = *first;
        RemovePendingEntryLocked(first);
        ActivatePendingEntry(entry);
        // ActivatePendingEntry has released the lock, so it is taken anew for the next turn. If
        // that fails, nothing is held and the method returns past the unlock at the end.
        if (!m_IntegrationLock.TryLock())
            return;
        // Tested after an activation, so a call that finds a completed entry activates at least
        // one, even with a budget of 0. One slow AfterLoad can overrun the budget.
        if (GetTimeSinceStartup() - start > budgetSeconds)
            break;
    }
    m_IntegrationLock.Unlock();
}

void PersistentManager::DrainPendingActivations()
{
    {
        MutexAutoLock integration(m_IntegrationLock);
        // This method activates nothing itself: it only allows IntegrateWithinBudget to work and
        // waits until the list is empty. It therefore belongs on a thread other than the one that
        // integrates, which would otherwise wait for itself.
        m_IntegrationAllowed = true;
    }
    for (;;)
    {
        {
            MutexAutoLock integration(m_IntegrationLock);
            if (m_Pending.empty())
                break;
        }
        // Sleeps with the integration lock released, since IntegrateWithinBudget could not get it
        // otherwise.
        Thread::Sleep(kDrainPollSeconds);
    }
    MutexAutoLock integration(m_IntegrationLock);
    m_IntegrationAllowed = false;
}

void PersistentManager::MovePendingToQueue(ObjectActivationQueue& queue)
{
    // The main lock keeps a load in progress from losing the entries it still fills.
    MutexAutoLock lock(m_Lock);
    MutexAutoLock integration(m_IntegrationLock);
    queue.Reserve(m_Pending.size());
    // Entries without an object are reads that failed; they are dropped with the list.
    for (const PendingActivation& entry : m_Pending)
        if (entry.object != nullptr)
            queue.Add(*entry.object);
    // From here until the queue registers them, the objects are in neither the list nor the
    // instance-identifier map. A caller that must rule out a second read keeps the main lock over
    // both steps, as IntegrateAllPending does.
    m_Pending.clear();
    m_PendingIndex.clear();
}

void PersistentManager::IntegrateAllPending()
{
    ObjectActivationQueue queue;
    {
        // Out of the pending list and into the instance-identifier map under one hold of the
        // main lock: a load on another thread in between would find the object in neither and
        // read it from its file a second time.
        MutexAutoLock lock(m_Lock);
        MovePendingToQueue(queue);
        queue.RegisterAll();
    }
    // Every object is registered before the first AfterLoad runs, so one may look up another from
    // the same queue. The main lock taken above is released by now.
    queue.Run(kAfterLoadThreadedFromDisk);
}

void PersistentManager::ActivateQueue(ObjectActivationQueue& queue)
{
    // Runs only the AfterLoad step; registering the objects, which IntegrateAllPending does
    // through RegisterAll, is left to the caller.
    queue.Run(kAfterLoadThreadedFromDisk);
}
