#pragma once
// OrmelEngine.Events.OrmelAction and OrmelAction`1: delegates without result, of no or one
// argument; invoking a combined delegate calls the earlier ones first, in the order they
// were combined.
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine::Events
{
struct OrmelAction : brevix::DelegateOf<void()>
{
    BREVIX_CLASS(OrmelAction)
};

// OrmelAction`1 of T0. Reference arguments without an instance of their own take the one of
// brevix::SharedReference*, made for them on request (brevix::MakeGenericType).
template <class T0>
struct OrmelActionOf : brevix::DelegateOf<void(T0)>
{
    static brevix::Class* StaticClass()
    {
        static brevix::Class* const k = brevix::detail::DelegateInstanceShell(
            kEngineImage, "OrmelEngine.Events", "OrmelAction`1",
            &brevix::detail::DescribeDelegate<OrmelActionOf, void, T0>, {brevix::ClassOf<T0>()});
        return k;
    }
};
} // namespace OrmelEngine::Events
