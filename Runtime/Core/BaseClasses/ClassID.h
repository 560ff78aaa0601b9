#pragma once
// The class identifier of every engine class: serialized files, factories, component
// queries and message dispatch work by it. -1 means "no class".

#include <cstdint>

#include "Runtime/Core/BaseClasses/ClassTable.h"

typedef int32_t ClassID;

enum : ClassID
{
    kNoClassID = -1,
#define ORMEL_CLASS_ID_CONSTANT(id, name, base, abstract, module) kClass##name = id,
    ORMEL_CLASS_TABLE(ORMEL_CLASS_ID_CONSTANT)
#undef ORMEL_CLASS_ID_CONSTANT
    // The fixed class count of the registry's bit tables: the largest identifier plus one.
    kClassIDCount = ORMEL_MAX_CLASS_ID + 1
};

static_assert(kClassIDCount == 236, "classes are numbered 0 (Object) to 235 (WheelJoint2D)");
