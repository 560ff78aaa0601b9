// Removing and destroying: the dependency check and its messages, the refusals of immediate
// destruction with their exact texts and objects, the deletion order of a hierarchy, members
// under activation that survive, and destroy handlers that add components.

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Scene/ComponentTestClasses.h"

using Ormel::Component;
using Ormel::GameObject;

namespace
{
typedef std::vector<std::string> Names;

const char* const kDestroyedTwice =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char* const kGameObjectActivating = "Cannot destroy GameObject while it is being activated or deactivated.";

// Works on the identifier, so it can be asked after the object was freed, when a pointer to it
// could no longer be used.
bool Alive(InstanceID identifier)
{
    return FindObjectByInstanceID(identifier) != nullptr;
}

// The one message logged, with the object it names.
void ExpectOneError(const LogRecorder& log, const std::string& text, InstanceID identifier)
{
    // The assertion returns from this helper only, not from the test. It also keeps the index 0
    // below from being used on an empty log.
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, text);
    // Only the error bit is compared; other mode bits may be set as well.
    EXPECT_EQ(log.GetMessages()[0].mode & kLogModeError, kLogModeError);
    EXPECT_EQ(log.GetMessages()[0].instanceID, identifier);
}
}

TEST(DestroyComponent, DependantsKeepTheirRequirements)
{
    // Adding the hinge joint brings its required Rigidbody along and puts it first, so the list is
    // Transform, Rigidbody, HingeJoint and index 1 is the Rigidbody. In the same way FlareLayer
    // brings the Camera at index 1 of "Eye", and GUILayer then shares it.
    GameObject* door = MakeGameObject("Door");
    Add<HingeJointComponent>(door);
    GameObject* eye = MakeGameObject("Eye");
    Add<FlareLayerComponent>(eye);
    Add<GUILayerComponent>(eye);
    // The echo filter does not hold on to the audio source: index 1 of this object can be removed
    // while the filter stays.
    GameObject* speaker = MakeGameObject("Speaker");
    Add<AudioSourceComponent>(speaker);
    Add<AudioEchoFilterComponent>(speaker);
    // Only loaded data can hold two of a required class: one may then go.
    GameObject* twin = MakeGameObject("Twin", {kClassRigidbody, kClassRigidbody, kClassHingeJoint});
    GameObject* panel = MakeGameObject("Panel");
    std::string error;
    // The RectTransform takes the place of the Transform, so the case for "Panel" finds it at
    // index 0.
    ASSERT_NE(CreateAndAddComponent(*panel, kClassRectTransform, &error), nullptr) << error;

    struct Case
    {
        GameObject* gameObject;
        int index;
        // Null means the removal is expected to succeed.
        const char* refusal;
    } cases[] = {
        {door, 1, "Can't remove Rigidbody because HingeJoint depends on it"},
        {eye, 1, "Can't remove Camera because FlareLayer, GUILayer depends on it"},
        {door, 0,
         "Can't destroy Transform component of 'Door'. If you want to destroy the game object, please call 'Destroy' on "
         "the game object instead. Destroying the transform component is not allowed."},
        {panel, 0,
         "Can't destroy RectTransform component of 'Panel'. If you want to destroy the game object, please call "
         "'Destroy' on the game object instead. Destroying the RectTransform component is not allowed."},
        {speaker, 1, nullptr},
        {twin, 1, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.refusal != nullptr ? c.refusal : c.gameObject->GetName());
        Component* component = c.gameObject->GetComponentAtIndex(c.index);
        // Identifier and count are read before the call because a successful removal frees the
        // component.
        InstanceID identifier = component->GetInstanceID();
        int count = c.gameObject->GetComponentCount();
        // A recorder for each case, so the single message counted is the one from this removal.
        LogRecorder log;
        DestroyObjectImmediateChecked(component, false);
        if (c.refusal != nullptr)
        {
            ExpectOneError(log, c.refusal, identifier);
            EXPECT_TRUE(Alive(identifier));
            EXPECT_EQ(c.gameObject->GetComponentCount(), count);
        }
        else
        {
            EXPECT_TRUE(log.Empty()) << log.Texts();
            EXPECT_FALSE(Alive(identifier));
            EXPECT_EQ(c.gameObject->GetComponentCount(), count - 1);
        }
    }

    // Engine code that owns the object leaves the dependency test out.
    Component* body = door->GetComponentAtIndex(1);
    InstanceID bodyID = body->GetInstanceID();
    DestroyObjectImmediateChecked(body, true);
    EXPECT_FALSE(Alive(bodyID));
    EXPECT_EQ(ComponentNames(door), (Names{"Transform", "HingeJoint"}));

    for (GameObject* gameObject : {door, eye, speaker, twin, panel})
        DestroyHierarchy(gameObject);
}

