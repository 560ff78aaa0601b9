/*
 * Turns a blend tree and the current parameter values into a list of weighted clip leaves and one
 * blended duration. The tree is first flattened into steps held in the workspace, which are
 * rebuilt when the tree, parameter layout, clip table or first leaf index differs from the last
 * call. Each evaluation walks the steps in node order and multiplies a node's weight by each
 * child's share; one pass is enough because children are stored after their parent. The workspace
 * holds both the steps and the scratch arrays, so two evaluations must not share one at the same
 * time. Memory comes from the caller's allocator, and a failed allocation shows as a null result.
 */
#include "Runtime/Animator/corvane/BlendTree.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Animator/corvane/Clip.h"

namespace corvane
{
namespace animation
{
namespace blendtree
{
const float kPi = 3.14159265358979323846f;

// Allocates a zero-filled array. The failed flag carries over from call to call: once it is set,
// later calls return null without allocating, so a caller can make several arrays and test once at
// the end. A count of 0 also gives null but is not a failure. No constructor runs, so T has to be
// a type for which zeroed bytes are acceptable.
template <class T>
T* MakeArray(uint32_t count, memory::Allocator& allocator, bool& failed)
{
    if (count == 0 || failed)
        return nullptr;
    T* values = static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignof(T) > 4 ? alignof(T) : 4));
    if (values == nullptr)
        failed = true;
    else
        std::memset(static_cast<void*>(values), 0, sizeof(T) * count);
    return values;
}

// Releases the memory without running a destructor. Accepting null lets the destroy functions
// handle objects whose arrays were not all made.
void Free(void* pointer, memory::Allocator& allocator)
{
    if (pointer != nullptr)
        allocator.Deallocate(pointer);
}

inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Weighs children along one axis. Thresholds have to be in ascending order, since each child looks
// only at its direct neighbour on the side where x lies.
inline void Compute1dWeights(const Blend1dDataConstant& data, float* weights, uint32_t count, float x)
{
    const float* t = data.m_ChildThresholdArray.Get();
    const uint32_t n = data.m_ChildCount < count ? data.m_ChildCount : count;
    if (n == 0 || t == nullptr)
        return;
    // Clamping makes the first or last child take the full weight when x is outside the
    // thresholds. A NaN x becomes the first threshold, because fmax returns its other argument.
    x = std::fmax(x, t[0]);
    x = std::fmin(x, t[n - 1]);
    const auto interpolate = [x](float ti, float b) { return ti - b == 0.0f ? ti : (x - b) / (ti - b); };
    for (uint32_t i = 0; i < n; ++i)
    {
        // A child whose neighbour towards x has not been passed gets a linear share, and one
        // further away gets 0. With thresholds 0, 1, 3 and x = 1.5, child 0 gets 0 because 1 <
        // 1.5, child 1 gets (1.5 - 3) / (1 - 3) = 0.75 and child 2 gets (1.5 - 1) / (3 - 1) =
        // 0.25.
        if (t[i] > x)
            weights[i] = i == 0 ? 1.0f : (t[i - 1] > x ? 0.0f : interpolate(t[i], t[i - 1]));
        else
            weights[i] = i == n - 1 ? 1.0f : (t[i + 1] < x ? 0.0f : interpolate(t[i], t[i + 1]));
    }
}

// Blends the child nearest in direction on each side of the input, and gives what is left to a
// child at the origin or, without one, evenly to all children.
void ComputeSimpleDirectional2dWeights(const Blend2dDataConstant& data, float* weights, uint32_t count, float x, float y)
{
    const Vector2f* p = data.m_ChildPositionArray.Get();
    const uint32_t n = data.m_ChildCount < count ? data.m_ChildCount : count;
    if (weights == nullptr || p == nullptr || n == 0)
        return;
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = 0.0f;
    if (n == 1)
    {
        weights[0] = 1.0f;
        return;
    }
    // An input at the origin has no direction to compare, so it is settled here: a child at the
    // origin takes everything, otherwise all children share evenly.
    if (x == 0.0f && y == 0.0f)
    {
        for (uint32_t i = 0; i < n; ++i)
            if (p[i].x == 0.0f && p[i].y == 0.0f)
            {
                weights[i] = 1.0f;
                return;
            }
        for (uint32_t i = 0; i < n; ++i)
            weights[i] = 1.0f / (float)n;
        return;
    }
    int32_t centre = -1, right = -1, left = -1;
    float rightDot = -100000.0f, leftDot = -100000.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (p[i].x == 0.0f && p[i].y == 0.0f)
        {
            if (centre >= 0)
            {
                for (uint32_t k = 0; k < n; ++k)
                    weights[k] = 0.0f;
                return;
            }
            centre = (int32_t)i;
            continue;
        }
        // The child's direction is normalised so that dot ranks children by angle alone, whatever
        // their distance. The input's own length scales every dot equally and does not change the
        // order.
        const float inverse = 1.0f / Length(p[i].x, p[i].y);
        const float ux = p[i].x * inverse, uy = p[i].y * inverse;
        const float dot = ux * x + uy * y;
        const float cross = ux * y - uy * x;
        // A positive cross product means the input lies counter-clockwise from the child, which
        // puts the child on the right. A child exactly in line with the input gives 0 and is taken
        // as a left candidate.
        if (cross > 0.0f)
        {
            if (dot > rightDot)
                rightDot = dot, right = (int32_t)i;
        }
        else if (dot > leftDot)
            leftDot = dot, left = (int32_t)i;
    }
    // The share not taken by the two side children. It stays 1 when children were found on one
    // side only, so neither side child is weighed by direction in that case.
    float c = 1.0f;
    if (right >= 0 && left >= 0)
    {
        const Vector2f& a = p[right];
        const Vector2f& b = p[left];
        // Solves input = wa * a + wb * b by Cramer's rule. For a = (1, 0), b = (0, 1) and input
        // (0.5, 0.25), det is 1, wa is 0.5, wb is 0.25 and c is left at 0.25.
        const float det = a.x * b.y - a.y * b.x;
        float wa = (b.y * x - b.x * y) / det;
        float wb = (a.x * y - a.y * x) / det;
        c = 1.0f - wa - wb;
        // A negative rest means the input lies beyond the line from a to b, so the two shares are
        // scaled to sum to 1. With the same a and b, input (1, 1) gives wa = wb = 1 and c = -1,
        // which ends as 0.5 each and no rest.
        if (c < 0.0f)
        {
            c = 0.0f;
            const float sum = wa + wb;
            wa /= sum;
            wb /= sum;
        }
        else if (c > 1.0f)
        {
            c = 1.0f;
            wa = wb = 0.0f;
        }
        weights[right] = wa;
        weights[left] = wb;
    }
    // The rest is added on top of the side weights, which keeps the total at 1. With two children,
    // no centre and weights 0.5 and 0.25, the rest of 0.25 adds 0.125 to each, giving 0.625 and
    // 0.375.
    if (centre >= 0)
        weights[centre] = c;
    else
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += c * (1.0f / (float)n);
}

