#pragma once
// OrmelEngine.Events.OrmelAction: a delegate without arguments or result; invoking a
// combined delegate calls the earlier ones first, in the order they were combined.
#include "platform/script_runtime/corlib/Delegate.h"

namespace OrmelEngine::Events
{
struct OrmelAction : brevix::DelegateOf<void()>
{
    BREVIX_CLASS(OrmelAction)
};
} // namespace OrmelEngine::Events
