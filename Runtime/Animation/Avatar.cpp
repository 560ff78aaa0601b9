#include "Runtime/Animation/Avatar.h"

#include <type_traits>
#include <unordered_map>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

Avatar::Avatar(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Dependents(this, kMemDynamicArray)
{
}

Avatar::~Avatar()
{
    // The animators let go of the constant while its memory is still theirs to read.
    NotifyDependentObjects(m_Dependents, kDidModifyAvatar);
    UnlinkAllDependencies(m_Dependents);
    m_Data.m_TOS.clear();
    m_Data.m_Avatar = nullptr;
    m_Data.m_Allocator.Reset();
}

void Avatar::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    NotifyDependentObjects(m_Dependents, kDidModifyAvatar);
}

bool Avatar::IsHuman() const
{
    return corvane::animation::IsHumanoid(m_Data.m_Avatar);
}

void Avatar::CheckConsistency()
{
    Super::CheckConsistency();
    corvane::animation::AvatarConstant* avatar = m_Data.m_Avatar;
    if (!IsHuman())
        return;
    const corvane::skeleton::Skeleton& human = *avatar->m_Human.Get()->m_Skeleton.Get();
    const uint32_t count = human.m_Count;
    if (avatar->m_HumanSkeletonIndexCount == count)
        return;
    // The old table stays in the allocator's blocks: nothing there is freed on its own.
    auto* indices = static_cast<int32_t*>(m_Data.m_Allocator.Allocate(sizeof(int32_t) * count, 4));
    if (indices == nullptr)
        return;
    // The first avatar node of each id, looked up once per human node: a file's skeletons may
    // be large enough that a search per pair would not end in any useful time.
    const corvane::skeleton::Skeleton* nodes = avatar->m_AvatarSkeleton.Get();
    const uint32_t avatarCount = nodes != nullptr ? nodes->m_Count : 0;
    const uint32_t* avatarIDs = avatarCount != 0 ? nodes->m_ID.Get() : nullptr;
    std::unordered_map<uint32_t, int32_t> firstNode;
    for (uint32_t j = 0; avatarIDs != nullptr && j < avatarCount; ++j)
        firstNode.emplace(avatarIDs[j], (int32_t)j);
    const uint32_t* humanIDs = human.m_ID.Get();
    for (uint32_t i = 0; i < count; ++i)
    {
        auto found = humanIDs != nullptr ? firstNode.find(humanIDs[i]) : firstNode.end();
        indices[i] = found != firstNode.end() ? found->second : -1;
    }
    avatar->m_HumanSkeletonIndexArray.Set(indices);
    avatar->m_HumanSkeletonIndexCount = count;
}

template <class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        corvane::animation::ReadAvatarConstantData(m_Data, transfer, GetName());
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
        corvane::animation::WriteAvatarConstantData(m_Data, transfer);
    else if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
        corvane::animation::TypeTreeAvatarConstantData(m_Data, transfer);
    // The constant holds no references: the remap has nothing more to visit. It makes no
    // block either, since a size refused by a read may be anything.
}

ORMEL_IMPLEMENT_TRANSFER(Avatar)
ORMEL_IMPLEMENT_CLASS(Avatar, nullptr, nullptr, nullptr);
