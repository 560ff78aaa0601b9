// The OpenGL ES devices' render states on the recorder: what InvalidateState resets, the
// state objects, redundant calls filtered, the vendor and device rules on the way, clears,
// the front face, viewport and scissor.

#include <cstring>

#include "Runtime/GfxDevice/GLES/GLESExtensionFunctions.h"
#include "tests/Runtime/GfxDevice/GLES/GLESDeviceFixture.h"

namespace
{
// Colour and alpha get the same factors and operation. In the mask 8 is red, 4 and 2 are green and
// blue, and 1 is alpha, so the default 15 writes all four channels.
GfxBlendState Blend(int src, int dst, int op = 0, int alphaTest = 0, uint32_t mask = 15)
{
    GfxBlendState state;
    state.srcBlend = state.srcBlendAlpha = src;
    state.dstBlend = state.dstBlendAlpha = dst;
    state.blendOp = state.blendOpAlpha = op;
    state.alphaTest = alphaTest;
    state.renderTargetWriteMask = mask;
    return state;
}

GfxDepthState Depth(int function, bool write)
{
    GfxDepthState state;
    state.depthFunc = function;
    state.depthWrite = write ? 1 : 0;
    return state;
}

// The constant bias becomes the units of glPolygonOffset and the slope bias its factor, so the two
// swap places on the way to GL.
GfxRasterState Raster(int cull, float bias, float slopeBias)
{
    GfxRasterState state;
    state.cullMode = cull;
    state.depthBias = bias;
    state.slopeScaledDepthBias = slopeBias;
    return state;
}

// These are the codes stored in the descriptions, not GL enums. Factors, operations and
// comparisons have separate tables, so 5 is GL_SRC_ALPHA as a factor and GL_GREATER as a
// comparison.
const int kOne = 1, kZero = 0, kSrcAlpha = 5, kOneMinusSrcAlpha = 10;
const int kOpAdd = 0, kOpMax = 4;
const int kLessEqual = 4, kGreater = 5, kGreaterEqual = 7;

typedef std::vector<std::string> Calls;
} // namespace

