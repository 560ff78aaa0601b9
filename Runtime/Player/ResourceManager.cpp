/*
 * Registers ResourceManager with the class registry, passing null for the macro's remaining
 * arguments.
 */
#include "Runtime/Player/ResourceManager.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(ResourceManager, nullptr, nullptr, nullptr);
