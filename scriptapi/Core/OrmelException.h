#pragma once
// OrmelEngine.OrmelException: what the engine raises into scripts for engine failures.
#include "platform/script_runtime/Exception.h"

namespace OrmelEngine
{
struct OrmelException : brevix::Exception
{
    // 0x80004003.
    static constexpr int32_t Result = -2147467261;
    brevix::String* ormelStackTrace;

    void ctor();
    void ctor_message(brevix::String* message);
    void ctor_message_inner(brevix::String* message, brevix::Exception* innerException);
    BREVIX_CLASS(OrmelException)
};
} // namespace OrmelEngine
