// The device's statistics: the screen estimate, the accounting rules, and saving and
// restoring the frame's numbers around extra rendering.

#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"

TEST(GfxDeviceStats, TheScreenEstimateKeepsByteSizesThatAreNotGiven)
{
    // The estimate is width x height x (front + samples x (back + depth)) bytes, and a size given
    // as -1 keeps its former value.
    GfxDeviceStats stats;
    EXPECT_EQ(stats.GetScreenBytes(), 49152) << "64 x 64 x (4 + 1 x (4 + 4))";
    // A sample count of 0 is counted as one: 100 x 50 x (4 + 1 x 8) = 60000.
    stats.SetScreenParams(100, 50, -1, -1, -1, 0);
    EXPECT_EQ(stats.GetScreenBytes(), 60000);
    stats.SetScreenParams(100, 50, 4, 4, 4, 4);
    EXPECT_EQ(stats.GetScreenBytes(), 100 * 50 * 36);
    EXPECT_EQ(stats.GetAntiAliasingSamples(), 4);
    stats.SetScreenParams(10, 10, 2, -1, 0, -1);
    EXPECT_EQ(stats.GetScreenBytes(), 10 * 10 * (4 + 4 * (2 + 0))) << "the samples stay 4, front bytes 4";
    // 2^28 pixels x (4 + 8 x 8) bytes is about 18 billion, far beyond a 32-bit integer.
    stats.SetScreenParams(16384, 16384, 4, 4, 4, 8);
    EXPECT_EQ(stats.GetScreenBytes(), INT32_MAX) << "an estimate past 2^31 saturates";
}

TEST(GfxDeviceStats, DrawsBatchesAndUploadsCountByTheirRules)
{
    struct Case
    {
        int indices;
        GfxPrimitiveType topology;
        int primitives;
    } cases[] = {
        {12, kPrimitiveTriangles, 4}, {12, kPrimitiveTriangleStrip, 10}, {12, kPrimitiveQuads, 6},
        {12, kPrimitiveLines, 6},     {12, kPrimitiveLineStrip, 11},     {12, kPrimitivePoints, 12},
    };
    // With 12 indices a triangle strip gives 12 - 2 = 10 and a line strip 12 - 1 = 11, while 3
    // quads count as two triangles each.
    for (const Case& c : cases)
        EXPECT_EQ(GetPrimitiveCount(c.indices, c.topology), c.primitives) << "topology " << c.topology;

    RecordingGfxDevice device;
    device.AddBatchingStats(30, 40, 5);
    // This is a reference to the live counters, so the checks below see later draws and the reset
    // without fetching it again.
    const GfxFrameCounters& counters = device.GetFrameStats().GetCounters();
    EXPECT_EQ(counters.batches, 1);
    EXPECT_EQ(counters.batchedDrawCalls, 5);
    EXPECT_EQ(counters.batchedTriangles, 30);
    EXPECT_EQ(counters.batchedVertices, 40);

    VBO* vbo = device.CreateVBO();
    // 8 indices make 2 quads, hence 4 triangles; the 30 batched triangles are counted apart from
    // these.
    vbo->DrawVBO(VertexChannelMap(), 0, 8, kPrimitiveQuads, 0, 8);
    EXPECT_EQ(counters.drawCalls, 1);
    EXPECT_EQ(counters.triangles, 4);
    EXPECT_EQ(counters.primitives, 4);
    EXPECT_EQ(counters.vertices, 8);
    uint16_t indices[3] = {0, 1, 2};
    // Three 16-bit indices are 6 bytes.
    vbo->UpdateIndexData({indices, 3, 0});
    EXPECT_EQ(counters.indexBufferUploads, 1);
    EXPECT_EQ(counters.indexUploadBytes, 6);
    device.DeleteVBO(vbo);

    device.ResetFrameStats();
    EXPECT_EQ(counters.drawCalls, 0);
    EXPECT_EQ(counters.batches, 0);
    EXPECT_EQ(counters.indexUploadBytes, 0);
}

TEST(GfxDeviceStats, RestoreBringsBackExactlyWhatSaveKept)
{
    RecordingGfxDevice device;
    VBO* vbo = device.CreateVBO();
    vbo->DrawVBO(VertexChannelMap(), 0, 6, kPrimitiveTriangles, 0, 4);
    device.AddBatchingStats(2, 4, 1);
    // Gives the frame a measured time before saving, so times are covered as well as counts.
    device.BeginFrameStats();
    device.EndFrameStats();
    device.SaveStats();
    // A separate copy, since the device's own numbers move on with the draws below.
    GfxDeviceStats kept;
    kept.CopyCountersFrom(device.GetFrameStats());

    for (int i = 0; i < 5; ++i)
        vbo->DrawVBO(VertexChannelMap(), 0, 3, kPrimitiveTriangles, 0, 3);
    device.AddBatchingStats(1, 3, 2);
    // Changes a field that draws and batches do not touch here, so a restore of only the draw
    // counts would fail.
    device.GetFrameStats().GetCounters().clearTime += 99;
    device.BeginFrameStats();
    device.EndFrameStats();
    // 1 draw before the save and 5 after it; this proves that there is something to restore.
    ASSERT_EQ(device.GetFrameStats().GetCounters().drawCalls, 6);

    device.RestoreStats();
    const GfxDeviceStats& restored = device.GetFrameStats();
    EXPECT_TRUE(restored.GetCounters() == kept.GetCounters());
    EXPECT_EQ(restored.GetFrameCPUTime(), kept.GetFrameCPUTime());
    EXPECT_EQ(restored.GetClientCPUTime(), kept.GetClientCPUTime());
    EXPECT_EQ(restored.GetCounters().drawCalls, 1);
    device.DeleteVBO(vbo);
}

TEST(GfxDeviceStats, FrameTimingRunsBetweenBeginAndEnd)
{
    GfxDeviceStats stats;
    stats.BeginFrame();
    EXPECT_TRUE(stats.IsTiming());
    double start = stats.GetFrameStart();
    // Spins on the clock until 2 ms have passed since the frame's own start, which gives the
    // measured time a known lower bound.
    while (GetTimeSinceStartup() - start < 0.002)
    {
    }
    stats.EndFrame();
    EXPECT_FALSE(stats.IsTiming());
    EXPECT_GE(stats.GetFrameCPUTime(), 0.002f);
    float first = stats.GetFrameCPUTime();
    stats.BeginFrame();
    stats.EndFrame();
    EXPECT_GE(stats.GetFrameCPUTime(), first) << "frame times add up";
}
