// Vertex data: layouts under the three format tables, re-layout in place and by conversion,
// format conversion, the stored record (its odd forms and what it refuses), and the channel
// iterators.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Graphics/VertexData.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/common/StoredFormBuilder.h"

namespace vertex_data
{
namespace
{
// Exercises vertex data by laying it out with Resize, writing known bytes at the offsets the
// layout reports, and comparing them after a new layout, a conversion or a trip through the stored
// form. Conversions run either inside Resize or through ConvertVertexData with channel tables
// built by hand. Stored records are put together byte by byte and followed by a trailing int,
// which shows whether the reader stopped at the right place. The masks here have one bit per
// channel, bit 0 for channel 0 up to bit 5 for channel 5, so 63 asks for all six.
const uint32_t kPosition = 1, kNormal = 2, kColor = 4, kUv0 = 8, kUv1 = 16, kTangent = 32;

const uint8_t kFloat = kChannelFormatFloat;
const uint8_t kHalf = kChannelFormatFloat16;
const uint8_t kByte = kChannelFormatByte;

// Rounds up to the next multiple of 16 and leaves multiples alone: 200 gives 208, 112 stays 112.
uint32_t Align16(uint32_t value)
{
    return (value + 15) & ~15u;
}

// Fills every byte of the block's vertex data with a pattern of its own position.
void FillPattern(VertexData& data)
{
    // As 7 is odd, the pattern repeats only after 256 bytes, so bytes copied from a nearby wrong
    // place show up as different.
    for (uint32_t i = 0; i < data.GetDataSize(); ++i)
        data.GetDataPtr()[i] = (uint8_t)(i * 7 + 3);
}

// The bytes of one channel of one vertex.
std::vector<uint8_t> ChannelBytes(const VertexData& data, int channel, uint32_t vertex)
{
    // Works out the address by hand, independently of the channel iterators: the stream's start,
    // plus whole vertices, plus the channel's place within one vertex. An absent channel has
    // dimension 0 and gives an empty vector.
    const ChannelInfo& info = data.GetChannel(channel);
    const StreamInfo& stream = data.GetStream(info.stream);
    const uint8_t* at = data.GetDataPtr() + stream.offset + vertex * stream.stride + info.offset;
    return std::vector<uint8_t>(at, at + GetVertexFormatSize(info.format) * info.dimension);
}

// One channel in stream 0 at offset 0, with the given stride, for conversions by hand.
struct SingleChannel
{
    // Zeroed entries are absent channels and empty streams, so a conversion finds just the one
    // that the constructor fills in.
    ChannelInfo channels[kShaderChannelCount] = {};
    StreamInfo streams[kMaxVertexStreams] = {};

    SingleChannel(int channel, uint8_t format, uint8_t dimension, uint8_t stride)
    {
        channels[channel] = {0, 0, format, dimension};
        streams[0].channelMask = 1u << channel;
        // The stride may be larger than the channel itself. The tests use that to leave untouched
        // bytes behind each vertex and check that a conversion does not write there.
        streams[0].stride = stride;
    }
};

// A stored "VertexData" record as a file could hold it.
struct StoredChannel
{
    uint8_t stream, offset, format, dimension;
};
struct StoredStream
{
    // Holds just the fields the tests vary; StoredRecord writes the other three bytes of a stream
    // entry as zero.
    uint32_t channelMask, offset;
    uint8_t stride;
};
// Writes the counts and entries exactly as given, without checking that they agree with each other
// or with the data, so a test can describe a record that must be refused.
ByteBuffer StoredRecord(uint32_t currentChannels, uint32_t vertexCount, const std::vector<StoredChannel>& channels,
                        const std::vector<StoredStream>& streams, const std::vector<uint8_t>& data, int32_t trailer)
{
    StoredFormBuilder b;
    b.UInt(currentChannels).UInt(vertexCount).Int((int32_t)channels.size());
    for (const StoredChannel& c : channels)
        b.Byte(c.stream).Byte(c.offset).Byte(c.format).Byte(c.dimension);
    b.Int((int32_t)streams.size());
    // One stream takes 12 bytes: mask, offset, stride, one byte of divider and two of frequency.
    for (const StoredStream& s : streams)
        b.UInt(s.channelMask).UInt(s.offset).Byte(s.stride).Byte(0).Byte(0).Byte(0);
    b.UInt((uint32_t)data.size());
    for (uint8_t byte : data)
        b.Byte(byte);
    // The data can end anywhere, while the int after it starts on a 4-byte boundary. With 30 data
    // bytes, two bytes of padding come between.
    b.Align().Int(trailer);
    ByteBuffer bytes;
    bytes.assign(b.Bytes().begin(), b.Bytes().end());
    return bytes;
}

// A vertex data record followed by an int: what follows must read in step.
struct RecordAndTrailer
{
    VertexData vertices;
    int32_t trailer = 0;

