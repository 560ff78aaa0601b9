#pragma once
// One object's stored state in a byte buffer and back, and copying the stored state of
// one object into another of the same class.

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Containers/DynamicArray.h"

// The buffer is emptied (its memory freed) and receives the object's whole stored state.
void WriteObjectToBuffer(Object& object, dynamic_array<uint8_t>& buffer, uint32_t transferFlags);
// The object's stored state read back from the buffer; a read past its end is reported.
void ReadObjectFromBuffer(Object& object, const dynamic_array<uint8_t>& buffer, uint32_t transferFlags);
// Copies every stored field of the source into the destination, hierarchy links left
// out, then runs the destination's AfterLoad (4). References are copied as they are.
// Objects of different classes, or script-backed objects of different layouts, are
// refused with "Source and Destination Types do not match".
void CopyObjectData(Object& source, Object& destination);

