/*
 * Keeps vertices as interleaved channels in up to four streams inside one block, converts that
 * block when its layout changes, reads and writes channel values as floats, and moves everything
 * to and from a stored form. ComputeLayout is the shared step: from masks, formats and a vertex
 * count it fills the channel and stream tables and the sizes, but it leaves the block alone. Its
 * callers must then make the block match, which Resize does by converting from saved copies of the
 * old tables and Transfer by allocating anew and reading the bytes. The accessors find a value
 * through those tables, so tables and block have to change together.
 */
#include "Runtime/Graphics/VertexData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/FloatToHalf.h"
#include "Runtime/Math/HalfFloat.h"

namespace
{
// The block starts on a multiple of 32 and each stream on a multiple of 16 inside it, so a stream
// start is aligned to at least 16 bytes.
const int kBlockAlignment = 32;
// Bytes after the last stream that are never vertices.
const uint32_t kSpareBytes = 16;
// One bit a channel: six channels give 0x3F.
const uint32_t kAllChannels = (1u << kShaderChannelCount) - 1;
const uint8_t kFormatCount = 4;
// Also the length of the per-vertex float buffers below, so component counts are cut to it before
// they index one.
const uint8_t kMaxDimension = 4;

// Rounds up by clearing the low four bits: 20 becomes 35, then 32, while 32 stays 32. The 64-bit
// type lets ComputeLayout notice a total that passes 32 bits.
uint64_t AlignTo16(uint64_t value)
{
    return (value + 15) & ~(uint64_t)15;
}

// The copy of a fixed number of bytes a vertex, so that the compiler moves them as words
// instead of calling memcpy for every vertex; false when no size up to 64 bytes matches.
template <uint32_t Bytes>
bool CopyFixedSize(uint32_t vertexCount, const uint8_t* src, size_t srcStride, uint32_t copyBytes, uint8_t* dst,
                   size_t dstStride)
{
    // The size is tested once, outside the vertex loop. Starting from 4, a copy of 12 bytes fails
    // at 4 and 8 and runs in the third instance; 6 or 68 bytes match none and leave the work to
    // the caller's loop.
    if (copyBytes == Bytes)
    {
        for (uint32_t i = 0; i < vertexCount; ++i, src += srcStride, dst += dstStride)
            std::memcpy(dst, src, Bytes);
        return true;
    }
    // Ends the recursion at compile time; an ordinary if would instantiate ever larger sizes.
    if constexpr (Bytes < 64)
        return CopyFixedSize<Bytes + 4>(vertexCount, src, srcStride, copyBytes, dst, dstStride);
    else
        return false;
}

// Same format: the smaller dimension copied, the rest of the destination zeroed. Vertices
// packed alike on both sides go as one block.
void CopyChannel(uint32_t vertexCount, const uint8_t* src, size_t srcStride, uint32_t copyBytes, uint8_t* dst,
                 size_t dstStride, uint32_t zeroBytes)
{
    // With both strides equal to the copied size there are no gaps: 100 vertices of 12 bytes are
    // one copy of 1200.
    if (zeroBytes == 0 && srcStride == copyBytes && dstStride == copyBytes)
    {
        std::memcpy(dst, src, (size_t)vertexCount * copyBytes);
        return;
    }
    if (!CopyFixedSize<4>(vertexCount, src, srcStride, copyBytes, dst, dstStride))
        for (uint32_t i = 0; i < vertexCount; ++i)
            std::memcpy(dst + i * dstStride, src + i * srcStride, copyBytes);
    // The zeroes follow the copied bytes: two floats into a channel of four copy 8 bytes and clear
    // the next 8.
    if (zeroBytes != 0)
        for (uint32_t i = 0; i < vertexCount; ++i)
            std::memset(dst + i * dstStride + copyBytes, 0, zeroBytes);
}

// Copies of equal formats waiting to be made: channels that lie back to back in both layouts
// (a re-layout that adds a channel after them keeps them so) join one copy a vertex.
struct PendingCopy
{
    // Null means that no copy is waiting.
    const uint8_t* from = nullptr;
    size_t fromStride = 0;
    uint8_t* to = nullptr;
    size_t toStride = 0;
    // Bytes copied for each vertex, summed over the channels joined so far.
    uint32_t copyBytes = 0;
    // Bytes cleared for each vertex right after the copied ones, where the destination has more
    // components.
    uint32_t zeroBytes = 0;

