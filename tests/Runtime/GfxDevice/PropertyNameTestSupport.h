#pragma once
// The shader property identifier of a name, for the device tests that write parameters and
// properties by name.

#include "Runtime/Shaders/FastPropertyName.h"

inline int ID(const char* name)
{
    return FastPropertyName(name).index;
}
