#pragma once
// The graphics command stream: the identifiers of the commands a client device writes and
// a device worker performs, and the records that follow them. The same bytes fill the
// command ring between the main thread and the worker, a display list's recording, and a
// ring in a block shared with a device that has no worker of its own.
//
// A command is its 32-bit identifier (4-aligned) followed by its items in order. Records
// made only of 32-bit or smaller fields are 4-aligned; records that hold a pointer or a
// 64-bit value are 8-aligned; names, parameter buffers and one-byte flags stand unaligned.
// Each record below is one item of exactly its size, its padding spelt out and written as
// zeros. Pointers name objects of the writer's process: client objects, caller data that
// stays valid until the command is performed, or result cells in the waiting writer's frame.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexBuffer.h"

enum GfxCommandId : int32_t
{
    kGfxCmdInvalidateState = 10001,
    kGfxCmdSetStoredOption = 10003,
    kGfxCmdClear = 10004,
    kGfxCmdSetFlipWinding = 10005,
    kGfxCmdSetInvertProjectionMatrix = 10006,
    kGfxCmdCreateBlendState = 10008,
    kGfxCmdCreateDepthState = 10009,
    kGfxCmdCreateStencilState = 10010,
    kGfxCmdCreateRasterState = 10011,
    kGfxCmdSetBlendState = 10012,
    kGfxCmdSetDepthState = 10013,
    kGfxCmdSetStencilState = 10014,
    kGfxCmdSetRasterState = 10015,
    kGfxCmdSetSRGBWrite = 10016,
    kGfxCmdSetWorldMatrix = 10017,
    kGfxCmdSetViewMatrix = 10018,
    kGfxCmdSetProjectionMatrix = 10019,
    kGfxCmdSetInstanceScale = 10020,
    kGfxCmdSetNormalizeAndFlip = 10021,
    kGfxCmdSetFixedLighting = 10022,
    kGfxCmdSetMaterial = 10023,
    kGfxCmdSetColor = 10024,
    kGfxCmdSetViewport = 10025,
    kGfxCmdSetScissorRect = 10026,
    kGfxCmdDisableScissor = 10027,
    kGfxCmdCreateTextureCombiners = 10028,
    kGfxCmdDeleteTextureCombiners = 10029,
    kGfxCmdSetTextureCombiners = 10030,
    kGfxCmdSetTexture = 10031,
    kGfxCmdSetTextureParams = 10032,
    kGfxCmdSetTextureTransform = 10033,
    kGfxCmdSetTextureName = 10034,
    kGfxCmdSetRendererProperties = 10035,
    kGfxCmdCreateGpuProgram = 10036,
    kGfxCmdSetShaders = 10037,
    kGfxCmdCreateShaderParameters = 10038,
    kGfxCmdDestroySubProgram = 10039,
    kGfxCmdDeclareConstantBuffer = 10040,
    kGfxCmdDisableLights = 10041,
    kGfxCmdSetLight = 10042,
    kGfxCmdSetAmbient = 10043,
    kGfxCmdEnableFog = 10044,
    kGfxCmdDisableFog = 10045,
    kGfxCmdBeginSkinning = 10046,
    kGfxCmdSkinMesh = 10047,
    kGfxCmdEndSkinning = 10048,
    kGfxCmdBeginStaticBatching = 10049,
    kGfxCmdStaticBatchMesh = 10050,
    kGfxCmdEndStaticBatching = 10051,
    kGfxCmdBeginDynamicBatching = 10052,
    kGfxCmdDynamicBatchMesh = 10053,
    kGfxCmdDynamicBatchSprite = 10054,
    kGfxCmdEndDynamicBatching = 10055,
    kGfxCmdAddBatchingStats = 10056,
    kGfxCmdCreateRenderColorSurface = 10057,
    kGfxCmdCreateRenderDepthSurface = 10058,
    kGfxCmdDestroyRenderSurface = 10059,
    kGfxCmdDiscardContents = 10060,
    kGfxCmdSetRenderTargets = 10061,
    kGfxCmdSetRenderTargetsWithFlags = 10062,
    kGfxCmdResolveColorSurface = 10063,
    kGfxCmdResolveDepthIntoTexture = 10064,
    kGfxCmdSetSurfaceFlags = 10065,
    kGfxCmdUploadTexture2D = 10066,
    kGfxCmdUploadTextureSubData2D = 10067,
    kGfxCmdUploadTextureCube = 10068,
    kGfxCmdUploadTexture3D = 10069,
    kGfxCmdDeleteTexture = 10070,
    kGfxCmdSpare110 = 10071,
    kGfxCmdSpare111 = 10072,
    kGfxCmdBeginFrame = 10073,
    kGfxCmdEndFrame = 10074,
    kGfxCmdPresentFrame = 10075,
    kGfxCmdRecoverInvalidState = 10076,
    kGfxCmdFinishRendering = 10077,
    kGfxCmdInsertCPUFence = 10078,
    kGfxCmdImmediateVertex = 10079,
    kGfxCmdImmediateNormal = 10080,
    kGfxCmdImmediateColor = 10081,
    kGfxCmdImmediateTexCoordAll = 10082,
    kGfxCmdImmediateTexCoord = 10083,
    kGfxCmdImmediateBegin = 10084,
    kGfxCmdImmediateEnd = 10085,
    kGfxCmdCaptureScreenshot = 10086,
    kGfxCmdReadbackImage = 10087,
    kGfxCmdGrabIntoRenderTexture = 10088,
    kGfxCmdSpare143 = 10089,
    kGfxCmdResetFrameStats = 10090,
    kGfxCmdBeginFrameStats = 10091,
    kGfxCmdEndFrameStats = 10092,
    kGfxCmdSaveStats = 10093,
    kGfxCmdRestoreStats = 10094,
    kGfxCmdSynchronizeStats = 10095,
    kGfxCmdSetWireframe = 10097,
    kGfxCmdQuit = 10099,
    kGfxCmdVBOUpdateVertexData = 10100,
    kGfxCmdVBOUpdateIndexData = 10101,
    kGfxCmdVBODraw = 10102,
    kGfxCmdVBODrawCustomIndexed = 10103,
    kGfxCmdVBORecreate = 10104,
    kGfxCmdVBOUnmapVertexStream = 10105,
    kGfxCmdVBOSetVertexStreamMode = 10107,
    kGfxCmdVBOSetIndicesDynamic = 10108,
    kGfxCmdVBOCreate = 10113,
    kGfxCmdVBODelete = 10114,
    kGfxCmdVBOSpare20 = 10115,
    kGfxCmdDynamicVBOChunk = 10116,
    kGfxCmdDynamicVBODrawChunk = 10117,
    kGfxCmdDisplayListCall = 10118,
    kGfxCmdDisplayListEnd = 10119,
    kGfxCmdGiveUpThreadOwnership = 10126,
    kGfxCmdTakeThreadOwnership = 10127,
    kGfxCmdInsertPluginEvent = 10137,
    kGfxCmdComputeSpare163 = 10138,
    kGfxCmdComputeSpare164 = 10139,
    kGfxCmdComputeSpare165 = 10140,
    kGfxCmdComputeSpare166 = 10141,
    kGfxCmdComputeSpare167 = 10142,
    kGfxCmdComputeSpare168 = 10143,
    kGfxCmdCreateComputeProgram = 10144,
    kGfxCmdDestroyComputeProgram = 10145,
    kGfxCmdCreateComputeConstantBuffers = 10146,
    kGfxCmdDestroyComputeConstantBuffers = 10147,
    kGfxCmdComputeSpare173 = 10148,
    kGfxCmdComputeSpare174 = 10149,
    kGfxCmdComputeSpare175 = 10150,
    kGfxCmdComputeSpare176 = 10151,
    kGfxCmdComputeSpare177 = 10152,
    kGfxCmdComputeSpare178 = 10153,
    kGfxCmdComputeSpare179 = 10154,
    kGfxCmdCapabilitiesReply = 10155,
    kGfxCmdDeleteGPUSkinningInfo = 10157,
    kGfxCmdSkinOnGPU = 10158,
    kGfxCmdUpdateSkinSourceData = 10159,
    kGfxCmdUpdateSkinBonePoses = 10160,
    kGfxCmdSetStereoTarget = 10162,
    kGfxCmdSpare182 = 10163,

