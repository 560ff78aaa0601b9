/*
 * Turns calls on a graphics device into entries of a call log, m_Calls, while keeping enough state
 * to answer the queries the engine makes in return. Apart from FillCapabilities and
 * SetCallKeeping, every device call here adds an entry with a fixed number, a name and its
 * arguments. Clears, texture uploads and immediate-mode vertices go no further than the log;
 * others also update members such as matrices, viewport, scissor, render targets and texture
 * generation, or pass on to the base class. Calls that make something usually run first and log
 * afterwards, so that the entry holds the new pointer or id. SetCallKeeping decides whether
 * entries are kept, and BeginFrame whether they are dropped at each new frame.
 */
#include "Runtime/GfxDevice/RecordingGfxDevice.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/RecordingGpuProgram.h"
#include "Runtime/GfxDevice/RecordingVertexBuffers.h"
#include "Runtime/GfxDevice/ShaderPropertyAccess.h"
#include "platform/apple/RenderingSurface.h"

namespace
{
// The combiner set the device hands out: it remembers its stage count.
class RecordingTextureCombiners : public TextureCombiners
{
public:
    // The count is stored as given; SetTextureCombinersThreadable caps it when the stages are
    // applied.
    explicit RecordingTextureCombiners(int stages) : stageCount(stages) {}
    // How many records SetTextureCombinersThreadable may read from the stage arrays, which come to
    // it without a length of their own.
    int stageCount;
};

// Copies text into a fixed array and cuts it to fit. The size must be at least 1, because size - 1
// is unsigned and would wrap at 0. With a size of 8, "Recording" becomes "Recordi" and a
// terminator.
void CopyText(char* destination, size_t size, const char* text)
{
    std::strncpy(destination, text, size - 1);
    // strncpy writes no terminator when the text fills the whole length it was given, so the last
    // byte is set here in each case.
    destination[size - 1] = 0;
}

// Views a colour as an array for the log's Floats. This relies on r, g, b and a lying one after
// the other as floats, since Clear reads four values from the pointer.
const float* ColorFloats(const ColorRGBAf& color)
{
    return &color.r;
}

// Makes the plain description that stands for a render surface; no pixel memory is allocated. The
// caller of the create method holds the pointer until DestroyRenderSurface deletes it.
RenderSurfaceBase* NewSurface(TextureID texture, int width, int height, int samples, TextureDimension dimension,
                              uint32_t flags, bool color)
{
    RenderSurfaceBase* surface = new RenderSurfaceBase();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->dimension = dimension;
    surface->flags = flags;
    // The only field that tells a colour surface from a depth surface, as both are made by this
    // one function.
    surface->colorSurface = color ? 1 : 0;
    return surface;
}

// Appends two values to an open entry, the literal value and then the property id, so both are
// visible whichever of them is used later.
void LogFloatRef(GfxCallLog::Writer& writer, const FloatPropertyRef& ref)
{
    writer.Float(ref.value).Int(ref.propertyID);
}

// Appends nine values: a value and an id for each of r, g, b and a, then the id of the property
// that covers the whole vector. Whatever reads an entry back has to count on this order.
void LogColorRef(GfxCallLog::Writer& writer, const ColorPropertyRef& ref)
{
    LogFloatRef(writer, ref.r);
    LogFloatRef(writer, ref.g);
    LogFloatRef(writer, ref.b);
    LogFloatRef(writer, ref.a);
    writer.Int(ref.vectorPropertyID);
}

// Sphere maps, object and eye-linear generation and cube reflections read the vertex
// position; sphere maps and both cube modes read the normal.
bool TexGenReadsPosition(TexGenMode mode)
{
    // Object and eye-linear generation need the position alone, so a unit in one of those modes
    // sets a bit in the position mask and none in the normal mask.
    return mode == kTexGenSphereMap || mode == kTexGenObject || mode == kTexGenEyeLinear || mode == kTexGenCubeReflect;
}

// The counterpart for normals. Sphere maps and cube reflections appear in both tests, while
// kTexGenCubeNormal appears only in this one.
bool TexGenReadsNormal(TexGenMode mode)
{
    return mode == kTexGenSphereMap || mode == kTexGenCubeReflect || mode == kTexGenCubeNormal;
}
} // namespace

// The kind chosen here fixes the depth range and the texture origin, so matrices come out as they
// would on a device of that kind. For kGfxRendererMetal both flags are false, for any other kind
// both are true.
RecordingGfxDevice::RecordingGfxDevice(GfxRendererKind kind)
{
    m_Renderer = kind;
    // The OpenGL ES kinds keep clip-space depth from -1 to 1; Metal maps it to 0 to 1.
    m_UsesOpenGLDepthRange = kind != kGfxRendererMetal;
    m_TexturesStartAtBottom = kind != kGfxRendererMetal;
    // The getters hand out these matrices directly, so they start as identity and a read before
    // the first setter gives a usable matrix.
    Matrix4x4SetIdentity(m_WorldMatrix);
    Matrix4x4SetIdentity(m_ViewMatrix);
    Matrix4x4SetIdentity(m_ProjectionMatrix);
    Matrix4x4SetIdentity(m_DeviceProjectionMatrix);
    // Has programs made by RecordingGpuProgram rather than by a real shader compiler's class.
    m_GpuProgramMaker = RecordingGpuProgram::Make;
}

// Defined in this file because RecordingVertexBuffers.h is included here: deleting the dynamic
// buffer held by the smart pointer needs its complete class.
RecordingGfxDevice::~RecordingGfxDevice() = default;

// Reports fixed capabilities without asking any hardware, so engine code that branches on them
// takes the same path on each machine. Changing a value here changes which calls reach the log.
void RecordingGfxDevice::FillCapabilities(GraphicsCaps& caps)
{
    CopyText(caps.rendererString, sizeof(caps.rendererString), "Ormel recording device");
    CopyText(caps.vendorString, sizeof(caps.vendorString), "Ormel");
    CopyText(caps.versionString, sizeof(caps.versionString), "Recording");
    CopyText(caps.fullVersionString, sizeof(caps.fullVersionString), "Recording");
    CopyText(caps.driverVersionString, sizeof(caps.driverVersionString), "Recording");
    caps.shaderCaps = 30;
    caps.videoMemoryMB = 128;
    caps.maxAnisoLevel = 16;
    // Together with the cap in SetTextureCombinersThreadable, which reads maxTexUnits from
    // gGraphicsCaps, this bounds how many combiner stages are applied: with 16 here, a set of 20
    // stages applies its first 16.
    caps.maxTexUnits = 16;
    caps.maxTextureSize = 4096;
    caps.maxCubeMapSize = 4096;
    caps.maxRenderTextureSize = 4096;
    caps.npotRT = 2;
    caps.npotTextures = 2;
    caps.has3DTextures = true;
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    caps.hasNativeDepthTexture = true;
    caps.hasPackedDepthStencil = true;
    caps.hasDepthStencilRenderTargets = true;
    // Render textures as Metal's device makes them: every format but 10, multisampled
    // (resolved into the texture), mip-mapped, sampled depth with stencil and shadow maps.
    for (int format = 0; format < kRenderTextureFormatCount; ++format)
        caps.supportsRenderTextureFormat[format] = format != 10;
    caps.hasMultiSample = true;
    caps.hasMipMappedRenderTextures = true;
    caps.hasStencilInDepthTexture = true;
    caps.hasNativeShadowMap = true;
    // As the Metal device it stands in for: clears of part of a target draw a quad.
    caps.clearClipsToViewport = false;
    caps.hasRGBMLightmapPasses = false;
    caps.hasScreenSpaceShadows = false;
}

// Selects whether calls are kept at all, and whether BeginFrame starts the log anew. Switching
// between the two keeping modes leaves the entries gathered so far in place; only kKeepNoCalls
// empties the log.
void RecordingGfxDevice::SetCallKeeping(CallKeeping keeping)
{
    m_Keeping = keeping;
    m_Calls.SetEnabled(keeping != kKeepNoCalls);
    // Logging is off by now, so the log stays empty after this until another mode is set.
    if (keeping == kKeepNoCalls)
        m_Calls.Clear();
}

// There is no cached GPU state to drop, so the entry is the whole effect. DestroyRenderSurface and
// ReloadResources call this too, which puts an entry numbered 2 after their own.
void RecordingGfxDevice::InvalidateState()
{
    // The call numbers run on from 2 here to 188 at the end of the file without gaps, and the
    // digits in the Spare names equal their numbers, as in Spare110 with 110. A number inserted in
    // the middle would break that match and change the meaning of logs already read by number.
    m_Calls.Begin(2, "InvalidateState");
}

