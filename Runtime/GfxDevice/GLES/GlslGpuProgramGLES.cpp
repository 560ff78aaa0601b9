/*
 * Builds one GLSL program from a single text that holds both stages, and applies it at draws. Slot
 * 0 of the per-variant arrays is the program without fog, built by the constructor; slots above it
 * are fog modes, built on demand by GetFogVariant from the sources that the first build kept.
 * ApplyGpuProgram picks the slot from the device's fog mode, then reads the value buffer front to
 * back: plain values, constant buffers, texture records. A fog mode whose variant has not been
 * built draws with slot 0, so GetFogVariant has to run before the draw that wants the fog.
 */
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GLSLProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GLSLSourceGLES.h"
#include "Runtime/GfxDevice/GLES/ProgramBinaryCacheGLES.h"
#include "Runtime/GfxDevice/GLES/UniformBufferSetGLES.h"
#include "Runtime/GfxDevice/GLSLUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexBuffer.h"

namespace
{
// The device the program serves: the real one behind a client, else the current one.
GfxDevice* ProgramDevice()
{
    return IsRealGfxDeviceRegistered() ? &GetRealGfxDevice() : PeekGfxDevice();
}

// What a program reads when no device is there.
const BuiltinParamValues s_NoBuiltins;
const GfxFogParams s_NoFog;

// A plain text search, so longer names such as texture2DLod match as well, and so does a mention
// inside a comment.
bool UsesVertexTextures(const std::string& vertexSource)
{
    return vertexSource.find("texture2D") != std::string::npos || vertexSource.find("tex2D") != std::string::npos;
}

bool UsesCubeLodExtension(const std::string& source)
{
    return source.find("textureCubeLodEXT") != std::string::npos ||
           source.find("textureCubeGradEXT") != std::string::npos;
}
} // namespace

void DeclareConstantBuffersGLES(const GpuProgramParamList& params)
{
    GfxDevice* device = ProgramDevice();
    if (device == nullptr)
        return;
    for (const ConstantBufferParameters& buffer : params.GetConstantBuffers())
        device->DeclareConstantBuffer(buffer.nameID, buffer.size);
}

GlslGpuProgramGLES::GlslGpuProgramGLES(const std::string& text, GpuProgramCreateResult& output)
{
    m_ProgramKind = kProgramKind;
    // The shader keeps a parameter list per fog mode: each variant has its own locations.
    output.perFogModeParams = true;
    output.success = true;
    // An empty text counts as success without a GL program. No vertex source is kept either, so
    // GetFogVariant answers 0 for it.
    if (text.empty())
        return;

    // Failure is assumed from here on, so each early return below leaves the program marked
    // unsupported; the last two lines take it back.
    m_NotSupported = true;
    output.success = false;
    if (!Create(text, output.GetChannels()))
    {
        PrintConsole("Warning: Creation of shader '%s' failed.\n", CurrentShaderName.c_str());
        return;
    }

    GpuProgramParamList& params = output.GetParams();
    UseProgramGLES(m_Programs[0]);
    DiscoverProgramUniformsGLES(m_Programs[0], params, output.propertyUsage, true);
    DeclareConstantBuffersGLES(params);
    // The program without fog has no fog uniforms: -1 is what GL answers for a location that does
    // not exist.
    m_Caches[0].Create(params, -1, -1);

    // Using exactly the limit is allowed: with 8 units, 8 textures pass and 9 are refused. The GL
    // program of a refused shader stays until the destructor deletes it.
    if ((int)params.GetTextureParams().size() > gGraphicsCaps.maxTexImageUnits)
    {
        PrintConsole("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n",
                     CurrentShaderName.c_str());
        return;
    }
    m_NotSupported = false;
    output.success = true;
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    for (int variant = 0; variant < kVariantCount; ++variant)
        DeleteVariant(variant);
}

