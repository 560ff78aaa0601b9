// An animator's controller evaluation on hand-built constants: layers sampling their states'
// clips into the result, defaults for what no layer writes, additive and loop-blended clips,
// interrupted transitions, layer weights and synchronised layers, triggers, the clip infos,
// the feet pivot, and the output steps after it (retarget, IK, skeleton poses from values,
// the root-motion bone). Clips are dense tables sampled at one-second frames, so a clip's
// value at a normalized time is a straight line between its frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "Runtime/Animator/corvane/AvatarOutputSteps.h"
#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/ClipMuscle.h"
#include "Runtime/Animator/corvane/ControllerEvaluation.h"
#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Animator/corvane/HumanIK.h"
#include "Runtime/Animator/corvane/HumanPoseOps.h"
#include "Runtime/Animator/corvane/MotionOutputOps.h"
#include "support/HumanoidRig.h"
#include "support/OperatorNewCounter.h"
#include "tests/Runtime/Animator/corvane/ConstantTestBuilders.h"
#include "tests/Runtime/Animator/corvane/RuntimeTestAllocator.h"

namespace controllerevaluationtest
{
using namespace corvane;
using namespace corvane::animation;
using constanttest::Make;
using constanttest::MakeArray;
using constanttest::SetPointers;

uint32_t Id(const char* name) { return Crc32OfName(name); }

// The animated values: floats v0-v3 (v3 drives the "Blend" parameter) and one position.
const uint32_t kFloats = 4;
// The defaults differ from one another, so a default that lands at the wrong index is seen.
const float kDefaults[kFloats] = {10, 11, 12, 13};
const float4 kDefaultPosition{7, 8, 9, 0};

// A clip's curves: per float value and for the position the first curve, -1 none.
struct ClipSpec
{
    // Every frame needs as many entries as the first: AddClip takes the curve count from frame 0
    // and lays the frames end to end.
    std::vector<std::vector<float>> frames; // frames[f][curve], one second apart
    // Entry i is the curve that feeds float value i. The position names its first curve and takes
    // three in a row, so positionCurve 1 reads curves 1, 2 and 3.
    std::vector<int16_t> floatCurves = {-1, -1, -1, -1};
    int16_t positionCurve = -1;
    bool loopBlend = false;
    bool noMuscleConstant = false;
    std::vector<std::pair<uint32_t, int32_t>> muscleSlots; // slot, curve
};

// The fields in order are the machine's index, the motion set played from it, the blending mode,
// the stored weight and whether a synchronised layer affects timing. The tests use mode 0 for a
// layer that overrides and 1 for one that adds.
struct LayerSpec
{
    uint32_t machine = 0;
    uint32_t motionSet = 0;
    int32_t mode = 0;
    float weight = 1.0f;
    bool syncedTiming = false;
};

// One animator's records over shared constants, as binding makes them.
struct AnimatorUnderTest
{
    AvatarFrameInput* input = nullptr;
    AvatarMemory* memory = nullptr;
    AvatarScratch* scratch = nullptr;
    AvatarResult* result = nullptr;
    // The same record that memory points to. It is kept here too because Release frees it through
    // this pointer, apart from memory.
    ControllerMemory* controllerMemory = nullptr;
    ClipMemorySet* clipMemories = nullptr;
};

// Builds a controller by hand and steps it. The calls have an order: AddClip, then State and
// Machine, then Controller, then HumanoidAvatar if wanted, then Bind, and only then Step.
// Constants live in m_Constants and are not freed one by one; what binding makes comes from
// m_Runtime, which counts, so the destructor can check that everything was returned.
class ControllerEvaluationTest : public testing::Test
{
protected:
    ControllerEvaluationTest()
    {
        // The entries are created as bools and then retyped one by one. This must be done before
        // Controller, which sizes the default parameter values from them.
        m_Parameters = CreateValueArrayConstant(kBoolType, 3, m_Constants);
        const char* names[] = {"Go", "Keep", "Blend"};
        const uint32_t types[] = {kTriggerType, kTriggerType, kFloatType};
        // Places within each type's storage: the triggers Go and Keep are bools 0 and 1, and Blend
        // is float 0. The tests write to these places directly, as in Bools()[0] for Go.
        const uint32_t indices[] = {0, 1, 0};
        for (uint32_t i = 0; i < 3; ++i)
        {
            ValueConstant& value = m_Parameters->m_ValueArray.Get()[i];
            value.m_ID = Id(names[i]);
            value.m_Type = types[i];
            value.m_Index = indices[i];
        }
    }

    // The animators go first, as their records were made from the table and the avatar. The value
    // layout, the layer masks and the clips' index arrays have no call of their own here: they
    // hang from the table, so the check for zero outstanding records covers their release with it.
    ~ControllerEvaluationTest() override
    {
        for (AnimatorUnderTest& animator : m_Animators)
            Release(animator);
        DestroyClipSetTable(m_Table, m_Runtime);
        DestroyValueArray(m_Defaults, m_Runtime);
        DestroyAvatarConstant(m_Avatar, m_Runtime);
        EXPECT_EQ(m_Runtime.Outstanding(), 0u) << "every record goes back to the runtime allocator";
        EXPECT_EQ(m_Runtime.ForeignFrees(), 0);
    }

    // Turns a ClipSpec into a dense clip and returns its slot, the number State takes and the
    // clip's place in the clip table. The samples are laid out frame after frame, so curve c of
    // frame f is at f * curves + c. A spec without frames gives a clip with no curves.
    uint32_t AddClip(const ClipSpec& spec)
    {
        m_ClipSpecs.push_back(spec);
        m_Muscles.push_back(std::make_unique<ClipMuscleConstant>());
        ClipMuscleConstant& clip = *m_Muscles.back();
        const uint32_t curves = spec.frames.empty() ? 0 : (uint32_t)spec.frames[0].size();
        std::vector<float> samples;
        for (const std::vector<float>& frame : spec.frames)
            samples.insert(samples.end(), frame.begin(), frame.end());
        Clip* data = Make<Clip>(m_Constants);
        data->m_DenseClip.m_FrameCount = (int32_t)spec.frames.size();
        data->m_DenseClip.m_CurveCount = curves;
        data->m_DenseClip.m_SampleRate = 1.0f;
        data->m_DenseClip.m_SampleArraySize = (uint32_t)samples.size();
        if (!samples.empty())
            data->m_DenseClip.m_SampleArray.Set(MakeArray(m_Constants, samples, 16));
        clip.m_Clip.Set(data);
        // At one frame a second the clip ends at the last frame: two frames make 1 second, three
        // make 2. A clip of one frame or none still gets 1, so its length is never zero.
        clip.m_StopTime = spec.frames.size() > 1 ? (float)(spec.frames.size() - 1) : 1.0f;
        clip.m_LoopTime = spec.loopBlend;
        clip.m_LoopBlend = spec.loopBlend;
        // First and last value of each curve. Loop blending needs them to spread the difference
        // over the clip, as the loop-blend test shows with 1 and 3.
        std::vector<ValueDelta> deltas;
        for (uint32_t c = 0; c < curves; ++c)
            deltas.push_back(ValueDelta{spec.frames.front()[c], spec.frames.back()[c]});
        if (!deltas.empty())
        {
            clip.m_ValueArrayDelta.Set(MakeArray(m_Constants, deltas, 8));
            clip.m_ValueArrayDeltaCount = curves;
        }
        for (const auto& slot : spec.muscleSlots)
            clip.m_IndexArray[slot.first] = slot.second;
        return (uint32_t)m_ClipSpecs.size() - 1;
    }

    // A state playing one clip, or a 1D blend of clips (consecutive slots) on "Blend".
    StateConstant* State(const char* name, std::vector<uint32_t> clips, std::vector<TransitionConstant*> transitions = {},
                         uint32_t motionSets = 1)
    {
        // Both the name and the path identifier are the hash of the name, so a goto request
        // carrying Id(name) finds the state. The state loops, although the clips in it loop only
        // when their spec asks for loop blending.
        StateConstant* state = CreateStateConstant(m_Constants, 8);
        SetPointers(state->m_TransitionConstantArray, state->m_TransitionConstantCount, transitions, m_Constants);
        state->m_NameID = Id(name);
        state->m_PathID = Id(name);
        state->m_Loop = true;
        // Without clips the state keeps no blend tree, but its name and transitions are already
        // set.
        if (clips.empty())
            return state;
        BlendTreeConstant* tree = Make<BlendTreeConstant>(m_Constants, 8);
        std::vector<BlendTreeNodeConstant*> nodes;
        std::vector<uint32_t> ids;
        for (uint32_t clip : clips)
        {
            // The leaf identifiers start at 500 and the clip indices given in Bind at 100, so
            // neither can be mistaken for a slot number when a clip info is read.
            BlendTreeNodeConstant* leaf = constanttest::MakeClipNode(m_Constants, 500 + clip);
            ids.push_back(500 + clip);
            nodes.push_back(leaf);
        }
        // Several clips need a blend node in front of them. It is inserted at index 0 after the
        // leaves are listed, which is why child i is node i + 1. Clip i has threshold i, so with
        // three clips a Blend of 1.5 gives clips 1 and 2 half each.
        if (clips.size() > 1)
        {
            BlendTreeNodeConstant* root = CreateBlendTreeNodeConstant(m_Constants, 8);
            root->m_BlendType = 0;
            root->m_BlendEventID = Id("Blend");
            std::vector<uint32_t> children;
            std::vector<float> thresholds;
            for (uint32_t i = 0; i < clips.size(); ++i)
            {
                children.push_back(i + 1);
                thresholds.push_back((float)i);
            }
            root->m_ChildCount = (uint32_t)children.size();
            root->m_ChildIndices.Set(MakeArray(m_Constants, children, 4));
            Blend1dDataConstant* data = Make<Blend1dDataConstant>(m_Constants, 8);
            data->m_ChildCount = (uint32_t)thresholds.size();
            data->m_ChildThresholdArray.Set(MakeArray(m_Constants, thresholds, 4));
            root->m_Blend1dData.Set(data);
            nodes.insert(nodes.begin(), root);
        }
        SetPointers(tree->m_NodeArray, tree->m_NodeCount, nodes, m_Constants);
        // Each motion set uses tree 0, so synchronised layers share the one tree built here.
        std::vector<int32_t> treeIndex(motionSets, 0);
        state->m_BlendTreeConstantIndexArray.Set(MakeArray(m_Constants, treeIndex, 4));
        LeafInfoConstant* leaves = static_cast<LeafInfoConstant*>(
            m_Constants.Allocate(sizeof(LeafInfoConstant) * motionSets, 8));
        for (uint32_t m = 0; m < motionSets; ++m)
        {
            new (leaves + m) LeafInfoConstant();
            leaves[m].m_IDArray.Set(MakeArray(m_Constants, ids, 4));
            leaves[m].m_Count = (uint32_t)ids.size();
            // Leaf i stands for slot clips[0] + i, and that is why the clips must be consecutive
            // and ascending: {2, 3} has offset 2 and reaches slots 2 and 3, while {0, 2} would
            // play slot 1 as its second leaf.
            leaves[m].m_IndexOffset = clips[0];
        }
        state->m_LeafInfoArray.Set(leaves);
        state->m_BlendTreeCount = motionSets;
        SetPointers(state->m_BlendTreeConstantArray, state->m_BlendTreeConstantCount,
                    std::vector<BlendTreeConstant*>{tree}, m_Constants);
        return state;
    }

    // A transition with one condition that holds when the trigger is true. It is not atomic, and
    // PlannedLayers interrupts one built here. The destination is an index into the machine's
    // state list.
    TransitionConstant* OnTrigger(uint32_t destination, const char* trigger, float duration)
    {
        ConditionConstant* condition = Make<ConditionConstant>(m_Constants, 4);
        condition->m_ConditionMode = 1; // if true
        condition->m_EventID = Id(trigger);
        TransitionConstant* transition = Make<TransitionConstant>(m_Constants, 8);
        SetPointers(transition->m_ConditionConstantArray, transition->m_ConditionConstantCount,
                    std::vector<ConditionConstant*>{condition}, m_Constants);
        transition->m_DestinationState = destination;
        transition->m_TransitionDuration = duration;
        transition->m_Atomic = false;
        transition->m_ID = 1;
        return transition;
    }

