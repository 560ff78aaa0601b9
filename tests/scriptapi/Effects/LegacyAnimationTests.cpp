// The legacy animation's script side and the value of an animation curve: the calls
// registered under their script names, clips found by name, what a cross-fade and a queued
// clip leave behind and the modes the short forms pass, names without a clip, the state
// enumerator, and curves made from keys and evaluated through their shells.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Animation/AnimationState.h"
#include "scriptapi/Core/AnimationCurve.h"
#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "platform/script_runtime/corlib/Core.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "support/InternalCallTexts.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Effects/EffectTestSupport.h"

namespace effecttest
{
namespace
{
using coretest::RaisedBy;

class LegacyAnimationTest : public EffectComponentTest
{
protected:
    // A driver with the named clips.
    Animation* MakeDriver(std::initializer_list<const char*> clips)
    {
        // Only the game object is noted for teardown here; the driver is a component and goes with
        // it.
        auto* animation = Native<Animation>(Make(kClassAnimation));
        for (const char* name : clips)
        {
            auto* clip = MakeAsset<AnimationClip>(kClassAnimationClip, name);
            clip->AfterLoad(kAfterLoadDefault);
            // The driver is given the clip by instance ID, after the clip has finished its load
            // step. Clips are added in the order of the list, and the tests that index clips or
            // states rely on that.
            animation->AddClip(clip->GetInstanceID());
        }
        return animation;
    }
    // Turns the request history into short lines, oldest first, so that a test can compare a whole
    // sequence at once. A cross-fade to Turbo reads "faded Turbo", a queued Idle reads "queued
    // Idle".
    static std::vector<std::string> History(const Animation* animation)
    {
        std::vector<std::string> lines;
        for (const Animation::PlayRequest& request : animation->GetHistory())
            lines.push_back((request.queued ? "queued " : "faded ") + request.clip);
        return lines;
    }
};
} // namespace

TEST_F(LegacyAnimationTest, EveryCallIsRegisteredUnderItsScriptName)
{
    // Compared as whole sets, so a call that is missing and a call that is registered but not
    // listed both fail, whatever the order of registration. A new internal call on either class
    // has to be added here.
    const std::set<std::string> expected = {
        "OrmelEngine.Animation::GetState(System.String)",
        "OrmelEngine.Animation::get_isPlaying()",
        "OrmelEngine.Animation::CrossFade(System.String,System.Single,OrmelEngine.PlayMode)",
        "OrmelEngine.Animation::PlayQueued(System.String,OrmelEngine.QueueMode,OrmelEngine.PlayMode)",
        "OrmelEngine.Animation::IsPlaying(System.String)",
        "OrmelEngine.Animation::Play(System.String,OrmelEngine.PlayMode)",
        "OrmelEngine.Animation::PlayDefaultAnimation(OrmelEngine.PlayMode)",
        "OrmelEngine.Animation::INTERNAL_CALL_Sample(OrmelEngine.Animation)",
        "OrmelEngine.Animation::GetStateCount()",
        "OrmelEngine.Animation::GetStateAtIndex(System.Int32)",
        "OrmelEngine.AnimationCurve::Init(OrmelEngine.Keyframe[])",
        "OrmelEngine.AnimationCurve::Cleanup()",
        "OrmelEngine.AnimationCurve::Evaluate(System.Single)",
        "OrmelEngine.AnimationCurve::get_length()",
        "OrmelEngine.AnimationCurve::GetKey_Internal(System.Int32)",
    };
    EXPECT_EQ(ormel::support::DescribedInternalCalls(
                  {OrmelEngine::Animation::StaticClass(), OrmelEngine::AnimationCurve::StaticClass()}),
              expected);
    // The comparison above covers only the descriptions; this checks that each one also leads to a
    // native function.
    for (const std::string& text : expected)
        EXPECT_NE(brevix::ResolveInternalCall(text), nullptr) << text;
}

TEST_F(LegacyAnimationTest, ACrossFadeMakesItsClipCurrentAndDropsTheQueueAndAQueuedClipWaitsBehindIt)
{
    Animation* native = MakeDriver({"Left_Turn_B", "Idle", "Turbo"});
    OrmelEngine::Animation* animation = Twin<OrmelEngine::Animation>(native);
    OrmelEngine::AnimationClip* turbo = animation->GetClip(Text("Turbo"));
    ASSERT_NE(turbo, nullptr);
    EXPECT_EQ(brevix::ToUtf8(turbo->get_name()), "Turbo");
    // An unknown name and a null name both give null, without an exception.
    EXPECT_EQ(animation->GetClip(Text("Right_Turn")), nullptr);
    EXPECT_EQ(animation->GetClip(nullptr), nullptr);

    animation->CrossFade(Text("Left_Turn_B"));
    // CompleteOthers leaves Left_Turn_B current and puts a separate state in the queue. That state
    // has its own name, "Idle - Queued Clone", and keeps "Idle" as its parent name, which is how
    // the queue entry is recognised below.
    OrmelEngine::AnimationState* queued = animation->PlayQueued(Text("Idle"), OrmelEngine::QueueMode::CompleteOthers);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(brevix::ToUtf8(queued->get_name()), "Idle - Queued Clone");
    EXPECT_TRUE(native->IsPlaying("Left_Turn_B"));
    ASSERT_EQ(native->GetQueue().size(), 1u);
    EXPECT_EQ(native->GetQueue()[0].state->GetParentName(), "Idle");
    // The oldest entry is the one-argument cross-fade, so its length is the default that the short
    // form filled in.
    EXPECT_EQ(native->GetHistory().front().fadeLength, 0.3f) << "the default fade";

    // This request comes while Idle is still waiting. It takes over as the current clip and
    // empties the queue, so the waiting Idle never gets its turn.
    animation->CrossFade(Text("Turbo"), 0.1f, OrmelEngine::PlayMode::StopSameLayer);
    EXPECT_TRUE(native->IsPlaying("Turbo"));
    EXPECT_TRUE(native->GetQueue().empty());
    // PlayNow does not wait: Idle is current at once, although the request still enters the
    // history as queued.
    animation->PlayQueued(Text("Idle"), OrmelEngine::QueueMode::PlayNow);
    EXPECT_TRUE(native->IsPlaying("Idle"));
    // The history lists requests, not what was played. The first "queued Idle" stays in it even
    // though the cross-fade to Turbo dropped that entry from the queue.
    EXPECT_EQ(History(native), (std::vector<std::string>{"faded Left_Turn_B", "queued Idle", "faded Turbo", "queued Idle"}));
}

TEST_F(LegacyAnimationTest, ANameWithoutAClipPlaysNothingAndIsLogged)
{
    Animation* native = MakeDriver({"Idle"});
    OrmelEngine::Animation* animation = Twin<OrmelEngine::Animation>(native);
    animation->CrossFade(Text("Idle"));
    // Recording starts after the valid cross-fade, so only the two failing requests can add to the
    // count below.
    LogRecorder log;
    animation->CrossFade(Text("Beat"));
    EXPECT_EQ(animation->PlayQueued(Text("Beat"), OrmelEngine::QueueMode::CompleteOthers), nullptr);
    EXPECT_TRUE(native->IsPlaying("Idle"));
    EXPECT_TRUE(native->GetQueue().empty());
    // Just the valid cross-fade is in the history; a request whose name is not found leaves no
    // entry and does not disturb the clip that is playing.
    EXPECT_EQ(native->GetHistory().size(), 1u);
    // One message from CrossFade and one from PlayQueued.
    EXPECT_EQ(log.CountContaining("The animation state Beat could not be played because it couldn't be found!"), 2);

    // The history keeps the last sixteen requests.
    for (int i = 0; i < 40; ++i)
        animation->CrossFade(Text("Idle"));
    // With the first cross-fade, 41 valid requests were made, so without trimming the size would
    // be 41.
    EXPECT_EQ(native->GetHistory().size(), Animation::kHistoryLength);
}

TEST_F(LegacyAnimationTest, StatesReachScriptsAsOneWrapperEachThatGoesWithTheComponent)
{
    // The resolved address carries no type, and the casts below are unchecked. Each typedef must
    // match its native function exactly: the script object comes first, then the arguments, with
    // the play mode passed as a 32-bit integer.
    typedef brevix::Object* (*AtIndex)(brevix::Object*, int32_t);
    typedef brevix::Object* (*ByName)(brevix::Object*, brevix::String*);
    typedef int32_t (*Count)(brevix::Object*);
    typedef bool (*PlayByName)(brevix::Object*, brevix::String*, int32_t);
    typedef bool (*Playing)(brevix::Object*);
    auto atIndex = reinterpret_cast<AtIndex>(
        brevix::ResolveInternalCall("OrmelEngine.Animation::GetStateAtIndex(System.Int32)"));
    auto byName = reinterpret_cast<ByName>(brevix::ResolveInternalCall("OrmelEngine.Animation::GetState(System.String)"));
    auto count = reinterpret_cast<Count>(brevix::ResolveInternalCall("OrmelEngine.Animation::GetStateCount()"));
    auto play = reinterpret_cast<PlayByName>(
        brevix::ResolveInternalCall("OrmelEngine.Animation::Play(System.String,OrmelEngine.PlayMode)"));
    auto isPlaying = reinterpret_cast<Playing>(brevix::ResolveInternalCall("OrmelEngine.Animation::get_isPlaying()"));
    // Fatal, because the rest of the test calls through these pointers.
    ASSERT_TRUE(atIndex != nullptr && byName != nullptr && count != nullptr && play != nullptr && isPlaying != nullptr);

    Animation* native = MakeDriver({"Idle"});
    OrmelEngine::Animation* animation = Twin<OrmelEngine::Animation>(native);
    EXPECT_EQ(count(animation), 1);
    // With one state the only valid index is 0, so -1 and 1 are the nearest values on either side
    // of the range.
    for (int32_t outside : {-1, 1})
        EXPECT_EQ(RaisedBy([&] { atIndex(animation, outside); }), "OrmelException: Animation State out of bounds!")
            << outside;
    auto* state = static_cast<OrmelEngine::AnimationState*>(atIndex(animation, 0));
    ASSERT_NE(state, nullptr);
    // Compared by address: asking again by index, or by name as on the next line, must hand back
    // the same script object and not an equal one.
    EXPECT_EQ(atIndex(animation, 0), state) << "one wrapper per state";
    EXPECT_EQ(byName(animation, Text("Idle")), state);
    EXPECT_EQ(byName(animation, Text("Run")), nullptr);
    EXPECT_EQ(brevix::ToUtf8(state->get_name()), "Idle");
    EXPECT_EQ(state->get_length(), 1.0f);
    // The state is asked both through the resolved internal call and through the class's own
    // method, before and after playing, so that the two paths are seen to agree.
    EXPECT_FALSE(isPlaying(animation));
    EXPECT_FALSE(animation->get_isPlaying());
    EXPECT_TRUE(play(animation, Text("Idle"), 0));
    EXPECT_TRUE(isPlaying(animation));
    EXPECT_TRUE(animation->get_isPlaying()) << "through the script API's binding";
    state->set_time(0.25f);
    state->set_speed(2.0f);
    EXPECT_EQ(state->get_time(), 0.25f);
    // Read from the native state, which shows that the wrapper's setter wrote through to it and
    // did not just keep the value for itself.
    EXPECT_EQ(native->GetState("Idle")->GetSpeed(), 2.0f);

    // Once the component is gone the wrapper reads nothing of its freed state.
    DestroyObjectHighLevel(native);
    // Only the component was destroyed, while the script wrapper is still held here. Reading,
    // writing and asking for the name must each notice that the state is gone and raise before
    // touching its memory.
    EXPECT_EQ(RaisedBy([&] { state->get_time(); }), "NullReferenceException: GetRef");
    EXPECT_EQ(RaisedBy([&] { state->set_layer(1); }), "NullReferenceException: GetRef");
    EXPECT_EQ(RaisedBy([&] { state->get_name(); }), "NullReferenceException: GetRef");
}

TEST_F(LegacyAnimationTest, ACurveMadeWithKeysHoldsThemInTimeOrderAndAnswersByIndex)
{
    typedef int32_t (*Length)(brevix::Object*);
    typedef Keyframe (*KeyAt)(brevix::Object*, int32_t);
    auto length = reinterpret_cast<Length>(brevix::ResolveInternalCall("OrmelEngine.AnimationCurve::get_length()"));
    auto keyAt =
        reinterpret_cast<KeyAt>(brevix::ResolveInternalCall("OrmelEngine.AnimationCurve::GetKey_Internal(System.Int32)"));
    ASSERT_TRUE(length != nullptr && keyAt != nullptr);
    brevix::Array<OrmelEngine::Keyframe>* keys = brevix::NewArray<OrmelEngine::Keyframe>(3);
    // Deliberately out of order. The values are ten times the times, so the array holds (2, 20),
    // (0, 0), (1, 10). Once sorted, index i must have time i and value 10 * i, which also shows
    // that each value moved along with its time.
    const float times[] = {2.0f, 0.0f, 1.0f};
    for (int i = 0; i < 3; ++i)
        (*keys)[i].ctor(times[i], 10.0f * times[i]);
    auto* curve = brevix::New<OrmelEngine::AnimationCurve>();
    curve->ctor_keys(keys);
    ASSERT_EQ(length(curve), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(keyAt(curve, i).time, (float)i);
        EXPECT_EQ(keyAt(curve, i).value, 10.0f * i);
    }
    // Three keys make 0 to 2 the valid indices; 3 is the first one past the end.
    EXPECT_EQ(RaisedBy([&] { keyAt(curve, 3); }), "IndexOutOfRangeException: GetKey");
    EXPECT_EQ(RaisedBy([&] { keyAt(curve, -1); }), "IndexOutOfRangeException: GetKey");
    // The script side's own indexer and length.
    EXPECT_EQ(curve->get_length(), 3);
    EXPECT_EQ(curve->get_Item(2).get_value(), 20.0f);
    EXPECT_EQ(RaisedBy([&] { curve->get_Item(3); }), "IndexOutOfRangeException: GetKey");
    // Called by hand so that the release happens at a known point and can be checked.
    curve->Finalize();
    EXPECT_EQ(curve->m_Ptr, nullptr) << "Cleanup clears m_Ptr";
    EXPECT_EQ(RaisedBy([&] { length(curve); }), "NullReferenceException: GetRef");
    EXPECT_EQ(RaisedBy([&] { curve->Evaluate(0.0f); }), "NullReferenceException: GetRef");
    EXPECT_EQ(RaisedBy([&] { curve->get_Item(0); }), "NullReferenceException: GetRef");
    // A second run finds m_Ptr already null and has to get by with that.
    curve->Finalize();
}

TEST_F(LegacyAnimationTest, ACurveIsEvaluatedThroughItsShellAndAReleasedOneRaises)
{
    auto* curve = brevix::New<OrmelEngine::AnimationCurve>();
    curve->ctor();
    ASSERT_NE(curve->m_Ptr, nullptr);
    // The keys are added to the native curve directly, behind the shell, so the values below show
    // that Evaluate reads the curve m_Ptr points to.
    auto& keys = *static_cast<AnimationCurve*>(curve->m_Ptr);
    Keyframe first, last;
    KeyframeInit(first, 0.2f, 0.0f);
    KeyframeInit(last, 1.0f, 1.0f);
    AnimationCurveAddKey(keys, first);
    AnimationCurveAddKey(keys, last);
    EXPECT_FLOAT_EQ(curve->Evaluate(0.0f), 0.2f);
    EXPECT_FLOAT_EQ(curve->Evaluate(1.0f), 1.0f);
    // Halfway between the two values: (0.2 + 1.0) / 2 = 0.6.
    EXPECT_FLOAT_EQ(curve->Evaluate(0.5f), 0.6f);
    EXPECT_FLOAT_EQ(curve->Evaluate(3.0f), 1.0f) << "held at its end";

    curve->Finalize();
    EXPECT_EQ(RaisedBy([&] { curve->Evaluate(0.5f); }), "NullReferenceException: GetRef");
}

// A copy of a shell holds the same native curve and the stamp that spares the look-up; once the
// original released the curve, the copy's stamp must no longer vouch for it.
TEST_F(LegacyAnimationTest, ACopiedCurveShellRaisesOnceTheOriginalReleasedItsCurve)
{
    brevix::Array<OrmelEngine::Keyframe>* keys = brevix::NewArray<OrmelEngine::Keyframe>(2);
    (*keys)[0].ctor_tangents(0.0f, 0.0f, 0.0f, 2.0f);
    (*keys)[1].ctor_tangents(1.0f, 2.0f, 2.0f, 0.0f);
    auto* curve = brevix::New<OrmelEngine::AnimationCurve>();
    curve->ctor_keys(keys);
    EXPECT_FLOAT_EQ(curve->Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(curve->Evaluate(0.25f), 0.5f) << "answered again through the stamp";
    // A memberwise clone is shallow: it copies the pointer and not the curve, so two shells now
    // refer to a single native curve.
    auto* copy = static_cast<OrmelEngine::AnimationCurve*>(brevix::MemberwiseClone(curve));
    ASSERT_EQ(copy->m_Ptr, curve->m_Ptr);
    EXPECT_FLOAT_EQ(copy->Evaluate(0.5f), 1.0f);

    // Kept aside because Finalize clears the pointer in the original shell.
    void* record = curve->m_Ptr;
    curve->Finalize();
    EXPECT_FALSE(IsLiveNativeRecord(record)) << "a curve made from keys is released by its shell too";
    // The copy was not told of the release and still holds the old address. It is only compared
    // here, never followed; the call below must raise because the record is no longer live.
    EXPECT_EQ(copy->m_Ptr, record);
    EXPECT_EQ(RaisedBy([&] { copy->Evaluate(0.5f); }), "NullReferenceException: GetRef");
    // Cleared so that the copy does not carry the released address into a later finalizer.
    copy->m_Ptr = nullptr;
}

TEST_F(LegacyAnimationTest, ACurveMadeFromKeysRunsThroughThemInTimeOrder)
{
    brevix::Array<OrmelEngine::Keyframe>* keys = brevix::NewArray<OrmelEngine::Keyframe>(4);
    (*keys)[0].ctor(1.0f, 3.0f);
    (*keys)[1].ctor_tangents(0.0f, 1.0f, 0.0f, 0.0f);
    // Keys at one time keep their order; a NaN time goes last rather than break the sort.
    (*keys)[2].ctor(std::numeric_limits<float>::quiet_NaN(), 7.0f);
    (*keys)[3].ctor(1.0f, 3.0f);
    auto* curve = brevix::New<OrmelEngine::AnimationCurve>();
    curve->ctor_keys(keys);
    // The times go in as 1, 0, NaN, 1 and come out as 0, 1, 1, NaN. All four keys remain: equal
    // times are not merged and the NaN key is not dropped.
    ASSERT_EQ(curve->get_length(), 4);
    EXPECT_EQ(curve->get_Item(0).get_time(), 0.0f);
    EXPECT_EQ(curve->get_Item(1).get_time(), 1.0f);
    EXPECT_EQ(curve->get_Item(2).get_time(), 1.0f);
    // NaN is unequal even to itself, so an equality check could not be used.
    EXPECT_TRUE(std::isnan(curve->get_Item(3).get_time()));
    curve->Finalize();

    // Also given backwards. In time order the curve runs from value 1 at time 0 to value 3 at time
    // 1, which makes 2 the value halfway.
    brevix::Array<OrmelEngine::Keyframe>* two = brevix::NewArray<OrmelEngine::Keyframe>(2);
    (*two)[0].ctor(1.0f, 3.0f);
    (*two)[1].ctor(0.0f, 1.0f);
    auto* ramp = brevix::New<OrmelEngine::AnimationCurve>();
    ramp->ctor_keys(two);
    EXPECT_FLOAT_EQ(ramp->Evaluate(-1.0f), 1.0f) << "clamped before the first key";
    EXPECT_FLOAT_EQ(ramp->Evaluate(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(ramp->Evaluate(4.0f), 3.0f) << "and after the last";
    // Made again, the shell holds a new, empty curve.
    ramp->Init(nullptr);
    EXPECT_EQ(ramp->get_length(), 0);
    ramp->Finalize();

    // A null key array is accepted just like the constructor without arguments, and both give a
    // curve with no keys that can be finalized.
    for (bool viaKeys : {false, true})
    {
        auto* empty = brevix::New<OrmelEngine::AnimationCurve>();
        if (viaKeys)
            empty->ctor_keys(nullptr);
        else
            empty->ctor();
        EXPECT_EQ(empty->get_length(), 0) << viaKeys;
        empty->Finalize();
    }
}

TEST_F(LegacyAnimationTest, TheShortFormsPassTheDefaultFadeAndStopOnlyTheirLayer)
{
    Animation* native = MakeDriver({"Idle", "Wave"});
    // Makes Idle the default clip, the one that Play without a name starts further down.
    native->SetClip(native->GetClips()[0]);
    OrmelEngine::Animation* animation = Twin<OrmelEngine::Animation>(native);
    OrmelEngine::AnimationState* wave = animation->GetState(Text("Wave"));
    ASSERT_NE(wave, nullptr);
    // Moves Wave off the layer Idle is on. If both shared a layer, the StopSameLayer default would
    // stop Wave when Idle starts, and the two modes could not be told apart.
    wave->set_layer(1);
    EXPECT_TRUE(animation->Play(Text("Wave")));
    // The default clip on its own layer: StopSameLayer leaves the other layer playing.
    EXPECT_TRUE(animation->Play());
    EXPECT_TRUE(native->IsPlaying("Idle"));
    EXPECT_TRUE(native->IsPlaying("Wave"));
    // StopAll reaches across layers, so Wave stops this time although it is on layer 1.
    EXPECT_TRUE(animation->Play(OrmelEngine::PlayMode::StopAll));
    EXPECT_FALSE(native->IsPlaying("Wave"));

    animation->CrossFade(Text("Wave"));
    animation->PlayQueued(Text("Idle"), OrmelEngine::QueueMode::CompleteOthers);
    // Guards the index below: the size is unsigned, and with fewer than two entries size - 2 would
    // wrap around. Counting from the end keeps the test independent of earlier entries.
    ASSERT_GE(native->GetHistory().size(), 2u);
    // These are references into the driver's own history, so no further request should be made
    // while they are in use.
    const Animation::PlayRequest& fade = native->GetHistory()[native->GetHistory().size() - 2];
    const Animation::PlayRequest& queued = native->GetHistory().back();
    EXPECT_EQ(fade.fadeLength, 0.3f);
    // The native request stores the mode as a plain integer, hence the cast of the script enum.
    EXPECT_EQ(fade.mode, (int)OrmelEngine::PlayMode::StopSameLayer);
    EXPECT_TRUE(queued.queued);
    EXPECT_EQ(queued.mode, (int)OrmelEngine::PlayMode::StopSameLayer);
}

TEST_F(LegacyAnimationTest, AnUnknownStateHasNoClipAndTheEnumeratorAsksTheCountAtEveryStep)
{
    Animation* native = MakeDriver({"Idle"});
    OrmelEngine::Animation* animation = Twin<OrmelEngine::Animation>(native);
    EXPECT_EQ(animation->GetState(Text("Run")), nullptr);
    EXPECT_EQ(animation->GetClip(Text("Run")), nullptr);
    OrmelEngine::AnimationClip* idle = animation->GetClip(Text("Idle"));
    EXPECT_EQ(brevix::ToUtf8(idle->get_name()), "Idle");
    // The clip and the state made from it must report the same length.
    EXPECT_FLOAT_EQ(idle->get_length(), animation->GetState(Text("Idle"))->get_length());

    brevix::Object* states = reinterpret_cast<brevix::Object*>(animation->GetEnumerator());
    ASSERT_TRUE(brevix::EnumeratorMoveNext(states));
    // The enumerator hands out the same wrapper as a lookup by name.
    EXPECT_EQ(brevix::EnumeratorCurrent(states), animation->GetState(Text("Idle")));
    // A clip added during the walk is met by it.
    auto* run = MakeAsset<AnimationClip>(kClassAnimationClip, "Run");
    run->AfterLoad(kAfterLoadDefault);
    // The walk has already passed the only state there was. A count taken when the enumerator was
    // made would be 1 and end it here; asked again it is 2, so the next step reaches Run, and the
    // one after that ends the walk.
    native->AddClip(run->GetInstanceID());
    ASSERT_TRUE(brevix::EnumeratorMoveNext(states));
    EXPECT_EQ(brevix::EnumeratorCurrent(states), animation->GetState(Text("Run")));
    EXPECT_FALSE(brevix::EnumeratorMoveNext(states));

    // A driver without clips: the very first step already says there is nothing.
    OrmelEngine::Animation* none = Twin<OrmelEngine::Animation>(Native<Animation>(Make(kClassAnimation)));
    EXPECT_FALSE(brevix::EnumeratorMoveNext(reinterpret_cast<brevix::Object*>(none->GetEnumerator())));
    auto* orphan = brevix::New<OrmelEngine::Animation::Enumerator>();
    // Constructing over a null animation raises nothing; the exception comes only when the
    // enumerator is used.
    orphan->ctor(nullptr);
    // The first 22 characters are exactly the exception's type name, so the message after it is
    // left open.
    EXPECT_EQ(RaisedBy([&] { orphan->MoveNext(); }).substr(0, 22), "NullReferenceException");
    EXPECT_EQ(RaisedBy([&] { orphan->get_Current(); }).substr(0, 22), "NullReferenceException");
}
} // namespace effecttest
