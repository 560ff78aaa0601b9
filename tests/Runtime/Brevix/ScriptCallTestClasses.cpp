/*
 * Script behaviours that write what happens to them into one shared event list, which tests
 * compare with the expected order. Each class registers its methods under string names, and those
 * strings are what calls by name depend on. Handlers record before they change the scene, so the
 * event stays even if the behaviour is destroyed by its own action. Coroutines record between
 * their yields, which shows how far they were resumed.
 */
#include "tests/Runtime/Brevix/ScriptCallTestClasses.h"

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/Coroutine.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"

namespace bridgetest
{
std::vector<std::string>& Events()
{
    // One list serves the whole process, created on first use. Nothing here empties it, so a test
    // that expects an exact sequence has to clear it through the returned reference.
    static std::vector<std::string> events;
    return events;
}

void Record(const std::string& event)
{
    Events().push_back(event);
}

BrevixBehaviour* NativeOf(brevix::Object* scriptObject)
{
    // Starts from the native pointer cached in the script object. The handlers below use the
    // result without a null test, so they must run on an object that is bound to a native
    // behaviour.
    return dynamic_pptr_cast<BrevixBehaviour>(ScriptObjectCachedPtr(scriptObject));
}

// Catches script exceptions only; any other C++ exception passes through to the caller.
std::string RaisedBy(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const brevix::ScriptException& e)
    {
        return e.what();
    }
    return "";
}

// ---- NamedReceiver ---------------------------------------------------------------------------------

namespace
{
std::string Tagged(const NamedReceiver* receiver, const std::string& what)
{
    // A receiver with tag 3 that records "plain" gives "3:plain", so events of several receivers
    // can be told apart.
    return std::to_string(receiver->tag) + ":" + what;
}
}

void NamedReceiver::OnTriggerEnter(OrmelEngine::Collider*)
{
    Record(Tagged(this, "OnTriggerEnter"));
}
void NamedReceiver::OnWillRenderObject()
{
    Record(Tagged(this, "OnWillRenderObject"));
}
void NamedReceiver::OnControllerColliderHit(OrmelEngine::Collider*)
{
    Record(Tagged(this, "OnControllerColliderHit"));
}
brevix::Enumerator NamedReceiver::OnTriggerExit(OrmelEngine::Collider*)
{
    Record(Tagged(this, "exit 1"));
    // The handler suspends here, and "exit 2" is recorded only if something resumes it. Seeing
    // "exit 1" alone means it was started but not continued.
    co_yield nullptr;
    Record(Tagged(this, "exit 2"));
}
void NamedReceiver::OnPlugin(brevix::String* text)
{
    Record(Tagged(this, brevix::ToUtf8(text)));
}
void NamedReceiver::Plain()
{
    Record(Tagged(this, "plain"));
}
void NamedReceiver::TakeFloat(float value)
{
    // std::to_string prints six decimals, so 1.5 is recorded as "float 1.500000". The prefix tells
    // which parameter type the call arrived with.
    Record("float " + std::to_string(value));
}
void NamedReceiver::TakeInt(int32_t value)
{
    Record("int " + std::to_string(value));
}
void NamedReceiver::TakeDouble(double value)
{
    Record("double " + std::to_string(value));
}
void NamedReceiver::TakeString(brevix::String* value)
{
    Record("string " + brevix::ToUtf8(value));
}
void NamedReceiver::TakeTwo(int32_t, int32_t)
{
    Record("two");
}
void NamedReceiver::AddReceiver()
{
    Record(Tagged(this, "AddReceiver"));
    // Stops the chain if the message also reaches the receiver just added: tag 1 adds one with tag
    // 11, which records its event and returns here.
    if (tag >= 10)
        return;
    Ormel::GameObject* gameObject = NativeOf(this)->GetGameObject();
    Ormel::Component* added =
        CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, NamedReceiver::StaticClass(), nullptr);
    // The tag is set after the component has been created, so code that runs during the creation
    // does not see it yet.
    static_cast<NamedReceiver*>(added->GetScriptObject())->tag = tag + 10;
}
void NamedReceiver::DestroyNext()
{
    Record(Tagged(this, "DestroyNext"));
    ::BrevixBehaviour* self = NativeOf(this);
    Ormel::GameObject* gameObject = self->GetGameObject();
    int index = gameObject->GetComponentIndex(self);
    // As the last component, the receiver has nothing after it and only records its event. At
    // index 1 of 3 components it destroys the one at index 2.
    if (index + 1 < gameObject->GetComponentCount())
        DestroyObjectHighLevel(gameObject->GetComponentAtIndex(index + 1));
}
void NamedReceiver::DestroyOwner()
{
    Record(Tagged(this, "DestroyOwner"));
    // This may take the receiver itself down, so nothing touches `this` after the call.
    DestroyObjectHighLevel(NativeOf(this)->GetGameObject());
}
void NamedReceiver::AddSibling()
{
    Record(Tagged(this, "AddSibling"));
    Transform* parent = NativeOf(this)->GetGameObject()->GetTransform()->GetParent();
    // On a root object there is no parent to add to, and the recorded event is the only effect.
    if (parent == nullptr)
        return;
    Ormel::GameObject* child = CreateGameObjectWithComponents("child", "Transform", nullptr);
    Ormel::Component* added =
        CreateAndAddComponent(*child, kClassBrevixBehaviour, NamedReceiver::StaticClass(), nullptr);
    static_cast<NamedReceiver*>(added->GetScriptObject())->tag = tag + 100;
    // The child is attached last, so it already carries its receiver and tag when it appears under
    // the parent. A sender with tag 2 produces a child with tag 102.
    child->GetTransform()->SetParent(parent, 0);
}
brevix::Enumerator NamedReceiver::Routine()
{
    Record(Tagged(this, "routine 1"));
    co_yield nullptr;
    Record(Tagged(this, "routine 2"));
}

