// Immediate mode of the OpenGL ES devices on the recorder: batches that end at the first
// whole primitive past 2043 vertices, the draw of each primitive type with its primitive
// count, quads from the device's quad index buffer, colours as bytes, texture-coordinate
// units, the attribute layout of the records and what is gathered but never drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Runtime/GfxDevice/GLES/GLSLTestSupport.h"

namespace
{
using Calls = std::vector<std::string>;

// The suite runs each test once per device kind: GetParam() names the kind, Device() makes that
// device on the recorder, Emit() feeds it vertices, and the recorded GL calls are then compared
// with text. Where the two kinds differ, in record size, attribute count or index buffer size, a
// test picks the number from GetParam().
class ImmediateModeGLES : public GlslRecorderTest, public ::testing::WithParamInterface<GfxRendererKind>
{
protected:
    // Pairs the renderer kind with the profile of the same version. The tests call it first,
    // because Counters() goes through m_Device.
    GfxDeviceGLES& Device()
    {
        return Make(GetParam(), GetParam() == kGfxRendererOpenGLES20 ? GLESProfile::GLES20() : GLESProfile::GLES30());
    }
    // Only x changes, counting up from 0 again on each call. There is no begin or end here, so a
    // caller may spread one primitive run over several calls, as the batch test does.
    static void Emit(GfxDevice& device, int count)
    {
        for (int i = 0; i < count; ++i)
            device.ImmediateVertex((float)i, 0.0f, 0.0f);
    }
    // Counts add up over draws until ResetFrame(), so a test that wants the numbers of one draw
    // resets before it.
    const GfxFrameCounters& Counters() { return m_Device->GetFrameStats().GetCounters(); }
};

// Becomes the suffix of the test names, which gtest requires to be unique and free of spaces and
// punctuation.
std::string KindName(const ::testing::TestParamInfo<GfxRendererKind>& info)
{
    return info.param == kGfxRendererOpenGLES20 ? "GLES20" : "GLES30";
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ImmediateModeGLES,
                         ::testing::Values(kGfxRendererOpenGLES20, kGfxRendererOpenGLES30), KindName);
} // namespace

// A full batch is not drawn when its last vertex arrives but when one more follows. 2043 is itself
// a multiple of 3, yet the triangle batch runs on to 2046, so the limit has to be passed and not
// just reached; for quads the next whole primitive ends at 2044.
TEST_P(ImmediateModeGLES, LongPrimitivesAreDrawnInBatchesEndingAtTheFirstWholePrimitivePast2043)
{
    GfxDeviceGLES& device = Device();
    struct Case
    {
        GfxPrimitiveType type;
        int firstBatch;
        const char* firstDraw;
        const char* lastDraw;
    };
    // Each case emits 2,050 vertices. Quads: 2044 / 4 = 511 quads of 6 indices are 3,066, and the
    // 6 vertices left hold one whole quad, so 6 indices. Triangles: 2,046 go first and the 4 left
    // are passed to the draw as they are, though only 3 of them make a triangle.
    const Case cases[] = {
        {kPrimitiveQuads, 2044, "glDrawElements(GL_TRIANGLES, 3066, GL_UNSIGNED_SHORT, buffer ",
         "glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, buffer "},
        {kPrimitiveTriangles, 2046, "glDrawArrays(GL_TRIANGLES, 0, 2046)", "glDrawArrays(GL_TRIANGLES, 0, 4)"},
    };
    for (const Case& c : cases)
    {
        device.ImmediateBegin(c.type);
        Emit(device, c.firstBatch);
        // Cleared once the batch is full but before the extra vertex, so a draw issued too early
        // would be wiped here and the count of one below would fail.
        m_Recorder.Clear();
        device.ImmediateVertex(0, 0, 0);
        Calls draws = m_Recorder.CallsTo(c.type == kPrimitiveQuads ? "glDrawElements" : "glDrawArrays");
        ASSERT_EQ(draws.size(), 1u) << "the batch is drawn when the next vertex arrives";
        // rfind with position 0 is a starts-with test. The expected quad text stops before the
        // buffer's name, which the test does not fix.
        EXPECT_EQ(draws[0].rfind(c.firstDraw, 0), 0u) << draws[0];
        // The 1 is the vertex already sent to trigger the draw: for quads 2050 - 2044 - 1 = 5
        // more, which leaves 6 waiting for the end.
        Emit(device, 2050 - c.firstBatch - 1);
        m_Recorder.Clear();
        device.ImmediateEnd();
        draws = m_Recorder.CallsTo(c.type == kPrimitiveQuads ? "glDrawElements" : "glDrawArrays");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].rfind(c.lastDraw, 0), 0u) << draws[0];
    }
    // Both cases together, as nothing resets the counters between them: 2044 + 6 + 2046 + 4
    // vertices in two draws each. Vertices that complete no primitive are counted too.
    EXPECT_EQ(Counters().vertices, 4100);
    EXPECT_EQ(Counters().drawCalls, 4);
}

