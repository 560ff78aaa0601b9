// Coroutines of script behaviours stepped through the frame's delayed-call passes: when each
// kind of yielded value resumes, coroutines that wait for one another, stopping by name, by
// deactivation and by destruction, and the internal calls' argument checks.
#include <gtest/gtest.h>

#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Brevix/Coroutine.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Core/Jobs/AsyncOperation.h"
#include "Runtime/Scene/Transform.h"
#include "scriptapi/Core/Coroutine.h"
#include "tests/Runtime/Brevix/BehaviourTestScene.h"
#include "tests/Runtime/Brevix/ScriptCallTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"

using namespace bridgetest;

namespace
{
typedef std::vector<std::string> Strings;

// What the handle's finalizer calls.
void ReleaseHandle(ScriptingObject* handle)
{
    typedef void (*Release)(ScriptingObject*);
    // The internal call is looked up by its script signature and called directly with the handle,
    // so a test decides when a record is released instead of waiting for the collector.
    reinterpret_cast<Release>(ResolveInternalCall("OrmelEngine.Coroutine::ReleaseCoroutine()"))(handle);
}

// Each test gets a scene of its own, while the event list is shared and is cleared first. Handles
// returned through Start are remembered and released in TearDown, which runs before the members
// are destroyed, so the scene and its behaviours still exist when the records go.
class Coroutines : public ::testing::Test
{
protected:
    void SetUp() override { Events().clear(); }
    // The handles' finalizers, which the collector would run between frames.
    void TearDown() override
    {
        // A test may have released a handle already, as the one with coroutines waiting for each
        // other does. The second release here then finds no record on the handle and must do
        // nothing. Freeing the GC handle comes last, because the target is read through it.
        for (uint32_t handle : m_Handles)
        {
            ReleaseHandle(ScriptGCHandleTarget(handle));
            ScriptGCHandleFree(handle);
        }
    }

    // A stepper on its own active game object.
    BrevixBehaviour* AddStepper() { return scene.Add(Stepper::StaticClass()); }
    // The cast is unchecked, so it holds just for behaviours made by AddStepper or from another
    // class derived from Stepper.
    static Stepper* ScriptOf(BrevixBehaviour* behaviour) { return static_cast<Stepper*>(behaviour->GetScriptObject()); }
    ScriptingObject* Start(BrevixBehaviour* behaviour, brevix::Enumerator enumerator)
    {
        // The first step runs inside this call, so its events are recorded before the first frame.
        // A null result means that the start was refused or that the coroutine ended in that step;
        // either way there is no handle to release later.
        ScriptingObject* handle = behaviour->StartCoroutineFromEnumerator(enumerator.AsObject());
        if (handle != nullptr)
            m_Handles.push_back(ScriptGCHandleNew(handle));
        return handle;
    }

    // One frame of the player loop at time = frame seconds, as far as scripts see it; the
    // events of the frame follow its "frame N" marker.
    void RunFrame(int frame)
    {
        // The clock is set before the passes because they compare due times with it: frame 3 runs
        // at 3.0 seconds. The dynamic pass runs twice, after Update and again after LateUpdate. A
        // coroutine that yields null resumes in the first of them and must not step again in the
        // second, which is why the expected events show one step a frame, between Update and
        // LateUpdate.
        scene.Calls().SetCurrentTime(frame, frame);
        Record("frame " + std::to_string(frame));
        scene.DelayedPass(DelayedCallManager::kRunStartupFrame);
        GetFixedBehaviourManager().Update();
        scene.DelayedPass(DelayedCallManager::kRunFixedFrameRate);
        GetBehaviourManager().Update();
        scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
        GetLateBehaviourManager().Update();
        scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
        scene.DelayedPass(DelayedCallManager::kEndOfFrame);
    }
    // The events since the marker of the frame, the marker left out.
    static Strings EventsOfFrame(int frame)
    {
        // Looks for the first marker with this number, so a test that runs the same frame number
        // again has to clear the events in between. For "a", "frame 2", "Update", "frame 3" and
        // frame 2 the result is just "Update". A frame that was not run gives an empty list, the
        // same as a frame without events.
        const std::vector<std::string>& events = Events();
        auto begin = std::find(events.begin(), events.end(), "frame " + std::to_string(frame));
        if (begin == events.end())
            return {};
        // The rfind from position 0 is a prefix test: the slice stops at the next marker whatever
        // its number, or at the end of the list.
        auto end = std::find_if(begin + 1, events.end(), [](const std::string& e) { return e.rfind("frame ", 0) == 0; });
        return Strings(begin + 1, end);
    }