void GlslGpuProgramGLES::DeleteVariant(int variant)
{
    // GL only marks a shader that is still attached to a program, and frees it when the program
    // goes, so shaders may be deleted first. After a load from the binary cache there are no
    // shaders and both names are 0.
    if (m_VertexShaders[variant] != 0)
        gGL.glDeleteShader(m_VertexShaders[variant]);
    if (m_FragmentShaders[variant] != 0)
        gGL.glDeleteShader(m_FragmentShaders[variant]);
    if (m_Programs[variant] != 0)
    {
        gGL.glDeleteProgram(m_Programs[variant]);
        // GL hands the name out again: the device must not take a later program for this one.
        GLESDeviceState* state = GetGLESDeviceState();
        if (state != nullptr && state->lastProgram == (int)m_Programs[variant])
            state->lastProgram = -1;
    }
    // Zero means not built. GetFogVariant cleans up a failed build through here and the destructor
    // visits the same slot again, so names left behind would be deleted twice.
    m_VertexShaders[variant] = 0;
    m_FragmentShaders[variant] = 0;
    m_Programs[variant] = 0;
    m_Caches[variant].Free();
}

bool GlslGpuProgramGLES::Create(const std::string& text, VertexChannelMap& channels)
{
    m_Programs[0] = gGL.glCreateProgram();
    // What is left once both sections are out is what the two stages share.
    std::string common = text;
    // The second extraction works on what the first left over. A text made of shared part A,
    // vertex section B and fragment section C gives the vertex source A+B and the fragment source
    // A+C.
    std::string vertexSection = ExtractShaderSection("VERTEX", text, &common);
    std::string fragmentSection = ExtractShaderSection("FRAGMENT", common, &common);
    std::string vertexSource = common + vertexSection;
    std::string fragmentSource = common + fragmentSection;
    if (!CompileAndLinkProgramGLES(0, vertexSource, fragmentSource, channels))
        return false;
    // Kept only after a successful build: GetFogVariant takes an empty vertex source to mean that
    // there is nothing to derive a fog variant from.
    m_VertexSource = std::move(vertexSource);
    m_SourceText = std::move(fragmentSource);
    return true;
}

