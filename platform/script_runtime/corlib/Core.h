#pragma once
// System.Object, System.ValueType, System.Enum and System.Array: the roots of every
// script class, and the virtual members that C++ code calls on any object.
#include "platform/script_runtime/Call.h"

namespace brevix {

// Object.ToString, Equals and GetHashCode of the object's class.
String* ObjectToString(Object* object);
bool ObjectEquals(Object* object, Object* other);
int32_t ObjectGetHashCode(Object* object);
// Equality and hashing as the class library's default comparer sees them: null equals
// only null; otherwise the first object's Equals.
bool DefaultEquals(Object* a, Object* b);

// The System.Type object of a class; the same object every time.
Object* TypeObjectOf(Class* klass);
Class* ClassOfTypeObject(Object* typeObject);

Object* MemberwiseClone(Object* object);

} // namespace brevix
