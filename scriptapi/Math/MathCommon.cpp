#include "scriptapi/Math/MathCommon.h"

#include "platform/script_runtime/Exception.h"

namespace OrmelEngine
{
void RaiseUnregisteredInternalCall(const char* text)
{
    // Calling on without the native function would jump to null; the script sees why.
    brevix::Raise(brevix::Exception::StaticClass(), std::string("Internal call is not registered: ") + text);
}
} // namespace OrmelEngine
