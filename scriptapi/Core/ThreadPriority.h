#pragma once
// OrmelEngine.ThreadPriority: the priority of a background thread the engine runs for a
// script (a web request's web-file decoding, background loading).
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
enum class ThreadPriority : int32_t
{
    Low = 0,
    BelowNormal = 1,
    Normal = 2,
    High = 4
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::ThreadPriority)
