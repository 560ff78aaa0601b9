// The OpenGL ES devices' draw-time set-up on the recorder: matrices and what reaches the
// program of them (uniforms on OpenGL ES 2, a uniform block on OpenGL ES 3), lights,
// material and fog values, the generated programs' caches, the GPU program hand-over with
// the queued renderer properties, and the refusal of SetShadersMainThread.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "tests/Runtime/GfxDevice/GLES/GLSLTestSupport.h"

namespace
{
// Fills the matrix in the order of its memory, which is column by column: entries 12 to 14 are the
// translation. At most sixteen values fit, as the copy does not check the length.
Matrix4x4f MatrixOf(std::initializer_list<float> values)
{
    Matrix4x4f matrix;
    std::copy(values.begin(), values.end(), matrix.m_Data);
    return matrix;
}

// The last diagonal entry stays 1, so Diagonal(1, 1, 1) is the identity and the other uses are
// plain scales.
Matrix4x4f Diagonal(float x, float y, float z)
{
    return MatrixOf({x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1});
}

// As the recorder prints values.
std::string Floats(const float* values, int count)
{
    std::string text = "[";
    for (int i = 0; i < count; ++i)
    {
        char number[32];
        // %g drops trailing zeros and keeps six significant digits, so 0.5f reads "0.5" and 1.0f
        // reads "1". The expected texts rely on exactly that form.
        snprintf(number, sizeof(number), "%g", values[i]);
        text += (i ? " " : "") + std::string(number);
    }
    return text + "]";
}

// The text of a single matrix upload. The transpose argument is fixed to GL_FALSE, the one value
// OpenGL ES 2 accepts, so the matrices are expected column by column.
std::string MatrixCall(int location, const Matrix4x4f& matrix)
{
    return "glUniformMatrix4fv(" + std::to_string(location) + ", 1, GL_FALSE, " + Floats(matrix.m_Data, 16) + ")";
}

// Compares with an absolute tolerance of 0.00001, because several of the values come from cosines
// or products in single precision. Matrices are compared bit by bit instead.
void ExpectVector(const Vector4f& value, float x, float y, float z, float w)
{
    EXPECT_NEAR(value.x, x, 1e-5f);
    EXPECT_NEAR(value.y, y, 1e-5f);
    EXPECT_NEAR(value.z, z, 1e-5f);
    EXPECT_NEAR(value.w, w, 1e-5f);
}

// Gives the tests one common set of uniforms and access to the cache behind the fixed-function
// path. The locations given here are the numbers that the expected call texts start with.
class GLESDrawSetup : public GlslRecorderTest
{
protected:
    // What the generated programs report of their uniforms.
    static GLESProfile WithUniforms(GLESProfile profile)
    {
        // The order counts as well as the locations: a test changes the type of ormel_Scale
        // through its index, 3.
        profile.uniforms = {Uniform("glstate_matrix_mvp", GL_FLOAT_MAT4, 0), Uniform("_glesNormalMatrix", GL_FLOAT_MAT3, 1),
                            Uniform("_World2Object", GL_FLOAT_MAT4, 2), Uniform("ormel_Scale", GL_FLOAT_VEC4, 3),
                            Uniform("_glesFrontMaterial.diffuse", GL_FLOAT_VEC4, 4),
                            Uniform("_glesLightModel.ambient", GL_FLOAT_VEC4, 5)};
        return profile;
    }
    // The cache is chosen by the kind of the current device, so this can be called only after Make
    // has created one.
    FixedFunctionProgramCache& Cache() { return GetFixedFunctionProgramCache(m_Device->GetRenderer()); }
};

// A uniform scale of 2 and a move by (1, 2, 3). The view after it moves by -5 along z, so their
// product scales by 2 and moves by (1, 2, -2); several expected matrices are built on that.
const Matrix4x4f kWorld = MatrixOf({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1});
const Matrix4x4f kView = MatrixOf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1});
} // namespace

