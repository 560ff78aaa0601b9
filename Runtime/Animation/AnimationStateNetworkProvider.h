#pragma once
// The legacy animation's side of network views: the states of an Animation component read
// and written as network records.

#include "Runtime/Misc/IAnimationStateNetworkProvider.h"

class AnimationStateNetworkProvider : public IAnimationStateNetworkProvider
{
public:
    int32_t GetNetworkAnimationStateCount(Object& animation) override;
    void GetNetworkAnimationStates(Object& animation, NetworkAnimationState* records, int32_t count) override;
    void SetNetworkAnimationStates(Object& animation, const NetworkAnimationState* records, int32_t count) override;
};
