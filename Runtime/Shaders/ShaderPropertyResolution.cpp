#include "Runtime/Shaders/ShaderPropertyResolution.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertyAccess.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace
{
using Glintmark::PropertySheet;

const float kZeros[16] = {};
const uint64_t kZeroBuffer = 0;

const BuiltinParamValues* Builtins()
{
    GfxDevice* device = PeekGfxDevice();
    return device != nullptr ? &device->GetBuiltinParamValues() : nullptr;
}

// The built-in index of an identifier of the group, or -1.
int BuiltinIndex(int id, uint32_t group, int count)
{
    if (GetBuiltinIDGroup(id) != group)
        return -1;
    int index = GetBuiltinIDIndex(id);
    return index < count ? index : -1;
}

// Looks a value up in the sheet, then in the global sheet; the source says where it was.
template <class Value, class FindIn>
const Value* FindInSheets(const PropertySheet* sheet, FindIn find, ShaderPropertySource& source)
{
    if (sheet != nullptr)
        if (const Value* value = find(*sheet))
        {
            source = kPropertyFromSheet;
            return value;
        }
    if (const Value* value = find(Glintmark::GetGlobalProperties()))
    {
        source = kPropertyFromGlobalSheet;
        return value;
    }
    return nullptr;
}

// A record with this dimension (any dimension when kTexDimAny is asked) counts.
bool DimensionFits(const TexturePropertyRecord& record, TextureDimension dimension)
{
    return dimension == kTexDimAny || record.dimension == dimension;
}

const TexturePropertyRecord& DefaultTexture(TextureDimension dimension)
{
    struct Defaults
    {
        TexturePropertyRecord records[kTexDimAny + 1];
        Defaults()
        {
            for (int d = 0; d <= kTexDimAny; ++d)
                records[d].dimension = (TextureDimension)d;
        }
    };
    static const Defaults defaults;
    return defaults.records[std::clamp((int)dimension, 0, (int)kTexDimAny)];
}

class ShaderSystemPropertyAccess : public IShaderPropertyAccess
{
public:
    int GetPropertyID(const char* name) override { return FastPropertyName(name).index; }

    const float* ResolveFloatProperty(const PropertySheet* sheet, int id, ShaderPropertySource& source) override
    {
        if (const Vector4f* builtin = BuiltinVector(id, source))
            return &builtin->x;
        if (const float* value = Resolved(id, source))
            return value;
        if (const float* value =
                FindInSheets<float>(sheet, [id](const PropertySheet& s) { return s.FindFloat(id); }, source))
            return value;
        source = kPropertyNotFound;
        return kZeros;
    }

    const Vector4f* ResolveVectorProperty(const PropertySheet* sheet, int id, ShaderPropertySource& source) override
    {
        static const Vector4f kZeroVector(0.0f, 0.0f, 0.0f, 0.0f);
        if (const Vector4f* builtin = BuiltinVector(id, source))
            return builtin;
        if (Resolved(id, source) != nullptr)
            return &kZeroVector;
        if (const Vector4f* value =
                FindInSheets<Vector4f>(sheet, [id](const PropertySheet& s) { return s.FindVector(id); }, source))
            return value;
        source = kPropertyNotFound;
        return &kZeroVector;
    }

    const float* ResolveArrayProperty(const PropertySheet* sheet, int id, int room, int& count,
                                      ShaderPropertySource& source) override
    {
        count = 0;
        room = std::max(room, 0);
        if (const Vector4f* builtin = BuiltinVector(id, source))
        {
            count = std::min(room, 4);
            return &builtin->x;
        }
        const BuiltinParamValues* builtins = Builtins();
        int matrix = BuiltinIndex(id, kBuiltinMatrixIDBase, kShaderMatCount);
        if (builtins != nullptr && matrix >= 0)
        {
            source = kPropertyFromBuiltins;
            count = std::min(room, 16);
            return builtins->GetMatrixParam(matrix).m_Data;
        }
        if (Resolved(id, source) != nullptr)
            return kZeros;
        int held = 0;
        const float* value = FindInSheets<float>(
            sheet, [id, &held](const PropertySheet& s) { return s.FindArray(id, held); }, source);
        if (value != nullptr)
        {
            count = std::min(held, room);
            return value;
        }
        source = kPropertyNotFound;
        return kZeros;
    }

    const uint64_t* ResolveBufferProperty(const PropertySheet* sheet, int id, ShaderPropertySource& source) override
    {
        if (Resolved(id, source) != nullptr || BuiltinVector(id, source) != nullptr)
            return &kZeroBuffer;
        if (const uint64_t* value =
                FindInSheets<uint64_t>(sheet, [id](const PropertySheet& s) { return s.FindBuffer(id); }, source))
            return value;
        source = kPropertyNotFound;
        return &kZeroBuffer;
    }

    const TexturePropertyRecord* ResolveProgramTexture(const PropertySheet* sheet, int id, TextureDimension dimension,
                                                       ShaderPropertySource& source) override
    {
        const BuiltinParamValues* builtins = Builtins();
        int builtin = BuiltinIndex(id, kBuiltinTextureIDBase, kShaderTexCount);
        if (builtins != nullptr && builtin >= 0 && DimensionFits(builtins->GetTextureParam(builtin), dimension))
        {
            source = kPropertyFromBuiltins;
            return &builtins->GetTextureParam(builtin);
        }
        if (id == -1)
        {
            source = kPropertyNoName;
            return &DefaultTexture(dimension);
        }
        auto fitting = [id, dimension](const PropertySheet& s) {
            const TexturePropertyRecord* record = s.FindTexture(id);
            return record != nullptr && DimensionFits(*record, dimension) ? record : nullptr;
        };
        if (const TexturePropertyRecord* record = FindInSheets<TexturePropertyRecord>(sheet, fitting, source))
            return record;
        source = kPropertyNotFound;
        return &DefaultTexture(dimension);
    }

    ShaderPropertySource GetTextureMatrixPropertyKind(const TexturePropertyRecord& record,
                                                      const PropertySheet* sheet) override
    {
        if (record.matrixPropertyID == -1)
            return kPropertyNoName;
        ShaderPropertySource source;
        int count;
        ResolveArrayProperty(sheet, record.matrixPropertyID, 16, count, source);
        return source;
    }

    void WriteProgramTextureRecord(const TexturePropertyRecord& record, int id, const PropertySheet* sheet,
                                   TextureStageRecord& destination) override
    {
        destination = TextureStageRecord();
        destination.textureID = record.textureID;
        destination.propertyID = id;
        bool identity = record.identityMatrix != 0;
        const float* matrix = record.matrix.m_Data;
        if (record.matrixPropertyID != -1)
        {
            ShaderPropertySource source;
            int count;
            const float* values = ResolveArrayProperty(sheet, record.matrixPropertyID, 16, count, source);
            // A matrix property holds 16 floats; anything shorter leaves the record's own.
            if (count == 16)
            {
                matrix = values;
                identity = false;
            }
        }
        std::memcpy(destination.matrix.m_Data, matrix, sizeof(destination.matrix.m_Data));
        destination.flags = (uint16_t)(((uint32_t)record.dimension & kTextureStageDimensionMask) |
                                       (identity ? (uint32_t)kTextureStageIdentityMatrix : 0u));
    }

private:
    // The device's built-in vector of a vector identifier.
    static const Vector4f* BuiltinVector(int id, ShaderPropertySource& source)
    {
        const BuiltinParamValues* builtins = Builtins();
        int index = BuiltinIndex(id, kBuiltinVectorIDBase, kShaderVecCount);
        if (builtins == nullptr || index < 0)
            return nullptr;
        source = kPropertyFromBuiltins;
        return &builtins->GetVectorParam(index);
    }

    // The answers that need no look-up: no name, or a built-in identifier of another kind
    // (never a material property).
    static const float* Resolved(int id, ShaderPropertySource& source)
    {
        if (id == -1)
        {
            source = kPropertyNoName;
            return kZeros;
        }
        if (GetBuiltinIDGroup(id) != 0)
        {
            source = kPropertyNotFound;
            return kZeros;
        }
        return nullptr;
    }
};

ShaderSystemPropertyAccess s_Access;
const bool s_AccessInstalled = (InstallShaderPropertyAccess(), true);
} // namespace

void InstallShaderPropertyAccess()
{
    SetShaderPropertyAccess(&s_Access);
}
