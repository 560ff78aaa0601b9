// The device interface's own bodies, seen through the recording device: which operations
// they call, what the recording forms and a threadable device refuse, and the base state
// every device keeps (built-in values, projection inversion, capabilities).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// All 16 elements differ, so a swapped or missed element shows up. Storage runs down the columns:
// Get(1, 1) is m_Data[5] = 6 and Get(2, 0) is m_Data[2] = 3.
Matrix4x4f Numbered()
{
    Matrix4x4f matrix;
    for (int i = 0; i < 16; ++i)
        matrix.m_Data[i] = (float)(i + 1);
    return matrix;
}

// Reports its destruction through the caller's counter, which must outlive it, so a test can see
// that the device really deleted the program.
class CountingProgram : public GpuProgram
{
public:
    explicit CountingProgram(int& destroyed) : m_Destroyed(destroyed) {}
    ~CountingProgram() override { ++m_Destroyed; }
    void ApplyGpuProgram(const GpuProgramParamList&) override {}

private:
    int& m_Destroyed;
};
} // namespace

TEST(GfxDeviceBaseBodies, CallTheOperationsTheirSlotsName)
{
    RecordingGfxDevice device;
    GfxCallLog& calls = device.GetCalls();
    Matrix4x4f matrix = Numbered();

    // Type 6: normalisation mode 2 (bits 0 and 1), backface flip (bit 2).
    device.SetWorldMatrixWithKind(matrix, 6);
    // The recording device logs the outer call first, then the calls the base body makes. ASSERT
    // guards the indexing below, which needs all three entries.
    ASSERT_EQ(calls.Names(), (std::vector<std::string>{"SetWorldMatrixWithKind", "SetWorldMatrix", "SetNormalizeAndFlip"}));
    // Element 5 of the numbered matrix is 6, so the matrix arrived as it was given.
    EXPECT_EQ(calls[1].Matrix(0).m_Data[5], 6.0f);
    EXPECT_EQ(calls[2].Int(0), 2);
    EXPECT_EQ(calls[2].Int(1), 1);
    calls.Clear();
    device.SetWorldMatrixWithKind(matrix, 1);
    EXPECT_EQ(calls[2].Int(0), 1);
    EXPECT_EQ(calls[2].Int(1), 0) << "no flip without bit 2";

    RenderSurfaceBase color;
    RenderSurfaceBase depth;
    RenderSurfaceBase* colors[1] = {&color};
    calls.Clear();
    device.SetRenderTargetsWithFlags(1, colors, &depth, 2, kCubeFaceNX, 0x30);
    ASSERT_EQ(calls.Names(), (std::vector<std::string>{"SetRenderTargetsWithFlags", "SetRenderTargets"}));
    // Argument 0 is the count, 1 the colour array, 2 the depth surface, 3 the mip level and 4 the
    // cube face.
    GfxCall targets = calls[1];
    EXPECT_EQ(targets.Int(0), 1);
    EXPECT_EQ(targets.Pointer(2), &depth);
    EXPECT_EQ(targets.Int(3), 2);
    EXPECT_EQ(targets.Int(4), kCubeFaceNX);
    EXPECT_EQ(targets.ArgCount(), 5u) << "the flags are dropped";

    calls.Clear();
    int region[10] = {};
    device.PresentFrame(region);
    EXPECT_EQ(calls.Names(), (std::vector<std::string>{"PresentFrame", "PresentBackBuffer"}));

    calls.Clear();
    device.BeginExternalCalls();
    device.EndExternalCalls();
    // External code may change graphics state without the device knowing, so what the device
    // remembers is dropped both on entry and on return.
    EXPECT_EQ(calls.Names(),
              (std::vector<std::string>{"BeginExternalCalls", "InvalidateState", "EndExternalCalls", "InvalidateState"}));
}

