// The threaded client device in front of the OpenGL ES 3 device on Mesa: a frame drawn
// through it (scissored clears, a blended immediate quad, a dynamic chunk) reads back pixel
// for pixel as the same frame drawn on the device directly. The worker's thread holds the
// context while the client writes commands.
//
// Set ORMEL_WRITE_TEST_IMAGES to write both frames as PNG files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/TextureCombinerStage.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/GfxDevice/GLES/ColoredVertex.h"
#include "tests/Runtime/GfxDevice/GLES/CombinerWords.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"

namespace
{
// Two drawing routines issue a fixed list of calls on whatever GfxDevice they get and return the
// pixels, so a test can run one routine twice and compare the byte vectors. The fixture makes a
// direct OpenGL ES 3 device and restores the process-wide settings afterwards. Two tests draw on
// that device, destroy it, make a threaded one and draw again; the third keeps its device and
// swaps the context underneath it. Since two equally wrong frames would also match, the tests look
// at single pixels whose colours follow from the drawing calls.
const int kFrameSize = 32;

// The frame, drawn through the device given, read back with CaptureScreenshot (rows from
// the bottom).
std::vector<uint8_t> DrawFrame(GfxDevice& device)
{
    device.BeginFrame();
    RenderSurfaceBase* backBuffer = device.GetBackBufferColorSurface();
    device.SetRenderTargets(1, &backBuffer, device.GetBackBufferDepthSurface(), 0, kCubeFaceUnknown);
    device.SetViewport(0, 0, kFrameSize, kFrameSize);
    device.DisableScissor();
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f), 1.0f, 0);
    // Covers x 20 to 29 and y 20 to 27, counted from the bottom. This clear passes no depth flag,
    // so depth keeps the value of the full clear.
    device.SetScissorRect(20, 20, 10, 8);
    device.Clear(kGfxClearColor, ColorRGBAf(1, 0, 0, 1), 1.0f, 0);
    device.DisableScissor();

    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    GfxDepthState noDepth;
    noDepth.depthWrite = 0;
    noDepth.depthFunc = 8;
    device.SetDepthState(device.CreateDepthState(noDepth));
    GfxRasterState raster;
    raster.cullMode = 0;
    device.SetRasterState(device.CreateRasterState(raster));

    // Half-transparent green over the left half, blended with what is there.
    GfxBlendState blend;
    blend.srcBlend = 5;
    blend.dstBlend = 10;
    // The result is the source times its alpha plus the target times one minus that alpha. Over
    // the 0.2 grey, green becomes 0.5 * 1 + 0.5 * 0.2 = 0.6, or 153, and red 0.5 * 0.2 = 0.1, or
    // about 25.
    device.SetBlendState(device.CreateBlendState(blend), 0.0f);
    const float green[4] = {0, 1, 0, 0.5f};
    device.SetColor(green);
    device.ImmediateBegin(kPrimitiveQuads);
    // With identity matrices these are clip coordinates: x from -1 to 0 is pixel columns 0 to 15,
    // over the full height. It stays clear of the red rectangle, which starts at column 20.
    const float quad[4][2] = {{-1, -1}, {0, -1}, {0, 1}, {-1, 1}};
    for (const auto& corner : quad)
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    device.ImmediateEnd();
    GfxBlendState opaque;
    // Blending is device state and would carry over to the chunk, so a default blend state
    // replaces it first.
    device.SetBlendState(device.CreateBlendState(opaque), 0.0f);

    // An opaque blue chunk over the lower right quarter.
    const float white[4] = {1, 1, 1, 1};
    device.SetColor(white);
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelColor, 2);
    // One bit per channel the vertices carry; position and colour together must match the layout
    // of ColoredVertex, which is copied in whole below.
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    DynamicVBO& dynamic = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Asks for room for 4 vertices and 6 indices. The expectation does not end the function, so
    // the pointer is tested before anything is written through it.
    EXPECT_TRUE(dynamic.GetChunk(mask, 4, 6, 0, &vertices, &indices));
    if (vertices != nullptr)
    {
        // Clip x 0 to 1 and y -1 to 0 are columns 16 to 31 and rows 0 to 15. That leaves grey
        // above the chunk and below the red rectangle, for instance at (20, 16).
        const ColoredVertex corners[4] = {{0, -1, 0, {0, 0, 255, 255}},
                                          {1, -1, 0, {0, 0, 255, 255}},
                                          {1, 0, 0, {0, 0, 255, 255}},
                                          {0, 0, 0, {0, 0, 255, 255}}};
        std::memcpy(vertices, corners, sizeof(corners));
        // Two triangles sharing the edge from corner 0 to corner 2.
        const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
        std::memcpy(indices, triangles, sizeof(triangles));
        // The counts are those really written. The chunk is handed back before it is drawn, so
        // neither pointer may be used from here on.
        dynamic.ReleaseChunk(4, 6);
        dynamic.DrawChunk(channels);
    }

    std::vector<uint8_t> pixels((size_t)kFrameSize * kFrameSize * 4);
    // Read inside the frame, before EndFrame and the present, while the back buffer still holds
    // what was drawn. The vector has 32 * 32 * 4 = 4096 bytes.
    EXPECT_TRUE(device.CaptureScreenshot(0, 0, kFrameSize, kFrameSize, pixels.data()));
    device.EndFrame();
    device.PresentBackBuffer();
    return pixels;
}

