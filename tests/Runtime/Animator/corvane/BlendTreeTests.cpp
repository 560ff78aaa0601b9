// Blend trees: leaf weights and durations from one leaf, 1D thresholds, simple and freeform
// directional and freeform cartesian 2D nodes, missing parameters, reversed clips, a leaf
// list shorter than the weighted leaves, and the largest number of clips a tree can blend.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animator/corvane/BlendTree.h"
#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/Clip.h"
#include "tests/Runtime/Animator/corvane/ConstantTestBuilders.h"

namespace blendtreetest
{
using namespace corvane::animation;
using constanttest::Make;
using constanttest::MakeArray;

// These ids link a node's blend parameters to the value layout, where kX is float 0 and kY is
// float 1 unless a test builds another layout.
const uint32_t kX = 0x1111, kY = 0x2222;
const float kPi = 3.14159265f;

// Everything is allocated from the one chained allocator and goes with it, so tests destroy
// nothing. The nodes vector is a staging list: a test fills it, Tree() builds from it, and it may
// then be refilled while earlier trees stay in use.
struct BlendTreeTest : ::testing::Test
{
    corvane::memory::ChainedAllocator allocator{4096};
    std::vector<BlendTreeNodeConstant*> nodes;
    ValueArrayConstant* parameterConstant = nullptr;
    ValueArray* parameters = nullptr;
    std::vector<ClipSetEntry> clipTable = std::vector<ClipSetEntry>(8);

    void SetUp() override
    {
        parameterConstant = CreateValueArrayConstant(kFloatType, 2, allocator);
        parameterConstant->m_ValueArray.Get()[0].m_ID = kX;
        parameterConstant->m_ValueArray.Get()[1].m_ID = kY;
        parameters = CreateValueArray(*parameterConstant, allocator);
        // Clip j lasts j + 1 seconds.
        for (uint32_t j = 0; j < clipTable.size(); ++j)
        {
            ClipMuscleConstant* clip = Make<ClipMuscleConstant>(allocator);
            // The start is not 0, so a length taken from the stop time alone would be wrong: clip
            // 3 runs from 1 to 5 and lasts 4 seconds.
            clip->m_StartTime = 1.0f;
            clip->m_StopTime = 2.0f + (float)j;
            clipTable[j].m_Clip = clip;
        }
    }

    // Writes by position, not by id, so under a layout that swaps the ids the same two numbers
    // reach the other parameter.
    void Input(float x, float y)
    {
        parameters->m_FloatValues.Get()[0] = x;
        parameters->m_FloatValues.Get()[1] = y;
    }

    // The clip id merely labels the leaf in the output. The clip whose length counts is found by
    // the leaf's place among the tree's leaves, and the duration scales that length, a negative
    // one reversing the clip.
    BlendTreeNodeConstant* Leaf(uint32_t clipId, float duration = 1.0f)
    {
        BlendTreeNodeConstant* node = CreateBlendTreeNodeConstant(allocator, 8);
        node->m_ClipID = clipId;
        node->m_Duration = duration;
        // An eighth is exact in binary, so the test can compare it with EXPECT_EQ.
        node->m_CycleOffset = 0.125f;
        return node;
    }

    // An inner node over the next children, added after it.
    BlendTreeNodeConstant* Inner(uint32_t type, std::vector<uint32_t> children)
    {
        // Children are indices into the whole node array, with the root at 0, not offsets from
        // this node. Both parameter ids are preset, and a test that needs another one overwrites
        // it.
        BlendTreeNodeConstant* node = CreateBlendTreeNodeConstant(allocator, 8);
        node->m_BlendType = type;
        node->m_BlendEventID = kX;
        node->m_BlendEventYID = kY;
        node->m_ChildCount = (uint32_t)children.size();
        node->m_ChildIndices.Set(MakeArray(allocator, children, 4));
        return node;
    }

    // Thresholds go in child order, one for each child, and rise from left to right, as blending
    // takes place between neighbours.
    void Thresholds(BlendTreeNodeConstant* node, std::vector<float> thresholds)
    {
        Blend1dDataConstant* data = Make<Blend1dDataConstant>(allocator, 8);
        data->m_ChildCount = (uint32_t)thresholds.size();
        data->m_ChildThresholdArray.Set(MakeArray(allocator, thresholds, 4));
        node->m_Blend1dData.Set(data);
    }