// The interface filters unchanged blend and depth states only for a device that keeps its
// bound states where it reads them; the recording device does not, and sees every call.
TEST(GfxDeviceBaseBodies, ADeviceThatKeepsNoBoundStatesSeesEverySetter)
{
    RecordingGfxDevice device;
    const DeviceBlendState* blend = device.CreateBlendState(GfxBlendState());
    const DeviceDepthState* depth = device.CreateDepthState(GfxDepthState());
    const float nan = std::nanf("");
    // Two passes with two calls each give 4 entries per setter; null states and a NaN reference
    // value are logged like any other call.
    for (int i = 0; i < 2; ++i)
    {
        device.SetBlendState(blend, 0.5f);
        device.SetBlendState(nullptr, nan);
        device.SetDepthState(depth);
        device.SetDepthState(nullptr);
    }
    EXPECT_EQ(device.GetCalls().Count("SetBlendState"), 4);
    EXPECT_EQ(device.GetCalls().Count("SetDepthState"), 4);
}

TEST(GfxDeviceBaseBodies, RecordingFormsAndMainThreadShadersAreRefusedWithTheirErrors)
{
    RecordingGfxDevice device;
    // Has to exist before the refused calls, because it collects the messages they log.
    LogRecorder log;
    FloatPropertyRef value;
    ColorPropertyRef color;
    device.RecordSetBlendState(nullptr, value, nullptr);
    device.RecordSetMaterial(color, color, color, color, value, nullptr);
    device.RecordSetColor(color, nullptr);
    device.RecordEnableFog(kFogLinear, value, value, value, color, nullptr);
    // One message for each call: a recording form that logged twice or stayed silent would change
    // the count.
    ASSERT_EQ(log.Count(), 4u) << log.Texts();
    for (const LoggedMessage& message : log.GetMessages())
    {
        EXPECT_EQ(message.text, "GfxDevice does not support recording");
        EXPECT_EQ(message.mode, kLogModeError);
    }
    EXPECT_EQ(device.GetFogParams().mode, kFogDisabled) << "the refused fog changes nothing";
    // The refusal must not fall through to the immediate setters, so none of them may appear in
    // the log.
    EXPECT_EQ(device.GetCalls().Count("SetBlendState") + device.GetCalls().Count("SetMaterial") +
                  device.GetCalls().Count("SetColor") + device.GetCalls().Count("EnableFog"),
              0);

    log.Clear();
    // All stages are null; the call is refused with one error whatever it is given, and the loop
    // below checks that no stage became active.
    Glintmark::SubProgram* stages[kShaderTypeCount] = {};
    device.SetShadersMainThread(stages, nullptr);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text,
              "Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
    EXPECT_EQ(log.GetMessages()[0].mode, kLogModeError);
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
        EXPECT_FALSE(device.IsShaderActive((ShaderType)stage)) << "nothing was bound";
}

TEST(GfxDeviceBaseBodies, AnswerTheirFixedValues)
{
    RecordingGfxDevice device;
    GraphicsCaps saved = gGraphicsCaps;
    // Default capabilities fix the limit at 128, whatever device ran before. Width and height are
    // then tried separately, because either one alone must be enough to refuse.
    gGraphicsCaps = GraphicsCaps();
    EXPECT_TRUE(device.IsRenderTargetSizeSupported(128, 128, 0, 0)) << "the default largest target is 128";
    EXPECT_FALSE(device.IsRenderTargetSizeSupported(129, 1, 0, 0));
    EXPECT_FALSE(device.IsRenderTargetSizeSupported(1, 129, 0, 0));
    gGraphicsCaps = saved;

    EXPECT_EQ(device.GetDefaultHDRRenderTextureFormat(), 2);
    EXPECT_EQ(device.GetDefaultRenderTextureFormat(), 0);
    EXPECT_EQ(device.Spare110(0, 0, 0, 0, 0, 0), std::make_pair(1, 1));
    EXPECT_TRUE(device.RecoverInvalidState());
    EXPECT_EQ(device.InsertCPUFence(), 0u);

    int destroyed = 0;
    // Null is accepted and destroys nothing, so the counter reaches 1 through the second call
    // only.
    device.DestroyGpuProgram(nullptr);
    device.DestroyGpuProgram(new CountingProgram(destroyed));
    EXPECT_EQ(destroyed, 1);

    // The instance scale and the renderer's own properties land in the base state.
    device.SetInstanceScale(2.5f);
    // The scale is carried in w, and x stays 0.
    const Vector4f& scale = device.GetBuiltinParamValues().GetInstanceScale();
    EXPECT_EQ(scale.x, 0.0f);
    EXPECT_EQ(scale.w, 2.5f);
    RendererPropertyEntry entries[2] = {{{1, 2, 3, 4}}, {{5, 6, 7, 8}}};
    float values[3] = {0.5f, 1.5f, 2.5f};
    // The two lists have their own lengths, 2 entries and 3 values, and the last element of each
    // is read back to show that neither was cut short.
    device.SetRendererProperties({entries, 2, values, 3});
    ASSERT_EQ(device.GetPendingRendererProperties().size(), 2u);
    EXPECT_EQ(device.GetPendingRendererProperties()[1].words[3], 8);
    ASSERT_EQ(device.GetPendingRendererValues().size(), 3u);
    EXPECT_EQ(device.GetPendingRendererValues()[2], 2.5f);
}

