#pragma once
// The one process-wide object through which the engine reaches objects stored in
// serialized files. It gives every file a file index keyed by path, maps each stored
// object (file index, local identifier) to an instance identifier and back, opens files on
// first need, loads an object when a reference to it is first dereferenced, loads objects
// on the loading thread and hands them to the main thread for activation, reloads,
// forgets destroyed objects and closes files that are no longer needed.
//
// Locks, always taken in this order: the main lock (recursive: reading an object may load
// further objects on the same thread), the integration lock (the pending list, the loading
// set and the integration-allowed flag), then the object-registry lock. The main thread's
// integration takes only the integration lock and only without waiting, so it never
// blocks on a load in progress; AfterLoad always runs with the integration lock released.
//
// Objects read on the loading thread stay outside the instance-identifier map until the
// main thread activates them (AfterLoad with kAfterLoadFromDisk | kAfterLoadThreaded).
//
// Outside input: external-reference paths read from a file are confined to the data
// folder (no ".." component, no absolute path outside the base folder); a file loaded from
// memory blocks never gets the built-in resources treatment.

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Serialize/InstanceIdRemapper.h"
#include "Runtime/Serialize/SerializedFile.h"

class ObjectActivationQueue;

// The progress record of the batch loads, passed in by the player.
struct LoadingProgress
{
    // May be null.
    float* progress = nullptr;
    float weight = 1.0f;
    float totalItems = 0.0f;
    float processedItems = 0.0f;

    // processed = min(processed + 1, total); the value becomes processed * weight / total
    // (1 when total is 0).
    void ItemProcessed();
};

// True for the three built-in resources paths, in any ASCII letter case.
bool IsBuiltinResourcesPath(const std::string& path);

// AfterLoad of objects read on the loading thread and activated on the main thread.
const AfterLoadMode kAfterLoadThreadedFromDisk = (AfterLoadMode)(kAfterLoadFromDisk | kAfterLoadThreaded);

class PersistentManager
{
public:
    explicit PersistentManager(int cacheBlockCount);
    // Under the main lock: closes every open file, frees the pending entries and the
    // objects they hold (never entered in the map).
    virtual ~PersistentManager();
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // ---- File indices: kept by the derived class -----------------------------------------
    virtual int32_t IndexForPathName(const EngineString& path, bool create) = 0;
    // The index of the path, created when asked; -1 otherwise. Indices only grow.
    virtual int32_t IndexForPath(const std::string& path, bool create) = 0;
    // The path as registered; empty for an index that has none.
    virtual std::string PathForIndex(int32_t fileIndex) = 0;
    // The reference another file stores to name the file of the index.
    virtual ExternalReference ExternalReferenceForIndex(int32_t fileIndex) = 0;

    // For callers that make several calls in a row.
    void Lock() { m_Lock.Lock(); }
    void Unlock() { m_Lock.Unlock(); }

    // ---- Files and paths ----------------------------------------------------------------
    // A non-empty replacement is added when the path has none yet; an empty one removes it.
    void SetPathRemap(const std::string& path, const std::string& replacement);
    // Changes whenever a manager is made, a path's remap is added or removed or a file is
    // unloaded, in any manager of the process: a caller that remembers a load that failed
    // knows when a new attempt may find another file.
    static uint32_t GetPathsGeneration();
    // The replacement when the path has one, else the path made absolute.
    std::string ResolvePath(const std::string& path);
    // The open file of the index, opened on first need; null when it cannot be opened (the
    // next need tries again).
    SerializedFile* OpenSerializedFile(int32_t fileIndex);
    // The open file of the path, its index created; the caller holds the main lock.
    SerializedFile* SerializedFileForPath(const std::string& path);
    bool IsFileOpen(const std::string& path);
    // Opens the serialized file held in the blocks (kSerializedFileMemoryBlockSize each,
    // the caller's, unchanged while open) under the path. The caller opens a path this way
    // only when IsFileOpen says it is not open. A built-in resources path is refused.
    bool LoadFileFromMemory(const std::string& path, const uint8_t* const* blocks, size_t size, uint32_t startOffset);
    bool IsLoadedFromMemory(const std::string& path);
    void UnloadSerializedFile(const std::string& path);
    // Closes every open file not from memory and prints how many it closed.
    void UnloadUnusedSerializedFiles();

