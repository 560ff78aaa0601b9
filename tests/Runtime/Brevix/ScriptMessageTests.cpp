// Engine messages and messages by name to script behaviours on real game objects: what a
// disabled behaviour still receives, the supported-message mask, argument conversion and
// argument-count errors, component order, receivers that add, remove or destroy, broadcasts
// down the hierarchy and the plug-in text form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingMessages.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Scene/PluginMessageQueue.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Brevix/BehaviourTestScene.h"
#include "tests/Runtime/Brevix/ScriptCallTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"

using namespace bridgetest;

namespace
{
// Lets a test write the expected events in place. The parentheses around each Strings{...} keep
// the commas in the braces from splitting the arguments of the EXPECT_EQ macro.
typedef std::vector<std::string> Strings;

// Each test gets a new fixture and with it a new scene, while the event list lies outside the
// fixture. Receivers append "tag:event" texts or the converted argument to that list, and the
// tests compare the whole list, so an extra call fails as surely as a missing one.
class ScriptMessages : public ::testing::Test
{
protected:
    // The list outlives a single test, so entries from the previous one have to go before new ones
    // are recorded.
    void SetUp() override { Events().clear(); }

    // A game object with a transform and script behaviours of the classes, tagged 1, 2, ...
    Ormel::GameObject* MakeReceivers(std::initializer_list<ScriptingClassPtr> classes)
    {
        // Every class gets its script in the scene before the first component is made, because the
        // later components are created directly and do not pass through scene.Add.
        for (ScriptingClassPtr klass : classes)
            scene.ScriptFor(klass);
        // The first behaviour brings the game object with it, so the list of classes must not be
        // empty.
        BrevixBehaviour* first = scene.Add(*classes.begin());
        Ormel::GameObject* gameObject = first->GetGameObject();
        // The transform is component 0, so a behaviour's tag equals its component index.
        int tag = 1;
        Tag(first, tag++);
        for (auto klass = classes.begin() + 1; klass != classes.end(); ++klass)
            Tag(static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, *klass, nullptr)),
                tag++);
        return gameObject;
    }
    // Classes without a tag, such as Idle, are skipped, but the caller has still used up the
    // number: NamedReceiver, Idle, DerivedNamedReceiver gives tags 1 and 3. The class check must
    // come first because the cast itself checks nothing.
    static void Tag(BrevixBehaviour* behaviour, int tag)
    {
        if (ScriptClassIsSubclassOf(behaviour->GetScriptClass(), NamedReceiver::StaticClass()))
            static_cast<NamedReceiver*>(behaviour->GetScriptObject())->tag = tag;
    }
    // Index 0 is the transform, so behaviours start at 1. The cast is unchecked, and the caller
    // must pass the index of a behaviour.
    static BrevixBehaviour* BehaviourAt(Ormel::GameObject* gameObject, int index)
    {
        return static_cast<BrevixBehaviour*>(gameObject->GetComponentAtIndex(index));
    }

    BehaviourTestScene scene;
};
}

TEST_F(ScriptMessages, ADisabledBehaviourStillGetsPhysicsMessagesButNotRenderingOnes)
{
    Ormel::GameObject* gameObject = MakeReceivers({NamedReceiver::StaticClass()});
    BehaviourAt(gameObject, 1)->SetEnabled(false);
    MessageData trigger;
    // The data is null but still carries the collider class, which is enough for the handler to be
    // called.
    trigger.SetData<Object*>(nullptr, kClassCollider);
    MessageData data;
    gameObject->SendMessageAny(kTriggerEnter, trigger);
    gameObject->SendMessageAny(kWillRenderObject, data);
    EXPECT_EQ(Events(), (Strings{"1:OnTriggerEnter"}));

    // The same rendering message is sent again once the behaviour is enabled, which proves that
    // the handler exists and that only the disabled state held it back.
    BehaviourAt(gameObject, 1)->SetEnabled(true);
    gameObject->SendMessageAny(kWillRenderObject, data);
    EXPECT_EQ(Events(), (Strings{"1:OnTriggerEnter", "1:OnWillRenderObject"}));
}

