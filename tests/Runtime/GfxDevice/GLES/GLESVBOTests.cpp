// The OpenGL ES devices' vertex buffers on the recorder: where the OpenGL ES 2 buffer keeps
// its vertices and indices, dynamic streams rotating through their buffers, mapping, quads,
// attributes enabled only for the channels a mesh has, channel formats, the buffers marked
// drawn on OpenGL ES 3, a repeated draw that costs no GL call beyond the draw, and a draw
// that binds the render target a switch left pending.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/GLES20/VBOGLES20.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/VBOGLES30.h"
#include "tests/Runtime/GfxDevice/GLES/GLSLTestSupport.h"

namespace
{
using Calls = std::vector<std::string>;

// Vertices of a given stride with a position of four floats first.
struct Geometry
{
    // The vertex bytes live here, and data.buffer points into them. Moving or returning a Geometry
    // keeps that pointer good because the vector hands over its heap block. A copy would still
    // point at the first object's bytes, and a resize may leave the pointer stale.
    std::vector<uint8_t> bytes;
    VertexBufferData data;
};

// The position takes 16 bytes, so the stride must be at least 16, and at most 255 because it is
// stored in a byte. A stride of 20 leaves four bytes at offset 16 of each vertex, which some tests
// fill with a second channel.
Geometry Positions(int vertexCount, int stride)
{
    Geometry geometry;
    geometry.bytes.resize((size_t)vertexCount * stride);
    for (size_t i = 0; i < geometry.bytes.size(); ++i)
        geometry.bytes[i] = (uint8_t)i;
    // The fields are stream, offset in the vertex, format and dimension, so this is stream 0,
    // offset 0 and four floats.
    geometry.data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 4};
    geometry.data.streams[0].channelMask = 1u << kShaderChannelVertex;
    geometry.data.streams[0].stride = (uint8_t)stride;
    geometry.data.buffer = geometry.bytes.data();
    geometry.data.bufferSize = (uint32_t)geometry.bytes.size();
    geometry.data.vertexCount = vertexCount;
    return geometry;
}

// Borrows the vector's memory without copying it, so the vector must live until the upload that
// takes the result has returned.
IndexBufferData Indices(const std::vector<uint16_t>& indices)
{
    IndexBufferData data;
    data.indices = indices.data();
    data.count = (int32_t)indices.size();
    return data;
}

// Counts up and wraps at modulo, so a long index list can be drawn against a tiny mesh: with
// modulo 3, entry 511 is 1 and entry 512 is 2, both inside three vertices.
std::vector<uint16_t> Sequence(int count, int modulo)
{
    std::vector<uint16_t> indices((size_t)count);
    for (int i = 0; i < count; ++i)
        indices[(size_t)i] = (uint16_t)(i % modulo);
    return indices;
}

VertexChannelMap PositionOnly()
{
    VertexChannelMap channels;
    // The second argument is the shader's input, not the GL attribute index. In the calls expected
    // below, input 1 appears as attribute 0, input 2 as attribute 1 and input 5 as attribute 3.
    channels.Bind(kShaderChannelVertex, 1);
    return channels;
}

// Owns the vertex buffers a test creates. Its destructor runs before the base class takes the
// current device away, so the buffers are deleted while that device is still set. A test that
// deletes a buffer itself must also take it off m_VBOs, or it would be deleted twice.
class GLESVBOTest : public GlslRecorderTest
{
protected:
    ~GLESVBOTest() override
    {
        for (VBO* vbo : m_VBOs)
            m_Device->DeleteVBO(vbo);
    }
    template <class T>
    T& Create()
    {
        // Stored before the cast: if the device made another type, the reference cast throws
        // std::bad_cast and the destructor still deletes the buffer.
        m_VBOs.push_back(m_Device->CreateVBO());
        return dynamic_cast<T&>(*m_VBOs.back());
    }
    std::vector<VBO*> m_VBOs;
};
} // namespace