    BehaviourTestScene scene;
    // GC handles rather than object pointers; TearDown asks each one for its target.
    std::vector<uint32_t> m_Handles;
};

}

TEST_F(Coroutines, YieldingNullResumesAfterUpdateOfTheNextFrame)
{
    BrevixBehaviour* behaviour = AddStepper();
    ScriptingObject* handle = Start(behaviour, ScriptOf(behaviour)->YieldNull());
    ASSERT_NE(handle, nullptr);
    // The start itself has run the routine up to its first yield, before any frame.
    EXPECT_EQ(Events(), (Strings{"a"}));
    RunFrame(2);
    RunFrame(3);
    // Two yields make three steps: "a" in the start, "b" in frame 2 and "c" in frame 3. Comparing
    // the whole frame also fixes the place of the step, after Update and before LateUpdate.
    EXPECT_EQ(EventsOfFrame(2), (Strings{"FixedUpdate", "Update", "b", "LateUpdate"}));
    EXPECT_EQ(EventsOfFrame(3), (Strings{"FixedUpdate", "Update", "c", "LateUpdate"}));
    // The third step is the last one, so the behaviour no longer lists the coroutine. Its record
    // can still be read, because the handle holds it.
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
    EXPECT_TRUE(CoroutineFromScript(handle)->finished);
}

TEST_F(Coroutines, AStartThatReturnsAnEnumeratorRunsAsACoroutine)
{
    BrevixBehaviour* behaviour = scene.Add(CoroutineStart::StaticClass());
    RunFrame(2);
    RunFrame(3);
    // Start is not called when the behaviour is added but in the first frame, as "start 1" comes
    // after the marker of frame 2. The enumerator it returns then steps on in frame 3 like one
    // that was started explicitly.
    EXPECT_EQ(Events(), (Strings{"frame 2", "start 1", "frame 3", "start 2"}));
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
}

TEST_F(Coroutines, AnEnumeratorThatEndsInItsFirstStepGivesNoHandle)
{
    BrevixBehaviour* behaviour = AddStepper();
    // Null here does not mean that nothing ran: the routine's body was executed and recorded
    // "empty". There is just nothing left to wait for or to stop.
    EXPECT_EQ(Start(behaviour, ScriptOf(behaviour)->Empty()), nullptr);
    EXPECT_EQ(Events(), (Strings{"empty"}));
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
}

TEST_F(Coroutines, WaitForSecondsResumesInTheFirstDynamicPassOfALaterFrameOnceDue)
{
    struct Case
    {
        float seconds;
        // The wait starts at 1.0 and frame N runs at N seconds. One second is due at 2.0 and
        // resumes in frame 2, so a due time equal to the current time counts as reached; 1.5
        // seconds is due at 2.5 and has to wait for frame 3. Zero, negative and NaN waits still
        // leave the starting frame and resume in the next one.
        int frame;
    } cases[] = {{0.0f, 2}, {1.0f, 2}, {1.5f, 3}, {-3.0f, 2}, {NAN, 2}};
    for (const Case& c : cases)
    {
        Events().clear();
        BrevixBehaviour* behaviour = AddStepper();
        // Sets the clock back for each case, as the previous one left it at 4.0. This has to come
        // before the start, from which the wait is counted.
        scene.Calls().SetCurrentTime(1.0, 1);
        // Started by name with the seconds as the method's argument.
        ASSERT_NE(behaviour->StartCoroutineByName("WaitSeconds", brevix::BoxValue<float>(c.seconds)), nullptr);
        for (int frame = 2; frame <= 4; ++frame)
            RunFrame(frame);
        for (int frame = 2; frame <= 4; ++frame)
        {
            Strings expected = {"FixedUpdate", "Update", "LateUpdate"};
            // Position 2 lies between Update and LateUpdate, the place of the first dynamic pass.
            // Had the wait ended in the second one, "waited" would follow LateUpdate.
            if (frame == c.frame)
                expected.insert(expected.begin() + 2, "waited");
            EXPECT_EQ(EventsOfFrame(frame), expected) << c.seconds << "s, frame " << frame;
        }
        // A stepper left alive would add its own FixedUpdate, Update and LateUpdate to the frames
        // of the next case.
        scene.Destroy(behaviour);
    }
}

