// GLSL programs on the recorder, where a test chooses what the driver answers: attribute
// bindings and their limit, uniforms of every kind turned into parameters, what makes a
// program unsupported, uniform values sent once and in their type, and fog variants.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/GLSLUtilities.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Shaders/Program.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "tests/Runtime/GfxDevice/GLES/GLSLTestSupport.h"

namespace
{
// The parameters of a list by name.
std::map<std::string, ValueParameter> ValueParamsByName(const std::vector<ValueParameter>& params)
{
    // Parameters hold name ids, so PropertyName turns them back into text. Two parameters of one
    // name would fold into one entry, the later winning, which makes the map smaller than the
    // list.
    std::map<std::string, ValueParameter> byName;
    for (const ValueParameter& param : params)
        byName[PropertyName(param.nameID)] = param;
    return byName;
}

// Turns the sheet into the block of bytes that ApplyGpuProgram reads, laid out as the list wants
// it. It is a snapshot: after a change to the sheet it has to be made again.
std::vector<uint8_t> WriteValues(GpuProgramParamList& params, const Glintmark::PropertySheet& sheet)
{
    std::vector<uint8_t> values((size_t)params.GetValuesSize());
    params.WriteParamValues(&sheet, values.data(), values.data(), nullptr, nullptr);
    return values;
}

// Adds nothing to its base; it gives these tests a suite name of their own. The base brings the
// recorder, the console capture, and Make and Build.
class GlslProgramTest : public GlslRecorderTest
{
};
} // namespace

TEST_F(GlslProgramTest, AttributesTakeTheEnginesLocationsAndTheirChannelsTheirInputs)
{
    Make(kGfxRendererOpenGLES30, GLESProfile::GLES30());
    // _gles_unused__ starts like an engine attribute but is none, so no binding may appear for it.
    // _glesTANGENT stands in the text twice, in its declaration and in main, which matters below.
    std::string vertex = "attribute vec4 _glesVertex; attribute vec4 _glesColor; attribute vec3 _glesNormal;\n"
                         "attribute vec4 _glesMultiTexCoord0; attribute vec4 _glesMultiTexCoord1;\n"
                         "attribute vec4 _glesMultiTexCoord7; attribute vec4 _gles_unused__;\n"
                         "attribute vec4 _glesTANGENT;\nvoid main() { gl_Position = _glesTANGENT; }\n";
    GpuProgramCreateResult result;
    auto program = Build(SectionedText(vertex, kWhiteFragment), result);
    ASSERT_TRUE(program->IsSupported()) << m_Console.GetText();
    const GLuint gl = program->GetGLProgram(0);
    std::string prefix = "glBindAttribLocation(" + std::to_string(gl) + ", ";
    // Texture coordinate n goes to location 3 + n, so number 7 lands on 10. The tangent has no
    // fixed place and comes last, at location 5.
    EXPECT_EQ(m_Recorder.CallsTo("glBindAttribLocation"),
              (std::vector<std::string>{prefix + "0, _glesVertex)", prefix + "1, _glesColor)",
                                        prefix + "2, _glesNormal)", prefix + "3, _glesMultiTexCoord0)",
                                        prefix + "4, _glesMultiTexCoord1)", prefix + "10, _glesMultiTexCoord7)",
                                        prefix + "5, _glesTANGENT)"}));
    // Channels on their inputs; the texture coordinates past the second carry none, so the
    // tangent, named twice, takes the first free input from 7.
    const VertexChannelMap& channels = *result.channels;
    // Input 12 would belong to the coordinate at location 10 and stays empty although the
    // attribute is bound. Input 4 has no attribute at all. The tangent's input 7 gives its
    // location, 7 - 2 = 5.
    const std::pair<int, ShaderChannel> inputs[] = {{1, kShaderChannelVertex},    {2, kShaderChannelColor},
                                                    {3, kShaderChannelNormal},    {4, kShaderChannelNone},
                                                    {5, kShaderChannelTexCoord0}, {6, kShaderChannelTexCoord1},
                                                    {7, kShaderChannelTangent},   {12, kShaderChannelNone}};
    for (const auto& [input, channel] : inputs)
        EXPECT_EQ(channels.GetSourceForInput(input), channel) << "input " << input;

    // With input 7 taken the tangent moves on: the location is the input less 2. Named once,
    // it is no tangent.
    VertexChannelMap taken;
    // Occupies input 7 by hand, so the search moves on to input 8 and the location becomes 8 - 2 =
    // 6.
    taken.Bind(kShaderChannelColor, 7);
    m_Recorder.Clear();
    // The text is searched for names and not parsed: two bare words are enough to bind the
    // tangent.
    EXPECT_TRUE(BindProgramAttributes("TANGENT TANGENT", taken, gl));
    EXPECT_EQ(taken.GetSourceForInput(8), kShaderChannelTangent);
    EXPECT_EQ(m_Recorder.CallsTo("glBindAttribLocation"), std::vector<std::string>{prefix + "6, _glesTANGENT)"});
    VertexChannelMap once;
    m_Recorder.Clear();
    // Having nothing to bind is no failure, so the call still returns true while the map stays
    // empty.
    EXPECT_TRUE(BindProgramAttributes("attribute vec4 _glesTANGENT;", once, gl));
    EXPECT_EQ(m_Recorder.Count("glBindAttribLocation"), 0);
    EXPECT_EQ(once.sourceMask, 0u);
}

