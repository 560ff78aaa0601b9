// Events: persistent calls bound by name in every mode, runtime listeners, the order of an
// invocation, the invokable calls' checks, and what happens when listeners raise, add
// listeners or invoke their own event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObject.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Vector2.h"
#include "tests/scriptapi/Events/EventTestClasses.h"

namespace event
{
using namespace OrmelEngine::Events;
using brevix::ClassOf;
using brevix::NewStringUtf8;
using coretest::RaisedBy;
using eventtest::FloatEvent;
using eventtest::Journal;
using eventtest::Listener;
using eventtest::S;
using eventtest::TextEvent;
using Lines = std::vector<std::string>;

namespace
{
// Fixture for the event tests. The listeners write one line per call into a shared journal, and a
// test reads it back through Taken(), so each expectation covers both which listeners ran and in
// what order. The journal outlives a test, so SetUp empties it; without that, lines left by a test
// that stopped early would show up in the next one.
class Events : public ::testing::Test
{
protected:
    void SetUp() override { Journal().clear(); }

    // A script behaviour of the class on a game object of that name.
    template <class T = Listener>
    T* Make(const char* name)
    {
        // The scene makes the native game object with a behaviour of T's class on it; what the
        // tests use is the script object that belongs to that behaviour, hence the step from the
        // native component to its script twin.
        Ormel::GameObject* gameObject = m_Scene.NewGameObject(name, T::StaticClass());
        return static_cast<T*>(ScriptObjectFor(bridgetest::ObjectTestScene::BehaviourOf(gameObject)));
    }
    template <class E>
    static E* NewEvent()
    {
        // New only allocates. The constructor is a separate call, and an event without it has no
        // call lists, which ANullListenerIsAcceptedAndRaisesWhenTheInvocationOrARemovalReachesIt
        // relies on.
        E* event = brevix::New<E>();
        event->ctor();
        return event;
    }
    // Returns the stored call so that a test can fill in its cached argument or call state. That
    // has to happen before the first Invoke, since the stored calls are read when they are bound
    // and not again at each invocation.
    static PersistentCall* AddPersistent(OrmelEventBase* event, OrmelEngine::Object* target, const char* method,
                                         PersistentListenerMode mode = PersistentListenerMode::EventDefined)
    {
        return eventtest::AddPersistentCall(event, target, method, mode);
    }
    // A delegate of the class over the target's method of that name (a listener's static
    // method without target).
    template <class D>
    static D* Action(brevix::Object* target, const char* method)
    {
        // The method is looked up from the target's own class upwards, so inherited methods are
        // found as well. Without a target there is no object to take the class from, and Listener
        // stands in for it.
        brevix::Class* owner = target != nullptr ? target->klass : Listener::StaticClass();
        return static_cast<D*>(
            brevix::NewDelegate(D::StaticClass(), target, brevix::ClassFindMethodInHierarchy(owner, method)));
    }
    // Copies the journal before clearing it, so a second expectation in the same test sees only
    // the lines written since the first.
    static Lines Taken()
    {
        Lines lines = Journal();
        Journal().clear();
        return lines;
    }