// Neighbour lists and pair arrays are read only where the constant holds them.
struct PairData
{
    const Vector2f* vectors;
    const float* averageMagnitudeInverse;
    uint32_t count;
};

// Takes the smaller of the two array counts, so one bounds check on a pair index covers both
// arrays.
PairData ReadPairs(const Blend2dDataConstant& data)
{
    const uint32_t count = data.m_ChildPairVectorCount < data.m_ChildPairAvgMagInvCount ? data.m_ChildPairVectorCount
                                                                                         : data.m_ChildPairAvgMagInvCount;
    return {data.m_ChildPairVectorArray.Get(), data.m_ChildPairAvgMagInvArray.Get(), count};
}

// Weighs children by angle and magnitude together. Each child is compared with its listed
// neighbours, keeps its lowest result, and the weights are then scaled to sum to 1. The child
// magnitudes are read from the constant, so children beyond that array are left out.
void ComputeFreeformDirectional2dWeights(const Blend2dDataConstant& data, BlendTreeWorkspace& workspace, float* weights,
                                         uint32_t count, float x, float y)
{
    const Vector2f* p = data.m_ChildPositionArray.Get();
    const float* m = data.m_ChildMagnitudeArray.Get();
    uint32_t n = data.m_ChildCount < count ? data.m_ChildCount : count;
    if (data.m_ChildMagnitudeCount < n)
        n = data.m_ChildMagnitudeCount;
    if (n == 0 || p == nullptr || m == nullptr)
        return;
    Vector2f* input = workspace.m_ChildInputVectors;
    const bool atOrigin = x == 0.0f && y == 0.0f;
    const float g = Length(x, y);
    const auto isOrigin = [p](uint32_t i) { return p[i].x == 0.0f && p[i].y == 0.0f; };
    for (uint32_t i = 0; i < n; ++i)
    {
        // Without a direction on either side there is no angle to measure, and dividing by a zero
        // length would give NaN. The angle is set to 0 and the magnitude difference still counts.
        if (atOrigin || isOrigin(i))
        {
            input[i] = Vector2f(0.0f, g - m[i]);
            continue;
        }
        const float cosine = (p[i].x * x + p[i].y * y) / (g * Length(p[i].x, p[i].y));
        // Rounding can push the cosine slightly past 1 or -1, where acos returns NaN, hence the
        // clamp.
        float angle = std::acos(std::fmin(std::fmax(cosine, -1.0f), 1.0f));
        // acos gives no sign, so the cross product supplies it: positive when the input is
        // counter-clockwise from the child. For child (1, 0), input (0, 2) gives +pi/2 and input
        // (0, -2) gives -pi/2.
        if (p[i].x * y - p[i].y * x < 0.0f)
            angle = -angle;
        input[i] = Vector2f(angle, g - m[i]);
    }
    const PairData pairs = ReadPairs(data);
    const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
    const uint32_t neighbourLists = neighbours != nullptr ? data.m_ChildNeighborListCount : 0;
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        float w = 1.0f - std::trunc(std::fabs(input[i].x)) / kPi;
        const uint32_t listCount = i < neighbourLists ? neighbours[i].m_Count : 0;
        const uint32_t* list = i < neighbourLists ? neighbours[i].m_NeighborArray.Get() : nullptr;
        for (uint32_t k = 0; list != nullptr && k < listCount; ++k)
        {
            const uint32_t j = list[k];
            // Pairs are stored with i running fastest, so for n = 4, i = 1 and j = 2 the index is
            // 1 + 2 * 4 = 9. The 64-bit product cannot wrap round and slip past the bounds check.
            const uint64_t pair = (uint64_t)i + (uint64_t)j * n;
            if (j >= n || pair >= pairs.count)
                continue;
            float va = pairs.vectors[pair].x;
            const float vm = pairs.vectors[pair].y;
            const float s = pairs.averageMagnitudeInverse[pair];
            float ia = input[i].x;
            const float im = input[i].y;
            // A child at the origin has no angle of its own, so the pair's angle is replaced by
            // one measured against the input. In the last case both angles are made equal; when
            // the pair's angle is 0, that leaves magnitude alone to decide.
            if (isOrigin(i))
                va = input[j].x;
            else if (isOrigin(j))
                va = ia;
            else if (va == 0.0f || atOrigin)
                ia = va;
            // Projects the input onto the line from child i to child j: h is 1 at i, falls to 0 at
            // j and is negative beyond it. With va = ia = 0, vm = 1, s = 1 and im = 0.5, h is 0.5.
            const float h = 1.0f - (va * ia + vm * (s * im)) / (va * va + vm * vm);
            // The weight is a minimum over the neighbours, so once it reaches 0 no later neighbour
            // can raise it and the search can stop.
            if (h <= 0.0f)
            {
                w = 0.0f;
                break;
            }
            w = std::fmin(w, h);
        }
        weights[i] = w;
        sum += w;
    }
    // Scales the weights to sum to 1, so 0.6 and 0.2 become 0.75 and 0.25. When every weight is 0
    // the children share evenly, which avoids a division by zero.
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = sum > 0.0f ? weights[i] * (1.0f / sum) : 1.0f / (float)n;
}

