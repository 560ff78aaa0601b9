// The state machine of a controller layer: transitions and their conditions, exit times,
// interruption, goto requests, trigger consumption and the records the machine runs on. States
// without blend trees have duration 0, which counts as 1 for time steps, so a state's time
// advances by the delta time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Animator/corvane/StateMachine.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "tests/Runtime/Animator/corvane/ConstantTestBuilders.h"
#include "support/OperatorNewCounter.h"
#include "tests/Runtime/Animator/corvane/RuntimeTestAllocator.h"

namespace statemachinetest
{
using namespace corvane::animation;
using constanttest::Make;
using constanttest::SetPointers;

// Runs EvaluateStateMachine on small machines built in memory and checks what it leaves behind.
// Condition, Transition, State and StateWithClip make the constants, SetStates ties them into the
// machine and creates the runtime records, and Update runs one evaluation. m_Memory carries over
// from one update to the next, so tests can put it into a running transition by hand and read it
// afterwards, while m_Output gives the times and the blend factor. Conditions find their
// parameters by hashed name, through the table below.
struct Parameter
{
    const char* name;
    uint32_t type;
    // Slot in the array for the value's type, not a position in the table: Go, Count and Speed all
    // have 0. Triggers share the bool slots, which is why Flag starts at 1.
    uint32_t index;
};

// Bools 0-10 ("Go" a trigger, "Flag", "a0".."a4", "s0".."s3"), an int and a float.
const Parameter kParameters[] = {{"Go", kTriggerType, 0}, {"Flag", kBoolType, 1}, {"a0", kBoolType, 2},
                                 {"a1", kBoolType, 3},    {"a2", kBoolType, 4},   {"a3", kBoolType, 5},
                                 {"a4", kBoolType, 6},    {"s0", kBoolType, 7},   {"s1", kBoolType, 8},
                                 {"s2", kBoolType, 9},    {"s3", kBoolType, 10},  {"Count", kInt32Type, 0},
                                 {"Speed", kFloatType, 0}};
// Sizes m_Consumed and is handed to the machine as its length, so it must grow with each bool or
// trigger added to the table.
const uint32_t kBoolCount = 11;

// Parameters, state names and state paths are all matched by this hash, so a misspelt name is
// simply not found.
uint32_t Id(const char* name) { return corvane::Crc32OfName(name); }

// Keeps two kinds of memory apart: constants come from m_Constants and are not given back one by
// one, while the runtime records come from m_Runtime, where the destructor checks that each one
// returned. A test builds its states, calls SetStates once, then calls Update as often as it
// needs.
class StateMachineTest : public testing::Test
{
protected:
    StateMachineTest()
    {
        const uint32_t count = sizeof(kParameters) / sizeof(kParameters[0]);
        m_Parameters = CreateValueArrayConstant(kBoolType, count, m_Constants);
        for (uint32_t i = 0; i < count; ++i)
        {
            ValueConstant& value = m_Parameters->m_ValueArray.Get()[i];
            value.m_ID = Id(kParameters[i].name);
            value.m_Type = kParameters[i].type;
            value.m_Index = kParameters[i].index;
        }
        // Made here rather than in SetStates because StateWithClip already writes the motion set
        // count into it.
        m_Machine = Make<StateMachineConstant>(m_Constants, 8);
    }

    ~StateMachineTest() override
    {
        // A test that never calls SetStates gets here with null records. The allocator counts a
        // null passed to Deallocate as a foreign free, so such a pass-through would fail the check
        // below.
        DestroyStateMachineOutput(m_Output, m_Runtime);
        DestroyStateMachineScratch(m_Scratch, m_Runtime);
        DestroyStateMachineMemory(m_Memory, m_Runtime);
        DestroyValueArray(m_Values, m_Runtime);
        EXPECT_EQ(m_Runtime.Outstanding(), 0u) << "every record goes back to the runtime allocator";
        EXPECT_EQ(m_Runtime.ForeignFrees(), 0);
    }

