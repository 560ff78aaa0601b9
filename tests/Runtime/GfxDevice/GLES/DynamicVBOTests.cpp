// The OpenGL ES devices' dynamic vertex buffers on the recorder: the room a chunk takes (1 KB
// steps on OpenGL ES 2, 64 bytes on OpenGL ES 3), client memory against GL buffers, the
// rings of GL buffers and their choice, the draws of each chunk type with their primitive
// counts, and the limits of what a chunk holds.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES20/DynamicVBOGLES20.h"
#include "Runtime/GfxDevice/GLES20/VBOGLES20.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/DynamicVBOGLES30.h"
#include "tests/Runtime/GfxDevice/GLES/GLSLTestSupport.h"

namespace dynamic_v_b_o
{
namespace
{
using Calls = std::vector<std::string>;

// Channel masks are one bit per channel. Positions take 12 bytes a vertex, a colour adds 4 (16)
// and a texture coordinate adds 8 (20); the byte counts expected below follow from these strides.
const uint32_t kPositions = 1u << kShaderChannelVertex;
const uint32_t kPositionsAndColors = kPositions | (1u << kShaderChannelColor);
const uint32_t kPositionsAndUV = kPositions | (1u << kShaderChannelTexCoord0);

// Binds the position alone. Chunks filled with colours or texture coordinates are drawn with it
// too, since these tests look at the draw calls and not at the pixels.
VertexChannelMap PositionOnly()
{
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    return channels;
}

// Each test makes its device first, may change gGraphicsCaps next, and asks for the dynamic buffer
// last. Expectations are then read from the recorder's call text and from the device's frame
// counters.
class DynamicVBOTest : public GlslRecorderTest
{
protected:
    GfxDeviceGLES& MakeGLES20() { return Make(kGfxRendererOpenGLES20, GLESProfile::GLES20()); }
    GfxDeviceGLES& MakeGLES30() { return Make(kGfxRendererOpenGLES30, GLESProfile::GLES30()); }
    // The OpenGL ES 2 device with its chunks in rings of GL buffers.
    DynamicGLES2VBO& RingsGLES20(bool singleBuffer = false)
    {
        GfxDeviceGLES& device = MakeGLES20();
        // The flags go between making the device and the first GetDynamicVBO call: the dynamic
        // buffer picks client memory or rings when it is made, so a later change would leave it
        // without rings.
        gGraphicsCaps.dynamicGeometryInClientMemory = false;
        gGraphicsCaps.customIndicesInClientMemory = false;
        gGraphicsCaps.dynamicVBOSingleBuffer = singleBuffer;
        // The cast is unchecked and holds because the device just made is the OpenGL ES 2 one.
        return static_cast<DynamicGLES2VBO&>(device.GetDynamicVBO());
    }

    // A chunk of that many vertices (and indices 0, 1, 2, ...) written and released.
    static bool Fill(DynamicVBO& dynamic, uint32_t mask, uint32_t vertices, uint32_t indices, uint32_t mode)
    {
        // Returns false as soon as the chunk is refused, with nothing written and no release owed.
        // Otherwise the counts asked for are also the counts released, so the chunk is left closed
        // and ready for DrawChunk.
        void* vertexMemory = nullptr;
        void* indexMemory = nullptr;
        if (!dynamic.GetChunk(mask, vertices, indices, mode, &vertexMemory, &indexMemory))
            return false;
        std::memset(vertexMemory, 0, (size_t)vertices * VertexChannelsDefaultStride(mask));
        // Indices wrap at the vertex count so that they stay inside the chunk: 30 indices over 20
        // vertices run 0 to 19 and then 0 to 9. The maximum with 1 avoids a division by zero for a
        // chunk with indices but no vertices.
        for (uint32_t i = 0; i < indices; ++i)
            static_cast<uint16_t*>(indexMemory)[i] = (uint16_t)(i % std::max(vertices, 1u));
        dynamic.ReleaseChunk(vertices, indices);
        return true;
    }