// Works like the freeform directional blend but on plain x and y offsets, so neither angles nor
// child magnitudes are needed.
void ComputeFreeformCartesian2dWeights(const Blend2dDataConstant& data, BlendTreeWorkspace& workspace, float* weights,
                                       uint32_t count, float x, float y)
{
    const Vector2f* p = data.m_ChildPositionArray.Get();
    const uint32_t n = data.m_ChildCount < count ? data.m_ChildCount : count;
    if (n == 0 || p == nullptr)
        return;
    Vector2f* input = workspace.m_ChildInputVectors;
    for (uint32_t i = 0; i < n; ++i)
        input[i] = Vector2f(x - p[i].x, y - p[i].y);
    const PairData pairs = ReadPairs(data);
    const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
    const uint32_t neighbourLists = neighbours != nullptr ? data.m_ChildNeighborListCount : 0;
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        float w = 1.0f;
        const uint32_t listCount = i < neighbourLists ? neighbours[i].m_Count : 0;
        const uint32_t* list = i < neighbourLists ? neighbours[i].m_NeighborArray.Get() : nullptr;
        for (uint32_t k = 0; list != nullptr && k < listCount; ++k)
        {
            const uint32_t j = list[k];
            const uint64_t pair = (uint64_t)i + (uint64_t)j * n;
            if (j == i || j >= n || pair >= pairs.count)
                continue;
            // h falls from 1 at child i to 0 at child j. For children at (0, 0) and (2, 0), input
            // (0.5, 0), pair vectors (2, 0) and (-2, 0) and a stored inverse of 0.25, child 0 gets
            // 1 - 0.25 * 1 = 0.75 and child 1 gets 1 - 0.25 * 3 = 0.25.
            const float h = 1.0f - pairs.averageMagnitudeInverse[pair] *
                                       (input[i].x * pairs.vectors[pair].x + input[i].y * pairs.vectors[pair].y);
            if (h < 0.0f)
            {
                w = 0.0f;
                break;
            }
            w = std::fmin(w, h);
        }
        weights[i] = w;
        sum += w;
    }
    // Outside every child's region the weights are all 0: share evenly, as the directional
    // blend does, rather than divide by zero.
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = sum > 0.0f ? weights[i] * (1.0f / sum) : 1.0f / (float)n;
}

