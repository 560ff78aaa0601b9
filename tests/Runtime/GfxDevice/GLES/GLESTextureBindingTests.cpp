// The OpenGL ES devices' texture units on the recorder: binding with redundant calls
// filtered, the two devices' differences, deletion, sampler settings and the texture
// combiners, with their stages resolved from a property sheet.

#include <cmath>

#include "Runtime/GfxDevice/TextureCombinerStage.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "tests/Runtime/GfxDevice/GLES/GLESTextureTestSupport.h"

namespace
{
// An empty CallTexts{} in a comparison means that the device made no GL call since the recorder
// was last cleared.
typedef std::vector<std::string> CallTexts;

// Passes the unit for both index arguments of SetTexture, so one number decides where the texture
// goes. The default bias is infinite, which the device treats as no bias.
void Bind(GfxDevice& device, int unit, TextureID texture, TextureDimension dimension = kTexDim2D,
          float bias = INFINITY)
{
    device.SetTexture(kShaderFragment, unit, unit, texture, dimension, bias);
}

// The device needs both entries: the extension name, with a leading space to part it from the name
// before it, and the limit it clamps to. With maxLevel 4, a request for 16 comes out as 4 and a
// request for 3 stays 3.
GLESProfile WithAnisotropy(GLESProfile profile, int maxLevel)
{
    *profile.extensions += " GL_EXT_texture_filter_anisotropic";
    profile.integers[GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT] = maxLevel;
    return profile;
}
} // namespace

class GLESTextureBinding : public GLESTextureTest
{
};

// Runs each test of the suite once per renderer. Where the two devices differ, the test asks
// IsGLES30() and expects different calls.
INSTANTIATE_TEST_SUITE_P(BothDevices, GLESTextureBinding,
                         ::testing::Values(kGfxRendererOpenGLES20, kGfxRendererOpenGLES30), KindName);

// The filter works per unit: a texture already bound on unit 0 still has to be bound on unit 1,
// because GL keeps a separate binding for each unit.
TEST_P(GLESTextureBinding, TheSameTextureOnTheSameUnitAgainMakesNoCall)
{
    GfxDeviceGLES& device = Device();
    TextureID texture = Named(7);

    Bind(device, 0, texture);
    EXPECT_EQ(Calls(), CallList({"glActiveTexture(0)", "glBindTexture(GL_TEXTURE_2D, 7)"}));
    m_Recorder.Clear();
    Bind(device, 0, texture);
    EXPECT_EQ(Calls(), CallTexts{});

    Bind(device, 1, texture);
    EXPECT_EQ(Calls(), CallList({"glActiveTexture(1)", "glBindTexture(GL_TEXTURE_2D, 7)"}));
    m_Recorder.Clear();
    // Back on unit 0, which holds the texture: OpenGL ES 2 still selects the unit.
    Bind(device, 0, texture);
    // The devices filter at different points. OpenGL ES 3 compares the texture before it selects
    // the unit and so makes no call, while OpenGL ES 2 selects the unit first and drops only the
    // bind.
    EXPECT_EQ(Calls(), IsGLES30() ? CallTexts{} : CallList({"glActiveTexture(0)"}));
    // The count is the highest unit bound plus one, here 1 + 1, and binding on unit 0 again does
    // not lower it.
    EXPECT_EQ(device.GetState().textureUnitsInUse, 2);
}