    // Whether the next channel's bytes continue this copy on both sides.
    bool Continues(const uint8_t* nextFrom, size_t nextFromStride, const uint8_t* nextTo, size_t nextToStride) const
    {
        // A copy that ends in zeroes takes no further channel, because the cleared bytes belong
        // directly after the copied ones. Two channels of 12 bytes at offsets 0 and 12, with equal
        // strides on each side, do join into one copy of 24.
        return from != nullptr && zeroBytes == 0 && nextFromStride == fromStride && nextToStride == toStride &&
               nextFrom == from + copyBytes && nextTo == to + copyBytes;
    }
    void Flush(uint32_t vertexCount)
    {
        if (from != nullptr)
            CopyChannel(vertexCount, from, fromStride, copyBytes, to, toStride, zeroBytes);
        // Emptied so that a second Flush does nothing.
        from = nullptr;
    }
};

// The device reads Byte components as signed normalised values; the CPU expansion agrees.
float ExpandByte(int8_t value)
{
    // The limit matters for one value: -128 / 127 is about -1.008 and becomes -1, the same as
    // -127.
    return std::max((float)value / 127.0f, -1.0f);
}

// Expand is a template argument, so the conversion is known at compile time within the loop.
// Components past the converted count come out as 0: two halves into four floats give x, y, 0, 0.
template <class Component, float (*Expand)(Component)>
void ExpandChannel(uint32_t vertexCount, const uint8_t* src, size_t srcStride, uint32_t converted, uint8_t* dst,
                   size_t dstStride, uint32_t dstDimension)
{
    // Layouts from files have at most four components; code may describe more, which are zeroed.
    converted = std::min<uint32_t>(converted, kMaxDimension);
    const uint32_t kept = std::min<uint32_t>(dstDimension, kMaxDimension);
    for (uint32_t i = 0; i < vertexCount; ++i, src += srcStride, dst += dstStride)
    {
        // Cleared anew for each vertex, which is what supplies the zeroes for components the
        // source lacks.
        float values[kMaxDimension] = {};
        for (uint32_t k = 0; k < converted; ++k)
        {
            Component component;
            // Copied through memcpy because the source bytes need not be aligned for the component
            // type.
            std::memcpy(&component, src + k * sizeof(Component), sizeof(Component));
            values[k] = Expand(component);
        }
        std::memcpy(dst, values, kept * sizeof(float));
        if (dstDimension > kept)
            std::memset(dst + kept * sizeof(float), 0, (dstDimension - kept) * sizeof(float));
    }
}
}

// ---- Layout -------------------------------------------------------------------------------

VertexData::VertexData()
{
    m_VertexSize = 0;
    m_Data = nullptr;
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_DataSize = 0;
}

VertexData::~VertexData()
{
    Deallocate();
}

