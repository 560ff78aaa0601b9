#pragma once
// The script classes that are stored by value although they are classes: AnimationCurve,
// Gradient, RectOffset and GUIStyle keep their native value behind m_Ptr, and a field of
// one of them is stored as that native value's own stored form. Here: moving the value
// between a field's (or element's) slot and a native value of the transfer.

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Brevix/Serialization/ScriptFieldKinds.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Math/Gradient.h"

// m_Ptr is the first field of every such script class, right after the object header.
template <class T>
T* ScriptNativeValue(ScriptingObject* shell)
{
    return shell != nullptr ? static_cast<T*>(ScriptHandleSlot(shell)) : nullptr;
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