// Checks neither the array nor the index, so callers keep index below m_NodeCount. The result can
// be null, which callers test.
inline const BlendTreeNodeConstant* NodeAt(const BlendTreeConstant& tree, uint32_t index)
{
    return tree.m_NodeArray.Get()[index].Get();
}

// The float value a parameter name reads, -1 when the layout has no such parameter.
inline int32_t FloatIndexOf(const ValueArrayConstant& parameters, uint32_t id)
{
    // The position found in the layout is not the place in the float array; that is the entry's
    // own m_Index.
    const int32_t found = FindValueIndex(&parameters, id);
    return found < 0 ? -1 : (int32_t)parameters.m_ValueArray.Get()[found].m_Index;
}

// Makes the walk's steps for the tree's first nodeCount nodes: the parameter indices in the
// layout, the children clipped to the workspace, and leaf j's clip length from
// clipTable[firstLeafIndex + j] (0 without a table or clip).
void CompileSteps(const BlendTreeConstant& tree, const ValueArrayConstant& parameters, BlendTreeWorkspace& workspace,
                  uint32_t nodeCount, const ClipSetEntry* clipTable, uint32_t firstLeafIndex)
{
    // Leaves are numbered in node order, and this number is the offset into the clip table. Inner
    // nodes and null nodes do not advance it, so the table has to list clips in the same order.
    uint32_t leavesMet = 0;
    for (uint32_t n = 0; n < nodeCount; ++n)
    {
        BlendTreeStep& step = workspace.m_Steps[n];
        step = BlendTreeStep();
        const BlendTreeNodeConstant* node = NodeAt(tree, n);
        if (node == nullptr)
            continue;
        step.m_Node = node;
        step.m_Leaf = node->m_ClipID != (uint32_t)-1;
        if (step.m_Leaf)
        {
            const uint32_t j = leavesMet++;
            const ClipMuscleConstant* clip = clipTable != nullptr ? clipTable[firstLeafIndex + j].m_Clip : nullptr;
            const float length = clip != nullptr ? clip->m_StopTime - clip->m_StartTime : 0.0f;
            // The sign of the node's duration survives here and later marks the leaf as reversed.
            // A clip from 0.5 to 2.5 with a node duration of -1 gives -2: played in reverse,
            // lasting 2.
            step.m_SignedDuration = length * node->m_Duration;
            continue;
        }
        step.m_Children = node->m_ChildIndices.Get();
        step.m_ChildCount = step.m_Children == nullptr              ? 0
                            : node->m_ChildCount < workspace.m_Capacity ? node->m_ChildCount
                                                                        : workspace.m_Capacity;
        step.m_Parameters[0] = FloatIndexOf(parameters, node->m_BlendEventID);
        step.m_Parameters[1] = FloatIndexOf(parameters, node->m_BlendEventYID);
    }
    // Gathers the distinct float indices the steps read, up to kReads of them. One more distinct
    // index raises the count to kReads + 1 without storing it, so a count above kReads means the
    // list is incomplete.
    workspace.m_StepsReadCount = 0;
    for (uint32_t n = 0; n < nodeCount && workspace.m_StepsReadCount <= BlendTreeWorkspace::kReads; ++n)
        for (const int32_t index : workspace.m_Steps[n].m_Parameters)
        {
            bool known = index < 0;
            for (uint32_t r = 0; r < workspace.m_StepsReadCount && r < BlendTreeWorkspace::kReads && !known; ++r)
                known = workspace.m_StepsReads[r] == index;
            if (known || workspace.m_StepsReadCount > BlendTreeWorkspace::kReads)
                continue;
            if (workspace.m_StepsReadCount < BlendTreeWorkspace::kReads)
                workspace.m_StepsReads[workspace.m_StepsReadCount] = index;
            ++workspace.m_StepsReadCount;
        }
    // The children the walk weighs (those after their parent), known once every step is reset.
    for (uint32_t n = 0; n < nodeCount; ++n)
    {
        const BlendTreeStep& step = workspace.m_Steps[n];
        for (uint32_t l = 0; step.m_Node != nullptr && !step.m_Leaf && l < step.m_ChildCount; ++l)
            if (step.m_Children[l] > n && step.m_Children[l] < nodeCount)
                workspace.m_Steps[step.m_Children[l]].m_Weighed = true;
    }
    // These four values are the key EvaluateBlendTree compares before reusing the steps. They are
    // addresses and an index, not contents, so the steps hold only while the objects behind them
    // stay unchanged.
    workspace.m_StepsTree = &tree;
    workspace.m_StepsLayout = &parameters;
    workspace.m_StepsClipTable = clipTable;
    workspace.m_StepsFirstLeaf = firstLeafIndex;
}

