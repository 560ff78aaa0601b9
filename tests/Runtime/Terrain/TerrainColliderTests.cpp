// The terrain collider on the physics kit: the height-field shape made from the heightmap (rays
// meet the surface the heightmap interpolates, the default material's high bits), its reactions
// to the terrain asset's changes and to moves, and the tree capsules made while the world plays.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/TerrainCollider.h"
#include "Runtime/Scene/Transform.h"
#include "platform/physics_kit/PhysicsKit.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Terrain/TerrainTestSupport.h"

namespace
{
// Each test builds terrain data with MakeSlope, may add tree prototypes and instances to it, and
// then lets MakeCollider attach the collider, which makes its shapes from what the data and the
// playing flag hold at that moment. So trees, the default material and the playing flag are set
// before MakeCollider, or an explicit Create follows the change. The playing flag outlives a test,
// so the fixture puts it back.
class TerrainColliderTest : public TerrainTest
{
protected:
    void TearDown() override
    {
        // This also runs when an ASSERT has left the test body early, so the next test finds the
        // flag as this one did.
        SetIsWorldPlaying(m_WasPlaying);
        TerrainTest::TearDown();
    }
    // A 32 x 32 slope rising along x with a bump along z (2 world units a sample, 600 high).
    TerrainData* MakeSlope()
    {
        // Level 0 gives 17 x 17 samples, and 16 steps of 2 units make the 32. The largest sample
        // is 16 * 900 + 4 * 400 = 16000, which fits int16_t. The bump climbs to 1600 over four
        // rows and falls back to 0 in the fifth.
        TerrainData* data =
            MakeTerrainData(0, [](int x, int y) { return (int16_t)(x * 900 + (y % 5) * 400); }, Vector3f(2.0f, 600.0f, 2.0f));
        return data;
    }
    // The object is placed before the component exists, so the shape is first made at the final
    // position. With null data the collider comes back without terrain data and nothing is
    // registered.
    TerrainCollider* MakeCollider(TerrainData* data, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        Ormel::GameObject* gameObject = MakeGameObject("Terrain");
        gameObject->GetTransform()->SetWorldPosition(position);
        auto* collider = static_cast<TerrainCollider*>(CreateAndAddComponent(*gameObject, kClassTerrainCollider, nullptr));
        if (data != nullptr)
        {
            // NotifyUsers tells the registered game objects, so this entry is how the collider
            // hears of changes to the data and of its destruction.
            data->AddUser(gameObject);
            collider->SetTerrainData(data->GetInstanceID());
        }
        return collider;
    }
    // A tree prefab with a capsule collider, and the prototype naming it.
    void AddCapsuleTree(TerrainData* data, float radius, float height, const Vector3f& centre, int layer = 0)
    {
        Ormel::GameObject* prefab = MakeGameObject("Tree");
        prefab->SetLayer(layer);
        auto* capsule = static_cast<CapsuleCollider*>(CreateAndAddComponent(*prefab, kClassCapsuleCollider, nullptr));
        capsule->SetRadius(radius);
        capsule->SetHeight(height);
        capsule->SetCenter(centre);
        // The prefab's own shape stays out of the way.
        capsule->SetEnabled(false);
        TreePrototype prototype;
        prototype.prefab = PPtr<Ormel::GameObject>(prefab);
        // Prototypes count from 0 in the order of these calls; that number is what Plant takes as
        // its prototype.
        data->GetTreeDatabase().GetTreePrototypes().push_back(prototype);
    }
    // The position is in fractions of the terrain's size, y included: at a size of 32, x = 0.25
    // stands 8 units from the terrain's origin. The scales are stored as given, so a test can
    // plant negative or NaN ones.
    static void Plant(TerrainData* data, const Vector3f& position, float width, float height, int prototype = 0)
    {
        TreeInstance tree;
        tree.position = position;
        tree.widthScale = width;
        tree.heightScale = height;
        tree.index = prototype;
        data->GetTreeDatabase().GetInstances().push_back(tree);
    }
    // Read when the fixture is constructed, before a test body can change the flag.
    bool m_WasPlaying = IsWorldPlaying();
};

// The heightmap is asked in fractions of its size and knows nothing of where the terrain stands.
// With the origin at x = -10, a world x of 2.9 becomes (2.9 + 10) / 32 = 0.403, and origin.y is
// added to the answer.
float ExpectedHeight(TerrainData* data, float x, float z, const Vector3f& origin)
{
    const Vector3f size = data->GetHeightmap().GetSize();
    return origin.y + data->GetHeightmap().GetInterpolatedHeight((x - origin.x) / size.x, (z - origin.z) / size.z);
}
} // namespace

