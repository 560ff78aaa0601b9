#pragma once
// Finding the entry points of shading-language source, as a compile of it would list them:
// each "vertex", "fragment" or "kernel" qualifier followed, within the declaration, by the
// function's name and its opening parenthesis. Comments, string and character literals and
// attributes in double brackets are passed over. The text may be anything: damaged or
// hostile source gives fewer names, never a fault, in one pass over the text.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/metal/MetalResources.h"

namespace mtl
{
std::vector<std::pair<std::string, FunctionType>> FindEntryPoints(std::string_view source);
} // namespace mtl