// A fixed-function frame of a 2x2 texture (red and green below, blue and white above)
// modulated by a constant half green over the whole viewport, through the device given.
std::vector<uint8_t> DrawTexturedFrame(GfxDevice& device)
{
    device.BeginFrame();
    RenderSurfaceBase* backBuffer = device.GetBackBufferColorSurface();
    device.SetRenderTargets(1, &backBuffer, device.GetBackBufferDepthSurface(), 0, kCubeFaceUnknown);
    device.SetViewport(0, 0, kFrameSize, kFrameSize);
    device.DisableScissor();
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    GfxDepthState noDepth;
    noDepth.depthWrite = 0;
    noDepth.depthFunc = 8;
    device.SetDepthState(device.CreateDepthState(noDepth));
    GfxRasterState raster;
    raster.cullMode = 0;
    device.SetRasterState(device.CreateRasterState(raster));
    GfxBlendState opaque;
    device.SetBlendState(device.CreateBlendState(opaque), 0.0f);

    // Four RGBA texels, lower row first: red, green, then blue, white. Texture coordinate (0, 0)
    // is at the lower left corner of the quad, so red lands there.
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const TextureID texture = device.CreateTextureID();
    device.UploadTexture2D(texture, kTexDim2D, texels, sizeof(texels), 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    device.SetTextureParams(texture, kTexDim2D, 0, kTexWrapClamp, 1, false, 0);
    const FastPropertyName mainTexture("_MainTex");
    // Reference counted: it is given up with Release at the end, not with delete.
    auto* sheet = new Glintmark::PropertySheet();
    sheet->SetTextureById(mainTexture, texture, 2, 2, 0.5f, 0.5f, 1.0f, 1.0f);
    Glintmark::TextureBinding stage;
    stage.textureProperty = mainTexture.index;
    // Operation 1 with the texture as source A and the previous value as source B, at scale 1: the
    // word is 0x01010100. In this first stage the previous value is the colour set with SetColor,
    // which is how the half green gets into the result.
    stage.colorCombiner = stage.alphaCombiner = CombinerWord(1, 1, 0);
    TextureCombiners* combiners = device.CreateTextureCombiners(1, &stage, sheet, false, false);
    EXPECT_NE(combiners, nullptr) << "the device draws every combiner a stage holds";
    // A missing combiner has already failed the test; skipping the quad lets the function still
    // clean up and return a frame.
    if (combiners != nullptr)
    {
        device.SetTextureCombiners(combiners, sheet);
        const float halfGreen[4] = {1.0f, 0.5f, 1.0f, 1.0f};
        device.SetColor(halfGreen);
        device.ImmediateBegin(kPrimitiveQuads);
        // Each row is x, y, u, v.
        const float quad[4][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}, {-1, 1, 0, 1}};
        for (const auto& corner : quad)
        {
            // The coordinate is set ahead of its vertex, since the vertex takes the one current at
            // that moment.
            device.ImmediateTexCoordAll(corner[2], corner[3], 0.0f);
            device.ImmediateVertex(corner[0], corner[1], 0.0f);
        }
        device.ImmediateEnd();
    }

    std::vector<uint8_t> pixels((size_t)kFrameSize * kFrameSize * 4);
    EXPECT_TRUE(device.CaptureScreenshot(0, 0, kFrameSize, kFrameSize, pixels.data()));
    // The combiners were made from the sheet and the texture is named in it, so they go first and
    // the sheet's reference last, after the pixels are read.
    if (combiners != nullptr)
        device.DeleteTextureCombiners(combiners);
    device.DeleteTexture(texture);
    sheet->Release();
    device.EndFrame();
    device.PresentBackBuffer();
    return pixels;
}