TEST_F(TerrainColliderTest, RaysMeetTheHeightmapsSurfaceWhereverTheTerrainStands)
{
    TerrainData* data = MakeSlope();
    const Vector3f origin(-10.0f, 3.0f, 5.0f);
    TerrainCollider* collider = MakeCollider(data, origin);
    ASSERT_NE(collider->GetShape(), nullptr);
    EXPECT_EQ(collider->GetShape()->GetType(), physkit::kShapeHeightField);
    // The heightmap keeps a list of the colliders built on it; Cleanup takes the collider out
    // again.
    EXPECT_EQ(data->GetHeightmap().GetColliders().Count(), 1);
    // Offsets from the terrain's corner. At 2 units a sample the first two share the first cell
    // (samples 0.15, 0.1 and 0.85, 0.2) and the last one falls in the final cell (15.5, 15.75).
    const float points[][2] = {{0.3f, 0.2f}, {1.7f, 0.4f}, {12.9f, 21.1f}, {20.5f, 7.25f}, {31.0f, 31.5f}};
    for (int pass = 0; pass < 2; ++pass)
    {
        // The second pass moves the object without calling Create again, so the collider already
        // made has to follow its transform.
        const Vector3f at = pass == 0 ? origin : Vector3f(40.0f, -2.0f, 1.0f);
        if (pass == 1)
            collider->GetGameObject()->GetTransform()->SetWorldPosition(at);
        for (const auto& p : points)
        {
            SCOPED_TRACE(testing::Message() << pass << ": " << p[0] << ", " << p[1]);
            RaycastHit hit;
            // The start is above the highest point, 16000 / 32766 * 600 = 293 units over the
            // origin.
            const Vector3f from(at.x + p[0], 1000.0f, at.z + p[1]);
            ASSERT_TRUE(collider->ClosestRaycast(Ray(from, Vector3f(0, -1, 0)), 5000.0f, hit));
            EXPECT_NEAR(hit.point.y, ExpectedHeight(data, from.x, from.z, at), 0.001f);
        }
    }
}

TEST_F(TerrainColliderTest, OnlyTheAnnouncedDestructionCleansUpBeforeTheHeightmapGoes)
{
    TerrainData* data = MakeSlope();
    TerrainCollider* collider = MakeCollider(data);
    physkit::Shape* shape = collider->GetShape();
    ASSERT_NE(shape, nullptr);
    // WillBeDestroyed is 256 and Heightmap is 1, so the collider hears 257. It lets go of its
    // shape for exactly 256; testing the single bit instead would release the shape here.
    data->NotifyUsers(TerrainChangedFlags::WillBeDestroyed | TerrainChangedFlags::Heightmap);
    EXPECT_EQ(collider->GetShape(), shape) << "257 is not 256";
    // The same terrain data again rebuilds nothing.
    collider->SetTerrainData(data->GetInstanceID());
    EXPECT_EQ(collider->GetShape(), shape);
    {
        LogRecorder log;
        collider->SetMaterial(PPtr<PhysicMaterial>());
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.GetMessages()[0].text,
                  "Setting the Material property is not supported for Colliders of type TerrainCollider.");
    }
    // Taken before the deletion, in which the users hear exactly 256 while the height field still
    // exists.
    const int fields = GetPhysicsSDK()->GetHeightFieldCount();
    DeleteObject(data);
    EXPECT_EQ(collider->GetShape(), nullptr);
    EXPECT_EQ(GetPhysicsSDK()->GetHeightFieldCount(), fields - 1)
        << "the collider let go first, so the height field could be released";
}

