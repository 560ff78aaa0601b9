#include "tests/fuzz/MetalHarness.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "platform/metal/MetalCallLog.h"
#include "support/MetalProgramTexts.h"
#include "platform/metal/MetalLibrarySource.h"

namespace
{
// Inputs whose data would pass this are not run: the target looks for faults, not for
// the machine's memory.
const uint64_t kMaxUploadBytes = 16u << 20;
// Picked by bits 1 and 2 of an upload's byte 7: a value of 4 gives index 2, so the limit is 64 and
// a texture 200 wide is over it.
const int kMaxTextureSizes[4] = {4096, 1024, 64, 8};

bool IsIdentifier(const std::string& name)
{
    // The empty test comes first because name[0] is read next. The casts matter since fuzzed names
    // can hold bytes above 127, and a negative char passed to isalpha is undefined.
    if (name.empty() || !(std::isalpha((unsigned char)name[0]) || name[0] == '_'))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum((unsigned char)c) || c == '_'; });
}

mtl::Device& StandIn()
{
    // Allocated once and never deleted, so no destructor runs at exit while the engine device
    // still refers to it.
    static mtl::Ref<mtl::Device>* device = new mtl::Ref<mtl::Device>(mtl::MakeRef<mtl::Device>("Fuzzed GPU"));
    return **device;
}

// The device, made once as creation makes it, over the stand-in.
GfxDeviceMetal& Device()
{
    static GfxDeviceMetal* device = [] {
        mtl::SetSystemDefaultDevice(mtl::Ref<mtl::Device>(&StandIn()));
        GfxDeviceMetal* made = static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetal());
        mtl::SetSystemDefaultDevice(nullptr);
        // The record of calls would grow with every input; refusals are what is read.
        mtl::SetCallRecording(false);
        return made;
    }();
    return *device;
}

// The data an upload reads, in a buffer of exactly that many bytes.
std::unique_ptr<uint8_t[]> Data(const uint8_t* pattern, size_t patternSize, uint64_t size)
{
    // A size of 0 still allocates one byte, and nothing is written to it.
    std::unique_ptr<uint8_t[]> data(new uint8_t[std::max<uint64_t>(size, 1)]);
    uint8_t* to = data.get();
    // An input with no pixel bytes gets 0, 1, 2 and so on, wrapping after 255. It needs its own
    // branch: with an empty pattern the copying loop below would add 0 bytes each time and never
    // end.
    if (patternSize == 0)
    {
        for (uint64_t i = 0; i < size; ++i)
            to[i] = (uint8_t)i;
        return data;
    }
    // The pattern once, then what is written so far copied after itself (uploads are
    // megabytes, and a byte at a time was most of an input's time).
    uint64_t written = std::min<uint64_t>(patternSize, size);
    std::memcpy(to, pattern, (size_t)written);
    while (written < size)
    {
        // The filled part doubles until the end: a pattern of 16 bytes and a size of 100 go 16,
        // 32, 64, then 36 more. The chunk is never larger than what is written, so source and
        // target do not overlap as memcpy demands.
        const uint64_t chunk = std::min(written, size - written);
        std::memcpy(to + written, to, (size_t)chunk);
        written += chunk;
    }
    return data;
}

// Adds up the levels of a volume, whose depth halves along with its sides, none going below 1:
// 8x4x6 with three levels counts 8x4x6, 4x2x3 and 2x1x1.
uint64_t VolumeBytes(int width, int height, int depth, TextureFormat format, int levels)
{
    uint64_t bytes = 0;
    // The bound of 32 keeps the shifts below the width of an int, past which they are undefined.
    for (int level = 0; level < levels && level < 32; ++level)
        bytes += (uint64_t)ComputeCompressedImageSize(std::max(width >> level, 1), std::max(height >> level, 1),
                                                      format) *
                 (uint64_t)std::max(depth >> level, 1);
    return bytes;
}

// The first refusal other than a texture beyond the stand-in's limits; empty for none.
std::string RefusalBeyondTextureLimits()
{
    // rfind at position 0 matches only at the start of an error, so one that names this call
    // further on still counts. The list holds whatever came since it was last cleared, so the
    // caller clears it before the upload.
    for (const std::string& error : mtl::GetValidationErrors())
        if (error.rfind("MTLDevice.newTextureWithDescriptor", 0) != 0)
            return error;
    return std::string();
}

