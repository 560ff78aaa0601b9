/*
 * Blends the curves of weighted legacy animation states and writes the results straight into the
 * bound fields. BlendStates drives an update: it collects requests, drops stale bindings, rebinds
 * and sorts where asked, then blends and notifies the animated transforms. Up to kMaxActiveStates
 * contributing states go through a cached list with a bit mask per bound curve; more than that
 * take a slower path that works out the weights anew for each curve. Everything rests on one
 * shared index: entry j of boundCurves and entry j of each state's curve list stand for the same
 * key. Resetting activeCount makes the cached list and masks be built again.
 */
#include "Runtime/Animation/LegacyAnimationBlend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// Weights at or below this count as none, both for a single state and for the total that weights
// are divided by.
const float kBlendActiveWeight = 0.0001f;
// Bytes of weights and scratch kept on the stack; more come from the heap.
const size_t kBlendStackBytes = 2000;
// With 4-byte floats and ints and a 1-byte bool this is 2000 / 17, so 117 states.
const size_t kBlendStackStates = kBlendStackBytes / (2 * sizeof(float) + 2 * sizeof(int) + sizeof(bool));

const AnimationState::Flags kBlendEnabled = AnimationState::kEnabled;

bool StateContributes(const AnimationState& state)
{
    return state.GetClip() != nullptr && (state.GetFlags() & kBlendEnabled) != 0 && state.GetWeight() > kBlendActiveWeight;
}

// Null when the state's list is shorter than the index or its clip drives nothing at that key; the
// rebind leaves such entries empty.
const LegacyStateCurve* CurveAt(const AnimationState& state, size_t index)
{
    const std::vector<LegacyStateCurve>& curves = state.GetCurves();
    return index < curves.size() && curves[index].curve != nullptr ? &curves[index] : nullptr;
}

// The kind of clip curve a bind type takes; float curves feed every other type.
LegacyStateCurve::Kind KindFor(uint32_t bindType)
{
    switch (bindType)
    {
    case kLegacyBindPosition:
        return LegacyStateCurve::kPosition;
    case kLegacyBindRotation:
        return LegacyStateCurve::kRotation;
    case kLegacyBindScale:
        return LegacyStateCurve::kScale;
    default:
        return LegacyStateCurve::kFloat;
    }
}

// Scratch on the stack for few states, on the heap for many.
struct BlendScratch
{
    // For small counts the pointers lead into the object itself, so a scratch must not be moved:
    // the new one would still point into the old. The stack arrays start unset, and the users fill
    // them before reading.
    explicit BlendScratch(size_t count)
    {
        if (count > kBlendStackStates)
        {
            heapWeights.resize(count);
            // A plain array, because std::vector<bool> packs its elements and cannot give a bool
            // pointer.
            heapContributes.reset(new bool[count]);
            weights = heapWeights.data();
            contributes = heapContributes.get();
        }
    }
    float stackWeights[kBlendStackStates];
    bool stackContributes[kBlendStackStates];
    std::vector<float> heapWeights;
    std::unique_ptr<bool[]> heapContributes;
    float* weights = stackWeights;
    bool* contributes = stackContributes;
};

// Another after-load of a field's owner once per run of curves on it.
struct AfterLoadRun
{
    Object* remembered = nullptr;
    // Curves on owners A, A, B, A cause after-loads of A, B and A: each one waits until the owner
    // changes, so a run of fields on one object costs a single call. The last owner is still
    // pending when the loop ends, which is why both blend loops finish with Finish.
    void Touch(Object* target)
    {
        if (target == remembered)
            return;
        Finish();
        remembered = target;
    }
    void Finish()
    {
        if (remembered != nullptr)
            remembered->AfterLoad(kAfterLoadDefault);
        remembered = nullptr;
    }
};

