/*
 * Implements the class registration of PlayerSettings, with null for the three further arguments.
 */
#include "Runtime/Player/PlayerSettings.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

ORMEL_IMPLEMENT_CLASS(PlayerSettings, nullptr, nullptr, nullptr);
