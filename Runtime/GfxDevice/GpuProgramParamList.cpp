/*
 * Keeps the parameters a GPU program reads and writes their current values into a byte buffer.
 * Value parameters are added first; the first lookup or write then sorts them by property ID and
 * builds a table for binary search, and adding another value makes that work run again. Writing
 * resolves each parameter against a property sheet and lays out values, then textures, then
 * buffers. Given a patch list, it also notes where values from changing sources were written, so
 * that a replay can refresh those bytes in place.
 */
#include "Runtime/GfxDevice/GpuProgramParamList.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

namespace
{
// Stands in the constant-buffer field of a lookup entry for a parameter outside any constant
// buffer, so a real buffer position must stay below 65535.
const uint16_t kListItself = 0xFFFF;

// Packs the ID into bits 0 to 31, the buffer into 32 to 47 and the parameter's index into 48 to
// 63: ID 7, buffer 1, index 2 give 0x0002000100000007. The cast through uint32_t keeps a negative
// ID from spreading its sign into the upper fields.
uint64_t MakeLookupEntry(int32_t propertyID, uint16_t constantBuffer, uint16_t param)
{
    return (uint64_t)(uint32_t)propertyID | ((uint64_t)constantBuffer << 32) | ((uint64_t)param << 48);
}

int32_t LookupID(uint64_t entry)
{
    return (int32_t)(uint32_t)entry;
}

// Looks at the ID alone, as a signed number like the sort of the parameters, so entries with one
// ID count as equal and a stable sort keeps their order.
bool LookupLess(uint64_t a, uint64_t b)
{
    return LookupID(a) < LookupID(b);
}

bool ValueParamLess(const ValueParameter& a, const ValueParameter& b)
{
    return a.nameID < b.nameID;
}

// Material properties join the pass's set; built-in values never come from a sheet.
void AddToPropertySet(ProgramPropertySet* properties, int32_t id, int bytes)
{
    // -1 is let through explicitly, because as an unsigned number it would lie above the built-in
    // base.
    if (properties == nullptr || (id != -1 && (uint32_t)id >= kBuiltinVectorIDBase))
        return;
    // The insertion keeps the IDs sorted, which Contains relies on for its binary search. An ID
    // already present adds no bytes, so a property shared by several programs is counted once,
    // with the size it was first added with.
    auto found = std::lower_bound(properties->ids.begin(), properties->ids.end(), id);
    if (found != properties->ids.end() && *found == id)
        return;
    properties->ids.insert(found, id);
    properties->totalBytes += bytes;
}

// A patch holds the address of the value, not a copy, so the value has to outlive the patch list.
// A property that was not found is recorded with a null address.
void AddPatch(std::vector<ParamPatch>* list, int32_t id, ShaderPropertySource source, const void* value,
              uint32_t offset)
{
    if (list != nullptr && IsPatchedSource(source))
        list->push_back({id, source == kPropertyNotFound ? nullptr : value, offset});
}

// Copies through memcpy because the position need not be aligned for T: a 64-bit buffer value can
// follow data that ends on a 4-byte boundary.
template <class T>
void WriteBytes(uint8_t*& out, const T& value)
{
    std::memcpy(out, &value, sizeof(T));
    out += sizeof(T);
}
} // namespace

bool ProgramPropertySet::Contains(int32_t id) const
{
    return std::binary_search(ids.begin(), ids.end(), id);
}

void ParamPatchList::Clear()
{
    floats.clear();
    vectors.clear();
    arrays.clear();
    buffers.clear();
    textures.clear();
}

bool ParamPatchList::Empty() const
{
    return floats.empty() && vectors.empty() && arrays.empty() && buffers.empty() && textures.empty();
}

void GpuProgramParamList::AddValue(ValueParameter param, const char* name, int constantBuffer, int bytes,
                                   ProgramPropertySet* properties)
{
    // Checked before anything changes, so a refused parameter leaves the list, its size and the
    // property set as they were.
    if (constantBuffer >= (int)m_ConstantBuffers.size())
    {
        ErrorString(FormatString("Program parameter refused: constant buffer %d does not exist", constantBuffer).c_str());
        return;
    }
    param.nameID = GetShaderPropertyID(name);
    if (constantBuffer < 0)
        m_ValueParams.push_back(param);
    else
        m_ConstantBuffers[(size_t)constantBuffer].valueParams.push_back(param);
    m_ValuesSize += bytes;
    // The new parameter sits unsorted at the end of its list, so the lookup table has to be
    // rebuilt before it is used.
    m_State = kStateChanged;
    AddToPropertySet(properties, param.nameID, bytes);
}