TEST_P(GLESTextureBinding, DimensionsTheDevicesBindAndTheOnesTheyDoNot)
{
    GfxDeviceGLES& device = Device();
    TextureID texture = Named(7);
    TextureID unnamed = CreateTextureIDWithoutDevice();
    // A reference into the live device state, so the checks below see what each later bind leaves
    // there.
    const GLESTextureUnitState& unit2 = device.GetState().textureUnits[2];

    if (!IsGLES30())
    {
        // A volume on OpenGL ES 2 is recorded on the unit and bound nowhere.
        Bind(device, 2, texture, kTexDim3D);
        EXPECT_EQ(Calls(), CallList({"glActiveTexture(2)"}));
        EXPECT_EQ(unit2.texture, 7);
        EXPECT_EQ(unit2.dimension, kTexDim3D);
        EXPECT_EQ(unit2.texGen, 0);
        // Unit 2 raises the count to 3 although no GL bind was made for it.
        EXPECT_EQ(device.GetState().textureUnitsInUse, 3);
        // A texture never uploaded binds name 0.
        m_Recorder.Clear();
        Bind(device, 3, unnamed);
        EXPECT_EQ(Calls(), CallList({"glActiveTexture(3)", "glBindTexture(GL_TEXTURE_2D, 0)"}));
        return;
    }
    // OpenGL ES 3 ignores dimension 1 and textures without a GL name altogether.
    Bind(device, 2, texture, kTexDim1D);
    Bind(device, 2, unnamed);
    EXPECT_EQ(Calls(), CallTexts{});
    // An ignored bind must leave no trace: the count stays 0 and the unit keeps -1, its value for
    // no texture. A recorded name would make the filter drop a later, real bind.
    EXPECT_EQ(device.GetState().textureUnitsInUse, 0);
    EXPECT_EQ(unit2.texture, -1);

    // The same name goes to two units with two dimensions, so the GL target has to come from the
    // dimension argument. 0.5 is exact as a float and can be compared with EXPECT_EQ.
    Bind(device, 2, texture, kTexDim3D, 0.5f);
    Bind(device, 3, texture, kTexDimCube, INFINITY);
    EXPECT_EQ(Calls(), CallList({"glActiveTexture(2)", "glBindTexture(GL_TEXTURE_3D, 7)", "glActiveTexture(3)",
                                 "glBindTexture(GL_TEXTURE_CUBE_MAP, 7)"}));
    // The bias is kept on the unit, an infinite one is no bias.
    EXPECT_EQ(unit2.mipBias, 0.5f);
    // The infinite bias is stored as a large finite number, 1000000, and not as infinity.
    EXPECT_EQ(device.GetState().textureUnits[3].mipBias, 1000000.0f);
}

TEST_P(GLESTextureBinding, DeletingATextureForgetsItOnEveryUnitThatHeldIt)
{
    GfxDeviceGLES& device = Device();
    TextureID deleted = Named(7);
    TextureID kept = Named(9);
    Bind(device, 0, deleted);
    Bind(device, 1, kept);
    Bind(device, 3, deleted);
    // Gives the texture a memory record of 100 bytes, so that the -1 checked below shows
    // DeleteTexture dropping the record too.
    RegisterGpuMemory(deleted, 100, nullptr, __FILE__, __LINE__);
    m_Recorder.Clear();

    device.DeleteTexture(deleted);
    // No unbinding call is expected: GL itself reverts the units of the current context that held
    // a deleted texture. The device only has to bring its own record of units 0 and 3 into line.
    EXPECT_EQ(Calls(), CallList({"glDeleteTextures(1, [7])"}));
    EXPECT_EQ(device.GetNativeTextureName(deleted), 0u);
    EXPECT_EQ(GpuBytes(deleted), -1);
    EXPECT_EQ(device.GetState().textureUnits[0].texture, -1);
    EXPECT_EQ(device.GetState().textureUnits[3].texture, -1);
    EXPECT_EQ(device.GetState().textureUnits[1].texture, 9);

    // GL hands the freed name out again: the new texture must reach both units.
    TextureID reused = Named(7);
    m_Recorder.Clear();
    Bind(device, 0, reused);
    Bind(device, 3, reused);
    // Both units held name 7 before. Had either kept that 7 in its record, the bind would look
    // redundant and be filtered, leaving the unit without the new texture, and the count would be
    // below 2.
    EXPECT_EQ(m_Recorder.Count("glBindTexture"), 2) << m_Recorder.Text();

    // Nothing to delete for an identifier without a GL texture.
    m_Recorder.Clear();
    // This identifier lost its name at the first deletion, while name 7 now belongs to another
    // identifier. A second deletion must not reach GL, or it would delete the new texture.
    device.DeleteTexture(deleted);
    EXPECT_EQ(Calls(), CallTexts{});
}

TEST_P(GLESTextureBinding, TheMaliEmulatorGetsOneSpareNameAfterADeletionOnOpenGLES3)
{
    GLESProfile profile = Profile();
    // The renderer string is set before the device is created from the profile.
    profile.renderer = "Mali OpenGL ES Emulator";
    GfxDeviceGLES& device = Device(profile);
    TextureID texture = Named(7);
    device.DeleteTexture(texture);
    std::vector<std::string> calls = Calls();
    // An ASSERT, since the checks below index into the list and a shorter one would be read past
    // its end.
    ASSERT_EQ(calls.size(), IsGLES30() ? 2u : 1u) << m_Recorder.Text();
    EXPECT_EQ(calls[0], "glDeleteTextures(1, [7])");
    if (IsGLES30())
    {
        // rfind with position 0 tests for a prefix, so the generated name itself is left open.
        EXPECT_EQ(calls[1].rfind("glGenTextures(1, [", 0), 0u) << calls[1];
    }
}

