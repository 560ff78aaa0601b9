// Ray casts of the physics manager and the ray-cast interface, and the module interface's
// operations: the nearest hit and all hits with triggers and the infinite distance, the batch
// cast's limits, and what other areas reach through IPhysics and IRaycast (lens flares hidden
// by a box).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Misc/IRaycast.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/PhysXRaycast.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

// Places boxes at known spots, casts at them and compares the hits with positions worked out by
// hand, through the manager, the ray-cast interface and the kit's scene itself. MakeBox lays out
// the targets, and Batch runs the segment cast and cuts its results to the number found. The batch
// cast differs from the manager's casts: it passes through triggers, reports by segment index and
// considers a limited number of shapes. The last two tests turn to the module interface's other
// operations and to lens flares, whose visibility depends on what lies on a ray.
class RaycastTest : public PhysicsTest
{
protected:
    // The default box reaches 0.5 from its centre, so one at z 5 is met at z 4.5 by a ray coming
    // along +z.
    BoxCollider* MakeBox(const char* name, const Vector3f& position, bool trigger = false)
    {
        BoxCollider* box = AddCollider<BoxCollider>(*MakeGameObject(name, position));
        box->SetIsTrigger(trigger);
        return box;
    }
    std::vector<IRaycast::BatchedRaycastResult> Batch(const std::vector<IRaycast::BatchedRaycast>& segments,
                                                      bool staticOnly = false, uint32_t mask = 0xFFFFFFFFu)
    {
        // There is room for one result per segment, since the cast writes into the caller's array.
        // Misses leave no gap: the hits fill the front, each carrying its segment's index, and the
        // unused rest is cut off.
        std::vector<IRaycast::BatchedRaycastResult> results(segments.size());
        size_t count = GetRaycastInterface()->BatchIntersect(segments.data(), segments.size(), results.data(), mask,
                                                             staticOnly);
        results.resize(count);
        return results;
    }
};

TEST_F(RaycastTest, RaycastAllKeepsTheKitsOrderAndASecondCallHoldsNoneOfTheFirstsHits)
{
    std::vector<BoxCollider*> row;
    // Made neither nearest first nor farthest first, so that an order by distance would not pass
    // for the order of making.
    for (float z : {6.0f, 3.0f, 9.0f})
        row.push_back(MakeBox("Row", Vector3f(0, 0, z)));
    BoxCollider* side = MakeBox("Side", Vector3f(4, 0, 0));
    Ray along(Vector3f(0, 0, 0), Vector3f(0, 0, 1));

    std::vector<Collider*> kitOrder;
    // A cast straight on the kit's scene gives the order to compare with; userData leads from a
    // kit shape back to its collider.
    struct Collect : physkit::RaycastReport
    {
        std::vector<Collider*>* out;
        bool OnHit(const physkit::RaycastHit& hit) override
        {
            out->push_back(static_cast<Collider*>(hit.shape->userData));
            return true;
        }
    } collect;
    collect.out = &kitOrder;
    GetDynamicsScene()->RaycastAllShapes(physkit::Ray{physkit::Vec3{0, 0, 0}, physkit::Vec3{0, 0, 1}}, collect,
                                         physkit::kAllShapes, 0xFFFFFFFFu, 100.0f, physkit::kRaycastAllHints);

    // The result is a reference, so it is checked in full before RaycastAll runs again. The
    // distances are to the near faces: 2.5, 5.5 and 8.5 for the boxes at 3, 6 and 9.
    const std::vector<RaycastHit>& hits = m_Manager->RaycastAll(along, 100.0f, -1);
    ASSERT_EQ(hits.size(), 3u);
    for (size_t i = 0; i < hits.size(); ++i)
    {
        EXPECT_EQ(hits[i].collider, kitOrder[i]) << "in the kit's order, not by distance";
        EXPECT_NEAR(hits[i].distance, hits[i].collider->GetGameObject()->GetTransform()->GetWorldPosition().z - 0.5f, 1e-4f);
    }
    const std::vector<RaycastHit>& again = m_Manager->RaycastAll(Ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), 100.0f, -1);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].collider, side);
    // The nearest face is at 2.5, out of reach of a ray of length 2.
    EXPECT_TRUE(m_Manager->RaycastAll(along, 2.0f, -1).empty());
    // Layers outside the mask are not met.
    row[1]->GetGameObject()->SetLayer(2);
    // -5 has every bit set but bit 2, so the box just moved to layer 2 drops out and two of the
    // three remain.
    EXPECT_EQ(m_Manager->RaycastAll(along, 100.0f, -5).size(), 2u);
}