TEST_F(Coroutines, FixedAndEndOfFrameWaitsResumeInTheirPasses)
{
    BrevixBehaviour* behaviour = AddStepper();
    ASSERT_NE(Start(behaviour, ScriptOf(behaviour)->WaitFixed()), nullptr);
    ASSERT_NE(Start(behaviour, ScriptOf(behaviour)->WaitEndOfFrame()), nullptr);
    RunFrame(2);
    // Both coroutines resume within the frame after their start, but at different places: the
    // fixed wait right after FixedUpdate and before Update, the end-of-frame wait after LateUpdate
    // and the second dynamic pass.
    EXPECT_EQ(EventsOfFrame(2), (Strings{"FixedUpdate", "after fixed", "Update", "LateUpdate", "end of frame"}));
}

// A native caller's start without a handle: the same steps in the same passes, and nothing
// listed once it ended.
TEST_F(Coroutines, AStartWithoutAHandleStepsAsAStartWithOne)
{
    // Lambdas without captures convert to this plain function pointer, so one array can hold
    // routines that wait in different ways.
    typedef brevix::Enumerator (*Routine)(Stepper*);
    const Routine routines[] = {[](Stepper* s) { return s->YieldNull(); },
                                [](Stepper* s) { return s->WaitSeconds(1.5f); },
                                [](Stepper* s) { return s->WaitFixed(); }};
    for (Routine routine : routines)
    {
        // One event list for each way of starting: index 0 without a handle, index 1 with one.
        Strings events[2];
        for (int withHandle = 0; withHandle < 2; ++withHandle)
        {
            Events().clear();
            BrevixBehaviour* behaviour = AddStepper();
            // Both runs start at the same time, so the wait of 1.5 seconds is due at 2.5 and ends
            // in frame 3 in both lists.
            scene.Calls().SetCurrentTime(1.0, 1);
            if (withHandle)
                ASSERT_NE(Start(behaviour, routine(ScriptOf(behaviour))), nullptr);
            else
                ScriptOf(behaviour)->StartCoroutineWithoutHandle(routine(ScriptOf(behaviour)).AsEnumerator());
            for (int frame = 2; frame <= 4; ++frame)
                RunFrame(frame);
            EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
            events[withHandle] = Events();
            scene.Destroy(behaviour);
        }
        EXPECT_EQ(events[0], events[1]);
        // Three frames give four events each, the marker and the three updates, so 12 come without
        // any coroutine. More than 12 shows that the routine stepped at all; two runs in which it
        // did nothing would also be equal.
        EXPECT_GT(events[0].size(), 12u) << "the frames' events and the coroutine's";
    }
    // Without a handle there is no null result to report a missing enumerator, so the call raises
    // an exception.
    Stepper* script = ScriptOf(AddStepper());
    EXPECT_EQ(RaisedBy([&] { script->StartCoroutineWithoutHandle(nullptr); }), "System.NullReferenceException: (null)");
}

// MoveNext's answer is read as it is, not boxed: a coroutine that yields nothing steps without
// making garbage, frame after frame and in its last step.
TEST_F(Coroutines, StepsMakeNoGarbage)
{
    BrevixBehaviour* behaviour = AddStepper();
    ASSERT_NE(Start(behaviour, ScriptOf(behaviour)->Forever()), nullptr);
    ASSERT_NE(Start(behaviour, ScriptOf(behaviour)->YieldNull()), nullptr);
    // Taken after both starts, since handles and enumerators are allocated there. The collector's
    // total counts bytes ever allocated and does not fall when it collects, so a single allocation
    // in the frames below would show. The recorded events are standard strings and do not count.
    const size_t collectorBytes = GC_get_total_bytes();
    for (int frame = 2; frame <= 12; ++frame)
        RunFrame(frame);
    EXPECT_EQ(GC_get_total_bytes(), collectorBytes);
    // One tick comes from the start and eleven from frames 2 to 12. The single "c" shows that the
    // frames also covered a coroutine's last step.
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "tick"), 12);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "c"), 1);
}