TEST_F(GLESVBOTest, SmallDynamicGeometryDrawsFromClientMemoryAndLargerFromThreeBuffersInTurn)
{
    Make(kGfxRendererOpenGLES20, GLESProfile::GLES20());
    ASSERT_TRUE(gGraphicsCaps.dynamicGeometryInClientMemory);
    const std::vector<uint16_t> triangle = {0, 1, 2};

    GLES2VBO& small = Create<GLES2VBO>();
    small.SetVertexStreamMode(0, kStreamModeDynamic);
    // 40 vertices of 20 bytes are 800 bytes, which stay in client memory. The second mesh has 55
    // vertices, 1100 bytes, and gets buffer objects. The limit lies between the two.
    Geometry eightHundred = Positions(40, 20);
    small.UpdateVertexData(eightHundred.data);
    small.UpdateIndexData(Indices(triangle));
    EXPECT_TRUE(small.HasNoVertexBufferObject());
    // Make clears the recorder once the device is set up, so this count covers only what the small
    // mesh did.
    EXPECT_EQ(m_Recorder.Count("glGenBuffers"), 1) << "only the index buffer";
    m_Recorder.Clear();
    small.DrawVBO(PositionOnly(), 0, 3, kPrimitiveTriangles, 0, 40);
    EXPECT_EQ(m_Recorder.CallsTo("glVertexAttribPointer"),
              (Calls{"glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 20, client)"}));

    GLES2VBO& large = Create<GLES2VBO>();
    large.SetVertexStreamMode(0, kStreamModeDynamic);
    Geometry elevenHundred = Positions(55, 20);
    large.UpdateVertexData(elevenHundred.data);
    large.UpdateIndexData(Indices(triangle));
    EXPECT_FALSE(large.HasNoVertexBufferObject());
    // The names are read once, up front, so the loop can tell which of the three buffers each draw
    // used even after the current one has moved on.
    const GLuint buffers[3] = {large.GetVertexBuffer(0), large.GetVertexBuffer(1), large.GetVertexBuffer(2)};
    EXPECT_TRUE(buffers[0] != 0 && buffers[1] != 0 && buffers[2] != 0);
    EXPECT_TRUE(buffers[0] != buffers[1] && buffers[1] != buffers[2] && buffers[0] != buffers[2]);
    // Mapping is what advances the stream, even if nothing is written. The upload leaves buffer 0
    // current, so the four passes expect buffers 1, 2, 0 and 1. The fourth shows that the rotation
    // carries on after wrapping.
    for (int frame = 1; frame <= 4; ++frame)
    {
        VertexStreamData mapped;
        ASSERT_TRUE(large.MapVertexStream(mapped, 0));
        large.UnmapVertexStream(0);
        EXPECT_EQ(large.GetCurrentVertexBuffer(), frame % 3);
        m_Recorder.Clear();
        large.DrawVBO(PositionOnly(), 0, 3, kPrimitiveTriangles, 0, 55);
        EXPECT_EQ(m_Recorder.CallsTo("glVertexAttribPointer"),
                  (Calls{"glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 20, buffer " +
                         std::to_string(buffers[frame % 3]) + " offset 0)"}))
            << frame;
    }

    // Back to static data: one buffer.
    large.SetVertexStreamMode(0, kStreamModeNoAccess);
    // The loop ended on buffer 4 % 3 = 1. This upload in the new mode must release the two extra
    // buffers, whose names then read as zero, and bring the current index back to 0.
    large.UpdateVertexData(elevenHundred.data);
    EXPECT_EQ(large.GetVertexBuffer(1), 0u);
    EXPECT_EQ(large.GetVertexBuffer(2), 0u);
    EXPECT_EQ(large.GetCurrentVertexBuffer(), 0);
}

TEST_F(GLESVBOTest, UpTo512DynamicIndicesStayInClientMemory)
{
    Make(kGfxRendererOpenGLES20, GLESProfile::GLES20());
    Geometry geometry = Positions(3, 16);
    // The two counts sit on either side of the limit: 512 indices are the last that stay in client
    // memory, and 513 are the first to get a buffer object.
    for (int count : {512, 513})
    {
        GLES2VBO& vbo = Create<GLES2VBO>();
        vbo.SetIndicesDynamic(true);
        vbo.UpdateVertexData(geometry.data);
        std::vector<uint16_t> indices = Sequence(count, 3);
        vbo.UpdateIndexData(Indices(indices));
        EXPECT_EQ(vbo.HasNoIndexBufferObject(), count == 512) << count;
        m_Recorder.Clear();
        // The second argument is an offset in bytes. Six bytes are three 16-bit indices, so the
        // draw reads entries 3 to 5, which hold 0, 1, 2. The buffer case shows this as offset 6,
        // while the recorder writes a client pointer only as "client".
        vbo.DrawVBO(PositionOnly(), 6, 3, kPrimitiveTriangles, 0, 3);
        // Throws when no draw was recorded, so a refused draw fails the test here rather than
        // comparing an empty string.
        const std::string draw = m_Recorder.CallsTo("glDrawElements").at(0);
        if (count == 512)
            EXPECT_EQ(draw, "glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, client)");
        else
            EXPECT_EQ(draw, "glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, buffer " +
                                std::to_string(vbo.GetIndexBuffer()) + " offset 6)");
    }
    // Static indices always have their buffer.
    GLES2VBO& still = Create<GLES2VBO>();
    std::vector<uint16_t> three = Sequence(3, 3);
    still.UpdateIndexData(Indices(three));
    EXPECT_FALSE(still.HasNoIndexBufferObject());
}