TEST_F(RaycastTest, AnInfiniteDistanceReachesAShapeTenThousandAway)
{
    BoxCollider* far = MakeBox("Far", Vector3f(0, 0, 10000));
    RaycastHit hit;
    ASSERT_TRUE(m_Manager->RaycastClosest(Ray(Vector3f(0, 0, 0), Vector3f(0, 0, 1)), hit, kInfinity, -1));
    EXPECT_EQ(hit.collider, far);
    EXPECT_NEAR(hit.distance, 9999.5f, 0.01f);
    EXPECT_NEAR(hit.point.z, 9999.5f, 0.01f);
    EXPECT_FLOAT_EQ(hit.normal.z, -1.0f);
    EXPECT_FALSE(m_Manager->RaycastClosest(Ray(Vector3f(0, 0, 0), Vector3f(0, 0, 1)), hit, 9000.0f, -1));
}

TEST_F(RaycastTest, ATriggerInFrontIsTheNearestHitUnlessRaycastsDoNotHitTriggers)
{
    BoxCollider* solid = MakeBox("Solid", Vector3f(0, 0, 5));
    BoxCollider* gate = MakeBox("Gate", Vector3f(0, 0, 2), true);
    Ray ray(Vector3f(0, 0, 0), Vector3f(0, 0, 1));
    RaycastHit hit;
    ASSERT_TRUE(m_Manager->RaycastClosest(ray, hit, 100.0f, -1));
    EXPECT_EQ(hit.collider, gate);

    // The setting holds for triggers made from then on.
    m_Manager->SetRaycastsHitTriggers(false);
    // Turning the gate off and on makes its shape anew under the changed setting; without this the
    // old trigger shape could still be hit.
    gate->SetEnabled(false);
    gate->SetEnabled(true);
    ASSERT_TRUE(m_Manager->RaycastClosest(ray, hit, 100.0f, -1));
    EXPECT_EQ(hit.collider, solid);
    EXPECT_EQ(m_Manager->RaycastAll(ray, 100.0f, -1).size(), 1u);
    // Put back before the gate is remade below, so that a single ray could hit the gate again and
    // passing through it is the batch cast's own doing.
    m_Manager->SetRaycastsHitTriggers(true);

    // The batch cast sees through a trigger whatever the setting.
    gate->SetEnabled(false);
    gate->SetEnabled(true);
    std::vector<IRaycast::BatchedRaycastResult> results = Batch({{Vector3f(0, 0, 0), Vector3f(0, 0, 10)}});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].hit.colliderInstanceID, solid->GetInstanceID());
    EXPECT_NEAR(results[0].hit.point.z, 4.5f, 1e-4f);
}

