/*
 * Reduces the property values that a state or a pass would read to one 32-bit number, by laying
 * them out in a contiguous buffer and hashing it in one go. The pass hash works in two rounds over
 * the same chosen variants: the first adds up the space they need, the second writes their values.
 * Order matters in both hashes, so the same values in another order generally hash differently.
 */
#include "Runtime/Shaders/ProgramValuesHash.h"

#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Containers/ScratchArray.h"
#include "Runtime/Core/Utilities/HashFunctions.h"
#include "Runtime/Shaders/Program.h"
#include "Runtime/Shaders/ShaderPropertyResolution.h"

namespace Glintmark
{
namespace
{
// Most states read a handful of properties.
const size_t kStateValuesOnStack = 64;

template <class T>
uint8_t* Append(uint8_t* out, const T& value)
{
    std::memcpy(out, &value, sizeof(T));
    return out + sizeof(T);
}
} // namespace

uint32_t ComputeStateValuesHash(const dynamic_array<FastPropertyName>& names, const PropertySheet* sheet)
{
    ScratchArray<float, kStateValuesOnStack> values(names.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        ShaderPropertySource code;
        values[i] = *ResolveFloatProperty(sheet, names[i], code);
    }
    return MurmurHash2A(values.data(), names.size() * sizeof(float), kProgramValuesHashSeed);
}

uint32_t ComputePassValuesHash(const void* pass, Program* const programs[kShaderTypeCount], ShaderKeywordSet keywords,
                               const PropertySheet* sheet)
{
    // The variants drawing would use now, whatever keyword set the caller hashes.
    const ShaderKeywordSet current = GetGlobalShaderKeywords();
    // The choices are kept for the second round, so the variants written are exactly those
    // measured and no look-up is repeated.
    SubProgram* variants[kShaderTypeCount] = {};
    // Two 64-bit words come first: the pass address and the keyword mask.
    size_t length = sizeof(uint64_t) * 2;
    for (int slot = 0; slot < kShaderTypeCount; ++slot)
    {
        if (programs == nullptr || programs[slot] == nullptr)
            continue;
        variants[slot] = programs[slot]->GetVariant(current);
        if (variants[slot] != nullptr)
            length += (size_t)variants[slot]->GetParams().GetValuesSize();
    }

    alignas(16) uint8_t onStack[kPassValuesStackBytes];
    uint8_t* buffer = onStack;
    // With 16 bytes of header, the stack buffer has room for 1968 bytes of parameter values;
    // beyond that the heap buffer must be freed at the end.
    if (length > kPassValuesStackBytes)
        buffer = (uint8_t*)MallocWithLabel(length, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);

    uint8_t* out = Append(buffer, (uint64_t)(uintptr_t)pass);
    out = Append(out, keywords.GetMask());
    for (SubProgram* variant : variants)
        if (variant != nullptr)
            out = variant->GetParams().WriteParamValues(sheet, out, buffer, nullptr, nullptr);
    // Only the bytes written are hashed. The rest of the buffer is uninitialized and would make
    // the result differ from call to call.
    const uint32_t hash = MurmurHash2A(buffer, (size_t)(out - buffer), kProgramValuesHashSeed);

    if (buffer != onStack)
        FreeWithLabel(buffer, kMemTempAlloc);
    return hash;
}
} // namespace Glintmark