    // ---- Identifiers --------------------------------------------------------------------------
    InstanceID InstanceIdForFileAndLocalId(const std::string& path, LocalIdentifierInFile localIdentifier);
    // A reference read from the file on top of the stack: file identifier 0 is that file.
    InstanceID LocalReferenceToInstanceId(int32_t fileIdentifier, LocalIdentifierInFile localIdentifier);
    // (file identifier, local identifier) relative to the file on top of the stack, adding
    // an external reference to it when needed; (0, 0) for 0, for an identifier that names
    // no stored object and when no file is being read or written.
    void InstanceIdToLocalReference(InstanceID identifier, int32_t* fileIdentifier, LocalIdentifierInFile* localIdentifier);
    // Once, after the global managers are loaded: this counter to at least 10000, the
    // run-time one to at most -10000.
    void RaiseIdentifierFloors();
    bool IsObjectLoadable(InstanceID identifier);
    // Detaches the identifier from its file (marking its entry destroyed when asked) and
    // clears the persistent bit of the object in memory. Nothing for an object in memory
    // that is not persistent.
    void ForgetObject(InstanceID identifier, bool markDestroyed);

    // ---- Loading and activation ------------------------------------------------------------
    // Main thread: a completed pending object is activated (mode 3); otherwise the object is
    // read, registered at once and gets AfterLoad (1). Null when it cannot be loaded, and
    // for an object whose loading-thread read is not complete.
    Object* LoadAndActivateObject(InstanceID identifier);
    // A single read on the calling thread, left pending for the main thread. An object that
    // is pending or already in memory is answered as it is, never read a second time.
    Object* LoadObject(InstanceID identifier);
    void LoadObjectListThreaded(const InstanceID* identifiers, int count, LoadingProgress* progress);
    // count -1 loads every loadable object of the file. With preallocate, the objects get a
    // contiguous range of identifiers and are not persistent. 0 on success, 1 when the path
    // has no file index or the file cannot be opened.
    int LoadWholeFileThreaded(const std::string& path, const LocalIdentifierInFile* localIdentifiers,
                              InstanceID* instanceIdentifiers, int count, bool preallocate, LoadingProgress* progress);
    // Reads the stored fields into the object again; false (reported) when it is not from a
    // file or the file cannot be read.
    bool ReloadFromDisk(Object* object);

    // The object of the identifier's pending entry, complete or under way; null when none
    // (or not made yet).
    Object* FindPendingObject(InstanceID identifier);
    bool IsPendingOrLoading(InstanceID identifier);
    bool HasPendingActivations();

    // Main thread, each frame while a loading-thread operation waits: activates completed
    // pending objects in load order until the budget (seconds) has passed.
    void IntegrateWithinBudget(double budgetSeconds);
    // Loading thread, without the main lock: allows integration and waits, polling every
    // 0.1 s, until the main thread has activated every pending object.
    void DrainPendingActivations();
    // Registers and activates every pending object at once (mode 3).
    void IntegrateAllPending();
    // Moves every pending object into the queue and empties the pending list.
    void MovePendingToQueue(ObjectActivationQueue& queue);
    // Runs a queue the caller filled (a level's) with mode 3.
    void ActivateQueue(ObjectActivationQueue& queue);

    InstanceIdRemapper& GetRemapper() { return m_Remapper; }
    static const int kDefaultCacheBlockCount = kSerializedFileCacheBlockCount;

protected:
    // The derived class adds the entry of every new file index.
    void AddFileIndexEntry();
    // Becomes the manager GetPersistentManager answers, and installs the object base's hooks.
    void MakeProcessWide();
    // Removes both again when this is the process-wide manager.
    void LeaveProcessWide();

private:
    struct FileEntry
    {
        std::unique_ptr<SerializedFile> file;
        // Global file index -> this file's own file identifier (0 is the file itself).
        std::map<int32_t, int32_t> globalToFileIdentifier;
        // This file's file identifier -> global file index.
        std::map<int32_t, int32_t> fileIdentifierToGlobal;
    };
    struct PendingActivation
    {
        InstanceID instanceID;
        Object* object;
        bool completed;
    };
    typedef std::list<PendingActivation> PendingList;
    class ActiveFileScope;

