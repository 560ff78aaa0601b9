// The internal calls of OrmelEngine.GUIUtility's copy buffer: the engine's own string, which
// never reaches the desktop's clipboard. A null text is stored as the empty one.

#include "Runtime/Misc/SystemCopyBuffer.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace copy_buffer_bindings
{
ScriptingString* GUIUtility_get_systemCopyBuffer()
{
    return NewScriptString(GetSystemCopyBuffer());
}

void GUIUtility_set_systemCopyBuffer(ScriptingString* value)
{
    SetSystemCopyBuffer(value != nullptr ? ScriptStringToUtf8(value) : std::string());
}

const InternalCallRegistration kCopyBufferInternalCalls[] = {
    ORMEL_INTERNAL_CALL(GUIUtility, get_systemCopyBuffer),
    ORMEL_INTERNAL_CALL(GUIUtility, set_systemCopyBuffer),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kCopyBufferInternalCalls);
} // namespace copy_buffer_bindings
