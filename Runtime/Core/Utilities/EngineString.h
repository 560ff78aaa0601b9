#pragma once
// The engine's narrow string on the label "String": the text of text assets, shader
// sources and the like. Any bytes, zeros included.

#include <string>

#include "Runtime/Core/Allocator/STLAllocator.h"

typedef std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemString>> EngineString;
