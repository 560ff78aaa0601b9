// The procedural texture system: waking the worker, integrating computed entries in the
// per-frame update, input values recorded for the next computation or dropped, one queue
// entry per material, the kit's hardware record and memory budgets, removal, outputs of
// unknown UIDs, load batches, and the worker thread itself.

#include <dirent.h>

#include <cstring>
#include <fstream>
#include <set>

#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Substance/SubstanceTestSupport.h"

namespace substance_system
{
namespace
{
const float kTeal[4] = {0.0f, 0.5f, 0.5f, 1.0f};

// The names of the process's threads as the platform keeps them.
std::set<std::string> ThreadNames()
{
    std::set<std::string> names;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return names;
    while (dirent* entry = readdir(tasks))
    {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        names.insert(name);
    }
    closedir(tasks);
    return names;
}

int s_Processors = 1;
} // namespace

TEST_F(SubstanceTest, UpdateWakesTheWorkerOnlyWhenSomethingWaitsAndIntegratesFinishedEntriesItself)
{
    System().Update(false);
    EXPECT_EQ(System().GetWakeCount(), 0u);

    // Linked and computed on this thread while the worker sleeps: only a finished entry is left.
    SubstanceArchive* archive = MakeArchive({{"Tile", 10, {0, 0.5f, 0.5f, 1}, 2}});
    ProceduralMaterial* material = MakeColorMaterial(archive, 10, kTeal, 2, "Tile");
    ProceduralTexture* texture = material->GetTextureCache()[0];
    System().ProcessNext();
    ASSERT_EQ(System().GetFinishedCount(), 1u);
    EXPECT_EQ(System().GetQueuedCount(), 0u);
    EXPECT_EQ(System().GetLinkQueueSize(), 0u);

    Calls().Clear();
    System().Update(false);
    EXPECT_EQ(System().GetWakeCount(), 1u);
    EXPECT_EQ(System().GetFinishedCount(), 0u);
    ASSERT_EQ(Calls().Count("UploadTexture2D"), 1);
    EXPECT_EQ(texture->GetState(), ProceduralTexture::kStateGenerated);
    EXPECT_EQ(texture->GetDataWidth(), 4);
    EXPECT_EQ(FirstPixel(*texture), (std::vector<uint8_t>{0, 128, 128, 255}));
}

TEST_F(SubstanceTest, OneUpdateIntegratesTheFirstEntryAndFortyMore)
{
    SubstanceArchive* archive = MakeArchive({{"Tile", 10, {0, 0.5f, 0.5f, 1}, 0}});
    for (int i = 0; i < 50; ++i)
        MakeColorMaterial(archive, 10, kTeal, 0, "Tile");
    for (int i = 0; i < 50; ++i)
        System().ProcessNext();
    ASSERT_EQ(System().GetFinishedCount(), 50u);
    System().Update(false);
    EXPECT_EQ(System().GetFinishedCount(), 9u);
    System().Update(false);
    EXPECT_EQ(System().GetFinishedCount(), 0u);
}

TEST_F(SubstanceTest, AnInputValueWaitsForAComputationRequestAndIsDroppedByTheNextUpdateWithoutOne)
{
    SubstanceArchive* archive = MakeArchive({{"Tile", 10, {0, 0.5f, 0.5f, 1}, 1}});
    ProceduralMaterial* material = MakeColorMaterial(archive, 10, kTeal, 1, "Tile");
    ComputeAll();
    ProceduralTexture* texture = material->GetTextureCache()[0];
    ASSERT_NE(material->GetKitHandle(), nullptr);

    SubstanceValue red;
    std::copy(kRed, kRed + 4, red.scalar);
    material->SetInputValue("color", red);
    EXPECT_EQ(System().GetPendingCount(), 1u);
    System().Update(false);
    EXPECT_EQ(System().GetPendingCount(), 0u);
    System().QueueComputation(material);
    ComputeAll();
    EXPECT_EQ(material->FindInput("color")->value.scalar[0], 0.0f);
    EXPECT_EQ(FirstPixel(*texture), (std::vector<uint8_t>{0, 128, 128, 255}));

    material->SetInputValue("color", red);
    System().QueueComputation(material);
    EXPECT_EQ(System().GetPendingCount(), 0u);
    EXPECT_EQ(System().GetQueuedCount(), 1u);
    ComputeAll();
    EXPECT_EQ(material->FindInput("color")->value.scalar[0], 1.0f);
    EXPECT_EQ(FirstPixel(*texture), (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST_F(SubstanceTest, AMaterialHasOneEntryInTheComputationQueue)
{
    SubstanceArchive* archive = MakeArchive({{"Tile", 10, {0, 0.5f, 0.5f, 1}, 1}});
    ProceduralMaterial* material = MakeColorMaterial(archive, 10, kTeal, 1, "Tile");
    ComputeAll();
    System().QueueComputation(material);
    System().QueueComputation(material);
    EXPECT_EQ(System().GetQueuedCount(), 1u);
    ComputeAll();
}

TEST_F(SubstanceTest, TheHardwareRecordMarksTheLowerHalfOfTheProcessorsAndCarriesTheLevelsBudget)
{
    SubstanceArchive* archive = MakeArchive({{"Tile", 10, {0, 0.5f, 0.5f, 1}, 1}});
    ProceduralMaterial* material = MakeColorMaterial(archive, 10, kTeal, 1, "Tile");
    ComputeAll();
    struct Case
    {
        int processors;
        int busy;
    } cases[] = {{1, 1}, {2, 1}, {4, 2}, {0, 1}};
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.processors);
        s_Processors = item.processors;
        SetPlatformInfo({[] { return s_Processors; }, nullptr});
        System().SetMemoryBudget(material, true, false);
        SubstanceHardwareResources resources;
        ASSERT_TRUE(substanceKitLastHardwareResources(material->GetKitHandle(), &resources));
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&resources);
        EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0);
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(bytes[4 + i], i < item.busy ? 9 : 1) << "processor " << i;
        for (int i = 36; i < 72; ++i)
            EXPECT_EQ(bytes[i], 0);
        EXPECT_EQ(resources.memoryBudget, 64u << 20);
    }
    SetPlatformInfo({nullptr, nullptr});