void GpuProgramParamList::AddVectorParam(int index, ShaderParamType type, int dimension, const char* name,
                                         int constantBuffer, ProgramPropertySet* properties)
{
    int builtin;
    // The instance scale only records where it is bound. It takes no room in the value buffer and
    // joins neither the lookup table nor the property set.
    if (FindBuiltinInstanceScale(name, builtin))
    {
        BuiltinVectorBinding& binding = m_Bindings.instanceScale;
        binding.registerIndex = index;
        binding.dimension = (int16_t)dimension;
        binding.constantBuffer = constantBuffer >= 0 ? constantBuffer : -1;
        return;
    }
    ValueParameter param;
    param.index = index;
    param.type = type;
    param.columns = (uint8_t)dimension;
    AddValue(param, name, constantBuffer, kVectorValueBytes, properties);
}

void GpuProgramParamList::AddMatrixParam(int index, ShaderParamType type, const char* name, int rows, int columns,
                                         int constantBuffer, ProgramPropertySet* properties)
{
    int builtin;
    if (FindBuiltinInstanceMatrix(name, builtin))
    {
        // The index found for the name selects the binding. As with the instance scale, no value
        // is written for it by WriteParamValues.
        BuiltinMatrixBinding& binding = m_Bindings.matrices[builtin];
        binding.registerIndex = index;
        binding.rows = (int16_t)rows;
        binding.columns = (int16_t)columns;
        binding.constantBuffer = constantBuffer;
        return;
    }
    ValueParameter param;
    param.index = index;
    param.type = type;
    param.rows = (uint8_t)rows;
    param.columns = (uint8_t)columns;
    AddValue(param, name, constantBuffer, kMatrixValueBytes, properties);
}

void GpuProgramParamList::AddTextureParam(int unit, int samplerUnit, const char* name, TextureDimension dimension,
                                          ProgramPropertySet* properties)
{
    TextureParameter param;
    param.nameID = GetShaderPropertyID(name);
    param.index = unit;
    param.samplerIndex = samplerUnit;
    param.dimension = dimension;
    m_TextureParams.push_back(param);
    m_ValuesSize += kTextureValueBytes;
    m_State = kStateChanged;
    AddToPropertySet(properties, param.nameID, kTextureValueBytes);
}

void GpuProgramParamList::AddBufferParam(int index, const char* name, ProgramPropertySet* properties)
{
    BufferParameter param;
    param.nameID = GetShaderPropertyID(name);
    param.index = index;
    m_BufferParams.push_back(param);
    m_ValuesSize += kBufferValueBytes;
    AddToPropertySet(properties, param.nameID, kBufferValueBytes);
}

// The returned position is what the Add calls take as their constant buffer, so a buffer has to be
// added before its parameters.
int GpuProgramParamList::AddConstantBuffer(const char* name, int size)
{
    ConstantBufferParameters buffer;
    buffer.nameID = GetShaderPropertyID(name);
    buffer.size = size;
    m_ConstantBuffers.push_back(std::move(buffer));
    return (int)m_ConstantBuffers.size() - 1;
}

void GpuProgramParamList::ResizeConstantBuffers(int count)
{
    // A negative count empties the list, and shrinking drops the last buffers together with their
    // parameters.
    m_ConstantBuffers.resize(count > 0 ? (size_t)count : 0);
    // Lookup entries hold buffer positions, which may no longer exist after the resize.
    m_State = kStateChanged;
}

void GpuProgramParamList::SetConstantBuffer(int position, int32_t nameID, int size, int32_t bindIndex)
{
    // A position outside the list is ignored; ResizeConstantBuffers has to make the room first.
    if (position < 0 || position >= (int)m_ConstantBuffers.size())
        return;
    ConstantBufferParameters& buffer = m_ConstantBuffers[(size_t)position];
    buffer.nameID = nameID;
    buffer.size = size;
    buffer.bindIndex = bindIndex;
}