// The index travels in two parts: a height sample holds its low seven bits and the shape supplies
// the bits above. For 130 = 128 + 2 the samples carry 2, the shape adds 128, and a ray must report
// 130 again.
TEST_F(TerrainColliderTest, TheDefaultMaterialsHighBitsReachTheShapeAndItsSamplesTheLowOnes)
{
    // Materials until one has 2 in its low seven bits and high bits besides (130 in a fresh
    // scene; the process's earlier tests made materials of their own).
    PhysicMaterial* chosen = nullptr;
    // Both 130 and 258 would do, as each leaves 2 under the 0x7F mask. The bound turns a search
    // without a match into a failed ASSERT instead of an endless loop.
    for (int i = 0; i < 300 && chosen == nullptr; ++i)
    {
        auto* material = Keep(static_cast<PhysicMaterial*>(CreateObjectOfClass(kClassPhysicMaterial, 0, kMemBaseObject, kCreateObjectDefault)));
        material->AfterLoad(kAfterLoadDefault);
        ASSERT_NE(material->GetMaterialIndex(), 1) << "no material takes the hole index";
        if (material->GetMaterialIndex() >= 128 && (material->GetMaterialIndex() & 0x7F) == 2)
            chosen = material;
    }
    ASSERT_NE(chosen, nullptr);
    TerrainData* data = MakeSlope();
    // Set before MakeCollider, because the shape and its samples take the material when they are
    // made.
    data->GetHeightmap().SetDefaultPhysicMaterial(PPtr<PhysicMaterial>(chosen));
    TerrainCollider* collider = MakeCollider(data);
    ASSERT_NE(collider->GetShape(), nullptr);
    physkit::RaycastHit hit;
    ASSERT_TRUE(collider->GetShape()->Raycast(physkit::Ray{physkit::Vec3{5, 1000, 5}, physkit::Vec3{0, -1, 0}}, 5000.0f,
                                              physkit::kRaycastAllHints, hit, false));
    EXPECT_EQ(hit.materialIndex, chosen->GetMaterialIndex()) << "the high bits with the samples' 2";
    // The shift binds tighter than the mask, so this reads bits 16 to 22 of the first sample.
    EXPECT_EQ(collider->GetShape()->GetHeightField()->GetSamples()[0] >> 16 & 0x7Fu, 2u);
}

