#pragma once
// How geometry reaches the device: the six vertex channels with their default layout, the
// map from channels to shader inputs, the vertex data a mesh hands over, the vertex-buffer
// interface (VBO), the buffer that keeps a CPU copy of its vertices (BufferedVBO) and the
// per-device buffer for transient geometry (DynamicVBO).

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Transfer/TransferOptions.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

enum ShaderChannel : int32_t
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTangent = 5,
    kShaderChannelCount = 6
};

enum VertexChannelFormat : uint8_t
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    // Four bytes as one component.
    kChannelFormatColor = 2,
    kChannelFormatByte = 3
};

enum
{
    kMaxVertexStreams = 4,
    // Shader inputs a channel map can feed; input 0 means "no input".
    kVertexInputCount = 29
};

// Default layout of the channels, used where the device builds vertices itself.
int VertexChannelDefaultSize(ShaderChannel channel);
VertexChannelFormat VertexChannelDefaultFormat(ShaderChannel channel);
int VertexChannelDefaultDimension(ShaderChannel channel);
// Bytes of one vertex of the channels in the mask, each in its default layout.
uint32_t VertexChannelsDefaultStride(uint32_t channelMask);
// The shader input a channel feeds by default: vertex 1, colour 2, normal 3, texcoord 5,
// texcoord1 6, tangent 7; -1 for anything else.
int VertexChannelDefaultInput(int channel);
// Bytes one component of the format takes: Float 4, Float16 2, Color 4 (four bytes as one
// component), Byte 1, and 1 for a value that names no format.
int GetVertexFormatSize(uint8_t format);
// "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT" without regard to the case
// of ASCII letters; kShaderChannelNone for anything else, and for null.
ShaderChannel ShaderChannelFromName(const char* name);
// The channel's name in capitals; "" for anything else.
const char* GetShaderChannelName(int channel);

// Which vertex channel feeds which shader input: 40 bytes.
struct VertexChannelMap
{
    // A bit per shader input that has a source.
    uint32_t targetMask = 0;
    // A bit per vertex channel in use.
    uint32_t sourceMask = 0;
    // The channel feeding each input; -1 none.
    int8_t sources[kVertexInputCount];
    // Every bound input is its channel's default input.
    bool directMapping = true;
    uint8_t padding[2] = {};

    VertexChannelMap();
    // Input 0 records only the channel's use.
    void Bind(ShaderChannel channel, int input);
    // The source mask keeps the channel: the map still reads it.
    void Unbind(int input);
    ShaderChannel GetSourceForInput(int input) const;
};
static_assert(sizeof(VertexChannelMap) == 40, "a channel map is 40 bytes");

// Where one channel lies in the vertex data: 4 bytes. Dimension 0: the channel is absent, and
// then all four bytes are 0. Meshes store it as "ChannelInfo".
struct ChannelInfo
{
    uint8_t stream = 0;
    // Byte offset of the channel inside one vertex of its stream.
    uint8_t offset = 0;
    // A VertexChannelFormat.
    uint8_t format = 0;
    // Components; 0 when absent.
    uint8_t dimension = 0;

    bool IsValid() const { return dimension != 0; }

    static const char* GetTypeString() { return "ChannelInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "stream", kHideInEditorMask);
        transfer.Transfer(offset, "offset", kHideInEditorMask);
        transfer.Transfer(format, "format", kHideInEditorMask);
        transfer.Transfer(dimension, "dimension", kHideInEditorMask);
    }
};

// One stream of the vertex data: 12 bytes. Meshes store it as "StreamInfo", with the stride
// and divider before the frequency.
struct StreamInfo
{
    uint32_t channelMask = 0;
    // Byte offset of the stream in the data; a multiple of 16 in every computed layout.
    uint32_t offset = 0;
    // Part of the stored record; every computed layout leaves it and the divider 0.
    uint16_t frequency = 0;
    // Bytes per vertex.
    uint8_t stride = 0;
    uint8_t dividerOp = 0;