std::vector<uint8_t> Bytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Whether after is before with the insertions added and nothing else: the characters of
// before appear in order, and the lengths add up. (An insertion may land inside an earlier
// one: each anchor is searched from the start of the text, and a damaged text may first
// close a struct inside the fog struct just added.)
bool OnlyInserted(const std::string& before, const std::string& after, const std::vector<std::string>& insertions)
{
    // The contents of the insertions are not looked up one by one; their sizes give the exact
    // length the patched text must have.
    size_t added = 0;
    for (const std::string& insertion : insertions)
        added += insertion.size();
    if (after.size() != before.size() + added)
        return false;
    // Taking the earliest match for each character leaves the most text for the rest, so a match
    // in order is found if there is one. With "ab" and a one-letter insertion, "axb" passes; "bxa"
    // has the right length but no b after its a.
    size_t at = 0;
    for (char c : before)
    {
        at = after.find(c, at);
        if (at == std::string::npos)
            return false;
        ++at;
    }
    return true;
}

// Indexed by fog mode. Entry 0 is a filler, as the loop over modes starts at kFogLinear. The texts
// have to stay as long as what PatchMetalVertexFog adds, or OnlyInserted fails on a sound patch.
const char* const kVertexFogCode[] = {
    "",
    "  _mtl_o.fogVar = saturate (_mtl_fog.fogParams.z * _mtl_o.gl_Position.z + _mtl_fog.fogParams.w);\n",
    "  float _patchFog = _mtl_fog.fogParams.y * _mtl_o.gl_Position.z;\n  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n",
    ("  float _patchFog = _mtl_fog.fogParams.x * _mtl_o.gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n"
     "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n"),
};

// Removes the first occurrence only. A part that is not found leaves the text as it was, so a seed
// built this way follows the wording of the text it cuts.
std::string Without(std::string text, std::string_view part)
{
    size_t at = text.find(part);
    if (at != std::string::npos)
        text.erase(at, part.size());
    return text;
}
} // namespace

MetalLibraryReport ReadMetalLibrarySource(const uint8_t* data, size_t size)
{
    MetalLibraryReport report;
    std::string source(reinterpret_cast<const char*>(data), size);
    std::vector<std::pair<std::string, mtl::FunctionType>> found = mtl::FindEntryPoints(source);
    report.entryPoints = (int)found.size();
    mtl::Ref<mtl::Error> error;
    // A source the library refuses leaves functionsMade true: refusing is a valid answer, and only
    // a library that was made has to supply its functions.
    mtl::Ref<mtl::Library> library = StandIn().NewLibraryWithSource(source, nullptr, &error);
    if (!library)
        return report;
    for (const auto& [name, type] : found)
    {
        // A name declared twice is its first declaration's, as a compile would refuse the second.
        mtl::FunctionType first = type;
        // Ends at the entry itself at the latest. If a vertex "a" is followed by a fragment "a",
        // both are expected to be the vertex function.
        for (const auto& [earlier, earlierType] : found)
            if (earlier == name)
            {
                first = earlierType;
                break;
            }
        mtl::Ref<mtl::Function> function = library->NewFunctionWithName(name);
        // The order of the tests matters: function is checked for null before its type is read.
        report.functionsMade = report.functionsMade && IsIdentifier(name) && function &&
                               function->GetFunctionType() == first;
    }
    return report;
}

