// Bounds of game objects: world bounds from the renderer, the mesh or the sprite, and the
// local bounds colliders fit to.
#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// Creates an object by its class identifier, which is T's own and so makes the cast valid. The
// caller has to destroy it.
template <class T>
T* Make()
{
    return static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Compares centre and extent on each axis; a tolerance of 0 asks for exact equality.
void ExpectBounds(const AABB& box, Vector3f center, Vector3f extent, float tolerance = 1e-4f)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(box.m_Center[axis], center[axis], tolerance) << "centre " << axis;
        EXPECT_NEAR(box.m_Extent[axis], extent[axis], tolerance) << "extent " << axis;
    }
}

class GameObjectBounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mesh = Make<Mesh>();
        mesh->SetBounds(AABB(Vector3f(1, 0, 0), Vector3f(1, 2, 3)));
    }
    void TearDown() override
    {
        // Game objects go before the mesh, which their mesh filters still refer to.
        for (Ormel::GameObject* gameObject : made)
            DestroyObjectHighLevel(gameObject);
        DestroyObjectHighLevel(mesh);
    }
    Ormel::GameObject* MeshObject(bool withRenderer)
    {
        // The null pointer ends the variable list of component names.
        Ormel::GameObject* gameObject = withRenderer
                                            ? CreateGameObjectWithComponents("mesh", "MeshFilter", "MeshRenderer", nullptr)
                                            : CreateGameObjectWithComponents("mesh", "MeshFilter", nullptr);
        // Recorded at once, so that TearDown destroys the object even when a later check ends the
        // test.
        made.push_back(gameObject);
        gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
        Transform* transform = gameObject->GetTransform();
        transform->SetLocalPosition(Vector3f(10, 0, 0));
        transform->SetLocalScale(Vector3f(2, 2, 2));
        return gameObject;
    }
    Mesh* mesh = nullptr;
    std::vector<Ormel::GameObject*> made;
};

TEST_F(GameObjectBounds, WorldBoundsFollowTheRendererAndTheTransform)
{
    Ormel::GameObject* gameObject = MeshObject(true);
    AABB bounds;
    ASSERT_TRUE(CalculateWorldBounds(*gameObject, bounds));
    // Scaled by 2 and moved by 10, the centre 1 lands at 12 and the extents 1, 2, 3 double.
    ExpectBounds(bounds, {12, 0, 0}, {2, 4, 6});

    // Moved and turned a quarter about y: the renderer's cached data is refreshed.
    Transform* transform = gameObject->GetTransform();
    transform->SetLocalPosition(Vector3f(0, 5, 0));
    transform->SetLocalEulerAngles(Vector3f(0, 90, 0));
    ASSERT_TRUE(CalculateWorldBounds(*gameObject, bounds));
    // The scaled centre (2, 0, 0) turns to (0, 0, -2) and then moves up by 5. The quarter turn
    // swaps the x and z extents 2 and 6.
    ExpectBounds(bounds, {0, 5, -2}, {6, 4, 2});
    ExpectBounds(CalculateWorldBoundsOrEmpty(*gameObject), {0, 5, -2}, {6, 4, 2});
}