    static const char* GetTypeString() { return "StreamInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(channelMask, "channelMask", kHideInEditorMask);
        transfer.Transfer(offset, "offset", kHideInEditorMask);
        transfer.Transfer(stride, "stride", kHideInEditorMask);
        transfer.Transfer(dividerOp, "dividerOp", kHideInEditorMask);
        transfer.Transfer(frequency, "frequency", kHideInEditorMask);
    }
};
static_assert(sizeof(ChannelInfo) == 4 && sizeof(StreamInfo) == 12, "the channel and stream records");

// The vertices a mesh hands UpdateVertexData: 88 bytes.
struct VertexBufferData
{
    ChannelInfo channels[kShaderChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    const uint8_t* buffer = nullptr;
    uint32_t bufferSize = 0;
    int32_t vertexCount = 0;
};
static_assert(sizeof(VertexBufferData) == 88, "the vertex-data record is 88 bytes");

// A mapped stream.
struct VertexStreamData
{
    uint8_t* buffer = nullptr;
    uint32_t channelMask = 0;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
};

// Mode 0: the stream cannot be mapped. Modes 1 and 2 can, and the buffer keeps a CPU copy;
// mode 2 streams change often.
enum VertexStreamMode : uint8_t
{
    kStreamModeNoAccess = 0,
    kStreamModeWritePersist = 1,
    kStreamModeDynamic = 2
};

// Stream filters of CopyVertexData: a bit per mode.
enum : uint32_t
{
    kStreamFilterAllModes = (1u << kStreamModeNoAccess) | (1u << kStreamModeWritePersist) | (1u << kStreamModeDynamic),
    kStreamFilterMappable = (1u << kStreamModeWritePersist) | (1u << kStreamModeDynamic)
};

// A mesh's vertex buffer: up to four vertex streams and an index buffer. The device links
// every live buffer into its list; the destructor leaves the list.
class VBO
{
public:
    VBO();
    virtual ~VBO();
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;

    // The buffer copies what it keeps.
    virtual void UpdateVertexData(const VertexBufferData& data) = 0;
    virtual void UpdateIndexData(const IndexBufferData& indices) = 0;
    virtual void DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                         GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) = 0;
    // The buffer's vertices with indices the caller passes.
    virtual void DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                                   GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                                   uint32_t drawVertexCount) = 0;
    // Rebuilds the GPU objects after the context was lost.
    virtual void Recreate() {}
    // False when the stream cannot be mapped.
    virtual bool MapVertexStream(VertexStreamData& out, unsigned stream) = 0;
    virtual void UnmapVertexStream(unsigned stream) = 0;
    virtual bool IsMappedVertexStream(unsigned stream) const;
    virtual bool IsVertexBufferLost() const = 0;
    virtual bool IsIndexBufferLost() const { return false; }
    virtual bool HasNoVertexBufferObject() const { return false; }
    virtual bool HasNoIndexBufferObject() const { return false; }
    // Drops a CPU copy the buffer no longer needs.
    virtual void UnloadSourceVertices() {}
    virtual void SetNoSourceCopy(bool) {}
    virtual void SetVertexStreamMode(unsigned stream, VertexStreamMode mode);
    virtual void SetIndicesDynamic(bool dynamic) { m_IndicesDynamic = dynamic; }
    // Bytes of CPU memory held.
    virtual int GetRuntimeMemorySize() const = 0;
    // Forgets the GPU objects after the context was lost.
    virtual void MarkBuffersLost() {}
    virtual void VBOSpare20() {}

    VertexStreamMode GetVertexStreamMode(unsigned stream) const;
    bool AreIndicesDynamic() const { return m_IndicesDynamic; }
    // Set once after creation by the mesh that owns the buffer (meshes of generated text set
    // it); kept for the device's accounting, which decides what it means.
    void SetHiddenFromRuntimeStats(bool hidden) { m_HiddenFromRuntimeStats = hidden; }
    bool IsHiddenFromRuntimeStats() const { return m_HiddenFromRuntimeStats; }
    ListNode<VBO>& GetListNode() { return m_ListNode; }

protected:
    ListNode<VBO> m_ListNode;
    uint8_t m_StreamModes[kMaxVertexStreams] = {};
    uint8_t m_StreamMapped[kMaxVertexStreams] = {};
    bool m_IndicesDynamic = false;
    bool m_HiddenFromRuntimeStats = false;
};

