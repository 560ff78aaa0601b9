#pragma once
// What the device layer reads of the shader property system, which stands above it:
// property identifiers by name, and property values for program parameters and for the
// recording setters, looked up among the device's built-in values, in a property sheet and
// in the global sheet; and the destruction of the shader system's program variants, which
// a device performs when it is safe to. The shader system implements the interface and
// installs it; until it is installed names have no identifier, every property reads as not
// found and there are no program variants to destroy.

#include <cstdint>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Where a resolved value came from.
enum ShaderPropertySource : int32_t
{
    kPropertyFromSheet = 0,
    kPropertyFromGlobalSheet = 1,
    kPropertyFromBuiltins = 2,
    // Property identifier -1: the caller's constant stands.
    kPropertyNoName = 3,
    // Found nowhere: a default value is answered.
    kPropertyNotFound = 4
};

// Values read from the global sheet, the built-in values or nowhere are the ones a recorded
// parameter buffer must refresh when it is replayed.
inline bool IsPatchedSource(ShaderPropertySource source)
{
    return source == kPropertyFromGlobalSheet || source == kPropertyFromBuiltins || source == kPropertyNotFound;
}

struct VertexChannelMap;

class IShaderPropertyAccess
{
public:
    virtual ~IShaderPropertyAccess() = default;

    // The property identifier of a name: built-in vectors, matrices and textures get their
    // group's base plus their index; other names a running index. -1 for null.
    virtual int GetPropertyID(const char* name) = 0;
    // Built-in identifiers from the device's values, else the sheet, else the global sheet;
    // a default (zeros) when found nowhere. The answer is never null.
    virtual const float* ResolveFloatProperty(const Glintmark::PropertySheet* sheet, int id,
                                              ShaderPropertySource& source) = 0;
    virtual const Vector4f* ResolveVectorProperty(const Glintmark::PropertySheet* sheet, int id,
                                                  ShaderPropertySource& source) = 0;
    // Matrices and float arrays: how many floats the property holds, at most room.
    virtual const float* ResolveArrayProperty(const Glintmark::PropertySheet* sheet, int id, int room, int& count,
                                              ShaderPropertySource& source) = 0;
    virtual const uint64_t* ResolveBufferProperty(const Glintmark::PropertySheet* sheet, int id,
                                                  ShaderPropertySource& source) = 0;
    // A record counts only when a texture is bound in it and its dimension is the one asked
    // or kTexDimAny is asked; when none counts, the default record of that dimension.
    virtual const TexturePropertyRecord* ResolveProgramTexture(const Glintmark::PropertySheet* sheet, int id,
                                                               TextureDimension dimension,
                                                               ShaderPropertySource& source) = 0;
    // Where the texture matrix of a resolved record comes from; kPropertyNoName when the
    // record keeps its matrix itself.
    virtual ShaderPropertySource GetTextureMatrixPropertyKind(const TexturePropertyRecord& record,
                                                              const Glintmark::PropertySheet* sheet) = 0;
    // The 88-byte texture record of a program texture parameter, cleared first; a record
    // without a texture gives the default texture of its declared dimension. The record is
    // only read (replays run on the device's worker thread).
    virtual void WriteProgramTextureRecord(const TexturePropertyRecord& record, int id,
                                           const Glintmark::PropertySheet* sheet, TextureStageRecord& destination) = 0;
    // Destroys a program variant with its GPU program and parameter lists.
    virtual void DestroySubProgram(Glintmark::SubProgram* subProgram) = 0;
    // What a device that binds a variant's program itself (the threaded client) reads of
    // it: the GPU program, the parameter list of a fog mode and the channel map of its
    // inputs; null for none.
    virtual GpuProgram* GetSubProgramGpuProgram(Glintmark::SubProgram* subProgram) = 0;
    virtual GpuProgramParamList* GetSubProgramParams(Glintmark::SubProgram* subProgram, FogMode fogMode) = 0;
    virtual const VertexChannelMap* GetSubProgramChannels(Glintmark::SubProgram* subProgram) = 0;
};

// Null uninstalls.
void SetShaderPropertyAccess(IShaderPropertyAccess* access);
IShaderPropertyAccess* GetShaderPropertyAccess();

// The interface's operations, with the answers of an uninstalled one.
int GetShaderPropertyID(const char* name);
const float* ResolveFloatProperty(const Glintmark::PropertySheet* sheet, int id, ShaderPropertySource& source);
const Vector4f* ResolveVectorProperty(const Glintmark::PropertySheet* sheet, int id, ShaderPropertySource& source);
const float* ResolveArrayProperty(const Glintmark::PropertySheet* sheet, int id, int room, int& count,
                                  ShaderPropertySource& source);
const uint64_t* ResolveBufferProperty(const Glintmark::PropertySheet* sheet, int id, ShaderPropertySource& source);
const TexturePropertyRecord* ResolveProgramTexture(const Glintmark::PropertySheet* sheet, int id,
                                                   TextureDimension dimension, ShaderPropertySource& source);
ShaderPropertySource GetTextureMatrixPropertyKind(const TexturePropertyRecord& record,
                                                  const Glintmark::PropertySheet* sheet);
void WriteProgramTextureRecord(const TexturePropertyRecord& record, int id, const Glintmark::PropertySheet* sheet,
                               TextureStageRecord& destination);
// Null does nothing.
void DestroyShaderSubProgram(Glintmark::SubProgram* subProgram);
// Null for a null variant, or while nothing is installed.
GpuProgram* GetSubProgramGpuProgram(Glintmark::SubProgram* subProgram);
GpuProgramParamList* GetSubProgramParams(Glintmark::SubProgram* subProgram, FogMode fogMode);
const VertexChannelMap* GetSubProgramChannels(Glintmark::SubProgram* subProgram);