TEST_F(GLESDrawSetup, TheViewResetsTheWorldAndTheProjectionAfterItLeavesTheViewProjection)
{
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES20, WithUniforms(GLESProfile::GLES20()));
    // Set before the view on purpose: SetViewMatrix puts the world back to the identity, so
    // callers have to set the world after the view.
    device.SetWorldMatrix(kWorld);
    device.SetProjectionMatrix(Diagonal(2, 2, 2));
    device.SetViewMatrix(kView);
    // 64 bytes are the sixteen floats. The comparison is bitwise, so even -0 in place of 0 would
    // fail.
    EXPECT_EQ(std::memcmp(device.GetWorldMatrix(), Diagonal(1, 1, 1).m_Data, 64), 0) << "the world is the identity";
    // The first projection, a scale of 2, times the view: the -5 becomes -10. The projection set
    // next changes the device's own copy, while this product stays until a view is set again.
    const Matrix4x4f oldViewProjection = MatrixOf({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, -10, 1});
    device.SetProjectionMatrix(Diagonal(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(std::memcmp(device.GetBuiltinParamValues().GetMatrixParam(kShaderMatViewProj).m_Data,
                          oldViewProjection.m_Data, 64),
              0);
    EXPECT_EQ(std::memcmp(device.GetDeviceProjectionMatrix(), Diagonal(0.5f, 0.5f, 0.5f).m_Data, 64), 0);

    // The world-view is worked out when asked for, once per change.
    device.SetWorldMatrix(kWorld);
    // The low two bits are set once the world has changed, and PrepareDrawState clears them when
    // it has worked out the derived matrices.
    EXPECT_NE(device.GetState().matrixDirty & 3, 0u);
    m_Recorder.Clear();
    device.PrepareDrawState(false);
    EXPECT_EQ(device.GetState().matrixDirty & 3, 0u);
    // Projection (the built-in copy) x view x world; the normal matrix is the 3x3 inverse
    // transpose of the world-view; the world's inverse.
    EXPECT_EQ(m_Recorder.CallsTo("glUniformMatrix4fv"),
              (std::vector<std::string>{
                  MatrixCall(0, MatrixOf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 1, -1, 1})),
                  MatrixCall(2, MatrixOf({0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, -0.5f, -1, -1.5f, 1}))}));
    EXPECT_EQ(m_Recorder.CallsTo("glUniformMatrix3fv"),
              (std::vector<std::string>{"glUniformMatrix3fv(1, 1, GL_FALSE, [0.5 0 0 0 0.5 0 0 0 0.5])"}));

    // Nothing changed: no call at all.
    m_Recorder.Clear();
    device.PrepareDrawState(false);
    EXPECT_TRUE(m_Recorder.Calls().empty()) << m_Recorder.Text();

    // A uniform scale the inverse scale undoes leaves the object's own axes.
    device.SetNormalizeAndFlip(1, false);
    // The world scales by 2 and the instance scale is 0.5, so they cancel out. The inverse's 0.5
    // is divided by 0.5: the axes become 1 and the move (-1, -2, -3). The normal matrix changes
    // from 0.5 to 1 in the same way.
    device.SetInstanceScale(0.5f);
    device.PrepareDrawState(false);
    // One matrix alone is sent: the model-view-projection at location 0 did not change and is not
    // sent again.
    EXPECT_EQ(m_Recorder.CallsTo("glUniformMatrix4fv"),
              (std::vector<std::string>{MatrixCall(2, MatrixOf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1}))}));
    EXPECT_EQ(m_Recorder.CallsTo("glUniformMatrix3fv"),
              (std::vector<std::string>{"glUniformMatrix3fv(1, 1, GL_FALSE, [1 0 0 0 1 0 0 0 1])"}));
    // The scale travels in the w component; the other three are 0.
    EXPECT_EQ(m_Recorder.CallsTo("glUniform4fv"), (std::vector<std::string>{"glUniform4fv(3, 1, [0 0 0 0.5])"}));

    // The instance scale goes in the type the program declares.
    GLESProfile floatScale = WithUniforms(GLESProfile::GLES20());
    floatScale.uniforms[3].type = GL_FLOAT_VEC2;
    m_Recorder.SetProfile(floatScale);
    device.DisableFog();
    // Switching to exponential fog calls for another generated program, and that one gets its
    // uniforms from the profile set just before, with the two-component type.
    device.EnableFog(GfxFogParams{kFogExp});
    m_Recorder.Clear();
    device.PrepareDrawState(false);
    // Declared as a two-component vector, the uniform gets x and y of (0, 0, 0, 0.5), so the scale
    // in w is not part of the call.
    EXPECT_EQ(m_Recorder.CallsTo("glUniform2fv"), (std::vector<std::string>{"glUniform2fv(3, 1, [0 0])"}));
}

