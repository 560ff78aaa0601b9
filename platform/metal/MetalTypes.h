/*
 * Defines each setting as a 64-bit integer alias with an unnamed enum listing its values, plus
 * plain structs for geometry. The aliases are all the same type to the compiler, so a value of one
 * kind passed as another compiles without complaint. Since the numbers must agree with the
 * platform's, entries are not to be renumbered to close gaps.
 */
#pragma once
// The values the Metal device passes: pixel formats, texture kinds, load and store actions,
// sampler, compare, stencil and blend settings, primitive and vertex layouts, and the small
// geometric records (origins, sizes, regions, viewports, scissor rectangles, clear colours).
// The numbers are the platform's own, which the graphics device's tables name.

#include <cstdint>

namespace mtl
{
// Each sRGB entry is its linear partner plus 1, such as 70 and 71. The step does not mean sRGB
// everywhere: the signed EAC formats sit 2 above the unsigned ones.
typedef uint64_t PixelFormat;
enum : PixelFormat
{
    kPixelFormatInvalid = 0,
    kPixelFormatA8Unorm = 1,
    kPixelFormatR8Unorm = 10,
    kPixelFormatR8Unorm_sRGB = 11,
    kPixelFormatR16Unorm = 20,
    kPixelFormatR16Float = 25,
    kPixelFormatB5G6R5Unorm = 40,
    kPixelFormatA1BGR5Unorm = 41,
    kPixelFormatABGR4Unorm = 42,
    kPixelFormatR32Uint = 53,
    kPixelFormatR32Float = 55,
    kPixelFormatRG16Float = 65,
    kPixelFormatRGBA8Unorm = 70,
    kPixelFormatRGBA8Unorm_sRGB = 71,
    kPixelFormatBGRA8Unorm = 80,
    kPixelFormatBGRA8Unorm_sRGB = 81,
    kPixelFormatRGB10A2Unorm = 90,
    kPixelFormatRG11B10Float = 92,
    kPixelFormatRG32Uint = 103,
    kPixelFormatRG32Float = 105,
    kPixelFormatRGBA16Float = 115,
    kPixelFormatRGBA32Uint = 123,
    kPixelFormatRGBA32Float = 125,
    kPixelFormatPVRTC_RGB_2BPP = 160,
    kPixelFormatPVRTC_RGB_2BPP_sRGB = 161,
    kPixelFormatPVRTC_RGB_4BPP = 162,
    kPixelFormatPVRTC_RGB_4BPP_sRGB = 163,
    kPixelFormatPVRTC_RGBA_2BPP = 164,
    kPixelFormatPVRTC_RGBA_2BPP_sRGB = 165,
    kPixelFormatPVRTC_RGBA_4BPP = 166,
    kPixelFormatPVRTC_RGBA_4BPP_sRGB = 167,
    kPixelFormatEAC_R11Unorm = 170,
    kPixelFormatEAC_R11Snorm = 172,
    kPixelFormatEAC_RG11Unorm = 174,
    kPixelFormatEAC_RG11Snorm = 176,
    kPixelFormatEAC_RGBA8 = 178,
    kPixelFormatEAC_RGBA8_sRGB = 179,
    kPixelFormatETC2_RGB8 = 180,
    kPixelFormatETC2_RGB8_sRGB = 181,
    kPixelFormatETC2_RGB8A1 = 182,
    kPixelFormatETC2_RGB8A1_sRGB = 183,
    kPixelFormatDepth32Float = 252,
    kPixelFormatStencil8 = 253
};

// The kind decides how storage is divided: Texture multiplies the array length by six for a cube
// and shrinks depth per level for 3D alone. The value 6 is not used in this list.
typedef uint64_t TextureType;
enum : TextureType
{
    kTextureType1D = 0,
    kTextureType1DArray = 1,
    kTextureType2D = 2,
    kTextureType2DArray = 3,
    kTextureType2DMultisample = 4,
    kTextureTypeCube = 5,
    kTextureType3D = 7
};

typedef uint64_t LoadAction;
enum : LoadAction
{
    kLoadActionDontCare = 0,
    kLoadActionLoad = 1,
    kLoadActionClear = 2
};

typedef uint64_t StoreAction;
enum : StoreAction
{
    kStoreActionDontCare = 0,
    kStoreActionStore = 1,
    kStoreActionMultisampleResolve = 2
};

typedef uint64_t SamplerMinMagFilter;
enum : SamplerMinMagFilter
{
    kSamplerMinMagFilterNearest = 0,
    kSamplerMinMagFilterLinear = 1
};

// Zero switches mipmapping off, which moves Nearest and Linear one up from their
// SamplerMinMagFilter values. Passing a min/mag Nearest here would therefore select NotMipmapped.
typedef uint64_t SamplerMipFilter;
enum : SamplerMipFilter
{
    kSamplerMipFilterNotMipmapped = 0,
    kSamplerMipFilterNearest = 1,
    kSamplerMipFilterLinear = 2
};

typedef uint64_t SamplerAddressMode;
enum : SamplerAddressMode
{
    kSamplerAddressModeClampToEdge = 0,
    kSamplerAddressModeMirrorClampToEdge = 1,
    kSamplerAddressModeRepeat = 2,
    kSamplerAddressModeMirrorRepeat = 3,
    kSamplerAddressModeClampToZero = 4
};

// The values combine as bits: Less is 1, Equal 2 and Greater 4. LessEqual is 1 + 2 = 3, NotEqual 1
// + 4 = 5, and Always has all three set.
typedef uint64_t CompareFunction;
enum : CompareFunction
{
    kCompareFunctionNever = 0,
    kCompareFunctionLess = 1,
    kCompareFunctionEqual = 2,
    kCompareFunctionLessEqual = 3,
    kCompareFunctionGreater = 4,
    kCompareFunctionNotEqual = 5,
    kCompareFunctionGreaterEqual = 6,
    kCompareFunctionAlways = 7
};

// The clamping pair and the wrapping pair are not adjacent: Invert lies between them at 5, so one
// pair cannot be turned into the other by adding 2.
typedef uint64_t StencilOperation;
enum : StencilOperation
{
    kStencilOperationKeep = 0,
    kStencilOperationZero = 1,
    kStencilOperationReplace = 2,
    kStencilOperationIncrementClamp = 3,
    kStencilOperationDecrementClamp = 4,
    kStencilOperationInvert = 5,
    kStencilOperationIncrementWrap = 6,
    kStencilOperationDecrementWrap = 7
};

// For the colour and alpha factors from 2 to 9, the OneMinus form is the plain factor plus 1.
typedef uint64_t BlendFactor;
enum : BlendFactor
{
    kBlendFactorZero = 0,
    kBlendFactorOne = 1,
    kBlendFactorSourceColor = 2,
    kBlendFactorOneMinusSourceColor = 3,
    kBlendFactorSourceAlpha = 4,
    kBlendFactorOneMinusSourceAlpha = 5,
    kBlendFactorDestinationColor = 6,
    kBlendFactorOneMinusDestinationColor = 7,
    kBlendFactorDestinationAlpha = 8,
    kBlendFactorOneMinusDestinationAlpha = 9,
    kBlendFactorSourceAlphaSaturated = 10
};

typedef uint64_t BlendOperation;
enum : BlendOperation
{
    kBlendOperationAdd = 0,
    kBlendOperationSubtract = 1,
    kBlendOperationReverseSubtract = 2,
    kBlendOperationMin = 3,
    kBlendOperationMax = 4
};

// Flags to be ORed together, with red in the highest bit and alpha in the lowest. Red and alpha
// together are 8 | 1 = 9; a mask built with red in bit 0 must be reversed first.
typedef uint64_t ColorWriteMask;
enum : ColorWriteMask
{
    kColorWriteMaskNone = 0,
    kColorWriteMaskAlpha = 1,
    kColorWriteMaskBlue = 2,
    kColorWriteMaskGreen = 4,
    kColorWriteMaskRed = 8,
    kColorWriteMaskAll = 15
};

typedef uint64_t CullMode;
enum : CullMode
{
    kCullModeNone = 0,
    kCullModeFront = 1,
    kCullModeBack = 2
};

typedef uint64_t Winding;
enum : Winding
{
    kWindingClockwise = 0,
    kWindingCounterClockwise = 1
};

typedef uint64_t TriangleFillMode;
enum : TriangleFillMode
{
    kTriangleFillModeFill = 0,
    kTriangleFillModeLines = 1
};

// Triangle fans and line loops have no value here, so such shapes have to be drawn as lists or
// strips.
typedef uint64_t PrimitiveType;
enum : PrimitiveType
{
    kPrimitiveTypePoint = 0,
    kPrimitiveTypeLine = 1,
    kPrimitiveTypeLineStrip = 2,
    kPrimitiveTypeTriangle = 3,
    kPrimitiveTypeTriangleStrip = 4
};

// A code, not a size: 0 stands for 2-byte indices and 1 for 4-byte ones.
typedef uint64_t IndexType;
enum : IndexType
{
    kIndexTypeUInt16 = 0,
    kIndexTypeUInt32 = 1
};

// For the plain floats the value is 27 plus the component count, 28 to 31. The half formats have
// no single-component entry here.
typedef uint64_t VertexFormat;
enum : VertexFormat
{
    kVertexFormatInvalid = 0,
    kVertexFormatUChar2 = 1,
    kVertexFormatUChar3 = 2,
    kVertexFormatUChar4 = 3,
    kVertexFormatUChar4Normalized = 9,
    kVertexFormatHalf2 = 25,
    kVertexFormatHalf3 = 26,
    kVertexFormatHalf4 = 27,
    kVertexFormatFloat = 28,
    kVertexFormatFloat2 = 29,
    kVertexFormatFloat3 = 30,
    kVertexFormatFloat4 = 31
};

typedef uint64_t VertexStepFunction;
enum : VertexStepFunction
{
    kVertexStepFunctionConstant = 0,
    kVertexStepFunctionPerVertex = 1,
    kVertexStepFunctionPerInstance = 2
};

typedef uint64_t ResourceOptions;
enum : ResourceOptions
{
    kResourceOptionCPUCacheModeDefault = 0,
    kResourceOptionCPUCacheModeWriteCombined = 1
};

// Values rise through a buffer's life, but Error lies above Completed, so a test for status >=
// Completed also accepts a failed buffer.
typedef uint64_t CommandBufferStatus;
enum : CommandBufferStatus
{
    kCommandBufferStatusNotEnqueued = 0,
    kCommandBufferStatusEnqueued = 1,
    kCommandBufferStatusCommitted = 2,
    kCommandBufferStatusScheduled = 3,
    kCommandBufferStatusCompleted = 4,
    kCommandBufferStatusError = 5
};

struct Origin
{
    uint64_t x = 0;
    uint64_t y = 0;
    uint64_t z = 0;
};

// Defaults to an empty size, which Texture refuses. A flat region needs a depth of 1, not 0.
struct Size
{
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t depth = 0;
};

struct Region
{
    Origin origin;
    Size size;
};

// Takes the three origin values first, then the three sizes: a whole 64 x 32 level is
// MakeRegion(0, 0, 0, 64, 32, 1).
inline Region MakeRegion(uint64_t x, uint64_t y, uint64_t z, uint64_t width, uint64_t height, uint64_t depth)
{
    return Region{Origin{x, y, z}, Size{width, height, depth}};
}

// The default is opaque black, not all zeros.
struct ClearColor
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
};

// The depth range defaults to 0 to 1, but width and height start at 0 and have to be set.
struct Viewport
{
    double originX = 0.0;
    double originY = 0.0;
    double width = 0.0;
    double height = 0.0;
    double znear = 0.0;
    double zfar = 1.0;
};

// Unsigned fields cannot hold a rectangle that starts left of or above the target; clamp it before
// converting.
struct ScissorRect
{
    uint64_t x = 0;
    uint64_t y = 0;
    uint64_t width = 0;
    uint64_t height = 0;
};

// The largest texture side the devices take, and the number of colour attachments, vertex
// buffer, texture and sampler slots of a pass.
const uint64_t kMaxTextureSide = 16384;
const int kMaxColorAttachments = 8;
// A count despite its name: 31 slots are numbered 0 to 30. The two limits below work the same way.
const int kMaxBufferIndex = 31;
const int kMaxTextureIndex = 31;
const int kMaxSamplerIndex = 16;
const int kMaxVertexAttributes = 31;
} // namespace mtl
