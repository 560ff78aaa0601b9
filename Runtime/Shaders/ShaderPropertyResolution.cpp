/*
 * Finds the value behind a property identifier in the device's built-in values, the given sheet or
 * the global sheet, and falls back to a shared default. The value resolvers return pointers into
 * that storage instead of copies, and report the source through an output argument. The second
 * half wraps them in an object that takes plain integer identifiers, which the device layer calls;
 * static initialisation installs it.
 */
#include "Runtime/Shaders/ShaderPropertyResolution.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Program.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"

namespace Glintmark
{
namespace
{
// The defaults have static storage because the resolvers return their addresses.
const float kResolvedZeroFloat = 0.0f;
const Vector4f kResolvedZeroVector(0.0f, 0.0f, 0.0f, 0.0f);
const uint64_t kResolvedZeroBuffer = 0;
// An identity reads the same by rows or by columns. A caller that wants 4 floats gets its first
// four: 1, 0, 0, 0.
const float kIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Looks a value up in the sheet, then in the global sheet.
template <class Value, class Find>
const Value* FindInSheets(const PropertySheet* sheet, Find find, ShaderPropertySource& code)
{
    // The source is written only on a hit, so after a null result the caller has to set it. The
    // find function may also return null for a value that is present but unsuitable, and the
    // search then goes on to the global sheet.
    if (sheet != nullptr)
        if (const Value* value = find(*sheet))
        {
            code = kPropertyFromSheet;
            return value;
        }
    if (const PropertySheet* global = PeekGlobalProperties())
        if (const Value* value = find(*global))
        {
            code = kPropertyFromGlobalSheet;
            return value;
        }
    return nullptr;
}

// The device's built-in texture environment of a built-in texture identifier; null for
// other identifiers and without a device.
TexturePropertyRecord* BuiltinTexEnvOf(int32_t id)
{
    return GetBuiltinIDGroup(id) == kBuiltinTextureIDBase ? GetBuiltinTexEnv(GetBuiltinIDIndex(id)) : nullptr;
}

// Takes null, so a failed look-up can be passed straight in. Texture 0 counts as nothing bound,
// even when any dimension is wanted.
bool Fits(const TexturePropertyRecord* env, int wantedDimension)
{
    return env != nullptr && env->texture != 0 && (wantedDimension == kTexDimAny || env->boundDimension == wantedDimension);
}
} // namespace

const BuiltinParamValues& GetBuiltinValuesWithoutDevice()
{
    // Built on the first call and shared from then on; the language runs the initialiser once even
    // when several threads arrive together.
    static const BuiltinParamValues s_Zeros = [] {
        BuiltinParamValues zeros;
        for (int i = 0; i < kShaderVecCount; ++i)
            zeros.SetVectorParam(i, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        return zeros;
    }();
    return s_Zeros;
}

const float* ResolveFloatPropertyInGlobalSheet(int32_t id, ShaderPropertySource& code)
{
    // Tested before any look-up, so that a missing name is told apart from a name that no sheet
    // holds.
    if (id == -1)
    {
        code = kPropertyNoName;
        return &kResolvedZeroFloat;
    }
    // The null sheet sends the search straight to the global one.
    if (const float* value = FindInSheets<float>(nullptr, [id](const PropertySheet& s) { return s.FindFloat(id); }, code))
        return value;
    code = kPropertyNotFound;
    return &kResolvedZeroFloat;
}

const Vector4f* ResolveVectorPropertyInGlobalSheet(int32_t id, ShaderPropertySource& code)
{
    if (id == -1)
    {
        code = kPropertyNoName;
        return &kResolvedZeroVector;
    }
    if (const Vector4f* value =
            FindInSheets<Vector4f>(nullptr, [id](const PropertySheet& s) { return s.FindVector(id); }, code))
        return value;
    code = kPropertyNotFound;
    return &kResolvedZeroVector;
}

const float* ResolveArrayProperty(const PropertySheet* sheet, FastPropertyName name, int wanted, int& count,
                                  ShaderPropertySource& code)
{
    // A negative request becomes 0, which keeps the count from going negative on every path below.
    wanted = std::max(wanted, 0);
    const int32_t id = name.index;
    if (id == -1)
    {
        code = kPropertyNoName;
        // The identity has 16 floats, so a request for 40 reports 16 and a request for 4 reports
        // 4.
        count = std::min(wanted, 16);
        return kIdentityMatrix;
    }
    const uint32_t group = GetBuiltinIDGroup(id);
    // A built-in identifier is not looked up in the sheets here: when neither branch below
    // answers, it ends with the identity. ResolveFloatProperty differs, as it does search the
    // sheets for a built-in matrix or texture.
    if (group != 0)
    {
        const BuiltinParamValues* builtins = GetCurrentBuiltinValues();
        const int index = GetBuiltinIDIndex(id);
        // Only a matrix identifier indexes the matrices: the vector table is longer.
        if (builtins != nullptr && group == kBuiltinMatrixIDBase && index < kShaderMatCount)
        {
            code = kPropertyFromBuiltins;
            count = std::min(wanted, 16);
            return builtins->GetMatrixParam(index).m_Data;
        }
        // Without a device a vector identifier still succeeds here, with zeros reported as
        // built-in. A matrix identifier finds nothing here and gets the identity as not found.
        if (const Vector4f* vector = FindBuiltinVectorValue(id))
        {
            code = kPropertyFromBuiltins;
            // Only the vector's four floats may be read through the returned pointer, so a request
            // for 16 reports 4.
            count = std::min(wanted, 4);
            return &vector->x;
        }
    }
    else
    {
        auto holding = [id, wanted, &count](const PropertySheet& s) -> const float* {
            const PropertySheet::ArrayRange* range = s.FindArray(id);
            // Up to 16 floats are all or nothing: an array of 12 is refused when 16 are wanted,
            // and the global sheet is tried next. Larger requests take what there is: 40 held and
            // 64 wanted gives 40, 100 held and 64 wanted gives 64.
            if (range == nullptr || (wanted <= 16 && (int64_t)range->count < wanted))
                return nullptr;
            count = (int)std::min<int64_t>(range->count, wanted);
            return s.GetArrayValues(*range);
        };
        if (const float* values = FindInSheets<float>(sheet, holding, code))
            return values;
    }
    code = kPropertyNotFound;
    count = std::min(wanted, 16);
    return kIdentityMatrix;
}

const uint64_t* ResolveBufferProperty(const PropertySheet* sheet, FastPropertyName name, ShaderPropertySource& code)
{
    const int32_t id = name.index;
    if (id == -1)
    {
        code = kPropertyNoName;
        return &kResolvedZeroBuffer;
    }
    // A stored handle of 0 counts as absent, so it does not hide the global sheet's: 0 in the
    // sheet and 7 in the global one gives 7.
    auto nonZero = [id](const PropertySheet& s) -> const uint64_t* {
        const uint64_t* value = s.FindBuffer(id);
        return value != nullptr && *value != 0 ? value : nullptr;
    };
    if (const uint64_t* value = FindInSheets<uint64_t>(sheet, nonZero, code))
        return value;
    code = kPropertyNotFound;
    return &kResolvedZeroBuffer;
}

TexturePropertyRecord* ResolveTextureProperty(const PropertySheet* sheet, FastPropertyName name, int wantedDimension,
                                              ShaderPropertySource& code)
{
    const int32_t id = name.index;
    // A built-in texture that does not fit does not end the search; the same identifier is then
    // tried in the sheets.
    if (TexturePropertyRecord* builtin = BuiltinTexEnvOf(id); Fits(builtin, wantedDimension))
    {
        code = kPropertyFromBuiltins;
        return builtin;
    }
    if (id != -1)
    {
        TexEnv* own = sheet != nullptr ? sheet->FindTexEnv(id) : nullptr;
        if (Fits(own, wantedDimension))
        {
            code = kPropertyFromSheet;
            return own;
        }
        const PropertySheet* global = PeekGlobalProperties();
        // Needs an entry in the given sheet, since that entry names the default. It comes before
        // the global look-up of the property's own name, so a default texture that fits hides a
        // global texture set under that name.
        if (own != nullptr && own->defaultTextureName != -1)
        {
            const int32_t fallback = own->defaultTextureName;
            // The default's own identifier decides where it is looked up; a default that does not
            // fit falls through to the global sheet below.
            if (GetBuiltinIDGroup(fallback) == 0)
            {
                if (TexEnv* env = global != nullptr ? global->FindTexEnv(fallback) : nullptr; Fits(env, wantedDimension))
                {
                    code = kPropertyFromGlobalSheet;
                    return env;
                }
            }
            else if (TexturePropertyRecord* env = BuiltinTexEnvOf(fallback); Fits(env, wantedDimension))
            {
                code = kPropertyFromBuiltins;
                return env;
            }
        }
        if (TexEnv* env = global != nullptr ? global->FindTexEnv(id) : nullptr; Fits(env, wantedDimension))
        {
            code = kPropertyFromGlobalSheet;
            return env;
        }
    }
    code = kPropertyNotFound;
    return &GetDefaultTexEnv(wantedDimension);
}

// Unlike ResolveTextureProperty, this does not ask whether the environment fits. An entry in the
// given sheet answers even with no texture bound, and hides the global sheet's entry.
void ResolveTextureInfo(const PropertySheet* sheet, FastPropertyName name, int& dimension, int& texGen)
{
    const TexturePropertyRecord* env = nullptr;
    if (GetBuiltinIDGroup(name.index) != 0)
        env = BuiltinTexEnvOf(name.index);
    else if (name.index != -1)
    {
        env = sheet != nullptr ? sheet->FindTexEnv(name.index) : nullptr;
        if (env == nullptr)
            if (const PropertySheet* global = PeekGlobalProperties())
                env = global->FindTexEnv(name.index);
    }
    dimension = env != nullptr ? (int)env->boundDimension : -1;
    texGen = env != nullptr ? (int)env->texGen : -1;
}
} // namespace Glintmark

namespace
{
// Wraps an identifier the device layer already holds, without going through the name's text again.
FastPropertyName NameOf(int id)
{
    FastPropertyName name;
    name.index = id;
    return name;
}

// Adapts the resolvers to the device layer's interface. It keeps no state of its own, so one
// static instance serves all callers.
class ShaderSystemPropertyAccess : public IShaderPropertyAccess
{
public:
    int GetPropertyID(const char* name) override { return FastPropertyName(name).index; }