    // A null parameter leaves the event ID at 0, which suits exit time conditions: they compare
    // the state's time with exitTime and need no parameter.
    ConditionConstant* Condition(uint32_t mode, const char* parameter, float threshold = 0.0f, float exitTime = 0.0f)
    {
        ConditionConstant* condition = Make<ConditionConstant>(m_Constants, 4);
        condition->m_ConditionMode = mode;
        condition->m_EventID = parameter != nullptr ? Id(parameter) : 0;
        condition->m_EventThreshold = threshold;
        condition->m_ExitTime = exitTime;
        return condition;
    }

    // The destination is an index into the list given to SetStates. The default duration of 0
    // makes the transition finish in the update that starts it.
    TransitionConstant* Transition(uint32_t destination, std::vector<ConditionConstant*> conditions,
                                   float duration = 0.0f, bool atomic = false)
    {
        TransitionConstant* transition = Make<TransitionConstant>(m_Constants, 8);
        SetPointers(transition->m_ConditionConstantArray, transition->m_ConditionConstantCount, conditions,
                    m_Constants);
        transition->m_DestinationState = destination;
        transition->m_TransitionDuration = duration;
        transition->m_Atomic = atomic;
        return transition;
    }

    // Gives the state two hashes, one of the bare name and one of the name behind "Base Layer.",
    // so a lookup can use either.
    StateConstant* State(const char* name, std::vector<TransitionConstant*> transitions)
    {
        StateConstant* state = CreateStateConstant(m_Constants, 8);
        SetPointers(state->m_TransitionConstantArray, state->m_TransitionConstantCount, transitions, m_Constants);
        state->m_NameID = Id(name);
        state->m_PathID = Id((std::string("Base Layer.") + name).c_str());
        return state;
    }

    // A state playing one clip of the given length, through a one-leaf blend tree.
    StateConstant* StateWithClip(const char* name, std::vector<TransitionConstant*> transitions, float length)
    {
        // The slot is the clip's place in m_ClipEntries, and 40 + slot is its ID. The leaf node
        // and the leaf info must carry the same ID, and the index offset leads from there to the
        // entry.
        const uint32_t slot = (uint32_t)m_ClipEntries.size();
        // Held by pointer because the entry below keeps the raw address, which has to survive the
        // growth of this vector.
        m_Clips.push_back(std::make_unique<ClipMuscleConstant>());
        m_Clips.back()->m_StopTime = length;
        m_ClipEntries.emplace_back();
        m_ClipEntries.back().m_Clip = m_Clips.back().get();
        StateConstant* state = State(name, transitions);
        BlendTreeConstant* tree = Make<BlendTreeConstant>(m_Constants, 8);
        BlendTreeNodeConstant* leaf = constanttest::MakeClipNode(m_Constants, 40 + slot);
        leaf->m_CycleOffset = 0.5f;
        SetPointers(tree->m_NodeArray, tree->m_NodeCount, std::vector<BlendTreeNodeConstant*>{leaf}, m_Constants);
        state->m_BlendTreeConstantIndexArray.Set(constanttest::MakeArray(m_Constants, std::vector<int32_t>{0}, 4));
        LeafInfoConstant* leaves = Make<LeafInfoConstant>(m_Constants, 8);
        leaves->m_IDArray.Set(constanttest::MakeArray(m_Constants, std::vector<uint32_t>{40 + slot}, 4));
        leaves->m_Count = 1;
        leaves->m_IndexOffset = slot;
        state->m_LeafInfoArray.Set(leaves);
        state->m_BlendTreeCount = 1;
        SetPointers(state->m_BlendTreeConstantArray, state->m_BlendTreeConstantCount,
                    std::vector<BlendTreeConstant*>{tree}, m_Constants);
        // Must be set before SetStates, which creates the memory, scratch and output from the
        // machine's constants.
        m_Machine->m_MotionSetCount = 1;
        return state;
    }

