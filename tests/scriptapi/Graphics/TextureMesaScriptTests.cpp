// Textures and render textures from scripts on both OpenGL ES devices over Mesa, pixels read
// back from the GPU: a render texture made active by a script, cleared in quarters and read
// with a fractional rectangle; the back buffer selected by active = null, which leaves the
// render texture alone; and SetPixel reaching the device texture only at Apply.
//
// Set ORMEL_WRITE_TEST_IMAGES to a folder to write the texture read back as a PNG file, through
// the script's EncodeToPNG.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "scriptapi/Graphics/RenderTexture.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"

using OrmelEngine::Color;
using ScriptRenderTexture = OrmelEngine::RenderTexture;
using ScriptTexture2D = OrmelEngine::Texture2D;

namespace
{
class ScriptTexturesOnMesa : public GLESOnMesaTest
{
protected:
    void TearDown() override
    {
        if (IsGfxDevicePresent())
        {
            EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            for (OrmelEngine::Object* object : m_Made)
                OrmelEngine::Object::DestroyImmediate(object);
        }
        GLESOnMesaTest::TearDown();
    }
    template <class T>
    T* Keep(T* object)
    {
        m_Made.push_back(object);
        return object;
    }
    // Clears the active target's quarters: red bottom left, green bottom right, blue top left,
    // white top right.
    void ClearQuarters(int size)
    {
        GfxDevice& device = GetGfxDevice();
        const int half = size / 2;
        const struct
        {
            int x, y;
            ColorRGBAf color;
        } quarters[] = {{0, 0, ColorRGBAf(1, 0, 0, 1)},
                        {half, 0, ColorRGBAf(0, 1, 0, 1)},
                        {0, half, ColorRGBAf(0, 0, 1, 1)},
                        {half, half, ColorRGBAf(1, 1, 1, 1)}};
        for (const auto& quarter : quarters)
        {
            device.SetScissorRect(quarter.x, quarter.y, half, half);
            device.Clear(kGfxClearColor, quarter.color, 1.0f, 0);
        }
        device.DisableScissor();
    }
    // The device texture's pixel, read through a framebuffer of its own.
    std::array<int, 4> DevicePixel(ScriptTexture2D* texture, int x, int y)
    {
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               (GLuint)texture->GetNativeTextureID(), 0);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
        uint8_t pixel[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)previous);
        glDeleteFramebuffers(1, &framebuffer);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    ConsoleCapture m_Console;
    std::vector<OrmelEngine::Object*> m_Made;
};

INSTANTIATE_TEST_SUITE_P(BothDevices, ScriptTexturesOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);

std::array<float, 3> RGB(const Color& color)
{
    return {color.r, color.g, color.b};
}
} // namespace