// Channels are placed within a stream in ascending channel number. With 10 vertices, a channel of
// three floats and one of two in stream 0 get offsets 0 and 12 and a stride of 20; that stream
// takes 200 bytes, and the next one in use starts at 208. False means the total passed 32 bits and
// the layout is now empty; the block is untouched in either case.
bool VertexData::ComputeLayout(uint32_t channelMask, uint32_t vertexCount, const VertexStreamsLayout& streams,
                               const VertexChannelsLayout& channels)
{
    m_VertexSize = 0;
    m_CurrentChannels = 0;
    m_VertexCount = vertexCount;
    uint64_t offset = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo();
        // A stream gets only channels that are both requested and assigned to it; one left with
        // none keeps its default description and takes no space.
        stream.channelMask = channelMask & streams.channelMasks[s];
        if (stream.channelMask == 0)
            continue;
        m_CurrentChannels |= stream.channelMask;
        uint32_t stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if ((stream.channelMask & (1u << c)) == 0)
                continue;
            const VertexChannelsLayout::Channel& format = channels.channels[c];
            m_Channels[c] = {(uint8_t)s, (uint8_t)stride, format.format, format.dimension};
            stride += GetVertexFormatSize(format.format) * format.dimension;
        }
        // Padding goes before a stream and never after the last, so the data size itself need not
        // be a multiple of 16.
        offset = AlignTo16(offset);
        // The cut only makes the value storable. The offset never shrinks, so a start that had to
        // be cut also fails the size check after the loop.
        stream.offset = (uint32_t)std::min<uint64_t>(offset, UINT32_MAX);
        stream.stride = (uint8_t)stride;
        m_VertexSize += stride;
        // Widened before multiplying, since stride times vertex count can exceed 32 bits.
        offset += (uint64_t)stride * vertexCount;
    }
    // Absent channels return to the default, so nothing of an earlier layout is left for Resize to
    // compare or for the accessors to find.
    for (int c = 0; c < kShaderChannelCount; ++c)
        if ((m_CurrentChannels & (1u << c)) == 0)
            m_Channels[c] = ChannelInfo();

    // Six channels of at most four 4-byte components keep strides and offsets in a byte; only
    // the vertex count can take the data past 32 bits.
    if (offset > UINT32_MAX)
    {
        // With no channels and no vertices the offset stays 0, so this call cannot come back here;
        // it leaves an empty layout.
        ComputeLayout(0, 0, streams, channels);
        return false;
    }
    m_DataSize = (uint32_t)offset;
    return true;
}

// Takes its size from m_DataSize, which must be set first, and overwrites m_Data, so the caller
// has to save or free the former block beforehand.
void VertexData::AllocateBlock()
{
    m_Data = static_cast<uint8_t*>(
        MallocWithLabel((size_t)m_DataSize + kSpareBytes, kBlockAlignment, kMemVertexData, 0, "", __LINE__));
}

// Channels present in both layouts keep their values for the vertices that both counts cover.
// Bytes of added channels and added vertices are not given a value here.
void VertexData::Resize(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
                        const VertexChannelsLayout& channels)
{
    // ComputeLayout overwrites both tables, and the old block can only be read through the old
    // ones.
    ChannelInfo oldChannels[kShaderChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    std::memcpy(oldChannels, m_Channels, sizeof(oldChannels));
    std::memcpy(oldStreams, m_Streams, sizeof(oldStreams));
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;
    uint8_t* oldData = m_Data;

    // ComputeLayout has not touched m_Data, so Clear still frees the old block; the old vertices
    // are gone after a failure.
    if (!ComputeLayout(channelMask, vertexCount, streams, channels))
    {
        ErrorString("Vertex data of that many vertices does not fit in 4 GB");
        Clear();
        return;
    }

    // The stream tables include offsets, so equality means each kept vertex stays where it is. A
    // single stream starts at 0 for any count, but a second stream behind a stride of 12 moves
    // from 128 to 240 when 10 vertices become 20, and that needs a conversion.
    const bool sameLayout = std::memcmp(oldChannels, m_Channels, sizeof(oldChannels)) == 0 &&
                            std::memcmp(oldStreams, m_Streams, sizeof(oldStreams)) == 0;
    if (oldData != nullptr && sameLayout)
    {
        m_Data = static_cast<uint8_t*>(ReallocWithLabel(oldData, (size_t)m_DataSize + kSpareBytes, kBlockAlignment,
                                                        kMemVertexData, 0, "", __LINE__));
        return;
    }
    AllocateBlock();
    if (oldData != nullptr)
    {
        // The old block is read here, so it is freed only afterwards. The smaller count keeps both
        // reading and writing inside their blocks.
        ConvertVertexData(std::min(oldCount, vertexCount), oldMask & m_CurrentChannels, oldChannels, oldStreams, oldData,
                          m_Channels, m_Streams, m_Data);
        FreeWithLabel(oldData, kMemVertexData);
    }
}

// Drops the bytes but keeps the layout, the vertex count and m_DataSize, so a non-zero size does
// not prove that there is a block.
void VertexData::Deallocate()
{
    FreeWithLabel(m_Data, kMemVertexData);
    m_Data = nullptr;
}

// Unlike Deallocate, also forgets the layout and the counts.
void VertexData::Clear()
{
    Deallocate();
    std::fill(m_Channels, m_Channels + kShaderChannelCount, ChannelInfo());
    std::fill(m_Streams, m_Streams + kMaxVertexStreams, StreamInfo());
    m_VertexSize = 0;
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_DataSize = 0;
}

// The blocks change owner together with the tables that describe them; no vertex is copied, and
// pointers into a block stay valid but now belong to the other object.
void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
}

