/*
 * Passes property and program variant requests from the device layer to one installed
 * implementation, and gives fixed answers while there is none. The resolve functions then set the
 * source and return the address of a shared constant, so their callers need no null check. The
 * variant getters return null instead.
 */
#include "Runtime/GfxDevice/ShaderPropertyAccess.h"

#include <cstring>

namespace
{
// Not owned: installing another implementation or null only replaces the pointer, and the
// installer has to keep the object alive meanwhile.
IShaderPropertyAccess* s_Access = nullptr;

// What an uninstalled property system answers: zeros, and default texture records.
const float kZeros[16] = {};
const uint64_t kZeroBuffer = 0;

// Keeps a parameter without a name, where the caller's constant stands, apart from one that was
// looked up in vain. The first is not a patched source for IsPatchedSource, the second is.
ShaderPropertySource Missing(int id)
{
    return id == -1 ? kPropertyNoName : kPropertyNotFound;
}
} // namespace

void SetShaderPropertyAccess(IShaderPropertyAccess* access)
{
    s_Access = access;
}

IShaderPropertyAccess* GetShaderPropertyAccess()
{
    return s_Access;
}

int GetShaderPropertyID(const char* name)
{
    return s_Access != nullptr ? s_Access->GetPropertyID(name) : -1;
}

const float* ResolveFloatProperty(const Glintmark::PropertySheet* sheet, int id, ShaderPropertySource& source)
{
    if (s_Access != nullptr)
        return s_Access->ResolveFloatProperty(sheet, id, source);
    source = Missing(id);
    // Callers may read up to 16 floats here, enough for a matrix.
    return kZeros;
}

const Vector4f* ResolveVectorProperty(const Glintmark::PropertySheet* sheet, int id, ShaderPropertySource& source)
{
    if (s_Access != nullptr)
        return s_Access->ResolveVectorProperty(sheet, id, source);
    source = Missing(id);
    // Built on the first call and shared from then on; the answer points to it, so it must not be
    // a local value.
    static const Vector4f kZeroVector(0.0f, 0.0f, 0.0f, 0.0f);
    return &kZeroVector;
}

const float* ResolveArrayProperty(const Glintmark::PropertySheet* sheet, int id, int room, int& count,
                                  ShaderPropertySource& source)
{
    if (s_Access != nullptr)
        return s_Access->ResolveArrayProperty(sheet, id, room, count, source);
    source = Missing(id);
    // No floats are held, though the pointer returned is still valid.
    count = 0;
    return kZeros;
}

const uint64_t* ResolveBufferProperty(const Glintmark::PropertySheet* sheet, int id, ShaderPropertySource& source)
{
    if (s_Access != nullptr)
        return s_Access->ResolveBufferProperty(sheet, id, source);
    source = Missing(id);
    return &kZeroBuffer;
}

const TexturePropertyRecord* ResolveProgramTexture(const Glintmark::PropertySheet* sheet, int id,
                                                   TextureDimension dimension, ShaderPropertySource& source)
{
    if (s_Access != nullptr)
        return s_Access->ResolveProgramTexture(sheet, id, dimension, source);
    source = Missing(id);
    static const TexturePropertyRecord kDefaultRecord;
    return &kDefaultRecord;
}

ShaderPropertySource GetTextureMatrixPropertyKind(const TexturePropertyRecord& record,
                                                  const Glintmark::PropertySheet* sheet)
{
    // With nothing installed the record counts as keeping its own matrix.
    return s_Access != nullptr ? s_Access->GetTextureMatrixPropertyKind(record, sheet) : kPropertyNoName;
}

void WriteProgramTextureRecord(const TexturePropertyRecord& record, int id, const Glintmark::PropertySheet* sheet,
                               TextureStageRecord& destination)
{
    if (s_Access != nullptr)
    {
        s_Access->WriteProgramTextureRecord(record, id, sheet, destination);
        return;
    }
    // Reset as a whole first, so no field of an earlier record survives; the identifier is still
    // set to tell which property the record is for.
    destination = TextureStageRecord();
    destination.propertyID = id;
}

void DestroyShaderSubProgram(Glintmark::SubProgram* subProgram)
{
    // With nothing installed the variant is left alone, as only the implementation knows how to
    // destroy it.
    if (s_Access != nullptr && subProgram != nullptr)
        s_Access->DestroySubProgram(subProgram);
}

GpuProgram* GetSubProgramGpuProgram(Glintmark::SubProgram* subProgram)
{
    return s_Access != nullptr && subProgram != nullptr ? s_Access->GetSubProgramGpuProgram(subProgram) : nullptr;
}

GpuProgramParamList* GetSubProgramParams(Glintmark::SubProgram* subProgram, FogMode fogMode)
{
    return s_Access != nullptr && subProgram != nullptr ? s_Access->GetSubProgramParams(subProgram, fogMode)
                                                        : nullptr;
}

const VertexChannelMap* GetSubProgramChannels(Glintmark::SubProgram* subProgram)
{
    return s_Access != nullptr && subProgram != nullptr ? s_Access->GetSubProgramChannels(subProgram) : nullptr;
}