TEST_F(TerrainColliderTest, TreeCapsulesComeWhileTheWorldPlaysSizedByTheTreesScales)
{
    TerrainData* data = MakeSlope();
    AddCapsuleTree(data, 0.5f, 1.0f, Vector3f(0.1f, 0.2f, 0.3f), 4);
    Plant(data, Vector3f(0.25f, 0.5f, 0.75f), 1.0f, 1.0f);
    Plant(data, Vector3f(0.5f, 0.0f, 0.5f), -2.0f, -3.0f);
    const Vector3f origin(10.0f, 1.0f, -20.0f);
    const Vector3f size = data->GetHeightmap().GetSize();

    // Set before MakeCollider, which would otherwise make the trees straight away.
    SetIsWorldPlaying(false);
    TerrainCollider* collider = MakeCollider(data, origin);
    ASSERT_NE(collider->GetShape(), nullptr);
    EXPECT_TRUE(collider->GetTreeShapes().empty()) << "not while the world stands still";
    SetIsWorldPlaying(true);
    collider->SetCreateTreeColliders(false);
    collider->Create(nullptr);
    EXPECT_TRUE(collider->GetTreeShapes().empty()) << "not with tree colliders off";
    collider->SetCreateTreeColliders(true);
    collider->Create(nullptr);
    ASSERT_EQ(collider->GetTreeShapes().size(), 2u);

    // The capsule's height is its straight part: the scaled height less two radii. The first tree
    // has 1 - 2 * 0.5 = 0, raised to 0.00001; the second has radius 0.5 * 2 = 1 and height 1 * 3 -
    // 2 * 1 = 1. Its centre offset is (0.1 * -2, 0.2 * -3, 0.3 * -2), which puts it at x = 10 + 16
    // - 0.2 = 25.8.
    struct Expected
    {
        float radius, height;
        Vector3f position;
    } expected[] = {
        {0.5f, 0.00001f, origin + Vector3f(size.x * 0.25f + 0.1f, size.y * 0.5f + 0.2f, size.z * 0.75f + 0.3f)},
        // The sizes of the scales' magnitudes; the centre offset keeps their signs.
        {1.0f, 1.0f, origin + Vector3f(size.x * 0.5f - 0.2f, -0.6f, size.z * 0.5f - 0.6f)},
    };
    // Tree shapes stand in the order the trees were planted.
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        physkit::Shape* shape = collider->GetTreeShapes()[i];
        EXPECT_EQ(shape->GetType(), physkit::kShapeCapsule);
        EXPECT_NEAR(shape->GetRadius(), expected[i].radius, 1e-6f);
        EXPECT_NEAR(shape->GetHeight(), expected[i].height, 1e-6f);
        EXPECT_EQ(shape->GetGroup(), 4) << "the prefab's layer";
        // A hit on a tree leads back to the terrain's collider, not to the prefab's capsule.
        EXPECT_EQ(shape->userData, collider);
        const physkit::Vec3 at = shape->GetGlobalPose().position;
        EXPECT_NEAR(at.x, expected[i].position.x, 1e-4f);
        EXPECT_NEAR(at.y, expected[i].position.y, 1e-4f);
        EXPECT_NEAR(at.z, expected[i].position.z, 1e-4f);
    }

    // A move takes the height field along, not the trees.
    collider->GetGameObject()->GetTransform()->SetWorldPosition(origin + Vector3f(5.0f, 0.0f, 0.0f));
    // Only the height field's pose is updated here; the tree shapes keep the place they got in
    // Create.
    collider->TransformChanged(0);
    EXPECT_NEAR(collider->GetShape()->GetGlobalPose().position.x, origin.x + 5.0f, 1e-5f);
    EXPECT_NEAR(collider->GetTreeShapes()[0]->GetGlobalPose().position.x, expected[0].position.x, 1e-4f);

    // Deactivation releases the trees with the height field.
    collider->Cleanup();
    EXPECT_TRUE(collider->GetTreeShapes().empty());
    EXPECT_EQ(data->GetHeightmap().GetColliders().Count(), 0);
}

// The refused tree stands between two good ones, so one tree actor already exists when creation
// fails. That actor has to be released, and the terrain is left with no trees rather than some of
// them.
TEST_F(TerrainColliderTest, ARefusedTreeActorReleasesEveryTreeAndKeepsTheHeightField)
{
    TerrainData* data = MakeSlope();
    AddCapsuleTree(data, 0.5f, 3.0f, Vector3f(0.0f, 0.0f, 0.0f));
    Plant(data, Vector3f(0.25f, 0.0f, 0.25f), 1.0f, 1.0f);
    // A damaged width the kit refuses.
    Plant(data, Vector3f(0.5f, 0.0f, 0.5f), std::numeric_limits<float>::quiet_NaN(), 1.0f);
    Plant(data, Vector3f(0.75f, 0.0f, 0.75f), 1.0f, 1.0f);
    SetIsWorldPlaying(true);
    // Counted before the collider is made: the one actor more at the end is the height field's.
    const int actors = GetDynamicsScene()->GetActorCount();
    LogRecorder log;
    TerrainCollider* collider = MakeCollider(data);
    EXPECT_NE(collider->GetShape(), nullptr) << "the height field stays";
    EXPECT_TRUE(collider->GetTreeShapes().empty());
    EXPECT_EQ(GetDynamicsScene()->GetActorCount(), actors + 1) << "the first tree's actor went too";
    // The kit's own report of the description, then the collider's.
    ASSERT_EQ(log.Count(), 2u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[1].text, "Could not create tree colliders. Maybe there are more Trees then PhysX can handle?");
    EXPECT_EQ(log.GetMessages()[1].instanceID, collider->GetInstanceID());
    EXPECT_EQ(log.GetMessages()[1].mode & kLogModeError, (uint32_t)kLogModeError);
}
