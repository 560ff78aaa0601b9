// Game objects: activation of hierarchies, the active lists, layers and tags, supported
// messages, component queries and list edits.

#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Terrain/Tree.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "support/GameObjectTestSupport.h"

using Ormel::Component;
using Ormel::GameObject;

namespace
{
typedef std::vector<std::string> Strings;

// root > child > grandchild, all with their own flag set, root inactive.
struct Hierarchy
{
    GameObject* root = MakeGameObject("root", {kClassMeshFilter, kClassBrevixBehaviour}, false);
    GameObject* child = MakeGameObject("child", {kClassMeshFilter, kClassRigidbody});
    GameObject* grandchild = MakeGameObject("grandchild", {kClassMeshFilter});

    Hierarchy()
    {
        Parent(grandchild, child);
        Parent(child, root);
        Events().clear();
    }
    ~Hierarchy() { DestroyHierarchy(root); }
};

std::vector<GameObject*> Members(const Ormel::GameObjectListNode& head)
{
    std::vector<GameObject*> members;
    for (const Ormel::GameObjectListNode* node = head.next; node != &head; node = node->next)
        members.push_back(node->owner);
    return members;
}

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

bool Contains(const std::vector<GameObject*>& members, GameObject* gameObject)
{
    return std::find(members.begin(), members.end(), gameObject) != members.end();
}
}

TEST(GameObjectActivation, ChildrenAreQueuedBeforeParentsAndDeactivatedDeepestFirst)
{
    Hierarchy scene;
    EXPECT_FALSE(scene.child->IsActiveInHierarchy());
    EXPECT_TRUE(scene.child->IsActive());
    EXPECT_FALSE(scene.grandchild->IsActiveInHierarchy());

    scene.root->Activate();
    EXPECT_TRUE(scene.grandchild->IsActiveInHierarchy());
    // Rigid bodies first; then components in the order the walk met them, children first;
    // script behaviours last. (Each transform's activation also tells the listeners below it.)
    EXPECT_EQ(EventsContaining(" AfterLoad "), (Strings{"child/Rigidbody AfterLoad 8", "grandchild/MeshFilter AfterLoad 8",
                                       "child/MeshFilter AfterLoad 8", "root/MeshFilter AfterLoad 8",
                                       "root/BrevixBehaviour AfterLoad 8"}));

    Events().clear();
    scene.root->SetActive(false);
    EXPECT_FALSE(scene.root->IsActive());
    EXPECT_TRUE(scene.child->IsActive());
    EXPECT_FALSE(scene.grandchild->IsActiveInHierarchy());
    EXPECT_EQ(EventsContaining(" Deactivate "), (Strings{"grandchild/MeshFilter Deactivate 0", "child/MeshFilter Deactivate 0",
                                       "child/Rigidbody Deactivate 0", "root/MeshFilter Deactivate 0",
                                       "root/BrevixBehaviour Deactivate 0"}));

    // Already inactive in the hierarchy: only the own flag changes.
    Events().clear();
    scene.child->SetActive(false);
    EXPECT_FALSE(scene.child->IsActive());
    scene.child->SetActive(true);
    EXPECT_TRUE(scene.child->IsActive());
    EXPECT_FALSE(scene.child->IsActiveInHierarchy());
    EXPECT_TRUE(Events().empty());
}

TEST(GameObjectActivation, DeactivatingADeepObjectLeavesItsParentAlone)
{
    Hierarchy scene;
    scene.root->Activate();
    Events().clear();
    scene.grandchild->Deactivate(kWillDestroyGameObjectDeactivate);
    EXPECT_EQ(EventsWith(""), Strings{"grandchild/MeshFilter Deactivate 3"});
    EXPECT_TRUE(scene.child->IsActiveInHierarchy());
    EXPECT_FALSE(scene.grandchild->IsActiveInHierarchy());
}

TEST(GameObjectActivation, RequestsFromInsideAWalkAreRefused)
{
    Hierarchy scene;
    scene.root->Activate();
    // The grandchild's listener tries to activate its own game object, then an ancestor
    // that is still being walked.
    Get<ListenerComponent>(scene.grandchild)->onDeactivate = [](Component& self) {
        self.GetGameObject()->Activate();
        self.GetGameObject()->GetTransform()->GetRoot().GetGameObject()->SetActive(true);
    };
    ConsoleCapture capture;
    scene.root->SetActive(false);
    EXPECT_EQ(Occurrences(capture.GetText(), "GameObject is already being activated or deactivated."), 2);
    EXPECT_FALSE(scene.root->IsActive());
    EXPECT_FALSE(scene.root->IsActiveInHierarchy());
    EXPECT_FALSE(scene.grandchild->IsActiveInHierarchy());
    EXPECT_TRUE(scene.grandchild->IsActive());

    // AfterLoad runs after the walk: it may change activation freely.
    Get<ListenerComponent>(scene.grandchild)->onDeactivate = nullptr;
    capture.Clear();
    scene.root->Activate();
    EXPECT_TRUE(scene.grandchild->IsActiveInHierarchy());
    EXPECT_EQ(capture.GetText(), "");
}

