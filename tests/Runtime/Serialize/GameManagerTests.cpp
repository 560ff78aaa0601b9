// The manager context and the managers' loading: the 22 slots and their classes, the five
// preloaded managers, the full load from "mainData" with managers created from code, and
// the refill after a level load.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Serialize/GlobalManagerLoading.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/ObjectActivationQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializedFileTestSupport.h"

namespace
{
// The script manager's class without the scripting runtime behind it.
class ScriptManagerWithoutRuntime : public GlobalGameManager
{
    // The first macro argument is the class this type stands in for, not its C++ name. Slot 5
    // expects BrevixManager, and ManagerFile can create one to store because this class is
    // registered for it.
    ORMEL_DECLARE_OBJECT(BrevixManager, GlobalGameManager)
public:
    explicit ScriptManagerWithoutRuntime(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : GlobalGameManager(label, mode)
    {
    }
};
ORMEL_IMPLEMENT_CLASS(ScriptManagerWithoutRuntime, nullptr, nullptr, nullptr);

// What one context slot is expected to hold; the position in kSlots is the slot number.
struct SlotClass
{
    const char* name;
    ClassID classID;
};
// The order is the contract: tests use the slot number as the index. Slots 0 to 16 hold the global
// managers and 17 (SceneSettings) to 21 the level managers. kSlots[2], for example, is TagManager
// with class 78, the number printed when that manager is created from code.
const SlotClass kSlots[kManagerContextSlotCount] = {
    {"PlayerSettings", 129},  {"InputManager", 13},      {"TagManager", 78},    {"AudioManager", 11},
    {"ScriptMapper", 94},     {"BrevixManager", 116},    {"GraphicsSettings", 30}, {"TimeManager", 5},
    {"DelayedCallManager", 98}, {"PhysicsManager", 55},  {"BuildSettings", 141}, {"QualitySettings", 47},
    {"ResourceManager", 147}, {"NetworkManager", 149},   {"MasterServerInterface", 155}, {"NavMeshLayers", 126},
    {"Physics2DSettings", 19}, {"SceneSettings", 29},    {"RenderSettings", 104}, {"HaloManager", 127},
    {"LightmapSettings", 157}, {"NavMeshSettings", 196}};

// Stored managers: a class per object, local identifiers 1, 2, ... in the order given.
ByteBuffer ManagerFile(const std::vector<ClassID>& classes)
{
    SerializedFileWriter writer;
    LocalIdentifierInFile local = 1;
    for (ClassID classID : classes)
    {
        // Each manager in its stored form, as a new one of its class writes it.
        Object* manager = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
        // A class that yields no object is still stored, with zero bytes of data. It takes a local
        // identifier all the same, so the ones after it keep their numbers.
        if (manager != nullptr)
        {
            writer.AddObject(local++, *manager);
            // The object served only to produce the stored bytes. Left alive, it would turn up
            // beside the loaded manager of its class when a test looks for duplicates.
            DeleteObject(manager);
        }
        else
            writer.AddObjectData(local++, classID, nullptr, 0);
    }
    return WriteFile(writer);
}

// Every global manager class, in slot order, with some left out or added.
std::vector<ClassID> GlobalManagerClasses(ClassID without = kNoClassID)
{
    // With the default argument nothing is left out and slot n gets local identifier n + 1.
    // Leaving out a class moves the later ones down by one: without TagManager (slot 2),
    // AudioManager is stored as 3 instead of 4.
    std::vector<ClassID> classes;
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
        if (kSlots[slot].classID != without)
            classes.push_back(kSlots[slot].classID);
    return classes;
}

class GameManagers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The class identifiers of the context are filled in before any load, as the loading code
        // and the first test compare against them.
        InitializeManagerContextClassIDs();
        SetBaseFolderPath(m_Folder.path);
        // The pointer is not kept: the new manager is the process-wide one that
        // GetPersistentManager() returns, and DestroyPersistentManager() in TearDown ends it.
        new PathNamePersistentManager();
    }
    // One test also calls this in its middle, followed by SetUp, so it has to return all the
    // process-wide state to where SetUp can start again.
    void TearDown() override
    {
        DestroyPersistentManager();
        dynamic_array<Object*> managers;
        // The managers are gathered into an array first, so the deletions do not happen during the
        // search. The base class covers global and level managers alike, whether loaded or created
        // from code.
        FindObjectsOfClass(kClassGameManager, &managers, false);
        for (Object* manager : managers)
            DeleteObject(manager);
        for (int slot = 0; slot < kManagerContextSlotCount; ++slot)
            SetManagerInContext(slot, nullptr);
        // Tags and layers are process-wide as well and would otherwise carry over into the next
        // test.
        ResetTagsAndLayers();
        SetBaseFolderPath("");
    }