TEST_F(GLESVBOTest, AQuadMeshDrawsTwelveIndicesAsTrianglesAndCountsFourPrimitives)
{
    for (GfxRendererKind kind : {kGfxRendererOpenGLES20, kGfxRendererOpenGLES30})
    {
        GfxDeviceGLES& device = Make(kind, kind == kGfxRendererOpenGLES20 ? GLESProfile::GLES20() : GLESProfile::GLES30());
        VBO& vbo = *m_Device->CreateVBO();
        m_VBOs.push_back(&vbo);
        Geometry geometry = Positions(8, 16);
        vbo.UpdateVertexData(geometry.data);
        // Two quads of four indices each. A quad becomes two triangles, or six indices, so the
        // draw must ask for 2 * 6 = 12 indices and count four triangles, while the vertex counter
        // keeps the mesh's eight.
        std::vector<uint16_t> quads = {0, 1, 2, 3, 4, 5, 6, 7};
        vbo.UpdateIndexData(Indices(quads));
        // The mesh may give its own indices up once they are handed over.
        std::fill(quads.begin(), quads.end(), 0xFFFF);
        // Reset after the uploads and just before the draw, so the counters below hold this one
        // draw.
        device.GetFrameStats().ResetFrame();
        m_Recorder.Clear();
        vbo.DrawVBO(PositionOnly(), 0, 8, kPrimitiveQuads, 0, 8);
        const Calls draws = m_Recorder.CallsTo("glDrawElements");
        ASSERT_EQ(draws.size(), 1u) << m_Recorder.Text();
        // rfind with position 0 tests for a prefix. The end of the call is left out because it
        // names the buffer and offset, which this test does not fix.
        EXPECT_EQ(draws[0].rfind("glDrawElements(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, ", 0), 0u) << draws[0];
        const GfxFrameCounters& counters = device.GetFrameStats().GetCounters();
        EXPECT_EQ(counters.drawCalls, 1);
        EXPECT_EQ(counters.triangles, 4);
        EXPECT_EQ(counters.primitives, 4);
        EXPECT_EQ(counters.vertices, 8);
        // Each pass makes its own device, so the buffer goes back to the device that created it
        // before the next Make. If an assertion leaves the test early, the buffer is still on the
        // list and the destructor deletes it.
        m_Device->DeleteVBO(&vbo);
        m_VBOs.pop_back();
    }
}

