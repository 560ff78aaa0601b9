/*
 * Fills the records of one parsed sub-program as its parts are read. Each Add method appends one
 * entry, and SetKeywords folds keyword names into a bit mask. The calls depend on order:
 * AddConstantBuffer opens a buffer, and value and matrix parameters added after it land there,
 * while textures, buffers and bindings stay in lists of the sub-program.
 */
#include "Runtime/Shaders/ParsedPass.h"

#include "Runtime/Shaders/ShaderKeywords.h"

ParserSubProgram::ParserSubProgram()
{
    values.reserve(8);
    matrices.reserve(4);
    textures.reserve(4);
}

void ParserSubProgram::SetKeywords(const std::vector<std::string>& names)
{
    // Starting from zero makes a second call replace the set. A repeated name sets the same bit
    // again; indices 3 and 5 give 0x28.
    keywords = 0;
    for (const std::string& name : names)
    {
        // The keyword table answers its limit for a name it cannot take: that name has no
        // variant of its own, so it must not take another keyword's bit.
        const int index = GetShaderKeywordIndex(std::string_view(name));
        if (index >= 0 && index < kMaxShaderKeywords)
            keywords |= uint64_t(1) << index;
    }
}

void ParserSubProgram::AddValueParam(int32_t type, int32_t index, int32_t count, const char* name)
{
    // Once a constant buffer exists, the sub-program's own list can no longer be reached, so loose
    // values must be added first.
    std::vector<ParserValueParam>& list = constantBuffers.empty() ? values : constantBuffers.back().values;
    list.push_back(ParserValueParam{name, type, index, count});
}

void ParserSubProgram::AddMatrixParam(int32_t type, int32_t index, const char* name, int32_t rows)
{
    std::vector<ParserMatrixParam>& list = constantBuffers.empty() ? matrices : constantBuffers.back().matrices;
    list.push_back(ParserMatrixParam{name, type, index, rows});
}

void ParserSubProgram::AddTextureParam(int32_t index, const char* name, int32_t dimension, int32_t sampler)
{
    textures.push_back(ParserTextureParam{name, index, sampler, dimension});
}

void ParserSubProgram::AddBufferParam(const char* name, int32_t index)
{
    buffers.push_back(ParserBufferParam{name, index});
}

void ParserSubProgram::AddConstantBuffer(const char* name, int32_t size)
{
    constantBuffers.push_back(ParserConstantBuffer{name, {}, {}, size});
}

void ParserSubProgram::AddConstantBufferBinding(const char* name, int32_t bindIndex)
{
    constantBufferBindings.push_back(ParserConstantBufferBinding{name, bindIndex});
}
