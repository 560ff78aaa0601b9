// The event listener and the event relays on real game objects, their messages sent the way
// the event camera sends them (by name, no receiver required).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/uikit/EventDelegate.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIEventListener.h"
#include "game/uikit/UIEventTrigger.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace eventrelaystest
{
using Game::EventDelegate;
using Game::UIEventListener;
using Game::UIEventTrigger;
using Log = std::vector<std::string>;

// One log for the whole process, because the handlers are called through delegates and have no
// link to the test. The fixture empties it before each test.
Log& Heard()
{
    static Log heard;
    return heard;
}

// A component whose methods record what reached them. They are found by name, so each method used
// by a test must also be registered in the class definition at the end.
struct Subscriber : OrmelEngine::BrevixBehaviour
{
    // Starts out null, and only the trigger test sets it. While it is null, Handle records its
    // line and raises nothing.
    OrmelEngine::GameObject* other;
    void ClickedA(OrmelEngine::GameObject* go) { Heard().push_back("A " + NameOf(go)); }
    void ClickedB(OrmelEngine::GameObject* go) { Heard().push_back("B " + NameOf(go)); }
    void Dropped(OrmelEngine::GameObject* go, OrmelEngine::GameObject* dropped)
    {
        Heard().push_back("drop " + NameOf(go) + " " + NameOf(dropped));
    }
    void Over(OrmelEngine::GameObject* go) { Heard().push_back("over " + NameOf(go)); }
    // A trigger's handler: names the running trigger, and raises an event on another trigger.
    void Handle()
    {
        // current is checked first, because the handler could be run while no trigger is set and
        // there would be no game object to ask for.
        Heard().push_back("handled by " + NameOf(UIEventTrigger::current != nullptr
                                                      ? UIEventTrigger::current->get_gameObject()
                                                      : nullptr));
        // The engine's own truth test also treats a destroyed object as absent. The message goes
        // out while the calling trigger is still set as current, which is the nested case the test
        // needs.
        if (OrmelEngine::Object::op_Implicit(other))
            other->SendMessage(brevix::Intern(u"OnClick"), OrmelEngine::SendMessageOptions::DontRequireReceiver);
    }
    void Fail()
    {
        Heard().push_back("fail");
        brevix::Raise(brevix::InvalidOperationException::StaticClass(), "a failing handler");
    }
    BREVIX_CLASS(Subscriber)
};

class EventRelays : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        Heard().clear();
        // current is static and blocks triggers while it is set. A value left over from an earlier
        // test would make every event here disappear.
        UIEventTrigger::current = nullptr;
        subscriber = MakeObject("Subscriber")->AddComponent<Subscriber>();
    }
    template <class D>
    D* Bound(const char* method, int32_t parameters)
    {
        // The method is found by its name and parameter count, both of which have to match the
        // registration below and the delegate type D.
        return brevix::NewDelegate<D>(subscriber, brevix::ClassFindMethod(subscriber->klass, method, parameters));
    }
    static void Send(OrmelEngine::GameObject* go, const char16_t* message, brevix::Object* argument = nullptr)
    {
        go->SendMessage(brevix::Intern(message), argument, OrmelEngine::SendMessageOptions::DontRequireReceiver);
    }
    Subscriber* subscriber = nullptr;
};

TEST_F(EventRelays, TheListenerIsMadeOnceAndCallsItsListsInOrderWithItsObject)
{
    OrmelEngine::GameObject* go = MakeObject("Button");
    UIEventListener* listener = UIEventListener::Get(go);
    // A second Get must find the existing listener. Adding another component would make every
    // message on the button run twice.
    EXPECT_EQ(UIEventListener::Get(go), listener);
    EXPECT_EQ(go->GetComponents<UIEventListener>()->Count(), 1);
    UIEventListener::Add(listener->onClick, Bound<UIEventListener::VoidDelegate>("ClickedA", 1));
    UIEventListener::Add(listener->onClick, Bound<UIEventListener::VoidDelegate>("ClickedB", 1));
    UIEventListener::Add(listener->onDrop, Bound<UIEventListener::ObjectDelegate>("Dropped", 2));
    UIEventListener::Add(listener->onDragOver, Bound<UIEventListener::VoidDelegate>("Over", 1));
    OrmelEngine::GameObject* dragged = MakeObject("Dragged");
    Send(go, u"OnClick");
    Send(go, u"OnDrop", dragged);
    Send(go, u"OnDragOver", dragged);
    // Nothing is subscribed to presses, so this message must pass an empty list quietly and add no
    // line to the log.
    Send(go, u"OnPress", brevix::BoxValue(true));
    // The dragged object is sent with OnDragOver too, but that list holds one-parameter handlers
    // and passes the button itself. OnDrop is the one that hands on both objects.
    EXPECT_EQ(Heard(), (Log{"A Button", "B Button", "drop Button Dragged", "over Button"}));
}

