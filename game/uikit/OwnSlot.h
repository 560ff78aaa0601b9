#pragma once
// Whether an object's class keeps a class's own form of a virtual member: then the caller may
// call that form directly, which is what the call through the class would reach. A subclass that
// overrides the member is still reached through the class. Inline, as the call it saves.
#include <cstddef>
#include <vector>

#include "platform/script_runtime/Runtime.h"

namespace Game
{
[[gnu::always_inline]] inline bool KeepsOwnSlot(brevix::Object* self, const brevix::Method* base)
{
    const std::vector<const brevix::Method*>& vtable = self->klass->vtable;
    const size_t slot = static_cast<size_t>(base->slot);
    return slot >= vtable.size() || vtable[slot] == base;
}
} // namespace Game