    const uint64_t budgets[] = {64u << 20, 128u << 20, 256u << 20, 0, 1, 1, 1};
    const int levels[] = {0, 1, 2, 3, 4, -1, 5};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(SubstanceMemoryBudgetOfLevel(levels[i]), budgets[i]) << "level " << levels[i];
    // The idle level of 4 passes its byte as it is; as the active level it counts as level 0.
    System().SetMemoryBudget(material, false, false);
    EXPECT_EQ(substanceKitMemoryBudget(material->GetKitHandle()), 1u);
    material->SetActiveBudgetLevel(4);
    System().SetMemoryBudget(material, true, false);
    EXPECT_EQ(substanceKitMemoryBudget(material->GetKitHandle()), 64u << 20);
}

TEST_F(SubstanceTest, AnExceededBudgetRaisesTheLevelWithoutAStartUntilLevelThree)
{
    SubstanceArchive* archive = MakeArchive({{"Tile", 10, {0, 0.5f, 0.5f, 1}, 1}});
    ProceduralMaterial* material = MakeColorMaterial(archive, 10, kTeal, 1, "Tile");
    ComputeAll();
    const uint32_t starts = substanceKitCallCount(kSubstanceCallStart);
    const uint32_t records = substanceKitCallCount(kSubstanceCallSetHardwareResources);
    material->SetActiveBudgetLevel(1);
    System().BudgetExceeded(material);
    EXPECT_EQ(material->GetActiveBudgetLevel(), 2);
    SubstanceHardwareResources resources;
    ASSERT_TRUE(substanceKitLastHardwareResources(material->GetKitHandle(), &resources));
    EXPECT_EQ(resources.memoryBudget, 256u << 20);
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallSetHardwareResources), records + 1);
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallStart), starts);

    material->SetActiveBudgetLevel(3);
    System().BudgetExceeded(material);
    EXPECT_EQ(material->GetActiveBudgetLevel(), 3);
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallSetHardwareResources), records + 1);
}

TEST_F(SubstanceTest, ASecondRemovalReturnsAtOnce)
{
    SubstanceArchive* archive = MakeArchive({{"Tile", 10, {0, 0.5f, 0.5f, 1}, 1}});
    ProceduralMaterial* material = MakeColorMaterial(archive, 10, kTeal, 1, "Tile");
    ProceduralMaterial* other = MakeColorMaterial(archive, 10, kTeal, 1, "Tile");
    ComputeAll();
    System().QueueComputation(material);
    SubstanceValue red;
    red.scalar[0] = 1.0f;
    other->SetInputValue("color", red);
    ASSERT_EQ(System().GetPendingCount(), 1u);
    System().RemoveMaterial(material);
    System().RemoveMaterial(other);
    EXPECT_EQ(System().GetQueuedCount(), 0u);
    // A value waiting for the next computation goes with its material, not with the next
    // Update: the batch test would read the material through it.
    EXPECT_EQ(System().GetPendingCount(), 0u);
    EXPECT_TRUE(material->HasFlag(ProceduralMaterial::kFlagRemoved));
    System().QueueComputation(material);
    System().RemoveMaterial(material);
    EXPECT_EQ(System().GetQueuedCount(), 1u);
    material->ClearFlag(ProceduralMaterial::kFlagRemoved);
    System().RemoveMaterial(material);
    EXPECT_EQ(System().GetQueuedCount(), 0u);
}