// Lists are sorted before their entries are made, because each entry stores the parameter's index
// after sorting. The sort also fixes the order in which WriteParamValues lays out the values, so
// both start by calling this.
void GpuProgramParamList::PrepareValues()
{
    if (m_State != kStateChanged)
        return;
    m_Lookup.clear();
    std::stable_sort(m_ValueParams.begin(), m_ValueParams.end(), ValueParamLess);
    for (size_t i = 0; i < m_ValueParams.size(); ++i)
        m_Lookup.push_back(MakeLookupEntry(m_ValueParams[i].nameID, kListItself, (uint16_t)i));
    for (size_t b = 0; b < m_ConstantBuffers.size(); ++b)
    {
        std::vector<ValueParameter>& params = m_ConstantBuffers[b].valueParams;
        std::stable_sort(params.begin(), params.end(), ValueParamLess);
        for (size_t i = 0; i < params.size(); ++i)
            m_Lookup.push_back(MakeLookupEntry(params[i].nameID, (uint16_t)b, (uint16_t)i));
    }
    // Stable, so that for an ID found in several places the entry outside constant buffers comes
    // first, then those of the buffers in their order; the lookup returns the first.
    std::stable_sort(m_Lookup.begin(), m_Lookup.end(), LookupLess);
    m_State = kStatePrepared;
}

// Sets constantBuffer only when it finds the parameter, to -1 for one outside constant buffers.
// The pointer leads into the list's own storage and lasts until parameters are added, removed or
// sorted again.
const ValueParameter* GpuProgramParamList::FindValueParam(int32_t propertyID, int& constantBuffer)
{
    PrepareValues();
    auto found = std::lower_bound(m_Lookup.begin(), m_Lookup.end(), MakeLookupEntry(propertyID, 0, 0), LookupLess);
    if (found == m_Lookup.end() || LookupID(*found) != propertyID)
        return nullptr;
    uint16_t buffer = (uint16_t)(*found >> 32);
    size_t param = (size_t)(*found >> 48);
    const std::vector<ValueParameter>& params =
        buffer == kListItself ? m_ValueParams : m_ConstantBuffers[buffer].valueParams;
    // An index entry past its list would come from a list changed after preparation.
    if (param >= params.size())
        return nullptr;
    constantBuffer = buffer == kListItself ? -1 : (int)buffer;
    return &params[param];
}

// The dimension has to match exactly; a name declared with two dimensions has two separate
// entries.
const TextureParameter* GpuProgramParamList::FindTextureParam(int32_t propertyID, TextureDimension dimension) const
{
    for (const TextureParameter& param : m_TextureParams)
        if (param.nameID == propertyID && param.dimension == dimension)
            return &param;
    return nullptr;
}

void GpuProgramParamList::WriteValue(const ValueParameter& param, const Glintmark::PropertySheet* sheet,
                                     uint8_t*& out, const uint8_t* bufferStart, ParamPatchList* patches)
{
    ShaderPropertySource source;
    // Single floats and vectors take 16 bytes with no count in front; matrices and arrays take the
    // other form below.
    if (param.rows == 1 && param.arraySize < 2)
    {
        uint32_t offset = (uint32_t)(out - bufferStart);
        if (param.columns == 1)
        {
            const float* value = ResolveFloatProperty(sheet, param.nameID, source);
            // A single float fills a whole vector slot, but its patch covers just the first float,
            // at the start of the slot.
            float written[4] = {*value, 0.0f, 0.0f, 0.0f};
            WriteBytes(out, written);
            AddPatch(patches != nullptr ? &patches->floats : nullptr, param.nameID, source, value, offset);
        }
        else
        {
            const Vector4f* value = ResolveVectorProperty(sheet, param.nameID, source);
            WriteBytes(out, *value);
            AddPatch(patches != nullptr ? &patches->vectors : nullptr, param.nameID, source, value, offset);
        }
        return;
    }
    // An array of two four-component vectors needs 2 * 1 * 4 = 8 floats, yet the request below is
    // raised to the full room of 16.
    int elements = param.arraySize * param.rows * param.columns;
    int count = 0;
    const float* values =
        ResolveArrayProperty(sheet, param.nameID, std::max(elements, (int)kMaxArrayFloats), count, source);
    // The value's room holds one 4x4 matrix: a larger shape never writes past it. The room
    // is kept whole (zeros after the floats found), so that a replay refreshes its 64 bytes
    // in place.
    count = std::clamp(count, 0, (int)kMaxArrayFloats);
    WriteBytes(out, (int32_t)count);
    // Taken after the count is written, so the patch points at the floats and not at the count.
    // With 9 floats found, 36 bytes are copied and 28 zeroed.
    uint32_t offset = (uint32_t)(out - bufferStart);
    std::memcpy(out, values, (size_t)count * sizeof(float));
    std::memset(out + (size_t)count * sizeof(float), 0, (size_t)(kMaxArrayFloats - count) * sizeof(float));
    out += (size_t)kMaxArrayFloats * sizeof(float);
    AddPatch(patches != nullptr ? &patches->arrays : nullptr, param.nameID, source, values, offset);
}