TEST_F(EventRelays, ATriggersListRunsWithCurrentSetAndDropsEventsRaisedFromInsideIt)
{
    OrmelEngine::GameObject* first = MakeObject("First");
    OrmelEngine::GameObject* second = MakeObject("Second");
    auto* a = first->AddComponent<UIEventTrigger>();
    auto* b = second->AddComponent<UIEventTrigger>();
    subscriber->other = second;
    EventDelegate::Add(a->onClick, subscriber, brevix::Intern(u"Handle"));
    EventDelegate::Add(b->onClick, subscriber, brevix::Intern(u"Handle"));
    // Handle runs for First, then clicks Second while current is still First. Second sees that a
    // trigger is running and drops the click, so just one line is logged.
    Send(first, u"OnClick");
    EXPECT_EQ(Heard(), (Log{"handled by First"})) << "the click raised on Second from inside was dropped";
    EXPECT_EQ(UIEventTrigger::current, nullptr);
    Send(first, u"OnPress", brevix::BoxValue(true));
    EXPECT_EQ(UIEventTrigger::current, nullptr) << "an empty list leaves it null";

    // A handler that throws: the exception goes on, current is put back.
    Heard().clear();
    // Releases share the press message: OnPress(false) runs the onRelease list.
    EventDelegate::Add(a->onRelease, subscriber, brevix::Intern(u"Fail"));
    // The method is called directly rather than by message, so that the exception reaches this
    // check.
    EXPECT_THROW(a->OnPress(false), brevix::ScriptException);
    EXPECT_EQ(UIEventTrigger::current, nullptr);
    subscriber->other = nullptr;
    // This click would be dropped if the exception had left current set. other was cleared so that
    // the handler does not send the click on again.
    Send(second, u"OnClick");
    EXPECT_EQ(Heard().back(), "handled by Second") << "other triggers still run";
}

TEST_F(EventRelays, ForwardEventsResendsChosenMessagesAndATargetWithoutAHandlerLogsNothing)
{
    OrmelEngine::GameObject* source = MakeObject("Source");
    OrmelEngine::GameObject* target = MakeObject("Target");
    auto* forward = source->AddComponent<Game::UIForwardEvents>();
    forward->target = target;
    forward->onClick = true;
    UIEventListener* listener = UIEventListener::Get(target);
    UIEventListener::Add(listener->onClick, Bound<UIEventListener::VoidDelegate>("ClickedA", 1));
    // The double click has a listener on the target, so its silence shows that the message was not
    // forwarded, not merely that nobody was listening.
    UIEventListener::Add(listener->onDoubleClick, Bound<UIEventListener::VoidDelegate>("ClickedB", 1));
    Send(source, u"OnClick");
    Send(source, u"OnDoubleClick");
    EXPECT_EQ(Heard(), (Log{"A Target"})) << "only the chosen message goes on";
    LogRecorder log;
    // Deaf has no component that takes these messages. Forwarding must ask for no receiver, or the
    // engine would log an error for each one.
    forward->target = MakeObject("Deaf");
    forward->onScroll = true;
    Send(source, u"OnClick");
    Send(source, u"OnScroll", brevix::BoxValue(1.5f));
    EXPECT_TRUE(log.Empty()) << log.Texts();
}
} // namespace eventrelaystest
} // namespace uikittest

BREVIX_DEFINE_CLASS(uikittest::eventrelaystest::Subscriber, OrmelEngine::BrevixBehaviour, Game::kGameImage,
                    "UIKitTests", "Subscriber", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = uikittest::eventrelaystest::Subscriber;
    // These names are the ones the tests search for: Bound looks up the Clicked, Dropped and Over
    // methods, and EventDelegate looks up Handle and Fail. Renaming a method means changing its
    // string here and in the tests.
    d.AddField("other", &Self::other);
    d.AddMethod<&Self::ClickedA>("ClickedA", kMethodPublic, {"go"});
    d.AddMethod<&Self::ClickedB>("ClickedB", kMethodPublic, {"go"});
    d.AddMethod<&Self::Dropped>("Dropped", kMethodPublic, {"go", "dropped"});
    d.AddMethod<&Self::Over>("Over", kMethodPublic, {"go"});
    d.AddMethod<&Self::Handle>("Handle", kMethodPublic);
    d.AddMethod<&Self::Fail>("Fail", kMethodPublic);
}