TEST_F(Coroutines, WaitingForAnotherCoroutine)
{
    BrevixBehaviour* behaviour = AddStepper();
    Stepper* script = ScriptOf(behaviour);
    // The handle is stored in the script object first, because WaitForOther yields whatever it
    // finds there.
    script->other = Start(behaviour, script->YieldNull());
    ASSERT_NE(Start(behaviour, script->WaitForOther()), nullptr);
    // Only one coroutine may wait for another: the second one ends with a message.
    LogRecorder log;
    // The second waiter runs up to its yield, records "before" and is ended there. It has ended in
    // its first step, so the start returns null.
    EXPECT_EQ(Start(behaviour, script->WaitForOther()), nullptr);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text, "Another coroutine is already waiting for this coroutine!\nCurrently only one "
                                         "coroutine can wait for another coroutine!");
    EXPECT_EQ(log.GetMessages()[0].mode, (uint32_t)kLogModeInfo);
    EXPECT_EQ(log.GetMessages()[0].instanceID, behaviour->GetInstanceID());

    RunFrame(2);
    RunFrame(3);
    // The waiter resumes within the step that ends the other coroutine: "after" follows "c"
    // directly, before LateUpdate, and not a frame later. The second "before" belongs to the
    // refused waiter, which adds no "after".
    EXPECT_EQ(Events(), (Strings{"a", "before", "before", "frame 2", "FixedUpdate", "Update", "b", "LateUpdate",
                                 "frame 3", "FixedUpdate", "Update", "c", "after", "LateUpdate"}));

    // Yielding a coroutine that has already ended continues in the same step.
    Events().clear();
    ASSERT_TRUE(CoroutineFromScript(script->other)->finished);
    // With the other coroutine finished there is nothing to wait for. The routine runs through to
    // its end inside the start, hence the null handle together with both events.
    EXPECT_EQ(Start(behaviour, script->WaitForOther()), nullptr);
    EXPECT_EQ(Events(), (Strings{"before", "after"}));
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
}

TEST_F(Coroutines, CoroutinesWaitingForThemselvesOrEachOtherLeaveTheFrameAndAreFreedWhenStopped)
{
    BrevixBehaviour* first = AddStepper();
    BrevixBehaviour* second = AddStepper();
    // A routine can yield its own handle only after the start has returned it and it has been
    // stored. So these routines pass a frame before they yield a handle, and the fields set here
    // must be filled in before frame 2 runs.
    ScriptOf(first)->handle = Start(first, ScriptOf(first)->WaitForItself());
    ScriptingObject* a = Start(first, ScriptOf(first)->WaitForOtherLater());
    ScriptingObject* b = Start(second, ScriptOf(second)->WaitForOtherLater());
    ScriptOf(first)->other = b;
    ScriptOf(second)->other = a;
    RunFrame(2);
    RunFrame(3);
    // The coroutine that waits for itself and the pair that wait for each other are all stuck from
    // here on. Further frames must neither resume them nor hang.
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "yields itself"), 1);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "after"), 0);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "never"), 0);

    // Stopping every one cuts the links; the records go when their handles do.
    ScriptingObject* handles[] = {ScriptOf(first)->handle, a, b};
    first->StopAllCoroutines();
    // The waiter of b was a, which belonged to the first behaviour. Stopping a has to clear this
    // link although b itself goes on, or b would later resume a stopped coroutine.
    EXPECT_EQ(CoroutineFromScript(b)->waiter, nullptr);
    scene.Destroy(second);
    for (ScriptingObject* handle : handles)
    {
        // Finished and off the list, the records still exist, because the handles hold them.
        // Releasing a handle frees its record and empties the handle, so the second release in
        // TearDown finds nothing.
        EXPECT_TRUE(CoroutineFromScript(handle)->finished);
        EXPECT_FALSE(CoroutineFromScript(handle)->IsInList());
        ReleaseHandle(handle);
        EXPECT_EQ(CoroutineFromScript(handle), nullptr);
    }
}

namespace
{
// A background operation that the test completes.
class TestOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return done; }
    float GetProgress() const override { return done ? 1.0f : 0.0f; }
    // Setting the flag resumes nobody by itself; the tests also call
    // AsyncOperationInvokeCompletion.
    bool done = false;
};

ScriptingFieldPtr OperationField()
{
    return ScriptClassFieldByName(GetScriptingManager().GetCommonClasses().asyncOperation, "m_Ptr");
}

// An OrmelEngine.AsyncOperation that takes over the test's reference, as the handles the
// native side makes do.
ScriptingObject* ScriptHandleOf(AsyncOperation* operation)
{
    ScriptingObject* handle = ScriptNewObject(GetScriptingManager().GetCommonClasses().asyncOperation);
    // Writes the raw pointer into the script object's field without adding a reference. The
    // reference that came with new now belongs to the handle, and DropHandle gives it back.
    std::memcpy(reinterpret_cast<char*>(handle) + ScriptFieldOffset(OperationField()), &operation, sizeof(operation));
    return handle;
}

// What the handle's finalizer does: forget the operation and give the reference back.
void DropHandle(ScriptingObject* handle)
{
    AsyncOperation* operation;
    char* slot = reinterpret_cast<char*>(handle) + ScriptFieldOffset(OperationField());
    std::memcpy(&operation, slot, sizeof(operation));
    // The field is cleared so that a later finalizer of the same handle finds no operation and
    // cannot release it a second time.
    std::memset(slot, 0, sizeof(operation));
    AsyncOperationRelease(operation);
}
}

