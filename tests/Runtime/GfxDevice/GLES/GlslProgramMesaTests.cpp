// GLSL programs on Mesa through the shell's headless context, on both devices: texts split
// into their stages and prepared as the driver sees them, attributes at the engine's
// locations, uniforms found as parameters, fog variants and uniform blocks that draw what
// they should, and the program-binary cache loading what it stored and rebuilding what the
// driver refuses.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/GLES/GLSLProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/Runtime/GfxDevice/GLES/GLSLTestSupport.h"

namespace
{
// The side of the viewport in pixels. Draw reads pixel (8, 8), well away from the triangle's long
// edge, which touches the viewport just at its top right corner.
const int kSize = 16;

// A text for the device: the second stage's version line is shared with the first.
std::string Text(bool gles30, const std::string& vertexBody, const std::string& fragmentBody,
                 const std::string& common = "")
{
    // GLSL ES 3.00 wants #version ahead of everything else in a shader, so it follows the tag
    // directly and `common` comes after it. Without such a line a text counts as GLSL ES 1.00,
    // which is what the OpenGL ES 2 form relies on.
    std::string text = gles30 ? "!!GLES3#version 300 es\n" : "!!GLES";
    text += common;
    // Both bodies must end in a newline: #endif is appended as it is, and a directive has to start
    // its own line.
    text += "#ifdef VERTEX\n" + vertexBody + "#endif\n";
    text += "#ifdef FRAGMENT\n" + fragmentBody + "#endif\n";
    return text;
}

// A position attribute drawn as a triangle that covers the viewport, at depth z.
std::string PositionVertex(bool gles30, const std::string& extra = "", const std::string& z = "0.0")
{
    // `extra` lands between the attribute and main, so it can hold declarations. `z` is pasted as
    // GLSL text and must be a float literal: GLSL ES 1.00 does not turn "0" into a float. With w
    // at 1.0 the depth is the same after the division.
    return std::string(gles30 ? "in" : "attribute") + " vec4 _glesVertex;\n" + extra +
           "void main() {\n  gl_Position = vec4(_glesVertex.xy, " + z + ", 1.0);\n}\n";
}

// `color` is a vec4 expression in GLSL. GLSL ES 3.00 has no gl_FragColor, hence the declared
// output. No float precision is given here, though a fragment stage has no default for it: the
// program under test has to add one.
std::string ColorFragment(bool gles30, const std::string& declarations, const std::string& color)
{
    if (gles30)
        return declarations + "out vec4 _glesFragColor;\nvoid main() {\n  _glesFragColor = " + color + ";\n}\n";
    return declarations + "void main() {\n  gl_FragColor = " + color + ";\n}\n";
}

// Asks the driver for the text it was given, which shows what the engine did to a stage before
// compiling it. The reported length counts the closing zero and is 0 for a shader without source,
// so the buffer is kept at one byte or more and then cut to the count written, which leaves the
// zero out.
std::string ShaderSource(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
    std::string source((size_t)std::max(length, 1), '\0');
    GLsizei written = 0;
    glGetShaderSource(shader, length, &written, source.data());
    source.resize((size_t)written);
    return source;
}

struct Pixel
{
    int r, g, b, a;
};

// Runs each test against a real driver. Build hands out borrowed pointers while m_Programs owns
// the programs, so that several can live side by side in one test; Draw shows what the program
// applied last puts on the screen.
class GlslOnMesa : public GLESOnMesaTest
{
protected:
    void SetUp() override
    {
        GLESOnMesaTest::SetUp();
        // A skip in the base's SetUp returns from that function alone, so the derived one has to
        // look for itself before it touches GL.
        if (IsSkipped())
            return;
        // The engine's messages name the shader from this global; the failure test looks for
        // 'Test/Shader' in the console.
        CurrentShaderName = "Test/Shader";
        // GL can hold more than one error flag, so they are read until none is left. Otherwise an
        // error from the set-up would fail the glGetError checks at the end of the tests.
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }
    void TearDown() override
    {
        // The programs go before the base's TearDown, while the device that made them is still
        // there. GoogleTest calls this after a skipped SetUp too, when the list is simply empty.
        m_Programs.clear();
        CurrentShaderName.clear();
        GLESOnMesaTest::TearDown();
    }
    // The cast is unchecked; it holds because both values the suite is instantiated with are
    // OpenGL ES renderers.
    GfxDeviceGLES& Device() { return static_cast<GfxDeviceGLES&>(GetGfxDevice()); }

