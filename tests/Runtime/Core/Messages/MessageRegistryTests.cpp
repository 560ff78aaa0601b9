// The message registry: numbering by name, conflicting definitions, inheritance of handlers,
// parameter checks at the build, script behaviours' generic handler and dispatch.

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "support/GameObjectTestSupport.h"

namespace
{
// The handlers leave their mark here instead of returning anything. The values outlive a test, so
// a test sets s_LastHandler to null before it dispatches.
const char* s_LastHandler = nullptr;
int s_LastValue = 0;
// Tells whether WillHandle asked the accept callback at all, which its answer alone does not show.
int s_AcceptCalls = 0;

void HandlerOfComponent(Object*, int, MessageData& data)
{
    s_LastHandler = "Component";
    s_LastValue = data.GetData<int32_t>();
}

// Registered with kMessageParameterNone for a message that carries an int: taking no parameter is
// not a mismatch, so the build keeps it.
void HandlerOfRectTransform(Object*, int, MessageData&)
{
    s_LastHandler = "RectTransform";
}

// Registered for a bool where the message carries an int. The build drops it, so "Rigidbody" must
// not show up in s_LastHandler.
void HandlerWithWrongParameter(Object*, int, MessageData&)
{
    s_LastHandler = "Rigidbody";
}

void GenericHandler(Object*, int, MessageData&)
{
    s_LastHandler = "generic";
}

// Accepts a single message. The question comes without a payload, so an accept callback can decide
// by the number and the object but not by the data.
bool AcceptBecameVisible(Object*, int messageID, MessageData& data)
{
    ++s_AcceptCalls;
    EXPECT_EQ(data.type, 0);
    EXPECT_EQ(data.data, 0u);
    return messageID == kBecameVisible.messageID;
}
}

TEST(MessageRegistry, NumbersTheMessagesByTheBytesOfTheirNames)
{
    const MessageRegistry& registry = *GetMessageRegistry();
    ASSERT_EQ(registry.GetMessageCount(), 60);
    struct Expected
    {
        // A reference, so the number is read from the definition itself, where the numbering wrote
        // it.
        const MessageIdentifier& message;
        const char* name;
        int identifier;
    } cases[] = {
        {kForceRecreateCollider, "ForceRecreateCollider", 0},
        {kAnimatorIK, "OnAnimatorIK", 1},
        {kAnimatorMove, "OnAnimatorMove", 2},
        {kAnimatorMoveBuiltin, "OnAnimatorMoveBuiltin", 3},
        {kCollisionEnter, "OnCollisionEnter", 12},
        {kLevelWasLoaded, "OnLevelWasLoaded", 35},
        {kTransformChanged, "OnTransformChanged", 47},
        {kSetLightmapIndex, "SetLightmapIndex", 58},
        {kShiftLightmapIndex, "ShiftLightmapIndex", 59},
    };
    for (const Expected& expected : cases)
    {
        EXPECT_EQ(expected.message.messageID, expected.identifier) << expected.name;
        EXPECT_STREQ(registry.GetMessageName(expected.identifier), expected.name);
        EXPECT_EQ(registry.FindMessageID(expected.name), expected.identifier);
    }
    // A message that is not numbered keeps -1, and its name is not found either.
    EXPECT_EQ(kDestroyedComponent.messageID, -1);
    EXPECT_EQ(registry.FindMessageID("OnDestroyedComponent"), -1);

    // The table is in strictly ascending byte order and each copy carries its own number.
    for (int i = 1; i < registry.GetMessageCount(); ++i)
        EXPECT_LT(std::strcmp(registry.GetMessageName(i - 1), registry.GetMessageName(i)), 0);
    const MessageEntry& entry = registry.GetMessageEntry(kServerInitialized.messageID);
    EXPECT_EQ(entry.messageID, kServerInitialized.messageID);
    EXPECT_STREQ(entry.scriptParameterClassName, "NetworkPlayer");
    EXPECT_EQ(registry.GetMessageParameterClass(kTriggerEnter.messageID), kClassCollider);
    EXPECT_EQ(GetLargestComponentClassID(), kClassWheelJoint2D);
}