// Writes the weighted sum of the states' samples at one bound curve; the states taking
// part are those with a weight and a curve of the right kind. False when none did.
bool BlendBoundCurve(LegacyBoundCurve& bound, size_t index, AnimationState* const* states, int count,
                     const float* weights, AfterLoadRun& run)
{
    uint32_t type = LegacyBindTypeOf(bound.bindType);
    if (type == kLegacyBindNone)
        return false;
    // The state's curve is an untyped pointer, and comparing kinds before each cast below is what
    // keeps the cast valid.
    LegacyStateCurve::Kind kind = KindFor(type);
    bool any = false;
    if (type == kLegacyBindRotation)
    {
        Quaternionf sum(0.0f, 0.0f, 0.0f, 0.0f);
        for (int k = 0; k < count; ++k)
        {
            const LegacyStateCurve* curve = weights[k] > 0.0f ? CurveAt(*states[k], index) : nullptr;
            if (curve == nullptr || curve->kind != kind)
                continue;
            Quaternionf q = AnimationCurveQuatEvaluateClamp(*static_cast<AnimationCurveQuat*>(curve->curve),
                                                            states[k]->GetWrappedTime());
            // q and -q are the same rotation, so a sample pointing away from the sum is negated
            // first. With a sum of (0, 0, 0, 0.5) and a sample (0, 0, 0, -1) of weight 0.5, the
            // flip gives (0, 0, 0, 1); without it the two would cancel out. The first sample meets
            // a zero sum and is kept as it is.
            if (q.x * sum.x + q.y * sum.y + q.z * sum.z + q.w * sum.w < 0.0f)
                q = Quaternionf(-q.x, -q.y, -q.z, -q.w);
            float w = weights[k];
            sum = Quaternionf(sum.x + w * q.x, sum.y + w * q.y, sum.z + w * q.z, sum.w + w * q.w);
            any = true;
        }
        if (!any)
            return false;
        // A weighted sum of different rotations is shorter than 1 and has to be normalised again.
        // A sum too short to have a direction becomes the identity instead of being divided by
        // almost nothing.
        float length = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z + sum.w * sum.w);
        *static_cast<Quaternionf*>(bound.target) = length < 0.00001f
                                                       ? Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)
                                                       : Quaternionf(sum.x / length, sum.y / length, sum.z / length,
                                                                     sum.w / length);
        return true;
    }
    if (type == kLegacyBindPosition || type == kLegacyBindScale)
    {
        Vector3f sum(0.0f, 0.0f, 0.0f);
        for (int k = 0; k < count; ++k)
        {
            const LegacyStateCurve* curve = weights[k] > 0.0f ? CurveAt(*states[k], index) : nullptr;
            if (curve == nullptr || curve->kind != kind)
                continue;
            // The weights were scaled to a total of 1, so this is an average: x values 2 and 6
            // with weights 0.75 and 0.25 give 3.
            sum += weights[k] * AnimationCurveVec3EvaluateClamp(*static_cast<AnimationCurveVec3*>(curve->curve),
                                                                states[k]->GetWrappedTime());
            any = true;
        }
        if (!any)
            return false;
        *static_cast<Vector3f*>(bound.target) = sum;
        // The scale went straight into the field, so what the transform derives from it must be
        // worked out again here.
        if (type == kLegacyBindScale)
            static_cast<Transform*>(bound.targetObject)->RecomputeScaleKind();
        return true;
    }
    float sum = 0.0f;
    for (int k = 0; k < count; ++k)
    {
        const LegacyStateCurve* curve = weights[k] > 0.0f ? CurveAt(*states[k], index) : nullptr;
        if (curve == nullptr || curve->kind != kind)
            continue;
        sum += weights[k] * AnimationCurveEvaluateClamp(*static_cast<AnimationCurve*>(curve->curve), states[k]->GetWrappedTime());
        any = true;
    }
    if (!any)
        return false;
    ApplyLegacyCurveValue(bound, sum);
    // Only float and bool fields ask for an after-load of their owner; it is put off so that
    // neighbouring curves on the same object share it.
    if (type == kLegacyBindFloat || type == kLegacyBindBool)
        run.Touch(bound.targetObject);
    return true;
}

// Relies on the masks UpdateActiveStates left in ownerWord, where bit k stands for active state k:
// a mask of 5 means states 0 and 2 drive the curve. Neighbouring curves often share a mask, so
// weights are recalculated only when it changes.
void BlendActiveStates(LegacyAnimationBindings& bindings)
{
    const int count = bindings.activeCount;
    float weights[LegacyAnimationBindings::kMaxActiveStates];
    bool contributes[LegacyAnimationBindings::kMaxActiveStates];
    uint32_t lastMask = 0;
    bool computed = false;
    AfterLoadRun run;
    for (size_t j = 0; j < bindings.boundCurves.size(); ++j)
    {
        LegacyBoundCurve& bound = bindings.boundCurves[j];
        uint32_t mask = bound.ownerWord;
        // No active state has this curve, so its field keeps its present value.
        if (mask == 0)
            continue;
        if (!computed || mask != lastMask)
        {
            for (int k = 0; k < count; ++k)
                contributes[k] = (mask & (1u << k)) != 0;
            CalculateLegacyWeights(bindings.active, count, contributes, weights);
            lastMask = mask;
            computed = true;
        }
        BlendBoundCurve(bound, j, bindings.active, count, weights, run);
    }
    run.Finish();
}

