// The clip stack's device set-up on both OpenGL ES devices over Mesa: inside a group pushed at
// (30, 40), a quad drawn at local (0, 0) covers the pixel (30, 40) from the top left of the
// back buffer and starts there (the frames are written as PNG files beside the test); into a
// render surface of another size the projection places it by that surface's size.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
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
        const float red[4] = {1, 0, 0, 1};
        device.SetColor(red);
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

// Into a render surface of another size than the screen the projection uses the surface's
// size: the corners of a quad at local (0, 0) and (4, 4) of the group land on the pixels (30, 40)
// and (34, 44) from the surface's top left. (Read from the device's projection: the device's
// fixed-function draws leave a bare render surface untouched, so pixels cannot show it there.)
TEST_P(GUIClipOnMesa, InARenderSurfaceTheProjectionUsesTheSurfaceSize)
{
    const int width = 128;
    const int height = 64;
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    RenderSurfaceBase* color =
        device.CreateRenderColorSurface(device.CreateTextureID(), width, height, 1, kTexDim2D, 0, 0, 1);
    ASSERT_NE(color, nullptr);
    device.SetRenderTargets(1, &color, nullptr, 0, kCubeFaceUnknown);

    GUIClipState clip;
    InputEvent repaint;
    repaint.type = kRepaint;
    clip.BeginOnGUI(repaint);
    clip.Push(repaint, Rectf(30.0f, 40.0f, 20.0f, 20.0f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    int viewport[4];
    device.GetViewport(viewport);
    EXPECT_EQ(viewport[2], width);
    EXPECT_EQ(viewport[3], height);
    Matrix4x4f projection;
    std::copy_n(device.GetProjectionMatrix(), 16, projection.m_Data);
    const struct
    {
        float local;
        float x, y;
    } corners[] = {{0.0f, 30.0f, 40.0f}, {4.0f, 34.0f, 44.0f}};
    for (const auto& corner : corners)
    {
        Vector3f ndc;
        ASSERT_TRUE(PerspectiveMultiplyPoint3(projection, Vector3f(corner.local, corner.local, 0.0f), ndc));
        EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * width, corner.x, 1e-3f);
        EXPECT_NEAR((1.0f - ndc.y) * 0.5f * height, corner.y, 1e-3f);
    }
    clip.Pop(repaint);
    clip.EndOnGUI(repaint);

    RenderSurfaceBase* back = device.GetBackBufferColorSurface();
    device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, kCubeFaceUnknown);
    device.DestroyRenderSurface(color);
    device.EndFrame();
}

INSTANTIATE_TEST_SUITE_P(BothDevices, GUIClipOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
} // namespace