class GLESRenderStates : public GLESBothDevicesTest
{
protected:
    // Gives each test a device with an empty call record. The profile is set before MakeDevice,
    // because the device picks up its extensions while it is being made.
    GfxDeviceGLES& Device()
    {
        m_Recorder.SetProfile(Profile());
        GfxDeviceGLES& device = MakeDevice(GetParam());
        // The back buffer bound, as the first clear or draw binds it on the OpenGL ES 2
        // device: the calls that follow are the states' alone.
        device.Clear(0, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        // Drops the calls made by creation and by the clear above, so that a test can compare the
        // whole list from its first setter on.
        m_Recorder.Clear();
        return device;
    }
};

INSTANTIATE_TEST_SUITE_P(BothDevices, GLESRenderStates,
                         ::testing::Values(kGfxRendererOpenGLES20, kGfxRendererOpenGLES30), KindName);

TEST_P(GLESRenderStates, InvalidateStateForgetsFogAndSwitchesDepthOffAndResetsTheFixedFunctionValues)
{
    GfxDeviceGLES& device = Device();
    // Fog, colour and one texture stage are moved off their reset values first; otherwise a reset
    // that did nothing would pass unnoticed. Stage 3 stands for the eight, whose parameters are
    // consecutive.
    GfxFogParams fog;
    fog.mode = kFogLinear;
    device.EnableFog(fog);
    device.GetBuiltinParamValues().SetVectorParam(kShaderVecFFColor, Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    device.GetBuiltinParamValues().SetVectorParam(kShaderVecTextureEnvColor0 + 3, Vector4f(1, 1, 1, 1));

    device.InvalidateState();
    const GfxFogParams& forgotten = device.GetFogParams();
    EXPECT_EQ(forgotten.mode, kFogUnknown);
    EXPECT_EQ(forgotten.start, -1.0f);
    EXPECT_EQ(forgotten.end, -1.0f);
    EXPECT_EQ(forgotten.density, -1.0f);
    EXPECT_EQ(forgotten.color.r, -1.0f);
    EXPECT_EQ(forgotten.color.a, -1.0f);

    Calls calls = m_Recorder.StateCalls();
    // An ASSERT, because calls.end() - 3 and calls.front() are undefined on a shorter list.
    ASSERT_GE(calls.size(), 3u);
    // Only the two ends of the sequence are fixed: the front face comes first and the depth state
    // last. The calls between them may change without breaking this test.
    EXPECT_EQ(Calls(calls.end() - 3, calls.end()),
              (Calls{"glDepthFunc(GL_NEVER)", "glDisable(GL_DEPTH_TEST)", "glDepthMask(GL_FALSE)"}));
    EXPECT_EQ(calls.front(), "glFrontFace(GL_CW)");

    const BuiltinParamValues& values = device.GetBuiltinParamValues();
    // Exact comparison is fine here, since 0 and 1 are stored as they are and not computed.
    auto is = [](const Vector4f& v, float x) { return v.x == x && v.y == x && v.z == x && v.w == x; };
    EXPECT_TRUE(is(values.GetVectorParam(kShaderVecFFColor), 1.0f));
    for (int stage = 0; stage < 8; ++stage)
        EXPECT_TRUE(is(values.GetVectorParam(kShaderVecTextureEnvColor0 + stage), 0.0f)) << stage;
    for (int param : {kShaderVecFFMatEmission, kShaderVecFFMatAmbient, kShaderVecFFMatDiffuse,
                      kShaderVecFFMatSpecular, kShaderVecFFMatShininess})
        EXPECT_TRUE(is(values.GetVectorParam(param), 1.0f)) << param;
    for (int param : {kShaderVecFFAlphaTestRef, kShaderVecFFFogColor, kShaderVecFFFogParams})
        EXPECT_TRUE(is(values.GetVectorParam(param), 0.0f)) << param;

    // The caches are unknown again: the next setters reach GL.
    const GLESDeviceState& state = device.GetState();
    EXPECT_EQ(state.blendEnabled, -1);
    EXPECT_EQ(state.colorMask, -1);
    EXPECT_EQ(state.cullMode, -1);
    EXPECT_EQ(state.polygonOffsetFactor, -1000.0f);
    EXPECT_EQ(state.alphaTestFunc, 255);
    // 7 is binary 111, so the three lowest dirty bits are all set.
    EXPECT_EQ(state.matrixDirty, 7u);
    // Unlike the other caches, the depth state is not unknown afterwards: a real state with
    // function 0 and no writing is bound, matching the three GL calls checked above.
    EXPECT_EQ(state.depthState->sourceState.depthFunc, 0);
    EXPECT_EQ(state.depthState->sourceState.depthWrite, 0);
}

TEST_P(GLESRenderStates, EqualDescriptionsGiveOneStateObject)
{
    GfxDeviceGLES& device = Device();
    // The comparison is of pointers: a second request with equal contents must return the object
    // already made, which lets the setters filter by address.
    EXPECT_EQ(device.CreateBlendState(Blend(kSrcAlpha, kOneMinusSrcAlpha)),
              device.CreateBlendState(Blend(kSrcAlpha, kOneMinusSrcAlpha)));
    // The alpha test takes part in the comparison of descriptions, even though it may make no
    // difference to the blending calls.
    EXPECT_NE(device.CreateBlendState(Blend(kSrcAlpha, kOneMinusSrcAlpha)),
              device.CreateBlendState(Blend(kSrcAlpha, kOneMinusSrcAlpha, 0, kGreater)));
    EXPECT_EQ(device.CreateDepthState(Depth(kLessEqual, true)), device.CreateDepthState(Depth(kLessEqual, true)));
    EXPECT_NE(device.CreateDepthState(Depth(kLessEqual, true)), device.CreateDepthState(Depth(kLessEqual, false)));
    EXPECT_EQ(device.CreateRasterState(Raster(2, 1, 1)), device.CreateRasterState(Raster(2, 1, 1)));
    EXPECT_EQ(device.CreateStencilState(GfxStencilState()), device.CreateStencilState(GfxStencilState()));
    EXPECT_TRUE(m_Recorder.Calls().empty()) << "creating a state makes no GL call";
}

TEST_P(GLESRenderStates, AnUnchangedBlendStateMakesNoCallAndANewReferenceIsOnlyKept)
{
    GfxDeviceGLES& device = Device();
    const DeviceBlendState* alphaBlend = device.CreateBlendState(Blend(kSrcAlpha, kOneMinusSrcAlpha));
    device.SetBlendState(alphaBlend, 0.5f);
    // Nothing is cached yet, so the whole state goes out: mask, factors, equations, and the switch
    // last, so that blending starts with its values in place.
    EXPECT_EQ(m_Recorder.StateCalls(),
              (Calls{"glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)",
                     "glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)",
                     "glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD)", "glEnable(GL_BLEND)"}));

    m_Recorder.Clear();
    device.SetBlendState(alphaBlend, 0.5f);
    // The same state with another reference passes the filter only as far as the cached value;
    // there is no alpha-test extension in this profile to send it to.
    device.SetBlendState(alphaBlend, 0.25f);
    EXPECT_TRUE(m_Recorder.Calls().empty()) << m_Recorder.Text();
    EXPECT_EQ(device.GetState().alphaTestRef, 0.25f);

    // Another state with the same GL values changes nothing in GL either.
    device.SetBlendState(device.CreateBlendState(Blend(kSrcAlpha, kOneMinusSrcAlpha, kOpAdd, kLessEqual)), 0.25f);
    // The object differs in its alpha test, so it gets past the pointer comparison, but each GL
    // value is then compared with the cache and found equal.
    EXPECT_TRUE(m_Recorder.Calls().empty()) << m_Recorder.Text();

    // Null unbinds without a GL call and leaves the reference.
    device.SetBlendState(nullptr, 0.75f);
    EXPECT_TRUE(m_Recorder.Calls().empty());
    EXPECT_EQ(device.GetState().blendState, nullptr);
    EXPECT_EQ(device.GetState().alphaTestRef, 0.25f);
}

TEST_P(GLESRenderStates, OneZeroOneZeroSwitchesBlendingOffWithoutItsFactors)
{
    GfxDeviceGLES& device = Device();
    // One times the source plus zero times the destination is the source itself, so blending can
    // be switched off and the factors need not be sent.
    device.SetBlendState(device.CreateBlendState(Blend(kOne, kZero)), 0.0f);
    EXPECT_EQ(m_Recorder.StateCalls(),
              (Calls{"glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)", "glDisable(GL_BLEND)"}));

    device.SetBlendState(device.CreateBlendState(Blend(kSrcAlpha, kOneMinusSrcAlpha)), 0.0f);
    m_Recorder.Clear();
    // The factors alone decide: with one and zero, blending goes off even though the operation is
    // the maximum. The mask is already full, so it is not sent again.
    device.SetBlendState(device.CreateBlendState(Blend(kOne, kZero, kOpMax)), 0.0f);
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glDisable(GL_BLEND)"}));
    EXPECT_EQ(m_Recorder.Count("glBlendFuncSeparate"), 0);
}

TEST_P(GLESRenderStates, MinimumAndMaximumBlendNeedTheExtensionOnGLES20)
{
    GfxDeviceGLES& device = Device();
    // The same factors with the additive operation go first, so that the equation is the only
    // thing left to change in the next call.
    device.SetBlendState(device.CreateBlendState(Blend(kOne, kOne, kOpAdd)), 0.0f);
    m_Recorder.Clear();
    device.SetBlendState(device.CreateBlendState(Blend(kOne, kOne, kOpMax)), 0.0f);
    if (GetParam() == kGfxRendererOpenGLES20)
    {
        // The profile has no "GL_EXT_blend_minmax": the additive equations stay, blending on.
        EXPECT_TRUE(m_Recorder.Calls().empty()) << m_Recorder.Text();
        EXPECT_EQ(device.GetState().blendEquation, GL_FUNC_ADD);
        EXPECT_EQ(device.GetState().blendEnabled, 1);

        // Changing the recorder's profile does not alter a device already made, so a second device
        // is created to see the extension.
        m_Recorder.SetProfile(With(Profile(), "GL_EXT_blend_minmax"));
        GfxDeviceGLES& withMinMax = MakeDevice(GetParam());
        withMinMax.SetBlendState(withMinMax.CreateBlendState(Blend(kOne, kOne, kOpMax)), 0.0f);
        // Only the last call matters, since the record also holds what creation sent.
        EXPECT_EQ(m_Recorder.CallsTo("glBlendEquationSeparate").back(), "glBlendEquationSeparate(GL_MAX, GL_MAX)");
    }
    else
    {
        // On OpenGL ES 3 the maximum needs no extension, and with factors, mask and switch
        // unchanged the equation is the single call.
        EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glBlendEquationSeparate(GL_MAX, GL_MAX)"}));
    }
}

TEST_P(GLESRenderStates, QCOMAlphaTestWithTheDropOfGreaterNearZeroOnGLES20)
{
    // Device() would set the plain profile again, so the device is made here with the extension
    // and its entry point already in place.
    m_Recorder.SetProfile(With(Profile(), "GL_QCOM_alpha_test", {"glAlphaFuncQCOM"}));
    GfxDeviceGLES& device = MakeDevice(GetParam());
    const DeviceBlendState* greater = device.CreateBlendState(Blend(kOne, kZero, kOpAdd, kGreater));
    const DeviceBlendState* greaterEqual = device.CreateBlendState(Blend(kOne, kZero, kOpAdd, kGreaterEqual));
    bool gles20 = GetParam() == kGfxRendererOpenGLES20;

    m_Recorder.Clear();
    // The OpenGL ES 2 device drops a "greater" test with a reference this close to zero: 0.005
    // switches the test off and caches function 0. The OpenGL ES 3 device sends it as it is.
    device.SetBlendState(greater, 0.005f);
    if (gles20)
        EXPECT_EQ(m_Recorder.CallsTo("glDisable").back(), "glDisable(GL_ALPHA_TEST_QCOM)");
    else
        EXPECT_EQ(m_Recorder.CallsTo("glAlphaFuncQCOM"), (Calls{"glAlphaFuncQCOM(GL_GREATER, 0.005)"}));
    EXPECT_EQ(device.GetState().alphaTestFunc, gles20 ? 0 : kGreater);

    m_Recorder.Clear();
    device.SetBlendState(greater, 0.02f);
    // Both devices give the same calls from here on: 0.02 is large enough for the OpenGL ES 2
    // device to keep the test.
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glAlphaFuncQCOM(GL_GREATER, 0.02)", "glEnable(GL_ALPHA_TEST_QCOM)"}));

    m_Recorder.Clear();
    // The drop applies to "greater" only: "greater or equal" is sent even with a reference of 0.
    // The enable is sent again with the new function, although the test is already on.
    device.SetBlendState(greaterEqual, 0.0f);
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glAlphaFuncQCOM(GL_GEQUAL, 0)", "glEnable(GL_ALPHA_TEST_QCOM)"}));
    EXPECT_EQ(device.GetState().alphaTestFunc, kGreaterEqual);

    // Without the extension the shaders test alpha: the function is only cached.
    m_Recorder.SetProfile(Profile());
    GfxDeviceGLES& plain = MakeDevice(GetParam());
    m_Recorder.Clear();
    // The reference 0.02 is one that both devices keep, so the cached function is kGreater in
    // either run.
    plain.SetBlendState(plain.CreateBlendState(Blend(kOne, kZero, kOpAdd, kGreater)), 0.02f);
    EXPECT_EQ(m_Recorder.Count("glAlphaFuncQCOM"), 0);
    EXPECT_EQ(plain.GetState().alphaTestFunc, kGreater);
}

TEST_P(GLESRenderStates, DepthStatesReachGLOnlyWhereTheyDifferAndAClearSwitchesTheTestOff)
{
    GfxDeviceGLES& device = Device();
    const DeviceDepthState* lessEqual = device.CreateDepthState(Depth(kLessEqual, true));
    device.SetDepthState(lessEqual);
    // A function other than 0 turns the test on, and the mask follows from depthWrite on its own.
    EXPECT_EQ(m_Recorder.StateCalls(),
              (Calls{"glEnable(GL_DEPTH_TEST)", "glDepthFunc(GL_LEQUAL)", "glDepthMask(GL_TRUE)"}));
    m_Recorder.Clear();
    device.SetDepthState(lessEqual);
    // Both states test and write depth, so only the function differs and only it is sent.
    device.SetDepthState(device.CreateDepthState(Depth(kGreater, true)));
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glDepthFunc(GL_GREATER)"}));

    m_Recorder.Clear();
    device.Clear(kGfxClearDepth, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    // glClear obeys the depth mask, so the clear opens it before clearing. It also binds a state
    // with the test off, which is why the cached state no longer matches the one set before.
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glDepthFunc(GL_NEVER)", "glDisable(GL_DEPTH_TEST)",
                                              "glDepthMask(GL_TRUE)", "glClearDepthf(1)",
                                              "glClear(GL_DEPTH_BUFFER_BIT)"}));
    m_Recorder.Clear();
    device.SetDepthState(lessEqual);
    // The clear has left the depth mask on, as this state wants it, so the test and the function
    // are all that has to be restored.
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glEnable(GL_DEPTH_TEST)", "glDepthFunc(GL_LEQUAL)"}));

