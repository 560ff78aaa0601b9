// Dynamic geometry and immediate mode on Mesa, on both devices: a frame of four quarters (an
// immediate quad in the constant colour, a strip chunk, an indexed chunk and a quad chunk with
// vertex colours) gives its colours, from client memory and from the OpenGL ES 2 rings of GL
// buffers, and draws the same pixels again after the device rebuilt what it made. The frames
// are written as PNG files beside the test.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "tests/Runtime/GfxDevice/GLES/ColoredVertex.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"

namespace dynamic_geometry_mesa
{
namespace
{
const int kSize = 16;

class DynamicGeometryOnMesa : public GLESOnMesaTest
{
protected:
    GfxDeviceGLES& Device() { return static_cast<GfxDeviceGLES&>(GetGfxDevice()); }

    // Fills the chunk with the quarter's corners (left, bottom, size 1 in clip space).
    static void Corners(ColoredVertex* out, const int order[], int count, float left, float bottom,
                        const uint8_t rgba[4])
    {
        const float x[4] = {left, left + 1, left + 1, left};
        const float y[4] = {bottom, bottom, bottom + 1, bottom + 1};
        for (int i = 0; i < count; ++i)
            out[i] = {x[order[i]], y[order[i]], 0.0f, {rgba[0], rgba[1], rgba[2], rgba[3]}};
    }

    // The frame: top left an immediate quad in red, top right a strip chunk in green, bottom
    // left an indexed chunk in blue, bottom right a quad chunk in white. Rows from the top.
    std::vector<uint8_t> DrawFrame(const std::string& name)
    {
        GfxDeviceGLES& device = Device();
        device.BeginFrame();
        device.SetViewport(0, 0, kSize, kSize);
        device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        Matrix4x4f identity;
        Matrix4x4SetIdentity(identity);
        device.SetProjectionMatrix(identity);
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);

        const float red[4] = {1, 0, 0, 1};
        device.SetColor(red);
        device.ImmediateBegin(kPrimitiveQuads);
        const float quad[4][2] = {{-1, 0}, {0, 0}, {0, 1}, {-1, 1}};
        for (const auto& corner : quad)
            device.ImmediateVertex(corner[0], corner[1], 0.0f);
        device.ImmediateEnd();

        const float white[4] = {1, 1, 1, 1};
        device.SetColor(white);
        VertexChannelMap channels;
        channels.Bind(kShaderChannelVertex, 1);
        channels.Bind(kShaderChannelColor, 2);
        const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
        DynamicVBO& dynamic = device.GetDynamicVBO();
        struct Chunk
        {
            uint32_t mode;
            std::vector<int> order;
            std::vector<uint16_t> indices;
            float left, bottom;
            uint8_t rgba[4];
        };
        const Chunk chunks[] = {
            {1, {0, 1, 3, 2}, {}, 0, 0, {0, 255, 0, 255}},
            {0, {0, 1, 2, 3}, {0, 1, 2, 0, 2, 3}, -1, -1, {0, 0, 255, 255}},
            {2, {0, 1, 2, 3}, {}, 0, -1, {255, 255, 255, 255}},
        };
        for (const Chunk& chunk : chunks)
        {
            void* vertices = nullptr;
            void* indices = nullptr;
            const uint32_t indexCount = (uint32_t)chunk.indices.size();
            EXPECT_TRUE(dynamic.GetChunk(mask, 4, indexCount, chunk.mode, &vertices, &indices)) << chunk.mode;
            if (vertices == nullptr)
                continue;
            Corners(static_cast<ColoredVertex*>(vertices), chunk.order.data(), 4, chunk.left, chunk.bottom, chunk.rgba);
            if (indexCount != 0)
                std::memcpy(indices, chunk.indices.data(), indexCount * 2);
            dynamic.ReleaseChunk(4, indexCount);
            dynamic.DrawChunk(channels);
        }

        std::vector<uint8_t> pixels((size_t)kSize * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        device.EndFrame();
        std::vector<uint8_t> flipped(pixels.size());
        for (int row = 0; row < kSize; ++row)
            std::copy_n(pixels.begin() + (ptrdiff_t)(kSize - 1 - row) * kSize * 4, kSize * 4,
                        flipped.begin() + (ptrdiff_t)row * kSize * 4);
        WriteTestPNG("dynamic_geometry_" + name + (IsGLES30() ? "_gles30" : "_gles20") + ".png", kSize, kSize,
                     flipped.data());
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        return flipped;
    }

    static void ExpectQuarters(const std::vector<uint8_t>& pixels)
    {
        struct Quarter
        {
            int x, y;
            uint8_t rgba[4];
            const char* what;
        };
        const Quarter quarters[] = {{4, 4, {255, 0, 0, 255}, "top left: the immediate quad"},
                                    {12, 4, {0, 255, 0, 255}, "top right: the strip chunk"},
                                    {4, 12, {0, 0, 255, 255}, "bottom left: the indexed chunk"},
                                    {12, 12, {255, 255, 255, 255}, "bottom right: the quad chunk"}};
        for (const Quarter& quarter : quarters)
            for (int dy = -3; dy <= 3; dy += 3)
                for (int dx = -3; dx <= 3; dx += 3)
                {
                    const uint8_t* p = pixels.data() + ((size_t)(quarter.y + dy) * kSize + quarter.x + dx) * 4;
                    for (int c = 0; c < 4; ++c)
                        EXPECT_NEAR(p[c], quarter.rgba[c], 2) << quarter.what << " at " << dx << ", " << dy;
                }
    }
};

// The OpenGL ES 2 device with its chunks in GL buffers.
class RingsOnMesa : public DynamicGeometryOnMesa
{
};

INSTANTIATE_TEST_SUITE_P(BothDevices, DynamicGeometryOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);
INSTANTIATE_TEST_SUITE_P(GLES20, RingsOnMesa, ::testing::Values(apple::kRenderingAPIOpenGLES2), MesaChoiceName);
} // namespace

TEST_P(DynamicGeometryOnMesa, AFrameOfChunksAndImmediateQuadsDrawsTheSamePixelsAfterTheDeviceIsRebuilt)
{
    const std::vector<uint8_t> before = DrawFrame("before_rebuild");
    ExpectQuarters(before);
    Device().ReloadResources();
    const std::vector<uint8_t> after = DrawFrame("after_rebuild");
    EXPECT_EQ(after, before);
}

TEST_P(RingsOnMesa, TheRingsOfGLBuffersDrawTheSameFrame)
{
    // Before the dynamic buffer is made: its chunks go through GL buffers.
    gGraphicsCaps.dynamicGeometryInClientMemory = false;
    gGraphicsCaps.customIndicesInClientMemory = false;
    ExpectQuarters(DrawFrame("rings"));
    Device().ReloadResources();
    ExpectQuarters(DrawFrame("rings_after_rebuild"));
}

} // namespace dynamic_geometry_mesa