    bridgetest::ObjectTestScene m_Scene;
};
} // namespace

// The additions alternate on purpose: runtime b, persistent a, runtime a, persistent b twice. The
// journal must come out as the three persistent lines a, b, b and then the runtime lines b, a, so
// neither group is mixed by time of addition.
TEST_F(Events, PersistentCallsRunBeforeRuntimeListenersEachInOrderOfAddition)
{
    Listener* a = Make("a");
    Listener* b = Make("b");
    auto* event = NewEvent<OrmelEvent>();
    event->AddListener(Action<OrmelAction>(b, "Ping"));
    AddPersistent(event, a, "Ping");
    event->AddListener(Action<OrmelAction>(a, "Ping"));
    AddPersistent(event, b, "Ping", PersistentListenerMode::Void);
    // Two persistent calls of the same target and method are both bound.
    AddPersistent(event, b, "Ping", PersistentListenerMode::Void);
    event->Invoke();
    EXPECT_EQ(Taken(), (Lines{"a.Ping()", "b.Ping()", "b.Ping()", "b.Ping()", "a.Ping()"}));
    event->Invoke();
    // Five again, not eight: the three persistent calls are not bound a second time by the second
    // invocation.
    EXPECT_EQ(Taken().size(), 5u);
}

TEST_F(Events, ACachedArgumentIsPassedWhateverTheEventCarries)
{
    Listener* a = Make("a");
    auto* event = NewEvent<FloatEvent>();
    // The mode decides which field of m_Arguments is read. The first four calls have a value of
    // their own, so they print the same line for 3.5 and for -1; only the EventDefined call on
    // TakeFloat shows the event's argument, and the Void call takes none.
    AddPersistent(event, a, "TakeInt", PersistentListenerMode::Int)->m_Arguments->m_IntArgument = 7;
    AddPersistent(event, a, "TakeFloat", PersistentListenerMode::Float)->m_Arguments->m_FloatArgument = 2.5f;
    AddPersistent(event, a, "TakeString", PersistentListenerMode::String)->m_Arguments->m_StringArgument = S("hi");
    AddPersistent(event, a, "TakeBool", PersistentListenerMode::Bool)->m_Arguments->m_BoolArgument = true;
    AddPersistent(event, a, "TakeFloat");
    AddPersistent(event, a, "Ping", PersistentListenerMode::Void);
    event->Invoke(3.5f);
    event->Invoke(-1.0f);
    EXPECT_EQ(Taken(), (Lines{"a.TakeInt(7)", "a.TakeFloat(2.5)", "a.TakeString(hi)", "a.TakeBool(true)",
                              "a.TakeFloat(3.5)", "a.Ping()", "a.TakeInt(7)", "a.TakeFloat(2.5)", "a.TakeString(hi)",
                              "a.TakeBool(true)", "a.TakeFloat(-1)", "a.Ping()"}));

    // With a reference type as the event's argument, the persistent call and the runtime listener
    // both receive the string that was passed to Invoke.
    auto* text = NewEvent<TextEvent>();
    AddPersistent(text, a, "TakeString");
    text->AddListener(Action<OrmelActionOf<brevix::String*>>(a, "TakeString"));
    text->Invoke(S("go"));
    EXPECT_EQ(Taken(), (Lines{"a.TakeString(go)", "a.TakeString(go)"}));
}

// The stored type name does two jobs: it selects the parameter type with which the method is
// looked up, and it is the type the cached object must have to be handed over. Each row of the
// table varies one of the two.
TEST_F(Events, TheObjectModeBindsByTheStoredTypeAndHandsAnObjectOfAnotherTypeAsNull)
{
    Listener* a = Make("a");
    Listener* b = Make("b");
    // The game object that carries b. It prints as "b" just as the component does, so the rows
    // tell the two apart by whether the call gets null.
    OrmelEngine::Object* gameObject = static_cast<OrmelEngine::Component*>(static_cast<OrmelEngine::Object*>(b))
                                          ->get_gameObject();
    std::string component = brevix::AssemblyQualifiedName(OrmelEngine::Component::StaticClass());
    struct Case
    {
        const char* typeName;
        const char* method;
        OrmelEngine::Object* cached;
        const char* expected;
        const char* callClass;
    };
    // A null expected text means that nothing is bound, which differs from a call that runs with
    // null. In the fourth row the unknown name leaves OrmelEngine.Object as the parameter type,
    // and TakeComponent cannot take every Object, so no call is made. With the component's name
    // stored, the same method binds.
    const Case cases[] = {
        {nullptr, "TakeObject", b, "a.TakeObject(b)", "OrmelEngine.Object"},
        {"", "TakeObject", gameObject, "a.TakeObject(b)", "OrmelEngine.Object"},
        // A name that resolves to nothing leaves OrmelEngine.Object.
        {"Tests.Nothing, BridgeTests", "TakeObject", b, "a.TakeObject(b)", "OrmelEngine.Object"},
        {"Tests.Nothing, BridgeTests", "TakeComponent", b, nullptr, nullptr},
        {component.c_str(), "TakeComponent", b, "a.TakeComponent(b)", "OrmelEngine.Component"},
        // A game object is no component: the call gets null.
        {component.c_str(), "TakeComponent", gameObject, "a.TakeComponent(null)", "OrmelEngine.Component"},
        {component.c_str(), "TakeObject", gameObject, "a.TakeObject(null)", "OrmelEngine.Component"},
    };
    for (const Case& c : cases)
    {
        // A new event for each row, because an event that has bound its calls would not look at
        // changed arguments.
        auto* event = NewEvent<OrmelEvent>();
        PersistentCall* call = AddPersistent(event, a, c.method, PersistentListenerMode::Object);
        call->m_Arguments->m_ObjectArgument = c.cached;
        call->m_Arguments->m_ObjectArgumentAssemblyTypeName = c.typeName != nullptr ? S(c.typeName) : nullptr;
        event->Invoke();
        EXPECT_EQ(Taken(), c.expected != nullptr ? Lines{c.expected} : Lines{}) << c.method << " " << c.typeName;
        brevix::List<BaseInvokableCall*>* bound = event->m_Calls->m_PersistentCalls;
        // Has to stop the test on a mismatch, since the element at index 0 is read next.
        ASSERT_EQ(bound->_size, c.callClass != nullptr ? 1 : 0);
        if (c.callClass != nullptr)
        {
            // The bound call is an instance over the stored type, not over the method's parameter.
            // In the last row TakeObject takes an Object, yet the call is made for Component, and
            // that is why the game object reaches it as null.
            EXPECT_EQ(brevix::ClassTypeName((*bound->_items)[0]->klass),
                      std::string("OrmelEngine.Events.CachedInvokableCall`1<") + c.callClass + ">");
        }
    }
}

// Both entries name "Handle" on the same receiver, and only the mode differs. The search starts at
// the receiver's own class and goes on to the base when a candidate is rejected, so the int ends
// at the base's method and the string at the derived one.
TEST_F(Events, AMethodWhoseParametersDifferInBeingPrimitiveIsRejectedAndTheBaseSearched)
{
    auto* receiver = Make<eventtest::Receiver>("r");
    auto* event = NewEvent<OrmelEvent>();
    // Handle(object) takes an int but is not primitive: the base's private Handle(int) is bound.
    AddPersistent(event, receiver, "Handle", PersistentListenerMode::Int)->m_Arguments->m_IntArgument = 5;
    // A string is no primitive, so Handle(object) is taken for it.
    AddPersistent(event, receiver, "Handle", PersistentListenerMode::String)->m_Arguments->m_StringArgument = S("x");
    event->Invoke();
    EXPECT_EQ(Taken(), (Lines{"r.HandleInt(5)", "r.HandleObject(x)"}));
}

// Nine entries are added and eight of them drop out, each for a different reason: switched off,
// unknown mode, unknown, empty or null method name, null target, destroyed target, and no overload
// for the mode's type. None of them raises or keeps the last entry from running.
TEST_F(Events, CallsThatCannotBindAreLeftOutAndTheOthersRun)
{
    Listener* a = Make("a");
    Listener* gone = Make("gone");
    auto* event = NewEvent<FloatEvent>();
    AddPersistent(event, a, "TakeFloat", PersistentListenerMode::Float)->m_CallState = OrmelEventCallState::Off;
    AddPersistent(event, a, "TakeFloat", (PersistentListenerMode)99);
    AddPersistent(event, a, "NoSuchMethod");
    AddPersistent(event, a, "");
    AddPersistent(event, a, nullptr);
    AddPersistent(event, nullptr, "TakeFloat");
    AddPersistent(event, gone, "TakeFloat");
    AddPersistent(event, a, "TakeFloat", PersistentListenerMode::Bool); // no TakeFloat(bool)
    AddPersistent(event, a, "TakeFloat", PersistentListenerMode::Float)->m_CallState =
        OrmelEventCallState::EditorAndRuntime;
    // The target is destroyed after it was stored and before the first Invoke, so binding meets a
    // script object that is not null but whose native side is gone. The native component has to be
    // fetched first, as it is the way to the game object.
    DestroyObjectHighLevel(static_cast<Ormel::Component*>(ScriptTwinCachedPtr(gone))->GetGameObject());
    event->Invoke(4.0f);
    // The one call left is in Float mode and its cached argument was not set, so it prints 0 and
    // not the 4 given to Invoke.
    EXPECT_EQ(Taken(), (Lines{"a.TakeFloat(0)"}));
    EXPECT_EQ(event->m_Calls->m_PersistentCalls->_size, 1);
}

// Binding is done by the first Invoke and kept. Code that edits a stored call afterwards has to
// have the event read again, here by calling OnAfterDeserialize, before the edit has any effect.
TEST_F(Events, PersistentCallsAreBoundOnceUntilTheEventIsReadAgain)
{
    Listener* a = Make("a");
    Listener* b = Make("b");
    auto* event = NewEvent<FloatEvent>();
    PersistentCall* call = AddPersistent(event, a, "TakeFloat");
    // Binds the call to a.TakeFloat, which is still what runs for 2 after the target and the name
    // have been changed.
    event->Invoke(1.0f);
    // Changing the stored call changes nothing until the event is read again.
    call->m_Target = b;
    call->m_MethodName = S("Fail");
    event->Invoke(2.0f);
    // Through the interface, which the event implements privately.
    brevix::CallVirtual<void>(event, brevix::ClassFindMethod(OrmelEngine::ISerializationCallbackReceiver::StaticClass(),
                                                             "OnAfterDeserialize"));
    // The first invocation after the event was read again binds anew, now to b.Fail, and the one
    // after it uses that binding. Fail only writes its line here, because b's failing flag is not
    // set.
    event->Invoke(3.0f);
    event->Invoke(4.0f);
    EXPECT_EQ(Taken(), (Lines{"a.TakeFloat(1)", "a.TakeFloat(2)", "b.Fail(3)", "b.Fail(4)"}));
    EXPECT_EQ(brevix::ToUtf8(event->m_TypeName), "Tests.FloatEvent, BridgeTests");
    // The text is the class name twice with a space between, while m_TypeName also carries the
    // assembly's name.
    EXPECT_EQ(brevix::ToUtf8(event->ToString()), "Tests.FloatEvent Tests.FloatEvent");
}

// a.Ping binds before b.TakeLong raises. If the calls bound so far were kept, each retry would add
// a.Ping once more, and after two failures it would run three times; the journal must show it
// once.
TEST_F(Events, ABindingThatRaisesHalfWayBindsEachCallOnceWhenTriedAgain)
{
    Listener* a = Make("a");
    Listener* b = Make("b");
    auto* event = NewEvent<OrmelEvent>();
    AddPersistent(event, a, "Ping", PersistentListenerMode::Void);
    // TakeLong(long) takes an int by widening, but no OrmelAction<int> can call it.
    PersistentCall* wide = AddPersistent(event, b, "TakeLong", PersistentListenerMode::Int);
    wide->m_Arguments->m_IntArgument = 7;
    // The exception comes out of the binding, before any listener is called, so a.Ping leaves no
    // line for either failed attempt.
    EXPECT_EQ(RaisedBy([&] { event->Invoke(); }), "ArgumentException: method arguments are incompatible");
    EXPECT_EQ(RaisedBy([&] { event->Invoke(); }), "ArgumentException: method arguments are incompatible");
    // No OnAfterDeserialize is needed here, unlike after a completed binding: a binding that
    // raised does not count as done, so the next Invoke reads the stored calls again and sees the
    // new name.
    wide->m_MethodName = S("TakeInt");
    event->Invoke();
    EXPECT_EQ(Taken(), (Lines{"a.Ping()", "b.TakeInt(7)"}));
}

// AddListener does not check for null, so the error shows up later and away from its cause. The
// null entry sits between a and b to show how far each walk gets.
TEST_F(Events, ANullListenerIsAcceptedAndRaisesWhenTheInvocationOrARemovalReachesIt)
{
    Listener* a = Make("a");
    Listener* b = Make("b");
    auto* event = NewEvent<FloatEvent>();
    event->AddListener(Action<OrmelActionOf<float>>(a, "TakeFloat"));
    event->AddListener(nullptr);
    event->AddListener(Action<OrmelActionOf<float>>(b, "TakeFloat"));
    // a runs, the null entry raises, and b is not reached, so the journal holds a single line.
    EXPECT_EQ(RaisedBy([&] { event->Invoke(1.0f); }), "NullReferenceException: ");
    EXPECT_EQ(Taken(), (Lines{"a.TakeFloat(1)"}));
    // Removing b has to walk past the null entry to find it and raises there, although b itself is
    // a valid listener.
    EXPECT_EQ(RaisedBy([&] { event->RemoveListener(Action<OrmelActionOf<float>>(b, "TakeFloat")); }),
              "NullReferenceException: ");
    EXPECT_EQ(RaisedBy([&] { event->RemoveListener(nullptr); }), "NullReferenceException: ");
    // An event whose constructor never ran has no calls to walk.
    auto* unbuilt = brevix::New<FloatEvent>();
    EXPECT_EQ(RaisedBy([&] { unbuilt->Invoke(1.0f); }), "NullReferenceException: ");
    EXPECT_EQ(RaisedBy([&] { brevix::New<OrmelEvent>()->Invoke(); }), "NullReferenceException: ");
}

// The same method of a is present three times, once persistent and twice at run time. One removal
// drops both runtime entries and leaves the persistent one.
TEST_F(Events, RemovingAListenerTakesEveryRuntimeCallOfItsTargetAndMethodButNoPersistentOne)
{
    Listener* a = Make("a");
    Listener* b = Make("b");
    auto* event = NewEvent<FloatEvent>();
    AddPersistent(event, a, "TakeFloat");
    event->AddListener(Action<OrmelActionOf<float>>(a, "TakeFloat"));
    event->AddListener(Action<OrmelActionOf<float>>(b, "TakeFloat"));
    event->AddListener(Action<OrmelActionOf<float>>(a, "TakeFloat"));
    event->AddListener(Action<OrmelActionOf<float>>(nullptr, "Shout"));
    event->Invoke(1.0f);
    // A new delegate object, not one of those added: entries are matched by target and method, not
    // by the delegate's identity.
    event->RemoveListener(Action<OrmelActionOf<float>>(a, "TakeFloat"));
    event->Invoke(2.0f);
    // The first invocation writes five lines: the persistent a, then the runtime a, b, a and
    // Shout. The second writes three: the persistent a, b and Shout, with the remaining listeners
    // still in their old order.
    EXPECT_EQ(Taken(), (Lines{"a.TakeFloat(1)", "a.TakeFloat(1)", "b.TakeFloat(1)", "a.TakeFloat(1)",
                              "Listener.Shout(1)", "a.TakeFloat(2)", "b.TakeFloat(2)", "Listener.Shout(2)"}));
}

// An exception leaves the invocation in the middle of its walk. Nothing of that walk may carry
// over, or the next invocation would run some listeners twice or skip them.
TEST_F(Events, AfterAListenerRaisesTheNextInvocationRunsEachListenerOnce)
{
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    b->failing = true;
    auto* event = NewEvent<FloatEvent>();
    for (Listener* listener : {a, b, c})
        event->AddListener(Action<OrmelActionOf<float>>(listener, listener == b ? "Fail" : "TakeFloat"));
    EXPECT_EQ(RaisedBy([&] { event->Invoke(1.0f); }), "InvalidOperationException: listener failed");
    b->failing = false;
    event->Invoke(2.0f);
    // b writes its line before it raises, so "b.Fail(1)" is there while c has no line for 1. For 2
    // all three run from the start, once each.
    EXPECT_EQ(Taken(), (Lines{"a.TakeFloat(1)", "b.Fail(1)", "a.TakeFloat(2)", "b.Fail(2)", "c.TakeFloat(2)"}));
}

// The listener adds a TakeFloat to the very event that is calling it. The running invocation keeps
// to the listeners it started with, so TakeFloat has no line for 1 and exactly one for 2.
TEST_F(Events, AListenerAddedDuringAnInvocationRunsFromTheNextOne)
{
    Listener* a = Make("a");
    auto* event = NewEvent<FloatEvent>();
    a->addTo = event;
    event->AddListener(Action<OrmelActionOf<float>>(a, "AddTakeFloat"));
    event->Invoke(1.0f);
    event->Invoke(2.0f);
    EXPECT_EQ(Taken(), (Lines{"a.AddTakeFloat(1)", "a.AddTakeFloat(2)", "a.TakeFloat(2)"}));
}

// The listener calls Invoke on the event that is running. The nested walk must not disturb the
// list or the argument of the outer one.
TEST_F(Events, ANestedInvocationLeavesTheOuterOneItsListenersAndItsArgument)
{
    Listener* a = Make("a");
    Listener* b = Make("b");
    auto* event = NewEvent<FloatEvent>();
    a->reenter = event;
    AddPersistent(event, a, "Reenter");
    event->AddListener(Action<OrmelActionOf<float>>(b, "TakeFloat"));
    event->Invoke(1.0f);
    // Reenter(1) invokes the event with 2, and that invocation completes first: a.Reenter(2),
    // b.TakeFloat(2). Then the outer one goes on to b with its own argument, 1.
    EXPECT_EQ(Taken(), (Lines{"a.Reenter(1)", "a.Reenter(2)", "b.TakeFloat(2)", "b.TakeFloat(1)"}));
    // a invokes again only the first time, so this invocation runs flat, one line for each
    // listener.
    event->Invoke(5.0f);
    EXPECT_EQ(Taken(), (Lines{"a.Reenter(5)", "b.TakeFloat(5)"}));

    // A listener that leaves before invoking again: the nested invocation runs without it,
    // the outer one still runs the listeners it started with.
    Listener* c = Make("c");
    auto* changing = NewEvent<FloatEvent>();
    c->reenter = changing;
    // Makes c remove itself before it invokes the event again, so the list changes while the outer
    // walk is still at its first entry.
    c->leaving = true;
    changing->AddListener(Action<OrmelActionOf<float>>(c, "Reenter"));
    changing->AddListener(Action<OrmelActionOf<float>>(a, "TakeFloat"));
    changing->AddListener(Action<OrmelActionOf<float>>(b, "TakeFloat"));
    changing->Invoke(1.0f);
    EXPECT_EQ(Taken(), (Lines{"c.Reenter(1)", "a.TakeFloat(2)", "b.TakeFloat(2)", "a.TakeFloat(1)", "b.TakeFloat(1)"}));
    // c's removal lasts: only a and b are left for the next invocation.
    changing->Invoke(3.0f);
    EXPECT_EQ(Taken(), (Lines{"a.TakeFloat(3)", "b.TakeFloat(3)"}));
}

// InvokeCall takes its arguments as an array of objects, so the length and types that a typed
// Invoke settles at compile time are checked when the call is made. The constructor has checks of
// its own.
TEST_F(Events, InvokableCallsCheckTheirArgumentsAndTheirConstruction)
{
    Listener* a = Make("a");
    brevix::MethodInfo* takeFloat = brevix::MethodInfoOf(brevix::ClassFindMethod(Listener::StaticClass(), "TakeFloat"));
    auto* call = brevix::New<InvokableCallOf<float>>();
    call->ctor(a, takeFloat);
    // Builds the script array that InvokeCall expects. An empty list gives an array of length 0,
    // not null.
    auto args = [](std::initializer_list<brevix::Object*> values) {
        auto* array = brevix::NewArray<brevix::Object*>(values.size());
        size_t i = 0;
        for (brevix::Object* value : values)
            (*array)[i++] = value;
        return array;
    };
    struct Case
    {
        ObjectArray* args;
        const char* raised;
    };
    // The type must match exactly: a boxed int 3 is refused for a float parameter and not
    // converted. Only the last row gets through to the listener, which is why the journal holds
    // the one line for 6.5 after the loop.
    const Case cases[] = {
        {args({S("text")}), "ArgumentException: Passed argument 'args[0]' is of the wrong type. "
                            "Type:System.String Expected:System.Single"},
        {args({brevix::BoxValue<int32_t>(3)}), "ArgumentException: Passed argument 'args[0]' is of the wrong type. "
                                              "Type:System.Int32 Expected:System.Single"},
        {args({brevix::BoxValue(1.0f), brevix::BoxValue(2.0f)}),
         "ArgumentException: Passed argument 'args' is invalid size. Expected size is 1"},
        {args({}), "ArgumentException: Passed argument 'args' is invalid size. Expected size is 1"},
        // Null passes the check; a value type cannot take it.
        {args({nullptr}), "NullReferenceException: "},
        {args({brevix::BoxValue(6.5f)}), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaisedBy([&] { BaseInvokableCall::InvokeCall(call, c.args); }), c.raised);
    EXPECT_EQ(Taken(), (Lines{"a.TakeFloat(6.5)"}));

    // The instance made for a reference type checks against that type.
    brevix::Class* componentCall = brevix::MakeGenericType(
        InvokableCallOf<brevix::SharedReference*>::Definition(), {OrmelEngine::Component::StaticClass()});
    // Instances over reference types share one C++ type, so the object is made from the class
    // built at run time and then cast. Its class still knows the real argument, Component, and
    // that is what the check and its message use.
    auto* shared = static_cast<InvokableCallOf<brevix::SharedReference*>*>(brevix::NewObject(componentCall));
    shared->ctor(a, brevix::MethodInfoOf(brevix::ClassFindMethod(Listener::StaticClass(), "TakeComponent")));
    EXPECT_EQ(RaisedBy([&] { BaseInvokableCall::InvokeCall(shared, args({S("text")})); }),
              "ArgumentException: Passed argument 'args[0]' is of the wrong type. Type:System.String "
              "Expected:OrmelEngine.Component");
    // A reference type can take null, so here it reaches the listener, where the float call
    // raised.
    BaseInvokableCall::InvokeCall(shared, args({nullptr}));
    BaseInvokableCall::InvokeCall(shared, args({a}));
    EXPECT_EQ(Taken(), (Lines{"a.TakeComponent(null)", "a.TakeComponent(a)"}));

    auto* unbuilt = brevix::New<InvokableCall>();
    // The null checks come before the signature check: takeFloat does not fit a call without
    // arguments either, but with a null target the error is about the target. With a real target
    // the same method gives the incompatible arguments error.
    EXPECT_NE(RaisedBy([&] { unbuilt->ctor(nullptr, takeFloat); }).find("ArgumentNullException"), std::string::npos);
    EXPECT_NE(RaisedBy([&] { unbuilt->ctor(nullptr, takeFloat); }).find("target"), std::string::npos);
    EXPECT_NE(RaisedBy([&] { unbuilt->ctor(a, nullptr); }).find("function"), std::string::npos);
    // Binding a method the delegate cannot call raises too.
    EXPECT_EQ(RaisedBy([&] { unbuilt->ctor(a, takeFloat); }), "ArgumentException: method arguments are incompatible");
}

// A value type needs an instance built into the program, with a body of its own, whereas reference
// types share one body and can be made for whichever class is asked for. The table lists the value
// types each generic class is expected to have.
TEST(EventGenericInstances, TheCompiledValueInstancesExistAndReferenceTypesShareOneBody)
{
    using brevix::Class;
    using brevix::SharedReference;
    Class* color = OrmelEngine::Color::StaticClass();
    Class* vector2 = OrmelEngine::Vector2::StaticClass();
    Class* single = ClassOf<float>();
    Class* boolean = ClassOf<bool>();
    Class* int32 = ClassOf<int32_t>();
    const struct
    {
        Class* definition;
        std::vector<Class*> values;
    } table[] = {
        {OrmelEventOf<SharedReference*>::Definition(), {color, single, vector2, boolean}},
        {InvokableCallOf<SharedReference*>::Definition(), {color, single, vector2, boolean, int32}},
        {OrmelActionOf<SharedReference*>::StaticClass()->genericClass, {color, single, vector2, boolean, int32}},
        {CachedInvokableCall<SharedReference*>::StaticClass()->genericClass, {single, int32, boolean}},
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.definition->name);
        for (Class* value : row.values)
        {
            Class* instance = brevix::MakeGenericType(row.definition, {value});
            ASSERT_NE(instance, nullptr) << value->name;
            // No shared body means that the instance has code made for this value type.
            EXPECT_EQ(instance->sharedBody, nullptr) << "compiled for " << value->name;
        }
        // No instance over double was built and a value type cannot fall back on the shared body,
        // so the request gives null instead of a class.
        EXPECT_EQ(brevix::MakeGenericType(row.definition, {ClassOf<double>()}), nullptr);
        for (Class* reference : {brevix::String::StaticClass(), OrmelEngine::Component::StaticClass(),
                                 Listener::StaticClass()})
        {
            Class* instance = brevix::MakeGenericType(row.definition, {reference});
            ASSERT_NE(instance, nullptr) << reference->name;
            // Sharing the body does not merge the classes: each keeps its own type argument, which
            // the argument checks of the invokable calls need.
            EXPECT_EQ(instance->genericArguments[0], reference);
        }
    }
}

} // namespace event