    m_Recorder.Clear();
    device.SetDepthState(device.CreateDepthState(Depth(0, false)));
    // Function 0 means no depth test: the test is disabled and no glDepthFunc is sent for it.
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glDisable(GL_DEPTH_TEST)", "glDepthMask(GL_FALSE)"}));
    m_Recorder.Clear();
    device.SetDepthState(nullptr);
    EXPECT_TRUE(m_Recorder.Calls().empty());
}

TEST_P(GLESRenderStates, RasterStatesCullAndOffsetOnlyOnChange)
{
    GfxDeviceGLES& device = Device();
    device.SetRasterState(device.CreateRasterState(Raster(2, 1, 1)));
    // Cull mode 2 is the back face. The offset is enabled after its values, in the same way as
    // culling.
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glCullFace(GL_BACK)", "glEnable(GL_CULL_FACE)",
                                              "glPolygonOffset(1, 1)", "glEnable(GL_POLYGON_OFFSET_FILL)"}));
    m_Recorder.Clear();
    device.SetRasterState(device.CreateRasterState(Raster(2, 0, 0)));
    // The cull mode is unchanged and stays silent. With both biases at zero the offset values are
    // still sent, and then the offset is disabled.
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glPolygonOffset(0, 0)", "glDisable(GL_POLYGON_OFFSET_FILL)"}));
    m_Recorder.Clear();
    device.SetRasterState(device.CreateRasterState(Raster(1, 0, 0)));
    device.SetRasterState(device.CreateRasterState(Raster(0, 0, 0)));
    // Mode 1 sends the face and the enable, even though culling is already on. Mode 0 sends only
    // the disable and leaves the face as it was.
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glCullFace(GL_FRONT)", "glEnable(GL_CULL_FACE)", "glDisable(GL_CULL_FACE)"}));

    // An unknown mode leaves GL alone but is remembered; null only forgets the state.
    m_Recorder.Clear();
    device.SetRasterState(device.CreateRasterState(Raster(7, 0, 0)));
    EXPECT_TRUE(m_Recorder.Calls().empty());
    EXPECT_EQ(device.GetState().cullMode, 7);
    device.SetRasterState(nullptr);
    EXPECT_EQ(device.GetState().rasterState, nullptr);
    EXPECT_TRUE(m_Recorder.Calls().empty());
}