TEST_P(ImmediateModeGLES, EachPrimitiveTypeDrawsAndCountsItsPrimitives)
{
    GfxDeviceGLES& device = Device();
    struct Case
    {
        GfxPrimitiveType type;
        int vertices;
        std::string draw;
        int primitives;
    };
    // Quads count as the triangles they are drawn with: 8 vertices are 2 quads, 12 indices and 4
    // primitives. A strip of n vertices has n - 2 triangles, so 5 give 3, while 2 give 0 and are
    // still sent as a draw.
    const Case cases[] = {
        {kPrimitiveQuads, 8, "glDrawElements(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, buffer ", 4},
        {kPrimitiveTriangles, 9, "glDrawArrays(GL_TRIANGLES, 0, 9)", 3},
        {kPrimitiveTriangleStrip, 2, "glDrawArrays(GL_TRIANGLE_STRIP, 0, 2)", 0},
        {kPrimitiveTriangleStrip, 5, "glDrawArrays(GL_TRIANGLE_STRIP, 0, 5)", 3},
        {kPrimitiveLines, 6, "glDrawArrays(GL_LINES, 0, 6)", 3},
    };
    for (const Case& c : cases)
    {
        m_Device->GetFrameStats().ResetFrame();
        device.ImmediateBegin(c.type);
        Emit(device, c.vertices);
        m_Recorder.Clear();
        device.ImmediateEnd();
        // Calls to both entry points go into one list, so the check for a single draw also catches
        // a second one made through the other function.
        Calls draws = m_Recorder.CallsTo("glDrawArrays");
        for (const std::string& call : m_Recorder.CallsTo("glDrawElements"))
            draws.push_back(call);
        ASSERT_EQ(draws.size(), 1u) << c.draw;
        EXPECT_EQ(draws[0].rfind(c.draw, 0), 0u) << draws[0];
        EXPECT_EQ(Counters().primitives, c.primitives) << c.draw;
        EXPECT_EQ(Counters().vertices, c.vertices) << c.draw;
        EXPECT_EQ(Counters().drawCalls, 1) << c.draw;
        EXPECT_EQ(device.GetImmediateBuffer().GetCount(), 0u) << "the gathered vertices are emptied";
    }

    // A type past lines is gathered and never drawn; an end without vertices draws nothing.
    device.ImmediateBegin(kPrimitiveLineStrip);
    Emit(device, 4);
    EXPECT_EQ(device.GetImmediateBuffer().GetCount(), 4u);
    // Cleared before both ends, so the zero below covers the line strip and the empty triangle
    // run.
    m_Recorder.Clear();
    device.ImmediateEnd();
    // The four strip vertices would be enough for a triangle, so this pair also shows that they do
    // not carry over into the next run.
    device.ImmediateBegin(kPrimitiveTriangles);
    device.ImmediateEnd();
    EXPECT_EQ(m_Recorder.Count("glDrawArrays") + m_Recorder.Count("glDrawElements"), 0) << m_Recorder.Text();
}