    static const char* GetTypeString() { return "RecordAndTrailer"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The vertex data comes first on purpose: if its reader takes too many or too few bytes,
        // the trailer comes out wrong.
        transfer.Transfer(vertices, "m_VertexData");
        transfer.Transfer(trailer, "trailer");
    }
};

// Full-length vectors, six channels and four streams, with every entry empty. Together they form
// the old record, in which just the current channel mask tells what the data holds.
const std::vector<StoredChannel> kNoChannels(6, StoredChannel{0, 0, 0, 0});
const std::vector<StoredStream> kNoStreams(4, StoredStream{0, 0, 0});
}

TEST(VertexData, LayoutsPlaceChannelsAndStreamsByTheTables)
{
    const struct
    {
        const VertexChannelsLayout* table;
        uint32_t stride;
        // Offsets in channel order, each the sum of the sizes before it. Uncompressed: 12 + 12 + 4
        // + 8 + 8 + 16 = 60. The half table shrinks the normal to 8, each uv to 4 and the tangent
        // to 8, giving 40. The compact one also brings normal and tangent down to 4, giving 32.
        uint32_t offsets[6];
    } kTables[] = {
        {&ChannelFormatsUncompressed, 60, {0, 12, 24, 28, 36, 44}},
        {&ChannelFormatsHalf, 40, {0, 12, 20, 24, 28, 32}},
        {&ChannelFormatsCompact, 32, {0, 12, 16, 20, 24, 28}},
    };
    for (const auto& t : kTables)
    {
        VertexData data;
        data.Resize(10, 63, DefaultStreamsLayout, *t.table);
        EXPECT_EQ(data.GetStream(0).stride, t.stride);
        EXPECT_EQ(data.GetVertexSize(), t.stride);
        // With a single stream the size is exactly vertices times stride, without padding at the
        // end.
        EXPECT_EQ(data.GetDataSize(), t.stride * 10);
        EXPECT_EQ(data.GetChannelMask(), 63u);
        EXPECT_EQ(data.GetStream(0).channelMask, 63u);
        for (int c = 0; c < 6; ++c)
        {
            EXPECT_EQ(data.GetChannel(c).stream, 0);
            EXPECT_EQ(data.GetChannel(c).offset, t.offsets[c]) << c;
            EXPECT_EQ(data.GetChannel(c).format, t.table->channels[c].format);
        }
        EXPECT_EQ((uintptr_t)data.GetDataPtr() % 32, 0u);
        EXPECT_TRUE(data.ConformsToChannelsLayout(*t.table));
        EXPECT_TRUE(data.ConformsToStreamsLayout(DefaultStreamsLayout));
        EXPECT_FALSE(data.ConformsToStreamsLayout(SkinnedStreamsLayout));
        // The layout read back from the data matches the table in every channel, which holds
        // because all six are present.
        EXPECT_EQ(std::memcmp(data.GetChannelsLayout().channels, t.table->channels, sizeof(t.table->channels)), 0);
    }

    // The skinned layout: position, normal and tangent fill stream 0, stream 1 stays empty.
    VertexData skinned;
    skinned.Resize(5, kPosition | kNormal | kTangent, SkinnedStreamsLayout, ChannelFormatsUncompressed);
    // 12 for the position, 12 for the normal and 16 for the tangent. The mask of 35 is 1 + 2 + 32.
    EXPECT_EQ(skinned.GetStream(0).stride, 40);
    EXPECT_EQ(skinned.GetStream(0).channelMask, 35u);
    EXPECT_EQ(skinned.GetStream(1).stride, 0);
    // An empty stream reports offset 0, not the end of the stream before it.
    EXPECT_EQ(skinned.GetStream(1).offset, 0u);
    EXPECT_EQ(skinned.GetChannel(5).offset, 24);
    EXPECT_EQ(skinned.GetDataSize(), 200u);
    // Colour goes into stream 1, behind stream 0 on a 16-byte boundary.
    skinned.Resize(5, kPosition | kNormal | kTangent | kColor, SkinnedStreamsLayout, ChannelFormatsUncompressed);
    EXPECT_EQ(skinned.GetStream(1).offset, Align16(40 * 5));
    EXPECT_EQ(skinned.GetStream(1).stride, 4);
    EXPECT_EQ(skinned.GetChannel(2).stream, 1);
    EXPECT_EQ(skinned.GetChannel(2).offset, 0);
    // Stream 0 ends at 200 and is padded to 208, then five colours of 4 bytes follow. The last
    // stream gets no padding of its own.
    EXPECT_EQ(skinned.GetDataSize(), Align16(200) + 20);
    // The vertex size adds the strides of both streams, 40 + 4.
    EXPECT_EQ(skinned.GetVertexSize(), 44u);
    EXPECT_TRUE(skinned.ConformsToStreamsLayout(SkinnedStreamsLayout));
    // Absent channels are all zero.
    const ChannelInfo& uv1 = skinned.GetChannel(4);
    // Joined with or, the result is zero only if each of the four fields is.
    EXPECT_EQ(uv1.stream | uv1.offset | uv1.format | uv1.dimension, 0);

    // No channels or no vertices: no data, still a block of 16 bytes.
    for (auto [count, mask] : {std::pair<uint32_t, uint32_t>{0, 63}, {12, 0}})
    {
        VertexData empty;
        empty.Resize(count, mask, DefaultStreamsLayout, ChannelFormatsUncompressed);
        EXPECT_EQ(empty.GetDataSize(), 0u);
        ASSERT_NE(empty.GetDataPtr(), nullptr);
        // The reported size leaves out the 16 spare bytes, so they can be written even though it
        // reads 0.
        std::memset(empty.GetDataPtr(), 0xAB, 16);
    }
}

TEST(VertexData, RelayoutGrowsOneStreamInPlaceAndConvertsWhenStreamsMove)
{
    // One stream: more vertices change nothing but the size, so the block is reallocated and
    // keeps every byte it had, the 16 spare bytes after the vertices included.
    VertexData one;
    one.Resize(4, kPosition | kUv0, DefaultStreamsLayout, ChannelFormatsUncompressed);
    FillPattern(one);
    const uint8_t kMarker[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 22, 33, 44, 55, 66};
    // Marks the spare bytes, which a vertex-by-vertex conversion would not carry along. Finding
    // them again tells a reallocation from a conversion.
    std::memcpy(one.GetDataPtr() + one.GetDataSize(), kMarker, 16);
    // The block may move when it grows, so the comparison needs a copy taken beforehand.
    std::vector<uint8_t> before(one.GetDataPtr(), one.GetDataPtr() + one.GetDataSize() + 16);
    one.Resize(9, kPosition | kUv0, DefaultStreamsLayout, ChannelFormatsUncompressed);
    EXPECT_EQ(one.GetDataSize(), 9u * 20);
    // The first 96 bytes are compared: four vertices of 20, then the marker, which now lies at the
    // start of vertex 4.
    EXPECT_EQ(std::memcmp(one.GetDataPtr(), before.data(), before.size()), 0);

    // Two streams: fewer vertices move stream 1, and its vertices are converted to the new
    // place.
    VertexData two;
    two.Resize(6, kPosition | kColor | kUv0, SkinnedStreamsLayout, ChannelFormatsUncompressed);
    FillPattern(two);
    const uint32_t oldOffset = two.GetStream(1).offset;
    // Just vertices 0 to 2 are saved, as the others are dropped by the smaller count.
    std::vector<std::vector<uint8_t>> positions, colours, uvs;
    for (uint32_t v = 0; v < 3; ++v)
    {
        positions.push_back(ChannelBytes(two, 0, v));
        colours.push_back(ChannelBytes(two, 2, v));
        uvs.push_back(ChannelBytes(two, 3, v));
    }
    two.Resize(3, kPosition | kColor | kUv0, SkinnedStreamsLayout, ChannelFormatsUncompressed);
    // Stream 0 held 6 x 12 = 72 bytes, rounded up to 80. With three vertices it holds 36, rounded
    // up to 48, so stream 1 has to move.
    EXPECT_EQ(oldOffset, Align16(6 * 12));
    EXPECT_EQ(two.GetStream(1).offset, Align16(3 * 12));
    for (uint32_t v = 0; v < 3; ++v)
    {
        EXPECT_EQ(ChannelBytes(two, 0, v), positions[v]) << v;
        EXPECT_EQ(ChannelBytes(two, 2, v), colours[v]) << v;
        EXPECT_EQ(ChannelBytes(two, 3, v), uvs[v]) << v;
    }

    // A channel dropped and one added: the kept channels come along, at new offsets.
    VertexData changed;
    changed.Resize(2, kPosition | kNormal | kUv0, DefaultStreamsLayout, ChannelFormatsUncompressed);
    FillPattern(changed);
    // Taken before the change. The uv starts at 24 behind position and normal, and then at 16 once
    // the 4-byte colour stands in for the 12-byte normal.
    const std::vector<uint8_t> uv = ChannelBytes(changed, 3, 1);
    changed.Resize(2, kPosition | kColor | kUv0, DefaultStreamsLayout, ChannelFormatsUncompressed);
    EXPECT_EQ(changed.GetChannel(3).offset, 16);
    EXPECT_EQ(ChannelBytes(changed, 3, 1), uv);

    VertexData swapped;
    swapped.Swap(changed);
    // The other side was newly made and empty, so this one ends up with no block and no vertices.
    EXPECT_EQ(changed.GetDataPtr(), nullptr);
    EXPECT_EQ(changed.GetVertexCount(), 0u);
    EXPECT_EQ(swapped.GetVertexCount(), 2u);
    EXPECT_EQ(ChannelBytes(swapped, 3, 1), uv);
    swapped.Deallocate();
    EXPECT_EQ(swapped.GetDataPtr(), nullptr);
    // Deallocate frees the block but leaves the layout and the count, so the size still reads 2 x
    // 24 while the pointer is null. The size alone does not show that there is data.
    EXPECT_EQ(swapped.GetDataSize(), 48u);
}

// Channels that lie back to back in both layouts are copied together: a mesh gaining its
// channels one by one, in channel order and out of it, keeps every byte of the ones it had.
TEST(VertexData, ChannelsGainedOneByOneKeepEveryByteOfTheOnesBefore)
{
    const uint32_t kVertices = 5;
    // The first order adds each channel behind those present. The second starts with the tangent,
    // which then moves with each channel that comes in before it.
    for (const std::vector<uint32_t>& order :
         {std::vector<uint32_t>{kPosition, kNormal, kColor, kUv0, kUv1, kTangent},
          std::vector<uint32_t>{kTangent, kPosition, kUv1, kNormal, kColor, kUv0}})
    {
        VertexData data;
        uint32_t mask = 0;
        // What each channel present holds, vertex by vertex.
        std::vector<std::vector<std::vector<uint8_t>>> held(kShaderChannelCount);
        // Bytes count on across channels, 300 in all, and wrap at 256. Within one channel, at most
        // 80 bytes long, no value repeats.
        uint8_t next = 1;
        for (uint32_t added : order)
        {
            mask |= added;
            data.Resize(kVertices, mask, DefaultStreamsLayout, ChannelFormatsUncompressed);
            for (int c = 0; c < kShaderChannelCount; ++c)
            {
                // A channel not filled yet holds no vertices, so the loop skips it, the one just
                // added included.
                for (uint32_t v = 0; v < held[c].size(); ++v)
                    EXPECT_EQ(ChannelBytes(data, c, v), held[c][v]) << "channel " << c << ", vertex " << v;
            }
            // The new channel gets bytes of its own.
            const int channel = __builtin_ctz(added);
            const ChannelInfo& info = data.GetChannel(channel);
            const StreamInfo& stream = data.GetStream(info.stream);
            for (uint32_t v = 0; v < kVertices; ++v)
            {
                uint8_t* at = data.GetDataPtr() + stream.offset + v * stream.stride + info.offset;
                for (int b = 0; b < GetVertexFormatSize(info.format) * info.dimension; ++b)
                    at[b] = next++;
                held[channel].push_back(ChannelBytes(data, channel, v));
            }
        }
        // One from the middle goes: those after it move, and keep their bytes.
        data.Resize(kVertices, mask & ~kColor, DefaultStreamsLayout, ChannelFormatsUncompressed);
        // Without the colour, channels 3 to 5 start 4 bytes earlier, the first uv at 24 instead of
        // 28, while position and normal stay where they were.
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if (c == kShaderChannelColor)
                continue;
            for (uint32_t v = 0; v < kVertices; ++v)
                EXPECT_EQ(ChannelBytes(data, c, v), held[c][v]) << "channel " << c << ", vertex " << v;
        }
    }

