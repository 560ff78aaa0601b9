#pragma once
// A string whose storage is temporary memory of the calling thread ("TempAlloc"): give it
// back on the thread that built it.

#include <string>

#include "Runtime/Core/Allocator/STLAllocator.h"

typedef std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemTempAlloc>> TempString;