// Used when more states contribute than the masks have room for. Who contributes is decided again
// for each curve, from the state and from whether it has that curve, and the cached active list is
// neither read nor changed.
void BlendAllStates(LegacyAnimationBindings& bindings, std::vector<AnimationState*>& states)
{
    const int count = (int)states.size();
    BlendScratch scratch((size_t)count);
    AfterLoadRun run;
    for (size_t j = 0; j < bindings.boundCurves.size(); ++j)
    {
        for (int k = 0; k < count; ++k)
            scratch.contributes[k] = StateContributes(*states[(size_t)k]) && CurveAt(*states[(size_t)k], j) != nullptr;
        CalculateLegacyWeights(states.data(), count, scratch.contributes, scratch.weights);
        // A weight of 0 makes BlendBoundCurve skip the state, which saves sampling a curve that
        // would barely show. The other weights are not scaled up to make good the difference.
        for (int k = 0; k < count; ++k)
            if (scratch.weights[k] <= kBlendActiveWeight)
                scratch.weights[k] = 0.0f;
        BlendBoundCurve(bindings.boundCurves[j], j, states.data(), count, scratch.weights, run);
    }
    run.Finish();
}

// Runs once after all curves are written, so a transform with several animated fields is notified
// once for all of them. The list and its mask come from the binding, not from which curves were
// written in this update.
void SendTransformChanges(LegacyAnimationBindings& bindings, bool animatePhysics)
{
    uint32_t mask = bindings.transformMask | (animatePhysics ? 16u : 0u);
    for (Transform* transform : bindings.animatedTransforms)
        transform->SendChanged(mask);
}

template <class Curve>
void AddCurveKey(LegacyCurveKeySet& set, Curve& curve, int32_t classID, const std::string& attribute, InstanceID script)
{
    LegacyCurveKey key;
    key.path.assign(curve.path.data(), curve.path.size());
    key.classID = classID;
    key.attribute = attribute;
    key.script = script;
    // A hash of 0 means not yet computed. Keeping the result in the clip's curve spares later
    // rebinds the hashing.
    if (curve.hash == 0)
        curve.hash = HashLegacyCurveKey(key.path, key.attribute);
    key.hash = curve.hash;
    AddLegacyCurveKey(set, key);
}

// Looks a curve up by adding its key again: the first pass of RebuildBindings has already put
// every key into the set, so this yields the existing index and the set does not grow. The key
// must be built exactly as AddCurveKey builds it, or the index would no longer match the bound
// curve.
template <class Curve>
int32_t IndexOfCurve(LegacyCurveKeySet& set, Curve& curve, int32_t classID, const std::string& attribute,
                     InstanceID script)
{
    LegacyCurveKey key;
    key.path.assign(curve.path.data(), curve.path.size());
    key.classID = classID;
    key.attribute = attribute;
    key.script = script;
    key.hash = curve.hash != 0 ? curve.hash : HashLegacyCurveKey(key.path, key.attribute);
    return AddLegacyCurveKey(set, key);
}
} // namespace

