#pragma once
// Script classes for the tests of messages, component queries, coroutines and invokes:
// behaviours that record what reached them, in order, into Events().
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"
#include "tests/Runtime/Brevix/BehaviourTestClasses.h"

namespace bridgetest
{
std::vector<std::string>& Events();
void Record(const std::string& event);
// The native behaviour of a script behaviour object.
BrevixBehaviour* NativeOf(brevix::Object* scriptObject);
// "Namespace.Class: message" of the script exception the call raised; "" when none.
std::string RaisedBy(const std::function<void()>& call);

// Receives messages by name and engine messages; records "tag:what".
struct NamedReceiver : OrmelEngine::BrevixBehaviour
{
    int32_t tag;
    void OnTriggerEnter(OrmelEngine::Collider*);
    void OnWillRenderObject();
    void OnControllerColliderHit(OrmelEngine::Collider* hit);
    // A message handler that runs as a coroutine.
    brevix::Enumerator OnTriggerExit(OrmelEngine::Collider*);
    void OnPlugin(brevix::String* text);
    void Plain();
    void TakeFloat(float value);
    void TakeInt(int32_t value);
    void TakeDouble(double value);
    void TakeString(brevix::String* value);
    void TakeTwo(int32_t a, int32_t b);
    // Below tag 10: adds another receiver (tag + 10) to its own game object.
    void AddReceiver();
    // Destroys the component after it in its game object's list.
    void DestroyNext();
    void DestroyOwner();
    // Gives its game object's parent a new child with a receiver tagged tag + 100.
    void AddSibling();
    // Runs as a coroutine when called by name: records, waits a frame, records again.
    brevix::Enumerator Routine();
    BREVIX_CLASS(NamedReceiver)
};

// Declares nothing of its own: its receivers come from its parent.
struct DerivedNamedReceiver : NamedReceiver
{
    BREVIX_CLASS(DerivedNamedReceiver)
};

// Answers "OnCollisionEnter" alone.
struct CollisionEnterOnly : OrmelEngine::BrevixBehaviour
{
    void OnCollisionEnter(OrmelEngine::Collision*) {}
    BREVIX_CLASS(CollisionEnterOnly)
};

// Coroutines that record their steps, and the frame's per-frame calls.
struct Stepper : OrmelEngine::BrevixBehaviour
{
    // Coroutine handles kept where the collector sees them.
    brevix::Object* handle;
    brevix::Object* other;
    brevix::Object* second;
    void FixedUpdate();
    void Update();
    void LateUpdate();
    brevix::Enumerator YieldNull();
    brevix::Enumerator WaitSeconds(float seconds);
    brevix::Enumerator WaitFixed();
    brevix::Enumerator WaitEndOfFrame();
    // Records "before", yields `other`, records "after".
    brevix::Enumerator WaitForOther();
    // Waits a frame, then yields `other`, then records "after".
    brevix::Enumerator WaitForOtherLater();
    // Records "tick" every frame.
    brevix::Enumerator Forever();
    // Waits a frame, then yields its own handle.
    brevix::Enumerator WaitForItself();
    brevix::Enumerator Empty();
    // Yields `other` (an asynchronous operation), then records "operation done".
    brevix::Enumerator WaitForOperation();
    // Yields `other`, then `second`, recording after each.
    brevix::Enumerator WaitForTwoOperations();
    brevix::Enumerator ThrowsAfterAFrame();
    BREVIX_CLASS(Stepper)
};

// A Start that runs as a coroutine.
struct CoroutineStart : OrmelEngine::BrevixBehaviour
{
    brevix::Enumerator Start();
    BREVIX_CLASS(CoroutineStart)
};

// Uses the script API's invokes and coroutines as script code does.
struct ScriptApiUser : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Coroutine* routine;
    void Ping();
    brevix::Enumerator Count();
    // Invoke("Ping", 0) and StartCoroutine(Count()).
    void Begin();
    BREVIX_CLASS(ScriptApiUser)
};

// Methods reached by Invoke and InvokeRepeating.
struct Invoked : OrmelEngine::BrevixBehaviour
{
    void Ping();
    void PingLonger();
    void TakesOne(int32_t);
    BREVIX_CLASS(Invoked)
};
} // namespace bridgetest
