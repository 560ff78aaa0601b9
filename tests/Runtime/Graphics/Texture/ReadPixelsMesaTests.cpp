// ReadPixels on both OpenGL ES devices over Mesa: a frame of scissored clears in an active
// render texture read into RGB24 textures equals what the device reads of the framebuffer,
// whole, cut at the target's left edge and placed at the destination, and flipped within the
// rectangle written. The render texture is read from its own origin even with a window offset.
//
// Set ORMEL_WRITE_TEST_IMAGES to write the frame as a PNG file.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/RenderTextureScreen.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"

namespace
{
const int kWidth = 64;
const int kHeight = 48;

class ReadPixelsOnMesa : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        m_Choice = apple::GetRenderingAPIChoice();
        apple::SetRenderingAPIChoice(GetParam());
        if (!InitializeGfxDevice())
            GTEST_SKIP() << "no OpenGL ES context: " << apple::GetGLESContextFailure();
        m_Target = MakeTextureObject<RenderTexture>(kMemBaseObject);
        m_Target->SetWidth(kWidth);
        m_Target->SetHeight(kHeight);
        m_Target->SetDepthFormat(0);
        m_Target->AfterLoad(kAfterLoadInstantiate);
        ASSERT_TRUE(m_Target->Create());
        RenderTexture::SetActive(m_Target.get(), 0, -1, 0);
        ComposeFrame();
    }
    void TearDown() override
    {
        SetRenderTextureScreen(nullptr);
        if (IsGfxDevicePresent())
        {
            EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            m_Target.reset();
            DestroyGfxDevice();
        }
        apple::SetRenderingAPIChoice(m_Choice);
        gGraphicsCaps = m_SavedCaps;
    }

    // Grey, a red and an overlapping green rectangle, a blue strip near the top; then what the
    // device reads of it as RGBA32, memory row 0 at the bottom.
    void ComposeFrame()
    {
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, kWidth, kHeight);
        device.DisableScissor();
        device.Clear(kGfxClearAll, ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f), 1.0f, 0);
        device.SetScissorRect(2, 6, 24, 16);
        device.Clear(kGfxClearColor, ColorRGBAf(1, 0, 0, 1), 1.0f, 0);
        device.SetScissorRect(20, 16, 24, 24);
        device.Clear(kGfxClearColor, ColorRGBAf(0, 1, 0, 1), 1.0f, 0);
        device.SetScissorRect(0, 40, 64, 4);
        device.Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
        device.DisableScissor();
        m_Frame = ImageBuffer(kWidth, kHeight, kTexFormatRGBA32);
        ASSERT_TRUE(device.ReadbackImage(m_Frame, 0, 0, kWidth, kHeight, 0, 0));
        if (const char* folder = getenv("ORMEL_WRITE_TEST_IMAGES"))
        {
            EXPECT_TRUE(EncodePNGToFile(m_Frame, std::string(folder) + "/read_pixels_frame.png"));
        }
    }

    // An RGB24 texture of the size with every byte 0.
    ObjectHandle<Texture2D> Blank(int width, int height)
    {
        ObjectHandle<Texture2D> texture = MakeTextureObject<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGB24, 0, 1));
        std::memset(texture->GetRawImageData(), 0, (size_t)texture->GetCompleteImageSize());
        return texture;
    }

    // Checks every pixel of the texture: inside the rectangle at (x, y) of the size the frame's
    // pixel that should land there, elsewhere 0.
    template <class FrameRowOf>
    void ExpectRead(Texture2D& texture, int x, int y, int width, int height, int frameX, FrameRowOf frameRowOf)
    {
        ImageDescription image;
        ASSERT_TRUE(texture.GetWritableImage(image, 0, 0));
        for (int row = 0; row < image.height; ++row)
            for (int column = 0; column < image.width; ++column)
            {
                const uint8_t* pixel = image.RowPointer(row) + column * 3;
                bool inside = column >= x && column < x + width && row >= y && row < y + height;
                const uint8_t* expected = inside ? m_Frame.RowPointer(frameRowOf(row - y)) + (frameX + column - x) * 4
                                                 : nullptr;
                for (int channel = 0; channel < 3; ++channel)
                    ASSERT_EQ(pixel[channel], inside ? expected[channel] : 0)
                        << "pixel " << column << ", " << row << " channel " << channel;
            }
    }

    // The device's start-up lines stay off the test's output.
    ConsoleCapture m_Console;
    GraphicsCaps m_SavedCaps;
    int m_Choice = 0;
    ObjectHandle<RenderTexture> m_Target;
    ImageBuffer m_Frame;
};

INSTANTIATE_TEST_SUITE_P(BothDevices, ReadPixelsOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == apple::kRenderingAPIOpenGLES2 ? "GLES20" : "GLES30";
                         });
} // namespace

TEST_P(ReadPixelsOnMesa, ADrawnTargetReadIntoAnRGB24TextureEqualsTheFramebuffer)
{
    // The red rectangle's corner and the blue strip are where the frame says they are.
    EXPECT_EQ(m_Frame.RowPointer(6)[2 * 4], 255);
    EXPECT_EQ(m_Frame.RowPointer(41)[10 * 4 + 2], 255);
    // A window offset concerns the back buffer only.
    RenderTextureScreen screen;
    screen.getWindowRect = [](RectInt& window) {
        window = RectInt(7, 5, 300, 200);
        return true;
    };
    SetRenderTextureScreen(&screen);
    ObjectHandle<Texture2D> texture = Blank(kWidth, kHeight);
    LogRecorder log;
    texture->ReadPixels(0, 0, 0, kWidth, kHeight, 0, 0, false, false);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    ExpectRead(*texture, 0, 0, kWidth, kHeight, 0, [](int row) { return row; });
}

TEST_P(ReadPixelsOnMesa, ARectanglePartlyLeftOfTheTargetWritesItsVisiblePartAtTheDestination)
{
    ObjectHandle<Texture2D> texture = Blank(32, 32);
    // 10 of 24 columns lie left of the target: 14 are read, from the target's edge, into the
    // destination's first 14 columns.
    texture->ReadPixels(0, -10, 4, 24, 20, 3, 5, false, false);
    ExpectRead(*texture, 3, 5, 14, 20, 0, [](int row) { return 4 + row; });
}

TEST_P(ReadPixelsOnMesa, TheFlipMirrorsOnlyTheRectangleWritten)
{
    ObjectHandle<Texture2D> texture = Blank(kWidth, kHeight);
    texture->ReadPixels(0, 8, 10, 24, 16, 2, 3, true, false);
    ExpectRead(*texture, 2, 3, 24, 16, 8, [](int row) { return 10 + 15 - row; });
}