TEST(MessageRegistry, ConflictingDefinitionsAreReportedAndTheFirstStays)
{
    ConsoleCapture capture;
    {
        // Constructing a definition is enough to put it on the list that the next numbering walks.
        // This one asks for a bool where the first definition has an int.
        MessageIdentifier otherParameter("OnTransformChanged", 0, kMessageParameterBool);
        // The class name counts as part of the parameter: "NetworkView" here against
        // "NetworkPlayer" in the registry's entry.
        MessageIdentifier otherScriptClass("OnServerInitialized", kMessageSendToScripts, kMessageParameterInt, "NetworkView");
        MessageIdentifier otherOptions("OnLayersChanged", kMessageSendToScripts, kMessageParameterNone);
        // Not numbered itself, but it shares the number of its name.
        MessageIdentifier unnumbered("OnDidAddComponent", kMessageNotNumbered, kClassComponent);
        // The global registry is numbered again, now with the four local definitions on the list.
        GetMessageRegistry()->NumberMessages();

        EXPECT_TRUE(capture.Contains("There are conflicting definitions of the message: OnTransformChanged. The parameter "
                                     "of one message has to be the same across all definitions of that message."));
        EXPECT_TRUE(capture.Contains("There are conflicting definitions of the message: OnServerInitialized."));
        EXPECT_TRUE(capture.Contains("There are conflicting options of the message: OnLayersChanged"));
        // The unnumbered definition takes no part in the comparison, so it causes no report.
        EXPECT_FALSE(capture.Contains("message: OnDidAddComponent"));

        // A conflicting definition is still numbered by its name: 47, the number
        // OnTransformChanged has without it.
        EXPECT_EQ(otherParameter.messageID, 47);
        EXPECT_EQ(unnumbered.messageID, kDidAddComponent.messageID);
        // The bool of the later definition has not replaced the int of the first.
        EXPECT_EQ(GetMessageRegistry()->GetMessageParameterClass(47), kMessageParameterInt);
        // All four local names were known before, so the count stays at 60.
        EXPECT_EQ(GetMessageRegistry()->GetMessageCount(), 60);
    }
    // The local definitions left the list when they went away.
    capture.Clear();
    // Numbers the global registry once more without the local definitions, which also leaves it
    // clean of them for the tests that follow.
    GetMessageRegistry()->NumberMessages();
    EXPECT_EQ(capture.GetText(), "");
}

TEST(MessageRegistry, ClassesInheritTheNearestHandlerAndMismatchedParametersAreDropped)
{
    // A registry of its own, so the handlers built here do not reach the global one.
    MessageRegistry registry;
    registry.NumberMessages();
    MessageHandlerTables tables;
    tables.Register(kClassComponent, kTransformChanged, HandlerOfComponent, kMessageParameterInt);
    tables.Register(kClassRectTransform, kTransformChanged, HandlerOfRectTransform, kMessageParameterNone);
    tables.Register(kClassRigidbody, kTransformChanged, HandlerWithWrongParameter, kMessageParameterBool);

    // Must exist before Build, which is where the mismatch is reported.
    ConsoleCapture capture;
    registry.Build(tables);
    // Build takes the handlers out of the tables, so a second build would need them registered
    // again.
    EXPECT_TRUE(tables.GetTables().empty());
    EXPECT_TRUE(capture.Contains("The message: OnTransformChanged in the class with classID: 54 uses a parameter type "
                                 "that is different from the message's parameter type: 100001 != 100000."));
    EXPECT_EQ(registry.GetClassCount(), kClassIDCount);

    int message = kTransformChanged.messageID;
    // The dropped handler leaves Rigidbody with none at all: it does not fall back to the one
    // registered for Component.
    EXPECT_FALSE(registry.HasMessageCallback(kClassRigidbody, message));
    EXPECT_FALSE(registry.HasMessageCallback(kClassGameObject, message));
    EXPECT_FALSE(registry.HasMessageCallback(kClassMaterial, message));
    // Inheritance goes message by message: Transform has Component's handler for
    // OnTransformChanged and nothing for OnLayersChanged.
    EXPECT_FALSE(registry.HasMessageCallback(kClassTransform, kLayersChanged.messageID));

    struct Case
    {
        ClassID classID;
        const char* handler;
    } cases[] = {{kClassComponent, "Component"},
                 {kClassTransform, "Component"},
                 {kClassCamera, "Component"},
                 {kClassRectTransform, "RectTransform"}};
    for (const Case& c : cases)
    {
        // Stops the test before a dispatch to a class that has no handler.
        ASSERT_TRUE(registry.HasMessageCallback(c.classID, message)) << c.classID;
        EXPECT_TRUE(registry.WillHandle(nullptr, c.classID, message));
        // Three cases in a row expect "Component"; without the reset, a dispatch that ran nothing
        // would pass on the name left by the case before.
        s_LastHandler = nullptr;
        MessageData data;
        data.SetData(11, kMessageParameterInt);
        registry.Dispatch(c.classID, nullptr, message, data);
        EXPECT_STREQ(s_LastHandler, c.handler) << c.classID;
    }
    // RectTransform ran last but does not write the value, so the 11 comes from Component's
    // handler.
    EXPECT_EQ(s_LastValue, 11);
}

