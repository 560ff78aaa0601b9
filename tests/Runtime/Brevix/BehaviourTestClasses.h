#pragma once
// Script classes for the script behaviour tests: behaviours that record their engine
// calls, classes with refused signatures, two classes whose cache keys hash alike, and the
// engine's parameter classes that signature checks name (in the tests' image, namespace
// OrmelEngine, as the engine's script API would have them; RenderTexture is the script API's
// own).
#include <functional>
#include <string>
#include <vector>

#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/RenderTexture.h"

namespace OrmelEngine
{
struct Collision : brevix::Object
{
    BREVIX_CLASS(Collision)
};
struct Collider : Component
{
    BREVIX_CLASS(Collider)
};
struct BoxCollider : Collider
{
    BREVIX_CLASS(BoxCollider)
};
struct Rigidbody : Component
{
    BREVIX_CLASS(Rigidbody)
};
struct BitStream : brevix::Object
{
    BREVIX_CLASS(BitStream)
};
struct NetworkMessageInfo : brevix::Object
{
    BREVIX_CLASS(NetworkMessageInfo)
};
} // namespace OrmelEngine

namespace bridgetest
{
// What the recording behaviours were called with, "Class.Method" in call order.
std::vector<std::string>& Calls();

// Records every engine call it answers.
struct LifeCycle : OrmelEngine::BrevixBehaviour
{
    void Awake();
    void OnEnable();
    void Start();
    void Update();
    void FixedUpdate();
    void LateUpdate();
    void OnDisable();
    void OnDestroy();
    BREVIX_CLASS(LifeCycle)
};

// LifeCycle with the older start method "Main" as well.
struct MainAndStart : LifeCycle
{
    void Main();
    BREVIX_CLASS(MainAndStart)
};

// LifeCycle whose Awake throws.
struct ThrowingAwake : LifeCycle
{
    void Awake();
    BREVIX_CLASS(ThrowingAwake)
};

// LifeCycle that redeclares Update.
struct DerivedUpdate : LifeCycle
{
    void Update();
    BREVIX_CLASS(DerivedUpdate)
};

struct OnlyStart : OrmelEngine::BrevixBehaviour
{
    void Start();
    BREVIX_CLASS(OnlyStart)
};

// Answers nothing at all.
struct Idle : OrmelEngine::BrevixBehaviour
{
    BREVIX_CLASS(Idle)
};

// Declares its engine calls and messages with the signatures the engine refuses (and a
// few it accepts).
struct Foo : OrmelEngine::BrevixBehaviour
{
    void Update(int32_t) {}
    brevix::IEnumerator* Awake() { return nullptr; }
    brevix::IEnumerator* Start() { return nullptr; }
    void OnRenderImage(OrmelEngine::RenderTexture*) {}
    void OnNetworkInstantiate(OrmelEngine::Collider*) {}
    void OnSerializeNetworkView(OrmelEngine::BitStream*) {}
    void OnAudioFilterRead(brevix::Array<float>*, int32_t) {}
    void OnCollisionEnter(OrmelEngine::Collider*) {}
    void OnCollisionExit(brevix::Object*) {}
    void OnTriggerEnter(OrmelEngine::BoxCollider*) {}
    void OnTriggerExit(OrmelEngine::Rigidbody*) {}
    void OnLevelWasLoaded(brevix::String*) {}
    void OnBecameVisible(int32_t) {}
    void OnJointBreak(float, float) {}
    void OnApplicationPause(bool) {}
    BREVIX_CLASS(Foo)
};

// Their cache keys ("BridgeTests.dll:Tests:Twin90356" and "...:Twin131581") hash alike.
struct Twin90356 : OrmelEngine::BrevixBehaviour
{
    void Update();
    BREVIX_CLASS(Twin90356)
};
struct Twin131581 : OrmelEngine::BrevixBehaviour
{
    void Update();
    BREVIX_CLASS(Twin131581)
};

// LifeCycle that also answers the render manager and the camera's image filters.
struct RenderRecorder : LifeCycle
{
    void OnRenderObject();
    void OnRenderImage(OrmelEngine::RenderTexture* source, OrmelEngine::RenderTexture* destination);
    BREVIX_CLASS(RenderRecorder)
};

// Disables its own behaviour from Awake.
struct DisablesInStart : LifeCycle
{
    void Start();
    BREVIX_CLASS(DisablesInStart)
};

struct DisablesInAwake : LifeCycle
{
    void Awake();
    BREVIX_CLASS(DisablesInAwake)
};

// Destroys its own behaviour at once from OnDestroy.
struct DestroysInOnDestroy : LifeCycle
{
    void OnDestroy();
    BREVIX_CLASS(DestroysInOnDestroy)
};

// One method marked for remote calls, one not.
struct Networked : OrmelEngine::BrevixBehaviour
{
    void Ping() {}
    void Pong() {}
    BREVIX_CLASS(Networked)
};

// LifeCycle whose Update records "ActsInUpdate.Update", then runs the test's action (which
// may change other behaviours, destroy its own or throw).
struct ActsInUpdate : LifeCycle
{
    void Update();
    static std::function<void(ActsInUpdate&)>& Action();
    BREVIX_CLASS(ActsInUpdate)
};

struct AbstractBehaviour : OrmelEngine::BrevixBehaviour
{
    BREVIX_CLASS(AbstractBehaviour)
};
} // namespace bridgetest