// Expects the states in SortStates order, highest layer first, because earlier groups take their
// share before later ones. Two contributing states in one layer with weights 1 and 3 end up with
// 0.25 and 0.75. A layer 1 state of weight 0.25 over a layer 0 state of weight 1 keeps 0.25 and
// leaves 0.75 to the lower one. States that do not contribute get 0.
void CalculateLegacyWeights(AnimationState* const* states, int count, const bool* contributes, float* weights)
{
    // The first state's layer is read below, so an empty list has to leave here.
    if (count == 0)
        return;
    BlendScratch groupScratch((size_t)count + 1);
    // Group sums and indices share the scratch: sums in its weights, indices in a vector
    // only when many states take part.
    std::vector<int> heapGroups;
    int stackGroups[kBlendStackStates];
    int* group = stackGroups;
    if ((size_t)count > kBlendStackStates)
    {
        heapGroups.resize((size_t)count);
        group = heapGroups.data();
    }
    float* sum = groupScratch.weights;
    std::fill(sum, sum + count + 1, 0.0f);
    int g = 0;
    int previousLayer = states[0]->GetLayer();
    for (int k = 0; k < count; ++k)
    {
        const AnimationState& state = *states[k];
        if (contributes[k])
        {
            if (state.GetLayer() != previousLayer)
                ++g;
            sum[g] += state.GetWeight();
            group[k] = g;
            weights[k] = state.GetWeight();
        }
        else
        {
            weights[k] = 0.0f;
            group[k] = 0;
        }
        previousLayer = state.GetLayer();
    }
    // From here on sum[i] holds a factor instead of a total. A group adding up to more than 1 is
    // scaled down to what remains, while a smaller one keeps its weights relative to it and passes
    // the rest on. A group of 1 or more leaves nothing for those after it.
    float remaining = 1.0f;
    for (int i = 0; i <= g; ++i)
    {
        float groupSum = sum[i];
        sum[i] = remaining / std::max(groupSum, 1.0f);
        remaining = std::max(remaining - remaining * groupSum, 0.0f);
    }
    float total = 0.0f;
    for (int k = 0; k < count; ++k)
    {
        weights[k] *= sum[group[k]];
        total += weights[k];
    }
    // Scales the weights to a total of 1, so a lone state of weight 0.25 applies in full. A total
    // near zero gives all zeros and avoids the division.
    for (int k = 0; k < count; ++k)
        weights[k] = total > kBlendActiveWeight ? weights[k] / total : 0.0f;
}

// Bound curves hold raw pointers to their targets, so each is compared with what its instance ID
// finds now. One mismatch, such as a destroyed target, drops all bindings and requests a rebind;
// the immediate return matters because the vector being walked has just been cleared.
void ValidateBoundCurves(LegacyAnimationBindings& bindings)
{
    for (const LegacyBoundCurve& bound : bindings.boundCurves)
    {
        Object* found = bound.targetInstanceID != 0 ? FindObjectByInstanceID(bound.targetInstanceID) : nullptr;
        if (found != bound.targetObject)
        {
            bindings.boundCurves.clear();
            bindings.requests |= LegacyAnimationBindings::kRebind;
            return;
        }
    }
}

// Higher layers come first, as CalculateLegacyWeights needs. Within a layer names run in
// descending order, and states with equal names keep their order.
void SortStates(LegacyAnimationBindings& bindings, std::vector<AnimationState*>& states)
{
    std::stable_sort(states.begin(), states.end(), [](const AnimationState* a, const AnimationState* b) {
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        return a->GetName() > b->GetName();
    });
    bindings.requests &= ~(uint32_t)LegacyAnimationBindings::kSort;
    // The mask bits follow the order of the states, so the active list has to be collected again.
    bindings.activeCount = 0;
}

// Works in two passes. The first gathers the keys of all clips into one set, which is then bound
// to objects under the root; the second gives each state a list as long as the set, with its own
// curves at their keys' indices. The lists point into the clips' curve arrays, so a clip whose
// curves are replaced or moved needs a rebind before the next blend.
void RebuildBindings(LegacyAnimationBindings& bindings, std::vector<AnimationState*>& states, Transform* root)
{
    LegacyCurveKeySet set;
    InitLegacyCurveKeySet(set);
    if (root != nullptr)
    {
        for (AnimationState* state : states)
        {
            AnimationClip* clip = state->GetClip();
            if (clip == nullptr)
                continue;
            for (QuaternionCurve& curve : clip->GetRotationCurves())
                AddCurveKey(set, curve, kClassTransform, "m_LocalRotation", 0);
            for (Vector3Curve& curve : clip->GetPositionCurves())
                AddCurveKey(set, curve, kClassTransform, "m_LocalPosition", 0);
            for (Vector3Curve& curve : clip->GetScaleCurves())
                AddCurveKey(set, curve, kClassTransform, "m_LocalScale", 0);
            for (FloatCurve& curve : clip->GetFloatCurves())
                AddCurveKey(set, curve, curve.classID, std::string(curve.attribute.data(), curve.attribute.size()),
                            curve.script.GetInstanceID());
        }
        BindLegacyCurves(GetLegacyTypeTreeCache(), set, *root, bindings.boundCurves, bindings.animatedTransforms,
                         bindings.transformMask);
        for (AnimationState* state : states)
        {
            std::vector<LegacyStateCurve>& curves = state->GetCurves();
            // Filled with empty entries even for a state without a clip, so that no pointers into
            // an earlier clip survive.
            curves.assign(set.count, LegacyStateCurve());
            state->SetOwnsCurves();
            AnimationClip* clip = state->GetClip();
            if (clip == nullptr)
                continue;
            auto store = [&](int32_t index, void* curve, LegacyStateCurve::Kind kind) {
                curves[(size_t)index].curve = curve;
                curves[(size_t)index].kind = kind;
            };
            // Curves with fewer than two keys got a bound entry in the first pass but are not
            // stored, so they never drive the field.
            for (QuaternionCurve& curve : clip->GetRotationCurves())
                if (curve.curve.GetKeyCount() >= 2)
                    store(IndexOfCurve(set, curve, kClassTransform, "m_LocalRotation", 0), &curve.curve,
                          LegacyStateCurve::kRotation);
            for (Vector3Curve& curve : clip->GetPositionCurves())
                if (curve.curve.GetKeyCount() >= 2)
                    store(IndexOfCurve(set, curve, kClassTransform, "m_LocalPosition", 0), &curve.curve,
                          LegacyStateCurve::kPosition);
            for (Vector3Curve& curve : clip->GetScaleCurves())
                if (curve.curve.GetKeyCount() >= 2)
                    store(IndexOfCurve(set, curve, kClassTransform, "m_LocalScale", 0), &curve.curve,
                          LegacyStateCurve::kScale);
            for (FloatCurve& curve : clip->GetFloatCurves())
                if (curve.curve.GetKeyCount() >= 2)
                    store(IndexOfCurve(set, curve, curve.classID,
                                       std::string(curve.attribute.data(), curve.attribute.size()),
                                       curve.script.GetInstanceID()),
                          &curve.curve, LegacyStateCurve::kFloat);
        }
    }
    else
        bindings.boundCurves.clear();
    // The new bound curves have no masks from the present states yet. Without this reset an
    // unchanged set of active states would look up to date and the masks would not be made.
    bindings.activeCount = 0;
    bindings.requests &= ~(uint32_t)LegacyAnimationBindings::kRebind;
}