    // Reads from m_Device, so after a test makes a second device the counts are those of the new
    // one.
    const GfxFrameCounters& Counters() { return m_Device->GetFrameStats().GetCounters(); }
};
} // namespace

TEST_F(DynamicVBOTest, GLES20ChunksInClientMemoryTakeRoomIn1KBSteps)
{
    GfxDeviceGLES& device = MakeGLES20();
    auto& dynamic = static_cast<DynamicGLES2VBO&>(device.GetDynamicVBO());
    // The capacities before the first chunk. They are a starting size and not a limit, as the
    // larger chunk below shows.
    EXPECT_EQ(dynamic.GetClientVertexCapacity(), 8096u);
    EXPECT_EQ(dynamic.GetClientIndexCapacity(), 4096u);
    // Custom indices stay in client memory too: no ring is made.
    EXPECT_EQ(dynamic.GetVertexRing(false), nullptr);
    EXPECT_EQ(m_Recorder.Count("glGenBuffers"), 0);

    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(kPositionsAndColors, 100, 30, 0, &vertices, &indices));
    // 100 vertices of 16 bytes are 1,600 bytes, rounded up to 2,048; 30 indices of 2 bytes are 60,
    // rounded up to 1,024.
    EXPECT_EQ(dynamic.GetChunkVertexBytes(), 2048u);
    EXPECT_EQ(dynamic.GetChunkIndexBytes(), 1024u);
    // The lent pointers are the client arrays themselves, so what is written there needs no copy
    // at the release.
    EXPECT_EQ(vertices, dynamic.GetClientVertices());
    EXPECT_EQ(indices, dynamic.GetClientIndices());
    dynamic.ReleaseChunk(100, 30);

    // A larger chunk grows the client memory; its contents are not kept.
    ASSERT_TRUE(dynamic.GetChunk(kPositionsAndColors, 600, 0, 1, &vertices, &indices));
    // 600 vertices of 16 bytes are 9,600 bytes, which round up to 10,240. That is above the 8,096
    // held so far, so the capacity becomes the rounded size.
    EXPECT_EQ(dynamic.GetChunkVertexBytes(), 10240u);
    EXPECT_EQ(dynamic.GetClientVertexCapacity(), 10240u);
    EXPECT_EQ(indices, nullptr) << "a strip takes no index memory";
    dynamic.ReleaseChunk(600, 0);

    // A maximum of 0 lends room for 8 vertices: a strip of 8 draws 8, of more is cut to 8.
    for (uint32_t released : {8u, 9u})
    {
        ASSERT_TRUE(dynamic.GetChunk(kPositions, 0, 0, 1, &vertices, &indices));
        // 8 vertices of 12 bytes are 96 bytes, rounded up to 1,024. That room would hold 85
        // positions, yet a release of 9 is cut to 8: the limit is the count lent, not the bytes
        // behind it.
        EXPECT_EQ(dynamic.GetChunkVertexBytes(), 1024u);
        dynamic.ReleaseChunk(released, 0);
        m_Recorder.Clear();
        dynamic.DrawChunk(PositionOnly());
        EXPECT_EQ(m_Recorder.CallsTo("glDrawArrays"), (Calls{"glDrawArrays(GL_TRIANGLE_STRIP, 0, 8)"})) << released;
    }
    EXPECT_EQ(m_Recorder.Count("glBufferData"), 0) << m_Recorder.Text();
}

TEST_F(DynamicVBOTest, QuadChunksOfEightVerticesDrawTwelveIndicesAsFourPrimitivesOnBothDevices)
{
    for (bool gles30 : {false, true})
    {
        // A new device in each pass starts its counters at zero, which is why the totals below are
        // the same for both.
        GfxDeviceGLES& device = gles30 ? MakeGLES30() : MakeGLES20();
        DynamicVBO& dynamic = device.GetDynamicVBO();
        ASSERT_TRUE(Fill(dynamic, kPositionsAndUV, 8, 0, 2));
        m_Recorder.Clear();
        dynamic.DrawChunk(PositionOnly());
        const Calls draws = m_Recorder.CallsTo("glDrawElements");
        ASSERT_EQ(draws.size(), 1u) << m_Recorder.Text();
        // Searching backwards from position 0 makes this a test of the beginning alone. The end of
        // the text names where the indices come from, and that differs between the devices.
        EXPECT_EQ(draws[0].rfind("glDrawElements(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, ", 0), 0u) << draws[0];
        // 8 vertices are 2 quads, each drawn as 2 triangles of 3 indices: 12 indices and 4
        // primitives. The counter counts triangles, not quads.
        EXPECT_EQ(Counters().primitives, 4) << gles30;
        EXPECT_EQ(Counters().vertices, 8) << gles30;
        EXPECT_EQ(Counters().drawCalls, 1) << gles30;
    }
}

