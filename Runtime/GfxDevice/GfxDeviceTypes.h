#pragma once
// The values and records the graphics device interface passes: renderer kinds, topologies,
// texture identifiers, the render-state descriptions with the device's state objects, fog,
// lights, texture stages, render surfaces and the property references of the recording
// setters. Records whose bytes a command stream carries have their sizes fixed here.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

// A texture's identity on the device: 32 bits from an atomic counter, never reused.
typedef uint32_t TextureID;

// The renderer a device drives.
enum GfxRendererKind : int32_t
{
    kGfxRendererNone = 4,
    kGfxRendererOpenGLES20 = 8,
    // A second OpenGL ES 2 kind that accepts the same programs; never created here.
    kGfxRendererOpenGLES20Alternate = 10,
    kGfxRendererOpenGLES30 = 11,
    kGfxRendererMetal = 16
};

// Topology of draws, batches and statistics.
enum GfxPrimitiveType : int32_t
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5
};

// Buffers Clear touches.
enum GfxClearFlags : uint32_t
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7
};

// Program stages; a stage table has one entry per stage.
enum ShaderType : int32_t
{
    kShaderNone = 0,
    kShaderVertex = 1,
    kShaderFragment = 2,
    kShaderGeometry = 3,
    kShaderHull = 4,
    kShaderDomain = 5,
    kShaderTypeCount = 6
};

enum TextureDimension : int32_t
{
    kTexDimUnknown = -1,
    kTexDimNone = 0,
    kTexDim1D = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    // Matches any dimension where a record is looked up.
    kTexDimAny = 5
};

enum FogMode : int32_t
{
    kFogUnknown = -1,
    kFogDisabled = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3
};

enum TexGenMode : int32_t
{
    kTexGenDisabled = 0,
    kTexGenSphereMap = 1,
    kTexGenObject = 2,
    kTexGenEyeLinear = 3,
    kTexGenCubeReflect = 4,
    kTexGenCubeNormal = 5
};

enum CubemapFace : int32_t
{
    kCubeFaceUnknown = -1,
    kCubeFacePX = 0,
    kCubeFaceNX = 1,
    kCubeFacePY = 2,
    kCubeFaceNY = 3,
    kCubeFacePZ = 4,
    kCubeFaceNZ = 5
};

// Bits 0 and 1 of a transform type are the normalisation mode, bit 2 the backface flip.
typedef uint32_t TransformType;
enum : uint32_t
{
    kTransformNormalizationMask = 3,
    kTransformBackfaceFlip = 4
};

typedef int32_t RenderTextureFormat;
typedef int32_t DepthBufferFormat;

// Compares state descriptions as unsigned bytes: the order of the device's state caches.
template <class Description>
struct GfxDescriptionLess
{
    bool operator()(const Description& a, const Description& b) const
    {
        return std::memcmp(&a, &b, sizeof(Description)) < 0;
    }
};

// The state a device's cache (a map of descriptions to owned states) holds for the
// description, made with the description as its source when there is none yet.
template <class Map, class Description>
auto* FindOrAddState(Map& states, const Description& description)
{
    auto found = states.find(description);
    if (found != states.end())
        return found->second.get();
    auto state = std::make_unique<typename Map::mapped_type::element_type>();
    state->sourceState = description;
    auto* result = state.get();
    states.emplace(description, std::move(state));
    return result;
}

// Render-state descriptions, filled by the shader system. Padding is spelt out and zero so
// that equal descriptions are equal bytes.
struct GfxBlendState
{
    uint32_t renderTargetWriteMask = 15;
    int32_t srcBlend = 1;
    int32_t dstBlend = 0;
    int32_t srcBlendAlpha = 1;
    int32_t dstBlendAlpha = 0;
    int32_t blendOp = 0;
    int32_t blendOpAlpha = 0;
    // The alpha test's compare function (0 none), which the OpenGL ES devices apply with
    // the blend state.
    int32_t alphaTest = 0;
    uint8_t alphaToMask = 0;
    uint8_t padding[3] = {};
};
static_assert(sizeof(GfxBlendState) == 36, "blend descriptions are compared over 36 bytes");

struct GfxDepthState
{
    uint8_t depthWrite = 1;
    uint8_t padding[3] = {};
    int32_t depthFunc = 4;
};
static_assert(sizeof(GfxDepthState) == 8, "depth descriptions are compared over 8 bytes");

struct GfxStencilState
{
    uint8_t stencilEnable = 0;
    uint8_t readMask = 255;
    uint8_t writeMask = 255;
    uint8_t padding = 0;
    int32_t stencilFuncFront = 8;
    int32_t stencilPassOpFront = 0;
    int32_t stencilFailOpFront = 0;
    int32_t stencilZFailOpFront = 0;
    int32_t stencilFuncBack = 8;
    int32_t stencilPassOpBack = 0;
    int32_t stencilFailOpBack = 0;
    int32_t stencilZFailOpBack = 0;
};
static_assert(sizeof(GfxStencilState) == 36, "stencil descriptions are compared over 36 bytes");

struct GfxRasterState
{
    int32_t cullMode = 2;
    float depthBias = 0.0f;
    float slopeScaledDepthBias = 0.0f;
};
static_assert(sizeof(GfxRasterState) == 12, "raster descriptions are compared over 12 bytes");

