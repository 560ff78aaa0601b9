#include "Runtime/Animation/Animator.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

const corvane::skeleton::SkeletonPose* Animator::GetSkeletonPoseOutput() const
{
    if (m_AvatarConstant == nullptr || m_AvatarMemory == nullptr || m_AvatarResult == nullptr ||
        !m_AvatarMemory->m_SkeletonPoseOutputReady)
        return nullptr;
    return m_AvatarResult->m_SkeletonPose;
}

void Animator::SetBoundRecords(const corvane::animation::AvatarConstant* avatar,
                               corvane::animation::AvatarMemory* memory, corvane::animation::AvatarResult* result)
{
    m_AvatarConstant = avatar;
    m_AvatarMemory = memory;
    m_AvatarResult = result;
}

void Animator::ReleaseSkeleton()
{
    InvokeEventCallbacks(kReleaseSkeletonEvent);
    SetBoundRecords(nullptr, nullptr, nullptr);
}

void Animator::Deactivate(DeactivateOperation operation)
{
    ReleaseSkeleton();
    Super::Deactivate(operation);
}

ORMEL_IMPLEMENT_CLASS(Animator, nullptr, nullptr, nullptr);
