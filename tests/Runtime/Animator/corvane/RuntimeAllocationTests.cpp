// The runtime's per-frame work allocates nothing: sampling clips, blending values and
// evaluating blend trees are run with the program's operator new counted and through a
// runtime allocator that counts its calls, after every record was made.
#include <gtest/gtest.h>

#include "Runtime/Animator/corvane/BlendTree.h"
#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/ClipSampling.h"
#include "support/OperatorNewCounter.h"
#include "tests/Runtime/Animator/corvane/ConstantTestBuilders.h"
#include "support/RuntimeTestClips.h"

namespace runtimeallocationtest
{
using namespace corvane::animation;

// Counts each Allocate and Deallocate before passing it on to a ChainedAllocator, so the count
// stands still as long as nobody asks for or returns memory. The test builds a clip, value arrays,
// masks and a two-leaf blend tree through it, notes this count and the operator new count, runs
// thirty frames and expects both unchanged. In each frame a sampled value enters the blends, and
// the frame's time then steers the tree.
class CountingAllocator : public corvane::memory::Allocator
{
public:
    void* Allocate(size_t size, size_t alignment) override
    {
        ++calls;
        return chain.Allocate(size, alignment);
    }
    void Deallocate(void* pointer) override
    {
        ++calls;
        chain.Deallocate(pointer);
    }
    corvane::memory::ChainedAllocator chain{1 << 16};
    int calls = 0;
};

TEST(RuntimeAllocation, SamplingBlendingAndTreesAllocateNothing)
{
    CountingAllocator allocator;
    runtimeclips::ClipParts parts;
    parts.streamWords = runtimeclips::StreamWords(runtimeclips::ForwardFrames(9, 20, 0.1f));
    parts.streamedCurves = 9;
    parts.denseFrames = 3;
    parts.denseCurves = 1;
    parts.samples = {0, 1, 2};
    // Together nine streamed curves, one dense and one constant; the three samples above are the
    // single dense curve's three frames.
    parts.constants = {5};
    const Clip* clip = runtimeclips::MakeClip(allocator, parts);
    ClipMemory* memory = CreateClipMemory(*clip, GetClipCurveCount(*clip), allocator);
    ClipOutput* output = CreateClipOutput(GetClipCurveCount(*clip), allocator);

    ValueArrayConstant* constant = CreateValueArrayConstant(kFloatType, 6, allocator);
    // One value of each type, so each has index 0 in the array of its type. The IDs count up from
    // 7, which gives the float ID 7.
    const uint32_t types[] = {kFloatType, kInt32Type, kPositionType, kQuaternionType, kScaleType, kTriggerType};
    for (uint32_t i = 0; i < 6; ++i)
    {
        constant->m_ValueArray.Get()[i].m_Type = types[i];
        constant->m_ValueArray.Get()[i].m_Index = 0;
        constant->m_ValueArray.Get()[i].m_ID = 7 + i;
    }
    ValueArray* a = CreateValueArray(*constant, allocator);
    ValueArray* b = CreateValueArray(*constant, allocator);
    ValueArray* result = CreateValueArray(*constant, allocator);
    ValueArrayMask* mask = CreateValueArrayMask(*constant, allocator);
    ValueArrayMask* untouched = CreateValueArrayMask(*constant, allocator);
    SetValueArrayMask(*mask, true);

    BlendTreeNodeConstant* root = CreateBlendTreeNodeConstant(allocator, 8);
    // The ID of the float value above, which is what the root blends by.
    root->m_BlendEventID = 7;
    root->m_ChildCount = 2;
    root->m_ChildIndices.Set(constanttest::MakeArray(allocator, std::vector<uint32_t>{1, 2}, 4));
    Blend1dDataConstant* data = constanttest::Make<Blend1dDataConstant>(allocator, 8);
    data->m_ChildCount = 2;
    data->m_ChildThresholdArray.Set(constanttest::MakeArray(allocator, std::vector<float>{0, 1}, 4));
    root->m_Blend1dData.Set(data);
    BlendTreeNodeConstant* left = CreateBlendTreeNodeConstant(allocator, 8);
    BlendTreeNodeConstant* right = CreateBlendTreeNodeConstant(allocator, 8);
    left->m_ClipID = 0;
    right->m_ClipID = 1;
    BlendTreeConstant* tree = constanttest::Make<BlendTreeConstant>(allocator, 8);
    // The order matters: the child indices 1 and 2 refer to left and right by their place in this
    // list, with the root at 0.
    constanttest::SetPointers(tree->m_NodeArray, tree->m_NodeCount, std::vector<BlendTreeNodeConstant*>{root, left, right},
                              allocator);
    BlendTreeOutput* leaves = CreateBlendTreeOutput(GetMaxBlendedClipCount(*tree), allocator);
    BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(tree->m_NodeCount, allocator);
    ClipSetEntry clips[2];

    // Read after the last record is made and before the first frame. The loop holds no assertion,
    // so the counts cover the runtime calls alone.
    const int callsBefore = allocator.calls;
    const int64_t newsBefore = OperatorNewCount();
    uint32_t written = 0;
    for (int frame = 0; frame < 30; ++frame)
    {
        // Runs from 0 to 1.68 and starts over at frame 25, so as the blend parameter it falls
        // between the thresholds 0 and 1 in some frames and beyond the last one in others.
        const float time = 0.07f * (float)(frame % 25);
        SampleClip(*clip, &time, *memory, *output);
        a->m_FloatValues.Get()[0] = output->m_Values[0];
        const ValueArray* inputs[] = {a, b};
        const float weights[] = {0.3f, 0.5f};
        ValueArrayBlend(b, *result, inputs, weights, 2, *mask);
        // Refilled so that each frame's layer blend starts from the same mask, whatever the frame
        // before left in it.
        SetValueArrayMask(*untouched, true);
        ValueArrayLayerBlend(*b, *a, *mask, frame % 2 == 0, *result, *untouched, 0.6f);
        ValueArrayMaskedCopy(*a, *b, *mask);
        // Replaces the sampled value in the float the tree reads, so its parameter is the known
        // time.
        a->m_FloatValues.Get()[0] = time;
        written += EvaluateBlendTree(*tree, *constant, *a, *leaves, *workspace, clips, 0);
    }
    EXPECT_EQ(allocator.calls, callsBefore);
    EXPECT_EQ(OperatorNewCount(), newsBefore);
    // The loop did its work: every evaluation weighted a leaf, the clip was sampled.
    EXPECT_GE(written, 30u);
    EXPECT_NE(output->m_Values[GetClipCurveCount(*clip) - 1], 0.0f);
}
} // namespace runtimeallocationtest