    // Returns the data so that the freeform tests can add the magnitudes, pair tables and
    // neighbour lists their node types need.
    Blend2dDataConstant* Positions(BlendTreeNodeConstant* node, std::vector<Vector2f> positions)
    {
        Blend2dDataConstant* data = Make<Blend2dDataConstant>(allocator, 8);
        data->m_ChildCount = (uint32_t)positions.size();
        data->m_ChildPositionArray.Set(MakeArray(allocator, positions, 4));
        node->m_Blend2dData.Set(data);
        return data;
    }

    BlendTreeConstant* Tree()
    {
        BlendTreeConstant* tree = Make<BlendTreeConstant>(allocator, 8);
        constanttest::SetPointers(tree->m_NodeArray, tree->m_NodeCount, nodes, allocator);
        return tree;
    }

    struct Result
    {
        std::vector<BlendTreeLeaf> leaves;
        float duration;
    };

    // Output and workspace are new on each call, so nothing carries over from one evaluation to
    // the next. Tests about reuse call EvaluateBlendTree directly instead. The first leaf is an
    // offset into the clip table, for a tree whose clips do not start at slot 0.
    Result Evaluate(const BlendTreeConstant& tree, uint32_t capacity = 8, uint32_t firstLeaf = 0)
    {
        BlendTreeOutput* output = CreateBlendTreeOutput(capacity, allocator);
        BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(tree.m_NodeCount, allocator);
        const uint32_t count =
            EvaluateBlendTree(tree, *parameterConstant, *parameters, *output, *workspace, clipTable.data(), firstLeaf);
        // Slots past the returned count must read as empty, because a reader may walk the list up
        // to the first clip id of -1.
        for (uint32_t i = count; i < capacity; ++i)
            EXPECT_EQ(output->m_Leaves[i].m_ClipID, (uint32_t)-1) << "slot " << i;
        return {std::vector<BlendTreeLeaf>(output->m_Leaves, output->m_Leaves + count), output->m_Duration};
    }