TEST_P(GLESTextureBinding, SamplerSettingsOfFilterWrapAndAnisotropy)
{
    GfxDeviceGLES& device = Device(WithAnisotropy(Profile(), 4));
    struct Case
    {
        int filter;
        bool mipMaps;
        TextureWrapMode wrap;
        // The level asked for; anisoText is the level expected after clamping to the 4 given to
        // the profile.
        int aniso;
        const char* magnification;
        const char* minification;
        const char* wrapName;
        const char* anisoText;
    } cases[] = {
        {0, false, kTexWrapRepeat, 1, "GL_NEAREST", "GL_NEAREST", "GL_REPEAT", "1"},
        {1, false, kTexWrapClamp, 2, "GL_LINEAR", "GL_LINEAR", "GL_CLAMP_TO_EDGE", "2"},
        // Trilinear needs mip maps: without them both filters are linear.
        {2, false, kTexWrapRepeat, 16, "GL_LINEAR", "GL_LINEAR", "GL_REPEAT", "4"},
        {0, true, kTexWrapRepeat, 16, "GL_NEAREST", "GL_NEAREST_MIPMAP_NEAREST", "GL_REPEAT", "4"},
        {1, true, kTexWrapClamp, 4, "GL_LINEAR", "GL_LINEAR_MIPMAP_NEAREST", "GL_CLAMP_TO_EDGE", "4"},
        {2, true, kTexWrapRepeat, 3, "GL_LINEAR", "GL_LINEAR_MIPMAP_LINEAR", "GL_REPEAT", "3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "filter " << c.filter << (c.mipMaps ? " with" : " without") << " mips");
        // A new identifier for each case, so the device must generate a GL name every time and the
        // list starts with glGenTextures.
        TextureID texture = CreateTextureIDWithoutDevice();
        m_Recorder.Clear();
        device.SetTextureParams(texture, kTexDim2D, c.filter, c.wrap, c.aniso, c.mipMaps, 0);
        GLuint name = device.GetNativeTextureName(texture);
        ASSERT_NE(name, 0u) << "a texture without a GL name gets one";
        std::string bound = "glBindTexture(GL_TEXTURE_2D, " + std::to_string(name) + ")";
        std::string wrap = std::string(", ") + c.wrapName + ")";
        // The whole sequence is compared, order included. The unit selection must stay at index 1,
        // because the erase below removes it by position for the cases after the first.
        CallTexts expected = {"glGenTextures(1, [" + std::to_string(name) + "])",
                          "glActiveTexture(0)",
                          bound,
                          std::string("glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, ") + c.anisoText +
                              ")",
                          "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S" + wrap,
                          "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T" + wrap,
                          std::string("glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, ") + c.magnification + ")",
                          std::string("glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, ") + c.minification + ")"};
        // OpenGL ES 2 binds texture 0 on unit 0 again afterwards.
        if (!IsGLES30())
            expected.push_back("glBindTexture(GL_TEXTURE_2D, 0)");
        // Unit 0 is selected from the first case on.
        if (&c != cases)
            expected.erase(expected.begin() + 1);
        EXPECT_EQ(Calls(), expected);
    }

    // Cube maps take the cube target; without the extension no anisotropy is set.
    GfxDeviceGLES& plain = Device();
    TextureID cube = Named(5);
    plain.SetTextureParams(cube, kTexDimCube, 1, kTexWrapClamp, 8, false, 0);
    // Two wrap modes and two filters make 4; an anisotropy call would make it 5, although a level
    // of 8 is asked for.
    EXPECT_EQ(m_Recorder.Count("glTexParameteri"), 4);
    for (const std::string& call : m_Recorder.CallsTo("glTexParameteri"))
        EXPECT_EQ(call.rfind("glTexParameteri(GL_TEXTURE_CUBE_MAP, ", 0), 0u) << call;
}

TEST_P(GLESTextureBinding, CombinersNeedAVertexAttributeForEachStage)
{
    // Mesa's OpenGL ES 3 has 16 attributes, of which the device uses 11; the OpenGL ES 2
    // profile has 8.
    GfxDeviceGLES& device = Device();
    // Four attributes are kept for other vertex data and each stage takes one more: 11 - 4 = 7 and
    // 8 - 4 = 4.
    int fitting = IsGLES30() ? 7 : 4;
    TextureCombiners* combiners = device.CreateTextureCombiners(fitting, nullptr, nullptr, false, false);
    EXPECT_NE(combiners, nullptr);
    device.DeleteTextureCombiners(combiners);
    // DeleteTextureCombiners takes the pointer by reference and clears it, so the caller is not
    // left with a dangling one.
    EXPECT_EQ(combiners, nullptr);
    EXPECT_EQ(device.CreateTextureCombiners(fitting + 1, nullptr, nullptr, false, false), nullptr);
}

TEST_P(GLESTextureBinding, CombinersBindTheirStagesOnTheFirstUnitsAndLeaveTheFixedFunctionPath)
{
    GfxDeviceGLES& device = Device();
    GLESDeviceState& state = device.GetState();
    Glintmark::TextureBinding stages[3];
    for (int i = 0; i < 3; ++i)
    {
        // Each stage gets its own values, so stages that were swapped or applied twice would fail
        // the checks.
        stages[i].colorCombiner = 0x01010103u + (uint32_t)i;
        stages[i].alphaCombiner = 0x02000000u + (uint32_t)i;
    }
    TextureStageRecord records[3];
    Vector4f colors[3];
    for (int i = 0; i < 3; ++i)
    {
        records[i].textureID = Named(20 + (uint32_t)i);
        // The flags pack several fields into one word: the dimension, the identity matrix bit and,
        // shifted up by kTextureStageTexGenShift, the coordinate generation mode.
        records[i].flags = (uint32_t)kTexDim2D | kTextureStageIdentityMatrix;
        colors[i] = Vector4f(0.1f * (float)i, 0.2f, 0.3f, 1.0f);
    }
    // Stage 1 generates coordinates from object positions.
    records[1].flags |= kTexGenObject << kTextureStageTexGenShift;

    // Unit 5 generated from positions before, unit 4 selected last, a program current.
    device.SetTextureTransform(5, kTexDim2D, kTexGenEyeLinear, true, nullptr);
    Bind(device, 4, Named(30));
    int program = 0;
    // Only a pointer that is not null is needed. It points to a local int and not to a program, so
    // the device may replace it but must not look through it.
    state.currentProgram = reinterpret_cast<GpuProgram*>(&program);
    TextureCombiners* combiners = device.CreateTextureCombiners(3, stages, nullptr, false, false);
    ASSERT_NE(combiners, nullptr);
    m_Recorder.Clear();

    device.SetTextureCombinersThreadable(combiners, records, colors);
    // Unit 4 was in use before, so the count has to fall to the number of stages and not just
    // grow.
    EXPECT_EQ(state.textureUnitsInUse, 3);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const GLESTextureUnitState& unit = state.textureUnits[i];
        EXPECT_EQ(unit.texture, 20 + i);
        EXPECT_EQ(unit.colorCombiner, stages[i].colorCombiner);
        EXPECT_EQ(unit.alphaCombiner, stages[i].alphaCombiner);
        EXPECT_EQ(unit.color[0], colors[i].x);
        EXPECT_EQ(unit.color[3], 1.0f);
    }
    // The mask has one bit per unit: bit 5 (32) must go and bit 1 (2) must be set.
    EXPECT_EQ(state.texGenPositionMask, 1u << 1) << "unit 5's generation is cleared, stage 1's set";
    EXPECT_EQ(state.currentProgram, nullptr);
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().back(), "glActiveTexture(0)");

    // With unit 0 selected already, the end selects nothing.
    m_Recorder.Clear();
    // The same stages again: the textures are filtered out on both devices. OpenGL ES 2 still
    // walks the units, but skips the selection for stage 0 because unit 0 is already current.
    device.SetTextureCombinersThreadable(combiners, records, colors);
    if (IsGLES30())
        EXPECT_EQ(Calls(), CallTexts{});
    else
        EXPECT_EQ(Calls(), CallList({"glActiveTexture(1)", "glActiveTexture(2)", "glActiveTexture(0)"}));

    // No more stages than the implementation has texture image units.
    gGraphicsCaps.maxTexImageUnits = 2;
    // A copy, not a reference: it keeps the old name 22, so the check below can tell whether stage
    // 2 was applied with its new name 40.
    GLESTextureUnitState third = state.textureUnits[2];
    records[2].textureID = Named(40);
    device.SetTextureCombinersThreadable(combiners, records, colors);
    EXPECT_EQ(state.textureUnitsInUse, 2);
    EXPECT_EQ(state.textureUnits[2].texture, third.texture);
    device.DeleteTextureCombiners(combiners);
}

