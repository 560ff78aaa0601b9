// Delayed calls run in due order in the passes their mode bits choose, against the time
// manager's time and frame count.

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Scene/CallDelayed.h"
#include "tests/Runtime/Core/GameCode/GameCodeTestSupport.h"

namespace
{
// Both lists are at file level because the callbacks are plain functions that get nothing but the
// object and their user data. The fixture's constructor empties them for each test.
std::vector<std::string> s_Ran;
std::vector<std::string> s_CleanedUp;

// The user data must point to a C string that outlives the queued call; the tests pass string
// literals.
void Record(Object*, void* userData)
{
    s_Ran.push_back(static_cast<const char*>(userData));
}
void RecordCleanup(void* userData)
{
    s_CleanedUp.push_back(static_cast<const char*>(userData));
}

class DelayedCallTest : public ::testing::Test
{
protected:
    // m_Time is declared before m_Calls and so is built first and torn down last: the manager has
    // a clock for its whole life.
    DelayedCallTest()
        : m_Calls(static_cast<DelayedCallManager*>(
              CreateObjectOfClass(kClassDelayedCallManager, 0, kMemManager, kCreateObjectDefault))),
          m_Target(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault))
    {
        s_Ran.clear();
        s_CleanedUp.clear();
        // Frames 1 and 2 after the reset: the clock stands at 0.02.
        m_Time->Update();
        m_Time->Update();
    }
    ~DelayedCallTest() override
    {
        DeleteObject(m_Calls);
        // A test that deletes the target itself must set m_Target to null, or it would be deleted
        // a second time here.
        if (m_Target != nullptr)
            DeleteObject(m_Target);
    }

    // Mode 3 is bits 1 and 2, so by default either of those passes runs the call. A repeat rate of
    // 0 makes it run once.
    void Call(const char* name, float delay, int mode = 3, float repeatRate = 0.0f,
              DelayedCallFunction callback = Record)
    {
        m_Calls->CallDelayed(callback, m_Target->GetInstanceID(), const_cast<char*>(name), RecordCleanup, mode, delay,
                             repeatRate);
    }
    // Returns only what this pass ran, as s_Ran is emptied first. s_CleanedUp is not, and gathers
    // entries over several passes.
    std::vector<std::string> Pass(int mode)
    {
        s_Ran.clear();
        m_Calls->Update(mode);
        return s_Ran;
    }

    ManualClockTimeManager m_Time;
    DelayedCallManager* m_Calls;
    Object* m_Target;
};

using Ran = std::vector<std::string>;

TEST_F(DelayedCallTest, DueCallsRunInDueOrderWithDelayZeroCountingAsMinusOne)
{
    Call("zero", 0.0f);
    Call("zero again", 0.0f);
    // With the clock at 0.02, this is due at -9.98 and the zero delays at -0.98, so it runs first
    // although it was registered third. The two equal due times keep their order of registration.
    Call("start", -10.0f, 7);
    Call("later", 0.25f);
    EXPECT_EQ(Pass(2), (Ran{"start", "zero", "zero again"}));
    EXPECT_EQ(s_CleanedUp, (Ran{"start", "zero", "zero again"}));
    // The call was registered with user data and is still found with null here: the match rests on
    // the object and the callback.
    EXPECT_TRUE(m_Calls->HasDelayedCall(m_Target->GetInstanceID(), Record, nullptr, nullptr));
    // "later" is due at 0.02 + 0.25 = 0.27, which a step of 0.3 passes.
    m_Time.Advance(0.3);
    m_Time->Update();
    EXPECT_EQ(Pass(1), Ran{"later"});
    EXPECT_FALSE(m_Calls->HasDelayedCall(m_Target->GetInstanceID(), Record, nullptr, nullptr));
}

