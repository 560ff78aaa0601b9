// The client's vertex buffers: what they send to the worker and what they keep, the device
// buffer the worker makes into their cell, mapped streams uploaded in chunks, and the
// dynamic buffer's chunks.

#include "Runtime/GfxDevice/Threaded/ThreadedVBO.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GfxDevice/Threaded/ThreadedTestSupport.h"

using namespace threaded_test;
namespace W = GfxCommandWriter;

namespace
{
// Three streams of two vertices, positions in stream 0, colours in 1, UVs in 2.
struct ThreeStreams
{
    float positions[6] = {1, 2, 3, 4, 5, 6};
    uint32_t colors[2] = {0x11223344, 0x55667788};
    float uvs[4] = {0.5f, 0.25f, 0.75f, 1};
    std::vector<uint8_t> bytes;
    VertexBufferData data;

    ThreeStreams() : bytes(64, 0)
    {
        std::memcpy(bytes.data(), positions, sizeof(positions));
        std::memcpy(bytes.data() + 32, colors, sizeof(colors));
        std::memcpy(bytes.data() + 48, uvs, sizeof(uvs));
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelColor] = {1, 0, kChannelFormatColor, 1};
        data.channels[kShaderChannelTexCoord0] = {2, 0, kChannelFormatFloat, 2};
        data.streams[0] = {.channelMask = 1u << kShaderChannelVertex, .offset = 0, .stride = 12};
        data.streams[1] = {.channelMask = 1u << kShaderChannelColor, .offset = 32, .stride = 4};
        data.streams[2] = {.channelMask = 1u << kShaderChannelTexCoord0, .offset = 48, .stride = 8};
        data.buffer = bytes.data();
        data.bufferSize = (uint32_t)bytes.size();
        data.vertexCount = 2;
    }
};

BufferedVBO& DeviceBuffer(ThreadedVBO& vbo)
{
    return *static_cast<BufferedVBO*>(vbo.GetCell()->Get());
}
} // namespace

TEST(ThreadedVBO, TheMemorySizeIs0UntilTheWorkerHasMadeTheDeviceBuffer)
{
    ClientOnProbe probe(false);
    ThreeStreams streams;
    {
        ThreadedVBO vbo(probe.client);
        vbo.UpdateVertexData(streams.data);
        EXPECT_EQ(vbo.GetCell()->Get(), nullptr);
        EXPECT_EQ(vbo.GetRuntimeMemorySize(), 0);
        probe.Execute(2);
        ASSERT_NE(vbo.GetCell()->Get(), nullptr);
        EXPECT_GT(vbo.GetRuntimeMemorySize(), 0);
        EXPECT_EQ(vbo.GetRuntimeMemorySize(), vbo.GetCell()->Get()->GetRuntimeMemorySize());
    }
    // The worker deletes the device buffer and frees the cell.
    probe.Ring().WriteSubmitData();
    probe.Execute(1);
    EXPECT_EQ(probe.Calls().Count("DeleteVBO"), 1);
}

// Stream modes and the dynamic-indices flag are sent only when they change; a mapped stream
// is served from the client's copy and unmapping one sends its bytes and clears its flag
// alone.
TEST(ThreadedVBO, OnlyChangesAreSentAndUnmappingAStreamSendsItsBytes)
{
    ClientOnProbe probe(true);
    ThreeStreams streams;
    {
        ThreadedVBO vbo(probe.client);
        for (unsigned stream = 0; stream < 3; ++stream)
            vbo.SetVertexStreamMode(stream, kStreamModeWritePersist);
        vbo.UpdateVertexData(streams.data);
        ASSERT_TRUE(probe.Sync());
        probe.Calls().Clear();
        vbo.SetVertexStreamMode(1, kStreamModeWritePersist);
        vbo.SetIndicesDynamic(false);
        ASSERT_TRUE(probe.Sync());
        EXPECT_EQ(probe.Names(), std::vector<std::string>{}) << "nothing changed, nothing sent";

        VertexStreamData mapped1, mapped2;
        ASSERT_TRUE(vbo.MapVertexStream(mapped1, 1));
        ASSERT_TRUE(vbo.MapVertexStream(mapped2, 2));
        float moved[4] = {9, 8, 7, 6};
        std::memcpy(mapped2.buffer, moved, sizeof(moved));
        vbo.UnmapVertexStream(2);
        EXPECT_TRUE(vbo.IsMappedVertexStream(1));
        EXPECT_FALSE(vbo.IsMappedVertexStream(2));
        ASSERT_TRUE(probe.Sync());
        EXPECT_EQ(probe.Names(), (std::vector<std::string>{"IsValidState", "VBO::MapVertexStream",
                                                            "VBO::UnmapVertexStream"}));
        int stride;
        const float* uvs = reinterpret_cast<const float*>(DeviceBuffer(vbo).GetChannelData(kShaderChannelTexCoord0, stride));
        EXPECT_EQ(std::vector<float>(uvs, uvs + 4), std::vector<float>(moved, moved + 4));
    }
    ASSERT_TRUE(probe.Sync());
    EXPECT_EQ(probe.Calls().Count("DeleteVBO"), 1);
}

