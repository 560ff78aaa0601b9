#pragma once
// Script classes for the event tests, in the bridge tests' image: behaviours whose methods
// events call (each call is written to the journal as "<game object>.<method>(<argument>)"),
// a receiver whose base hides a private overload, concrete event classes, and a behaviour
// that stores events in its fields.
#include <string>
#include <string_view>
#include <vector>

#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Events/OrmelEvent.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"

namespace eventtest
{
// A script string of the text.
inline brevix::String* S(std::string_view text)
{
    return brevix::NewStringUtf8(text);
}

std::vector<std::string>& Journal();

// Appends a persistent call of the target's method in the mode to the event's stored calls.
OrmelEngine::Events::PersistentCall* AddPersistentCall(
    OrmelEngine::Events::OrmelEventBase* event, OrmelEngine::Object* target, const char* method,
    OrmelEngine::Events::PersistentListenerMode mode = OrmelEngine::Events::PersistentListenerMode::EventDefined);

struct FloatEvent : OrmelEngine::Events::OrmelEventOf<float>
{
    void ctor() { OrmelEventOf<float>::ctor(); }
    BREVIX_CLASS(FloatEvent)
};

struct TextEvent : OrmelEngine::Events::OrmelEventOf<brevix::String*>
{
    void ctor() { OrmelEventOf<brevix::String*>::ctor(); }
    BREVIX_CLASS(TextEvent)
};

struct Listener : OrmelEngine::BrevixBehaviour
{
    // Fail raises while this is set.
    bool failing;
    // Reenter invokes this event once more, with its argument plus one, the first time; when
    // leaving is set, it first removes its own runtime listener from the event.
    FloatEvent* reenter;
    bool leaving;
    // AddTakeFloat adds this listener's TakeFloat to this event, the first time.
    FloatEvent* addTo;

    void Ping();
    void TakeInt(int32_t value);
    void TakeFloat(float value);
    void TakeString(brevix::String* value);
    void TakeBool(bool value);
    void TakeObject(OrmelEngine::Object* value);
    void TakeComponent(OrmelEngine::Component* value);
    void TakeLong(int64_t value);
    void Fail(float value);
    void Reenter(float value);
    void AddTakeFloat(float value);
    static void Shout(float value);
    BREVIX_CLASS(Listener)
};

// Handle(object) on the class, a private Handle(int) on its base.
struct ReceiverBase : OrmelEngine::BrevixBehaviour
{
    void HandleInt(int32_t value);
    BREVIX_CLASS(ReceiverBase)
};
struct Receiver : ReceiverBase
{
    void HandleObject(brevix::Object* value);
    BREVIX_CLASS(Receiver)
};

// Events among the stored fields of a behaviour.
struct EventHolder : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Events::OrmelEvent* onClick;
    FloatEvent* onValue;
    // Makes both events, as the fields' initialisers would.
    void ctor();
    void MakeEvents();
    BREVIX_CLASS(EventHolder)
};

// An earlier layout of an event holder's stored fields: the names the event classes list as
// former ones, in another order, with a field no current one takes and a float stored as a
// double.
struct OldArgumentCache : brevix::Object
{
    brevix::String* stringArgument;
    int32_t intArgument;
    OrmelEngine::Object* objectArgument;
    double floatArgument;
    bool m_BoolArgument;
    brevix::String* objectArgumentAssemblyTypeName;
    brevix::String* note;
    BREVIX_CLASS(OldArgumentCache)
};
struct OldPersistentCall : brevix::Object
{
    brevix::String* methodName;
    OrmelEngine::Object* instance;
    OldArgumentCache* arguments;
    int32_t mode;
    int32_t m_Enabled;
    BREVIX_CLASS(OldPersistentCall)
};
struct OldPersistentCallGroup : brevix::Object
{
    brevix::List<OldPersistentCall*>* m_Listeners;
    BREVIX_CLASS(OldPersistentCallGroup)
};
struct OldEvent : brevix::Object
{
    brevix::String* m_TypeName;
    OldPersistentCallGroup* m_PersistentListeners;
    BREVIX_CLASS(OldEvent)
};
struct OldHolder : brevix::Object
{
    int32_t extra;
    OldEvent* onValue;
    BREVIX_CLASS(OldHolder)
};
} // namespace eventtest
