#pragma once
// The blend of a legacy animation's states into the values their clips animate: the
// binding cache (one bound curve per curve key, each state's curve per bound curve), the at
// most 32 active states with a per-curve mask of the states that feed it, and the weighting
// by layers: the highest layer takes weight first, each lower layer what the ones above
// left, and the result is normalised to a total of 1. Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/LegacyCurveBinder.h"

class Transform;

struct LegacyAnimationBindings
{
    static constexpr int kMaxActiveStates = 32;
    enum Requests : uint32_t
    {
        kRebind = 1,
        kSort = 2
    };

    std::vector<LegacyBoundCurve> boundCurves;
    std::vector<Transform*> animatedTransforms;
    uint32_t transformMask = 0;
    AnimationState* active[kMaxActiveStates] = {};
    int activeCount = 0;
    uint32_t requests = kRebind | kSort;
};

// The whole blend of the states (in their list, which it may re-sort) under root; the
// states' own requests are taken first. With animatePhysics the transform changes say so.
void BlendStates(LegacyAnimationBindings& bindings, std::vector<AnimationState*>& states, Transform* root,
                 bool animatePhysics);

void RebuildBindings(LegacyAnimationBindings& bindings, std::vector<AnimationState*>& states, Transform* root);
void SortStates(LegacyAnimationBindings& bindings, std::vector<AnimationState*>& states);
// Drops every bound curve and asks for a rebind when a target is gone or another object.
void ValidateBoundCurves(LegacyAnimationBindings& bindings);
// False when more than 32 states contribute: the general path blends.
bool UpdateActiveStates(LegacyAnimationBindings& bindings, const std::vector<AnimationState*>& states);

// Layered weights of states in list order; contributes[k] says whether state k takes part.
void CalculateLegacyWeights(AnimationState* const* states, int count, const bool* contributes, float* weights);