// Logs before forwarding, a pattern most forwarding methods follow: if the base method calls back
// into this device, those entries come after the call that caused them.
void RecordingGfxDevice::BeginExternalCalls()
{
    m_Calls.Begin(3, "BeginExternalCalls");
    GfxDevice::BeginExternalCalls();
}

void RecordingGfxDevice::EndExternalCalls()
{
    m_Calls.Begin(4, "EndExternalCalls");
    GfxDevice::EndExternalCalls();
}

void RecordingGfxDevice::SetStoredOption(int option)
{
    m_Calls.Begin(5, "SetStoredOption").Int(option);
    GfxDevice::SetStoredOption(option);
}

// Logs the request and touches no surface. The colour is written as four floats, so an entry holds
// the flags, r, g, b, a, the depth and the stencil value.
void RecordingGfxDevice::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    m_Calls.Begin(6, "Clear").Int(clearFlags).Floats(ColorFloats(color), 4).Float(depth).Int(stencil);
}

// SetProjectionMatrix reads m_InvertProjectionMatrix at the moment it runs, so the order of the
// two calls matters for the device projection it computes.
void RecordingGfxDevice::SetInvertProjectionMatrix(bool invert)
{
    m_Calls.Begin(7, "SetInvertProjectionMatrix").Int(invert);
    GfxDevice::SetInvertProjectionMatrix(invert);
}

// The state is looked up before logging so that its pointer can close the entry. SetBlendState
// entries log the same pointer, which ties a later use back to the full description logged here.
DeviceBlendState* RecordingGfxDevice::CreateBlendState(const GfxBlendState& state)
{
    DeviceBlendState* result = FindOrAddState(m_BlendStates, state);
    // The description is logged as raw bytes, so its layout in memory is the layout in the log,
    // and a change to GfxBlendState changes the entry's length or meaning.
    m_Calls.Begin(8, "CreateBlendState").Bytes(&state, sizeof(state)).Pointer(result);
    return result;
}

// Works like CreateBlendState: the entry pairs the description's bytes with the pointer that
// SetDepthState entries will show.
DeviceDepthState* RecordingGfxDevice::CreateDepthState(const GfxDepthState& state)
{
    DeviceDepthState* result = FindOrAddState(m_DepthStates, state);
    m_Calls.Begin(9, "CreateDepthState").Bytes(&state, sizeof(state)).Pointer(result);
    return result;
}

// The reference value is not part of this description; it arrives with each SetStencilState call
// and is logged there.
DeviceStencilState* RecordingGfxDevice::CreateStencilState(const GfxStencilState& state)
{
    DeviceStencilState* result = FindOrAddState(m_StencilStates, state);
    m_Calls.Begin(10, "CreateStencilState").Bytes(&state, sizeof(state)).Pointer(result);
    return result;
}

DeviceRasterState* RecordingGfxDevice::CreateRasterState(const GfxRasterState& state)
{
    DeviceRasterState* result = FindOrAddState(m_RasterStates, state);
    m_Calls.Begin(11, "CreateRasterState").Bytes(&state, sizeof(state)).Pointer(result);
    return result;
}

// Logs the unresolved reference, value and property id, before the base class handles it. The
// property sheet is logged as an address only, so the entry does not show what the sheet held.
void RecordingGfxDevice::RecordSetBlendState(const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                                             const Glintmark::PropertySheet* properties)
{
    // The writer is kept in a variable because LogFloatRef has to append to the same entry in the
    // middle of the chain.
    GfxCallLog::Writer writer = m_Calls.Begin(12, "RecordSetBlendState").Pointer(state);
    LogFloatRef(writer, alphaRef);
    writer.Pointer(properties);
    GfxDevice::RecordSetBlendState(state, alphaRef, properties);
}

// Receives the alpha reference as a plain float, unlike RecordSetBlendState, and logs it under
// "SetBlendState" without the Impl suffix. A search of the log must use that shorter name.
void RecordingGfxDevice::SetBlendStateImpl(const DeviceBlendState* state, float alphaRef)
{
    m_Calls.Begin(13, "SetBlendState").Pointer(state).Float(alphaRef);
}

void RecordingGfxDevice::SetRasterState(const DeviceRasterState* state)
{
    m_Calls.Begin(14, "SetRasterState").Pointer(state);
}

// As with blending, the logged name drops the Impl suffix.
void RecordingGfxDevice::SetDepthStateImpl(const DeviceDepthState* state)
{
    m_Calls.Begin(15, "SetDepthState").Pointer(state);
}

void RecordingGfxDevice::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    m_Calls.Begin(16, "SetStencilState").Pointer(state).Int(stencilRef);
}

// The flag is kept only so that GetSRGBWrite can give it back; nothing is converted.
void RecordingGfxDevice::SetSRGBWrite(bool enable)
{
    m_Calls.Begin(17, "SetSRGBWrite").Int(enable);
    m_SRGBWrite = enable;
}

// Queries are logged as well as commands, so reading state adds an entry too. Code that compares
// two logs has to expect the reads in them.
bool RecordingGfxDevice::GetSRGBWrite()
{
    m_Calls.Begin(18, "GetSRGBWrite");
    return m_SRGBWrite;
}

void RecordingGfxDevice::SetFlipWinding(bool flip)
{
    m_Calls.Begin(19, "SetFlipWinding").Int(flip);
}

void RecordingGfxDevice::SetWireframe(bool wireframe)
{
    m_Calls.Begin(20, "SetWireframe").Int(wireframe);
    m_Wireframe = wireframe;
}

bool RecordingGfxDevice::GetWireframe() const
{
    m_Calls.Begin(21, "GetWireframe");
    return m_Wireframe;
}

// Logs the matrix with its transform type, then leaves the handling of the type to the base class.
void RecordingGfxDevice::SetWorldMatrixWithKind(const Matrix4x4f& matrix, TransformType type)
{
    m_Calls.Begin(22, "SetWorldMatrixWithKind").Matrix(matrix).Int(type);
    GfxDevice::SetWorldMatrixWithKind(matrix, type);
}

// Keeps the matrix for GetWorldMatrix and GetWorldViewMatrix. The view and projection setters also
// write a built-in shader parameter; this one changes the member alone.
void RecordingGfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_Calls.Begin(23, "SetWorldMatrix").Matrix(matrix);
    m_WorldMatrix = matrix;
}

// The member serves the getters and the built-in parameter serves shaders, so both must be set
// together or the two would disagree.
void RecordingGfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_Calls.Begin(24, "SetViewMatrix").Matrix(matrix);
    m_ViewMatrix = matrix;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, matrix);
}

// Keeps two matrices: the one the engine passed, returned by GetProjectionMatrix, and one adjusted
// to the device's depth range and the inversion flag, returned by GetDeviceProjectionMatrix and
// given to shaders.
void RecordingGfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Calls.Begin(25, "SetProjectionMatrix").Matrix(matrix);
    m_ProjectionMatrix = matrix;
    // The adjustment works in place, so it is made on a copy; adjusting m_ProjectionMatrix itself
    // would lose what the engine passed in.
    m_DeviceProjectionMatrix = matrix;
    CalculateDeviceProjectionMatrix(m_DeviceProjectionMatrix, m_UsesOpenGLDepthRange, m_InvertProjectionMatrix);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, m_DeviceProjectionMatrix);
}

// Computes the product anew at each call from the two kept matrices, so it cannot be out of date
// after either setter.
void RecordingGfxDevice::GetWorldViewMatrix(Matrix4x4f& outMatrix) const
{
    m_Calls.Begin(26, "GetWorldViewMatrix");
    // Starts from the view matrix and multiplies the world matrix into it. The order matters, as
    // swapping the factors of a matrix product generally gives another result.
    outMatrix = m_ViewMatrix;
    Matrix4x4MultiplyInPlace(outMatrix, m_WorldMatrix);
}

// Returns a pointer into the device, not a copy. Its contents change with the next SetWorldMatrix,
// so a caller that needs the old values must copy them first.
const float* RecordingGfxDevice::GetWorldMatrix() const
{
    m_Calls.Begin(27, "GetWorldMatrix");
    return m_WorldMatrix.m_Data;
}

const float* RecordingGfxDevice::GetViewMatrix() const
{
    m_Calls.Begin(28, "GetViewMatrix");
    return m_ViewMatrix.m_Data;
}