// Returned by value, so it can be handed to ComputeLayout, which rewrites m_Channels while reading
// it.
VertexChannelsLayout VertexData::GetChannelsLayout() const
{
    VertexChannelsLayout layout;
    for (int c = 0; c < kShaderChannelCount; ++c)
        layout.channels[c] = {m_Channels[c].format, m_Channels[c].dimension};
    return layout;
}

// Tests for a subset, not equality: a stream holding channels 0 and 1 conforms to a mask of 0, 1
// and 2 but not to one of 0 alone. Data without channels conforms to any layout.
bool VertexData::ConformsToStreamsLayout(const VertexStreamsLayout& streams) const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if ((m_Streams[s].channelMask & ~streams.channelMasks[s]) != 0)
            return false;
    return true;
}

// Only channels with components are compared; an absent one fits any format.
bool VertexData::ConformsToChannelsLayout(const VertexChannelsLayout& channels) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& channel = m_Channels[c];
        if (channel.dimension != 0 &&
            (channel.format != channels.channels[c].format || channel.dimension != channels.channels[c].dimension))
            return false;
    }
    return true;
}

// ---- Conversion ---------------------------------------------------------------------------

void ConvertVertexData(uint32_t vertexCount, uint32_t channelMask, const ChannelInfo* srcChannels,
                       const StreamInfo* srcStreams, const uint8_t* srcData, const ChannelInfo* dstChannels,
                       const StreamInfo* dstStreams, uint8_t* dstData)
{
    // Bits past the last channel would index outside the tables. Clearing them also keeps the
    // shift in the loop condition below 32.
    channelMask &= kAllChannels;
    PendingCopy pending;
    for (int c = 0; (channelMask >> c) != 0; ++c)
    {
        if ((channelMask & (1u << c)) == 0)
            continue;
        const ChannelInfo& src = srcChannels[c];
        const ChannelInfo& dst = dstChannels[c];
        const StreamInfo& srcStream = srcStreams[src.stream];
        const StreamInfo& dstStream = dstStreams[dst.stream];
        const uint8_t* from = srcData + srcStream.offset + src.offset;
        uint8_t* to = dstData + dstStream.offset + dst.offset;
        // Only components that both sides have carry over; extra source components are dropped and
        // extra destination ones cleared.
        const uint32_t common = std::min(src.dimension, dst.dimension);

        if (src.format == dst.format)
        {
            const uint32_t size = GetVertexFormatSize(src.format);
            if (pending.Continues(from, srcStream.stride, to, dstStream.stride))
            {
                pending.copyBytes += size * common;
                // Set rather than added: Continues required it to be 0, so only the last channel
                // of a run can end in zeroes.
                pending.zeroBytes = size * (dst.dimension - common);
            }
            else
            {
                // There is room for one waiting copy, so the former run is made before this
                // channel starts a new one.
                pending.Flush(vertexCount);
                pending = {from, srcStream.stride, to, dstStream.stride, size * common, size * (dst.dimension - common)};
            }
            continue;
        }
        // Expansions run at once, even with a copy still waiting. They write other channels'
        // bytes, so the order between the two does not matter.
        if (src.format == kChannelFormatFloat16 && dst.format == kChannelFormatFloat)
            ExpandChannel<uint16_t, HalfToFloat>(vertexCount, from, srcStream.stride, common, to, dstStream.stride,
                                                 dst.dimension);
        else if (src.format == kChannelFormatByte && dst.format == kChannelFormatFloat)
            ExpandChannel<int8_t, ExpandByte>(vertexCount, from, srcStream.stride, common, to, dstStream.stride,
                                              dst.dimension);
        else
            ErrorString("Unsupported conversion of vertex formats");
    }
    // The last run has had no later channel to push it out.
    pending.Flush(vertexCount);
}