    void WriteMainData(const std::vector<ClassID>& classes) { m_Folder.Write("mainData", ManagerFile(classes)); }
    static Object* Slot(int slot) { return GetManagerFromContext(slot); }

    TemporaryDirectory m_Folder;
};
}

TEST_F(GameManagers, TheContextExpectsItsClassesInSlotOrder)
{
    const ManagerContext& context = GetManagerContext();
    for (int slot = 0; slot < kManagerContextSlotCount; ++slot)
    {
        SCOPED_TRACE(kSlots[slot].name);
        EXPECT_STREQ(GetManagerContextClassName(slot), kSlots[slot].name);
        EXPECT_EQ(context.managerClassIDs[slot], kSlots[slot].classID);
        // The two checks together split the slots exactly: below kGlobalManagerSlotCount a class
        // is a global manager and not a level manager, from there on the reverse.
        EXPECT_EQ(IsDerivedFrom(kSlots[slot].classID, kClassGlobalGameManager), slot < kGlobalManagerSlotCount);
        EXPECT_EQ(IsDerivedFrom(kSlots[slot].classID, kClassLevelGameManager), slot >= kGlobalManagerSlotCount);
    }
    // One past the last slot and -1 both give null, so the lookup tolerates an index out of range
    // on either side.
    EXPECT_EQ(GetManagerFromContext(kManagerContextSlotCount), nullptr);
    EXPECT_EQ(GetManagerFromContext(-1), nullptr);
    EXPECT_TRUE(IsWorldPlaying());
}

TEST_F(GameManagers, TheFivePreloadedManagersComeInTheirOrder)
{
    WriteMainData(GlobalManagerClasses());
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "");
    for (int slot : kPreloadedManagerSlots)
    {
        ASSERT_NE(Slot(slot), nullptr);
        EXPECT_EQ(Slot(slot)->GetClassID(), kSlots[slot].classID);
        EXPECT_STREQ(Slot(slot)->GetName(), kSlots[slot].name);
    }
    // The tag manager is stored in the file, but its slot is not one of the five, so the preload
    // leaves it empty.
    EXPECT_EQ(Slot(kTagManagerSlot), nullptr);

    // The first missing one stops the preload: the slots before it are filled, none after.
    const int order[] = {0, 1, 10, 6, 11};
    // Each turn leaves out one of the five. At position 2 slot 10 is missing: the message reads
    // "#10   i=2", slots 0 and 1 are filled, and 6 and 11 stay empty although their managers are
    // in the file.
    for (int position = 0; position < 5; ++position)
    {
        int missing = order[position];
        SCOPED_TRACE(kSlots[missing].name);
        // A fresh persistent manager and empty slots for each turn; managers from the turn before
        // would hide the gap.
        TearDown();
        SetUp();
        WriteMainData(GlobalManagerClasses(kSlots[missing].classID));
        EXPECT_EQ(PreloadGlobalManagers("mainData"),
                  FormatString("Could..... not preload global game manager #%d   i=%d", missing, position));
        for (int before = 0; before < 5; ++before)
            EXPECT_EQ(Slot(order[before]) != nullptr, before < position) << "slot " << order[before];
    }
}