    // motionSets must be the number its states were built with, since each state holds one tree
    // index and one leaf record per motion set.
    StateMachineConstant* Machine(std::vector<StateConstant*> states, uint32_t motionSets = 1)
    {
        StateMachineConstant* machine = Make<StateMachineConstant>(m_Constants, 8);
        SetPointers(machine->m_StateConstantArray, machine->m_StateConstantCount, states, m_Constants);
        machine->m_MotionSetCount = motionSets;
        return machine;
    }

    // Sets each layer from its spec and gives all of them the full body mask. The machines are
    // linked in the order of the list, which is what LayerSpec::machine counts in.
    void Controller(std::vector<LayerSpec> layers, std::vector<StateMachineConstant*> machines)
    {
        m_Controller = CreateControllerConstant((uint32_t)layers.size(), m_Constants);
        for (size_t l = 0; l < layers.size(); ++l)
        {
            LayerConstant& layer = *m_Controller->m_LayerArray.Get()[l];
            layer.m_StateMachineIndex = layers[l].machine;
            layer.m_StateMachineMotionSetIndex = layers[l].motionSet;
            layer.m_LayerBlendingMode = layers[l].mode;
            layer.m_DefaultWeight = layers[l].weight;
            layer.m_SyncedLayerAffectsTiming = layers[l].syncedTiming;
            layer.m_BodyMask = human::FullHumanPoseMask();
        }
        SetPointers(m_Controller->m_StateMachineArray, m_Controller->m_StateMachineCount, machines, m_Constants);
        m_Controller->m_Values.Set(m_Parameters);
        m_Controller->m_DefaultValues.Set(CreateValueArray(*m_Parameters, m_Constants));
    }

    void GenericAvatar(int32_t rootMotionBone)
    {
        skeleton::Skeleton* avatarSkeleton = constanttest::MakeSkeleton(m_Constants, {-1, 0, 1}, {0, 11, 22}, 0);
        skeleton::Skeleton* rootMotion = constanttest::MakeSkeleton(m_Constants, {-1, 0, 1}, {0, 11, 22}, 0);
        m_Avatar = CreateAvatarConstant(avatarSkeleton, nullptr, nullptr, nullptr, rootMotion, rootMotionBone, xform(),
                                        m_Runtime);
    }

    // Must come before Bind, which makes an empty avatar when none is set. Tests that look at
    // muscles, poses or feet need this one.
    void HumanoidAvatar()
    {
        m_Avatar = CreateAvatarConstant(m_Rig.skeleton, m_Rig.rest, m_Rig.rest, m_Rig.human, nullptr, -1, xform(),
                                        m_Runtime);
    }

    // The clip table, the bindings and the first animator.
    void Bind(uint32_t animators = 1)
    {
        // An avatar without skeletons is enough for controllers that animate plain values, and the
        // calls below need a record to refer to.
        if (m_Avatar == nullptr)
            m_Avatar = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), m_Runtime);
        m_Table = CreateClipSetTable(*m_Controller, (uint32_t)m_ClipSpecs.size(), m_Runtime);
        // The layout is made as floats alone, four or five, and the last is retyped when there is
        // a position. Its index is then set to 0 because positions are counted in their own
        // storage, not after the four floats.
        ValueArrayConstant* layout = CreateValueArrayConstant(kFloatType, kFloats + (m_FloatsOnly ? 0 : 1), m_Runtime);
        for (uint32_t i = 0; i < kFloats; ++i)
            layout->m_ValueArray.Get()[i].m_ID = 900 + i;
        if (!m_FloatsOnly)
        {
            layout->m_ValueArray.Get()[kFloats].m_Type = kPositionType;
            layout->m_ValueArray.Get()[kFloats].m_Index = 0;
        }
        m_Table->m_ValueLayout = layout;
        // Parameter 2, Blend, is driven by animated value 3. After a step the parameter holds what
        // v3 came to, so a test that wants to set Blend itself must either put -1 here or write
        // the parameter before every step.
        m_Table->m_ParameterMap[2] = 3;
        for (uint32_t l = 0; l < m_Table->m_LayerCount; ++l)
        {
            // Each layer may write every value until a test clears an entry of its mask, which has
            // to happen after Bind.
            m_Table->m_LayerMasks[l] = CreateValueArrayMask(*layout, m_Runtime);
            SetValueArrayMask(*m_Table->m_LayerMasks[l], true);
        }
        for (uint32_t c = 0; c < m_ClipSpecs.size(); ++c)
        {
            ClipSetEntry& entry = m_Table->m_Clips[c];
            // A null clip stands for a slot whose muscle constant is missing. Otherwise the table
            // borrows the record, which m_Muscles owns.
            entry.m_Clip = m_ClipSpecs[c].noMuscleConstant ? nullptr : m_Muscles[c].get();
            entry.m_ClipIndex = 100 + (int32_t)c;
            // One curve index per float, allocated from m_Runtime because it is freed together
            // with the table.
            entry.m_FloatIndex = static_cast<int16_t*>(m_Runtime.Allocate(sizeof(int16_t) * kFloats, 2));
            for (uint32_t i = 0; i < kFloats; ++i)
                entry.m_FloatIndex[i] = m_ClipSpecs[c].floatCurves[i];
            if (m_FloatsOnly)
                continue;
            entry.m_PositionIndex = static_cast<int16_t*>(m_Runtime.Allocate(sizeof(int16_t), 2));
            entry.m_PositionIndex[0] = m_ClipSpecs[c].positionCurve;
        }
        m_Defaults = CreateValueArray(*layout, m_Runtime);
        for (uint32_t i = 0; i < kFloats; ++i)
            m_Defaults->m_FloatValues.Get()[i] = kDefaults[i];
        if (!m_FloatsOnly)
            m_Defaults->m_PositionValues.Get()[0] = kDefaultPosition;
        // One byte for each layer, all set. m_Bindings keeps a pointer into this vector, so it
        // must not be resized after Bind.
        m_RootMotionLayers.assign(m_Controller->m_LayerCount, 1);
        m_Bindings.m_ValueConstant = layout;
        m_Bindings.m_DefaultValues = m_Defaults;
        m_Bindings.m_RootMotionLayerMask = m_RootMotionLayers.data();
        m_Bindings.m_Avatar = m_Avatar;
        m_Bindings.m_Controller = m_Controller;
        m_Bindings.m_ClipSet = m_Table;
        for (uint32_t a = 0; a < animators; ++a)
            m_Animators.push_back(MakeAnimator());
    }

    // Makes everything that belongs to one animator; the controller, table, avatar and layout are
    // only read for their sizes. That split is what lets several animators run over the same
    // constants, each on its own thread.
    AnimatorUnderTest MakeAnimator()
    {
        AnimatorUnderTest a;
        const ValueArrayConstant& layout = *m_Table->m_ValueLayout;
        a.input = CreateAvatarFrameInput(m_Runtime);
        a.input->m_GotoStateRequests = CreateGotoStateRequests(m_Controller->m_LayerCount, m_Runtime);
        a.memory = CreateAvatarMemory(m_Runtime);
        a.controllerMemory = CreateControllerMemory(*m_Controller, *m_Avatar, layout, m_Runtime);
        a.memory->m_ControllerMemory.Set(a.controllerMemory);
        a.scratch = CreateAvatarScratch(*m_Avatar, m_Runtime);
        a.scratch->m_ControllerScratch = CreateControllerScratch(*m_Controller, *m_Avatar, *m_Table, layout, m_Runtime);
        a.result = CreateAvatarResult(*m_Avatar, false, m_Runtime);
        a.result->m_Values = CreateValueArray(layout, m_Runtime);
        a.clipMemories = CreateClipMemorySet(*m_Table, false, m_Runtime);
        return a;
    }

    // The controller scratch is reached through the avatar scratch, so it has to be destroyed
    // first. The goto requests and the result's values have no call here; they hang from the input
    // and the result.
    void Release(AnimatorUnderTest& a)
    {
        DestroyClipMemorySet(a.clipMemories, m_Runtime);
        DestroyControllerScratch(a.scratch->m_ControllerScratch, m_Runtime);
        DestroyAvatarScratch(a.scratch, m_Runtime);
        DestroyAvatarResult(a.result, m_Runtime);
        DestroyControllerMemory(a.controllerMemory, m_Runtime);
        DestroyRuntimeRecord(a.memory, m_Runtime);
        DestroyAvatarFrameInput(a.input, m_Runtime);
    }

    // One update: the state machines advance first, since the layers read the states, times and
    // blend factor they put out. m_FirstEval is cleared only at the end, so that the first step
    // sees it as set in both calls.
    void Step(float dt, AnimatorUnderTest& a)
    {
        a.input->m_DeltaTime = dt;
        EvaluateStateMachines(*a.input, *a.memory, *a.scratch, m_Controller, m_Table);
        EvaluateLayers(m_Bindings, *a.input, *a.result, *a.memory, *a.scratch, *a.clipMemories);
        a.memory->m_FirstEval = false;
    }
    void Step(float dt) { Step(dt, m_Animators[0]); }

    AnimatorUnderTest& A() { return m_Animators[0]; }
    ControllerScratch& CS() { return *A().scratch->m_ControllerScratch; }
    float Value(uint32_t i) { return A().result->m_Values->m_FloatValues.Get()[i]; }
    float4 Position() { return A().result->m_Values->m_PositionValues.Get()[0]; }
    bool* Bools() { return A().controllerMemory->m_Values->m_BoolValues.Get(); }
    StateMachineMemory& MachineMemory(uint32_t m) { return *A().controllerMemory->m_StateMachineMemory.Get()[m]; }
    // Writes a recognisable value over floats and position, so that what an evaluation leaves
    // untouched can be told from what it writes. It needs a layout with a position and so does not
    // suit m_FloatsOnly.
    void Fill(ValueArray& values, float value)
    {
        for (uint32_t i = 0; i < values.m_FloatCount; ++i)
            values.m_FloatValues.Get()[i] = value;
        values.m_PositionValues.Get()[0] = float4{value, value, value, 0};
    }

    // Animated values of floats alone (no position), as most generic animators have.
    bool m_FloatsOnly = false;
    memory::ChainedAllocator m_Constants{1 << 16};
    runtimetest::CountingAllocator m_Runtime;
    humanoidrig::Rig m_Rig;
    ValueArrayConstant* m_Parameters = nullptr;
    ControllerConstant* m_Controller = nullptr;
    AvatarConstant* m_Avatar = nullptr;
    ClipSetTable* m_Table = nullptr;
    ValueArray* m_Defaults = nullptr;
    std::vector<uint8_t> m_RootMotionLayers;
    ControllerBindings m_Bindings;
    std::vector<ClipSpec> m_ClipSpecs;
    // Each clip is allocated on its own so that its address stays put while the vector grows. Its
    // relative pointers are set in AddClip and the table keeps its address, and both would break
    // if the record moved.
    std::vector<std::unique_ptr<ClipMuscleConstant>> m_Muscles;
    std::vector<AnimatorUnderTest> m_Animators;
};

// v0 from 1 to 3 over the clip, the position from (1, 2, 3) to (3, 2, 1), v3 from 0 to 1.
ClipSpec RampClip()
{
    // Curve 0 feeds v0, curves 1 to 3 the position and curve 4 feeds v3. At 0.25 seconds this
    // gives v0 = 1 + 0.25 * 2 = 1.5, position x 1.5 and z 2.5, and v3 = 0.25.
    ClipSpec spec;
    spec.frames = {{1, 1, 2, 3, 0}, {3, 3, 2, 1, 1}};
    spec.floatCurves = {0, -1, -1, 4};
    spec.positionCurve = 1;
    return spec;
}

// Two equal frames make a clip of 1 second with the same value at any time, so a blended result
// depends on the weights alone. curveOf is the float value that receives the single curve.
ClipSpec ConstantClip(float value, int16_t curveOf = 0)
{
    ClipSpec spec;
    spec.frames = {{value}, {value}};
    spec.floatCurves = {-1, -1, -1, -1};
    spec.floatCurves[(size_t)curveOf] = 0;
    return spec;
}

