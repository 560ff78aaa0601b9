#include "Runtime/GfxDevice/GLES/UniformValueCacheGLES.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/UniformBufferSetGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
const size_t kSlotBytes = 4 * sizeof(float);
// A matrix value in a parameter buffer: its float count, then room for a 4x4 matrix.
const size_t kMatrixValueBytes = sizeof(int32_t) + 16 * sizeof(float);

bool IsVectorValue(const ValueParameter& param)
{
    return param.rows == 1 && param.arraySize < 2;
}

// Truncated toward zero, saturated at the ends of the range; a value that is no number
// reads as 0 (material values come from files).
GLint ToInteger(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return std::numeric_limits<GLint>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<GLint>::min();
    return (GLint)value;
}

// The cache slot of a location, or null when the location lies outside the cache.
float* Slot(UniformValueCache& cache, GLint location)
{
    return location >= 0 && location < cache.count ? cache.slots + (size_t)location * 4 : nullptr;
}

// Compares the value with its slot; true (with the slot updated) when GL must hear of it.
bool Changes(UniformValueCache& cache, GLint location, const float* values, size_t bytes)
{
    if (location < 0)
        return false;
    float* slot = Slot(cache, location);
    if (slot == nullptr)
        return true;
    if (std::memcmp(slot, values, bytes) == 0)
        return false;
    std::memcpy(slot, values, bytes);
    return true;
}

void SendUniform(bool integer, GLint location, const float* values, int components)
{
    if (integer)
    {
        GLint converted[4];
        for (int i = 0; i < components; ++i)
            converted[i] = ToInteger(values[i]);
        switch (components)
        {
        case 1:
            gGL.glUniform1iv(location, 1, converted);
            break;
        case 2:
            gGL.glUniform2iv(location, 1, converted);
            break;
        case 3:
            gGL.glUniform3iv(location, 1, converted);
            break;
        default:
            gGL.glUniform4iv(location, 1, converted);
            break;
        }
        return;
    }
    switch (components)
    {
    case 1:
        gGL.glUniform1fv(location, 1, values);
        break;
    case 2:
        gGL.glUniform2fv(location, 1, values);
        break;
    case 3:
        gGL.glUniform3fv(location, 1, values);
        break;
    default:
        gGL.glUniform4fv(location, 1, values);
        break;
    }
}

void SetCached(UniformValueCache& cache, bool integer, GLint location, const float* values, int components)
{
    if (Changes(cache, location, values, (size_t)components * sizeof(float)))
        SendUniform(integer, location, values, components);
}

// The upper-left 3x3 of a 4x4 matrix, column by column.
void UpperLeft3x3(const float* matrix, float* out)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            out[column * 3 + row] = matrix[column * 4 + row];
}

void SendMatrix(const ValueParameter& param, const float* matrix)
{
    if (param.rows == 3 && param.columns == 3)
    {
        float upperLeft[9];
        UpperLeft3x3(matrix, upperLeft);
        gGL.glUniformMatrix3fv(param.index, 1, GL_FALSE, upperLeft);
    }
    else
    {
        gGL.glUniformMatrix4fv(param.index, 1, GL_FALSE, matrix);
    }
}

// The built-in value a property names, for programs fed from the device's values alone.
const float* BuiltinVector(const BuiltinParamValues& builtins, int32_t propertyID)
{
    int index = GetBuiltinIDIndex(propertyID);
    if (GetBuiltinIDGroup(propertyID) != kBuiltinVectorIDBase || index >= kShaderVecCount)
        return nullptr;
    return &builtins.GetVectorParam(index).x;
}

const float* BuiltinMatrix(const BuiltinParamValues& builtins, int32_t propertyID)
{
    int index = GetBuiltinIDIndex(propertyID);
    if (GetBuiltinIDGroup(propertyID) != kBuiltinMatrixIDBase || index >= kShaderMatCount)
        return nullptr;
    return builtins.GetMatrixParam(index).m_Data;
}

// A value of the buffer, read by copying: the buffer keeps no alignment.
struct BufferValue
{
    float floats[16];
};

const uint8_t* ReadVector(const uint8_t* cursor, BufferValue& value)
{
    std::memcpy(value.floats, cursor, kSlotBytes);
    return cursor + kSlotBytes;
}

const uint8_t* ReadMatrix(const uint8_t* cursor, BufferValue& value)
{
    std::memcpy(value.floats, cursor + sizeof(int32_t), 16 * sizeof(float));
    return cursor + kMatrixValueBytes;
}