TEST_F(GlslProgramTest, AnAttributeBeyondTheLimitIsReportedAndTheBuildGoesOn)
{
    // 8 attributes: the sixth texture coordinate (location 8) is one too many.
    Make(kGfxRendererOpenGLES20, GLESProfile::GLES20());
    // Texture coordinate 5 belongs at 3 + 5 = 8, and eight attributes leave locations 0 to 7.
    std::string vertex = "attribute vec4 _glesVertex; attribute vec4 _glesMultiTexCoord5;\n"
                         "void main() { gl_Position = _glesVertex + _glesMultiTexCoord5; }\n";
    GpuProgramCreateResult result;
    auto program = Build(SectionedText(vertex, kWhiteFragment), result);
    EXPECT_TRUE(program->IsSupported());
    EXPECT_EQ(m_Console.GetText().find("Shader uses too many vertex attributes for this platform") != std::string::npos,
              true)
        << m_Console.GetText();
    // The coordinate is left out of the bindings. GL assigns a location of its own at link time to
    // an attribute without one, so the program can still link.
    EXPECT_EQ(m_Recorder.CallsTo("glBindAttribLocation"),
              std::vector<std::string>{"glBindAttribLocation(" + std::to_string(program->GetGLProgram(0)) +
                                       ", 0, _glesVertex)"});
}

