/*
 * Describes the four thread priorities to the script runtime by name, under the engine's image and
 * namespace, taking their values from the enum.
 */
#include "scriptapi/Core/ThreadPriority.h"

#include "scriptapi/Core/CoreCommon.h"

BREVIX_DEFINE_ENUM(OrmelEngine::ThreadPriority, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "ThreadPriority")
{
    BREVIX_ENUM_VALUE(OrmelEngine::ThreadPriority, Low);
    BREVIX_ENUM_VALUE(OrmelEngine::ThreadPriority, BelowNormal);
    BREVIX_ENUM_VALUE(OrmelEngine::ThreadPriority, Normal);
    BREVIX_ENUM_VALUE(OrmelEngine::ThreadPriority, High);
}