TEST_F(GameManagers, AMissingManagerIsCreatedFromCode)
{
    WriteMainData(GlobalManagerClasses(kClassTagManager));
    ASSERT_EQ(PreloadGlobalManagers("mainData"), "");
    // The recorders start after the preload, so what they hold comes from the full load alone.
    LogRecorder log;
    ConsoleCapture console;
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    // Creation from code is announced on the console, with the class identifier and not the slot.
    // It is no error, so the log stays empty.
    EXPECT_EQ(console.GetText(), "Loading manager failed, creating from code 78\n");
    EXPECT_TRUE(log.Empty()) << log.Texts();

    TagManager* tagManager = GetTagManagerPtr();
    ASSERT_NE(tagManager, nullptr);
    EXPECT_STREQ(tagManager->GetName(), "TagManager");
    // Objects made at run time have negative instance identifiers, stored ones positive. The sign
    // shows here that the tag manager did not come from the file.
    EXPECT_LT(tagManager->GetInstanceID(), 0);
    EXPECT_FALSE(tagManager->IsPersistent());
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        ASSERT_NE(Slot(slot), nullptr) << kSlots[slot].name;
        EXPECT_EQ(Slot(slot)->GetClassID(), kSlots[slot].classID);
    }
    EXPECT_EQ(GetDelayedCallManagerPtr(), Slot(kDelayedCallManagerSlot));
    // No level is loaded yet.
    for (int slot = kGlobalManagerSlotCount; slot < kManagerContextSlotCount; ++slot)
        EXPECT_EQ(Slot(slot), nullptr);
    // Both identifier counters moved past 10000.
    EXPECT_EQ(GetPersistentManager().InstanceIdForFileAndLocalId("sharedassets0.assets", 1), 10002);
    // Identifiers for stored objects count upward and those for run-time objects downward. After
    // the full load the next stored one is 10002, and a new run-time object gets -10002 or lower.
    Object* runtimeObject = CreateGameManagerFromCode(kClassHaloManager);
    EXPECT_LE(runtimeObject->GetInstanceID(), -10002);
    DeleteObject(runtimeObject);

    // A destroyed manager leaves its slot.
    DeleteObject(Slot(kTimeManagerSlot));
    EXPECT_EQ(GetManagerFromContext(kTimeManagerSlot), nullptr);
    EXPECT_FALSE(HasManagerInContext(kTimeManagerSlot));
}

TEST_F(GameManagers, TwoInputManagersStopTheStart)
{
    std::vector<ClassID> classes = GlobalManagerClasses();
    classes.push_back(kClassInputManager);
    WriteMainData(classes);
    ASSERT_EQ(PreloadGlobalManagers("mainData"), "");
    // InputManager is slot 1 and so local identifier 2. The extra one was appended after the 17
    // global classes and has local identifier 18, which is classes.size().
    InstanceID first = GetPersistentManager().InstanceIdForFileAndLocalId("mainData", 2);
    InstanceID second = GetPersistentManager().InstanceIdForFileAndLocalId("mainData", (LocalIdentifierInFile)classes.size());
    ASSERT_NE(Slot(kInputManagerSlot), nullptr);
    // With two in the file, the preload takes the one stored first and reports nothing; the
    // duplicate is refused in the full load.
    EXPECT_EQ(Slot(kInputManagerSlot)->GetInstanceID(), first);
    // The second one is loaded as well.
    ASSERT_NE(PPtrToObject(second), nullptr);

    std::string result = PlayerLoadGlobalManagers("mainData");
    EXPECT_EQ(result, "PlayerLoadGlobalManagers:  Too many instances of InputManager\n");
    // The result already ends in a newline and the caller's format adds another, hence the two at
    // the end of the expected text.
    EXPECT_EQ(FormatString("PlayerInitEngineGraphics: %s\n", result.c_str()),
              "PlayerInitEngineGraphics: PlayerLoadGlobalManagers:  Too many instances of InputManager\n\n");
    // The duplicate empties a slot that the preload had filled, while managers without a duplicate
    // keep theirs.
    EXPECT_EQ(Slot(kInputManagerSlot), nullptr);
    EXPECT_NE(Slot(kTagManagerSlot), nullptr);
    // The start failed: the counters stay where they were.
    EXPECT_LT(GetPersistentManager().GetRemapper().GetCounter(), 10000);
}

TEST_F(GameManagers, TheCheckNamesEveryMissingGlobalManager)
{
    std::vector<ClassID> classes = GlobalManagerClasses();
    // Positions in the full list equal slot numbers, so this range removes positions 3 and 4. It
    // works as a single erase because the audio manager and script mapper slots are neighbours.
    classes.erase(classes.begin() + kAudioManagerSlot, classes.begin() + kScriptMapperSlot + 1);
    WriteMainData(classes);
    // Resolving each identifier loads its manager without going through PlayerLoadGlobalManagers,
    // which would create the two missing ones from code and leave the check nothing to report.
    for (size_t i = 0; i < classes.size(); ++i)
        ASSERT_NE(PPtrToObject(GetPersistentManager().InstanceIdForFileAndLocalId("mainData", (LocalIdentifierInFile)i + 1)), nullptr);
    // Each missing manager adds " Missing " and its name, in slot order, to one string. A gap does
    // not end the check: the physics manager, slot 9, is in place after the gaps at 3 and 4.
    EXPECT_EQ(CheckLoadedGlobalManagers(), " Missing AudioManager Missing ScriptMapper");
    EXPECT_EQ(Slot(kAudioManagerSlot), nullptr);
    EXPECT_NE(Slot(kPhysicsManagerSlot), nullptr);
}