TEST_F(DynamicVBOTest, GLES20QuadIndicesComeFromTheSharedBufferAndCoverAtMost65520Vertices)
{
    DynamicGLES2VBO& dynamic = RingsGLES20();
    ASSERT_TRUE(Fill(dynamic, kPositions, 8, 0, 2));
    // Cleared after the chunk is filled, so the allocation found below is the work of the draw:
    // the shared quad buffer is made when a quad chunk is first drawn.
    m_Recorder.Clear();
    dynamic.DrawChunk(PositionOnly());
    // Made once, 16,380 quads (196,560 bytes) of the pattern (4q+1, 4q+2, 4q, 4q+2, 4q+3, 4q).
    const GLuint quads = dynamic.GetQuadIndexBuffer();
    ASSERT_NE(quads, 0u);
    // 65,520 vertices are 16,380 quads; at 6 indices of 2 bytes each that makes 196,560 bytes.
    EXPECT_EQ(m_Recorder.CallsTo("glBufferData"),
              (Calls{"glBufferData(GL_ELEMENT_ARRAY_BUFFER, 196560, data, GL_STATIC_DRAW)"}));
    EXPECT_EQ(m_Recorder.CallsTo("glDrawElements"),
              (Calls{"glDrawElements(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, buffer " + std::to_string(quads) +
                     " offset 0)"}));
    // A released chunk can be drawn again without being refilled, and the second draw finds the
    // quad buffer already there, so the count of allocations stays at 1.
    dynamic.DrawChunk(PositionOnly());
    EXPECT_EQ(m_Recorder.Count("glBufferData"), 1);
    // Two quads show both the pattern and its step: the second six values are the first six plus
    // 4.
    std::vector<uint16_t> pattern(12);
    FillQuadIndexPattern(pattern.data(), 2);
    EXPECT_EQ(pattern, (std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4}));

    // Past the buffer's quads a draw would read beyond its end: refused, nothing lent.
    void* vertices = &dynamic;
    void* indices = &dynamic;
    // The limit itself is accepted: 65,520 vertices end at index 65,519, which still fits a 16-bit
    // index. One vertex more is refused.
    EXPECT_TRUE(dynamic.GetChunk(kPositions, DynamicGLES2VBO::kMaxQuadVertices, 0, 2, &vertices, &indices));
    dynamic.ReleaseChunk(0, 0);
    EXPECT_FALSE(dynamic.GetChunk(kPositions, DynamicGLES2VBO::kMaxQuadVertices + 1, 0, 2, &vertices, &indices));
    EXPECT_EQ(vertices, nullptr);
    EXPECT_EQ(indices, nullptr);
    // A refused chunk leaves nothing open, so the caller must not release it and may ask for
    // another at once.
    EXPECT_FALSE(dynamic.IsChunkLent());
}

TEST_F(DynamicVBOTest, GLES20ChunksReleasedWithoutWhatTheirTypeNeedsDrawNothing)
{
    DynamicVBO& dynamic = MakeGLES20().GetDynamicVBO();
    struct Case
    {
        uint32_t vertices, indices, mode;
    };
    // In order: a strip and a quad chunk without vertices, indices without vertices, and a
    // triangle and a line chunk with vertices but no indices. GetChunk and ReleaseChunk accept
    // them all; it is DrawChunk that must return before any GL draw.
    for (const Case& c : {Case{0, 0, 1}, Case{0, 0, 2}, Case{0, 6, 0}, Case{4, 0, 0}, Case{4, 0, 4}})
    {
        ASSERT_TRUE(Fill(dynamic, kPositions, c.vertices, c.indices, c.mode));
        m_Recorder.Clear();
        dynamic.DrawChunk(PositionOnly());
        EXPECT_EQ(m_Recorder.Count("glDrawArrays") + m_Recorder.Count("glDrawElements"), 0)
            << c.vertices << " " << c.indices << " " << c.mode;
    }
    // The counters must not move either, or the frame statistics would report draws that GL never
    // received.
    EXPECT_EQ(Counters().drawCalls, 0);
}

