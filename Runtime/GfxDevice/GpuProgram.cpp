/*
 * Matches the opening characters of a program text against known prefixes to decide whether the
 * renderer takes it and which program class to make. The support query and creation test the
 * prefixes in the same order, so a new prefix has to go into both. Creation then hands the text to
 * the device's maker along with a result record, whose parts are allocated on first use and
 * dropped again by the clear and destroy calls.
 */
#include "Runtime/GfxDevice/GpuProgram.h"

#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParamList.h"

namespace
{
// Program kinds of other interfaces and platforms: never supported here.
const char* const kARBAndGLSLPrefixes[] = {"!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL"};
// Compared as prefixes, so "vs_4_0" also matches "vs_4_0_level_9".
const char* const kOtherPlatformPrefixes[] = {
    "vs_1_1",         "vs_2_0",         "vs_3_0",  "ps_2_0",     "ps_3_0",     "vs_4_0_level_9", "ps_4_0_level_9",
    "vs_dx11",        "vs_4_0",         "vs_5_0",  "ps_dx11",    "ps_4_0",     "ps_5_0",         "gs_4_0",
    "gs_5_0",         "hs_5_0",         "ds_5_0",  "vs_360",     "ps_360",     "sce_vp_rsx",     "sce_fp_rsx",
    "agal_vs",        "agal_ps",        "sce_vp_psp2", "sce_fp_psp2", "sce_vs", "sce_ps",         "sce_hs",
    "sce_ds",         "sce_gs",
};
const char kGLES3Prefix[] = "!!GLES3";
const char kGLESPrefix[] = "!!GLES";
const char kATIPrefix[] = "!!ATIfs1.0";
// Unrecognised texts are quoted by at most this many characters.
const size_t kQuotedCharacters = 10;

// strncmp stops at the text's terminator, so a text shorter than the prefix fails to match: "!!GL"
// against "!!GLES" gives false.
bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

template <size_t Count>
bool StartsWithAny(const char* text, const char* const (&prefixes)[Count])
{
    for (const char* prefix : prefixes)
        if (StartsWith(text, prefix))
            return true;
    return false;
}

bool IsMetalText(const char* text)
{
    return StartsWith(text, "metal_vs") || StartsWith(text, "metal_fs");
}

bool IsGLES2Kind(GfxRendererKind kind)
{
    return kind == kGfxRendererOpenGLES20 || kind == kGfxRendererOpenGLES20Alternate;
}

void ReportATIProgram()
{
    PrintConsole("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
}

// A device without a maker gives null and leaves the result untouched, with no error added.
GpuProgram* MakeProgram(GfxDevice& device, GpuProgramClass programClass, const char* text,
                        GpuProgramCreateResult& result)
{
    GpuProgramMaker maker = device.GetGpuProgramMaker();
    return maker != nullptr ? maker(device, programClass, text, result) : nullptr;
}
} // namespace

std::string CurrentShaderName;

// Defined here because the header only declares the parameter list and the channel map, and the
// unique_ptr members need the complete types to destroy them.
GpuProgramCreateResult::GpuProgramCreateResult() = default;
GpuProgramCreateResult::~GpuProgramCreateResult() = default;

// The reference lasts until the record is cleared or destroyed. A null pointer in the record means
// that nothing has asked for the list.
GpuProgramParamList& GpuProgramCreateResult::GetParams()
{
    if (params == nullptr)
        params = std::make_unique<GpuProgramParamList>();
    return *params;
}

VertexChannelMap& GpuProgramCreateResult::GetChannels()
{
    if (channels == nullptr)
        channels = std::make_unique<VertexChannelMap>();
    return *channels;
}

// Leaves the success flag alone; a null error list means no error was added.
void GpuProgramCreateResult::AddError(const std::string& message, int line)
{
    if (errors == nullptr)
        errors = std::make_unique<std::vector<GpuProgramError>>();
    errors->push_back({message, line});
}

// propertyUsage keeps its value: it points to a set the record does not own.
void ClearGpuProgramCreateResult(GpuProgramCreateResult& result)
{
    DestroyGpuProgramCreateResult(result);
    result.success = false;
    result.perFogModeParams = false;
    result.propertyNames.clear();
}

// Leaves the flags and the property names as they are; clearing resets those as well.
void DestroyGpuProgramCreateResult(GpuProgramCreateResult& result)
{
    result.params.reset();
    result.errors.reset();
    result.channels.reset();
}

bool IsGpuProgramSupported(const char* text)
{
    GfxDevice* device = PeekGfxDevice();
    GfxRendererKind kind = device != nullptr ? device->GetRenderer() : kGfxRendererNone;
    if (kind == kGfxRendererNone)
        return true;
    if (text == nullptr)
        text = "";
    if (StartsWithAny(text, kARBAndGLSLPrefixes))
        return false;
    // "!!GLES3" before "!!GLES", which it starts with.
    if (StartsWith(text, kGLES3Prefix))
        return kind == kGfxRendererOpenGLES30;
    if (StartsWith(text, kGLESPrefix))
        return IsGLES2Kind(kind);
    if (StartsWith(text, kATIPrefix))
    {
        ReportATIProgram();
        return false;
    }
    if (StartsWithAny(text, kOtherPlatformPrefixes))
        return false;
    if (IsMetalText(text))
        return kind == kGfxRendererMetal;
    // Texts that match no prefix count as supported, among them "!!error" and the empty text;
    // creation rejects and reports those.
    return true;
}

GpuProgram* CreateGpuProgramFromText(const char* text, GpuProgramCreateResult& result)
{
    if (text == nullptr)
        text = "";
    GfxDevice* device = IsRealGfxDeviceRegistered() ? &GetRealGfxDevice() : PeekGfxDevice();
    GfxRendererKind kind = device != nullptr ? device->GetRenderer() : kGfxRendererNone;

    if (StartsWithAny(text, kARBAndGLSLPrefixes))
        return nullptr;
    if (StartsWith(text, kGLES3Prefix))
    {
        if (kind != kGfxRendererOpenGLES30)
            return nullptr;
        // The device cannot be null here, since a null device gives kGfxRendererNone and has
        // already returned. The maker gets the text from its eighth character on, just after
        // "!!GLES3".
        return MakeProgram(*device, kGpuProgramGLSL, text + std::strlen(kGLES3Prefix), result);
    }
    if (StartsWith(text, kGLESPrefix))
    {
        if (!IsGLES2Kind(kind))
            return nullptr;
        return MakeProgram(*device, kGpuProgramGLSL, text + std::strlen(kGLESPrefix), result);
    }
    if (StartsWith(text, kATIPrefix))
    {
        ReportATIProgram();
        return nullptr;
    }
    if (StartsWithAny(text, kOtherPlatformPrefixes))
        return nullptr;
    // Metal texts go to the maker whole, with "metal_vs" or "metal_fs" still in front.
    if (IsMetalText(text))
        return kind == kGfxRendererMetal ? MakeProgram(*device, kGpuProgramMetal, text, result) : nullptr;
    // An exact match, unlike the tests above: "!!error" with anything after it is reported as
    // unrecognised.
    if (std::strcmp(text, "!!error") == 0)
    {
        PrintConsole("Shader had programs with errors, disabling subshader\n");
        return nullptr;
    }
    if (*text == '\0')
    {
        result.AddError("Empty program string", -1);
        return nullptr;
    }
    // The text is quoted, never used as a format.
    std::string quoted(text, strnlen(text, kQuotedCharacters));
    result.AddError("Unrecognized program string: " + quoted + " ...", -1);
    return nullptr;
}