TEST_F(ControllerEvaluationTest, OneFullWeightClipSamplesStraightIntoTheResultAndTheRestTakeTheDefaults)
{
    const uint32_t ramp = AddClip(RampClip());
    Controller({{0, 0, 0, 0.2f}}, {Machine({State("Ramp", {ramp})})});
    Bind();
    // Stale numbers in the result show that each value is written during the step, by the clip or
    // from the defaults.
    Fill(*A().result->m_Values, -5.0f);
    // Layer 0 weighs 1 although its stored weight is 0.2.
    Step(0.0f);
    Step(0.25f);
    EXPECT_NEAR(Value(0), 1.5f, 1e-5f);
    EXPECT_NEAR(Position().x, 1.5f, 1e-5f);
    EXPECT_NEAR(Position().z, 2.5f, 1e-5f);
    EXPECT_EQ(Value(1), kDefaults[1]) << "values the clip does not animate take the defaults";
    EXPECT_EQ(Value(2), kDefaults[2]);
    EXPECT_NEAR(A().controllerMemory->m_Values->m_FloatValues.Get()[0], 0.25f, 1e-5f)
        << "the parameter v3 drives reads it back";

    // The layer's own buffer is never written: the clip went into the result in place.
    Fill(*CS().m_LayerValues, -7.0f);
    // Calling the layer directly exposes what the whole step hides: one clip is counted, and
    // skipped reports that the layer's buffer was passed over. The -7 still in that buffer
    // confirms it.
    bool skipped = false;
    EXPECT_EQ(EvaluateLayer(m_Bindings, *A().input, 0, *A().memory, *A().scratch, A().result->m_Values,
                            *A().clipMemories, skipped),
              1u);
    EXPECT_TRUE(skipped);
    EXPECT_EQ(CS().m_LayerValues->m_FloatValues.Get()[0], -7.0f);
}

TEST_F(ControllerEvaluationTest, ClipsWithoutMuscleConstantsGiveNoClipsAndLayerZeroClearsMotionAndPoses)
{
    ClipSpec missing = RampClip();
    missing.noMuscleConstant = true;
    const uint32_t clip = AddClip(missing);
    Controller({{}}, {Machine({State("Missing", {clip})})});
    HumanoidAvatar();
    Bind();
    AvatarResult& result = *A().result;
    // Motion and poses are filled with leftovers from an imagined earlier frame. With no clip to
    // write them, layer 0 has to clear them, or the old root motion would be applied again.
    result.m_MotionOutput->m_DX.t = float4{1, 2, 3, 0};
    result.m_MotionOutput->m_GravityWeight = 0.5f;
    result.m_HumanPose->m_DoFArray[4] = 0.7f;
    result.m_MassCenterHumanPose->m_RootX.t = float4{0, 4, 0, 0};
    Fill(*result.m_Values, -5.0f);
    Step(0.1f);
    EXPECT_EQ(CS().m_ClipInfoCount, 0u);
    EXPECT_EQ(result.m_MotionOutput->m_DX.t.x, 0.0f);
    EXPECT_EQ(result.m_MotionOutput->m_GravityWeight, 0.0f);
    EXPECT_EQ(result.m_HumanPose->m_DoFArray[4], 0.0f);
    EXPECT_EQ(result.m_MassCenterHumanPose->m_RootX.t.y, 0.0f);
    for (uint32_t i = 0; i < kFloats; ++i)
        EXPECT_EQ(Value(i), kDefaults[i]);
}

TEST_F(ControllerEvaluationTest, AnAdditiveLayerAddsTheChangeSinceItsClipsFirstFrame)
{
    ClipSpec base = ConstantClip(4.0f, 0);
    // The change over the clip's second is 2 for v0 and 4 for v1. Halfway, v0 is 4 + 1 = 5 and v1
    // is its default 11 + 2 = 13. The absolute values 20 and 30 must not appear in the result.
    ClipSpec change;
    change.frames = {{20, 30}, {22, 34}};
    change.floatCurves = {0, 1, -1, -1};
    const uint32_t a = AddClip(base);
    const uint32_t b = AddClip(change);
    Controller({{0, 0, 0, 1.0f}, {1, 0, 1, 1.0f}}, {Machine({State("Base", {a})}), Machine({State("Add", {b})})});
    Bind();
    Step(0.0f);
    EXPECT_FLOAT_EQ(Value(0), 4.0f) << "nothing added at the first frame";
    EXPECT_FLOAT_EQ(Value(1), kDefaults[1]) << "added onto the default where no layer below wrote";
    Step(0.5f);
    EXPECT_NEAR(Value(0), 5.0f, 1e-5f);
    EXPECT_NEAR(Value(1), kDefaults[1] + 2.0f, 1e-5f);
}

TEST_F(ControllerEvaluationTest, ALoopBlendedClipEndsWithTheValuesItStartedWith)
{
    // The first curve ends 2 above its start, so at time t the blend takes 2t away: at 0.5 the
    // sample 2 becomes 1, and at 0.99 the sample 2.98 becomes 1. The second curve starts and ends
    // at 5 and needs no correction.
    ClipSpec loop;
    loop.frames = {{1, 5}, {3, 5}};
    loop.floatCurves = {0, 1, -1, -1};
    loop.loopBlend = true;
    const uint32_t clip = AddClip(loop);
    Controller({{}}, {Machine({State("Loop", {clip})})});
    Bind();
    Step(0.0f);
    EXPECT_FLOAT_EQ(Value(0), 1.0f);
    Step(0.5f);
    EXPECT_NEAR(Value(0), 1.0f, 1e-5f) << "2 + 0.5 (1 - 3)";
    // Ends at 0.99, just short of the clip's end, so the corrected last stretch is checked and not
    // a wrapped start.
    Step(0.49f);
    EXPECT_NEAR(Value(0), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Value(1), 5.0f);
}

TEST_F(ControllerEvaluationTest, TransitionsReportTheirClipsAndConsumeOnlyTheTriggerTheyUse)
{
    const uint32_t a = AddClip(ConstantClip(2.0f));
    const uint32_t b = AddClip(ConstantClip(6.0f));
    Controller({{}}, {Machine({State("A", {a}, {OnTrigger(1, "Go", 1.0f)}), State("B", {b})})});
    Bind();
    Step(0.0f);
    // Both triggers are raised but only Go has a transition. Keep must survive, which shows that a
    // transition resets its own trigger and not every raised one.
    Bools()[0] = true;
    Bools()[1] = true;
    Step(0.5f);
    ASSERT_TRUE(MachineMemory(0).m_InTransition);
    Step(0.25f);
    // The factor is read from the machine's output instead of being worked out here, so the checks
    // hold for whatever part of the transition the step reached. With a factor of 0.25, for
    // example, v0 would be 2 * 0.75 + 6 * 0.25 = 3.
    const float f = CS().m_StateMachineOutput[0]->m_BlendFactor;
    ASSERT_GT(f, 0.0f);
    ASSERT_EQ(CS().m_ClipInfoCount, 2u);
    const ClipInfoEntry& current = CS().m_ClipInfos[0];
    const ClipInfoEntry& next = CS().m_ClipInfos[1];
    EXPECT_EQ(current.m_ClipIndex, 100);
    EXPECT_EQ(next.m_ClipIndex, 101);
    EXPECT_EQ(current.m_LayerIndex, 0u);
    EXPECT_NEAR(current.m_Weight, 1.0f - f, 1e-6f);
    EXPECT_NEAR(next.m_Weight, f, 1e-6f);
    const StateOutput& nextState = CS().m_StateMachineOutput[0]->m_NextState;
    // The clips do not loop: their time is the state's, held within the clip.
    EXPECT_NEAR(next.m_Time, std::fmin(std::fmax(nextState.m_Time, 0.0f), 1.0f), 1e-6f);
    EXPECT_NEAR(next.m_PreviousTime, std::fmin(std::fmax(nextState.m_PreviousTime, 0.0f), 1.0f), 1e-6f);
    EXPECT_GT(next.m_Time, next.m_PreviousTime);
    EXPECT_FALSE(next.m_Reverse);
    EXPECT_NEAR(Value(0), 2.0f * (1.0f - f) + 6.0f * f, 1e-5f);

    // The transition that used Go finishes and resets it; nothing used Keep.
    for (int i = 0; i < 8 && MachineMemory(0).m_InTransition; ++i)
        Step(0.25f);
    // The loop above gives up after eight steps, so a transition that never ends fails here and
    // does not hang the run.
    ASSERT_FALSE(MachineMemory(0).m_InTransition);
    EXPECT_FALSE(Bools()[0]);
    EXPECT_TRUE(Bools()[1]);
    EXPECT_FLOAT_EQ(Value(0), 6.0f) << "the finishing step plays the next state whole";
    Step(0.25f);
    EXPECT_EQ(CS().m_ClipInfoCount, 1u);
    EXPECT_FLOAT_EQ(Value(0), 6.0f);
}

TEST_F(ControllerEvaluationTest, AnInterruptedTransitionBlendsFromWhatItFroze)
{
    const uint32_t a = AddClip(ConstantClip(2.0f));
    const uint32_t b = AddClip(ConstantClip(6.0f));
    // Four seconds is long against the steps taken, so the transition is still running when the
    // test alters its records.
    Controller({{}}, {Machine({State("A", {a}, {OnTrigger(1, "Go", 4.0f)}), State("B", {b})})});
    HumanoidAvatar();
    Bind();
    Step(0.0f);
    Bools()[0] = true;
    Step(0.1f);
    ASSERT_TRUE(MachineMemory(0).m_InTransition);
    // The blending state at index 0 belongs to the one machine. It is filled during an ordinary
    // transition already, so that an interruption finds the last pose to blend from.
    BlendingState& frozen = A().controllerMemory->m_InteruptedTransitionsBlendingStateArray.Get()[0];
    EXPECT_FLOAT_EQ(frozen.m_DynamicValuesBlending->m_FloatValues.Get()[0], Value(0))
        << "a running transition keeps what the layer gave";
    EXPECT_TRUE(frozen.m_DynamicValuesBlendingMask->m_FloatValues.Get()[0]);

    // What the interruption froze, distinct from both clips.
    frozen.m_DynamicValuesBlending->m_FloatValues.Get()[0] = 50.0f;
    // Only v0 is marked as frozen, so the other floats have nothing frozen to contribute.
    SetValueArrayMask(*frozen.m_DynamicValuesBlendingMask, false);
    frozen.m_DynamicValuesBlendingMask->m_FloatValues.Get()[0] = true;
    frozen.m_MotionBlending->m_DX.t = float4{4, 0, 0, 0};
    human::HumanPoseDefault(*frozen.m_HumanPoseBlending);
    frozen.m_HumanPoseBlending->m_DoFArray[3] = 0.8f;
    // The interruption is forced by hand: flag and blend factor are set between the machine's
    // update and the layer's. Running a whole Step here would let the machine compute both again.
    MachineMemory(0).m_InInterruptedTransition = true;
    CS().m_StateMachineOutput[0]->m_BlendFactor = 0.25f;

    // The infos are appended, and this call is not made through EvaluateLayers, so the count left
    // by the last step has to be cleared first.
    CS().m_ClipInfoCount = 0;
    bool skipped = true;
    const uint32_t n = EvaluateLayer(m_Bindings, *A().input, 0, *A().memory, *A().scratch, A().result->m_Values,
                                     *A().clipMemories, skipped);
    // Two inputs are blended, the frozen values and clip B, though only B appears among the clip
    // infos. With weights 0.75 and 0.25, v0 is 0.75 * 50 + 0.25 * 6 = 39, the motion's x is 3 and
    // the muscle 0.6.
    EXPECT_EQ(n, 2u);
    EXPECT_FALSE(skipped);
    EXPECT_EQ(CS().m_LayerBlend->m_Weights[0], 0.75f);
    EXPECT_NEAR(CS().m_LayerValues->m_FloatValues.Get()[0], 0.75f * 50.0f + 0.25f * 6.0f, 1e-4f);
    EXPECT_NEAR(CS().m_LayerMotion->m_DX.t.x, 0.75f * 4.0f, 1e-5f);
    EXPECT_NEAR(CS().m_LayerHumanPose->m_DoFArray[3], 0.75f * 0.8f, 1e-5f);
    EXPECT_EQ(CS().m_ClipInfoCount, 1u) << "the frozen blend is no clip";
}

