#pragma once
// Answers the kit's per-frame paths give without a call when the answer is known, each exactly
// what the call would answer. Inline, as the calls they save.
#include <cstddef>
#include <vector>

#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
// The form of a virtual member that a call through the object's class reaches, as the call
// through the class finds it.
[[gnu::always_inline]] inline const brevix::Method* FormReached(brevix::Object* self, const brevix::Method* base)
{
    const std::vector<const brevix::Method*>& vtable = self->klass->vtable;
    const size_t slot = static_cast<size_t>(base->slot);
    return slot < vtable.size() ? vtable[slot] : base;
}

// Whether an object's class keeps a class's own form of a virtual member: then the caller may
// call that form directly, which is what the call through the class would reach. A subclass that
// overrides the member is still reached through the class.
[[gnu::always_inline]] inline bool KeepsOwnSlot(brevix::Object* self, const brevix::Method* base)
{
    return FormReached(self, base) == base;
}

// The existence test (Object.op_Implicit): a null reference does not exist and a twin holding its
// native address does (the engine clears the address when the object goes); only a twin without
// one asks.
[[gnu::always_inline]] inline bool ObjectExists(OrmelEngine::Object* object)
{
    return object != nullptr && (object->m_OrmelRuntimeReferenceData.cachedPtr != nullptr ||
                                 OrmelEngine::Object::op_Implicit(object));
}
} // namespace Game
