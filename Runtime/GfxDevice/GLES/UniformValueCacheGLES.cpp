/*
 * Sends a program's parameter values to GL while leaving out those it already has. Plain uniforms
 * are walked in list order alongside a packed buffer, and each vector is compared with a slot
 * chosen by its location. Above the slots, a copy of the last applied buffer lets a whole list of
 * vectors be skipped at once. Uniform block members are read from the same kind of buffer but go
 * into the CPU copies of the uniform buffer set. The functions that read a buffer return the
 * cursor past what they consumed, so list order and value sizes must match those the buffer was
 * written with. A cache belongs to one linked program and must be created before its slots can
 * save anything.
 */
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
// A vector takes four floats both in a slot and in the parameter buffer, however many components
// it has.
const size_t kSlotBytes = 4 * sizeof(float);
// A matrix value in a parameter buffer: its float count, then room for a 4x4 matrix.
const size_t kMatrixValueBytes = sizeof(int32_t) + 16 * sizeof(float);

bool IsVectorValue(const ValueParameter& param)
{
    // Decides how far the cursor moves, 16 bytes for a vector and 68 for anything else, so a wrong
    // answer would misread every value that follows.
    return param.rows == 1 && param.arraySize < 2;
}

// Truncated toward zero, saturated at the ends of the range; a value that is no number
// reads as 0 (material values come from files).
GLint ToInteger(float value)
{
    // Tested first: NaN fails both comparisons below, and casting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    // The constant rounds to 2147483648 as a float, so this catches every value too large for the
    // cast.
    if (value >= 2147483647.0f)
        return std::numeric_limits<GLint>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<GLint>::min();
    // 2.9 gives 2 and -2.9 gives -2.
    return (GLint)value;
}