TEST_P(ScriptTexturesOnMesa, AFractionalRectangleReadsWholePixelsFromTheActiveRenderTexture)
{
    auto* target = Keep(brevix::New<ScriptRenderTexture>());
    target->ctor(32, 32, 0);
    ScriptRenderTexture::set_active(target);
    ASSERT_EQ(RenderTexture::GetActive(), ScriptTwinCachedPtr(target));
    ClearQuarters(32);

    // (0.9, 0.9, 10.7, 10.7) is the 10 x 10 block at (0, 0): all red. With the block moved to
    // (14, 14) it takes in green, blue and white corners.
    auto* texture = Keep(brevix::New<ScriptTexture2D>());
    texture->ctor_format(32, 32, OrmelEngine::TextureFormat::RGB24, false);
    brevix::Array<Color>* black = brevix::NewArray<Color>(32 * 32);
    for (int i = 0; i < 32 * 32; ++i)
        (*black)[i] = Color{0, 0, 0, 1};
    texture->SetPixels(black);
    LogRecorder log;
    texture->ReadPixels(OrmelEngine::Rect{0.9f, 0.9f, 10.7f, 10.7f}, 0, 0);
    texture->ReadPixels(OrmelEngine::Rect{14.9f, 14.2f, 4.99f, 4.5f}, 20, 20);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    // Bilinear reads at whole pixels are the pixels themselves.
    auto at = [&](int x, int y) { return RGB(texture->GetPixelBilinear(x / 32.0f, y / 32.0f)); };
    using RGBf = std::array<float, 3>;
    EXPECT_EQ(at(0, 0), (RGBf{1, 0, 0}));
    EXPECT_EQ(at(9, 9), (RGBf{1, 0, 0}));
    EXPECT_EQ(at(10, 9), (RGBf{0, 0, 0})) << "ten columns, not eleven";
    EXPECT_EQ(at(9, 10), (RGBf{0, 0, 0})) << "ten rows, not eleven";
    // From (14, 14), 4 x 4: rows 14 and 15 below the middle, 16 and 17 above.
    EXPECT_EQ(at(20, 20), (RGBf{1, 0, 0}));
    EXPECT_EQ(at(23, 20), (RGBf{0, 1, 0}));
    EXPECT_EQ(at(20, 23), (RGBf{0, 0, 1}));
    EXPECT_EQ(at(23, 23), (RGBf{1, 1, 1}));
    EXPECT_EQ(at(24, 24), (RGBf{0, 0, 0}));
    if (const char* folder = getenv("ORMEL_WRITE_TEST_IMAGES"))
    {
        brevix::Array<uint8_t>* png = texture->EncodeToPNG();
        ASSERT_NE(png, nullptr);
        std::ofstream(std::string(folder) + "/script_read_pixels_" + MesaChoiceName({GetParam(), 0}) + ".png",
                      std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), png->Length());
    }
}

TEST_P(ScriptTexturesOnMesa, NoActiveTextureDrawsIntoTheBackBufferAndLeavesTheTextureAlone)
{
    auto* target = Keep(brevix::New<ScriptRenderTexture>());
    target->ctor(16, 16, 16);
    ScriptRenderTexture::set_active(target);
    GfxDevice& device = GetGfxDevice();
    device.Clear(kGfxClearAll, ColorRGBAf(1, 0, 0, 1), 1.0f, 0);
    ScriptRenderTexture::set_active(nullptr);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    device.Clear(kGfxClearAll, ColorRGBAf(0, 1, 0, 1), 1.0f, 0);

    ScriptRenderTexture::set_active(target);
    auto* texture = Keep(brevix::New<ScriptTexture2D>());
    texture->ctor_format(16, 16, OrmelEngine::TextureFormat::RGB24, false);
    texture->ReadPixels(OrmelEngine::Rect{0, 0, 16, 16}, 0, 0);
    EXPECT_EQ(RGB(texture->GetPixelBilinear(0.5f, 0.5f)), (std::array<float, 3>{1, 0, 0}));
    EXPECT_EQ(RGB(texture->GetPixelBilinear(0, 0)), (std::array<float, 3>{1, 0, 0}));
}

TEST_P(ScriptTexturesOnMesa, SetPixelReachesTheDeviceTextureAtApply)
{
    auto* texture = Keep(brevix::New<ScriptTexture2D>());
    texture->ctor_format(4, 4, OrmelEngine::TextureFormat::RGBA32, false);
    brevix::Array<Color>* red = brevix::NewArray<Color>(16);
    for (int i = 0; i < 16; ++i)
        (*red)[i] = Color{1, 0, 0, 1};
    texture->SetPixels(red);
    texture->Apply();
    ASSERT_NE(texture->GetNativeTextureID(), 0);
    EXPECT_EQ(DevicePixel(texture, 2, 1), (std::array<int, 4>{255, 0, 0, 255}));

    texture->SetPixel(2, 1, Color{0, 0, 1, 1});
    EXPECT_EQ(DevicePixel(texture, 2, 1), (std::array<int, 4>{255, 0, 0, 255})) << "not before Apply";
    texture->Apply();
    EXPECT_EQ(DevicePixel(texture, 2, 1), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(DevicePixel(texture, 1, 2), (std::array<int, 4>{255, 0, 0, 255}));
}