TEST_F(DynamicVBOTest, GLES20RingsAdvanceABufferPerChunkAndGrowABufferForALargerChunk)
{
    DynamicGLES2VBO& dynamic = RingsGLES20();
    StreamBufferRingGLES20* small = dynamic.GetVertexRing(false);
    StreamBufferRingGLES20* large = dynamic.GetVertexRing(true);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    // The sizes before any growth. Both vertex rings have 32 buffers, while the small index ring
    // has 16.
    EXPECT_EQ(small->GetBufferCount(), 32);
    EXPECT_EQ(small->GetBufferSize(0), 8096u);
    EXPECT_EQ(large->GetBufferSize(31), 32768u);
    EXPECT_EQ(dynamic.GetIndexRing(false)->GetBufferCount(), 16);
    EXPECT_EQ(dynamic.GetIndexRing(false)->GetBufferSize(0), 4096u);
    EXPECT_EQ(dynamic.GetIndexRing(true)->GetBufferSize(0), 16384u);
    // One allocation per buffer, made together with the dynamic buffer: small vertex and index
    // rings (32 + 16), then the large ones (32 + 32), 112 in all.
    EXPECT_EQ(m_Recorder.Count("glBufferData"), 32 + 16 + 32 + 32);

    // Each closed chunk goes into the next buffer of its ring; the chunk's bytes only.
    for (int chunk = 0; chunk < 3; ++chunk)
    {
        m_Recorder.Clear();
        // 20 positions of 12 bytes are 240 bytes and 30 indices are 60. Both fit the buffers as
        // allocated, so the data goes in by glBufferSubData and no storage is specified again.
        ASSERT_TRUE(Fill(dynamic, kPositions, 20, 30, 0));
        // After the release the current buffer is still the one the chunk went into; the ring
        // moves on when the next chunk comes.
        EXPECT_EQ(small->GetCurrentBuffer(), small->GetBuffer(chunk));
        EXPECT_EQ(m_Recorder.CallsTo("glBufferSubData"),
                  (Calls{"glBufferSubData(GL_ARRAY_BUFFER, 0, 240, data)",
                         "glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, 60, data)"}));
    }
    m_Recorder.Clear();
    dynamic.DrawChunk(PositionOnly());
    // The third chunk lies in buffer 2 of the index ring, and its 30 indices make 10 triangles.
    EXPECT_EQ(m_Recorder.CallsTo("glDrawElements"),
              (Calls{"glDrawElements(GL_TRIANGLES, 30, GL_UNSIGNED_SHORT, buffer " +
                     std::to_string(dynamic.GetIndexRing(false)->GetBuffer(2)) + " offset 0)"}));
    EXPECT_EQ(Counters().primitives, 10);

    // A chunk larger than its buffer re-specifies that buffer at the chunk's size.
    m_Recorder.Clear();
    // The fourth chunk lands in buffer 3. Its 12,000 bytes exceed the 8,096 allocated but stay
    // below the 16,192 at which the large ring takes over, so the small ring's buffer grows
    // instead.
    ASSERT_TRUE(Fill(dynamic, kPositions, 1000, 0, 1));
    EXPECT_EQ(small->GetBufferSize(3), 12000u);
    EXPECT_EQ(m_Recorder.CallsTo("glBufferData"), (Calls{"glBufferData(GL_ARRAY_BUFFER, 12000, data, GL_STREAM_DRAW)"}));

    // After a lost context every ring has new names, allocated again; the quad buffer is
    // forgotten without a GL call.
    const GLuint before = small->GetBuffer(0);
    m_Recorder.Clear();
    dynamic.Recreate();
    EXPECT_NE(small->GetBuffer(0), before);
    // The grown size survives the rebuild, so buffer 3 is allocated at 12,000 bytes again and not
    // at its first size.
    EXPECT_EQ(small->GetBufferSize(3), 12000u);
    // The old names went with the lost context. Deleting them now could hit buffers of the new
    // context that were given the same numbers.
    EXPECT_EQ(m_Recorder.Count("glDeleteBuffers"), 0);
    EXPECT_EQ(m_Recorder.Count("glBufferData"), 32 + 16 + 32 + 32);
}

TEST_F(DynamicVBOTest, GLES20ChoosesTheLargeRingForRequestsTheSmallOneCannotServe)
{
    // Rings of two buffers, made without a device's dynamic buffer, so that a few chunks are
    // enough to go all the way round.
    StreamBufferRingGLES20 small(GL_ARRAY_BUFFER, 8096, 2, false);
    StreamBufferRingGLES20 large(GL_ARRAY_BUFFER, 32768, 2, false);
    struct Case
    {
        uint32_t bytes;
        bool large;
    };
    // Above twice the small buffer (16,192), or at least half the large one (16,384).
    for (const Case& c : {Case{1024, false}, Case{16192, false}, Case{16193, true}, Case{40000, true}})
        EXPECT_EQ(DynamicGLES2VBO::ChooseRing(&small, &large, c.bytes) == &large, c.large) << c.bytes;
    // Without a large ring the small one serves a request of whatever size.
    EXPECT_EQ(DynamicGLES2VBO::ChooseRing(&small, nullptr, 40000), &small);

    // Once the small ring's next buffer grew, only the second rule takes the large ring.
    small.OpenChunk(20000);
    small.CloseChunk(0);
    small.OpenChunk(20000);
    small.CloseChunk(0);
    ASSERT_EQ(small.GetNextBufferSize(), 20000u);
    EXPECT_EQ(DynamicGLES2VBO::ChooseRing(&small, &large, 16383), &small);
    EXPECT_EQ(DynamicGLES2VBO::ChooseRing(&small, &large, 16384), &large);
}