TEST(GfxDeviceBaseState, BuiltinVectorsAreZeroButTheLightPositionsX)
{
    RecordingGfxDevice device;
    const BuiltinParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < kShaderVecCount; ++i)
    {
        const Vector4f& v = values.GetVectorParam(i);
        // Slots 8 to 15 hold the eight light positions, which start as (1, 0, 0, 0); every other
        // vector starts at zero.
        float x = i >= 8 && i <= 15 ? 1.0f : 0.0f;
        EXPECT_EQ(v.x, x) << "vector " << i;
        EXPECT_EQ(v.y, 0.0f) << "vector " << i;
        EXPECT_EQ(v.z, 0.0f) << "vector " << i;
        EXPECT_EQ(v.w, 0.0f) << "vector " << i;
    }
    // Built-in matrices start as all zeros, not as identity, so a matrix must be set before it is
    // used.
    for (int m = 0; m < kShaderMatCount; ++m)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(values.GetMatrixParam(m).m_Data[i], 0.0f);
    // An untouched texture record has nothing bound but accepts any dimension, with unit scale.
    // Its identity flag and its matrix have to agree, so both are checked.
    const TexturePropertyRecord& white = values.GetTextureParam(kShaderTexWhite);
    EXPECT_EQ(white.boundDimension, kTexDimNone);
    EXPECT_EQ(white.declaredDimension, kTexDimAny);
    EXPECT_EQ(white.texture, 0u);
    EXPECT_EQ(white.uvScaleX, 1.0f);
    EXPECT_EQ(white.scaleY, 1.0f);
    EXPECT_EQ(white.defaultTextureName, -1);
    EXPECT_EQ(white.identityMatrix, 1);
    EXPECT_TRUE(Matrix4x4IsIdentity(white.matrix, 1e-6f));
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
    {
        // A built-in that the program does not use is marked in two ways: register -1 for a
        // matrix, dimension 0 for the instance scale.
        const BuiltinParamBindings& bindings = device.GetBuiltinParamBindings((ShaderType)stage);
        EXPECT_EQ(bindings.matrices[kShaderInstanceMatMVP].registerIndex, -1);
        EXPECT_EQ(bindings.instanceScale.dimension, 0);
    }
    EXPECT_EQ(device.GetFrameStats().GetScreenBytes(), 49152);
}

TEST(GfxDeviceBaseState, InvertingTheProjectionNegatesItsYRowOnceAndFlipsTheProjectionSign)
{
    RecordingGfxDevice device;
    BuiltinParamValues& values = device.GetBuiltinParamValues();
    values.SetMatrixParam(kShaderMatProj, Numbered());
    // Called twice on purpose: a second negation would bring the old signs back, so a repeated
    // value must do nothing.
    device.SetInvertProjectionMatrix(true);
    device.SetInvertProjectionMatrix(true);
    const Matrix4x4f& projection = values.GetMatrixParam(kShaderMatProj);
    // A fresh copy is needed for comparison, because projection refers to the matrix being changed
    // in place.
    Matrix4x4f original = Numbered();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            // Only columns 1 and 3 of row 1 change sign: 6 becomes -6 and 14 becomes -14, while 2
            // and 10 in columns 0 and 2 stay.
            bool negated = row == 1 && (column == 1 || column == 3);
            EXPECT_EQ(projection.Get(row, column), negated ? -original.Get(row, column) : original.Get(row, column))
                << row << ", " << column;
        }
    EXPECT_EQ(values.GetVectorParam(kShaderVecProjectionParams).x, -1.0f);
    EXPECT_TRUE(device.GetInvertProjection());

    // Switching back negates the same elements again, which restores 6 at (1, 1) exactly, and the
    // sign in the projection parameters returns to 1.
    device.SetInvertProjectionMatrix(false);
    EXPECT_EQ(values.GetVectorParam(kShaderVecProjectionParams).x, 1.0f);
    EXPECT_EQ(values.GetMatrixParam(kShaderMatProj).Get(1, 1), original.Get(1, 1));
}