TEST(MessageRegistry, ScriptBehavioursTakeScriptMessagesThroughTheirGenericHandler)
{
    MessageRegistry registry;
    registry.NumberMessages();
    MessageHandlerTables tables;
    tables.RegisterScriptHandler(kClassBrevixBehaviour, GenericHandler, AcceptBecameVisible);
    registry.Build(tables);

    // The generic handler stands in for exactly the messages whose options hold
    // kMessageSendToScripts.
    for (int m = 0; m < registry.GetMessageCount(); ++m)
        EXPECT_EQ(registry.HasMessageCallback(kClassBrevixBehaviour, m),
                  (registry.GetMessageEntry(m).options & kMessageSendToScripts) != 0)
            << registry.GetMessageName(m);
    EXPECT_FALSE(registry.HasMessageCallback(kClassBrevixBehaviour, kDidAddComponent.messageID));

    s_AcceptCalls = 0;
    // For a script message the accept callback has the last word: it is asked both times, and says
    // yes only to kBecameVisible.
    EXPECT_TRUE(registry.WillHandle(nullptr, kClassBrevixBehaviour, kBecameVisible.messageID));
    EXPECT_FALSE(registry.WillHandle(nullptr, kClassBrevixBehaviour, kBecameInvisible.messageID));
    EXPECT_EQ(s_AcceptCalls, 2);
    // Not a script message, so the answer is no without a question and the count stays at 2.
    EXPECT_FALSE(registry.WillHandle(nullptr, kClassBrevixBehaviour, kTransformChanged.messageID));
    EXPECT_EQ(s_AcceptCalls, 2);

    s_LastHandler = nullptr;
    MessageData data;
    // AcceptBecameVisible would refuse this message, yet the handler runs: Dispatch does not ask,
    // only WillHandle does.
    registry.Dispatch(kClassBrevixBehaviour, nullptr, kApplicationQuit.messageID, data);
    EXPECT_STREQ(s_LastHandler, "generic");
}

TEST(MessageRegistry, SendMessageToObjectReachesOnlyClassesThatHandleIt)
{
    Ormel::GameObject* gameObject = MakeGameObject("target", {kClassMeshFilter, kClassRigidbody});
    MessageData data;
    SendMessageToObject(*Get<ListenerComponent>(gameObject), kLayersChanged, data);
    SendMessageToObject(*Get<RigidbodyComponent>(gameObject), kLayersChanged, data);
    SendMessageToObject(*Get<ListenerComponent>(gameObject), kDestroyedComponent, data);
    // Of three sends one arrives: Rigidbody has no handler for OnLayersChanged, and
    // kDestroyedComponent has the number -1, which no class handles.
    EXPECT_EQ(Events(), std::vector<std::string>{"target/MeshFilter OnLayersChanged"});
    DestroyHierarchy(gameObject);
}