// Returns false when more than kMaxActiveStates states contribute. The earlier list and masks then
// stay as they were and still match each other, so they can be used again if the same states
// return.
bool UpdateActiveStates(LegacyAnimationBindings& bindings, const std::vector<AnimationState*>& states)
{
    AnimationState* collected[LegacyAnimationBindings::kMaxActiveStates];
    int count = 0;
    size_t i = 0;
    for (; i < states.size(); ++i)
    {
        if (!StateContributes(*states[i]))
            continue;
        if (count == LegacyAnimationBindings::kMaxActiveStates)
            return false;
        collected[count++] = states[i];
    }
    // The same states in the same order keep their masks; a weight change alone does not alter
    // them, as weights are read at each blend.
    bool same = count == bindings.activeCount;
    for (int k = 0; same && k < count; ++k)
        same = collected[k] == bindings.active[k];
    if (same)
        return true;
    bindings.activeCount = count;
    std::copy(collected, collected + count, bindings.active);
    for (size_t j = 0; j < bindings.boundCurves.size(); ++j)
    {
        uint32_t mask = 0;
        // One bit per state, so kMaxActiveStates must not exceed the 32 bits of the mask. If
        // states 0 and 2 have the curve, the mask is 1 + 4 = 5.
        for (int k = 0; k < count; ++k)
            if (CurveAt(*collected[k], j) != nullptr)
                mask |= 1u << k;
        bindings.boundCurves[j].ownerWord = mask;
    }
    return true;
}

// The order of steps matters. Validation may itself request a rebind, so it comes before that
// check and the new bindings serve this same update. Sorting comes before the active states are
// collected, since their order decides both the mask bits and the weights.
void BlendStates(LegacyAnimationBindings& bindings, std::vector<AnimationState*>& states, Transform* root,
                 bool animatePhysics)
{
    // Taken from every state up front, so that a rebind or sort requested by several of them is
    // done once.
    for (AnimationState* state : states)
        bindings.requests |= state->TakeOwnerRequests();
    ValidateBoundCurves(bindings);
    if ((bindings.requests & LegacyAnimationBindings::kRebind) != 0)
        RebuildBindings(bindings, states, root);
    if ((bindings.requests & LegacyAnimationBindings::kSort) != 0)
        SortStates(bindings, states);
    if (bindings.boundCurves.empty())
        return;
    // With no active state nothing is blended and the fields keep their values, but the animated
    // transforms are still notified below.
    if (!UpdateActiveStates(bindings, states))
        BlendAllStates(bindings, states);
    else if (bindings.activeCount > 0)
        BlendActiveStates(bindings);
    SendTransformChanges(bindings, animatePhysics);
}