TEST_F(GlslProgramTest, UniformsBecomeParametersByTheirTypeArrayAndBlock)
{
    GLESProfile profile = GLESProfile::GLES30();
    // Each entry is what the driver reports for an active uniform: name, type, location and, for
    // arrays, the element count; a block member has its block's index and byte offset instead of a
    // location. The names need not occur in the shader text, because the recorder answers from
    // this list.
    profile.uniforms = {
        Uniform("foo[0]", GL_FLOAT_VEC4, 10, 3),
        Uniform("one[0]", GL_FLOAT, 20, 1),
        Uniform("big[0]", GL_FLOAT_VEC2, 100, 120),
        Uniform("gl_DepthRange.near", GL_FLOAT, 5),
        Uniform("_ormel_FogParams", GL_FLOAT_VEC4, 6),
        Uniform("_ormel_FogColor", GL_FLOAT_VEC4, 7),
        Uniform("_Twist", GL_FLOAT_MAT2, 8),
        Uniform("_Layers", GL_SAMPLER_2D_ARRAY, 9),
        Uniform("_Rot", GL_FLOAT_MAT3, 30),
        Uniform("_World", GL_FLOAT_MAT4, 31),
        Uniform("_Steps", GL_INT_VEC3, 32),
        Uniform("_On", GL_BOOL, 33),
        Uniform("_MainTex", GL_SAMPLER_2D, 40),
        Uniform("_Env", GL_SAMPLER_CUBE, 41),
        Uniform("_Volume", GL_SAMPLER_3D, 42),
        Uniform("_glesLightSource[1].diffuse", GL_FLOAT_VEC4, 50),
        Uniform("_glesLightModel.ambient", GL_FLOAT_VEC4, 51),
        BlockMember("_Tint", GL_FLOAT_VEC4, 0, 16),
        BlockMember("_Rows[0]", GL_FLOAT_VEC4, 0, 32, 2),
    };
    // Block 0 of 64 bytes, the index the two members refer to. It is filled exactly: _Tint takes
    // bytes 16 to 31 and the two rows 32 to 63.
    profile.uniformBlocks = {{"Globals", 64}};
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES30, profile);

    GpuProgramCreateResult result;
    ProgramPropertySet usage;
    // Must be set before Build, which fills the set through this pointer while it collects the
    // uniforms.
    result.propertyUsage = &usage;
    auto program = Build(SectionedText(kPassThroughVertex, kWhiteFragment), result);
    ASSERT_TRUE(program->IsSupported()) << m_Console.GetText();
    const GpuProgramParamList& params = *result.params;

    struct Expected
    {
        const char* name;
        int location;
        int type;
        int rows;
        int columns;
    };
    // "one[0]" is an array of a single element and still becomes "one0". The light names turn into
    // the engine's built-in ones, with the light's number as suffix. Missing here are
    // gl_DepthRange.near, the two fog uniforms, the 2x2 matrix and the array sampler: they yield
    // no parameter and do not fail the build.
    std::vector<Expected> expected = {
        {"foo0", 10, kShaderParamFloat, 1, 4},  {"foo1", 11, kShaderParamFloat, 1, 4},
        {"foo2", 12, kShaderParamFloat, 1, 4},  {"one0", 20, kShaderParamFloat, 1, 1},
        {"_Rot", 30, kShaderParamFloat, 3, 3},  {"_World", 31, kShaderParamFloat, 4, 4},
        {"_Steps", 32, kShaderParamInt, 1, 3},  {"_On", 33, kShaderParamBool, 1, 1},
        {"ormel_LightColor1", 50, kShaderParamFloat, 1, 4},
        {"glstate_lightmodel_ambient", 51, kShaderParamFloat, 1, 4},
    };
    // Arrays stop at 99 elements.
    for (int element = 0; element < 99; ++element)
        expected.push_back({nullptr, 100 + element, kShaderParamFloat, 1, 2});
    std::map<std::string, ValueParameter> byName = ValueParamsByName(params.GetValueParams());
    // Ten named entries and 99 elements make 109. The equal count is what proves that the uniforms
    // left out above gave no parameter under some other name.
    EXPECT_EQ(byName.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // Entries without a name are elements of "big". They follow ten named ones, so entry 10 is
        // big0; the 10 has to change with the list above.
        std::string name = expected[i].name != nullptr ? expected[i].name : "big" + std::to_string(i - 10);
        SCOPED_TRACE(name);
        auto found = byName.find(name);
        ASSERT_NE(found, byName.end());
        EXPECT_EQ(found->second.index, expected[i].location);
        EXPECT_EQ(found->second.type, expected[i].type);
        EXPECT_EQ(found->second.rows, expected[i].rows);
        EXPECT_EQ(found->second.columns, expected[i].columns);
    }
    EXPECT_EQ(byName.count("big99"), 0u);
    EXPECT_EQ(m_Console.GetText().find("GLSL: array sizes larger than 99 not supported") != std::string::npos, true);

    // The block: a constant buffer bound at its index, its members at their offsets, the
    // array's second element a stride further.
    ASSERT_EQ(params.GetConstantBuffers().size(), 1u);
    const ConstantBufferParameters& block = params.GetConstantBuffers()[0];
    EXPECT_EQ(PropertyName(block.nameID), "Globals");
    EXPECT_EQ(block.size, 64);
    std::map<std::string, ValueParameter> members = ValueParamsByName(block.valueParams);
    ASSERT_EQ(members.size(), 3u);
    // Inside a block `index` is a byte offset and not a location. The second row is at 32 + 16 =
    // 48, because a vec4 takes 16 bytes.
    EXPECT_EQ(members["_Tint"].index, 16);
    EXPECT_EQ(members["_Rows0"].index, 32);
    EXPECT_EQ(members["_Rows1"].index, 48);
    EXPECT_EQ(m_Recorder.Count("glUniformBlockBinding"), 1);
    EXPECT_EQ(device.GetState().uniformBuffers.GetBufferCount(), 1) << "the device declared it";

    // Samplers on units in their order, each told its unit.
    const std::vector<TextureParameter>& textures = params.GetTextureParams();
    ASSERT_EQ(textures.size(), 3u);
    const std::pair<const char*, TextureDimension> samplers[] = {
        {"_MainTex", kTexDim2D}, {"_Env", kTexDimCube}, {"_Volume", kTexDim3D}};
    for (int unit = 0; unit < 3; ++unit)
    {
        EXPECT_EQ(PropertyName(textures[unit].nameID), samplers[unit].first);
        EXPECT_EQ(textures[unit].index, unit);
        EXPECT_EQ(textures[unit].samplerIndex, -1);
        EXPECT_EQ(textures[unit].dimension, samplers[unit].second);
    }
    // The first number is the sampler's location, the second its unit. These are sent once at
    // build time, so draws need not repeat them.
    EXPECT_EQ(m_Recorder.CallsTo("glUniform1i"),
              (std::vector<std::string>{"glUniform1i(40, 0)", "glUniform1i(41, 1)", "glUniform1i(42, 2)"}));

    // The pass's properties: the material's, not the built-in values.
    EXPECT_TRUE(usage.Contains(FastPropertyName("_Rot").index));
    EXPECT_TRUE(usage.Contains(FastPropertyName("_MainTex").index));
    EXPECT_FALSE(usage.Contains(FastPropertyName("ormel_LightColor1").index));
}