// ---- Single vertices ----------------------------------------------------------------------

namespace
{
// v within [lowest, 1]; not-a-number becomes 0.
float ClampNumber(float v, float lowest)
{
    // The test comes first because clamp would pass not-a-number through, and lround has no
    // defined result for it.
    return std::isnan(v) ? 0.0f : std::clamp(v, lowest, 1.0f);
}

// The channel's bytes of one vertex and how many components they hold, or null.
uint8_t* ChannelBytes(const VertexData& vertices, ShaderChannel channel, uint32_t vertex, int& components)
{
    // Set before the checks, so that a null answer comes with 0 components.
    components = 0;
    // The unsigned cast turns a negative channel into a huge number, so one comparison covers both
    // ends.
    if ((uint32_t)channel >= (uint32_t)kShaderChannelCount || vertex >= vertices.GetVertexCount() ||
        vertices.GetDataPtr() == nullptr)
        return nullptr;
    const ChannelInfo& info = vertices.GetChannel(channel);
    if (info.dimension == 0)
        return nullptr;
    // A present colour channel counts as four one-byte components whatever dimension it states.
    components = info.format == kChannelFormatColor ? 4 : std::min<int>(info.dimension, kMaxDimension);
    const StreamInfo& stream = vertices.GetStream(info.stream);
    // With a stream at 208, a stride of 20 and a channel offset of 12, vertex 2 lies at 208 + 40 +
    // 12 = 260.
    return vertices.GetDataPtr() + stream.offset + (size_t)vertex * stream.stride + info.offset;
}
}

// The output is cleared first, so a missing channel, vertex, block or component reads as 0; a
// channel of two floats gives x, y, 0, 0.
void GetVertexChannelValues(const VertexData& vertices, ShaderChannel channel, uint32_t vertex, float out[4])
{
    std::fill(out, out + 4, 0.0f);
    int components;
    const uint8_t* bytes = ChannelBytes(vertices, channel, vertex, components);
    if (bytes == nullptr)
        return;
    const uint8_t format = vertices.GetChannel(channel).format;
    for (int k = 0; k < components; ++k)
    {
        if (format == kChannelFormatFloat)
            std::memcpy(&out[k], bytes + k * 4, 4);
        else if (format == kChannelFormatFloat16)
        {
            uint16_t half;
            std::memcpy(&half, bytes + k * 2, 2);
            out[k] = HalfToFloat(half);
        }
        else if (format == kChannelFormatByte)
            out[k] = ExpandByte((int8_t)bytes[k]);
        else
            out[k] = bytes[k] / 255.0f;
    }
}

// Values for components the channel lacks are ignored, and a missing channel, vertex or block
// makes the call do nothing.
void SetVertexChannelValues(VertexData& vertices, ShaderChannel channel, uint32_t vertex, const float in[4])
{
    int components;
    uint8_t* bytes = ChannelBytes(vertices, channel, vertex, components);
    if (bytes == nullptr)
        return;
    const uint8_t format = vertices.GetChannel(channel).format;
    for (int k = 0; k < components; ++k)
    {
        // The float formats take values without a limit, the byte formats clamp and round, halves
        // away from zero. So 0.5 is stored as 64 in a Byte (63.5 rounded) and reads back as about
        // 0.504, and as 128 in a colour. -1 is stored as -127; -128 is never written.
        if (format == kChannelFormatFloat)
            std::memcpy(bytes + k * 4, &in[k], 4);
        else if (format == kChannelFormatFloat16)
        {
            const uint16_t half = FloatToHalf(in[k]);
            std::memcpy(bytes + k * 2, &half, 2);
        }
        else if (format == kChannelFormatByte)
            bytes[k] = (uint8_t)(int8_t)std::lround(ClampNumber(in[k], -1.0f) * 127.0f);
        else
            bytes[k] = (uint8_t)std::lround(ClampNumber(in[k], 0.0f) * 255.0f);
    }
}

