/*
 * Calls a script method by name through reflection, on an object or on a type. Both entry points
 * share InvokeArguments, which turns the optional value into an argument array, and return what
 * the invoked method returns.
 */
#include "scriptapi/Core/SetupCoroutine.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
brevix::Array<brevix::Object*>* InvokeArguments(brevix::Object* variable)
{
    // Null means no arguments, so a null value can't be passed on to a one-parameter method this
    // way.
    if (variable == nullptr)
        return nullptr;
    auto* args = brevix::NewArray<brevix::Object*>(1);
    (*args)[0] = variable;
    return args;
}
}

brevix::Object* SetupCoroutine::InvokeMember(brevix::Object* behaviour, brevix::String* name, brevix::Object* variable)
{
    brevix::Array<brevix::Object*>* args = InvokeArguments(variable);
    // The lookup starts from the object's runtime class, and the null check must come before klass
    // is read.
    auto* type = brevix::TypeOfClass(brevix::NotNull(behaviour)->klass);
    // The flags are 256 + 32 + 16 + 4 = 308; the static call swaps 4 for 8.
    return type->InvokeMember(name, kInstanceFlags, nullptr, behaviour, args, nullptr, nullptr, nullptr);
}

brevix::Object* SetupCoroutine::InvokeStatic(brevix::SystemType* klass, brevix::String* name, brevix::Object* variable)
{
    brevix::Array<brevix::Object*>* args = InvokeArguments(variable);
    return brevix::NotNull(klass)->InvokeMember(name, kStaticFlags, nullptr, nullptr, args, nullptr, nullptr, nullptr);
}

BREVIX_DEFINE_CLASS(SetupCoroutine, brevix::Object, kEngineImage, kEngineNamespace, "SetupCoroutine",
                    kSealedClassFlags)
{
    using namespace brevix;
    d.AddCtor<&SetupCoroutine::ctor>();
    d.AddMethod<&SetupCoroutine::InvokeMember>("InvokeMember", kMethodPublic, {"behaviour", "name", "variable"});
    d.AddMethod<&SetupCoroutine::InvokeStatic>("InvokeStatic", kMethodPublic, {"klass", "name", "variable"});
}
} // namespace OrmelEngine