TEST(GfxDeviceBaseState, TheDeviceProjectionKeepsTheOpenGLDepthRangeAndMapsOtherDepthToZeroToOne)
{
    Matrix4x4f matrix = Numbered();
    for (bool invert : {false, true})
    {
        Matrix4x4f untouched = matrix;
        // The second argument says that the device uses the OpenGL depth range; it wins over the
        // inversion, and the comparison is byte for byte.
        CalculateDeviceProjectionMatrix(untouched, true, invert);
        EXPECT_EQ(std::memcmp(untouched.m_Data, matrix.m_Data, sizeof(matrix.m_Data)), 0)
            << "the OpenGL depth range leaves the matrix as it is, inverting or not";
    }

    Matrix4x4f device = matrix;
    CalculateDeviceProjectionMatrix(device, false, true);
    for (int column = 0; column < 4; ++column)
    {
        EXPECT_EQ(device.Get(0, column), matrix.Get(0, column));
        // Here the whole row is negated, all four columns, unlike the inversion of the stored
        // projection.
        EXPECT_EQ(device.Get(1, column), -matrix.Get(1, column));
        // New z = 0.5 z + 0.5 w takes clip depth from -w..w to 0..w. In column 0 that is 0.5 x 3 +
        // 0.5 x 4 = 3.5. Row 3 feeds this sum and must itself stay unchanged.
        EXPECT_EQ(device.Get(2, column), 0.5f * matrix.Get(2, column) + 0.5f * matrix.Get(3, column));
        EXPECT_EQ(device.Get(3, column), matrix.Get(3, column));
    }

    // Metal's kind gets the mapped projection; the OpenGL ES kinds send it unchanged.
    RecordingGfxDevice metal(kGfxRendererMetal);
    RecordingGfxDevice gles(kGfxRendererOpenGLES30);
    metal.SetProjectionMatrix(matrix);
    gles.SetProjectionMatrix(matrix);
    // Index 2 is row 2 of column 0: 3.5 for Metal, against 3 for OpenGL ES.
    EXPECT_EQ(metal.GetDeviceProjectionMatrix()[2], 0.5f * matrix.Get(2, 0) + 0.5f * matrix.Get(3, 0));
    EXPECT_EQ(gles.GetDeviceProjectionMatrix()[2], matrix.Get(2, 0));
    // Device and caller forms are stored apart, so reading the projection back does not return the
    // mapped depth row.
    EXPECT_EQ(metal.GetProjectionMatrix()[2], matrix.Get(2, 0)) << "the projection as given is kept";
}