TEST(DestroyComponent, AnActiveComponentIsDeactivatedWarnedAndRemoved)
{
    GameObject* gameObject = MakeGameObject("Lamp", {kClassProjector});
    Component* light = gameObject->GetComponentAtIndex(1);
    WatchDestruction(*light);
    Destroyed().clear();
    DestroyObjectImmediateChecked(light, false);
    // The component leaves the active state before it is warned, and both events still carry the
    // game object's name.
    EXPECT_EQ(Events(), (Names{"Lamp/Projector Deactivate 2", "Lamp/Projector WillDestroyComponent"}));
    // The name is now the class name instead of "Lamp": by the time the component is destroyed it
    // has already left its game object.
    EXPECT_EQ(Destroyed(), (Names{"Projector/Projector"}));
    EXPECT_EQ(ComponentNames(gameObject), (Names{"Transform"}));

    // The delayed path ends in the same checks: without a delayed-call manager at once.
    Add<HingeJointComponent>(gameObject);
    LogRecorder log;
    DestroyObjectDelayed(gameObject->GetComponentAtIndex(1), 0.0f);
    // Reading index 1 again after the call is valid because the refusal left the list as it was.
    ExpectOneError(log, "Can't remove Rigidbody because HingeJoint depends on it", gameObject->GetComponentAtIndex(1)->GetInstanceID());
    DestroyHierarchy(gameObject);
}

TEST(DestroyGameObject, DeepestFirstEachGameObjectAfterItsComponents)
{
    // The tree is Parent > Root > (A > (A1, A2), B), and Root is the object destroyed. Parent
    // stays outside to show that Root is unlinked from its father.
    GameObject* root = MakeGameObject("Root", {kClassProjector});
    GameObject* a = MakeGameObject("A", {kClassProjector});
    GameObject* a1 = MakeGameObject("A1");
    GameObject* a2 = MakeGameObject("A2");
    GameObject* b = MakeGameObject("B");
    GameObject* parent = MakeGameObject("Parent");
    Parent(a1, a);
    Parent(a2, a);
    Parent(a, root);
    Parent(b, root);
    Parent(root, parent);
    // Identifiers of the game objects and of their components are collected up front, since none
    // of the pointers may be used after the destruction.
    std::vector<InstanceID> identifiers;
    for (GameObject* gameObject : {root, a, a1, a2, b})
    {
        WatchDestruction(*gameObject);
        identifiers.push_back(gameObject->GetInstanceID());
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            WatchDestruction(*gameObject->GetComponentAtIndex(i));
            identifiers.push_back(gameObject->GetComponentAtIndex(i)->GetInstanceID());
        }
    }
    Destroyed().clear();
    Events().clear();

    DestroyObjectImmediateChecked(root, false);
    // Children come before their parent and siblings in order: A1, A2, A, B, Root. Within one game
    // object the components go in list order and the game object last. The components are still
    // attached here, so they carry its name.
    EXPECT_EQ(Destroyed(), (Names{"A1/Transform", "A1/GameObject", "A2/Transform", "A2/GameObject", "A/Transform",
                                  "A/Projector", "A/GameObject", "B/Transform", "B/GameObject", "Root/Transform", "Root/Projector",
                                  "Root/GameObject"}));
    // Every component leaves the active state, then every one is warned, before any is freed.
    EXPECT_EQ(EventsContaining("Projector"), (Names{"A/Projector Deactivate 3", "Root/Projector Deactivate 3",
                                                "Root/Projector WillDestroyComponent", "A/Projector WillDestroyComponent"}));
    for (InstanceID identifier : identifiers)
        EXPECT_FALSE(Alive(identifier));
    EXPECT_EQ(parent->GetTransform()->GetChildCount(), 0);
    DestroyHierarchy(parent);
}