TEST_F(GLESDrawSetup, OnGLES3TheMatricesGoIntoTheirUniformBlock)
{
    GLESProfile profile = GLESProfile::GLES30();
    // 64 bytes are room for exactly one 4x4 float matrix, the single member declared next.
    profile.uniformBlocks = {{"_ffTransform", 64}};
    profile.uniforms = {BlockMember("glstate_matrix_mvp", GL_FLOAT_MAT4, 0, 0)};
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES30, profile);
    // Projection, view, world is the order that leaves all three in effect: the view takes up the
    // projection set before it and resets the world.
    device.SetProjectionMatrix(Diagonal(0.5f, 0.5f, 0.5f));
    device.SetViewMatrix(kView);
    device.SetWorldMatrix(kWorld);
    device.PrepareDrawState(false);

    const UniformBufferSetGLES& buffers = device.GetState().uniformBuffers;
    ASSERT_EQ(buffers.GetBufferCount(), 1);
    const UniformBufferSetGLES::Buffer& block = buffers.GetBuffer(0);
    // Stops the test if the block is smaller, since the comparison below reads 64 bytes from its
    // data.
    ASSERT_EQ(block.size, 64);
    // The same product as on OpenGL ES 2: scale 2 times 0.5, and the move (1, 2, -2) halved.
    const Matrix4x4f mvp = MatrixOf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 1, -1, 1});
    EXPECT_EQ(std::memcmp(block.data.data(), mvp.m_Data, 64), 0);
    EXPECT_EQ(block.binding, 0);
    // The matrix reaches the program through the bound buffer alone, so there is one binding and
    // no upload of a single uniform.
    EXPECT_EQ(m_Recorder.Count("glBindBufferBase"), 1);
    EXPECT_EQ(m_Recorder.Count("glUniformMatrix4fv"), 0);

    // The same draw again: the block holds it and stays bound.
    m_Recorder.Clear();
    device.PrepareDrawState(false);
    EXPECT_TRUE(m_Recorder.Calls().empty()) << m_Recorder.Text();
}