TEST_F(GLESVBOTest, ChannelsTheMeshLacksLeaveTheirAttributesDisabled)
{
    Make(kGfxRendererOpenGLES20, GLESProfile::GLES20());
    GLES2VBO& vbo = Create<GLES2VBO>();
    Geometry geometry = Positions(3, 20);
    // Colours as four bytes after the position.
    geometry.data.channels[kShaderChannelColor] = {0, 16, kChannelFormatColor, 1};
    geometry.data.streams[0].channelMask |= 1u << kShaderChannelColor;
    vbo.UpdateVertexData(geometry.data);
    std::vector<uint16_t> triangle = {0, 1, 2};
    vbo.UpdateIndexData(Indices(triangle));
    VertexChannelMap channels = PositionOnly();
    channels.Bind(kShaderChannelColor, 2);
    // The mesh has no normals, so this binding must add neither an enable nor a pointer call. An
    // enabled attribute without a pointer of its own would read whatever was set there before.
    channels.Bind(kShaderChannelNormal, 3);
    m_Recorder.Clear();
    vbo.DrawVBO(channels, 0, 3, kPrimitiveTriangles, 0, 3);
    const std::string buffer = std::to_string(vbo.GetVertexBuffer(0));
    EXPECT_EQ(m_Recorder.CallsTo("glEnableVertexAttribArray"),
              (Calls{"glEnableVertexAttribArray(0)", "glEnableVertexAttribArray(1)"}));
    EXPECT_EQ(m_Recorder.CallsTo("glVertexAttribPointer"),
              (Calls{"glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 20, buffer " + buffer + " offset 0)",
                     "glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 20, buffer " + buffer + " offset 16)"}));
    EXPECT_TRUE(m_Device->GetState().vertexHasColors);

    // Without the colour input the next draw disables it again and says so to the device.
    m_Recorder.Clear();
    vbo.DrawVBO(PositionOnly(), 0, 3, kPrimitiveTriangles, 0, 3);
    // Attribute 0 is still enabled from the first draw, so the difference between the two draws is
    // a single disable and no enable.
    EXPECT_EQ(m_Recorder.CallsTo("glDisableVertexAttribArray"), (Calls{"glDisableVertexAttribArray(1)"}));
    EXPECT_TRUE(m_Recorder.CallsTo("glEnableVertexAttribArray").empty());
    EXPECT_FALSE(m_Device->GetState().vertexHasColors);
}

TEST_F(GLESVBOTest, AnUnknownChannelFormatIsReportedAndPointedWithTypeZero)
{
    Make(kGfxRendererOpenGLES20, GLESProfile::GLES20());
    GLES2VBO& vbo = Create<GLES2VBO>();
    Geometry geometry = Positions(3, 20);
    // The third field, 9, is the format the device does not know. Stream, offset and dimension are
    // valid, so the pointer call still carries 2 components, stride 20 and offset 16, and only its
    // type falls back to 0.
    geometry.data.channels[kShaderChannelTexCoord0] = {0, 16, 9, 2};
    geometry.data.streams[0].channelMask |= 1u << kShaderChannelTexCoord0;
    vbo.UpdateVertexData(geometry.data);
    std::vector<uint16_t> triangle = {0, 1, 2};
    vbo.UpdateIndexData(Indices(triangle));
    VertexChannelMap channels = PositionOnly();
    channels.Bind(kShaderChannelTexCoord0, 5);
    m_Recorder.Clear();
    vbo.DrawVBO(channels, 0, 3, kPrimitiveTriangles, 0, 3);
    EXPECT_TRUE(m_Console.Contains("Vertex channel has invalid type for GLES"));
    const Calls pointers = m_Recorder.CallsTo("glVertexAttribPointer");
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[1], "glVertexAttribPointer(3, 2, " + GLEnumName(0) + ", GL_FALSE, 20, buffer " +
                               std::to_string(vbo.GetVertexBuffer(0)) + " offset 16)");
}