TEST_F(Coroutines, WaitingForAnAsynchronousOperation)
{
    ASSERT_NE(GetScriptingManager().GetCommonClasses().asyncOperation, nullptr);
    auto* operation = new TestOperation();
    BrevixBehaviour* behaviour = AddStepper();
    Stepper* script = ScriptOf(behaviour);
    script->other = ScriptHandleOf(operation);
    ASSERT_NE(Start(behaviour, script->WaitForOperation()), nullptr);
    EXPECT_TRUE(AsyncOperationHasCompletion(operation));
    // One reference belongs to the script handle and one to the waiting coroutine, so the
    // operation would outlive its handle for as long as the coroutine waits.
    EXPECT_EQ(operation->GetReferenceCount(), 2);

    // A second coroutine on the same operation resumes in the next frame instead.
    LogRecorder log;
    // The second coroutine is not refused. It gets a handle and a message, and its yield counts as
    // a wait for the next frame.
    ASSERT_NE(Start(behaviour, script->WaitForOperation()), nullptr);
    EXPECT_EQ(log.Texts(), "This asynchronous operation is already being yielded from another coroutine. An "
                           "asynchronous operation can only be yielded once.\n");
    RunFrame(2);
    // This event comes from the second coroutine, although the operation is not done yet. The
    // first one is still waiting.
    EXPECT_EQ(EventsOfFrame(2), (Strings{"FixedUpdate", "Update", "operation done", "LateUpdate"}));

    // The first resumes when the operation completes, and lets go of it.
    Events().clear();
    operation->done = true;
    // The completion resumes the coroutine inside this call, without a frame. It also removes
    // itself and gives back the coroutine's reference, which leaves the handle's.
    AsyncOperationInvokeCompletion(operation);
    EXPECT_EQ(Events(), (Strings{"operation done"}));
    EXPECT_FALSE(AsyncOperationHasCompletion(operation));
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());

    // An operation already done resumes the coroutine in the next frame.
    Events().clear();
    ASSERT_NE(Start(behaviour, script->WaitForOperation()), nullptr);
    // Unlike a finished coroutine, a finished operation does not let the routine continue in the
    // same step.
    EXPECT_TRUE(Events().empty());
    RunFrame(3);
    EXPECT_EQ(EventsOfFrame(3), (Strings{"FixedUpdate", "Update", "operation done", "LateUpdate"}));
    DropHandle(script->other);
}

TEST_F(Coroutines, ACoroutineThatWaitsForOneOperationAfterAnotherLetsGoOfEach)
{
    auto* first = new TestOperation();
    auto* second = new TestOperation();
    BrevixBehaviour* behaviour = AddStepper();
    Stepper* script = ScriptOf(behaviour);
    script->other = ScriptHandleOf(first);
    script->second = ScriptHandleOf(second);
    ASSERT_NE(Start(behaviour, script->WaitForTwoOperations()), nullptr);
    EXPECT_EQ(first->GetReferenceCount(), 2);

    first->done = true;
    // Inside this call the coroutine resumes, records "first done" and registers with the second
    // operation. The reference to the first one is given back at that point and not when the
    // coroutine ends.
    AsyncOperationInvokeCompletion(first);
    EXPECT_EQ(Events(), (Strings{"first done"}));
    EXPECT_EQ(first->GetReferenceCount(), 1) << "the coroutine waits for the second one now";
    EXPECT_EQ(second->GetReferenceCount(), 2);

    second->done = true;
    AsyncOperationInvokeCompletion(second);
    EXPECT_EQ(Events(), (Strings{"first done", "second done"}));
    EXPECT_EQ(second->GetReferenceCount(), 1);
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
    DropHandle(script->other);
    DropHandle(script->second);
}

TEST_F(Coroutines, StoppingACoroutineThatWaitsForAnOperationClearsItsCompletion)
{
    auto* operation = new TestOperation();
    BrevixBehaviour* behaviour = AddStepper();
    ScriptOf(behaviour)->other = ScriptHandleOf(operation);
    Start(behaviour, ScriptOf(behaviour)->WaitForOperation());
    behaviour->StopAllCoroutines();
    // Stopping has to take the completion off the operation as well as the coroutine off the list.
    // Otherwise the completion invoked below would step a stopped coroutine.
    EXPECT_FALSE(AsyncOperationHasCompletion(operation));
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->done = true;
    AsyncOperationInvokeCompletion(operation);
    EXPECT_TRUE(Events().empty());
    DropHandle(ScriptOf(behaviour)->other);
}