TEST_F(SubstanceTest, AnOutputOfNoTextureBetweenTwoKeysIsReportedAndOneAboveAllIgnored)
{
    SubstanceArchive* archive = MakeArchive({{"Tile", 10, {0, 0.5f, 0.5f, 1}, 1}});
    ProceduralMaterial* material = MakeColorMaterial(archive, 10, kTeal, 1, "Tile");
    ComputeAll();
    SubstanceOutputDesc desc;
    ASSERT_EQ(substanceHandleGetOutputDesc(material->GetKitHandle(), 0, &desc), 0);
    ProceduralTexture* above = MakeTexture(99);
    above->SetCurrentUID(desc.uid + 1);

    LogRecorder log;
    std::map<uint32_t, ProceduralTexture*>& outputs = System().GetOutputMap();
    outputs = {{desc.uid - 1, material->GetTextureCache()[0]}, {desc.uid + 1, above}};
    SubstanceSystem::OnOutputCompleted(material->GetKitHandle(), 0);
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, FormatString("Received Substance output %08x with no associated texture", desc.uid));
    EXPECT_EQ(log.GetMessages()[0].mode, uint32_t(kLogModeWarning));

    outputs = {{desc.uid - 1, material->GetTextureCache()[0]}};
    SubstanceSystem::OnOutputCompleted(material->GetKitHandle(), 0);
    EXPECT_EQ(log.Count(), 1u);
    outputs.clear();
}

TEST_F(SubstanceTest, WaitingForABatchWithNothingOfItReturnsAtOnceAndLeavesTheProgress)
{
    SubstanceArchive* archive = MakeArchive({{"Tile", 10, {0, 0.5f, 0.5f, 1}, 1}});
    MakeColorMaterial(archive, 10, kTeal, 1, "Tile");
    // The earlier batch's entry is computed but not integrated: a wait of the new batch that
    // ran even once would integrate it.
    System().ProcessNext();
    ASSERT_EQ(System().GetFinishedCount(), 1u);
    System().BeginLoadBatch();
    EXPECT_TRUE(System().IsBatchComplete());
    float value = 0.25f;
    LoadingProgress progress;
    progress.progress = &value;
    progress.weight = 0.9f;
    progress.totalItems = 4.0f;
    progress.processedItems = 1.0f;
    System().WaitForBatch(&progress);
    EXPECT_EQ(System().GetFinishedCount(), 1u);
    EXPECT_EQ(System().GetWakeCount(), 0u);
    EXPECT_EQ(value, 0.25f);
    EXPECT_EQ(progress.totalItems, 4.0f);
    EXPECT_EQ(progress.processedItems, 1.0f);

    // A material of the new batch keeps the wait going until it is integrated, and its link
    // is counted into the progress.
    MakeColorMaterial(archive, 10, kTeal, 1, "Tile");
    EXPECT_FALSE(System().IsBatchComplete());
    System().WaitForBatch(&progress);
    EXPECT_TRUE(System().IsBatchComplete());
    EXPECT_EQ(progress.totalItems, 5.0f);
    EXPECT_EQ(progress.processedItems, 2.0f);
    EXPECT_FLOAT_EQ(value, 2.0f * 0.9f / 5.0f);
}

TEST_F(SubstanceTest, BatchChecksRacingTheWorkerNeitherReadAFinishedEntryNorMissIt)
{
    // The worker moves each entry from "current" to the finished list while the main thread
    // checks the batch and integrates (and deletes) finished entries; under the sanitizer a
    // check reading an entry already integrated fails here.
    SubstanceArchive* archive = MakeArchive({{"Tile", 10, {0, 0.5f, 0.5f, 1}, 1}});
    for (int round = 0; round < 1000; ++round)
    {
        System().BeginLoadBatch();
        for (int i = 0; i < 4; ++i)
            MakeColorMaterial(archive, 10, kTeal, 1, "Tile");
        // A busy loop rather than WaitForBatch's sleeps, so the checks meet the worker's
        // hand-over often.
        while (!System().IsBatchComplete())
            System().Update(false);
        EXPECT_EQ(System().GetQueuedCount(), 0u);
        EXPECT_EQ(System().GetFinishedCount(), 0u) << "round " << round;
    }
}

TEST_F(SubstanceTest, TheWorkerRunsAtLowPriorityUnderItsNameAndIsJoinedWithTheSystem)
{
    EXPECT_EQ(System().GetWorkerThread().GetPriority(), Thread::kLowPriority);
    EXPECT_STREQ(System().GetWorkerThread().GetName(), "OrmelSubstanceThread");
    // The worker names itself as it starts, which may take a moment.
    for (int i = 0; i < 5000 && ThreadNames().count("OrmelSubstanceT") == 0; ++i)
        Thread::Sleep(0.001);
    EXPECT_EQ(ThreadNames().count("OrmelSubstanceT"), 1u);
    DestroySubstanceSystem();
    EXPECT_EQ(ThreadNames().count("OrmelSubstanceT"), 0u);
    EXPECT_EQ(GetSubstanceSystem(), nullptr);
    CreateSubstanceSystem();

    // Linking and computing happen on the worker when Update wakes it.
    SubstanceArchive* archive = MakeArchive({{"Tile", 10, {0, 0.5f, 0.5f, 1}, 1}});
    ProceduralMaterial* material = MakeColorMaterial(archive, 10, kTeal, 1, "Tile");
    for (int frame = 0; frame < 5000 && material->GetTextureCache()[0]->GetState() != ProceduralTexture::kStateGenerated;
         ++frame)
    {
        System().Update(false);
        Thread::Sleep(0.001);
    }
    EXPECT_EQ(material->GetTextureCache()[0]->GetState(), ProceduralTexture::kStateGenerated);
}

} // namespace substance_system
