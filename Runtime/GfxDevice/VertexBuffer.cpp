#include "Runtime/GfxDevice/VertexBuffer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"

namespace
{
struct ChannelDefault
{
    const char* name;
    int size;
    VertexChannelFormat format;
    int dimension;
    int input;
};

const ChannelDefault kChannelDefaults[kShaderChannelCount] = {
    {"VERTEX", 12, kChannelFormatFloat, 3, 1},   {"NORMAL", 12, kChannelFormatFloat, 3, 3},
    {"COLOR", 4, kChannelFormatColor, 1, 2},     {"TEXCOORD", 8, kChannelFormatFloat, 2, 5},
    {"TEXCOORD1", 8, kChannelFormatFloat, 2, 6}, {"TANGENT", 16, kChannelFormatFloat, 4, 7},
};

bool IsChannel(int channel)
{
    return channel >= 0 && channel < kShaderChannelCount;
}

uint64_t RoundUpTo16(uint64_t bytes)
{
    return (bytes + 15) & ~(uint64_t)15;
}

__attribute__((format(printf, 1, 2))) void ReportVertexDataError(const char* format, ...)
{
    char message[256];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    ErrorString(message);
}
} // namespace

uint32_t VertexChannelsDefaultStride(uint32_t channelMask)
{
    uint32_t stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (channelMask & (1u << channel))
            stride += (uint32_t)VertexChannelDefaultSize((ShaderChannel)channel);
    return stride;
}

uint32_t MakeDefaultChannelLayout(uint32_t channelMask, ChannelInfo outChannels[kShaderChannelCount])
{
    uint32_t offset = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        outChannels[channel] = ChannelInfo();
        if ((channelMask & (1u << channel)) == 0)
            continue;
        outChannels[channel].offset = (uint8_t)offset;
        outChannels[channel].format = VertexChannelDefaultFormat((ShaderChannel)channel);
        outChannels[channel].dimension = (uint8_t)VertexChannelDefaultDimension((ShaderChannel)channel);
        offset += (uint32_t)VertexChannelDefaultSize((ShaderChannel)channel);
    }
    return offset;
}

int VertexChannelDefaultSize(ShaderChannel channel)
{
    return IsChannel(channel) ? kChannelDefaults[channel].size : 0;
}

VertexChannelFormat VertexChannelDefaultFormat(ShaderChannel channel)
{
    return IsChannel(channel) ? kChannelDefaults[channel].format : kChannelFormatFloat;
}

int VertexChannelDefaultDimension(ShaderChannel channel)
{
    return IsChannel(channel) ? kChannelDefaults[channel].dimension : 0;
}

int VertexChannelDefaultInput(int channel)
{
    return IsChannel(channel) ? kChannelDefaults[channel].input : -1;
}

int GetVertexFormatSize(uint8_t format)
{
    switch (format)
    {
    case kChannelFormatFloat:
    case kChannelFormatColor:
        return 4;
    case kChannelFormatFloat16:
        return 2;
    default:
        // A format this layer does not know takes at least a byte a component.
        return 1;
    }
}

ShaderChannel ShaderChannelFromName(const char* name)
{
    if (name == nullptr)
        return kShaderChannelNone;
    // The longest name has 9 letters: anything longer is no channel.
    char upper[16];
    size_t length = strnlen(name, sizeof(upper));
    if (length >= sizeof(upper))
        return kShaderChannelNone;
    for (size_t i = 0; i <= length; ++i)
        upper[i] = (name[i] >= 'a' && name[i] <= 'z') ? (char)(name[i] - 'a' + 'A') : name[i];
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (strcmp(upper, kChannelDefaults[channel].name) == 0)
            return (ShaderChannel)channel;
    return kShaderChannelNone;
}

const char* GetShaderChannelName(int channel)
{
    return IsChannel(channel) ? kChannelDefaults[channel].name : "";
}

VertexChannelMap::VertexChannelMap()
{
    std::memset(sources, -1, sizeof(sources));
}

void VertexChannelMap::Bind(ShaderChannel channel, int input)
{
    if (!IsChannel(channel) || input < 0 || input >= kVertexInputCount)
        return;
    if (input != 0)
    {
        sources[input] = (int8_t)channel;
        targetMask |= 1u << input;
    }
    sourceMask |= 1u << channel;
    if (directMapping)
        directMapping = input == VertexChannelDefaultInput(channel);
}

