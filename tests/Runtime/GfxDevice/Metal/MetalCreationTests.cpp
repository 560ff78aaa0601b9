// Creating the Metal device: the log lines, the window rectangle, no device without the
// shell's, creation through the device layer, the capability record, the buffers made at
// construction, the operations that answer fixed values, and what InvalidateState forgets.

#include <cstring>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "platform/apple/MetalDisplay.h"
#include "platform/apple/RenderingSurface.h"
#include "tests/Runtime/GfxDevice/Metal/MetalDeviceFixture.h"

namespace
{
// CaptureWindowRect is a free function with nowhere else to keep what it receives, so its results
// live here, shared by the tests that install it. The rectangle isn't reset between tests and
// means something only once the call count has risen.
int s_WindowRect[4];
int s_WindowRectCalls = 0;

void CaptureWindowRect(int x, int y, int width, int height)
{
    s_WindowRect[0] = x;
    s_WindowRect[1] = y;
    s_WindowRect[2] = width;
    s_WindowRect[3] = height;
    ++s_WindowRectCalls;
}
} // namespace

using MetalCreation = MetalDeviceTest;

TEST_F(MetalCreation, PrintsTheScreenSizeSetsTheWindowRectangleAndFillsTheCapabilitiesFirst)
{
    // The count lasts from one test to the next, so it starts again here; otherwise the check for
    // exactly one call would depend on test order.
    s_WindowRectCalls = 0;
    // The setter must be in place before the device is made, because creation hands the rectangle
    // over. It is taken out again right afterwards, so that devices made by later tests don't
    // reach it.
    SetWindowRectSetter(CaptureWindowRect);
    apple::SetMainDisplaySize(640, 1136);
    GfxDeviceMetal& device = MakeDevice();
    SetWindowRectSetter(nullptr);
    // Puts back the size that other tests count on without setting it: the next one expects
    // 480x720 in its log line.
    apple::SetMainDisplaySize(480, 720);

    // Comparing the whole text fixes the order as well as the words: the size comes before the
    // capabilities, and an extra line anywhere would fail.
    EXPECT_EQ(m_Console.GetText(), "Init: screen size 640x1136\nInitializing Metal device caps\n");
    EXPECT_EQ(s_WindowRectCalls, 1);
    EXPECT_EQ(std::vector<int>(s_WindowRect, s_WindowRect + 4), (std::vector<int>{0, 0, 640, 1136}));
    EXPECT_EQ(device.GetRenderer(), kGfxRendererMetal);
    EXPECT_FALSE(device.UsesOpenGLDepthRange());
    EXPECT_EQ(device.GetStoredOption(), -1);
    EXPECT_EQ(device.GetNativeDevicePointer(), m_StandIn.Get());
    EXPECT_STREQ(gGraphicsCaps.rendererString, "Stand-in A7 GPU");
}

TEST_F(MetalCreation, WithoutTheShellsDeviceCreationAnswersNullAfterItsFirstSteps)
{
    // Takes away the device that the fixture's constructor installed. MakeDevice can't be used
    // from here on, since it returns a reference to the device it made and there is none.
    mtl::SetSystemDefaultDevice(nullptr);
    s_WindowRectCalls = 0;
    SetWindowRectSetter(CaptureWindowRect);
    EXPECT_EQ(CreateGfxDeviceMetal(), nullptr);
    SetWindowRectSetter(nullptr);
    // Only the first of the two log lines appears: creation gives up after the window rectangle
    // and before the capabilities.
    EXPECT_EQ(m_Console.GetText(), "Init: screen size 480x720\n");
    EXPECT_EQ(s_WindowRectCalls, 1);
    EXPECT_STREQ(gGraphicsCaps.vendorString, "") << "the capabilities stay as they were";

    // Through the device layer: Metal's choice makes no device, so the player keeps OpenGL ES.
    int choice = apple::GetRenderingAPIChoice();
    apple::SetRenderingAPIChoice(apple::kRenderingAPIMetal);
    // Empties the current device, so that IsGfxDevicePresent below tells what InitializeGfxDevice
    // did and not what was there before.
    SetGfxDevice(nullptr);
    EXPECT_FALSE(InitializeGfxDevice());
    EXPECT_FALSE(IsGfxDevicePresent());
    // Only the shell's device changes between the two attempts, so its absence alone explains the
    // first failure.
    mtl::SetSystemDefaultDevice(m_StandIn);
    ASSERT_TRUE(InitializeGfxDevice());
    EXPECT_NE(dynamic_cast<GfxDeviceMetal*>(&GetGfxDevice()), nullptr);
    // This device was made by the device layer and is not held in m_Device, so the fixture won't
    // destroy it.
    DestroyGfxDevice();
    apple::SetRenderingAPIChoice(choice);
    // The fixture's destructor puts the previous device back only when m_Device is set, which it
    // never is in this test.
    SetGfxDevice(m_Previous);
}