TEST_F(RaycastTest, TheBatchCastSkipsEmptySegmentsAndNamesTheBodyOrTheStaticCollider)
{
    BoxCollider* wall = MakeBox("Wall", Vector3f(0, 0, 5));
    Rigidbody* body = MakeBody("Body", Vector3f(5, 0, 5));
    body->SetUseGravity(false);
    // The collider sits on a child and not on the body's own object, so the body's id has to be
    // found beyond the object that holds the collider.
    Ormel::GameObject* part = MakeGameObject("Part", Vector3f(5, 0, 5), body->GetGameObject());
    BoxCollider* partBox = AddCollider<BoxCollider>(*part);

    std::vector<IRaycast::BatchedRaycast> segments = {
        {Vector3f(0, 0, 0), Vector3f(0, 0, 10)},      // the wall
        {Vector3f(0, 0, 4.0f), Vector3f(0, 0, 4.0f)}, // no length
        {Vector3f(5, 0, 0), Vector3f(5, 0, 10)},      // the body's part
        {Vector3f(0, 0, 0), Vector3f(0, 0, 1)},       // too short to reach the wall
    };
    std::vector<IRaycast::BatchedRaycastResult> results = Batch(segments);
    // Segments 1 and 3 give nothing, so the two results carry the indices 0 and 2.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].index, 0);
    EXPECT_EQ(results[0].hit.colliderInstanceID, wall->GetInstanceID());
    EXPECT_EQ(results[0].hit.rigidbodyInstanceID, wall->GetInstanceID()) << "a static collider names itself";
    EXPECT_NEAR(results[0].hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(results[1].index, 2);
    EXPECT_EQ(results[1].hit.colliderInstanceID, partBox->GetInstanceID());
    EXPECT_EQ(results[1].hit.rigidbodyInstanceID, body->GetInstanceID());

    std::vector<IRaycast::BatchedRaycastResult> staticOnly = Batch(segments, true);
    ASSERT_EQ(staticOnly.size(), 1u);
    EXPECT_EQ(staticOnly[0].index, 0);
    EXPECT_TRUE(Batch(segments, false, 1u << 3).empty()) << "the layer mask picks the shapes";
    // With a count of zero no result array is needed, so null must do.
    EXPECT_EQ(GetRaycastInterface()->BatchIntersect(segments.data(), 0, nullptr, 0xFFFFFFFFu, false), 0u);

    // The interface's single ray names the body too.
    IRaycast::CastResult hit;
    ASSERT_TRUE(GetRaycastInterface()->Raycast(Ray(Vector3f(5, 0, 0), Vector3f(0, 0, 1)), 100.0f, hit, 0xFFFFFFFFu));
    EXPECT_EQ(hit.colliderInstanceID, partBox->GetInstanceID());
    EXPECT_EQ(hit.rigidbodyInstanceID, body->GetInstanceID());
    ASSERT_TRUE(GetRaycastInterface()->Raycast(Ray(Vector3f(0, 0, 0), Vector3f(0, 0, 1)), kInfinity, hit, 0xFFFFFFFFu));
    EXPECT_EQ(hit.rigidbodyInstanceID, wall->GetInstanceID());
    EXPECT_FALSE(GetRaycastInterface()->Raycast(Ray(Vector3f(0, 0, 0), Vector3f(0, 1, 0)), 100.0f, hit, 0xFFFFFFFFu));
}

TEST_F(RaycastTest, TheBatchCastCountsOnlyTheFirstShapesTheKitFinds)
{
    // 300 boxes in a row, one segment down through each.
    std::vector<IRaycast::BatchedRaycast> segments;
    // The posts stand 2 apart and are 1 wide, so each segment meets only its own box and the
    // number of results equals the number of shapes considered.
    for (int i = 0; i < 300; ++i)
    {
        MakeBox("Post", Vector3f((float)i * 2.0f, 0, 0));
        segments.push_back({Vector3f((float)i * 2.0f, 5, 0), Vector3f((float)i * 2.0f, -5, 0)});
    }
    std::vector<IRaycast::BatchedRaycastResult> results = Batch(segments);
    ASSERT_EQ(results.size(), (size_t)PhysXRaycast::kMaxBatchShapes);

    // Exactly the shapes the scene lists first for the box around all segments.
    physkit::Shape* listed[PhysXRaycast::kMaxBatchShapes];
    // The bounds span the segments' x from 0 to 299 * 2 = 598 and y from -5 to 5, with a slight
    // margin because the segments all lie flat at z 0.
    physkit::Bounds all{physkit::Vec3{-0.00001f, -5.00001f, -0.00001f}, physkit::Vec3{598.00001f, 5.00001f, 0.00001f}};
    // A full list also means that each pointer read below has been written.
    ASSERT_EQ(GetDynamicsScene()->OverlapAABBShapes(all, physkit::kAllShapes, PhysXRaycast::kMaxBatchShapes, listed,
                                                    0xFFFFFFFFu),
              PhysXRaycast::kMaxBatchShapes);
    std::vector<InstanceID> first;
    for (physkit::Shape* shape : listed)
        first.push_back(static_cast<Collider*>(shape->userData)->GetInstanceID());
    // The results name different boxes and are as many as the listed shapes, so finding each one
    // in the list proves the two sets equal.
    for (const IRaycast::BatchedRaycastResult& result : results)
        EXPECT_NE(std::find(first.begin(), first.end(), result.hit.colliderInstanceID), first.end());
}

TEST_F(RaycastTest, TheModuleInterfaceAnswersItsOperations)
{
    IPhysics* physics = GetPhysicsModule();
    ASSERT_NE(physics, nullptr);
    Rigidbody* body = MakeBody("Body", Vector3f(0, 0, 0));
    body->SetUseGravity(false);
    // 0.36 + 0.64 = 1 makes this a unit quaternion, so normalising it would not change what is
    // read back.
    RigidbodyState state{Vector3f(1, 2, 3), Quaternionf(0, 0.6f, 0, 0.8f), Vector3f(4, 0, 0), Vector3f(0, 0.5f, 0)};
    physics->SetRigidbodyState(*body, state);
    RigidbodyState read;
    physics->GetRigidbodyState(*body, read);
    EXPECT_TRUE(Near(read.position, state.position));
    EXPECT_NEAR(read.rotation.y, 0.6f, 1e-5f);
    EXPECT_TRUE(Near(read.velocity, state.velocity));
    EXPECT_TRUE(Near(read.angularVelocity, state.angularVelocity));
    EXPECT_TRUE(Near(physics->GetRigidbodyVelocity(*body), Vector3f(4, 0, 0)));
    m_Manager->SetGravity(Vector3f(0, -3, 0));
    EXPECT_TRUE(Near(physics->GetGravity(), Vector3f(0, -3, 0)));

    CapsuleCollider* capsule = AddCollider<CapsuleCollider>(*MakeGameObject("Capsule", Vector3f(9, 0, 0)));
    // The collider's height includes the round caps and the kit's does not: 2 less two radii of
    // 0.5 leaves 1.
    physics->SetCapsuleColliderHeight(*capsule, 2.0f);
    EXPECT_EQ(capsule->GetHeight(), 2.0f);
    EXPECT_FLOAT_EQ(capsule->GetShape()->GetHeight(), 1.0f) << "a live shape follows";
    PhysicMaterial* ice = MakeMaterial();
    capsule->SetMaterial(PPtr<PhysicMaterial>(ice));
    EXPECT_EQ(physics->GetColliderMaterial(*capsule), PPtr<PhysicMaterial>(ice));
    auto* meshCollider = AddCollider<MeshCollider>(*MakeGameObject("Mesh", Vector3f()));
    // No mesh with this id is made here; the check is on the id alone, not on a loaded mesh.
    meshCollider->SetSharedMesh(1234);
    EXPECT_EQ(physics->GetMeshColliderMesh(*meshCollider).GetInstanceID(), 1234);

    // A mesh without vertices cooks nothing; height fields and skinned cloth make nothing yet
    // and leave the caller to cope.
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    EXPECT_EQ(physics->CreateCookedMesh(*mesh, true, identity, 0), nullptr);
    EXPECT_EQ(physics->CookMeshToNewStream(*mesh, false), nullptr);
    // Null is what the cooking calls above gave, so the release calls have to accept it.
    physics->ReleaseTriangleMesh(nullptr);
    physics->ReleaseConvexMesh(nullptr);
    physics->DeleteMemoryStream(nullptr);
    physics->ReleaseHeightField(nullptr);
    DeleteObject(mesh);
}

// A lens flare seen by a camera fades in while nothing lies on the ray to it and out once a
// box stands between them.
TEST_F(RaycastTest, AFlareBehindABoxFadesOut)
{
    Ormel::GameObject* eye = MakeGameObject("Eye", Vector3f(0, 0, 0));
    std::string error;
    auto* camera = static_cast<Camera*>(AddComponentByClassName(*eye, "Camera", error));
    ASSERT_NE(camera, nullptr) << error;
    ASSERT_NE(AddComponentByClassName(*eye, "FlareLayer", error), nullptr) << error;
    FlareManager& flares = GetFlareManager();
    const int32_t index = flares.AddFlare();
    flares.UpdateFlare(index, nullptr, Vector3f(0, 0, 20), false, ColorRGBAf(1, 1, 1, 1), 1u, 6u, 1.0f, 3.0f);

    // One call takes the visibility all the way, to 1 here and to 0 once the wall stands at z 10,
    // half way to the flare at 20.
    flares.UpdateVisibility(*camera, 1.0f);
    EXPECT_EQ((*flares.GetVisibilities(*camera))[(size_t)index], 1.0f) << "nothing on the ray";
    MakeBox("Wall", Vector3f(0, 0, 10));
    flares.UpdateVisibility(*camera, 1.0f);
    EXPECT_EQ((*flares.GetVisibilities(*camera))[(size_t)index], 0.0f) << "the box hides it";
    // The flare was added to the manager and not to an object of the test, so it is taken out by
    // hand.
    flares.RemoveFlare(index);
}