// The matrix as the engine set it, before the depth range and inversion are applied;
// GetDeviceProjectionMatrix gives the adjusted one.
const float* RecordingGfxDevice::GetProjectionMatrix() const
{
    m_Calls.Begin(29, "GetProjectionMatrix");
    return m_ProjectionMatrix.m_Data;
}

const float* RecordingGfxDevice::GetDeviceProjectionMatrix() const
{
    m_Calls.Begin(30, "GetDeviceProjectionMatrix");
    return m_DeviceProjectionMatrix.m_Data;
}

void RecordingGfxDevice::SetInstanceScale(float scale)
{
    m_Calls.Begin(31, "SetInstanceScale").Float(scale);
    GfxDevice::SetInstanceScale(scale);
}

void RecordingGfxDevice::SetNormalizeAndFlip(int normalization, bool backface)
{
    m_Calls.Begin(32, "SetNormalizeAndFlip").Int(normalization).Int(backface);
}

void RecordingGfxDevice::SetFixedLighting(bool on, bool separateSpecular, int colorMaterial)
{
    m_Calls.Begin(33, "SetFixedLighting").Int(on).Int(separateSpecular).Int(colorMaterial);
}

// Writes one long entry of 39 values: four colours of nine values each make 36, the shininess
// reference adds two and the property sheet's address one. The base class gets the same unresolved
// references afterwards.
void RecordingGfxDevice::RecordSetMaterial(const ColorPropertyRef& ambient, const ColorPropertyRef& diffuse,
                                           const ColorPropertyRef& specular, const ColorPropertyRef& emissive,
                                           const FloatPropertyRef& shininess,
                                           const Glintmark::PropertySheet* properties)
{
    GfxCallLog::Writer writer = m_Calls.Begin(34, "RecordSetMaterial");
    LogColorRef(writer, ambient);
    LogColorRef(writer, diffuse);
    LogColorRef(writer, specular);
    LogColorRef(writer, emissive);
    LogFloatRef(writer, shininess);
    writer.Pointer(properties);
    GfxDevice::RecordSetMaterial(ambient, diffuse, specular, emissive, shininess, properties);
}

// Here the values are plain floats. Each array must hold four of them, as the log reads that many
// from every pointer.
void RecordingGfxDevice::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                     const float emissive[4], float shininess)
{
    m_Calls.Begin(35, "SetMaterial")
        .Floats(ambient, 4)
        .Floats(diffuse, 4)
        .Floats(specular, 4)
        .Floats(emissive, 4)
        .Float(shininess);
}

// Logs the nine values of the colour reference and the sheet's address; SetColor logs the four
// floats of a plain colour.
void RecordingGfxDevice::RecordSetColor(const ColorPropertyRef& color, const Glintmark::PropertySheet* properties)
{
    GfxCallLog::Writer writer = m_Calls.Begin(36, "RecordSetColor");
    LogColorRef(writer, color);
    writer.Pointer(properties);
    GfxDevice::RecordSetColor(color, properties);
}

void RecordingGfxDevice::SetColor(const float color[4])
{
    m_Calls.Begin(37, "SetColor").Floats(color, 4);
}

// The rectangle is kept as x, y, width and height in that order, and GetViewport copies it back
// unchanged. Nothing is clamped to the size of a render target.
void RecordingGfxDevice::SetViewport(int x, int y, int width, int height)
{
    m_Calls.Begin(38, "SetViewport").Int(x).Int(y).Int(width).Int(height);
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
}

// Copies the whole kept rectangle, so outRect must have room for four ints.
void RecordingGfxDevice::GetViewport(int outRect[4]) const
{
    m_Calls.Begin(39, "GetViewport");
    std::memcpy(outRect, m_Viewport, sizeof(m_Viewport));
}

// Setting a rectangle also turns scissoring on; there is no separate call to enable it.
void RecordingGfxDevice::SetScissorRect(int x, int y, int width, int height)
{
    m_Calls.Begin(40, "SetScissorRect").Int(x).Int(y).Int(width).Int(height);
    m_ScissorRect[0] = x;
    m_ScissorRect[1] = y;
    m_ScissorRect[2] = width;
    m_ScissorRect[3] = height;
    m_ScissorEnabled = true;
}

// Clears the flag but leaves the rectangle, so GetScissorRect still returns the last one set while
// IsScissorEnabled answers false.
void RecordingGfxDevice::DisableScissor()
{
    m_Calls.Begin(41, "DisableScissor");
    m_ScissorEnabled = false;
}

bool RecordingGfxDevice::IsScissorEnabled() const
{
    m_Calls.Begin(42, "IsScissorEnabled");
    return m_ScissorEnabled;
}

void RecordingGfxDevice::GetScissorRect(int outRect[4]) const
{
    m_Calls.Begin(43, "GetScissorRect");
    std::memcpy(outRect, m_ScissorRect, sizeof(m_ScissorRect));
}

// The stage count is the one argument the new object keeps; the stages and properties are logged
// as addresses. The caller owns the result and gives it back through DeleteTextureCombiners.
TextureCombiners* RecordingGfxDevice::CreateTextureCombiners(int stageCount, const Glintmark::TextureBinding* stages,
                                                             const Glintmark::PropertySheet* properties,
                                                             bool vertexColorOrLighting, bool addSpecular)
{
    TextureCombiners* combiners = new RecordingTextureCombiners(stageCount);
    m_Calls.Begin(44, "CreateTextureCombiners")
        .Int(stageCount)
        .Pointer(stages)
        .Pointer(properties)
        .Int(vertexColorOrLighting)
        .Int(addSpecular)
        .Pointer(combiners);
    return combiners;
}

// Logs the address while it still names a live object, then deletes it and clears the caller's
// pointer. A null pointer is logged too, and deleting it does nothing.
void RecordingGfxDevice::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    m_Calls.Begin(45, "DeleteTextureCombiners").Pointer(combiners);
    delete combiners;
    combiners = nullptr;
}

// Only notes which set was chosen. The variant that applies stage records is
// SetTextureCombinersThreadable.
void RecordingGfxDevice::SetTextureCombiners(TextureCombiners* combiners, const Glintmark::PropertySheet* properties)
{
    m_Calls.Begin(46, "SetTextureCombiners").Pointer(combiners).Pointer(properties);
}

void RecordingGfxDevice::SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture,
                                    TextureDimension dimension, float bias)
{
    m_Calls.Begin(47, "SetTexture").Int(stage).Int(unit).Int(samplerUnit).Int(texture).Int(dimension).Float(bias);
}

void RecordingGfxDevice::SetTextureParams(TextureID texture, TextureDimension dimension, int filter,
                                          TextureWrapMode wrap, int anisoLevel, bool hasMipMap, int further)
{
    m_Calls.Begin(48, "SetTextureParams")
        .Int(texture)
        .Int(dimension)
        .Int(filter)
        .Int(wrap)
        .Int(anisoLevel)
        .Int(hasMipMap)
        .Int(further);
}

// Records how a unit's coordinates are generated, both per unit and in two bit masks, so the
// questions about one unit and about any unit can each be answered without a loop.
void RecordingGfxDevice::SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                                             const float matrix[16])
{
    m_Calls.Begin(49, "SetTextureTransform").Int(unit).Int(dimension).Int(texGen).Int(identity).Matrix(matrix);
    // A unit outside the table is still logged, but it must not reach the array write or the shift
    // below.
    if (unit >= 0 && unit < kTexGenUnitCount)
    {
        m_TexGen[unit] = texGen;
        const uint32_t bit = 1u << unit;
        // The bit is set or cleared on each call, so a change of mode leaves nothing behind. Unit
        // 2 has bit 4: a sphere map sets it in both masks, and a later change to kTexGenObject
        // keeps it in the position mask and clears it in the normal mask.
        m_TexGenPositionUnits = TexGenReadsPosition(texGen) ? m_TexGenPositionUnits | bit : m_TexGenPositionUnits & ~bit;
        m_TexGenNormalUnits = TexGenReadsNormal(texGen) ? m_TexGenNormalUnits | bit : m_TexGenNormalUnits & ~bit;
    }
}

void RecordingGfxDevice::SetTextureName(TextureID texture, const char* name)
{
    m_Calls.Begin(50, "SetTextureName").Int(texture).Text(name);
}

// Logs the contents of both arrays rather than their addresses. A count of zero or less is turned
// into length 0 first, because a negative count cast to size_t would become a huge length.
void RecordingGfxDevice::SetRendererProperties(const RendererPropertyList& properties)
{
    m_Calls.Begin(51, "SetRendererProperties")
        .Bytes(properties.entries, properties.entryCount > 0 ? (size_t)properties.entryCount * sizeof(RendererPropertyEntry) : 0)
        .Floats(properties.values, properties.valueCount > 0 ? (size_t)properties.valueCount : 0);
    GfxDevice::SetRendererProperties(properties);
}

