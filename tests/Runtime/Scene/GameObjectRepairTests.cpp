// Repairs of freshly loaded game objects: entries that cannot be loaded, components that
// point elsewhere, missing and duplicate transforms.

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/UI/RectTransform.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "support/GameObjectTestSupport.h"

using Ormel::Component;
using Ormel::GameObject;

namespace
{
// As reading leaves it: named, inactive, the components listed but not yet told anything.
GameObject* LoadedGameObject(const char* name)
{
    GameObject* gameObject = static_cast<GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    return gameObject;
}

template <class T>
T* Append(GameObject* gameObject, ClassID classID)
{
    T* component = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
    component->Reset();
    gameObject->AppendComponent(component);
    return component;
}

// Identifier 1000 can be loaded, but the load gives nothing.
struct UnloadablePersistentManager
{
    static Object* Load(InstanceID) { return nullptr; }
    static bool Loadable(InstanceID identifier) { return identifier == 1000; }
    UnloadablePersistentManager()
    {
        static const PersistentManagerHooks hooks = {nullptr, Load, Load, Loadable, nullptr, nullptr};
        SetPersistentManagerHooks(&hooks);
    }
    ~UnloadablePersistentManager() { SetPersistentManagerHooks(nullptr); }
};
}

TEST(GameObjectRepair, AGameObjectWithoutTransformGetsOneFirst)
{
    GameObject* gameObject = LoadedGameObject("bare");
    Append<ListenerComponent>(gameObject, kClassMeshFilter);
    ConsoleCapture capture;
    gameObject->CheckConsistency();
    EXPECT_TRUE(capture.Contains("Transform component could not be found on game object. Adding one!"));
    ASSERT_EQ(gameObject->GetComponentCount(), 2);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(0), kClassTransform);
    EXPECT_EQ(gameObject->GetTransform()->GetGameObject(), gameObject);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(1), kClassMeshFilter);
    DestroyHierarchy(gameObject);
}

TEST(GameObjectRepair, BrokenEntriesAreRemovedOrFixed)
{
    UnloadablePersistentManager persistentManager;
    GameObject* gameObject = LoadedGameObject("broken");
    GameObject* owner = MakeGameObject("owner", {kClassMeshFilter});
    Append<Transform>(gameObject, kClassTransform);
    GameObject::ComponentList& list = gameObject->GetComponentListInternal();

    GameObject::ComponentPair missing{kClassRigidbody, {}};
    missing.component.SetInstanceID(123456);
    list.push_back(missing);
    GameObject::ComponentPair loadsNothing{kClassCanvas, {}};
    loadsNothing.component.SetInstanceID(1000);
    list.push_back(loadsNothing);
    Component* unlinked = static_cast<Component*>(CreateObjectOfClass(kClassMeshFilter, 0, kMemBaseObject, kCreateObjectDefault));
    list.push_back(GameObject::ComponentPair{kClassMeshFilter, unlinked});
    Component* foreign = owner->GetComponentAtIndex(1);
    list.push_back(GameObject::ComponentPair{kClassMeshFilter, foreign});

    ConsoleCapture capture;
    gameObject->CheckConsistency();
    EXPECT_TRUE(capture.Contains("Component Rigidbody could not be loaded when loading game object. Cleaning up!"));
    EXPECT_TRUE(capture.Contains("Failed to load component (Canvas)! Removing it!"));
    EXPECT_TRUE(capture.Contains("Component (MeshFilter) has a broken GameObject reference. Fixing!"));
    EXPECT_TRUE(capture.Contains("Failed to load component (MeshFilter)! Removing it!"));

    ASSERT_EQ(gameObject->GetComponentCount(), 2);
    EXPECT_EQ(gameObject->GetComponentAtIndex(1), unlinked);
    EXPECT_EQ(unlinked->GetGameObject(), gameObject);
    EXPECT_EQ(foreign->GetGameObject(), owner);
    EXPECT_EQ(foreign->GetHideFlags(), 13);
    DestroyHierarchy(gameObject);
    DestroyHierarchy(owner);
}

