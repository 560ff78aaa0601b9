// Skinned cloths stepped as jobs on the job scheduler's workers, each scene on its own, with
// their write-backs; a scene left without cloth is released at the next cloth hook. Runs under
// ThreadSanitizer too.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "tests/Runtime/Physics/ClothTestSupport.h"

TEST_F(ClothTest, ClothScenesStepAsJobsAndOneLeftWithoutClothIsReleasedAtTheNextClothHook)
{
    if (GetClothSceneSlots().size() < 6)
        GTEST_SKIP() << "one cloth scene on a single processor";
    CreateJobScheduler();
    const ClothMeshSpec spec = GridSpec(6, 1.0f);
    std::vector<Ormel::SkinnedCloth*> cloths;
    std::vector<std::vector<SkinnedVertex>> buffers(6);
    for (int i = 0; i < 6; ++i)
    {
        cloths.push_back(AddSkinnedCloth(*MakeGameObject("Character", Vector3f(0, 0, 0)), MakeMesh(spec)));
        ASSERT_NE(cloths.back()->GetKitCloth(), nullptr);
    }
    // Each new cloth took an empty scene of its own.
    std::vector<physkit::Scene*>& slots = GetClothSceneSlots();
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_NE(slots[(size_t)i], nullptr);
        EXPECT_EQ(cloths[(size_t)i]->GetKitScene(), slots[(size_t)i]);
    }

    for (int frame = 0; frame < 20; ++frame)
    {
        std::vector<std::pair<Ormel::SkinnedCloth*, std::vector<SkinnedVertex>*>> handOvers;
        for (int i = 0; i < 6; ++i)
        {
            buffers[(size_t)i] = SkinnedBuffer(spec);
            handOvers.emplace_back(cloths[(size_t)i], &buffers[(size_t)i]);
        }
        SkinnedFrame(0.025, handOvers);
    }
    // Every scene stepped and wrote back: each cloth sags the same.
    for (int i = 0; i < 6; ++i)
        for (size_t v = 0; v < spec.positions.size(); ++v)
        {
            EXPECT_LT(buffers[(size_t)i][v].position.y, -0.01f) << i << " " << v;
            EXPECT_TRUE(Near(buffers[(size_t)i][v].position, buffers[0][v].position, 1e-5f)) << i << " " << v;
        }

    physkit::Scene* emptied = cloths[2]->GetKitScene();
    DestroyObjectHighLevel(cloths[2]->GetGameObject());
    EXPECT_EQ(slots[2], emptied);
    EXPECT_EQ(emptied->GetClothCount(), 0);
    GetPhysicsModule()->StepClothScenes();
    EXPECT_EQ(slots[2], nullptr);
    for (int i : {0, 1, 3, 4, 5})
        EXPECT_NE(slots[(size_t)i], nullptr);
    DestroyJobScheduler();
}
