#pragma once
// Setting a GLSL program's uniforms: a per-program cache of the value each location holds,
// so that a value set again costs no GL call, and the walk over a parameter list that takes
// its values from a parameter buffer (or, for the generated fixed-function programs, from
// the device's built-in values). Shared by the shaders' GLSL programs and the generated
// programs.

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GpuProgramParamList.h"

class BuiltinParamValues;
class UniformBufferSetGLES;

// Four floats per uniform location, 16-byte aligned. Every slot starts with all bits set,
// a value no write compares equal to, so the first write of any value reaches GL.
struct UniformValueCache
{
    float* slots = nullptr;
    int count = 0;

    // The list's own values as they were last applied from a parameter buffer, so that a
    // draw whose values all stayed the same costs one compare of the bytes: the list (a
    // variant is applied with the one list its shader keeps for it), its parameter count,
    // the bytes its values take and whether it has matrices, which are sent every time.
    // Any other write to the slots makes the copy stale.
    const GpuProgramParamList* appliedList = nullptr;
    size_t appliedParams = 0;
    size_t appliedBytes = 0;
    bool appliedHasMatrices = false;
    bool appliedValid = false;
    std::vector<uint8_t> appliedValues;

    // The device's per-draw matrices as last sent to the program, by built-in index (a bit
    // of matrixKnown each), so that an unchanged matrix costs no GL call.
    static const int kMatrixSlots = 16;
    float matrices[kMatrixSlots][16];
    uint32_t matrixKnown = 0;

    UniformValueCache() = default;
    ~UniformValueCache() { Free(); }
    UniformValueCache(const UniformValueCache&) = delete;
    UniformValueCache& operator=(const UniformValueCache&) = delete;

    // Room for one more than the largest location among the list's single vectors, its
    // "ormel_Scale" binding and the two extra locations (-1: none). Replaces earlier slots.
    void Create(const GpuProgramParamList& params, int extraLocation0, int extraLocation1);
    void Free();
};

// Set one element of a float or (with integer set) an int uniform of 1 to 4 components when
// it differs from the cached value: floats and vec2 compare as raw 32- and 64-bit words,
// vec3 and vec4 as 12 and 16 bytes. Integer uniforms take the values truncated toward zero
// through glUniform*iv. A location outside the cache reaches GL uncached; -1 does nothing.
void SetUniform1Cached(UniformValueCache& cache, bool integer, GLint location, const float* values);
void SetUniform2Cached(UniformValueCache& cache, bool integer, GLint location, const float* values);
void SetUniform3Cached(UniformValueCache& cache, bool integer, GLint location, const float* values);
void SetUniform4Cached(UniformValueCache& cache, bool integer, GLint location, const float* values);

// Sets every value parameter of the list (its own, not its constant buffers') in order. With
// a buffer, each takes its values from the cursor as the parameter list writes them (a
// vector 16 bytes; a matrix its float count and room for 16 floats); without one, from the
// built-in vector or matrix its property names. 3x3 matrices go as the upper-left 3x3 of
// the 4x4 through glUniformMatrix3fv, others through glUniformMatrix4fv; neither is cached.
// Answers the cursor past the values read (the buffer unchanged when there is none).
const uint8_t* ApplyValueParametersGLES(UniformValueCache& cache, const GpuProgramParamList& params,
                                        const BuiltinParamValues& builtins, const uint8_t* buffer);

// The values of the list's constant buffers, which follow its own in the buffer, written
// into the uniform buffers of the same (property, size), each bound to the binding point
// of its block (its position in the list). Without a set the values are passed over.
// Answers the cursor past them.
const uint8_t* ApplyConstantBufferValuesGLES(UniformBufferSetGLES* buffers, const GpuProgramParamList& params,
                                             const uint8_t* buffer);

// The setters of queued material properties: a vector of 1 to 4 components through the
// cached setters (other counts do nothing), one 4x4 matrix untransposed, a texture bound
// through the device to the parameter's unit for the fragment stage without mip bias.
void SetVectorUniformByDim(UniformValueCache& cache, bool integer, GLint location, int dimension,
                           const float* values);
void SetMatrixUniformGLES(GLint location, const float* matrix);
// A per-draw matrix of built-in index slot: a 4x4 through glUniformMatrix4fv, with rows 3
// its upper-left 3x3 through glUniformMatrix3fv; nothing when the program has it already.
void SetBuiltinMatrixCached(UniformValueCache& cache, int slot, GLint location, int rows, const float* matrix);
void SetTextureUniformGLES(const TextureParameter& param, TextureID texture);