    // Weighs a single node without building a tree. The weights start at -1, which no blend
    // yields, so a child that is never written shows up.
    std::vector<float> ChildWeights(const BlendTreeNodeConstant& node, float x, float y)
    {
        BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(node.m_ChildCount, allocator);
        std::vector<float> weights(node.m_ChildCount, -1.0f);
        ComputeBlendChildWeights(node, *workspace, weights.data(), x, y);
        return weights;
    }
};

void ExpectWeights(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    // The sizes are checked first because the loop indexes both vectors by the length of the
    // first. A failed ASSERT leaves just this helper, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " child " << i;
}

TEST_F(BlendTreeTest, OneLeafCarriesTheWholeWeightAndItsClipsScaledLength)
{
    nodes = {Leaf(40, 2.0f)};
    // First leaf 3 makes the single leaf use clip slot 3. The id 40 lies outside the table of
    // eight, so it cannot be what selects the clip.
    const Result result = Evaluate(*Tree(), 2, 3);
    ASSERT_EQ(result.leaves.size(), 1u);
    EXPECT_EQ(result.leaves[0].m_Weight, 1.0f);
    EXPECT_EQ(result.leaves[0].m_ClipID, 40u);
    EXPECT_FALSE(result.leaves[0].m_Reverse);
    EXPECT_EQ(result.leaves[0].m_CycleOffset, 0.125f);
    EXPECT_FLOAT_EQ(result.duration, 4.0f * 2.0f); // clip 3 lasts 4 s

    // A negative duration reverses the clip and still adds its length.
    nodes = {Leaf(41, -0.5f)};
    // Clip slot 0 lasts 1 second, and 1 * 0.5 gives the length. The sign goes into the reverse
    // flag and must not make the duration negative.
    const Result reversed = Evaluate(*Tree());
    ASSERT_EQ(reversed.leaves.size(), 1u);
    EXPECT_TRUE(reversed.leaves[0].m_Reverse);
    EXPECT_FLOAT_EQ(reversed.duration, 0.5f);
}

TEST_F(BlendTreeTest, OneDimensionalThresholdsInterpolateAndClamp)
{
    BlendTreeNodeConstant* root = Inner(kSimple1D, {1, 2});
    Thresholds(root, {0.0f, 1.0f});
    nodes = {root, Leaf(10), Leaf(11)};
    BlendTreeConstant* tree = Tree();
    // An input beyond either end gives that end the whole weight. A child of weight 0 yields no
    // leaf, so the list has one entry and the duration tells which child it was: 1 second for the
    // first clip, 2 for the second.
    struct Case
    {
        float x;
        std::vector<float> weights;
        float duration;
    } cases[] = {
        {0.25f, {0.75f, 0.25f}, 0.75f * 1.0f + 0.25f * 2.0f},
        {-3.0f, {1.0f}, 1.0f},
        {7.0f, {1.0f}, 2.0f},
    };
    for (const Case& c : cases)
    {
        Input(c.x, 0.0f);
        const Result result = Evaluate(*tree);
        std::vector<float> weights;
        for (const BlendTreeLeaf& leaf : result.leaves)
            weights.push_back(leaf.m_Weight);
        ExpectWeights(weights, c.weights, "1D");
        EXPECT_NEAR(result.duration, c.duration, 1e-5f) << c.x;
    }
    // Asked directly, the node reports a weight for each child, where the evaluated tree lists
    // just the weighted leaves.
    ExpectWeights(ChildWeights(*root, 0.25f, 0.0f), {0.75f, 0.25f}, "child weights");

    // Equal thresholds give the threshold itself, not 1.
    BlendTreeNodeConstant* flat = Inner(kSimple1D, {1, 2});
    Thresholds(flat, {0.5f, 0.5f});
    ExpectWeights(ChildWeights(*flat, 0.5f, 0.0f), {0.5f, 1.0f}, "equal thresholds");
}

TEST_F(BlendTreeTest, SimpleDirectionalShareBetweenNeighboursAndTheCentre)
{
    // The children are the centre, right, up, left and down, and the expected weights follow that
    // order. The ring has the same four directions without a child at the origin.
    BlendTreeNodeConstant* withCentre = Inner(kSimpleDirectional2D, {1, 2, 3, 4, 5});
    Positions(withCentre, {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}});
    BlendTreeNodeConstant* ring = Inner(kSimpleDirectional2D, {1, 2, 3, 4});
    Positions(ring, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}});
    struct Case
    {
        const char* name;
        const BlendTreeNodeConstant* node;
        float x, y;
        std::vector<float> weights;
    } cases[] = {
        {"between right and up", withCentre, 0.5f, 0.5f, {0, 0.5f, 0.5f, 0, 0}},
        {"halfway to the right", withCentre, 0.5f, 0.0f, {0.5f, 0.5f, 0, 0, 0}},
        {"past the edge", withCentre, 2.0f, 2.0f, {0, 0.5f, 0.5f, 0, 0}},
        {"at the centre", withCentre, 0.0f, 0.0f, {1, 0, 0, 0, 0}},
        {"origin without a centre", ring, 0.0f, 0.0f, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"inside a ring without a centre", ring, 0.25f, 0.25f, {0.375f, 0.375f, 0.125f, 0.125f}},
    };
    for (const Case& c : cases)
        ExpectWeights(ChildWeights(*c.node, c.x, c.y), c.weights, c.name);
}

