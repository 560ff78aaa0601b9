// The animator's internal calls: registered under their script names, hashes of null and
// empty names, an unbound animator answering with zeroed state info, and every call on a
// destroyed animator raising System.NullReferenceException; and the script Animator over a real
// animator playing a controller: name hashes, state info, playing by name and triggers.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorStateControl.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "platform/script_runtime/corlib/Core.h"
#include "scriptapi/Animation/Animator.h"
#include "tests/Runtime/Animation/AnimatorTestController.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Effects/EffectTestSupport.h"

namespace effecttest
{
namespace
{
using coretest::RaisedBy;

// Tests the animator at two levels. The first test fetches the internal calls by their script text
// and calls them through raw function pointers, with no script class between, on an animator
// without a controller and then on a destroyed one. The later tests use the script Animator over a
// native one that plays a two-state controller, built by the ScriptAnimatorTest fixture. There a
// script call sets something up, Update lets the state machine act on it, and the test reads the
// outcome from the state info or from the native side.
template <class F>
F Call(const char* text)
{
    // The cast is unchecked, so F must match the registered function exactly. For an instance call
    // F begins with the receiver, which the text leaves out:
    // GetCurrentAnimatorStateInfo(System.Int32) takes an object and an int32_t.
    return reinterpret_cast<F>(brevix::ResolveInternalCall(text));
}

TEST_F(EffectComponentTest, AnimatorCallsHashNamesAnswerUnboundAnimatorsAndRefuseDestroyedOnes)
{
    auto hash = Call<int32_t (*)(brevix::String*)>("OrmelEngine.Animator::StringToHash(System.String)");
    auto info = Call<AnimatorStateInfo (*)(brevix::Object*, int32_t)>(
        "OrmelEngine.Animator::GetCurrentAnimatorStateInfo(System.Int32)");
    auto play = Call<void (*)(brevix::Object*, int32_t, int32_t, float)>(
        "OrmelEngine.Animator::Play(System.Int32,System.Int32,System.Single)");
    auto controller = Call<brevix::Object* (*)(brevix::Object*)>("OrmelEngine.Animator::get_runtimeAnimatorController()");
    auto setTrigger = Call<void (*)(brevix::Object*, brevix::String*)>(
        "OrmelEngine.Animator::SetTriggerString(System.String)");
    auto resetTrigger = Call<void (*)(brevix::Object*, brevix::String*)>(
        "OrmelEngine.Animator::ResetTriggerString(System.String)");
    auto update = Call<void (*)(brevix::Object*, float)>("OrmelEngine.Animator::Update(System.Single)");
    auto clip = Call<brevix::Object* (*)(int32_t)>("OrmelEngine.AnimationInfo::ClipInstanceToScriptingObject(System.Int32)");
    // A text that resolves to nothing gives a null pointer; stopping here keeps the test from
    // calling through it.
    ASSERT_TRUE(hash && info && play && controller && setTrigger && resetTrigger && update && clip);

    EXPECT_EQ(hash(nullptr), 0);
    EXPECT_EQ(hash(Text("")), 0);
    EXPECT_EQ(hash(Text("Base Layer.Idle")), AnimatorStringToHash("Base Layer.Idle"));
    EXPECT_NE(hash(Text("Idle")), 0);
    EXPECT_EQ(clip(0), nullptr);

    Ormel::GameObject* gameObject = Make(kClassAnimator);
    Animator* native = Native<Animator>(gameObject);
    brevix::Object* animator = Twin<brevix::Object>(native);
    // Without a controller: nothing is bound, every answer is empty and nothing is raised.
    const AnimatorStateInfo none = info(animator, -1);
    // The struct comes back by value, so an unbound animator still has to fill it, here with
    // zeroes.
    EXPECT_EQ(none.m_Name, 0);
    EXPECT_EQ(none.m_NormalizedTime, 0.0f);
    EXPECT_EQ(controller(animator), nullptr);
    play(animator, hash(Text("Idle")), -1, -std::numeric_limits<float>::infinity());
    setTrigger(animator, Text("Go"));
    update(animator, 0.0f);

    // The script object in animator outlives its native side, which is the state the calls below
    // must notice.
    DestroyObjectHighLevel(gameObject);
    // Compared as a prefix, so any text that follows the exception's name and colon is left open.
    const std::string raised = "NullReferenceException: ";
    EXPECT_EQ(RaisedBy([&] { info(animator, 0); }).substr(0, raised.size()), raised);
    EXPECT_EQ(RaisedBy([&] { play(animator, 0, -1, 0.0f); }).substr(0, raised.size()), raised);
    EXPECT_EQ(RaisedBy([&] { controller(animator); }).substr(0, raised.size()), raised);
    EXPECT_EQ(RaisedBy([&] { setTrigger(animator, Text("Go")); }).substr(0, raised.size()), raised);
    EXPECT_EQ(RaisedBy([&] { resetTrigger(animator, Text("Go")); }).substr(0, raised.size()), raised);
    EXPECT_EQ(RaisedBy([&] { update(animator, 0.1f); }).substr(0, raised.size()), raised);
}

// Idle goes on to Run when "Go" is set; "Stop" is a trigger no transition reads.
class ScriptAnimatorTest : public EffectComponentTest
{
protected:
    // The base class tears down first, so the controller is destroyed after that. The name hash
    // test makes no animator and reaches this with m_Controller still null.
    void TearDown() override
    {
        EffectComponentTest::TearDown();
        DestroyObjectHighLevel(m_Controller);
    }
    // Must run before Played() or any use of m_Native, since it fills both members. The Update of
    // zero seconds lets the controller enter Idle without moving its time, so a following
    // Update(0.25f) reads as exactly 0.25.
    OrmelEngine::Animator* MakeAnimator()
    {
        m_Controller = animatortestcontroller::MakeTestController(m_States, {"Go", "Stop"});
        m_Native = Native<Animator>(Make(kClassAnimator));
        animatortestcontroller::PlayController(*m_Native, m_Controller);
        auto* animator = Twin<OrmelEngine::Animator>(m_Native);
        animator->Update(0.0f);
        return animator;
    }
    std::string Played() { return animatortestcontroller::StatePlayed(*m_Native, m_States); }