namespace
{
// The vertices of the range that exist, and whether the channel is float of exactly that many
// components (copied whole).
uint32_t ClampRange(const VertexData& vertices, uint32_t first, uint32_t count)
{
    const uint32_t vertexCount = vertices.GetVertexCount();
    // Subtracts instead of adding first and count, which could wrap. Of 10 vertices, a range of 5
    // from 8 keeps 2, and one from 10 keeps none.
    return first >= vertexCount ? 0 : std::min(count, vertexCount - first);
}

bool IsPlainFloatChannel(const VertexData& vertices, ShaderChannel channel, int components)
{
    const ChannelInfo& info = vertices.GetChannel(channel);
    // The dimension must match exactly, as otherwise components would have to be cleared or
    // skipped for each vertex.
    return vertices.GetDataPtr() != nullptr && info.format == kChannelFormatFloat && info.dimension == components;
}

// One vertex's components between the channel and the packed floats: out of the channel when
// its bytes are const, into it otherwise.
template <class Byte, class Float>
void MoveVertexFloats(Byte* channel, Float* packed, size_t bytes)
{
    // The branch has to be chosen at compile time: the other one would copy into const memory and
    // not compile.
    if constexpr (std::is_const_v<Byte>)
        std::memcpy(packed, channel, bytes);
    else
        std::memcpy(channel, packed, bytes);
}

// Copies components floats a vertex between packed values and a strided channel, the size
// fixed for the usual component counts so that no vertex calls memcpy.
template <int Components, class Byte, class Float>
void MoveFloatsFixed(uint32_t count, Byte* channel, size_t stride, Float* packed)
{
    // The channel advances by a stride in bytes, the packed side by whole floats.
    for (uint32_t v = 0; v < count; ++v, channel += stride, packed += Components)
        MoveVertexFloats(channel, packed, Components * sizeof(float));
}

// Turns the run-time count into a compile-time one for 2, 3 and 4; other counts, 1 included, use
// the loop at the end.
template <class Byte, class Float>
void MoveFloats(uint32_t count, Byte* channel, size_t stride, Float* packed, int components)
{
    switch (components)
    {
    case 2: MoveFloatsFixed<2>(count, channel, stride, packed); return;
    case 3: MoveFloatsFixed<3>(count, channel, stride, packed); return;
    case 4: MoveFloatsFixed<4>(count, channel, stride, packed); return;
    default: break;
    }
    for (uint32_t v = 0; v < count; ++v, channel += stride, packed += components)
        MoveVertexFloats(channel, packed, (size_t)components * sizeof(float));
}

// A colour channel as floats, each byte / 255, as the single-vertex getter reads it.
void ReadColorBytes(const uint8_t* channel, size_t stride, uint32_t count, int components, float* out)
{
    if (components == 4)
    {
        // The whole colour at once: the same four divisions, in one instruction.
        typedef float Float4 __attribute__((vector_size(16)));
        // Dividing, rather than multiplying by a rounded 1/255, gives the same floats as the
        // scalar loop below.
        const Float4 scale = {255.0f, 255.0f, 255.0f, 255.0f};
        for (uint32_t v = 0; v < count; ++v, channel += stride, out += 4)
        {
            const Float4 value = Float4{(float)channel[0], (float)channel[1], (float)channel[2], (float)channel[3]} / scale;
            std::memcpy(out, &value, sizeof(value));
        }
        return;
    }
    // Fewer than four components take the leading bytes of each colour and leave the rest unread.
    for (uint32_t v = 0; v < count; ++v, channel += stride, out += components)
        for (int k = 0; k < components; ++k)
            out[k] = channel[k] / 255.0f;
}
}