    kGfxCmdFirst = 10001,
    kGfxCmdLast = 10163
};

// Where an item of the type starts: 8-aligned with a pointer or a 64-bit value in it,
// 4-aligned with only 32-bit or smaller fields, and unaligned as a lone byte.
template <class Item>
constexpr uint32_t GfxCommandItemAlignment()
{
    return alignof(Item) >= 8 ? 8u : alignof(Item) >= 4 ? 4u : (uint32_t)alignof(Item);
}

namespace gfx_commands_detail
{
// A bit per identifier from the first: those between the first and the last that no writer
// and no reader has.
struct ReservedIds
{
    uint64_t bits[3] = {};
    constexpr ReservedIds()
    {
        const int32_t single[] = {10002, 10007, 10096, 10098, 10106, 10156, 10161};
        for (int32_t id : single)
            Set(id);
        for (int32_t id = 10109; id <= 10112; ++id)
            Set(id);
        for (int32_t id = 10120; id <= 10125; ++id)
            Set(id);
        for (int32_t id = 10128; id <= 10136; ++id)
            Set(id);
    }
    constexpr void Set(int32_t id)
    {
        uint32_t index = (uint32_t)(id - kGfxCmdFirst);
        bits[index >> 6] |= uint64_t(1) << (index & 63);
    }
};
inline constexpr ReservedIds kReservedIds;
} // namespace gfx_commands_detail

