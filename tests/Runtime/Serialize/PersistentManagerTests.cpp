// The persistent manager on the main thread: identifiers of stored objects, loading on
// demand with references across files, path remaps, reloads, destruction, memory files
// and closing files.

#include <gtest/gtest.h>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Scene/ObjectActivationQueue.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/PersistentManagerTestSupport.h"

using namespace persistenttest;

namespace
{
// TEST_F takes its suite name from the fixture's name, so these aliases split the tests into three
// suites that can be filtered apart while all of them run on one fixture class.
typedef PersistentManagerTest PersistentManagerIdentifiers;
typedef PersistentManagerTest PersistentManagerLoading;
typedef PersistentManagerTest PersistentManagerFiles;

// The mode expected for objects read by LoadWholeFileThreaded. The call sets the threaded flag
// even when it is made on the main thread, as it is here; objects loaded by a dereference carry
// kAfterLoadFromDisk alone.
const int kRangeMode = kAfterLoadFromDisk | kAfterLoadThreaded;
}

TEST_F(PersistentManagerIdentifiers, StoredObjectsGetEvenIdentifiersInTheOrderFirstAskedFor)
{
    PersistentManager& manager = Manager();
    // The counter holds the last identifier given and steps by 2 before each new one, so the first
    // pair gets 2 and the second 4. A pair already known gets its old identifier and leaves the
    // counter alone.
    EXPECT_EQ(manager.InstanceIdForFileAndLocalId("a.assets", 7), 2);
    EXPECT_EQ(manager.InstanceIdForFileAndLocalId("b.assets", 7), 4);
    EXPECT_EQ(manager.InstanceIdForFileAndLocalId("a.assets", 7), 2);
    // Paths differing only in letter case share a file index.
    EXPECT_EQ(manager.InstanceIdForFileAndLocalId("A.Assets", 7), 2);
    // With false the path is only looked up, not added, which is why an unknown path answers -1.
    // The index keeps the spelling it was first given.
    EXPECT_EQ(manager.IndexForPath("A.ASSETS", false), manager.IndexForPath("a.assets", false));
    EXPECT_EQ(manager.PathForIndex(manager.IndexForPath("A.ASSETS", false)), "a.assets");
    EXPECT_EQ(manager.IndexForPath("never-seen", false), -1);

    // Lifts the counter from 4 to 10000, so the next new pair gets 10002. Pairs mapped earlier
    // keep their identifiers.
    manager.RaiseIdentifierFloors();
    EXPECT_EQ(manager.InstanceIdForFileAndLocalId("a.assets", 8), 10002);
    EXPECT_EQ(manager.InstanceIdForFileAndLocalId("a.assets", 7), 2);
    // The run-time counter moved below -10000 with it.
    Object* runtimeObject = CreateObjectOfClass(StoredThing::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(runtimeObject, nullptr);
    // Run-time identifiers count downwards. Only a bound is checked, so the test does not depend
    // on how many of them were taken before.
    EXPECT_LE(runtimeObject->GetInstanceID(), -10002);
    DeleteObject(runtimeObject);

    // A floor already passed stays where it is.
    for (int i = 0; i < 3; ++i)
        manager.InstanceIdForFileAndLocalId("c.assets", 100 + i);
    // The three new pairs took 10004, 10006 and 10008. The counter is already above 10000, and
    // setting it back would hand out 10002 a second time.
    manager.RaiseIdentifierFloors();
    EXPECT_EQ(manager.GetRemapper().GetCounter(), 10008);
}

TEST_F(PersistentManagerIdentifiers, APreallocatedRangeGivesEveryLocalIdentifierItsPlace)
{
    std::string path = Write("level0", ThingFile({{1, 10}, {5, 50}, {9, 90}}));
    PersistentManager& manager = Manager();
    // Fifty pairs move the counter to 100, so the range below has to start after identifiers
    // already in use.
    for (int i = 0; i < 50; ++i)
        manager.InstanceIdForFileAndLocalId("other.assets", i + 1);
    ASSERT_EQ(manager.GetRemapper().GetCounter(), 100);
    // Taken before the load, to show afterwards that the range added no entries to the remapper.
    size_t mapped = manager.GetRemapper().GetMappedCount();

    const LocalIdentifierInFile locals[] = {1, 5, 9};
    InstanceID identifiers[3] = {};
    // The range starts at the next free identifier, 102, which stands for local 0; each local sits
    // at 102 + 2 * local. Locals 1, 5 and 9 give 104, 112 and 120, and the counter ends on the
    // place of the highest local. The gaps between them stay unused. A result of 0 means success.
    EXPECT_EQ(manager.LoadWholeFileThreaded(path, locals, identifiers, 3, true, nullptr), 0);
    EXPECT_EQ(identifiers[0], 104);
    EXPECT_EQ(identifiers[1], 112);
    EXPECT_EQ(identifiers[2], 120);
    EXPECT_EQ(manager.GetRemapper().GetCounter(), 120);
    // The range is gone and left no map entries behind.
    EXPECT_EQ(manager.GetRemapper().GetRangeFileIndex(), -1);
    EXPECT_EQ(manager.GetRemapper().GetMappedCount(), mapped);
    FileObjectId where;
    EXPECT_FALSE(manager.GetRemapper().Lookup(112, where));
    // Since the range left no entry for this pair, asking for it now makes a new one: 122, the
    // next after 120. It is not the identifier of the object just loaded, which stays 112.
    EXPECT_EQ(manager.InstanceIdForFileAndLocalId(path, 5), 122);

    // The level's objects wait outside the map, not persistent, until their queue runs.
    for (InstanceID identifier : identifiers)
    {
        // FindPendingObject sees objects that are read but not yet activated, while
        // FindObjectByInstanceID sees only the map. Until the queue has run, each object must be
        // found by the first and missed by the second.
        Object* pending = manager.FindPendingObject(identifier);
        ASSERT_NE(pending, nullptr);
        EXPECT_FALSE(pending->IsPersistent());
        EXPECT_EQ(FindObjectByInstanceID(identifier), nullptr);
    }
    ObjectActivationQueue queue;
    // Moving hands all pending entries to the queue, so the manager has none left even though no
    // AfterLoad has run yet.
    manager.MovePendingToQueue(queue);
    EXPECT_FALSE(manager.HasPendingActivations());
    // Registration has to come before activation: an AfterLoad may look its own object up, and the
    // inMap flag recorded below is false if the object is not yet in the map.
    queue.RegisterAll();
    manager.ActivateQueue(queue);
    ASSERT_EQ(StoredThing::AfterLoads().size(), 3u);
    for (const StoredThing::AfterLoadRecord& record : StoredThing::AfterLoads())
    {
        EXPECT_EQ(record.mode, kRangeMode);
        EXPECT_TRUE(record.inMap);
    }
    StoredThing* middle = dynamic_pptr_cast<StoredThing>(FindObjectByInstanceID(112));
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->m_Value, 50);
}

