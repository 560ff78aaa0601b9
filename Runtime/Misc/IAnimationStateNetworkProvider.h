#pragma once
// What network views synchronise of a game object's legacy animation, without knowing the
// animation component: per state whether it is enabled, its weight and its time. The
// animation installs the one provider (SetAnimationStateNetworkProvider, ModuleInterfaces.h)
// while its manager exists. Main thread only.

#include <cstdint>

class Object;

// One state, 12 bytes as the stream carries it; bytes 1 to 3 are neither written nor read.
struct NetworkAnimationState
{
    uint8_t enabled;
    uint8_t unused[3];
    float weight;
    float time;
};
static_assert(sizeof(NetworkAnimationState) == 12, "the record is 12 bytes");

class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
    // The number of states of the animation component.
    virtual int32_t GetNetworkAnimationStateCount(Object& animation) = 0;
    // Records of the first count states in the component's list order; a count above the
    // states is cut to their number.
    virtual void GetNetworkAnimationStates(Object& animation, NetworkAnimationState* records, int32_t count) = 0;
    // Applies the records: enabled, the weight without a fade, the time.
    virtual void SetNetworkAnimationStates(Object& animation, const NetworkAnimationState* records, int32_t count) = 0;
};