    // Two channels back to back whose second grows a component: both copied, the added
    // component zeroed, and the channel after them, no longer adjacent, copied on its own.
    ChannelInfo srcChannels[kShaderChannelCount] = {};
    StreamInfo srcStreams[kMaxVertexStreams] = {};
    // The source vertex is packed, 3 + 3 + 2 floats in 32 bytes, so all three channels touch each
    // other.
    srcChannels[0] = {0, 0, kFloat, 3};
    srcChannels[1] = {0, 12, kFloat, 3};
    srcChannels[3] = {0, 24, kFloat, 2};
    srcStreams[0].channelMask = kPosition | kNormal | kUv0;
    srcStreams[0].stride = 32;
    ChannelInfo dstChannels[kShaderChannelCount] = {};
    StreamInfo dstStreams[kMaxVertexStreams] = {};
    dstChannels[0] = {0, 0, kFloat, 3};
    // The normal's fourth component pushes the uv from 24 to 28. A copy of the whole run would put
    // the uv where that component belongs.
    dstChannels[1] = {0, 12, kFloat, 4};
    dstChannels[3] = {0, 28, kFloat, 2};
    dstStreams[0].channelMask = kPosition | kNormal | kUv0;
    dstStreams[0].stride = 36;
    // The destination starts at -1, so a component that is left unwritten differs both from the
    // zero expected and from the source values.
    std::vector<float> src(3 * 8), dst(3 * 9, -1.0f);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = (float)i;
    ConvertVertexData(3, kPosition | kNormal | kUv0, srcChannels, srcStreams, reinterpret_cast<uint8_t*>(src.data()),
                      dstChannels, dstStreams, reinterpret_cast<uint8_t*>(dst.data()));
    for (int v = 0; v < 3; ++v)
    {
        const float* from = src.data() + v * 8;
        const float* to = dst.data() + v * 9;
        // Vertex 1, for example, reads 8 to 15 and becomes 8, 9, 10, 11, 12, 13, 0, 14, 15.
        const std::vector<float> expected = {from[0], from[1], from[2], from[3], from[4], from[5], 0.0f, from[6], from[7]};
        EXPECT_EQ(std::vector<float>(to, to + 9), expected) << v;
    }
}

