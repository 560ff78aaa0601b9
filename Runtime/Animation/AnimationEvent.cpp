/*
 * Keeps one installed function pointer that FireEvent calls through; until one is set, or after
 * null is set, firing calls nothing and answers false.
 */
#include "Runtime/Animation/AnimationEvent.h"

namespace
{
AnimationEventFireFunction s_FireFunction = nullptr;
}

void SetAnimationEventFireFunction(AnimationEventFireFunction function)
{
    s_FireFunction = function;
}

AnimationEventFireFunction GetAnimationEventFireFunction()
{
    return s_FireFunction;
}

bool FireEvent(AnimationEvent& event, AnimationState* state, Ormel::Component& component)
{
    return s_FireFunction != nullptr && s_FireFunction(event, state, component);
}
