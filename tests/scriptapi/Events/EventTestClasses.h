#pragma once
// Script classes for the event tests, in the bridge tests' image: behaviours whose methods
// events call (each call is written to the journal as "<game object>.<method>(<argument>)"),
// a receiver whose base hides a private overload, concrete event classes, and a behaviour
// that stores events in its fields.
#include <string>
#include <vector>

#include "scriptapi/Events/OrmelEvent.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"

namespace eventtest
{
std::vector<std::string>& Journal();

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
    BREVIX_CLASS(EventHolder)
};
} // namespace eventtest