TEST(VertexData, HalfFloatsAndBytesExpandToFloatsWithinTheDestination)
{
    const struct
    {
        uint16_t half;
        float value;
    } kHalves[] = {
        {0x3C00, 1.0f}, {0xC000, -2.0f}, {0x7C00, std::numeric_limits<float>::infinity()}, {0x0001, std::ldexp(1.0f, -24)}, {0x8000, -0.0f},
    };
    for (const auto& h : kHalves)
    {
        SingleChannel src(kShaderChannelTexCoord0, kHalf, 1, 2);
        SingleChannel dst(kShaderChannelTexCoord0, kFloat, 1, 4);
        float out = 12345.0f;
        ConvertVertexData(1, kUv0, src.channels, src.streams, reinterpret_cast<const uint8_t*>(&h.half), dst.channels,
                          dst.streams, reinterpret_cast<uint8_t*>(&out));
        EXPECT_EQ(out, h.value) << h.half;
        // Negative zero compares equal to zero, so its sign needs a check of its own.
        EXPECT_EQ(std::signbit(out), std::signbit(h.value)) << h.half;
    }

    // A Float16 x 4 normal into Float x 3: three floats, nothing past them.
    {
        const uint16_t normals[2][4] = {{0x3C00, 0xC000, 0x3800, 0x3C00}, {0x0000, 0x3C00, 0xBC00, 0x3C00}};
        SingleChannel src(kShaderChannelNormal, kHalf, 4, 8);
        // A stride of 16 for three floats leaves one float per vertex that must still read 77
        // afterwards. The fourth source component has nowhere to go and is dropped.
        SingleChannel dst(kShaderChannelNormal, kFloat, 3, 16);
        float out[8];
        std::fill(out, out + 8, 77.0f);
        ConvertVertexData(2, kNormal, src.channels, src.streams, reinterpret_cast<const uint8_t*>(normals), dst.channels,
                          dst.streams, reinterpret_cast<uint8_t*>(out));
        const float expected[8] = {1.0f, -2.0f, 0.5f, 77.0f, 0.0f, 1.0f, -1.0f, 77.0f};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(out[i], expected[i]) << i;
    }
    // A Float16 x 2 uv into Float x 4: two floats and two zeros.
    {
        const uint16_t uv[2] = {0x3400, 0x4200};
        SingleChannel src(kShaderChannelTexCoord0, kHalf, 2, 4);
        // Four floats in a stride of 20: the uv fills two, the next two become zero, and the fifth
        // lies outside the channel and stays 77.
        SingleChannel dst(kShaderChannelTexCoord0, kFloat, 4, 20);
        float out[5];
        std::fill(out, out + 5, 77.0f);
        ConvertVertexData(1, kUv0, src.channels, src.streams, reinterpret_cast<const uint8_t*>(uv), dst.channels,
                          dst.streams, reinterpret_cast<uint8_t*>(out));
        const float expected[5] = {0.25f, 3.0f, 0.0f, 0.0f, 77.0f};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(out[i], expected[i]) << i;
    }
    // Bytes as the device reads them: signed normalised, never below -1.
    {
        const int8_t bytes[4] = {-128, -127, 127, 64};
        SingleChannel src(kShaderChannelTangent, kByte, 4, 4);
        SingleChannel dst(kShaderChannelTangent, kFloat, 4, 16);
        float out[4];
        ConvertVertexData(1, kTangent, src.channels, src.streams, reinterpret_cast<const uint8_t*>(bytes), dst.channels,
                          dst.streams, reinterpret_cast<uint8_t*>(out));
        // Dividing by 127 would take -128 slightly below -1, so it is clamped and gives the same
        // result as -127.
        EXPECT_EQ(out[0], -1.0f);
        EXPECT_EQ(out[1], -1.0f);
        EXPECT_EQ(out[2], 1.0f);
        EXPECT_FLOAT_EQ(out[3], 64.0f / 127.0f);
    }
    // The same format in fewer or more components: the smaller dimension, the rest zeroed,
    // never past the destination's own components.
    {
        const float wide[4] = {1, 2, 3, 4};
        SingleChannel src(kShaderChannelTangent, kFloat, 4, 16);
        SingleChannel dst(kShaderChannelTangent, kFloat, 2, 12);
        float out[3] = {77.0f, 77.0f, 77.0f};
        ConvertVertexData(1, kTangent, src.channels, src.streams, reinterpret_cast<const uint8_t*>(wide), dst.channels,
                          dst.streams, reinterpret_cast<uint8_t*>(out));
        EXPECT_EQ(out[0], 1.0f);
        EXPECT_EQ(out[1], 2.0f);
        // The destination has two components, so the third float belongs to the stride alone and
        // keeps its value.
        EXPECT_EQ(out[2], 77.0f);

        SingleChannel narrow(kShaderChannelTangent, kFloat, 2, 8);
        SingleChannel widened(kShaderChannelTangent, kFloat, 4, 16);
        float four[4] = {77.0f, 77.0f, 77.0f, 77.0f};
        // Reads just the first two floats of the same source array, as the channel is described
        // with two components.
        ConvertVertexData(1, kTangent, narrow.channels, narrow.streams, reinterpret_cast<const uint8_t*>(wide),
                          widened.channels, widened.streams, reinterpret_cast<uint8_t*>(four));
        EXPECT_EQ(four[1], 2.0f);
        EXPECT_EQ(four[2], 0.0f);
        EXPECT_EQ(four[3], 0.0f);
    }
}

