#include "tests/fuzz/VertexDataRecordHarness.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/VertexData.h"

namespace
{
// A broken promise of the vertex data code: the fuzzer stops on it as on a crash.
void Require(bool condition)
{
    if (!condition)
        abort();
}

void Read(VertexData& vertices, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Begin(source, 0, bytes.size());
    transfer.Transfer(vertices, "m_VertexData");
    transfer.GetCachedReader().End();
}

// Every present channel lies inside the block.
uint32_t CheckLayout(const VertexData& vertices)
{
    uint32_t checksum = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& channel = vertices.GetChannel(c);
        if (channel.dimension == 0 || vertices.GetVertexCount() == 0)
            continue;
        Require(channel.stream < kMaxVertexStreams && channel.format < 4 && channel.dimension <= 4);
        const StreamInfo& stream = vertices.GetStream(channel.stream);
        const uint64_t size = GetVertexFormatSize(channel.format) * channel.dimension;
        const uint64_t end = stream.offset + (uint64_t)(vertices.GetVertexCount() - 1) * stream.stride + channel.offset + size;
        Require(end <= vertices.GetDataSize());
        // Touch every byte of the channel.
        const uint8_t* bytes = vertices.GetDataPtr() + stream.offset + channel.offset;
        for (uint32_t v = 0; v < vertices.GetVertexCount(); ++v, bytes += stream.stride)
            for (uint64_t i = 0; i < size; ++i)
                checksum += bytes[i];
    }
    return checksum;
}

// Float channels of the uncompressed table go through the batch transform as a device batch does.
void Batch(const VertexData& vertices)
{
    if (!vertices.HasChannel(kShaderChannelVertex) || !vertices.ConformsToChannelsLayout(ChannelFormatsUncompressed))
        return;
    std::vector<uint8_t> out((size_t)vertices.GetVertexCount() * 60);
    Matrix4x4f matrix;
    Matrix4x4SetIdentity(matrix);
    matrix.Get(0, 0) = 2.0f;
    bool severalStreams = false;
    for (int c = 0; c < kShaderChannelCount; ++c)
        severalStreams = severalStreams || (vertices.HasChannel((ShaderChannel)c) && vertices.GetChannel(c).stream != 0);
    TransformVertices(vertices.GetChannelIteratorVector3(kShaderChannelVertex),
                      vertices.GetChannelIteratorVector3(kShaderChannelNormal),
                      vertices.GetChannelIteratorColor(kShaderChannelColor),
                      vertices.GetChannelIteratorVector2(kShaderChannelTexCoord0),
                      vertices.GetChannelIteratorVector2(kShaderChannelTexCoord1),
                      vertices.GetChannelIteratorVector4(kShaderChannelTangent), out.data(), matrix,
                      vertices.GetVertexCount(), severalStreams);
}
} // namespace

VertexDataReport ReadVertexDataRecord(const uint8_t* data, size_t size)
{
    VertexDataReport report;
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);

    VertexData vertices;
    Read(vertices, bytes);
    report.accepted = vertices.GetDataPtr() != nullptr;
    report.vertexCount = vertices.GetVertexCount();
    report.channelMask = vertices.GetChannelMask();
    report.dataSize = vertices.GetDataSize();
    if (!report.accepted)
    {
        Require(vertices.GetVertexCount() == 0 && vertices.GetChannelMask() == 0 && vertices.GetDataSize() == 0);
        return report;
    }
    CheckLayout(vertices);
    Batch(vertices);

    // Written and read again: the same record.
    const std::string text = WriteVertexDataRecord(vertices);
    dynamic_array<uint8_t> written;
    written.assign(text.begin(), text.end());
    VertexData again;
    Read(again, written);
    Require(again.GetDataSize() == vertices.GetDataSize() && again.GetChannelMask() == vertices.GetChannelMask());
    Require(std::memcmp(again.GetChannels(), vertices.GetChannels(), sizeof(ChannelInfo) * kShaderChannelCount) == 0);

    const VertexChannelsLayout* tables[] = {&ChannelFormatsUncompressed, &ChannelFormatsHalf, &ChannelFormatsCompact};
    const VertexStreamsLayout* layouts[] = {&DefaultStreamsLayout, &SkinnedStreamsLayout};
    for (const VertexChannelsLayout* table : tables)
        for (const VertexStreamsLayout* layout : layouts)
        {
            VertexData relaid;
            Read(relaid, bytes);
            relaid.Resize(relaid.GetVertexCount(), relaid.GetChannelMask(), *layout, *table);
            Require(relaid.GetDataPtr() != nullptr);
            Require(relaid.ConformsToChannelsLayout(*table) && relaid.ConformsToStreamsLayout(*layout));
            CheckLayout(relaid);
            Batch(relaid);
            if (relaid.GetChannelMask() != 0)
                ++report.relayouts;
        }
    return report;
}

std::string WriteVertexDataRecord(VertexData& vertices)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().Begin(sink);
    transfer.Transfer(vertices, "m_VertexData");
    transfer.GetCachedWriter().End();
    return std::string(bytes.begin(), bytes.end());
}
