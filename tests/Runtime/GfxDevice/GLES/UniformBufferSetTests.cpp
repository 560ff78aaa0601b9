// The OpenGL ES 3 device's uniform buffers on the recorder: one buffer per block and size,
// writes that change nothing upload nothing, bindings only for the program that draws, and
// the members of a program's blocks written in their layout.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Allocator/GpuMemoryRegistry.h"
#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GfxDevice/GLES/GLSLTestSupport.h"

namespace
{
class UniformBufferSetTest : public GlslRecorderTest
{
protected:
    UniformBufferSetGLES& Set() { return m_Device->GetState().uniformBuffers; }
    std::string Bind(const UniformBufferSetGLES::Buffer& buffer, int binding) const
    {
        return "glBindBufferBase(GL_UNIFORM_BUFFER, " + std::to_string(binding) + ", " + std::to_string(buffer.name) +
               ")";
    }
};

const std::string kVertex = "void main() { gl_Position = vec4(0.0); }\n";
const std::string kFragment = "void main() {}\n";
} // namespace

TEST_F(UniformBufferSetTest, ABlockAndSizeMakeOneBufferThatUploadsOnlyWhatChanged)
{
    Make(kGfxRendererOpenGLES30, GLESProfile::GLES30());
    UniformBufferSetGLES& set = Set();
    set.Declare(7, 64);
    set.Declare(7, 64);
    EXPECT_EQ(set.GetBufferCount(), 1);
    EXPECT_EQ(m_Recorder.Count("glGenBuffers"), 1);
    EXPECT_EQ(m_Recorder.CallsTo("glBufferData"),
              std::vector<std::string>{"glBufferData(GL_UNIFORM_BUFFER, 64, null, GL_DYNAMIC_DRAW)"});
    set.Declare(7, 32);
    ASSERT_EQ(set.GetBufferCount(), 2) << "the same block at another size is another buffer";
    const UniformBufferSetGLES::Buffer& buffer = set.GetBuffer(0);
    GpuAllocationRecord record;
    ASSERT_TRUE(FindGpuMemory(buffer.name | 0xB0000000u, record));
    EXPECT_EQ(record.size, 64u);
    EXPECT_EQ(set.Find(7, -1, 32), 1);
    EXPECT_EQ(set.Find(8, -1, 64), -1);

    // New buffers are dirty and bound nowhere: uploaded, not bound.
    m_Recorder.Clear();
    set.Upload();
    EXPECT_EQ(m_Recorder.Count("glBufferData"), 2);
    EXPECT_EQ(m_Recorder.Count("glBindBufferBase"), 0);

    // The bytes it holds already: clean, nothing uploaded.
    const float zeros[4] = {};
    set.Write(0, 16, zeros, sizeof(zeros));
    const float zero = 0.0f;
    set.Write(0, 60, &zero, 4);
    EXPECT_FALSE(set.GetBuffer(0).dirty);
    m_Recorder.Clear();
    set.Upload();
    EXPECT_TRUE(m_Recorder.Calls().empty()) << m_Recorder.Text();

    // A changed word, then a binding: uploaded whole and bound, and left bound while no
    // other buffer takes its point.
    const float half = 0.5f;
    set.Write(0, 60, &half, 4);
    EXPECT_TRUE(set.GetBuffer(0).dirty);
    EXPECT_EQ(set.Find(7, 2, 64), 0);
    m_Recorder.Clear();
    set.Upload();
    EXPECT_EQ(m_Recorder.Calls(),
              (std::vector<std::string>{"glBindBuffer(GL_UNIFORM_BUFFER, " + std::to_string(buffer.name) + ")",
                                        "glBufferData(GL_UNIFORM_BUFFER, 64, data, GL_DYNAMIC_DRAW)",
                                        Bind(buffer, 2)}));
    float stored;
    memcpy(&stored, set.GetBuffer(0).data.data() + 60, 4);
    EXPECT_EQ(stored, 0.5f);
    m_Recorder.Clear();
    set.Upload();
    EXPECT_TRUE(m_Recorder.Calls().empty()) << m_Recorder.Text();
    set.ResetBindings();
    m_Recorder.Clear();
    set.Upload();
    EXPECT_TRUE(m_Recorder.Calls().empty());

    // Bytes outside the buffer are refused.
    {
        LogRecorder log;
        set.Write(0, 56, zeros, sizeof(zeros));
        set.Write(0, -4, &half, 4);
        EXPECT_EQ(log.CountContaining("Uniform buffer write refused"), 2);
    }
    EXPECT_FALSE(set.GetBuffer(0).dirty);

    GLuint name = buffer.name;
    m_Recorder.Clear();
    set.Clear();
    EXPECT_EQ(set.GetBufferCount(), 0);
    EXPECT_EQ(m_Recorder.Count("glDeleteBuffers"), 2);
    EXPECT_FALSE(FindGpuMemory(name | 0xB0000000u, record));
}