// GL hears of a value only when it differs from the location's slot. Values come straight
// from the parameter buffer, which keeps no alignment: compared and copied as bytes.
[[gnu::noinline]] void SendUniform(bool integer, GLint location, const void* bytes, int components)
{
    float values[4];
    // Copies only the components in use; the count must be 1 to 4, and the switches below rely on
    // it.
    std::memcpy(values, bytes, (size_t)components * sizeof(float));
    if (integer)
    {
        // Only GL sees the integers, while the slot keeps the floats: going from 2.1 to 2.9 counts
        // as a change and sends 2 again, which is harmless.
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

// One element of 1 to 4 components: the size is known, so the compare is a few loads.
template <int Components>
inline void SetCached(UniformValueCache& cache, bool integer, GLint location, const void* values)
{
    constexpr size_t kBytes = (size_t)Components * sizeof(float);
    // One comparison covers both ends: as an unsigned number -1 is 4294967295 and so never below
    // the count.
    if ((unsigned)location < (unsigned)cache.count)
    {
        float* slot = cache.slots + (size_t)location * 4;
        // Compared as bits, so 0.0 and -0.0 count as different, and a NaN with the same bits
        // counts as equal.
        if (std::memcmp(slot, values, kBytes) == 0)
            return;
        std::memcpy(slot, values, kBytes);
        // The program no longer holds exactly the values of the last applied buffer, so the
        // shortcut in ApplyValueParametersGLES must not trust its copy.
        cache.appliedValid = false;
    }
    else if (location < 0)
    {
        // A negative location means that the program has no such uniform.
        return;
    }
    // Reached for a changed slot and also for locations past the slots, which are sent every time.
    SendUniform(integer, location, values, Components);
}

inline void SetVector(UniformValueCache& cache, bool integer, GLint location, int dimension, const void* values)
{
    // A dimension outside 1 to 4 sends nothing.
    switch (dimension)
    {
    case 4:
        SetCached<4>(cache, integer, location, values);
        break;
    case 3:
        SetCached<3>(cache, integer, location, values);
        break;
    case 2:
        SetCached<2>(cache, integer, location, values);
        break;
    case 1:
        SetCached<1>(cache, integer, location, values);
        break;
    default:
        break;
    }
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
    // Any shape other than 3x3 is sent as a full 4x4 matrix, so 16 floats must be readable.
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
    // Null for a property of another group or past the last vector; the caller then leaves the
    // uniform alone.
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
    // The leading float count is skipped unread: the cursor moves by 4 + 64 = 68 bytes whatever it
    // says.
    std::memcpy(value.floats, cursor + sizeof(int32_t), 16 * sizeof(float));
    return cursor + kMatrixValueBytes;
}

// A member of a uniform block laid out as std140 has it: ints and bools as 32-bit integers,
// a 3x3 matrix as three columns of four floats.
void WriteBlockMember(UniformBufferSetGLES& buffers, int index, const ValueParameter& param, const float* values)
{
    // Here the parameter's index is a byte offset within the block, not a uniform location. Write
    // compares the bytes, so an unchanged member does not cause an upload.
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
        // The fourth float of each column is padding. Zeroing it makes the bytes depend on the 3x3
        // part alone, so a change elsewhere in the source matrix does not mark the buffer dirty.
        // The whole takes 3 * 16 = 48 bytes.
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
    // Drops the slots and all that was remembered of an earlier program, whose locations mean
    // nothing for this one.
    Free();
    // The extra locations and the instance scale are not in the value list, so they are counted
    // here to get slots too. Matrices are left out because they never use a slot.
    int largest = std::max({-1, extraLocation0, extraLocation1, params.GetBuiltinBindings().instanceScale.registerIndex});
    for (const ValueParameter& param : params.GetValueParams())
        if (IsVectorValue(param))
            largest = std::max(largest, param.index);
    // Slots are indexed by location, so a largest location of 5 needs 6 slots, 96 bytes. With none
    // the count is 0 and nothing is allocated.
    count = largest + 1;
    if (count <= 0)
    {
        count = 0;
        return;
    }
    slots = static_cast<float*>(
        MallocWithLabel((size_t)count * kSlotBytes, 16, kMemGfxDevice, 0, __FILE__, __LINE__));
    // All bits set is a NaN pattern that no ordinary number has, so the first value of each
    // location differs from its slot and is sent.
    std::memset(slots, 0xFF, (size_t)count * kSlotBytes);
}

void UniformValueCache::Free()
{
    appliedList = nullptr;
    appliedValid = false;
    appliedValues.clear();
    // Forgets which matrices were sent, so each goes to GL again at its next use.
    matrixKnown = 0;
    if (slots != nullptr)
        FreeWithLabel(slots, kMemGfxDevice);
    // With a null pointer and a count of 0, a second call frees nothing and SetCached stays away
    // from the freed slots.
    slots = nullptr;
    count = 0;
}

void SetUniform1Cached(UniformValueCache& cache, bool integer, GLint location, const float* values)
{
    // The values are always floats, converted on sending when the uniform is an integer; as many
    // must be readable as the function's name says.
    SetCached<1>(cache, integer, location, values);
}

void SetUniform2Cached(UniformValueCache& cache, bool integer, GLint location, const float* values)
{
    SetCached<2>(cache, integer, location, values);
}

void SetUniform3Cached(UniformValueCache& cache, bool integer, GLint location, const float* values)
{
    SetCached<3>(cache, integer, location, values);
}

void SetUniform4Cached(UniformValueCache& cache, bool integer, GLint location, const float* values)
{
    SetCached<4>(cache, integer, location, values);
}

void SetVectorUniformByDim(UniformValueCache& cache, bool integer, GLint location, int dimension,
                           const float* values)
{
    SetVector(cache, integer, location, dimension, values);
}

namespace
{
// The list's values one by one, from the buffer; answers the cursor past them.
const uint8_t* ApplyEachValue(UniformValueCache& cache, const std::vector<ValueParameter>& list, const uint8_t* buffer,
                              bool matricesOnly)
{
    for (const ValueParameter& param : list)
    {
        if (IsVectorValue(param)) [[likely]]
        {
            // With matrices only, the vectors are known to be unchanged, but the cursor must still
            // pass them to reach the matrices between them.
            if (!matricesOnly)
                SetVector(cache, param.type != kShaderParamFloat, param.index, param.columns, buffer);
            buffer += kSlotBytes;
            continue;
        }
        BufferValue value;
        // Read before the location is tested, so that a matrix the program lacks still moves the
        // cursor.
        buffer = ReadMatrix(buffer, value);
        if (param.index >= 0)
            SendMatrix(param, value.floats);
    }
    return buffer;
}
} // namespace

const uint8_t* ApplyValueParametersGLES(UniformValueCache& cache, const GpuProgramParamList& params,
                                        const BuiltinParamValues& builtins, const uint8_t* buffer)
{
    const std::vector<ValueParameter>& list = params.GetValueParams();
    if (buffer != nullptr)
    {
        // Values that all stayed the same since this list was last applied: only the
        // matrices, which are not cached, go again.
        if (cache.appliedValid && cache.appliedList == &params && cache.appliedParams == list.size() &&
            (cache.appliedBytes == 0 || std::memcmp(cache.appliedValues.data(), buffer, cache.appliedBytes) == 0))
        {
            if (cache.appliedHasMatrices)
                ApplyEachValue(cache, list, buffer, true);
            return buffer + cache.appliedBytes;
        }
        const uint8_t* end = ApplyEachValue(cache, list, buffer, false);
        // Recorded after the values are applied, because each changed slot clears appliedValid on
        // the way.
        cache.appliedList = &params;
        cache.appliedParams = list.size();
        cache.appliedBytes = (size_t)(end - buffer);
        // With vectors alone the size is 16 bytes for each value. Two vectors and a matrix take 32
        // + 68 = 100 bytes instead of 48, which shows that a matrix is present.
        cache.appliedHasMatrices = (size_t)(end - buffer) != list.size() * kSlotBytes;
        // Kept as a copy, since the caller's buffer may hold other values by the next draw.
        cache.appliedValues.assign(buffer, end);
        cache.appliedValid = true;
        return end;
    }
    for (const ValueParameter& param : list)
    {
        if (IsVectorValue(param))
        {
            // Without a buffer only properties that name a built-in value can be set; the others
            // keep what the program already has.
            if (const float* values = BuiltinVector(builtins, param.nameID))
                SetVector(cache, param.type != kShaderParamFloat, param.index, param.columns, values);
            continue;
        }
        const float* matrix = BuiltinMatrix(builtins, param.nameID);
        if (matrix != nullptr && param.index >= 0)
            SendMatrix(param, matrix);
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
        // The block's position in the list is its binding point. Find is called even without a
        // parameter buffer, so the block still gets bound, with the contents its copy already has.
        int index = buffers != nullptr ? buffers->Find(constantBuffer.nameID, (int)binding, constantBuffer.size) : -1;
        for (const ValueParameter& param : constantBuffer.valueParams)
        {
            if (buffer == nullptr)
                break;
            // The value is read even when no uniform buffer was found, because whatever follows in
            // the parameter buffer depends on the cursor.
            buffer = IsVectorValue(param) ? ReadVector(buffer, value) : ReadMatrix(buffer, value);
            if (index >= 0)
                WriteBlockMember(*buffers, index, param, value.floats);
        }
    }
    return buffer;
}

void SetMatrixUniformGLES(GLint location, const float* matrix)
{
    // Sent without any comparison, and the cached matrices do not learn of it.
    gGL.glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
}

void SetBuiltinMatrixCached(UniformValueCache& cache, int slot, GLint location, int rows, const float* matrix)
{
    // Leaves before the slot is touched, so a matrix that was never sent is not marked as known.
    if (location < 0)
        return;
    // A slot outside the range is allowed and means that the matrix is sent on every call.
    const bool cached = slot >= 0 && slot < UniformValueCache::kMatrixSlots;
    if (cached)
    {
        const uint32_t bit = 1u << slot;
        // The known bit is needed because the stored matrix means nothing before the first send.
        // All 16 floats are compared even for a 3x3 uniform, so a change in the translation alone
        // sends it again.
        if ((cache.matrixKnown & bit) && std::memcmp(cache.matrices[slot], matrix, 16 * sizeof(float)) == 0)
            return;
        std::memcpy(cache.matrices[slot], matrix, 16 * sizeof(float));
        cache.matrixKnown |= bit;
    }
    if (rows == 3)
    {
        const float upperLeft[9] = {matrix[0], matrix[1], matrix[2], matrix[4], matrix[5],
                                    matrix[6], matrix[8], matrix[9], matrix[10]};
        gGL.glUniformMatrix3fv(location, 1, GL_FALSE, upperLeft);
    }
    else
    {
        gGL.glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
    }
}

void SetTextureUniformGLES(const TextureParameter& param, TextureID texture)
{
    // Textures go straight to the device and use no slot of the value cache.
    GetRealGfxDevice().SetTexture(kShaderFragment, param.index, param.samplerIndex, texture, param.dimension,
                                  std::numeric_limits<float>::infinity());
}
