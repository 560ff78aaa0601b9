// The fixed-function path on Mesa, on both devices: every key of a table (each light type,
// specular, colour material, fog modes, texture-coordinate generation, cube units, projected
// transforms, every combiner operation, source and modifier, alpha tests) compiles and
// links; a mesh drawn with a constant colour and with a modulated texture gives the
// expected pixels; and a mesh whose buffers were lost (OpenGL ES 2) or recreated (OpenGL
// ES 3) draws the same pixels again. The frames are written as PNG files beside the test.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/TextureCombinerStage.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/GfxDevice/GLES/CombinerWords.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"

namespace
{
// Side in pixels of the viewport, the readback and the PNG. A 2x2 texture stretched over it gives
// each texel 8x8 pixels, so samples at 3 and 12 lie well inside their quarters.
const int kFixedSize = 16;

// Operation 1 with first source 1, the texture, and second source 0, the previous result: texture
// times previous. For the first unit the previous result is the vertex colour.
const uint32_t kModulate = CombinerWord(1, 1, 0);

// One row of the table. The function edits a state that already holds its defaults, and the name
// only labels failures.
struct KeyCase
{
    std::string name;
    std::function<void(GLESDeviceState&)> set;
    // Held beside the state because BuildFixedFunctionState takes the fog mode as an argument of
    // its own; 0 is no fog.
    int fog = 0;
};

// Appends a unit at index textureUnitsInUse and counts it, so calls within one row stack up in
// order. The reset comes before the assignments, which would otherwise be undone.
void AddUnit(GLESDeviceState& state, uint32_t color, uint32_t alpha, int texGen = 0, int dimension = 2)
{
    GLESTextureUnitState& unit = state.textureUnits[state.textureUnitsInUse++];
    ResetTextureUnitState(unit);
    unit.colorCombiner = color;
    unit.alphaCombiner = alpha;
    unit.dimension = dimension;
    SetTexGenModeGLES(unit, texGen);
}

// Fills light slots from 0 upwards and sets the count to match; 0 is a spot light, 1 directional,
// 2 a point light. An empty list still turns lighting on, which is a case of its own.
void Lights(GLESDeviceState& state, std::vector<int> types, bool specular, int colorMaterial = 0)
{
    state.lightingOn = true;
    state.separateSpecular = specular;
    state.colorMaterialMode = (uint8_t)colorMaterial;
    state.lightCount = (int)types.size();
    for (size_t light = 0; light < types.size(); ++light)
        state.lightTypes[light] = types[light];
}

// The rows must give distinct keys, because the test compares the number of cached programs with
// the number of rows. A new row that only repeats another row's state under a new name breaks that
// count.
std::vector<KeyCase> KeyTable()
{
    std::vector<KeyCase> keys = {
        {"plain", [](GLESDeviceState&) {}},
        {"constant colour and points",
         [](GLESDeviceState& s) {
             // Sets two key flags at once: the vertex shader then reads the colour from a uniform
             // and writes a point size.
             s.vertexHasColors = false;
             s.primitiveType = kPrimitivePoints;
         }},
        {"lighting without lights", [](GLESDeviceState& s) { Lights(s, {}, false); }},
        {"spot light", [](GLESDeviceState& s) { Lights(s, {0}, false); }},
        {"directional light", [](GLESDeviceState& s) { Lights(s, {1}, true); }},
        {"point light", [](GLESDeviceState& s) { Lights(s, {2}, true); }},
        {"six lights with specular", [](GLESDeviceState& s) { Lights(s, {1, 0, 2, 1, 2, 0}, true); }},
        {"colour material emission", [](GLESDeviceState& s) { Lights(s, {2}, false, 1); }},
        {"colour material ambient and diffuse", [](GLESDeviceState& s) { Lights(s, {0, 1}, true, 2); }},
        {"linear fog", [](GLESDeviceState& s) { AddUnit(s, kModulate, kModulate); }, 1},
        {"exponential fog", [](GLESDeviceState& s) { Lights(s, {2}, false); }, 2},
        {"exponential squared fog", [](GLESDeviceState& s) { AddUnit(s, kModulate, kModulate, 0, 4); }, 3},
        {"projected transform",
         [](GLESDeviceState& s) {
             // The unit is added before its matrix flags are set, since AddUnit resets it. With
             // both flags the vertex shader divides the transformed coordinate by its w.
             AddUnit(s, kModulate, kModulate);
             s.textureUnits[0].identityMatrix = false;
             s.textureUnits[0].projectedMatrix = true;
         }},
        {"eight units",
         [](GLESDeviceState& s) {
             // Generation modes run 0, 1, 2, 3, 0, 1, 2, 3, and units 2 and 5 are cubes (2 % 3 and
             // 5 % 3 are 2). Eight units are as many as a key keeps.
             for (int unit = 0; unit < 8; ++unit)
                 AddUnit(s, CombinerWord(1, 1, 0), CombinerWord(1, 1, 0), unit % 4, unit % 3 == 2 ? 4 : 2);
         }},
    };
    // Each mode is tried on both dimensions because a 2D unit and a cube unit get different
    // coordinate code and varyings.
    for (int texGen = 0; texGen <= 5; ++texGen)
    {
        keys.push_back({"texgen " + std::to_string(texGen) + " on a 2D unit",
                        [texGen](GLESDeviceState& s) { AddUnit(s, kModulate, kModulate, texGen); }});
        keys.push_back({"texgen " + std::to_string(texGen) + " on a cube unit",
                        [texGen](GLESDeviceState& s) { AddUnit(s, kModulate, kModulate, texGen, 4); }});
    }
    for (uint32_t operation = 0; operation <= 9; ++operation)
    {
        keys.push_back({"operation " + std::to_string(operation),
                        [operation](GLESDeviceState& s) {
                            // This first unit makes the next one read a computed colour as its
                            // previous result instead of the vertex colour.
                            AddUnit(s, CombinerWord(1, 1, 3), CombinerWord(1, 1, 3));
                            // Different words for colour and alpha, so the generator writes
                            // separate rgb and a statements. The arguments after the operation are
                            // two sources, a scale and one modifier for each source.
                            AddUnit(s, CombinerWord(operation, 1, 0, 2, 0, 2), CombinerWord(operation, 2, 0, 1, 1, 3));
                        }});
        keys.push_back({"operation " + std::to_string(operation) + " whole",
                        [operation](GLESDeviceState& s) {
                            // Equal words for colour and alpha take the other path, a single
                            // statement for all four channels, here with a scale of 4 and both
                            // sources modified.
                            AddUnit(s, CombinerWord(operation, 2, 3, 4, 3, 1), CombinerWord(operation, 2, 3, 4, 3, 1));
                        }});
    }
    // Selector 2 is unsupported and falls back to a lerp with a console message. The row still
    // passes, because the test searches the console for GLSL errors only.
    for (uint32_t selector = 0; selector <= 3; ++selector)
        keys.push_back({"three operands " + std::to_string(selector),
                        [selector](GLESDeviceState& s) {
                            AddUnit(s, ThreeOperandWord(selector, 1, 0, 2, 1), ThreeOperandWord(selector, 3, 2, 1, 0));
                        }});
    for (uint32_t source = 0; source <= 3; ++source)
        for (uint32_t modifier = 0; modifier <= 3; ++modifier)
            keys.push_back({"source " + std::to_string(source) + " modifier " + std::to_string(modifier),
                            [source, modifier](GLESDeviceState& s) {
                                // The first unit copies the modified source alone, in one
                                // statement for colour and alpha.
                                AddUnit(s, CombinerWord(0, source, 0, 1, modifier), CombinerWord(0, source, 0, 1, modifier));
                                // The second unit moves the modifier to the second operand: the
                                // colour is source times modified previous, the alpha is previous
                                // minus modified source.
                                AddUnit(s, CombinerWord(1, source, 0, 1, 0, modifier), CombinerWord(4, 0, source, 1, 0, modifier));
                            }});
    // Starts at 1 because 0 means no test and would repeat the key of texgen 0 on a 2D unit. The
    // seven rows stay distinct only where the device has no native alpha test, since the key drops
    // the function there.
    for (int alphaTest = 1; alphaTest <= 7; ++alphaTest)
        keys.push_back({"alpha test " + std::to_string(alphaTest),
                        [alphaTest](GLESDeviceState& s) {
                            s.alphaTestFunc = (uint8_t)alphaTest;
                            AddUnit(s, kModulate, kModulate);
                        }});
    return keys;
}

struct FixedFunctionPixel
{
    int r, g, b, a;
};

// Runs each test once per API. It keeps the mesh data, the buffers and the combiners as members,
// so that a test can upload again and TearDown can free what was made.
class FixedFunctionOnMesa : public GLESOnMesaTest
{
protected:
    void SetUp() override
    {
        GLESOnMesaTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it is checked here
        // before any GL call is made.
        if (IsSkipped())
            return;
        // glGetError hands out one recorded error per call, so it is called until none is left.
        // Otherwise an error from device creation would be blamed on the test.
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }
    void TearDown() override
    {
        // Resources go before the base class tears down, while the device can still delete them.
        // After a skip the list is empty and the combiners are null, so the device isn't touched.
        for (VBO* vbo : m_VBOs)
            Device().DeleteVBO(vbo);
        m_VBOs.clear();
        if (m_Combiners != nullptr)
            Device().DeleteTextureCombiners(m_Combiners);
        GLESOnMesaTest::TearDown();
    }
    // The cast is unchecked and relies on the current device being an OpenGL ES one.
    GfxDeviceGLES& Device() { return static_cast<GfxDeviceGLES&>(GetGfxDevice()); }
    // Goes into the PNG names, so that the runs on the two devices don't overwrite each other's
    // frames.
    const char* DeviceName() const { return IsGLES30() ? "gles30" : "gles20"; }

