// Vertex channels and their map to shader inputs, the CPU copy of a buffered vertex buffer
// (layout, mapping, damaged layouts refused), the quad conversion, and the device's list
// of live buffers.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "support/CopyingVBO.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// Two streams: positions (12 bytes) in stream 0, colour and uv (4 + 8 bytes) in stream 1.
struct TwoStreams
{
    std::vector<uint8_t> bytes;
    VertexBufferData data;

    explicit TwoStreams(int vertices)
    {
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelColor] = {1, 0, kChannelFormatColor, 1};
        data.channels[kShaderChannelTexCoord0] = {1, 4, kChannelFormatFloat, 2};
        data.streams[0].channelMask = 1u << kShaderChannelVertex;
        data.streams[0].stride = 12;
        data.streams[1].channelMask = (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
        data.streams[1].offset = (uint32_t)vertices * 12;
        data.streams[1].stride = 12;
        bytes.resize((size_t)vertices * 24);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (uint8_t)(i * 7 + 3);
        data.buffer = bytes.data();
        data.bufferSize = (uint32_t)bytes.size();
        data.vertexCount = vertices;
    }
};

} // namespace

TEST(VertexChannels, NamesAreMatchedWithoutRegardToLetterCase)
{
    struct Case
    {
        const char* name;
        ShaderChannel channel;
    } cases[] = {
        {"texcoord1", kShaderChannelTexCoord1}, {"VERTEX", kShaderChannelVertex}, {"Normal", kShaderChannelNormal},
        {"color", kShaderChannelColor},         {"TexCoord", kShaderChannelTexCoord0}, {"tangent", kShaderChannelTangent},
        {"TexCoord2", kShaderChannelNone},      {"", kShaderChannelNone},          {"VERTEXX", kShaderChannelNone},
        {"texcoord1 ", kShaderChannelNone},     {nullptr, kShaderChannelNone},     {"TEXCOORD1TEXCOORD1", kShaderChannelNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShaderChannelFromName(c.name), c.channel) << (c.name != nullptr ? c.name : "null");

    int sizes[] = {12, 12, 4, 8, 8, 16};
    int dimensions[] = {3, 3, 1, 2, 2, 4};
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        EXPECT_EQ(VertexChannelDefaultSize((ShaderChannel)channel), sizes[channel]);
        EXPECT_EQ(VertexChannelDefaultDimension((ShaderChannel)channel), dimensions[channel]);
        EXPECT_EQ(VertexChannelDefaultFormat((ShaderChannel)channel),
                  channel == kShaderChannelColor ? kChannelFormatColor : kChannelFormatFloat);
    }
}

TEST(VertexChannelMap, StaysDirectWhileEveryInputIsItsChannelsDefault)
{
    VertexChannelMap map;
    EXPECT_TRUE(map.directMapping);
    EXPECT_EQ(map.targetMask, 0u);
    EXPECT_EQ(map.GetSourceForInput(5), kShaderChannelNone);

    map.Bind(kShaderChannelVertex, 1);
    map.Bind(kShaderChannelTexCoord0, 5);
    EXPECT_TRUE(map.directMapping) << "TEXCOORD on its default input 5";
    EXPECT_EQ(map.targetMask, (1u << 1) | (1u << 5));
    EXPECT_EQ(map.GetSourceForInput(5), kShaderChannelTexCoord0);

    map.Bind(kShaderChannelTexCoord0, 4);
    EXPECT_FALSE(map.directMapping) << "TEXCOORD on input 4";
    EXPECT_EQ(map.sourceMask, (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0));

    map.Unbind(4);
    EXPECT_TRUE(map.directMapping) << "the rest is direct again";
    EXPECT_EQ(map.targetMask, (1u << 1) | (1u << 5));
    EXPECT_EQ(map.sourceMask & (1u << kShaderChannelTexCoord0), 1u << kShaderChannelTexCoord0)
        << "unbinding keeps the channel in the source mask";

    // Input 0 feeds nothing but records the channel's use.
    VertexChannelMap none;
    none.Bind(kShaderChannelNormal, 0);
    EXPECT_EQ(none.targetMask, 0u);
    EXPECT_EQ(none.sourceMask, 1u << kShaderChannelNormal);
    EXPECT_FALSE(none.directMapping);
}

