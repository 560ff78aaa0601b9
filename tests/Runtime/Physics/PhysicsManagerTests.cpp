// The physics manager's stored settings: what a new manager writes, what a stored form puts
// into the kit, the clamps and repairs on reading, the layer collision matrix, and the
// rebuild of an empty main scene between levels.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Core/Transfer/MemoryObjectTransfer.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

namespace
{
// The manager's stored form in memory: three floats, the reference (instance identifier
// and 0), five floats, an int, a byte and padding, the row count and the rows.
struct StoredManager
{
    float gravity[3] = {0.0f, -9.81f, 0.0f};
    int32_t material[2] = {0, 0};
    float bounceThreshold = 2.0f;
    float sleepVelocity = 0.15f;
    float sleepAngularVelocity = 0.14f;
    float maxAngularVelocity = 7.0f;
    float minPenetration = 0.01f;
    int32_t solverIterationCount = 6;
    uint8_t raycastsHitTriggers = 1;
    std::vector<uint32_t> rows = std::vector<uint32_t>(32, 0xFFFFFFFFu);

    dynamic_array<uint8_t> Bytes() const
    {
        dynamic_array<uint8_t> bytes;
        auto put = [&bytes](const void* data, size_t size) {
            size_t at = bytes.size();
            bytes.resize_uninitialized(at + size);
            std::memcpy(bytes.data() + at, data, size);
        };
        put(gravity, sizeof(gravity));
        put(material, sizeof(material));
        const float kit[5] = {bounceThreshold, sleepVelocity, sleepAngularVelocity, maxAngularVelocity, minPenetration};
        put(kit, sizeof(kit));
        put(&solverIterationCount, 4);
        const uint8_t flagAndPadding[4] = {raycastsHitTriggers, 0, 0, 0};
        put(flagAndPadding, 4);
        int32_t count = (int32_t)rows.size();
        put(&count, 4);
        if (!rows.empty())
            put(rows.data(), rows.size() * 4);
        return bytes;
    }

    static StoredManager Parse(const dynamic_array<uint8_t>& bytes)
    {
        StoredManager stored;
        const uint8_t* at = bytes.data();
        auto take = [&at](void* data, size_t size) {
            std::memcpy(data, at, size);
            at += size;
        };
        take(stored.gravity, sizeof(stored.gravity));
        take(stored.material, sizeof(stored.material));
        float kit[5];
        take(kit, sizeof(kit));
        stored.bounceThreshold = kit[0];
        stored.sleepVelocity = kit[1];
        stored.sleepAngularVelocity = kit[2];
        stored.maxAngularVelocity = kit[3];
        stored.minPenetration = kit[4];
        take(&stored.solverIterationCount, 4);
        uint8_t flagAndPadding[4];
        take(flagAndPadding, 4);
        stored.raycastsHitTriggers = flagAndPadding[0];
        int32_t count;
        take(&count, 4);
        stored.rows.resize((size_t)count);
        take(stored.rows.data(), (size_t)count * 4);
        EXPECT_EQ((size_t)(at - bytes.data()), bytes.size()) << "nothing after the matrix";
        return stored;
    }
};

StoredManager Write(PhysicsManager& manager)
{
    dynamic_array<uint8_t> bytes;
    WriteObjectToBuffer(manager, bytes, 0);
    return StoredManager::Parse(bytes);
}

void Read(PhysicsManager& manager, const StoredManager& stored)
{
    ReadObjectFromBuffer(manager, stored.Bytes(), 0);
}

float KitParameter(int parameter)
{
    return GetPhysicsSDK()->GetParameter(parameter);
}
} // namespace

TEST_F(PhysicsTest, ANewManagerWritesTheDefaultSettings)
{
    Object* fresh = CreateGameManagerFromCode(kClassPhysicsManager);
    StoredManager stored = Write(*static_cast<PhysicsManager*>(fresh));
    DeleteObject(fresh);
    EXPECT_FLOAT_EQ(stored.gravity[1], -9.81f);
    EXPECT_FLOAT_EQ(stored.bounceThreshold, 2.0f);
    EXPECT_FLOAT_EQ(stored.sleepVelocity, 0.15f);
    EXPECT_FLOAT_EQ(stored.sleepAngularVelocity, 0.14f);
    EXPECT_FLOAT_EQ(stored.maxAngularVelocity, 7.0f);
    EXPECT_FLOAT_EQ(stored.minPenetration, 0.01f);
    EXPECT_EQ(stored.solverIterationCount, 6);
    EXPECT_EQ(stored.raycastsHitTriggers, 1);
    EXPECT_EQ(stored.rows, std::vector<uint32_t>(32, 0xFFFFFFFFu));
    // A new manager turns continuous collision on with its epsilon.
    EXPECT_EQ(KitParameter(physkit::kParamContinuousCollision), 1.0f);
    EXPECT_FLOAT_EQ(KitParameter(physkit::kParamContinuousCollisionEpsilon), 0.01f);
}

