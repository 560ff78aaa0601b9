#pragma once
// Calls from C++ into script methods without the boxing of Invoke: virtual dispatch
// through the target's class and a call of the method's typed thunk.
#include "platform/script_runtime/Describe.h"

namespace brevix {

namespace detail {
[[noreturn]] void RaiseMissingOverride(Object* self, const Method* base);
}

// Calls the override of `base` that the object's class uses. R and A must be the
// C++ types of the method's description.
template <class R, class... A>
R CallVirtual(Object* self, const Method* base, A... args) {
    const Method* m = VirtualMethod(self, base);
    if (m->thunk == nullptr) detail::RaiseMissingOverride(self, base);
    void* target = self;
    if (m->klass->valueType) target = Unbox(self);
    auto fn = reinterpret_cast<R (*)(void*, A...)>(m->thunk);
    return fn(target, args...);
}

// The same for an object that C++ types say is of the virtual method's class or of a class
// derived from it: the override is read straight from the object's virtual table.
template <class R, class... A>
R CallOverride(Object* self, const Method* base, A... args) {
    const std::vector<const Method*>& vtable = self->klass->vtable;
    size_t slot = static_cast<size_t>(base->slot);
    const Method* m = slot < vtable.size() ? vtable[slot] : base;
    if (m->thunk == nullptr) detail::RaiseMissingOverride(self, base);
    auto fn = reinterpret_cast<R (*)(void*, A...)>(m->thunk);
    return fn(self, args...);
}

// A method of a class found once per call site.
#define BREVIX_METHOD(T, name, paramCount)                                                                  \
    ([]() -> const ::brevix::Method* {                                                                      \
        static const ::brevix::Method* const m = ::brevix::ClassFindMethod(::brevix::ClassOf<T*>(), name, paramCount); \
        return m;                                                                                           \
    }())

} // namespace brevix