TEST(GameObjectActivation, ActiveListsKeepTaggedAndUntaggedObjectsInActivationOrder)
{
    Ormel::ActiveGameObjectLists* lists = Ormel::GetGameObjectList();
    ASSERT_NE(lists, nullptr);
    GameObject* first = MakeGameObject("first");
    GameObject* second = MakeGameObject("second");
    GameObject* inactive = MakeGameObject("inactive", {}, false);

    std::vector<GameObject*> untagged = Members(lists->untagged);
    ASSERT_TRUE(Contains(untagged, first));
    EXPECT_EQ(untagged.back(), second);
    EXPECT_FALSE(Contains(untagged, inactive));

    first->SetTag(5);
    EXPECT_EQ(Members(lists->tagged).back(), first);
    EXPECT_FALSE(Contains(Members(lists->untagged), first));
    inactive->SetTag(5);
    EXPECT_FALSE(Contains(Members(lists->tagged), inactive));
    EXPECT_FALSE(inactive->GetActiveListNode().IsInList());

    first->SetActive(false);
    EXPECT_FALSE(Contains(Members(lists->tagged), first));
    EXPECT_EQ(first->GetActiveListNode().previous, nullptr);

    DestroyHierarchy(first);
    DestroyHierarchy(second);
    DestroyHierarchy(inactive);
    EXPECT_FALSE(Contains(Members(lists->untagged), second));
}

TEST(GameObject, LayersOutsideZeroToThirtyOneAreRefused)
{
    GameObject* gameObject = MakeGameObject("layered", {kClassMeshFilter});
    ConsoleCapture capture;
    gameObject->SetLayer(31);
    EXPECT_EQ(gameObject->GetLayer(), 31u);
    EXPECT_EQ(EventsWith(""), Strings{"layered/MeshFilter OnLayersChanged"});
    EXPECT_EQ(capture.GetText(), "");

    Events().clear();
    for (int layer : {32, 200, -1})
        gameObject->SetLayer(layer);
    EXPECT_EQ(gameObject->GetLayer(), 31u);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(capture.Contains("A game object can only be in one layer. The layer needs to be in the range [0...31]"));
    DestroyHierarchy(gameObject);
}

TEST(GameObject, SupportedMessagesAreTheOrOfAllComponents)
{
    GameObject* gameObject = MakeGameObject("masks", {kClassBrevixBehaviour, kClassBrevixBehaviour});
    ScriptComponent* collisions = static_cast<ScriptComponent*>(gameObject->GetComponentAtIndex(1));
    ScriptComponent* animatorIK = static_cast<ScriptComponent*>(gameObject->GetComponentAtIndex(2));
    collisions->supportedMessages = kSupportsCollisionEnterExit;
    animatorIK->supportedMessages = kSupportsAnimatorIK;
    gameObject->UpdateSupportedMessages();
    EXPECT_EQ(gameObject->GetSupportedMessages(), 130u);
    EXPECT_EQ(collisions->toldMasks.back(), 130u);
    EXPECT_EQ(animatorIK->toldMasks.back(), 130u);

    // Trees and navigation obstacles always want their bits; a listener of transform changes
    // (a mesh filter, an obstacle) makes the transform want bit 8.
    std::string error;
    CreateAndAddComponent(*gameObject, kClassTree, &error);
    EXPECT_EQ(gameObject->GetSupportedMessages(), 130u | 16u);
    CreateAndAddComponent(*gameObject, kClassMeshFilter, &error);
    gameObject->UpdateSupportedMessages();
    EXPECT_EQ(gameObject->GetSupportedMessages(), 130u | 16u | 8u);
    EXPECT_TRUE(gameObject->GetTransform()->WantsTransformChanged());
    CreateAndAddComponent(*gameObject, kClassNavMeshObstacle, &error);
    EXPECT_EQ(gameObject->GetSupportedMessages(), 130u | 16u | 32u | 8u);
    EXPECT_EQ(error, "");

    // Unchanged masks are not told again.
    size_t told = collisions->toldMasks.size();
    gameObject->UpdateSupportedMessages();
    EXPECT_EQ(collisions->toldMasks.size(), told);

    // A game object being destroyed wants nothing, and nobody is told.
    gameObject->WillDestroyGameObject();
    EXPECT_TRUE(gameObject->IsDestroying());
    EXPECT_EQ(EventsWith("masks/BrevixBehaviour WillDestroyComponent").size(), 2u);
    gameObject->UpdateSupportedMessages();
    EXPECT_EQ(gameObject->GetSupportedMessages(), 0u);
    EXPECT_EQ(collisions->toldMasks.size(), told);
    DestroyHierarchy(gameObject);
}