    // A quad over the whole viewport: positions in clip space and texture coordinates, two
    // triangles.
    VBO* MakeQuad()
    {
        // Five floats a vertex: x, y, z, u, v. The array is static because m_Vertices keeps a
        // pointer to it, which Upload reads again after this function has returned.
        static const float kVertices[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, 1, 1, 0, 1, 1, -1, 1, 0, 0, 1};
        m_Vertices.data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        // The texture coordinates start at byte 12, after three floats of position; with two more
        // floats the stride is 20.
        m_Vertices.data.channels[kShaderChannelTexCoord0] = {0, 12, kChannelFormatFloat, 2};
        m_Vertices.data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);
        m_Vertices.data.streams[0].stride = 20;
        m_Vertices.data.buffer = reinterpret_cast<const uint8_t*>(kVertices);
        m_Vertices.data.bufferSize = sizeof(kVertices);
        m_Vertices.data.vertexCount = 4;
        m_Indices = {0, 1, 2, 0, 2, 3};
        VBO* vbo = Device().CreateVBO();
        m_VBOs.push_back(vbo);
        Upload(*vbo);
        return vbo;
    }
    // Reads only members, so it can be called again at any time once MakeQuad has filled them.
    void Upload(VBO& vbo)
    {
        vbo.UpdateVertexData(m_Vertices.data);
        IndexBufferData indices;
        indices.indices = m_Indices.data();
        indices.count = (int32_t)m_Indices.size();
        vbo.UpdateIndexData(indices);
    }