TEST_F(ControllerEvaluationTest, SynchronisedLayersTimeTheirMotionSetOnlyWhenTheyAffectTiming)
{
    const uint32_t a = AddClip(ConstantClip(2.0f));
    // Three layers play motion sets 0, 1 and 2 of one machine. Layer 1 affects timing and passes
    // on its weight of 0.4; layer 2 does not, so its set gets 0 in spite of its weight of 0.7.
    Controller({{0, 0, 0, 1.0f}, {0, 1, 0, 0.4f, true}, {0, 2, 0, 0.7f, false}},
               {Machine({State("A", {a}, {}, 3)}, 3)});
    Bind();
    Step(0.1f);
    const float* weights = CS().m_MotionSetWeights;
    EXPECT_EQ(weights[0], 1.0f);
    EXPECT_EQ(weights[1], 0.4f);
    EXPECT_EQ(weights[2], 0.0f);
}

// Each machine takes the goto request of the layer that plays its first motion set.
TEST_F(ControllerEvaluationTest, AGotoRequestReachesTheMachineOfItsLayer)
{
    const uint32_t a = AddClip(ConstantClip(2.0f));
    const uint32_t b = AddClip(ConstantClip(6.0f));
    Controller({{0, 0, 0, 1.0f}, {1, 0, 0, 1.0f}},
               {Machine({State("A", {a}), State("B", {b})}), Machine({State("A", {a}), State("B", {b})})});
    Bind();
    Step(0.1f);
    // The request is stored by layer while the flag that announces it sits in the machine's
    // memory, and the test sets both. Only layer 1 and machine 1 get them, so machine 0 must stay
    // in its first state.
    A().input->m_GotoStateRequests[1].m_StateHash = (int32_t)Id("B");
    MachineMemory(1).m_ActiveGotoState = true;
    Step(0.1f);
    // (A goto of no duration ends in the update that starts it.)
    EXPECT_EQ(MachineMemory(1).m_CurrentStateIndex, 1u);
    EXPECT_EQ(MachineMemory(0).m_CurrentStateIndex, 0u) << "layer 0's machine has no request";
    EXPECT_FLOAT_EQ(Value(0), 6.0f) << "layer 1 plays B over layer 0";
}

// Machines standing held step from their held records; the same script on an animator without
// records (every update the machine's own) gives the same machines and results to the bit at
// every step: held, a parameter edited, a goto to another state, a time jump, a zero step.
TEST_F(ControllerEvaluationTest, HeldMachinesStepAsTheirWholeUpdateDoes)
{
    // Constant values 1 to 4, so the floats in the snapshot change with the weights and not with
    // time.
    for (uint32_t c = 0; c < 4; ++c)
        AddClip(ConstantClip(1.0f + (float)c));
    Controller({{0, 0, 0, 1.0f}, {1, 0, 0, 0.5f}},
               {Machine({State("Base", {0, 1}), State("Other", {2})}), Machine({State("Over", {2, 3})})});
    Bind(2);
    // No parameter is curve-driven: "Blend" keeps what the script gives it.
    for (uint32_t p = 0; p < m_Table->m_ParameterCount; ++p)
        m_Table->m_ParameterMap[p] = -1;
    ControllerScratch& unheld = *m_Animators[1].scratch->m_ControllerScratch;
    // A count of zero leaves the second animator without held records, so each of its machines
    // takes the whole update every time. It is the reference the first animator is compared with.
    unheld.m_HeldMachineCount = 0;
    // Collects state, timing, blend factor and floats of both machines as one list of floats, so
    // that a single memcmp compares everything to the bit.
    const auto snapshot = [](AnimatorUnderTest& a) {
        std::vector<float> seen;
        for (uint32_t m = 0; m < 2; ++m)
        {
            const StateMachineMemory& memory = *a.controllerMemory->m_StateMachineMemory.Get()[m];
            const StateOutput& current = a.scratch->m_ControllerScratch->m_StateMachineOutput[m]->m_CurrentState;
            seen.insert(seen.end(), {(float)memory.m_CurrentStateIndex, (float)memory.m_InTransition,
                                     (float)memory.m_ActiveGotoState, memory.m_CurrentStatePreviousTime,
                                     memory.m_CurrentStateDuration, memory.m_MotionSetAutoWeightArray.Get()[0],
                                     current.m_Time, current.m_PreviousTime, (float)current.m_IKOnFeet,
                                     a.scratch->m_ControllerScratch->m_StateMachineOutput[m]->m_BlendFactor});
        }
        const float* values = a.result->m_Values->m_FloatValues.Get();
        seen.insert(seen.end(), values, values + kFloats);
        return seen;
    };
    // Which machines stepped from their records: the caller's part of a machine's update (its
    // scratch's parameter layout, set before each whole update) is left out of a held step.
    std::vector<bool> heldSteps;
    // Steps both animators by the same time. The parameter pointer is cleared beforehand, and a
    // whole update sets it again, so a pointer still null afterwards means the machine stepped
    // from its record. The fatal check leaves only this lambda, not the test.
    const auto step = [&](float dt) {
        for (uint32_t m = 0; m < 2; ++m)
            CS().m_StateMachineScratch[m]->m_Parameters = nullptr;
        for (AnimatorUnderTest& a : m_Animators)
            Step(dt, a);
        const std::vector<float> held = snapshot(m_Animators[0]), whole = snapshot(m_Animators[1]);
        ASSERT_EQ(held.size(), whole.size());
        EXPECT_EQ(std::memcmp(held.data(), whole.data(), sizeof(float) * held.size()), 0) << "step " << heldSteps.size();
        // Two entries per step, machine 0 then machine 1, which is why step i is read back at 2i
        // and 2i + 1.
        for (uint32_t m = 0; m < 2; ++m)
            heldSteps.push_back(CS().m_StateMachineScratch[m]->m_Parameters == nullptr);
    };
    const auto both = [this](const std::function<void(AnimatorUnderTest&)>& edit) {
        for (AnimatorUnderTest& a : m_Animators)
            edit(a);
    };
    for (uint32_t i = 0; i < 3; ++i)
        step(0.1f); // 0-2
    both([](AnimatorUnderTest& a) { a.controllerMemory->m_Values->m_FloatValues.Get()[0] = 0.25f; });
    step(0.1f); // 3: machine 0's tree reads the edit
    step(0.1f);
    // Both animators get the same edit, or the comparison would say nothing about the held
    // records.
    both([](AnimatorUnderTest& a) {
        a.input->m_GotoStateRequests[0].m_StateHash = (int32_t)Id("Other");
        a.controllerMemory->m_StateMachineMemory.Get()[0]->m_ActiveGotoState = true;
    });
    step(0.1f); // 5: machine 0 goes to Other
    step(0.1f);
    // A state hash of 0 keeps the current state and only changes its time, which the check after
    // the step finds at 0.25.
    both([](AnimatorUnderTest& a) {
        a.input->m_GotoStateRequests[1].m_StateHash = 0;
        a.input->m_GotoStateRequests[1].m_NormalizedTime = 0.25f;
        a.controllerMemory->m_StateMachineMemory.Get()[1]->m_ActiveGotoState = true;
    });
    step(0.1f); // 7: machine 1 jumps in time
    EXPECT_EQ(CS().m_StateMachineOutput[1]->m_CurrentState.m_Time, 0.25f);
    step(0.0f);
    step(0.1f);
    EXPECT_EQ(MachineMemory(0).m_CurrentStateIndex, 1u) << "the goto reached Other";
    // A machine steps whole where its lists are made (0; 3, where both trees read the edit;
    // machine 0's goto transition starting at 5 and ending at 6) or its time jumps (machine 1 at
    // 7), and in the update after, which finds it held and makes its record; every other step
    // is held.
    const std::vector<bool> machine0 = {false, false, true, false, false, false, false, false, true, true};
    // Read with the script, the two rows part at step 5: machine 1 has its record again after the
    // edit at 3 and the whole update at 4, while machine 0 is starting its goto. At step 7 the
    // roles change, as machine 1 jumps in time.
    const std::vector<bool> machine1 = {false, false, true, false, false, true, true, false, false, true};
    ASSERT_EQ(heldSteps.size(), 20u);
    for (uint32_t i = 0; i < 10; ++i)
    {
        EXPECT_EQ(heldSteps[2 * i], machine0[i]) << "machine 0, step " << i;
        EXPECT_EQ(heldSteps[2 * i + 1], machine1[i]) << "machine 1, step " << i;
    }
}

// The same two override layers (each a 1D blend of two clips, the second at half weight with
// float 2 outside its mask) over clips bound either in their curves' order, whose floats blend
// straight from the samples, or with their curves stored in another order, whose floats go
// through the clip buffers.
class DirectFloatBlend : public ControllerEvaluationTest
{
public:
    using ControllerEvaluationTest::CS;
    // testing::Test declares this as pure virtual. The empty body lets a test create these
    // fixtures as plain objects, two side by side; construction does the setup, and the checks in
    // the base destructor still run.
    void TestBody() override {}

    // Builds the same animation for either binding, so the two objects may differ in how they
    // compute but not in what they give.
    explicit DirectFloatBlend(bool inCurveOrder)
    {
        for (uint32_t c = 0; c < 4; ++c)
        {
            // v0-v2 and the position ramp; v3 (which drives "Blend") wanders inside (0, 1).
            const float k = (float)(c + 1);
            // Curves 0 to 3 are v0 to v3 and 4 to 6 the position. For k from 1 to 4, v3 starts
            // between 0.25 and 0.55 and stays below 0.8, so the Blend it drives lies strictly
            // between the thresholds 0 and 1 and both clips keep a weight.
            std::vector<std::vector<float>> frames = {{k, -k, 0.5f * k, 0.15f + 0.1f * k, k, 2 * k, 3 * k},
                                                      {3 * k, k, -0.5f, 0.85f - 0.1f * k, -k, 0, k},
                                                      {-k, 2 * k, 0.25f * k, 0.4f, 0, k, -k}};
            ClipSpec spec;
            spec.floatCurves = {0, 1, 2, 3};
            spec.positionCurve = 4;
            if (!inCurveOrder)
            {
                // The position first, then the floats backwards.
                for (std::vector<float>& frame : frames)
                    frame = {frame[4], frame[5], frame[6], frame[3], frame[2], frame[1], frame[0]};
                // After the swap the position is in curves 0 to 2, v3 still in 3, v2 in 4, v1 in 5
                // and v0 in 6. Each value finds the same numbers as before, only through falling
                // indices.
                spec.floatCurves = {6, 5, 4, 3};
                spec.positionCurve = 0;
            }
            spec.frames = frames;
            AddClip(spec);
        }
        Controller({{0, 0, 0, 1.0f}, {1, 0, 0, 0.5f}},
                   {Machine({State("Base", {0, 1})}), Machine({State("Over", {2, 3})})});
        Bind();
        // Cleared after Bind, which sets the whole mask. With the layer's half weight this makes
        // float 2 keep layer 0's value while its neighbours are mixed.
        m_Table->m_LayerMasks[1]->m_FloatValues.Get()[2] = false;
    }

    // The result's floats and position after each of a few steps, with the clip infos.
    std::vector<float> Run()
    {
        std::vector<float> seen;
        for (uint32_t f = 0; f < 6; ++f)
        {
            // Six steps make 2.22 seconds, which is more than the clips' 2, so the comparison also
            // covers time past their end.
            Step(0.37f);
            seen.insert(seen.end(), Values(), Values() + kFloats);
            const float4 p = Position();
            seen.insert(seen.end(), {p.x, p.y, p.z, p.w});
            for (uint32_t i = 0; i < CS().m_ClipInfoCount; ++i)
                seen.insert(seen.end(), {CS().m_ClipInfos[i].m_Weight, CS().m_ClipInfos[i].m_Time});
        }
        return seen;
    }