TEST_F(MetalCreation, TheRenderManagerTakesTheWindowRectangleOnceItExists)
{
    // The manager has to exist before the device, as the rectangle is passed on during creation.
    // No setter is installed here, so the manager is the one to receive it.
    InitializeRenderManager();
    apple::SetMainDisplaySize(1024, 768);
    MakeDevice();
    // The display is back at 480x720 before the rectangle is read, so finding 1024x768 shows a
    // value kept since creation, not one read from the display on demand.
    apple::SetMainDisplaySize(480, 720);
    const Rectf& rect = GetRenderManager().GetWindowRect();
    EXPECT_EQ(rect.x, 0.0f);
    EXPECT_EQ(rect.width, 1024.0f);
    EXPECT_EQ(rect.height, 768.0f);
    CleanupRenderManager();
}

TEST_F(MetalCreation, TheCapabilitiesAreMetals)
{
    MakeDevice();
    const GraphicsCaps& caps = gGraphicsCaps;
    EXPECT_STREQ(caps.vendorString, "Apple");
    EXPECT_STREQ(caps.versionString, "Metal");
    EXPECT_STREQ(caps.fullVersionString, "Metal");
    EXPECT_STREQ(caps.driverVersionString, "Metal");
    EXPECT_EQ(caps.vendorID, 0);
    EXPECT_EQ(caps.shaderCaps, 30);
    EXPECT_EQ(caps.videoMemoryMB, 128);
    EXPECT_EQ(caps.maxLights, 8);
    EXPECT_EQ(caps.maxAnisoLevel, 16);
    EXPECT_EQ(caps.maxTexUnits, 16);
    EXPECT_EQ(caps.maxTexCoords, 16);
    EXPECT_EQ(caps.maxTexImageUnits, 16);
    EXPECT_EQ(caps.maxTextureSize, 4096);
    EXPECT_EQ(caps.maxCubeMapSize, 4096);
    EXPECT_EQ(caps.maxRenderTextureSize, 4096);
    EXPECT_EQ(caps.maxMRTs, 4);
    EXPECT_EQ(caps.npotTextures, 2);
    EXPECT_EQ(caps.npotRT, 2);
    for (bool GraphicsCaps::*flag :
         {&GraphicsCaps::hasAnisoFilter, &GraphicsCaps::hasMipLevelBias, &GraphicsCaps::hasMipMaxLevel,
          &GraphicsCaps::hasMultiSample, &GraphicsCaps::hasBlendSrcDstColor, &GraphicsCaps::hasSeparateAlphaBlend,
          &GraphicsCaps::hasBlendSub, &GraphicsCaps::hasBlendMinMax, &GraphicsCaps::hasMipMappedRenderTextures,
          &GraphicsCaps::has3DTextures, &GraphicsCaps::hasSRGBFormats, &GraphicsCaps::hasRenderToTexture,
          &GraphicsCaps::hasRenderToCubemap, &GraphicsCaps::hasPackedDepthStencil,
          &GraphicsCaps::hasDepthStencilRenderTargets, &GraphicsCaps::hasNativeDepthTexture,
          &GraphicsCaps::hasStencilInDepthTexture, &GraphicsCaps::hasNativeShadowMap,
          &GraphicsCaps::clearsBackBufferAtFrameStart, &GraphicsCaps::hasTwoSidedStencil,
          &GraphicsCaps::hasVertexHalfFloat})
        EXPECT_TRUE(caps.*flag);
    // Flags that must stay off. The loop above would not notice one of them being turned on.
    for (bool GraphicsCaps::*flag :
         {&GraphicsCaps::skipNativeShadowKeyword, &GraphicsCaps::lightingPassFlag, &GraphicsCaps::meshStreamFlag,
          &GraphicsCaps::disablesAntiAliasedBackBuffer, &GraphicsCaps::clearClipsToViewport,
          &GraphicsCaps::hasRGBMLightmapPasses, &GraphicsCaps::hasScreenSpaceShadows})
        EXPECT_FALSE(caps.*flag);

    for (TextureFormat format = 0; format < kTexFormatTotalCount; ++format)
    {
        // Format 0 passes by the last term, 1 to 14 by the first except kTexFormatAlpha16, and 15
        // upwards only inside one of the two compressed ranges. A format added below
        // kTexFormatTotalCount is therefore expected to be unsupported until this condition names
        // it.
        bool expected = (format >= 1 && format <= 14 && format != kTexFormatAlpha16) ||
                        (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4) ||
                        (format >= kTexFormatEAC_R && format <= kTexFormatETC2_RGBA8) || format == 0;
        EXPECT_EQ(caps.supportsTextureFormat[format], expected) << "texture format " << format;
    }
    // The opposite default to the texture formats: everything below the count is expected to be
    // supported, with 10 the single exception.
    for (int format = 0; format < kRenderTextureFormatCount; ++format)
        EXPECT_EQ(caps.supportsRenderTextureFormat[format], format != 10) << "render-texture format " << format;
}