TEST_F(ScriptMessages, AScriptObjectArgumentMustFitTheHandlersParameter)
{
    Ormel::GameObject* gameObject = MakeReceivers({NamedReceiver::StaticClass()});
    LogRecorder log;
    MessageData data;
    data.SetScriptParameter(brevix::NewStringUtf8("not a collider"));
    gameObject->SendMessageAny(kControllerColliderHit, data);
    EXPECT_TRUE(Events().empty());
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text, "OnControllerColliderHit couldn't be called because the expected parameter "
                                         "Collider doesn't match String.");
    // The message is tied to the behaviour whose handler refused the argument, not to the game
    // object.
    EXPECT_EQ(log.GetMessages()[0].instanceID, BehaviourAt(gameObject, 1)->GetInstanceID());

    // A BoxCollider fits a parameter of type Collider, and so does null, which gives the two
    // events below. The String above produced none.
    data.SetScriptParameter(brevix::New<OrmelEngine::BoxCollider>());
    gameObject->SendMessageAny(kControllerColliderHit, data);
    data.SetScriptParameter(nullptr);
    gameObject->SendMessageAny(kControllerColliderHit, data);
    EXPECT_EQ(Events(), (Strings{"1:OnControllerColliderHit", "1:OnControllerColliderHit"}));
}

TEST_F(ScriptMessages, AMessageHandlerThatReturnsAnEnumeratorRunsAsACoroutine)
{
    Ormel::GameObject* gameObject = MakeReceivers({NamedReceiver::StaticClass()});
    MessageData data;
    data.SetData<Object*>(nullptr, kClassCollider);
    gameObject->SendMessageAny(kTriggerExit, data);
    // The first step of the coroutine has already run when the send returns; the second waits for
    // a delayed-call pass.
    EXPECT_EQ(Events(), (Strings{"1:exit 1"}));
    // Time is moved on before the pass so that the waiting step is due.
    scene.Calls().SetCurrentTime(2.0, 2);
    scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(Events(), (Strings{"1:exit 1", "1:exit 2"}));
}

TEST_F(ScriptMessages, TheSupportedMessageMaskFollowsTheScriptsMessages)
{
    BrevixBehaviour* collisionOnly = scene.Add(CollisionEnterOnly::StaticClass());
    EXPECT_EQ(collisionOnly->GetSupportedMessages(), 2u);
    // Other components may add bits to the game object's mask, so just the bit in question is
    // compared.
    EXPECT_EQ(collisionOnly->GetGameObject()->GetSupportedMessages() & 2u, 2u);
    // OnWillRenderObject gives 16; OnTriggerEnter is no supported-message bit.
    EXPECT_EQ(scene.Add(NamedReceiver::StaticClass())->GetSupportedMessages(), 16u);
    // A script without any of these messages leaves the mask empty.
    EXPECT_EQ(scene.Add(Idle::StaticClass())->GetSupportedMessages(), 0u);
}

TEST_F(ScriptMessages, ANumberArgumentIsConvertedToTheParametersNumberType)
{
    Ormel::GameObject* gameObject = MakeReceivers({NamedReceiver::StaticClass()});
    // Conversion to an integer cuts toward zero: 2.9 gives 2, -2.9 gives -2 and 7.75 gives 7. A
    // double of 1e12 does not fit 32 bits and ends at the largest value, 2147483647.
    struct Case
    {
        const char* method;
        brevix::Object* argument;
        // The text the receiver records, which names the parameter type as well as the value, so a
        // wrong conversion shows up.
        const char* received;
    } cases[] = {
        {"TakeFloat", brevix::BoxValue<int32_t>(3), "float 3.000000"},
        {"TakeFloat", brevix::BoxValue<double>(0.25), "float 0.250000"},
        {"TakeInt", brevix::BoxValue<double>(2.9), "int 2"},
        {"TakeInt", brevix::BoxValue<double>(-2.9), "int -2"},
        {"TakeInt", brevix::BoxValue<float>(7.75f), "int 7"},
        {"TakeInt", brevix::BoxValue<int32_t>(-5), "int -5"},
        // Out of the integer range: saturated, not undefined.
        {"TakeInt", brevix::BoxValue<double>(1e12), "int 2147483647"},
        {"TakeDouble", brevix::BoxValue<int32_t>(4), "double 4.000000"},
        {"TakeDouble", brevix::BoxValue<float>(1.5f), "double 1.500000"},
        {"TakeString", brevix::NewStringUtf8("text"), "string text"},
    };
    for (const Case& c : cases)
    {
        // Clearing per row means each comparison sees the event of its own call and nothing else.
        Events().clear();
        EXPECT_TRUE(ScriptSendMessage(*gameObject, c.method, c.argument)) << c.method;
        EXPECT_EQ(Events(), (Strings{c.received})) << c.method;
    }
}