    const float* Values() { return A().result->m_Values->m_FloatValues.Get(); }
    const float* BufferFloats(uint32_t c) { return CS().m_LayerBlend->m_Values[c]->m_FloatValues.Get(); }
};

TEST(DirectFloatBlends, ClipsBoundInCurveOrderBlendTheirFloatsAsTheClipBuffersDo)
{
    DirectFloatBlend direct(true), buffered(false);
    const std::vector<float> expected = buffered.Run();
    const std::vector<float> seen = direct.Run();
    ASSERT_EQ(seen.size(), expected.size());
    // Compared as bytes because the two paths must add and multiply in the same order; a tolerance
    // would hide a change in rounding.
    EXPECT_EQ(std::memcmp(seen.data(), expected.data(), sizeof(float) * seen.size()), 0)
        << "the same results to the bit";
    EXPECT_EQ(direct.CS().m_ClipInfoCount, 4u);
    // Two runs that both gave nothing but defaults would be equal too, so this shows that the
    // clips reached the result.
    EXPECT_NE(direct.Values()[0], kDefaults[0]);
    // The premise: one path blended from the samples, the other through the buffers.
    for (uint32_t c = 0; c < 2; ++c)
        for (uint32_t i = 0; i < kFloats; ++i)
        {
            // Zero is what the clip buffers start with. The direct path never fills in their
            // floats, whereas the buffered path leaves samples there.
            EXPECT_EQ(direct.BufferFloats(c)[i], 0.0f) << "clip " << c << " float " << i;
            EXPECT_NE(buffered.BufferFloats(c)[i], 0.0f) << "clip " << c << " float " << i;
        }
}

// A layer keeps what it found about blending its floats directly only while it plays the same
// clip slots: a tree that moves from two clips bound in curve order to one of them and a clip
// bound in another order must blend the second pair through the buffers, then go back.
TEST_F(ControllerEvaluationTest, ADirectLayerChecksItsClipsAgainWhenItPlaysOtherSlots)
{
    const auto constant = [](std::vector<float> frame, std::vector<int16_t> curves) {
        ClipSpec spec;
        spec.frames = {frame, frame};
        spec.floatCurves = curves;
        return spec;
    };
    AddClip(constant({1, 2, 3, 0}, {0, 1, 2, 3}));
    AddClip(constant({5, 6, 7, 0}, {0, 1, 2, 3}));
    // The third clip stores its curves backwards, so v0 to v2 are all 9 and v3 is 0. Read in curve
    // order by mistake, v0 would be 0, and the second case would give 2.5 instead of 7.
    AddClip(constant({0, 9, 9, 9}, {3, 2, 1, 0}));
    Controller({{}}, {Machine({State("Three", {0, 1, 2})})});
    Bind();
    float* blend = A().controllerMemory->m_Values->m_FloatValues.Get();
    const float* values = A().result->m_Values->m_FloatValues.Get();
    // At 0.5 clips 0 and 1 give (1 + 5) / 2 = 3, then 4 and 5. At 1.5 clips 1 and 2 give (5 + 9) /
    // 2 = 7, then 7.5 and 8. The first case returns at the end to show that the direct path is
    // taken up correctly again.
    const struct
    {
        float blend;
        float v0, v1, v2;
    } frames[] = {{0.5f, 3, 4, 5}, {1.5f, 7, 7.5f, 8}, {0.5f, 3, 4, 5}};
    for (const auto& frame : frames)
    {
        // Written before every step because v3 drives this parameter and puts it back to 0 after
        // each evaluation.
        blend[0] = frame.blend;
        Step(0.1f);
        EXPECT_FLOAT_EQ(values[0], frame.v0) << "at blend " << frame.blend;
        EXPECT_FLOAT_EQ(values[1], frame.v1) << "at blend " << frame.blend;
        EXPECT_FLOAT_EQ(values[2], frame.v2) << "at blend " << frame.blend;
    }
}

// A state keeps its clip lists while what its tree reads stays as it was, and the layer runs
// the plan it made from them: an edited parameter must make both again.
TEST_F(ControllerEvaluationTest, AnEditedParameterReweighsAStateThatKeptItsClips)
{
    // Has to be set before Bind, which reads it to build the layout and the clip bindings.
    m_FloatsOnly = true;
    const auto constant = [](std::vector<float> frame) {
        ClipSpec spec;
        spec.frames = {frame, frame};
        spec.floatCurves = {0, 1, 2, 3};
        return spec;
    };
    AddClip(constant({2, 4, 6, 8}));
    AddClip(constant({6, 8, 10, 12}));
    Controller({{}}, {Machine({State("Pair", {0, 1})})});
    Bind();
    m_Table->m_ParameterMap[2] = -1; // "Blend" is the test's alone
    float* blend = A().controllerMemory->m_Values->m_FloatValues.Get();
    // Repeated rows step on kept lists, and changed rows force new ones. At 0.25, v0 is 2 * 0.75 +
    // 6 * 0.25 = 3 and v3 is 9. At 0 the second clip has no weight and is dropped, so the count
    // falls to 1 and must return to 2 at 0.5.
    const struct
    {
        float blend;
        float v0, v3;
        uint32_t clips;
    } frames[] = {{0.25f, 3, 9, 2}, {0.25f, 3, 9, 2}, {0.75f, 5, 11, 2}, {0.75f, 5, 11, 2},
                  {0.0f, 2, 8, 1},  {0.5f, 4, 10, 2},  {0.5f, 4, 10, 2}};
    for (const auto& frame : frames)
    {
        blend[0] = frame.blend;
        Step(0.1f);
        EXPECT_FLOAT_EQ(Value(0), frame.v0) << "at blend " << frame.blend;
        EXPECT_FLOAT_EQ(Value(3), frame.v3) << "at blend " << frame.blend;
        ASSERT_EQ(CS().m_ClipInfoCount, frame.clips) << "at blend " << frame.blend;
        EXPECT_FLOAT_EQ(CS().m_ClipInfos[0].m_Weight, frame.clips == 1 ? 1.0f : 1.0f - frame.blend);
        EXPECT_EQ(CS().m_ClipInfos[0].m_ClipIndex, 100);
    }
    EXPECT_TRUE(CS().m_LayerPlans[0].m_Runs) << "the premise: the layer ran its plan";
}

// Two override layers (as DirectFloatBlend, floats alone) whose first layer's machine goes from a
// blend to another, is interrupted on the way to a third and comes back to the first, the
// second layer playing one blend throughout, with "Blend" edited between: at every rebuild point
// of the plans (a parameter edited, a transition starting, ending or interrupted, a state
// entered again) the clips bound in curve order, which run plans, give what the clips bound in
// another order give through the clip buffers.
class PlannedLayers : public ControllerEvaluationTest
{
public:
    using ControllerEvaluationTest::CS;
    using ControllerEvaluationTest::MachineMemory;
    void TestBody() override {}

    // Takes the layout without a position, which must be chosen before Bind. The reversed frames
    // and the reversed curve indices cancel out, so both forms animate the same values and only
    // the order in storage differs.
    explicit PlannedLayers(bool inCurveOrder)
    {
        m_FloatsOnly = true;
        for (uint32_t c = 0; c < 4; ++c)
        {
            const float k = (float)(c + 1);
            std::vector<std::vector<float>> frames = {
                {k, -k, 0.5f * k, 0.3f * k}, {3 * k, k, -0.5f, -k}, {-k, 2 * k, 0.25f * k, 0.7f}};
            ClipSpec spec;
            spec.floatCurves = {0, 1, 2, 3};
            if (!inCurveOrder)
            {
                for (std::vector<float>& frame : frames)
                    frame = {frame[3], frame[2], frame[1], frame[0]};
                spec.floatCurves = {3, 2, 1, 0};
            }
            spec.frames = frames;
            AddClip(spec);
        }
        // Base's transition 0 (on "Keep") may interrupt its transition 1 (on "Go").
        Controller({{0, 0, 0, 1.0f}, {1, 0, 0, 0.5f}},
                   {Machine({State("Base", {0, 1}, {OnTrigger(2, "Keep", 0.3f), OnTrigger(1, "Go", 0.3f)}),
                             State("Other", {2, 3}), State("Third", {1, 2}, {OnTrigger(0, "Go", 0.3f)})}),
                    Machine({State("Over", {2, 3})})});
        Bind();
        // Blend is no longer driven by v3, so the script's edits last until the next one and each
        // rebuild happens where the script puts it.
        m_Table->m_ParameterMap[2] = -1;
        m_Table->m_LayerMasks[1]->m_FloatValues.Get()[2] = false;
    }

    // One step and what it gave: the floats and the clip infos.
    void Record(std::vector<float>& seen)
    {
        // Everything a step gives is appended to one list. If the two forms report different
        // numbers of clips the lists differ in length, and that is caught before the bytes are
        // compared.
        Step(0.1f);
        const float* values = A().result->m_Values->m_FloatValues.Get();
        seen.insert(seen.end(), values, values + kFloats);
        for (uint32_t i = 0; i < CS().m_ClipInfoCount; ++i)
        {
            const ClipInfoEntry& info = CS().m_ClipInfos[i];
            seen.insert(seen.end(), {(float)info.m_ClipIndex, (float)info.m_LayerIndex, info.m_Weight,
                                     info.m_PreviousTime, info.m_Time});
        }
    }

    // Whether both layers ran the plans they hold.
    bool PlansRan()
    {
        for (uint32_t l = 0; l < 2; ++l)
        {
            const LayerPlan& plan = CS().m_LayerPlans[l];
            const StateMachineOutput& output = *CS().m_StateMachineOutput[l];
            if (!plan.m_Runs || plan.m_CurrentVersion != output.m_CurrentState.m_ListVersion ||
                plan.m_NextVersion != output.m_NextState.m_ListVersion)
                return false;
        }
        return true;
    }

    struct Seen
    {
        std::vector<float> values;
        std::vector<bool> plansRan;
        bool interrupted = false;
        // No state has this index, as the machine has three, so a run that never set it cannot
        // pass for one that ended in Base.
        uint32_t finalState = 99;
    };

    // Plays the whole script and notes after every single step whether both layers ran their
    // plans. The order of the edits is part of the test: changing the number of steps at the start
    // also moves the indices checked by the test below.
    Seen Run()
    {
        Seen seen;
        float* blend = A().controllerMemory->m_Values->m_FloatValues.Get();
        bool* triggers = Bools();
        const auto step = [&](uint32_t count) {
            for (uint32_t i = 0; i < count; ++i)
            {
                Record(seen.values);
                seen.plansRan.push_back(PlansRan());
            }
        };
        // Steps until machine 0 leaves its transition, at most 40 times, so a transition that
        // never ends cannot hang the run. Going through step keeps each of these frames in the
        // record.
        const auto finishTransition = [&]() {
            for (uint32_t i = 0; i < 40 && MachineMemory(0).m_InTransition; ++i)
                step(1);
        };
        blend[0] = 0.3f;
        step(3);
        blend[0] = 0.7f; // edited mid-state
        step(3);
        triggers[0] = true; // Go: Base to Other
        step(2);
        triggers[1] = true; // Keep interrupts: on to Third
        step(1);
        // Must be read right after the step that interrupts, because the flag describes the
        // transition running now and later steps finish it.
        seen.interrupted = MachineMemory(0).m_InInterruptedTransition;
        finishTransition();
        // Go was raised for the first transition, which never finished and so did not reset it. It
        // is still set when Third is reached and starts the way back to Base without the script
        // raising it again.
        step(2); // Third, and Go (left by the interrupted transition) back to Base
        finishTransition();
        blend[0] = 0.4f;
        step(3);
        seen.finalState = MachineMemory(0).m_CurrentStateIndex;
        return seen;
    }
};