void VertexChannelMap::Unbind(int input)
{
    if (input < 0 || input >= kVertexInputCount)
        return;
    targetMask &= ~(1u << input);
    sources[input] = -1;
    directMapping = true;
    for (int other = 0; other < kVertexInputCount; ++other)
        if (sources[other] != -1 && VertexChannelDefaultInput(sources[other]) != other)
            directMapping = false;
}

ShaderChannel VertexChannelMap::GetSourceForInput(int input) const
{
    if (input < 0 || input >= kVertexInputCount)
        return kShaderChannelNone;
    return (ShaderChannel)sources[input];
}

VBO::VBO() : m_ListNode(this) {}

VBO::~VBO()
{
    m_ListNode.RemoveFromList();
}

bool VBO::IsMappedVertexStream(unsigned stream) const
{
    return stream < kMaxVertexStreams && m_StreamMapped[stream] != 0;
}

void VBO::SetVertexStreamMode(unsigned stream, VertexStreamMode mode)
{
    if (stream < kMaxVertexStreams)
        m_StreamModes[stream] = mode;
}

VertexStreamMode VBO::GetVertexStreamMode(unsigned stream) const
{
    return stream < kMaxVertexStreams ? (VertexStreamMode)m_StreamModes[stream] : kStreamModeNoAccess;
}

BufferedVBO::~BufferedVBO()
{
    UnloadSourceVertices();
}

bool BufferedVBO::MapVertexStream(VertexStreamData& out, unsigned stream)
{
    if (stream >= kMaxVertexStreams || m_StreamModes[stream] == kStreamModeNoAccess || m_VertexData == nullptr)
        return false;
    out.buffer = m_VertexData + m_Streams[stream].offset;
    out.channelMask = m_Streams[stream].channelMask;
    out.stride = m_Streams[stream].stride;
    out.vertexCount = (uint32_t)m_VertexCount;
    m_StreamMapped[stream] = 1;
    return true;
}

void BufferedVBO::UnmapVertexStream(unsigned stream)
{
    if (stream < kMaxVertexStreams)
        m_StreamMapped[stream] = 0;
}

void BufferedVBO::UnloadSourceVertices()
{
    FreeWithLabel(m_VertexData, kMemVertexData);
    m_VertexData = nullptr;
    m_AllocatedSize = 0;
}

bool CheckVertexDataLayout(const VertexBufferData& data, const bool kept[kMaxVertexStreams])
{
    // Mesh files give the layout: every number is checked before anything is read or kept.
    if (data.vertexCount < 0)
    {
        ReportVertexDataError("Vertex data refused: %d vertices", data.vertexCount);
        return false;
    }
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& stream = data.streams[s];
        if (!kept[s])
            continue;
        uint64_t streamBytes = (uint64_t)data.vertexCount * stream.stride;
        if (data.buffer != nullptr && (uint64_t)stream.offset + streamBytes > data.bufferSize)
        {
            ReportVertexDataError("Vertex data refused: stream %d ends at byte %llu, past the %u bytes given", s,
                                  (unsigned long long)(stream.offset + streamBytes), data.bufferSize);
            return false;
        }
    }
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& channel = data.channels[c];
        if (!channel.IsValid())
            continue;
        if (channel.stream >= kMaxVertexStreams)
        {
            ReportVertexDataError("Vertex data refused: channel %d lies in stream %d of %d", c, channel.stream,
                                  (int)kMaxVertexStreams);
            return false;
        }
        uint64_t channelEnd = (uint64_t)channel.offset + (uint64_t)channel.dimension * GetVertexFormatSize(channel.format);
        if (kept[channel.stream] && channelEnd > data.streams[channel.stream].stride)
        {
            ReportVertexDataError("Vertex data refused: channel %d ends at byte %llu of a %d-byte vertex", c,
                                  (unsigned long long)channelEnd, data.streams[channel.stream].stride);
            return false;
        }
    }
    return true;
}