    FileEntry* EntryForIndex(int32_t fileIndex);
    void CloseFile(FileEntry& entry);
    void MapExternalReferences(int32_t fileIndex);
    // The object read with the file on top of the stack; an existing object is read into.
    Object* ReadObjectFromFile(SerializedFile& file, const FileObjectId& where, InstanceID identifier,
                               ObjectCreationMode mode, bool persistent, Object* existing = nullptr);
    // The stored object's file, opened; null when the identifier names none or the file
    // cannot be opened.
    SerializedFile* FileOfIdentifier(InstanceID identifier, FileObjectId& where);

    // Integration lock held by the caller.
    PendingList::iterator AddPendingEntryLocked(InstanceID identifier);
    void RemovePendingEntryLocked(PendingList::iterator entry);
    // Under the integration lock: stores the object, marks the entry completed.
    void CompletePendingEntry(PendingList::iterator entry, Object* object);
    // The integration lock held on entry, released on return.
    void ActivatePendingEntry(const PendingActivation& entry);
    // Under the integration lock: a completed entry is removed and activated (true, its
    // object in *object); an incomplete one is reported (true, null); none gives false.
    bool TakePendingObject(InstanceID identifier, Object** object);
    // Zeroes identifiers that are pending, then those in the instance-identifier map.
    void DropLoadedOrPending(InstanceID* identifiers, size_t count);
    // Identifiers a batch load must skip: zero, pending, or in the loading set.
    bool IsSkippedByBatchLoadLocked(InstanceID identifier) const;
    // Reads one object of a batch load: pending entry, read, AfterLoadThreaded, completed.
    void ReadPendingObject(SerializedFile& file, const FileObjectId& where, InstanceID identifier, bool persistent);
    // The object made, held by its entry, read, given AfterLoadThreaded; the entry completed.
    Object* ReadIntoPendingEntry(SerializedFile& file, const FileObjectId& where, InstanceID identifier,
                                 bool persistent, PendingList::iterator entry);
    void ClearLoadingSet();

    Mutex m_Lock;
    Mutex m_IntegrationLock;
    Mutex m_MemoryFilesLock;

    // Indexed by file index; a deque keeps entries in place as indices are added.
    std::deque<FileEntry> m_Files;
    InstanceIdRemapper m_Remapper;
    // Sorted by the lowered path.
    std::vector<std::pair<std::string, std::string>> m_PathRemaps;
    int m_CacheBlockCount;
    // The top is the file whose object is being read or written.
    std::vector<int32_t> m_ActiveFiles;
    // Lowered paths of files opened from memory blocks.
    std::set<std::string> m_MemoryFiles;

    bool m_IntegrationAllowed;
    PendingList m_Pending;
    std::unordered_map<InstanceID, PendingList::iterator> m_PendingIndex;
    std::unordered_set<InstanceID> m_Loading;
};

// The manager that resolves files by path name, in any ASCII letter case: the one the
// player creates. Its constructor makes it the process-wide manager and installs the
// object base's persistent-manager hooks.
class PathNamePersistentManager : public PersistentManager
{
public:
    explicit PathNamePersistentManager(int cacheBlockCount = kDefaultCacheBlockCount);
    ~PathNamePersistentManager() override;

    int32_t IndexForPathName(const EngineString& path, bool create) override;
    int32_t IndexForPath(const std::string& path, bool create) override;
    std::string PathForIndex(int32_t fileIndex) override;
    ExternalReference ExternalReferenceForIndex(int32_t fileIndex) override;

private:
    // Lowered path -> index.
    std::unordered_map<std::string, int32_t> m_IndexOfPath;
    // By index, as registered.
    std::vector<std::string> m_Paths;
};

// The process-wide manager; null before the player creates it and after it is destroyed.
PersistentManager* GetPersistentManagerPtr();
PersistentManager& GetPersistentManager();
void DestroyPersistentManager();