// Fills the program already created in the variant's slot, from a cached binary or by compiling.
// Attribute locations are set before linking, since GL applies them at the link. Variant 0 works
// them out from the source; the others copy them from program 0, so that one channel map serves
// all variants. On false, whatever was created stays in the slot for DeleteVariant.
bool GlslGpuProgramGLES::CompileAndLinkProgramGLES(int variant, const std::string& vertexSource,
                                                   const std::string& fragmentSource, VertexChannelMap& channels)
{
    const GLuint program = m_Programs[variant];
    std::string fragment = PrepareFragmentSource(fragmentSource, gGraphicsCaps.hasHighpFragmentShaders);

    // A binary the driver takes back spares the compile; anything else about the file only
    // means compiling.
    const bool cacheOn = gGraphicsCaps.hasProgramBinary && !GetProgramBinaryCacheFolder().empty();
    std::string cachePath;
    bool attributesBound = false;
    if (cacheOn)
    {
        // The path depends on the prepared fragment source, before any cube lookup replacement
        // further down.
        cachePath = GetProgramBinaryCachePath(vertexSource, fragment);
        ProgramBinaryFile file;
        if (ReadProgramBinaryFile(cachePath, file))
        {
            bool bound = true;
            if (variant == 0)
            {
                // Needed even if the binary loads: nothing else on that path touches the caller's
                // channel map.
                bound = BindProgramAttributes(vertexSource, channels, program);
                attributesBound = true;
            }
            else
            {
                CopyAttributeBindings(program, m_Programs[0]);
            }
            // When binding fails the binary is not tried, and the build goes on with compiling.
            if (bound && LoadProgramBinary(program, file))
                return true;
        }
    }

    if (gGraphicsCaps.maxVertexTextureUnits == 0 && UsesVertexTextures(vertexSource))
    {
        ErrorString(FormatString("GLES20: %s:\n", CurrentShaderName.c_str()).c_str());
        ErrorString("GLES20: vprog textures are used, but not supported.\n");
        return false;
    }

    const GLuint vertexShader = gGL.glCreateShader(GL_VERTEX_SHADER);
    // Stored before compiling, so that a failed compile still leaves the name where DeleteVariant
    // finds it.
    m_VertexShaders[variant] = vertexShader;
    // A location beyond the device's limit leaves that attribute unbound; the build goes on.
    if (variant == 0)
    {
        if (!attributesBound)
            BindProgramAttributes(vertexSource, channels, program);
    }
    else
    {
        CopyAttributeBindings(program, m_Programs[0]);
    }
    if (!CompileShaderGLES(vertexShader, kGLSLVertexShader, vertexSource))
        return false;

    const GLuint fragmentShader = gGL.glCreateShader(GL_FRAGMENT_SHADER);
    m_FragmentShaders[variant] = fragmentShader;
    bool compiled = CompileShaderGLES(fragmentShader, kGLSLFragmentShader, fragment);
    if (!compiled && gGraphicsCaps.hasBuggyTextureCubeLod)
    {
        if (UsesCubeLodExtension(fragment))
        {
            PrintConsole("textureCubeLodEXT or textureCubeGradEXT usage detected.\n");
            PrintConsole("GL_EXT_shader_texture_lod extension is buggy on PowerVR drivers.\n");
            PrintConsole("replacing textureCubeLodEXT->textureCubeLod and textureCubeGradEXT->textureCubeGradARB as a "
                         "workaround.\n");
            // Changes the local copy alone. The kept source stays as it was, so each fog variant
            // goes through this retry on its own.
            ReplaceCubeLodExtensionFunctions(fragment);
        }
        compiled = CompileShaderGLES(fragmentShader, kGLSLFragmentShader, fragment);
    }
    if (!compiled)
        return false;

    if (!LinkProgramGLES(program, vertexShader, fragmentShader))
        return false;
    // A program that needed the replaced functions is stored under the path of the unreplaced
    // source, so the next run finds it without repeating the failed compile.
    if (cacheOn)
        StoreProgramBinary(program, cachePath);
    return true;
}

// Answers the slot to use for a fog mode, building it on the first request; 0 means drawing
// without fog. The parameter list must be the one kept for this mode, because it receives this
// variant's uniform locations.
int GlslGpuProgramGLES::GetFogVariant(int fogMode, GpuProgramParamList& params, VertexChannelMap& channels)
{
    // A mode that failed once is remembered and not tried again, which would cost a patch and a
    // compile at each request.
    if (fogMode <= 0 || fogMode >= kVariantCount || m_VariantFailed[fogMode] || m_VertexSource.empty())
        return 0;
    if (m_Programs[fogMode] != 0)
        return fogMode;

    // Patched as copies: the other fog modes start from the unpatched sources.
    std::string vertexSource = m_VertexSource;
    std::string fragmentSource = m_SourceText;
    if (!PatchShaderSourceForFog(vertexSource, fragmentSource, fogMode, CountVaryingDeclarations(vertexSource)))
    {
        PrintConsole("failed to patch fog code into shader\n");
        m_VariantFailed[fogMode] = true;
        return 0;
    }
    m_Programs[fogMode] = gGL.glCreateProgram();
    if (!CompileAndLinkProgramGLES(fogMode, vertexSource, fragmentSource, channels))
    {
        // Sets the program name back to 0. Otherwise the test above and ApplyGpuProgram would take
        // the failed program for a finished variant.
        DeleteVariant(fogMode);
        m_VariantFailed[fogMode] = true;
        return 0;
    }

    const GLuint program = m_Programs[fogMode];
    UseProgramGLES(program);
    DiscoverProgramUniformsGLES(program, params, nullptr, true);
    DeclareConstantBuffersGLES(params);
    m_FogParamsLocations[fogMode] = gGL.glGetUniformLocation(program, "_ormel_FogParams");
    m_FogColorLocations[fogMode] = gGL.glGetUniformLocation(program, "_ormel_FogColor");
    params.PrepareValues();
    m_Caches[fogMode].Create(params, m_FogParamsLocations[fogMode], m_FogColorLocations[fogMode]);
    return fogMode;
}

