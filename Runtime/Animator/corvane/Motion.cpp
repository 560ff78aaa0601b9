/*
 * Passes change messages on to the objects linked in m_Dependents, sending kDidModifyMotion when
 * the caller names no message.
 */
#include "Runtime/Animator/corvane/Motion.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"

void Motion::NotifyDependents(const MessageIdentifier& message)
{
    NotifyDependentObjects(m_Dependents, message);
}

void Motion::NotifyDependents()
{
    NotifyDependents(kDidModifyMotion);
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(Motion, nullptr, nullptr, nullptr);
