// Invoke, InvokeRepeating, CancelInvoke and IsInvoking through the delayed-call passes: the
// repeat-rate and time checks, single and repeating calls, exact-name cancelling, and calls
// that find nothing to call.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Brevix/DelayedInvokes.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "tests/Runtime/Brevix/BehaviourTestScene.h"
#include "tests/Runtime/Brevix/ScriptCallTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"

using namespace bridgetest;

namespace
{
typedef std::vector<std::string> Strings;

// Every test starts with an empty event list and one behaviour of the class Invoked in a scene of
// its own, whose clock and passes the test drives itself.
class DelayedInvokes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Events().clear();
        behaviour = scene.Add(Invoked::StaticClass());
    }
    // The passes at a time: the fixed pass, then the dynamic one.
    void PassesAt(double time, int frame)
    {
        // Sets the clock first, since the passes compare due times with it. No updates run here,
        // so the recorded events come from delayed calls alone.
        scene.Calls().SetCurrentTime(time, frame);
        scene.DelayedPass(DelayedCallManager::kRunFixedFrameRate);
        scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    }

    BehaviourTestScene scene;
    BrevixBehaviour* behaviour = nullptr;
};
}

TEST_F(DelayedInvokes, RepeatRatesAtOrBelowTheLimitAndTimesThatAreNoNumberAreRefused)
{
    // Compared with the count afterwards instead of with zero, so calls that the scene itself may
    // have scheduled do not matter.
    const int before = scene.Calls().GetScheduledCallCount();
    // The limit itself is refused too. NaN needs care, because every ordered comparison with it is
    // false: a check that just refused rates at or below the limit would let it through.
    for (float rate : {0.000001f, 0.00001f, -1.0f, NAN})
        EXPECT_EQ(RaisedBy([&] { InvokeDelayed(behaviour, "Ping", 1.0f, rate); }),
                  "OrmelEngine.OrmelException: Invoke repeat rate has to be larger than 0.00001F)")
            << rate;
    // The rate of zero is valid, so the exception comes from the time. A NaN due time would
    // compare as neither reached nor pending.
    EXPECT_EQ(RaisedBy([&] { InvokeDelayed(behaviour, "Ping", NAN, 0.0f); }),
              "OrmelEngine.OrmelException: Invoke time has to be a number");
    EXPECT_EQ(scene.Calls().GetScheduledCallCount(), before);
    EXPECT_FALSE(IsInvokingByName(behaviour, "Ping"));
}

TEST_F(DelayedInvokes, ARateOfZeroCallsOnceInALaterPass)
{
    // Through the script-side binding, as InvokeRepeating(name, 0, 0) reaches it.
    typedef void (*InvokeRepeating)(ScriptingObject*, ScriptingString*, float, float);
    auto invokeRepeating = reinterpret_cast<InvokeRepeating>(ResolveInternalCall(
        "OrmelEngine.BrevixBehaviour::InvokeRepeating(System.String,System.Single,System.Single)"));
    ASSERT_NE(invokeRepeating, nullptr);
    invokeRepeating(behaviour->GetScriptObject(), ScriptStringNew("Ping"), 0.0f, 0.0f);
    // Even with no delay the method is not called inside InvokeRepeating; it waits for a pass.
    EXPECT_TRUE(Events().empty()) << "not at once";
    EXPECT_TRUE(IsInvokingByName(behaviour, "Ping"));
    PassesAt(1.0, 1);
    // A second, much later round shows that zero means a single call and not a repeating one,
    // although zero lies below the limit for rates.
    PassesAt(5.0, 2);
    EXPECT_EQ(Events(), (Strings{"Ping"}));
    EXPECT_FALSE(IsInvokingByName(behaviour, "Ping"));
}

TEST_F(DelayedInvokes, ARepeatingCallRunsAtItsRateUntilCancelledByItsExactName)
{
    InvokeDelayed(behaviour, "Ping", 1.0f, 0.5f);
    InvokeDelayed(behaviour, "PingLonger", 1.0f, 0.5f);
    // The delay of 1.0 is not over at 1.9 but is at 2.0, so a due time that is just reached
    // counts. The rate of 0.5 then brings the next calls at 2.5 and 3.0.
    PassesAt(1.9, 1);
    EXPECT_TRUE(Events().empty());
    PassesAt(2.0, 2);
    PassesAt(2.5, 3);
    EXPECT_EQ(Events(), (Strings{"Ping", "PingLonger", "Ping", "PingLonger"}));

    // "Ping" is also the beginning of "PingLonger", so a match by prefix would cancel both.
    CancelInvokeByName(behaviour, "Ping");
    EXPECT_FALSE(IsInvokingByName(behaviour, "Ping"));
    EXPECT_TRUE(IsInvokingByName(behaviour, "PingLonger"));
    Events().clear();
    PassesAt(3.0, 4);
    EXPECT_EQ(Events(), (Strings{"PingLonger"}));
}

TEST_F(DelayedInvokes, TheScriptCallsCancelAndFindOnlyTheExactNameCaseIncluded)
{
    typedef void (*ByName)(ScriptingObject*, ScriptingString*);
    typedef bool (*IsInvoking)(ScriptingObject*, ScriptingString*);
    auto cancel = reinterpret_cast<ByName>(
        ResolveInternalCall("OrmelEngine.BrevixBehaviour::CancelInvoke(System.String)"));
    auto isInvoking = reinterpret_cast<IsInvoking>(
        ResolveInternalCall("OrmelEngine.BrevixBehaviour::IsInvoking(System.String)"));
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(isInvoking, nullptr);
    ScriptingObject* self = behaviour->GetScriptObject();
    InvokeDelayed(behaviour, "Ping", 0.0f, 0.0f);

    for (const char* other : {"ping", "PING", "Ping ", ""})
    {
        cancel(self, ScriptStringNew(other));
        EXPECT_FALSE(isInvoking(self, ScriptStringNew(other))) << other;
    }
    // A null name is accepted without an exception and cancels nothing: the call is still pending
    // and runs in the pass below.
    cancel(self, nullptr);
    EXPECT_TRUE(isInvoking(self, ScriptStringNew("Ping")));
    PassesAt(1.0, 1);
    EXPECT_EQ(Events(), (Strings{"Ping"}));
}

TEST_F(DelayedInvokes, MethodsWithParametersOrMissingAndDestroyedBehavioursCallNothing)
{
    LogRecorder log;
    InvokeDelayed(behaviour, "TakesOne", 0.0f, 0.0f);
    InvokeDelayed(behaviour, "Missing", 0.0f, 0.0f);
    // Without a behaviour there is nothing to call, and this must not crash.
    InvokeDelayed(nullptr, "Ping", 0.0f, 0.0f);
    PassesAt(1.0, 1);
    EXPECT_TRUE(Events().empty());
    // A method that takes a parameter or does not exist is passed over silently, without a message
    // in the log.
    EXPECT_TRUE(log.Empty()) << log.Texts();

    // A repeating call, which would otherwise stay scheduled. Once its behaviour is destroyed, the
    // pass must not call into it, and no entry may be left behind.
    InvokeDelayed(behaviour, "Ping", 0.0f, 1.0f);
    scene.Destroy(behaviour);
    PassesAt(2.0, 2);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(scene.Calls().GetScheduledCallCount(), 0);
}