TEST_P(GLESTextureBinding, CombinerStagesTakeTheirTexturesAndColoursFromTheSheet)
{
    GfxDeviceGLES& device = Device();
    FastPropertyName mainTex("_CombinerMainTex");
    FastPropertyName tint("_CombinerTint");
    FastPropertyName green("_CombinerGreen");
    Glintmark::PropertySheet sheet;
    sheet.SetTextureById(mainTex, Named(12), 4, 4, 0.25f, 0.25f, 1.0f, 1.0f);
    sheet.SetVector(tint, Vector4f(0.25f, 0.5f, 0.75f, 1.0f));
    sheet.SetFloat(green, 0.625f);

    Glintmark::TextureBinding stages[2];
    // A stage refers to sheet entries by property index, so the values are looked up when the
    // stages are set.
    stages[0].textureProperty = mainTex.index;
    stages[0].constantColor.vectorPropertyID = tint.index;
    // Stage 1: no texture, and a colour of constants and one float property.
    stages[1].constantColor.r.value = 0.1f;
    // Each channel is either a constant or a property of its own. Only green is looked up here,
    // and its 0.625 must arrive between the constants.
    stages[1].constantColor.g.propertyID = green.index;
    stages[1].constantColor.b.value = 0.3f;
    stages[1].constantColor.a.value = 0.4f;
    TextureCombiners* combiners = device.CreateTextureCombiners(2, stages, &sheet, false, false);
    ASSERT_NE(combiners, nullptr);

    // Unlike SetTextureCombinersThreadable, which is handed finished records and colours, this
    // call resolves them from the sheet.
    device.SetTextureCombiners(combiners, &sheet);
    const GLESDeviceState& state = device.GetState();
    // Stage 1 has no texture but still counts, since its combiner colour is needed on unit 1.
    EXPECT_EQ(state.textureUnitsInUse, 2);
    EXPECT_EQ(state.textureUnits[0].texture, 12);
    EXPECT_EQ(state.textureUnits[0].dimension, kTexDim2D);
    EXPECT_EQ(state.textureUnits[0].color[1], 0.5f);
    EXPECT_EQ(state.textureUnits[1].color[0], 0.1f);
    EXPECT_EQ(state.textureUnits[1].color[1], 0.625f);
    EXPECT_EQ(state.textureUnits[1].color[3], 0.4f);
    device.DeleteTextureCombiners(combiners);
}