TEST_F(UniformBufferSetTest, BuffersAreKeptByBlockAndSizeWhateverTheirMagnitude)
{
    Make(kGfxRendererOpenGLES30, GLESProfile::GLES30());
    UniformBufferSetGLES& set = Set();
    // 64 KB is the largest block Mesa allows; a property above 16 bits must not meet a
    // smaller one whose size lands on its upper bits.
    set.Declare(3, 65536);
    set.Declare(3, 65536);
    set.Declare(1, 16);
    set.Declare(0x100001, 16);
    ASSERT_EQ(set.GetBufferCount(), 3);
    EXPECT_EQ(set.Find(3, 0, 65536), 0);
    EXPECT_EQ(set.Find(1, -1, 16), 1);
    EXPECT_EQ(set.Find(0x100001, -1, 16), 2);
    const float value = 1.0f;
    set.Write(0, 65532, &value, 4);
    m_Recorder.Clear();
    set.Upload();
    EXPECT_EQ(m_Recorder.CallsTo("glBufferData")[0], "glBufferData(GL_UNIFORM_BUFFER, 65536, data, GL_DYNAMIC_DRAW)");

    LogRecorder log;
    set.Declare(4, 0);
    EXPECT_EQ(set.GetBufferCount(), 3);
    EXPECT_EQ(log.CountContaining("Uniform buffer refused: size 0"), 1);
}

TEST_F(UniformBufferSetTest, AProgramsBlockMembersAreWrittenInTheirLayoutAndOnlyItsBuffersBound)
{
    GLESProfile profile = GLESProfile::GLES30();
    // Another program's block, declared first, at the same binding point.
    profile.uniformBlocks = {{"Other", 32}};
    Make(kGfxRendererOpenGLES30, profile);
    GpuProgramCreateResult otherResult;
    auto other = Build(SectionedText(kVertex, kFragment), otherResult);
    ASSERT_TRUE(other->IsSupported());

    m_Recorder.Profile().uniformBlocks = {{"Globals", 96}};
    m_Recorder.Profile().uniforms = {BlockMember("_Tint", GL_FLOAT_VEC4, 0, 0),
                                     BlockMember("_Scale", GL_FLOAT, 0, 16),
                                     BlockMember("_Steps", GL_INT_VEC2, 0, 32),
                                     BlockMember("_Rot", GL_FLOAT_MAT3, 0, 48)};
    GpuProgramCreateResult result;
    auto program = Build(SectionedText(kVertex, kFragment), result);
    ASSERT_TRUE(program->IsSupported());
    UniformBufferSetGLES& set = Set();
    ASSERT_EQ(set.GetBufferCount(), 2);
    set.Find(FastPropertyName("Other").index, 0, 32);
    set.Upload();

    Glintmark::PropertySheet sheet;
    sheet.SetVector(FastPropertyName("_Tint"), Vector4f(1.0f, 2.0f, 3.0f, 4.0f));
    sheet.SetFloat(FastPropertyName("_Scale"), 0.5f);
    sheet.SetVector(FastPropertyName("_Steps"), Vector4f(7.9f, -2.5f, 0.0f, 0.0f));
    Matrix4x4f rotation;
    for (int i = 0; i < 16; ++i)
        rotation.m_Data[i] = (float)(i + 1);
    sheet.SetArray(FastPropertyName("_Rot"), 16, rotation.m_Data);
    GpuProgramParamList& params = *result.params;
    std::vector<uint8_t> values((size_t)params.GetValuesSize());
    params.WriteParamValues(&sheet, values.data(), values.data(), nullptr, nullptr);

    program->ApplyGpuProgram(params, values.data());
    const UniformBufferSetGLES::Buffer& globals = set.GetBuffer(1);
    float floats[24];
    memcpy(floats, globals.data.data(), sizeof(floats));
    int32_t steps[2];
    memcpy(steps, globals.data.data() + 32, sizeof(steps));
    const float expectedFloats[] = {1, 2, 3, 4, 0.5f};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(floats[i], expectedFloats[i]) << i;
    EXPECT_EQ(steps[0], 7);
    EXPECT_EQ(steps[1], -2);
    // The 3x3 as three columns of four floats, the fourth left alone.
    const float expectedColumns[] = {1, 2, 3, 0, 5, 6, 7, 0, 9, 10, 11, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(floats[12 + i], expectedColumns[i]) << "matrix float " << i;

    // The draw binds this program's block alone at its point.
    m_Recorder.Clear();
    set.Upload();
    EXPECT_EQ(m_Recorder.CallsTo("glBindBufferBase"), std::vector<std::string>{Bind(globals, 0)});
    EXPECT_EQ(m_Recorder.CallsTo("glBufferData"),
              std::vector<std::string>{"glBufferData(GL_UNIFORM_BUFFER, 96, data, GL_DYNAMIC_DRAW)"});

    // The same values again: neither uploaded nor bound again.
    program->ApplyGpuProgram(params, values.data());
    m_Recorder.Clear();
    set.Upload();
    EXPECT_TRUE(m_Recorder.Calls().empty()) << m_Recorder.Text();
}