// Every byte value, read as four components and as three: each float is the byte over 255.
TEST(VertexData, ColourBytesReadAsFloatsAreEachByteOver255)
{
    VertexData data;
    // One vertex more than is read, so that the range can start at vertex 1 and a start that is
    // ignored shows up.
    data.Resize(65, kPosition | kColor, DefaultStreamsLayout, ChannelFormatsUncompressed);
    StrideIterator<ColorRGBA32> colour = data.GetChannelIteratorColor(kShaderChannelColor);
    // Vertex v holds the bytes 4v to 4v + 3, wrapping at 256. Vertices 1 to 64 thus cover every
    // value once, with vertex 64 supplying 0 to 3.
    for (uint32_t v = 0; v < 65; ++v, ++colour)
        *colour = ColorRGBA32((uint8_t)(4 * v), (uint8_t)(4 * v + 1), (uint8_t)(4 * v + 2), (uint8_t)(4 * v + 3));
    for (int components : {4, 3})
    {
        // One float more than the range needs, to catch a write past its end.
        std::vector<float> out((size_t)64 * components + 1, 77.0f);
        GetVertexChannelRange(data, kShaderChannelColor, 1, 64, components, out.data());
        // The v + 1 accounts for the range's start. With three components the output is packed
        // tighter, while the source still advances by four bytes per vertex, passing over the
        // alpha.
        for (uint32_t v = 0; v < 64; ++v)
            for (int k = 0; k < components; ++k)
                EXPECT_EQ(out[(size_t)v * components + k], (float)(uint8_t)(4 * (v + 1) + k) / 255.0f)
                    << components << " components, vertex " << v << ", byte " << k;
        EXPECT_EQ(out.back(), 77.0f) << "nothing past the range";
    }
}