TEST_P(GLESRenderStates, StencilCompareZeroAndTheTwoSidedForm)
{
    GfxStencilState description;
    description.stencilEnable = 1;
    // The masks appear in decimal in the recorded calls: 0x0f is 15 in the stencil function, and
    // 0xf0 is 240 in glStencilMask.
    description.readMask = 0x0f;
    description.writeMask = 0xf0;
    description.stencilFuncFront = 0;
    // The fields are not in GL's argument order, which is stencil fail, depth fail, pass: 5, 6 and
    // 2 come out as GL_INVERT, GL_INCR_WRAP, GL_REPLACE.
    description.stencilPassOpFront = 2;
    description.stencilFailOpFront = 5;
    description.stencilZFailOpFront = 6;
    // Only the back function is set. Its operations keep their defaults, so they show as GL_KEEP
    // on the two-sided path, and the one-sided path ignores the back face altogether.
    description.stencilFuncBack = 3;

    GfxDeviceGLES& device = Device();
    const DeviceStencilState* stencil = device.CreateStencilState(description);
    device.SetStencilState(stencil, 3);
    if (GetParam() == kGfxRendererOpenGLES20)
    {
        // This profile has no packed depth-stencil: one-sided, and compare 0 is "always".
        EXPECT_EQ(m_Recorder.StateCalls(),
                  (Calls{"glEnable(GL_STENCIL_TEST)", "glStencilFunc(GL_ALWAYS, 3, 15)",
                         "glStencilOp(GL_INVERT, GL_INCR_WRAP, GL_REPLACE)", "glStencilMask(240)"}));
    }
    else
    {
        // With separate faces compare 0 is GL_NEVER, not "always" as in the one-sided form, so the
        // same description behaves differently on the two paths.
        EXPECT_EQ(m_Recorder.StateCalls(),
                  (Calls{"glEnable(GL_STENCIL_TEST)", "glStencilFuncSeparate(GL_FRONT, GL_NEVER, 3, 15)",
                         "glStencilOpSeparate(GL_FRONT, GL_INVERT, GL_INCR_WRAP, GL_REPLACE)",
                         "glStencilFuncSeparate(GL_BACK, GL_EQUAL, 3, 15)",
                         "glStencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_KEEP)", "glStencilMask(240)"}));
    }
    m_Recorder.Clear();
    device.SetStencilState(stencil, 3);
    EXPECT_TRUE(m_Recorder.Calls().empty());
    // The reference belongs to the stencil function in GL, so a change from 3 to 4 cannot just be
    // cached like the alpha reference: the state is sent again, down to its mask.
    device.SetStencilState(stencil, 4);
    EXPECT_EQ(m_Recorder.Count("glStencilMask"), 1) << "a new reference is sent";

    // A clear of the stencil forgets the state: binding it again reaches GL.
    device.Clear(kGfxClearStencil, ColorRGBAf(0, 0, 0, 0), 1.0f, 5);
    m_Recorder.Clear();
    device.SetStencilState(stencil, 4);
    EXPECT_EQ(m_Recorder.Count("glStencilMask"), 1);
}