TEST_F(GameManagers, ALevelLoadRefillsTheLevelSlots)
{
    WriteMainData(GlobalManagerClasses());
    ASSERT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    PersistentManager& persistentManager = GetPersistentManager();

    // The first level brings all five level managers; the second no render settings and
    // two halo managers.
    auto loadLevel = [&](const char* name, const std::vector<ClassID>& classes) {
        // The steps of a level load in the order they depend on: read the file, queue what was
        // read, destroy the old level managers, register the new objects, collect them into the
        // slots, activate.
        m_Folder.Write(name, ManagerFile(classes));
        EXPECT_EQ(persistentManager.LoadWholeFileThreaded(name, nullptr, nullptr, -1, true, nullptr), 0);
        ObjectActivationQueue queue;
        persistentManager.MovePendingToQueue(queue);
        // The old managers go before the new ones are registered. The other way round, old and new
        // objects of one class would be alive together when the managers are collected.
        DestroyLevelManagers();
        queue.RegisterAll();
        CollectAndCheckGlobalManagers(queue);
        // The level files here hold nothing but managers, and none of them may be left in group 0
        // once the slots have been filled.
        EXPECT_TRUE(queue.GetGroup(0).empty());
        persistentManager.ActivateQueue(queue);
    };
    loadLevel("level0", {kClassSceneSettings, kClassRenderSettings, kClassHaloManager, kClassLightmapSettings,
                         kClassNavMeshSettings});
    Object* firstRenderSettings = Slot(kRenderSettingsSlot);
    ASSERT_NE(firstRenderSettings, nullptr);
    // Above 10000 because the full load of the global managers moved the counter there before this
    // level was read.
    EXPECT_GT(firstRenderSettings->GetInstanceID(), 10000);
    // The identifier is kept because the next level load destroys the object; the pointer must not
    // be used after that.
    InstanceID firstIdentifier = firstRenderSettings->GetInstanceID();

    LogRecorder log;
    loadLevel("level1", {kClassSceneSettings, kClassHaloManager, kClassHaloManager, kClassLightmapSettings,
                         kClassNavMeshSettings});
    EXPECT_EQ(FindObjectByInstanceID(firstIdentifier), nullptr);
    Object* renderSettings = Slot(kRenderSettingsSlot);
    ASSERT_NE(renderSettings, nullptr);
    EXPECT_EQ(renderSettings->GetClassID(), kClassRenderSettings);
    EXPECT_STREQ(renderSettings->GetName(), "RenderSettings");
    // The second level stores no render settings. The slot is filled by one created from code, as
    // its negative identifier shows, and without a log message.
    EXPECT_LT(renderSettings->GetInstanceID(), 0);

    // Two halo managers give one logged error and the level still loads, unlike two global
    // managers of one class, which stop the start.
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Multiple managers are loaded of type: HaloManager");
    EXPECT_EQ(log.GetMessages()[0].mode, kLogModeError);
    dynamic_array<Object*> halos;
    FindObjectsOfClass(kClassHaloManager, &halos, false);
    ASSERT_EQ(halos.size(), 2u);
    // Of two managers of one class the one at the lower address takes the slot, so the order in
    // the file does not decide it.
    EXPECT_EQ(Slot(kHaloManagerSlot), std::min(halos[0], halos[1]));
    // The global slots are filled again from the same managers.
    EXPECT_EQ(Slot(kTagManagerSlot)->GetClassID(), kClassTagManager);

    dynamic_array<InstanceID> levelManagers;
    CollectLevelManagerInstanceIDs(levelManagers);
    // One identifier per level slot: the second halo manager is alive but not counted.
    EXPECT_EQ(levelManagers.size(), 5u);
    DestroyLevelManagers();
    for (int slot = kGlobalManagerSlotCount; slot < kManagerContextSlotCount; ++slot)
        EXPECT_EQ(Slot(slot), nullptr);
}
