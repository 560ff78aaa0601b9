#pragma once
// The engine's one function per script-runtime operation. Engine code touches the script
// runtime only through these (and the rest of this folder), so that the runtime behind
// them stays replaceable. A null handle means "none" throughout.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/script_runtime/Domain.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Core.h"

typedef brevix::Object ScriptingObject;
typedef brevix::String ScriptingString;
typedef brevix::ArrayBase ScriptingArray;
typedef brevix::Class* ScriptingClassPtr;
typedef const brevix::Method* ScriptingMethodPtr;
typedef brevix::Field* ScriptingFieldPtr;
typedef const brevix::Type* ScriptingTypePtr;
typedef brevix::Image* ScriptingImagePtr;
typedef brevix::ThreadHandle ScriptingThread;
typedef brevix::Domain ScriptingDomain;

// ---- Images and classes --------------------------------------------------------------------

inline ScriptingImagePtr ScriptCorlibImage() { return brevix::CorlibImage(); }
// Null when the image holds no such class (or there is no image).
inline ScriptingClassPtr ScriptClassFromName(const brevix::Image* image, const char* nameSpace, const char* name)
{
    return brevix::ClassFromName(image, nameSpace, name);
}
// Names without assembly; the namespace may be empty.
inline const char* ScriptClassName(ScriptingClassPtr klass) { return klass->name.c_str(); }
inline const char* ScriptClassNamespace(ScriptingClassPtr klass) { return klass->nameSpace.c_str(); }
// Null above System.Object.
inline ScriptingClassPtr ScriptClassParent(ScriptingClassPtr klass) { return klass->parent; }
inline ScriptingImagePtr ScriptClassImage(ScriptingClassPtr klass) { return klass->image; }
inline const char* ScriptClassImageName(ScriptingClassPtr klass) { return klass->image->name.c_str(); }
// True also for the class itself and for the interfaces it implements.
inline bool ScriptClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return brevix::ClassIsSubclassOf(klass, base);
}
// One of the class's custom attributes is of exactly that class.
inline bool ScriptClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attribute)
{
    return brevix::ClassHasAttribute(klass, attribute);
}
inline bool ScriptClassIsValueType(ScriptingClassPtr klass) { return klass->valueType; }
inline bool ScriptClassIsEnum(ScriptingClassPtr klass) { return klass->enumType; }
inline bool ScriptClassIsInterface(ScriptingClassPtr klass) { return klass->interface; }
inline bool ScriptClassIsAbstract(ScriptingClassPtr klass) { return (klass->flags & brevix::kTypeAbstract) != 0; }
// A generic class definition.
inline bool ScriptClassIsGeneric(ScriptingClassPtr klass) { return klass->genericDefinition; }
// Type attributes; 0x2000 marks a serializable class.
inline uint32_t ScriptClassFlags(ScriptingClassPtr klass) { return klass->flags; }
// With the object header.
inline uint32_t ScriptClassInstanceSize(ScriptingClassPtr klass) { return klass->instanceSize; }
inline uint32_t ScriptClassActualSize(ScriptingClassPtr klass) { return klass->actualSize; }
// 1 for booleans and bytes, 2 for chars and shorts, 4 and 8 for the wider numbers, 8 for
// every reference; a value type's size without the object header.
inline uint32_t ScriptClassArrayElementSize(ScriptingClassPtr klass) { return klass->elementSize; }
// The underlying type of an enum; null for other classes.
inline ScriptingTypePtr ScriptClassEnumBaseType(ScriptingClassPtr klass)
{
    ScriptingClassPtr base = brevix::EnumBaseClass(klass);
    return base != nullptr ? &base->type : nullptr;
}
inline ScriptingTypePtr ScriptClassType(ScriptingClassPtr klass) { return &klass->type; }
// The reflection type object; null for a null class.
inline ScriptingObject* ScriptClassTypeObject(ScriptingClassPtr klass)
{
    return klass != nullptr ? brevix::TypeObjectOf(klass) : nullptr;
}
inline ScriptingClassPtr ScriptClassOfTypeObject(ScriptingObject* typeObject)
{
    return typeObject != nullptr ? brevix::ClassOfTypeObject(typeObject) : nullptr;
}
inline ScriptingClassPtr ScriptArrayClassOf(ScriptingClassPtr elementClass, int32_t rank)
{
    return brevix::ArrayClassOf(elementClass, rank);
}
// Declared members only, in declaration order.
inline const std::vector<brevix::Method*>& ScriptClassGetMethods(ScriptingClassPtr klass)
{
    return brevix::ClassMethods(klass);
}
inline const std::vector<brevix::Field*>& ScriptClassGetFields(ScriptingClassPtr klass)
{
    return brevix::ClassFields(klass);
}
// The first declared method of the name with the parameter count (-1: any) that is not a
// generic definition and that the filter flags do not reject (1 static, 2 instance, 4 with
// parameters). Parents are not searched.
inline ScriptingMethodPtr ScriptClassFindMethod(ScriptingClassPtr klass, const char* name, int32_t parameterCount,
                                                uint32_t filterFlags)
{
    return brevix::ClassFindMethod(klass, name, parameterCount, filterFlags);
}
inline ScriptingFieldPtr ScriptClassFieldByName(ScriptingClassPtr klass, const char* name)
{
    return brevix::ClassFieldByName(klass, name);
}