// Sizes are quads x 6 indices x 2 bytes: 1024 x 12 = 12,288 and 512 x 12 = 6,144. The buffer
// covers far more than the one quad drawn, which lets later quad draws use it without another
// upload.
TEST_P(ImmediateModeGLES, QuadsReadTheDevicesQuadIndexBufferMadeOnTheFirstQuadDraw)
{
    GfxDeviceGLES& device = Device();
    device.ImmediateBegin(kPrimitiveQuads);
    Emit(device, 4);
    m_Recorder.Clear();
    device.ImmediateEnd();
    // OpenGL ES 2: 1,024 quads of its table; OpenGL ES 3: a pooled buffer of 512 quads.
    const std::string size = GetParam() == kGfxRendererOpenGLES20 ? "12288" : "6144";
    const std::string usage = GetParam() == kGfxRendererOpenGLES20 ? "GL_STATIC_DRAW" : "GL_STATIC_DRAW";
    // The whole list is compared, so this is the only upload. Four vertices of 412 bytes are 1,648
    // bytes, under the size from which the OpenGL ES 3 device uploads vertices as well.
    EXPECT_EQ(m_Recorder.CallsTo("glBufferData"),
              (Calls{"glBufferData(GL_ELEMENT_ARRAY_BUFFER, " + size + ", data, " + usage + ")"}));
    m_Recorder.Clear();
    device.ImmediateBegin(kPrimitiveQuads);
    Emit(device, 4);
    device.ImmediateEnd();
    EXPECT_EQ(m_Recorder.Count("glBufferData"), 0) << "made once";
    // The draw leaves no element buffer bound; with one bound, a later draw's client index pointer
    // would be read as an offset into it.
    EXPECT_EQ(m_Recorder.CallsTo("glBindBuffer").back(), "glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0)");
}

TEST_P(ImmediateModeGLES, ColoursAreStoredAsBytesAndCoordinateUnitsPastSevenAreRefused)
{
    GfxDeviceGLES& device = Device();
    const ImmediateModeBufferGLES& buffer = device.GetImmediateBuffer();
    // 124 bytes are 12 of position, 4 of colour, 12 of normal and 8 units of 12 bytes.
    EXPECT_EQ(buffer.GetRecordBytes(), GetParam() == kGfxRendererOpenGLES20 ? 124u : 412u);
    device.ImmediateColor(1.5f, -0.2f, 0.5f, 1.0f);
    // Points into the current record, so the same pointer shows the bytes SetColor() writes
    // further down.
    const uint8_t* color = buffer.GetCurrent() + ImmediateModeBufferGLES::kColorOffset;
    // Values are clamped to 0 to 1, then scaled by 255 and cut off, not rounded: 0.5 gives 127.5
    // and is stored as 127, and below 0.25 gives 63.75 and is stored as 63.
    EXPECT_EQ((std::vector<int>{color[0], color[1], color[2], color[3]}), (std::vector<int>{255, 0, 127, 255}));
    // The constant colour is the immediate colour too.
    const float constant[4] = {0.0f, 1.0f, 0.25f, 0.5f};
    device.SetColor(constant);
    EXPECT_EQ((std::vector<int>{color[0], color[1], color[2], color[3]}), (std::vector<int>{0, 255, 63, 127}));

    device.ImmediateTexCoord(7, 1.0f, 2.0f, 3.0f);
    float unit7[3];
    // Unit 7 starts 84 bytes into the coordinates, at three floats per unit.
    std::memcpy(unit7, buffer.GetCurrent() + ImmediateModeBufferGLES::kTexCoordOffset + 7 * 12, sizeof(unit7));
    EXPECT_EQ(unit7[1], 2.0f);
    m_Console.Clear();
    device.ImmediateTexCoord(8, 9.0f, 9.0f, 9.0f);
    EXPECT_TRUE(m_Console.Contains("Invalid unit for texcoord")) << m_Console.GetText();
    device.ImmediateTexCoord(-1, 9.0f, 9.0f, 9.0f);
    // Taken after the earlier refused calls. The next call brings a value not used before, so a
    // stored coordinate would show up as a changed byte.
    const std::vector<uint8_t> before(buffer.GetCurrent(), buffer.GetCurrent() + buffer.GetRecordBytes());
    device.ImmediateTexCoord(8, 5.0f, 5.0f, 5.0f);
    EXPECT_EQ(std::vector<uint8_t>(buffer.GetCurrent(), buffer.GetCurrent() + buffer.GetRecordBytes()), before);
}

