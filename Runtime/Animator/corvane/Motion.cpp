#include "Runtime/Animator/corvane/Motion.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"

void Motion::NotifyDependents()
{
    NotifyDependentObjects(m_Dependents, kDidModifyMotion);
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(Motion, nullptr, nullptr, nullptr);
