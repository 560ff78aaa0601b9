// The clip stack's device set-up on both OpenGL ES devices over Mesa: inside a group pushed at
// (30, 40), a quad drawn at local (0, 0) in a solid-colour material covers the pixel (30, 40)
// from the top left and starts there, on the back buffer and in a render texture. The frames
// are written as PNG files beside the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "tests/Runtime/Camera/SolidShaderText.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"

namespace
{
const int kScreenWidth = 96;
const int kScreenHeight = 80;

class GUIClipOnMesa : public GLESOnMesaTest
{
protected:
    void SetUp() override
    {
        GLESOnMesaTest::SetUp();
        if (IsSkipped())
            return;
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(kScreenWidth, kScreenHeight);
        m_Red = Ormel::Material::CreateFromShaderSource(SolidShader("Test/Red", "vec4(1.0, 0.0, 0.0, 1.0)"), 0);
        ASSERT_NE(m_Red, nullptr);
    }
    void TearDown() override
    {
        if (m_Red != nullptr)
        {
            Object* shader = m_Red->GetShader();
            DestroyObjectHighLevel(m_Red);
            DestroyObjectHighLevel(shader);
        }
        GLESOnMesaTest::TearDown();
    }

    // Draws a 4 x 4 red quad at local (0, 0) of a group at (30, 40) into the bound target of
    // that size; answers its rows from the top.
    std::vector<uint8_t> DrawInGroup(int width, int height, const std::string& name)
    {
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, width, height);
        device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        Matrix4x4f identity;
        Matrix4x4SetIdentity(identity);
        device.SetWorldMatrix(identity);
        GUIClipState clip;
        InputEvent repaint;
        repaint.type = kRepaint;
        clip.BeginOnGUI(repaint);
        clip.Push(repaint, Rectf(30.0f, 40.0f, 20.0f, 20.0f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
        m_Red->SetPass(0);
        device.ImmediateBegin(kPrimitiveQuads);
        const float quad[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
        for (const auto& corner : quad)
            device.ImmediateVertex(corner[0], corner[1], 0.0f);
        device.ImmediateEnd();
        clip.Pop(repaint);
        clip.EndOnGUI(repaint);

        ImageBuffer frame(width, height, kTexFormatRGBA32);
        EXPECT_TRUE(device.ReadbackImage(frame, 0, 0, width, height, 0, 0));
        std::vector<uint8_t> rows((size_t)width * height * 4);
        for (int row = 0; row < height; ++row)
            std::copy_n(frame.RowPointer(height - 1 - row), width * 4, rows.begin() + (ptrdiff_t)row * width * 4);
        WriteTestPNG("gui_clip_" + name + (IsGLES30() ? "_gles30" : "_gles20") + ".png", width, height, rows.data());
        return rows;
    }

    static void ExpectQuadAt30And40(const std::vector<uint8_t>& rows, int width)
    {
        const struct
        {
            int x, y;
            bool red;
        } probes[] = {{30, 40, true}, {33, 43, true}, {29, 40, false}, {30, 39, false}, {34, 43, false},
                      {33, 44, false}};
        for (const auto& probe : probes)
        {
            const uint8_t* p = rows.data() + ((size_t)probe.y * width + probe.x) * 4;
            EXPECT_EQ(p[0] > 128, probe.red) << "pixel " << probe.x << ", " << probe.y << " red " << (int)p[0];
            EXPECT_LT(p[1], 64) << "pixel " << probe.x << ", " << probe.y;
        }
    }

    Ormel::Material* m_Red = nullptr;
};

TEST_P(GUIClipOnMesa, AQuadInAPushedGroupLandsOnItsPixelOnTheBackBuffer)
{
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    RenderSurfaceBase* color = device.GetBackBufferColorSurface();
    device.SetRenderTargets(1, &color, device.GetBackBufferDepthSurface(), 0, kCubeFaceUnknown);
    ExpectQuadAt30And40(DrawInGroup(kScreenWidth, kScreenHeight, "back_buffer"), kScreenWidth);
    device.EndFrame();
}

// Into a render texture of another size than the screen, whose size the projection must then
// use: the quad lands on its pixel from the texture's top left.
TEST_P(GUIClipOnMesa, AQuadInAPushedGroupLandsOnItsPixelInARenderTexture)
{
    const int width = 128;
    const int height = 64;
    auto* target =
        static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    target->Reset();
    target->SetWidth(width);
    target->SetHeight(height);
    target->AfterLoad(kAfterLoadDefault);
    ASSERT_TRUE(target->Create());
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    RenderTexture::SetActive(target, 0, -1, 0);
    ExpectQuadAt30And40(DrawInGroup(width, height, "render_texture"), width);
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    device.EndFrame();
    DestroyObjectHighLevel(target);
}

INSTANTIATE_TEST_SUITE_P(BothDevices, GUIClipOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
} // namespace