TEST_F(PersistentManagerIdentifiers, AWholeLevelLoadsIntoOneContiguousRange)
{
    std::string path = Write("level1", ThingFile({{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    PersistentManager& manager = Manager();
    // Takes identifier 2, so that the range does not begin at the very first one.
    manager.InstanceIdForFileAndLocalId("mainData", 1);
    float shown = 0.0f;
    // The load itself sets totalItems, to the 4 objects of the file. The shown progress ends at
    // the weight, 0.9, and not at 1, which leaves room for steps that follow the load.
    LoadingProgress progress;
    progress.progress = &shown;
    progress.weight = 0.9f;
    // Null arrays with a count of -1 ask for every object of the file; nothing is reported back,
    // so the identifiers must be worked out from the range.
    EXPECT_EQ(manager.LoadWholeFileThreaded(path, nullptr, nullptr, -1, true, &progress), 0);
    EXPECT_EQ(progress.totalItems, 4.0f);
    EXPECT_FLOAT_EQ(shown, 0.9f);
    // Counter 2, the range 4 (local 0) to 12 (local 4).
    for (LocalIdentifierInFile local = 1; local <= 4; ++local)
    {
        StoredThing* thing = dynamic_pptr_cast<StoredThing>(manager.FindPendingObject(4 + 2 * local));
        ASSERT_NE(thing, nullptr);
        EXPECT_EQ(thing->m_Value, local);
    }
    // The counter stops on the last place of the range, so the next new pair would get 14.
    EXPECT_EQ(manager.GetRemapper().GetCounter(), 12);
    manager.IntegrateAllPending();
    EXPECT_EQ(StoredThing::AfterLoads().size(), 4u);
    // A file that cannot be opened is reported by the result 1.
    EXPECT_EQ(manager.LoadWholeFileThreaded("no such file", nullptr, nullptr, -1, true, nullptr), 1);
}

TEST_F(PersistentManagerIdentifiers, LocalIdentifiersAtTheEdgesStayOutOfOtherObjectsIdentifiers)
{
    struct Case
    {
        const char* what;
        std::vector<LocalIdentifierInFile> locals;
        bool warns;
    };
    // The ten earlier pairs hold 2 to 20, so a plain range would start at 22. Local 0x7FFFFFF0
    // would then need 22 + 2 * 2147483632 = 4294967286, past the largest signed 32-bit value.
    // Local -5 would get 22 - 10 = 12, which the sixth earlier pair already holds.
    const Case cases[] = {
        // A range up to 2^31 would wrap into negative, run-time identifiers.
        {"near 2^31", {1, 0x7FFFFFF0, 3}, true},
        // Negative identifiers would land below the range, on earlier objects' identifiers.
        {"negative", {-5, 1, 4}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Gives each case a fresh fixture, with the counter back at its start. The calls stay
        // paired: the first TearDown answers the SetUp already run for the test, and the last
        // SetUp is answered by the framework's own TearDown.
        TearDown();
        SetUp();
        std::vector<ThingInFile> things;
        // The stored value equals the local identifier, so a loaded thing shows which entry of the
        // file it came from.
        for (LocalIdentifierInFile local : c.locals)
            things.push_back({local, local});
        std::string path = Write("edges", ThingFile(things));
        PersistentManager& manager = Manager();
        std::vector<InstanceID> earlier;
        for (int i = 0; i < 10; ++i)
            earlier.push_back(manager.InstanceIdForFileAndLocalId("earlier", i + 1));

        // Made after the setup of the case, so that only messages of the load are counted.
        LogRecorder log;
        std::vector<InstanceID> identifiers(c.locals.size());
        ASSERT_EQ(manager.LoadWholeFileThreaded(path, c.locals.data(), identifiers.data(), (int)c.locals.size(), true, nullptr), 0);
        EXPECT_EQ(log.CountContaining("go beyond the identifiers left for one range"), c.warns ? 1 : 0) << log.Texts();
        std::set<InstanceID> distinct(identifiers.begin(), identifiers.end());
        EXPECT_EQ(distinct.size(), identifiers.size());
        for (size_t i = 0; i < identifiers.size(); ++i)
        {
            // Identifiers are given in rising order, so earlier.back() is the highest in use.
            // Being above it also rules out negative values, which belong to run-time objects.
            EXPECT_GT(identifiers[i], earlier.back());
            EXPECT_EQ(identifiers[i] % 2, 0);
            StoredThing* thing = dynamic_pptr_cast<StoredThing>(manager.FindPendingObject(identifiers[i]));
            ASSERT_NE(thing, nullptr);
            EXPECT_EQ(thing->m_Value, c.locals[i]);
        }
        // No identifier handed out afterwards meets one of them.
        InstanceID next = manager.InstanceIdForFileAndLocalId("later", 1);
        EXPECT_EQ(distinct.count(next), 0u);
        // The set is ordered, so rbegin is the highest identifier of the load. The counter must
        // have passed even those given outside a plain range.
        EXPECT_GT(next, *distinct.rbegin());
        // Activates what is left, so that no entry is pending when the next case tears the fixture
        // down.
        manager.IntegrateAllPending();
    }
}

TEST_F(PersistentManagerLoading, ResolvingAnIdentifierLoadsItsObjectOnFirstUse)
{
    // An entry reads: local identifier, value, then the file and local identifier of its
    // reference. File 0 is the file itself, so thing 2 refers to thing 1 beside it.
    std::string path = Write("sharedassets0.assets", ThingFile({{1, 11}, {2, 22, 0, 1}}));
    PersistentManager& manager = Manager();
    InstanceID first = manager.InstanceIdForFileAndLocalId(path, 1);
    InstanceID second = manager.InstanceIdForFileAndLocalId(path, 2);
    // Giving out identifiers does not open the file; reading waits until an object is needed.
    EXPECT_FALSE(manager.IsFileOpen(path));
    // The answer depends on what the file holds, not on what is in memory: local 2 is loadable
    // before it is read, while local 3, asked for at the end, has an identifier but no object.
    EXPECT_TRUE(manager.IsObjectLoadable(second));
    EXPECT_EQ(FindObjectByInstanceID(second), nullptr);

    StoredThing* thing = dynamic_pptr_cast<StoredThing>(PPtrToObject(second));
    ASSERT_NE(thing, nullptr);
    EXPECT_TRUE(manager.IsFileOpen(path));
    EXPECT_EQ(thing->GetInstanceID(), second);
    EXPECT_EQ(FindObjectByInstanceID(second), thing);
    EXPECT_TRUE(thing->IsPersistent());
    EXPECT_STREQ(thing->GetName(), "thing2");
    EXPECT_EQ(thing->m_Value, 22);
    // A reference within the file names the file's own object.
    EXPECT_EQ(thing->m_Other.GetInstanceID(), first);
    ASSERT_EQ(StoredThing::AfterLoads().size(), 1u);
    EXPECT_EQ(StoredThing::AfterLoads()[0].mode, kAfterLoadFromDisk);
    EXPECT_TRUE(StoredThing::AfterLoads()[0].inMap);
    // The second use finds it in the map; the reference loads its target.
    EXPECT_EQ(PPtrToObject(second), thing);
    StoredThing* target = dynamic_pptr_cast<StoredThing>(thing->m_Other.Resolve());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->m_Value, 11);
    // Two in all, one for each thing: the repeated dereference above read nothing again.
    EXPECT_EQ(StoredThing::AfterLoads().size(), 2u);

    // Identifiers that name nothing stored, or a stored object that is not in its file.
    EXPECT_EQ(manager.LoadAndActivateObject(999), nullptr);
    EXPECT_EQ(PPtrToObject(manager.InstanceIdForFileAndLocalId(path, 3)), nullptr);
    EXPECT_FALSE(manager.IsObjectLoadable(manager.InstanceIdForFileAndLocalId(path, 3)));
}

TEST_F(PersistentManagerLoading, AFileThatIsMissingIsTriedAgainOnTheNextNeed)
{
    PersistentManager& manager = Manager();
    InstanceID identifier = manager.InstanceIdForFileAndLocalId("later.assets", 1);
    {
        LogRecorder log;
        // A missing file gives null without any message, since nothing tells yet whether the file
        // will turn up.
        EXPECT_EQ(PPtrToObject(identifier), nullptr);
        EXPECT_TRUE(log.Empty()) << log.Texts();
    }
    Write("later.assets", ThingFile({{1, 5}}));
    // The same identifier now resolves: the failed attempt was not remembered against the file or
    // the object.
    StoredThing* thing = dynamic_pptr_cast<StoredThing>(PPtrToObject(identifier));
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->m_Value, 5);
}

TEST_F(PersistentManagerLoading, ReferencesToOtherFilesGoThroughTheFilesExternalReferences)
{
    std::string inside = m_Folder.path + "/sub/inside.assets";
    CreateDirectoryIfMissing(m_Folder.path + "/sub");
    // Both files use local identifier 7, so a reference sent to the wrong file would still find an
    // object; only the values 70 and 700 tell them apart.
    Write("b.assets", ThingFile({{7, 70}}));
    Write("c.assets", ThingFile({{7, 700}}));
    Write("sub/inside.assets", ThingFile({{1, 1000}}));
    // The third number of an entry counts the external references from 1: 1 is b.assets, 2 is
    // c.assets, 5 the absolute path inside. In the third path the first ".." cancels "sub" and the
    // second leaves the data folder. Index 9 has no entry among the five.
    std::string main = Write("main.assets", ThingFile(
                                                {
                                                    {1, 1, 2, 7},  // c.assets
                                                    {2, 2, 1, 7},  // b.assets
                                                    {3, 3, 3, 1},  // "../escape.assets": refused
                                                    {4, 4, 4, 1},  // an absolute path outside: refused
                                                    {5, 5, 5, 1},  // an absolute path inside the data folder
                                                    {6, 6, 9, 1},  // beyond the table
                                                },
                                                {"b.assets", "c.assets", "sub/../../escape.assets", "/etc/passwd", inside}));
    PersistentManager& manager = Manager();
    LogRecorder log;
    StoredThing* first = Resolve(main, 1);
    ASSERT_NE(first, nullptr);
    // Thing 1 uses neither of the refused paths, yet both are reported: all external references
    // are checked when the file is opened, not when one is followed.
    EXPECT_EQ(log.CountContaining("lies outside the data folder"), 2) << log.Texts();
    // A refused path gets no file index, so no identifier can lead to it through this table.
    EXPECT_EQ(manager.IndexForPath("sub/../../escape.assets", false), -1);
    EXPECT_EQ(manager.IndexForPath("/etc/passwd", false), -1);

    EXPECT_EQ(first->m_Other.GetInstanceID(), manager.InstanceIdForFileAndLocalId("c.assets", 7));
    EXPECT_EQ(dynamic_pptr_cast<StoredThing>(first->m_Other.Resolve())->m_Value, 700);
    EXPECT_EQ(dynamic_pptr_cast<StoredThing>(Resolve(main, 2)->m_Other.Resolve())->m_Value, 70);
    // The object that holds a refused reference still loads; only the reference itself becomes 0,
    // the null identifier.
    EXPECT_EQ(Resolve(main, 3)->m_Other.GetInstanceID(), 0);
    EXPECT_EQ(Resolve(main, 4)->m_Other.GetInstanceID(), 0);
    EXPECT_EQ(dynamic_pptr_cast<StoredThing>(Resolve(main, 5)->m_Other.Resolve())->m_Value, 1000);
    EXPECT_EQ(Resolve(main, 6)->m_Other.GetInstanceID(), 0);
}

TEST_F(PersistentManagerLoading, AnObjectBeingReadNamesOthersRelativeToItsFile)
{
    std::string main = Write("main.assets", ThingFile({{1, 1}, {2, 2, 1, 4}}, {"b.assets"}));
    Write("b.assets", ThingFile({{4, 4}}));
    Write("c.assets", ThingFile({{3, 3}}));
    PersistentManager& manager = Manager();
    // All three identifiers exist before the read, so the hook below only has to turn them back
    // into file and local pairs.
    InstanceID inMain = manager.InstanceIdForFileAndLocalId(main, 2);
    InstanceID inB = manager.InstanceIdForFileAndLocalId("b.assets", 4);
    InstanceID inC = manager.InstanceIdForFileAndLocalId("c.assets", 3);

    // Starts at -1 so that a pair left unwritten differs from the null pair, 0 and 0.
    struct Named
    {
        int32_t file = -1;
        LocalIdentifierInFile local = -1;
    };
    Named self, known, added, addedAgain, runtime;
    SerializedFile* mainFile = nullptr;
    StoredThing::s_OnRead = [&](StoredThing& thing) {
        // The hook runs for any thing that is read, but the answers are relative to the file being
        // read, so only thing 1 of the main file may ask.
        if (thing.GetInstanceID() != manager.InstanceIdForFileAndLocalId(main, 1))
            return;
        InstanceIDToSerializedIdentifier(inMain, &self.file, &self.local);
        InstanceIDToSerializedIdentifier(inB, &known.file, &known.local);
        InstanceIDToSerializedIdentifier(inC, &added.file, &added.local);
        // Asked twice to show that the second request reuses the entry the first one added; the
        // count of 2 checked below would be 3 otherwise.
        InstanceIDToSerializedIdentifier(inC, &addedAgain.file, &addedAgain.local);
        // A run-time object is stored in no file, so it can only be written as the null pair.
        InstanceIDToSerializedIdentifier(-40, &runtime.file, &runtime.local);
        mainFile = manager.SerializedFileForPath(main);
    };
    ASSERT_NE(Resolve(main, 1), nullptr);
    EXPECT_EQ(self.file, 0);
    EXPECT_EQ(self.local, 2);
    EXPECT_EQ(known.file, 1);
    EXPECT_EQ(known.local, 4);
    // A file the file did not name yet becomes its next external reference.
    EXPECT_EQ(added.file, 2);
    EXPECT_EQ(added.local, 3);
    EXPECT_EQ(addedAgain.file, 2);
    EXPECT_EQ(runtime.file, 0);
    EXPECT_EQ(runtime.local, 0);
    ASSERT_NE(mainFile, nullptr);
    ASSERT_EQ(mainFile->GetExternalReferenceCount(), 2);
    // This table counts from 0, while file indices in references count from 1 because 0 is the
    // file itself: entry 1 is file 2.
    EXPECT_EQ(mainFile->GetExternalReference(1).pathName, "c.assets");
    // Outside any read there is no file to be relative to.
    int32_t file = -1;
    LocalIdentifierInFile local = -1;
    InstanceIDToSerializedIdentifier(inB, &file, &local);
    EXPECT_EQ(file, 0);
    EXPECT_EQ(local, 0);
}

TEST_F(PersistentManagerLoading, ARemappedPathOpensItsReplacementAsBuiltinResources)
{
    std::string real = Write("ormel default resources", ThingFile({{1, 42}}));
    std::string other = Write("other resources", ThingFile({{1, 43}}));
    PersistentManager& manager = Manager();
    manager.SetPathRemap("library/ormel default resources", real);
    // A second remap of the same path is ignored.
    manager.SetPathRemap("Library/Ormel Default Resources", other);
    // Remaps are matched without regard to letter case, and the first one stays in force: neither
    // the other spelling nor the second call leads to the other file.
    EXPECT_EQ(manager.ResolvePath("LIBRARY/ormel default resources"), real);

    StoredThing* thing = Resolve("Library/Ormel Default Resources", 1);
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->m_Value, 42);
    // The flags follow from the path that was asked for. The file really opened lies elsewhere and
    // has no built-in path of its own.
    EXPECT_EQ(thing->GetHideFlags(), kHideInHierarchy | kHideInInspector | kDontSave | kNotEditable);

    manager.SetPathRemap("library/ormel default resources", "");
    // Once the remap is gone, the relative path resolves below the data folder again.
    EXPECT_EQ(manager.ResolvePath("library/ormel default resources"), m_Folder.path + "/library/ormel default resources");
    EXPECT_TRUE(IsBuiltinResourcesPath("LIBRARY/ORMEL_WEB_OLD"));
    EXPECT_TRUE(IsBuiltinResourcesPath("library/ormel editor resources"));
    // The whole name has to match; one more character at its end makes it an ordinary path.
    EXPECT_FALSE(IsBuiltinResourcesPath("library/ormel default resources2"));
}

TEST_F(PersistentManagerLoading, ReloadingReadsTheStoredFieldsAgain)
{
    std::string path = Write("textures.assets", ThingFile({{1, 12}}));
    StoredThing* thing = Resolve(path, 1);
    ASSERT_NE(thing, nullptr);
    // Changes only the object in memory. The reload has to bring back 12 from the file.
    thing->m_Value = 99;
    StoredThing::AfterLoads().clear();
    EXPECT_TRUE(Manager().ReloadFromDisk(thing));
    EXPECT_EQ(thing->m_Value, 12);
    // The reload fills the existing object in place, so its identifier and the pointers to it stay
    // valid.
    EXPECT_EQ(FindObjectByInstanceID(thing->GetInstanceID()), thing);
    ASSERT_EQ(StoredThing::AfterLoads().size(), 1u);
    EXPECT_EQ(StoredThing::AfterLoads()[0].mode, kAfterLoadFromDisk);

    LogRecorder log;
    StoredThing* runtimeThing =
        static_cast<StoredThing*>(CreateObjectOfClass(StoredThing::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // A run-time object has no stored copy to read from, so the call is refused before any file is
    // looked for.
    EXPECT_FALSE(Manager().ReloadFromDisk(runtimeThing));
    DeleteObject(runtimeThing);
    // The file is closed before it is deleted; the reload that follows must open it anew and fails
    // there, which gives the second of the two messages.
    Manager().UnloadSerializedFile(path);
    DeleteFileOrDirectory(path);
    EXPECT_FALSE(Manager().ReloadFromDisk(thing));
    ASSERT_EQ(log.Count(), 2u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Trying to reload asset from disk that is not stored on disk");
    EXPECT_EQ(log.GetMessages()[1].text, "Trying to reload asset but can't find object on disk");
    EXPECT_EQ(log.GetMessages()[1].mode, kLogModeError);
}

TEST_F(PersistentManagerLoading, ADestroyedPersistentObjectIsNotLoadedAgain)
{
    std::string path = Write("sharedassets1.assets", ThingFile({{1, 1}, {2, 2}}));
    PersistentManager& manager = Manager();
    StoredThing* thing = Resolve(path, 1);
    ASSERT_NE(thing, nullptr);
    InstanceID identifier = thing->GetInstanceID();
    EXPECT_TRUE(manager.IsObjectLoadable(identifier));
    // Destroying a persistent object also marks it as gone in its open file, so a later
    // dereference does not bring it back from disk.
    DeleteObject(thing);
    EXPECT_FALSE(manager.IsObjectLoadable(identifier));
    EXPECT_EQ(PPtrToObject(identifier), nullptr);
    SerializedFile* file = manager.SerializedFileForPath(path);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->IsObjectAvailable(1));
    // A pair asked for again gets a new identifier, and its object stays destroyed.
    InstanceID again = manager.InstanceIdForFileAndLocalId(path, 1);
    // The old pair was dropped from the map, which is why a new identifier is made. The mark kept
    // by the file still applies, because it goes by local identifier.
    EXPECT_NE(again, identifier);
    EXPECT_EQ(PPtrToObject(again), nullptr);

    // Forgetting a run-time object changes nothing.
    StoredThing* runtimeThing =
        static_cast<StoredThing*>(CreateObjectOfClass(StoredThing::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager.ForgetObject(runtimeThing->GetInstanceID(), true);
    EXPECT_TRUE(file->IsObjectAvailable(2));
    DeleteObject(runtimeThing);
}

TEST_F(PersistentManagerFiles, UnloadingClosesTheFilesNotFromMemory)
{
    std::string first = Write("first.assets", ThingFile({{1, 1}, {2, 2}}));
    std::string second = Write("second.assets", ThingFile({{1, 1}}));
    ByteBuffer bytes = ThingFile({{1, 3}});
    // A memory file is passed as a list of blocks with their total size; here a single block holds
    // everything.
    const uint8_t* blocks[] = {bytes.data()};
    PersistentManager& manager = Manager();
    ASSERT_NE(Resolve(first, 1), nullptr);
    ASSERT_NE(Resolve(second, 1), nullptr);
    ASSERT_TRUE(manager.LoadFileFromMemory("CAB-download", blocks, bytes.size(), 0));
    EXPECT_TRUE(manager.IsLoadedFromMemory("cab-download"));
    ASSERT_NE(Resolve("CAB-download", 1), nullptr);

    ConsoleCapture console;
    manager.UnloadUnusedSerializedFiles();
    // Three files are open at this point. The two from disk are closed, and the one left is the
    // memory file, which has no file on disk to be opened from again.
    EXPECT_EQ(console.GetText(), "Unloading 2 Unused Serialized files (Serialized files now loaded: 1 / Dirty serialized files: 0)\n");
    EXPECT_FALSE(manager.IsFileOpen(first));
    EXPECT_TRUE(manager.IsFileOpen("CAB-download"));
    // Identifiers stay valid: the next need opens the file again.
    StoredThing* reopened = Resolve(first, 2);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->m_Value, 2);

    // Unloading by name does close a memory file, and its name is then no longer known as loaded
    // from memory.
    manager.UnloadSerializedFile("CAB-download");
    EXPECT_FALSE(manager.IsFileOpen("CAB-download"));
    EXPECT_FALSE(manager.IsLoadedFromMemory("CAB-download"));
}

TEST_F(PersistentManagerFiles, AMemoryFileCannotTakeTheBuiltinResourcesPath)
{
    std::string real = Write("ormel default resources", ThingFile({{1, 42}}));
    // Holds the same local identifier with another value, so the value read at the end shows which
    // of the two files answered.
    ByteBuffer bytes = ThingFile({{1, 666}});
    const uint8_t* blocks[] = {bytes.data()};
    PersistentManager& manager = Manager();
    manager.SetPathRemap("library/ormel default resources", real);
    LogRecorder log;
    EXPECT_FALSE(manager.LoadFileFromMemory("Library/ormel default resources", blocks, bytes.size(), 0));
    EXPECT_EQ(log.CountContaining("cannot take the built-in resources path"), 1) << log.Texts();
    EXPECT_FALSE(manager.IsLoadedFromMemory("library/ormel default resources"));
    // The refused call must leave the remap untouched: the path still opens the file from disk,
    // with 42.
    StoredThing* builtin = Resolve("library/ormel default resources", 1);
    ASSERT_NE(builtin, nullptr);
    EXPECT_EQ(builtin->m_Value, 42);

    // Damaged blocks open nothing.
    ByteBuffer damaged = bytes;
    PutBigEndian(damaged, 8, 77);
    const uint8_t* damagedBlocks[] = {damaged.data()};
    // The name is an ordinary one, so this refusal can come only from the bytes and not from the
    // check on the built-in path.
    EXPECT_FALSE(manager.LoadFileFromMemory("damaged", damagedBlocks, damaged.size(), 0));
    EXPECT_FALSE(manager.IsLoadedFromMemory("damaged"));
}