// The base class creates the program before the entry is written, so the entry can pair the source
// text with the resulting pointer. Entries caused by the creation itself therefore come before
// this one.
GpuProgram* RecordingGfxDevice::CreateGpuProgram(const char* source, GpuProgramCreateResult& result)
{
    GpuProgram* program = GfxDevice::CreateGpuProgram(source, result);
    m_Calls.Begin(52, "CreateGpuProgram").Text(source).Pointer(program);
    return program;
}

// Forwards to GfxThreadableDevice, the class in between, and not straight to GfxDevice like most
// other methods. The activity flags are not touched here; SetShadersThreadable sets them.
void RecordingGfxDevice::SetShadersMainThread(Glintmark::SubProgram* const stageTables[kShaderTypeCount],
                                              const Glintmark::PropertySheet* properties)
{
    m_Calls.Begin(53, "SetShadersMainThread").Pointer(stageTables).Pointer(properties);
    GfxThreadableDevice::SetShadersMainThread(stageTables, properties);
}

// Answers from the flags the last SetShadersThreadable left. A stage outside the table gives false
// instead of reading past it.
bool RecordingGfxDevice::IsShaderActive(ShaderType stage) const
{
    m_Calls.Begin(54, "IsShaderActive").Int(stage);
    return stage >= 0 && stage < kShaderTypeCount && m_ShaderActive[stage];
}

// The address is logged before the object is destroyed, so the entry can be matched with earlier
// ones that name the same pointer.
void RecordingGfxDevice::DestroySubProgram(Glintmark::SubProgram* subProgram)
{
    m_Calls.Begin(55, "DestroySubProgram").Pointer(subProgram);
    DestroyShaderSubProgram(subProgram);
}

void RecordingGfxDevice::DestroyGpuProgram(GpuProgram* program)
{
    m_Calls.Begin(56, "DestroyGpuProgram").Pointer(program);
    GfxDevice::DestroyGpuProgram(program);
}

void RecordingGfxDevice::DeclareConstantBuffer(int id, int size)
{
    m_Calls.Begin(57, "DeclareConstantBuffer").Int(id).Int(size);
}

void RecordingGfxDevice::DisableLights(int firstLight)
{
    m_Calls.Begin(58, "DisableLights").Int(firstLight);
}

// Logs the light's full data for any index, but only indices 0 to 7 go on to ComputeVertexLight.
// It receives this device, so it works on the device's own state.
void RecordingGfxDevice::SetLight(int light, const GfxVertexLight& data)
{
    m_Calls.Begin(59, "SetLight").Int(light).Bytes(&data, sizeof(data));
    if (light >= 0 && light < 8)
        ComputeVertexLight(*this, light, data);
}

void RecordingGfxDevice::SetAmbient(const float ambient[4])
{
    m_Calls.Begin(60, "SetAmbient").Floats(ambient, 4);
}

// One entry of 17 values: the mode, two for each of start, end and density, nine for the colour
// and the property sheet's address.
void RecordingGfxDevice::RecordEnableFog(FogMode mode, const FloatPropertyRef& start, const FloatPropertyRef& end,
                                         const FloatPropertyRef& density, const ColorPropertyRef& color,
                                         const Glintmark::PropertySheet* properties)
{
    GfxCallLog::Writer writer = m_Calls.Begin(61, "RecordEnableFog").Int(mode);
    LogFloatRef(writer, start);
    LogFloatRef(writer, end);
    LogFloatRef(writer, density);
    LogColorRef(writer, color);
    writer.Pointer(properties);
    GfxDevice::RecordEnableFog(mode, start, end, density, color, properties);
}

// Keeps the whole set of parameters, whose bytes are also what the entry holds.
void RecordingGfxDevice::EnableFog(const GfxFogParams& fog)
{
    m_Calls.Begin(62, "EnableFog").Bytes(&fog, sizeof(fog));
    m_FogParams = fog;
}

// Resets only the mode and the density. The other fog fields keep their last values, so a reader
// of m_FogParams has to check the mode first.
void RecordingGfxDevice::DisableFog()
{
    m_Calls.Begin(63, "DisableFog");
    m_FogParams.mode = kFogDisabled;
    m_FogParams.density = 0.0f;
}

// Links the new buffer into the device's list before handing it out. It must be released through
// DeleteVBO, which takes it off that list again.
VBO* RecordingGfxDevice::CreateVBO()
{
    RecordingVBO* vbo = new RecordingVBO(*this);
    LinkVBO(vbo);
    m_Calls.Begin(64, "CreateVBO").Pointer(vbo);
    return vbo;
}

// Accepts null, which is logged and otherwise ignored.
void RecordingGfxDevice::DeleteVBO(VBO* vbo)
{
    m_Calls.Begin(65, "DeleteVBO").Pointer(vbo);
    if (vbo == nullptr)
        return;
    // Unlinking comes before the delete, since the list would otherwise be left pointing at freed
    // memory when ReloadResources has the buffers rebuilt.
    UnlinkVBO(vbo);
    delete vbo;
}

// Makes the shared dynamic buffer on first use and returns the same object from then on. The
// device owns it, so callers must not keep the reference beyond the device's life.
DynamicVBO& RecordingGfxDevice::GetDynamicVBO()
{
    m_Calls.Begin(66, "GetDynamicVBO");
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = std::make_unique<RecordingDynamicVBO>(*this);
    return *m_DynamicVBO;
}

void RecordingGfxDevice::BeginSkinning(int jobCount)
{
    m_Calls.Begin(67, "BeginSkinning").Int(jobCount);
    GfxDevice::BeginSkinning(jobCount);
}

// The job and the destination are logged as addresses; the result is whatever the base class
// returns for the skinning itself.
bool RecordingGfxDevice::SkinMesh(const SkinJob& job, VBO* destination)
{
    m_Calls.Begin(68, "SkinMesh").Pointer(&job).Pointer(destination);
    return GfxDevice::SkinMesh(job, destination);
}

void RecordingGfxDevice::EndSkinning()
{
    m_Calls.Begin(69, "EndSkinning");
    GfxDevice::EndSkinning();
}

void RecordingGfxDevice::BeginStaticBatching(const VertexChannelMap& channels, GfxPrimitiveType topology)
{
    m_Calls.Begin(70, "BeginStaticBatching").Bytes(&channels, sizeof(channels)).Int(topology);
    GfxDevice::BeginStaticBatching(channels, topology);
}

// Logs the index array's address and count, not the indices, so an entry stays short however large
// the mesh is. The base class does the batching from the same arguments.
void RecordingGfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                         uint32_t firstIndexByte, uint32_t indexCount)
{
    m_Calls.Begin(71, "StaticBatchMesh")
        .Int(firstVertex)
        .Int(vertexCount)
        .Pointer(indices.indices)
        .Int(indices.count)
        .Int(firstIndexByte)
        .Int(indexCount);
    GfxDevice::StaticBatchMesh(firstVertex, vertexCount, indices, firstIndexByte, indexCount);
}

// The destination buffer is a reference and is logged by its address, which matches the pointer in
// its CreateVBO entry.
void RecordingGfxDevice::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, TransformType type,
                                           int sourceChannels)
{
    m_Calls.Begin(72, "EndStaticBatching").Pointer(&vbo).Matrix(matrix).Int(type).Int(sourceChannels);
    GfxDevice::EndStaticBatching(vbo, matrix, type, sourceChannels);
}

// The two counts are size_t and are cast to a signed 64-bit integer for the log; 32-bit counts
// elsewhere are passed as they are.
void RecordingGfxDevice::BeginDynamicBatching(const VertexChannelMap& channels, uint32_t channelMask,
                                              size_t vertexCount, size_t indexCount, GfxPrimitiveType topology)
{
    m_Calls.Begin(73, "BeginDynamicBatching")
        .Bytes(&channels, sizeof(channels))
        .Int(channelMask)
        .Int((int64_t)vertexCount)
        .Int((int64_t)indexCount)
        .Int(topology);
    GfxDevice::BeginDynamicBatching(channels, channelMask, vertexCount, indexCount, topology);
}

