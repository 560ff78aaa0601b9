// Searches over game objects: by tag, the main camera, components in children and parents,
// and the description text.

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectQueries.h"
#include "tests/Runtime/Core/GameObjects/GameObjectTestSupport.h"

using Ormel::GameObject;

namespace
{
ORMEL_RECORDING_CLASS(CameraComponent, Camera, RecordingComponent<Behaviour>);
}
ORMEL_IMPLEMENT_CLASS(CameraComponent, nullptr, nullptr, nullptr);

TEST(GameObjectQueries, DescriptionsNameTheObjectAndItsType)
{
    GameObject* kart = MakeGameObject("Kart", {RigidbodyComponent::kClassID});
    EXPECT_EQ(GetObjectDescription(Get<RigidbodyComponent>(kart)), "Kart (OrmelEngine.Rigidbody)");
    EXPECT_EQ(GetObjectDescription(kart), "Kart (OrmelEngine.GameObject)");
    EXPECT_EQ(GetObjectDescription(nullptr), "null");
    DestroyHierarchy(kart);
}

TEST(GameObjectQueries, TagsFindActiveGameObjectsAndTheEnabledMainCamera)
{
    GameObject* disabled = MakeGameObject("Disabled", {CameraComponent::kClassID});
    GameObject* inactive = MakeGameObject("Inactive", {CameraComponent::kClassID}, false);
    GameObject* enabled = MakeGameObject("Enabled", {CameraComponent::kClassID});
    GameObject* other = MakeGameObject("Other", {});
    for (GameObject* gameObject : {disabled, inactive, enabled})
        gameObject->SetTag(5);
    other->SetTag(7);
    Get<CameraComponent>(disabled)->SetEnabled(false);

    dynamic_array<GameObject*> found;
    FindGameObjectsWithTag(5, found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], disabled);
    EXPECT_EQ(found[1], enabled);
    EXPECT_EQ(FindMainCamera(), Get<CameraComponent>(enabled));
    Get<CameraComponent>(enabled)->SetEnabled(false);
    EXPECT_EQ(FindMainCamera(), nullptr);
    found.clear();
    FindGameObjectsWithTag(0, found);
    EXPECT_TRUE(found.empty());
    for (GameObject* gameObject : {disabled, inactive, enabled, other})
        DestroyHierarchy(gameObject);
}

TEST(GameObjectQueries, ComponentsAreFoundInChildrenAndParents)
{
    GameObject* root = MakeGameObject("Root", {CanvasComponent::kClassID}, false);
    GameObject* child = MakeGameObject("Child", {CanvasComponent::kClassID, RigidbodyComponent::kClassID});
    GameObject* grandchild = MakeGameObject("Grandchild", {CanvasComponent::kClassID});
    Parent(child, root);
    Parent(grandchild, child);

    dynamic_array<Object*> found;
    GetComponentsInChildren(*root, false, CanvasComponent::kClassID, found);
    // The inactive root makes every descendant inactive in the hierarchy.
    EXPECT_TRUE(found.empty());
    GetComponentsInChildren(*root, true, CanvasComponent::kClassID, found);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], Get<CanvasComponent>(root));
    EXPECT_EQ(found[2], Get<CanvasComponent>(grandchild));
    found.clear();
    // Behaviour is the base of the canvas: derived classes count, exact class does not.
    GetComponentsInChildren(*root, true, Behaviour::kClassID, found);
    EXPECT_EQ(found.size(), 3u);
    found.clear();
    GetComponentsInChildrenExactClass(*root, Behaviour::kClassID, found);
    EXPECT_TRUE(found.empty());
    GetComponentsInChildrenExactClass(*root, RigidbodyComponent::kClassID, found);
    ASSERT_EQ(found.size(), 1u);

    EXPECT_EQ(FindComponentInParents(*grandchild, RigidbodyComponent::kClassID), Get<RigidbodyComponent>(child));
    EXPECT_EQ(FindComponentInParents(*grandchild, CanvasComponent::kClassID), Get<CanvasComponent>(grandchild));
    EXPECT_EQ(FindComponentInParents(*root, RigidbodyComponent::kClassID), nullptr);
    EXPECT_EQ(FindComponentOfClassOrScript(*child, Behaviour::kClassID, nullptr), Get<CanvasComponent>(child));
    EXPECT_EQ(FindComponentOfClassOrScript(*child, ScriptComponent::kClassID, nullptr), nullptr);
    DestroyHierarchy(root);
}
