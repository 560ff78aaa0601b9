/*
 * Gives the event tests something to call and a trace to check afterwards: the listener and
 * receiver methods turn their argument into text and pass it to Record, which adds one line to a
 * shared journal. Events find these methods through the class definitions further down, by the
 * registered name and not by the C++ one. Reenter and AddTakeFloat also act on an event from
 * inside a call made by it. The Old classes carry data only; their registered field names form the
 * layout that the stored-form test writes and then reads into EventHolder.
 */
#include "tests/scriptapi/Events/EventTestClasses.h"

#include "platform/script_runtime/StackFrames.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"

namespace eventtest
{
// Made on first use and handed out by reference, so tests can clear it as well as read it. It
// keeps growing until someone does.
std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

OrmelEngine::Events::PersistentCall* AddPersistentCall(OrmelEngine::Events::OrmelEventBase* event,
                                                      OrmelEngine::Object* target, const char* method,
                                                      OrmelEngine::Events::PersistentListenerMode mode)
{
    auto* call = brevix::New<OrmelEngine::Events::PersistentCall>();
    // New does not run the constructor. Callers write into m_Arguments as soon as they get the
    // call back, so the constructor has to have run by then.
    call->ctor();
    call->m_Target = target;
    // A null method leaves the name null, which is not the same as an empty string.
    call->m_MethodName = method != nullptr ? brevix::NewStringUtf8(method) : nullptr;
    call->m_Mode = mode;
    // The event's own constructor must have run before, as its list of calls is used here without
    // a check. The list and the caller then hold the same object, so changes made after the return
    // apply to the stored call.
    event->m_PersistentCalls->m_Calls->Add(call);
    return call;
}

namespace
{
// For game object "a", method "TakeInt" and argument "-3" the line is a.TakeInt(-3). The tests
// compare whole lines, so any change to this form breaks them.
void Record(OrmelEngine::Object* self, const char* method, const std::string& argument)
{
    Journal().push_back(brevix::ToUtf8(self->get_name()) + "." + method + "(" + argument + ")");
}

std::string Text(brevix::Object* value)
{
    if (value == nullptr)
        return "null";
    if (value->klass == brevix::String::StaticClass())
        return brevix::ToUtf8(static_cast<brevix::String*>(value));
    // Whatever is neither null nor a string is taken to be an engine object and asked for its
    // name. The cast is unchecked, so callers may pass nothing else, such as a boxed number.
    return brevix::ToUtf8(static_cast<OrmelEngine::Object*>(value)->get_name());
}

std::string Number(double value)
{
    char text[32];
    // %g drops trailing zeros and keeps six significant digits: 9.0 becomes "9", 1.5 stays "1.5"
    // and 1234567 becomes "1.23457e+06". Test values should be short enough to survive that.
    snprintf(text, sizeof(text), "%g", value);
    return text;
}
} // namespace

void Listener::Ping()
{
    Record(this, "Ping", "");
}
void Listener::TakeInt(int32_t value)
{
    Record(this, "TakeInt", Number(value));
}
void Listener::TakeFloat(float value)
{
    Record(this, "TakeFloat", Number(value));
}
void Listener::TakeString(brevix::String* value)
{
    Record(this, "TakeString", Text(value));
}
void Listener::TakeBool(bool value)
{
    Record(this, "TakeBool", value ? "true" : "false");
}
void Listener::TakeObject(OrmelEngine::Object* value)
{
    Record(this, "TakeObject", Text(value));
}
void Listener::TakeComponent(OrmelEngine::Component* value)
{
    Record(this, "TakeComponent", Text(value));
}
void Listener::TakeLong(int64_t value)
{
    // A double holds whole numbers exactly up to 2 to the power 53, but the six digits printed are
    // the tighter limit.
    Record(this, "TakeLong", Number((double)value));
}
void Listener::Fail(float value)
{
    // Recorded before the raise, so the journal shows the call even when it fails.
    Record(this, "Fail", Number(value));
    if (failing)
        brevix::RaiseInvalidOperation("listener failed");
}
void Listener::Reenter(float value)
{
    Record(this, "Reenter", Number(value));
    // The field is taken and cleared before the event is invoked again. The nested invoke may call
    // this method once more; it then finds null and returns, where otherwise it would recurse
    // without end. An invoke with 1 thus gives Reenter(1) and, nested, Reenter(2).
    FloatEvent* again = reenter;
    reenter = nullptr;
    if (again == nullptr)
        return;
    if (leaving)
        again->RemoveListener(static_cast<OrmelEngine::Events::OrmelActionOf<float>*>(
            brevix::NewDelegate(OrmelEngine::Events::OrmelActionOf<float>::StaticClass(), this,
                                brevix::ClassFindMethod(StaticClass(), "Reenter"))));
    again->Invoke(value + 1);
}
void Listener::AddTakeFloat(float value)
{
    Record(this, "AddTakeFloat", Number(value));
    FloatEvent* target = addTo;
    // Cleared first, so later calls of this method record their line but add no second listener.
    addTo = nullptr;
    if (target != nullptr)
        target->AddListener(static_cast<OrmelEngine::Events::OrmelActionOf<float>*>(
            brevix::NewDelegate(OrmelEngine::Events::OrmelActionOf<float>::StaticClass(), this,
                                brevix::ClassFindMethod(StaticClass(), "TakeFloat"))));
}
// Static, so there is no object whose name could open the line; it starts with the class name
// instead, as in Listener.Shout(2).
void Listener::Shout(float value)
{
    Journal().push_back("Listener.Shout(" + Number(value) + ")");
}

void ReceiverBase::HandleInt(int32_t value)
{
    Record(this, "HandleInt", Number(value));
}
void Receiver::HandleObject(brevix::Object* value)
{
    Record(this, "HandleObject", Text(value));
}

// The names given here make up "Tests.FloatEvent, BridgeTests", the type name the stored-form
// tests expect to find in the event.
BREVIX_DEFINE_CLASS(FloatEvent, OrmelEngine::Events::OrmelEventOf<float>, bridgetest::kImage, "Tests", "FloatEvent",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddCtor<&FloatEvent::ctor>();
}

BREVIX_DEFINE_CLASS(TextEvent, OrmelEngine::Events::OrmelEventOf<brevix::String*>, bridgetest::kImage, "Tests",
                    "TextEvent", brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddCtor<&TextEvent::ctor>();
}

BREVIX_DEFINE_CLASS(Listener, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "Tests", "Listener",
                    brevix::kTypePublic)
{
    // These four fields steer a test while it runs. They are marked as not serialized so that they
    // stay out of a listener's stored data.
    d.AddField("failing", &Listener::failing, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("reenter", &Listener::reenter, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("leaving", &Listener::leaving, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("addTo", &Listener::addTo, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    // Persistent calls and ClassFindMethod look methods up by these strings, so they have to stay
    // equal to the names the tests and the methods above use.
    d.AddMethod<&Listener::Ping>("Ping");
    d.AddMethod<&Listener::TakeInt>("TakeInt", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Listener::TakeFloat>("TakeFloat", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Listener::TakeString>("TakeString", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Listener::TakeBool>("TakeBool", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Listener::TakeObject>("TakeObject", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Listener::TakeComponent>("TakeComponent", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Listener::TakeLong>("TakeLong", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Listener::Fail>("Fail", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Listener::Reenter>("Reenter", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Listener::AddTakeFloat>("AddTakeFloat", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Listener::Shout>("Shout", brevix::kMethodPublic, {"value"});
}

BREVIX_DEFINE_CLASS(ReceiverBase, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "Tests", "ReceiverBase",
                    brevix::kTypePublic)
{
    // Registered as "Handle", the name the derived class uses too. Scripts therefore see two
    // overloads that differ in parameter type and access, although the C++ functions have
    // different names.
    d.AddMethod<&ReceiverBase::HandleInt>("Handle", brevix::kMethodPrivate, {"value"});
}

BREVIX_DEFINE_CLASS(Receiver, ReceiverBase, bridgetest::kImage, "Tests", "Receiver", brevix::kTypePublic)
{
    d.AddMethod<&Receiver::HandleObject>("Handle", brevix::kMethodPublic, {"value"});
}

void EventHolder::ctor()
{
    // The base constructor runs first, then the events are made.
    OrmelEngine::BrevixBehaviour::ctor();
    MakeEvents();
}

// Kept apart from ctor so that a holder without a behaviour can get its events too. Calling it
// again replaces both events, along with the calls stored in them.
void EventHolder::MakeEvents()
{
    onClick = brevix::New<OrmelEngine::Events::OrmelEvent>();
    onClick->ctor();
    onValue = brevix::New<FloatEvent>();
    onValue->ctor();
}

// The registered names are what the type tree records, and reading old data depends on matching
// them; renaming one here would leave its current field unfilled.
BREVIX_DEFINE_CLASS(OldArgumentCache, brevix::Object, bridgetest::kImage, "Tests.Old", "ArgumentCache",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddField("stringArgument", &OldArgumentCache::stringArgument);
    d.AddField("intArgument", &OldArgumentCache::intArgument);
    d.AddField("objectArgument", &OldArgumentCache::objectArgument);
    d.AddField("floatArgument", &OldArgumentCache::floatArgument);
    d.AddField("m_BoolArgument", &OldArgumentCache::m_BoolArgument);
    d.AddField("objectArgumentAssemblyTypeName", &OldArgumentCache::objectArgumentAssemblyTypeName);
    d.AddField("note", &OldArgumentCache::note);
}

BREVIX_DEFINE_CLASS(OldPersistentCall, brevix::Object, bridgetest::kImage, "Tests.Old", "PersistentCall",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddField("methodName", &OldPersistentCall::methodName);
    d.AddField("instance", &OldPersistentCall::instance);
    d.AddField("arguments", &OldPersistentCall::arguments);
    d.AddField("mode", &OldPersistentCall::mode);
    d.AddField("m_Enabled", &OldPersistentCall::m_Enabled);
}

BREVIX_DEFINE_CLASS(OldPersistentCallGroup, brevix::Object, bridgetest::kImage, "Tests.Old", "PersistentCallGroup",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddField("m_Listeners", &OldPersistentCallGroup::m_Listeners);
}

BREVIX_DEFINE_CLASS(OldEvent, brevix::Object, bridgetest::kImage, "Tests.Old", "Event",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddField("m_TypeName", &OldEvent::m_TypeName);
    d.AddField("m_PersistentListeners", &OldEvent::m_PersistentListeners);
}

// The other Old classes are values inside a stored field and are marked serializable. This one is
// the root object handed to WriteFields and does without the flag.
BREVIX_DEFINE_CLASS(OldHolder, brevix::Object, bridgetest::kImage, "Tests.Old", "Holder", brevix::kTypePublic)
{
    d.AddField("extra", &OldHolder::extra);
    d.AddField("onValue", &OldHolder::onValue);
}

BREVIX_DEFINE_CLASS(EventHolder, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "Tests", "EventHolder",
                    brevix::kTypePublic)
{
    // Registered without the not-serialized flag that Listener's fields have, so both events are
    // part of the behaviour's stored state.
    d.AddField("onClick", &EventHolder::onClick);
    d.AddField("onValue", &EventHolder::onValue);
    d.AddCtor<&EventHolder::ctor>();
}
} // namespace eventtest