TEST(GameObject, QueriesUseTheClassOfEachEntry)
{
    GameObject* gameObject = MakeGameObject("queries", {kClassMeshFilter, kClassBrevixBehaviour, kClassCanvas});
    GameObject* other = MakeGameObject("other", {kClassMeshFilter});
    Component* script = gameObject->GetComponentAtIndex(2);

    EXPECT_EQ(gameObject->QueryComponent(kClassBehaviour), script);
    EXPECT_EQ(gameObject->QueryComponentExactClass(kClassBehaviour), nullptr);
    EXPECT_EQ(gameObject->QueryComponentExactClass(kClassCanvas), gameObject->GetComponentAtIndex(3));
    EXPECT_EQ(gameObject->CountComponentsOfClass(kClassBehaviour), 2);
    EXPECT_EQ(gameObject->CountComponentsOfClass(kClassComponent), 4);
    EXPECT_EQ(gameObject->GetTransform(), gameObject->GetComponentAtIndex(0));
    EXPECT_EQ(gameObject->GetComponentIndex(script), 2);
    EXPECT_EQ(gameObject->GetComponentIndex(other->GetComponentAtIndex(1)), -1);

    const ClassID byList[] = {kClassCanvas, kClassMeshFilter};
    EXPECT_EQ(gameObject->QueryComponentByClassList(byList, 2), gameObject->GetComponentAtIndex(1));
    EXPECT_EQ(gameObject->QueryComponentByClassList(byList, 0), nullptr);

    // An entry still holding an identifier is resolved once and stored back.
    gameObject->GetComponentListInternal()[1].component.SetInstanceID(gameObject->GetComponentAtIndex(1)->GetInstanceID());
    EXPECT_NE(gameObject->QueryComponent(kClassMeshFilter), nullptr);
    EXPECT_FALSE(gameObject->GetComponentListInternal()[1].component.IsUnresolved());
    DestroyHierarchy(gameObject);
    DestroyHierarchy(other);
}

TEST(GameObject, AddedComponentsAreToldTheStateAndAnnouncedToTheirSiblings)
{
    for (bool active : {false, true})
    {
        GameObject* gameObject = MakeGameObject("adding", {kClassMeshFilter}, active);
        Component* added = static_cast<Component*>(CreateObjectOfClass(kClassMeshFilter, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->SetHideFlags(kHideInHierarchy);
        gameObject->AddComponentInternal(added);
        EXPECT_EQ(added->GetGameObject(), gameObject);
        EXPECT_EQ(added->GetHideFlags(), (int)kHideInHierarchy);
        EXPECT_EQ(EventsWith(""), (Strings{active ? "adding/MeshFilter AfterLoad 8" : "adding/MeshFilter AfterLoad 0",
                                           "adding/MeshFilter OnDidAddComponent MeshFilter",
                                           "adding/MeshFilter OnDidAddComponent MeshFilter"}));

        gameObject->RemoveComponentAtIndex(2);
        EXPECT_EQ(added->GetGameObject(), nullptr);
        EXPECT_EQ(gameObject->GetComponentCount(), 2);
        EXPECT_STREQ(added->GetName(), "MeshFilter");
        DeleteObject(added);
        DestroyHierarchy(gameObject);
    }
}

TEST(Component, NamesAreTheGameObjectsName)
{
    Component* plain = static_cast<Component*>(CreateObjectOfClass(kClassComponent, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_STREQ(plain->GetName(), "Component");
    plain->SetName("ignored");
    EXPECT_STREQ(plain->GetName(), "Component");
    MessageData data;
    plain->SendMessageAny(kLayersChanged, data);
    DeleteObject(plain);

    GameObject* gameObject = MakeGameObject("before", {kClassMeshFilter});
    gameObject->GetTransform()->SetName("after");
    EXPECT_STREQ(gameObject->GetName(), "after");
    EXPECT_STREQ(gameObject->GetComponentAtIndex(1)->GetName(), "after");
    // A message sent through a component reaches all components, the sender included.
    Get<ListenerComponent>(gameObject)->SendMessageAny(kLayersChanged, data);
    EXPECT_EQ(EventsWith(""), Strings{"after/MeshFilter OnLayersChanged"});
    DestroyHierarchy(gameObject);
}