TEST_F(GLESDrawSetup, LightsMaterialAndFogValues)
{
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES20, WithUniforms(GLESProfile::GLES20()));
    BuiltinParamValues& values = device.GetBuiltinParamValues();
    // A view turned a quarter about y (x goes to z) and moved 5 back.
    device.SetViewMatrix(MatrixOf({0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, -5, 1}));

    GfxVertexLight light;
    light.color = ColorRGBAf(1, 0.5f, 0.25f, 1);
    light.type = kLightDirectional;
    light.position = Vector3f(1, 0, 0);
    light.range = 3;
    light.quadAtten = 0.25f;
    light.spotAngle = 0;
    device.SetLight(0, light);
    // A directional light is stored as the direction towards it. (1, 0, 0) turned by the view is
    // (0, 0, 1), and negated it is (0, 0, -1). The 0 in w marks a direction, so the view's move by
    // 5 has no part in it.
    ExpectVector(values.GetVectorParam(kShaderVecLightPosition0), 0, 0, -1, 0);
    ExpectVector(values.GetVectorParam(kShaderVecLightColor0), 1, 0.5f, 0.25f, 1);
    // Without a cone the first two values are the fixed pair -1 and 1. The third is the quadratic
    // attenuation as given, and the fourth the range squared: 3 times 3 is 9.
    ExpectVector(values.GetVectorParam(kShaderVecLightAtten0), -1, 1, 0.25f, 9);
    ExpectVector(values.GetVectorParam(kShaderVecSpotDirection0), 0, 0, 1, 0);
    EXPECT_EQ(device.GetState().lightTypes[0], kLightDirectional);

    light.type = kLightSpot;
    light.spotAngle = 60;
    device.SetLight(1, light);
    const float pi = 3.1415927f;
    // The angle is the full cone of 60 degrees. The first value is the cosine of its half, 30
    // degrees, about 0.866. The second is one over the difference to the cosine of its quarter, 15
    // degrees: 1 / (0.966 - 0.866), about 10.
    ExpectVector(values.GetVectorParam(kShaderVecLightAtten0 + 1), std::cos(pi / 6),
                 1.0f / (std::cos(pi / 12) - std::cos(pi / 6)), 0.25f, 9);
    // A spot light has a place, so the view's move counts: (1, 0, 0) turns to (0, 0, 1), and 5
    // less on z gives -4. The 1 in w marks a position.
    ExpectVector(values.GetVectorParam(kShaderVecLightPosition0 + 1), 0, 0, -4, 1);

    // Light 4 is past the four the programs read.
    const Vector4f before = values.GetVectorParam(kShaderVecLightColor0 + 4);
    device.SetLight(4, light);
    EXPECT_EQ(std::memcmp(&values.GetVectorParam(kShaderVecLightColor0 + 4), &before, sizeof(before)), 0);
    EXPECT_EQ(device.GetState().lightTypes[4], 1);

    // Gives DisableLights a second light to clear. Light 0 has to survive, because the argument 1
    // is the number of lights that stay.
    device.SetLight(2, light);
    device.DisableLights(1);
    EXPECT_EQ(device.GetState().lightCount, 1);
    ExpectVector(values.GetVectorParam(kShaderVecLightColor0), 1, 0.5f, 0.25f, 1);
    // Lights 1 to 3 go back to black with the direction (0, 0, 1), whether they were set or not,
    // so a program that reads all four adds nothing for them.
    for (int index = 1; index < 4; ++index)
    {
        ExpectVector(values.GetVectorParam(kShaderVecLightColor0 + index), 0, 0, 0, 0);
        ExpectVector(values.GetVectorParam(kShaderVecLightPosition0 + index), 0, 0, 1, 0);
    }

    // Shininess as 0..1 times 128; ambient, specular and emission opaque.
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.0f}, diffuse[4] = {0.4f, 0.5f, 0.6f, 0.5f};
    // A shininess of 2 is past the range and is cut to 1, hence 128; the -1 further down is raised
    // to 0.
    device.SetMaterial(ambient, diffuse, ambient, ambient, 2.0f);
    EXPECT_EQ(device.GetState().materialShininess, 128.0f);
    EXPECT_EQ(device.GetState().materialAmbient[3], 1.0f);
    EXPECT_EQ(device.GetState().materialDiffuse[3], 0.5f);
    device.SetMaterial(ambient, diffuse, ambient, ambient, -1.0f);
    EXPECT_EQ(device.GetState().materialShininess, 0.0f);

    // Linear fog with start at its end has no range.
    GfxFogParams fog;
    fog.mode = kFogLinear;
    // With start equal to end, a division by the range would be a division by zero. The last two
    // parameters are expected to be 0 instead.
    fog.start = fog.end = 10;
    fog.density = 0.5f;
    fog.color = ColorRGBAf(0.25f, 0.5f, 0.75f, 1);
    device.EnableFog(fog);
    device.SetFixedLighting(true, false, 0);
    // Preparing the draw is what brings the fog and material settings into the built-in values
    // checked below, and the diffuse colour on to the program at location 4.
    device.PrepareDrawState(false);
    ExpectVector(values.GetVectorParam(kShaderVecFFFogParams), 0.5f * 1.2011224f, 0.5f * 1.442695f, 0, 0);
    ExpectVector(values.GetVectorParam(kShaderVecFFFogColor), 0.25f, 0.5f, 0.75f, 1);
    // Zero, because the last SetMaterial call passed -1.
    ExpectVector(values.GetVectorParam(kShaderVecFFMatShininess), 0, 0, 0, 0);
    ExpectVector(values.GetVectorParam(kShaderVecFFMatDiffuse), 0.4f, 0.5f, 0.6f, 0.5f);
    EXPECT_NE(std::find(m_Recorder.Calls().begin(), m_Recorder.Calls().end(), "glUniform4fv(4, 1, [0.4 0.5 0.6 0.5])"),
              m_Recorder.Calls().end())
        << m_Recorder.Text();

    fog.start = 10;
    fog.end = 30;
    device.EnableFog(fog);
    device.PrepareDrawState(false);
    // The range is 20, so z is -1 / 20 and w is 30 / 20. Used as z times distance plus w, they
    // give 1 at the start, 10, and 0 at the end, 30. The first two values depend on the density
    // alone and stay as they were.
    ExpectVector(values.GetVectorParam(kShaderVecFFFogParams), 0.5f * 1.2011224f, 0.5f * 1.442695f, -0.05f, 1.5f);
    device.DisableFog();
    EXPECT_EQ(device.GetFogParams().mode, kFogDisabled);
    EXPECT_EQ(device.GetFogParams().density, 0.0f);
}