TEST(PlannedLayerEvaluation, EveryRebuildPointGivesWhatTheClipBuffersGive)
{
    PlannedLayers planned(true), buffered(false);
    const PlannedLayers::Seen expected = buffered.Run();
    const PlannedLayers::Seen seen = planned.Run();
    ASSERT_EQ(seen.values.size(), expected.values.size());
    EXPECT_EQ(std::memcmp(seen.values.data(), expected.values.data(), sizeof(float) * seen.values.size()), 0)
        << "the same results to the bit";
    // The premises: the script went where it meant to, and held plans ran between the points
    // (the first step of each stretch makes them; the buffered layers never have one to run).
    EXPECT_TRUE(seen.interrupted);
    EXPECT_EQ(seen.finalState, 0u) << "Base entered again";
    // Guards the fixed indices used next. The first stretch is steps 0 to 2 and the second 3 to 5;
    // 0 and 3 build new plans, so 1, 2, 4 and 5 are the ones expected to run a held plan.
    ASSERT_GE(seen.plansRan.size(), 12u);
    for (size_t i : {1u, 2u, 4u, 5u})
        EXPECT_TRUE(seen.plansRan[i]) << "step " << i;
    EXPECT_TRUE(seen.plansRan.back());
    for (bool ran : expected.plansRan)
        EXPECT_FALSE(ran);
    EXPECT_EQ(planned.CS().m_LayerPlans[0].m_Sampled, 2);
    EXPECT_EQ(buffered.CS().m_LayerPlans[0].m_Sampled, -1);
}

TEST(LayerAccumulation, AnAdditiveLayerOfNoWeightChangesNeitherMotionNorPose)
{
    humanoidrig::Rig rig;
    MotionOutput layer;
    layer.m_DX.t = float4{1, 0, 0, 0};
    layer.m_MotionX.t = float4{0, 1, 0, 0};
    layer.m_PrevLeftFootX.t = float4{0, 0, 1, 0};
    layer.m_GravityWeight = 1.0f;
    human::HumanPose layerPose;
    human::InitHumanPose(layerPose);
    layerPose.m_DoFArray[5] = 0.5f;
    layerPose.m_RootX.t = float4{0, 2, 0, 0};
    const HumanPoseMask mask = human::FullHumanPoseMask();
    // A weight of zero and one below it must act alike, so the test is for a positive weight and
    // not for a weight other than zero. The 0.5 shows that the same inputs do change the outputs
    // when they count.
    for (float weight : {0.0f, -1.0f, 0.5f})
    {
        MotionOutput motion;
        ClearMotionOutput(motion);
        human::HumanPose all, massCenter;
        human::InitHumanPose(all);
        human::InitHumanPose(massCenter);
        // Copied after the clearing, so any later difference comes from the accumulation.
        const MotionOutput motionBefore = motion;
        AccumulateLayerMotion(layer, 1, true, motion, true, true, mask, weight);
        AccumulateLayerPose(*rig.human, layerPose, mask, 1, true, massCenter, all, weight);
        const bool changed = std::memcmp(&motion, &motionBefore, sizeof(motion)) != 0;
        EXPECT_EQ(changed, weight > 0.0f) << weight;
        // With half weight the muscle adds 0.5 * 0.5 = 0.25 and the root height 2 * 0.5 = 1.
        // Without weight both stay at what InitHumanPose gave them.
        EXPECT_EQ(all.m_DoFArray[5], weight > 0.0f ? 0.5f * weight : 0.0f) << weight;
        EXPECT_EQ(massCenter.m_RootX.t.y, weight > 0.0f ? 1.0f : 0.0f) << weight;
    }
}

TEST(ClipSamples, IntValuesReadTheObjectTableAndNumbersPastItKeepTheDefault)
{
    memory::ChainedAllocator allocator{1 << 12};
    ValueArrayConstant* layout = CreateValueArrayConstant(kInt32Type, 5, allocator);
    ValueArray* defaults = CreateValueArray(*layout, allocator);
    ValueArray* values = CreateValueArray(*layout, allocator);
    ValueArrayMask* mask = CreateValueArrayMask(*layout, allocator);
    for (uint32_t i = 0; i < 5; ++i)
        defaults->m_IntValues.Get()[i] = -1 - (int32_t)i;
    // Entries 8 bytes apart: an instance identifier and a word the ints do not read.
    const int32_t table[] = {100, 0, 101, 0, 102, 0};
    int16_t curves[] = {0, 1, 2, 3, -1};
    // One sample for each way to miss the table: 2 is the last entry, 3 is just past it, then a
    // negative number and one that is no number at all.
    const float samples[] = {2.0f, 3.0f, -1.0f, std::nanf(""), 0.0f};
    ClipSetEntry clip;
    clip.m_IntIndex = curves;
    clip.m_ObjectReferences = table;
    clip.m_ObjectReferenceCount = 3;
    ValuesFromClipSamples(*defaults, samples, 5, clip, 8, *values, *mask, nullptr);
    // Only the first value comes from the table. The next three keep their defaults but still
    // count as animated, because a curve is bound to them; the last has no curve, so its flag
    // stays false.
    const int32_t expected[] = {102, -2, -3, -4, -5};
    const bool animated[] = {true, true, true, true, false};
    for (uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(values->m_IntValues.Get()[i], expected[i]) << i;
        EXPECT_EQ(mask->m_IntValues.Get()[i], animated[i]) << i;
    }
}

// Floats read a run of consecutive curves as a block: a run broken by one curve, one reaching
// past the samples and unbound values among them each give what reading value by value does,
// and the layer flags keep what they held.
TEST(ClipSamples, FloatRunsReadAsBlocksGiveWhatEachCurveGives)
{
    // 37 is no multiple of 4, 8 or 16, so reading in blocks of such a size leaves a rest that has
    // to be handled value by value.
    const uint32_t kValues = 37, kSamples = 40;
    memory::ChainedAllocator allocator{1 << 13};
    ValueArrayConstant* layout = CreateValueArrayConstant(kFloatType, kValues, allocator);
    ValueArray* defaults = CreateValueArray(*layout, allocator);
    float samples[kSamples];
    for (uint32_t i = 0; i < kSamples; ++i)
        samples[i] = 0.5f * (float)i - 3.0f;
    // The samples lie between -3 and 16.5 and the defaults at -100 and below, and no two are
    // equal, so a value taken from the wrong place cannot match by chance.
    for (uint32_t i = 0; i < kValues; ++i)
        defaults->m_FloatValues.Get()[i] = -100.0f - (float)i;
    std::vector<int16_t> broken(kValues), pastTheEnd(kValues), whole(kValues), brokenInTheTail(kValues);
    for (uint32_t i = 0; i < kValues; ++i)
    {
        // broken jumps over curve 19 between values 16 and its predecessor, and pastTheEnd reaches
        // curve 40, the first one outside, at value 15. whole is one run from 2 to 38.
        broken[i] = (int16_t)(i < 16 ? 3 + i : 4 + i);
        pastTheEnd[i] = (int16_t)(25 + i);
        whole[i] = brokenInTheTail[i] = (int16_t)(2 + i);
    }
    // Single faults inside the second run: a stray curve, an unbound value, the first index past
    // the samples and curve 0. They are close together so that one block holds several of them.
    broken[20] = 7;
    broken[32] = -1;
    broken[33] = (int16_t)kSamples;
    broken[34] = 0;
    brokenInTheTail[35] = -1;
    for (std::vector<int16_t>* curves : {&broken, &pastTheEnd, &whole, &brokenInTheTail})
    {
        ValueArray* values = CreateValueArray(*layout, allocator);
        ValueArrayMask* clipMask = CreateValueArrayMask(*layout, allocator);
        ValueArrayMask* layerMask = CreateValueArrayMask(*layout, allocator);
        // Every third flag is set beforehand. The layer's mask gathers what several clips animate,
        // so a clip may set flags but must not clear one that an earlier clip set.
        for (uint32_t i = 0; i < kValues; i += 3)
            layerMask->m_FloatValues.Get()[i] = true;
        ClipSetEntry clip;
        clip.m_FloatIndex = curves->data();
        ValuesFromClipSamples(*defaults, samples, kSamples, clip, 0, *values, *clipMask, layerMask);
        for (uint32_t i = 0; i < kValues; ++i)
        {
            const int32_t c = (*curves)[i];
            // Recomputes the expected result one value at a time, with the bounds checked for each
            // curve, which is the plain meaning the block reading has to keep.
            const bool bound = c >= 0 && c < (int32_t)kSamples;
            EXPECT_EQ(values->m_FloatValues.Get()[i], bound ? samples[c] : defaults->m_FloatValues.Get()[i]) << i;
            EXPECT_EQ(clipMask->m_FloatValues.Get()[i], bound) << i;
            EXPECT_EQ(layerMask->m_FloatValues.Get()[i], bound || i % 3 == 0) << i;
        }
    }
}

TEST(FeetPivot, ThePivotMovesToTheSlowerFoot)
{
    struct Case
    {
        // Equal speeds give 0.5 however fast they are. A fast left foot with a still right one
        // gives nearly 1 and the reverse nearly 0, so 0 stands for the left foot and 1 for the
        // right.
        float left, right, low, high;
    } cases[] = {{0, 0, 0.5f, 0.5f}, {1, 1, 0.5f, 0.5f}, {3, 3, 0.5f, 0.5f}, {20, 0, 0.97f, 1.0f},
                 {0, 20, 0.0f, 0.03f}};
    for (const Case& c : cases)
    {
        const float w = FeetPivotWeight(c.left, c.right);
        EXPECT_GE(w, c.low - 1e-6f) << c.left << " " << c.right;
        EXPECT_LE(w, c.high + 1e-6f) << c.left << " " << c.right;
    }
}
} // namespace controllerevaluationtest

namespace controllerevaluationtest
{
// A humanoid avatar's records for the output steps, over the hand-built rig.
class OutputStepsTest : public testing::Test
{
protected:
    // Binds the rig as an avatar and puts the three working poses at rest, the start the output
    // steps expect. The avatar is both moved and turned, so a step that ignored m_AvatarX would
    // give a visibly different pose.
    OutputStepsTest()
    {
        m_Avatar = CreateAvatarConstant(m_Rig.skeleton, m_Rig.rest, m_Rig.rest, m_Rig.human, nullptr, -1, xform(),
                                        m_Runtime);
        m_Scratch = CreateAvatarScratch(*m_Avatar, m_Runtime);
        m_Result = CreateAvatarResult(*m_Avatar, false, m_Runtime);
        m_Memory = CreateAvatarMemory(m_Runtime);
        m_Input = CreateAvatarFrameInput(m_Runtime);
        for (uint32_t i = 0; i < 3; ++i)
            skeleton::SkeletonPoseCopy(*m_Rig.rest, *m_Scratch->m_HumanPoses[i]);
        m_Memory->m_AvatarX.t = float4{0.5f, 0, -1, 0};
        m_Memory->m_AvatarX.q = math::normalize(float4{0, 0.3f, 0, 1});
    }
    ~OutputStepsTest() override
    {
        DestroyAvatarFrameInput(m_Input, m_Runtime);
        DestroyRuntimeRecord(m_Memory, m_Runtime);
        DestroyAvatarResult(m_Result, m_Runtime);
        DestroyAvatarScratch(m_Scratch, m_Runtime);
        DestroyAvatarConstant(m_Avatar, m_Runtime);
        EXPECT_EQ(m_Runtime.Outstanding(), 0u);
    }

    // Fills a pose from one number: different phases give different muscles, and goal g lies at
    // (0.1 g, 0.2, phase). The IK test reads the feet back by these numbers. Goal weights stay as
    // InitHumanPose leaves them.
    static void Muscles(human::HumanPose& pose, float phase)
    {
        human::InitHumanPose(pose);
        for (size_t i = 0; i < human::kBodyDoFCount; ++i)
            pose.m_DoFArray[i] = 0.6f * std::sin(phase + 1.3f * (float)i);
        pose.m_RootX.t = float4{0, 1, 0, 0};
        for (size_t g = 0; g < human::kLastGoal; ++g)
            pose.m_GoalArray[g].m_X.t = float4{0.1f * (float)g, 0.2f, phase, 0};
    }