// Writes tightly packed vertices and nothing for those past the end: with 10 vertices, 5 from
// vertex 8 at 3 components fill 6 floats and leave the other 9 as they were. Plain floats and
// colours have quick paths; the rest goes through the single-vertex getter.
void GetVertexChannelRange(const VertexData& vertices, ShaderChannel channel, uint32_t first, uint32_t count,
                           int components, float* out)
{
    const size_t bytes = (size_t)components * sizeof(float);
    const uint32_t kept = ClampRange(vertices, first, count);
    if (IsPlainFloatChannel(vertices, channel, components))
    {
        const StrideIterator<float> source = vertices.GetChannelIterator<float>(channel) + first;
        MoveFloats(kept, static_cast<const uint8_t*>(source.GetPointer()), source.GetStride(), out, components);
        return;
    }
    // A colour has four bytes, so a larger component count must not reach ReadColorBytes, which
    // would read on into whatever follows.
    if ((uint32_t)channel < (uint32_t)kShaderChannelCount && vertices.GetChannel(channel).format == kChannelFormatColor &&
        vertices.HasChannel(channel) && vertices.GetDataPtr() != nullptr && components > 0 && components <= kMaxDimension)
    {
        const StrideIterator<ColorRGBA32> source = vertices.GetChannelIterator<ColorRGBA32>(channel) + first;
        ReadColorBytes(source.GetPointer(), source.GetStride(), kept, components, out);
        return;
    }
    for (uint32_t v = 0; v < kept; ++v)
    {
        float values[kMaxDimension];
        GetVertexChannelValues(vertices, channel, first + v, values);
        // Each vertex takes its full width in the output, but at most four floats of it are
        // written.
        std::memcpy(out + (size_t)v * components, values, std::min<size_t>(bytes, sizeof(values)));
    }
}

// Vertices past the end are skipped, and their input with them. Formats other than matching floats
// are converted one vertex at a time.
void SetVertexChannelRange(VertexData& vertices, ShaderChannel channel, uint32_t first, uint32_t count,
                           int components, const float* in)
{
    const size_t bytes = (size_t)components * sizeof(float);
    const uint32_t kept = ClampRange(vertices, first, count);
    if (IsPlainFloatChannel(vertices, channel, components))
    {
        const StrideIterator<float> target = vertices.GetChannelIterator<float>(channel) + first;
        MoveFloats(kept, target.GetPointer(), target.GetStride(), in, components);
        return;
    }
    for (uint32_t v = 0; v < kept; ++v)
    {
        // Components the caller does not supply are written as 0, not kept: two floats a vertex
        // into a channel of three clear the third.
        float values[kMaxDimension] = {};
        std::memcpy(values, in + (size_t)v * components, std::min<size_t>(bytes, sizeof(values)));
        SetVertexChannelValues(vertices, channel, first + v, values);
    }
}

// ---- Stored form --------------------------------------------------------------------------

struct VertexData::StoredRecord
{
    // Used on reading only when no stored stream holds a channel.
    uint32_t currentChannels = 0;
    uint32_t vertexCount = 0;
    // Dynamic arrays, because a stored record may hold another number of entries than the member
    // tables.
    dynamic_array<ChannelInfo> channels;
    dynamic_array<StreamInfo> streams;
    uint32_t dataSize = 0;
};

namespace
{
// Why the record cannot be taken as stored, or null.
const char* CheckStoredRecord(const dynamic_array<ChannelInfo>& channels, const dynamic_array<StreamInfo>& streams)
{
    // A vector of another length is not checked because ApplyStoredRecord does not use its
    // contents. The stream number needs its limit since it indexes the stream table.
    if (channels.size() == kShaderChannelCount)
        for (const ChannelInfo& channel : channels)
        {
            if (channel.format >= kFormatCount)
                return "a channel has an unknown format";
            if (channel.dimension > kMaxDimension)
                return "a channel has more than 4 components";
            if (channel.stream >= kMaxVertexStreams)
                return "a channel names a stream above 3";
        }
    if (streams.size() == kMaxVertexStreams)
        for (const StreamInfo& stream : streams)
            if ((stream.channelMask & ~kAllChannels) != 0)
                return "a stream holds a channel above 5";
    return nullptr;
}
}