// Programs are cached by state, and their vertex and fragment shaders are cached apart from them,
// so a change that touches one stage compiles just that one.
TEST_F(GLESDrawSetup, OneStateMakesOneProgramAndTheAlphaTestShareTheVertexShader)
{
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES20, WithUniforms(GLESProfile::GLES20()));
    device.PrepareDrawState(false);
    // The same state again has to find the program in the cache, so the count stays at 1.
    device.PrepareDrawState(false);
    EXPECT_EQ(Cache().GetProgramCount(), 1u);
    FixedFunctionProgramGLES* first = device.GetLastFixedFunctionProgram();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->GetGLProgram(), 0u);

    GfxBlendState alphaTested;
    alphaTested.alphaTest = 5;
    // The alpha test is part of the blend state, while its reference value is handed over beside
    // it and ends up in a built-in vector, repeated in all four components.
    device.SetBlendState(device.CreateBlendState(alphaTested), 0.5f);
    device.PrepareDrawState(false);
    FixedFunctionProgramGLES* second = device.GetLastFixedFunctionProgram();
    EXPECT_NE(second, first);
    EXPECT_EQ(Cache().GetProgramCount(), 2u);
    // Two programs, but one vertex shader: the alpha test acts on fragments alone, so both
    // programs link the same vertex shader with fragment shaders of their own.
    EXPECT_EQ(Cache().GetVertexShaderCount(), 1u);
    EXPECT_EQ(Cache().GetFragmentShaderCount(), 2u);
    EXPECT_EQ(second->GetVertexShader(), first->GetVertexShader());
    EXPECT_NE(second->GetFragmentShader(), first->GetFragmentShader());
    ExpectVector(device.GetBuiltinParamValues().GetVectorParam(kShaderVecFFAlphaTestRef), 0.5f, 0.5f, 0.5f, 0.5f);
}

// A failed link leaves an entry in the cache whose GL name is 0, after the GL object itself has
// been deleted. The entry is what keeps later draws with that state from compiling and linking
// again.
TEST_F(GLESDrawSetup, AFailedLinkIsKeptWithoutANameAndNotTriedAgain)
{
    GLESProfile profile = WithUniforms(GLESProfile::GLES20());
    profile.failLinks = true;
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES20, profile);
    device.PrepareDrawState(false);
    ASSERT_NE(device.GetLastFixedFunctionProgram(), nullptr);
    EXPECT_EQ(device.GetLastFixedFunctionProgram()->GetGLProgram(), 0u);
    EXPECT_EQ(m_Recorder.Count("glLinkProgram"), 1);
    EXPECT_EQ(m_Recorder.Count("glDeleteProgram"), 1);
    // The second draw finds the failed entry, so the count of links stays at 1, and no uniform is
    // sent for it.
    device.PrepareDrawState(false);
    EXPECT_EQ(m_Recorder.Count("glLinkProgram"), 1);
    EXPECT_EQ(m_Recorder.Count("glUniformMatrix4fv"), 0) << "nothing is sent to a program that is not there";
    EXPECT_EQ(Cache().GetProgramCount(), 1u);
}

TEST_F(GLESDrawSetup, SetShadersMainThreadIsRefusedOnTheseDevices)
{
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES30, GLESProfile::GLES30());
    Glintmark::SubProgram* stages[kShaderTypeCount] = {};
    // The array holds nothing but null stages; the call is turned down with a message, leaves the
    // shader stages inactive and reaches GL with no call.
    device.SetShadersMainThread(stages, nullptr);
    EXPECT_TRUE(m_Console.Contains("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"));
    EXPECT_FALSE(device.IsShaderActive(kShaderVertex));
    // Holds right after the device was made, so Make leaves the recorder empty and this counts the
    // refused call alone.
    EXPECT_TRUE(m_Recorder.Calls().empty());
}

