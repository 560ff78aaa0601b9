#include "Runtime/Animation/Animator.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

void Animator::Deactivate(DeactivateOperation operation)
{
    ReleaseSkeleton();
    Super::Deactivate(operation);
}

ORMEL_IMPLEMENT_CLASS(Animator, nullptr, nullptr, nullptr);