MetalUploadReport UploadMetalTextureBytes(const uint8_t* data, size_t size)
{
    MetalUploadReport report;
    // The first 12 bytes describe the upload and the rest is its pixel pattern. A shorter input
    // returns with ran still false.
    if (size < 12)
        return report;
    GfxDeviceMetal& device = Device();
    // 0 is a 2D texture, 1 a cube, 2 a volume, and 3 a 2D texture followed by a sub-image write.
    int kind = data[0] % 4;
    // The modulus is one more than the count, so kTexFormatTotalCount itself also reaches the
    // device as a format.
    TextureFormat format = (TextureFormat)(data[1] % (kTexFormatTotalCount + 1));
    // Byte 6 is shared: bit 7 scales the width, bit 6 the height, and the low four bits are the
    // levels to skip. A width byte of 64 with 0x80 set becomes 2048.
    int scale = (data[6] & 0x80) ? 32 : 1;
    int width = data[2] * scale;
    int height = data[3] * ((data[6] & 0x40) ? 32 : 1);
    int depth = data[4] % 17;
    int mips = data[5] % 16;
    int skip = data[6] % 16;
    int colorSpace = data[7] & 1;
    // A global that outlives the input, so it is set for each upload, and after Device() so that
    // making the device cannot replace it.
    gGraphicsCaps.maxTextureSize = kMaxTextureSizes[(data[7] >> 1) % 4];
    const uint8_t* pattern = data + 12;
    size_t patternSize = size - 12;

    // A level count of 0 is sized as one level, though the device is handed the 0. A cube takes
    // its width for both sides and ignores the height byte.
    uint64_t bytes = kind == 1   ? 6 * (uint64_t)ComputeMipChainSize(width, width, format, std::max(mips, 1))
                     : kind == 2 ? VolumeBytes(width, height, depth, format, std::max(mips, 1))
                                 : ComputeMipChainSize(width, height, format, std::max(mips, 1));
    // Besides saving memory, the cap of 16777216 bytes keeps the int casts of the size below from
    // overflowing.
    if (bytes > kMaxUploadBytes)
        return report;
    report.ran = true;
    // Drops the errors of earlier inputs, which would otherwise be blamed on this one.
    mtl::ClearValidationErrors();
    std::unique_ptr<uint8_t[]> pixels = Data(pattern, patternSize, bytes);
    TextureID id = device.CreateTextureID();
    switch (kind)
    {
    case 1:
        device.UploadTextureCube(id, pixels.get(), (int)bytes, (int)(bytes / 6), width, format, mips, 0, colorSpace);
        break;
    case 2:
        device.UploadTexture3D(id, pixels.get(), (int)bytes, width, height, depth, format, mips, 0);
        break;
    // Kinds 0 and 3 both come here, and only this path uses the levels to skip.
    default:
        device.UploadTexture2D(id, kTexDim2D, pixels.get(), (int)bytes, width, height, format, mips, 0, skip, 0,
                               colorSpace);
        break;
    }
    if (kind == 3)
    {
        // The remainder by 64 ignores the top two bits, which leaves them free as flags and, in
        // byte 9, as the mip level. A byte 8 of 0x81 means x = 1 with half the data.
        int x = data[8] % 64, y = data[9] % 64, subWidth = data[10] % 64, subHeight = data[11] % 64;
        // Some inputs write a sub-image of another format than the texture's.
        TextureFormat subFormat = (data[10] & 0x80) ? (TextureFormat)((format + 1) % kTexFormatTotalCount) : format;
        uint64_t subBytes = ComputeCompressedImageSize(subWidth, subHeight, subFormat);
        // Some inputs hand fewer bytes than the sub-image needs; the device must not read on.
        if (data[8] & 0x80)
            subBytes /= 2;
        std::unique_ptr<uint8_t[]> sub = Data(pattern, patternSize, subBytes);
        device.UploadTextureSubData2D(id, sub.get(), (int)subBytes, data[9] >> 6, x, y, subWidth, subHeight, subFormat,
                                      0);
    }

    MetalTextureRecord* record = FindMetalTextureRecord(id);
    mtl::Texture* texture = record != nullptr ? record->texture.Get() : nullptr;
    report.textureMade = texture != nullptr;
    report.refusal = RefusalBeyondTextureLimits();
    report.noRefusedCalls = report.refusal.empty();
    // Only plain 2D uploads are compared; the other kinds keep contentsKept at its default of
    // true.
    if (texture != nullptr && kind == 0)
    {
        uint64_t largest = (uint64_t)gGraphicsCaps.maxTextureSize;
        report.contentsKept = texture->GetWidth() <= largest && texture->GetHeight() <= largest;
        MetalTextureFormat metal = GetMetalTextureFormat(format, colorSpace == 1);
        // The bytes can be compared only if nothing had to change them: same format, not
        // compressed, not ARGBFloat, and full size, meaning that no level was skipped or dropped
        // for the limit.
        bool unchanged = metal.uploadFormat == format && format != kTexFormatARGBFloat &&
                         !IsCompressedTextureFormat(format) && texture->GetWidth() == (uint64_t)width &&
                         texture->GetHeight() == (uint64_t)height;
        if (unchanged)
        {
            std::vector<uint8_t> level = texture->ReadLevel(0, 0);
            // The size test stops memcmp from reading past the pixel buffer. The first level
            // stands at the start of the data, so the comparison starts at offset 0.
            report.contentsKept = report.contentsKept && level.size() <= bytes &&
                                  std::memcmp(level.data(), pixels.get(), level.size()) == 0;
        }
    }
    // The device outlives the input, so textures would pile up without this. It comes last because
    // the texture pointer is borrowed from the record.
    device.DeleteTexture(id);
    return report;
}