    // The device's program for the text, kept until the test ends.
    GlslGpuProgramGLES* Build(const std::string& text, GpuProgramCreateResult& result)
    {
        GpuProgram* program = GetGfxDevice().CreateGpuProgram(text.c_str(), result);
        // The list takes ownership at once, before a test can fail and return. When it grows it
        // moves the unique_ptrs and not the programs, so pointers handed out earlier stay valid.
        m_Programs.emplace_back(program);
        // Null when the device made another kind of program, which is why callers check the
        // pointer before they use it.
        return dynamic_cast<GlslGpuProgramGLES*>(program);
    }

    // Draws one triangle over the viewport with the program's current variant and reads
    // the pixel in the middle.
    Pixel Draw()
    {
        // The vertices are read from this memory when glDrawArrays runs and not when the pointer
        // is set, so they have to outlive that call.
        static const float kTriangle[] = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
        Device().SetViewport(0, 0, kSize, kSize);
        // With a buffer bound, glVertexAttribPointer would take kTriangle for an offset into that
        // buffer instead of an address.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // Cleared to zero alpha: the tests expect an alpha of 255, so a draw that covers nothing
        // cannot pass for a right one, whatever its colour.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Location 0 is where the engine binds _glesVertex. Two floats are given for each vertex,
        // and PositionVertex reads no more than xy.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kTriangle);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDisableVertexAttribArray(0);
        uint8_t pixel[4] = {};
        // RGBA with unsigned bytes is the pair OpenGL ES accepts for reading back any normalized
        // colour buffer.
        glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    // The members are constructed before SetUp runs, so the cache folder and the console capture
    // are in place before a test builds its first program.
    ScopedCachesFolder m_Caches;
    ConsoleCapture m_Console;
    std::vector<std::unique_ptr<GpuProgram>> m_Programs;
};

// Two steps of slack absorb the rounding to 8 bits: 0.5 becomes 127.5 of 255, which may be stored
// as 127 or 128.
void ExpectPixel(const Pixel& pixel, int r, int g, int b, int a)
{
    EXPECT_NEAR(pixel.r, r, 2);
    EXPECT_NEAR(pixel.g, g, 2);
    EXPECT_NEAR(pixel.b, b, 2);
    EXPECT_NEAR(pixel.a, a, 2);
}

INSTANTIATE_TEST_SUITE_P(BothDevices, GlslOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
} // namespace

TEST_P(GlslOnMesa, TextsSplitIntoPreparedStagesWithAttributesAndUniformsInPlace)
{
    const bool gles30 = IsGLES30();
    const std::string attribute = gles30 ? "in" : "attribute";
    // main reads all three attributes and all three array elements. The linker may drop what goes
    // unused, and its location would then come back as -1.
    std::string vertex = attribute + " vec4 _glesVertex;\n" + attribute + " vec3 _glesNormal;\n" + attribute +
                         " vec4 _glesMultiTexCoord0;\nuniform vec4 _Offsets[3];\n" +
                         "void main() {\n  gl_Position = _glesVertex + _Offsets[0] + _Offsets[1] + _Offsets[2]"
                         " + vec4(_glesNormal, 0.0) + _glesMultiTexCoord0;\n}\n";
    // A nested block stays in its section.
    std::string fragment = "uniform sampler2D _MainTex;\nuniform sampler2D _Detail;\n"
                           "#if defined(SHARED)\n#ifdef NESTED\n#endif\n#endif\n" +
                           ColorFragment(gles30, "", std::string(gles30 ? "texture" : "texture2D") +
                                                         "(_MainTex, vec2(0.5)) * " + (gles30 ? "texture" : "texture2D") +
                                                         "(_Detail, vec2(0.5))");
    GpuProgramCreateResult result;
    // The #define goes in above both sections, so it has to turn up in both stages, and it makes
    // the fragment's nested #if block active.
    GlslGpuProgramGLES* program = Build(Text(gles30, vertex, fragment, "#define SHARED 1\n"), result);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsSupported()) << m_Console.GetText();
    EXPECT_TRUE(result.success);
    EXPECT_TRUE(result.perFogModeParams);
    const GLuint gl = program->GetGLProgram(0);
    GLint linked = GL_FALSE;
    glGetProgramiv(gl, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);