TEST_F(ScriptMessages, ArgumentsThatDoNotConvertGoThroughTheClassLibrarysCallByName)
{
    Ormel::GameObject* gameObject = MakeReceivers({NamedReceiver::StaticClass()});
    LogRecorder log;
    // A string for an integer: the reflection call refuses it with its own exception, logged.
    EXPECT_TRUE(ScriptSendMessage(*gameObject, "TakeInt", brevix::NewStringUtf8("12")));
    // The handler's body was never entered, yet the send above answers true, because a behaviour
    // with that method was found.
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(log.CountContaining("Exception"), 1) << log.Texts();

    // A method without parameters ignores the argument.
    log.Clear();
    EXPECT_TRUE(ScriptSendMessage(*gameObject, "Plain", brevix::BoxValue<int32_t>(1)));
    EXPECT_EQ(Events(), (Strings{"1:plain"}));
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

TEST_F(ScriptMessages, AWrongArgumentCountIsReportedAndNothingIsCalled)
{
    Ormel::GameObject* gameObject = MakeReceivers({NamedReceiver::StaticClass()});
    LogRecorder log;
    // A null argument counts as no argument at all, so TakeInt is reported as called with none
    // where it requires 1. The result is still true, since the method exists.
    EXPECT_TRUE(ScriptSendMessage(*gameObject, "TakeInt", nullptr));
    EXPECT_TRUE(ScriptSendMessage(*gameObject, "TakeTwo", brevix::BoxValue<int32_t>(1)));
    EXPECT_TRUE(Events().empty());
    // One report for each of the two sends; a stop here keeps the lines below from indexing past
    // the messages.
    ASSERT_EQ(log.Count(), 2u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Failed to call function TakeInt of class NamedReceiver\nCalling function "
                                         "TakeInt with no parameters but the function requires 1.");
    EXPECT_EQ(log.GetMessages()[1].text, "Failed to call function TakeTwo of class NamedReceiver\nCalling function "
                                         "TakeTwo with 1 parameter but the function requires 2.");
    EXPECT_EQ(log.GetMessages()[0].instanceID, BehaviourAt(gameObject, 1)->GetInstanceID());
}

TEST_F(ScriptMessages, EveryBehaviourWithTheMethodIsCalledInComponentOrder)
{
    // Idle stands in the middle without the method and is passed over. It still takes tag 2, so
    // the events read 1 and 3.
    Ormel::GameObject* gameObject =
        MakeReceivers({NamedReceiver::StaticClass(), Idle::StaticClass(), DerivedNamedReceiver::StaticClass()});
    EXPECT_TRUE(ScriptSendMessage(*gameObject, "Plain", nullptr));
    EXPECT_EQ(Events(), (Strings{"1:plain", "3:plain"}));
    // False means that no behaviour has the method, as opposed to the failed calls above that
    // found one.
    EXPECT_FALSE(ScriptSendMessage(*gameObject, "NoSuchMethod", nullptr));

    // An inactive game object receives nothing.
    Events().clear();
    // The method that was found a moment ago is no longer reached, and the result is the same as
    // for an unknown name.
    gameObject->SetActive(false);
    EXPECT_FALSE(ScriptSendMessage(*gameObject, "Plain", nullptr));
    EXPECT_TRUE(Events().empty());
}

TEST_F(ScriptMessages, ComponentsAddedOrRemovedDuringASendAreHandledSafely)
{
    // A receiver added by an earlier one is reached in the same send.
    Ormel::GameObject* adding = MakeReceivers({NamedReceiver::StaticClass()});
    EXPECT_TRUE(ScriptSendMessage(*adding, "AddReceiver", nullptr));
    // Tag 11 is not one that MakeReceivers gave out, so the second event comes from the component
    // added during the send. The loop therefore has to look at the current component count and not
    // at one taken at the start.
    EXPECT_EQ(Events(), (Strings{"1:AddReceiver", "11:AddReceiver"}));

    // A receiver removed by an earlier one is not reached.
    Events().clear();
    Ormel::GameObject* removing = MakeReceivers({NamedReceiver::StaticClass(), NamedReceiver::StaticClass()});
    EXPECT_TRUE(ScriptSendMessage(*removing, "DestroyNext", nullptr));
    EXPECT_EQ(Events(), (Strings{"1:DestroyNext"}));
    // Three components minus the removed receiver leave the transform and the first behaviour, so
    // the removal has taken effect by the time the send returns.
    EXPECT_EQ(removing->GetComponentCount(), 2);
}

TEST_F(ScriptMessages, ASendStopsRightAfterTheGameObjectWasDestroyed)
{
    Ormel::GameObject* gameObject = MakeReceivers({NamedReceiver::StaticClass(), NamedReceiver::StaticClass()});
    // The pointer must not be used after this call, because the receiver has destroyed the game
    // object. The result is still true: one behaviour was called before that.
    EXPECT_TRUE(ScriptSendMessage(*gameObject, "DestroyOwner", nullptr));
    // The second behaviour went away with its game object, so the loop has to end without touching
    // the component list again.
    EXPECT_EQ(Events(), (Strings{"1:DestroyOwner"}));
}

TEST_F(ScriptMessages, AnEnumeratorResultRunsAsACoroutine)
{
    Ormel::GameObject* gameObject = MakeReceivers({NamedReceiver::StaticClass()});
    EXPECT_TRUE(ScriptSendMessage(*gameObject, "Routine", nullptr));
    // As with engine messages, the part up to the first yield runs inside the send.
    EXPECT_EQ(Events(), (Strings{"1:routine 1"}));
    scene.Calls().SetCurrentTime(2.0, 2);
    scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(Events(), (Strings{"1:routine 1", "1:routine 2"}));
}

TEST_F(ScriptMessages, ABroadcastReachesTheChildrenThatStillExistWhenTheirTurnComes)
{
    // Builds a parent with two children. Giving the parent the class Idle limits the events to the
    // children, as Idle has none of the methods used here.
    auto makeFamily = [this](ScriptingClassPtr parentClass) {
        Ormel::GameObject* parent = MakeReceivers({parentClass});
        for (int tag : {2, 3})
        {
            Ormel::GameObject* child = MakeReceivers({NamedReceiver::StaticClass()});
            // MakeReceivers tags each child's behaviour 1, so it is tagged again to tell the
            // family members apart.
            Tag(BehaviourAt(child, 1), tag);
            child->GetTransform()->SetParent(parent->GetTransform(), 0);
        }
        return parent;
    };
    EXPECT_TRUE(ScriptBroadcastMessage(*makeFamily(NamedReceiver::StaticClass()), "Plain", nullptr));
    // The parent comes first, then the children in the order in which they were attached.
    EXPECT_EQ(Events(), (Strings{"1:plain", "2:plain", "3:plain"}));

    // The first child destroys itself; the second is still reached.
    Events().clear();
    Ormel::GameObject* parent = makeFamily(Idle::StaticClass());
    EXPECT_TRUE(ScriptBroadcastMessage(*parent, "DestroyOwner", nullptr));
    // When the first child disappears, its sibling moves up one place in the parent's list. A walk
    // by index over the live list would skip it, so seeing both tags matters.
    EXPECT_EQ(Events(), (Strings{"2:DestroyOwner", "3:DestroyOwner"}));
    EXPECT_EQ(parent->GetTransform()->GetChildCount(), 0);

    // Children that receivers create after the walk reached their parent are not visited.
    Events().clear();
    Ormel::GameObject* family = makeFamily(Idle::StaticClass());
    EXPECT_TRUE(ScriptBroadcastMessage(*family, "AddSibling", nullptr));
    EXPECT_EQ(Events(), (Strings{"2:AddSibling", "3:AddSibling"}));
    // Two original children and one new sibling from each of them make 4. The new ones exist but
    // appear in no event, which also keeps such a broadcast from growing without end.
    EXPECT_EQ(family->GetTransform()->GetChildCount(), 4);
}

TEST_F(ScriptMessages, PluginTextsArriveAsScriptStrings)
{
    Ormel::GameObject* gameObject = MakeReceivers({NamedReceiver::StaticClass()});
    // The first hook stays null because this test calls only the second. Going through the
    // structure checks that the function fits the hook's signature.
    const PluginMessageDeliveryHooks hooks = {nullptr, ScriptSendTextMessageToGameObject};
    // The text {"ok":true} is 11 bytes long, and that length is passed separately.
    EXPECT_TRUE(hooks.sendMessageToGameObject(gameObject, "OnPlugin", "{\"ok\":true}", 11));
    // A null text of length 0 reaches the handler as an empty string and not as a missing
    // argument, hence the bare "1:" below.
    EXPECT_TRUE(ScriptSendTextMessageToGameObject(gameObject, "OnPlugin", nullptr, 0));
    // The length bounds the text, not a terminator.
    EXPECT_TRUE(ScriptSendTextMessageToGameObject(gameObject, "OnPlugin", "abcdef", 3));
    EXPECT_EQ(Events(), (Strings{"1:{\"ok\":true}", "1:", "1:abc"}));
    // The target is a transform and not a game object, so the call is refused with false, and the
    // events checked above gain nothing from it.
    EXPECT_FALSE(ScriptSendTextMessageToGameObject(gameObject->GetTransform(), "OnPlugin", "x", 1));
}