TEST_F(PhysicsTest, StoredKitValuesGoToTheKitAndSolverCountsAreClampedOnReading)
{
    StoredManager stored;
    stored.gravity[1] = -20.0f;
    stored.bounceThreshold = 3.0f;
    stored.sleepVelocity = 0.2f;
    stored.sleepAngularVelocity = 0.3f;
    stored.maxAngularVelocity = 50.0f;
    stored.minPenetration = 0.05f;
    Read(*m_Manager, stored);
    EXPECT_FLOAT_EQ(KitParameter(physkit::kParamBounceThreshold), -3.0f);
    EXPECT_FLOAT_EQ(KitParameter(physkit::kParamSleepLinearVelocitySquared), 0.04f);
    EXPECT_FLOAT_EQ(KitParameter(physkit::kParamSleepAngularVelocitySquared), 0.09f);
    EXPECT_FLOAT_EQ(KitParameter(physkit::kParamMaxAngularVelocity), 50.0f);
    EXPECT_FLOAT_EQ(KitParameter(physkit::kParamSkinWidth), 0.05f);
    m_Manager->AfterLoad(kAfterLoadDefault);
    EXPECT_FLOAT_EQ(GetDynamicsScene()->GetGravity().y, -20.0f);
    StoredManager written = Write(*m_Manager);
    EXPECT_FLOAT_EQ(written.bounceThreshold, 3.0f);
    EXPECT_FLOAT_EQ(written.sleepVelocity, 0.2f);
    EXPECT_FLOAT_EQ(written.maxAngularVelocity, 50.0f);

    const int32_t counts[][2] = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}, {100, 100}, {500, 100}};
    for (const auto& c : counts)
    {
        stored.solverIterationCount = c[0];
        Read(*m_Manager, stored);
        EXPECT_EQ(m_Manager->GetSolverIterationCount(), c[1]) << c[0];
    }
    // New bodies take the manager's count.
    physkit::ClearKitRecord();
    physkit::SetKitRecording(true);
    MakeBody("Body", Vector3f());
    physkit::SetKitRecording(false);
    ASSERT_EQ(physkit::GetKitRecord().actorsCreated.size(), 1u);
    EXPECT_EQ(physkit::GetKitRecord().actorsCreated[0].body.solverIterationCount, 100u);
    physkit::ClearKitRecord();
}

TEST_F(PhysicsTest, OnlyBitsOnOrAboveTheDiagonalCountAndAPairStopsBothWays)
{
    dynamic_array<uint32_t>& matrix = m_Manager->GetLayerCollisionMatrix();
    matrix[3] &= ~(1u << 5);
    // Below the diagonal: row 6, bit 4 means nothing.
    matrix[6] &= ~(1u << 4);
    m_Manager->ApplyLayerCollisionMatrix();
    physkit::Scene* scene = GetDynamicsScene();
    EXPECT_FALSE(scene->GetGroupCollisionFlag(3, 5));
    EXPECT_FALSE(scene->GetGroupCollisionFlag(5, 3));
    EXPECT_TRUE(scene->GetGroupCollisionFlag(4, 6));
    EXPECT_TRUE(scene->GetGroupCollisionFlag(6, 4));
    EXPECT_TRUE(scene->GetGroupCollisionFlag(3, 3));
    EXPECT_TRUE(scene->GetGroupCollisionFlag(3, 4));
}

TEST_F(PhysicsTest, AStoredMatrixOfOtherThan32RowsReadsAs32)
{
    // Missing rows collide with everything; rows past the 32nd are dropped.
    StoredManager stored;
    stored.rows = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, ~(1u << 5)};
    Read(*m_Manager, stored);
    ASSERT_EQ(m_Manager->GetLayerCollisionMatrix().size(), 32u);
    EXPECT_EQ(m_Manager->GetLayerCollisionMatrix()[3], ~(1u << 5));
    EXPECT_EQ(m_Manager->GetLayerCollisionMatrix()[31], 0xFFFFFFFFu);
    m_Manager->AfterLoad(kAfterLoadDefault);
    EXPECT_FALSE(GetDynamicsScene()->GetGroupCollisionFlag(5, 3));
    EXPECT_TRUE(GetDynamicsScene()->GetGroupCollisionFlag(31, 31));

    stored.rows = {};
    Read(*m_Manager, stored);
    EXPECT_EQ(m_Manager->GetLayerCollisionMatrix().size(), 32u);
    stored.rows = std::vector<uint32_t>(40, 0);
    Read(*m_Manager, stored);
    EXPECT_EQ(m_Manager->GetLayerCollisionMatrix().size(), 32u);
    EXPECT_EQ(Write(*m_Manager).rows, std::vector<uint32_t>(32, 0u));
}