    // The stages as the driver has them: the shared part first; the fragment stage's float
    // precision after its pre-processor head.
    std::string common = gles30 ? "#version 300 es\n#define SHARED 1\n" : "#define SHARED 1\n";
    // The "!!GLES" tag and the section directives are gone, and one newline stands between the
    // shared part and the body. The vertex stage needs no precision line, since GLSL ES gives
    // floats a default there.
    EXPECT_EQ(ShaderSource(program->GetVertexShader(0)), common + "\n" + vertex);
    EXPECT_EQ(program->GetVertexSource(), common + "\n" + vertex);
    EXPECT_EQ(ShaderSource(program->GetFragmentShader(0)),
              common + "\n" + (gles30 ? "precision highp float;\n" : "precision mediump float;\n") + fragment);
    // The text the program keeps is the one without the precision line; that line is added just
    // for the driver.
    EXPECT_EQ(program->GetSourceText(), common + "\n" + fragment);

    // Attributes at the engine's locations, their channels on their inputs.
    EXPECT_EQ(glGetAttribLocation(gl, "_glesVertex"), 0);
    EXPECT_EQ(glGetAttribLocation(gl, "_glesNormal"), 2);
    EXPECT_EQ(glGetAttribLocation(gl, "_glesMultiTexCoord0"), 3);
    ASSERT_NE(result.channels, nullptr);
    // Inputs are numbered apart from locations: the position is input 1 at location 0, the normal
    // input 3 at location 2, the first texture coordinate input 5 at location 3.
    EXPECT_EQ(result.channels->GetSourceForInput(1), kShaderChannelVertex);
    EXPECT_EQ(result.channels->GetSourceForInput(3), kShaderChannelNormal);
    EXPECT_EQ(result.channels->GetSourceForInput(5), kShaderChannelTexCoord0);

