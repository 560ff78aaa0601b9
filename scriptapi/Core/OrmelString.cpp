/*
 * Exposes one formatting call to scripts, passing both arguments straight to
 * brevix::Strings::Format and adding no checks of its own.
 */
#include "scriptapi/Core/OrmelString.h"

#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
brevix::String* OrmelString::Format(brevix::String* fmt, brevix::Array<brevix::Object*>* args)
{
    return brevix::Strings::Format(fmt, args);
}

BREVIX_DEFINE_CLASS(OrmelString, brevix::Object, kEngineImage, kEngineNamespace, "OrmelString", kSealedClassFlags)
{
    brevix::Method& format = d.AddMethod<&OrmelString::Format>("Format", brevix::kMethodPublic, {"fmt", "args"});
    // The 1 is the zero-based position of args.
    MarkParameterArray(format, 1);
}
} // namespace OrmelEngine