TEST_F(DelayedCallTest, EachPassRunsOnlyTheCallsWithItsBit)
{
    // A call runs when its mode and the pass share a bit: 7 is 4 + 2 + 1 and runs in pass 4, while
    // 3 is 2 + 1 and does not.
    const struct
    {
        int callMode;
        int passMode;
        bool runs;
    } cases[] = {{16, 16, true}, {3, 16, false}, {7, 4, true}, {3, 4, false}, {32, 2, false},
                 {32, 32, true}, {1, 1, true}, {1, 2, false}, {3, 2, true}};
    for (const auto& c : cases)
    {
        Call("call", 0.0f, c.callMode);
        EXPECT_EQ(Pass(c.passMode).size(), c.runs ? 1u : 0u) << c.callMode << " in " << c.passMode;
        // Takes out a call its pass did not run. Left queued, the one from {32, 2} would run along
        // with the one from {32, 32} and make the count 2.
        m_Calls->CancelCallDelayed(m_Target->GetInstanceID(), Record, nullptr, nullptr);
    }
}

TEST_F(DelayedCallTest, ACallRegisteredDuringAPassWaitsForTheNextPass)
{
    Call("schedules", 0.0f, 3, 0.0f, [](Object* object, void*) {
        s_Ran.push_back("schedules");
        // A delay of -20 makes the new call overdue at once, so only the rule about passes can
        // hold it back, not its due time.
        static_cast<DelayedCallManager*>(GetManagerFromContext(kDelayedCallManagerSlot))
            ->CallDelayed(Record, object->GetInstanceID(), const_cast<char*>("scheduled"), nullptr, 3, -20.0f, 0.0f);
    });
    EXPECT_EQ(Pass(2), Ran{"schedules"});
    EXPECT_EQ(Pass(2), Ran{"scheduled"});
}

TEST_F(DelayedCallTest, WaitingForTheNextFrameSkipsTheRestOfTheFrame)
{
    // Mode 10 is 8 + 2: bit 2 picks the pass, and bit 8 holds the call until the frame count has
    // moved on.
    Call("next frame", 0.0f, 10);
    EXPECT_EQ(Pass(2), Ran{});
    EXPECT_EQ(Pass(2), Ran{}) << "the second dynamic pass of the same frame";
    m_Time->Update();
    EXPECT_EQ(Pass(2), Ran{"next frame"});

    // A repeating one runs once a frame.
    Call("every frame", 0.0f, 10, -1.0f);
    // The call was registered in the current frame, so even its first run needs a new one.
    m_Time->Update();
    EXPECT_EQ(Pass(2), Ran{"every frame"});
    EXPECT_EQ(Pass(2), Ran{});
    m_Time->Update();
    EXPECT_EQ(Pass(2), Ran{"every frame"});
}

TEST_F(DelayedCallTest, RepeatingCallsThatFellBehindRunOncePerPassAndNeverForever)
{
    Call("quarter", -1.0f, 3, 0.25f);
    // Due at -0.98, the call moves to -0.73 after one run and is still overdue, yet it waits for
    // the next pass.
    EXPECT_EQ(Pass(2), Ran{"quarter"}) << "alone: once a pass";
    EXPECT_EQ(Pass(2), Ran{"quarter"});
    m_Calls->CancelCallDelayed(m_Target->GetInstanceID(), Record, nullptr, nullptr);
    // Cancelling hands the user data to the cleanup, so the list is emptied before the check below
    // that repeating calls get none.
    s_CleanedUp.clear();

    // Rates below the resolution of the due time: the sum does not move. Two such calls
    // would take turns without end in one pass.
    Call("tiny", -0.5f, 3, 1e-12f);
    Call("tiny too", -0.5f, 3, 1e-12f);
    Call("negative", -0.5f, 3, -1.0f);
    EXPECT_EQ(Pass(2), (Ran{"tiny", "tiny too", "negative"}));
    EXPECT_EQ(Pass(2).size(), 3u);
    EXPECT_TRUE(s_CleanedUp.empty()) << "a repeating call keeps its user data";
}