TEST_P(GLESRenderStates, ClearsCollectTheirBitsAndAlwaysCallGLClear)
{
    GfxDeviceGLES& device = Device();
    device.Clear(0, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    // With no flags glClear is still called, with no bits. Device() relies on such a clear to bind
    // the back buffer.
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glClear(0)"}));

    // A partial colour mask is widened for the clear, and the blend state applies again after.
    const DeviceBlendState* redOnly = device.CreateBlendState(Blend(kOne, kZero, kOpAdd, 0, 8));
    device.SetBlendState(redOnly, 0.0f);
    m_Recorder.Clear();
    device.Clear(kGfxClearAll, ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), 0.5f, 7);
    // glClear obeys the colour, depth and stencil masks, so each is opened before its clear value
    // is set. The flags are gathered on the way, and one glClear at the end covers all three
    // buffers.
    EXPECT_EQ(m_Recorder.StateCalls(),
              (Calls{"glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)", "glClearColor(0.25, 0.5, 0.75, 1)",
                     "glDepthFunc(GL_NEVER)", "glDisable(GL_DEPTH_TEST)", "glDepthMask(GL_TRUE)", "glClearDepthf(0.5)",
                     "glDisable(GL_STENCIL_TEST)", "glStencilMask(255)", "glClearStencil(7)",
                     "glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT|GL_STENCIL_BUFFER_BIT)"}));
    m_Recorder.Clear();
    device.SetBlendState(redOnly, 0.0f);
    // The same pointer is not filtered here, because the clear has forgotten the blend state.
    // Blending is still cached as off, so only the mask is sent.
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_FALSE)"}));
}

