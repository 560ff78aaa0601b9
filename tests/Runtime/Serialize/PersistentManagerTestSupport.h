#pragma once
// Stored things for the persistent manager's tests: a named asset with a number and a
// reference, files of them written with SerializedFileWriter, and a test fixture that
// makes a fresh process-wide manager over a temporary data folder.

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "tests/Runtime/Serialize/SerializedFileTestSupport.h"

namespace persistenttest
{
// A stored asset: its name, a number and a reference. Every instance and every after-load
// step is recorded.
class StoredThing : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Material, NamedObject)
    ORMEL_DECLARE_SERIALIZE(StoredThing)
public:
    explicit StoredThing(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~StoredThing() override;
    void AfterLoad(AfterLoadMode mode) override;
    void AfterLoadThreaded() override;

    int32_t m_Value = 0;
    PPtr<Object> m_Other;

    struct AfterLoadRecord
    {
        InstanceID instanceID;
        int mode;
        // Whether the instance-identifier map held the object when the step ran.
        bool inMap;
        bool mainThread;
    };
    // Cleared by the fixture.
    static std::vector<AfterLoadRecord>& AfterLoads();
    static std::vector<AfterLoadRecord>& ThreadedSteps();
    static std::set<StoredThing*>& Live();
    // Called on the reading thread while a thing's fields are read, after AfterLoadThreaded
    // and in AfterLoad, when set.
    static std::function<void(StoredThing&)> s_OnRead;
    static std::function<void(StoredThing&)> s_OnThreadedStep;
    static std::function<void(StoredThing&)> s_OnAfterLoad;
    static std::mutex s_Mutex;
};

// The stored form of a thing, for files whose references are given as (file identifier,
// local identifier) pairs.
struct StoredThingRecord
{
    std::string name;
    int32_t value = 0;
    int32_t otherFile = 0;
    int32_t otherLocal = 0;

    static const char* GetTypeString() { return "StoredThingRecord"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(value, "m_Value");
        transfer.Transfer(otherFile, "m_FileID");
        transfer.Transfer(otherLocal, "m_PathID");
    }
};

struct ThingInFile
{
    LocalIdentifierInFile localIdentifier;
    int32_t value;
    int32_t otherFile = 0;
    int32_t otherLocal = 0;
};

// A file of things, with the external references in order (file identifier 1, 2, ...).
ByteBuffer ThingFile(const std::vector<ThingInFile>& things, const std::vector<std::string>& externalPaths = {});

// A fresh PathNamePersistentManager whose data folder (the base folder) is a new temporary
// folder; every thing still alive is destroyed afterwards, the recorded steps cleared.
class PersistentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Write(const std::string& name, const ByteBuffer& bytes) { return m_Folder.Write(name, bytes); }
    PersistentManager& Manager() { return GetPersistentManager(); }
    StoredThing* Resolve(const std::string& path, LocalIdentifierInFile localIdentifier);
    // Runs the work on a thread of its own and waits for it: the loading thread.
    static void OnLoadingThread(const std::function<void()>& work)
    {
        std::thread thread(work);
        thread.join();
    }

    TemporaryDirectory m_Folder;
};
}