TEST_F(Coroutines, AStepThatThrowsEndsTheCoroutineAndItsWaiter)
{
    BrevixBehaviour* behaviour = AddStepper();
    Stepper* script = ScriptOf(behaviour);
    script->other = Start(behaviour, script->ThrowsAfterAFrame());
    Start(behaviour, script->WaitForOther());
    // Recording begins before the frames, because the exception does not reach the test: the step
    // that throws is reported in the log.
    LogRecorder log;
    RunFrame(2);
    RunFrame(3);
    EXPECT_EQ(log.CountContaining("step failed"), 1) << log.Texts();
    // The waiter is ended together with the coroutine that failed. It must not resume as if that
    // one had finished normally, nor stay listed with nothing left to wake it.
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "after"), 0);
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
}

TEST_F(Coroutines, StoppingByNameCancelsEveryCoroutineOfThatName)
{
    BrevixBehaviour* behaviour = AddStepper();
    behaviour->StartCoroutineByName("Forever", nullptr);
    behaviour->StartCoroutineByName("Forever", nullptr);
    behaviour->StartCoroutineByName("YieldNull", nullptr);
    // Each start by name runs its first step at once, so two coroutines of the same name exist
    // side by side.
    EXPECT_EQ(Events(), (Strings{"tick", "tick", "a"}));
    behaviour->StopCoroutineByName("Forever");
    RunFrame(2);
    EXPECT_EQ(EventsOfFrame(2), (Strings{"FixedUpdate", "Update", "b", "LateUpdate"}));
    // Only the other coroutine is left.
    ASSERT_FALSE(behaviour->GetCoroutines().IsEmpty());
    // First and last being the same record means that exactly one is listed.
    EXPECT_EQ(behaviour->GetCoroutines().first, behaviour->GetCoroutines().last);
}