// Counts how many leaves under a node can have weight at once. A 1D node blends at most two
// adjacent children, so it takes the largest sum of two neighbours: child counts 1, 3, 2, 1 give
// sums 1, 4, 5, 3 and a result of 5. Other blend types can weigh every child, so their counts are
// added up.
uint32_t MaxBlended(const BlendTreeConstant& tree, uint32_t index)
{
    const BlendTreeNodeConstant* node = NodeAt(tree, index);
    if (node == nullptr)
        return 0;
    uint32_t count = node->m_ClipID != (uint32_t)-1 ? 1 : 0;
    const uint32_t* children = node->m_ChildIndices.Get();
    uint32_t previous = 0;
    for (uint32_t k = 0; children != nullptr && k < node->m_ChildCount; ++k)
    {
        // Children come after their parent; anything else would not end.
        const uint32_t child = children[k];
        const uint32_t f = child > index && child < tree.m_NodeCount ? MaxBlended(tree, child) : 0;
        if (node->m_BlendType != kSimple1D)
            count += f;
        else if (previous + f > count)
            count = previous + f;
        previous = f;
    }
    return count;
}
} // namespace blendtree

BlendTreeMemory* CreateBlendTreeMemory(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(BlendTreeMemory), 8);
    return memory != nullptr ? new (memory) BlendTreeMemory() : nullptr;
}

void DestroyBlendTreeMemory(BlendTreeMemory* memory, memory::Allocator& allocator)
{
    blendtree::Free(memory, allocator);
}

// Returns null if either allocation fails, releasing the output when its leaf array could not be
// made. A capacity of 0 is valid and gives an output without a leaf array.
BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCapacity, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(BlendTreeOutput), 8);
    if (memory == nullptr)
        return nullptr;
    BlendTreeOutput* output = new (memory) BlendTreeOutput();
    bool failed = false;
    output->m_Leaves = blendtree::MakeArray<BlendTreeLeaf>(leafCapacity, allocator, failed);
    if (failed)
    {
        allocator.Deallocate(output);
        return nullptr;
    }
    output->m_LeafCapacity = leafCapacity;
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    blendtree::Free(output->m_Leaves, allocator);
    allocator.Deallocate(output);
}

