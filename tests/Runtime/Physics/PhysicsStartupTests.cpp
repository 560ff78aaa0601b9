// The module's start-up and shut-down: what it asks of the kit, the scenes it builds, the
// kit's messages as log lines, and a kit that refuses to start.

#include <gtest/gtest.h>

#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

// The creation calls come from the record that the test program's main copied while the class init
// hooks ran, as the kit's own record is cleared before any test starts. Settings made after
// creation are read from the live main scene.
TEST(PhysicsStartup, AsksTheKitForItsVersionWithTheSdkDescriptorAndBuildsTheScenes)
{
    const physkit::KitRecord& record = StartupKitRecord();
    ASSERT_EQ(record.sdkCreations.size(), 1u);
    const physkit::KitRecord::SdkCreation& sdk = record.sdkCreations[0];
    EXPECT_EQ(sdk.version, 0x2080300u);
    const physkit::SdkDesc& d = sdk.desc;
    EXPECT_EQ((std::vector<uint32_t>{d.pageSize, d.pageCount, d.convexLimit, d.helperThreadMask, d.flags, d.stackSizeKB,
                                     d.cacheLimit}),
              (std::vector<uint32_t>{65536, 256, 2048, 0, 0x80000000u, 128, 0xFFFFFFFFu}));
    EXPECT_TRUE(sdk.hadAllocator && sdk.hadStream && sdk.created);
    EXPECT_EQ(record.cookingStarts, 1);
    // The next lines index the first write, so an empty list must end the test here. Writes after
    // the first are not checked.
    ASSERT_FALSE(record.parameterWrites.empty());
    EXPECT_EQ(record.parameterWrites[0].parameter, 98);
    EXPECT_EQ(record.parameterWrites[0].value, 0.0f);

    // The inactive scene, then the main scene, from one descriptor.
    ASSERT_EQ(record.scenesCreated.size(), 2u);
    for (const physkit::SceneDesc& scene : record.scenesCreated)
    {
        EXPECT_EQ(scene.gravity.y, 0.0f);
        EXPECT_FLOAT_EQ(scene.maxTimestep, 1.0f / 60.0f);
        EXPECT_EQ(scene.maxIterations, 8u);
        EXPECT_EQ(scene.timestepMethod, physkit::kTimestepFixed);
    }
    physkit::Scene* main = GetDynamicsScene();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(GetInactiveScene(), nullptr);
    // The descriptor had no gravity along y and fixed steps of at most 1/60 s, so the values read
    // here were set after the scene was created. Only the 8 iterations are the same in both.
    EXPECT_FLOAT_EQ(main->GetGravity().y, -9.81f);
    float maxStep;
    uint32_t iterations;
    physkit::TimestepMethod method;
    main->GetTiming(maxStep, iterations, method);
    EXPECT_EQ(maxStep, 1.0f);
    EXPECT_EQ(iterations, 8u);
    EXPECT_EQ(method, physkit::kTimestepVariable);

    // Actor groups 0 none, 1 start and end of touch, 2 those and every touch, ORed per pair.
    const uint32_t expected[3][3] = {{0, 6, 14}, {6, 6, 14}, {14, 14, 14}};
    // Group 1 alone gives 6 and group 2 gives 14, so the pair (1, 2) gives 6 | 14 = 14, while (0,
    // 0) stays 0. Both orders of each pair are asked for, so the flags must be symmetric.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(main->GetActorGroupPairFlags((uint16_t)a, (uint16_t)b), expected[a][b]) << a << ", " << b;

    // Materials 1 and 2 after the kit's 0; 2 without friction, for the wheels.
    ASSERT_EQ(record.materialsCreated.size(), 2u);
    EXPECT_EQ(record.materialsCreated[0].flags, 0u);
    EXPECT_EQ(record.materialsCreated[1].flags, 16u);
    EXPECT_EQ(record.materialsCreated[1].dynamicFriction, 0.0f);
    EXPECT_EQ(record.materialsCreated[1].restitution, 0.0f);
    EXPECT_NE(main->GetMaterialFromIndex(2), nullptr);

    EXPECT_NE(GetPhysicsModule(), nullptr);
    const FormerFieldNames* former = FindFormerFieldNames("PhysicsManager", "m_BounceThreshold");
    ASSERT_NE(former, nullptr);
    // The missing h is intended: this is the field's former name, found under its present one.
    EXPECT_EQ(former->count("m_BounceTreshold"), 1u);
}

