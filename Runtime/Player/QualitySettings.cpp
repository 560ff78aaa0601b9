/*
 * Registers QualitySettings with the class registry, passing null for the macro's remaining
 * arguments.
 */
#include "Runtime/Player/QualitySettings.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(QualitySettings, nullptr, nullptr, nullptr);