// The single capacity bounds both the nodes walked in a tree and the children weighed per node,
// because the same size is used for every array.
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t capacity, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(BlendTreeWorkspace), 8);
    if (memory == nullptr)
        return nullptr;
    BlendTreeWorkspace* workspace = new (memory) BlendTreeWorkspace();
    bool failed = false;
    workspace->m_NodeWeights = blendtree::MakeArray<float>(capacity, allocator, failed);
    workspace->m_ChildWeights = blendtree::MakeArray<float>(capacity, allocator, failed);
    workspace->m_ChildIndices = blendtree::MakeArray<uint32_t>(capacity, allocator, failed);
    workspace->m_ChildInputVectors = blendtree::MakeArray<Vector2f>(capacity, allocator, failed);
    workspace->m_Steps = blendtree::MakeArray<BlendTreeStep>(capacity, allocator, failed);
    workspace->m_Capacity = capacity;
    // The half-built workspace can go through the normal destroy function, since the arrays that
    // were not made are null and are skipped.
    if (failed)
    {
        DestroyBlendTreeWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    blendtree::Free(workspace->m_NodeWeights, allocator);
    blendtree::Free(workspace->m_ChildWeights, allocator);
    blendtree::Free(workspace->m_ChildIndices, allocator);
    blendtree::Free(workspace->m_ChildInputVectors, allocator);
    blendtree::Free(workspace->m_Steps, allocator);
    allocator.Deallocate(workspace);
}

// Picks the weight function from the node's blend type; a 1D node ignores y. The count is cut to
// the workspace capacity because the freeform blends write one input vector per child there, and
// childWeights needs room for that many. With missing blend data or an unknown type, childWeights
// is left as it was.
void ComputeBlendChildWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* childWeights,
                              float x, float y)
{
    const uint32_t count = node.m_ChildCount < workspace.m_Capacity ? node.m_ChildCount : workspace.m_Capacity;
    switch (node.m_BlendType)
    {
    case kSimple1D:
        if (!node.m_Blend1dData.IsNull())
            blendtree::Compute1dWeights(*node.m_Blend1dData, childWeights, count, x);
        break;
    case kSimpleDirectional2D:
        if (!node.m_Blend2dData.IsNull())
            blendtree::ComputeSimpleDirectional2dWeights(*node.m_Blend2dData, childWeights, count, x, y);
        break;
    case kFreeformDirectional2D:
        if (!node.m_Blend2dData.IsNull())
            blendtree::ComputeFreeformDirectional2dWeights(*node.m_Blend2dData, workspace, childWeights, count, x, y);
        break;
    case kFreeformCartesian2D:
        if (!node.m_Blend2dData.IsNull())
            blendtree::ComputeFreeformCartesian2dWeights(*node.m_Blend2dData, workspace, childWeights, count, x, y);
        break;
    default:
        break;
    }
}