    memory::ChainedAllocator m_Constants{1 << 12};
    runtimetest::CountingAllocator m_Runtime;
    humanoidrig::Rig m_Rig;
    AvatarConstant* m_Avatar = nullptr;
    AvatarScratch* m_Scratch = nullptr;
    AvatarResult* m_Result = nullptr;
    AvatarMemory* m_Memory = nullptr;
    AvatarFrameInput* m_Input = nullptr;
};

// Compares bytes, so the poses must come from the same arithmetic. The count is tested first,
// which keeps memcmp within both arrays.
bool SamePose(const skeleton::SkeletonPose& a, const skeleton::SkeletonPose& b)
{
    return a.m_Count == b.m_Count && std::memcmp(a.m_X.Get(), b.m_X.Get(), sizeof(xform) * a.m_Count) == 0;
}

TEST_F(OutputStepsTest, TheRetargetTakesTheAllLayersPoseForTheLimbsOnlyWithSeveralLayers)
{
    human::HumanPose all, massCenter;
    Muscles(all, 0.3f);
    Muscles(massCenter, 1.1f);
    // The limbs come from the pose of all layers only when there is more than one layer and the
    // layers leave the mass centre alone. When they affect it, the whole body comes from that
    // pose, and a separate source for the limbs is not passed.
    struct Case
    {
        uint32_t layers;
        bool layersAffectMassCenter;
        bool limbsFromAllLayers;
        bool bodyFromAllLayers;
    } cases[] = {{1, false, false, false}, {2, false, true, false}, {2, true, false, true}};
    std::vector<std::vector<xform>> locals;
    for (const Case& c : cases)
    {
        ControllerConstant* controller = CreateControllerConstant(c.layers, m_Constants);
        *m_Result->m_HumanPose = all;
        *m_Result->m_MassCenterHumanPose = massCenter;
        m_Input->m_LayersAffectMassCenter = c.layersAffectMassCenter;
        EvaluateRetargetStep(*m_Avatar, *m_Input, *m_Result, *m_Memory, *m_Scratch, controller);

        // The same retarget called by hand.
        skeleton::SkeletonPose* local = skeleton::CreateSkeletonPose(*m_Rig.skeleton, m_Runtime);
        skeleton::SkeletonPose* global = skeleton::CreateSkeletonPose(*m_Rig.skeleton, m_Runtime);
        skeleton::SkeletonPoseCopy(*m_Rig.rest, *local);
        // A copy, because the retarget uses this argument as working space and the pose named all
        // is needed again in the next case.
        human::HumanPose work = all;
        human::HumanPoseToSkeletonPose(*m_Rig.human, c.bodyFromAllLayers ? all : massCenter,
                                       c.limbsFromAllLayers ? &all : nullptr, m_Memory->m_AvatarX, work, *local,
                                       *global);
        EXPECT_TRUE(SamePose(*local, *m_Scratch->m_HumanPoses[0])) << c.layers << " " << c.layersAffectMassCenter;
        locals.emplace_back(local->m_X.Get(), local->m_X.Get() + local->m_Count);
        skeleton::DestroySkeletonPose(local, m_Runtime);
        skeleton::DestroySkeletonPose(global, m_Runtime);
    }
    // If the first two cases gave equal poses, the comparisons above would pass whichever pose had
    // been used.
    EXPECT_NE(std::memcmp(locals[0].data(), locals[1].data(), sizeof(xform) * locals[0].size()), 0)
        << "the cases differ, so each shows which pose went where";
}

TEST_F(OutputStepsTest, WithoutLookAtOrGoalWeightsTheIKPassIsLeftOutButTheFeetAreStored)
{
    ControllerConstant* controller = CreateControllerConstant(1, m_Constants);
    human::HumanPose& pose = *m_Result->m_HumanPose;
    Muscles(pose, 0.7f);
    skeleton::SkeletonPose& global = *m_Scratch->m_HumanPoses[1];
    // The marker 99 shows whether the global pose was computed, since an IK pass has to overwrite
    // it.
    for (uint32_t i = 0; i < global.m_Count; ++i)
        global.m_X.Get()[i].t = float4{99, 99, 99, 0};
    EvaluateIKStep(*m_Avatar, *m_Result, *m_Memory, *m_Scratch, controller);
    EXPECT_EQ(global.m_X.Get()[3].t.x, 99.0f) << "no pass, so no global pose";
    EXPECT_EQ(m_Scratch->m_HumanPoses[0]->m_X.Get()[0].t.y, 1.0f) << "the root placed all the same";
    // The goals were filled with phase 0.7, so the left foot's z is 0.7; the right foot is goal 1
    // and has x = 0.1. Storing them must not depend on the pass, because the next frame compares
    // its feet with these.
    EXPECT_EQ(m_Memory->m_LeftFootX.t.z, 0.7f);
    EXPECT_EQ(m_Memory->m_RightFootX.t.x, 0.1f);

    // A goal of weight asks for the pass; the weights are cleared after it.
    pose.m_GoalArray[human::kLeftHandGoal].m_WeightT = 1.0f;
    pose.m_LookAtWeight = float4{0.5f, 0, 0, 0};
    EvaluateIKStep(*m_Avatar, *m_Result, *m_Memory, *m_Scratch, controller);
    // The same call now computes the global pose. Goal and look-at weights are cleared afterwards,
    // so a request lasts for one pass and has to be made again in the next frame.
    EXPECT_NE(global.m_X.Get()[3].t.x, 99.0f);
    EXPECT_EQ(pose.m_GoalArray[human::kLeftHandGoal].m_WeightT, 0.0f);
    EXPECT_EQ(pose.m_LookAtWeight.x, 0.0f);
}

TEST_F(OutputStepsTest, StabilisedFeetMoveNoFasterThanTheAvatarAndANullStepLeavesTheLimitsOut)
{
    // Stabilising compares with the previous frame, so the test has to say that there was one.
    m_Memory->m_FirstEval = false;
    m_Input->m_StabilizeFeet = true;
    m_Scratch->m_AvatarX = m_Memory->m_AvatarX; // the avatar stands still, and so do the clips' feet
    // The foot was at x = 1 and the goal now asks for (1.5, 0, 0.25). Avatar and clips are still,
    // so the allowed distance is zero and the foot has to stay where it was.
    m_Memory->m_LeftFootX.t = float4{1, 0, 0, 0};
    for (float dt : {0.1f, 0.0f})
    {
        m_Input->m_DeltaTime = dt;
        human::HumanGoal& goal = m_Result->m_HumanPose->m_GoalArray[human::kLeftFootGoal];
        // The step rewrites the goal, so it is set up anew for each time step.
        goal.m_X = xform();
        goal.m_X.t = float4{1.5f, 0, 0.25f, 0};
        goal.m_X.q = math::normalize(float4{0, 0.2f, 0, 1});
        goal.m_WeightT = 0.0f;
        StabilizeFootGoal(true, *m_Avatar, *m_Input, *m_Memory, *m_Scratch, *m_Result);
        EXPECT_EQ(goal.m_WeightT, 1.0f);
        EXPECT_EQ(goal.m_WeightR, 1.0f);
        // With a step of 0.1 the foot is held at (1, 0, 0). With a step of zero no speed can be
        // formed, so the goal passes through unchanged, and the check for finite numbers below
        // shows that nothing was divided by zero.
        const float4 expected = dt > 0.0f ? float4{1, 0, 0, 0} : float4{1.5f, 0, 0.25f, 0};
        EXPECT_NEAR(goal.m_X.t.x, expected.x, 1e-5f) << dt;
        EXPECT_NEAR(goal.m_X.t.z, expected.z, 1e-5f) << dt;
        EXPECT_TRUE(std::isfinite(goal.m_X.q.y) && std::isfinite(goal.m_X.q.w)) << dt;
        // The absolute value is compared because q and -q are the same rotation.
        EXPECT_NEAR(std::fabs(goal.m_X.q.y), dt > 0.0f ? 0.0f : std::fabs(math::normalize(float4{0, 0.2f, 0, 1}).y), 1e-4f);
    }
}

TEST(SkeletonValues, PosesFromValuesFromTheFirstNodeWithDefaultsForUnboundComponentsAndBack)
{
    memory::ChainedAllocator allocator{1 << 12};
    skeleton::Skeleton* skeleton = constanttest::MakeSkeleton(allocator, {-1, 0, 1, 1}, {0, 1, 2, 3}, 0);
    skeleton::SkeletonPose* defaults = constanttest::MakePose(allocator, 4, 0.5f);
    for (uint32_t i = 0; i < 4; ++i)
    {
        // Rotations and scales other than the identity make a component taken from the defaults
        // differ from one that was merely reset.
        defaults->m_X.Get()[i].q = math::normalize(float4{0, 0.1f * (float)(i + 1), 0, 1});
        defaults->m_X.Get()[i].s = float4{2, 2, 2, 1};
    }
    // Two positions and a rotation.
    ValueArrayConstant* layout = CreateValueArrayConstant(kPositionType, 3, allocator);
    layout->m_ValueArray.Get()[2].m_Type = kQuaternionType;
    layout->m_ValueArray.Get()[2].m_Index = 0;
    ValueArray* values = CreateValueArray(*layout, allocator);
    values->m_PositionValues.Get()[0] = float4{1, 1, 1, 0};
    values->m_PositionValues.Get()[1] = float4{2, 2, 2, 0};
    values->m_QuaternionValues.Get()[0] = math::normalize(float4{0.1f, 0.2f, 0.3f, 1});
    // Each node names its position, rotation and scale value, -1 for none. Nodes 0 and 2 share
    // rotation 0 on purpose, which decides the write-back order below. Node 3 has no value at all.
    const SkeletonNodeBinding bindings[4] = {{0, 0, -1}, {1, -1, -1}, {-1, 0, -1}, {-1, -1, -1}};
    skeleton::SkeletonPose* pose = constanttest::MakePose(allocator, 4, 9.0f);
    const xform node0 = pose->m_X.Get()[0];
    // An entry of -1 lets the node be written and any other index, here 7, skips it. Node 3 gets a
    // marker position so that being skipped can be told from receiving its default.
    const int32_t skip[4] = {-1, -1, -1, 7};
    pose->m_X.Get()[3].t = float4{-3, -3, -3, 0};
    // Starting at node 1 leaves the root to the caller. Node 1 takes position 1 from the values
    // and the rest from the defaults; node 2 takes the rotation and the rest from the defaults.
    SkeletonPoseFromValues(*skeleton, *defaults, *values, bindings, *pose, skip, 1);
    const xform* x = pose->m_X.Get();
    const xform* d = defaults->m_X.Get();
    EXPECT_EQ(std::memcmp(&x[0], &node0, sizeof(xform)), 0) << "node 0 is the root, left alone";
    EXPECT_EQ(x[1].t.x, 2.0f);
    EXPECT_EQ(std::memcmp(&x[1].q, &d[1].q, sizeof(float4)), 0);
    EXPECT_EQ(std::memcmp(&x[1].s, &d[1].s, sizeof(float4)), 0);
    EXPECT_EQ(std::memcmp(&x[2].t, &d[2].t, sizeof(float4)), 0);
    EXPECT_EQ(x[2].q.z, values->m_QuaternionValues.Get()[0].z);
    EXPECT_EQ(x[3].t.x, -3.0f) << "a skipped node is left alone";

    // Back into values: every bound component, nothing else.
    ValueArray* out = CreateValueArray(*layout, allocator);
    pose->m_X.Get()[0].t = float4{5, 6, 7, 0};
    pose->m_X.Get()[0].q = math::normalize(float4{0, 0, 1, 1});
    pose->m_X.Get()[1].t = float4{8, 9, 10, 0};
    pose->m_X.Get()[2].q = math::normalize(float4{1, 0, 0, 1});
    // The way back has no starting node, so the root writes its position too: (5, 6, 7) lands in
    // position 0. Rotation 0 is written by node 0 and then again by node 2, whose value remains.
    ValuesFromSkeletonPose(*skeleton, *pose, bindings, *out);
    EXPECT_EQ(out->m_PositionValues.Get()[0].y, 6.0f);
    EXPECT_EQ(out->m_PositionValues.Get()[1].z, 10.0f);
    EXPECT_EQ(out->m_QuaternionValues.Get()[0].x, pose->m_X.Get()[2].q.x) << "the later node bound to it writes last";
}

// The bone's world transform from the chain's values (root first).
xform ChainWorld(const ValueArray& values, uint32_t nodes, const xform& root)
{
    // Multiplies from the root down, so each local transform is placed in its parent's frame. It
    // takes node i from value i and leaves out scale, which fits the bindings of the test below.
    xform world = root;
    for (uint32_t i = 0; i < nodes; ++i)
    {
        xform local;
        local.t = values.m_PositionValues.Get()[i];
        local.q = values.m_QuaternionValues.Get()[i];
        world = math::mul(world, local);
    }
    return world;
}

TEST(RootMotionBone, TheBoneKeepsItsWorldPlaceOnceTheMotionIsApplied)
{
    // Index 0 leaves the chain above the bone out: on a chain of three the bone's parent then
    // stays where the values put it, and so does the bone.
    struct Case
    {
        uint32_t chainNodes;
        int32_t boneIndex;
        bool kept;
    } cases[] = {{3, 2, true}, {2, 0, true}, {3, 0, false}};
    for (const Case& c : cases)
    {
        // Both allocators are made anew for each case, so the count of outstanding records at the
        // end concerns this case alone.
        memory::ChainedAllocator allocator{1 << 13};
        runtimetest::CountingAllocator runtime;
        std::vector<int32_t> parents = {-1, 0, 1};
        std::vector<uint32_t> ids = {0, 11, 22};
        skeleton::Skeleton* avatarSkeleton = constanttest::MakeSkeleton(allocator, parents, ids, 0);
        // Cutting the lists keeps the leading nodes, so a chain of two ends at node 1 and its bone
        // is a child of the root. Nothing lies between the two, which is why index 0 is enough in
        // that case.
        parents.resize(c.chainNodes);
        ids.resize(c.chainNodes);
        skeleton::Skeleton* chain = constanttest::MakeSkeleton(allocator, parents, ids, 0);
        AvatarConstant* avatar =
            CreateAvatarConstant(avatarSkeleton, nullptr, nullptr, nullptr, chain, c.boneIndex, xform(), runtime);
        ValueArrayConstant* layout = CreateValueArrayConstant(kPositionType, 6, allocator);
        // The last three of six entries become rotations, numbered from 0 in their own storage.
        // Node i then uses position i and rotation i, as the bindings below state.
        for (uint32_t i = 3; i < 6; ++i)
        {
            layout->m_ValueArray.Get()[i].m_Type = kQuaternionType;
            layout->m_ValueArray.Get()[i].m_Index = i - 3;
        }
        ValueArray* values = CreateValueArray(*layout, allocator);
        for (uint32_t i = 0; i < 3; ++i)
        {
            values->m_PositionValues.Get()[i] = float4{0.1f * (float)i, 1.0f + (float)i, 0.3f, 0};
            values->m_QuaternionValues.Get()[i] = math::normalize(float4{0.05f * (float)i, 0.2f, 0.1f, 1});
        }
        const SkeletonNodeBinding nodes[3] = {{0, 0, -1}, {1, 1, -1}, {2, 2, -1}};
        ControllerBindings bindings;
        bindings.m_NodeBindings = nodes;
        bindings.m_NodeBindingCount = 3;
        bindings.m_Avatar = avatar;
        skeleton::SkeletonPose* local = skeleton::CreateSkeletonPose(*chain, runtime);
        skeleton::SkeletonPose* global = skeleton::CreateSkeletonPose(*chain, runtime);
        // Taken before the rebase with the identity above the chain, because the values then still
        // contain the motion themselves.
        const xform before = ChainWorld(*values, c.chainNodes, xform());
        const float4 boneBefore = values->m_PositionValues.Get()[c.chainNodes - 1];
        xform motion;
        motion.t = float4{2, 0, 1, 0};
        motion.q = math::normalize(float4{0, 0.4f, 0, 1});
        RebaseRootMotionBoneValues(bindings, motion, *values, *local, *global);
        // With index 0 on a longer chain the bone's own position is left as it was, so it is the
        // local value that is compared here.
        if (!c.kept)
        {
            const float4 boneAfter = values->m_PositionValues.Get()[c.chainNodes - 1];
            EXPECT_NEAR(boneAfter.x, boneBefore.x, 1e-5f);
            EXPECT_NEAR(boneAfter.y, boneBefore.y, 1e-5f);
        }
        else
        {
            // The motion now sits above the chain, as it does once it has been applied to the
            // avatar. Motion times the rebased values must give the same world transform as the
            // old values alone, or the bone would jump by the motion.
            const xform after = ChainWorld(*values, c.chainNodes, motion);
            for (float d : {after.t.x - before.t.x, after.t.y - before.t.y, after.t.z - before.t.z})
                EXPECT_NEAR(d, 0.0f, 1e-5f) << c.chainNodes;
            // A dot product of 1 or -1 means the same rotation, as q and -q turn alike.
            EXPECT_NEAR(std::fabs(math::dot(after.q, before.q)), 1.0f, 1e-5f) << c.chainNodes;
        }
        EXPECT_EQ(values->m_PositionValues.Get()[0].x, 0.0f) << "the chain's root becomes the identity";
        skeleton::DestroySkeletonPose(local, runtime);
        skeleton::DestroySkeletonPose(global, runtime);
        DestroyAvatarConstant(avatar, runtime);
        EXPECT_EQ(runtime.Outstanding(), 0u);
    }
}
} // namespace controllerevaluationtest

