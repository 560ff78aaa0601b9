#pragma once
// A GPU program's parameters: which shader properties it reads, into which registers and
// constant buffers, which textures and buffers it binds, and where the device's per-draw
// matrices and instance scale go. Filled while the program builds, prepared once on first
// use (sorted by property, with a lookup index), then only read.
//
// Writing the parameters takes their values from a property sheet into one contiguous
// buffer per program bind. A recording device also asks for patches: the values that came
// from the global sheet, the built-in values or nowhere, so that a recorded buffer can be
// refreshed when it is replayed.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ShaderPropertyAccess.h"

enum ShaderParamType : int32_t
{
    kShaderParamFloat = 0,
    kShaderParamInt = 1,
    kShaderParamBool = 2
};

// A value parameter of a program.
struct ValueParameter
{
    int32_t nameID = -1;
    int32_t index = -1;
    int32_t arraySize = 1;
    int32_t type = kShaderParamFloat;
    uint8_t rows = 1;
    uint8_t columns = 1;
};

// A texture the program samples: 16 bytes.
struct TextureParameter
{
    int32_t nameID = -1;
    int32_t index = -1;
    int32_t samplerIndex = -1;
    TextureDimension dimension = kTexDimNone;
};
static_assert(sizeof(TextureParameter) == 16, "texture parameters are 16 bytes");

// A buffer the program binds: 8 bytes.
struct BufferParameter
{
    int32_t nameID = -1;
    int32_t index = -1;
};
static_assert(sizeof(BufferParameter) == 8, "buffer parameters are 8 bytes");

struct ConstantBufferParameters
{
    int32_t nameID = -1;
    int32_t size = 0;
    // The binding point a compiled program names for the buffer; -1: none.
    int32_t bindIndex = -1;
    std::vector<ValueParameter> valueParams;
};

// The properties that the programs of one pass read, sorted, with the bytes their values take.
struct ProgramPropertySet
{
    std::vector<int32_t> ids;
    // Unsigned: a hostile text with countless properties wraps instead of overflowing.
    uint32_t totalBytes = 0;

    bool Contains(int32_t id) const;
};

// A value to refresh when a recorded buffer is replayed.
struct ParamPatch
{
    int32_t propertyID;
    // Null when the property was found nowhere.
    const void* source;
    // From the start of the recorded buffer.
    uint32_t offset;
};

enum : uint32_t
{
    // The texture came from the global sheet or the built-in values.
    kTexturePatchTexture = 1,
    // Its texture matrix came from the global sheet, the built-in values or nowhere.
    kTexturePatchMatrix = 2
};

struct TexturePatch
{
    int32_t propertyID;
    int32_t unit;
    const TexturePropertyRecord* record;
    uint32_t flags;
    // Of the 88-byte texture record, from the start of the recorded buffer.
    uint32_t offset;
};

struct ParamPatchList
{
    std::vector<ParamPatch> floats;
    std::vector<ParamPatch> vectors;
    // Matrices and float arrays: the offset is that of the floats, past the count.
    std::vector<ParamPatch> arrays;
    std::vector<ParamPatch> buffers;
    std::vector<TexturePatch> textures;

    void Clear();
    bool Empty() const;
};

class GpuProgramParamList
{
public:
    enum State : int32_t
    {
        kStateNew = 0,
        kStateChanged = 1,
        kStatePrepared = 2
    };
    // Bytes each parameter's value takes when written.
    static constexpr int kVectorValueBytes = 16;
    static constexpr int kMatrixValueBytes = 68;
    static constexpr int kTextureValueBytes = 88;
    static constexpr int kBufferValueBytes = 8;
    // The floats a matrix or array value holds at most: a 4x4 matrix.
    static constexpr int kMaxArrayFloats = 16;

