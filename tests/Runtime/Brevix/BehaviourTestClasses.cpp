/*
 * Gives the test behaviours their bodies and describes them to the script runtime. Most bodies
 * append a name to the one list behind Calls(), and some then throw, disable or destroy their own
 * behaviour. The BREVIX_DEFINE_CLASS blocks register methods by name, which is how the engine
 * finds them. A subclass registers just what it adds or redeclares and takes the rest from its
 * base. Tests run engine passes and compare the list, which BehaviourTestScene empties when it is
 * built.
 */
#include "tests/Runtime/Brevix/BehaviourTestClasses.h"

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Scene/Behaviour.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/StackFrames.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"

namespace OrmelEngine
{
// Has no members because it serves as a parameter type: Foo::OnSerializeNetworkView takes one.
BREVIX_DEFINE_CLASS(BitStream, brevix::Object, bridgetest::kImage, "OrmelEngine", "BitStream", brevix::kTypePublic)
{
}
// Foo::OnNetworkInstantiate takes a Collider where its parameter is named "info", so this type
// appears in none of Foo's signatures.
BREVIX_DEFINE_CLASS(NetworkMessageInfo, brevix::Object, bridgetest::kImage, "OrmelEngine", "NetworkMessageInfo",
                    brevix::kTypePublic)
{
}
} // namespace OrmelEngine