TEST_F(Coroutines, DeactivatingTheGameObjectStopsCoroutinesDisablingTheBehaviourDoesNot)
{
    BrevixBehaviour* behaviour = AddStepper();
    Start(behaviour, ScriptOf(behaviour)->Forever());
    behaviour->SetEnabled(false);
    RunFrame(2);
    // A disabled behaviour gets no updates, but its coroutine steps on.
    EXPECT_EQ(EventsOfFrame(2), (Strings{"tick"}));

    // Enabled again, so that the updates in frame 3 show a behaviour that is running while its
    // coroutine is not: a stop by deactivation is final, and activating the object does not bring
    // the coroutine back.
    behaviour->SetEnabled(true);
    behaviour->GetGameObject()->SetActive(false);
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
    behaviour->GetGameObject()->SetActive(true);
    RunFrame(3);
    EXPECT_EQ(EventsOfFrame(3), (Strings{"FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(Coroutines, StartingOnAnInactiveGameObjectOrAMissingMethodIsRefused)
{
    BrevixBehaviour* behaviour = AddStepper();
    LogRecorder log;
    EXPECT_EQ(behaviour->StartCoroutineByName("NoSuchRoutine", nullptr), nullptr);
    // A method that returns no enumerator runs, but is no coroutine.
    EXPECT_EQ(behaviour->StartCoroutineByName("Update", nullptr), nullptr);
    behaviour->GetGameObject()->SetActive(false);
    EXPECT_EQ(behaviour->StartCoroutineByName("Forever", nullptr), nullptr);
    // Calling Forever here makes the enumerator but does not run its body, and the refused start
    // does not step it either, so no "tick" is recorded.
    EXPECT_EQ(Start(behaviour, ScriptOf(behaviour)->Forever()), nullptr);
    EXPECT_EQ(log.Texts(), "Coroutine 'NoSuchRoutine' couldn't be started!\n"
                           "Coroutine 'Forever' couldn't be started because the the game object 'scripted' is "
                           "inactive!\n"
                           "Coroutine couldn't be started because the the game object 'scripted' is inactive!\n");
    EXPECT_EQ(Events(), (Strings{"Update"}));
    // Not an enumerator at all.
    log.Clear();
    behaviour->GetGameObject()->SetActive(true);
    EXPECT_EQ(behaviour->StartCoroutineFromEnumerator(brevix::NewStringUtf8("text")), nullptr);
    EXPECT_EQ(log.Texts(), "Coroutine couldn't be started!\n");
}

TEST_F(Coroutines, TheInternalCallsCheckTheirArguments)
{
    typedef ScriptingObject* (*StartAuto)(ScriptingObject*, ScriptingObject*);
    typedef void (*StopAuto)(ScriptingObject*, ScriptingObject*);
    auto startAuto = reinterpret_cast<StartAuto>(
        ResolveInternalCall("OrmelEngine.BrevixBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)"));
    auto stopAuto = reinterpret_cast<StopAuto>(
        ResolveInternalCall("OrmelEngine.BrevixBehaviour::StopCoroutine_Auto(OrmelEngine.Coroutine)"));
    ASSERT_NE(startAuto, nullptr);
    ASSERT_NE(stopAuto, nullptr);

    BrevixBehaviour* behaviour = AddStepper();
    ScriptingObject* self = behaviour->GetScriptObject();
    // A script object of a real component that is not a BrevixBehaviour, for the checks on the
    // first argument.
    ScriptingObject* transform = ScriptObjectFor(behaviour->GetGameObject()->GetTransform());
    EXPECT_EQ(RaisedBy([&] { startAuto(self, nullptr); }), "System.NullReferenceException: (null)");
    // The enumerator is a valid one, so the exception can come only from the object it is started
    // on.
    EXPECT_EQ(RaisedBy([&] { startAuto(transform, ScriptOf(behaviour)->Forever().AsObject()); }),
              "System.ArgumentException: Coroutines can only be started from a BrevixBehaviour");
    EXPECT_EQ(RaisedBy([&] { stopAuto(self, nullptr); }), "System.NullReferenceException: (null)");
    typedef ScriptingObject* (*StartByName)(ScriptingObject*, ScriptingString*, ScriptingObject*);
    auto startByName = reinterpret_cast<StartByName>(
        ResolveInternalCall("OrmelEngine.BrevixBehaviour::StartCoroutine(System.String,System.Object)"));
    EXPECT_EQ(RaisedBy([&] { startByName(self, nullptr, nullptr); }), "System.NullReferenceException: (null)");

    ScriptingObject* handle = startAuto(self, ScriptOf(behaviour)->Forever().AsObject());
    ASSERT_NE(handle, nullptr);
    // This handle did not come through Start, so it is registered by hand for TearDown to release.
    m_Handles.push_back(ScriptGCHandleNew(handle));
    EXPECT_EQ(RaisedBy([&] { stopAuto(transform, handle); }),
              "System.ArgumentException: Coroutines can only be stopped on a BrevixBehaviour");
    stopAuto(self, handle);
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
    RunFrame(2);
    // The single tick is the first step of the accepted start. The refused start above added none,
    // and after the stop frame 2 adds none.
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "tick"), 1);

    ScriptingObject* byName = startByName(self, ScriptStringNew("YieldNull"), nullptr);
    ASSERT_NE(byName, nullptr);
    m_Handles.push_back(ScriptGCHandleNew(byName));
    // A coroutine started by name keeps its method in the record, which is what a stop by name can
    // go by.
    EXPECT_EQ(ScriptMethodName(CoroutineFromScript(byName)->method), std::string("YieldNull"));
}

TEST_F(Coroutines, TheScriptApiStartsAndStopsCoroutinesAndInvokes)
{
    BrevixBehaviour* behaviour = scene.Add(ScriptApiUser::StaticClass());
    auto* script = static_cast<ScriptApiUser*>(behaviour->GetScriptObject());
    script->Begin();
    ASSERT_NE(script->routine, nullptr);
    EXPECT_TRUE(script->IsInvoking(brevix::NewStringUtf8("Ping")));
    RunFrame(2);
    // The routine counts once in Begin and once more in frame 2, where the invoked method runs
    // before it.
    EXPECT_EQ(Events(), (Strings{"count 1", "frame 2", "Ping", "count 2"}));

    script->StopCoroutine(script->routine);
    EXPECT_FALSE(script->IsInvoking(brevix::NewStringUtf8("Ping")));
    RunFrame(3);
    EXPECT_EQ(EventsOfFrame(3), Strings{});
    // The rate is positive but below the limit, so it is refused with an exception and not rounded
    // up.
    EXPECT_EQ(RaisedBy([&] { script->InvokeRepeating(brevix::NewStringUtf8("Ping"), 1.0f, 0.000001f); }),
              "OrmelEngine.OrmelException: Invoke repeat rate has to be larger than 0.00001F)");
    EXPECT_EQ(RaisedBy([&] { script->StartCoroutine(static_cast<brevix::IEnumerator*>(nullptr)); }),
              "System.NullReferenceException: (null)");
    // What the handle's finalizer does.
    script->routine->ReleaseCoroutine();
}

TEST_F(Coroutines, AHandleOutlivesItsRecordsEndAndTheReleaseOfAStillListedRecordDoesNotFreeIt)
{
    BrevixBehaviour* behaviour = AddStepper();
    ScriptingObject* handle = Start(behaviour, ScriptOf(behaviour)->Forever());
    Coroutine* record = CoroutineFromScript(handle);
    // The count covers the pending step alone. The handle is not part of it: the record notes that
    // separately in referencedFromScript.
    ASSERT_EQ(record->refCount, 1) << "the pending step's reference";

    // A release from the script side while the record is listed with nothing counted.
    LogRecorder log;
    // Forces a state in which the release would see no reference left, although the behaviour
    // still lists the record. Freeing it then would leave a dangling entry in the list, so the
    // release logs the broken condition and keeps the record.
    record->refCount = 0;
    ReleaseHandle(handle);
    EXPECT_EQ(log.Texts(), "coroutine->IsInList()\n");
    EXPECT_EQ(behaviour->GetCoroutines().first, record);
    // Puts the pending step's reference back, so that stopping can drop it in the usual way. The
    // record must not be read after that.
    record->refCount = 1;
    // Stopping frees it with its last reference.
    behaviour->StopAllCoroutines();
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
}

TEST_F(Coroutines, RecordsThatHandlesStillHoldAtTheEngineEndAreLetGoOf)
{
    // A handle the collector never finalized: one whose coroutine ended, one still running.
    BrevixBehaviour* behaviour = AddStepper();
    ScriptingObject* ended = Start(behaviour, ScriptOf(behaviour)->YieldNull());
    ScriptingObject* running = Start(behaviour, ScriptOf(behaviour)->Forever());
    RunFrame(2);
    RunFrame(3);
    ASSERT_TRUE(CoroutineFromScript(ended)->finished);
    // The pointer is fetched now, because the handle forgets its record below while the record
    // itself lives on.
    Coroutine* record = CoroutineFromScript(running);
    ASSERT_EQ(behaviour->GetCoroutines().first, record);

    // The ended record is freed (the sanitizer sees a leak or a second free), the running one
    // stays its behaviour's until stopped; neither handle holds a record any more.
    ReleaseCoroutinesHeldByScript();
    EXPECT_EQ(CoroutineFromScript(ended), nullptr);
    EXPECT_EQ(CoroutineFromScript(running), nullptr);
    EXPECT_FALSE(record->referencedFromScript);
    EXPECT_EQ(behaviour->GetCoroutines().first, record);
    // With the script's hold gone, stopping drops the last thing that keeps the running record.
    behaviour->StopAllCoroutines();
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
}

TEST_F(Coroutines, TheHandlesFinalizerReleasesItsRecordOnce)
{
    BrevixBehaviour* behaviour = AddStepper();
    auto* handle = reinterpret_cast<OrmelEngine::Coroutine*>(Start(behaviour, ScriptOf(behaviour)->YieldNull()));
    ASSERT_NE(handle, nullptr);
    // Kept separately, as finalizing clears m_Ptr and the record can then no longer be reached
    // through the handle.
    Coroutine* record = CoroutineFromScript(handle);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->referencedFromScript);
    handle->Finalize();
    EXPECT_EQ(handle->m_Ptr, nullptr);
    EXPECT_FALSE(record->referencedFromScript);
    EXPECT_EQ(record->refCount, 1) << "the pending step keeps it";
    // A second finalization finds no record.
    handle->Finalize();
    EXPECT_EQ(record->refCount, 1);
    // The step runs and, with nothing left holding it, the record goes (the sanitizer sees
    // any second release).
    RunFrame(2);
    RunFrame(3);
    // Losing the handle does not stop the coroutine: its last step still runs in frame 3.
    EXPECT_EQ(EventsOfFrame(3), (Strings{"FixedUpdate", "Update", "c", "LateUpdate"}));
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());

    // Released after its coroutine ended, the handle frees the finished record.
    ScriptingObject* finished = Start(behaviour, ScriptOf(behaviour)->YieldNull());
    RunFrame(4);
    RunFrame(5);
    ASSERT_TRUE(CoroutineFromScript(finished)->finished);
    // The opposite order: the coroutine has ended first, so the handle is the last holder and its
    // finalizer frees the record.
    reinterpret_cast<OrmelEngine::Coroutine*>(finished)->Finalize();
    EXPECT_EQ(CoroutineFromScript(finished), nullptr);
}