// Returns the position just past the last byte written. Offsets in the patches are measured from
// bufferStart, not from buffer, so values may be appended behind other data in one block. The
// caller has to provide enough room, as nothing here checks it.
uint8_t* GpuProgramParamList::WriteParamValues(const Glintmark::PropertySheet* sheet, uint8_t* buffer,
                                               const uint8_t* bufferStart, ParamPatchList* patches, bool* outUnbound)
{
    PrepareValues();
    uint8_t* out = buffer;
    for (const ValueParameter& param : m_ValueParams)
        WriteValue(param, sheet, out, bufferStart, patches);
    for (const ConstantBufferParameters& constantBuffer : m_ConstantBuffers)
        for (const ValueParameter& param : constantBuffer.valueParams)
            WriteValue(param, sheet, out, bufferStart, patches);

    for (const TextureParameter& param : m_TextureParams)
    {
        ShaderPropertySource source;
        uint32_t offset = (uint32_t)(out - bufferStart);
        const TexturePropertyRecord* record = ResolveProgramTexture(sheet, param.nameID, param.dimension, source);
        TextureStageRecord written;
        WriteProgramTextureRecord(*record, param.nameID, sheet, written);
        // Written even for a texture that was not found, so that the layout stays the same
        // whatever the sheet holds.
        WriteBytes(out, written);
        if (patches == nullptr)
            continue;
        // An unfound texture raises the flag instead of leaving a patch. The flag is only ever set
        // to true, so the caller initialises it, and without a patch list it is not touched.
        if (source == kPropertyNotFound)
        {
            if (outUnbound != nullptr)
                *outUnbound = true;
            continue;
        }
        const uint32_t flags = TexturePatchFlags(source, *record, sheet);
        if (flags != 0)
            patches->textures.push_back({param.nameID, param.index, record, flags, offset});
    }

    for (const BufferParameter& param : m_BufferParams)
    {
        ShaderPropertySource source;
        uint32_t offset = (uint32_t)(out - bufferStart);
        const uint64_t* value = ResolveBufferProperty(sheet, param.nameID, source);
        WriteBytes(out, *value);
        AddPatch(patches != nullptr ? &patches->buffers : nullptr, param.nameID, source, value, offset);
    }
    return out;
}

// Texture and matrix are judged separately: a texture that needs no refresh can still get a patch
// for its matrix. Zero means the written record can stay as it is.
uint32_t TexturePatchFlags(ShaderPropertySource source, const TexturePropertyRecord& record,
                           const Glintmark::PropertySheet* sheet)
{
    uint32_t flags = 0;
    if (source == kPropertyFromGlobalSheet || source == kPropertyFromBuiltins)
        flags |= kTexturePatchTexture;
    if (IsPatchedSource(GetTextureMatrixPropertyKind(record, sheet)))
        flags |= kTexturePatchMatrix;
    return flags;
}

// A constant leaves no patch. The offset is where the caller will store the returned float, since
// nothing is written here.
float ResolveFloatRef(const FloatPropertyRef& ref, const Glintmark::PropertySheet* sheet, ParamPatchList* patches,
                      uint32_t offset)
{
    if (ref.propertyID == -1)
        return ref.value;
    ShaderPropertySource source;
    const float* value = ResolveFloatProperty(sheet, ref.propertyID, source);
    AddPatch(patches != nullptr ? &patches->floats : nullptr, ref.propertyID, source, value, offset);
    return *value;
}

ColorRGBAf ResolveColorRef(const ColorPropertyRef& ref, const Glintmark::PropertySheet* sheet,
                           ParamPatchList* patches, uint32_t offset)
{
    // A whole vector property takes precedence over the four components and leaves at most one
    // patch, for all 16 bytes.
    if (ref.vectorPropertyID != -1)
    {
        ShaderPropertySource source;
        const Vector4f* value = ResolveVectorProperty(sheet, ref.vectorPropertyID, source);
        AddPatch(patches != nullptr ? &patches->vectors : nullptr, ref.vectorPropertyID, source, value, offset);
        return ColorRGBAf(value->x, value->y, value->z, value->w);
    }
    // One after the other: the patches follow the components' order.
    ColorRGBAf color;
    // Each component is a 4-byte float, so a colour stored at offset 32 has its alpha patched at
    // 44.
    color.r = ResolveFloatRef(ref.r, sheet, patches, offset);
    color.g = ResolveFloatRef(ref.g, sheet, patches, offset + 4);
    color.b = ResolveFloatRef(ref.b, sheet, patches, offset + 8);
    color.a = ResolveFloatRef(ref.a, sheet, patches, offset + 12);
    return color;
}
