#pragma once
// The vertex storage of a mesh: one block holding up to six channels (ShaderChannel) laid out
// in up to four streams, each channel with its own format and component count. A layout is
// computed from a channel mask, a streams layout (which channels each stream may hold) and a
// channels layout (the format and dimension of each channel); re-laying out keeps and
// converts the vertices both layouts share. The graphics device receives the layout and the
// block when a vertex buffer is filled.
//
// Channel bytes of vertex i lie at data + stream.offset + i * stream.stride + channel.offset.
// The channels of a stream lie back to back in channel order from offset 0; streams start on
// 16-byte boundaries, the block on a 32-byte one, and 16 spare bytes follow the last stream.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/StrideIterator.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Math/VertexTransform.h"

// The channel mask each stream may hold.
struct VertexStreamsLayout
{
    uint32_t channelMasks[kMaxVertexStreams];
};

// The format and dimension of each channel.
struct VertexChannelsLayout
{
    struct Channel
    {
        uint8_t format;
        uint8_t dimension;
    };
    Channel channels[kShaderChannelCount];
};

// Meshes without skin and blend shapes keep every channel in stream 0; skinned meshes keep
// what skinning rewrites (position, normal, tangent) in stream 0 and the rest in stream 1.
inline constexpr VertexStreamsLayout DefaultStreamsLayout = {{63, 0, 0, 0}};
inline constexpr VertexStreamsLayout SkinnedStreamsLayout = {{35, 28, 0, 0}};

// The channel formats of the mesh's stream-compression settings 0, 1 and 2. All six channels
// in one stream take 60, 40 and 32 bytes a vertex.
inline constexpr VertexChannelsLayout ChannelFormatsUncompressed = {{
    {kChannelFormatFloat, 3},
    {kChannelFormatFloat, 3},
    {kChannelFormatColor, 1},
    {kChannelFormatFloat, 2},
    {kChannelFormatFloat, 2},
    {kChannelFormatFloat, 4},
}};
inline constexpr VertexChannelsLayout ChannelFormatsHalf = {{
    {kChannelFormatFloat, 3},
    {kChannelFormatFloat16, 4},
    {kChannelFormatColor, 1},
    {kChannelFormatFloat16, 2},
    {kChannelFormatFloat16, 2},
    {kChannelFormatFloat16, 4},
}};
inline constexpr VertexChannelsLayout ChannelFormatsCompact = {{
    {kChannelFormatFloat, 3},
    {kChannelFormatByte, 4},
    {kChannelFormatColor, 1},
    {kChannelFormatFloat16, 2},
    {kChannelFormatFloat16, 2},
    {kChannelFormatByte, 4},
}};

class VertexData
{
public:
    VertexData();
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Fills channels, streams, vertex size, current channels, vertex count and data size from
    // the mask and the two layouts; touches no data. False, with the layout of no vertices and
    // no channels, when the data would not fit in 32 bits.
    bool ComputeLayout(uint32_t channelMask, uint32_t vertexCount, const VertexStreamsLayout& streams,
                       const VertexChannelsLayout& channels);
    // Brings the block into the new layout: in place (reallocated) when channels and streams
    // stay bit for bit as they were, otherwise into a new block with the vertices and channels
    // both layouts share converted. Bytes no conversion wrote are unspecified. A layout too
    // large for 32 bits is refused with an error and leaves the vertex data empty.
    void Resize(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
                const VertexChannelsLayout& channels);
    // Frees the block; the layout stays.
    void Deallocate();
    void Swap(VertexData& other);

    VertexChannelsLayout GetChannelsLayout() const;
    // No stream holds a channel outside the layout's mask for that stream.
    bool ConformsToStreamsLayout(const VertexStreamsLayout& streams) const;
    // Every present channel has exactly the table's format and dimension.
    bool ConformsToChannelsLayout(const VertexChannelsLayout& channels) const;