bool BufferedVBO::CopyVertexData(const VertexBufferData& data, uint32_t streamFilter)
{
    bool kept[kMaxVertexStreams] = {};
    uint64_t dataBytes = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& stream = data.streams[s];
        kept[s] = stream.channelMask != 0 && m_StreamModes[s] < 32 && (streamFilter & (1u << m_StreamModes[s])) != 0;
        if (kept[s])
            dataBytes += RoundUpTo16((uint64_t)std::max(data.vertexCount, 0) * stream.stride);
    }
    if (!CheckVertexDataLayout(data, kept))
        return false;
    // The copy's size is kept in 32 bits, with 16 bytes to spare.
    if (dataBytes + 16 > UINT32_MAX)
    {
        ReportVertexDataError("Vertex data refused: a copy of %llu bytes is larger than %u",
                              (unsigned long long)dataBytes, UINT32_MAX - 16);
        return false;
    }

    std::memcpy(m_Channels, data.channels, sizeof(m_Channels));
    uint32_t offset = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        if (!kept[s])
        {
            m_Streams[s] = StreamInfo();
            continue;
        }
        m_Streams[s].channelMask = data.streams[s].channelMask;
        m_Streams[s].stride = data.streams[s].stride;
        m_Streams[s].offset = offset;
        // Within 32 bits: the total was checked above.
        offset += (uint32_t)RoundUpTo16((uint64_t)data.vertexCount * data.streams[s].stride);
    }
    m_DataBytes = offset;
    m_VertexCount = data.vertexCount;
    if (m_DataBytes + 16 != m_AllocatedSize)
    {
        UnloadSourceVertices();
        m_AllocatedSize = m_DataBytes + 16;
        m_VertexData = (uint8_t*)MallocWithLabel(m_AllocatedSize, 32, kMemVertexData, 0, "", __LINE__);
        if (m_VertexData == nullptr)
        {
            m_AllocatedSize = 0;
            return false;
        }
    }
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (kept[s])
            CopyVertexStream(data, m_VertexData + m_Streams[s].offset, s);
    return true;
}

uint8_t* BufferedVBO::GetChannelData(ShaderChannel channel, int& stride) const
{
    stride = 0;
    if (!IsChannel(channel) || !m_Channels[channel].IsValid() || m_VertexData == nullptr)
        return nullptr;
    const StreamInfo& stream = m_Streams[m_Channels[channel].stream];
    if (stream.channelMask == 0)
        return nullptr;
    stride = stream.stride;
    return m_VertexData + stream.offset + m_Channels[channel].offset;
}

void BufferedVBO::GetChannelDataArray(uint8_t* outData[kShaderChannelCount], int outStrides[kShaderChannelCount]) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
        outData[c] = GetChannelData((ShaderChannel)c, outStrides[c]);
}

void BufferedVBO::GetChannelOffsets(int outOffsets[kShaderChannelCount], int outStrides[kShaderChannelCount]) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        outOffsets[c] = -1;
        outStrides[c] = 0;
        if (!m_Channels[c].IsValid())
            continue;
        const StreamInfo& stream = m_Streams[m_Channels[c].stream];
        outOffsets[c] = (int)(stream.offset + m_Channels[c].offset);
        outStrides[c] = stream.stride;
    }
}

bool BufferedVBO::HasStreamWithMode(VertexStreamMode mode) const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (m_Streams[s].channelMask != 0 && m_StreamModes[s] == mode)
            return true;
    return false;
}

void CopyVertexStream(const VertexBufferData& data, void* destination, unsigned stream)
{
    if (data.buffer == nullptr || stream >= kMaxVertexStreams)
        return;
    const StreamInfo& info = data.streams[stream];
    std::memcpy(destination, data.buffer + info.offset, (size_t)data.vertexCount * info.stride);
}

void FillQuadIndexPattern(uint16_t* destination, uint32_t quadCount)
{
    for (uint32_t q = 0; q < quadCount; ++q, destination += 6)
    {
        const uint16_t v = (uint16_t)(4 * q);
        destination[0] = (uint16_t)(v + 1);
        destination[1] = (uint16_t)(v + 2);
        destination[2] = v;
        destination[3] = (uint16_t)(v + 2);
        destination[4] = (uint16_t)(v + 3);
        destination[5] = v;
    }
}

uint16_t* ConvertQuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* quads,
                                  size_t quadCount)
{
    size_t count = std::min(destinationBytes / 12, quadCount);
    for (size_t q = 0; q < count; ++q, quads += 4, destination += 6)
    {
        destination[0] = quads[0];
        destination[1] = quads[1];
        destination[2] = quads[2];
        destination[3] = quads[0];
        destination[4] = quads[2];
        destination[5] = quads[3];
    }
    return destination;
}