    // "ormel_Scale" records only the instance-scale binding. A constant buffer of 0 or more
    // takes the parameter into that buffer's own list.
    void AddVectorParam(int index, ShaderParamType type, int dimension, const char* name, int constantBuffer,
                        ProgramPropertySet* properties);
    // An instance-matrix name records only its binding.
    void AddMatrixParam(int index, ShaderParamType type, const char* name, int rows, int columns, int constantBuffer,
                        ProgramPropertySet* properties);
    void AddTextureParam(int unit, int samplerUnit, const char* name, TextureDimension dimension,
                         ProgramPropertySet* properties);
    void AddBufferParam(int index, const char* name, ProgramPropertySet* properties);
    // The buffer's position in the list.
    int AddConstantBuffer(const char* name, int size);
    // Makes the list hold exactly that many constant buffers: new ones have no name, no
    // size and no parameters; those beyond the count go with their parameters.
    void ResizeConstantBuffers(int count);
    // Names and sizes the buffer at the position (one the list holds).
    void SetConstantBuffer(int position, int32_t nameID, int size, int32_t bindIndex);

    // Sorts the value parameters by property and builds the lookup index, once after a change.
    void PrepareValues();
    // The first parameter of the property and its constant buffer (-1: the list's own).
    const ValueParameter* FindValueParam(int32_t propertyID, int& constantBuffer);
    const TextureParameter* FindTextureParam(int32_t propertyID, TextureDimension dimension) const;

    // Writes every value (the list's, each constant buffer's, the textures, the buffers)
    // from the sheet; answers the end of what was written, GetValuesSize() bytes after the
    // buffer. A float or vector takes 16 bytes; a matrix or array its float count and room
    // for 16 floats (zeros after those found); a texture its 88-byte record; a buffer 8
    // bytes. Patch offsets count from bufferStart. A texture found nowhere sets the unbound
    // flag and adds no patch.
    uint8_t* WriteParamValues(const Glintmark::PropertySheet* sheet, uint8_t* buffer, const uint8_t* bufferStart,
                              ParamPatchList* patches, bool* outUnbound);

    // The value parameters stay writable: a program may renumber their registers.
    std::vector<ValueParameter>& GetValueParams() { return m_ValueParams; }
    const std::vector<ValueParameter>& GetValueParams() const { return m_ValueParams; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const std::vector<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    const std::vector<ConstantBufferParameters>& GetConstantBuffers() const { return m_ConstantBuffers; }
    const std::vector<uint64_t>& GetLookupIndex() const { return m_Lookup; }
    const BuiltinParamBindings& GetBuiltinBindings() const { return m_Bindings; }
    int GetValuesSize() const { return m_ValuesSize; }
    State GetState() const { return m_State; }

private:
    // Appends to the list or to the constant buffer (refused when it does not exist), with
    // the value's bytes.
    void AddValue(ValueParameter param, const char* name, int constantBuffer, int bytes,
                  ProgramPropertySet* properties);
    void WriteValue(const ValueParameter& param, const Glintmark::PropertySheet* sheet, uint8_t*& out,
                    const uint8_t* bufferStart, ParamPatchList* patches);

    std::vector<ValueParameter> m_ValueParams;
    std::vector<uint64_t> m_Lookup;
    std::vector<TextureParameter> m_TextureParams;
    std::vector<BufferParameter> m_BufferParams;
    std::vector<ConstantBufferParameters> m_ConstantBuffers;
    BuiltinParamBindings m_Bindings;
    int m_ValuesSize = 0;
    State m_State = kStateNew;
};

// What of a resolved texture record a recording must refresh at replay: the texture when it
// came from the global sheet or the built-in values, the matrix when its property did or
// was found nowhere.
uint32_t TexturePatchFlags(ShaderPropertySource source, const TexturePropertyRecord& record,
                           const Glintmark::PropertySheet* sheet);

// The references of the recording setters: the constant when the identifier is -1, else
// the property's value. A colour naming a vector property takes the whole vector, otherwise
// each component resolves on its own. With a patch list, values from the global sheet, the
// built-in values or nowhere add a patch at the offset (a colour's components at 4-byte
// steps from it).
float ResolveFloatRef(const FloatPropertyRef& ref, const Glintmark::PropertySheet* sheet,
                      ParamPatchList* patches = nullptr, uint32_t offset = 0);
ColorRGBAf ResolveColorRef(const ColorPropertyRef& ref, const Glintmark::PropertySheet* sheet,
                           ParamPatchList* patches = nullptr, uint32_t offset = 0);