namespace bridgetest
{
// A function-local static, made on first use and shared by all recording behaviours for the whole
// process. The list has no lock, so calls must not be recorded on two threads at once.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// These record the bare method name. Classes such as DerivedUpdate put their own name in front, so
// the list tells which body ran: "Update" is LifeCycle's and "DerivedUpdate.Update" is the
// redeclared one.
void LifeCycle::Awake() { Calls().push_back("Awake"); }
void LifeCycle::OnEnable() { Calls().push_back("OnEnable"); }
void LifeCycle::Start() { Calls().push_back("Start"); }
void LifeCycle::Update() { Calls().push_back("Update"); }
void LifeCycle::FixedUpdate() { Calls().push_back("FixedUpdate"); }
void LifeCycle::LateUpdate() { Calls().push_back("LateUpdate"); }
void LifeCycle::OnDisable() { Calls().push_back("OnDisable"); }
void LifeCycle::OnDestroy() { Calls().push_back("OnDestroy"); }

void ThrowingAwake::Awake()
{
    BREVIX_FRAME(ThrowingAwake, "Awake");
    // Recorded before the raise, so the list shows that Awake was entered even though it failed.
    Calls().push_back("Awake");
    brevix::RaiseInvalidOperation("not today");
}

void RenderRecorder::OnRenderObject() { Calls().push_back("OnRenderObject"); }
// The textures are ignored, which lets tests call the filter with null for both.
void RenderRecorder::OnRenderImage(OrmelEngine::RenderTexture*, OrmelEngine::RenderTexture*)
{
    Calls().push_back("OnRenderImage");
}

void DisablesInStart::Start()
{
    Calls().push_back("Start");
    // SetEnabled belongs to the native behaviour, reached from the script object through its
    // cached pointer. It calls OnDisable while Start is still running, so recording first gives
    // "Start", "OnDisable".
    static_cast<::Behaviour*>(ScriptTwinCachedPtr(this))->SetEnabled(false);
}

void DisablesInAwake::Awake()
{
    Calls().push_back("Awake");
    // Runs in the middle of activation, before OnEnable has been called. The test expects "Awake",
    // "OnDisable" and no "OnEnable".
    static_cast<::Behaviour*>(ScriptTwinCachedPtr(this))->SetEnabled(false);
}

void DestroysInOnDestroy::OnDestroy()
{
    Calls().push_back("OnDestroy");
    // Asks for destruction while destruction is already under way. The engine refuses with one
    // error and OnDestroy is recorded once.
    ScriptDestroyObjectImmediate(ScriptTwinCachedPtr(this), false);
}

// One action for all instances, kept between tests. The tests' lambdas capture locals by
// reference, so each test sets it back to nullptr before those locals go.
std::function<void(ActsInUpdate&)>& ActsInUpdate::Action()
{
    static std::function<void(ActsInUpdate&)> action;
    return action;
}

void ActsInUpdate::Update()
{
    BREVIX_FRAME(ActsInUpdate, "Update");
    // Recorded before the action runs, because the action may throw or destroy this behaviour.
    // Nothing after the action touches the object.
    Calls().push_back("ActsInUpdate.Update");
    // Calling an empty std::function throws std::bad_function_call, so without an action the
    // update just records itself.
    if (Action())
        Action()(*this);
}

void MainAndStart::Main() { Calls().push_back("Main"); }
void DerivedUpdate::Update() { Calls().push_back("DerivedUpdate.Update"); }
void OnlyStart::Start() { Calls().push_back("OnlyStart.Start"); }
// The two twins record different names, so a mix-up of their cache entries would show in the list.
void Twin90356::Update() { Calls().push_back("Twin90356.Update"); }
void Twin131581::Update() { Calls().push_back("Twin131581.Update"); }

BREVIX_DEFINE_CLASS(LifeCycle, OrmelEngine::BrevixBehaviour, kImage, "Tests", "LifeCycle", brevix::kTypePublic)
{
    d.AddMethod<&LifeCycle::Awake>("Awake");
    d.AddMethod<&LifeCycle::OnEnable>("OnEnable");
    d.AddMethod<&LifeCycle::Start>("Start");
    d.AddMethod<&LifeCycle::Update>("Update");
    d.AddMethod<&LifeCycle::FixedUpdate>("FixedUpdate");
    d.AddMethod<&LifeCycle::LateUpdate>("LateUpdate");
    d.AddMethod<&LifeCycle::OnDisable>("OnDisable");
    d.AddMethod<&LifeCycle::OnDestroy>("OnDestroy");
}

// Redeclares Awake alone. OnDisable and the other calls still reach LifeCycle's bodies, which is
// why the throwing test sees "OnDisable".
BREVIX_DEFINE_CLASS(ThrowingAwake, LifeCycle, kImage, "Tests", "ThrowingAwake", brevix::kTypePublic)
{
    d.AddMethod<&ThrowingAwake::Awake>("Awake");
}

BREVIX_DEFINE_CLASS(MainAndStart, LifeCycle, kImage, "Tests", "MainAndStart", brevix::kTypePublic)
{
    d.AddMethod<&MainAndStart::Main>("Main");
}

BREVIX_DEFINE_CLASS(DerivedUpdate, LifeCycle, kImage, "Tests", "DerivedUpdate", brevix::kTypePublic)
{
    d.AddMethod<&DerivedUpdate::Update>("Update");
}

// Derives from BrevixBehaviour directly, so it has a start call to schedule but no per-frame
// method that would make it join an update manager.
BREVIX_DEFINE_CLASS(OnlyStart, OrmelEngine::BrevixBehaviour, kImage, "Tests", "OnlyStart", brevix::kTypePublic)
{
    d.AddMethod<&OnlyStart::Start>("Start");
}

BREVIX_DEFINE_CLASS(Idle, OrmelEngine::BrevixBehaviour, kImage, "Tests", "Idle", brevix::kTypePublic)
{
}

// The braces name the parameters, one for each in the C++ signature: OnAudioFilterRead takes an
// array and an integer and lists "data" and "channels". OnRenderImage has a single texture here,
// against the two of RenderRecorder, and Awake returns an enumerator instead of void.
BREVIX_DEFINE_CLASS(Foo, OrmelEngine::BrevixBehaviour, kImage, "Tests", "Foo", brevix::kTypePublic)
{
    d.AddMethod<&Foo::Update>("Update", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Foo::Awake>("Awake");
    d.AddMethod<&Foo::Start>("Start");
    d.AddMethod<&Foo::OnRenderImage>("OnRenderImage", brevix::kMethodPublic, {"source"});
    d.AddMethod<&Foo::OnNetworkInstantiate>("OnNetworkInstantiate", brevix::kMethodPublic, {"info"});
    d.AddMethod<&Foo::OnSerializeNetworkView>("OnSerializeNetworkView", brevix::kMethodPublic, {"stream"});
    d.AddMethod<&Foo::OnAudioFilterRead>("OnAudioFilterRead", brevix::kMethodPublic, {"data", "channels"});
    d.AddMethod<&Foo::OnCollisionEnter>("OnCollisionEnter", brevix::kMethodPublic, {"other"});
    d.AddMethod<&Foo::OnCollisionExit>("OnCollisionExit", brevix::kMethodPublic, {"other"});
    d.AddMethod<&Foo::OnTriggerEnter>("OnTriggerEnter", brevix::kMethodPublic, {"other"});
    d.AddMethod<&Foo::OnTriggerExit>("OnTriggerExit", brevix::kMethodPublic, {"other"});
    d.AddMethod<&Foo::OnLevelWasLoaded>("OnLevelWasLoaded", brevix::kMethodPublic, {"level"});
    d.AddMethod<&Foo::OnBecameVisible>("OnBecameVisible", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Foo::OnJointBreak>("OnJointBreak", brevix::kMethodPublic, {"force", "torque"});
    d.AddMethod<&Foo::OnApplicationPause>("OnApplicationPause", brevix::kMethodPublic, {"paused"});
}

BREVIX_DEFINE_CLASS(Twin90356, OrmelEngine::BrevixBehaviour, kImage, "Tests", "Twin90356", brevix::kTypePublic)
{
    d.AddMethod<&Twin90356::Update>("Update");
}

BREVIX_DEFINE_CLASS(Twin131581, OrmelEngine::BrevixBehaviour, kImage, "Tests", "Twin131581", brevix::kTypePublic)
{
    d.AddMethod<&Twin131581::Update>("Update");
}

BREVIX_DEFINE_CLASS(RenderRecorder, LifeCycle, kImage, "Tests", "RenderRecorder", brevix::kTypePublic)
{
    d.AddMethod<&RenderRecorder::OnRenderObject>("OnRenderObject");
    d.AddMethod<&RenderRecorder::OnRenderImage>("OnRenderImage", brevix::kMethodPublic, {"source", "destination"});
}

BREVIX_DEFINE_CLASS(ActsInUpdate, LifeCycle, kImage, "Tests", "ActsInUpdate", brevix::kTypePublic)
{
    d.AddMethod<&ActsInUpdate::Update>("Update");
}
BREVIX_DEFINE_CLASS(DisablesInStart, LifeCycle, kImage, "Tests", "DisablesInStart", brevix::kTypePublic)
{
    d.AddMethod<&DisablesInStart::Start>("Start");
}

BREVIX_DEFINE_CLASS(DisablesInAwake, LifeCycle, kImage, "Tests", "DisablesInAwake", brevix::kTypePublic)
{
    d.AddMethod<&DisablesInAwake::Awake>("Awake");
}

BREVIX_DEFINE_CLASS(DestroysInOnDestroy, LifeCycle, kImage, "Tests", "DestroysInOnDestroy", brevix::kTypePublic)
{
    d.AddMethod<&DestroysInOnDestroy::OnDestroy>("OnDestroy");
}

BREVIX_DEFINE_CLASS(Networked, OrmelEngine::BrevixBehaviour, kImage, "Tests", "Networked", brevix::kTypePublic)
{
    // AddMethod hands back the method's entry, and the attribute is added to that. Pong goes
    // without it, so a test can tell marked from unmarked methods.
    d.AddMethod<&Networked::Ping>("Ping").customAttributes.push_back(brevix::Attr<OrmelEngine::RPC>());
    d.AddMethod<&Networked::Pong>("Pong");
}

// The abstract flag alone makes the class abstract to the script runtime. The C++ struct has no
// pure virtual method.
BREVIX_DEFINE_CLASS(AbstractBehaviour, OrmelEngine::BrevixBehaviour, kImage, "Tests", "AbstractBehaviour",
                    brevix::kTypePublic | brevix::kTypeAbstract)
{
}
} // namespace bridgetest