// The matrix is logged by value, as each mesh of a batch can bring its own, while vertices and
// indices are logged by address.
void RecordingGfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices,
                                          uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                          uint32_t firstIndexByte, uint32_t indexCount)
{
    m_Calls.Begin(74, "DynamicBatchMesh")
        .Matrix(matrix)
        .Pointer(&vertices)
        .Int(firstVertex)
        .Int(vertexCount)
        .Pointer(indices.indices)
        .Int(firstIndexByte)
        .Int(indexCount);
    GfxDevice::DynamicBatchMesh(matrix, vertices, firstVertex, vertexCount, indices, firstIndexByte, indexCount);
}

void RecordingGfxDevice::EndDynamicBatching(TransformType type)
{
    m_Calls.Begin(75, "EndDynamicBatching").Int(type);
    GfxDevice::EndDynamicBatching(type);
}

// The matrix may be null, so the entry takes a null pointer in that case instead of reading m_Data
// through it. The colour is logged as its raw bytes.
void RecordingGfxDevice::DynamicBatchSprite(const Matrix4x4f* matrix, const SpriteVertex* vertices, int vertexCount,
                                            const uint16_t* indices, int indexCount, ColorRGBA32 color)
{
    m_Calls.Begin(76, "DynamicBatchSprite")
        .Matrix(matrix != nullptr ? matrix->m_Data : nullptr)
        .Pointer(vertices)
        .Int(vertexCount)
        .Pointer(indices)
        .Int(indexCount)
        .Bytes(&color, sizeof(color));
    GfxDevice::DynamicBatchSprite(matrix, vertices, vertexCount, indices, indexCount, color);
}

void RecordingGfxDevice::AddBatchingStats(int triangles, int vertices, int drawCalls)
{
    m_Calls.Begin(77, "AddBatchingStats").Int(triangles).Int(vertices).Int(drawCalls);
    GfxDevice::AddBatchingStats(triangles, vertices, drawCalls);
}

GPUSkinningInfo* RecordingGfxDevice::CreateGPUSkinningInfo()
{
    // No skinning on this device's GPU: skinned meshes are skinned by the CPU jobs.
    m_Calls.Begin(78, "CreateGPUSkinningInfo");
    // With null handed out here, the other GPU skinning methods have no object to work on and only
    // log their arguments.
    return nullptr;
}

void RecordingGfxDevice::DeleteGPUSkinningInfo(GPUSkinningInfo* info)
{
    m_Calls.Begin(79, "DeleteGPUSkinningInfo").Pointer(info);
}

void RecordingGfxDevice::SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame)
{
    m_Calls.Begin(80, "SkinOnGPU").Pointer(info).Int(lastThisFrame);
}

void RecordingGfxDevice::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices,
                                              const BoneInfluence* weights, bool dirty)
{
    m_Calls.Begin(81, "UpdateSkinSourceData").Pointer(info).Pointer(vertices).Pointer(weights).Int(dirty);
}

// Logs the matrices themselves, boneCount of them. A null array or a count of zero or less gives
// length 0, so nothing is read through the pointer.
void RecordingGfxDevice::UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses)
{
    m_Calls.Begin(82, "UpdateSkinBonePoses")
        .Pointer(info)
        .Int(boneCount)
        .Bytes(poses, poses != nullptr && boneCount > 0 ? (size_t)boneCount * sizeof(Matrix4x4f) : 0);
}

// The surface is built first so that its pointer can end the entry. The format and the last
// argument appear only in the log; the surface keeps the size, samples, dimension and flags.
RenderSurfaceBase* RecordingGfxDevice::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                                TextureDimension dimension, RenderTextureFormat format,
                                                                uint32_t createFlags, int further)
{
    RenderSurfaceBase* surface = NewSurface(texture, width, height, samples, dimension, createFlags, true);
    m_Calls.Begin(83, "CreateRenderColorSurface")
        .Int(texture)
        .Int(width)
        .Int(height)
        .Int(samples)
        .Int(dimension)
        .Int(format)
        .Int(createFlags)
        .Int(further)
        .Pointer(surface);
    return surface;
}

// Differs from the colour version in the false passed to NewSurface, which leaves colorSurface at
// 0, and in having no trailing extra argument to log.
RenderSurfaceBase* RecordingGfxDevice::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                                TextureDimension dimension, DepthBufferFormat format,
                                                                uint32_t createFlags)
{
    RenderSurfaceBase* surface = NewSurface(texture, width, height, samples, dimension, createFlags, false);
    m_Calls.Begin(84, "CreateRenderDepthSurface")
        .Int(texture)
        .Int(width)
        .Int(height)
        .Int(samples)
        .Int(dimension)
        .Int(format)
        .Int(createFlags)
        .Pointer(surface);
    return surface;
}

// Unbinds, deletes and clears the caller's pointer in that order. A null surface produces this
// entry alone; a real one is followed by an InvalidateState entry.
void RecordingGfxDevice::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    m_Calls.Begin(85, "DestroyRenderSurface").Pointer(surface);
    if (surface == nullptr)
        return;
    // A destroyed surface is bound no more.
    for (RenderSurfaceBase*& active : m_ActiveColors)
        if (active == surface)
            active = nullptr;
    // GetActiveRenderDepthSurface returns this pointer as it is, so it must not outlive the
    // surface.
    if (m_ActiveDepth == surface)
        m_ActiveDepth = nullptr;
    delete surface;
    surface = nullptr;
    InvalidateState();
}

// Replaces the complete set of bound surfaces and counts a target change only when the set differs
// from the last one.
void RecordingGfxDevice::SetRenderTargets(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                          int mipLevel, CubemapFace face)
{
    int count = std::clamp(colorCount, 0, 4);
    m_Calls.Begin(86, "SetRenderTargets")
        .Int(colorCount)
        .Bytes(colors, (size_t)count * sizeof(RenderSurfaceBase*))
        .Pointer(depth)
        .Int(mipLevel)
        .Int(face);
    // The comparisons must run before the members are overwritten, or each would compare a value
    // with itself.
    bool changed = depth != m_ActiveDepth;
    // Goes through four slots whatever the count is, so slots beyond it are emptied. Going from
    // two colours to one with the same first surface turns slot 1 from a pointer into null, and
    // that counts as a change.
    for (int i = 0; i < 4; ++i)
    {
        RenderSurfaceBase* color = i < count && colors != nullptr ? colors[i] : nullptr;
        changed = changed || color != m_ActiveColors[i];
        m_ActiveColors[i] = color;
    }
    m_ActiveDepth = depth;
    // Only the surfaces are compared: binding another mip level or cube face of the same surfaces
    // is logged but adds nothing to the statistics.
    if (changed)
        m_Stats.AddRenderTargetChange();
}

// Logs the colour pointers by content, at most four and none when the array is null, then lets the
// base class do the binding.
void RecordingGfxDevice::SetRenderTargetsWithFlags(int colorCount, RenderSurfaceBase* const* colors,
                                                   RenderSurfaceBase* depth, int mipLevel, CubemapFace face,
                                                   uint32_t flags)
{
    m_Calls.Begin(87, "SetRenderTargetsWithFlags")
        .Int(colorCount)
        .Bytes(colors, colors != nullptr ? (size_t)std::clamp(colorCount, 0, 4) * sizeof(RenderSurfaceBase*) : 0)
        .Pointer(depth)
        .Int(mipLevel)
        .Int(face)
        .Int(flags);
    GfxDevice::SetRenderTargetsWithFlags(colorCount, colors, depth, mipLevel, face, flags);
}

void RecordingGfxDevice::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    m_Calls.Begin(88, "ResolveColorSurface").Pointer(source).Pointer(destination);
}

// Takes the pointer by reference but leaves it as it was, so the surface stays alive and can still
// be used after the call.
void RecordingGfxDevice::DiscardContents(RenderSurfaceBase*& surface)
{
    m_Calls.Begin(89, "DiscardContents").Pointer(surface);
}

void RecordingGfxDevice::ForgetActiveSurfaceUse()
{
    m_Calls.Begin(90, "ForgetActiveSurfaceUse");
}

void RecordingGfxDevice::ForgetSurfaceUse(RenderSurfaceBase* surface)
{
    m_Calls.Begin(91, "ForgetSurfaceUse").Pointer(surface);
}

void RecordingGfxDevice::ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    m_Calls.Begin(92, "ResolveDepthIntoTexture").Pointer(color).Pointer(depth);
}

// Slots run from 0 to 3. An index outside them gives null, the same answer as an empty slot.
RenderSurfaceBase* RecordingGfxDevice::GetActiveRenderColorSurface(int index)
{
    m_Calls.Begin(93, "GetActiveRenderColorSurface").Int(index);
    return index >= 0 && index < 4 ? m_ActiveColors[index] : nullptr;
}

