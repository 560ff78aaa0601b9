#pragma once
// The engine's narrow string on the label "String": the text of text assets, shader
// sources and the like. Any bytes, zeros included.

#include <cstring>
#include <string>

#include "Runtime/Core/Allocator/STLAllocator.h"

typedef std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemString>> EngineString;

// Three-way comparison of the string with a C string (null reads as empty): the bytes of
// their common length decide first, as unsigned bytes; then the shorter is the smaller.
inline int CompareStringToCString(const EngineString& text, const char* other)
{
    const size_t otherLength = other != nullptr ? std::strlen(other) : 0;
    const size_t common = text.size() < otherLength ? text.size() : otherLength;
    if (common > 0)
        if (int bytes = std::memcmp(text.data(), other, common); bytes != 0)
            return bytes;
    return text.size() < otherLength ? -1 : (text.size() > otherLength ? 1 : 0);
}