TEST_P(GLESRenderStates, FrontFaceViewportAndScissor)
{
    GfxDeviceGLES& device = Device();
    device.SetFlipWinding(true);
    device.SetFlipWinding(true);
    device.SetNormalizeAndFlip(2, true);
    device.SetNormalizeAndFlip(1, true);
    // The first flip gives GL_CCW and its repetition is filtered. The flip of SetNormalizeAndFlip
    // then cancels it, giving GL_CW again, so four setters make two GL calls.
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glFrontFace(GL_CCW)", "glFrontFace(GL_CW)"}));
    EXPECT_EQ(device.GetState().normalizationMode, 1);

    m_Recorder.Clear();
    device.SetViewport(1, 2, 30, 40);
    device.SetScissorRect(5, 6, 7, 8);
    device.SetScissorRect(1, 1, 2, 2);
    EXPECT_TRUE(device.IsScissorEnabled());
    device.DisableScissor();
    device.DisableScissor();
    EXPECT_FALSE(device.IsScissorEnabled());
    // The scissor test is enabled with the first rectangle only; the second sends just its values.
    // The repeated disable is filtered.
    EXPECT_EQ(m_Recorder.StateCalls(),
              (Calls{"glViewport(1, 2, 30, 40)", "glEnable(GL_SCISSOR_TEST)", "glScissor(5, 6, 7, 8)",
                     "glScissor(1, 1, 2, 2)", "glDisable(GL_SCISSOR_TEST)"}));
    int rect[4];
    device.GetViewport(rect);
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{1, 2, 30, 40}));
    // Disabling the scissor does not forget its rectangle: the last one set can still be read.
    device.GetScissorRect(rect);
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{1, 1, 2, 2}));

    // What the OpenGL ES devices ignore.
    device.SetWireframe(true);
    device.SetSRGBWrite(true);
    device.SetInvertProjectionMatrix(true);
    EXPECT_FALSE(device.GetWireframe());
    EXPECT_FALSE(device.GetSRGBWrite());
    EXPECT_FALSE(device.GetInvertProjection());
}