RenderSurfaceBase* RecordingGfxDevice::GetActiveRenderDepthSurface()
{
    m_Calls.Begin(94, "GetActiveRenderDepthSurface");
    return m_ActiveDepth;
}

// The back buffer's surfaces are kept by the base class and not among the active ones here, so
// this and the next three methods log and forward.
RenderSurfaceBase* RecordingGfxDevice::GetBackBufferColorSurface()
{
    m_Calls.Begin(95, "GetBackBufferColorSurface");
    return GfxDevice::GetBackBufferColorSurface();
}

RenderSurfaceBase* RecordingGfxDevice::GetBackBufferDepthSurface()
{
    m_Calls.Begin(96, "GetBackBufferDepthSurface");
    return GfxDevice::GetBackBufferDepthSurface();
}

void RecordingGfxDevice::SetBackBufferColorSurface(RenderSurfaceBase* surface)
{
    m_Calls.Begin(97, "SetBackBufferColorSurface").Pointer(surface);
    GfxDevice::SetBackBufferColorSurface(surface);
}

void RecordingGfxDevice::SetBackBufferDepthSurface(RenderSurfaceBase* surface)
{
    m_Calls.Begin(98, "SetBackBufferDepthSurface").Pointer(surface);
    GfxDevice::SetBackBufferDepthSurface(surface);
}

bool RecordingGfxDevice::IsRenderTargetSizeSupported(int width, int height, RenderTextureFormat format,
                                                     DepthBufferFormat depthFormat) const
{
    m_Calls.Begin(99, "IsRenderTargetSizeSupported").Int(width).Int(height).Int(format).Int(depthFormat);
    return GfxDevice::IsRenderTargetSizeSupported(width, height, format, depthFormat);
}

void RecordingGfxDevice::SetSurfaceFlags(RenderSurfaceBase* surface, uint32_t flags, uint32_t keepMask)
{
    m_Calls.Begin(100, "SetSurfaceFlags").Pointer(surface).Int(flags).Int(keepMask);
}

// The base class hands out the id first, so the entry shows the id that later texture calls will
// carry.
TextureID RecordingGfxDevice::CreateTextureID()
{
    TextureID texture = GfxDevice::CreateTextureID();
    m_Calls.Begin(101, "CreateTextureID").Int(texture);
    return texture;
}

void RecordingGfxDevice::FreeTextureID(TextureID texture)
{
    m_Calls.Begin(102, "FreeTextureID").Int(texture);
}

intptr_t RecordingGfxDevice::CreateNativeTextureWrapper(intptr_t nativeTexture)
{
    m_Calls.Begin(103, "CreateNativeTextureWrapper").Int(nativeTexture);
    return GfxDevice::CreateNativeTextureWrapper(nativeTexture);
}

void RecordingGfxDevice::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    m_Calls.Begin(104, "RegisterNativeTexture").Int(texture).Int(nativeTexture);
    GfxDevice::RegisterNativeTexture(texture, nativeTexture);
}

// Logs the texel data by content as well as the upload's description, so two uploads can be
// compared from the log alone. No texture is made.
void RecordingGfxDevice::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data,
                                         int dataSize, int width, int height, TextureFormat format, int mipCount,
                                         uint32_t uploadFlags, int skipMipLevels, int usageMode, int colorSpace)
{
    m_Calls.Begin(105, "UploadTexture2D")
        .Int(texture)
        .Int(dimension)
        .Bytes(data, dataSize > 0 ? (size_t)dataSize : 0)
        .Int(dataSize)
        .Int(width)
        .Int(height)
        .Int(format)
        .Int(mipCount)
        .Int(uploadFlags)
        .Int(skipMipLevels)
        .Int(usageMode)
        .Int(colorSpace);
}

// The rectangle and mip level are logged as given, without a check against the texture's size,
// which this device does not keep.
void RecordingGfxDevice::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel,
                                                int x, int y, int width, int height, TextureFormat format,
                                                int colorSpace)
{
    m_Calls.Begin(106, "UploadTextureSubData2D")
        .Int(texture)
        .Bytes(data, dataSize > 0 ? (size_t)dataSize : 0)
        .Int(dataSize)
        .Int(mipLevel)
        .Int(x)
        .Int(y)
        .Int(width)
        .Int(height)
        .Int(format)
        .Int(colorSpace);
}

// Logs both the size of the data and the size of one face, so the bytes in the entry can be
// divided into faces by a reader.
void RecordingGfxDevice::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize,
                                           int size, TextureFormat format, int mipCount, uint32_t uploadFlags,
                                           int colorSpace)
{
    m_Calls.Begin(107, "UploadTextureCube")
        .Int(texture)
        .Bytes(data, dataSize > 0 ? (size_t)dataSize : 0)
        .Int(dataSize)
        .Int(faceDataSize)
        .Int(size)
        .Int(format)
        .Int(mipCount)
        .Int(uploadFlags)
        .Int(colorSpace);
}

void RecordingGfxDevice::UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                         int depth, TextureFormat format, int mipCount, uint32_t uploadFlags)
{
    m_Calls.Begin(108, "UploadTexture3D")
        .Int(texture)
        .Bytes(data, dataSize > 0 ? (size_t)dataSize : 0)
        .Int(dataSize)
        .Int(width)
        .Int(height)
        .Int(depth)
        .Int(format)
        .Int(mipCount)
        .Int(uploadFlags);
}

void RecordingGfxDevice::DeleteTexture(TextureID texture)
{
    m_Calls.Begin(109, "DeleteTexture").Int(texture);
}

// Logs its arguments like any other call and returns the pair the base class gives.
std::pair<int, int> RecordingGfxDevice::Spare110(int64_t first, int a, int b, int c, int d, int e)
{
    m_Calls.Begin(110, "Spare110").Int(first).Int(a).Int(b).Int(c).Int(d).Int(e);
    return GfxDevice::Spare110(first, a, b, c, d, e);
}

void RecordingGfxDevice::Spare111(TextureID texture, int a, int b, int c, const void* data, int dataSize, int last)
{
    m_Calls.Begin(111, "Spare111")
        .Int(texture)
        .Int(a)
        .Int(b)
        .Int(c)
        .Bytes(data, dataSize > 0 ? (size_t)dataSize : 0)
        .Int(last);
}

bool RecordingGfxDevice::PresentsAtFrameEnd()
{
    m_Calls.Begin(112, "PresentsAtFrameEnd");
    return true;
}

// In the mode that keeps one frame, the log is emptied before this call's own entry is written, so
// BeginFrame is the first entry of what is kept.
void RecordingGfxDevice::BeginFrame()
{
    if (m_Keeping == kKeepFrameCalls)
        m_Calls.Clear();
    m_Calls.Begin(113, "BeginFrame");
    m_InsideFrame = true;
}

// Leaves the log alone, so the finished frame can be read, together with any calls made after it,
// until the next BeginFrame.
void RecordingGfxDevice::EndFrame()
{
    m_Calls.Begin(114, "EndFrame");
    m_InsideFrame = false;
}

// Beyond logging, this calls the platform shell's present function directly, so the shell's side
// of a frame still runs although this device renders nothing.
void RecordingGfxDevice::PresentBackBuffer()
{
    m_Calls.Begin(115, "PresentBackBuffer");
    apple::ShellPresentFrame();
}

void RecordingGfxDevice::PresentFrame(const void* context)
{
    m_Calls.Begin(116, "PresentFrame").Pointer(context);
    GfxDevice::PresentFrame(context);
}

// Answers from the m_Valid member and checks nothing itself.
bool RecordingGfxDevice::IsValidState()
{
    m_Calls.Begin(117, "IsValidState");
    return m_Valid;
}

bool RecordingGfxDevice::RecoverInvalidState()
{
    m_Calls.Begin(118, "RecoverInvalidState");
    return GfxDevice::RecoverInvalidState();
}

void RecordingGfxDevice::Spare119()
{
    m_Calls.Begin(119, "Spare119");
}

// No GPU work is pending on this device, so there is nothing to wait for and the call returns at
// once.
void RecordingGfxDevice::FinishRendering()
{
    m_Calls.Begin(120, "FinishRendering");
}

// The fence value comes from the base class and is not part of the entry.
uint32_t RecordingGfxDevice::InsertCPUFence()
{
    m_Calls.Begin(121, "InsertCPUFence");
    return GfxDevice::InsertCPUFence();
}

uint32_t RecordingGfxDevice::GetNextCPUFence()
{
    m_Calls.Begin(122, "GetNextCPUFence");
    return GfxDevice::GetNextCPUFence();
}