// Only formats, dimensions and stream masks are taken from the record; ComputeLayout works out
// offsets and strides again. CheckStoredRecord must have passed before. False means the vertices
// do not fit in 32 bits.
bool VertexData::ApplyStoredRecord(StoredRecord& record)
{
    // A record whose channel vector does not hold six entries keeps the channels described
    // before; one whose stream vector does not hold four has no streams (records written
    // before streams existed).
    if (record.channels.size() == kShaderChannelCount)
        std::memcpy(m_Channels, record.channels.data(), sizeof(m_Channels));
    if (record.streams.size() == kMaxVertexStreams)
        std::memcpy(m_Streams, record.streams.data(), sizeof(m_Streams));
    else
        std::fill(m_Streams, m_Streams + kMaxVertexStreams, StreamInfo());

    // The masks are copied out because ComputeLayout resets m_Streams while it reads them.
    VertexStreamsLayout streams;
    uint32_t mask = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        streams.channelMasks[s] = m_Streams[s].channelMask;
        mask |= streams.channelMasks[s];
    }
    if (mask != 0)
        return ComputeLayout(mask, record.vertexCount, streams, GetChannelsLayout());
    // Without streams the stored channel mask decides, laid out with the default streams and
    // formats, and the channel descriptions taken above are replaced.
    return ComputeLayout(record.currentChannels, record.vertexCount, DefaultStreamsLayout, ChannelFormatsUncompressed);
}

// One sequence of calls serves both directions, so its order is the stored order. The layout and
// the size come before the bytes because a reader needs them to check the record and allocate the
// block.
template <class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    StoredRecord record;
    if constexpr (!TransferFunction::kIsReading)
    {
        record.currentChannels = m_CurrentChannels;
        record.vertexCount = m_VertexCount;
        record.channels.assign(m_Channels, m_Channels + kShaderChannelCount);
        record.streams.assign(m_Streams, m_Streams + kMaxVertexStreams);
        // A deallocated block has no bytes to write.
        record.dataSize = m_Data != nullptr ? m_DataSize : 0;
    }
    transfer.Transfer(record.currentChannels, "m_CurrentChannels", kHideInEditorMask);
    transfer.Transfer(record.vertexCount, "m_VertexCount", kHideInEditorMask);
    transfer.Transfer(record.channels, "m_Channels", kHideInEditorMask);
    transfer.Transfer(record.streams, "m_Streams", kHideInEditorMask);
    transfer.TransferTypeless(&record.dataSize, "m_DataSize", kHideInEditorMask);
    if constexpr (!TransferFunction::kIsReading)
        transfer.TransferTypelessData(record.dataSize, m_Data);
    else
    {
        // The checks stop at the first problem. Their order matters: the layout is applied only
        // once its entries are in range, and the later checks use the computed layout.
        const char* problem = CheckStoredRecord(record.channels, record.streams);
        if (problem == nullptr && !ApplyStoredRecord(record))
            problem = "its vertices do not fit in 4 GB";
        // A channel a stream holds has components: else a vertex count no byte backs could
        // pass, and a later re-layout would allocate for it.
        for (int c = 0; problem == nullptr && c < kShaderChannelCount; ++c)
            if ((m_CurrentChannels & (1u << c)) != 0 && m_Channels[c].dimension == 0)
                problem = "a stream holds a channel without components";
        // The layout walks data size bytes from the block: a file may give more, never fewer.
        if (problem == nullptr && record.dataSize < m_DataSize)
            problem = "it holds fewer bytes than its layout needs";
        // The call for the bytes is made even for a refused record, without a destination, so the
        // sequence of calls stays the same. Clear is needed because the tables may already hold
        // the refused layout while m_Data is still the old block.
        if (problem != nullptr)
        {
            std::string message = std::string("Vertex data refused: ") + problem;
            ErrorString(message.c_str());
            transfer.TransferTypelessData(record.dataSize, nullptr);
            Clear();
            return;
        }
        // The stored size wins over the computed one: the bytes are the file's.
        Deallocate();
        // Must precede AllocateBlock, which reads it. If the layout needs 200 bytes and the record
        // holds 208, all 208 are allocated and read.
        m_DataSize = record.dataSize;
        AllocateBlock();
        transfer.TransferTypelessData(m_DataSize, m_Data);
    }
}

// The template's body is in this source file, so each transfer type used elsewhere needs its
// instantiation here to link.
template void VertexData::Transfer(BinaryWriteTransfer&);
template void VertexData::Transfer(BinaryReadTransfer&);
template void VertexData::Transfer(ReferenceRemapTransfer&);
template void VertexData::Transfer(TypeTreeBuilder&);