TEST(BufferedVBO, TheCopyKeepsEachStreamAtA16ByteBoundaryAndMapsStreamsThatAllowIt)
{
    CopyingVBO vbo;
    VertexBufferData three;
    three.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    three.streams[0].channelMask = 1;
    three.streams[0].stride = 12;
    three.vertexCount = 3;
    ASSERT_TRUE(vbo.CopyVertexData(three, kStreamFilterAllModes));
    EXPECT_EQ(vbo.GetVertexDataBytes(), 48u) << "36 bytes rounded up to 16";
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 64) << "with 16 bytes to spare";

    TwoStreams source(5);
    vbo.SetVertexStreamMode(1, kStreamModeDynamic);
    ASSERT_TRUE(vbo.CopyVertexData(source.data, kStreamFilterAllModes));
    EXPECT_EQ(vbo.GetStream(0).offset, 0u);
    EXPECT_EQ(vbo.GetStream(1).offset, 64u) << "60 bytes of positions rounded up";
    EXPECT_EQ((uintptr_t)vbo.GetVertexData() % 32, 0u);

    int stride = 0;
    const uint8_t* uv = vbo.GetChannelData(kShaderChannelTexCoord0, stride);
    ASSERT_NE(uv, nullptr);
    EXPECT_EQ(stride, 12);
    EXPECT_EQ(std::memcmp(uv + 2 * stride, source.bytes.data() + 60 + 2 * 12 + 4, 8), 0);
    EXPECT_EQ(vbo.GetChannelData(kShaderChannelNormal, stride), nullptr) << "absent";
    int offsets[kShaderChannelCount];
    int strides[kShaderChannelCount];
    vbo.GetChannelOffsets(offsets, strides);
    EXPECT_EQ(offsets[kShaderChannelColor], 64);
    EXPECT_EQ(offsets[kShaderChannelTexCoord0], 68);
    EXPECT_EQ(offsets[kShaderChannelTangent], -1);

    VertexStreamData mapped;
    EXPECT_FALSE(vbo.MapVertexStream(mapped, 0)) << "mode 0 cannot be mapped";
    ASSERT_TRUE(vbo.MapVertexStream(mapped, 1));
    EXPECT_TRUE(vbo.IsMappedVertexStream(1));
    EXPECT_EQ(mapped.channelMask, source.data.streams[1].channelMask);
    EXPECT_EQ(mapped.stride, 12u);
    EXPECT_EQ(mapped.vertexCount, 5u);
    EXPECT_EQ(std::memcmp(mapped.buffer, source.bytes.data() + 60, 60), 0);
    vbo.UnmapVertexStream(1);
    EXPECT_FALSE(vbo.IsMappedVertexStream(1));
    EXPECT_TRUE(vbo.HasStreamWithMode(kStreamModeDynamic));
    EXPECT_FALSE(vbo.HasStreamWithMode(kStreamModeWritePersist));

    // The second form keeps only the mappable streams.
    ASSERT_TRUE(vbo.CopyVertexData(source.data, kStreamFilterMappable));
    EXPECT_EQ(vbo.GetStream(0).channelMask, 0u);
    EXPECT_EQ(vbo.GetStream(1).offset, 0u);
    EXPECT_EQ(vbo.GetVertexDataBytes(), 64u);
    EXPECT_EQ(vbo.GetChannelData(kShaderChannelVertex, stride), nullptr);

    vbo.UnloadSourceVertices();
    EXPECT_FALSE(vbo.MapVertexStream(mapped, 1)) << "no copy";
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 0);
}

TEST(BufferedVBO, LayoutsThatRunPastTheirDataAreRefusedAndTheCopyStaysAsItWas)
{
    CopyingVBO vbo;
    TwoStreams good(4);
    ASSERT_TRUE(vbo.CopyVertexData(good.data, kStreamFilterAllModes));
    std::vector<uint8_t> kept(vbo.GetVertexData(), vbo.GetVertexData() + vbo.GetVertexDataBytes());

    struct Case
    {
        const char* what;
        void (*damage)(VertexBufferData& data);
    } cases[] = {
        {"a stream that ends one byte past the data", [](VertexBufferData& d) { d.streams[1].offset += 1; }},
        {"an offset near 4 GB that wraps in 32 bits", [](VertexBufferData& d) { d.streams[1].offset = 0xFFFFFFF0u; }},
        {"a vertex count whose bytes wrap in 32 bits", [](VertexBufferData& d) { d.vertexCount = 0x7FFFFFFF; }},
        {"a negative vertex count", [](VertexBufferData& d) { d.vertexCount = -1; }},
        {"a data size smaller than the streams", [](VertexBufferData& d) { d.bufferSize -= 1; }},
        {"a channel in stream 9", [](VertexBufferData& d) { d.channels[kShaderChannelNormal] = {9, 0, 0, 3}; }},
        {"a channel past its vertex", [](VertexBufferData& d) { d.channels[kShaderChannelTexCoord0].offset = 8; }},
        {"a layout without data whose copy would pass 4 GB by 16 bytes",
         [](VertexBufferData& d) {
             d.buffer = nullptr;
             d.bufferSize = 0;
             d.vertexCount = 0x10000001;
             d.streams[0].stride = 16;
             d.streams[1].channelMask = 0;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TwoStreams damaged(4);
        c.damage(damaged.data);
        LogRecorder log;
        EXPECT_FALSE(vbo.CopyVertexData(damaged.data, kStreamFilterAllModes));
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.GetMessages()[0].text.rfind("Vertex data refused: ", 0), 0u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].mode, kLogModeError);
        ASSERT_EQ(vbo.GetVertexDataBytes(), kept.size());
        EXPECT_EQ(std::memcmp(vbo.GetVertexData(), kept.data(), kept.size()), 0);
        EXPECT_EQ(vbo.GetVertexCount(), 4);
    }

    // The good layout's second stream ends exactly at the end of its data, and is whole.
    EXPECT_EQ(good.data.streams[1].offset + 4u * good.data.streams[1].stride, good.data.bufferSize);
    // Without data only the layout is kept: nothing is read.
    TwoStreams layoutOnly(4);
    layoutOnly.data.buffer = nullptr;
    layoutOnly.data.bufferSize = 0;
    EXPECT_TRUE(vbo.CopyVertexData(layoutOnly.data, kStreamFilterAllModes));
}