// A stream the worker cannot map: the bytes are read and dropped, with a message; on a
// device in an invalid state they are dropped quietly. Either way the stream stays in step.
TEST(ThreadedVBO, BytesForAStreamTheWorkerCannotMapAreSkipped)
{
    LogRecorder log;
    ClientOnProbe probe(true);
    ThreeStreams streams;
    ThreadedVBO vbo(probe.client);
    vbo.SetVertexStreamMode(0, kStreamModeWritePersist);
    vbo.UpdateVertexData(streams.data);
    ASSERT_TRUE(probe.Sync());
    DeviceBuffer(vbo).SetVertexStreamMode(0, kStreamModeNoAccess);
    VertexStreamData mapped;
    for (bool valid : {true, false})
    {
        probe.device->SetValidState(valid);
        ASSERT_TRUE(vbo.MapVertexStream(mapped, 0));
        vbo.UnmapVertexStream(0);
        W::SetViewport(probe.Ring(), valid ? 1 : 2, 0, 0, 0);
        ASSERT_TRUE(probe.Sync());
        EXPECT_EQ(probe.Calls().Calls("SetViewport").back().Int(0), valid ? 1 : 2);
    }
    probe.device->SetValidState(true);
    EXPECT_EQ(log.CountContaining("Failed to map vertex stream!"), 1) << log.Texts();
}

// Without a worker thread the buffer calls the device buffer it made directly.
TEST(ThreadedVBO, ADirectClientsBufferCallsTheDeviceBuffer)
{
    GfxDeviceClient client(false, 0);
    ProbeDevice* device = new ProbeDevice();
    client.GetWorker()->Start(device, false);
    ThreeStreams streams;
    {
        ThreadedVBO vbo(client);
        ASSERT_NE(vbo.GetCell()->Get(), nullptr);
        vbo.UpdateVertexData(streams.data);
        vbo.SetIndicesDynamic(true);
        EXPECT_EQ(device->GetCalls().NamesExcept({"GiveUpThreadOwnership"}),
                  (std::vector<std::string>{"CreateVBO", "VBO::UpdateVertexData", "VBO::SetIndicesDynamic"}));
        vbo.MarkBuffersLost();
        EXPECT_FALSE(vbo.IsVertexBufferLost()) << "the device buffer answers";
    }
    EXPECT_EQ(device->GetCalls().Back().Name(), std::string("DeleteVBO"));
}

// A buffer made or deleted while a display list is recorded happens once: the recording
// cannot be repeated.
TEST(ThreadedVBO, MakingABufferInARecordingMakesItUnrepeatable)
{
    ClientOnProbe probe(false);
    GfxDeviceClient& client = probe.client;
    client.SetCurrentStream(GfxDeviceClient::kRecordingStream);
    ThreadedVBO* vbo = new ThreadedVBO(client);
    EXPECT_TRUE(client.GetStream(GfxDeviceClient::kRecordingStream).notReplayable);
    client.GetStream(GfxDeviceClient::kRecordingStream).ResetRecording();
    client.SetCurrentStream(GfxDeviceClient::kRingStream);
    // Never made: deleting it frees the cell on the worker all the same.
    delete vbo;
    probe.Ring().WriteSubmitData();
    probe.Execute(1);
    EXPECT_EQ(probe.Calls().Count("DeleteVBO"), 0);
}

TEST(ThreadedVBO, IndicesWithoutDataAreSentAsNone)
{
    ClientOnProbe probe(true);
    ThreadedVBO vbo(probe.client);
    IndexBufferData none;
    none.count = 30;
    vbo.UpdateIndexData(none);
    W::SetViewport(probe.Ring(), 5, 0, 0, 0);
    ASSERT_TRUE(probe.Sync());
    ASSERT_EQ(probe.Calls().Count("VBO::UpdateIndexData"), 1);
    EXPECT_EQ(probe.Calls().Calls("VBO::UpdateIndexData")[0].Int(1), 0);
    EXPECT_EQ(probe.Calls().Calls("SetViewport")[0].Int(0), 5) << "the stream is still in step";
}

// A chunk released without vertices, or without indices when it was taken with some, is
// not sent, and the next draw draws nothing.
TEST(ThreadedDynamicVBO, OnlyChunksWithSomethingToDrawAreSentAndDrawn)
{
    struct Release
    {
        uint32_t vertices;
        uint32_t indices;
        bool withIndices;
        bool sent;
    };
    LogRecorder log;
    ClientOnProbe probe(true);
    ThreadedDynamicVBO chunks(probe.client);
    VertexChannelMap channels;
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    for (Release release : {Release{0, 3, true, false}, Release{4, 0, true, false}, Release{4, 0, false, true},
                            Release{4, 6, true, true}, Release{5, 6, true, false}, Release{4, 7, true, false}})
    {
        SCOPED_TRACE(testing::Message() << release.vertices << " vertices, " << release.indices << " indices");
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(probe.Sync());
        probe.Calls().Clear();
        ASSERT_TRUE(chunks.GetChunk(mask, 4, 6, 0, &vertices, release.withIndices ? &indices : nullptr));
        EXPECT_EQ(indices != nullptr, release.withIndices);
        std::memset(vertices, 0x5a, 4 * 16);
        chunks.ReleaseChunk(release.vertices, release.indices);
        chunks.DrawChunk(channels);
        ASSERT_TRUE(probe.Sync());
        EXPECT_EQ(chunks.IsChunkValid(), release.sent);
        EXPECT_EQ(probe.Calls().Count("DynamicVBO::ReleaseChunk"), release.sent ? 1 : 0);
        EXPECT_EQ(probe.Calls().Count("DynamicVBO::DrawChunk"), release.sent ? 1 : 0);
        if (release.sent)
        {
            GfxCall sent = probe.Calls().Calls("DynamicVBO::ReleaseChunk")[0];
            EXPECT_EQ(sent.ByteCount(2), 4u * 16u) << "vertices of 12 and 4 bytes";
            EXPECT_EQ(sent.Bytes(2)[17], 0x5a);
        }
    }
    EXPECT_EQ(log.CountContaining("ReleaseChunk of"), 2) << "more than was lent: " << log.Texts();
}