TEST_P(GLESRenderStates, ValuesOutsideTheirTablesReadAsTheNeutralOnes)
{
    GfxDeviceGLES& device = Device();
    device.SetBlendState(device.CreateBlendState(Blend(-3, 99, 12, 40)), 0.5f);
    // Source -3 reads as one and destination 99 as zero, the pair that switches blending off, so
    // the unknown operation 12 does not matter.
    EXPECT_EQ(m_Recorder.CallsTo("glDisable"), (Calls{"glDisable(GL_BLEND)"})) << "one and zero: blending off";
    // Function 40 is outside the table and is cached as 8.
    EXPECT_EQ(device.GetState().alphaTestFunc, 8);
    GfxBlendState wild = Blend(kSrcAlpha, 1000, 77);
    device.SetBlendState(device.CreateBlendState(wild), 0.5f);
    // A valid source keeps blending on, which makes the other fallbacks visible: destination 1000
    // becomes GL_ZERO and operation 77 becomes GL_FUNC_ADD.
    EXPECT_EQ(m_Recorder.CallsTo("glBlendFuncSeparate").back(),
              "glBlendFuncSeparate(GL_SRC_ALPHA, GL_ZERO, GL_SRC_ALPHA, GL_ZERO)");
    EXPECT_EQ(m_Recorder.CallsTo("glBlendEquationSeparate").back(), "glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD)");

    m_Recorder.Clear();
    device.SetDepthState(device.CreateDepthState(Depth(123, true)));
    EXPECT_EQ(m_Recorder.CallsTo("glDepthFunc"), (Calls{"glDepthFunc(GL_ALWAYS)"}));
    GfxStencilState stencil;
    stencil.stencilFuncFront = -1;
    stencil.stencilFailOpFront = 8;
    m_Recorder.Clear();
    device.SetStencilState(device.CreateStencilState(stencil), 0);
    // The two devices use different calls, one-sided and per face, so the name to look up depends
    // on the parameter.
    Calls ops = m_Recorder.CallsTo(GetParam() == kGfxRendererOpenGLES20 ? "glStencilOp" : "glStencilOpSeparate");
    ASSERT_FALSE(ops.empty());
    // A search rather than an equality, because the per-face call has the face as an extra first
    // argument.
    EXPECT_NE(ops.front().find("GL_KEEP, GL_KEEP, GL_KEEP"), std::string::npos) << ops.front();
}