TEST_F(DynamicVBOTest, GLES20OrphaningRingsMapTheirBufferAndAFailedMapLendsNothing)
{
    // The extension and its two functions must be in the profile before the device is made,
    // because that is when hasMapBuffer is set. MakeGLES20 would use the plain profile, so the
    // device is made and set by hand here.
    m_Recorder.SetProfile(With(GLESProfile::GLES20(), "GL_OES_mapbuffer", {"glMapBufferOES", "glUnmapBufferOES"}));
    GfxDeviceGLES& device = MakeDevice(kGfxRendererOpenGLES20);
    SetGfxDevice(&device);
    ASSERT_TRUE(gGraphicsCaps.hasMapBuffer);
    gGraphicsCaps.dynamicGeometryInClientMemory = false;
    gGraphicsCaps.customIndicesInClientMemory = false;
    gGraphicsCaps.dynamicVBOSingleBuffer = true;
    auto& dynamic = static_cast<DynamicGLES2VBO&>(device.GetDynamicVBO());
    // In single buffer mode the vertex ring orphans its buffer for each chunk, and there is no
    // large ring to choose.
    ASSERT_TRUE(dynamic.GetVertexRing(false)->IsOrphaning());
    EXPECT_EQ(dynamic.GetVertexRing(true), nullptr);
    EXPECT_EQ(dynamic.GetVertexRing(false)->GetStagingCapacity(), 0u) << "a mapped buffer needs no staging";

    m_Recorder.Clear();
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(kPositions, 10, 0, 1, &vertices, &indices));
    EXPECT_EQ(vertices, m_Recorder.LastMapping());
    dynamic.ReleaseChunk(10, 0);
    const GLuint buffer = dynamic.GetVertexRing(false)->GetBuffer(0);
    // 10 positions are 120 bytes, rounded up to 1,024. Specifying the storage with null first
    // gives the buffer fresh memory, so a draw still reading the old contents is not disturbed.
    // The binding is dropped while the chunk is being written and taken again for the unmap.
    EXPECT_EQ(m_Recorder.StateCalls(),
              (Calls{"glBindBuffer(GL_ARRAY_BUFFER, " + std::to_string(buffer) + ")",
                     "glBufferData(GL_ARRAY_BUFFER, 1024, null, GL_STREAM_DRAW)",
                     "glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES)", "glBindBuffer(GL_ARRAY_BUFFER, 0)",
                     "glBindBuffer(GL_ARRAY_BUFFER, " + std::to_string(buffer) + ")",
                     "glUnmapBuffer(GL_ARRAY_BUFFER)", "glBindBuffer(GL_ARRAY_BUFFER, 0)"}));

    m_Recorder.Profile().failMaps = true;
    EXPECT_FALSE(dynamic.GetChunk(kPositions, 10, 0, 1, &vertices, &indices));
    // The pointer still held the mapping of the chunk before, so null here shows that it was reset
    // and that a caller cannot write through the old address.
    EXPECT_EQ(vertices, nullptr);
}