    const float* ResolveFloatProperty(const Glintmark::PropertySheet* sheet, int id,
                                      ShaderPropertySource& source) override
    {
        return Glintmark::ResolveFloatProperty(sheet, NameOf(id), source);
    }

    const Vector4f* ResolveVectorProperty(const Glintmark::PropertySheet* sheet, int id,
                                          ShaderPropertySource& source) override
    {
        return Glintmark::ResolveVectorProperty(sheet, NameOf(id), source);
    }

    const float* ResolveArrayProperty(const Glintmark::PropertySheet* sheet, int id, int room, int& count,
                                      ShaderPropertySource& source) override
    {
        return Glintmark::ResolveArrayProperty(sheet, NameOf(id), room, count, source);
    }

    const uint64_t* ResolveBufferProperty(const Glintmark::PropertySheet* sheet, int id,
                                          ShaderPropertySource& source) override
    {
        return Glintmark::ResolveBufferProperty(sheet, NameOf(id), source);
    }

    const TexturePropertyRecord* ResolveProgramTexture(const Glintmark::PropertySheet* sheet, int id,
                                                       TextureDimension dimension,
                                                       ShaderPropertySource& source) override
    {
        return Glintmark::ResolveTextureProperty(sheet, NameOf(id), dimension, source);
    }