    // The array's elements, each with its own location; the samplers on units in order.
    ASSERT_NE(result.params, nullptr);
    for (int element = 0; element < 3; ++element)
    {
        // An element's parameter is named without brackets, so "_Offsets[2]" in GL is looked up as
        // "_Offsets2".
        std::string name = "_Offsets" + std::to_string(element);
        int buffer = 0;
        const ValueParameter* param = result.params->FindValueParam(FastPropertyName(name.c_str()).index, buffer);
        ASSERT_NE(param, nullptr) << name;
        std::string glName = "_Offsets[" + std::to_string(element) + "]";
        // For a uniform outside a block `index` is the GL location. The driver is free to choose
        // it, so the test asks the driver instead of expecting a number.
        EXPECT_EQ(param->index, glGetUniformLocation(gl, glName.c_str())) << name;
        EXPECT_EQ(param->columns, 4);
    }
    const std::vector<TextureParameter>& textures = result.params->GetTextureParams();
    ASSERT_EQ(textures.size(), 2u);
    // The driver may list the two samplers in either order, so each is found by name and its unit
    // compared with what the linked program holds.
    for (const char* name : {"_MainTex", "_Detail"})
    {
        const TextureParameter* texture = result.params->FindTextureParam(FastPropertyName(name).index, kTexDim2D);
        ASSERT_NE(texture, nullptr) << name;
        // Starts at -1, which is no texture unit, so a query that writes nothing cannot look like
        // a match.
        GLint unit = -1;
        glGetUniformiv(gl, glGetUniformLocation(gl, name), &unit);
        EXPECT_EQ(unit, texture->index) << name;
    }
    EXPECT_NE(textures[0].index, textures[1].index);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_P(GlslOnMesa, AnUnbalancedSectionFailsTheBuild)
{
    // The first #endif closes "#if 1", which leaves the VERTEX section open when the FRAGMENT one
    // begins: three blocks are opened and two closed.
    std::string text = std::string(IsGLES30() ? "!!GLES3#version 300 es\n" : "!!GLES") +
                       "#ifdef VERTEX\n#if 1\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n"
                       "#ifdef FRAGMENT\nvoid main() {}\n#endif\n";
    GpuProgramCreateResult result;
    GlslGpuProgramGLES* program = Build(text, result);
    // A failed build still gives back an object; the failure shows in IsSupported and in
    // result.success, not in a null pointer.
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->IsSupported());
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(m_Console.Contains("Warning: Creation of shader 'Test/Shader' failed.")) << m_Console.GetText();
    EXPECT_TRUE(m_Console.Contains("-------- failed compiling vertex program:"));
    // Nothing is drawn with it.
    GpuProgramParamList params;
    EXPECT_EQ(program->ApplyGpuProgram(params, nullptr), 0);
}

TEST_P(GlslOnMesa, FogVariantsLinkAndDrawTheDevicesFog)
{
    const bool gles30 = IsGLES30();
    // Red at depth 0.5: linear fog from 0 to 1 covers it half. The body ends in its last
    // statement, as compact texts do.
    std::string fragment = gles30 ? "out vec4 _glesFragColor;\nvoid main(){_glesFragColor=vec4(1.0,0.0,0.0,1.0);}\n"
                                  : "void main(){gl_FragColor=vec4(1.0,0.0,0.0,1.0);}\n";
    std::string text = Text(gles30, PositionVertex(gles30, "", "0.5"), fragment);
    GpuProgramCreateResult result;
    GlslGpuProgramGLES* program = Build(text, result);
    ASSERT_TRUE(program != nullptr && program->IsSupported()) << m_Console.GetText();

    // One list for each fog mode, with the mode as index; the slot for no fog stays unused here.
    GpuProgramParamList lists[4];
    for (int mode = kFogLinear; mode <= kFogExp2; ++mode)
    {
        SCOPED_TRACE(mode);
        VertexChannelMap channels;
        EXPECT_EQ(program->GetFogVariant(mode, lists[mode], channels), mode);
        GLint linked = GL_FALSE;
        glGetProgramiv(program->GetGLProgram(mode), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        // A location of 0 or more means that the linked program really reads the fog parameters:
        // GL gives -1 for a uniform that was dropped.
        EXPECT_GE(program->GetFogParamsLocation(mode), 0);
        // Asked again, the variant is the one built.
        GLuint built = program->GetGLProgram(mode);
        EXPECT_EQ(program->GetFogVariant(mode, lists[mode], channels), mode);
        EXPECT_EQ(program->GetGLProgram(mode), built);
    }

    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.color = ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f);
    fog.start = 0.0f;
    fog.end = 1.0f;
    Device().EnableFog(fog);
    // The call returns the variant it made current, which is the linear one here. At depth 0.5 the
    // fog factor is (1 - 0.5) / (1 - 0) = 0.5, so red and blue mix to (128, 0, 128).
    EXPECT_EQ(program->ApplyGpuProgram(lists[kFogLinear], nullptr), kFogLinear);
    ExpectPixel(Draw(), 128, 0, 128, 255);

    // Without fog the program draws its own colour.
    Device().DisableFog();
    // result.params belongs to the variant without fog; the fogged variants have their lists in
    // `lists`.
    GpuProgramParamList& plain = *result.params;
    EXPECT_EQ(program->ApplyGpuProgram(plain, nullptr), 0);
    ExpectPixel(Draw(), 255, 0, 0, 255);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_P(GlslOnMesa, UniformValuesAndBlockMembersReachTheDraw)
{
    const bool gles30 = IsGLES30();
    // On OpenGL ES 3 the tint lives in a uniform block; the colour is a plain uniform.
    std::string declarations = gles30 ? "uniform Material { vec4 _Tint; float _Scale; };\nuniform vec4 _Color;\n"
                                      : "uniform vec4 _Tint;\nuniform float _Scale;\nuniform vec4 _Color;\n";
    // Alpha is forced to 1.0, so the factors show in the colour alone: (1, 1, 0.5) * (0.5, 1, 1) *
    // 0.5 = (0.25, 0.5, 0.25), or about (64, 128, 64).
    std::string text = Text(gles30, PositionVertex(gles30), ColorFragment(gles30, declarations, "vec4((_Color * _Tint * _Scale).rgb, 1.0)"));
    GpuProgramCreateResult result;
    GlslGpuProgramGLES* program = Build(text, result);
    ASSERT_TRUE(program != nullptr && program->IsSupported()) << m_Console.GetText();
    GpuProgramParamList& params = *result.params;
    // The block names no layout, so the driver chooses the members' offsets. The tint and the
    // scale come out right only if the engine asked for those offsets.
    if (gles30)
    {
        ASSERT_EQ(params.GetConstantBuffers().size(), 1u);
        EXPECT_EQ(params.GetConstantBuffers()[0].valueParams.size(), 2u);
        EXPECT_EQ(Device().GetState().uniformBuffers.GetBufferCount(), 1) << "the block was declared to the device";
    }

    Glintmark::PropertySheet sheet;
    sheet.SetVector(FastPropertyName("_Color"), Vector4f(1.0f, 1.0f, 0.5f, 1.0f));
    sheet.SetVector(FastPropertyName("_Tint"), Vector4f(0.5f, 1.0f, 1.0f, 1.0f));
    sheet.SetFloat(FastPropertyName("_Scale"), 0.5f);
    std::vector<uint8_t> values((size_t)params.GetValuesSize());
    params.WriteParamValues(&sheet, values.data(), values.data(), nullptr, nullptr);

    EXPECT_EQ(program->ApplyGpuProgram(params, values.data()), 0);
    // Block members go through the device's uniform buffers, and Draw calls GL directly, so the
    // upload has to be made here, after the values are applied and before the draw.
    Device().GetState().uniformBuffers.Upload();
    ExpectPixel(Draw(), 64, 128, 64, 255);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_P(GlslOnMesa, TheBinaryCacheLoadsWhatItStoredAndRebuildsWhatTheDriverRefuses)
{
    // Mesa hands out program binaries only while its own shader cache is on.
    GLint formatCount = 0;
    // The count starts at 0, so a driver that does not know the query skips the test as well.
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formatCount);
    if (formatCount == 0)
        GTEST_SKIP() << "this Mesa offers no program binary format (is its shader cache off?)";
    // More than one format would also overrun `format` below, since GL writes one integer for each
    // format it lists.
    ASSERT_EQ(formatCount, 1);
    ASSERT_TRUE(gGraphicsCaps.hasProgramBinary);
    EXPECT_EQ(GetProgramBinaryCacheFolder(), m_Caches.ShaderCacheFolder());
    const bool gles30 = IsGLES30();
    std::string text = Text(gles30, PositionVertex(gles30), ColorFragment(gles30, "", "vec4(0.0, 1.0, 0.0, 1.0)"));

    GpuProgramCreateResult first;
    GlslGpuProgramGLES* compiled = Build(text, first);
    ASSERT_TRUE(compiled != nullptr && compiled->IsSupported()) << m_Console.GetText();
    // A shader name other than 0 marks a program compiled from source; one loaded from the cache
    // has none. The checks below tell the two apart by this.
    EXPECT_NE(compiled->GetVertexShader(0), 0u);
    std::vector<std::string> files = m_Caches.CacheFiles();
    ASSERT_EQ(files.size(), 1u);

    // The file: the driver's format word, then the binary it hands out.
    GLint format = 0;
    glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, &format);
    GLint length = 0;
    glGetProgramiv(compiled->GetGLProgram(0), GL_PROGRAM_BINARY_LENGTH, &length);
    std::vector<uint8_t> binary((size_t)length);
    GLenum givenFormat = 0;
    GLsizei written = 0;
    glGetProgramBinary(compiled->GetGLProgram(0), length, &written, &givenFormat, binary.data());
    std::string stored = ReadWholeFile(files[0]);
    ASSERT_EQ(stored.size(), 4u + (size_t)written);
    uint32_t word = 0;
    // Copied byte by byte because a string's data need not be aligned for a 32-bit read.
    memcpy(&word, stored.data(), 4);
    EXPECT_EQ(word, (uint32_t)format);
    EXPECT_EQ(memcmp(stored.data() + 4, binary.data(), (size_t)written), 0);

    // A second build loads the binary: no shader is made, and it draws.
    GpuProgramCreateResult second;
    // The same text leads to the same file. The first program is still alive, so the cache is used
    // even while its source program exists.
    GlslGpuProgramGLES* loaded = Build(text, second);
    ASSERT_TRUE(loaded != nullptr && loaded->IsSupported());
    EXPECT_EQ(loaded->GetVertexShader(0), 0u);
    EXPECT_EQ(loaded->GetFragmentShader(0), 0u);
    // Attribute locations are fixed at link time and travel inside the binary, so the vertices
    // still arrive at location 0.
    EXPECT_EQ(glGetAttribLocation(loaded->GetGLProgram(0), "_glesVertex"), 0);
    EXPECT_EQ(second.channels->GetSourceForInput(1), kShaderChannelVertex) << "the channels are bound all the same";
    loaded->ApplyGpuProgram(*second.params, nullptr);
    ExpectPixel(Draw(), 0, 255, 0, 255);

    // A damaged binary and a file too short for its format word: the driver refuses the
    // one, the cache the other; both build from source and leave a good file behind.
    std::string damaged = stored;
    // Starts past the format word and the first half of the file: for 1004 bytes it flips 506 to
    // 1003. The format stays one the driver knows, so the refusal has to come from the driver's
    // look at the binary itself.
    for (size_t i = 4 + damaged.size() / 2; i < damaged.size(); ++i)
        damaged[i] = (char)~damaged[i];
    for (const std::string& contents : {damaged, std::string("\x01\x02\x03")})
    {
        SCOPED_TRACE(contents.size());
        // Each pass overwrites the same file, so the second one spoils the good file that the
        // first left behind.
        ASSERT_TRUE(WriteBytesToFile(contents.data(), contents.size(), files[0]));
        GpuProgramCreateResult again;
        GlslGpuProgramGLES* rebuilt = Build(text, again);
        ASSERT_TRUE(rebuilt != nullptr && rebuilt->IsSupported()) << m_Console.GetText();
        EXPECT_NE(rebuilt->GetVertexShader(0), 0u) << "compiled from source";
        std::string rewritten = ReadWholeFile(files[0]);
        EXPECT_GT(rewritten.size(), 4u);
        EXPECT_NE(rewritten, contents);
        rebuilt->ApplyGpuProgram(*again.params, nullptr);
        ExpectPixel(Draw(), 0, 255, 0, 255);
    }
    // The rebuilt programs were written over the old file and not beside it.
    EXPECT_EQ(m_Caches.CacheFiles().size(), 1u);
    EXPECT_FALSE(m_Console.Contains("GLSL error")) << "the cache's misses are silent";
}