TEST_P(GLESTextureBinding, TextureTransformsKeepTheirMatrixAndGenerationNeeds)
{
    GfxDeviceGLES& device = Device();
    const GLESTextureUnitState& unit = device.GetState().textureUnits[1];
    // Only units in use generate coordinates.
    device.GetState().textureUnitsInUse = 2;
    // Entry 3 is what x adds to w when the matrix is stored by columns: w = 0.5x + 1. As w varies,
    // the coordinates need a division, which makes the matrix projected.
    float projected[16] = {1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.SetTextureTransform(1, kTexDim2D, kTexGenSphereMap, false, projected);
    EXPECT_TRUE(unit.projectedMatrix);
    EXPECT_EQ(unit.matrix.m_Data[3], 0.5f);
    EXPECT_TRUE(device.TexGenNeedsNormal(1));
    EXPECT_FALSE(device.TexGenNeedsPosition(1));

    // The identity flag replaces the matrix; a cube transform is never projected.
    device.SetTextureTransform(1, kTexDimCube, kTexGenObject, true, projected);
    EXPECT_FALSE(unit.projectedMatrix);
    // Entry 3 of the identity is 0, so the 0.5 of the matrix passed in was not taken.
    EXPECT_EQ(unit.matrix.m_Data[3], 0.0f);
    EXPECT_TRUE(device.TexGenNeedsPosition(1));
    // The normal needed by the earlier sphere map must be cleared when the unit changes to object
    // coordinates, not just joined by the new need for a position.
    EXPECT_FALSE(device.AnyTexGenNeedsNormal());
}
