// The default records of the avatar and controller constants.
#include <new>

#include "Runtime/Animator/corvane/AvatarConstant.h"
#include "Runtime/Animator/corvane/ControllerConstant.h"

namespace corvane
{
namespace human
{
Hand::Hand()
{
    // Zero would read as the first bone, so -1 marks a slot with no bone.
    for (int32_t& index : m_HandBoneIndex.values)
        index = -1;
}

Human::Human()
{
    for (int32_t& index : m_HumanBoneIndex.values)
        index = -1;
    for (int32_t& index : m_ColliderIndex.values)
        index = -1;
    // Hips, upper legs, lower legs, feet, spine, chest, neck, head, shoulders, upper arms,
    // lower arms, hands, toes, eyes and jaw, over their sum of 82.5.
    const float masses[kHumanBoneCount] = {12.0f, 10.0f, 10.0f, 4.0f, 4.0f, 0.8f, 0.8f, 2.5f, 24.0f, 1.0f, 4.0f, 0.5f,
                                           0.5f, 2.0f, 2.0f, 1.5f, 1.5f, 0.5f, 0.5f, 0.2f, 0.2f, 0.0f, 0.0f, 0.0f};
    // The divisor is the sum of the table, so the shares add up to about 1 (hips 12 / 82.5, about
    // 0.145). Changing an entry means changing the divisor too.
    for (int i = 0; i < kHumanBoneCount; ++i)
        m_HumanBoneMass[(size_t)i] = masses[i] / 82.5f;
}
} // namespace human

namespace animation
{
// A null avatar, human or skeleton answers false, and so does a skeleton with no nodes.
bool IsHumanoid(const AvatarConstant* avatar)
{
    const human::Human* human = avatar != nullptr ? avatar->m_Human.Get() : nullptr;
    const skeleton::Skeleton* skeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    return skeleton != nullptr && skeleton->m_Count != 0;
}

AvatarConstant* CreateAvatarConstant(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(AvatarConstant), 16);
    return memory != nullptr ? new (memory) AvatarConstant() : nullptr;
}

// Null comes back only when the controller itself finds no room. If the slot array fails, the
// controller is returned without layers; if a single layer fails, its slot stays null while the
// count still includes it, so with three layers and the second failed, GetLayer(1) is null.
ControllerConstant* CreateControllerConstant(uint32_t layerCount, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ControllerConstant), 8);
    if (memory == nullptr)
        return nullptr;
    ControllerConstant* controller = new (memory) ControllerConstant();
    if (layerCount == 0)
        return controller;
    auto* slots = static_cast<OffsetPtr<LayerConstant>*>(
        allocator.Allocate(sizeof(OffsetPtr<LayerConstant>) * layerCount, 8));
    if (slots == nullptr)
        return controller;
    for (uint32_t i = 0; i < layerCount; ++i)
    {
        // The allocator's memory is raw, so each slot is constructed first; its zero offset is
        // what makes a failed layer read as null.
        new (slots + i) OffsetPtr<LayerConstant>();
        void* layer = allocator.Allocate(sizeof(LayerConstant), 8);
        if (layer != nullptr)
            slots[i].Set(new (layer) LayerConstant());
    }
    controller->m_LayerCount = layerCount;
    controller->m_LayerArray.Set(slots);
    return controller;
}

SkeletonMask* CreateSkeletonMask(uint32_t count, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(SkeletonMask), 8);
    if (memory == nullptr)
        return nullptr;
    SkeletonMask* mask = new (memory) SkeletonMask();
    if (count == 0)
        return mask;
    auto* elements = static_cast<SkeletonMaskElement*>(allocator.Allocate(sizeof(SkeletonMaskElement) * count, 4));
    if (elements == nullptr)
        return mask;
    for (uint32_t i = 0; i < count; ++i)
        new (elements + i) SkeletonMaskElement();
    // Count and data are set together, once the elements exist, so a failed array never leaves the
    // requested count behind.
    mask->m_Count = count;
    mask->m_Data.Set(elements);
    return mask;
}

const LayerConstant* GetLayer(const ControllerConstant& controller, uint32_t index)
{
    if (index >= controller.m_LayerCount || controller.m_LayerArray.IsNull())
        return nullptr;
    // The slot is followed in place, since its offset is measured from its own address. The answer
    // can be null even for an index in range.
    return controller.m_LayerArray.Get()[index].Get();
}

int32_t FindControllerValueIndex(const ControllerConstant* controller, uint32_t id)
{
    // A null controller gives -1, so callers can look up an id before any controller is set.
    return controller != nullptr ? FindValueIndex(controller->m_Values.Get(), id) : -1;
}
} // namespace animation
} // namespace corvane