TEST(DestroyGameObject, ImmediateDestructionIsRefusedWhileForbiddenActivatingOrDestroying)
{
    GameObject* gameObject = MakeGameObject("Kart", {kClassProjector});
    StoredComponent* light = static_cast<StoredComponent*>(gameObject->GetComponentAtIndex(1));
    InstanceID kartID = gameObject->GetInstanceID();
    {
        LogRecorder log;
        // The flag holds until it is set back. That happens before the first assertion, so a
        // failure here cannot leave immediate destruction forbidden for the tests that follow.
        SetImmediateDestroyForbidden(true);
        DestroyObjectImmediateChecked(gameObject, false);
        DestroyObjectImmediateChecked(light, false);
        SetImmediateDestroyForbidden(false);
        ASSERT_EQ(log.Count(), 2u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, "Destroying GameObjects immediately is not permitted during physics "
                                             "trigger/contact, animation event callbacks or OnValidate. You must use "
                                             "Destroy instead.");
        EXPECT_EQ(log.GetMessages()[0].instanceID, kartID);
        EXPECT_EQ(log.GetMessages()[1].text, "Destroying components immediately is not permitted during physics "
                                             "trigger/contact, animation event callbacks or OnValidate. You must use "
                                             "Destroy instead.");
        EXPECT_EQ(log.GetMessages()[1].instanceID, light->GetInstanceID());
    }

    // From a component's deactivation: the game object and the component are refused, and
    // so is a child while its parent is being walked.
    GameObject* child = MakeGameObject("Wheel");
    Parent(child, gameObject);
    // Statics can be named inside the lambdas without being captured.
    static GameObject* s_Target;
    static Object* s_Component;
    s_Target = gameObject;
    s_Component = light;
    light->onDeactivate = [](Component&) {
        DestroyObjectImmediateChecked(s_Target, false);
        DestroyObjectImmediateChecked(s_Component, false);
    };
    {
        LogRecorder log;
        gameObject->SetActive(false);
        ASSERT_EQ(log.Count(), 2u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, kGameObjectActivating);
        EXPECT_EQ(log.GetMessages()[0].instanceID, kartID);
        EXPECT_EQ(log.GetMessages()[1].text, "Cannot destroy Component while GameObject is being activated or deactivated.");
        // The refused component is reported under the identifier of its game object, unlike the
        // refusal above, which named the component itself.
        EXPECT_EQ(log.GetMessages()[1].instanceID, kartID);
    }
    // Same handler, new target: the child is now the object to destroy while its parent is
    // deactivated. The game object must be active again first, or there would be no deactivation
    // to run the handler.
    s_Target = child;
    gameObject->SetActive(true);
    {
        LogRecorder log;
        gameObject->SetActive(false);
        // at() throws on an empty log, so a missing message fails the test here and the plain
        // index below is in range. The handler still tries the component as well, so only the
        // first message is looked at.
        EXPECT_EQ(log.GetMessages().at(0).text, kGameObjectActivating);
        EXPECT_EQ(log.GetMessages()[0].instanceID, child->GetInstanceID());
    }
    // The real destruction below deactivates the component too; with the handler still set, its
    // refusals would add to the two messages expected there.
    light->onDeactivate = nullptr;
    EXPECT_TRUE(Alive(kartID));
    EXPECT_TRUE(Alive(light->GetInstanceID()));
    EXPECT_TRUE(Alive(child->GetInstanceID()));

    // From the destroy handlers: the game object and its members are already going.
    light->onWillDestroy = [](StoredComponent& self) {
        DestroyObjectImmediateChecked(self.GetGameObject(), false);
        DestroyObjectImmediateChecked(&self, false);
    };
    LogRecorder log;
    DestroyObjectImmediateChecked(gameObject, false);
    ASSERT_EQ(log.Count(), 2u) << log.Texts();
    for (const LoggedMessage& message : log.GetMessages())
    {
        EXPECT_EQ(message.text, kDestroyedTwice);
        // This refusal names no object, in contrast to the ones above.
        EXPECT_EQ(message.instanceID, 0);
    }
    EXPECT_FALSE(Alive(kartID));
}

TEST(DestroyGameObject, AMemberUnderActivationSurvivesAsARoot)
{
    // The tree is Root > Child > Grandchild. Deactivating Child runs a handler that destroys Root,
    // so the destruction meets Child in the middle of its own deactivation. Root goes, while Child
    // is refused and keeps Grandchild.
    GameObject* root = MakeGameObject("Root");
    GameObject* child = MakeGameObject("Child", {kClassProjector});
    GameObject* grandchild = MakeGameObject("Grandchild");
    Parent(grandchild, child);
    Parent(child, root);
    InstanceID rootID = root->GetInstanceID();
    static Object* s_Root;
    s_Root = root;
    StoredComponent* light = static_cast<StoredComponent*>(child->GetComponentAtIndex(1));
    light->onDeactivate = [](Component&) { DestroyObjectImmediateChecked(s_Root, false); };

    LogRecorder log;
    child->SetActive(false);
    // Root is freed by now and s_Root points to nothing usable, so the handler must not run again.
    light->onDeactivate = nullptr;
    EXPECT_FALSE(Alive(rootID));
    ASSERT_TRUE(Alive(child->GetInstanceID()));
    // The surviving child has no parent left and becomes a root, with its own child still linked
    // below it.
    EXPECT_EQ(child->GetTransform()->GetParent(), nullptr);
    ASSERT_EQ(child->GetTransform()->GetChildCount(), 1);
    EXPECT_EQ(child->GetTransform()->GetChild(0), grandchild->GetTransform());
    // The number of refusals is left open; the loop below checks that each one names the child.
    EXPECT_GE(log.CountContaining(kGameObjectActivating), 1) << log.Texts();
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text == kGameObjectActivating)
        {
            EXPECT_EQ(message.instanceID, child->GetInstanceID());
        }
    DestroyHierarchy(child);
}