TEST_F(DelayedCallTest, CancellingTheNextCallFromACallbackSkipsIt)
{
    Call("cancels", 0.0f, 3, 0.0f, [](Object* object, void*) {
        s_Ran.push_back("cancels");
        // The filter names Record, while the running call's callback is this lambda, so the
        // running call does not cancel itself.
        static_cast<DelayedCallManager*>(GetManagerFromContext(kDelayedCallManagerSlot))
            ->CancelCallDelayed(object->GetInstanceID(), Record, nullptr, nullptr);
    });
    Call("cancelled", 0.0f);
    EXPECT_EQ(Pass(2), Ran{"cancels"});
    // The cancelled call is cleaned up inside the callback, the running one only after its
    // callback has returned.
    EXPECT_EQ(s_CleanedUp, (Ran{"cancelled", "cancels"}));
    EXPECT_EQ(m_Calls->GetScheduledCallCount(), 0);
}

TEST_F(DelayedCallTest, ACallWhoseObjectIsGoneIsDroppedWithItsCleanup)
{
    // The call repeats, but with its object gone it is dropped for good instead of being queued
    // again.
    Call("orphan", 0.0f, 3, 0.5f);
    DeleteObject(m_Target);
    m_Target = nullptr;
    EXPECT_EQ(Pass(3), Ran{});
    EXPECT_EQ(s_CleanedUp, Ran{"orphan"});
    EXPECT_EQ(m_Calls->GetScheduledCallCount(), 0);
}
}

// A delay that is not a number counts as none, as a negative one does, and a repeat rate
// that is not a number repeats nothing: the calls already queued keep their order and
// their times. (A not-a-number due time compared with nothing and broke the queue's order.)
TEST_F(DelayedCallTest, ADelayThatIsNotANumberKeepsTheQueueInOrder)
{
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    // Identifiers are kept, not pointers, because a lookup by identifier still works once the
    // object has been destroyed.
    std::map<std::string, InstanceID> doomed;
    for (const char* name : {"five", "seven", "nan", "one", "negative"})
        doomed[name] = CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault)->GetInstanceID();
    auto alive = [&](const char* name) { return FindObjectByInstanceID(doomed[name]) != nullptr; };
    DestroyObjectDelayed(FindObjectByInstanceID(doomed["five"]), 5.0f);
    DestroyObjectDelayed(FindObjectByInstanceID(doomed["seven"]), 7.0f);
    DestroyObjectDelayed(FindObjectByInstanceID(doomed["nan"]), notANumber);
    DestroyObjectDelayed(FindObjectByInstanceID(doomed["one"]), 1.0f);
    DestroyObjectDelayed(FindObjectByInstanceID(doomed["negative"]), -3.0f);
    Call("rate", 0.0f, 3, notANumber);

    // The queued destructions run in this pass too, but they do not go through Record and so leave
    // no name.
    EXPECT_EQ(Pass(2), Ran{"rate"});
    EXPECT_EQ(s_CleanedUp, Ran{"rate"}) << "ran once, not repeating";
    EXPECT_FALSE(alive("nan"));
    EXPECT_FALSE(alive("negative"));
    EXPECT_TRUE(alive("one"));

    // Just before and just after one second.
    while (m_Time->GetCurTime() < 0.95)
    {
        m_Time.Advance(0.05);
        m_Time->Update();
        Pass(2);
    }
    EXPECT_TRUE(alive("one"));
    while (m_Time->GetCurTime() < 1.1)
    {
        m_Time.Advance(0.05);
        m_Time->Update();
        Pass(2);
    }
    EXPECT_FALSE(alive("one"));
    EXPECT_TRUE(alive("five"));
    EXPECT_TRUE(alive("seven"));
    // These two are not due until after 5 and 7 seconds, so the test deletes them itself.
    for (const char* name : {"five", "seven"})
        DeleteObject(FindObjectByInstanceID(doomed[name]));
}