TEST_F(BlendTreeTest, FreeformNodesWeighByTheirPairsAndShareEvenlyOutsideEveryRegion)
{
    // Directional: two children a quarter turn apart, magnitude 1, each the other's neighbour.
    BlendTreeNodeConstant* directional = Inner(kFreeformDirectional2D, {1, 2});
    Blend2dDataConstant* data = Positions(directional, {{1, 0}, {0, 1}});
    data->m_ChildMagnitudeCount = 2;
    data->m_ChildMagnitudeArray.Set(MakeArray(allocator, std::vector<float>{1, 1}, 4));
    // Pair tables are square, so two children need four entries with the diagonal unused. Entry 2
    // leads from child 0 to child 1 and entry 1 back, here as a turn of plus or minus a quarter
    // circle with no difference in magnitude.
    const std::vector<Vector2f> pairVectors = {{0, 0}, {-kPi / 2, 0}, {kPi / 2, 0}, {0, 0}};
    data->m_ChildPairVectorCount = data->m_ChildPairAvgMagInvCount = 4;
    data->m_ChildPairVectorArray.Set(MakeArray(allocator, pairVectors, 4));
    data->m_ChildPairAvgMagInvArray.Set(MakeArray(allocator, std::vector<float>{1, 1, 1, 1}, 4));
    // The allocator hands out raw memory, so both lists are constructed in place before their
    // fields are set. They have to lie side by side because the node reads them as one array.
    MotionNeighborList* neighbours = static_cast<MotionNeighborList*>(allocator.Allocate(2 * sizeof(MotionNeighborList), 8));
    new (neighbours) MotionNeighborList();
    new (neighbours + 1) MotionNeighborList();
    // Child 0 lists child 1 and the other way round. A child is weighed against the neighbours in
    // its list, and the cartesian node below, also with two children, shares these lists.
    neighbours[0].m_Count = neighbours[1].m_Count = 1;
    neighbours[0].m_NeighborArray.Set(MakeArray(allocator, std::vector<uint32_t>{1}, 4));
    neighbours[1].m_NeighborArray.Set(MakeArray(allocator, std::vector<uint32_t>{0}, 4));
    data->m_ChildNeighborListCount = 2;
    data->m_ChildNeighborListArray.Set(neighbours);
    ExpectWeights(ChildWeights(*directional, 1.0f, 0.0f), {1.0f, 0.0f}, "toward the first child");

    // Cartesian: children at 0 and 1 on x; pair vectors point from one to the other.
    BlendTreeNodeConstant* cartesian = Inner(kFreeformCartesian2D, {1, 2});
    Blend2dDataConstant* grid = Positions(cartesian, {{0, 0}, {1, 0}});
    grid->m_ChildPairVectorCount = grid->m_ChildPairAvgMagInvCount = 4;
    grid->m_ChildPairVectorArray.Set(MakeArray(allocator, std::vector<Vector2f>{{0, 0}, {-1, 0}, {1, 0}, {0, 0}}, 4));
    grid->m_ChildPairAvgMagInvArray.Set(MakeArray(allocator, std::vector<float>{0, 1, 1, 0}, 4));
    grid->m_ChildNeighborListCount = 2;
    grid->m_ChildNeighborListArray.Set(neighbours);
    // Each weight is 1 less the input's progress along the pair vector times the inverse factor.
    // From child 0 the progress is 0.25, which leaves 0.75; from child 1 it is 0.75, which leaves
    // 0.25.
    ExpectWeights(ChildWeights(*cartesian, 0.25f, 0.0f), {0.75f, 0.25f}, "between the two");
    // Halfway along x, off the axis: an even share. When no child's region holds the input
    // every weight is 0 and the sum cannot divide: the children share evenly too.
    ExpectWeights(ChildWeights(*cartesian, 0.5f, 3.0f), {0.5f, 0.5f}, "off the axis");
    ASSERT_EQ(grid->m_ChildPairAvgMagInvArray.Get()[2], 1.0f);
    // A factor of 3 makes the regions too short to reach the middle: 1 - 0.5 * 3 = -0.5 for both
    // children, which is cut to 0. The sum is then 0, and the even share of 0.5 stands in for a
    // division by it.
    grid->m_ChildPairAvgMagInvArray.Get()[1] = 3.0f;
    grid->m_ChildPairAvgMagInvArray.Get()[2] = 3.0f;
    const std::vector<float> none = ChildWeights(*cartesian, 0.5f, 0.0f);
    ExpectWeights(none, {0.5f, 0.5f}, "no region holds the input");
}