TEST_F(DynamicVBOTest, GLES20VertexBuffersSendConvertedQuadsAndCustomIndicesThroughTheIndexRing)
{
    // Asking for the dynamic buffer here also makes its rings, whose index ring the vertex
    // buffer's draws go through below.
    DynamicGLES2VBO& dynamic = RingsGLES20();
    std::vector<float> positions(8 * 3, 0.0f);
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.streams[0].channelMask = kPositions;
    data.streams[0].stride = 12;
    data.buffer = reinterpret_cast<const uint8_t*>(positions.data());
    data.bufferSize = (uint32_t)(positions.size() * sizeof(float));
    data.vertexCount = 8;
    VBO* vbo = m_Device->CreateVBO();
    vbo->UpdateVertexData(data);
    // The index data holds quads, which OpenGL ES cannot draw directly; the draw has to turn these
    // 8 indices into 12 for triangles.
    const std::vector<uint16_t> quads = {0, 1, 2, 3, 4, 5, 6, 7};
    IndexBufferData indices;
    indices.indices = quads.data();
    indices.count = 8;
    vbo->UpdateIndexData(indices);

    m_Recorder.Clear();
    vbo->DrawVBO(PositionOnly(), 0, 8, kPrimitiveQuads, 0, 8);
    StreamBufferRingGLES20* ring = dynamic.GetIndexRing(false);
    // The 12 converted indices take 24 bytes and are sent at the draw, since the recorder was
    // cleared after the updates.
    EXPECT_EQ(m_Recorder.CallsTo("glBufferSubData"), (Calls{"glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, 24, data)"}));
    EXPECT_EQ(m_Recorder.CallsTo("glDrawElements"),
              (Calls{"glDrawElements(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, buffer " +
                     std::to_string(ring->GetCurrentBuffer()) + " offset 0)"}));

    m_Recorder.Clear();
    // Three indices of 2 bytes are the 6 bytes expected below. They name vertices 5 to 7, the
    // range passed with the draw.
    const uint16_t custom[3] = {7, 6, 5};
    vbo->DrawCustomIndexed(PositionOnly(), custom, 3, kPrimitiveTriangles, 5, 8, 3);
    EXPECT_EQ(m_Recorder.CallsTo("glBufferSubData"), (Calls{"glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, 6, data)"}));
    EXPECT_EQ(m_Recorder.CallsTo("glDrawElements"),
              (Calls{"glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, buffer " +
                     std::to_string(ring->GetCurrentBuffer()) + " offset 0)"}));
    // The buffer came from the device's CreateVBO and goes back to the same device.
    m_Device->DeleteVBO(vbo);
}

TEST_F(DynamicVBOTest, GLES30ChunksOf1KBOrMoreAfterRoundingGoIntoMappedPooledBuffers)
{
    GfxDeviceGLES& device = MakeGLES30();
    ASSERT_TRUE(gGraphicsCaps.useBufferMapping);
    auto& dynamic = static_cast<DynamicGLES3VBO&>(device.GetDynamicVBO());
    struct Case
    {
        uint32_t mask, vertices;
        bool pooled;
    };
    // 960 bytes stay in client memory; 1,000 round up to 1,024 and, as 1,024 do, go to a
    // mapped buffer of the pool.
    for (const Case& c : {Case{kPositionsAndColors, 60, false}, Case{kPositionsAndUV, 50, true},
                          Case{kPositionsAndColors, 64, true}})
    {
        m_Recorder.Clear();
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(dynamic.GetChunk(c.mask, c.vertices, 0, 0, &vertices, &indices));
        EXPECT_EQ(dynamic.GetVertexBuffer() != nullptr, c.pooled) << c.vertices;
        if (c.pooled)
        {
            EXPECT_EQ(vertices, m_Recorder.LastMapping());
            // An unsynchronized mapping does not wait for the GPU, so it relies on the pool not
            // lending a buffer that a recent draw may still read. With explicit flushing, written
            // bytes count only once they are flushed, which the release does.
            EXPECT_EQ(m_Recorder.CallsTo("glMapBufferRange"),
                      (Calls{"glMapBufferRange(GL_ARRAY_BUFFER, 0, 1024, " +
                             std::to_string(GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT |
                                            GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_UNSYNCHRONIZED_BIT) +
                             ")"}));
        }
        std::memset(vertices, 0, (size_t)c.vertices * VertexChannelsDefaultStride(c.mask));
        dynamic.ReleaseChunk(c.vertices, 0);
        // Only the bytes used, rounded to 64, are flushed.
        EXPECT_EQ(m_Recorder.CallsTo("glFlushMappedBufferRange"),
                  c.pooled ? Calls{"glFlushMappedBufferRange(GL_ARRAY_BUFFER, 0, 1024)"} : Calls{});
    }
    // Indices of 1,024 bytes go to a pooled buffer of their own.
    void* vertices = nullptr;
    void* indices = nullptr;
    // The 10 positions take 120 bytes, rounded to 128, and stay in client memory, while the 512
    // indices reach 1,024 bytes and are mapped. The two halves of a chunk are placed
    // independently, so the last mapping is the indices'.
    ASSERT_TRUE(dynamic.GetChunk(kPositions, 10, 512, 0, &vertices, &indices));
    EXPECT_NE(dynamic.GetIndexBuffer(), nullptr);
    EXPECT_EQ(dynamic.GetIndexBuffer()->GetUsage(), kDataBufferDynamicIndices);
    EXPECT_EQ(indices, m_Recorder.LastMapping());
    dynamic.ReleaseChunk(10, 3);
}