// Whether a reader knows the identifier: in range, and not reserved. Asked of every command.
inline bool IsHandledGfxCommand(int32_t id)
{
    uint32_t index = (uint32_t)(id - kGfxCmdFirst);
    if (index > (uint32_t)(kGfxCmdLast - kGfxCmdFirst))
        return false;
    return ((gfx_commands_detail::kReservedIds.bits[index >> 6] >> (index & 63)) & 1) == 0;
}

// The marker after each chunk of streamed bulk data, and the chunk size and alignment that
// both sides of the command stream use.
enum : uint32_t
{
    kGfxBulkAlignment = 4,
    kGfxBulkChunkSize = 4096
};

// The capabilities reply: the record from this byte on, this many bytes; the request asks
// for more than that, so that one block always ends the exchange.
enum : uint32_t
{
    kGfxCapabilitiesReplyOffset = 40,
    kGfxCapabilitiesReplySize = 288,
    kGfxCapabilitiesRequestSize = 16384
};

// Compute commands carry at most this many buffers.
enum : int32_t
{
    kGfxMaxComputeBuffers = 16
};

// A texture identifier as the stream carries it: 8 bytes, the identifier in the low 32 bits,
// and 8-aligned as the 64-bit field it stands for.
struct alignas(8) GfxCmdTextureID
{
    TextureID id = 0;
    uint32_t unused = 0;
};
static_assert(sizeof(GfxCmdTextureID) == 8 && GfxCommandItemAlignment<GfxCmdTextureID>() == 8, "");

struct GfxCmdClear
{
    uint32_t flags;
    ColorRGBAf color;
    float depth;
    int32_t stencil;
};
static_assert(sizeof(GfxCmdClear) == 28 && alignof(GfxCmdClear) == 4, "");

struct GfxCmdNormalizeAndFlip
{
    int32_t normalization;
    int32_t backface;
};
static_assert(sizeof(GfxCmdNormalizeAndFlip) == 8, "");

struct GfxCmdFixedLighting
{
    uint8_t on;
    uint8_t separateSpecular;
    uint8_t padding[2];
    int32_t colorMaterial;
};
static_assert(sizeof(GfxCmdFixedLighting) == 8, "");

struct GfxCmdMaterial
{
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float emissive[4];
    float shininess;
};
static_assert(sizeof(GfxCmdMaterial) == 68 && alignof(GfxCmdMaterial) == 4, "");