TEST_F(GLESDrawSetup, AGPUProgramTakesTheQueuedRendererPropertiesItDeclaresAndTheQueueEmpties)
{
    GLESProfile profile = GLESProfile::GLES20();
    profile.uniforms = {Uniform("_Tint", GL_FLOAT_VEC4, 7), Uniform("_Warp", GL_FLOAT_MAT4, 8),
                        Uniform("_Offset", GL_FLOAT_VEC2, 9), Uniform("_MainTex", GL_SAMPLER_2D, 10),
                        Uniform("glstate_matrix_mvp", GL_FLOAT_MAT4, 11)};
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES20, profile);
    GpuProgramCreateResult result;
    // The text holds a vertex and a fragment section, and both go into one program object. That is
    // why a single slot of the arrays below is filled.
    std::unique_ptr<GlslGpuProgramGLES> program =
        Build(SectionedText("attribute vec4 _glesVertex;\nvoid main() {}\n", "void main() {}\n"), result);
    ASSERT_TRUE(program->IsSupported());
    GpuProgram* programs[kShaderTypeCount] = {nullptr, program.get()};
    // The device is given bare pointers; the program and its parameter list stay owned by this
    // test and have to live through the draws that use them.
    const GpuProgramParamList* params[kShaderTypeCount] = {nullptr, result.params.get()};
    const uint8_t* buffers[kShaderTypeCount] = {};
    device.SetShadersThreadable(VertexChannelMap(), programs, params, buffers);
    EXPECT_TRUE(device.IsShaderActive(kShaderFragment));

    TextureID texture = device.CreateTextureID();
    device.SetTextureParams(texture, kTexDim2D, 0, kTexWrapClamp, 1, false, 0);
    // The values travel as floats, so the texture's ID is carried as its bit pattern. Converting
    // it to a float as a number would change the bits, and the ID could not be read back.
    float textureBits;
    std::memcpy(&textureBits, &texture, sizeof(textureBits));
    // The offsets in the entries count floats in this list: _Tint takes 0 to 3, _Warp 4 to 19, the
    // texture 20 and _Offset 21 to 24. Inserting a value means moving the offsets after it.
    std::vector<float> values = {0.25f, 0.5f, 0.75f, 1.0f};
    for (int i = 0; i < 16; ++i)
        values.push_back((float)i);
    values.push_back(textureBits);
    values.insert(values.end(), {3.0f, 4.0f, 5.0f, 6.0f});
    const RendererPropertyEntry entries[] = {
        {{FastPropertyName("_Tint").index, kRendererPropertyVector, 0, 0}},
        {{FastPropertyName("_Warp").index, kRendererPropertyMatrix, 0, 4}},
        {{FastPropertyName("_MainTex").index, kRendererPropertyTexture, kTexDim2D, 20}},
        {{FastPropertyName("_Offset").index, kRendererPropertyVector, 0, 21}},
        // Not declared, of another kind, and past the values: left alone.
        {{FastPropertyName("_Unknown").index, kRendererPropertyVector, 0, 0}},
        {{FastPropertyName("_Tint").index, kRendererPropertyMatrix, 0, 4}},
        {{FastPropertyName("_Offset").index, kRendererPropertyVector, 0, 500}},
    };
    // The length of the list, 25, goes along with the values, and it is what lets the device turn
    // down the entry at offset 500.
    device.SetRendererProperties({entries, 7, values.data(), (int32_t)values.size()});
    m_Recorder.Clear();
    device.PrepareDrawState(false);
    // Exactly one call: the entry that names _Tint as a matrix and the unknown name have sent
    // nothing.
    EXPECT_EQ(m_Recorder.CallsTo("glUniform4fv"), (std::vector<std::string>{"glUniform4fv(7, 1, [0.25 0.5 0.75 1])"}));
    // Four floats are queued for _Offset, 3 to 6, but the program declares two components, so 3
    // and 4 are sent.
    EXPECT_EQ(m_Recorder.CallsTo("glUniform2fv"), (std::vector<std::string>{"glUniform2fv(9, 1, [3 4])"}));
    // The built-in model-view-projection matrix is uploaded through the same GL function, so _Warp
    // is searched for in the list instead of being expected alone.
    const std::vector<std::string> matrices = m_Recorder.CallsTo("glUniformMatrix4fv");
    EXPECT_NE(std::find(matrices.begin(), matrices.end(),
                        "glUniformMatrix4fv(8, 1, GL_FALSE, [0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15])"),
              matrices.end())
        << m_Recorder.Text();
    EXPECT_EQ(m_Recorder.Count("glBindTexture"), 1) << m_Recorder.Text();
    // The queue belongs to one draw. Left in place, these values would be applied again to the
    // next object.
    EXPECT_TRUE(device.GetPendingRendererProperties().empty());
    EXPECT_TRUE(device.GetPendingRendererValues().empty());

    // The fixed-function path takes none, and the queue still empties.
    device.SetShadersThreadable(VertexChannelMap(), nullptr, nullptr, nullptr);
    EXPECT_FALSE(device.IsShaderActive(kShaderVertex));
    device.SetRendererProperties({entries, 1, values.data(), (int32_t)values.size()});
    m_Recorder.Clear();
    device.PrepareDrawState(false);
    EXPECT_TRUE(m_Recorder.CallsTo("glUniform4fv").empty()) << m_Recorder.Text();
    EXPECT_TRUE(device.GetPendingRendererProperties().empty());
}

