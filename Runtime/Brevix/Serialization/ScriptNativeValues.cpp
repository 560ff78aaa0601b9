// The native halves of the script classes stored by value: their constructors make the
// native value behind m_Ptr and their finalizers release it. The collector finalizes a
// shell at some collection or never; the values whose shells were never finalized are
// released at process end, so the process keeps a table of the live ones.

#include <mutex>
#include <unordered_map>

#include "Runtime/Brevix/Serialization/ScriptNativeValues.h"
#include "Runtime/Core/Misc/ModuleRegistration.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"

namespace
{
typedef void (*DestroyNativeValueFunction)(void* value);

std::mutex s_LiveValuesMutex;
// Value -> how to destroy it. Made on first use, so shells made before the start-up
// callbacks run still register.
std::unordered_map<void*, DestroyNativeValueFunction>* s_LiveValues = nullptr;

void*& NativeValueSlot(ScriptingObject* self)
{
    return *reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(self) + kNativeValuePtrOffset);
}

template <class T>
void DestroyNativeValue(void* value)
{
    delete static_cast<T*>(value);
}

template <class T>
void InitNativeValue(ScriptingObject* self)
{
    T* value = new T();
    {
        std::lock_guard<std::mutex> lock(s_LiveValuesMutex);
        if (s_LiveValues == nullptr)
            s_LiveValues = new std::unordered_map<void*, DestroyNativeValueFunction>();
        s_LiveValues->emplace(value, &DestroyNativeValue<T>);
    }
    NativeValueSlot(self) = value;
}

template <class T>
void CleanupNativeValue(ScriptingObject* self)
{
    void* value = NativeValueSlot(self);
    NativeValueSlot(self) = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_LiveValuesMutex);
        if (s_LiveValues == nullptr || s_LiveValues->erase(value) == 0)
            return;
    }
    DestroyNativeValue<T>(value);
}

void CreateLiveValueTable()
{
}

// Shells that outlive this keep a dangling m_Ptr; nothing runs script code after it.
void DestroyLiveValues()
{
    std::lock_guard<std::mutex> lock(s_LiveValuesMutex);
    if (s_LiveValues == nullptr)
        return;
    for (const auto& [value, destroy] : *s_LiveValues)
        destroy(value);
    delete s_LiveValues;
    s_LiveValues = nullptr;
}

#define ORMEL_NATIVE_VALUE_CALLS(Name, Type)                                                       \
    {"OrmelEngine." #Name "::Init", reinterpret_cast<const void*>(&InitNativeValue<Type>)},        \
        {"OrmelEngine." #Name "::Cleanup", reinterpret_cast<const void*>(&CleanupNativeValue<Type>)}

const InternalCallRegistration kNativeValueCalls[] = {
    ORMEL_NATIVE_VALUE_CALLS(AnimationCurve, AnimationCurve),
    ORMEL_NATIVE_VALUE_CALLS(Gradient, Gradient),
    ORMEL_NATIVE_VALUE_CALLS(RectOffset, RectOffset),
    ORMEL_NATIVE_VALUE_CALLS(GUIStyle, GUIStyle),
};
#undef ORMEL_NATIVE_VALUE_CALLS

const bool s_NativeValueCallsAdded =
    (AddInternalCallList(kNativeValueCalls, sizeof(kNativeValueCalls) / sizeof(kNativeValueCalls[0])),
     AddStartupCallback(CreateLiveValueTable, DestroyLiveValues, 0), true);
} // namespace