    // A state's name, then the trigger that leads out of it, empty for none. The same list builds
    // the controller and turns the playing state back into a name in Played(), so the two cannot
    // drift apart.
    const std::vector<animatortestcontroller::TestState> m_States = {{"Idle", "Go"}, {"Run", ""}};
    AnimatorController* m_Controller = nullptr;
    Animator* m_Native = nullptr;
};

// A CRC of 2^31 or more turns negative when read as signed: 3006185830 for "Slide" becomes
// -1288781466. Null gives 0, as does the empty string.
TEST_F(ScriptAnimatorTest, NamesHashAsZlibsCrc32OfTheirUtf8BytesReadAsSigned)
{
    EXPECT_EQ(OrmelEngine::Animator::StringToHash(nullptr), 0);
    EXPECT_EQ(OrmelEngine::Animator::StringToHash(Text("")), 0);
    // Values of zlib's crc32 over the bytes.
    const std::pair<const char*, int32_t> cases[] = {
        {"Idle", 2081823275}, {"Base Layer.Run", -827840423}, {"Slide", -1288781466}, {"\xc3\x9c" "bergang", 522331752}};
    // The last name is written as two literals because a hex escape takes in all hex digits that
    // follow: joined, the "be" of "bergang" would become part of \x9c.
    for (const auto& [name, hash] : cases)
        EXPECT_EQ(OrmelEngine::Animator::StringToHash(Text(name)), hash) << name;
}

TEST_F(ScriptAnimatorTest, StateInfoNamesThePathAndIsNameTakesTheNameOrThePath)
{
    OrmelEngine::Animator* animator = MakeAnimator();
    EXPECT_NE(animator->get_runtimeAnimatorController(), nullptr);
    OrmelEngine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // Two hashes are kept: get_nameHash() is that of the full path with the layer's name, m_Name
    // that of the state's name alone. IsName accepts either.
    EXPECT_EQ(info.get_nameHash(), OrmelEngine::Animator::StringToHash(Text("Base Layer.Idle")));
    EXPECT_EQ(info.m_Name, OrmelEngine::Animator::StringToHash(Text("Idle")));
    EXPECT_TRUE(info.IsName(Text("Idle")));
    EXPECT_TRUE(info.IsName(Text("Base Layer.Idle")));
    EXPECT_FALSE(info.IsName(Text("Run")));
    EXPECT_TRUE(info.get_loop());

    // A layer that does not exist: the all-zero record, true only for names that hash to 0.
    LogRecorder log;
    const OrmelEngine::AnimatorStateInfo none = animator->GetCurrentAnimatorStateInfo(3);
    EXPECT_EQ(none.get_nameHash(), 0);
    EXPECT_TRUE(none.IsName(Text("")));
    EXPECT_FALSE(none.IsName(Text("Idle")));
    EXPECT_EQ(log.CountContaining("Invalid Layer Index"), 1);
}

TEST_F(ScriptAnimatorTest, PlayByNameLeavesARunningStateAloneWhileLayerAndTimeRestartIt)
{
    OrmelEngine::Animator* animator = MakeAnimator();
    animator->Update(0.25f);
    // A quarter second is a quarter of the state's length, so these states last one second and
    // seconds can be read as normalized time.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).get_normalizedTime(), 0.25f);
    // Without a layer and time, naming the state that already plays does not rewind it: 0.25 +
    // 0.25 = 0.5.
    animator->Play(Text("Idle"));
    animator->Update(0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).get_normalizedTime(), 0.5f) << "kept running";
    animator->Play(Text("Idle"), 0, 0.0f);
    // An Update of zero seconds applies the Play without adding time, so the restart reads exactly
    // 0.
    animator->Update(0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).get_normalizedTime(), 0.0f) << "restarted";
    animator->Play(Text("Base Layer.Run"));
    animator->Update(0.0f);
    EXPECT_EQ(Played(), "Run") << "by its path too";

