// Animation events on script behaviours: the argument a handler's one parameter asks for,
// the failure for handlers that cannot take an event, every behaviour with the method in
// component order, the event's script view and its scope, coroutines started by handlers,
// immediate destruction refused inside them, events fired by a playing state; and script
// fields bound by the legacy curve binder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/LegacyCurveBinder.h"
#include "Runtime/Brevix/BrevixAnimationEvents.h"
#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "scriptapi/Animation/AnimationEvent.h"
#include "scriptapi/Animation/AnimationState.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Math/Vector3.h"
#include "tests/Runtime/Brevix/BehaviourTestScene.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Brevix/ScriptCallTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace bridgetest
{
// A serializable object that a receiver refers to: its fields live outside the receiver.
struct EventPayload : brevix::Object
{
    float amount;
    BREVIX_CLASS(EventPayload)
};

// Handlers of every parameter kind; records "tag:what".
struct EventReceiver : OrmelEngine::BrevixBehaviour
{
    // Starts each recorded line, so a test can tell which of two receivers on one game object ran,
    // and in what order.
    int32_t tag;
    float stride;
    bool lifted;
    EventPayload* payload;
    // Holds the last event view past its call, for the test that reads it once it is out of scope.
    OrmelEngine::AnimationEvent* kept;

    std::string Tagged(const std::string& what) const { return std::to_string(tag) + ":" + what; }
    void Step() { Record(Tagged("Step")); }
    // std::to_string writes a float with six decimals, so 2.5 is recorded as "float 2.500000".
    void TakeFloat(float value) { Record(Tagged("float " + std::to_string(value))); }
    void TakeInt(int32_t value) { Record(Tagged("int " + std::to_string(value))); }
    void TakeString(brevix::String* value) { Record(Tagged("string " + brevix::ToUtf8(value))); }
    void TakeEnum(OrmelEngine::SendMessageOptions value) { Record(Tagged("enum " + std::to_string((int)value))); }
    void TakeObject(OrmelEngine::Object* value)
    {
        // A reference is recorded by instance ID, which the test can compare with the native
        // object. Null has its own text, so a call with no object still shows up.
        Record(Tagged(value != nullptr ? "object " + std::to_string(ScriptTwinInstanceID(value)) : "object null"));
    }
    void TakeEvent(OrmelEngine::AnimationEvent* event)
    {
        // Stored before the reads below, which are valid here because the call is still running.
        kept = event;
        OrmelEngine::AnimationState* state = event->get_animationState();
        Record(Tagged("event " + brevix::ToUtf8(event->get_functionName()) + " " +
                      std::to_string(event->get_floatParameter()) + " " + brevix::ToUtf8(event->get_stringParameter()) +
                      (state != nullptr ? " with state " + brevix::ToUtf8(state->get_name()) : " without state")));
    }
    void TakeTwo(int32_t, int32_t) { Record(Tagged("two")); }
    void TakeVector(OrmelEngine::Vector3) { Record(Tagged("vector")); }
    void Throw()
    {
        // Recorded before the raise, so the list shows that the handler was entered although it
        // did not finish.
        Record(Tagged("throw"));
        brevix::Raise(brevix::InvalidOperationException::StaticClass(), "thrown by the handler");
    }
    void DestroyOwner()
    {
        // Recorded first, so the entry appears whatever becomes of the destruction request.
        Record(Tagged("destroy"));
        OrmelEngine::Object::DestroyImmediate(get_gameObject());
    }
    brevix::Enumerator Routine()
    {
        Record(Tagged("routine 1"));
        // The first record is made as soon as the routine starts. The second has to wait until a
        // later delayed-call pass resumes it.
        co_yield nullptr;
        Record(Tagged("routine 2"));
    }
    BREVIX_CLASS(EventReceiver)
};

// Answers no event.
struct Bystander : OrmelEngine::BrevixBehaviour
{
    BREVIX_CLASS(Bystander)
};

BREVIX_DEFINE_CLASS(EventPayload, brevix::Object, kImage, "EventTests", "EventPayload",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddField("amount", &EventPayload::amount);
}

BREVIX_DEFINE_CLASS(EventReceiver, OrmelEngine::BrevixBehaviour, kImage, "EventTests", "EventReceiver",
                    brevix::kTypePublic)
{
    using Self = EventReceiver;
    // Fields are registered under the names that the curve binder test uses as attributes, and the
    // methods below under the names that events carry.
    d.AddField("tag", &Self::tag);
    d.AddField("stride", &Self::stride);
    d.AddField("lifted", &Self::lifted);
    d.AddField("payload", &Self::payload);
    d.AddField("kept", &Self::kept, brevix::kFieldPrivate);
    d.AddMethod<&Self::Step>("Step");
    d.AddMethod<&Self::TakeFloat>("TakeFloat", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Self::TakeInt>("TakeInt", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Self::TakeString>("TakeString", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Self::TakeEnum>("TakeEnum", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Self::TakeObject>("TakeObject", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Self::TakeEvent>("TakeEvent", brevix::kMethodPublic, {"event"});
    d.AddMethod<&Self::TakeTwo>("TakeTwo", brevix::kMethodPublic, {"a", "b"});
    d.AddMethod<&Self::TakeVector>("TakeVector", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Self::Throw>("Throw");
    d.AddMethod<&Self::DestroyOwner>("DestroyOwner");
    d.AddMethod<&Self::Routine>("Routine");
}

BREVIX_DEFINE_CLASS(Bystander, OrmelEngine::BrevixBehaviour, kImage, "EventTests", "Bystander", brevix::kTypePublic)
{
}

namespace
{
typedef std::vector<std::string> Strings;

// Lets a unique_ptr hold an engine object, which is released through DeleteObject and not through
// plain delete.
struct EventClipDeleter
{
    void operator()(Object* object) const { DeleteObject(object); }
};

class AnimationEventCalls : public ::testing::Test
{
protected:
    // The event list is shared between tests, so lines left by an earlier one have to go.
    void SetUp() override { Events().clear(); }

    // A game object with a receiver tagged 1, a bystander and a receiver tagged 2.
    Ormel::GameObject* MakeOwner()
    {
        scene.ScriptFor(Bystander::StaticClass());
        BrevixBehaviour* first = scene.Add(EventReceiver::StaticClass());
        Ormel::GameObject* gameObject = first->GetGameObject();
        Receiver(first)->tag = 1;
        // Sits between the receivers, which puts them at component indexes 1 and 3. Tests below
        // look them up by those indexes.
        CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, Bystander::StaticClass(), nullptr);
        auto* second = static_cast<BrevixBehaviour*>(
            CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, EventReceiver::StaticClass(), nullptr));
        Receiver(second)->tag = 2;
        return gameObject;
    }
    static EventReceiver* Receiver(BrevixBehaviour* behaviour)
    {
        // The cast is unchecked, so pass only behaviours that run EventReceiver, not the
        // bystander.
        return static_cast<EventReceiver*>(behaviour->GetScriptObject());
    }
    // Each argument has its own value, so a handler given the wrong one records a different text.
    // The float 2.5 is exact in binary and prints without rounding.
    static ::AnimationEvent Event(const char* function)
    {
        ::AnimationEvent event;
        event.time = 0.5f;
        event.functionName = function;
        event.data = "left";
        event.floatParameter = 2.5f;
        event.intParameter = 7;
        return event;
    }
    // The event is passed by reference, so a test can look at the same record after the firing.
    // The transform stands for the game object whose behaviours are called.
    static bool Fire(::AnimationEvent& event, Ormel::GameObject* gameObject, AnimationState* state = nullptr)
    {
        return FireEvent(event, state, *gameObject->QueryComponent<Transform>());
    }

    BehaviourTestScene scene;
};
} // namespace

TEST_F(AnimationEventCalls, TheBuiltInFiringFunctionIsInstalled)
{
    EXPECT_EQ(GetAnimationEventFireFunction(), &FireAnimationEventOnBehaviours);
}

TEST_F(AnimationEventCalls, TheParameterChoosesTheArgument)
{
    Ormel::GameObject* owner = MakeOwner();
    // A separate game object, so its ID cannot be mistaken for that of the owner receiving the
    // event.
    Ormel::GameObject* referenced = scene.Add(Bystander::StaticClass())->GetGameObject();
    struct Case
    {
        const char* function;
        bool withObject;
        std::string expected;
    };
    // The same event offers 2.5, 7 and "left", and the parameter's type picks one. TakeEnum has no
    // field of its own and gets the integer 7.
    const Case cases[] = {
        {"Step", false, "Step"},
        {"TakeFloat", false, "float 2.500000"},
        {"TakeInt", false, "int 7"},
        {"TakeString", false, "string left"},
        {"TakeEnum", false, "enum 7"},
        {"TakeObject", true, "object " + std::to_string(referenced->GetInstanceID())},
        {"TakeObject", false, "object null"},
        {"TakeEvent", false, "event TakeEvent 2.500000 left without state"},
    };
    for (const Case& c : cases)
    {
        // List and event start fresh for each case, so the reference set for the first TakeObject
        // case does not reach the one that expects null.
        Events().clear();
        ::AnimationEvent event = Event(c.function);
        if (c.withObject)
            event.objectReferenceParameter = referenced;
        EXPECT_TRUE(Fire(event, owner));
        // Two entries in component order: the bystander between the receivers has no such method,
        // adds nothing and does not stop the search.
        EXPECT_EQ(Events(), (Strings{"1:" + c.expected, "2:" + c.expected})) << c.function;
    }
}

TEST_F(AnimationEventCalls, HandlersThatCannotTakeAnEventAreReportedAtEachFiring)
{
    Ormel::GameObject* owner = MakeOwner();
    for (const char* function : {"TakeTwo", "TakeVector"})
    {
        // Made inside the loop, so the messages for each function are counted from zero.
        LogRecorder log;
        ::AnimationEvent event = Event(function);
        Fire(event, owner);
        // Fired twice to show that the failure is reported again and not just the first time: two
        // receivers times two firings make four messages.
        Fire(event, owner);
        const std::string text = std::string("Failed to call AnimationEvent ") + function +
                                 " of class EventReceiver.\nThe function must have either 0 or 1 parameters and the "
                                 "parameter can only be: string, float, int, enum, Object and AnimationEvent.";
        // Once per behaviour and firing, naming the behaviour.
        EXPECT_EQ(log.CountContaining(text), 4) << log.Texts();
        EXPECT_TRUE(Events().empty());
        // An assertion, because the lines below index into the messages.
        ASSERT_EQ(log.Count(), 4u);
        EXPECT_EQ(log.GetMessages()[0].instanceID, owner->GetComponentAtIndex(1)->GetInstanceID());
        EXPECT_EQ(log.GetMessages()[1].instanceID, owner->GetComponentAtIndex(3)->GetInstanceID());
    }
}

TEST_F(AnimationEventCalls, AThrowingHandlerIsReportedAndTheNextBehaviourStillRuns)
{
    Ormel::GameObject* owner = MakeOwner();
    LogRecorder log;
    ::AnimationEvent event = Event("Throw");
    // The firing counts as handled even though both handlers threw.
    EXPECT_TRUE(Fire(event, owner));
    EXPECT_EQ(Events(), (Strings{"1:throw", "2:throw"}));
    EXPECT_EQ(log.CountContaining("thrown by the handler"), 2) << log.Texts();
}

TEST_F(AnimationEventCalls, AnInactiveGameObjectCallsNothing)
{
    Ormel::GameObject* owner = MakeOwner();
    owner->Deactivate(kNormalDeactivate);
    ::AnimationEvent event = Event("Step");
    // The result is false because no behaviour was called. The same event then succeeds once the
    // owner is active, so the inactive state alone held it back.
    EXPECT_FALSE(Fire(event, owner));
    EXPECT_TRUE(Events().empty());
    owner->Activate();
    EXPECT_TRUE(Fire(event, owner));
    EXPECT_EQ(Events(), (Strings{"1:Step", "2:Step"}));
}

TEST_F(AnimationEventCalls, AnEventKeptPastItsCallIsOutOfScope)
{
    Ormel::GameObject* owner = MakeOwner();
    ::AnimationEvent event = Event("TakeEvent");
    AnimationState state;
    state.Init("walk", nullptr, kLegacyWrapLoop, false, 0.0);
    Fire(event, owner, &state);
    // The handler could reach the state through the event during the call. Once Fire has returned,
    // the record no longer points to a sender.
    EXPECT_EQ(Events()[0], "1:event TakeEvent 2.500000 left with state walk");
    EXPECT_EQ(event.stateSender, nullptr);
    EventReceiver* receiver = Receiver(static_cast<BrevixBehaviour*>(owner->GetComponentAtIndex(1)));
    ASSERT_NE(receiver->kept, nullptr);
    const std::string outOfScope = "System.NullReferenceException: Animation Event is out of scope";
    // RaisedBy returns the exception's type and message as one text. Getters and setters are both
    // tried, since each has to refuse a view that is out of scope.
    EXPECT_EQ(RaisedBy([&] { receiver->kept->get_time(); }), outOfScope);
    EXPECT_EQ(RaisedBy([&] { receiver->kept->set_functionName(brevix::NewStringUtf8("Other")); }), outOfScope);
    EXPECT_EQ(RaisedBy([&] { receiver->kept->get_objectReferenceParameter(); }), outOfScope);
    EXPECT_EQ(RaisedBy([&] { receiver->kept->get_animationState(); }), outOfScope);
    // The record is the clip's and stays as it was, also once the kept view is finalized: that
    // one owns nothing and frees nothing.
    EXPECT_EQ(receiver->kept->m_OwnsData, 0);
    // Finalized by hand to show that the native event survives: its function name is still
    // readable afterwards.
    receiver->kept->Finalize();
    EXPECT_EQ(event.functionName, "TakeEvent");
    EXPECT_EQ(RaisedBy([&] { receiver->kept->get_data(); }), outOfScope);
}

TEST_F(AnimationEventCalls, AnEventMadeByScriptOwnsItsRecord)
{
    Ormel::GameObject* referenced = scene.Add(Bystander::StaticClass())->GetGameObject();
    auto* event = brevix::New<OrmelEngine::AnimationEvent>();
    // The constructor is called by hand after New, and the checks below describe the empty record
    // it leaves: time 0, empty texts and no object.
    event->ctor();
    ASSERT_NE(event->m_Ptr, nullptr);
    EXPECT_TRUE(IsLiveNativeRecord(event->m_Ptr));
    EXPECT_EQ(event->get_time(), 0.0f);
    EXPECT_EQ(brevix::ToUtf8(event->get_functionName()), "");
    EXPECT_EQ(brevix::ToUtf8(event->get_data()), "");
    EXPECT_EQ(event->get_objectReferenceParameter(), nullptr);

    // Ownership is the difference from an event passed to a handler, whose flag is 0: this record
    // is released by the script object's finalizer.
    EXPECT_EQ(event->m_OwnsData, 1);
    // data and stringParameter are one text.
    event->set_data(brevix::NewStringUtf8("left"));
    // Written through one name and read through the other. The "right" below goes the opposite
    // way, so both directions are covered.
    EXPECT_EQ(brevix::ToUtf8(event->get_stringParameter()), "left");
    event->set_time(1.25f);
    event->set_stringParameter(brevix::NewStringUtf8("right"));
    event->set_intParameter(-3);
    event->set_messageOptions(OrmelEngine::SendMessageOptions::DontRequireReceiver);
    event->set_objectReferenceParameter(static_cast<OrmelEngine::Object*>(ScriptObjectFor(referenced)));
    EXPECT_EQ(event->get_time(), 1.25f);
    EXPECT_EQ(brevix::ToUtf8(event->get_data()), "right");
    EXPECT_EQ(event->get_intParameter(), -3);
    EXPECT_EQ(event->get_messageOptions(), OrmelEngine::SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(event->get_objectReferenceParameter(),
              static_cast<OrmelEngine::Object*>(ScriptObjectFor(referenced)));

    // Saved first because Finalize clears m_Ptr. Afterwards the address serves just as a key for
    // the liveness check and is not read through.
    void* record = event->m_Ptr;
    event->Finalize();
    EXPECT_FALSE(IsLiveNativeRecord(record));
    // The freed record is not reached again: a second release frees nothing, a read raises.
    EXPECT_EQ(event->m_Ptr, nullptr);
    event->Finalize();
    EXPECT_EQ(RaisedBy([&] { event->get_data(); }),
              "System.NullReferenceException: Animation Event is out of scope");
}

TEST_F(AnimationEventCalls, AHandlerReturningAnEnumeratorRunsAsACoroutine)
{
    BrevixBehaviour* behaviour = scene.Add(EventReceiver::StaticClass());
    Receiver(behaviour)->tag = 1;
    ::AnimationEvent event = Event("Routine");
    Fire(event, behaviour->GetGameObject());
    // The first part ran inside the firing itself. The rest is held by the behaviour as a
    // coroutine, which is why its list is not empty.
    EXPECT_EQ(Events(), (Strings{"1:routine 1"}));
    EXPECT_FALSE(behaviour->GetCoroutines().IsEmpty());
    // The clock moves on before the pass, so the waiting coroutine is due. Once it has run to its
    // end, the behaviour drops it.
    scene.Calls().SetCurrentTime(2.0, 2);
    scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(Events(), (Strings{"1:routine 1", "1:routine 2"}));
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
}

TEST_F(AnimationEventCalls, ImmediateDestructionIsRefusedInsideAHandler)
{
    Ormel::GameObject* owner = MakeOwner();
    // Saved before the firing, so that the lookup below can prove the object still exists without
    // reading it through a pointer that might be stale.
    const InstanceID ownerID = owner->GetInstanceID();
    LogRecorder log;
    ::AnimationEvent event = Event("DestroyOwner");
    EXPECT_TRUE(Fire(event, owner));
    // The second handler runs too, because the first one's request was refused and the game object
    // is still whole.
    EXPECT_EQ(Events(), (Strings{"1:destroy", "2:destroy"}));
    EXPECT_EQ(log.CountContaining("Destroying GameObjects immediately is not permitted during physics trigger/contact, "
                                  "animation event callbacks or OnValidate. You must use Destroy instead."),
              2)
        << log.Texts();
    EXPECT_EQ(FindObjectByInstanceID(ownerID), owner);
    // The ban covers the handler calls only; left in force, it would also block later, legitimate
    // destruction.
    EXPECT_FALSE(IsImmediateDestroyForbidden());
}

TEST_F(AnimationEventCalls, APlayingStateFiresItsClipsEventsOnTheBehaviours)
{
    Ormel::GameObject* owner = MakeOwner();
    auto* clip =
        static_cast<AnimationClip*>(CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    // Declared before the state, so the state is destroyed first and does not outlive the clip it
    // plays.
    std::unique_ptr<AnimationClip, EventClipDeleter> owned(clip);
    FloatCurve curve;
    curve.attribute = "m_Value";
    curve.classID = 4;
    std::vector<KeyframeTpl<float>> keys(2);
    KeyframeInit(keys[0], 0.0f, 0.0f);
    KeyframeInit(keys[1], 1.0f, 1.0f);
    // Keys at 0 and 1 make the clip one second long, which sets the point where the loop wraps.
    curve.curve.SetKeys(keys.data(), keys.size());
    clip->GetFloatCurves().push_back(curve);
    // The event at 0.1 calls TakeFloat with 0.1 and the one at 0.9 calls Step, so the recorded
    // lines tell which event fired.
    for (float time : {0.1f, 0.9f})
    {
        ::AnimationEvent event = Event(time < 0.5f ? "TakeFloat" : "Step");
        event.time = time;
        event.floatParameter = time;
        clip->GetEvents().push_back(event);
    }
    clip->AfterLoad(kAfterLoadDefault);

    AnimationState state;
    state.Init("walk", clip, kLegacyWrapLoop, false, 10.0);
    state.SetEnabled(true, 10.0);
    state.SetWeightImmediate(false, 1.0f);
    state.SetTime(0.8);
    // The clock goes from 10.0 to 10.4, taking the state from 0.8 to 1.2, which wraps to 0.2. The
    // event at 0.9 is passed before the wrap and the one at 0.1 after it, hence Step first.
    state.UpdateTime(*owner->QueryComponent<Transform>(), 10.4);
    EXPECT_EQ(Events(), (Strings{"1:Step", "2:Step", "1:float 0.100000", "2:float 0.100000"}));
}

TEST(LegacyCurveScriptFields, ScriptFieldsBindInTheBehavioursOwnScriptObject)
{
    BehaviourTestScene scene;
    scene.ScriptFor(EventReceiver::StaticClass());
    // The bystander is added first, so a binder that took the first behaviour it met, whatever its
    // script, would pick the wrong one.
    BrevixBehaviour* other = scene.Add(Bystander::StaticClass());
    BrevixBehaviour* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(
        *other->GetGameObject(), kClassBrevixBehaviour, EventReceiver::StaticClass(), nullptr));
    auto* receiver = static_cast<EventReceiver*>(behaviour->GetScriptObject());
    // Allocated so that "payload.amount" names a field that exists. It is still not bound, since
    // it lies outside the receiver's own memory.
    receiver->payload = brevix::New<EventPayload>();
    Transform& root = *other->GetGameObject()->QueryComponent<Transform>();
    const InstanceID receiverScript = scene.ScriptFor(EventReceiver::StaticClass())->GetInstanceID();
    const InstanceID bystanderScript = scene.ScriptFor(Bystander::StaticClass())->GetInstanceID();

    struct Case
    {
        const char* attribute;
        InstanceID script;
        uint32_t bindType;
        // Null means that the address is not compared. The bind type is still checked, and so is
        // the target object if the case binds.
        void* target;
    };
    // The order matters: results are compared by index, and the writes at the end use entries 0
    // and 1, stride and lifted.
    const Case cases[] = {
        {"stride", receiverScript, kLegacyBindFloat, &receiver->stride},
        {"lifted", receiverScript, kLegacyBindBool, &receiver->lifted},
        // A native field of the behaviour lies at its offset in the behaviour.
        {"m_Enabled", receiverScript, kLegacyBindBool, nullptr},
        // The payload's field lives in another script object.
        {"payload.amount", receiverScript, kLegacyBindNone, nullptr},
        // The bystander runs another script and has no such field.
        {"stride", bystanderScript, kLegacyBindNone, nullptr},
        {"stride", 0, kLegacyBindNone, nullptr},
        {"tag", receiverScript, kLegacyBindNone, nullptr},
    };
    LegacyCurveKeySet set;
    InitLegacyCurveKeySet(set);
    for (const Case& c : cases)
    {
        LegacyCurveKey key;
        key.classID = kClassBrevixBehaviour;
        key.attribute = c.attribute;
        key.script = c.script;
        // The hash covers path and attribute but not the script, so the three "stride" keys share
        // one hash. The script has to tell them apart for all seven to stay in the set.
        key.hash = HashLegacyCurveKey(key.path, key.attribute);
        AddLegacyCurveKey(set, key);
    }
    std::vector<LegacyBoundCurve> bound;
    std::vector<Transform*> animated;
    uint32_t mask = 0;
    BindLegacyCurves(GetLegacyTypeTreeCache(), set, root, bound, animated, mask);
    // Asserted before the loop, which reads both lists with the same index.
    ASSERT_EQ(bound.size(), std::size(cases));
    for (size_t i = 0; i < bound.size(); ++i)
    {
        const Case& c = cases[i];
        EXPECT_EQ(LegacyBindTypeOf(bound[i].bindType), c.bindType) << c.attribute;
        if (c.bindType == kLegacyBindNone)
            continue;
        // The target object is the native behaviour even for script fields, while the target
        // address points into its script object.
        EXPECT_EQ(bound[i].targetObject, behaviour) << c.attribute;
        if (c.target != nullptr)
        {
            EXPECT_EQ(bound[i].target, c.target) << c.attribute;
        }
    }
    // Writes through the bound address, so the receiver's own field changes without a call into
    // the script.
    EXPECT_TRUE(ApplyLegacyCurveValue(bound[0], 0.75f));
    EXPECT_EQ(receiver->stride, 0.75f);
    // The curve value is a float also for a bool field; 1.0 turns it on.
    EXPECT_TRUE(ApplyLegacyCurveValue(bound[1], 1.0f));
    EXPECT_TRUE(receiver->lifted);
    EXPECT_EQ(mask, 0u);
}
} // namespace bridgetest