// ---- Types ------------------------------------------------------------------------------------

inline ScriptingClassPtr ScriptClassFromType(ScriptingTypePtr type) { return type->klass; }
// The element class for array types.
inline ScriptingClassPtr ScriptTypeClassOrElementClass(ScriptingTypePtr type)
{
    return type->klass->elementClass != nullptr ? type->klass->elementClass : type->klass;
}
// 2 boolean, 3 char, 4-11 the integers from 8 to 64 bits, 12 single, 13 double, 14 string,
// 17 value type, 18 class, 21 generic instance, 28 object, 29 one-dimensional array.
inline int ScriptTypeElementKind(ScriptingTypePtr type) { return (int)type->kind; }
inline std::string ScriptTypeName(ScriptingTypePtr type) { return brevix::TypeName(type); }

// ---- Methods and fields -------------------------------------------------------------------------

inline const char* ScriptMethodName(ScriptingMethodPtr method) { return method->name.c_str(); }
inline ScriptingClassPtr ScriptMethodClass(ScriptingMethodPtr method) { return method->klass; }
inline ScriptingTypePtr ScriptMethodReturnType(ScriptingMethodPtr method) { return method->returnType; }
inline int ScriptMethodParameterCount(ScriptingMethodPtr method) { return method->ParameterCount(); }
// Whether the method takes more than count parameters (count >= 0); a test of the
// parameter list's size that folds to a comparison when count is known.
inline bool ScriptMethodTakesMoreThan(ScriptingMethodPtr method, int count)
{
    return method->parameters.size() > (size_t)count;
}
// Null for an index out of range.
inline ScriptingTypePtr ScriptMethodParameterType(ScriptingMethodPtr method, int index)
{
    return (unsigned)index < method->parameters.size() ? method->parameters[(size_t)index].type : nullptr;
}
inline bool ScriptMethodIsInstance(ScriptingMethodPtr method) { return !method->IsStatic(); }
inline bool ScriptMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attribute)
{
    return brevix::MethodHasAttribute(method, attribute);
}
// The override the object's class uses for a virtual method; others come back unchanged.
inline ScriptingMethodPtr ScriptObjectVirtualMethod(ScriptingObject* object, ScriptingMethodPtr method)
{
    return brevix::VirtualMethod(object, method);
}

inline const char* ScriptFieldName(ScriptingFieldPtr field) { return field->name.c_str(); }
inline ScriptingTypePtr ScriptFieldType(ScriptingFieldPtr field) { return field->type; }
// From the object's start, header included.
inline int32_t ScriptFieldOffset(ScriptingFieldPtr field) { return field->offset; }
inline uint16_t ScriptFieldAttributes(ScriptingFieldPtr field) { return field->attributes; }
inline ScriptingClassPtr ScriptFieldParent(ScriptingFieldPtr field) { return field->parent; }
inline bool ScriptFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attribute)
{
    return brevix::FieldHasAttribute(field, attribute);
}
// The field's custom attributes in declaration order, with their recorded arguments.
inline const std::vector<brevix::CustomAttribute>& ScriptFieldCustomAttributes(ScriptingFieldPtr field)
{
    return field->customAttributes;
}

// ---- Objects ----------------------------------------------------------------------------------

// Zeroed; no constructor runs.
inline ScriptingObject* ScriptNewObject(ScriptingClassPtr klass) { return brevix::NewObject(klass); }
// ".ctor" without arguments; an exception it throws is dropped.
inline void ScriptObjectRunDefaultConstructor(ScriptingObject* object) { brevix::RunDefaultConstructor(object); }
inline void ScriptObjectRunDefaultConstructorChecked(ScriptingObject* object, ScriptingObject** exception)
{
    *exception = brevix::RunDefaultConstructor(object);
}
inline ScriptingClassPtr ScriptObjectClass(ScriptingObject* object) { return object->klass; }
inline ScriptingObject* ScriptBoxValue(ScriptingClassPtr klass, const void* value) { return brevix::Box(klass, value); }
// The value starts right after the boxed object's header.
inline void* ScriptObjectUnboxAddress(ScriptingObject* object) { return brevix::Unbox(object); }

