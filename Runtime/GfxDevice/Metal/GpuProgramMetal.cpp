/*
 * Turns Metal shader text into per-stage functions and moves parameter values into the constant
 * memory of the stage. A translated text is compiled without its header line, and its full form is
 * kept so that a fog variant can later be patched from it and cached beside the plain function.
 * Value parameters take one path, ending in WriteValueParam and WriteMetalConstant, whether they
 * come from a packed parameter buffer or from the built-in values. The buffer has no offsets of
 * its own, so one cursor must step over the values in list order before the texture entries behind
 * them can be read.
 */
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/FloatToHalf.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalContext.h"

namespace
{
// "metal_vs\n" or "metal_fs\n": the compiler sees the text after it.
const size_t kProgramHeaderLength = 9;
const char kTranslatedEntry[] = "xlatMtlMain";

const char kVertexFogStruct[] = "struct metalFogStruct { float4 fogParams; };\n";
const char kFragmentFogStruct[] = "struct metalFogStruct { half4 fogColor; };\n";
const char kUniformArgument[] = "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]]";
// Both stages get the same member text, because Metal pairs a vertex output with a fragment input
// by name and type. A change here must suit both patches.
const char kFogVarMember[] = "  half fogVar;\n";
const char kReturnOutput[] = "return _mtl_o;";
// Buffer indices the pipeline set-up binds the fog values at.
const int kVertexFogBuffer = 6;
const int kFragmentFogBuffer = 1;

// Indexed by fog mode, with no code for mode 0. With a product of 2 between fog parameter and
// depth, mode 2 gives exp2(-2) = 0.25 and mode 3 gives exp2(-4) = 0.0625. A result of 1 means no
// fog.
const char* const kVertexFogCode[] = {
    nullptr,
    "  _mtl_o.fogVar = saturate (_mtl_fog.fogParams.z * _mtl_o.gl_Position.z + _mtl_fog.fogParams.w);\n",
    "  float _patchFog = _mtl_fog.fogParams.y * _mtl_o.gl_Position.z;\n"
    "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n",
    "  float _patchFog = _mtl_fog.fogParams.x * _mtl_o.gl_Position.z;\n"
    "  _patchFog = _patchFog * _patchFog;\n"
    "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n",
};
// A fogVar of 1 keeps the shader's colour and 0 gives the pure fog colour. Only rgb is mixed, so
// alpha stays as the shader wrote it.
const char kFragmentFogCode[] =
    "  _mtl_o._glesFragData_0.rgb = mix (_mtl_fog.fogColor.rgb, _mtl_o._glesFragData_0.rgb, _mtl_i.fogVar);\n";

// Works on the first occurrence only and leaves the text unchanged when the anchor is absent.
bool InsertBefore(std::string& text, std::string_view anchor, std::string_view insertion)
{
    size_t at = text.find(anchor);
    if (at == std::string::npos)
        return false;
    text.insert(at, insertion);
    return true;
}

// "  half fogVar;\n" before the "};" that closes the struct.
bool InsertFogVarMember(std::string& text, std::string_view structHead)
{
    size_t head = text.find(structHead);
    if (head == std::string::npos)
        return false;
    // The search starts behind the struct's own head, so the end of an earlier struct is not taken
    // for this one.
    size_t end = text.find("};", head + structHead.size());
    if (end == std::string::npos)
        return false;
    text.insert(end, kFogVarMember);
    return true;
}

// The trailing comma and space let the argument stand directly in front of the uniform argument.
// Index 6 gives "constant metalFogStruct& _mtl_fog [[buffer(6)]], ".
std::string FogArgument(int bufferIndex)
{
    return FormatString("constant metalFogStruct& _mtl_fog [[buffer(%d)]], ", bufferIndex);
}

// What the compiler gets of a program text: everything after the header.
std::string CompiledPart(const std::string& text)
{
    // The length test comes first because substr throws when the start lies past the end. A text
    // of nine characters or fewer compiles as empty source.
    return text.size() > kProgramHeaderLength ? text.substr(kProgramHeaderLength) : std::string();
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

int32_t TruncateToInt32(float value)
{
    if (std::isnan(value))
        return 0;
    // Casting a float outside the integer's range is undefined in C++, so both ends are handled
    // before the cast. INT32_MAX itself has no exact float, hence the comparison with 2^31, the
    // next value up.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return (int32_t)value;
}

int16_t TruncateToInt16(float value)
{
    if (std::isnan(value))
        return 0;
    // The fraction is dropped before clamping: -1.9 becomes -1, and 40000.7 becomes 40000 and then
    // 32767. Both limits are exact as floats, so the cast stays in range.
    return (int16_t)std::clamp<float>(std::trunc(value), -32768.0f, 32767.0f);
}

// A vector or single value takes one 16-byte slot of the parameter buffer; a matrix or an
// array its float count and room for 16 floats.
bool IsVectorParam(const ValueParameter& param)
{
    return param.rows == 1 && param.arraySize < 2;
}

// The size of a parameter in the parameter buffer, not in the shader's constants. It must agree
// with what WriteValueParam consumes, or the cursor drifts for everything that follows.
size_t ValueSlotBytes(const ValueParameter& param)
{
    return IsVectorParam(param) ? (size_t)GpuProgramParamList::kVectorValueBytes
                                : (size_t)GpuProgramParamList::kMatrixValueBytes;
}

// Built-in identifiers carry their kind in the top two bits and the index below.
const uint32_t kBuiltinIndexMask = 0x3FFFFFFFu;

// Writes one parameter from the buffer at in or, when in is null, from the built-in values. The
// cursor moves before the checks on type and offset, so a parameter that is not written still
// leaves it at the next slot. A property with no value from either source leaves the block's old
// bytes in place.
void WriteValueParam(uint8_t* block, int blockBytes, const ValueParameter& param, const BuiltinParamValues* builtins,
                     const uint8_t*& in)
{
    float values[16] = {};
    int count;
    // Only a built-in's identifier carries its index: any other property has no built-in value.
    const uint32_t group = (uint32_t)param.nameID & ~kBuiltinIndexMask;
    const uint32_t builtin = (uint32_t)param.nameID & kBuiltinIndexMask;
    if (IsVectorParam(param))
    {
        // Only the declared columns are written although the slot always holds four floats. A
        // three-column parameter reads 16 bytes and writes 12 as floats or 6 as halves.
        count = std::clamp<int>(param.columns, 1, 4);
        if (in != nullptr)
        {
            std::memcpy(values, in, sizeof(float) * 4);
            in += GpuProgramParamList::kVectorValueBytes;
        }
        else if (builtins != nullptr && group == kBuiltinVectorIDBase && builtin < kShaderVecCount)
            std::memcpy(values, &builtins->GetVectorParam((int)builtin), sizeof(float) * 4);
        else
            return;
    }
    else
    {
        count = 16;
        if (in != nullptr)
        {
            // The slot starts with the float count, then room for 16.
            std::memcpy(values, in + sizeof(int32_t), sizeof(values));
            in += GpuProgramParamList::kMatrixValueBytes;
        }
        else if (builtins != nullptr && group == kBuiltinMatrixIDBase && builtin < kShaderMatCount)
            std::memcpy(values, builtins->GetMatrixParam((int)builtin).m_Data, sizeof(values));
        else
            return;
    }
    // The size after conversion, which is what the range check needs. In a block of 256 bytes,
    // four floats at offset 240 end at 256 and are written; at offset 244 they would end at 260
    // and are skipped. The sum is made in 64 bits so that a huge offset cannot wrap around.
    int bytes = count * MetalParamComponentBytes(param.type);
    // The offset comes from the shader's data: a value that would leave the stage's block
    // is not written.
    if (block == nullptr || bytes == 0 || param.index < 0 || (int64_t)param.index + bytes > (int64_t)blockBytes)
        return;
    WriteMetalConstant(block + param.index, values, count, param.type);
}
} // namespace

int MetalParamComponentBytes(int type)
{
    switch (type)
    {
    case kShaderParamFloat:
    case kShaderParamInt:
        return 4;
    case kShaderParamBool:
        return 1;
    case kMetalParamHalf:
    case kMetalParamShort:
        return 2;
    // WriteValueParam takes a size of 0 as the sign to leave the parameter out.
    default:
        return 0;
    }
}

// Components are packed without padding, each at its index times the component size. The caller
// must have checked that all of them fit. The values are copied bytewise because a destination
// offset need not be aligned.
void WriteMetalConstant(uint8_t* destination, const float* values, int count, int type)
{
    for (int i = 0; i < count; ++i)
    {
        switch (type)
        {
        case kShaderParamFloat:
            std::memcpy(destination + 4 * i, &values[i], 4);
            break;
        case kShaderParamInt:
        {
            int32_t value = TruncateToInt32(values[i]);
            std::memcpy(destination + 4 * i, &value, 4);
            break;
        }
        case kShaderParamBool:
            // Not-a-number compares unequal to 0 and so becomes 1, while negative zero becomes 0.
            destination[i] = values[i] != 0.0f ? 1 : 0;
            break;
        case kMetalParamHalf:
        {
            uint16_t value = FloatToHalf(values[i]);
            std::memcpy(destination + 2 * i, &value, 2);
            break;
        }
        case kMetalParamShort:
        {
            int16_t value = TruncateToInt16(values[i]);
            std::memcpy(destination + 2 * i, &value, 2);
            break;
        }
        default:
            return;
        }
    }
}

void WriteMetalConstants(uint8_t* block, int blockBytes, const GpuProgramParamList& params,
                         const BuiltinParamValues* builtins, const uint8_t** cursor)
{
    // A null cursor, or a cursor holding null, selects the built-in values for the whole call.
    const uint8_t* in = cursor != nullptr ? *cursor : nullptr;
    // The parameter buffer holds the list's own values first; Metal programs read only the
    // first constant buffer's, but the cursor must pass them all to reach the textures.
    if (in != nullptr)
        for (const ValueParameter& param : params.GetValueParams())
            in += ValueSlotBytes(param);
    const std::vector<ConstantBufferParameters>& buffers = params.GetConstantBuffers();
    for (size_t b = 0; b < buffers.size(); ++b)
    {
        for (const ValueParameter& param : buffers[b].valueParams)
        {
            // The write limit is the smaller of the block and the size the constant buffer
            // declares. Later buffers only move the cursor, and without a cursor there is nothing
            // to do for them.
            if (b == 0)
                WriteValueParam(block, std::min(blockBytes, buffers[0].size), param, builtins, in);
            else if (in != nullptr)
                in += ValueSlotBytes(param);
        }
    }
    if (cursor != nullptr)
        *cursor = in;
}

GpuProgramMetal::GpuProgramMetal(Stage stage) : m_Stage(stage)
{
    m_StageKind = kMetalProgramKind;
    m_ProgramKind = stage == kStageVertex ? kStageVertex : kStageFragment;
}

GpuProgramMetal::~GpuProgramMetal() = default;

// Only looks up: a fog variant that has not been built gives null here, whereas GetFogVariant
// would build it.
mtl::Function* GpuProgramMetal::GetFunction(int variant) const
{
    return variant >= 0 && variant < kFogVariants ? m_Functions[variant].Get() : nullptr;
}

// The variant indexes the array unchecked, so it must lie between 0 and kFogVariants - 1. The
// program keeps a reference to the function, not to the library.
bool GpuProgramMetal::LoadFunction(mtl::Library* library, const char* entryName, int variant)
{
    m_Functions[variant] = library != nullptr ? library->NewFunctionWithName(entryName) : nullptr;
    if (m_Functions[variant])
        return true;
    PrintConsole("Metal: Failed to get shader entry point '%s'\n", entryName);
    return false;
}

void GpuProgramMetal::CreateFromText(const char* text)
{
    // The header stays in the kept text, since GetFogVariant strips it again from its patched
    // copy.
    m_Text = text != nullptr ? text : "";
    mtl::Ref<mtl::Library> library = CompileMetalLibrary(CompiledPart(m_Text));
    if (!library || !LoadFunction(library.Get(), kTranslatedEntry, 0))
        m_NotSupported = true;
}

mtl::Function* GpuProgramMetal::GetFogVariant(int fogMode)
{
    if (fogMode <= kFogDisabled || fogMode >= kFogVariants)
        return m_Functions[0].Get();
    if (m_Functions[fogMode])
        return m_Functions[fogMode].Get();
    // One bit per mode: a failure of mode 2 sets the value 4. Without this test a broken variant
    // would be patched and compiled again on every request.
    if (m_FailedVariants & (1u << fogMode))
        return m_Functions[0].Get();

    // Patches a copy, because each mode needs the unpatched text and a failed patch may leave its
    // text half changed. Fixed-function programs have an empty text, so their first anchor is
    // missing and they settle on the plain function.
    std::string patched = m_Text;
    bool built = false;
    if (m_Stage == kStageVertex ? PatchMetalVertexFog(patched, fogMode) : PatchMetalFragmentFog(patched))
    {
        mtl::Ref<mtl::Library> library = CompileMetalLibrary(CompiledPart(patched));
        // LoadFunction stores the result in the mode's own slot, which is where the next call
        // finds it.
        built = library && LoadFunction(library.Get(), kTranslatedEntry, fogMode);
    }
    if (built)
        return m_Functions[fogMode].Get();
    m_FailedVariants |= 1u << fogMode;
    return m_Functions[0].Get();
}

void GpuProgramMetal::WriteConstants(const GpuProgramParamList& params, const BuiltinParamValues* builtins,
                                     const uint8_t** cursor)
{
    int blockBytes = 0;
    GfxDeviceMetal* device = GetMetalBackEnd().gfxDevice;
    // Without a device the block stays null: nothing is written, but the cursor still passes the
    // values.
    uint8_t* block = device != nullptr ? device->GetStageConstants(m_Stage, blockBytes) : nullptr;
    WriteMetalConstants(block, blockBytes, params, builtins, cursor);
}

void GpuProgramMetal::WriteBuiltinConstants(const GpuProgramParamList& params, const BuiltinParamValues& builtins)
{
    // The null cursor is what makes WriteMetalConstants read the built-in values.
    WriteConstants(params, &builtins, nullptr);
}

void GpuProgramMetal::ApplyGpuProgram(const GpuProgramParamList&) {}

void GpuProgramMetal::ApplyGpuProgram(const GpuProgramParamList& params, const uint8_t* buffer)
{
    if (buffer == nullptr)
        return;
    const uint8_t* cursor = buffer;
    // Must run before the texture loop: it leaves the cursor on the first texture entry.
    WriteConstants(params, nullptr, &cursor);
    GfxDeviceMetal* device = GetMetalBackEnd().gfxDevice;
    ShaderType stage = m_Stage == kStageVertex ? kShaderVertex : kShaderFragment;
    for (const TextureParameter& param : params.GetTextureParams())
    {
        TextureStageRecord entry;
        // Copied into a local record, since the packed buffer gives no alignment for reading the
        // entry in place.
        std::memcpy(&entry, cursor, sizeof(entry));
        cursor += sizeof(entry);
        if (device == nullptr)
            continue;
        TextureDimension dimension = entry.GetDimension();
        // The mip bias goes to the fragment stage only; vertex textures get 0.
        device->SetTexture(stage, param.index, param.samplerIndex, entry.textureID, dimension,
                           stage == kShaderFragment ? entry.mipBias : 0.0f);
        if (stage == kShaderFragment && param.index >= 0 && param.index < 8)
            device->SetTextureTransform(param.index, dimension, entry.GetTexGen(), entry.IsIdentityMatrix(),
                                        entry.matrix.m_Data);
    }
}

mtl::Ref<mtl::Library> CompileMetalLibrary(const std::string& source)
{
    // Without a device the result is null, which callers handle like a failed compile.
    mtl::Device* device = GetMetalBackEnd().device.Get();
    if (device == nullptr)
        return nullptr;
    mtl::Ref<mtl::Error> error;
    mtl::Ref<mtl::Library> library = device->NewLibraryWithSource(source, nullptr, &error);
    if (error)
    {
        const char* description = error->GetLocalizedDescription();
        const char* reason = error->GetLocalizedFailureReason();
        PrintConsole("%s\n%s\n\n", description != nullptr ? description : "<unknown>", reason != nullptr ? reason : "");
        PrintConsoleLines(source.c_str(), -1);
    }
    return library;
}

// The caller owns the program, which is returned even when compiling failed and is then marked as
// not supported. A null text is treated as empty and makes a fragment program.
GpuProgramMetal* CreateGpuProgramMetal(const char* text)
{
    if (text == nullptr)
        text = "";
    GpuProgramMetal* program =
        new GpuProgramMetal(StartsWith(text, "metal_vs") ? GpuProgramMetal::kStageVertex : GpuProgramMetal::kStageFragment);
    program->CreateFromText(text);
    return program;
}

GpuProgramMetal* CreateGpuProgramMetalFromLibrary(GpuProgramMetal::Stage stage, mtl::Library* library,
                                                  const char* entryName)
{
    GpuProgramMetal* program =
        new GpuProgramMetal(stage == GpuProgramMetal::kStageVertex ? stage : GpuProgramMetal::kStageFragment);
    // The half-made program is deleted on failure, so the caller gets either a program with its
    // plain function loaded or null.
    if (library == nullptr || !program->LoadFunction(library, entryName, 0))
    {
        delete program;
        return nullptr;
    }
    return program;
}

GpuProgramMetal* CreateGpuProgramMetalFromSource(GpuProgramMetal::Stage stage, const std::string& source,
                                                 const char* entryName)
{
    // Generated source has no header line, so all of it is compiled. A failed compile hands on a
    // null library, which gives a null program.
    mtl::Ref<mtl::Library> library = CompileMetalLibrary(source);
    return CreateGpuProgramMetalFromLibrary(stage, library.Get(), entryName);
}

GpuProgram* MakeGpuProgramMetal(GfxDevice&, GpuProgramClass programClass, const char* text,
                                GpuProgramCreateResult& result)
{
    // For another program class the result is left as the caller set it.
    if (programClass != kGpuProgramMetal)
        return nullptr;
    GpuProgramMetal* program = CreateGpuProgramMetal(text);
    result.success = program->IsSupported();
    return program;
}

bool PatchMetalVertexFog(std::string& source, int fogMode)
{
    if (!InsertBefore(source, "vertex xlatMtlShaderOutput", kVertexFogStruct))
        return false;
    if (!InsertBefore(source, kUniformArgument, FogArgument(kVertexFogBuffer)))
        return false;
    if (!InsertFogVarMember(source, "struct xlatMtlShaderOutput {"))
        return false;
    // The inserted fog code reads _mtl_o.gl_Position.z, so a text without that member is given up
    // here, before a compile.
    if (source.find("float4 gl_Position [[position]]") == std::string::npos)
        return false;
    // Keeps the index within the code table. Such a mode still counts as patched, with fogVar
    // declared but not written.
    if (fogMode < kFogLinear || fogMode > kFogExp2)
        return true;
    return InsertBefore(source, kReturnOutput, kVertexFogCode[fogMode]);
}

// The struct has to come before the function whose argument names it. The input member is filled
// by the vertex stage, so this function needs a vertex function that also outputs fogVar.
bool PatchMetalFragmentFog(std::string& source)
{
    if (!InsertBefore(source, "fragment xlatMtlShaderOutput", kFragmentFogStruct))
        return false;
    if (!InsertBefore(source, kUniformArgument, FogArgument(kFragmentFogBuffer)))
        return false;
    if (!InsertFogVarMember(source, "struct xlatMtlShaderInput {"))
        return false;
    // The fog code mixes into this half4 member, so an output without it fails the patch.
    if (source.find("half4 _glesFragData_0 [[color(0)]]") == std::string::npos)
        return false;
    // Goes in just before the first return of the output, when the shader's own colour has been
    // computed.
    return InsertBefore(source, kReturnOutput, kFragmentFogCode);
}