TEST(PhysicsStartup, TheErrorStreamDropsCode206AndLogsOtherCodesWithTheKitsFileAndLine)
{
    LogRecorder log;
    ErrorStream stream;
    stream.ReportError(206, "a notice", "KitScene.cpp", 10);
    // Checked before the next report, so that the single message counted below can only be that of
    // code 1.
    EXPECT_TRUE(log.Empty());
    stream.ReportError(1, "CreateActor: invalid actor descriptor", "KitScene.cpp", 181);
    ASSERT_EQ(log.Count(), 1u);
    const LoggedMessage& message = log.GetMessages()[0];
    EXPECT_EQ(message.text, "CreateActor: invalid actor descriptor");
    EXPECT_EQ(message.file, "KitScene.cpp");
    EXPECT_EQ(message.line, 181);
    // The mode is a set of bits. Masking it lets other bits be set beside the error ones.
    EXPECT_EQ(message.mode & kLogModeError, (uint32_t)kLogModeError);
    EXPECT_EQ(stream.ReportAssertViolation("checked", "Kit.cpp", 3), 0) << "the kit goes on";

    // The kit's own refusals arrive the same way.
    log.Clear();
    physkit::ActorDesc noBody;
    noBody.group = 40;
    // The local stream was never handed to the kit, so this message arrives through the one given
    // at start-up.
    EXPECT_EQ(GetDynamicsScene()->CreateActor(noBody), nullptr);
    ASSERT_EQ(log.Count(), 1u);
    // Searched for instead of compared, so that a directory in front of the file name does no
    // harm.
    EXPECT_NE(log.GetMessages()[0].file.find("KitScene.cpp"), std::string::npos);
}

TEST(PhysicsStartup, ClothSceneSlotsAreFourPerProcessorAtMost32AndOneOnOneProcessor)
{
    // Each pair is processors, then slots: 3 gives 3 * 4 = 12, 9 would give 36 but is held at 32,
    // and a count of 0 is treated as one processor.
    const int cases[][2] = {{1, 1}, {2, 8}, {3, 12}, {8, 32}, {9, 32}, {64, 32}, {0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ClothSceneSlotCount(c[0]), c[1]) << c[0];

    // A rebuilt main scene sizes the slots from the processors it finds.
    static int processors = 1;
    // The lambda captures nothing and stays installed when the test ends, so the count it reads
    // has to be static.
    SetPlatformInfo(PlatformInfo{[] { return processors; }, nullptr});
    PhysicsManager::ResetSceneIfEmpty();
    EXPECT_EQ(GetClothSceneSlots().size(), 1u);
    processors = 3;
    PhysicsManager::ResetSceneIfEmpty();
    EXPECT_EQ(GetClothSceneSlots().size(), 12u);
    // Later resets in this process, such as the one in the fixture's TearDown, are told 4
    // processors.
    processors = 4;
}

// SetUp has already loaded a manager against a running kit. The test takes the kit down beneath it
// and must start it again before it ends, since the whole process shares it.
TEST_F(PhysicsTest, AKitThatRefusesToStartLogsAndThenNoPhysicsObjectCreatesAnything)
{
    LogRecorder log;
    CleanupPhysics();
    physkit::SetKitAvailable(false);
    InitializePhysics();
    // Switched back at once, so that only the one start-up above is refused, even if an assertion
    // below ends the test early.
    physkit::SetKitAvailable(true);
    EXPECT_EQ(GetPhysicsSDK(), nullptr);
    EXPECT_EQ(GetDynamicsScene(), nullptr);
    EXPECT_EQ(log.CountContaining("Couldn't load physics"), 2) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Couldn't load physics");
    // The trailing space is all that sets the second message apart from the first, so trimming it
    // fails here.
    EXPECT_EQ(log.GetMessages()[1].text, "Couldn't load physics ");
    EXPECT_NE(GetPhysicsModule(), nullptr) << "the module is there, with nothing behind it";

    Rigidbody* body = MakeBody("Body", Vector3f(0, 5, 0));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetActor(), nullptr);
    body->SetMass(3.0f);
    body->AddForce(Vector3f(0, 10, 0), 0);
    EXPECT_EQ(body->GetMass(), 3.0f) << "setters only store";
    EXPECT_EQ(body->GetVelocity().y, 0.0f);
    RunStep();
    EXPECT_EQ(WorldPosition(*body).y, 5.0f);
    // Still the two start-up messages: creating, changing and stepping the body logged nothing.
    EXPECT_EQ(log.Count(), 2u) << log.Texts();

    // The body goes before the kit returns, so nothing made without an actor meets the new scenes.
    // TearDown looks its identifier up, finds no object and passes over it.
    DestroyObjectHighLevel(body->GetGameObject());
    CleanupPhysics();
    InitializePhysics();
    EXPECT_NE(GetPhysicsSDK(), nullptr);
    // SetUp made this call for the scenes that were torn down above; the new ones need it again.
    m_Manager->AfterLoad(kAfterLoadDefault);
}