    // Iterators over one channel; null (and a null end) for an absent channel or no block.
    StrideIterator<Vector3f> GetChannelIteratorVector3(ShaderChannel channel) const { return GetChannelIterator<Vector3f>(channel); }
    StrideIterator<Vector2f> GetChannelIteratorVector2(ShaderChannel channel) const { return GetChannelIterator<Vector2f>(channel); }
    StrideIterator<Vector4f> GetChannelIteratorVector4(ShaderChannel channel) const { return GetChannelIterator<Vector4f>(channel); }
    StrideIterator<ColorRGBA32> GetChannelIteratorColor(ShaderChannel channel) const { return GetChannelIterator<ColorRGBA32>(channel); }
    template <class T>
    StrideIterator<T> GetChannelIterator(ShaderChannel channel) const;
    template <class T>
    StrideIterator<T> GetChannelEnd(ShaderChannel channel) const;

    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    bool HasChannel(ShaderChannel channel) const { return m_Channels[channel].dimension != 0; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint64_t GetVertexSize() const { return m_VertexSize; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetDataPtr() const { return m_Data; }

    static const char* GetTypeString() { return "VertexData"; }
    // Reading checks what the file says: a record with a channel format above 3, a dimension
    // above 4, a stream index above 3, a channel bit above 5, a stream holding a channel of no
    // components, or fewer data bytes than its layout needs is refused with an error and
    // leaves the vertex data empty; its bytes are passed over, so that the fields after it
    // read in step.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // What is read from a stored record before it is checked.
    struct StoredRecord;
    // False when the record's layout does not fit in 32 bits.
    bool ApplyStoredRecord(StoredRecord& record);
    // Frees the block and forgets every layout field.
    void Clear();
    void AllocateBlock();

    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_Streams[kMaxVertexStreams];
    uint64_t m_VertexSize;
    uint8_t* m_Data;
    uint32_t m_CurrentChannels;
    uint32_t m_VertexCount;
    uint32_t m_DataSize;
};

// Converts vertexCount vertices of the channels in channelMask from one layout into another.
// Equal formats copy (the smaller dimension, the rest of the destination zeroed); Float16 and
// Byte become Float (Byte as the device reads it: signed normalised, b / 127, at least -1),
// the destination's further components zeroed. Any other pair reports "Unsupported
// conversion of vertex formats" once for that channel and leaves its destination as it was;
// the other channels convert.
void ConvertVertexData(uint32_t vertexCount, uint32_t channelMask, const ChannelInfo* srcChannels,
                       const StreamInfo* srcStreams, const uint8_t* srcData, const ChannelInfo* dstChannels,
                       const StreamInfo* dstStreams, uint8_t* dstData);

// One vertex's channel as up to four floats, whatever its format: Float as stored, Float16
// exactly, Byte as the device reads it (b / 127, at least -1), Color as its four bytes / 255.
// Components past the channel's dimension read 0; so does everything for an absent channel,
// a vertex data without its block, or a vertex past the count.
void GetVertexChannelValues(const VertexData& vertices, ShaderChannel channel, uint32_t vertex, float out[4]);
// Writes up to four components into one vertex's channel in its format: Float16 truncated as
// the half-float table does, Byte as round(clamp(v, -1, 1) * 127), Color as
// round(clamp(v, 0, 1) * 255) per byte. Nothing for an absent channel, no block or a vertex
// past the count.
void SetVertexChannelValues(VertexData& vertices, ShaderChannel channel, uint32_t vertex, const float in[4]);
// The channel of count vertices from the first on as components floats a vertex, back to
// back, in whatever format it has (as the two functions above); float channels of exactly
// that many components are copied whole. Vertices past the count are left out; an absent
// channel reads zeros and takes nothing.
void GetVertexChannelRange(const VertexData& vertices, ShaderChannel channel, uint32_t first, uint32_t count,
                           int components, float* out);
void SetVertexChannelRange(VertexData& vertices, ShaderChannel channel, uint32_t first, uint32_t count,
                           int components, const float* in);

template <class T>
StrideIterator<T> VertexData::GetChannelIterator(ShaderChannel channel) const
{
    const ChannelInfo& info = m_Channels[channel];
    if (info.dimension == 0 || m_Data == nullptr)
        return StrideIterator<T>();
    const StreamInfo& stream = m_Streams[info.stream];
    return StrideIterator<T>(m_Data + stream.offset + info.offset, stream.stride);
}

template <class T>
StrideIterator<T> VertexData::GetChannelEnd(ShaderChannel channel) const
{
    StrideIterator<T> begin = GetChannelIterator<T>(channel);
    return begin.IsNull() ? begin : begin + m_VertexCount;
}
