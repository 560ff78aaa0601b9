// The animator's internal calls: registered under their script names, hashes of null and
// empty names, an unbound animator answering with zeroed state info, and every call on a
// destroyed animator raising System.NullReferenceException.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorStateControl.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "platform/script_runtime/corlib/Core.h"
#include "scriptapi/Animation/Animator.h"
#include "tests/scriptapi/Effects/EffectTestSupport.h"

namespace effecttest
{
namespace
{
using coretest::RaisedBy;

template <class F>
F Call(const char* text)
{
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
    EXPECT_EQ(none.m_Name, 0);
    EXPECT_EQ(none.m_NormalizedTime, 0.0f);
    EXPECT_EQ(controller(animator), nullptr);
    play(animator, hash(Text("Idle")), -1, -std::numeric_limits<float>::infinity());
    setTrigger(animator, Text("Go"));
    update(animator, 0.0f);

    DestroyObjectHighLevel(gameObject);
    const std::string raised = "NullReferenceException: ";
    EXPECT_EQ(RaisedBy([&] { info(animator, 0); }).substr(0, raised.size()), raised);
    EXPECT_EQ(RaisedBy([&] { play(animator, 0, -1, 0.0f); }).substr(0, raised.size()), raised);
    EXPECT_EQ(RaisedBy([&] { controller(animator); }).substr(0, raised.size()), raised);
    EXPECT_EQ(RaisedBy([&] { setTrigger(animator, Text("Go")); }).substr(0, raised.size()), raised);
    EXPECT_EQ(RaisedBy([&] { resetTrigger(animator, Text("Go")); }).substr(0, raised.size()), raised);
    EXPECT_EQ(RaisedBy([&] { update(animator, 0.1f); }).substr(0, raised.size()), raised);
}
} // namespace
} // namespace effecttest