TEST_F(PhysicsTest, StoredValuesThatAreNotNumbersNeverReachTheSimulation)
{
    LogRecorder log;
    Rigidbody* body = MakeBody("Body", Vector3f(0, 10, 0));
    StoredManager stored;
    stored.gravity[1] = NAN;
    stored.sleepVelocity = INFINITY;
    stored.sleepAngularVelocity = 1e30f;
    stored.bounceThreshold = -4.0f;
    stored.maxAngularVelocity = NAN;
    stored.minPenetration = -1.0f;
    Read(*m_Manager, stored);
    m_Manager->AfterLoad(kAfterLoadDefault);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_FLOAT_EQ(m_Manager->GetGravity().y, -9.81f);
    EXPECT_FLOAT_EQ(KitParameter(physkit::kParamSleepLinearVelocitySquared), 0.0225f);
    EXPECT_FLOAT_EQ(KitParameter(physkit::kParamSleepAngularVelocitySquared), 0.0196f);
    EXPECT_FLOAT_EQ(KitParameter(physkit::kParamBounceThreshold), -2.0f);
    EXPECT_FLOAT_EQ(KitParameter(physkit::kParamMaxAngularVelocity), 7.0f);
    EXPECT_FLOAT_EQ(KitParameter(physkit::kParamSkinWidth), 0.01f);

    // Huge but finite gravity is a setting; the world stays numbers.
    stored = StoredManager();
    stored.gravity[1] = -1e30f;
    Read(*m_Manager, stored);
    m_Manager->AfterLoad(kAfterLoadDefault);
    for (int i = 0; i < 10; ++i)
        RunStep();
    Vector3f position = WorldPosition(*body);
    EXPECT_TRUE(std::isfinite(position.y)) << position.y;
    EXPECT_LT(position.y, -1e20f);
}

TEST_F(PhysicsTest, ALevelLoadKeepsAMainSceneThatHoldsAnActorAndRebuildsAnEmptyOne)
{
    physkit::Scene* inactive = GetInactiveScene();
    Rigidbody* survivor = MakeBody("Survivor", Vector3f(0, 1, 0));
    physkit::Scene* main = GetDynamicsScene();
    physkit::ClearKitRecord();
    physkit::SetKitRecording(true);
    PhysicsManager::ResetSceneIfEmpty();
    EXPECT_TRUE(physkit::GetKitRecord().scenesCreated.empty());
    EXPECT_EQ(GetDynamicsScene(), main);
    EXPECT_EQ(&survivor->GetActor()->GetScene(), main);

    // Gone with its level: the next load builds the main scene anew, the inactive scene stays.
    m_Manager->GetLayerCollisionMatrix()[2] = 0;
    DestroyObjectHighLevel(survivor->GetGameObject());
    PhysicsManager::ResetSceneIfEmpty();
    physkit::SetKitRecording(false);
    EXPECT_EQ(physkit::GetKitRecord().scenesCreated.size(), 1u) << "the main scene only";
    EXPECT_EQ(GetInactiveScene(), inactive);
    ASSERT_NE(GetDynamicsScene(), nullptr);
    EXPECT_EQ(GetDynamicsScene()->GetActorCount(), 0);
    EXPECT_FALSE(GetDynamicsScene()->GetGroupCollisionFlag(2, 2)) << "the manager's settings reach the new scene";
    EXPECT_NE(GetDynamicsScene()->GetMaterialFromIndex(2), nullptr);
    physkit::ClearKitRecord();
}


TEST_F(PhysicsTest, TheStoredFormsDescribeThemselves)
{
    TypeTree manager;
    EXPECT_EQ(StoredFields(*m_Manager, manager),
              (std::vector<std::string>{"m_Gravity:Vector3f:2048", "m_DefaultMaterial:PPtr<PhysicMaterial>:2048",
                                        "m_BounceThreshold:float", "m_SleepVelocity:float", "m_SleepAngularVelocity:float",
                                        "m_MaxAngularVelocity:float", "m_MinPenetrationForPenalty:float",
                                        "m_SolverIterationCount:int", "m_RaycastsHitTriggers:bool",
                                        "m_LayerCollisionMatrix:vector"}));
    EXPECT_EQ(manager.m_Type, "PhysicsManager");
    const TypeTree* rows = TypeTreeFindFieldByPath(manager, "m_LayerCollisionMatrix.Array.data");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->m_Type, "unsigned int");

    Rigidbody* body = MakeBody("Body", Vector3f());
    TypeTree rigidbody;
    std::vector<std::string> fields = StoredFields(*body, rigidbody);
    EXPECT_EQ(rigidbody.m_Version, 2);
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields[0].rfind("m_GameObject:PPtr<GameObject>", 0), 0u) << "the component's part first";
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 1, fields.end()),
              (std::vector<std::string>{"m_Mass:float:2048", "m_Drag:float:2048", "m_AngularDrag:float:2048",
                                        "m_UseGravity:bool:2048", "m_IsKinematic:bool", "m_Interpolate:UInt8",
                                        "m_Constraints:int:4194305", "m_CollisionDetection:int"}));
}