TEST(GameObjectRepair, ARectTransformWinsOverATransformAndTakesItsPlace)
{
    GameObject* parent = MakeGameObject("parent");
    GameObject* gameObject = LoadedGameObject("mixed");
    Transform* transform = Append<Transform>(gameObject, kClassTransform);
    Append<ListenerComponent>(gameObject, kClassMeshFilter);
    UI::RectTransform* rect = Append<UI::RectTransform>(gameObject, kClassRectTransform);
    transform->SetLocalPosition(Vector3f(3.0f, 4.0f, 5.0f));
    transform->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    transform->SetParent(parent->GetTransform(), kLocalPositionStays);
    GameObject* child = MakeGameObject("child");
    child->GetTransform()->SetParent(transform, kLocalPositionStays);

    ConsoleCapture capture;
    gameObject->CheckConsistency();
    EXPECT_EQ(capture.GetText(), "");
    ASSERT_EQ(gameObject->GetComponentCount(), 2);
    EXPECT_EQ(gameObject->GetTransform(), rect);
    EXPECT_EQ(gameObject->GetComponentAtIndex(0), rect);
    EXPECT_EQ(rect->GetParent(), parent->GetTransform());
    EXPECT_EQ(parent->GetTransform()->GetChild(0), rect);
    EXPECT_EQ(child->GetTransform()->GetParent(), rect);
    ASSERT_EQ(rect->GetChildCount(), 1);
    EXPECT_EQ(rect->GetLocalPosition().y, 4.0f);
    EXPECT_EQ(rect->GetAnchoredPosition().x, 3.0f);
    EXPECT_EQ(rect->GetScaleKind(), kUniformScaleTransform);
    EXPECT_EQ(rect->GetPendingChangeMask() & kPositionRotationScaleChanged, kPositionRotationScaleChanged);
    DestroyHierarchy(parent);
}

TEST(GameObjectRepair, AddingATransformReplacesARectTransform)
{
    GameObject* gameObject = MakeGameObject("ui", {kClassMeshFilter});
    // Start from a rectangle transform in place of the plain one.
    std::string error;
    ASSERT_NE(CreateAndAddComponent(*gameObject, kClassRectTransform, &error), nullptr);
    UI::RectTransform* rect = static_cast<UI::RectTransform*>(gameObject->GetTransform());
    ASSERT_EQ(rect->GetClassID(), kClassRectTransform);
    EXPECT_EQ(gameObject->GetComponentCount(), 2);
    rect->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));

    Component* added = CreateAndAddComponent(*gameObject, kClassTransform, &error);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(error, "");
    EXPECT_EQ(gameObject->GetComponentAtIndex(0), added);
    EXPECT_EQ(gameObject->GetComponentCount(), 2);
    EXPECT_EQ(static_cast<Transform*>(added)->GetLocalPosition().z, 3.0f);

    EXPECT_EQ(CreateAndAddComponent(*gameObject, kClassTransform, &error), nullptr);
    EXPECT_EQ(error, "Can't add a Transform component because one is already added.");
    DestroyHierarchy(gameObject);
}

TEST(GameObjectRepair, AssetsKeepTheirTransformsUnlessForced)
{
    GameObject* gameObject = LoadedGameObject("prefab");
    gameObject->SetPersistent(true);
    Append<ListenerComponent>(gameObject, kClassMeshFilter);
    Append<Transform>(gameObject, kClassTransform);
    Append<Transform>(gameObject, kClassTransform);
    gameObject->FixupComponents(false, false);
    EXPECT_EQ(gameObject->GetComponentCount(), 3);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(0), kClassMeshFilter);

    gameObject->FixupComponents(false, true);
    EXPECT_EQ(gameObject->GetComponentCount(), 2);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(0), kClassTransform);
    gameObject->SetPersistent(false);
    DestroyHierarchy(gameObject);
}

TEST(GameObjectRepair, AComponentItsGameObjectDoesNotListIsAddedBackAtTheEnd)
{
    GameObject* gameObject = MakeGameObject("owner", {kClassRigidbody});
    ListenerComponent* stray = static_cast<ListenerComponent*>(CreateObjectOfClass(kClassMeshFilter, 0, kMemBaseObject, kCreateObjectDefault));
    stray->SetGameObjectInstanceIDInternal(gameObject->GetInstanceID());
    ConsoleCapture capture;
    stray->CheckConsistency();
    EXPECT_TRUE(capture.Contains("CheckConsistency: GameObject does not reference component MeshFilter. Fixing."));
    EXPECT_EQ(gameObject->GetComponentIndex(stray), 2);
    EXPECT_EQ(EventsWith("owner/MeshFilter"),
              (std::vector<std::string>{"owner/MeshFilter AfterLoad 8", "owner/MeshFilter OnDidAddComponent MeshFilter"}));

    capture.Clear();
    stray->CheckConsistency();
    EXPECT_EQ(capture.GetText(), "");
    DestroyHierarchy(gameObject);
}