TEST(VertexData, ConversionsIntoCompressedFormatsAreRefusedChannelByChannel)
{
    VertexData data;
    data.Resize(3, kPosition | kNormal | kColor, DefaultStreamsLayout, ChannelFormatsUncompressed);
    FillPattern(data);
    // Position and colour have the same format in both tables, so they are expected to come
    // through although the normal between them is refused.
    std::vector<uint8_t> position = ChannelBytes(data, 0, 2), colour = ChannelBytes(data, 2, 2);
    {
        LogRecorder log;
        data.Resize(3, kPosition | kNormal | kColor, DefaultStreamsLayout, ChannelFormatsHalf);
        // One message for the normal as a whole, not one for each of the three vertices.
        EXPECT_EQ(log.CountContaining("Unsupported conversion of vertex formats"), 1) << log.Texts();
        EXPECT_EQ(log.Count(), 1u);
    }
    EXPECT_EQ(ChannelBytes(data, 0, 2), position);
    EXPECT_EQ(ChannelBytes(data, 2, 2), colour);

    // All six into the compact table: normal, uv0, uv1 and tangent each once.
    VertexData all;
    all.Resize(2, 63, DefaultStreamsLayout, ChannelFormatsUncompressed);
    // Recording starts after the first Resize, so just the change to the compact table is counted.
    LogRecorder log;
    all.Resize(2, 63, DefaultStreamsLayout, ChannelFormatsCompact);
    EXPECT_EQ(log.CountContaining("Unsupported conversion of vertex formats"), 4) << log.Texts();

    // And the compact and half tables expand back to floats.
    log.Clear();
    VertexData compact;
    // Laid out as compact from the start, so nothing is converted yet and the raw bytes can be
    // written straight in.
    compact.Resize(1, kPosition | kNormal | kUv0, DefaultStreamsLayout, ChannelFormatsCompact);
    const int8_t normal[4] = {0, 127, -127, 0};
    const uint16_t uv[2] = {0x3C00, 0x3800};
    // With one vertex in one stream, the channel's offset alone leads to its bytes.
    std::memcpy(compact.GetDataPtr() + compact.GetChannel(1).offset, normal, 4);
    std::memcpy(compact.GetDataPtr() + compact.GetChannel(3).offset, uv, 4);
    compact.Resize(1, kPosition | kNormal | kUv0, DefaultStreamsLayout, ChannelFormatsUncompressed);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    // The normal comes from four bytes into three floats: 0, 127 and -127 over 127 give 0, 1 and
    // -1, and the fourth byte is dropped.
    const Vector3f n = *compact.GetChannelIteratorVector3(kShaderChannelNormal);
    const Vector2f t = *compact.GetChannelIteratorVector2(kShaderChannelTexCoord0);
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 1.0f);
    EXPECT_EQ(n.z, -1.0f);
    EXPECT_EQ(t.x, 1.0f);
    EXPECT_EQ(t.y, 0.5f);
}

TEST(VertexData, ChannelIteratorsWalkOneChannelAndAreNullWhenItIsAbsent)
{
    VertexData data;
    data.Resize(4, kPosition | kColor | kTangent, SkinnedStreamsLayout, ChannelFormatsUncompressed);
    StrideIterator<Vector4f> tangent = data.GetChannelIteratorVector4(kShaderChannelTangent);
    // Position and tangent share stream 0, so the tangent starts after 12 bytes and comes again
    // every 12 + 16.
    EXPECT_EQ(tangent.GetPointer(), data.GetDataPtr() + 12);
    EXPECT_EQ(tangent.GetStride(), 28u);
    // The end lies one stride past the last tangent, 124 bytes into the block and so already
    // within stream 1. It serves for comparison and must not be read through.
    EXPECT_EQ(data.GetChannelEnd<Vector4f>(kShaderChannelTangent).GetPointer(), data.GetDataPtr() + 12 + 4 * 28);
    StrideIterator<ColorRGBA32> colour = data.GetChannelIteratorColor(kShaderChannelColor);
    // Stream 0 takes 4 x 28 = 112 bytes, already a multiple of 16, so the colours follow without a
    // gap.
    EXPECT_EQ(colour.GetPointer(), data.GetDataPtr() + Align16(4 * 28));
    EXPECT_EQ(colour.GetStride(), 4u);
    int written = 0;
    for (StrideIterator<ColorRGBA32> end = data.GetChannelEnd<ColorRGBA32>(kShaderChannelColor); colour != end; ++colour)
        *colour = ColorRGBA32(1, 2, 3, (uint8_t)written++);
    // Counts the steps: the walk has to meet the end exactly, as the loop tests for inequality.
    EXPECT_EQ(written, 4);
    EXPECT_TRUE(data.GetChannelIteratorVector3(kShaderChannelNormal).IsNull());
    // Both begin and end are null for an absent channel, so code that uses them has to check
    // first.
    EXPECT_TRUE(data.GetChannelEnd<Vector3f>(kShaderChannelNormal).IsNull());
    EXPECT_FALSE(data.HasChannel(kShaderChannelNormal));
    EXPECT_TRUE(data.HasChannel(kShaderChannelTangent));
}