using GLES20RenderStates = GLESDeviceTest;

TEST_F(GLES20RenderStates, ADepthOnlyTargetTakesNoColour)
{
    m_Recorder.SetProfile(GLESProfile::GLES20());
    GfxDeviceGLES& device = MakeDevice(kGfxRendererOpenGLES20);
    // Left at its defaults, this surface takes no colour, although it is bound in the colour slot
    // below; setting colorSurface further down is what changes that.
    RenderSurfaceGLES20 depthOnly;
    RenderSurfaceGLES20 depthBuffer;
    RenderSurfaceBase* colors[] = {&depthOnly};
    device.SetRenderTargets(1, colors, &depthBuffer, 0, kCubeFaceUnknown);
    m_Recorder.Clear();
    device.SetBlendState(device.CreateBlendState(Blend(kSrcAlpha, kOneMinusSrcAlpha)), 0.0f);
    // The description asks for all four channels, but the bound target overrides it and the mask
    // is closed.
    EXPECT_EQ(m_Recorder.CallsTo("glColorMask"), (Calls{"glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE)"}));
    m_Recorder.Clear();
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(1, 0, 0, 1), 1.0f, 0);
    // The colour flag is dropped from the request: no clear colour is set, and only the depth bit
    // reaches glClear.
    EXPECT_EQ(m_Recorder.Count("glClearColor"), 0);
    EXPECT_EQ(m_Recorder.CallsTo("glClear"), (Calls{"glClear(GL_DEPTH_BUFFER_BIT)"}));

    // A surface that takes colour, and a multisampled one on a device that needs full masks
    // while blending.
    RenderSurfaceGLES20 color;
    color.colorSurface = 1;
    color.samples = 4;
    colors[0] = &color;
    device.SetRenderTargets(1, colors, &depthBuffer, 0, kCubeFaceUnknown);
    m_Recorder.Clear();
    device.SetBlendState(device.CreateBlendState(Blend(kSrcAlpha, kOneMinusSrcAlpha, kOpAdd, 0, 14)), 0.0f);
    // Mask 14 is 8 + 4 + 2, so alpha alone is closed. Four samples make no difference while the
    // capability flag below is not set.
    EXPECT_EQ(m_Recorder.CallsTo("glColorMask"), (Calls{"glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE)"}));
    // The flag is changed after the device was made and still takes effect, so it is read when the
    // state is set, not at creation.
    gGraphicsCaps.needsFullColorMaskWithMSAA = true;
    device.SetBlendState(device.CreateBlendState(Blend(kSrcAlpha, kOneMinusSrcAlpha, kOpAdd, 0, 6)), 0.0f);
    EXPECT_EQ(m_Recorder.CallsTo("glColorMask").back(), "glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)");
    // Not while blending is off.
    device.SetBlendState(device.CreateBlendState(Blend(kOne, kZero, kOpAdd, 0, 6)), 0.0f);
    // Mask 6 is 4 + 2, green and blue. With one and zero as factors blending is off, so the
    // partial mask goes through unwidened.
    EXPECT_EQ(m_Recorder.CallsTo("glColorMask").back(), "glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_FALSE)");

    // A zero mask emulated by blending that keeps the destination.
    gGraphicsCaps.emulateZeroColorMask = true;
    m_Recorder.Clear();
    device.SetBlendState(device.CreateBlendState(Blend(kSrcAlpha, kOneMinusSrcAlpha, kOpAdd, 0, 0)), 0.0f);
    // Zero times the source plus one times the destination leaves the target as it was, so an open
    // mask writes nothing new. These factors replace those of the description, and blending is
    // enabled again after the previous state switched it off.
    EXPECT_EQ(m_Recorder.StateCalls(),
              (Calls{"glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)",
                     "glBlendFuncSeparate(GL_ZERO, GL_ONE, GL_ZERO, GL_ONE)", "glEnable(GL_BLEND)"}));
}

