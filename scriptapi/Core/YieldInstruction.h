#pragma once
// OrmelEngine.YieldInstruction: the common base of what a coroutine may yield to wait.
#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
struct YieldInstruction : brevix::Object
{
    void ctor() {}
    BREVIX_CLASS(YieldInstruction)
};
} // namespace OrmelEngine