MetalProgramReport BuildMetalProgramText(const uint8_t* data, size_t size)
{
    MetalProgramReport report;
    // Called for its effect alone: the device has to exist before a program is made.
    Device();
    // The text a shader pass hands over ends at its first zero byte.
    std::string text(reinterpret_cast<const char*>(data), size);
    // Cuts the copy where the program stops reading, so "ab", a zero and "cd" become "ab" and the
    // patches below start from the same text.
    text.resize(strnlen(text.c_str(), text.size()));
    std::unique_ptr<GpuProgramMetal> program(CreateGpuProgramMetal(text.c_str()));
    report.supported = program->IsSupported();
    mtl::Function* plain = program->GetFunction(0);
    bool vertex = program->GetStage() == GpuProgramMetal::kStageVertex;
    for (int mode = kFogLinear; mode <= kFogExp2; ++mode)
    {
        // A fresh copy for each mode, as the patch functions edit the text in place. After a
        // failed patch the copy is not examined.
        std::string patched = text;
        bool patchedOk = vertex ? PatchMetalVertexFog(patched, mode) : PatchMetalFragmentFog(patched);
        if (patchedOk)
        {
            // The fog constants sit in buffer 6 for a vertex program and buffer 1 for a fragment
            // program.
            std::string argument = std::string("constant metalFogStruct& _mtl_fog [[buffer(") + (vertex ? "6" : "1") +
                                   ")]], ";
            std::vector<std::string> insertions = {
                vertex ? "struct metalFogStruct { float4 fogParams; };\n" : "struct metalFogStruct { half4 fogColor; };\n",
                argument, "  half fogVar;\n",
                vertex ? kVertexFogCode[mode]
                       : "  _mtl_o._glesFragData_0.rgb = mix (_mtl_fog.fogColor.rgb, _mtl_o._glesFragData_0.rgb, "
                         "_mtl_i.fogVar);\n"};
            report.patchesSound = report.patchesSound && OnlyInserted(text, patched, insertions);
        }
        mtl::Function* function = program->GetFogVariant(mode);
        // One bit per mode: a failure of mode 2 sets the value 4.
        bool failed = (program->GetFailedVariants() >> mode) & 1;
        // A function other than the plain one needs a patch that worked and no failure bit.
        // Getting the plain one back is right only if the mode's failure bit is set.
        if (function != plain)
        {
            ++report.fogVariants;
            // The source is the patched text without its first nine characters, the length of
            // "metal_vs" and a line break. A text of nine or fewer gives an empty source.
            report.variantsSound = report.variantsSound && patchedOk && !failed && function != nullptr &&
                                   function->GetName() == "xlatMtlMain" &&
                                   function->GetSource() == (patched.size() > 9 ? patched.substr(9) : std::string());
        }
        else
            report.variantsSound = report.variantsSound && failed;
        // Asking again must give the same pointer, so a variant is kept and not built anew.
        report.variantsSound = report.variantsSound && program->GetFogVariant(mode) == function;
    }
    // Without fog the plain function itself is returned. 0xE covers bits 1 to 3, so a failure bit
    // for any other mode breaks the check.
    report.variantsSound = report.variantsSound && program->GetFogVariant(kFogDisabled) == plain &&
                           (program->GetFailedVariants() & ~0xEu) == 0;
    return report;
}

// The seed test picks its expected results by these names, so a renamed seed needs the test
// changed too.
std::vector<std::pair<const char*, std::vector<uint8_t>>> MetalProgramSeeds()
{
    // Cutting the end of the input struct in "fragment_struct_closed_later" moves the first "};"
    // further down. "anchors_in_the_header" has no line break after "metal_vs", so dropping nine
    // characters also takes the v of "vertex" and no entry point is left.
    return {
        {"translated_vertex", Bytes(ormel::support::MetalPrograms::VertexText())},
        {"translated_fragment", Bytes(ormel::support::MetalPrograms::FragmentText())},
        {"vertex_without_position", Bytes(Without(ormel::support::MetalPrograms::VertexText(), "float4 gl_Position [[position]];"))},
        {"fragment_struct_closed_later", Bytes(Without(ormel::support::MetalPrograms::FragmentText(), "};\nstruct xlatMtlShaderOutput"))},
        {"anchors_in_the_header", Bytes("metal_vsvertex xlatMtlShaderOutput constant xlatMtlShaderUniform& _mtl_u "
                                        "[[buffer(0)]] struct xlatMtlShaderOutput {};float4 gl_Position [[position]]"
                                        "return _mtl_o;")},
        {"header_only", Bytes("metal_fs")},
    };
}