// Arguments are pointers: a value argument points at its value, a reference argument is
// the object itself. When the method throws, *exception is set and the result is null.
inline ScriptingObject* ScriptInvoke(ScriptingMethodPtr method, void* target, void** arguments,
                                     ScriptingObject** exception)
{
    return brevix::Invoke(method, target, arguments, exception);
}

// The same for a method without parameters that answers a bool: the answer is not boxed when
// the runtime can call the method typed; false when it threw.
inline bool ScriptInvokeReturningBool(ScriptingMethodPtr method, void* target, ScriptingObject** exception)
{
    return brevix::InvokeReturningBool(method, target, exception);
}

// Creates an exception object of the class with the message and throws it into the
// calling script code.
[[noreturn]] inline void ScriptRaiseByName(const brevix::Image* image, const char* nameSpace, const char* name,
                                           const char* message)
{
    brevix::RaiseByName(image, nameSpace, name, message);
}

// ---- Strings and arrays -----------------------------------------------------------------------

inline ScriptingString* ScriptStringNew(const char* text) { return brevix::NewStringUtf8(text != nullptr ? text : ""); }
inline ScriptingString* ScriptStringNewLen(const char* bytes, size_t count)
{
    return brevix::NewStringUtf8(std::string_view(bytes, count));
}
// UTF-8 of the string's units: a surrogate pair becomes one four-byte sequence, a lone
// surrogate the three-byte sequence of its own value; null gives "".
inline std::string ScriptStringToUtf8(const ScriptingString* text) { return brevix::ToUtf8(text); }

inline ScriptingArray* ScriptArrayNew(ScriptingClassPtr elementClass, uint32_t length)
{
    return brevix::NewArray(elementClass, length);
}
// 0 for null; the length read as an unsigned 32-bit count.
inline uint32_t ScriptArrayLength(const ScriptingArray* array)
{
    return array != nullptr ? (uint32_t)array->maxLength : 0;
}
// None of the element accessors checks the index: callers stay within the length.
inline void* ScriptArrayElementAddress(ScriptingArray* array, int32_t index, int32_t elementSize)
{
    return array->Data() + (ptrdiff_t)index * elementSize;
}
inline ScriptingObject** ScriptArrayElementSlot(ScriptingArray* array, int32_t index)
{
    return static_cast<ScriptingObject**>(ScriptArrayElementAddress(array, index, 8));
}
inline void ScriptArraySetPointer(ScriptingArray* array, int32_t index, ScriptingObject* object)
{
    *ScriptArrayElementSlot(array, index) = object;
}
inline void ScriptArraySetString(ScriptingArray* array, int32_t index, ScriptingString* text)
{
    *ScriptArrayElementSlot(array, index) = text;
}
inline ScriptingObject* ScriptArrayGetObject(ScriptingArray* array, int32_t index)
{
    return *ScriptArrayElementSlot(array, index);
}
inline ScriptingString* ScriptArrayGetString(ScriptingArray* array, int32_t index)
{
    return static_cast<ScriptingString*>(*ScriptArrayElementSlot(array, index));
}

// ---- Handles, threads, domain, reachability -----------------------------------------------------

// Strong: the object stays alive while its handle exists; the target is null once freed.
inline uint32_t ScriptGCHandleNew(ScriptingObject* object) { return brevix::GCHandleNew(object); }
inline ScriptingObject* ScriptGCHandleTarget(uint32_t handle) { return brevix::GCHandleTarget(handle); }
inline void ScriptGCHandleFree(uint32_t handle) { brevix::GCHandleFree(handle); }

inline ScriptingThread* ScriptThreadAttach() { return brevix::ThreadAttach(); }
inline void ScriptThreadDetach(ScriptingThread* thread) { brevix::ThreadDetach(thread); }
// Null on a thread that is not attached.
inline ScriptingThread* ScriptCurrentThread() { return brevix::CurrentThread(); }

// Created on first use.
inline ScriptingDomain* ScriptCurrentDomain() { return brevix::CurrentDomain(); }

// Which objects of the filter class script objects still reach: the callback receives
// them in batches.
inline brevix::ReachabilityWalk* ScriptReachabilityBegin(ScriptingClassPtr filter, size_t batchSize,
                                                         brevix::ReachabilityCallback callback, void* userData)
{
    return brevix::ReachabilityBegin(filter, batchSize, callback, userData);
}
inline void ScriptReachabilityFromObject(ScriptingObject* root, brevix::ReachabilityWalk* walk)
{
    brevix::ReachabilityFromObject(root, walk);
}
inline void ScriptReachabilityFromStatics(brevix::ReachabilityWalk* walk) { brevix::ReachabilityFromStatics(walk); }
inline void ScriptReachabilityEnd(brevix::ReachabilityWalk* walk) { brevix::ReachabilityEnd(walk); }