TEST(VertexData, StoredRecordsReadTheirOldFormsAndWriteTheSameBytesBack)
{
    // Streams all empty: the current channels, laid out as one uncompressed stream.
    {
        std::vector<uint8_t> bytes(2 * 24);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (uint8_t)i;
        RecordAndTrailer record;
        // The mask 13 is position, colour and the first uv, 12 + 4 + 8 = 24 bytes for each of the
        // two vertices.
        ReadStream(record, StoredRecord(13, 2, kNoChannels, kNoStreams, bytes, 0x5151));
        const VertexData& data = record.vertices;
        EXPECT_EQ(data.GetStream(0).stride, 24);
        EXPECT_EQ(data.GetStream(0).channelMask, 13u);
        EXPECT_EQ(data.GetChannel(0).offset, 0);
        EXPECT_EQ(data.GetChannel(2).offset, 12);
        EXPECT_EQ(data.GetChannel(3).offset, 16);
        EXPECT_EQ(data.GetChannel(3).format, kFloat);
        EXPECT_EQ(data.GetChannel(3).dimension, 2);
        EXPECT_EQ(data.GetVertexCount(), 2u);
        // Vertex 1 starts at 24 and its uv lies 16 further on, so it takes up the bytes 40 to 47.
        EXPECT_EQ(ChannelBytes(data, 3, 1), std::vector<uint8_t>(bytes.begin() + 40, bytes.begin() + 48));
        EXPECT_EQ(record.trailer, 0x5151);
    }

    // A stream vector of other than four entries means no streams, and a channel vector of
    // other than six keeps the channels described before.
    {
        RecordAndTrailer record;
        // The object starts with the half table, stride 20, so that a layout left over from before
        // could not pass for the expected 24.
        record.vertices.Resize(1, kPosition | kNormal, DefaultStreamsLayout, ChannelFormatsHalf);
        const std::vector<StoredStream> threeStreams = {{kPosition | kNormal, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        ReadStream(record, StoredRecord(kPosition | kNormal, 2, {}, threeStreams, std::vector<uint8_t>(48), 7));
        EXPECT_EQ(record.vertices.GetStream(0).stride, 24) << "no streams: the uncompressed table";
        EXPECT_EQ(record.trailer, 7);

        RecordAndTrailer kept;
        kept.vertices.Resize(1, kPosition | kNormal, DefaultStreamsLayout, ChannelFormatsHalf);
        // The stride of 20 fits the half layout already in the object: 12 for the position and 8
        // for the normal. Two vertices need the 40 bytes given below.
        const std::vector<StoredStream> streams = {{kPosition | kNormal, 0, 20}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        // These entries describe floats. Had they been taken in despite their number, the normal
        // would no longer read as half.
        const std::vector<StoredChannel> fiveChannels(5, StoredChannel{0, 0, kFloat, 3});
        ReadStream(kept, StoredRecord(kPosition | kNormal, 2, fiveChannels, streams, std::vector<uint8_t>(40), 8));
        EXPECT_EQ(kept.vertices.GetChannel(1).format, kHalf) << "the channels read before stay";
        EXPECT_EQ(kept.vertices.GetStream(0).stride, 20);
        EXPECT_EQ(kept.trailer, 8);
    }

    // Writing then reading gives the same bytes, for each table and both streams layouts.
    for (const VertexChannelsLayout* table : {&ChannelFormatsUncompressed, &ChannelFormatsHalf, &ChannelFormatsCompact})
        for (const VertexStreamsLayout* streams : {&DefaultStreamsLayout, &SkinnedStreamsLayout})
        {
            VertexData original;
            // The second uv is left out, so an absent channel also makes the trip.
            original.Resize(5, kPosition | kNormal | kUv0 | kTangent | kColor, *streams, *table);
            // Covers the padding between the streams too, which counts towards the data size and
            // is stored with the rest.
            FillPattern(original);
            const ByteBuffer written = WriteStream(original);
            VertexData read;
            ReadStream(read, written);
            EXPECT_EQ(read.GetDataSize(), original.GetDataSize());
            EXPECT_EQ(std::memcmp(read.GetChannels(), original.GetChannels(), sizeof(ChannelInfo) * 6), 0);
            EXPECT_EQ(std::memcmp(read.GetStreams(), original.GetStreams(), sizeof(StreamInfo) * 4), 0);
            // Writing again compares the whole record, including fields that the checks above do
            // not look at.
            EXPECT_EQ(ToVector(WriteStream(read)), ToVector(written));
        }
}

TEST(VertexData, StoredRecordsThatWouldOverrunAreRefusedAndLeaveNoVertexData)
{
    // The one stream holds just positions, 12 bytes per vertex. Most of the cases below start from
    // this and spoil a single thing.
    const std::vector<StoredStream> positions = {{kPosition, 0, 12}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    std::vector<StoredChannel> channels = kNoChannels;
    channels[0] = {0, 0, kFloat, 3};
    const struct
    {
        const char* what;
        uint32_t currentChannels;
        std::vector<StoredChannel> channels;
        std::vector<StoredStream> streams;
        // 0x40000000 vertices of 12 bytes come to 12 GB, whose low 32 bits are 0. Worked out in 32
        // bits, the need would seem to fit in the 16 bytes given, so the size has to be computed
        // wider.
        uint32_t vertexCount;
        // Where a channel or a mask is at fault, the data is long enough for two vertices of
        // stride 12, so a lack of bytes cannot be the cause. The two cases of too few bytes need 3
        // x 12 = 36 and have 20 and 35, the latter one byte short.
        size_t dataSize;
    } kCases[] = {
        {"a format above 3", 0, {{0, 0, 4, 3}, {}, {}, {}, {}, {}}, positions, 2, 24},
        {"a dimension above 4", 0, {{0, 0, kFloat, 5}, {}, {}, {}, {}, {}}, positions, 2, 40},
        {"a stream index above 3", 0, {{4, 0, kFloat, 3}, {}, {}, {}, {}, {}}, positions, 2, 24},
        {"a channel bit above 5", 0, channels, {{kPosition | 64, 0, 12}, {}, {}, {}}, 2, 24},
        {"fewer bytes than the layout needs", 0, channels, positions, 3, 20},
        {"old form, fewer bytes than the layout needs", kPosition, kNoChannels, kNoStreams, 3, 35},
        {"a vertex count past 4 GB", 0, channels, positions, 0x40000000, 16},
        {"a stream holding a channel without components", 0, kNoChannels, positions, 0x10000000, 0},
    };
    for (const auto& c : kCases)
    {
        RecordAndTrailer record;
        // Starts with valid vertices, so the checks below also show that a refusal clears what the
        // object held before.
        record.vertices.Resize(2, kPosition | kColor, DefaultStreamsLayout, ChannelFormatsUncompressed);
        LogRecorder log;
        ReadStream(record, StoredRecord(c.currentChannels, c.vertexCount, c.channels, c.streams, std::vector<uint8_t>(c.dataSize, 1), 0x2222));
        // A refused record is reported once, whichever rule it broke.
        EXPECT_EQ(log.CountContaining("Vertex data refused"), 1) << c.what << "\n" << log.Texts();
        const VertexData& data = record.vertices;
        EXPECT_EQ(data.GetDataPtr(), nullptr) << c.what;
        EXPECT_EQ(data.GetDataSize(), 0u) << c.what;
        EXPECT_EQ(data.GetVertexCount(), 0u) << c.what;
        EXPECT_EQ(data.GetChannelMask(), 0u) << c.what;
        EXPECT_TRUE(data.GetChannelIteratorVector3(kShaderChannelVertex).IsNull()) << c.what;
        // Refusing does not stop the reading: the data and its padding are still passed over, or
        // the int after them would be wrong.
        EXPECT_EQ(record.trailer, 0x2222) << c.what << ": the fields after it read in step";
    }

    // More bytes than needed are kept: the stored size wins.
    RecordAndTrailer generous;
    // Two positions need 24 bytes and the record has 30. The six extra ones stay in the block and
    // count towards its size.
    ReadStream(generous, StoredRecord(0, 2, channels, positions, std::vector<uint8_t>(30, 5), 3));
    EXPECT_EQ(generous.vertices.GetDataSize(), 30u);
    EXPECT_EQ(generous.vertices.GetDataPtr()[29], 5);
    EXPECT_EQ(generous.trailer, 3);
}

TEST(VertexData, TheStoredFormIsDescribedFieldByField)
{
    VertexData vertices;
    TypeTree tree;
    // The builder goes through the same Transfer as reading and writing, but records names and
    // types instead of values.
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    builder.Transfer(vertices, "m_VertexData");
    EXPECT_EQ(tree.m_Type, "VertexData");

    // A failed ASSERT inside the lambda leaves just the lambda, so the calls after it still run.
    auto expectFields = [](const TypeTree* node, std::vector<std::pair<const char*, const char*>> fields) {
        ASSERT_NE(node, nullptr);
        // The sizes must agree before the walk, since the child iterator is advanced once per
        // expected field without a check for the end.
        ASSERT_EQ(node->m_Children.size(), fields.size());
        auto child = node->m_Children.begin();
        for (const auto& [name, type] : fields)
        {
            EXPECT_EQ(child->m_Name, name);
            EXPECT_EQ(child->m_Type, type) << name;
            // Each field listed, those inside the channel and stream entries included, has to be
            // hidden in the editor.
            EXPECT_NE(child->m_MetaFlag & kHideInEditorMask, 0u) << name;
            ++child;
        }
    };
    expectFields(&tree, {{"m_CurrentChannels", "unsigned int"},
                         {"m_VertexCount", "unsigned int"},
                         {"m_Channels", "vector"},
                         {"m_Streams", "vector"},
                         {"m_DataSize", "TypelessData"}});
    expectFields(TypeTreeFindFieldByPath(tree, "m_Channels.Array.data"),
                 {{"stream", "UInt8"}, {"offset", "UInt8"}, {"format", "UInt8"}, {"dimension", "UInt8"}});
    // The sizes add up to 4 + 4 + 1 + 1 + 2 = 12 bytes, the same entry that StoredRecord writes by
    // hand.
    expectFields(TypeTreeFindFieldByPath(tree, "m_Streams.Array.data"), {{"channelMask", "unsigned int"},
                                                                         {"offset", "unsigned int"},
                                                                         {"stride", "UInt8"},
                                                                         {"dividerOp", "UInt8"},
                                                                         {"frequency", "UInt16"}});
    // The path ends at the array's element, so this is the type of one entry, not of the vector
    // around it.
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_Channels.Array.data")->m_Type, "ChannelInfo");
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_Streams.Array.data")->m_Type, "StreamInfo");
}

} // namespace vertex_data