// A chunk's buffer is of the next power of two, mapped for the chunk's bytes: chunks of
// 1,344 and 1,920 bytes take 2 KiB buffers, and one of them serves each size once it is free.
TEST_F(DynamicVBOTest, GLES30ChunkBuffersGrowInPowersOfTwoAndServeTheSizesBelow)
{
    GfxDeviceGLES& device = MakeGLES30();
    auto& dynamic = static_cast<DynamicGLES3VBO&>(device.GetDynamicVBO());
    // 12 bytes a vertex: 112 and 160 vertices.
    void* vertices = nullptr;
    void* indices = nullptr;
    m_Recorder.Clear();
    ASSERT_TRUE(dynamic.GetChunk(kPositions, 112, 0, 0, &vertices, &indices));
    ASSERT_NE(dynamic.GetVertexBuffer(), nullptr);
    DataBufferGLES30* first = dynamic.GetVertexBuffer();
    // 112 x 12 = 1,344 bytes is already a multiple of 64. The storage is the next power of two,
    // 2,048, while the mapping covers the 1,344 bytes asked for.
    EXPECT_EQ(first->GetSize(), 2048);
    EXPECT_EQ(m_Recorder.CallsTo("glBufferData").size(), 1u);
    EXPECT_EQ(m_Recorder.CallsTo("glMapBufferRange"),
              (Calls{"glMapBufferRange(GL_ARRAY_BUFFER, 0, 1344, " +
                     std::to_string(GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_FLUSH_EXPLICIT_BIT |
                                    GL_MAP_UNSYNCHRONIZED_BIT) +
                     ")"}));
    std::memset(vertices, 0, 1344);
    dynamic.ReleaseChunk(112, 0);
    // Drawn in this frame and free two frames on: the next chunk of another size takes it.
    first->MarkRendered();
    ASSERT_TRUE(Fill(dynamic, kPositions, 160, 0, 0));
    DataBufferGLES30* second = dynamic.GetVertexBuffer();
    EXPECT_NE(second, first) << "still in use";
    EXPECT_EQ(second->GetSize(), 2048);
    second->MarkRendered();
    // The pool counts frames, and two steps take both buffers past their last use.
    for (int frame = 0; frame < 2; ++frame)
        GetDataBufferPoolGLES30().AdvanceFrame();
    m_Recorder.Clear();
    ASSERT_TRUE(Fill(dynamic, kPositions, 160, 0, 0));
    // Either buffer is large enough for the 1,920 bytes, so the test does not fix which of them
    // the pool picks.
    EXPECT_TRUE(dynamic.GetVertexBuffer() == first || dynamic.GetVertexBuffer() == second);
    EXPECT_TRUE(m_Recorder.CallsTo("glBufferData").empty()) << "no new storage";
}

TEST_F(DynamicVBOTest, GLES30ChunksWhoseMappingFailsAreLentFromClientMemory)
{
    GfxDeviceGLES& device = MakeGLES30();
    auto& dynamic = static_cast<DynamicGLES3VBO&>(device.GetDynamicVBO());
    // Set once the device exists and before the chunk is asked for. Both halves are 1,024 bytes,
    // so both would be mapped if mapping worked.
    m_Recorder.Profile().failMaps = true;
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(kPositionsAndColors, 64, 512, 0, &vertices, &indices));
    ASSERT_NE(vertices, nullptr) << "written through null otherwise";
    ASSERT_NE(indices, nullptr);
    // No buffer belongs to the chunk while it is lent; the buffers appear at the release. Unlike
    // the orphaning ring of OpenGL ES 2, a failed map here does not refuse the chunk.
    EXPECT_EQ(dynamic.GetVertexBuffer(), nullptr);
    EXPECT_EQ(dynamic.GetIndexBuffer(), nullptr);
    std::memset(vertices, 0, 64 * 16);
    std::memset(indices, 0, 512 * 2);
    // At the release the client memory goes up as an unmapped chunk does.
    dynamic.ReleaseChunk(64, 512);
    ASSERT_NE(dynamic.GetVertexBuffer(), nullptr);
    // The indices are uploaded after the vertices, so theirs is the last allocation recorded.
    EXPECT_EQ(m_Recorder.CallsTo("glBufferData").back(),
              "glBufferData(GL_ELEMENT_ARRAY_BUFFER, 1024, data, GL_DYNAMIC_DRAW)");
}

