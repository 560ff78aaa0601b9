/*
 * Copies the enabled flag, weight and time of an Animation component's states to and from plain
 * network records, pairing record i with state i. Both directions share one helper that casts the
 * object and limits the count, so an object of another type is left alone and no index runs past
 * the states. The pairing is by position alone: both ends need the same states in the same order.
 */
#include "Runtime/Animation/AnimationStateNetworkProvider.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Core/GameCode/TimeManager.h"

namespace
{
// The states of the component, built when needed; the count cut to their number.
Animation::States* NetworkStates(Object& object, int32_t& count)
{
    Animation* animation = dynamic_pptr_cast<Animation>(&object);
    if (animation == nullptr)
        return nullptr;
    const int32_t states = (int32_t)animation->GetStateCount();
    // A negative count becomes 0, and a count of 5 on a component with 3 states becomes 3. The
    // count is a reference, so the caller's loop shrinks with it.
    count = count < 0 ? 0 : (count > states ? states : count);
    return &animation->GetStates();
}
} // namespace

int32_t AnimationStateNetworkProvider::GetNetworkAnimationStateCount(Object& object)
{
    Animation* animation = dynamic_pptr_cast<Animation>(&object);
    return animation != nullptr ? (int32_t)animation->GetStateCount() : 0;
}

void AnimationStateNetworkProvider::GetNetworkAnimationStates(Object& object, NetworkAnimationState* records,
                                                              int32_t count)
{
    Animation::States* states = NetworkStates(object, count);
    for (int32_t i = 0; states != nullptr && i < count; ++i)
    {
        const AnimationState& state = *(*states)[(size_t)i];
        records[i].enabled = state.IsEnabled() ? 1 : 0;
        records[i].weight = state.GetWeight();
        records[i].time = (float)state.GetTime();
    }
}

void AnimationStateNetworkProvider::SetNetworkAnimationStates(Object& object, const NetworkAnimationState* records,
                                                              int32_t count)
{
    Animation::States* states = NetworkStates(object, count);
    const TimeManager* time = GetTimeManagerPtr();
    const double now = time != nullptr ? time->GetCurTime() : 0.0;
    for (int32_t i = 0; states != nullptr && i < count; ++i)
    {
        AnimationState& state = *(*states)[(size_t)i];
        state.SetEnabled(records[i].enabled != 0, now);
        state.SetWeightImmediate(false, records[i].weight);
        state.SetTime(records[i].time);
    }
}
