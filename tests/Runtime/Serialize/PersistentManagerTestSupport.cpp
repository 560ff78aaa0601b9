/*
 * Writes files of small stored objects and records what happens to those objects while a
 * persistent manager loads them. ThingFile produces the bytes; when they are read, Transfer fills
 * a StoredThing, and the two after-load steps note its identifier, its presence in the instance
 * map and the thread. The records, the set of live things and the hooks are static, so the fixture
 * resets them around each test. A mutex guards the records and the set, since things may be
 * created and loaded on a thread other than the test's.
 */
#include "tests/Runtime/Serialize/PersistentManagerTestSupport.h"

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace persistenttest
{
std::function<void(StoredThing&)> StoredThing::s_OnRead;
std::function<void(StoredThing&)> StoredThing::s_OnThreadedStep;
std::function<void(StoredThing&)> StoredThing::s_OnAfterLoad;
std::mutex StoredThing::s_Mutex;

StoredThing::StoredThing(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    Live().insert(this);
}

StoredThing::~StoredThing()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    Live().erase(this);
}

std::vector<StoredThing::AfterLoadRecord>& StoredThing::AfterLoads()
{
    static std::vector<AfterLoadRecord> records;
    return records;
}

std::vector<StoredThing::AfterLoadRecord>& StoredThing::ThreadedSteps()
{
    static std::vector<AfterLoadRecord> records;
    return records;
}

std::set<StoredThing*>& StoredThing::Live()
{
    static std::set<StoredThing*> live;
    return live;
}

// The registry lock is taken before the records' lock, never inside it: destruction holds
// the registry lock when it takes the records' lock.
void StoredThing::AfterLoad(AfterLoadMode mode)
{
    bool inMap = FindObjectByInstanceIDLocked(GetInstanceID()) == this;
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        AfterLoads().push_back({GetInstanceID(), (int)mode, inMap, Thread::CurrentThreadIsMainThread()});
    }
    // Called with the lock released. The mutex is not recursive, so a hook that creates or
    // destroys a thing would otherwise block on it.
    if (s_OnAfterLoad)
        s_OnAfterLoad(*this);
}

void StoredThing::AfterLoadThreaded()
{
    bool inMap = FindObjectByInstanceIDLocked(GetInstanceID()) == this;
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        // This step has no mode, so 0 fills the field of the shared record type.
        ThreadedSteps().push_back({GetInstanceID(), 0, inMap, Thread::CurrentThreadIsMainThread()});
    }
    if (s_OnThreadedStep)
        s_OnThreadedStep(*this);
}

template <class TransferFunction>
void StoredThing::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Other, "m_Other");
    // The hook comes after the last field, so it sees the value and the reference as read. Writing
    // a thing does not call it.
    if constexpr (TransferFunction::kIsReading)
        if (s_OnRead)
            s_OnRead(*this);
}
ORMEL_IMPLEMENT_TRANSFER(StoredThing)
ORMEL_IMPLEMENT_CLASS(StoredThing, nullptr, nullptr, nullptr);

ByteBuffer ThingFile(const std::vector<ThingInFile>& things, const std::vector<std::string>& externalPaths)
{
    SerializedFileWriter writer;
    for (const ThingInFile& thing : things)
    {
        // The name follows from the local identifier: thing 3 is called "thing3".
        StoredThingRecord record{"thing" + std::to_string(thing.localIdentifier), thing.value, thing.otherFile,
                                 thing.otherLocal};
        ByteBuffer bytes = WriteStream(record);
        writer.AddObjectData(thing.localIdentifier, StoredThing::kClassID, bytes.data(), bytes.size());
    }
    for (const std::string& path : externalPaths)
    {
        ExternalReference reference;
        reference.pathName = path;
        writer.AddExternalReference(reference);
    }
    return WriteFile(writer);
}

void PersistentManagerTest::SetUp()
{
    SetBaseFolderPath(m_Folder.path);
    new PathNamePersistentManager();
    StoredThing::AfterLoads().clear();
    StoredThing::ThreadedSteps().clear();
}

void PersistentManagerTest::TearDown()
{
    // The hooks go first, as they may capture locals of a test that has ended.
    StoredThing::s_OnRead = nullptr;
    StoredThing::s_OnThreadedStep = nullptr;
    StoredThing::s_OnAfterLoad = nullptr;
    // Frees the pending objects, which never entered the map.
    DestroyPersistentManager();
    // A copy, because each destructor erases its thing from Live() and would invalidate an
    // iterator over the set itself.
    std::vector<StoredThing*> live(StoredThing::Live().begin(), StoredThing::Live().end());
    for (StoredThing* thing : live)
    {
        // DeleteObject is for things the instance map knows. One that was never registered, or
        // whose identifier finds another object, is destructed and freed directly.
        if (FindObjectByInstanceID(thing->GetInstanceID()) == thing)
            DeleteObject(thing);
        else
            Object::DestructAndFree(thing);
    }
    SetBaseFolderPath("");
}

StoredThing* PersistentManagerTest::Resolve(const std::string& path, LocalIdentifierInFile localIdentifier)
{
    // Gives null when the object cannot be resolved or is not a StoredThing.
    return dynamic_pptr_cast<StoredThing>(PPtrToObject(Manager().InstanceIdForFileAndLocalId(path, localIdentifier)));
}
}
