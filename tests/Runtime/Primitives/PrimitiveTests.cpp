// Primitive game objects: names, component order, collider shapes and the default
// material; a capsule made without the physics module; out-of-range types; colliders fitted
// again once a mesh is set.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/IPhysics.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Primitives/CreatePrimitive.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"

using Ormel::Material;

namespace
{
// Lists component classes by index, so one comparison against an expected vector checks the
// components, their number and their order together.
std::vector<ClassID> ComponentClasses(Ormel::GameObject* gameObject)
{
    std::vector<ClassID> classes;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        classes.push_back(gameObject->GetComponentAtIndex(i)->GetClassID());
    return classes;
}

// Passes no list to fill and uses only the returned count, which a test compares before and after
// a call.
int GameObjectCount()
{
    return FindObjectsOfClass(kClassGameObject, nullptr, false);
}

// Goes through every type in turn, destroying each primitive before the next is made; only the
// default material's id is carried from one pass to the next.
TEST(CreatePrimitive, MakesTheSixPrimitivesWithTheirComponentsInOrder)
{
    struct Case
    {
        int32_t type;
        const char* name;
        ClassID collider;
    };
    // The types are written as plain numbers, so this table also pins which number makes which
    // primitive. Cylinder shares the capsule collider, and Plane and Quad share the mesh collider.
    const Case cases[] = {{0, "Sphere", kClassSphereCollider}, {1, "Capsule", kClassCapsuleCollider},
                          {2, "Cylinder", kClassCapsuleCollider}, {3, "Cube", kClassBoxCollider},
                          {4, "Plane", kClassMeshCollider},     {5, "Quad", kClassMeshCollider}};
    // 0 stands for "none seen yet". That works because each material id is asserted to be non-zero
    // before it is stored here.
    InstanceID defaultMaterial = 0;
    for (const Case& c : cases)
    {
        Ormel::GameObject* primitive = CreatePrimitive(c.type);
        ASSERT_NE(primitive, nullptr) << c.name;
        EXPECT_STREQ(primitive->GetName(), c.name);
        EXPECT_TRUE(primitive->IsActive());
        EXPECT_TRUE(primitive->IsActiveInHierarchy());
        // The collider sits between the mesh filter and the renderer. An extra, missing or swapped
        // component makes the vectors differ.
        EXPECT_EQ(ComponentClasses(primitive),
                  (std::vector<ClassID>{kClassTransform, kClassMeshFilter, c.collider, kClassMeshRenderer}))
            << c.name;
        // No built-in resources in this program: the mesh filter stays empty.
        EXPECT_EQ(primitive->QueryComponent<MeshFilter>()->GetSharedMesh(), 0);

        Renderer* renderer = primitive->QueryComponent<Renderer>();
        ASSERT_EQ(renderer->GetMaterialCount(), 1);
        InstanceID material = renderer->GetMaterialAt(0);
        ASSERT_NE(material, 0);
        // The first pass records the id, so its own comparison below holds trivially; the later
        // passes are the ones that prove the material is shared.
        if (defaultMaterial == 0)
            defaultMaterial = material;
        EXPECT_EQ(material, defaultMaterial) << "one default material for all";
        EXPECT_EQ(FindObjectByInstanceID(material)->GetHideFlags(), 13);
        EXPECT_EQ(Material::GetDefaultMaterial()->GetInstanceID(), defaultMaterial);
        DestroyObjectHighLevel(primitive);
    }
}

TEST(CreatePrimitive, CollidersKeepTheirShapesAndCapsulesAreTwoHigh)
{
    // The cylinder is included because it carries a capsule collider too, and both must come out
    // with the same height and radius.
    for (int32_t type : {kPrimitiveCapsule, kPrimitiveCylinder})
    {
        Ormel::GameObject* primitive = CreatePrimitive(type);
        CapsuleCollider* capsule = primitive->QueryComponent<CapsuleCollider>();
        ASSERT_NE(capsule, nullptr);
        EXPECT_EQ(capsule->GetHeight(), 2.0f);
        EXPECT_EQ(capsule->GetRadius(), 0.5f);
        DestroyObjectHighLevel(primitive);
    }
    Ormel::GameObject* sphere = CreatePrimitive(kPrimitiveSphere);
    EXPECT_EQ(sphere->QueryComponent<SphereCollider>()->GetRadius(), 0.5f);
    DestroyObjectHighLevel(sphere);
    // Without its built-in mesh the cube's renderer bounds nothing, and the box fits that.
    Ormel::GameObject* cube = CreatePrimitive(kPrimitiveCube);
    BoxCollider* box = cube->QueryComponent<BoxCollider>();
    EXPECT_EQ(box->GetSize().x, 0.0f);
    EXPECT_EQ(box->GetSize().z, 0.0f);
    DestroyObjectHighLevel(cube);
    // A box added where there is nothing at all keeps its defaults.
    Ormel::GameObject* bare = CreateGameObjectWithComponents("bare", "BoxCollider", nullptr);
    EXPECT_EQ(bare->QueryComponent<BoxCollider>()->GetSize().y, 1.0f);
    DestroyObjectHighLevel(bare);
}

TEST(CreatePrimitive, WithoutThePhysicsModuleACapsuleKeepsItsOwnHeight)
{
    IPhysics* physics = GetPhysicsModule();
    // With no module to begin with, taking it away below would change nothing and the test would
    // show nothing.
    ASSERT_NE(physics, nullptr);
    SetPhysicsModule(nullptr);
    Ormel::GameObject* primitive = CreatePrimitive(kPrimitiveCapsule);
    // Put back straight after the creation and before the next assertion, since a failed ASSERT
    // returns from the test and would leave later tests without the module.
    SetPhysicsModule(physics);
    ASSERT_NE(primitive, nullptr);
    CapsuleCollider* capsule = primitive->QueryComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    // Checks only that the height is not the 2 set when the module is present; the collider's own
    // default is not pinned.
    EXPECT_NE(capsule->GetHeight(), 2.0f) << "nobody to set it";
    DestroyObjectHighLevel(primitive);
}

TEST(CreatePrimitive, TypesOutsideTheTableCreateNothing)
{
    int before = GameObjectCount();
    // 6 is the first value past the last type, 5, and -1 the first below 0. INT32_MIN has no
    // positive counterpart in 32 bits, so a check that negates the type would not catch it.
    for (int32_t type : {6, -1, 100, INT32_MIN})
        EXPECT_EQ(CreatePrimitive(type), nullptr) << type;
    // A null result alone would not reveal a game object that was created and then abandoned; the
    // count does.
    EXPECT_EQ(GameObjectCount(), before);
}

TEST(CreatePrimitive, ResetAndAwakeFitsCollidersToTheMeshNowSet)
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    // The centre is (0, 1, 0) and the second vector holds half sizes, so the full size is 4 x 2 x
    // 1. The three differ, which makes a mixed-up axis show in the checks below.
    mesh->SetBounds(AABB(Vector3f(0, 1, 0), Vector3f(2, 1, 0.5f)));