BREVIX_DEFINE_CLASS(NamedReceiver, OrmelEngine::BrevixBehaviour, kImage, "Tests", "NamedReceiver", brevix::kTypePublic)
{
    // The strings are separate from the C++ names, so renaming a method leaves its registered name
    // as it was until the string is changed too.
    d.AddField("tag", &NamedReceiver::tag);
    d.AddMethod<&NamedReceiver::OnTriggerEnter>("OnTriggerEnter", brevix::kMethodPrivate, {"other"});
    d.AddMethod<&NamedReceiver::OnWillRenderObject>("OnWillRenderObject", brevix::kMethodPrivate);
    d.AddMethod<&NamedReceiver::OnControllerColliderHit>("OnControllerColliderHit", brevix::kMethodPrivate, {"hit"});
    d.AddMethod<&NamedReceiver::OnTriggerExit>("OnTriggerExit", brevix::kMethodPrivate, {"other"});
    d.AddMethod<&NamedReceiver::OnPlugin>("OnPlugin", brevix::kMethodPublic, {"text"});
    d.AddMethod<&NamedReceiver::Plain>("Plain");
    d.AddMethod<&NamedReceiver::TakeFloat>("TakeFloat", brevix::kMethodPublic, {"value"});
    d.AddMethod<&NamedReceiver::TakeInt>("TakeInt", brevix::kMethodPublic, {"value"});
    d.AddMethod<&NamedReceiver::TakeDouble>("TakeDouble", brevix::kMethodPublic, {"value"});
    d.AddMethod<&NamedReceiver::TakeString>("TakeString", brevix::kMethodPublic, {"value"});
    d.AddMethod<&NamedReceiver::TakeTwo>("TakeTwo", brevix::kMethodPublic, {"a", "b"});
    d.AddMethod<&NamedReceiver::AddReceiver>("AddReceiver");
    d.AddMethod<&NamedReceiver::DestroyNext>("DestroyNext");
    d.AddMethod<&NamedReceiver::DestroyOwner>("DestroyOwner");
    d.AddMethod<&NamedReceiver::AddSibling>("AddSibling");
    d.AddMethod<&NamedReceiver::Routine>("Routine");
}