// Captured rows start at the bottom while PNG rows start at the top, so output row 0 is taken from
// input row 31, and so on down.
void WriteFrame(const std::string& name, const std::vector<uint8_t>& bottomUp)
{
    std::vector<uint8_t> rows(bottomUp.size());
    for (int row = 0; row < kFrameSize; ++row)
        std::memcpy(&rows[(size_t)row * kFrameSize * 4], &bottomUp[(size_t)(kFrameSize - 1 - row) * kFrameSize * 4],
                    kFrameSize * 4);
    WriteTestPNG(name, kFrameSize, kFrameSize, rows.data());
}

// Gives each test a current OpenGL ES 3 device on a headless surface, or skips it where no context
// can be made. A test may replace or destroy that device: TearDown ends whichever one is present.
class ClientDeviceOnMesa : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Choice = apple::GetRenderingAPIChoice();
        gGraphicsCaps = GraphicsCaps();
        // Set before the device is made, so that the surface matches the square that the frames
        // draw and read back.
        apple::SetHeadlessGLESSurfaceSize(kFrameSize, kFrameSize);
        apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
        if (!InitializeGfxDevice())
            GTEST_SKIP() << "no OpenGL ES context: " << apple::GetGLESContextFailure();
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when there may be no device to destroy.
        if (IsGfxDevicePresent())
            DestroyGfxDevice();
        SetGfxThreadingMode(0);
        apple::SetRenderingAPIChoice(m_Choice);
        gGraphicsCaps = GraphicsCaps();
    }
    int m_Choice = 0;
};
} // namespace

