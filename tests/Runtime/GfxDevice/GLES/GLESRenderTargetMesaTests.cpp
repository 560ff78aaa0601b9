// Render targets of both OpenGL ES devices on Mesa, with the two back buffers a headless
// shell has: framebuffer 0 of the shell's off-screen surface, and a back buffer of the
// device's own on a context without any surface. A frame composed of scissored clears into a
// render surface (multisampled and resolved where the device multisamples) is read back and
// compared with a reference picture; grabs copy parts of it; screenshots read it; and GL
// reports no error after any of it.
//
// Set ORMEL_WRITE_TEST_IMAGES to write the frames read back as PNG files.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GLES/GLESRenderTargets.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"
#include "support/GLESTestContext.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"

#ifndef ORMEL_TEST_DATA
#error "ORMEL_TEST_DATA names the folder of the reference pictures"
#endif

namespace
{
typedef std::vector<uint8_t> Bytes;

// Size of the composed frame and of the reference picture. ReferenceFrame checks the PNG against
// both numbers, and the clear rectangles in ComposeFrame are laid out for them, so a change here
// needs new rectangles and a new picture.
const int kFrameWidth = 64;
const int kFrameHeight = 48;

struct MesaTargets
{
    GfxRendererKind kind;
    // No surface: the device's own back buffer; else framebuffer 0 of the shell's surface.
    bool ownBackBuffer;
};

// gtest appends this to each test's name, so it must differ for every parameter and hold nothing
// but letters, digits and underscores. {kGfxRendererOpenGLES30, true} gives GLES30_OwnBackBuffer.
std::string ParamName(const ::testing::TestParamInfo<MesaTargets>& info)
{
    return std::string(info.param.kind == kGfxRendererOpenGLES20 ? "GLES20" : "GLES30") +
           (info.param.ownBackBuffer ? "_OwnBackBuffer" : "_Framebuffer0");
}

// The rectangle of the bound target as RGBA rows, the first row at the top.
Bytes ReadTopDown(GfxDevice& device, int x, int y, int width, int height)
{
    ImageBuffer image(width, height, kTexFormatRGBA32);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that answers Bytes.
    EXPECT_TRUE(device.ReadbackImage(image, x, y, width, height, 0, 0));
    Bytes rows((size_t)width * height * 4);
    // Row 0 of the image is the bottom one, as GL reads upwards, so the copy runs backwards: with
    // height 48, output row 0 comes from image row 47. Going row by row also leaves any padding of
    // the image's rows out of the tightly packed result.
    for (int row = 0; row < height; ++row)
        memcpy(&rows[(size_t)row * width * 4], image.RowPointer(height - 1 - row), (size_t)width * 4);
    return rows;
}

// Channels within 3 on at least 99.5% of the pixels; otherwise the pictures are written for
// a reader.
void ExpectPicture(const std::string& name, int width, int height, const Bytes& expected, const Bytes& actual)
{
    // The loop below indexes both pictures by the size of the expected one, so unequal sizes have
    // to stop here.
    ASSERT_EQ(expected.size(), actual.size());
    size_t differing = 0;
    for (size_t pixel = 0; pixel < expected.size() / 4; ++pixel)
        for (int channel = 0; channel < 4; ++channel)
            if (std::abs((int)expected[pixel * 4 + channel] - (int)actual[pixel * 4 + channel]) > 3)
            {
                // The break makes a pixel count once, however many of its channels are off.
                ++differing;
                break;
            }
    // The limit of 0.5% is kept in whole numbers. A frame has 64 * 48 = 3072 pixels, so the right
    // side is 15360: 15 differing pixels pass and 16 fail. A 32 by 32 grab allows 5.
    if (differing * 1000 > expected.size() / 4 * 5 || getenv("ORMEL_WRITE_TEST_IMAGES") != nullptr)
    {
        std::string folder = WriteComparisonPNGs(name, width, height, expected, actual);
        // Tested again because the environment variable brings matching pictures here as well.
        EXPECT_LE(differing * 1000, expected.size() / 4 * 5)
            << differing << " pixels differ; see " << name << "_*.png in " << folder;
    }
}

// Puts one device on a real context for each parameter. The test bodies reach it through
// GetGfxDevice in both cases and need not know which back buffer it has. ComposeFrame leaves its
// surfaces in m_Color, m_Resolved and m_Depth, and DestroyFrame releases them while the device
// still exists.
class RenderTargetsOnMesa : public ::testing::TestWithParam<MesaTargets>
{
protected:
    void SetUp() override
    {
        // The caps are global and outlive a test, so they start from their defaults; what one
        // device's setup recorded could otherwise show in the next device's test.
        gGraphicsCaps = GraphicsCaps();
        if (GetParam().ownBackBuffer)
        {
            // The context has to be current before the caps are filled and the device is made. A
            // machine that cannot give one skips the test; gtest then leaves out the body but
            // still runs TearDown.
            m_Context = std::make_unique<GLESTestContext>();
            if (!m_Context->IsCurrent())
                GTEST_SKIP() << m_Context->GetFailure();
            if (GetParam().kind == kGfxRendererOpenGLES20)
            {
                InitGLES20Caps(gGraphicsCaps);
                m_Device = std::make_unique<GfxDeviceGLES20>();
            }
            else
            {
                InitGLES30Caps(gGraphicsCaps);
                m_Device = std::make_unique<GfxDeviceGLES30>();
            }
            SetGfxDevice(m_Device.get());
            // Framebuffer 0 of a context without a surface has no storage.
            EXPECT_NE(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
            // Twice the frame each way, 128 by 96, so a viewport of the frame's size covers the
            // lower left quarter of this back buffer.
            m_BackBuffer = std::make_unique<GLESOffscreenBackBuffer>(kFrameWidth * 2, kFrameHeight * 2);
            ASSERT_TRUE(m_BackBuffer->IsValid());
        }
        else
        {
            // Kept so that TearDown can put the choice back once the device is destroyed.
            m_Choice = apple::GetRenderingAPIChoice();
            apple::SetRenderingAPIChoice(GetParam().kind == kGfxRendererOpenGLES20 ? apple::kRenderingAPIOpenGLES2
                                                                                   : apple::kRenderingAPIOpenGLES3);
            if (!InitializeGfxDevice())
                GTEST_SKIP() << "no OpenGL ES context: " << apple::GetGLESContextFailure();
        }
        // GL hands out one recorded error per call, so the loop runs until none is left. Errors
        // raised during setup would otherwise be counted against the test by TearDown.
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }
    void TearDown() override
    {
        // A skipped setup may leave no device and no current context to ask for errors. The
        // question comes before anything is released, so it covers the test body alone.
        if (IsGfxDevicePresent())
        {
            EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        }
        if (GetParam().ownBackBuffer)
        {
            // Released in the reverse order of SetUp: the back buffer while the device is still
            // registered, the global pointer before the device it points to, and the context last,
            // so that GL is there for whatever the others release. After a skipped setup the
            // pointers are null and the resets do nothing.
            m_BackBuffer.reset();
            SetGfxDevice(nullptr);
            m_Device.reset();
            m_Context.reset();
        }
        else if (IsGfxDevicePresent())
        {
            DestroyGfxDevice();
            apple::SetRenderingAPIChoice(m_Choice);
        }
        gGraphicsCaps = GraphicsCaps();
    }
    bool IsGLES30() const { return GetParam().kind == kGfxRendererOpenGLES30; }
    // Prefix for the picture files, so that the four parameters do not overwrite each other's:
    // GLES30_Framebuffer0_frame, for example. The 0 is the parameter's index, which ParamName does
    // not use.
    std::string Name(const char* what) const { return ParamName({GetParam(), 0}) + "_" + what; }

    // Also called before surfaces are destroyed, so that the one being destroyed is not the active
    // target, a case the device answers with a switch of its own.
    void BindBackBuffer(GfxDevice& device)
    {
        RenderSurfaceBase* color = device.GetBackBufferColorSurface();
        device.SetRenderTargets(1, &color, device.GetBackBufferDepthSurface(), 0, kCubeFaceUnknown);
    }

    // Scissored clears into a colour surface (multisampled where the device can): grey, a red
    // and an overlapping green rectangle, a blue strip across the top. Answers the
    // single-sample surface that holds the frame.
    RenderSurfaceBase* ComposeFrame(GfxDevice& device)
    {
        const int samples = gGraphicsCaps.hasMultiSample ? 4 : 1;
        const TextureID texture = device.CreateTextureID();
        // The texture goes to whichever surface ends up with one sample per pixel: to m_Color
        // itself without multisampling, else to m_Resolved, while m_Color gets no texture.
        m_Color = device.CreateRenderColorSurface(samples > 1 ? 0 : texture, kFrameWidth, kFrameHeight, samples,
                                                  kTexDim2D, 0, 0, 1);
        m_Resolved = samples > 1 ? device.CreateRenderColorSurface(texture, kFrameWidth, kFrameHeight, 1, kTexDim2D,
                                                                   0, 0, 1)
                                 : nullptr;
        // Depth takes the sample count of the colour surface; GL calls a framebuffer with mixed
        // counts incomplete.
        m_Depth = device.CreateRenderDepthSurface(0, kFrameWidth, kFrameHeight, samples, kTexDim2D, 2, 0);
        EXPECT_NE(m_Color, nullptr);
        EXPECT_EQ(m_Color->samples, samples);
        device.SetRenderTargets(1, &m_Color, m_Depth, 0, kCubeFaceUnknown);
        device.SetViewport(0, 0, kFrameWidth, kFrameHeight);
        // GL clips clears to the scissor, so it has to be off for the grey to reach the whole
        // surface.
        device.DisableScissor();
        device.Clear(kGfxClearAll, ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f), 1.0f, 0);
        // Rectangles are x, y, width, height with y from the bottom. Red fills x 8 to 31, y 8 to
        // 23; green fills x 24 to 47, y 16 to 39 and, being cleared later, wins the shared x 24 to
        // 31, y 16 to 23. Blue at y 40 to 43 shows as rows 4 to 7 of the top-down picture.
        device.SetScissorRect(8, 8, 24, 16);
        device.Clear(kGfxClearColor, ColorRGBAf(1, 0, 0, 1), 1.0f, 0);
        device.SetScissorRect(24, 16, 24, 24);
        device.Clear(kGfxClearColor, ColorRGBAf(0, 1, 0, 1), 1.0f, 0);
        device.SetScissorRect(0, 40, 64, 4);
        device.Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
        device.DisableScissor();
        if (m_Resolved == nullptr)
            return m_Color;
        device.ResolveColorSurface(m_Color, m_Resolved);
        return m_Resolved;
    }
    void DestroyFrame(GfxDevice& device)
    {
        // Goes over the addresses of the members because DestroyRenderSurface sets the pointer it
        // is given to null. m_Resolved is already null where the device does not multisample.
        for (RenderSurfaceBase** surface : {&m_Color, &m_Resolved, &m_Depth})
            if (*surface != nullptr)
                device.DestroyRenderSurface(*surface);
    }
    // One picture serves both devices and both back buffers. Its rows are compared with those of
    // ReadTopDown, so the first row is the top one.
    static Bytes ReferenceFrame()
    {
        int width = 0, height = 0;
        Bytes reference;
        const std::string path = std::string(ORMEL_TEST_DATA) + "/render_targets_frame.png";
        EXPECT_TRUE(ReadTestPNG(path, width, height, reference)) << path;
        EXPECT_EQ(width, kFrameWidth);
        EXPECT_EQ(height, kFrameHeight);
        return reference;
    }