// Returns without waiting. The fence number is logged so that it can be compared with the values
// InsertCPUFence returned.
void RecordingGfxDevice::WaitOnCPUFence(uint32_t fence)
{
    m_Calls.Begin(123, "WaitOnCPUFence").Int(fence);
}

void RecordingGfxDevice::TakeThreadOwnership()
{
    m_Calls.Begin(124, "TakeThreadOwnership");
}

void RecordingGfxDevice::GiveUpThreadOwnership()
{
    m_Calls.Begin(125, "GiveUpThreadOwnership");
}

// Logs the shape as one entry, then the base class handles it; immediate-mode calls it makes on
// this device would follow as entries of their own.
void RecordingGfxDevice::ImmediateShape(int shape, float x, float y, float z, float size)
{
    m_Calls.Begin(126, "ImmediateShape").Int(shape).Float(x).Float(y).Float(z).Float(size);
    GfxDevice::ImmediateShape(shape, x, y, z, size);
}

// Vertices are not gathered: each is an entry of its own, and the colour, normal and coordinates
// that apply to it are found in the entries before it.
void RecordingGfxDevice::ImmediateVertex(float x, float y, float z)
{
    m_Calls.Begin(127, "ImmediateVertex").Float(x).Float(y).Float(z);
}

void RecordingGfxDevice::ImmediateNormal(float x, float y, float z)
{
    m_Calls.Begin(128, "ImmediateNormal").Float(x).Float(y).Float(z);
}

void RecordingGfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    m_Calls.Begin(129, "ImmediateColor").Float(r).Float(g).Float(b).Float(a);
}

void RecordingGfxDevice::ImmediateTexCoordAll(float x, float y, float z)
{
    m_Calls.Begin(130, "ImmediateTexCoordAll").Float(x).Float(y).Float(z);
}

void RecordingGfxDevice::ImmediateTexCoord(int unit, float x, float y, float z)
{
    m_Calls.Begin(131, "ImmediateTexCoord").Int(unit).Float(x).Float(y).Float(z);
}

void RecordingGfxDevice::ImmediateBegin(GfxPrimitiveType type)
{
    m_Calls.Begin(132, "ImmediateBegin").Int(type);
}

void RecordingGfxDevice::ImmediateEnd()
{
    m_Calls.Begin(133, "ImmediateEnd");
}

bool RecordingGfxDevice::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32)
{
    // Nothing was drawn: there are no pixels to read.
    m_Calls.Begin(134, "CaptureScreenshot").Int(x).Int(y).Int(width).Int(height).Pointer(rgba32);
    // False tells the caller that the buffer was not filled; rgba32 is left as it came in.
    return false;
}

bool RecordingGfxDevice::ReadbackImage(ImageDescription& image, int x, int y, int width, int height, int destX,
                                       int destY)
{
    m_Calls.Begin(135, "ReadbackImage").Pointer(&image).Int(x).Int(y).Int(width).Int(height).Int(destX).Int(destY);
    // As with CaptureScreenshot, the image is left unchanged and the result says so.
    return false;
}

void RecordingGfxDevice::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y,
                                               int width, int height)
{
    m_Calls.Begin(136, "GrabIntoRenderTexture").Pointer(color).Pointer(depth).Int(x).Int(y).Int(width).Int(height);
}

void RecordingGfxDevice::PrepareDrawState(bool immediateMode)
{
    m_Calls.Begin(137, "PrepareDrawState").Int(immediateMode);
}

void RecordingGfxDevice::Spare138()
{
    m_Calls.Begin(138, "Spare138");
}


// Looks up the unit's own mode, as set by SetTextureTransform. A unit outside the table answers
// false, which matches that method ignoring such units.
bool RecordingGfxDevice::TexGenNeedsPosition(int unit)
{
    m_Calls.Begin(139, "TexGenNeedsPosition").Int(unit);
    return unit >= 0 && unit < kTexGenUnitCount && TexGenReadsPosition(m_TexGen[unit]);
}

bool RecordingGfxDevice::TexGenNeedsNormal(int unit)
{
    m_Calls.Begin(140, "TexGenNeedsNormal").Int(unit);
    return unit >= 0 && unit < kTexGenUnitCount && TexGenReadsNormal(m_TexGen[unit]);
}

// Reads the mask and not the table of modes. The two agree only because SetTextureTransform
// updates them together, so any other code that writes one must write the other.
bool RecordingGfxDevice::AnyTexGenNeedsPosition()
{
    m_Calls.Begin(141, "AnyTexGenNeedsPosition");
    return m_TexGenPositionUnits != 0;
}

bool RecordingGfxDevice::AnyTexGenNeedsNormal()
{
    m_Calls.Begin(142, "AnyTexGenNeedsNormal");
    return m_TexGenNormalUnits != 0;
}

void RecordingGfxDevice::Spare143(int64_t value)
{
    m_Calls.Begin(143, "Spare143").Int(value);
}

void RecordingGfxDevice::ResetFrameStats()
{
    m_Calls.Begin(144, "ResetFrameStats");
    GfxDevice::ResetFrameStats();
}

void RecordingGfxDevice::BeginFrameStats()
{
    m_Calls.Begin(145, "BeginFrameStats");
    GfxDevice::BeginFrameStats();
}

void RecordingGfxDevice::EndFrameStats()
{
    m_Calls.Begin(146, "EndFrameStats");
    GfxDevice::EndFrameStats();
}

void RecordingGfxDevice::SaveStats()
{
    m_Calls.Begin(147, "SaveStats");
    GfxDevice::SaveStats();
}

void RecordingGfxDevice::RestoreStats()
{
    m_Calls.Begin(148, "RestoreStats");
    GfxDevice::RestoreStats();
}

void RecordingGfxDevice::SynchronizeStats()
{
    m_Calls.Begin(149, "SynchronizeStats");
}

int RecordingGfxDevice::GetCurrentTargetWidth() const
{
    m_Calls.Begin(150, "GetCurrentTargetWidth");
    return GfxDevice::GetCurrentTargetWidth();
}

int RecordingGfxDevice::GetCurrentTargetHeight() const
{
    m_Calls.Begin(151, "GetCurrentTargetHeight");
    return GfxDevice::GetCurrentTargetHeight();
}

void RecordingGfxDevice::Spare152()
{
    m_Calls.Begin(152, "Spare152");
}

void RecordingGfxDevice::Spare153()
{
    m_Calls.Begin(153, "Spare153");
}

// Buffers are rebuilt first, then the other graphics resources are reloaded, and the state is
// invalidated last so that nothing set during the reload is taken as still current.
void RecordingGfxDevice::ReloadResources()
{
    // As a device that keeps its buffers' data: every buffer rebuilds what it had.
    m_Calls.Begin(154, "ReloadResources");
    RecreateAllVBOs();
    ReloadGraphicsResources(kReloadAllGraphicsResources);
    InvalidateState();
}

RenderTextureFormat RecordingGfxDevice::GetDefaultRenderTextureFormat()
{
    m_Calls.Begin(155, "GetDefaultRenderTextureFormat");
    return GfxDevice::GetDefaultRenderTextureFormat();
}

RenderTextureFormat RecordingGfxDevice::GetDefaultHDRRenderTextureFormat()
{
    m_Calls.Begin(156, "GetDefaultHDRRenderTextureFormat");
    return GfxDevice::GetDefaultHDRRenderTextureFormat();
}

void* RecordingGfxDevice::GetNativeDevicePointer()
{
    m_Calls.Begin(157, "GetNativeDevicePointer");
    return GfxDevice::GetNativeDevicePointer();
}

void* RecordingGfxDevice::GetNativeTexturePointer(TextureID texture)
{
    m_Calls.Begin(158, "GetNativeTexturePointer").Int(texture);
    return GfxDevice::GetNativeTexturePointer(texture);
}

uint32_t RecordingGfxDevice::GetNativeTextureName(TextureID texture)
{
    m_Calls.Begin(159, "GetNativeTextureName").Int(texture);
    return GfxDevice::GetNativeTextureName(texture);
}

void RecordingGfxDevice::InsertPluginEvent(int eventId)
{
    m_Calls.Begin(160, "InsertPluginEvent").Int(eventId);
    GfxDevice::InsertPluginEvent(eventId);
}

// Runs the base class first, because the id it returns is what the entry has to show.
int RecordingGfxDevice::CreateComputeBufferID()
{
    int id = GfxDevice::CreateComputeBufferID();
    m_Calls.Begin(161, "CreateComputeBufferID").Int(id);
    return id;
}

void RecordingGfxDevice::FreeComputeBufferID(int id)
{
    m_Calls.Begin(162, "FreeComputeBufferID").Int(id);
}