    Ormel::GameObject* cube = CreatePrimitive(kPrimitiveCube);
    cube->QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
    BoxCollider* box = cube->QueryComponent<BoxCollider>();
    ResetAndAwakeComponent(*box);
    EXPECT_EQ(box->GetCenter().y, 1.0f);
    EXPECT_NEAR(box->GetSize().x, 4.0f, 1e-5f);
    EXPECT_NEAR(box->GetSize().y, 2.0f, 1e-5f);
    EXPECT_NEAR(box->GetSize().z, 1.0f, 1e-5f);

    // With the renderer off, the mesh alone: the same box.
    cube->QueryComponent<Renderer>()->SetEnabled(false);
    ResetAndAwakeComponent(*box);
    EXPECT_EQ(box->GetSize().x, 4.0f);

    Ormel::GameObject* plane = CreatePrimitive(kPrimitivePlane);
    MeshCollider* meshCollider = plane->QueryComponent<MeshCollider>();
    // Starts at 0 because the plane was made without a mesh, so the id found after the reset must
    // have come from the mesh filter.
    EXPECT_EQ(meshCollider->GetSharedMesh(), 0);
    plane->QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
    ResetAndAwakeComponent(*meshCollider);
    EXPECT_EQ(meshCollider->GetSharedMesh(), mesh->GetInstanceID());

    // Capsule fitting: radius from x and z, height from y.
    Ormel::GameObject* capsuleObject = CreatePrimitive(kPrimitiveCapsule);
    capsuleObject->QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
    CapsuleCollider* capsule = capsuleObject->QueryComponent<CapsuleCollider>();
    ResetAndAwakeComponent(*capsule);
    // The half sizes in x and z are 2 and 0.5, and the radius matches the larger. The height is
    // twice the y half size of 1, and stays 2 although the radius alone would span 4.
    EXPECT_NEAR(capsule->GetRadius(), 2.0f, 1e-5f);
    EXPECT_NEAR(capsule->GetHeight(), 2.0f, 1e-5f);
    EXPECT_NEAR(capsule->GetCenter().y, 1.0f, 1e-5f);

    Ormel::GameObject* sphereObject = CreatePrimitive(kPrimitiveSphere);
    sphereObject->QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
    SphereCollider* sphere = sphereObject->QueryComponent<SphereCollider>();
    ResetAndAwakeComponent(*sphere);
    // The largest half size, 2, and not the distance from centre to corner, which would be about
    // 2.29.
    EXPECT_NEAR(sphere->GetRadius(), 2.0f, 1e-5f);

    // The game objects go first, as their mesh filters and the plane's collider still refer to the
    // mesh by its id.
    for (Ormel::GameObject* gameObject : {cube, plane, capsuleObject, sphereObject})
        DestroyObjectHighLevel(gameObject);
    DestroyObjectHighLevel(mesh);
}
}