TEST_F(GLESVBOTest, AStreamMappedAtAnOffsetAnswersTheRangesOwnPointer)
{
    // OpenGL ES 2 has no range mapping in its core, so the profile adds the extension together
    // with its entry points. The recorder lists those calls under their core names, which is why
    // the checks below ask for glMapBufferRange and glUnmapBuffer.
    GLESProfile profile =
        With(GLESProfile::GLES20(), "GL_EXT_map_buffer_range", {"glMapBufferRangeEXT", "glUnmapBufferOES",
                                                                "glFlushMappedBufferRangeEXT"});
    Make(kGfxRendererOpenGLES20, profile);
    ASSERT_TRUE(gGraphicsCaps.hasMapBufferRange);
    GLES2VBO& vbo = Create<GLES2VBO>();
    Geometry geometry = Positions(4, 16);
    // A second stream in the same buffer: positions fill 4 * 16 = 64 bytes, then the normals
    // follow from offset 64 with 4 * 12 = 48 bytes, 112 in all.
    geometry.data.channels[kShaderChannelNormal] = {1, 0, kChannelFormatFloat, 3};
    geometry.data.streams[1].channelMask = 1u << kShaderChannelNormal;
    geometry.data.streams[1].stride = 12;
    geometry.data.streams[1].offset = 64;
    geometry.bytes.resize(64 + 48);
    // The resize may have moved the bytes, so pointer and size are taken again. Without this the
    // upload would read freed memory and miss the normals.
    geometry.data.buffer = geometry.bytes.data();
    geometry.data.bufferSize = (uint32_t)geometry.bytes.size();
    vbo.SetVertexStreamMode(1, kStreamModeWritePersist);
    vbo.UpdateVertexData(geometry.data);
    ASSERT_FALSE(vbo.HasNoVertexBufferObject());
    m_Recorder.Clear();
    VertexStreamData mapped;
    ASSERT_TRUE(vbo.MapVertexStream(mapped, 1));
    // The map must cover the stream's own 48 bytes and invalidate just that range, because the
    // positions in front of it share the buffer and have to survive.
    EXPECT_EQ(m_Recorder.CallsTo("glMapBufferRange"),
              (Calls{"glMapBufferRange(GL_ARRAY_BUFFER, 64, 48, " +
                     std::to_string(GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT) + ")"}));
    // GL already returns a pointer to the start of the range. Adding the stream's offset of 64
    // once more would land beyond the 48 mapped bytes.
    EXPECT_EQ(mapped.buffer, m_Recorder.LastMapping());
    EXPECT_EQ(mapped.stride, 12u);
    EXPECT_EQ(mapped.vertexCount, 4u);
    EXPECT_TRUE(vbo.IsMappedVertexStream(1));
    vbo.UnmapVertexStream(1);
    EXPECT_EQ(m_Recorder.Count("glUnmapBuffer"), 1);
    EXPECT_FALSE(vbo.IsMappedVertexStream(1));

    // A refused mapping fails and leaves the copy to the owner.
    m_Recorder.Profile().failMaps = true;
    GLES2VBO& other = Create<GLES2VBO>();
    other.SetVertexStreamMode(0, kStreamModeWritePersist);
    other.UpdateVertexData(geometry.data);
    EXPECT_FALSE(other.MapVertexStream(mapped, 0));
    // The stream was made mappable before its upload, so the buffer kept a copy in memory that the
    // owner can still reach when GL refuses the map.
    EXPECT_NE(other.GetVertexData(), nullptr);
}

TEST_F(GLESVBOTest, GLES3DrawsMarkTheirPooledBuffersDrawnThisFrame)
{
    Make(kGfxRendererOpenGLES30, GLESProfile::GLES30());
    DataBufferPoolGLES30& pool = GetDataBufferPoolGLES30();
    // Moves the pool's frame number away from the last draw frame of a new buffer. The check
    // before the draw confirms that they differ; otherwise the mark made by the draw could not be
    // told from the initial value.
    for (int frame = 0; frame < 3; ++frame)
        pool.AdvanceFrame();
    GLES3VBO& vbo = Create<GLES3VBO>();
    Geometry geometry = Positions(3, 16);
    vbo.UpdateVertexData(geometry.data);
    std::vector<uint16_t> triangle = {0, 1, 2};
    vbo.UpdateIndexData(Indices(triangle));
    ASSERT_NE(vbo.GetStreamBuffer(0, 0), nullptr);
    ASSERT_NE(vbo.GetIndexBuffer(), nullptr);
    EXPECT_NE(vbo.GetStreamBuffer(0, 0)->GetLastDrawFrame(), pool.GetFrame());
    vbo.DrawVBO(PositionOnly(), 0, 3, kPrimitiveTriangles, 0, 3);
    EXPECT_EQ(vbo.GetStreamBuffer(0, 0)->GetLastDrawFrame(), pool.GetFrame());
    EXPECT_EQ(vbo.GetIndexBuffer()->GetLastDrawFrame(), pool.GetFrame());
    // Three vertices of 16 bytes and three indices of 2 bytes.
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 48 + 6);

    // Mapping a stream the GPU may still read moves it to its next slot.
    VertexStreamData mapped;
    // The draw above used slot 0 in the current frame, so the GPU may still be reading it. Writing
    // there would disturb that draw, so the map has to answer with slot 1.
    EXPECT_TRUE(vbo.MapVertexStream(mapped, 0));
    EXPECT_EQ(vbo.GetCurrentSlot(0), 1);
    vbo.UnmapVertexStream(0);
}

