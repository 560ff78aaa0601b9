#pragma once
// Blend trees: the motion of a state that mixes clips by one or two float parameters. The
// evaluation walks the tree's nodes in array order from the root (a child always comes after
// its parent), weights each inner node's children by its blend type, multiplies the weights
// down and lists the leaf clips that carry weight with the tree's blended duration. All
// scratch lives in a workspace sized when the animator binds; nothing is allocated or
// reported while evaluating.

#include <cstdint>

#include "Runtime/Animator/corvane/Allocator.h"
#include "Runtime/Animator/corvane/ClipSetTable.h"
#include "Runtime/Animator/corvane/ControllerConstant.h"
#include "Runtime/Animator/corvane/ValueArray.h"

namespace corvane
{
namespace animation
{
enum BlendTreeType : uint32_t
{
    kSimple1D = 0,
    kSimpleDirectional2D = 1,
    kFreeformDirectional2D = 2,
    kFreeformCartesian2D = 3
};

struct BlendTreeMemory
{
    uint64_t m_Reserved = 0;
    uint64_t m_Unused = 0;
};

struct BlendTreeLeaf
{
    float m_Weight = 0.0f;
    // The leaf node's clip id; -1 marks an empty entry.
    uint32_t m_ClipID = 0;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

struct BlendTreeOutput
{
    BlendTreeLeaf* m_Leaves = nullptr;
    uint32_t m_LeafCapacity = 0;
    float m_Duration = 0.0f;
    // The leaves from here on are empty entries already (up to the capacity): each evaluation
    // marks only what the last one wrote beyond its own leaves.
    uint32_t m_EmptyFrom = 0xFFFFFFFFu;
};

// One node of a tree as the evaluation walks it, made from the node once for a tree, layout
// and clip table (see BlendTreeWorkspace).
struct BlendTreeStep
{
    // Null for a node the walk passes over.
    const BlendTreeNodeConstant* m_Node = nullptr;
    // An inner node's children (null or a count of 0: none) and the float values it blends on
    // (x, y; -1 none).
    const uint32_t* m_Children = nullptr;
    uint32_t m_ChildCount = 0;
    int32_t m_Parameters[2] = {-1, -1};
    // A leaf's clip length times the node's duration (its sign tells a reversed clip).
    float m_SignedDuration = 0.0f;
    bool m_Leaf = false;
    // Whether a parent before it weighs it (else it weighs 1 as the root, 0 elsewhere).
    bool m_Weighed = false;
};

struct BlendTreeWorkspace
{
    uint32_t m_Capacity = 0;
    float* m_NodeWeights = nullptr;
    float* m_ChildWeights = nullptr;
    uint32_t* m_ChildIndices = nullptr;
    Vector2f* m_ChildInputVectors = nullptr;
    // One per node: the tree made ready for the walk once for the tree, parameter layout, clip
    // table and first leaf named here (the parameters looked up by name, the leaves' clip
    // lengths read) rather than on every evaluation. Bound constants do not change.
    BlendTreeStep* m_Steps = nullptr;
    const BlendTreeConstant* m_StepsTree = nullptr;
    const ValueArrayConstant* m_StepsLayout = nullptr;
    const ClipSetEntry* m_StepsClipTable = nullptr;
    uint32_t m_StepsFirstLeaf = 0;
    // The float values the steps read (every node's x and y, each once, in node order), so that
    // what a walk read is known without the steps; kReads + 1 when there are more than kReads.
    static const uint32_t kReads = 8;
    uint32_t m_StepsReadCount = 0;
    int32_t m_StepsReads[kReads] = {};
};

BlendTreeMemory* CreateBlendTreeMemory(memory::Allocator& allocator);
void DestroyBlendTreeMemory(BlendTreeMemory* memory, memory::Allocator& allocator);
// capacity zeroed leaves; null when the allocator has no room.
BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCapacity, memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator);
// For trees of up to capacity nodes.
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t capacity, memory::Allocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator);

// Fills the output's leaves (weights, clip ids, reverse and mirror flags, cycle offsets) and
// its duration from the parameters; returns how many leaves it wrote. Leaf j of the tree (in
// node order, weighted or not) takes its clip length from clipTable[firstLeafIndex + j]. At
// most the output's capacity of leaves is written.
uint32_t EvaluateBlendTree(const BlendTreeConstant& tree, const ValueArrayConstant& parameterConstant,
                           const ValueArray& parameters, BlendTreeOutput& output, BlendTreeWorkspace& workspace,
                           const ClipSetEntry* clipTable, uint32_t firstLeafIndex);
// The weights of the node's children at (x, y) by its blend type; other types write nothing.
void ComputeBlendChildWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* childWeights,
                              float x, float y);
// The most leaves that can carry weight at once; 0 for a tree without nodes.
uint32_t GetMaxBlendedClipCount(const BlendTreeConstant& tree);
// A default node (no children, no data, clip id and index -1); null when the allocator has
// no room.
BlendTreeNodeConstant* CreateBlendTreeNodeConstant(memory::Allocator& allocator, size_t alignment);
} // namespace animation
} // namespace corvane
