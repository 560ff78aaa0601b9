// OrmelEngine.Behaviour's enabled flag and BrevixBehaviour's calls on receivers without a
// live behaviour, through the script classes' bindings, and ScriptableObject.CreateInstance.
#include <functional>
#include <string>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Scene/Behaviour.h"
#include "scriptapi/Core/ScriptableObject.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Objects/ObjectTestSupport.h"

using namespace objecttest;

namespace
{
// Adds nothing to ScriptScene; the derived type only gives these tests a suite name of their own
// on the shared fixture.
class ScriptBehaviours : public ScriptScene
{
};

// The cast is unchecked, so the caller must pass a component whose script class really derives
// from BrevixBehaviour. A null component comes back as null.
OrmelEngine::BrevixBehaviour* AsScript(Component* component)
{
    return static_cast<OrmelEngine::BrevixBehaviour*>(component);
}

// The flag is set by the routine's body, not by the call that creates the enumerator. It therefore
// stays false until something advances the routine, and the pointed-to bool must live as long as
// the routine can still run.
brevix::Enumerator Marking(bool* stepped)
{
    *stepped = true;
    // The yield is what makes this function a coroutine; the yielded value itself plays no part in
    // the tests.
    co_yield nullptr;
}
} // namespace

TEST_F(ScriptBehaviours, EnabledIsTheStoredFlagAndActiveAndEnabledFollowsTheGameObjectToo)
{
    GameObject* holder = Make("Holder");
    auto* script = AsScript(AddBehaviour<Marker>(holder));
    // The native side is read next to the script side, so a getter and setter that merely agreed
    // with each other would not be enough to pass.
    auto* native = Native<Behaviour>(script);
    EXPECT_TRUE(script->get_enabled());
    EXPECT_TRUE(script->get_isActiveAndEnabled());

    script->set_enabled(false);
    EXPECT_FALSE(native->GetEnabled());
    EXPECT_FALSE(native->IsAddedToManager()) << "left its managers at once";
    EXPECT_FALSE(script->get_enabled());
    EXPECT_FALSE(script->get_isActiveAndEnabled());

    script->set_enabled(true);
    EXPECT_TRUE(native->IsAddedToManager());
    // Deactivating the holder changes only the combined answer: enabled stays true while
    // active-and-enabled turns false.
    holder->SetActive(false);
    EXPECT_TRUE(script->get_enabled()) << "the flag is the behaviour's own";
    EXPECT_FALSE(script->get_isActiveAndEnabled());
    // Enabling while the game object is inactive stores the flag without joining.
    script->set_enabled(false);
    // The flag was still true from the earlier step, so it was cleared first to make this a real
    // change from false to true.
    script->set_enabled(true);
    EXPECT_FALSE(native->IsAddedToManager());
    // Activation picks up the flag stored while the holder was inactive, with no further
    // set_enabled call.
    holder->SetActive(true);
    EXPECT_TRUE(script->get_isActiveAndEnabled());
}