    ShaderPropertySource GetTextureMatrixPropertyKind(const TexturePropertyRecord& record,
                                                      const Glintmark::PropertySheet* sheet) override
    {
        if (record.matrixProperty == -1)
            return kPropertyNoName;
        // Both stay uninitialised here because ResolveArrayProperty writes them on every path.
        ShaderPropertySource source;
        int count;
        // Only the source matters; the values are dropped. Asking for 16 floats makes a shorter
        // array in a sheet count as not found.
        Glintmark::ResolveArrayProperty(sheet, NameOf(record.matrixProperty), 16, count, source);
        return source;
    }

    void WriteProgramTextureRecord(const TexturePropertyRecord& record, int id, const Glintmark::PropertySheet* sheet,
                                   TextureStageRecord& destination) override
    {
        // On a copy: what the stage fills in stays out of a record other threads may read.
        TexturePropertyRecord stage = record;
        PrepareTextureStage(stage, id, -1, sheet, destination);
    }

    // Ends the sub-program's life: the caller's pointer must not be used afterwards.
    void DestroySubProgram(Glintmark::SubProgram* subProgram) override { delete subProgram; }
    GpuProgram* GetSubProgramGpuProgram(Glintmark::SubProgram* subProgram) override
    {
        return subProgram->GetGpuProgram();
    }
    GpuProgramParamList* GetSubProgramParams(Glintmark::SubProgram* subProgram, FogMode fogMode) override
    {
        // The address of a reference, so the caller gets the parameters themselves, not a copy,
        // and can change them.
        return &subProgram->GetParams(fogMode);
    }
    const VertexChannelMap* GetSubProgramChannels(Glintmark::SubProgram* subProgram) override
    {
        return &subProgram->GetChannels();
    }
};

// Defined ahead of the constant below: statics of one source file are initialised in order, so the
// object exists before its address is handed out.
ShaderSystemPropertyAccess s_Access;
const bool s_AccessInstalled = (InstallShaderPropertyAccess(), true);
} // namespace

void InstallShaderPropertyAccess()
{
    // Passes the same static object each time, so repeating the call needs no clean-up.
    SetShaderPropertyAccess(&s_Access);
}
