/*
 * Constructs the engine's script exception and describes it to the script runtime; whichever of
 * the three constructors runs, _HResult ends up as Result.
 */
#include "scriptapi/Core/OrmelException.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
void OrmelException::ctor()
{
    // Delegating also sets _HResult, so nothing is left to do here.
    ctor_message(brevix::NewStringUtf8("A Ormel Runtime error occurred!"));
}

void OrmelException::ctor_message(brevix::String* message)
{
    brevix::Exception::ctor_message(message);
    // Must follow the base constructor, so that Result replaces any code set there.
    _HResult = Result;
}

void OrmelException::ctor_message_inner(brevix::String* message, brevix::Exception* innerException)
{
    brevix::Exception::ctor_message_inner(message, innerException);
    _HResult = Result;
}

BREVIX_DEFINE_CLASS(OrmelException, brevix::Exception, kEngineImage, kEngineNamespace, "OrmelException",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    // A static constant has no per-instance storage, so its value is passed; the field below needs
    // a member pointer.
    d.AddConstant("Result", TypeOf<int32_t>(), Result, kFieldPrivate);
    d.AddField("ormelStackTrace", &OrmelException::ormelStackTrace, kFieldPrivate);
    d.AddCtor<&OrmelException::ctor>();
    d.AddCtor<&OrmelException::ctor_message>(kMethodPublic, {"message"});
    d.AddCtor<&OrmelException::ctor_message_inner>(kMethodPublic, {"message", "innerException"});
}
} // namespace OrmelEngine
