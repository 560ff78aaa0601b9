#pragma once
// The script classes that are stored by value although they are classes: AnimationCurve,
// Gradient, RectOffset and GUIStyle keep their native value behind m_Ptr, and a field of
// one of them is stored as that native value's own stored form. Here: moving the value
// between a field's (or element's) slot and a native value of the transfer.

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Brevix/ScriptingExceptions.h"
#include "Runtime/Brevix/Serialization/ScriptFieldKinds.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Math/Gradient.h"

// m_Ptr is the first field of every such script class, right after the object header.
template <class T>
T* ScriptNativeValue(ScriptingObject* shell)
{
    return shell != nullptr ? static_cast<T*>(ScriptHandleSlot(shell)) : nullptr;
}

// How a value made by a shell's Init is released.
template <class T>
void DestroyScriptNativeValue(void* value)
{
    delete static_cast<T*>(value);
}

// Whether the address is a live value of the type that a shell's Init made: addresses that
// scripts hand back (a style or offset pointer) are checked so before they are used.
template <class T>
bool IsLiveScriptNativeValue(const void* value)
{
    return value != nullptr && IsLiveNativeRecordOf(value, &DestroyScriptNativeValue<T>);
}

// A shell's Init: a new value in m_Ptr, released at process end unless Cleanup takes it
// first. A shell that already holds a value of its own releases it first. No shell raises
// NullReferenceException "GetRef".
template <class T>
void InitScriptNativeValue(ScriptingObject* self)
{
    if (self == nullptr)
        RaiseNullReferenceException("GetRef");
    void* previous = ScriptHandleSlot(self);
    if (previous != nullptr && IsLiveScriptNativeValue<T>(previous) && TakeLiveNativeRecord(previous))
        DestroyScriptNativeValue<T>(previous);
    T* value = new T();
    AddLiveNativeRecord(value, &DestroyScriptNativeValue<T>);
    ScriptHandleSlot(self) = value;
}

// A shell's Cleanup: m_Ptr cleared, the value released when it is one that Init made and not
// yet released (an address into another record, as a style's offsets, is only forgotten). No
// shell, or none without a value, does nothing.
template <class T>
void CleanupScriptNativeValue(ScriptingObject* self)
{
    if (self == nullptr)
        return;
    void* value = ScriptHandleSlot(self);
    ScriptHandleSlot(self) = nullptr;
    if (value != nullptr && IsLiveScriptNativeValue<T>(value) && TakeLiveNativeRecord(value))
        DestroyScriptNativeValue<T>(value);
}

// The value behind the slot's object, made (constructor run) and stored when the slot is null.
template <class T>
void ScriptObjectToNativeValue(ScriptingObject** slot, ScriptingClassPtr klass, T& value)
{
    if (const T* native = ScriptNativeValue<T>(ScriptObjectInSlot(slot, klass)))
        value = *native;
}

template <class T>
void NativeValueToScriptObject(ScriptingObject** slot, ScriptingClassPtr klass, const T& value)
{
    if (T* native = ScriptNativeValue<T>(ScriptObjectInSlot(slot, klass)))
        *native = value;
}

// The native type of each of the four categories.
template <ScriptFieldCategory Category>
struct ScriptNativeValueType;
template <>
struct ScriptNativeValueType<kScriptFieldAnimationCurve>
{
    typedef AnimationCurve Type;
};
template <>
struct ScriptNativeValueType<kScriptFieldGradient>
{
    typedef Gradient Type;
};
template <>
struct ScriptNativeValueType<kScriptFieldRectOffset>
{
    typedef RectOffset Type;
};
template <>
struct ScriptNativeValueType<kScriptFieldGUIStyle>
{
    typedef GUIStyle Type;
};