    ConsoleCapture m_Console;
    std::unique_ptr<GLESTestContext> m_Context;
    // Set only for the device's own back buffer; otherwise InitializeGfxDevice makes the device
    // and DestroyGfxDevice ends it.
    std::unique_ptr<GfxDevice> m_Device;
    std::unique_ptr<GLESOffscreenBackBuffer> m_BackBuffer;
    int m_Choice = 0;
    RenderSurfaceBase* m_Color = nullptr;
    RenderSurfaceBase* m_Resolved = nullptr;
    RenderSurfaceBase* m_Depth = nullptr;
};

INSTANTIATE_TEST_SUITE_P(BothDevicesBothBackBuffers, RenderTargetsOnMesa,
                         ::testing::Values(MesaTargets{kGfxRendererOpenGLES20, false},
                                           MesaTargets{kGfxRendererOpenGLES20, true},
                                           MesaTargets{kGfxRendererOpenGLES30, false},
                                           MesaTargets{kGfxRendererOpenGLES30, true}),
                         ParamName);
} // namespace

TEST_P(RenderTargetsOnMesa, TheBackBufferReadsBackWhatWasClearedInEveryServedFormat)
{
    GfxDevice& device = GetGfxDevice();
    BindBackBuffer(device);
    device.SetViewport(0, 0, kFrameWidth, kFrameHeight);
    device.Clear(kGfxClearAll, ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), 1.0f, 0);
    struct Case
    {
        TextureFormat format;
        Bytes pixel;
    };
    // The clear colour times 255 is 63.75, 127.5 and 191.25, hence 64, 128 and 191 with a
    // tolerance of 1 for the way GL rounds. ARGB32 stores alpha first. The length of each list
    // doubles as the bytes per pixel in the index below.
    const Case kCases[] = {{kTexFormatRGBA32, {64, 128, 191, 255}},
                           {kTexFormatARGB32, {255, 64, 128, 191}},
                           {kTexFormatRGB24, {64, 128, 191}}};
    for (const Case& test : kCases)
    {
        ImageBuffer image(4, 4, test.format);
        ASSERT_TRUE(device.ReadbackImage(image, 2, 3, 4, 4, 0, 0)) << "format " << test.format;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                for (size_t channel = 0; channel < test.pixel.size(); ++channel)
                    ASSERT_NEAR(image.RowPointer(y)[x * test.pixel.size() + channel], test.pixel[channel], 1)
                        << "format " << test.format << " pixel " << x << ", " << y;
    }
}

