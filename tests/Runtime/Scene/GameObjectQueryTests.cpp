// Searches over game objects: messages to every active game object, by tag, the main
// camera, components in children and parents, and the description text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Scene/GameObjectQueries.h"
#include "tests/Runtime/Scene/ComponentTestClasses.h"

using Ormel::GameObject;

namespace
{
// Takes OnLayersChanged: records it, destroys the other game object of the pair when both
// still exist, activates the sleeper and deactivates the napper.
ORMEL_RECORDING_CLASS(MeddlingComponent, Light, RecordingComponent<Behaviour>);

GameObject* s_Pair[2] = {nullptr, nullptr};
GameObject* s_Sleeper = nullptr;
GameObject* s_Napper = nullptr;

void Meddle(Object* receiver, int, MessageData&)
{
    RecordEvent(*receiver, "received");
    GameObject* own = static_cast<Ormel::Component*>(receiver)->GetGameObject();
    if (s_Pair[0] != nullptr && s_Pair[1] != nullptr)
    {
        GameObject* other = own == s_Pair[0] ? s_Pair[1] : s_Pair[0];
        s_Pair[0] = s_Pair[1] = nullptr;
        DestroyHierarchy(other);
    }
    if (s_Sleeper != nullptr)
    {
        s_Sleeper->Activate();
        s_Sleeper = nullptr;
    }
    if (s_Napper != nullptr)
    {
        s_Napper->SetActive(false);
        s_Napper = nullptr;
    }
}

void InitializeMeddling()
{
    RegisterMessageHandler(kClassLight, kLayersChanged, Meddle, kMessageParameterNone);
}
} // namespace
ORMEL_IMPLEMENT_CLASS(MeddlingComponent, InitializeMeddling, nullptr, nullptr);
namespace
{
// The stand-in wins over the real Light the canvas UI's library brings (GameObjectTestSupport.h).
void ReenterMeddlingComponent()
{
    ReenterTestClass<MeddlingComponent>(InitializeMeddling);
}
const bool s_MeddlingComponentReentered = (AddStartupCallback(ReenterMeddlingComponent, nullptr, 0), true);
} // namespace

TEST(GameObjectQueries, MessagesReachTheGameObjectsActiveWhenSentThatStillAre)
{
    // Game objects take the message in ascending instance identifier order.
    GameObject* sleeper = MakeGameObject("Sleeper", {ListenerComponent::kClassID}, false);
    GameObject* napper = MakeGameObject("Napper", {ListenerComponent::kClassID});
    GameObject* first = MakeGameObject("First", {MeddlingComponent::kClassID});
    GameObject* second = MakeGameObject("Second", {MeddlingComponent::kClassID});
    GameObject* listener = MakeGameObject("Listener", {ListenerComponent::kClassID});
    GameObject* inactive = MakeGameObject("Inactive", {ListenerComponent::kClassID}, false);
    GameObject* earlier = first->GetInstanceID() < second->GetInstanceID() ? first : second;
    GameObject* later = earlier == first ? second : first;
    // The sleeper's and the napper's turns would come after the handler that wakes the one
    // and deactivates the other.
    ASSERT_GT(sleeper->GetInstanceID(), later->GetInstanceID());
    ASSERT_GT(napper->GetInstanceID(), later->GetInstanceID());
    std::string earlierReceived = std::string(earlier->GetName()) + "/Light received";
    s_Pair[0] = first;
    s_Pair[1] = second;
    s_Sleeper = sleeper;
    s_Napper = napper;

    MessageData data;
    SendMessageToAllActiveGameObjects(kLayersChanged, data);
    // The earlier of the pair destroys the later one before its turn.
    EXPECT_EQ(EventsContaining(" received"), std::vector<std::string>{earlierReceived});
    // The sleeper was activated during the walk, after the message went out, and the napper
    // deactivated before its turn: nothing for either, nor for the game object that stayed
    // inactive.
    EXPECT_EQ(s_Sleeper, nullptr);
    EXPECT_TRUE(sleeper->IsActiveInHierarchy());
    EXPECT_EQ(s_Napper, nullptr);
    EXPECT_FALSE(napper->IsActiveInHierarchy());
    EXPECT_EQ(EventsContaining("OnLayersChanged"), std::vector<std::string>{"Listener/MeshFilter OnLayersChanged"});

    // Sent again, every active game object takes it, the sleeper now among them, in
    // ascending identifier order.
    Events().clear();
    SendMessageToAllActiveGameObjects(kLayersChanged, data);
    EXPECT_EQ(EventsContaining(" received"), std::vector<std::string>{earlierReceived});
    EXPECT_EQ(EventsContaining("OnLayersChanged"),
              (std::vector<std::string>{"Listener/MeshFilter OnLayersChanged", "Sleeper/MeshFilter OnLayersChanged"}));
    for (GameObject* gameObject : {earlier, listener, inactive, sleeper, napper})
        DestroyHierarchy(gameObject);
}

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
