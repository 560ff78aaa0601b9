#pragma once
// What every internal call of the script API shares.
//
// Registration: a call is a plain native function entered in the script runtime's table
// under "OrmelEngine.Class::method" (no parameter list, one name per call; property
// accessors are get_X and set_X). Each binding file keeps one table of its calls and hands
// it to the start-up's registration list from a static initialiser; ORMEL_INTERNAL_CALL
// builds an entry from the class and method names, so the registered text and the native
// function's name Class_method cannot drift apart. The native plug-ins' entry points, which the
// game's scripts import, are entered as "__Internal::<entry point>" (PluginBindings.cpp).
//
// Receivers and object arguments arrive as script twins (OrmelEngine.Object and
// subclasses). GetNativeObject turns a twin into its engine object of an expected class;
// the throwing forms raise System.NullReferenceException with an empty message where it
// gives null, which is what script code sees for a null, unbound or destroyed object.
// Failures go to the script as exceptions (ScriptingExceptions.h), never as error codes.

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Brevix/ScriptingExceptions.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Misc/ModuleRegistration.h"
#include "Runtime/Scene/Transform.h"

template <class F>
const void* InternalCallAddress(F* function)
{
    return reinterpret_cast<const void*>(function);
}

// One entry of a binding file's table: "OrmelEngine.<Class>::<Method>" for Class_Method.
#define ORMEL_INTERNAL_CALL(Class, Method) \
    InternalCallRegistration { "OrmelEngine." #Class "::" #Method, InternalCallAddress(&Class##_##Method) }

// Hands a binding file's table to the start-up's registration list.
#define ORMEL_HAND_IN_INTERNAL_CALLS(table)                                                                   \
    const bool s_##table##HandedIn = (AddInternalCallList(table, sizeof(table) / sizeof(table[0])), true)

// The engine object of a twin when it is, or derives from, the class; null for a null
// twin, one never bound (instance identifier 0), one whose object is gone, and one whose
// object is of another class. The cached address spares the identifier look-up, but its
// class is tested like a looked-up object's: a twin of one class handed where another is
// expected must not reach the call as the wrong native type.
//
// The common case, a bound twin of exactly the class, is the inlined part: every binding file
// calls this many times over, and the whole test as one inline function was left out of line by
// the compiler, a call and its frame on each of a kart script's per-frame reads.
[[gnu::noinline]] inline Object* GetNativeObjectOtherwise(ScriptingObject* twin, ClassID classID)
{
    if (twin == nullptr)
        return nullptr;
    // The identifier and the address are set and cleared together: a cached address stands
    // for an identifier that is not 0.
    Object* object = ScriptTwinCachedPtr(twin);
    if (object == nullptr)
    {
        InstanceID identifier = ScriptTwinInstanceID(twin);
        if (identifier == 0)
            return nullptr;
        object = PPtrToObject(identifier);
        if (object == nullptr)
            return nullptr;
    }
    // Every object with an identifier carries its class in its bits: the test needs no call.
    ClassID actual = object->GetCachedClassID();
    if (actual == classID)
        return object;
    if (actual == kClassObject)
        actual = object->GetClassID();
    return IsDerivedFrom(actual, classID) ? object : nullptr;
}

[[gnu::always_inline]] inline Object* GetNativeObject(ScriptingObject* twin, ClassID classID)
{
    if (twin != nullptr)
    {
        Object* object = ScriptTwinCachedPtr(twin);
        if (object != nullptr && object->GetCachedClassID() == classID)
            return object;
    }
    return GetNativeObjectOtherwise(twin, classID);
}

template <class T>
T* GetNativeObject(ScriptingObject* twin)
{
    return static_cast<T*>(GetNativeObject(twin, T::kClassID));
}

template <class T>
T* GetNativeObjectOrThrow(ScriptingObject* twin)
{
    T* object = GetNativeObject<T>(twin);
    if (object == nullptr)
        RaiseNullReferenceForObject(twin);
    return object;
}

inline Ormel::GameObject* GetNativeGameObjectOrThrow(ScriptingObject* twin)
{
    return GetNativeObjectOrThrow<Ormel::GameObject>(twin);
}

inline Transform* GetNativeTransformOrThrow(ScriptingObject* twin)
{
    return GetNativeObjectOrThrow<Transform>(twin);
}

// The engine's common script classes; null before the scripting manager exists.
inline const CommonScriptingClasses* CommonClasses()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// The script class when it is there and its elements have the layout the caller writes.
inline ScriptingClassPtr ValueClassOfSize(ScriptingClassPtr klass, size_t size)
{
    return klass != nullptr && ScriptClassArrayElementSize(klass) == size ? klass : nullptr;
}

// Writes a field of a script object by name; a class without the field is left alone.
template <class T>
void SetField(ScriptingObject* object, ScriptingClassPtr klass, const char* name, const T& value)
{
    ScriptingFieldPtr field = ScriptClassFieldByName(klass, name);
    if (field != nullptr)
        *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + ScriptFieldOffset(field)) = value;
}

// A new System.Byte[] holding a copy of the bytes; empty for null.
inline ScriptingArray* NewScriptByteArray(const void* bytes, size_t count)
{
    if (bytes == nullptr)
        count = 0;
    ScriptingArray* array = ScriptArrayNew(ScriptClassFromName(ScriptCorlibImage(), "System", "Byte"), (uint32_t)count);
    if (count > 0)
        memcpy(ScriptArrayElementAddress(array, 0, 1), bytes, count);
    return array;
}

// A new System.String of the text (UTF-8).
inline ScriptingString* NewScriptString(const std::string& text)
{
    return ScriptStringNewLen(text.data(), text.size());
}

// A new System.String[] of the texts (UTF-8), in order.
inline ScriptingArray* NewScriptStringArray(const std::vector<std::string>& texts)
{
    ScriptingArray* array =
        ScriptArrayNew(ScriptClassFromName(ScriptCorlibImage(), "System", "String"), (uint32_t)texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        ScriptArraySetString(array, (int32_t)i, ScriptStringNewLen(texts[i].data(), texts[i].size()));
    return array;
}

// The string arguments of internal calls: a null script string is no error, it reads as the
// empty string. ScriptStringArgAsUtf8 and ScriptStringArgToUtf8 are one routine under the two
// names callers know it by.
inline bool ScriptStringArgIsNull(const ScriptingString* argument)
{
    return argument == nullptr;
}
inline std::string ScriptStringArgAsUtf8(const ScriptingString* argument)
{
    return ScriptStringToUtf8(argument);
}
inline std::string ScriptStringArgToUtf8(const ScriptingString* argument)
{
    return ScriptStringArgAsUtf8(argument);
}