BREVIX_DEFINE_CLASS(DerivedNamedReceiver, NamedReceiver, kImage, "Tests", "DerivedNamedReceiver", brevix::kTypePublic)
{
}

BREVIX_DEFINE_CLASS(CollisionEnterOnly, OrmelEngine::BrevixBehaviour, kImage, "Tests", "CollisionEnterOnly",
                    brevix::kTypePublic)
{
    // The handler's body is empty, so a delivered message leaves no event; what counts is that the
    // name is registered.
    d.AddMethod<&CollisionEnterOnly::OnCollisionEnter>("OnCollisionEnter", brevix::kMethodPrivate, {"collision"});
}

// ---- Stepper ----------------------------------------------------------------------------------------

void Stepper::FixedUpdate()
{
    Record("FixedUpdate");
}
void Stepper::Update()
{
    Record("Update");
}
void Stepper::LateUpdate()
{
    Record("LateUpdate");
}
// Three events lie on either side of two yields, so "c" takes two resumptions after the start.
brevix::Enumerator Stepper::YieldNull()
{
    Record("a");
    co_yield nullptr;
    Record("b");
    co_yield nullptr;
    Record("c");
}
brevix::Enumerator Stepper::WaitSeconds(float seconds)
{
    Record("waiting");
    auto* wait = brevix::New<OrmelEngine::WaitForSeconds>();
    // New takes no duration; the explicit ctor call supplies it and has to come before the object
    // is yielded.
    wait->ctor(seconds);
    co_yield wait;
    Record("waited");
}
brevix::Enumerator Stepper::WaitFixed()
{
    co_yield brevix::New<OrmelEngine::WaitForFixedUpdate>();
    Record("after fixed");
}
brevix::Enumerator Stepper::WaitEndOfFrame()
{
    co_yield brevix::New<OrmelEngine::WaitForEndOfFrame>();
    Record("end of frame");
}
brevix::Enumerator Stepper::WaitForOther()
{
    Record("before");
    co_yield other;
    Record("after");
}
brevix::Enumerator Stepper::WaitForOtherLater()
{
    // `other` is read after this first wait, so a test can still assign it once the routine has
    // started. WaitForOther needs it set before it runs.
    co_yield nullptr;
    co_yield other;
    Record("after");
}
brevix::Enumerator Stepper::Forever()
{
    // The loop has no exit, so the routine ends only when it is stopped from outside.
    for (;;)
    {
        Record("tick");
        co_yield nullptr;
    }
}
brevix::Enumerator Stepper::WaitForItself()
{
    // This wait gives the starter time to store the returned coroutine in `handle`, which is read
    // only after the routine resumes.
    co_yield nullptr;
    Record("yields itself");
    co_yield handle;
    // Shows up in the events only if the routine is resumed after yielding its own handle.
    Record("never");
}
brevix::Enumerator Stepper::Empty()
{
    Record("empty");
    // Without this statement the function would contain no coroutine keyword and would be an
    // ordinary function returning nothing.
    co_return;
}
brevix::Enumerator Stepper::WaitForOperation()
{
    co_yield other;
    Record("operation done");
}
brevix::Enumerator Stepper::WaitForTwoOperations()
{
    co_yield other;
    Record("first done");
    // `second` is read only once the first wait is over, so it may be filled in while `other` is
    // still pending.
    co_yield second;
    Record("second done");
}
brevix::Enumerator Stepper::ThrowsAfterAFrame()
{
    // Puts the exception into a resumption, so it is raised while the routine is being continued
    // and not at its first step.
    co_yield nullptr;
    brevix::Raise(brevix::InvalidOperationException::StaticClass(), "step failed");
    co_yield nullptr;
}