// A vertex buffer that keeps a CPU copy of its vertices, each stream at a 16-byte boundary,
// so that streams can be mapped and edited.
class BufferedVBO : public VBO
{
public:
    ~BufferedVBO() override;

    bool MapVertexStream(VertexStreamData& out, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    void UnloadSourceVertices() override;
    int GetRuntimeMemorySize() const override { return (int)m_AllocatedSize; }

    // Keeps the channel table and copies the streams whose mode the filter names. Data
    // whose streams or channels run past the bytes given is refused with an error, and the
    // copy stays as it was.
    bool CopyVertexData(const VertexBufferData& data, uint32_t streamFilter);
    // Pointer into the copy and the stride, or null when the channel is absent.
    uint8_t* GetChannelData(ShaderChannel channel, int& stride) const;
    void GetChannelDataArray(uint8_t* outData[kShaderChannelCount], int outStrides[kShaderChannelCount]) const;
    // Offset of each channel in the copy (-1 absent) and its stride.
    void GetChannelOffsets(int outOffsets[kShaderChannelCount], int outStrides[kShaderChannelCount]) const;
    // A stream with channels has that mode.
    bool HasStreamWithMode(VertexStreamMode mode) const;

    const uint8_t* GetVertexData() const { return m_VertexData; }
    uint32_t GetVertexDataBytes() const { return m_DataBytes; }
    int GetVertexCount() const { return m_VertexCount; }
    const ChannelInfo& GetChannel(ShaderChannel channel) const { return m_Channels[channel]; }
    const StreamInfo& GetStream(unsigned stream) const { return m_Streams[stream]; }

protected:
    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_Streams[kMaxVertexStreams];
    uint8_t* m_VertexData = nullptr;
    uint32_t m_AllocatedSize = 0;
    uint32_t m_DataBytes = 0;
    int m_VertexCount = 0;
};

// The one per-device buffer that transient geometry is written into, a chunk at a time.
class DynamicVBO
{
public:
    DynamicVBO() = default;
    virtual ~DynamicVBO() = default;
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // Lends room for the vertices and indices; false when the device has no memory for them.
    virtual bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                          void** outVertices, void** outIndices) = 0;
    virtual void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) = 0;
    // Draws the chunk released last.
    virtual void DrawChunk(const VertexChannelMap& channels) = 0;
    virtual void Recreate() {}

    bool IsChunkLent() const { return m_LendedChunk; }

protected:
    uint32_t m_LastChunkChannelMask = 0;
    uint32_t m_LastRenderMode = 0;
    uint32_t m_LastChunkVertices = 0;
    uint32_t m_LastChunkIndices = 0;
    uint32_t m_LastChunkStride = 0;
    bool m_LendedChunk = false;
};

// Whether a mesh's vertex data may be read for the streams kept: a vertex count of 0 or more,
// each kept stream within the bytes given, each channel in a stream and within a kept
// stream's vertex. A refusal is reported ("Vertex data refused: ...").
bool CheckVertexDataLayout(const VertexBufferData& data, const bool kept[kMaxVertexStreams]);
// Copies vertexCount × stride bytes of one stream; nothing when the data has no bytes.
void CopyVertexStream(const VertexBufferData& data, void* destination, unsigned stream);
// The channels of the mask one after the other in stream 0, each in its default layout
// (colour as four bytes, the others floats); the others absent. Answers the stride.
uint32_t MakeDefaultChannelLayout(uint32_t channelMask, ChannelInfo outChannels[kShaderChannelCount]);
// The indices that draw consecutive quads as triangles: quad q of vertices 4q to 4q + 3 as
// (4q + 1, 4q + 2, 4q) and (4q + 2, 4q + 3, 4q). Quads past 16383 would name vertices beyond
// 16-bit indices: callers keep to 16384 quads.
void FillQuadIndexPattern(uint16_t* destination, uint32_t quadCount);
// Each quad (a, b, c, d) becomes (a, b, c, a, c, d), for as many quads as the destination
// holds; answers the position after the last index written.
uint16_t* ConvertQuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* quads,
                                  size_t quadCount);