struct GfxCmdRect
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(GfxCmdRect) == 16, "");

struct GfxCmdCombinerFlags
{
    int32_t stageCount;
    uint8_t vertexColorOrLighting;
    uint8_t addSpecular;
    uint8_t padding[2];
};
static_assert(sizeof(GfxCmdCombinerFlags) == 8, "");

struct GfxCmdSetTexture
{
    int32_t stage;
    int32_t unit;
    int32_t samplerUnit;
    uint32_t padding;
    GfxCmdTextureID texture;
    int32_t dimension;
    float bias;
};
static_assert(sizeof(GfxCmdSetTexture) == 32 && offsetof(GfxCmdSetTexture, texture) == 16, "");

struct GfxCmdTextureParams
{
    GfxCmdTextureID texture;
    int32_t dimension;
    int32_t filter;
    int32_t wrap;
    int32_t anisoLevel;
    uint8_t hasMipMap;
    uint8_t zero[3];
    int32_t further;
};
static_assert(sizeof(GfxCmdTextureParams) == 32 && offsetof(GfxCmdTextureParams, further) == 28, "");

struct GfxCmdTextureTransform
{
    int32_t unit;
    int32_t dimension;
    int32_t texGen;
    uint8_t identity;
    uint8_t padding[3];
    float matrix[16];
};
static_assert(sizeof(GfxCmdTextureTransform) == 80 && alignof(GfxCmdTextureTransform) == 4, "");

struct GfxCmdTextureName
{
    GfxCmdTextureID texture;
    // With the terminating zero; the name's bytes follow the record, unaligned.
    int32_t length;
    uint32_t padding;
};
static_assert(sizeof(GfxCmdTextureName) == 16, "");

struct GfxCmdPropertyCounts
{
    int32_t entryCount;
    int32_t valueCount;
};

struct GfxCmdCreateGpuProgram
{
    const char* source;
    GpuProgramCreateResult* output;
    GpuProgram** result;
};
static_assert(sizeof(GfxCmdCreateGpuProgram) == 24, "");

struct GfxCmdShaders
{
    GpuProgram* programs[kShaderTypeCount];
    const GpuProgramParamList* params[kShaderTypeCount];
    // Bytes of each stage's parameter values, which follow the record stage by stage.
    int32_t bufferSizes[kShaderTypeCount];
};
static_assert(sizeof(GfxCmdShaders) == 120 && offsetof(GfxCmdShaders, bufferSizes) == 96, "");

struct GfxCmdShaderParameters
{
    GpuProgram* program;
    int32_t fogMode;
    uint32_t padding;
};
static_assert(sizeof(GfxCmdShaderParameters) == 16, "");

struct GfxCmdStaticBatchBegin
{
    VertexChannelMap channels;
    int32_t topology;
};
static_assert(sizeof(GfxCmdStaticBatchBegin) == 44 && alignof(GfxCmdStaticBatchBegin) == 4, "");

struct GfxCmdStaticBatchMesh
{
    int32_t firstVertex;
    int32_t vertexCount;
    IndexBufferData indices;
    int32_t firstIndexByte;
    int32_t indexCount;
};
static_assert(sizeof(GfxCmdStaticBatchMesh) == 32 && offsetof(GfxCmdStaticBatchMesh, firstIndexByte) == 24, "");

struct ClientVBOCell;

struct GfxCmdStaticBatchEnd
{
    ClientVBOCell* vbo;
    float matrix[16];
    int32_t transformType;
    int32_t sourceChannels;
};
static_assert(sizeof(GfxCmdStaticBatchEnd) == 80 && offsetof(GfxCmdStaticBatchEnd, transformType) == 72, "");

struct GfxCmdDynamicBatchBegin
{
    VertexChannelMap channels;
    uint32_t channelMask;
    uint32_t padding0;
    int64_t vertexCount;
    int64_t indexCount;
    int32_t topology;
    uint32_t padding1;
};
static_assert(sizeof(GfxCmdDynamicBatchBegin) == 72 && offsetof(GfxCmdDynamicBatchBegin, vertexCount) == 48 &&
                  offsetof(GfxCmdDynamicBatchBegin, topology) == 64,
              "");