// Writes the leaves with a positive weight to the output in node order and returns how many there
// are. The duration is the sum of each written leaf's length times its weight.
uint32_t EvaluateBlendTree(const BlendTreeConstant& tree, const ValueArrayConstant& parameterConstant,
                           const ValueArray& parameters, BlendTreeOutput& output, BlendTreeWorkspace& workspace,
                           const ClipSetEntry* clipTable, uint32_t firstLeafIndex)
{
    output.m_Duration = 0.0f;
    const uint32_t nodeCount = tree.m_NodeCount < workspace.m_Capacity ? tree.m_NodeCount : workspace.m_Capacity;
    uint32_t written = 0;
    if (nodeCount != 0)
    {
        // Compiling looks up parameter names and clips, so it is done again only when one of these
        // inputs has changed.
        if (workspace.m_StepsTree != &tree || workspace.m_StepsLayout != &parameterConstant ||
            workspace.m_StepsClipTable != clipTable || workspace.m_StepsFirstLeaf != firstLeafIndex)
            blendtree::CompileSteps(tree, parameterConstant, workspace, nodeCount, clipTable, firstLeafIndex);
        const BlendTreeStep* steps = workspace.m_Steps;
        // A node's weight is its parent's share when a parent weighs it (the parent comes first
        // and has written it), else the root's 1 or nothing: the weights need no clearing.
        float* nodeWeights = workspace.m_NodeWeights;
        const float* floats = parameters.m_FloatValues.Get();
        // A step's float on an axis (0 x, 1 y).
        const auto readFloat = [&](const BlendTreeStep& step, uint32_t axis, float& value) {
            const int32_t index = step.m_Parameters[axis];
            if (index < 0 || (uint32_t)index >= parameters.m_FloatCount)
                return false;
            value = floats[index];
            return true;
        };
        for (uint32_t n = 0; n < nodeCount; ++n)
        {
            const BlendTreeStep& step = steps[n];
            if (step.m_Node == nullptr)
                continue;
            const BlendTreeNodeConstant& node = *step.m_Node;
            const float weight = step.m_Weighed ? nodeWeights[n] : n == 0 ? 1.0f : 0.0f;
            if (step.m_Leaf)
            {
                // Once the output is full, further leaves are dropped and add nothing to the
                // duration either.
                if (weight > 0.0f && written < output.m_LeafCapacity)
                {
                    const float d = step.m_SignedDuration;
                    BlendTreeLeaf& leaf = output.m_Leaves[written++];
                    leaf.m_Weight = weight;
                    leaf.m_ClipID = node.m_ClipID;
                    leaf.m_Reverse = d < 0.0f;
                    leaf.m_Mirror = node.m_Mirror;
                    leaf.m_CycleOffset = node.m_CycleOffset;
                    output.m_Duration += std::fabs(d) * weight;
                }
                continue;
            }
            const uint32_t childCount = step.m_ChildCount;
            if (childCount == 0)
                continue;
            float x = 0.0f, y = 0.0f;
            const bool hasX = readFloat(step, 0, x);
            if (node.m_BlendType == kSimple1D)
            {
                // The 1D weights straight, as ComputeBlendChildWeights gives them.
                if (hasX && !node.m_Blend1dData.IsNull())
                    blendtree::Compute1dWeights(*node.m_Blend1dData, workspace.m_ChildWeights, childCount, x);
            }
            else if (hasX && readFloat(step, 1, y))
                ComputeBlendChildWeights(node, workspace, workspace.m_ChildWeights, x, y);
            const uint32_t* children = step.m_Children;
            // The range test matches the one CompileSteps uses to set m_Weighed, so a node marked
            // as weighed has had its weight written before the walk reaches it. Shares multiply
            // down the tree: 0.5 of a node that itself has 0.5 gives 0.25.
            for (uint32_t l = 0; l < childCount; ++l)
                if (children[l] > n && children[l] < nodeCount)
                    nodeWeights[children[l]] = workspace.m_ChildWeights[l] * weight;
        }
    }
    const uint32_t emptyFrom = output.m_EmptyFrom < output.m_LeafCapacity ? output.m_EmptyFrom : output.m_LeafCapacity;
    // Clears the entries the previous call filled and this one did not. After 5 leaves, a call
    // that writes 3 resets the clip IDs of leaves 3 and 4.
    for (uint32_t i = written; i < emptyFrom; ++i)
        output.m_Leaves[i].m_ClipID = (uint32_t)-1;
    output.m_EmptyFrom = written;
    // The value 1 stands in only when no leaf was written. Leaves without a clip have length 0, so
    // a result made of those alone keeps a duration of 0.
    if (written == 0)
        output.m_Duration = 1.0f;
    return written;
}

// Starts at node 0, the same root that EvaluateBlendTree gives weight 1. An empty tree gives 0.
uint32_t GetMaxBlendedClipCount(const BlendTreeConstant& tree)
{
    if (tree.m_NodeCount == 0 || tree.m_NodeArray.IsNull())
        return 0;
    return blendtree::MaxBlended(tree, 0);
}

// The caller chooses the alignment, which must suit the type, and owns the returned node. Null
// means the allocation failed.
BlendTreeNodeConstant* CreateBlendTreeNodeConstant(memory::Allocator& allocator, size_t alignment)
{
    void* memory = allocator.Allocate(sizeof(BlendTreeNodeConstant), alignment);
    return memory != nullptr ? new (memory) BlendTreeNodeConstant() : nullptr;
}
} // namespace animation
} // namespace corvane