// Each seed must give at least one entry point. The last two also put the keywords in a comment
// and a string literal, and use a return type with template arguments.
std::vector<std::pair<const char*, std::vector<uint8_t>>> MetalLibrarySeeds()
{
    return {
        {"translated_vertex", Bytes("metal_vs\n#include <metal_stdlib>\nusing namespace metal;\n"
                                    "struct xlatMtlShaderInput { float4 _glesVertex [[attribute(0)]]; };\n"
                                    "struct xlatMtlShaderOutput { float4 gl_Position [[position]]; };\n"
                                    "struct xlatMtlShaderUniform { float4x4 glstate_matrix_mvp; };\n"
                                    "vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
                                    "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n"
                                    "{ xlatMtlShaderOutput _mtl_o; _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * "
                                    "_mtl_i._glesVertex; return _mtl_o; }\n")},
        {"translated_fragment", Bytes("metal_fs\nstruct xlatMtlShaderOutput { half4 _glesFragData_0 [[color(0)]]; };\n"
                                      "fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
                                      "texture2d<half> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]])"
                                      "\n{ xlatMtlShaderOutput _mtl_o; return _mtl_o; }\n")},
        {"fixed_function", Bytes("// generated\nvertex VertexOutput ffpMtlVProgMain(VertexInput in [[stage_in]]) {}\n"
                                 "/* fragment */ fragment half4 ffpMtlFShaderMain(VertexOutput in [[stage_in]]) {}\n"
                                 "kernel void skin(device float4* out [[buffer(0)]]) {}\n")},
        {"literals_and_templates", Bytes("constant char* s = \"vertex x(\"; vertex vec<float, 4> a(uint v [[vertex_id]])"
                                         " { return 0; } fragment float4 b ( ) {} ")},
    };
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> MetalUploadSeeds()
{
    // The parameters follow the order in which UploadMetalTextureBytes decodes bytes 0 to 7. sub
    // fills bytes 8 to 11 and must hold exactly four values, or the pixel pattern would start at
    // the wrong place.
    auto seed = [](uint8_t kind, TextureFormat format, uint8_t width, uint8_t height, uint8_t depth, uint8_t mips,
                   uint8_t skipAndScale, uint8_t colorAndLimit, std::vector<uint8_t> sub = {0, 0, 0, 0}) {
        std::vector<uint8_t> bytes = {kind, (uint8_t)format, width, height, depth, mips, skipAndScale, colorAndLimit};
        bytes.insert(bytes.end(), sub.begin(), sub.end());
        // Sixteen different bytes (11, 48, 85 and on, wrapping past 255), so pixels that were
        // moved or swapped show up in the comparison.
        for (int i = 0; i < 16; ++i)
            bytes.push_back((uint8_t)(i * 37 + 11));
        return bytes;
    };
    // The seed test expects a texture from each of these except "dxt5_refused". In the sub-image
    // seeds, 0x81 halves the data and 0x84 asks for a width of 4 in the next format.
    return {
        {"rgba32_mipmapped", seed(0, kTexFormatRGBA32, 64, 32, 0, 7, 0, 0)},
        {"rgb24_skip_two", seed(0, kTexFormatRGB24, 64, 64, 0, 7, 2, 1)},
        {"too_large_for_64", seed(0, kTexFormatARGB32, 200, 16, 0, 1, 0, 4)},
        {"limit_1024_scaled", seed(0, kTexFormatAlpha8, 64, 2, 0, 12, 0x80, 2)},
        {"argb_float", seed(0, kTexFormatARGBFloat, 4, 4, 0, 3, 0, 0)},
        {"etc2_npot", seed(0, kTexFormatETC2_RGB, 12, 6, 0, 4, 0, 0)},
        {"eac_rgba8", seed(0, kTexFormatETC2_RGBA8, 16, 16, 0, 5, 0, 1)},
        {"pvrtc_2bpp_npot", seed(0, kTexFormatPVRTC_RGBA2, 20, 12, 0, 3, 0, 0)},
        {"dxt5_refused", seed(0, kTexFormatDXT5, 16, 16, 0, 1, 0, 0)},
        {"cube_rgba4444", seed(1, kTexFormatARGB4444, 8, 0, 0, 4, 0, 1)},
        {"volume_alpha16", seed(2, kTexFormatAlpha16, 8, 4, 6, 3, 0, 0)},
        {"sub_image_rgb24", seed(3, kTexFormatRGB24, 16, 16, 0, 1, 0, 0, {2, 3, 5, 7})},
        {"sub_image_short", seed(3, kTexFormatRGBA32, 16, 16, 0, 1, 0, 0, {0x81, 1, 8, 8})},
        {"sub_image_other_format", seed(3, kTexFormatRGBA32, 16, 16, 0, 1, 0, 0, {0, 0, 0x84, 4})},
    };
}
