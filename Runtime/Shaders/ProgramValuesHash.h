#pragma once
// Hashes of the property values a pass reads, so that a material or a pass state can tell
// that what it built from them (device state objects, a recorded pass) is out of date:
// MurmurHash2A with seed 0x9747B28C over the values as they are laid out.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace Glintmark
{
class PropertySheet;
class Program;

const uint32_t kProgramValuesHashSeed = 0x9747B28C;
// Pass buffers up to this size are laid out on the stack, larger ones in temporary memory.
const size_t kPassValuesStackBytes = 1984;

// The float each name resolves to through the sheet, four bytes each in list order; an
// empty list hashes no bytes.
uint32_t ComputeStateValuesHash(const dynamic_array<FastPropertyName>& names, const PropertySheet* sheet);

// The pass's address (8 bytes) and the keyword set given (8 bytes), then for each of the
// pass's program slots in order the values that the variant chosen for the current global
// keywords writes with its first parameter list from the sheet. Empty slots add nothing.
uint32_t ComputePassValuesHash(const void* pass, Program* const programs[kShaderTypeCount], ShaderKeywordSet keywords,
                               const PropertySheet* sheet);
} // namespace Glintmark