    // A state no layer holds is logged and changes nothing.
    LogRecorder log;
    animator->Play(Text("Nowhere"));
    animator->Update(0.1f);
    EXPECT_EQ(log.CountContaining("Animator.GotoState: State could not be found"), 1);
    EXPECT_EQ(Played(), "Run");
}

TEST_F(ScriptAnimatorTest, TriggersSetAndResetByNameAndAnUnknownNameChangesNothing)
{
    OrmelEngine::Animator* animator = MakeAnimator();
    LogRecorder log;
    animator->SetTrigger(Text("Missing"));
    animator->SetTrigger(nullptr);
    // Gives the machine a frame in which a wrongly set "Go" would show as a move to Run.
    animator->Update(0.1f);
    EXPECT_FALSE(animatortestcontroller::TriggerIsSet(*m_Native, "Go"));
    EXPECT_FALSE(animatortestcontroller::TriggerIsSet(*m_Native, "Stop"));
    EXPECT_EQ(Played(), "Idle");
    EXPECT_TRUE(log.Empty()) << log.Texts();

    // "Stop" suits the reset check because no transition can use it up; "Go" below is cleared by
    // the transition that it starts.
    animator->SetTrigger(Text("Stop"));
    EXPECT_TRUE(animatortestcontroller::TriggerIsSet(*m_Native, "Stop"));
    animator->ResetTrigger(Text("Stop"));
    EXPECT_FALSE(animatortestcontroller::TriggerIsSet(*m_Native, "Stop"));
    animator->SetTrigger(Text("Go"));
    animator->Update(0.1f);
    EXPECT_EQ(Played(), "Run");
    EXPECT_FALSE(animatortestcontroller::TriggerIsSet(*m_Native, "Go")) << "the transition took it";
}
} // namespace
} // namespace effecttest
