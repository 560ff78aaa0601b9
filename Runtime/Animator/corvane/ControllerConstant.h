#pragma once
// The runtime form of an animator controller as far as its animation set and an animator's
// bindings read it: its layers with their per-transform weights, the list of its values
// (parameters) and their defaults. The state machines join it with the controller asset.

#include <cstdint>

#include "Runtime/Animator/corvane/Allocator.h"
#include "Runtime/Animator/corvane/OffsetPtr.h"
#include "Runtime/Animator/corvane/ValueArray.h"

namespace corvane
{
namespace animation
{
struct SkeletonMaskElement
{
    uint32_t m_PathHash = 0;
    float m_Weight = 0.0f;
};

struct SkeletonMask
{
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;
};

struct HumanPoseMask
{
    uint32_t word0 = 0;
    uint32_t word1 = 0;
};

struct LayerConstant
{
    uint32_t m_StateMachineIndex = 0;
    uint32_t m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    int32_t m_LayerBlendingMode = 0;
    float m_DefaultWeight = 0.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;
};

struct ControllerConstant
{
    uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;
};

// Default records; null when the allocator has no room. A layer array of count slots, each
// with a default layer without a skeleton mask; a mask of count elements.
ControllerConstant* CreateControllerConstant(uint32_t layerCount, memory::Allocator& allocator);
SkeletonMask* CreateSkeletonMask(uint32_t count, memory::Allocator& allocator);

// The layer at index; null past the layers.
const LayerConstant* GetLayer(const ControllerConstant& controller, uint32_t index);
// The index of the controller value with the identifier, -1 when none.
int32_t FindControllerValueIndex(const ControllerConstant* controller, uint32_t id);
} // namespace animation
} // namespace corvane