TEST_F(MetalCreation, TheConstantAttributeAndFogBuffersAreMadeAtConstruction)
{
    GfxDeviceMetal& device = MakeDevice();
    mtl::Buffer* constant = device.GetConstantAttributeBuffer();
    ASSERT_NE(constant, nullptr);
    // Stops the test on a wrong length, because the copy below reads 16 bytes, four floats, from
    // the contents.
    ASSERT_EQ(constant->GetLength(), 16u);
    float values[4];
    std::memcpy(values, constant->Contents(), 16);
    EXPECT_EQ(std::vector<float>(values, values + 4), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    mtl::Buffer* fog = device.GetFogBuffer();
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->GetLength(), 32768u);
    EXPECT_EQ(fog->GetLabel(), "FogConstantBuffer");

    // The back-buffer records: one sample, marked as the screen's, the colour one as colour.
    RenderSurfaceBase* color = device.GetBackBufferColorSurface();
    RenderSurfaceBase* depth = device.GetBackBufferDepthSurface();
    // Both ways of asking must lead to the same object, so that a change made through the record
    // is seen through the surface pointer.
    ASSERT_EQ(color, &device.GetBackBufferColorRecord());
    ASSERT_EQ(depth, &device.GetBackBufferDepthRecord());
    EXPECT_EQ(color->samples, 1);
    EXPECT_EQ(color->backBuffer, 1);
    EXPECT_EQ(color->colorSurface, 1);
    EXPECT_EQ(depth->colorSurface, 0);
    EXPECT_EQ(depth->backBuffer, 1);
}

TEST_F(MetalCreation, SRGBWritesAndTheScissorTestAnswerFalseWhateverIsSet)
{
    GfxDeviceMetal& device = MakeDevice();
    device.SetSRGBWrite(true);
    EXPECT_FALSE(device.GetSRGBWrite());
    device.SetScissorRect(1, 2, 30, 40);
    EXPECT_FALSE(device.IsScissorEnabled());
    // Disabling comes before the read on purpose: it must not wipe the stored rectangle.
    device.DisableScissor();
    int rect[4];
    device.GetScissorRect(rect);
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{1, 2, 30, 40})) << "kept for GetScissorRect";
    EXPECT_TRUE(device.IsValidState());
    EXPECT_EQ(device.CreateGPUSkinningInfo(), nullptr);
}

TEST_F(MetalCreation, InvalidateStateForgetsTheBoundTexturesAndStatesButNotTheMatrices)
{
    GfxDeviceMetal& device = MakeDevice();
    // Textures are bound on a render command encoder, so a pass must be open before SetTexture.
    BeginPass();
    TextureID texture = device.CreateTextureID();
    const uint8_t pixel[4] = {1, 2, 3, 4};
    device.UploadTexture2D(texture, kTexDim2D, pixel, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    device.SetTexture(kShaderFragment, 3, 3, texture, kTexDim2D, 0.0f);
    EXPECT_EQ(device.GetBoundTexture(kShaderFragment, 3), texture);
    Matrix4x4f view;
    Matrix4x4SetIdentity(view);
    // Row 0, column 3 is the x translation. Storage is by columns, so it is element 4 * 3 + 0 =
    // 12, the one read back below.
    view.Get(0, 3) = 5.0f;
    device.SetViewMatrix(view);

    device.InvalidateState();
    EXPECT_EQ(device.GetBoundTexture(kShaderFragment, 3), (TextureID)-1);
    EXPECT_EQ(device.GetViewMatrix()[12], 5.0f);
    // Drops the calls of the first binding, so the count below covers only the second. The texture
    // and unit are the same as before, which a device that still remembered them could skip.
    mtl::ClearCalls();
    device.SetTexture(kShaderFragment, 3, 3, texture, kTexDim2D, 0.0f);
    EXPECT_EQ(mtl::CountCalls("setFragmentTexture"), 1) << "bound again after the state was forgotten";
    device.DeleteTexture(texture);
}

TEST_F(MetalCreation, RenderStatesAreOnePerDescription)
{
    GfxDeviceMetal& device = MakeDevice();
    GfxBlendState additive;
    additive.srcBlend = 1;
    additive.dstBlend = 1;
    DeviceBlendState* first = device.CreateBlendState(additive);
    // Equal descriptions give the same pointer, so states can be compared by address.
    EXPECT_EQ(device.CreateBlendState(additive), first);
    EXPECT_NE(device.CreateBlendState(GfxBlendState()), first);
    // A comparison of raw bytes, so the kept description must match the given one in any padding
    // too.
    EXPECT_EQ(std::memcmp(&first->sourceState, &additive, sizeof(additive)), 0);
    GfxDepthState depth;
    EXPECT_EQ(device.CreateDepthState(depth), device.CreateDepthState(depth));
    // Two separate temporaries: the match is made on the contents of the description, not on its
    // address.
    EXPECT_EQ(device.CreateStencilState(GfxStencilState()), device.CreateStencilState(GfxStencilState()));
    EXPECT_EQ(device.CreateRasterState(GfxRasterState()), device.CreateRasterState(GfxRasterState()));
}