TEST_F(GameObjectBounds, WithoutAVisibleRendererTheMeshOrSpriteIsUsed)
{
    // A disabled renderer: the mesh's bounds carried into world space.
    Ormel::GameObject* disabled = MeshObject(true);
    AABB bounds;
    ASSERT_TRUE(CalculateWorldBounds(*disabled, bounds));   // the renderer caches the old bounds
    disabled->QueryComponent<Renderer>()->SetEnabled(false);
    // Changed after the renderer is disabled, so its cached box and the mesh's now differ. The new
    // box gives 10 + 2 * 0 = 10 on x and 2 * 1 = 2 on y; the stale one would still be centred at
    // 12.
    mesh->SetBounds(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1)));
    ASSERT_TRUE(CalculateWorldBounds(*disabled, bounds));
    ExpectBounds(bounds, {10, 2, 0}, {2, 2, 2});

    // No renderer at all.
    Ormel::GameObject* filterOnly = MeshObject(false);
    ASSERT_TRUE(CalculateWorldBounds(*filterOnly, bounds));
    ExpectBounds(bounds, {10, 2, 0}, {2, 2, 2});

    // A mesh filter without a mesh and nothing else: nothing to bound.
    filterOnly->QueryComponent<MeshFilter>()->SetSharedMesh(0);
    // Filled with other numbers first, to show that a failed call resets the box to zero.
    bounds = AABB(Vector3f(5, 5, 5), Vector3f(5, 5, 5));
    EXPECT_FALSE(CalculateWorldBounds(*filterOnly, bounds));
    ExpectBounds(bounds, {0, 0, 0}, {0, 0, 0});

    // A sprite renderer on an inactive game object: the sprite's bounds.
    Sprite* sprite = Make<Sprite>();
    // 200 by 100 pixels at 100 per unit make 2 by 1 units. The pivot at the middle of the left
    // edge puts the centre at x = 1, y = 0.
    sprite->Initialize(Rectf(0, 0, 200, 100), Vector2f(0, 0.5f), 100);
    Ormel::GameObject* spriteObject = CreateGameObjectWithComponents("sprite", "SpriteRenderer", nullptr);
    made.push_back(spriteObject);
    spriteObject->QueryComponent<SpriteRenderer>()->SetSprite(sprite->GetInstanceID());
    spriteObject->GetTransform()->SetLocalPosition(Vector3f(0, 0, 3));
    ASSERT_TRUE(CalculateWorldBounds(*spriteObject, bounds));
    ExpectBounds(bounds, {1, 0, 3}, {1, 0.5f, 0.1f});
    // Inactive, the object must still give the same box as it did through its active renderer.
    spriteObject->Deactivate(kNormalDeactivate);
    ASSERT_TRUE(CalculateWorldBounds(*spriteObject, bounds));
    ExpectBounds(bounds, {1, 0, 3}, {1, 0.5f, 0.1f});
    // Not in the list that TearDown works through, so the test destroys it here.
    DestroyObjectHighLevel(sprite);
}

TEST_F(GameObjectBounds, LocalBoundsForFittingAreInTheGameObjectsOwnSpace)
{
    Ormel::GameObject* gameObject = MeshObject(true);
    gameObject->GetTransform()->SetLocalEulerAngles(Vector3f(0, 90, 0));
    AABB bounds;
    ASSERT_TRUE(GetLocalBoundsForFitting(*gameObject, bounds));
    // Position, turn and scale have no effect: the result is the mesh's own box. The tolerance is
    // for rounding on the way through the renderer.
    ExpectBounds(bounds, {1, 0, 0}, {1, 2, 3});

    gameObject->QueryComponent<Renderer>()->SetEnabled(false);
    ASSERT_TRUE(GetLocalBoundsForFitting(*gameObject, bounds));
    // With the renderer disabled the mesh's box is returned untouched, hence exact equality.
    ExpectBounds(bounds, {1, 0, 0}, {1, 2, 3}, 0.0f);

    gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(0);
    bounds = AABB(Vector3f(5, 5, 5), Vector3f(5, 5, 5));
    EXPECT_FALSE(GetLocalBoundsForFitting(*gameObject, bounds));
    ExpectBounds(bounds, {0, 0, 0}, {0, 0, 0}, 0.0f);
}

TEST(Sprite, BoundsPlaceThePivotAtTheOrigin)
{
    Sprite* sprite = Make<Sprite>();
    // Size in units is pixels over pixelsToUnits, and the pivot is a fraction of that size. In the
    // second case 64 by 32 at 32 makes 2 by 1, so a pivot at the lower corner puts the centre at
    // (1, 0.5); the rectangle's own position of (10, 20) does not count. The z extent is 0.1
    // throughout, and a ratio of 0 gives a flat box with no width or height instead of a division
    // by zero.
    struct Case
    {
        Rectf rect;
        Vector2f pivot;
        float pixelsToUnits;
        Vector3f center, extent;
    };
    const Case cases[] = {
        {{0, 0, 64, 32}, {0.5f, 0.5f}, 32, {0, 0, 0}, {1, 0.5f, 0.1f}},
        {{10, 20, 64, 32}, {0, 0}, 32, {1, 0.5f, 0}, {1, 0.5f, 0.1f}},
        {{0, 0, 64, 32}, {1, 1}, 64, {-0.5f, -0.25f, 0}, {0.5f, 0.25f, 0.1f}},
        {{0, 0, 64, 32}, {0.5f, 0.5f}, 0, {0, 0, 0}, {0, 0, 0.1f}},
    };
    for (const Case& c : cases)
    {
        // One sprite is initialised again for each case, so the bounds must follow the newest
        // values.
        sprite->Initialize(c.rect, c.pivot, c.pixelsToUnits);
        ExpectBounds(sprite->GetBounds(), c.center, c.extent);
    }
    DestroyObjectHighLevel(sprite);
}
}