TEST_F(DynamicVBOTest, GLES30WithoutMappingLargeChunksAreUploadedAtTheRelease)
{
    GfxDeviceGLES& device = MakeGLES30();
    // Turned off before the dynamic buffer is first asked for. The 64 vertices of 16 bytes reach
    // the 1,024 byte limit, so the chunk still gets a GL buffer, filled by one glBufferData call
    // instead of a mapping.
    gGraphicsCaps.useBufferMapping = false;
    auto& dynamic = static_cast<DynamicGLES3VBO&>(device.GetDynamicVBO());
    ASSERT_TRUE(Fill(dynamic, kPositionsAndColors, 64, 0, 1));
    ASSERT_NE(dynamic.GetVertexBuffer(), nullptr);
    EXPECT_EQ(m_Recorder.CallsTo("glBufferData"),
              (Calls{"glBufferData(GL_ARRAY_BUFFER, 1024, data, GL_DYNAMIC_DRAW)"}));
    EXPECT_EQ(m_Recorder.Count("glMapBufferRange"), 0);
    m_Recorder.Clear();
    dynamic.DrawChunk(PositionOnly());
    EXPECT_EQ(m_Recorder.CallsTo("glDrawArrays"), (Calls{"glDrawArrays(GL_TRIANGLE_STRIP, 0, 64)"}));
    // The mark keeps the pool from lending this buffer to another chunk while the GPU may still
    // read it.
    EXPECT_TRUE(dynamic.GetVertexBuffer()->IsInUse()) << "drawn buffers are marked";
}

TEST_F(DynamicVBOTest, GLES30PrimitiveCountsOfEachChunkType)
{
    DynamicVBO& dynamic = MakeGLES30().GetDynamicVBO();
    struct Case
    {
        uint32_t mode, vertices, indices;
        const char* draw;
        int primitives;
    };
    const Case cases[] = {
        {5, 10, 10, "glDrawElements(GL_POINTS, 10, GL_UNSIGNED_SHORT, client)", 20},
        {4, 10, 10, "glDrawElements(GL_LINES, 10, GL_UNSIGNED_SHORT, client)", 10},
        {3, 10, 2, "glDrawElements(GL_TRIANGLE_STRIP, 2, GL_UNSIGNED_SHORT, client)", 0},
        {3, 10, 6, "glDrawElements(GL_TRIANGLE_STRIP, 6, GL_UNSIGNED_SHORT, client)", 4},
        {0, 10, 9, "glDrawElements(GL_TRIANGLES, 9, GL_UNSIGNED_SHORT, client)", 3},
        {1, 6, 0, "glDrawArrays(GL_TRIANGLE_STRIP, 0, 6)", 4},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Fill(dynamic, kPositions, c.vertices, c.indices, c.mode));
        // One device serves all the cases, so its counters would add up from case to case without
        // the reset.
        m_Device->GetFrameStats().ResetFrame();
        m_Recorder.Clear();
        dynamic.DrawChunk(PositionOnly());
        // Mode 1, the strip without indices, is the one case here drawn by glDrawArrays.
        const Calls draws = m_Recorder.CallsTo(c.mode == 1 ? "glDrawArrays" : "glDrawElements");
        ASSERT_EQ(draws.size(), 1u) << c.mode;
        EXPECT_EQ(draws[0], c.draw);
        EXPECT_EQ(Counters().primitives, c.primitives) << c.draw;
    }
}

TEST_F(DynamicVBOTest, ReleasingMoreThanWasLentIsCutToTheRoom)
{
    for (bool gles30 : {false, true})
    {
        DynamicVBO& dynamic = (gles30 ? MakeGLES30() : MakeGLES20()).GetDynamicVBO();
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(dynamic.GetChunk(kPositions, 6, 6, 0, &vertices, &indices));
        // Both counts are cut to the 6 asked for and not to the rounded room, which would hold 85
        // positions in 1,024 bytes on OpenGL ES 2 and 10 in 128 bytes on OpenGL ES 3. Otherwise
        // the draw would read vertices and indices that were never lent.
        dynamic.ReleaseChunk(100000, 100000);
        m_Recorder.Clear();
        dynamic.DrawChunk(PositionOnly());
        EXPECT_EQ(m_Recorder.CallsTo("glDrawElements"),
                  (Calls{"glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, client)"}))
            << gles30;
        EXPECT_EQ(Counters().vertices, 6) << gles30;
    }
}

} // namespace dynamic_v_b_o