TEST(QuadIndices, BecomeTwoTrianglesEachAsFarAsTheRoomGoes)
{
    const uint16_t quads[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    uint16_t out[12] = {};
    uint16_t* end = ConvertQuadsToTriangles(out, 12, quads, 2);
    EXPECT_EQ(end - out, 6) << "12 bytes hold one quad";
    EXPECT_EQ(std::vector<uint16_t>(out, out + 6), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    end = ConvertQuadsToTriangles(out, sizeof(out), quads, 2);
    EXPECT_EQ(end - out, 12);
    EXPECT_EQ(std::vector<uint16_t>(out + 6, out + 12), (std::vector<uint16_t>{4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(ConvertQuadsToTriangles(out, 11, quads, 2), out);
}

TEST(VertexBufferList, WalksReachEveryLiveBufferAndTheDynamicOneLast)
{
    RecordingGfxDevice device;
    VBO* first = device.CreateVBO();
    VBO* second = device.CreateVBO();
    VBO* third = device.CreateVBO();
    EXPECT_EQ(device.GetLiveVBOCount(), 3);
    device.DeleteVBO(second);
    EXPECT_EQ(device.GetLiveVBOCount(), 2) << "a deleted buffer has left the list";

    // A buffer destroyed by its owner leaves the list too.
    VBO* owned = device.CreateVBO();
    EXPECT_EQ(device.GetLiveVBOCount(), 3);
    delete owned;
    EXPECT_EQ(device.GetLiveVBOCount(), 2);

    device.GetCalls().Clear();
    device.MarkAllVBOsLost();
    std::vector<GfxCall> lost = device.GetCalls().Calls("VBO::MarkBuffersLost");
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[0].Pointer(0), third) << "the newest buffer stands first";
    EXPECT_EQ(lost[1].Pointer(0), first);
    EXPECT_TRUE(first->IsVertexBufferLost());
    EXPECT_TRUE(third->IsVertexBufferLost());

    device.GetCalls().Clear();
    device.RecreateAllVBOs();
    EXPECT_EQ(device.GetCalls().NamesExcept({"GetDynamicVBO"}),
              (std::vector<std::string>{"VBO::Recreate", "VBO::Recreate", "DynamicVBO::Recreate"}));
    EXPECT_FALSE(first->IsVertexBufferLost());

    device.DeleteVBO(first);
    device.DeleteVBO(third);
    EXPECT_EQ(device.GetLiveVBOCount(), 0);
}

TEST(VertexBufferList, BuffersOutlivingTheirDeviceAreOnlyUnlinked)
{
    CopyingVBO kept;
    {
        RecordingGfxDevice device;
        device.LinkVBO(&kept);
        EXPECT_EQ(device.GetLiveVBOCount(), 1);
    }
    EXPECT_FALSE(kept.GetListNode().IsInList());
}

TEST(DynamicVBO, LendsOneChunkAtATimeAndDrawsWhatWasReleased)
{
    RecordingGfxDevice device;
    DynamicVBO& dynamic = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    ASSERT_TRUE(dynamic.GetChunk(mask, 4, 6, 0, &vertices, &indices));
    EXPECT_TRUE(dynamic.IsChunkLent());
    void* again = nullptr;
    EXPECT_FALSE(dynamic.GetChunk(mask, 4, 6, 0, &again, nullptr)) << "one chunk at a time";
    std::memset(vertices, 0xAB, 4 * 16);
    dynamic.ReleaseChunk(4, 6);
    EXPECT_FALSE(dynamic.IsChunkLent());
    dynamic.DrawChunk(VertexChannelMap());
    GfxCall released = device.GetCalls().Calls("DynamicVBO::ReleaseChunk").at(0);
    EXPECT_EQ(released.ByteCount(2), 64u) << "4 vertices of 16 bytes";
    EXPECT_EQ(device.GetFrameStats().GetCounters().vertices, 4);

    device.SetChunkFailure(true);
    EXPECT_FALSE(dynamic.GetChunk(mask, 4, 6, 0, &vertices, &indices));
    device.SetChunkFailure(false);
    EXPECT_FALSE(dynamic.GetChunk(mask, 0x7FFFFFFF, 0, 0, &vertices, &indices)) << "more than the device has";
}