    // Meant for one call in a test: a second would overwrite the record pointers, and the first
    // set would show up as outstanding in the destructor. The states must be complete by then,
    // since the clip table takes the address of the entries, which adding another clip could move.
    void SetStates(std::vector<StateConstant*> states, std::vector<TransitionConstant*> anyState = {})
    {
        SetPointers(m_Machine->m_StateConstantArray, m_Machine->m_StateConstantCount, states, m_Constants);
        SetPointers(m_Machine->m_AnyStateTransitionConstantArray, m_Machine->m_AnyStateTransitionConstantCount,
                    anyState, m_Constants);
        m_Memory = CreateStateMachineMemory(*m_Machine, m_Runtime);
        m_Scratch = CreateStateMachineScratch(*m_Machine, 4, m_Runtime);
        m_Output = CreateStateMachineOutput(*m_Machine, 4, m_Runtime);
        m_Values = CreateValueArray(*m_Parameters, m_Runtime);
        m_Scratch->m_Parameters = m_Parameters;
        // The machine writes its trigger flags into the fixture's own array. Update does not clear
        // it, so a flag stays visible to later checks.
        m_Scratch->m_ConsumedTriggers = m_Consumed;
        m_Scratch->m_ConsumedTriggerCount = kBoolCount;
        m_ClipTable.m_Clips = m_ClipEntries.data();
        m_ClipTable.m_ClipCount = (uint32_t)m_ClipEntries.size();
    }

    // The name must belong to a bool or trigger in the table, as the index found goes unchecked
    // into the bool array.
    void SetBool(const char* name, bool value)
    {
        m_Values->m_BoolValues.Get()[m_Parameters->m_ValueArray.Get()[FindValueIndex(m_Parameters, Id(name))].m_Index] =
            value;
    }

    // Builds a fresh input each time, but values and goto request are the fixture's own, so what a
    // test sets stays in force for later updates. The single timing weight stands for the one
    // motion set and lives as long as the call.
    void Update(float deltaTime)
    {
        StateMachineInput input;
        input.m_DeltaTime = deltaTime;
        input.m_Values = m_Values;
        input.m_GotoStateRequest = &m_Request;
        const float timing[] = {1.0f};
        input.m_MotionSetTimingWeights = timing;
        EvaluateStateMachine(*m_Machine, input, *m_Output, *m_Memory, *m_Scratch, &m_ClipTable);
    }

    // A transition is running from the current state toward state 1, far from finishing.
    void Running(uint32_t id)
    {
        m_Memory->m_InTransition = true;
        // A state's own transitions are numbered from 0 and any-state ones from
        // kAnyStateTransitionBase. Since 0 is a real ID, m_InTransition is what tells whether one
        // is running.
        m_Memory->m_TransitionId = id;
        m_Memory->m_NextStateIndex = 1;
        m_Memory->m_TransitionDuration = 100.0f;
    }