TEST_F(ClientDeviceOnMesa, AFrameThroughTheThreadedClientReadsBackAsTheDirectFrame)
{
    const std::vector<uint8_t> direct = DrawFrame(GetGfxDevice());
    // The direct device must be gone before the threaded one is made, as the new device becomes
    // the current one and needs the context.
    DestroyGfxDevice();

    ConsoleCapture console;
    GfxDevice* device = CreateGfxDevice(kGfxRendererOpenGLES30, kGfxCreateThreaded, 0, nullptr);
    ASSERT_NE(device, nullptr) << apple::GetGLESContextFailure();
    // Without this check a plain device would pass the test by comparing direct drawing with
    // itself. The thread check below likewise rules out a client that has no worker thread.
    GfxDeviceClient* client = dynamic_cast<GfxDeviceClient*>(device);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(&GetGfxDevice(), device) << "the OpenGL ES 3 kind is current while it is made";
    ASSERT_NE(client->GetWorker()->GetThread(), nullptr);
    const std::vector<uint8_t> threaded = DrawFrame(*client);
    EXPECT_EQ(client->GetPresentNumber(), 1);

    // The images are also written without the variable when the frames differ, so a failure leaves
    // something to look at.
    if (getenv("ORMEL_WRITE_TEST_IMAGES") != nullptr || threaded != direct)
    {
        WriteFrame("client_frame_direct.png", direct);
        WriteFrame("client_frame_threaded.png", threaded);
    }
    // Once the frames are equal, the pixels sampled from the direct frame below speak for both.
    EXPECT_EQ(threaded, direct);
    // What the frame shows: grey, the red clear, the blended green half, the blue chunk.
    auto at = [&](int x, int y) {
        const uint8_t* p = &direct[((size_t)y * kFrameSize + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(28, 4), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(at(24, 26), (std::vector<int>{255, 0, 0, 255}));
    // 127.5 + 25.5 = 153; the tolerance of 2 allows for rounding in the blend.
    EXPECT_NEAR(at(4, 16)[1], 0.5 * 255 + 0.5 * 0.2 * 255, 2);
    EXPECT_NEAR(at(4, 16)[0], 0.5 * 0.2 * 255, 2);
    EXPECT_EQ(at(20, 16), (std::vector<int>{51, 51, 51, 255}));
}

TEST_F(ClientDeviceOnMesa, ATexturedFixedFunctionFrameThroughTheThreadedClientReadsBackAsTheDirectFrame)
{
    const std::vector<uint8_t> direct = DrawTexturedFrame(GetGfxDevice());
    DestroyGfxDevice();
    ConsoleCapture console;
    GfxDevice* device = CreateGfxDevice(kGfxRendererOpenGLES30, kGfxCreateThreaded, 0, nullptr);
    ASSERT_NE(device, nullptr) << apple::GetGLESContextFailure();
    ASSERT_NE(dynamic_cast<GfxDeviceClient*>(device), nullptr);
    const std::vector<uint8_t> threaded = DrawTexturedFrame(*device);
    if (getenv("ORMEL_WRITE_TEST_IMAGES") != nullptr || threaded != direct)
    {
        WriteFrame("client_textured_direct.png", direct);
        WriteFrame("client_textured_threaded.png", threaded);
    }
    EXPECT_EQ(threaded, direct);
    // Each quarter one texel times half green (rows from the bottom).
    auto at = [&](int x, int y) {
        const uint8_t* p = &direct[((size_t)y * kFrameSize + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    // Red has no green to halve, so it comes out unchanged, as does blue; the halving shows in the
    // green and white quarters, where 0.5 * 255 gives about 128. Pixel 4 lies at u = 4.5 / 32 =
    // 0.14, outside the first texel's centre at 0.25, so with clamping no neighbouring texel mixes
    // in.
    EXPECT_EQ(at(4, 4), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_NEAR(at(28, 4)[1], 128, 2);
    EXPECT_EQ(at(4, 28), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(at(28, 28)[0], 255);
}

// A real loss: the context and its surface ended and made anew, then the device recovers as
// the shell's check answers for a lost context. What the old context made (the uniform
// buffers of the programs among it) is gone, and the frame draws as before.
TEST_F(ClientDeviceOnMesa, AFrameDrawsTheSamePixelsAfterTheContextIsReplaced)
{
    GfxDevice& device = GetGfxDevice();
    const std::vector<uint8_t> before = DrawFrame(device);
    // Ended behind the device's back: the device object lives on with names that belonged to the
    // old context.
    apple::DestroyGLESContext();
    ASSERT_TRUE(apple::CreateGLESContext(3, false)) << apple::GetGLESContextFailure();
    // The new context works, so the loss has to be simulated for RecoverInvalidState to see one.
    // It is cleared again before drawing, or the device would go on being told that its context is
    // lost.
    apple::SimulateGLESContextLoss(true, true);
    EXPECT_TRUE(device.RecoverInvalidState());
    apple::ClearSimulatedGLESContextLoss();
    const std::vector<uint8_t> after = DrawFrame(device);
    if (getenv("ORMEL_WRITE_TEST_IMAGES") != nullptr || after != before)
    {
        WriteFrame("context_replaced_before.png", before);
        WriteFrame("context_replaced_after.png", after);
    }
    EXPECT_EQ(after, before);
    // The blue byte of pixel (28, 4), at (4 * 32 + 28) * 4 + 2 = 626. Two frames that both lacked
    // the chunk would still be equal.
    EXPECT_EQ(after[((size_t)4 * kFrameSize + 28) * 4 + 2], 255) << "the blue chunk is drawn";
}