    // Draws the quad with identity matrices over a black viewport and reads it back, rows
    // from the top.
    std::vector<uint8_t> Draw(VBO& vbo, const std::string& name)
    {
        GfxDeviceGLES& device = Device();
        device.SetViewport(0, 0, kFixedSize, kFixedSize);
        // Alpha is cleared to 0 too, so a pixel the quad misses fails the expected alpha of 255.
        device.Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        Matrix4x4f identity;
        Matrix4x4SetIdentity(identity);
        device.SetProjectionMatrix(identity);
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);
        VertexChannelMap channels;
        // No colour channel is bound, which makes the device fall back on the constant colour
        // given to SetColor.
        channels.Bind(kShaderChannelVertex, 1);
        channels.Bind(kShaderChannelTexCoord0, 5);
        vbo.DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
        // A row is 16 * 4 = 64 bytes, a multiple of every pack alignment, so the rows arrive
        // without padding.
        std::vector<uint8_t> pixels((size_t)kFixedSize * kFixedSize * 4);
        glReadPixels(0, 0, kFixedSize, kFixedSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        std::vector<uint8_t> flipped(pixels.size());
        // GL returns the bottom row first. Output row 0 is copied from row 15, at byte 960, and so
        // on down.
        for (int row = 0; row < kFixedSize; ++row)
            std::copy_n(pixels.begin() + (ptrdiff_t)(kFixedSize - 1 - row) * kFixedSize * 4, kFixedSize * 4,
                        flipped.begin() + (ptrdiff_t)row * kFixedSize * 4);
        WriteTestPNG("fixed_function_" + name + "_" + DeviceName() + ".png", kFixedSize, kFixedSize, flipped.data());
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        return flipped;
    }
    // Pixel (12, 3) starts at byte (3 * 16 + 12) * 4 = 240. Both coordinates must be below 16, as
    // nothing checks them.
    static FixedFunctionPixel At(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const uint8_t* p = pixels.data() + ((size_t)y * kFixedSize + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // A 2x2 texture: red and green on its first row (the bottom), blue and white above.
    TextureID MakeTexture()
    {
        const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        GfxDeviceGLES& device = Device();
        TextureID texture = device.CreateTextureID();
        device.UploadTexture2D(texture, kTexDim2D, texels, sizeof(texels), 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
        device.SetTextureParams(texture, kTexDim2D, 0, kTexWrapClamp, 1, false, 0);
        return texture;
    }
    // Call it at most once in a test, since m_Combiners holds a single set for TearDown to delete.
    // The assertion needs a void function and ends only this one, not the calling test.
    void Modulate(TextureID texture)
    {
        m_Stage.colorCombiner = m_Stage.alphaCombiner = CombinerWord(1, 1, 0);
        m_Combiners = Device().CreateTextureCombiners(1, &m_Stage, nullptr, false, false);
        ASSERT_NE(m_Combiners, nullptr);
        TextureStageRecord record;
        record.textureID = texture;
        record.flags = (uint32_t)kTexDim2D | kTextureStageIdentityMatrix;
        Matrix4x4SetIdentity(record.matrix);
        // The modulate word doesn't read this colour; the tint in the frames comes from SetColor.
        const Vector4f color(1, 1, 1, 1);
        Device().SetTextureCombinersThreadable(m_Combiners, &record, &color);
    }

    struct Vertices
    {
        VertexBufferData data;
    } m_Vertices;
    std::vector<uint16_t> m_Indices;
    std::vector<VBO*> m_VBOs;
    Glintmark::TextureBinding m_Stage;
    TextureCombiners* m_Combiners = nullptr;
    ConsoleCapture m_Console;
};

// The tolerance of 2 absorbs rounding and low shader precision: 0.5 * 255 is 127.5, which may be
// stored as 127 or 128.
void ExpectPixel(const FixedFunctionPixel& pixel, int r, int g, int b, int a, const char* where)
{
    EXPECT_NEAR(pixel.r, r, 2) << where;
    EXPECT_NEAR(pixel.g, g, 2) << where;
    EXPECT_NEAR(pixel.b, b, 2) << where;
    EXPECT_NEAR(pixel.a, a, 2) << where;
}

INSTANTIATE_TEST_SUITE_P(BothDevices, FixedFunctionOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
} // namespace

TEST_P(FixedFunctionOnMesa, EveryKeyOfTheTableCompilesAndLinks)
{
    GfxDeviceGLES& device = Device();
    FixedFunctionProgramCache& cache = GetFixedFunctionProgramCache(device.GetRenderer());
    const std::vector<KeyCase> keys = KeyTable();
    for (const KeyCase& key : keys)
    {
        // A fresh state for each row, so that nothing carries over from the row before. The alpha
        // test is turned off before the row's function runs, which lets the alpha rows turn it on.
        GLESDeviceState state;
        state.alphaTestFunc = 0;
        key.set(state);
        // Cleared for each key, so the text printed with a failure belongs to that key alone.
        m_Console.Clear();
        FixedFunctionProgramGLES* program =
            cache.Get(BuildFixedFunctionState(state, key.fog), device.GetFixedFunctionVersion());
        // Fatal because the program is dereferenced next; the checks after it let the loop go on
        // and report further keys.
        ASSERT_NE(program, nullptr) << key.name;
        EXPECT_NE(program->GetGLProgram(), 0u) << key.name << "\n" << m_Console.GetText();
        EXPECT_FALSE(m_Console.Contains("GLSL error")) << key.name << "\n" << m_Console.GetText();
    }
    // Fewer programs would mean that two rows share a key. The count also relies on the cache
    // being empty when the test starts.
    EXPECT_EQ(cache.GetProgramCount(), keys.size());
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_P(FixedFunctionOnMesa, AConstantColourAndAModulatedTextureDrawTheirPixels)
{
    GfxDeviceGLES& device = Device();
    VBO* quad = MakeQuad();
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    device.SetColor(color);
    std::vector<uint8_t> constant = Draw(*quad, "constant_colour");
    // Samples 0, 5, 10 and 15 on both axes, so the corners and both triangles of the quad are
    // covered.
    for (int y = 0; y < kFixedSize; y += 5)
        for (int x = 0; x < kFixedSize; x += 5)
            ExpectPixel(At(constant, x, y), 64, 128, 191, 255, "constant colour");
    EXPECT_FALSE(device.GetState().vertexHasColors);

    // The texture times the constant colour, each quarter one texel.
    const float halfGreen[4] = {1.0f, 0.5f, 1.0f, 1.0f};
    // Only green is halved: red and blue texels must come through unchanged, while white turns to
    // 255, 128, 255.
    device.SetColor(halfGreen);
    Modulate(MakeTexture());
    std::vector<uint8_t> textured = Draw(*quad, "modulated_texture");
    // Rows count from the top after the flip, so y = 12 is the lower half, where the texture's
    // first row lies.
    ExpectPixel(At(textured, 3, 12), 255, 0, 0, 255, "bottom left: red");
    ExpectPixel(At(textured, 12, 12), 0, 128, 0, 255, "bottom right: green at half");
    ExpectPixel(At(textured, 3, 3), 0, 0, 255, 255, "top left: blue");
    ExpectPixel(At(textured, 12, 3), 255, 128, 255, 255, "top right: white");
    EXPECT_FALSE(m_Console.Contains("GLSL error")) << m_Console.GetText();
}

TEST_P(FixedFunctionOnMesa, AMeshWhoseBuffersWereLostDrawsTheSamePixelsAgain)
{
    GfxDeviceGLES& device = Device();
    VBO* quad = MakeQuad();
    const float white[4] = {1, 1, 1, 1};
    device.SetColor(white);
    Modulate(MakeTexture());
    const std::vector<uint8_t> before = Draw(*quad, "before_loss");
    if (IsGLES30())
    {
        // Nothing is uploaded on this path: the frame after it must come from what the device
        // restores by itself.
        device.RecreateAllVBOs();
    }
    else
    {
        device.MarkAllVBOsLost();
        ASSERT_TRUE(quad->IsVertexBufferLost());
        ASSERT_TRUE(quad->IsIndexBufferLost());
        // The owner sends its data again.
        Upload(*quad);
    }
    const std::vector<uint8_t> after = Draw(*quad, "after_loss");
    // Compared byte for byte, without tolerance, as both frames come from the same commands. Two
    // empty frames would be equal as well, which the pixel check after it rules out.
    EXPECT_EQ(after, before);
    ExpectPixel(At(after, 12, 3), 255, 255, 255, 255, "top right: white");
}