TEST_F(GLESDrawSetup, TextureMatricesFollowTheGenerationModeAndAnUnknownModeTakesTheIdentity)
{
    GLESProfile profile = GLESProfile::GLES20();
    profile.uniforms = {Uniform("glstate_matrix_texture0", GL_FLOAT_MAT4, 0),
                        Uniform("glstate_matrix_texture1", GL_FLOAT_MAT4, 1),
                        Uniform("glstate_matrix_texture2", GL_FLOAT_MAT4, 2)};
    GfxDeviceGLES& device = Make(kGfxRendererOpenGLES20, profile);
    device.SetViewMatrix(kView);
    device.SetWorldMatrix(kWorld);
    GLESDeviceState& state = device.GetState();
    // The tests write to the state directly. Units 0 and 1 are in use, while the profile also
    // declares a matrix for unit 2, which has to get the identity.
    state.textureUnitsInUse = 2;
    const Matrix4x4f scaled = Diagonal(3, 3, 3);
    // Unit 0 eye-linear: its matrix times the world-view. Unit 1 a mode no one knows.
    SetTexGenModeGLES(state.textureUnits[0], kTexGenEyeLinear);
    state.textureUnits[0].matrix = scaled;
    // Goes together with the matrix written directly above: the flag has to be cleared when a unit
    // is given a matrix that is not the identity.
    state.textureUnits[0].identityMatrix = false;
    // The unit has a matrix that scales by 3, yet the identity is expected for it: an unknown mode
    // logs its number and leaves the unit's matrix out.
    SetTexGenModeGLES(state.textureUnits[1], 9);
    state.textureUnits[1].matrix = scaled;
    state.textureUnits[1].identityMatrix = false;
    device.PrepareDrawState(false);
    // The world-view scales by 2 and moves by (1, 2, -2); times the unit's scale of 3 that is 6
    // and (3, 6, -6).
    const Matrix4x4f eyeLinear = MatrixOf({6, 0, 0, 0, 0, 6, 0, 0, 0, 0, 6, 0, 3, 6, -6, 1});
    EXPECT_EQ(m_Recorder.CallsTo("glUniformMatrix4fv"),
              (std::vector<std::string>{MatrixCall(0, eyeLinear), MatrixCall(1, Diagonal(1, 1, 1)),
                                        MatrixCall(2, Diagonal(1, 1, 1))}))
        << "a unit past those in use has the identity";
    EXPECT_TRUE(m_Console.Contains("Unknown TexGen mode 9"));

    // Cube reflection: the world-view's rotation, without the object's scale or translation.
    SetTexGenModeGLES(state.textureUnits[1], kTexGenCubeReflect);
    // The world is set again after the view, which has reset it. The view turns x to z and z to
    // -x, so a wrongly transposed rotation would show.
    device.SetViewMatrix(MatrixOf({0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, -5, 1}));
    device.SetWorldMatrix(kWorld);
    m_Recorder.Clear();
    device.PrepareDrawState(false);
    const std::vector<std::string> calls = m_Recorder.CallsTo("glUniformMatrix4fv");
    // The expected axes have length 1: neither the world's scale of 2 nor the 3 of the unit's own
    // matrix shows in them, and the translation is zero. Other units upload too, so the call is
    // searched for.
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        MatrixCall(1, MatrixOf({0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}))),
              calls.end())
        << m_Recorder.Text();
}