namespace controllerevaluationtest
{
// Everything the animator's jobs compute that the scene reads, as floats.
std::vector<float> Snapshot(const AnimatorUnderTest& a)
{
    // Flattens values, motion, poses, skeleton and avatar transform into one list for a bytewise
    // comparison. It reads position 0 and the skeleton pose without checking, so it needs a layout
    // with a position and a humanoid avatar.
    std::vector<float> out;
    auto add = [&out](const float* p, size_t n) { out.insert(out.end(), p, p + n); };
    auto addX = [&add](const xform& x) {
        add(&x.t.x, 4);
        add(&x.q.x, 4);
        add(&x.s.x, 4);
    };
    auto addPose = [&](const human::HumanPose& p) {
        addX(p.m_RootX);
        for (const human::HumanGoal& g : p.m_GoalArray.values)
            addX(g.m_X);
        add(p.m_DoFArray.values, human::kBodyDoFCount);
    };
    const ValueArray& v = *a.result->m_Values;
    add(v.m_FloatValues.Get(), v.m_FloatCount);
    add(&v.m_PositionValues.Get()[0].x, 4);
    const MotionOutput& m = *a.result->m_MotionOutput;
    for (const xform* x : {&m.m_DX, &m.m_MotionX, &m.m_PrevRootX, &m.m_PrevLeftFootX, &m.m_PrevRightFootX, &m.m_TargetX})
        addX(*x);
    add(&m.m_GravityWeight, 1);
    addPose(*a.result->m_HumanPose);
    addPose(*a.result->m_MassCenterHumanPose);
    const skeleton::SkeletonPose& s = *a.result->m_SkeletonPose;
    for (uint32_t i = 0; i < s.m_Count; ++i)
        addX(s.m_X.Get()[i]);
    addX(a.memory->m_AvatarX);
    return out;
}

TEST_F(ControllerEvaluationTest, ATwoLayerHumanoidControllerGivesTheSameResultOnEightThreads)
{
    // Four clips: each moves v0, v3 (which drives the 1D tree) and two muscles.
    for (uint32_t c = 0; c < 4; ++c)
    {
        ClipSpec spec;
        const float k = (float)(c + 1);
        spec.frames = {{k, 0.1f * k, -0.2f * k, 0.0f}, {2 * k, 0.3f, 0.1f * k, 0.5f + 0.1f * k}};
        spec.floatCurves = {0, -1, -1, 3};
        // Each clip has one muscle of its own and shares another with the rest. The shared one is
        // reached whichever state plays, so the check on muscle 20 below does not depend on where
        // the transitions stand.
        spec.muscleSlots = {{kMuscleSlot + 2 + c, 1}, {kMuscleSlot + 20, 2}};
        AddClip(spec);
    }
    StateMachineConstant* base =
        Machine({State("Walk", {0, 1}, {OnTrigger(1, "Go", 0.3f)}), State("Idle", {2}, {OnTrigger(0, "Go", 0.2f)})});
    StateMachineConstant* additive = Machine({State("Lean", {3})});
    Controller({{0, 0, 0, 1.0f}, {1, 0, 1, 0.6f}}, {base, additive});
    HumanoidAvatar();
    // Sixteen animators over one set of constants: the first eight run in turn and give the
    // expected results, the other eight repeat them on threads from an equally fresh start.
    Bind(16);

    const uint32_t kAnimators = 8, kFrames = 12;
    auto run = [this](AnimatorUnderTest& a, uint32_t index) {
        for (uint32_t f = 0; f < kFrames; ++f)
        {
            // Go is raised twice, at frames 4 and 9, so the run contains transitions as well as
            // steady playing.
            if (f == 4 || f == 9)
                a.controllerMemory->m_Values->m_BoolValues.Get()[0] = true;
            a.scratch->m_ControllerScratch->m_DoRetargetIK = true;
            Step(0.05f + 0.01f * (float)index, a);
            // The avatar moves by the motion just evaluated before the retarget, which places the
            // body by m_AvatarX. In the other order the pose would lag one frame behind the
            // avatar.
            AdvanceAvatarX(*m_Avatar, *a.result, *a.memory);
            EvaluateRetargetStep(*m_Avatar, *a.input, *a.result, *a.memory, *a.scratch, m_Controller);
            EvaluateIKStep(*m_Avatar, *a.result, *a.memory, *a.scratch, m_Controller);
            EvaluateHumanSkeletonStep(*m_Avatar, *a.result, *a.memory, *a.scratch);
        }
    };
    std::vector<std::vector<float>> expected;
    // Counted around the runs alone. Bind has already made every record, and the snapshots, which
    // do allocate, are taken after the count is compared.
    const int64_t before = OperatorNewCount();
    for (uint32_t a = 0; a < kAnimators; ++a)
        run(m_Animators[a], a);
    EXPECT_EQ(OperatorNewCount(), before) << "evaluation allocates nothing";
    for (uint32_t a = 0; a < kAnimators; ++a)
    {
        expected.push_back(Snapshot(m_Animators[a]));
        // Two results that are not numbers could still match byte for byte, so the reference is
        // checked for finite values first.
        for (float value : expected.back())
            ASSERT_TRUE(std::isfinite(value)) << "animator " << a;
    }
    // Each animator has its own step, from 0.05 to 0.12 seconds. Were the results equal, one
    // thread using another's records could go unnoticed.
    EXPECT_NE(expected[0], expected[1]) << "the animators play at their own speeds";
    EXPECT_NE(m_Animators[0].result->m_HumanPose->m_DoFArray[20], 0.0f) << "the clips' muscles reach the pose";

    std::vector<std::thread> threads;
    // The index is captured by value, since the loop changes it while the threads run. run is
    // captured by reference and outlives them, because they are joined below.
    for (uint32_t a = 0; a < kAnimators; ++a)
        threads.emplace_back([&run, this, a]() { run(m_Animators[kAnimators + a], a); });
    // The join comes before any snapshot, so no record is read while a thread still writes to it.
    for (std::thread& thread : threads)
        thread.join();
    for (uint32_t a = 0; a < kAnimators; ++a)
    {
        const std::vector<float> threaded = Snapshot(m_Animators[kAnimators + a]);
        ASSERT_EQ(threaded.size(), expected[a].size());
        // Animator kAnimators + a took the same steps as animator a, so its bytes must be equal. A
        // difference means that something shared was written during evaluation, or that a result
        // depends on more than the animator's own records.
        EXPECT_EQ(std::memcmp(threaded.data(), expected[a].data(), sizeof(float) * threaded.size()), 0)
            << "animator " << a;
    }
}
} // namespace controllerevaluationtest
