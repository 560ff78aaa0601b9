// Name-based messages to the script behaviours of a game object, as plug-in messages are
// delivered: receivers in component order, inherited receivers, inactive game objects, a
// receiver that destroys its game object, and text arguments.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingMessages.h"
#include "Runtime/Core/GameObjects/PluginMessageQueue.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Brevix/SceneFakes.h"

namespace bridgetest
{
// Records each call, in call order across all receivers.
struct Receiver : OrmelEngine::BrevixBehaviour
{
    // Put in front of each recorded call, so that a test can tell which receiver ran and in what
    // order.
    int32_t tag;
    // Static, so that all receivers write to one list and the order between them can be checked.
    static std::vector<std::string> s_Calls;
    // The native game object that DestroyOwner destroys; a test has to set it before sending that
    // message.
    static ::Object* s_DestroyTarget;
    void OnPlugin(brevix::String* text) { s_Calls.push_back(std::to_string(tag) + ":" + brevix::ToUtf8(text)); }
    void Ping() { s_Calls.push_back(std::to_string(tag) + ":ping"); }
    // Records the call before destroying anything, so the tag is read while the receiver's game
    // object still exists.
    void DestroyOwner(brevix::String*)
    {
        s_Calls.push_back(std::to_string(tag) + ":destroy");
        SceneFakes::Destroy(s_DestroyTarget);
    }
    BREVIX_CLASS(Receiver)
};
std::vector<std::string> Receiver::s_Calls;
::Object* Receiver::s_DestroyTarget;

// Declares nothing of its own: its receivers come from its parent.
struct DerivedReceiver : Receiver
{
    BREVIX_CLASS(DerivedReceiver)
};

// Gives the script class its method names. Messages look methods up by name, so a receiver method
// has to be added here to be reachable.
BREVIX_DEFINE_CLASS(Receiver, OrmelEngine::BrevixBehaviour, kImage, "Tests", "Receiver", brevix::kTypePublic)
{
    d.AddMethod<&Receiver::OnPlugin>("OnPlugin", brevix::kMethodPublic, {"text"});
    // Registered without parameters, which lets a test send text to a method that takes none.
    d.AddMethod<&Receiver::Ping>("Ping");
    d.AddMethod<&Receiver::DestroyOwner>("DestroyOwner", brevix::kMethodPublic, {"text"});
}

// Left empty on purpose: a message can reach this class only if the look-up goes on to the parent.
BREVIX_DEFINE_CLASS(DerivedReceiver, Receiver, kImage, "Tests", "DerivedReceiver", brevix::kTypePublic)
{
}

namespace
{
// Adds a behaviour to the game object and attaches a new script object of the given class, which
// may also be a class unrelated to Receiver.
FakeBehaviour* AddReceiver(SceneFakes& scene, FakeGameObject* gameObject, brevix::Class* klass, int32_t tag)
{
    FakeBehaviour* behaviour = scene.NewBehaviour(gameObject);
    auto* script = static_cast<Receiver*>(ScriptNewObject(klass));
    // Only Receiver and its child have a tag. For another class, such as Target, the write would
    // land in a field that is not a tag, so the value passed is ignored.
    if (klass == Receiver::StaticClass() || klass == DerivedReceiver::StaticClass())
        script->tag = tag;
    behaviour->SetScriptObject(script);
    return behaviour;
}

class ScriptingMessages : public ::testing::Test
{
protected:
    // The list is static and outlives each test, so it is emptied before the next one; scene is a
    // member and is built anew with every fixture.
    void SetUp() override { Receiver::s_Calls.clear(); }
    SceneFakes scene;
};

TEST_F(ScriptingMessages, EveryScriptBehaviourWithTheMethodIsCalledInComponentOrder)
{
    FakeGameObject* gameObject = scene.NewGameObject();
    AddReceiver(scene, gameObject, Receiver::StaticClass(), 1);
    // Target has no OnPlugin, so this behaviour is passed over without ending the delivery to
    // those after it.
    AddReceiver(scene, gameObject, Target::StaticClass(), 0);
    scene.NewBehaviour(gameObject);  // no script object
    AddReceiver(scene, gameObject, DerivedReceiver::StaticClass(), 2);

    // 11 is the byte length of the text without its terminator: two braces, four for the quoted
    // key, the colon and four for true.
    EXPECT_TRUE(ScriptSendTextMessageToGameObject(gameObject, "OnPlugin", "{\"ok\":true}", 11));
    // The second entry comes from DerivedReceiver and so covers the inherited method; both entries
    // carry the full text.
    EXPECT_EQ(Receiver::s_Calls, (std::vector<std::string>{"1:{\"ok\":true}", "2:{\"ok\":true}"}));

    // A receiver without a parameter is called without the argument.
    Receiver::s_Calls.clear();
    EXPECT_TRUE(ScriptSendTextMessageToGameObject(gameObject, "Ping", "x", 1));
    EXPECT_EQ(Receiver::s_Calls, (std::vector<std::string>{"1:ping", "2:ping"}));

    Receiver::s_Calls.clear();
    // False means that no method was called, which the empty list confirms.
    EXPECT_FALSE(ScriptSendTextMessageToGameObject(gameObject, "NoSuchMethod", "x", 1));
    EXPECT_TRUE(Receiver::s_Calls.empty());
    SceneFakes::Destroy(gameObject);
}

// Sends through a hooks structure rather than directly, so the function's signature must match the
// hook's type for this to compile.
TEST_F(ScriptingMessages, TheTextFormFitsThePluginMessageDelivery)
{
    // The first hook stays null, as this test calls the second one only.
    const PluginMessageDeliveryHooks hooks = {nullptr, ScriptSendTextMessageToGameObject};
    FakeGameObject* gameObject = scene.NewGameObject();
    AddReceiver(scene, gameObject, Receiver::StaticClass(), 6);
    EXPECT_TRUE(hooks.sendMessageToGameObject(gameObject, "OnPlugin", "hi", 2));
    EXPECT_EQ(Receiver::s_Calls, (std::vector<std::string>{"6:hi"}));
    SceneFakes::Destroy(gameObject);
}

TEST_F(ScriptingMessages, NullAndEmptyTextsArriveAsEmptyStrings)
{
    FakeGameObject* gameObject = scene.NewGameObject();
    AddReceiver(scene, gameObject, Receiver::StaticClass(), 7);
    // Null with length 0 counts as an empty text: the method is still called, with a string and
    // not a null.
    EXPECT_TRUE(ScriptSendTextMessageToGameObject(gameObject, "OnPlugin", nullptr, 0));
    EXPECT_TRUE(ScriptSendTextMessageToGameObject(gameObject, "OnPlugin", "", 0));
    // The length bounds the text, not a terminator.
    EXPECT_TRUE(ScriptSendTextMessageToGameObject(gameObject, "OnPlugin", "abcdef", 3));
    // Three calls, three entries: two with nothing after the tag, and the first 3 of the 6
    // characters for the last.
    EXPECT_EQ(Receiver::s_Calls, (std::vector<std::string>{"7:", "7:", "7:abc"}));
    SceneFakes::Destroy(gameObject);
}

TEST_F(ScriptingMessages, InactiveOrEmptyGameObjectsReceiveNothing)
{
    // The false makes the game object inactive. It does get a matching receiver, so the refusal
    // can come from nothing but its state.
    FakeGameObject* inactive = scene.NewGameObject(false);
    AddReceiver(scene, inactive, Receiver::StaticClass(), 3);
    EXPECT_FALSE(ScriptSendTextMessageToGameObject(inactive, "OnPlugin", "x", 1));
    FakeGameObject* empty = scene.NewGameObject();
    // An active game object without behaviours also answers false, as nothing was called.
    EXPECT_FALSE(ScriptSendTextMessageToGameObject(empty, "OnPlugin", "x", 1));
    EXPECT_TRUE(Receiver::s_Calls.empty());
    SceneFakes::Destroy(inactive);
    SceneFakes::Destroy(empty);
}

TEST_F(ScriptingMessages, StopsAfterACallThatDestroyedTheGameObject)
{
    FakeGameObject* gameObject = scene.NewGameObject();
    // Both receivers have the method, and the first in component order destroys the game object
    // that owns them both.
    AddReceiver(scene, gameObject, Receiver::StaticClass(), 4);
    AddReceiver(scene, gameObject, Receiver::StaticClass(), 5);
    Receiver::s_DestroyTarget = gameObject;
    // True although the delivery was cut short, because one receiver was called.
    EXPECT_TRUE(ScriptSendTextMessageToGameObject(gameObject, "DestroyOwner", "x", 1));
    // No entry for tag 5: the sender must notice the destruction before it goes on to the next
    // behaviour. The receiver has already destroyed the game object, so the test does not do it
    // again.
    EXPECT_EQ(Receiver::s_Calls, (std::vector<std::string>{"4:destroy"}));
}
}
}
