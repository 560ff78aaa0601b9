#pragma once
// OrmelEngine.SetupCoroutine: calls a script method by name for native code that cannot
// pass the method's one argument itself. Private methods are found too; the called
// method's exception reaches the native caller.
#include "platform/script_runtime/corlib/Reflection.h"

namespace OrmelEngine
{
struct SetupCoroutine : brevix::Object
{
    // InvokeMethod | Public | NonPublic | Instance, and the same with Static.
    static constexpr int32_t kInstanceFlags = 308;
    static constexpr int32_t kStaticFlags = 312;

    void ctor() {}
    // The method of that name on `behaviour`: without arguments when `variable` is null,
    // otherwise with `variable` as its one argument. A null behaviour raises
    // NullReferenceException.
    static brevix::Object* InvokeMember(brevix::Object* behaviour, brevix::String* name, brevix::Object* variable);
    static brevix::Object* InvokeStatic(brevix::SystemType* klass, brevix::String* name, brevix::Object* variable);
    BREVIX_CLASS(SetupCoroutine)
};
} // namespace OrmelEngine
