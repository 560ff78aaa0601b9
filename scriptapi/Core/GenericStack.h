#pragma once
// OrmelEngineInternal.GenericStack: a plain object stack, on which the immediate-mode GUI
// layout keeps its layout groups.
#include "platform/script_runtime/corlib/Collections/Stack.h"

namespace OrmelEngineInternal
{
struct GenericStack : brevix::ObjectStack
{
    void ctor() { brevix::ObjectStack::ctor(); }
    BREVIX_CLASS(GenericStack)
};
} // namespace OrmelEngineInternal