TEST_F(ScriptBehaviours, UnboundAndDestroyedReceiversRaiseNullReferenceWithAnEmptyMessage)
{
    // Made with `new`: a script behaviour's native side comes only from the engine.
    auto* unbound = brevix::New<Marker>();
    unbound->ctor();
    // An identifier of 0 confirms that running the constructor did not bind the object to a native
    // one.
    EXPECT_EQ(0, unbound->GetInstanceID());
    auto* destroyed = AsScript(AddBehaviour<Marker>(Make("Holder")));
    // Destroyed at once, so the native side is already gone when the table below runs, while the
    // script object can still be used as a receiver.
    OrmelEngine::Object::DestroyImmediate(destroyed);

    brevix::String* name = Text("Ping");
    bool stepped = false;
    brevix::IEnumerator* routine = Marking(&stepped).AsEnumerator();
    // Each entry takes its receiver as a parameter, so the same table runs against the unbound and
    // the destroyed object.
    struct Call
    {
        const char* what;
        std::function<void(OrmelEngine::BrevixBehaviour*)> call;
    };
    // The lambdas capture name and routine by reference; both outlive the table because they are
    // locals of this test.
    const Call calls[] = {
        {"get_enabled", [](auto* b) { b->get_enabled(); }},
        {"set_enabled", [](auto* b) { b->set_enabled(true); }},
        {"get_isActiveAndEnabled", [](auto* b) { b->get_isActiveAndEnabled(); }},
        {"Invoke", [&](auto* b) { b->Invoke(name, 0.0f); }},
        {"InvokeRepeating", [&](auto* b) { b->InvokeRepeating(name, 1.0f, 1.0f); }},
        {"CancelInvoke", [&](auto* b) { b->CancelInvoke(name); }},
        {"IsInvoking", [&](auto* b) { b->IsInvoking(name); }},
        {"StartCoroutine(name)", [&](auto* b) { b->StartCoroutine(name); }},
        {"StartCoroutine(routine)", [&](auto* b) { b->StartCoroutine(routine); }},
        {"StopCoroutine(routine)", [&](auto* b) { b->StopCoroutine(routine); }},
        {"StopCoroutine", [&](auto* b) { b->StopCoroutine(name); }},
        {"StopAllCoroutines", [](auto* b) { b->StopAllCoroutines(); }},
    };
    // Twelve calls on two receivers give 24 checks. The cast is needed because a braced list must
    // have one element type, and unbound is a Marker pointer while destroyed is already a
    // BrevixBehaviour pointer.
    for (OrmelEngine::BrevixBehaviour* receiver : {static_cast<OrmelEngine::BrevixBehaviour*>(unbound), destroyed})
        for (const Call& c : calls)
            EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { c.call(receiver); }))
                << c.what << (receiver == unbound ? " unbound" : " destroyed");
    EXPECT_FALSE(stepped) << "the routine must not start";
    // The argument checks come first: a null routine names itself.
    EXPECT_EQ("NullReferenceException: (null)",
              RaisedBy([&] { unbound->StartCoroutine(static_cast<brevix::IEnumerator*>(nullptr)); }));
}

TEST_F(ScriptBehaviours, CreateInstanceOfAScriptableObjectTypeGivesABoundObjectOfThatClass)
{
    auto* settings = OrmelEngine::ScriptableObject::CreateInstanceFromType(TypeOf<bridgetest::MySettings>());
    ASSERT_NE(nullptr, settings);
    Keep(settings);
    EXPECT_EQ(bridgetest::MySettings::StaticClass(), settings->klass);
    EXPECT_TRUE(OrmelEngine::Object::op_Implicit(settings));
    // The native side of a ScriptableObject is a BrevixBehaviour as well, which is why a missing
    // game object has to be a legal state for that class.
    auto* native = dynamic_pptr_cast<BrevixBehaviour>(Native(settings));
    ASSERT_NE(nullptr, native);
    EXPECT_EQ(nullptr, native->GetGameObject()) << "a data object, on no game object";
}

TEST_F(ScriptBehaviours, AScriptableObjectMadeWithNewWarnsAndStillWorks)
{
    // The recorder has to exist before ctor runs, since the warning is logged during construction.
    LogRecorder log;
    auto* settings = brevix::New<bridgetest::MySettings>();
    settings->ctor();
    Keep(settings);
    ASSERT_EQ(1u, log.Count()) << log.Texts();
    EXPECT_NE(std::string::npos, log.GetMessages()[0].text.find("must be instantiated using the "
                                                                "ScriptableObject.CreateInstance method"));
    // Compared for equality rather than by a bit test, so the message may carry no mode bit
    // besides those of the warning.
    EXPECT_EQ((uint32_t)kLogModeWarning, log.GetMessages()[0].mode);
    EXPECT_TRUE(OrmelEngine::Object::op_Implicit(settings));
    settings->set_name(Text("Tuning"));
    EXPECT_EQ("Tuning", Utf8(settings->get_name()));
    // The native object leads back to this very script object, so the constructor bound the
    // existing instance instead of making a second one.
    EXPECT_EQ(settings, ScriptObjectFor(Native(settings)));
}