TEST_F(BlendTreeTest, MissingParametersNeverWeighedLeavesAndAShortLeafList)
{
    // Without the Y parameter a 2D node leaves its child weights as the workspace had them
    // (zero when made): no leaf carries weight and the duration is 1.
    BlendTreeNodeConstant* root = Inner(kSimpleDirectional2D, {1, 2});
    // No value in the layout has this id, so the lookup of the second parameter fails while the
    // first still succeeds.
    root->m_BlendEventYID = 0x9999;
    Positions(root, {{1, 0}, {0, 1}});
    nodes = {root, Leaf(1), Leaf(2)};
    const Result missing = Evaluate(*Tree());
    EXPECT_TRUE(missing.leaves.empty());
    EXPECT_EQ(missing.duration, 1.0f);

    // A nested tree, leaves counted in node order for the clip table; capacity 1 of 2 weighted.
    BlendTreeNodeConstant* top = Inner(kSimple1D, {1, 2});
    Thresholds(top, {0.0f, 1.0f});
    BlendTreeNodeConstant* inner = Inner(kSimple1D, {3, 4});
    Thresholds(inner, {0.0f, 1.0f});
    // The inner node stands between the leaves and is not counted, so the leaves use clip slots 0,
    // 1 and 2. At x = 0.5 leaf 20 gets 0.5 and the inner node 0.5, which it halves again into 0.25
    // for leaves 21 and 22. The duration is 0.5 + 0.5 + 0.75 = 1.75.
    nodes = {top, Leaf(20), inner, Leaf(21), Leaf(22)};
    BlendTreeConstant* tree = Tree();
    Input(0.5f, 0.0f);
    const Result nested = Evaluate(*tree);
    ASSERT_EQ(nested.leaves.size(), 3u);
    EXPECT_EQ(nested.leaves[1].m_ClipID, 21u);
    EXPECT_NEAR(nested.leaves[1].m_Weight, 0.25f, 1e-6f);
    EXPECT_NEAR(nested.duration, 0.5f * 1.0f + 0.25f * 2.0f + 0.25f * 3.0f, 1e-5f);
    // A full list keeps the leaves that come first in node order and drops the others, without
    // writing past its capacity.
    const Result clipped = Evaluate(*tree, 1);
    ASSERT_EQ(clipped.leaves.size(), 1u);
    EXPECT_EQ(clipped.leaves[0].m_ClipID, 20u);

    // A node no parent before it lists weighs nothing, even in a workspace whose last tree
    // weighed that node (a child listed before its parent is passed over).
    BlendTreeOutput* output = CreateBlendTreeOutput(4, allocator);
    // Shared by the next two evaluations on purpose: the first leaves a weight of 0.5 on nodes 1
    // and 2, which the second must not take over for node 1.
    BlendTreeWorkspace* shared = CreateBlendTreeWorkspace(3, allocator);
    BlendTreeNodeConstant* pair = Inner(kSimple1D, {1, 2});
    Thresholds(pair, {0.0f, 1.0f});
    nodes = {pair, Leaf(1), Leaf(2)};
    ASSERT_EQ(EvaluateBlendTree(*Tree(), *parameterConstant, *parameters, *output, *shared, clipTable.data(), 0), 2u);
    // The children are node 2 and the root itself. Index 0 does not come after its parent, so it
    // is passed over, and node 1 has no parent at all. At x = 0.5, left from above, node 2 alone
    // gets weight.
    BlendTreeNodeConstant* skipping = Inner(kSimple1D, {2, 0});
    Thresholds(skipping, {0.0f, 1.0f});
    nodes = {skipping, Leaf(1), Leaf(2)};
    ASSERT_EQ(EvaluateBlendTree(*Tree(), *parameterConstant, *parameters, *output, *shared, clipTable.data(), 0), 1u);
    EXPECT_EQ(output->m_Leaves[0].m_ClipID, 2u);
    EXPECT_NEAR(output->m_Leaves[0].m_Weight, 0.5f, 1e-6f);
    // The unweighted leaf at node 1 still takes up clip slot 0, so node 2 uses slot 1, and 0.5 * 2
    // seconds gives 1.
    EXPECT_NEAR(output->m_Duration, 0.5f * 2.0f, 1e-6f) << "the second leaf in node order reads the second clip";

    // 1D pairs neighbours (a leaf beside a nested pair makes 3), 2D sums its children.
    EXPECT_EQ(GetMaxBlendedClipCount(*tree), 3u);
    // No thresholds are set because the count depends on the shape of the tree alone. Three leaves
    // in a line make 2, as at most two neighbours blend at once, while the 2D node below adds up
    // all three.
    BlendTreeNodeConstant* line = Inner(kSimple1D, {1, 2, 3});
    nodes = {line, Leaf(1), Leaf(2), Leaf(3)};
    EXPECT_EQ(GetMaxBlendedClipCount(*Tree()), 2u);
    BlendTreeNodeConstant* wide = Inner(kFreeformCartesian2D, {1, 2, 3});
    nodes = {wide, Leaf(1), Leaf(2), Leaf(3)};
    EXPECT_EQ(GetMaxBlendedClipCount(*Tree()), 3u);
    // A tree without nodes has no root to start from and must give 0.
    nodes = {};
    EXPECT_EQ(GetMaxBlendedClipCount(*Tree()), 0u);
}
// One output and workspace serve every state of a motion set, a transition's two trees in
// turn: each evaluation reads its own tree's parameters (looked up once per tree and layout),
// and leaves a longer evaluation wrote before are empty again after a shorter one.
TEST_F(BlendTreeTest, OneWorkspaceServesTreesAndLayoutsInTurn)
{
    BlendTreeNodeConstant* onX = Inner(kSimple1D, {1, 2});
    Thresholds(onX, {0.0f, 1.0f});
    nodes = {onX, Leaf(10), Leaf(11)};
    BlendTreeConstant* treeX = Tree();
    BlendTreeNodeConstant* onY = Inner(kSimple1D, {1, 2});
    onY->m_BlendEventID = kY;
    Thresholds(onY, {0.0f, 1.0f});
    nodes = {onY, Leaf(20), Leaf(21)};
    BlendTreeConstant* treeY = Tree();
    // The same names at other places of another layout.
    ValueArrayConstant* swapped = CreateValueArrayConstant(kFloatType, 2, allocator);
    swapped->m_ValueArray.Get()[0].m_ID = kY;
    swapped->m_ValueArray.Get()[1].m_ID = kX;

    BlendTreeOutput* output = CreateBlendTreeOutput(4, allocator);
    BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(3, allocator);
    Input(0.25f, 1.0f);
    // Output and workspace are captured, so all calls share them. A result of -1 means no leaf at
    // all and matches none of the expected weights. The loop runs to the output's capacity, which
    // catches a second leaf left over from the call before.
    const auto firstWeight = [&](const BlendTreeConstant& tree, const ValueArrayConstant& layout) {
        const uint32_t count = EvaluateBlendTree(tree, layout, *parameters, *output, *workspace, clipTable.data(), 0);
        for (uint32_t i = count; i < output->m_LeafCapacity; ++i)
            EXPECT_EQ(output->m_Leaves[i].m_ClipID, (uint32_t)-1) << "slot " << i;
        return count != 0 ? output->m_Leaves[0].m_Weight : -1.0f;
    };
    // The second round comes back to each tree and layout after the others have used the
    // workspace. A parameter place kept from the swapped layout would make the first tree read 1
    // instead of 0.25 and give a weight of 1 instead of 0.75.
    for (uint32_t round = 0; round < 2; ++round)
    {
        EXPECT_NEAR(firstWeight(*treeX, *parameterConstant), 0.75f, 1e-6f) << "x = 0.25 weighs both clips";
        EXPECT_NEAR(firstWeight(*treeY, *parameterConstant), 1.0f, 1e-6f) << "y = 1 gives the second clip alone";
        // With y = 1 the first child weighs 0 and yields no leaf, so the second clip moves up to
        // slot 0, and slot 1, filled by the call before, must be empty again.
        EXPECT_EQ(output->m_Leaves[0].m_ClipID, 21u);
        EXPECT_NEAR(firstWeight(*treeX, *swapped), 1.0f, 1e-6f) << "x now reads the second float, 1";
    }
}
} // namespace blendtreetest