void RecordingGfxDevice::ComputeSpare163(int64_t first, const void* data, int64_t dataSize)
{
    m_Calls.Begin(163, "ComputeSpare163").Int(first).Bytes(data, dataSize > 0 ? (size_t)dataSize : 0);
}

void RecordingGfxDevice::ComputeSpare164(int64_t first, int64_t second, int64_t third)
{
    m_Calls.Begin(164, "ComputeSpare164").Int(first).Int(second).Int(third);
}

void RecordingGfxDevice::ComputeSpare165(int64_t first, int64_t second, int third)
{
    m_Calls.Begin(165, "ComputeSpare165").Int(first).Int(second).Int(third);
}

void RecordingGfxDevice::ComputeSpare166(int first, int64_t second)
{
    m_Calls.Begin(166, "ComputeSpare166").Int(first).Int(second);
}

void RecordingGfxDevice::ComputeSpare167(int first, int64_t second)
{
    m_Calls.Begin(167, "ComputeSpare167").Int(first).Int(second);
}

void RecordingGfxDevice::ComputeSpare168()
{
    m_Calls.Begin(168, "ComputeSpare168");
}

// The code is logged byte for byte. Its size is unsigned already, so it needs no check for
// negative values as the uploads do.
ComputeProgramHandle RecordingGfxDevice::CreateComputeProgram(const uint8_t* code, size_t codeSize)
{
    m_Calls.Begin(169, "CreateComputeProgram").Bytes(code, codeSize);
    return GfxDevice::CreateComputeProgram(code, codeSize);
}

void RecordingGfxDevice::DestroyComputeProgram(ComputeProgramHandle& program)
{
    m_Calls.Begin(170, "DestroyComputeProgram").Int(program);
}

// Logs the sizes by content, four bytes each, so a count of 3 gives 12 bytes. A null array or a
// count of zero or less gives none.
void RecordingGfxDevice::CreateComputeConstantBuffers(int count, const uint32_t* sizes, ComputeBufferHandle* outBuffers)
{
    m_Calls.Begin(171, "CreateComputeConstantBuffers")
        .Int(count)
        .Bytes(sizes, sizes != nullptr && count > 0 ? (size_t)count * sizeof(uint32_t) : 0)
        .Pointer(outBuffers);
}

void RecordingGfxDevice::DestroyComputeConstantBuffers(int count, ComputeBufferHandle* buffers)
{
    m_Calls.Begin(172, "DestroyComputeConstantBuffers").Int(count).Pointer(buffers);
}

void RecordingGfxDevice::ComputeSpare173(int64_t first, int64_t second, int64_t third, int fourth)
{
    m_Calls.Begin(173, "ComputeSpare173").Int(first).Int(second).Int(third).Int(fourth);
}

void RecordingGfxDevice::ComputeSpare174(int64_t value)
{
    m_Calls.Begin(174, "ComputeSpare174").Int(value);
}

// Only the last array is logged by content; the handles and the three value arrays appear as
// addresses.
void RecordingGfxDevice::ComputeSpare175(const ComputeBufferHandle* buffers, int count, int third,
                                         const int* firstValues, const int* secondValues, const int* thirdValues,
                                         const void* data, int64_t dataSize)
{
    m_Calls.Begin(175, "ComputeSpare175")
        .Pointer(buffers)
        .Int(count)
        .Int(third)
        .Pointer(firstValues)
        .Pointer(secondValues)
        .Pointer(thirdValues)
        .Bytes(data, dataSize > 0 ? (size_t)dataSize : 0);
}

// Logs the four counts and none of the tables they belong to.
void RecordingGfxDevice::ComputeSpare176(const ComputeSpareTables& tables)
{
    m_Calls.Begin(176, "ComputeSpare176")
        .Int(tables.firstCount)
        .Int(tables.secondCount)
        .Int(tables.thirdCount)
        .Int(tables.fourthCount);
}

void RecordingGfxDevice::ComputeSpare177(const void* pointer, int a, int b, int c)
{
    m_Calls.Begin(177, "ComputeSpare177").Pointer(pointer).Int(a).Int(b).Int(c);
}

void RecordingGfxDevice::ComputeSpare178(int a, int b, int c)
{
    m_Calls.Begin(178, "ComputeSpare178").Int(a).Int(b).Int(c);
}

void RecordingGfxDevice::ComputeSpare179(int a, int64_t b, int c)
{
    m_Calls.Begin(179, "ComputeSpare179").Int(a).Int(b).Int(c);
}

void RecordingGfxDevice::SetStereoTarget(int eye)
{
    m_Calls.Begin(180, "SetStereoTarget").Int(eye);
}

int RecordingGfxDevice::Spare181()
{
    m_Calls.Begin(181, "Spare181");
    return GfxDevice::Spare181();
}

int RecordingGfxDevice::Spare182(int value)
{
    m_Calls.Begin(182, "Spare182").Int(value);
    return GfxDevice::Spare182(value);
}

void RecordingGfxDevice::SetOnWorkerThread(bool onWorkerThread)
{
    m_Calls.Begin(183, "SetOnWorkerThread").Int(onWorkerThread);
}

// Accepts any combiner, so a caller that asks here never has to fall back to another one. The
// value asked about is in the log.
bool RecordingGfxDevice::IsCombinerStageSupported(uint32_t combiner)
{
    m_Calls.Begin(184, "IsCombinerStageSupported").Int(combiner);
    return true;
}

// Logs the stage records and colours by content, then applies the records one at a time. A null
// combiner set counts as zero stages, so nothing is read or applied.
void RecordingGfxDevice::SetTextureCombinersThreadable(TextureCombiners* combiners, const TextureStageRecord* stages,
                                                       const Vector4f* stageColors)
{
    // The cast is unchecked and holds because CreateTextureCombiners makes this class and no
    // other; a set from another device must not be passed in.
    int stageCount = combiners != nullptr ? static_cast<RecordingTextureCombiners*>(combiners)->stageCount : 0;
    // The capped count is used for the logged bytes as well as for the loop, so the entry shows
    // exactly the records that are applied.
    stageCount = std::min(stageCount, gGraphicsCaps.maxTexUnits);
    m_Calls.Begin(185, "SetTextureCombinersThreadable")
        .Pointer(combiners)
        .Bytes(stages, stages != nullptr ? (size_t)stageCount * sizeof(TextureStageRecord) : 0)
        .Bytes(stageColors, stageColors != nullptr ? (size_t)stageCount * sizeof(Vector4f) : 0);
    // The call has been logged by now; without records there is nothing to apply.
    if (stages == nullptr)
        return;
    // The stage number is passed twice, so stage 3 is applied with 3 for both of the first two
    // arguments.
    for (int stage = 0; stage < stageCount; ++stage)
        ApplyTextureStage(stage, stage, stages[stage]);
}

// Writes one entry for the whole set: the channel map's bytes, then three pointers for each shader
// stage, namely program, parameter list and parameter buffer.
void RecordingGfxDevice::SetShadersThreadable(const VertexChannelMap& channels,
                                              GpuProgram* const programs[kShaderTypeCount],
                                              const GpuProgramParamList* const params[kShaderTypeCount],
                                              const uint8_t* const paramBuffers[kShaderTypeCount])
{
    GfxCallLog::Writer writer = m_Calls.Begin(186, "SetShadersThreadable").Bytes(&channels, sizeof(channels));
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
    {
        // Each of the three tables may itself be null, in which case its pointers are logged as
        // null. A null program table thus marks every stage inactive.
        GpuProgram* program = programs != nullptr ? programs[stage] : nullptr;
        writer.Pointer(program)
            .Pointer(params != nullptr ? params[stage] : nullptr)
            .Pointer(paramBuffers != nullptr ? paramBuffers[stage] : nullptr);
        // Each stage's flag is rewritten on every call, so a stage without a program does not stay
        // active from an earlier one. IsShaderActive reads these flags.
        m_ShaderActive[stage] = program != nullptr;
    }
}

// The program's parameters are not changed here; the entry records which fog mode they were asked
// for.
void RecordingGfxDevice::CreateShaderParameters(GpuProgram* program, FogMode fogMode)
{
    m_Calls.Begin(187, "CreateShaderParameters").Pointer(program).Int(fogMode);
}

// Nothing is replaced on this device, so the result is 0 whatever native texture is passed.
intptr_t RecordingGfxDevice::SetNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    m_Calls.Begin(188, "SetNativeTexture").Int(texture).Int(nativeTexture);
    return 0;
}