struct GfxCmdDynamicBatchMesh
{
    float matrix[16];
    VertexBufferData vertices;
    int32_t firstVertex;
    int32_t vertexCount;
    IndexBufferData indices;
    int32_t firstIndexByte;
    int32_t indexCount;
};
static_assert(sizeof(GfxCmdDynamicBatchMesh) == 184 && offsetof(GfxCmdDynamicBatchMesh, vertices) == 64 &&
                  offsetof(GfxCmdDynamicBatchMesh, firstVertex) == 152 &&
                  offsetof(GfxCmdDynamicBatchMesh, indices) == 160,
              "");

struct GfxCmdDynamicBatchSprite
{
    float matrix[16];
    const SpriteVertex* vertices;
    int32_t vertexCount;
    uint32_t padding;
    const uint16_t* indices;
    int32_t indexCount;
    // The colour's four bytes.
    uint32_t color;
};
static_assert(sizeof(GfxCmdDynamicBatchSprite) == 96 && offsetof(GfxCmdDynamicBatchSprite, indices) == 80, "");

struct GfxCmdBatchingStats
{
    int32_t triangles;
    int32_t vertices;
    int32_t drawCalls;
};
static_assert(sizeof(GfxCmdBatchingStats) == 12, "");

struct GfxCmdColorSurface
{
    GfxCmdTextureID texture;
    int32_t width;
    int32_t height;
    int32_t samples;
    int32_t dimension;
    int32_t format;
    uint32_t createFlags;
    int32_t further;
    uint32_t padding;
};
static_assert(sizeof(GfxCmdColorSurface) == 40, "");

struct GfxCmdDepthSurface
{
    GfxCmdTextureID texture;
    int32_t width;
    int32_t height;
    int32_t samples;
    int32_t dimension;
    int32_t format;
    uint32_t createFlags;
};
static_assert(sizeof(GfxCmdDepthSurface) == 32, "");

struct ClientRenderSurface;

struct GfxCmdRenderTargets
{
    // Entries at and after the colour count are null.
    ClientRenderSurface* colors[4];
    ClientRenderSurface* depth;
    int32_t colorCount;
    int32_t mipLevel;
    int32_t face;
    uint32_t padding;
};
static_assert(sizeof(GfxCmdRenderTargets) == 56 && offsetof(GfxCmdRenderTargets, colorCount) == 40, "");

struct GfxCmdSurfacePair
{
    ClientRenderSurface* color;
    ClientRenderSurface* depth;
};
static_assert(sizeof(GfxCmdSurfacePair) == 16, "");

struct GfxCmdSurfaceFlags
{
    ClientRenderSurface* surface;
    uint32_t flags;
    uint32_t keepMask;
};
static_assert(sizeof(GfxCmdSurfaceFlags) == 16, "");

struct GfxCmdUploadTexture2D
{
    GfxCmdTextureID texture;
    int32_t dimension;
    int32_t dataSize;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t mipCount;
    uint32_t uploadFlags;
    int32_t skipMipLevels;
    int32_t usageMode;
    int32_t colorSpace;
};
static_assert(sizeof(GfxCmdUploadTexture2D) == 48 && offsetof(GfxCmdUploadTexture2D, mipCount) == 28, "");

struct GfxCmdUploadTextureSubData2D
{
    GfxCmdTextureID texture;
    int32_t dataSize;
    int32_t mipLevel;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t colorSpace;
};
static_assert(sizeof(GfxCmdUploadTextureSubData2D) == 40, "");

struct GfxCmdUploadTextureCube
{
    GfxCmdTextureID texture;
    int32_t dataSize;
    int32_t faceDataSize;
    int32_t size;
    int32_t format;
    int32_t mipCount;
    uint32_t uploadFlags;
    int32_t colorSpace;
    uint32_t padding;
};
static_assert(sizeof(GfxCmdUploadTextureCube) == 40, "");