TEST_F(GlslProgramTest, RefusalsLeaveTheProgramUnsupported)
{
    // `lines` are messages that must appear in the console. `created` tells whether the GL program
    // and its parameter list exist even though the program counts as unsupported.
    struct Case
    {
        const char* what;
        GfxRendererKind kind;
        std::string text;
        std::vector<std::string> lines;
        bool created;
    } cases[] = {
        {"more samplers than units", kGfxRendererOpenGLES30, SectionedText(kPassThroughVertex, kWhiteFragment),
         {"Warning: Shader 'Test/Recorded' exceeds the number of texture image units, marking as unsupported."},
         true},
        {"vertex textures without vertex texture units", kGfxRendererOpenGLES20,
         SectionedText("uniform sampler2D _Height;\nvoid main() { gl_Position = texture2D(_Height, vec2(0.0)); }\n",
                       kWhiteFragment),
         {"GLES20: Test/Recorded:\n", "GLES20: vprog textures are used, but not supported.\n",
          "Warning: Creation of shader 'Test/Recorded' failed."},
         false},
        {"a fragment stage the driver refuses", kGfxRendererOpenGLES30,
         SectionedText(kPassThroughVertex, "#error no\nvoid main() {}\n"),
         {"-------- Test/Recorded\n", "-------- failed compiling fragment shader:\n", "#error no\n",
          "-------- GLSL error: ERROR: 0:1: the driver refuses this shader\n\n",
          "Warning: Creation of shader 'Test/Recorded' failed."},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GLESProfile profile = c.kind == kGfxRendererOpenGLES20 ? GLESProfile::GLES20() : GLESProfile::GLES30();
        // One unit against the two samplers below fails the first case after a good link. The
        // other two cases carry the same profile but fail earlier, before the samplers are
        // counted.
        profile.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 1;
        profile.uniforms = {Uniform("_A", GL_SAMPLER_2D, 1), Uniform("_B", GL_SAMPLER_2D, 2)};
        // Each case gets a device of its own. The console is cleared after that and before the
        // build, so the lines looked for come from this case.
        Make(c.kind, profile);
        m_Console.Clear();
        GpuProgramCreateResult result;
        auto program = Build(c.text, result);
        EXPECT_FALSE(program->IsSupported());
        EXPECT_FALSE(result.success);
        for (const std::string& line : c.lines)
            EXPECT_TRUE(m_Console.Contains(line)) << line << "\n" << m_Console.GetText();
        // Too many samplers are noticed only once the program is linked and its uniforms are read,
        // so that case keeps both; the other two lack at least one of them.
        EXPECT_EQ(program->GetGLProgram(0) != 0 && result.params != nullptr, c.created);
    }

    // A link the driver refuses is reported with the program's log.
    GLESProfile refusing = GLESProfile::GLES30();
    // Both stages compile and the link alone fails, so the log has to come from the program, and
    // no stage may be blamed for it.
    refusing.failLinks = true;
    Make(kGfxRendererOpenGLES30, refusing);
    m_Console.Clear();
    GpuProgramCreateResult result;
    auto program = Build(SectionedText(kPassThroughVertex, kWhiteFragment), result);
    EXPECT_FALSE(program->IsSupported());
    EXPECT_TRUE(m_Console.Contains("-------- GLSL error: error: the program did not link\n\n"));
    EXPECT_FALSE(m_Console.Contains("-------- failed compiling"));

    // An empty text makes a program that stays supported and does nothing.
    m_Recorder.Clear();
    GpuProgramCreateResult empty;
    auto nothing = Build("", empty);
    EXPECT_TRUE(nothing->IsSupported());
    EXPECT_TRUE(empty.perFogModeParams);
    EXPECT_EQ(nothing->GetProgramKind(), 6);
    GpuProgramParamList params;
    EXPECT_EQ(nothing->ApplyGpuProgram(params, nullptr), 0);
    EXPECT_TRUE(m_Recorder.Calls().empty()) << m_Recorder.Text();
}

TEST_F(GlslProgramTest, ValuesReachGLOnceAndInTheirType)
{
    GLESProfile profile = GLESProfile::GLES20();
    // One uniform for each way a value can be sent: float, int and bool, scalar and vector, a
    // matrix, and a sampler, whose unit is set when the program is built.
    profile.uniforms = {Uniform("_Color", GL_FLOAT_VEC4, 1), Uniform("_Count", GL_INT_VEC2, 2),
                        Uniform("_On", GL_BOOL, 3),          Uniform("_Rot", GL_FLOAT_MAT3, 4),
                        Uniform("_Big", GL_INT, 5),          Uniform("_Nan", GL_INT, 6),
                        Uniform("_Scalar", GL_FLOAT, 7),     Uniform("_Tex", GL_SAMPLER_2D, 8)};
    Make(kGfxRendererOpenGLES20, profile);
    GpuProgramCreateResult result;
    auto program = Build(SectionedText(kPassThroughVertex, kWhiteFragment), result);
    ASSERT_TRUE(program->IsSupported());
    GpuProgramParamList& params = *result.params;

    Glintmark::PropertySheet sheet;
    sheet.SetVector(FastPropertyName("_Color"), Vector4f(1.0f, 2.0f, 3.0f, 4.0f));
    // The sheet holds floats, and an integer uniform gets them cut towards zero: 2.9 becomes 2 and
    // -3.7 becomes -3, not -4.
    sheet.SetVector(FastPropertyName("_Count"), Vector4f(2.9f, -3.7f, 0.0f, 0.0f));
    sheet.SetFloat(FastPropertyName("_On"), 1.0f);
    Matrix4x4f rotation;
    // Each element holds its own index, so the numbers in the recorded call tell which elements
    // were taken. A 3x3 uniform gets 0 1 2, 4 5 6 and 8 9 10: the fourth of each group and the
    // last group are left out.
    for (int i = 0; i < 16; ++i)
        rotation.m_Data[i] = (float)i;
    sheet.SetArray(FastPropertyName("_Rot"), 16, rotation.m_Data);
    // 3e9 is more than an int can hold and comes out as the largest int, 2147483647; the NaN on
    // the next line comes out as 0. A plain C++ cast would be undefined for both.
    sheet.SetFloat(FastPropertyName("_Big"), 3e9f);
    sheet.SetFloat(FastPropertyName("_Nan"), std::numeric_limits<float>::quiet_NaN());
    sheet.SetFloat(FastPropertyName("_Scalar"), 0.25f);
    std::vector<uint8_t> values = WriteValues(params, sheet);

    // Drops the calls made by the build, sampler units included, so that what follows counts the
    // draw's calls alone.
    m_Recorder.Clear();
    EXPECT_EQ(program->ApplyGpuProgram(params, values.data()), 0);
    const std::vector<std::string> first = {"glUniform4fv(1, 1, [1 2 3 4])",
                                            "glUniform2iv(2, 1, [2 -3])",
                                            "glUniform1iv(3, 1, [1])",
                                            "glUniformMatrix3fv(4, 1, GL_FALSE, [0 1 2 4 5 6 8 9 10])",
                                            "glUniform1iv(5, 1, [2147483647])",
                                            "glUniform1iv(6, 1, [0])",
                                            "glUniform1fv(7, 1, [0.25])"};
    // Each call has to occur exactly once; their order is left open.
    for (const std::string& call : first)
        EXPECT_EQ(std::count(m_Recorder.Calls().begin(), m_Recorder.Calls().end(), call), 1) << call << "\n"
                                                                                              << m_Recorder.Text();
    EXPECT_EQ(m_Recorder.Count("glUseProgram"), 0) << "current since it was made";

    // Again with the same values: only the matrix, which is not cached, and the program stays.
    m_Recorder.Clear();
    // The value cache compares with what was sent last and holds back what is equal, so an
    // unchanged material costs no more than its matrices.
    program->ApplyGpuProgram(params, values.data());
    EXPECT_EQ(m_Recorder.StateCalls(),
              std::vector<std::string>{"glUniformMatrix3fv(4, 1, GL_FALSE, [0 1 2 4 5 6 8 9 10])"});

    // One value changed: one call.
    sheet.SetVector(FastPropertyName("_Color"), Vector4f(1.0f, 2.0f, 3.0f, 5.0f));
    // The byte block is a snapshot, so the change reaches the program only after it is written
    // again. One component differs, and the whole vector is sent.
    values = WriteValues(params, sheet);
    m_Recorder.Clear();
    program->ApplyGpuProgram(params, values.data());
    EXPECT_EQ(m_Recorder.CallsTo("glUniform4fv"), std::vector<std::string>{"glUniform4fv(1, 1, [1 2 3 5])"});
    EXPECT_EQ(m_Recorder.Count("glUniform2iv") + m_Recorder.Count("glUniform1iv") + m_Recorder.Count("glUniform1fv"),
              0);

    // A material property set in between goes through the same cache: the next draw puts
    // the program's own value back.
    const float other[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    // This leaves 9 9 9 9 at location 1. If it went past the cache, the cache would still hold 1 2
    // 3 5, the next draw would take its value for already sent, and the wrong colour would stay.
    SetVectorUniformByDim(program->GetValueCache(0), false, 1, 4, other);
    SetVectorUniformByDim(program->GetValueCache(0), false, 1, 4, other);
    m_Recorder.Clear();
    program->ApplyGpuProgram(params, values.data());
    EXPECT_EQ(m_Recorder.CallsTo("glUniform4fv"), std::vector<std::string>{"glUniform4fv(1, 1, [1 2 3 5])"});
}

TEST_F(GlslProgramTest, FogVariantsAreBuiltOnFirstUseAndTakeTheDevicesFog)
{
    GLESProfile profile = GLESProfile::GLES30();
    profile.uniforms = {Uniform("_ormel_FogParams", GL_FLOAT_VEC4, 60), Uniform("_ormel_FogColor", GL_FLOAT_VEC4, 61)};
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES30, profile);
    GpuProgramCreateResult result;
    auto program = Build(SectionedText(kPassThroughVertex, kWhiteFragment), result);
    ASSERT_TRUE(program->IsSupported());
    // The recorder reports the fog uniforms for each program, this one included. Variant zero has
    // no location for them all the same, so it is never sent fog values.
    EXPECT_EQ(program->GetFogParamsLocation(0), -1);

    GpuProgramParamList lists[4];
    VertexChannelMap channels;
    m_Recorder.Clear();
    // No fog means variant zero, which exists since the build, so no program may be created for
    // it.
    EXPECT_EQ(program->GetFogVariant(kFogDisabled, lists[0], channels), 0);
    EXPECT_EQ(m_Recorder.Count("glCreateProgram"), 0);

    struct Case
    {
        int mode;
        float start, end, density;
        // The four numbers are density / sqrt(ln 2), density / ln 2, -1 / (end - start) and end /
        // (end - start). Density 0.5 gives 0.600561 and 0.721348; a range of 2 to 6 gives -1/4 =
        // -0.25 and 6/4 = 1.5. The last two are 0 in the exponential modes, and also when start
        // equals end, which avoids a division by zero.
        const char* params;
    } cases[] = {
        {kFogLinear, 5.0f, 5.0f, 0.5f, "[0.600561 0.721348 0 0]"},
        {kFogLinear, 2.0f, 6.0f, 0.0f, "[0 0 -0.25 1.5]"},
        {kFogExp, 2.0f, 6.0f, 2.0f, "[2.40224 2.88539 0 0]"},
        {kFogExp2, 1.0f, 3.0f, 1.0f, "[1.20112 1.4427 0 0]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.params);
        m_Recorder.Clear();
        // Has to be read before GetFogVariant builds the program. It is false just for the second
        // linear case, which finds the variant of the first.
        bool first = program->GetGLProgram(c.mode) == 0;
        EXPECT_EQ(program->GetFogVariant(c.mode, lists[c.mode], channels), c.mode);
        EXPECT_EQ(m_Recorder.Count("glCreateProgram"), first ? 1 : 0) << "built once";
        EXPECT_EQ(program->GetFogParamsLocation(c.mode), 60);
        EXPECT_EQ(program->GetFogColorLocation(c.mode), 61);

        GfxFogParams fog;
        fog.mode = c.mode;
        fog.color = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
        fog.start = c.start;
        fog.end = c.end;
        fog.density = c.density;
        device.EnableFog(fog);
        // Another program is current: the draw makes the variant current.
        UseProgramGLES(0);
        m_Recorder.Clear();
        EXPECT_EQ(program->ApplyGpuProgram(lists[c.mode], nullptr), c.mode);
        EXPECT_EQ(m_Recorder.CallsTo("glUseProgram"),
                  std::vector<std::string>{"glUseProgram(" + std::to_string(program->GetGLProgram(c.mode)) + ")"});
        // The colour once per variant; the parameters whenever they change.
        std::vector<std::string> sets = m_Recorder.CallsTo("glUniform4fv");
        std::vector<std::string> expected = {std::string("glUniform4fv(60, 1, ") + c.params + ")"};
        if (first)
            expected.insert(expected.begin(), "glUniform4fv(61, 1, [0.25 0.5 0.75 1])");
        EXPECT_EQ(sets, expected);
    }
    // The same fog again sets nothing.
    m_Recorder.Clear();
    // The exponential-squared variant was applied last and the device's fog has not changed since,
    // so its cached values still match.
    program->ApplyGpuProgram(lists[kFogExp2], nullptr);
    EXPECT_EQ(m_Recorder.Count("glUniform4fv"), 0);
}

TEST_F(GlslProgramTest, AFogVariantThatFailsIsNeverTriedAgainAndDrawsUseVariantZero)
{
    // No gl_Position to put the fog after: the patch fails. A fog varying the driver refuses:
    // the build fails.
    struct Case
    {
        const char* what;
        std::string vertex;
        const char* refused;
        const char* line;
    } cases[] = {
        {"patch", "void main() {}\n", "#error", "failed to patch fog code into shader"},
        {"build", kPassThroughVertex, "_ormel_FogVar", "-------- failed compiling vertex program:"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GfxDeviceGLES& device = Make(kGfxRendererOpenGLES30, GLESProfile::GLES30());
        // Text that makes the driver refuse a shader. In the first case it matches no source, so
        // the failure is the patch's own. In the second it is a name the patch brings in, so
        // variant zero compiles and the fogged one does not.
        m_Recorder.Profile().refusedSourceText = c.refused;
        GpuProgramCreateResult result;
        auto program = Build(SectionedText(c.vertex, kWhiteFragment), result);
        ASSERT_TRUE(program->IsSupported());
        GpuProgramParamList list;
        VertexChannelMap channels;
        m_Console.Clear();
        // 0 tells the caller to go on with variant zero. The mode is marked as failed and keeps
        // neither program nor shader.
        EXPECT_EQ(program->GetFogVariant(kFogExp, list, channels), 0);
        EXPECT_TRUE(program->HasVariantFailed(kFogExp));
        EXPECT_EQ(program->GetGLProgram(kFogExp), 0u);
        EXPECT_EQ(program->GetVertexShader(kFogExp), 0u);
        EXPECT_TRUE(m_Console.Contains(c.line)) << m_Console.GetText();
        // The one program left is variant zero's. The shader count is kept to show that asking
        // again leaves no more shaders behind.
        size_t programs = m_Recorder.LiveProgramCount(), shaders = m_Recorder.LiveShaderCount();
        EXPECT_EQ(programs, 1u) << "the failed variant's program is deleted";

        m_Console.Clear();
        m_Recorder.Clear();
        // The mark from the first try answers this call: no GL object is made and no message
        // written, so a broken variant does not cost a build and a console line for each draw.
        EXPECT_EQ(program->GetFogVariant(kFogExp, list, channels), 0);
        EXPECT_EQ(m_Recorder.Count("glCreateProgram") + m_Recorder.Count("glCreateShader"), 0);
        EXPECT_TRUE(m_Console.GetText().empty()) << m_Console.GetText();
        EXPECT_EQ(m_Recorder.LiveShaderCount(), shaders);

        GfxFogParams fog;
        fog.mode = kFogExp;
        fog.density = 1.0f;
        // The device's fog matches the failed mode, so this is the draw that would have wanted the
        // variant; it still has to come out with variant zero.
        device.EnableFog(fog);
        UseProgramGLES(0);
        m_Recorder.Clear();
        EXPECT_EQ(program->ApplyGpuProgram(*result.params, nullptr), 0);
        EXPECT_EQ(m_Recorder.CallsTo("glUseProgram"),
                  std::vector<std::string>{"glUseProgram(" + std::to_string(program->GetGLProgram(0)) + ")"});
        // The program goes first, while the device it was made on still exists; the next case
        // starts with a new device.
        program.reset();
        m_Device.reset();
    }
}

TEST_F(GlslProgramTest, ACubeLodFragmentCompilesAgainWithCoreNamesWhereTheDriverNeedsIt)
{
    for (bool workaround : {true, false})
    {
        SCOPED_TRACE(workaround);
        Make(kGfxRendererOpenGLES20, GLESProfile::GLES20());
        // Set between Make and Build: the flag belongs to the current device's capabilities and
        // has to stand when the fragment stage is prepared.
        gGraphicsCaps.hasBuggyTextureCubeLod = workaround;
        // The driver refuses any source that holds the EXT name. The program can work only if the
        // compile that counts no longer contains it, so support has to follow the flag.
        m_Recorder.Profile().refusedSourceText = "textureCubeLodEXT";
        m_Console.Clear();
        std::string fragment = "#extension GL_EXT_shader_texture_lod : enable\nuniform samplerCube _Sky;\n"
                               "void main() { gl_FragColor = textureCubeLodEXT(_Sky, vec3(1.0), 0.0); }\n";
        GpuProgramCreateResult result;
        auto program = Build(SectionedText(kPassThroughVertex, fragment), result);
        EXPECT_EQ(program->IsSupported(), workaround) << m_Console.GetText();
        EXPECT_EQ(m_Console.Contains("GL_EXT_shader_texture_lod extension is buggy on PowerVR drivers.\n"), workaround);
        if (workaround)
        {
            EXPECT_TRUE(m_Console.Contains("textureCubeLodEXT or textureCubeGradEXT usage detected.\n"));
            std::string compiled = m_Recorder.LastShaderSource(GL_FRAGMENT_SHADER);
            // The three letters of EXT are overwritten with spaces, so the text keeps its length
            // and nothing behind the name moves.
            EXPECT_NE(compiled.find("textureCubeLod   (_Sky"), std::string::npos) << compiled;
            // One compile for the vertex stage and two for the fragment stage, first as written
            // and then with the names replaced.
            EXPECT_EQ(m_Recorder.Count("glCompileShader"), 3) << "the fragment stage twice";
        }
        program.reset();
        m_Device.reset();
    }
}

TEST_F(GlslProgramTest, ShaderParametersOfAFogModeAreTheVariantsOwnOrThoseWithoutFogWhenItCannotBeBuilt)
{
    GLESProfile profile = GLESProfile::GLES30();
    profile.uniforms = {Uniform("_Color", GL_FLOAT_VEC4, 5), Uniform("_ormel_FogParams", GL_FLOAT_VEC4, 60),
                        Uniform("_ormel_FogColor", GL_FLOAT_VEC4, 61)};
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES30, profile);
    // No gl_Position to put the fog after: that variant cannot be built.
    for (const std::string& vertex : {kPassThroughVertex, std::string("void main() {}\n")})
    {
        // The same checks run for both texts; this tells whether the fogged variant is expected to
        // exist.
        const bool builds = vertex == kPassThroughVertex;
        // The SubProgram owns the program and a parameter list for each fog mode. The tag in front
        // makes the text a GLSL one, which the cast below relies on.
        Glintmark::SubProgram variant(("!!GLES3" + SectionedText(vertex, kWhiteFragment)).c_str(), nullptr);
        ASSERT_TRUE(variant.HasSeparateFogParams());
        auto* program = static_cast<GlslGpuProgramGLES*>(variant.GetGpuProgram());
        ASSERT_NE(program, nullptr);
        // Addresses are compared: the program refers to the SubProgram's own list, so what the
        // device prepares for a mode is what a draw later reads from the variant.
        EXPECT_EQ(program->GetFogModeParams(kFogExp), &variant.GetParams(kFogExp));
        // One parameter, _Color: the two fog uniforms are reported by the driver too, but the
        // device sets those and not the material.
        ASSERT_EQ(variant.GetParams(kFogDisabled).GetValueParams().size(), 1u);

        device.CreateShaderParameters(program, kFogExp);
        const GpuProgramParamList& exp = variant.GetParams(kFogExp);
        // The list counts as prepared even when the variant could not be built, and then holds the
        // parameters of the variant without fog.
        EXPECT_EQ(exp.GetState(), GpuProgramParamList::kStatePrepared) << builds;
        EXPECT_EQ(program->GetGLProgram(kFogExp) != 0, builds);
        // Either way the list holds the material's value, so that the draw sets it.
        ASSERT_EQ(exp.GetValueParams().size(), 1u) << builds;
        EXPECT_EQ(PropertyName(exp.GetValueParams()[0].nameID), "_Color");
        // Preparing one mode leaves the others alone; their variants wait until they are asked
        // for.
        EXPECT_NE(variant.GetParams(kFogLinear).GetState(), GpuProgramParamList::kStatePrepared);
        // No fog, and programs of no GLSL text, ask nothing of the device.
        m_Recorder.Clear();
        device.CreateShaderParameters(program, kFogDisabled);
        device.CreateShaderParameters(program, kFogUnknown);
        device.CreateShaderParameters(nullptr, kFogExp);
        EXPECT_EQ(m_Recorder.Count("glCreateProgram"), 0);
    }
}