// The state objects a device hands out for a description and owns until it ends; a back
// end derives its own with what its interface needs.
struct DeviceBlendState
{
    GfxBlendState sourceState;
};
struct DeviceDepthState
{
    GfxDepthState sourceState;
};
struct DeviceStencilState
{
    GfxStencilState sourceState;
};
struct DeviceRasterState
{
    GfxRasterState sourceState;
};

// The fog record: 32 bytes.
struct GfxFogParams
{
    int32_t mode = kFogDisabled;
    ColorRGBAf color = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};
static_assert(sizeof(GfxFogParams) == 32, "the fog record is 32 bytes");

enum GfxLightType : int32_t
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2
};

// A fixed-function light: 64 bytes.
struct GfxVertexLight
{
    // The direction for a directional light.
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f spotDirection = Vector3f(0.0f, 0.0f, 1.0f);
    ColorRGBAf color = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    float range = 0.0f;
    float quadAtten = 0.0f;
    // Degrees; 0 or less for a light without a cone.
    float spotAngle = -1.0f;
    int32_t type = kLightPoint;
    int32_t reserved[2] = {};
};
static_assert(sizeof(GfxVertexLight) == 64, "the light record is 64 bytes");

// Flags word of a texture stage: dimension, texture-generation mode, identity matrix.
enum : uint16_t
{
    kTextureStageDimensionMask = 0x000F,
    kTextureStageTexGenShift = 4,
    kTextureStageTexGenMask = 0x00F0,
    kTextureStageIdentityMatrix = 0x0100
};

// One texture stage as the combiners bind it: 88 bytes.
struct TextureStageRecord
{
    TextureID textureID = 0;
    uint32_t padding0 = 0;
    int32_t propertyID = -1;
    float mipBias = 0.0f;
    uint16_t flags = 0;
    uint16_t padding1 = 0;
    uint32_t padding2 = 0;
    Matrix4x4f matrix = {};

    TextureDimension GetDimension() const { return (TextureDimension)(flags & kTextureStageDimensionMask); }
    TexGenMode GetTexGen() const { return (TexGenMode)((flags & kTextureStageTexGenMask) >> kTextureStageTexGenShift); }
    bool IsIdentityMatrix() const { return (flags & kTextureStageIdentityMatrix) != 0; }
};
static_assert(sizeof(TextureStageRecord) == 88, "a texture stage record is 88 bytes");

// A renderer's own property values, as SetRendererProperties takes them: entries of 16
// bytes and the float values they point into. An entry's words: the property, its kind
// (RendererPropertyKind), a texture's dimension (for a vector: 1 when it holds one float,
// any other value for four), the index of its first value (a vector's four floats, a
// matrix's sixteen, a texture's identifier in the bits of one float).
struct RendererPropertyEntry
{
    int32_t words[4];
};
enum RendererPropertyKind : int32_t
{
    kRendererPropertyVector = 0,
    kRendererPropertyMatrix = 1,
    kRendererPropertyTexture = 2
};
struct RendererPropertyList
{
    const RendererPropertyEntry* entries = nullptr;
    int32_t entryCount = 0;
    const float* values = nullptr;
    int32_t valueCount = 0;
};

// A float the recording setters take: the constant, or the property that holds it.
struct FloatPropertyRef
{
    float value = 0.0f;
    // -1: use the value.
    int32_t propertyID = -1;
};

// A colour of the recording setters: four float references, or a whole vector property.
struct ColorPropertyRef
{
    FloatPropertyRef r, g, b, a;
    // -1: take the four components.
    int32_t vectorPropertyID = -1;
};

// 16-bit indices handed to batching: 16 bytes.
struct IndexBufferData
{
    const uint16_t* indices = nullptr;
    int32_t count = 0;
    uint32_t flags = 0;
};
static_assert(sizeof(IndexBufferData) == 16, "the index-buffer record is 16 bytes");

// A sprite's vertex as dynamic batching reads it: 20 bytes.
struct SpriteVertex
{
    Vector3f position;
    Vector2f uv;
};
static_assert(sizeof(SpriteVertex) == 20, "sprite vertices are 20 bytes");

// Creation flags of render surfaces, set by render textures and read by every device.
enum SurfaceCreateFlags : uint32_t
{
    kSurfaceCreateMipmap = 1 << 1,
    kSurfaceCreateSRGB = 1 << 2,
    kSurfaceCreateShadowMap = 1 << 3,
    kSurfaceCreateDepthOption = 1 << 5,
    // A record only: the device makes no storage for it.
    kSurfaceCreateNoStorage = 1 << 6,
    kSurfaceCreateAutoGenMips = 1 << 7
};

// A colour or depth render surface. Devices derive their own.
struct RenderSurfaceBase
{
    TextureID textureID = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t samples = 1;
    uint32_t flags = 0;
    TextureDimension dimension = kTexDim2D;
    uint8_t loadHint = 0;
    uint8_t storeHint = 0;
    uint8_t colorSurface = 0;
    uint8_t backBuffer = 0;

    virtual ~RenderSurfaceBase() = default;
};

// A device's fixed-function combiner set; each device derives its own.
class TextureCombiners
{
public:
    virtual ~TextureCombiners() = default;
};

// Records that belong to the areas above the device: the device passes them through.
class GpuProgram;
class GpuProgramParamList;
struct GpuProgramCreateResult;
class GPUSkinningInfo;
struct SkinJob;
struct BoneInfluence;
struct ImageDescription;
namespace Glintmark
{
class PropertySheet;
class SubProgram;
struct TextureBinding;
} // namespace Glintmark