void GlslGpuProgramGLES::ApplyGpuProgram(const GpuProgramParamList&) {}

// Makes the fitting variant current, sends its values and returns its slot. The list must belong
// to that same variant, as uniform locations differ between them, and the buffer must be laid out
// in the order of that list.
int GlslGpuProgramGLES::ApplyGpuProgram(const GpuProgramParamList& params, const uint8_t* buffer)
{
    if (m_Programs[0] == 0)
        return 0;
    // Every draw comes here: the device and its state are looked up once.
    GfxDevice* device = ProgramDevice();
    const GfxFogParams& fog = device != nullptr ? device->GetFogParams() : s_NoFog;
    // A mode without a built program falls back to slot 0, so the object is drawn without fog
    // instead of not at all.
    const int variant = fog.mode > 0 && fog.mode < kVariantCount && m_Programs[fog.mode] != 0 ? fog.mode : 0;
    GLESDeviceState* state = GetGLESDeviceState();
    const GLuint program = m_Programs[variant];
    if (state == nullptr || state->lastProgram != (int)program)
        UseProgramGLES(program);

    UniformValueCache& cache = m_Caches[variant];
    const uint8_t* cursor =
        ApplyValueParametersGLES(cache, params, device != nullptr ? device->GetBuiltinParamValues() : s_NoBuiltins, buffer);
    UniformBufferSetGLES* uniformBuffers =
        gGraphicsCaps.useUniformBuffers && state != nullptr ? &state->uniformBuffers : nullptr;
    // Only this program's blocks are bound at the draw: a buffer another program left at
    // the same binding point would otherwise be bound over one of this program's.
    if (uniformBuffers != nullptr)
        uniformBuffers->ResetBindings();
    // Called without uniform buffers too, because the returned position is where the texture
    // records start.
    if (!params.GetConstantBuffers().empty())
        cursor = ApplyConstantBufferValuesGLES(uniformBuffers, params, cursor);
    if (cursor != nullptr)
    {
        for (const TextureParameter& texture : params.GetTextureParams())
        {
            TextureStageRecord stage;
            // Copied out because a record in the byte stream need not be aligned for its type.
            // There is one record per texture parameter, in list order.
            std::memcpy(&stage, cursor, sizeof(stage));
            cursor += sizeof(stage);
            ApplyTextureStage(texture.index, texture.samplerIndex, stage);
        }
    }

    // Fog values are not in the buffer; they come from the device at each draw.
    if (variant > 0)
    {
        if (m_FogColorLocations[variant] >= 0)
            SetUniform4Cached(cache, false, m_FogColorLocations[variant], &fog.color.r);
        float z = 0.0f, w = 0.0f;
        float range = fog.end - fog.start;
        // With start 10 and end 110, z is -0.01 and w is 1.1, so z * distance + w falls from 1 at
        // distance 10 to 0 at 110. A range close to zero leaves both at 0 and avoids the division.
        if (variant == kFogLinear && std::fabs(range) > 1e-4f)
        {
            z = -1.0f / range;
            w = fog.end / range;
        }
        // The two density terms are filled in for every fog mode, z and w for linear fog alone.
        const float fogParams[4] = {fog.density * 1.2011224f, fog.density * 1.442695f, z, w};
        SetUniform4Cached(cache, false, m_FogParamsLocations[variant], fogParams);
    }
    return variant;
}

// Answers null for a program class other than GLSL. A failed build still returns an object, which
// the caller owns; the failure shows in the result. A null text is treated as an empty one.
GpuProgram* GlslGpuProgramGLES::Make(GfxDevice&, GpuProgramClass programClass, const char* text,
                                     GpuProgramCreateResult& result)
{
    if (programClass != kGpuProgramGLSL)
        return nullptr;
    return new GlslGpuProgramGLES(text != nullptr ? text : "", result);
}