TEST(DestroyGameObject, AComponentAddedByADestroyHandlerGoesWithTheHierarchy)
{
    // The root is counted before its child's handler adds to it: the list must take the
    // extra entry, and the new component must not outlive its game object.
    GameObject* root = MakeGameObject("Root");
    GameObject* child = MakeGameObject("Child", {kClassProjector});
    Parent(child, root);
    static GameObject* s_Root;
    static InstanceID s_Added;
    s_Root = root;
    // A static keeps its value if the test runs again in the same process, so the result is reset
    // here.
    s_Added = 0;
    static_cast<StoredComponent*>(child->GetComponentAtIndex(1))->onWillDestroy = [](StoredComponent&) {
        std::string error;
        Component* added = AddComponentWithRequirements(*s_Root, kClassBoxCollider, nullptr, error);
        s_Added = added != nullptr ? added->GetInstanceID() : 0;
        WatchDestruction(*added);
    };
    Destroyed().clear();
    DestroyObjectImmediateChecked(root, false);
    // Shows that the handler ran and the addition was accepted. Otherwise the check that the
    // component is gone would prove nothing.
    ASSERT_NE(s_Added, 0);
    EXPECT_FALSE(Alive(s_Added));
    // Only the added component is watched, so it is the sole entry. Its name shows it was still
    // attached to Root when it was destroyed.
    EXPECT_EQ(Destroyed(), (Names{"Root/BoxCollider"}));
}

TEST(DestroyObjects, AssetsAndBatchesByIdentifier)
{
    // An object outside any hierarchy takes the same entry point and is destroyed without a game
    // object being involved.
    Object* texture = CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault);
    InstanceID textureID = texture->GetInstanceID();
    DestroyObjectImmediateChecked(texture, false);
    EXPECT_FALSE(Alive(textureID));

    GameObject* gameObject = MakeGameObject("Loose", {kClassProjector});
    Object* first = CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault);
    Object* second = CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault);
    // The middle identifier is not taken from an object made here. The batch must carry on past
    // it, which the check on the third entry shows.
    InstanceID identifiers[] = {first->GetInstanceID(), 123456, second->GetInstanceID()};
    DestroyObjectsByInstanceID(identifiers, 3);
    EXPECT_FALSE(Alive(identifiers[0]));
    EXPECT_FALSE(Alive(identifiers[2]));
    // No component is warned on this path.
    EXPECT_TRUE(Events().empty());
    DestroyHierarchy(gameObject);
}

TEST(DestroyGameObject, AHandlerMayDestroyASiblingNotYetReached)
{
    GameObject* root = MakeGameObject("Root");
    GameObject* first = MakeGameObject("First", {kClassProjector});
    GameObject* second = MakeGameObject("Second", {kClassProjector});
    Parent(first, root);
    Parent(second, root);
    static GameObject* s_Second;
    s_Second = second;
    InstanceID secondID = second->GetInstanceID();
    // The warning for First destroys its sibling while the destruction of Root is still going on.
    // Unlike a second request for an object already being destroyed, this one is accepted and logs
    // nothing.
    static_cast<StoredComponent*>(first->GetComponentAtIndex(1))->onWillDestroy = [](StoredComponent&) {
        DestroyObjectImmediateChecked(s_Second, false);
    };
    WatchDestruction(*second);
    WatchDestruction(*root);
    Destroyed().clear();
    LogRecorder log;
    DestroyObjectImmediateChecked(root, false);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_FALSE(Alive(secondID));
    // Second appears once, so the outer destruction does not destroy it again. First is missing
    // because it is not watched.
    EXPECT_EQ(Destroyed(), (Names{"Second/GameObject", "Root/GameObject"}));
}
