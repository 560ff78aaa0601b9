// The native halves of the script classes stored by value: their constructors make the
// native value behind m_Ptr and their finalizers release it; values whose shells were never
// finalized are released at process end with the other live native records.

#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Brevix/Serialization/ScriptNativeValues.h"
#include "Runtime/Core/Misc/ModuleRegistration.h"

namespace
{
#define ORMEL_NATIVE_VALUE_CALLS(Name, Type)                                                       \
    {"OrmelEngine." #Name "::Init", reinterpret_cast<const void*>(&InitScriptNativeValue<Type>)},        \
        {"OrmelEngine." #Name "::Cleanup", reinterpret_cast<const void*>(&CleanupScriptNativeValue<Type>)}

const InternalCallRegistration kNativeValueCalls[] = {
    // The curve's Init takes the constructor's keys: it is among the animation calls.
    {"OrmelEngine.AnimationCurve::Cleanup", reinterpret_cast<const void*>(&CleanupScriptNativeValue<AnimationCurve>)},
    ORMEL_NATIVE_VALUE_CALLS(Gradient, Gradient),
    ORMEL_NATIVE_VALUE_CALLS(RectOffset, RectOffset),
    ORMEL_NATIVE_VALUE_CALLS(GUIStyle, GUIStyle),
};
#undef ORMEL_NATIVE_VALUE_CALLS

const bool s_NativeValueCallsAdded =
    (AddInternalCallList(kNativeValueCalls, sizeof(kNativeValueCalls) / sizeof(kNativeValueCalls[0])), true);
} // namespace
