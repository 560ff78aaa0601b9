/*
 * Enters Behaviour in the class registry as an abstract class, without further arguments.
 */
#include "Runtime/Core/GameObjects/Behaviour.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_ABSTRACT_CLASS(Behaviour, nullptr, nullptr, nullptr);