struct GfxCmdUploadTexture3D
{
    GfxCmdTextureID texture;
    int32_t dataSize;
    int32_t width;
    int32_t height;
    int32_t depth;
    int32_t format;
    int32_t mipCount;
    uint32_t uploadFlags;
    uint32_t padding;
};
static_assert(sizeof(GfxCmdUploadTexture3D) == 40, "");

struct GfxCmdSpare110
{
    int64_t first;
    int32_t values[5];
    uint32_t padding;
    // Two 32-bit values that the writer sets to 1 and 1.
    int32_t* result;
};
static_assert(sizeof(GfxCmdSpare110) == 40 && offsetof(GfxCmdSpare110, result) == 32, "");

struct GfxCmdSpare111
{
    int64_t texture;
    int32_t values[3];
    int32_t dataSize;
    int32_t last;
    uint32_t padding;
};
static_assert(sizeof(GfxCmdSpare111) == 32 && offsetof(GfxCmdSpare111, dataSize) == 20, "");

struct GfxCmdPresent
{
    uint8_t signal;
    uint8_t hasRegion;
    uint8_t padding[2];
    int32_t presentNumber;
};
static_assert(sizeof(GfxCmdPresent) == 8, "");

// The region of a present: 40 bytes that the device reads.
struct GfxCmdPresentRegion
{
    int32_t words[10];
};
static_assert(sizeof(GfxCmdPresentRegion) == 40, "");

struct GfxCmdVector3
{
    float x;
    float y;
    float z;
};

struct GfxCmdTexCoord
{
    int32_t unit;
    float x;
    float y;
    float z;
};

struct GfxCmdCaptureScreenshot
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    uint8_t* rgba32;
    // Set to 0 by the writer.
    uint8_t* result;
};
static_assert(sizeof(GfxCmdCaptureScreenshot) == 32, "");

struct GfxCmdReadbackImage
{
    ImageDescription* image;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t destX;
    int32_t destY;
    uint8_t* result;
};
static_assert(sizeof(GfxCmdReadbackImage) == 40 && offsetof(GfxCmdReadbackImage, result) == 32, "");

struct GfxCmdGrab
{
    ClientRenderSurface* color;
    ClientRenderSurface* depth;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(GfxCmdGrab) == 32, "");

struct GfxCmdVBOIndexData
{
    int32_t count;
    uint32_t flags;
};

struct GfxCmdVBODraw
{
    ClientVBOCell* vbo;
    VertexChannelMap channels;
    int32_t firstIndexByte;
    int32_t indexCount;
    int32_t topology;
    int32_t firstVertex;
    int32_t vertexCount;
    uint32_t padding;
};
static_assert(sizeof(GfxCmdVBODraw) == 72 && offsetof(GfxCmdVBODraw, firstIndexByte) == 48, "");

struct GfxCmdVBODrawCustomIndexed
{
    ClientVBOCell* vbo;
    VertexChannelMap channels;
    int32_t indexCount;
    int32_t topology;
    int32_t vertexRangeBegin;
    int32_t vertexRangeEnd;
    int32_t drawVertexCount;
    uint32_t padding;
};
static_assert(sizeof(GfxCmdVBODrawCustomIndexed) == 72 && offsetof(GfxCmdVBODrawCustomIndexed, topology) == 52, "");

struct GfxCmdVBOStream
{
    ClientVBOCell* vbo;
    int32_t stream;
    // UnmapVertexStream: the byte count; SetVertexStreamMode: the mode.
    int32_t value;
};
static_assert(sizeof(GfxCmdVBOStream) == 16, "");

struct GfxCmdVBOFlag
{
    ClientVBOCell* vbo;
    int32_t flag;
    uint32_t padding;
};
static_assert(sizeof(GfxCmdVBOFlag) == 16, "");

struct GfxCmdDynamicChunk
{
    uint32_t channelMask;
    uint32_t stride;
    int32_t vertexCount;
    int32_t indexCount;
    uint32_t topology;
};
static_assert(sizeof(GfxCmdDynamicChunk) == 20 && alignof(GfxCmdDynamicChunk) == 4, "");
