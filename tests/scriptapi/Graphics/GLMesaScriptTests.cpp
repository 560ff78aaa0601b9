// GL as scripts draw with it, on both OpenGL ES devices over Mesa, into a render texture read
// back: six triangle vertices give two triangles and four quad vertices one quad, colour
// channels beyond 0..1 reach the device clamped, and a clear of depth leaves the colour while a
// clear of colour leaves the depth.
//
// Set ORMEL_WRITE_TEST_IMAGES to a folder to write the pictures read back as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/GL.h"
#include "scriptapi/Graphics/Material.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/scriptapi/Graphics/ScriptMesaSupport.h"
#include "tools/databuilder/UnlitColorShader.h"

using OrmelEngine::GL;

namespace
{
class ScriptGLOnMesa : public ScriptDrawingOnMesa
{
protected:
    void SetUp() override
    {
        ScriptDrawingOnMesa::SetUp();
        if (IsSkipped())
            return;
        m_Unlit = MakeScriptMaterial(databuilder::kUnlitColorShader);
    }
    // The unlit material's pass, then the immediate-mode vertices in clip space.
    void Draw(int mode, std::initializer_list<std::pair<float, float>> corners, OrmelEngine::Color color)
    {
        ASSERT_TRUE(m_Unlit->SetPass(0));
        GL::Begin(mode);
        GL::Color(color);
        for (const auto& corner : corners)
            GL::Vertex3(corner.first, corner.second, 0.0f);
        GL::End();
    }
    OrmelEngine::Material* m_Unlit = nullptr;
};
} // namespace

TEST_P(ScriptGLOnMesa, SixTriangleVerticesDrawTwoTrianglesAndFourQuadVerticesOneQuadInClampedColours)
{
    ClearTarget(ColorRGBAf(0, 0, 0, 1));
    // Lower left and upper right corners; colour channels 1.5 and -0.2 reach the device as
    // 255 and 0.
    Draw(4, {{-1, -1}, {0, -1}, {-1, 0}, {1, 1}, {0, 1}, {1, 0}}, OrmelEngine::Color{1.5f, -0.2f, 0.5f, 1.0f});
    ImageBuffer triangles = ReadTarget("gl_triangles");
    ExpectPixel(triangles, 2, 2, {255, 0, 128, 255});
    ExpectPixel(triangles, 13, 13, {255, 0, 128, 255});
    ExpectPixel(triangles, 2, 13, {0, 0, 0, 255});
    ExpectPixel(triangles, 13, 2, {0, 0, 0, 255});

    ClearTarget(ColorRGBAf(0, 0, 0, 1));
    Draw(7, {{-1, -1}, {0, -1}, {0, 1}, {-1, 1}}, OrmelEngine::Color{0.0f, 1.0f, 0.0f, 1.0f});
    ImageBuffer quad = ReadTarget("gl_quad");
    for (int y : {1, 8, 14})
    {
        ExpectPixel(quad, 3, y, {0, 255, 0, 255});
        ExpectPixel(quad, 12, y, {0, 0, 0, 255});
    }
}

TEST_P(ScriptGLOnMesa, ClearingDepthKeepsTheColourAndClearingColourKeepsTheDepth)
{
    const OrmelEngine::Color green{0.0f, 1.0f, 0.0f, 1.0f};
    // Red, with the depth at the near plane: nothing at depth 0.5 passes.
    GetGfxDevice().Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(1, 0, 0, 1), 0.0f, 0);
    GL::Clear(false, true, green);
    Draw(7, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, OrmelEngine::Color{0.0f, 0.0f, 1.0f, 1.0f});
    ImageBuffer colourOnly = ReadTarget("gl_clear_colour");
    ExpectPixel(colourOnly, 8, 8, {0, 255, 0, 255});

    // Depth back at 1.0 and the green kept; now the quad passes.
    GL::Clear(true, false, OrmelEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    ImageBuffer depthOnly = ReadTarget("gl_clear_depth");
    ExpectPixel(depthOnly, 8, 8, {0, 255, 0, 255});
    Draw(7, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, OrmelEngine::Color{0.0f, 0.0f, 1.0f, 1.0f});
    ExpectPixel(ReadTarget("gl_after_depth_clear"), 8, 8, {0, 0, 255, 255});
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ScriptGLOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