    corvane::memory::ChainedAllocator m_Constants{1 << 14};
    // Declared apart from the constants so that Allocations and Outstanding speak of runtime
    // records alone.
    runtimetest::CountingAllocator m_Runtime;
    ValueArrayConstant* m_Parameters = nullptr;
    StateMachineConstant* m_Machine = nullptr;
    StateMachineMemory* m_Memory = nullptr;
    StateMachineScratch* m_Scratch = nullptr;
    StateMachineOutput* m_Output = nullptr;
    ValueArray* m_Values = nullptr;
    GotoStateRequest m_Request;
    std::vector<std::unique_ptr<ClipMuscleConstant>> m_Clips;
    std::vector<ClipSetEntry> m_ClipEntries;
    ClipSetTable m_ClipTable;
    uint8_t m_Consumed[kBoolCount] = {};
};

TEST_F(StateMachineTest, ATransitionWithoutConditionsNeverStarts)
{
    SetStates({State("Idle", {Transition(1, {})}), State("Run", {})});
    for (int i = 0; i < 3; ++i)
        Update(0.5f);
    EXPECT_FALSE(m_Memory->m_InTransition);
    EXPECT_EQ(m_Memory->m_CurrentStateIndex, 0u);
    // Three steps of 0.5 add up to 1.5: the time is not wrapped at 1.
    EXPECT_FLOAT_EQ(m_Output->m_CurrentState.m_Time, 1.5f);
}

TEST_F(StateMachineTest, ExitTimesFireWhereTheStateCrossesThem)
{
    SetStates({State("Idle", {}), State("Run", {})});
    struct Case
    {
        float previous, time, exitTime;
        bool fires;
        // How far the time got past the exit point, in the state's normalised time.
        float overshoot;
    };
    // Up to an exit time of 1 the fractions count. From 1.7 to 2.1 over 0.75 the state passes it
    // before the wrap, and the overshoot is 1 + 0.1 - 0.75 = 0.35. Over 0.05 it is passed after
    // the wrap: 0.1 - 0.05 = 0.05.
    const Case cases[] = {
        {1.7f, 2.1f, 0.75f, true, 0.35f}, // fractions 0.7 and 0.1: through the wrap
        {1.7f, 2.1f, 0.05f, true, 0.05f}, // wrapped, before the new fraction
        {1.7f, 2.1f, 0.5f, false, 0.0f},  // wrapped past neither side
        {0.2f, 0.6f, 0.6f, true, 0.0f},   // reaching it exactly
        {0.2f, 0.6f, 0.2f, false, 0.0f},  // starting on it is not crossing it
        {2.0f, 3.0f, 2.5f, true, 0.5f},   // beyond 1: the plain times
        {1.0f, 2.0f, 2.5f, false, 0.0f},
        {3.0f, 4.0f, 2.5f, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        // Calls the condition check directly, with the two times given by hand, so the machine
        // itself never runs in this test.
        TransitionConstant* transition = Transition(1, {Condition(5, nullptr, 0.0f, c.exitTime)});
        TransitionResult result;
        EvaluateTransitionConditions(*transition, TransitionConditionContext{m_Values, c.previous, c.time}, result,
                                     m_Parameters);
        EXPECT_EQ(result.m_Fired, c.fires) << c.previous << " to " << c.time << " over " << c.exitTime;
        if (c.fires)
        {
            EXPECT_NEAR(result.m_Overshoot, c.overshoot, 1e-5f) << c.previous << " to " << c.time;
        }
    }
}

TEST_F(StateMachineTest, AnExitTimeBeyondOneStartsOnceAndCarriesItsOvershootIntoTheNextState)
{
    // A state two seconds long, a second a state of four.
    SetStates({StateWithClip("Idle", {Transition(1, {Condition(5, nullptr, 0.0f, 2.5f)}, 10.0f)}, 2.0f),
               StateWithClip("Run", {}, 4.0f)});
    int startedIn = 0;
    // Updates allocate nothing: every record was sized when the machine was bound.
    const int64_t newsBefore = OperatorNewCount();
    const int allocationsBefore = m_Runtime.Allocations();
    for (int update = 1; update <= 5; ++update)
    {
        // Remembers whether a transition was already running, so the checks below apply to the
        // update in which it starts.
        const bool before = m_Memory->m_InTransition;
        // Two seconds are one full pass of the first state, so the updates go 0 to 1, 1 to 2 and 2
        // to 3, and the third crosses 2.5.
        Update(2.0f);
        EXPECT_EQ(OperatorNewCount(), newsBefore);
        EXPECT_EQ(m_Runtime.Allocations(), allocationsBefore);
        if (!before && m_Memory->m_InTransition)
        {
            EXPECT_EQ(startedIn, 0) << "started a second time in update " << update;
            startedIn = update;
            EXPECT_FLOAT_EQ(m_Output->m_CurrentState.m_PreviousTime, 2.0f);
            EXPECT_FLOAT_EQ(m_Output->m_CurrentState.m_Time, 3.0f);
            // 0.5 past the exit time is a second of the first state: a quarter of the next.
            EXPECT_FLOAT_EQ(m_Output->m_NextState.m_Time, 0.25f);
            EXPECT_FLOAT_EQ(m_Memory->m_TransitionTime, 0.5f / 10.0f);
        }
    }
    // The transition lasts 10, so it is still running after the fifth update, and a second start
    // would have shown.
    EXPECT_EQ(startedIn, 3);
}

TEST_F(StateMachineTest, AStatesBlendTreeFillsItsClipListAndGivesItsDuration)
{
    StateConstant* backwards = StateWithClip("Back", {}, 3.0f);
    // The sign and the size go separate ways: the sign sets the clip's reverse flag, and the size
    // 2 shortens the duration from 3 to 1.5.
    backwards->m_Speed = -2.0f;
    backwards->m_Mirror = true;
    backwards->m_CycleOffset = 0.25f;
    SetStates({backwards});
    Update(0.75f);
    const MotionSetClipList& list = m_Output->m_CurrentState.m_MotionSetClipList[0];
    ASSERT_EQ(list.m_Count, 1u);
    EXPECT_EQ(list.m_ClipIndex[0], 0);
    EXPECT_FLOAT_EQ(list.m_Weight[0], 1.0f);
    EXPECT_EQ(list.m_Reverse[0], 1) << "a negative speed plays the clip backwards";
    EXPECT_EQ(list.m_Mirror[0], 1);
    // The state's 0.25 plus the 0.5 that StateWithClip gives its leaf.
    EXPECT_FLOAT_EQ(list.m_CycleOffset[0], 0.75f);
    EXPECT_FLOAT_EQ(m_Memory->m_CurrentStateDuration, 1.5f) << "three seconds at twice the speed";
    // 0.75 seconds of a duration of 1.5. The time still runs forward although the speed is
    // negative.
    EXPECT_FLOAT_EQ(m_Output->m_CurrentState.m_Time, 0.5f);
    EXPECT_FLOAT_EQ(m_Memory->m_MotionSetAutoWeightArray.Get()[0], 1.0f);
}

TEST_F(StateMachineTest, AZeroDurationStartsAndFinishesInOneUpdate)
{
    SetStates({State("Idle", {Transition(1, {Condition(1, "Flag")})}), State("Run", {})});
    SetBool("Flag", true);
    Update(0.1f);
    // The output still shows the finished blend, while the memory has already moved on to the new
    // state.
    EXPECT_FLOAT_EQ(m_Output->m_BlendFactor, 1.0f);
    EXPECT_EQ(m_Memory->m_CurrentStateIndex, 1u);
    EXPECT_FALSE(m_Memory->m_InTransition);
    EXPECT_EQ(m_Memory->m_TransitionId, 0u);
}

TEST_F(StateMachineTest, ACandidateBackToTheCurrentStateIsSkippedUnlessItMayTransitionToItself)
{
    // Stands first in the list, so it would win if it were not skipped; both transitions wait for
    // the same bool.
    TransitionConstant* self = Transition(0, {Condition(1, "Flag")}, 1.0f);
    SetStates({State("Idle", {self, Transition(1, {Condition(1, "Flag")}, 1.0f)}), State("Run", {})});
    SetBool("Flag", true);
    Update(0.1f);
    EXPECT_TRUE(m_Memory->m_InTransition);
    EXPECT_EQ(m_Memory->m_TransitionId, 1u) << "the search goes on past the self transition";
    EXPECT_EQ(m_Memory->m_NextStateIndex, 1u);

    self->m_CanTransitionToSelf = true;
    // Ends the running transition by hand so that the next update searches from the start of the
    // list.
    m_Memory->m_InTransition = false;
    m_Memory->m_TransitionId = 0;
    Update(0.1f);
    EXPECT_EQ(m_Memory->m_TransitionId, 0u);
    EXPECT_EQ(m_Memory->m_NextStateIndex, 0u);
    // Needed beside the ID check above, because an ID of 0 also is what a machine at rest holds.
    EXPECT_TRUE(m_Memory->m_InTransition);
}

TEST_F(StateMachineTest, OnlyEarlierTransitionsInterruptARunningOne)
{
    // Any-state transitions 0-4 fired by "a0".."a4", the state's transitions 0-3 by "s0".."s3".
    const char* anyStateBools[] = {"a0", "a1", "a2", "a3", "a4"};
    const char* stateBools[] = {"s0", "s1", "s2", "s3"};
    std::vector<TransitionConstant*> anyState, own;
    // These lead to state 2, while Running pretends a transition toward state 1, so the next
    // state's index shows whether an interruption took place. With a duration of 100, a step of
    // 0.1 cannot finish one.
    for (const char* name : anyStateBools)
        anyState.push_back(Transition(2, {Condition(1, name)}, 100.0f));
    for (const char* name : stateBools)
        own.push_back(Transition(2, {Condition(1, name)}, 100.0f));
    SetStates({State("Idle", own), State("Run", {}), State("Jump", {})}, anyState);

    struct Case
    {
        // The ID of the running transition: 20003 is any-state transition 3 and 2 is the state's
        // own. In this table 0 means none is running.
        uint32_t running;
        const char* fired;
        bool interrupts;
    };
    const Case cases[] = {
        // Any-state transition 3 running: any-state 0-2 only.
        {20003, "a0", true}, {20003, "a2", true}, {20003, "a3", false}, {20003, "a4", false}, {20003, "s0", false},
        // State transition 2 running: every any-state transition and the state's 0-1.
        {2, "a0", true}, {2, "a4", true}, {2, "s0", true}, {2, "s1", true}, {2, "s2", false}, {2, "s3", false},
        // Outside a transition, anything.
        {0, "s3", true},
    };
    for (const Case& c : cases)
    {
        // Clears the bools of the case before, so that a single transition can fire.
        for (uint32_t i = 0; i < m_Values->m_BoolCount; ++i)
            m_Values->m_BoolValues.Get()[i] = false;
        SetBool(c.fired, true);
        m_Memory->m_CurrentStateIndex = 0;
        if (c.running != 0)
            Running(c.running);
        else
            m_Memory->m_InTransition = false;
        Update(0.1f);
        const bool started = m_Memory->m_InTransition && m_Memory->m_NextStateIndex == 2;
        EXPECT_EQ(started, c.interrupts) << "running " << c.running << ", fired " << c.fired;
        if (started)
        {
            // The last case starts from rest after earlier ones set this flag, so a plain start
            // has to clear it again.
            EXPECT_EQ(m_Memory->m_InInterruptedTransition, c.running != 0) << "fired " << c.fired;
        }
    }
}

TEST_F(StateMachineTest, NothingInterruptsAnAtomicOrAGotoTransition)
{
    TransitionConstant* atomic = Transition(1, {Condition(1, "s0")}, 100.0f, true);
    SetStates({State("Idle", {atomic}), State("Run", {})}, {Transition(1, {Condition(1, "Flag")}, 100.0f)});
    SetBool("Flag", true);
    // ID 0 is the atomic transition itself. The second ID belongs to no entry in either list and
    // is protected without any flag.
    for (uint32_t running : {0u, kGotoTransitionId})
    {
        Running(running);
        Update(0.1f);
        EXPECT_EQ(m_Memory->m_TransitionId, running);
        EXPECT_TRUE(m_Memory->m_InTransition);
    }
    // The counter-check: with the flag off, the any-state transition does take over, so it was
    // able to fire in the loop above as well.
    atomic->m_Atomic = false;
    Running(0);
    Update(0.1f);
    EXPECT_EQ(m_Memory->m_TransitionId, kAnyStateTransitionBase) << "the same running transition, not atomic";
}

TEST_F(StateMachineTest, ATriggerIsFlaggedForResetWhenItsTransitionFinishes)
{
    SetStates({State("Idle", {Transition(1, {Condition(1, "Go")}, 0.5f)}), State("Run", {})});
    SetBool("Go", true);
    // Starts the transition but does not advance it: the next quarter gives 0.25 / 0.5 = 0.5 and
    // the one after that 1.0, which finishes it.
    Update(0.25f);
    EXPECT_TRUE(m_Memory->m_InTransition);
    EXPECT_EQ(m_Consumed[0], 0) << "not when it starts";
    Update(0.25f);
    EXPECT_TRUE(m_Memory->m_InTransition);
    EXPECT_FLOAT_EQ(m_Output->m_BlendFactor, 0.5f);
    EXPECT_EQ(m_Consumed[0], 0);
    Update(0.25f);
    EXPECT_FALSE(m_Memory->m_InTransition);
    EXPECT_EQ(m_Memory->m_CurrentStateIndex, 1u);
    // Slot 0 is Go and slot 1 is Flag, as in the parameter table.
    EXPECT_EQ(m_Consumed[0], 1);
    EXPECT_EQ(m_Consumed[1], 0) << "only the trigger";
}

TEST_F(StateMachineTest, ConditionsReadTheirParameterByKind)
{
    SetStates({State("Idle", {})});
    m_Values->m_IntValues.Get()[0] = 3;
    m_Values->m_FloatValues.Get()[0] = 0.5f;
    SetBool("Flag", true);
    struct Case
    {
        uint32_t mode;
        const char* parameter;
        float threshold;
        bool fires;
    };
    // With Count at 3, Speed at 0.5 and Flag set, mode 1 asks for a set bool and 2 for a cleared
    // one, 3 for greater and 4 for less, 6 for equal and 7 for not equal. A bool under mode 3 is
    // false even against -1, and the modes 0 and 8 never hold.
    const Case cases[] = {
        {1, "Flag", 0, true},       {2, "Flag", 0, false},      {3, "Count", 2.5f, true},  {4, "Count", 2.5f, false},
        {3, "Count", 3.5f, false},  {4, "Count", 3.5f, true},   {3, "Speed", 0.25f, true}, {4, "Speed", 0.25f, false},
        {3, "Flag", -1.0f, false},  {6, "Count", 3.0f, true},   {7, "Count", 3.0f, false}, {7, "Count", 2.0f, true},
        {0, "Flag", 0, false},      {8, "Flag", 0, false},
        // A missing parameter makes every kind false.
        {1, "Missing", 0, false},   {2, "Missing", 0, false},   {3, "Missing", -9, false}, {4, "Missing", 9, false},
        {6, "Missing", 0, false},   {7, "Missing", 1, false},
    };
    for (const Case& c : cases)
    {
        TransitionResult result;
        EvaluateTransitionConditions(*Transition(0, {Condition(c.mode, c.parameter, c.threshold)}),
                                     TransitionConditionContext{m_Values, 0.0f, 0.1f}, result, m_Parameters);
        EXPECT_EQ(result.m_Fired, c.fires) << "mode " << c.mode << " over " << c.parameter << " at " << c.threshold;
    }
    // All conditions must hold.
    TransitionResult both;
    // Flag holds, but 3 is not greater than 5, so one failing condition is enough to stop the
    // transition.
    EvaluateTransitionConditions(*Transition(0, {Condition(1, "Flag"), Condition(3, "Count", 5.0f)}),
                                 TransitionConditionContext{m_Values, 0.0f, 0.1f}, both, m_Parameters);
    EXPECT_FALSE(both.m_Fired);
}

TEST_F(StateMachineTest, StatesAreFoundByPathOrNameAndGotoTargetsWaitForAState)
{
    StateConstant* idle = State("Idle", {});
    StateConstant* run = State("Run", {});
    // Run's name is Idle's path: the first state whose path or name matches wins.
    run->m_NameID = idle->m_PathID;
    SetStates({idle, run, State("Jump", {})}, {Transition(1, {Condition(1, "Flag")})});
    EXPECT_EQ(FindStateIndex(m_Machine, idle->m_PathID), 0);
    EXPECT_EQ(FindStateIndex(m_Machine, Id("Idle")), 0);
    // Run is still found by its own path, because only its name was changed to clash.
    EXPECT_EQ(FindStateIndex(m_Machine, run->m_PathID), 1);
    EXPECT_EQ(FindStateIndex(m_Machine, Id("Base Layer.Jump")), 2);
    EXPECT_EQ(FindStateIndex(m_Machine, Id("Nowhere")), -1);
    // A null machine counts as one without states.
    EXPECT_EQ(FindStateIndex(nullptr, Id("Idle")), -1);

    m_Request.m_StateHash = (int32_t)Id("Nowhere");
    // The request is acted on while this flag is set; filling in m_Request alone would do nothing.
    m_Memory->m_ActiveGotoState = true;
    Update(0.1f);
    EXPECT_TRUE(m_Memory->m_ActiveGotoState) << "an unknown state leaves the request pending";
    EXPECT_FALSE(m_Memory->m_InTransition);

    m_Request.m_StateHash = (int32_t)Id("Jump");
    m_Request.m_NormalizedTime = 0.25f;
    m_Request.m_TransitionDuration = 0.5f;
    // Makes the any-state transition ready to fire, so the goto has a rival in the same update.
    SetBool("Flag", true);
    Update(0.1f);
    EXPECT_FALSE(m_Memory->m_ActiveGotoState);
    EXPECT_TRUE(m_Memory->m_InTransition);
    EXPECT_EQ(m_Memory->m_TransitionId, kGotoTransitionId) << "the goto skips the transition search";
    EXPECT_EQ(m_Memory->m_NextStateIndex, 2u);
    EXPECT_FLOAT_EQ(m_Output->m_NextState.m_PreviousTime, 0.25f);
    // Starts at the requested 0.25 and already takes this update's step of 0.1.
    EXPECT_FLOAT_EQ(m_Output->m_NextState.m_Time, 0.35f);
    // The goto also advances in the update that starts it: 0.1 of 0.5 is 0.2.
    EXPECT_FLOAT_EQ(m_Memory->m_TransitionTime, 0.1f / 0.5f);
}

TEST_F(StateMachineTest, AZeroSpeedStandsTheStateStill)
{
    StateConstant* still = State("Still", {});
    still->m_Speed = 0.0f;
    SetStates({still});
    // A start other than 0 tells a state that stands still from one that was reset.
    m_Memory->m_CurrentStatePreviousTime = 0.4f;
    for (int i = 0; i < 3; ++i)
        Update(0.5f);
    EXPECT_FLOAT_EQ(m_Output->m_CurrentState.m_Time, 0.4f);
    EXPECT_FLOAT_EQ(m_Output->m_CurrentState.m_PreviousTime, 0.4f);
    // Dividing by the zero speed gives an infinite duration, and a step of 0.5 over infinity is 0,
    // so the time stays at 0.4.
    EXPECT_TRUE(std::isinf(m_Memory->m_CurrentStateDuration));
}

TEST_F(StateMachineTest, ARunningTransitionTakesNoOvershootFromACandidateThatDidNotStart)
{
    // Transition 0 passes its exit time and then fails its bool; transition 1 is running.
    TransitionConstant* failing = Transition(1, {Condition(5, nullptr, 0.0f, 0.5f), Condition(1, "Flag")});
    SetStates({State("Idle", {failing, Transition(1, {Condition(1, "s1")}, 1.0f)}), State("Run", {})});
    m_Memory->m_CurrentStatePreviousTime = 0.4f;
    // Transition 1 is running, so the earlier transition 0 is still tried as an interruption. The
    // state goes from 0.4 to 0.6 and passes 0.5 by 0.1 before the unset Flag turns it down.
    Running(1);
    // Replaces the 100 set by Running, so the step shows up as 0.2 and a stray overshoot would
    // make it 0.3.
    m_Memory->m_TransitionDuration = 1.0f;
    Update(0.2f);
    EXPECT_EQ(m_Memory->m_TransitionId, 1u);
    EXPECT_FLOAT_EQ(m_Memory->m_TransitionTime, 0.2f) << "the step alone, not the step and the overshoot 0.1";
}

TEST_F(StateMachineTest, StateConstantsStartFromTheReadersDefaultsAndOldPathIdsAreRenamed)
{
    StateConstant* state = CreateStateConstant(m_Constants, 8);
    EXPECT_EQ(state->m_TransitionConstantCount, 0u);
    EXPECT_EQ(state->m_BlendTreeCount, 0u);
    EXPECT_EQ(state->m_BlendTreeConstantCount, 0u);
    EXPECT_EQ(state->m_PathID, 0u);
    // Speed and foot IK do not start from zero, so a state made without the creating function
    // could behave differently from one read with these fields absent.
    EXPECT_FLOAT_EQ(state->m_Speed, 1.0f);
    EXPECT_TRUE(state->m_IKOnFeet);
    EXPECT_FALSE(state->m_Loop);
    EXPECT_FALSE(state->m_Mirror);

    // Has to come before the lookup, which finds what was registered; the former name m_ID then
    // leads to m_PathID.
    RegisterStateConstantRenames();
    const FormerFieldNames* former = FindFormerFieldNames("StateConstant", "m_PathID");
    ASSERT_NE(former, nullptr);
    EXPECT_EQ(former->count("m_ID"), 1u);
}
} // namespace statemachinetest