TEST_F(GLESVBOTest, ARepeatedDrawOfTheSameMeshMakesOnlyTheDrawsOwnCalls)
{
    for (GfxRendererKind kind : {kGfxRendererOpenGLES20, kGfxRendererOpenGLES30})
    {
        Make(kind, kind == kGfxRendererOpenGLES20 ? GLESProfile::GLES20() : GLESProfile::GLES30());
        VBO& vbo = *m_Device->CreateVBO();
        m_VBOs.push_back(&vbo);
        Geometry geometry = Positions(3, 16);
        vbo.UpdateVertexData(geometry.data);
        std::vector<uint16_t> triangle = {0, 1, 2};
        vbo.UpdateIndexData(Indices(triangle));
        const Matrix4x4f identity = [] {
            Matrix4x4f m;
            Matrix4x4SetIdentity(m);
            return m;
        }();
        // The recorder is cleared at the top of each pass, so only the third draw's calls are left
        // to check. The earlier draws set up the attributes and cached state, and setting the same
        // world matrix again must not add a call either.
        for (int draw = 0; draw < 3; ++draw)
        {
            m_Recorder.Clear();
            m_Device->SetWorldMatrix(identity);
            vbo.DrawVBO(PositionOnly(), 0, 3, kPrimitiveTriangles, 0, 3);
        }
        const Calls calls = m_Recorder.Calls();
        ASSERT_EQ(calls.size(), 3u) << m_Recorder.Text();
        // The index buffer is bound anew each time because every draw ends by unbinding it, as the
        // third call shows. The vertex attributes stay as they were, so no pointer or enable call
        // appears.
        EXPECT_EQ(calls[0].rfind("glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ", 0), 0u);
        EXPECT_EQ(calls[1].rfind("glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, buffer ", 0), 0u);
        EXPECT_EQ(calls[2], "glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0)");
        m_Device->DeleteVBO(&vbo);
        m_VBOs.pop_back();
    }
}

TEST_F(GLESVBOTest, AMeshDrawnAfterARenderTargetSwitchLandsInThatTarget)
{
    // The OpenGL ES 2 device binds a new target lazily: the draw itself must bind it first.
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES20, GLESProfile::GLES20());
    RenderSurfaceBase* color =
        device.CreateRenderColorSurface(device.CreateTextureID(), 16, 16, 1, kTexDim2D, 0, 0, 1);
    RenderSurfaceBase* depth = device.CreateRenderDepthSurface(0, 16, 16, 1, kTexDim2D, 2, 0);
    // Both surfaces must exist before the switch, since the framebuffer looked for below is built
    // from them.
    ASSERT_TRUE(color != nullptr && depth != nullptr);
    GLES2VBO& vbo = Create<GLES2VBO>();
    Geometry geometry = Positions(3, 16);
    vbo.UpdateVertexData(geometry.data);
    std::vector<uint16_t> triangle = {0, 1, 2};
    vbo.UpdateIndexData(Indices(triangle));
    device.SetRenderTargets(1, &color, depth, 0, kCubeFaceUnknown);
    // Cleared after the switch: the framebuffer's creation and binding then have to show up among
    // the draw's own calls, which proves that the switch left them pending.
    m_Recorder.Clear();

    vbo.DrawVBO(PositionOnly(), 0, 3, kPrimitiveTriangles, 0, 3);
    const std::string made = m_Recorder.CallsTo("glGenFramebuffers").at(0);
    // Takes the name between the brackets of the recorded call: for "[7]" the brackets are two
    // characters apart, so the length is 2 - 1 = 1 and the result is "7".
    const std::string framebuffer = made.substr(made.find('[') + 1, made.find(']') - made.find('[') - 1);
    // The framebuffer bound last before the draw is the target's.
    std::string bound;
    bool drawn = false;
    // Each bind overwrites the one before, and the walk stops at the draw. That leaves the
    // framebuffer the draw went to, whatever is bound before or after it.
    for (const std::string& call : m_Recorder.Calls())
    {
        if (call.rfind("glDrawElements(", 0) == 0)
        {
            drawn = true;
            break;
        }
        if (call.rfind("glBindFramebuffer(", 0) == 0)
            bound = call;
    }
    EXPECT_TRUE(drawn) << m_Recorder.Text();
    EXPECT_EQ(bound, "glBindFramebuffer(GL_FRAMEBUFFER, " + framebuffer + ")") << m_Recorder.Text();
    // The fixture deletes only vertex buffers, so the surfaces are given back here while the
    // device is alive.
    device.DestroyRenderSurface(color);
    device.DestroyRenderSurface(depth);
}