BREVIX_DEFINE_CLASS(Stepper, OrmelEngine::BrevixBehaviour, kImage, "Tests", "Stepper", brevix::kTypePublic)
{
    // Registering the handles as fields is what makes them known to the script runtime; a new
    // handle member needs a line here as well.
    d.AddField("handle", &Stepper::handle);
    d.AddField("other", &Stepper::other);
    d.AddField("second", &Stepper::second);
    d.AddMethod<&Stepper::FixedUpdate>("FixedUpdate", brevix::kMethodPrivate);
    d.AddMethod<&Stepper::Update>("Update", brevix::kMethodPrivate);
    d.AddMethod<&Stepper::LateUpdate>("LateUpdate", brevix::kMethodPrivate);
    d.AddMethod<&Stepper::YieldNull>("YieldNull");
    d.AddMethod<&Stepper::WaitSeconds>("WaitSeconds", brevix::kMethodPublic, {"seconds"});
    d.AddMethod<&Stepper::WaitFixed>("WaitFixed");
    d.AddMethod<&Stepper::WaitEndOfFrame>("WaitEndOfFrame");
    d.AddMethod<&Stepper::WaitForOther>("WaitForOther");
    d.AddMethod<&Stepper::WaitForOtherLater>("WaitForOtherLater");
    d.AddMethod<&Stepper::Forever>("Forever");
    d.AddMethod<&Stepper::WaitForItself>("WaitForItself");
    d.AddMethod<&Stepper::Empty>("Empty");
    d.AddMethod<&Stepper::WaitForOperation>("WaitForOperation");
    d.AddMethod<&Stepper::WaitForTwoOperations>("WaitForTwoOperations");
    d.AddMethod<&Stepper::ThrowsAfterAFrame>("ThrowsAfterAFrame");
}

brevix::Enumerator CoroutineStart::Start()
{
    Record("start 1");
    co_yield nullptr;
    Record("start 2");
}

BREVIX_DEFINE_CLASS(CoroutineStart, OrmelEngine::BrevixBehaviour, kImage, "Tests", "CoroutineStart",
                    brevix::kTypePublic)
{
    d.AddMethod<&CoroutineStart::Start>("Start", brevix::kMethodPrivate);
}

void ScriptApiUser::Ping()
{
    Record("Ping");
}
brevix::Enumerator ScriptApiUser::Count()
{
    for (int i = 1; i <= 3; ++i)
    {
        Record("count " + std::to_string(i));
        // The yield also follows the third event, so after "count 3" one more resumption is needed
        // before the routine finishes, and that one records nothing.
        co_yield nullptr;
    }
}
void ScriptApiUser::Begin()
{
    // Ping is reached through its name, so this string must match the one registered below. Count
    // is called directly, and its result is handed over as an enumerator.
    Invoke(brevix::NewStringUtf8("Ping"), 0.0f);
    routine = StartCoroutine(Count().AsEnumerator());
}

BREVIX_DEFINE_CLASS(ScriptApiUser, OrmelEngine::BrevixBehaviour, kImage, "Tests", "ScriptApiUser", brevix::kTypePublic)
{
    d.AddField("routine", &ScriptApiUser::routine);
    d.AddMethod<&ScriptApiUser::Ping>("Ping");
    d.AddMethod<&ScriptApiUser::Count>("Count");
    d.AddMethod<&ScriptApiUser::Begin>("Begin");
}

// ---- Invoked ------------------------------------------------------------------------------------------

void Invoked::Ping()
{
    Record("Ping");
}
void Invoked::PingLonger()
{
    // The name begins with "Ping", so the distinct event shows whether a lookup or cancellation
    // for "Ping" wrongly hit this method too.
    Record("PingLonger");
}
void Invoked::TakesOne(int32_t)
{
    // The argument is not recorded, so the event proves that the call arrived but not with which
    // value.
    Record("TakesOne");
}

BREVIX_DEFINE_CLASS(Invoked, OrmelEngine::BrevixBehaviour, kImage, "Tests", "Invoked", brevix::kTypePublic)
{
    d.AddMethod<&Invoked::Ping>("Ping");
    d.AddMethod<&Invoked::PingLonger>("PingLonger");
    d.AddMethod<&Invoked::TakesOne>("TakesOne", brevix::kMethodPublic, {"value"});
}
} // namespace bridgetest