TEST_P(ImmediateModeGLES, RecordsFeedPositionColourNormalAndEightCoordinateUnits)
{
    GfxDeviceGLES& device = Device();
    device.ImmediateBegin(kPrimitiveTriangles);
    device.ImmediateTexCoordAll(0.5f, 0.5f, 0.0f);
    Emit(device, 3);
    m_Recorder.Clear();
    device.ImmediateEnd();
    const Calls pointers = m_Recorder.CallsTo("glVertexAttribPointer");
    const std::string stride = GetParam() == kGfxRendererOpenGLES20 ? "124" : "412";
    // OpenGL ES 2's profile has 8 attributes: position, colour, normal and units 0 to 4.
    const size_t attributes = GetParam() == kGfxRendererOpenGLES20 ? 8u : 11u;
    // Three attributes come before the units, so OpenGL ES 2 has room for 8 - 3 = 5 units while
    // OpenGL ES 3 feeds all 8, giving 11. The record keeps its size either way; only the pointers
    // are fewer.
    ASSERT_EQ(pointers.size(), attributes) << m_Recorder.Text();
    EXPECT_EQ(pointers[0].rfind("glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, " + stride, 0), 0u) << pointers[0];
    // GL_TRUE makes the shader read the colour bytes as 0 to 1, with 255 as 1.0.
    EXPECT_EQ(pointers[1].rfind("glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, " + stride, 0), 0u)
        << pointers[1];
    EXPECT_EQ(pointers[2].rfind("glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, " + stride, 0), 0u) << pointers[2];
    // The last pointer has location 7 or 10, so the units follow the normal without a gap.
    EXPECT_EQ(pointers.back().rfind("glVertexAttribPointer(" + std::to_string(attributes - 1) + ", 3, GL_FLOAT", 0),
              0u);
    EXPECT_TRUE(device.GetState().vertexHasColors);
    // The generated program was built for the draw.
    EXPECT_NE(device.GetLastFixedFunctionProgram(), nullptr);
}

// 4 x 412 = 1,648 bytes stay in client memory and 5 x 412 = 2,060 go to a buffer. Lines are drawn
// without indices, so the glBufferData count below holds vertex uploads alone; quads could add
// their index buffer to it.
TEST_F(GlslRecorderTest, GLES30DrawsLargeImmediateBatchesFromAPooledBufferAndSmallOnesFromClientMemory)
{
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES30, GLESProfile::GLES30());
    // 4 vertices of 412 bytes: below 2,048 bytes; 5 reach it.
    for (int vertices : {4, 5})
    {
        device.ImmediateBegin(kPrimitiveLines);
        for (int i = 0; i < vertices; ++i)
            device.ImmediateVertex((float)i, 0.0f, 0.0f);
        m_Recorder.Clear();
        device.ImmediateEnd();
        const Calls pointers = m_Recorder.CallsTo("glVertexAttribPointer");
        ASSERT_FALSE(pointers.empty());
        // Comparing two truth values checks both directions: the small batch must point at client
        // memory and the large one must not.
        EXPECT_EQ(pointers[0].find("client") != std::string::npos, vertices == 4) << pointers[0];
        EXPECT_EQ(m_Recorder.CallsTo("glBufferData").size(), vertices == 4 ? 0u : 1u);
    }
}