TEST(GfxDeviceBaseState, VertexLightsFollowTheViewMatrix)
{
    RecordingGfxDevice device;
    Matrix4x4f view;
    Matrix4x4SetTranslate(view, Vector3f(0.0f, 0.0f, -10.0f));
    // Set before the lights, because SetLight uses the view matrix to move them into view space.
    device.SetViewMatrix(view);
    const BuiltinParamValues& values = device.GetBuiltinParamValues();

    GfxVertexLight point;
    point.position = Vector3f(1.0f, 2.0f, 3.0f);
    point.color = ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f);
    point.range = 4.0f;
    point.quadAtten = 0.5f;
    device.SetLight(2, point);
    const Vector4f& position = values.GetVectorParam(kShaderVecLightPosition0 + 2);
    // 3 - 10 = -7; w = 1 marks a position that translation applies to.
    EXPECT_EQ(position.z, -7.0f) << "carried into view space with the translation";
    EXPECT_EQ(position.w, 1.0f);
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0 + 2).y, 0.25f);
    // For a light without a cone x and y are the neutral pair -1 and 1; z is the quadratic
    // attenuation and w the squared range, 4 x 4 = 16.
    const Vector4f& atten = values.GetVectorParam(kShaderVecLightAtten0 + 2);
    EXPECT_EQ(atten.x, -1.0f);
    EXPECT_EQ(atten.y, 1.0f);
    EXPECT_EQ(atten.z, 0.5f);
    EXPECT_EQ(atten.w, 16.0f);
    EXPECT_EQ(values.GetVectorParam(kShaderVecSpotDirection0 + 2).z, 1.0f);

    GfxVertexLight sun;
    sun.type = kLightDirectional;
    sun.position = Vector3f(0.0f, 1.0f, 0.0f);
    device.SetLight(3, sun);
    const Vector4f& direction = values.GetVectorParam(kShaderVecLightPosition0 + 3);
    // (0, 1, 0) is negated to (0, -1, 0). With the view's translation z would not be 0, and w = 0
    // marks a direction.
    EXPECT_EQ(direction.y, -1.0f) << "towards the light, without the translation";
    EXPECT_EQ(direction.z, 0.0f);
    EXPECT_EQ(direction.w, 0.0f);

    GfxVertexLight spot;
    // The type is left at its default as for the point light above, so it is the angle that makes
    // this a spot.
    spot.spotAngle = 90.0f;
    spot.spotDirection = Vector3f(0.0f, 0.0f, 1.0f);
    device.SetLight(4, spot);
    const Vector4f& spotAtten = values.GetVectorParam(kShaderVecLightAtten0 + 4);
    // The angle spans the full cone: 90 degrees give a half angle of 45, whose cosine is about
    // 0.707.
    EXPECT_NEAR(spotAtten.x, std::cos(3.1415927f / 4.0f), 1e-6f);
    // The inner cone uses a quarter of the angle, 22.5 degrees, and the factor is the inverse of
    // the cosine difference: 1 / (0.924 - 0.707), about 4.61.
    EXPECT_NEAR(spotAtten.y, 1.0f / (std::cos(3.1415927f / 8.0f) - std::cos(3.1415927f / 4.0f)), 1e-4f);
    // The stored direction points back towards the light, so (0, 0, 1) becomes -1 in z.
    EXPECT_EQ(values.GetVectorParam(kShaderVecSpotDirection0 + 4).z, -1.0f);
}

TEST(GfxDeviceBaseState, TextureStagesBindTheirTextureAndOnTheFirstEightUnitsTheirTransform)
{
    RecordingGfxDevice device;
    GfxDevice* previous = PeekGfxDevice();
    // ApplyTextureStage takes no device and works on the current one, so the recording device has
    // to be registered first.
    SetGfxDevice(&device);
    TextureStageRecord stage;
    stage.textureID = 77;
    stage.mipBias = -0.5f;
    // One word packs the dimension in its low bits, the shifted coordinate generation mode and the
    // identity flag; the checks below see each part unpacked again.
    stage.flags = kTexDimCube | (kTexGenEyeLinear << kTextureStageTexGenShift) | kTextureStageIdentityMatrix;
    Matrix4x4SetIdentity(stage.matrix);
    ApplyTextureStage(3, 4, stage);
    ApplyTextureStage(9, 9, stage);
    // Put back before the assertions, so a failing one cannot leave a pointer to this stack device
    // behind.
    SetGfxDevice(previous);

    const GfxCallLog& calls = device.GetCalls();
    // Unit 3 lies within the first eight and logs two calls, unit 9 only one.
    ASSERT_EQ(calls.Names(), (std::vector<std::string>{"SetTexture", "SetTextureTransform", "SetTexture"}));
    EXPECT_EQ(calls[0].Int(0), kShaderFragment);
    EXPECT_EQ(calls[0].Int(1), 3);
    EXPECT_EQ(calls[0].Int(2), 4);
    EXPECT_EQ(calls[0].Int(3), 77);
    EXPECT_EQ(calls[0].Int(4), kTexDimCube);
    // -0.5 is exact in binary, so the mip bias can be compared without a tolerance.
    EXPECT_EQ(calls[0].Float(5), -0.5);
    EXPECT_EQ(calls[1].Int(2), kTexGenEyeLinear);
    EXPECT_EQ(calls[1].Int(3), 1);
    EXPECT_EQ(calls[2].Int(1), 9) << "unit 9 binds its texture and no transform";
}