TEST_P(RenderTargetsOnMesa, AFrameOfScissoredClearsReadsBackAsTheReferencePicture)
{
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceBase* frame = ComposeFrame(device);
    device.SetRenderTargets(1, &frame, nullptr, 0, kCubeFaceUnknown);
    ExpectPicture(Name("frame"), kFrameWidth, kFrameHeight, ReferenceFrame(),
                  ReadTopDown(device, 0, 0, kFrameWidth, kFrameHeight));
    // This reads m_Color after ComposeFrame has resolved it, so the resolve must leave the samples
    // as they were.
    if (IsGLES30())
    {
        // A screenshot of the multisampled surface itself reads through a one-sample copy.
        device.SetRenderTargets(1, &m_Color, m_Depth, 0, kCubeFaceUnknown);
        ExpectPicture(Name("screenshot"), kFrameWidth, kFrameHeight, ReferenceFrame(),
                      ReadTopDown(device, 0, 0, kFrameWidth, kFrameHeight));
    }
    BindBackBuffer(device);
    DestroyFrame(device);
}

TEST_P(RenderTargetsOnMesa, GrabsCopyARectangleOfTheActiveTargetToTheTexturesOrigin)
{
    GfxDevice& device = GetGfxDevice();
    const Bytes reference = ReferenceFrame();
    // Cuts a rectangle out of the top-down reference, with top counted from the first row. Four
    // bytes make a pixel: left 16, top 8 starts at byte (8 * 64 + 16) * 4 = 2112.
    auto part = [&](int left, int top, int width, int height) {
        Bytes rows;
        for (int row = top; row < top + height; ++row)
            rows.insert(rows.end(), reference.begin() + ((size_t)row * kFrameWidth + left) * 4,
                        reference.begin() + ((size_t)row * kFrameWidth + left + width) * 4);
        return rows;
    };
    RenderSurfaceBase* frame = ComposeFrame(device);
    RenderSurfaceBase* grabbed = device.CreateRenderColorSurface(device.CreateTextureID(), 32, 32, 1, kTexDim2D, 0, 0, 1);

    // From the render surface: x 16, y 8 (from the bottom) of the frame.
    device.SetRenderTargets(1, &frame, nullptr, 0, kCubeFaceUnknown);
    device.GrabIntoRenderTexture(grabbed, nullptr, 16, 8, 32, 32);
    device.SetRenderTargets(1, &grabbed, nullptr, 0, kCubeFaceUnknown);
    // The grab counts y from the bottom and the reference from the top, so its first row is 48 - 8
    // - 32 = 8.
    ExpectPicture(Name("grab"), 32, 32, part(16, kFrameHeight - 8 - 32, 32, 32), ReadTopDown(device, 0, 0, 32, 32));

    // From the back buffer: a rectangle cleared there.
    BindBackBuffer(device);
    device.SetViewport(0, 0, kFrameWidth, kFrameHeight);
    device.DisableScissor();
    device.Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    device.SetScissorRect(4, 4, 8, 8);
    device.Clear(kGfxClearColor, ColorRGBAf(1, 1, 0, 1), 1.0f, 0);
    device.DisableScissor();
    device.GrabIntoRenderTexture(grabbed, nullptr, 0, 0, 32, 32);
    device.SetRenderTargets(1, &grabbed, nullptr, 0, kCubeFaceUnknown);
    const Bytes copy = ReadTopDown(device, 0, 0, 32, 32);
    // ReadTopDown put the top row first, so a y from the bottom is turned round: (5, 5) is row 26.
    // That point lies in the yellow square, x and y 4 to 11, and (20, 20) outside it.
    auto at = [&](int x, int yFromBottom) { return &copy[((size_t)(31 - yFromBottom) * 32 + x) * 4]; };
    EXPECT_EQ(Bytes(at(5, 5), at(5, 5) + 4), (Bytes{255, 255, 0, 255}));
    EXPECT_EQ(Bytes(at(20, 20), at(20, 20) + 4), (Bytes{0, 0, 0, 255}));

    BindBackBuffer(device);
    device.DestroyRenderSurface(grabbed);
    DestroyFrame(device);
}

TEST_P(RenderTargetsOnMesa, DestroyingTheActiveSurfaceLeavesAWorkingBackBuffer)
{
    GfxDevice& device = GetGfxDevice();
    ComposeFrame(device);
    // Makes the surface that DestroyFrame releases first the active target. BindBackBuffer is left
    // out on purpose here, unlike in the other tests.
    device.SetRenderTargets(1, &m_Color, m_Depth, 0, kCubeFaceUnknown);
    device.Clear(kGfxClearColor, ColorRGBAf(1, 0, 1, 1), 1.0f, 0);
    DestroyFrame(device);
    // No SetRenderTargets comes before this, so the clear reaches the back buffer only if the
    // device switched to it during the destruction.
    device.SetViewport(0, 0, kFrameWidth, kFrameHeight);
    device.Clear(kGfxClearColor, ColorRGBAf(0, 1, 1, 1), 1.0f, 0);
    EXPECT_EQ(ReadTopDown(device, 1, 1, 1, 1), (Bytes{0, 255, 255, 255}));
}
