/*
 * Decides whether a shader pass can run on the device, works out which mesh channels it needs, and
 * applies it before drawing. Validate creates the texture combiners that Apply later hands to the
 * device when no fragment program is active. SetupVertexChannels fills the channel map that Apply
 * returns when the render state supplies none. A grab pass instead copies the screen into a pooled
 * texture and publishes it globally, sharing its grab-texture state with other grab passes. The
 * pass counts its references, and its destructor releases the programs and combiners.
 */
#include "Runtime/Shaders/Pass.h"

#include <cstdarg>
#include <cmath>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/GrabTextures.h"
#include "Runtime/Shaders/PassCameraServices.h"
#include "Runtime/Shaders/Program.h"
#include "Runtime/Shaders/ShaderParseTree.h"
#include "Runtime/Shaders/ShaderPropertyResolution.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Shaders/TexEnv.h"

namespace Glintmark
{
namespace
{
// The position in this table is the light mode's number: ReadLightModeTags searches it by index
// and GetLightModeName indexes it directly, so the order must match the light-mode constants.
const char* const kLightModeNames[kLightModeCount] = {
    "ALWAYS",      "VERTEX",      "VERTEXLM",    "VERTEXLMRGBM", "FORWARDBASE",
    "FORWARDADD",  "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR"};

// Rounded to the nearest pixel; what an int cannot hold gives 0.
int RoundSide(float side)
{
    // A side of 1279.5 becomes 1280 and 0.4 becomes 0. The range test precedes the cast because
    // converting a float that int cannot hold is undefined; a NaN fails the test too.
    const float rounded = side + 0.5f;
    return rounded >= 0.0f && rounded < 2147483648.0f ? (int)rounded : 0;
}

// The texture-coordinate input a texture of the coordinate generation feeds: generation
// from normals reads the normal, object-linear generation reads nothing.
void BindTextureCoordinates(VertexChannelMap& channels, const PropertySheet* sheet, int32_t textureProperty,
                            int input)
{
    FastPropertyName name;
    name.index = textureProperty;
    int dimension = -1;
    int texGen = -1;
    ResolveTextureInfo(sheet, name, dimension, texGen);
    switch (texGen)
    {
    case kTexGenSphereMap:
    case kTexGenCubeReflect:
    case kTexGenCubeNormal:
        channels.Bind(kShaderChannelNormal, kPassInputNormal);
        break;
    case kTexGenObject:
        break;
    default:
        channels.Bind(kShaderChannelTexCoord0, input);
        break;
    }
}
} // namespace

const char* GetLightModeName(int lightMode)
{
    return lightMode >= 0 && lightMode < kLightModeCount ? kLightModeNames[lightMode] : "";
}

// The console's shader warnings: "WARNING: Shader " and the line, naming the shader being
// loaded.
void PrintShaderWarning(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string line = FormatStringVA(format, arguments);
    va_end(arguments);
    // The finished line is passed through %s, so a percent sign in a shader or pass name is not
    // read as a format again.
    PrintConsole("WARNING: Shader %s", line.c_str());
}

void* Pass::operator new(size_t size)
{
    return NewWithLabel(size, kMemShader, 16, "", __LINE__);
}

void Pass::operator delete(void* block)
{
    FreeWithLabel(block, kMemShader);
}

Pass::Pass(PassKind kind) : m_Kind(kind) {}

Pass::~Pass()
{
    ReleaseGPUResources();
}

// The object may be gone when this returns, so a caller must not touch the pass after giving up
// its reference.
void Pass::Release()
{
    if (--m_RefCount == 0)
        delete this;
}

// Replaces the whole list; a zero or negative count leaves it empty. ValidateNormalPass builds the
// combiners from this list once and keeps them, so the stages have to be set before validation.
void Pass::SetTextureStages(const TextureBinding* stages, int count)
{
    m_Stages.assign(stages, stages + (count > 0 ? count : 0));
}

int Pass::ReadLightModeTags()
{
    const ShaderTagIDs& ids = GetShaderTagIDs();
    // Without a light-mode tag, the lighting flag decides between VERTEX and ALWAYS.
    int lightMode = m_State.lighting != 0 ? kLightModeVertex : kLightModeAlways;
    const ShaderTagID value = FindShaderTag(m_Tags, ids.lightMode);
    if (value != -1)
    {
        const std::string text = GetShaderTagName(value);
        lightMode = -1;
        for (int mode = 0; mode < kLightModeCount && lightMode == -1; ++mode)
            if (StrICmp(text.c_str(), kLightModeNames[mode]) == 0)
                lightMode = mode;
        if (lightMode == -1)
        {
            ErrorString(("Invalid lightMode: " + text).c_str());
            // An unknown name falls back to ALWAYS even when lighting is on.
            lightMode = kLightModeAlways;
        }
    }

    int softVegetation = 0;
    const ShaderTagID options = FindShaderTag(m_Tags, ids.requireOptions);
    if (options != -1)
    {
        const std::string text = ToUpperAscii(GetShaderTagName(options));
        softVegetation = text.find("SOFTVEGETATION") != std::string::npos ? 1 : 0;
    }
    // The mode sits above the low 16 bits and the option in bit 0: FORWARDBASE is 4, so with soft
    // vegetation the value is (4 << 16) | 1 = 262145. The return value is the bare mode.
    m_LightModeAndOptions = (lightMode << 16) | softVegetation;
    return lightMode;
}

bool Pass::Validate(const PropertySheet* sheet)
{
    switch (m_Kind)
    {
    case kPassUse:
        return false;
    case kPassGrab:
        // Sides that are not powers of two matter because ApplyGrab asks for a texture of the
        // target's own size, such as 1366 by 768.
        return RenderTexture::IsEnabled() && gGraphicsCaps.npotRT > 0 && gGraphicsCaps.hasGrabPass;
    default:
        return ValidateNormalPass(sheet);
    }
}

bool Pass::ValidateNormalPass(const PropertySheet* sheet)
{
    const char* shaderName = g_ParsedShaderName.c_str();
    const bool hasVertexProgram = m_State.GetProgram(kShaderVertex) != nullptr;
    // Without fixed function both stages must be programs, so a pass with just a vertex program is
    // refused too.
    if (!gGraphicsCaps.hasFixedFunction && (!hasVertexProgram || m_State.GetProgram(kShaderFragment) == nullptr))
    {
        PrintShaderWarning("Unsupported: '%s' - Pass '%s' has no shader programs (Fixed-Function not supported)\n",
                           shaderName, m_Name.c_str());
        return false;
    }
    if (!m_State.IsSupported())
    {
        PrintShaderWarning("Unsupported: '%s' - Pass '%s' shader state not supported\n", shaderName, m_Name.c_str());
        return false;
    }
    // Combiners from an earlier validation are kept, so validating again does not create a second
    // set; the support checks above still run each time.
    if (m_Combiners != nullptr)
        return true;

    const bool colorBound = (m_Channels.sourceMask & (1u << kShaderChannelColor)) != 0;
    const bool vertexColorOrLighting =
        m_State.lighting != 0 || hasVertexProgram || colorBound || m_State.colorMaterial != 0;
    // With no device, no combiners are made and the pass fails below with the combiner warning.
    if (GfxDevice* device = PeekGfxDevice())
        m_Combiners = device->CreateTextureCombiners((int)m_Stages.size(), m_Stages.data(), sheet,
                                                     vertexColorOrLighting, m_State.separateSpecular != 0);
    if (m_Combiners == nullptr)
    {
        PrintShaderWarning("Unsupported: '%s' - Invalid texture combiner\n", shaderName);
        return false;
    }
    return true;
}

void Pass::CollectReferencedProperties(const PropertySheet* shaderDefaults,
                                       dynamic_array<FastPropertyName>& shaderStateProperties)
{
    // The flag sends the first call through the collecting method and later calls through the
    // adding one.
    if (m_PropertiesCollected)
        m_State.AddReferencedPropertiesTo(shaderDefaults, shaderStateProperties);
    else
        m_State.CollectReferencedProperties(shaderDefaults, shaderStateProperties);
    m_PropertiesCollected = true;
}

int Pass::SetupVertexChannels(const PropertySheet* sheet)
{
    // A non-negative value marks the work as done. It must not run twice: the first run binds
    // inputs, so a second would find targetMask set and take the path for channels bound in the
    // source.
    if (m_SetUpChannels >= 0)
        return m_SetUpChannels;
    const bool hasVertexProgram = m_State.GetProgram(kShaderVertex) != nullptr;
    const int stageInputs = (int)m_Stages.size() < kPassTexCoordInputCount ? (int)m_Stages.size()
                                                                            : kPassTexCoordInputCount;
    if (m_Channels.targetMask == 0)
    {
        // No bindings in the source: what the fixed-function state and the stages read.
        m_Channels.Bind(kShaderChannelVertex, kPassInputPosition);
        if (m_State.lighting != 0)
            m_Channels.Bind(kShaderChannelNormal, kPassInputNormal);
        if (m_State.colorMaterial != 0)
            m_Channels.Bind(kShaderChannelColor, kPassInputColor);
        for (int stage = 0; stage < stageInputs; ++stage)
            BindTextureCoordinates(m_Channels, sheet, m_Stages[(size_t)stage].textureProperty,
                                   kPassInputTexCoord0 + stage);
        // With no vertex program, the textures a fragment program samples still need coordinates.
        // One channel map serves all variants, so the textures of each are bound, with texture i
        // feeding coordinate input i.
        const Program* fragment = m_State.GetProgram(kShaderFragment);
        if (fragment != nullptr && !hasVertexProgram)
            for (int variant = 0; variant < fragment->GetVariantCount(); ++variant)
            {
                const std::vector<TextureParameter>& textures =
                    fragment->GetVariantAt(variant)->GetParams().GetTextureParams();
                for (size_t i = 0; i < textures.size() && i < (size_t)kPassTexCoordInputCount; ++i)
                    BindTextureCoordinates(m_Channels, sheet, textures[i].nameID, kPassInputTexCoord0 + (int)i);
            }
    }
    else if (hasVertexProgram)
        m_Channels.Unbind(kPassInputTexCoord);
    else
    {
        // The source bound a channel to texture coordinates without naming a stage: every
        // stage that reads plain coordinates takes it.
        const ShaderChannel generic = m_Channels.GetSourceForInput(kPassInputTexCoord);
        if (generic != kShaderChannelNone)
            for (int stage = 0; stage < stageInputs; ++stage)
            {
                const TexEnv* environment =
                    sheet != nullptr ? sheet->FindTexEnv(m_Stages[(size_t)stage].textureProperty) : nullptr;
                // Stages that generate their coordinates are left out, as are those whose texture
                // has no entry in the sheet.
                if (environment != nullptr && environment->texGen == kTexGenDisabled)
                    m_Channels.Bind(generic, kPassInputTexCoord0 + stage);
            }
        // The generic input has done its work once its channel is handed to the stages. Position
        // is then bound even if the source did not name it.
        m_Channels.Unbind(kPassInputTexCoord);
        m_Channels.Bind(kShaderChannelVertex, kPassInputPosition);
    }
    m_SetUpChannels = (int)m_Channels.sourceMask | m_ProgramChannels;
    return m_SetUpChannels;
}

const VertexChannelMap* Pass::Apply(uint32_t key, const PropertySheet* sheet, Shader* shader)
{
    if (m_Kind == kPassGrab)
    {
        ApplyGrab();
        return nullptr;
    }
    if (m_Kind != kPassNormal)
        return nullptr;
    // The state goes first because the test below asks which program stages are active on the
    // device.
    const VertexChannelMap* channels = m_State.Apply(key, sheet, shader);
    GfxDevice& device = GetGfxDevice();
    // Without a programmable fragment stage the texture stages draw through the combiners.
    if (!device.IsShaderActive(kShaderFragment) && m_Combiners != nullptr)
        device.SetTextureCombiners(m_Combiners, sheet);
    // The fallback map is a member of the pass, so the returned pointer must not outlive it.
    return channels != nullptr ? channels : &m_Channels;
}

void Pass::ApplyGrab()
{
    PassCamera camera;
    // Without a camera there is no viewport to copy and no projection for the matrix below, so
    // nothing is grabbed.
    if (!GetCurrentPassCamera(camera))
        return;
    GfxDevice& device = GetGfxDevice();

    int width;
    int height;
    if (RenderTexture* active = RenderTexture::GetActive())
    {
        width = active->GetWidth();
        height = active->GetHeight();
    }
    else
    {
        width = RoundSide(camera.renderRect.width);
        height = RoundSide(camera.renderRect.height);
    }
    auto takeTexture = [&]() -> RenderTexture* {
        TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
        if (pool == nullptr)
            return nullptr;
        const RenderTextureFormat format =
            camera.hdr ? device.GetDefaultHDRRenderTextureFormat() : device.GetDefaultRenderTextureFormat();
        return pool->GetTempBuffer(width, height, 2, format, 0, TemporaryRenderTexturePool::kReadWriteDefault, 1);
    };

    GrabTextureState& state = GetGrabTextureState();
    RenderTexture* texture = nullptr;
    bool copy = true;
    if (!m_GrabTextureName.IsValid())
    {
        // The previous unnamed texture is given back first, so the shared state holds at most one.
        ReleaseUnnamedGrabTexture(state);
        texture = takeTexture();
        state.unnamed = texture != nullptr ? texture->GetInstanceID() : 0;
    }
    else
    {
        NamedGrabTexture* entry = nullptr;
        for (NamedGrabTexture& grab : state.named)
            if (grab.name == m_GrabTextureName.index)
            {
                entry = &grab;
                break;
            }
        texture = entry != nullptr ? FindGrabTexture(entry->texture) : nullptr;
        // A later pass with the same name reuses the first copy and sees the screen as it was
        // then, while an unnamed grab copies afresh each time.
        if (texture != nullptr)
            copy = false;
        else
        {
            // An entry whose request failed gets the new texture, with the screen copied
            // into it as for a first grab.
            texture = takeTexture();
            // A failed request is stored as 0, and reusing an existing entry keeps one record per
            // name.
            const InstanceID id = texture != nullptr ? texture->GetInstanceID() : 0;
            if (entry != nullptr)
                entry->texture = id;
            else
                state.named.push_back(NamedGrabTexture{m_GrabTextureName.index, id});
        }
    }
    if (texture == nullptr)
        return;
    if (copy)
    {
        const RectInt& rect = camera.viewportPixels;
        texture->GrabPixels(rect.x, rect.y, rect.width, rect.height);
        texture->AdjustTexelSizeForFlip(true);
    }

    texture->SetFilterMode(1);
    static const FastPropertyName kGrabTexture("_GrabTexture");
    const FastPropertyName name = m_GrabTextureName.IsValid() ? m_GrabTextureName : kGrabTexture;
    texture->SetGlobalShaderProperty(name.GetName());
    TexEnv* environment = GetGlobalProperties().FindTexEnv(name.index);
    if (environment == nullptr)
        return;
    // Clip space to texture space, applied after the camera's projection, so that fixed-
    // function stages sample the grab projectively at the fragment's own position.
    const float scaleY = device.GetInvertProjection() ? 0.5f : (device.TexturesStartAtBottom() ? 0.5f : -0.5f);
    // Halving and then adding half of w maps clip space from -1..1 to 0..1: with w = 1, x = -1
    // gives 0 and x = 1 gives 1. With scaleY = -0.5 the vertical axis is turned over, so y = 1
    // gives 0 and y = -1 gives 1.
    Matrix4x4f matrix;
    Matrix4x4SetIdentity(matrix);
    matrix.Get(0, 0) = 0.5f;
    matrix.Get(1, 1) = scaleY;
    matrix.Get(2, 2) = 0.5f;
    matrix.Get(0, 3) = 0.5f;
    matrix.Get(1, 3) = 0.5f;
    matrix.Get(2, 3) = 0.5f;
    Matrix4x4MultiplyInPlace(matrix, camera.projection);
    environment->SetMatrix(matrix);
    // Eye-linear generation supplies eye-space positions, which is why the matrix has to include
    // the camera's projection.
    environment->SetTexGen(kTexGenEyeLinear);
}

void Pass::ReleaseGPUResources()
{
    m_State.ReleasePrograms();
    if (m_Combiners == nullptr)
        return;
    if (GfxDevice* device = PeekGfxDevice())
        device->DeleteTextureCombiners(m_Combiners);
    else
    {
        // No device is left to take the combiners, so they are deleted directly.
        delete m_Combiners;
        m_Combiners = nullptr;
    }
}

TexturePropertyRecord* ResolveTextureForProgram(FastPropertyName parameter, const PropertySheet* sheet)
{
    ShaderPropertySource source;
    // Any texture dimension is accepted, and the source that supplied the record is not passed on.
    return ResolveTextureProperty(sheet, parameter, kTexDimAny, source);
}

void ResolveTextureInfoForProgram(FastPropertyName parameter, const PropertySheet* sheet, int& dimension,
                                  int& texGen)
{
    ResolveTextureInfo(sheet, parameter, dimension, texGen);
}
} // namespace Glintmark