// A member of a uniform block laid out as std140 has it: ints and bools as 32-bit integers,
// a 3x3 matrix as three columns of four floats.
void WriteBlockMember(UniformBufferSetGLES& buffers, int index, const ValueParameter& param, const float* values)
{
    if (IsVectorValue(param))
    {
        int components = std::clamp((int)param.columns, 1, 4);
        if (param.type == kShaderParamFloat)
        {
            buffers.Write(index, param.index, values, components * (int)sizeof(float));
            return;
        }
        GLint converted[4];
        for (int i = 0; i < components; ++i)
            converted[i] = ToInteger(values[i]);
        buffers.Write(index, param.index, converted, components * (int)sizeof(GLint));
        return;
    }
    if (param.rows == 3 && param.columns == 3)
    {
        float columns[12] = {};
        for (int column = 0; column < 3; ++column)
            std::memcpy(columns + column * 4, values + column * 4, 3 * sizeof(float));
        buffers.Write(index, param.index, columns, (int)sizeof(columns));
        return;
    }
    buffers.Write(index, param.index, values, 16 * (int)sizeof(float));
}
} // namespace

void UniformValueCache::Create(const GpuProgramParamList& params, int extraLocation0, int extraLocation1)
{
    Free();
    int largest = std::max({-1, extraLocation0, extraLocation1, params.GetBuiltinBindings().instanceScale.registerIndex});
    for (const ValueParameter& param : params.GetValueParams())
        if (IsVectorValue(param))
            largest = std::max(largest, param.index);
    count = largest + 1;
    if (count <= 0)
    {
        count = 0;
        return;
    }
    slots = static_cast<float*>(
        MallocWithLabel((size_t)count * kSlotBytes, 16, kMemGfxDevice, 0, __FILE__, __LINE__));
    std::memset(slots, 0xFF, (size_t)count * kSlotBytes);
}

void UniformValueCache::Free()
{
    if (slots != nullptr)
        FreeWithLabel(slots, kMemGfxDevice);
    slots = nullptr;
    count = 0;
}

void SetUniform1Cached(UniformValueCache& cache, bool integer, GLint location, const float* values)
{
    SetCached(cache, integer, location, values, 1);
}

void SetUniform2Cached(UniformValueCache& cache, bool integer, GLint location, const float* values)
{
    SetCached(cache, integer, location, values, 2);
}

void SetUniform3Cached(UniformValueCache& cache, bool integer, GLint location, const float* values)
{
    SetCached(cache, integer, location, values, 3);
}

void SetUniform4Cached(UniformValueCache& cache, bool integer, GLint location, const float* values)
{
    SetCached(cache, integer, location, values, 4);
}

void SetVectorUniformByDim(UniformValueCache& cache, bool integer, GLint location, int dimension,
                           const float* values)
{
    if (dimension >= 1 && dimension <= 4)
        SetCached(cache, integer, location, values, dimension);
}

const uint8_t* ApplyValueParametersGLES(UniformValueCache& cache, const GpuProgramParamList& params,
                                        const BuiltinParamValues& builtins, const uint8_t* buffer)
{
    BufferValue value;
    for (const ValueParameter& param : params.GetValueParams())
    {
        const float* values;
        if (IsVectorValue(param))
        {
            if (buffer != nullptr)
            {
                buffer = ReadVector(buffer, value);
                values = value.floats;
            }
            else
            {
                values = BuiltinVector(builtins, param.nameID);
            }
            if (values != nullptr)
                SetVectorUniformByDim(cache, param.type != kShaderParamFloat, param.index, param.columns, values);
            continue;
        }
        if (buffer != nullptr)
        {
            buffer = ReadMatrix(buffer, value);
            values = value.floats;
        }
        else
        {
            values = BuiltinMatrix(builtins, param.nameID);
        }
        if (values != nullptr && param.index >= 0)
            SendMatrix(param, values);
    }
    return buffer;
}

const uint8_t* ApplyConstantBufferValuesGLES(UniformBufferSetGLES* buffers, const GpuProgramParamList& params,
                                             const uint8_t* buffer)
{
    const std::vector<ConstantBufferParameters>& constantBuffers = params.GetConstantBuffers();
    BufferValue value;
    for (size_t binding = 0; binding < constantBuffers.size(); ++binding)
    {
        const ConstantBufferParameters& constantBuffer = constantBuffers[binding];
        int index = buffers != nullptr ? buffers->Find(constantBuffer.nameID, (int)binding, constantBuffer.size) : -1;
        for (const ValueParameter& param : constantBuffer.valueParams)
        {
            if (buffer == nullptr)
                break;
            buffer = IsVectorValue(param) ? ReadVector(buffer, value) : ReadMatrix(buffer, value);
            if (index >= 0)
                WriteBlockMember(*buffers, index, param, value.floats);
        }
    }
    return buffer;
}

void SetMatrixUniformGLES(GLint location, const float* matrix)
{
    gGL.glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
}

void SetTextureUniformGLES(const TextureParameter& param, TextureID texture)
{
    GetRealGfxDevice().SetTexture(kShaderFragment, param.index, param.samplerIndex, texture, param.dimension,
                                  std::numeric_limits<float>::infinity());
}