TEST_F(GLESVBOTest, LostBuffersAreSeenAsLostAndRecreatedFromTheCopies)
{
    Make(kGfxRendererOpenGLES20, GLESProfile::GLES20());
    GLES2VBO& vbo = Create<GLES2VBO>();
    Geometry geometry = Positions(3, 16);
    vbo.UpdateVertexData(geometry.data);
    std::vector<uint16_t> triangle = {0, 1, 2};
    vbo.UpdateIndexData(Indices(triangle));
    EXPECT_FALSE(vbo.IsVertexBufferLost());
    m_Recorder.Clear();
    // The buffer names belonged to the lost context, so marking only changes the buffers' own
    // state. Deleting the old names through GL could hit objects of the new context.
    m_Device->MarkAllVBOsLost();
    EXPECT_TRUE(m_Recorder.Calls().empty()) << "a lost context takes no calls";
    EXPECT_TRUE(vbo.IsVertexBufferLost());
    EXPECT_TRUE(vbo.IsIndexBufferLost());
    // The static stream's copy went with its upload: the owner sends the data again.
    vbo.UpdateVertexData(geometry.data);
    // The index data is sent again as well, because vertex and index buffers are marked lost
    // separately and each upload clears its own mark.
    vbo.UpdateIndexData(Indices(triangle));
    EXPECT_FALSE(vbo.IsVertexBufferLost());
    EXPECT_FALSE(vbo.IsIndexBufferLost());

    // A mappable stream keeps its copy and comes back by itself.
    vbo.SetVertexStreamMode(0, kStreamModeWritePersist);
    vbo.UpdateVertexData(geometry.data);
    vbo.Recreate();
    EXPECT_FALSE(vbo.IsVertexBufferLost());
    EXPECT_NE(vbo.GetVertexBuffer(0), 0u);
    EXPECT_NE(vbo.GetIndexBuffer(), 0u);
}

// Runs three draws that must each be refused on both devices. The console is not cleared between
// them, so every check looks for a message with numbers that only its own draw can produce.
TEST_F(GLESVBOTest, DrawsOutsideTheIndicesOrVerticesAreRefused)
{
    for (GfxRendererKind kind : {kGfxRendererOpenGLES20, kGfxRendererOpenGLES30})
    {
        Make(kind, kind == kGfxRendererOpenGLES20 ? GLESProfile::GLES20() : GLESProfile::GLES30());
        VBO& vbo = *m_Device->CreateVBO();
        m_VBOs.push_back(&vbo);
        Geometry geometry = Positions(3, 16);
        vbo.UpdateVertexData(geometry.data);
        std::vector<uint16_t> triangle = {0, 1, 2};
        vbo.UpdateIndexData(Indices(triangle));
        m_Console.Clear();
        m_Recorder.Clear();
        // Byte offset 2 is index 1, so three indices from there would be entries 1, 2 and 3 of a
        // list of three. The message gives the range with its end left out: 1 to 4.
        vbo.DrawVBO(PositionOnly(), 2, 3, kPrimitiveTriangles, 0, 3);
        EXPECT_TRUE(m_Console.Contains("Vertex buffer draw refused: indices 1 to 4 of 3")) << m_Console.GetText();
        // Index 3 would fit the vertex count of 4 passed with the draw, but the mesh holds only
        // vertices 0 to 2. The check goes by what was uploaded, not by what the caller claims.
        const std::vector<uint16_t> past = {0, 1, 3};
        vbo.DrawCustomIndexed(PositionOnly(), past.data(), 3, kPrimitiveTriangles, 0, 4, 4);
        EXPECT_TRUE(m_Console.Contains("Vertex buffer draw refused: index 3 past the 3 vertices"));
        // Indices that outlive a shrunk vertex count are refused too.
        Geometry fewer = Positions(2, 16);
        // Only the vertices are replaced. The index list keeps its highest index 2, which was
        // valid for three vertices and is one past the end for two, so the bounds must follow the
        // new upload.
        vbo.UpdateVertexData(fewer.data);
        vbo.DrawVBO(PositionOnly(), 0, 3, kPrimitiveTriangles, 0, 2);
        EXPECT_TRUE(m_Console.Contains("index 2 past the 2 vertices"));
        // Counted since the clear before the first draw, so it covers all three: none may reach
        // GL.
        EXPECT_EQ(m_Recorder.Count("glDrawElements"), 0);
        m_Device->DeleteVBO(&vbo);
        m_VBOs.pop_back();
    }
}
