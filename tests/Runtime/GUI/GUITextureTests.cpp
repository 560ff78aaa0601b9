// GUI textures: the screen rectangle from the transform and the pixel inset, the nine cells
// always drawn, the scale-offset of a texture the device stores padded, and DrawGUITexture's
// quads, rounding and null texture.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "tests/Runtime/Camera/BuiltinDrawingSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GUI/GUITestSupport.h"

namespace
{
// Draws GUI textures on a recording device and checks what reached it. A draw asks for room with
// DynamicVBO::GetChunk, hands over vertices and indices with DynamicVBO::ReleaseChunk and submits
// them with DynamicVBO::DrawChunk; the tests turn those recorded calls back into numbers. The list
// of calls grows through a test, so it is cleared before a draw whose calls are examined. The
// scale-offset test reads property sheets instead and depends on the global gGraphicsCaps, which
// it changes and puts back.
std::vector<float> Values(const Rectf& rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

class GUITextureTest : public GUIScene
{
protected:
    // Reads argument 3 of the last ReleaseChunk as 16-bit indices. A release must have been
    // recorded, since back() on an empty list is undefined.
    std::vector<uint16_t> ReleasedIndices()
    {
        const GfxCall release = Device().GetCalls().Calls("DynamicVBO::ReleaseChunk").back();
        std::vector<uint16_t> indices(release.ByteCount(3) / sizeof(uint16_t));
        // An empty vector may give a null data(), which memcpy must not receive even for zero
        // bytes.
        if (!indices.empty())
            std::memcpy(indices.data(), release.Bytes(3), release.ByteCount(3));
        return indices;
    }
    // The scale-offset the texture gets on the element's sheet and through DrawGUITexture's.
    std::vector<float> ScaleOffsets(Texture2D& texture)
    {
        GUITexture* element = MakeElement<GUITexture>("GUITexture", Vector3f(0.5f, 0.5f, 0.0f));
        element->SetTexture(&texture);
        auto* sheet = const_cast<Glintmark::PropertySheet*>(element->GetPropertySheet());
        const Glintmark::PropertySheet::TextureEntry* entry =
            sheet != nullptr ? sheet->GetTextureEntry(FastPropertyName("_MainTex")) : nullptr;
        // A missing sheet and a missing entry both end as a null placement, so one check below
        // covers them.
        const Vector4f* placement = entry != nullptr ? sheet->GetTexturePlacement(*entry) : nullptr;
        if (placement == nullptr)
        {
            ADD_FAILURE() << "no placement";
            return {};
        }
        // A copy, so the second route writes to its own sheet and the element's placement stays as
        // it was for the comparison.
        Glintmark::PropertySheet drawn(*sheet);
        SetGUITextureOnSheet(drawn, texture);
        const Vector4f* drawnPlacement = drawn.GetTexturePlacement(*drawn.GetTextureEntry(FastPropertyName("_MainTex")));
        EXPECT_EQ(drawnPlacement->x, placement->x);
        EXPECT_EQ(drawnPlacement->y, placement->y);
        return {placement->x, placement->y, placement->z, placement->w};
    }
};
} // namespace

// Position and scale are fractions of the camera rectangle, centred on the position; the inset
// then adds pixels. For 800 x 600, position 0.5 and scale 0.5 give a width of 400 and x = 400 -
// 200 = 200. In the last case x = 0 - 400 + 10 = -390 and the width is 800 + 5 = 805.
TEST_F(GUITextureTest, ScreenRectangleFromScaleAndInset)
{
    struct Case
    {
        Vector3f position, scale;
        Rectf inset;
        std::vector<float> expected;
    } cases[] = {
        {{0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}, {0, 0, 0, 0}, {200, 150, 400, 300}},
        // A fixed pixel size centred on the point.
        {{0.5f, 0.5f, 0}, {0, 0, 1}, {-32, -32, 64, 64}, {368, 268, 64, 64}},
        {{0, 0, 0}, {1, 1, 1}, {10, 20, 5, -5}, {-390, -280, 805, 595}},
    };
    for (const Case& c : cases)
    {
        GUITexture* texture = MakeElement<GUITexture>("GUITexture", c.position, c.scale);
        texture->SetPixelInset(c.inset);
        // The camera rectangle's own position plays no part.
        EXPECT_EQ(c.expected, Values(texture->GetScreenRect(Rectf(50.0f, 70.0f, 800.0f, 600.0f))));
    }
}

// Four columns by four rows of vertices make 16, and nine cells of two triangles make 54 indices,
// whatever the borders are. With zero borders the outer cells merely have no area.
TEST_F(GUITextureTest, NineCellsAreDrawnAlsoWithoutBorders)
{
    GUITexture* element = MakeElement<GUITexture>("GUITexture", Vector3f(0.5f, 0.5f, 0), Vector3f(0.5f, 0.5f, 1));
    element->SetTexture(MakeTexture(16, 8));
    // The 2.0 lies above the range and must end as 255, while 0.5 gives 127.5, which rounds to
    // 128.
    element->SetColor(ColorRGBAf(1.0f, 0.0f, 2.0f, 0.5f));
    struct Case
    {
        int32_t left, right, top, bottom;
    } cases[] = {{0, 0, 0, 0}, {4, 2, 1, 3}};
    for (const Case& c : cases)
    {
        element->SetBorders(c.left, c.right, c.top, c.bottom);
        // Drops the calls of the case before, so the single DrawChunk counted below belongs to
        // this draw.
        Device().GetCalls().Clear();
        element->Draw(Rectf(0.0f, 0.0f, 800.0f, 600.0f));
        const GfxCall chunk = Device().GetCalls().Calls("DynamicVBO::GetChunk").back();
        EXPECT_EQ(13, chunk.Int(0));
        EXPECT_EQ(16, chunk.Int(1));
        EXPECT_EQ(54, chunk.Int(2));
        const std::vector<GUIVertex> v = ReleasedVertices<GUIVertex>(Device().GetCalls());
        ASSERT_EQ(16u, v.size());
        // Rows from y 150 up, columns from x 200; the inner ones moved in by the borders.
        const float xs[4] = {200.0f, 200.0f + c.left, 600.0f - c.right, 600.0f};
        const float ys[4] = {150.0f, 150.0f + c.bottom, 450.0f - c.top, 450.0f};
        for (int i = 0; i < 16; ++i)
        {
            // Vertices run along a row first: i % 4 is the column and i / 4 the row. The second
            // case expects columns 200, 204, 598, 600 and rows 150, 153, 449, 450.
            EXPECT_EQ(xs[i % 4], v[i].x) << i;
            EXPECT_EQ(ys[i / 4], v[i].y) << i;
        }
        // Borders are texels of the 16 x 8 texture: 4 / 16 = 0.25 for u at the second column, and
        // 1 - 1 / 8 = 0.875 for v at the third row, since v grows upwards like y.
        EXPECT_EQ(c.left / 16.0f, v[1].u);
        EXPECT_EQ(1.0f - c.top / 8.0f, v[8].v);
        // The colour clamped to 0..1.
        EXPECT_EQ((std::vector<int>{255, 0, 255, 128}), (std::vector<int>{v[0].r, v[0].g, v[0].b, v[0].a}));
        const std::vector<uint16_t> indices = ReleasedIndices();
        ASSERT_EQ(54u, indices.size());
        EXPECT_EQ((std::vector<uint16_t>{0, 4, 1, 1, 4, 5}), std::vector<uint16_t>(indices.begin(), indices.begin() + 6));
        // The last cell starts at vertex 10, third row and third column, with the same corner
        // order as the first.
        EXPECT_EQ((std::vector<uint16_t>{10, 14, 11, 11, 14, 15}), std::vector<uint16_t>(indices.end() - 6, indices.end()));
        EXPECT_EQ(1, Device().GetCalls().Count("DynamicVBO::DrawChunk"));
    }
    // Without a texture nothing is drawn.
    element->SetTexture(nullptr);
    Device().GetCalls().Clear();
    element->Draw(Rectf(0.0f, 0.0f, 800.0f, 600.0f));
    EXPECT_EQ(0, Device().GetCalls().Count("DynamicVBO::GetChunk"));
}

TEST_F(GUITextureTest, ATexturePaddedOnTheDeviceDrawsItsOwnPart)
{
    const GraphicsCaps saved = gGraphicsCaps;
    // Without support for sizes that are not powers of two, 100 x 60 is held as 128 x 64. The
    // scale is then 100 / 128 = 0.78125 and 60 / 64 = 0.9375.
    gGraphicsCaps.npotTextures = 0;
    Texture2D* padded = MakeTexture(100, 60);
    ASSERT_EQ(128, padded->GetGLWidth());
    ASSERT_EQ(64, padded->GetGLHeight());
    EXPECT_EQ((std::vector<float>{0.78125f, 0.9375f, 0.0f, 0.0f}), ScaleOffsets(*padded));
    // Powers of two are never padded.
    EXPECT_EQ((std::vector<float>{1.0f, 1.0f, 0.0f, 0.0f}), ScaleOffsets(*MakeTexture(64, 32)));
    // Drawn at its own size: a lightmap of that format, or a device that takes the size.
    padded->SetLightmapFormat(6);
    EXPECT_EQ((std::vector<float>{1.0f, 1.0f, 0.0f, 0.0f}), ScaleOffsets(*padded));
    // Cleared again so that the next check rests on the device capability alone.
    padded->SetLightmapFormat(0);
    // Any nonzero value will do, so 2 stands in when the saved one is zero. The same texture now
    // gives a scale of 1, so the capability is consulted when the sheet is filled.
    gGraphicsCaps.npotTextures = saved.npotTextures != 0 ? saved.npotTextures : 2;
    EXPECT_EQ((std::vector<float>{1.0f, 1.0f, 0.0f, 0.0f}), ScaleOffsets(*padded));
    gGraphicsCaps = saved;
}

// Unlike the GUITexture element, this function draws a plain quad when no border is set; one
// nonzero border is enough to switch to the 16-vertex grid.
TEST_F(GUITextureTest, DrawGUITextureQuadsBordersAndRounding)
{
    Texture2D* texture = MakeTexture(32, 16);
    struct Case
    {
        int32_t left;
        uint32_t vertices, indices;
    } cases[] = {{0, 4, 6}, {2, 16, 54}};
    for (const Case& c : cases)
    {
        Device().GetCalls().Clear();
        DrawGUITexture(Rectf(10.0f, 20.0f, 100.0f, 50.0f), texture, c.left, 0, 0, 0, ColorRGBA32(1, 2, 3, 4), nullptr);
        const GfxCall chunk = Device().GetCalls().Calls("DynamicVBO::GetChunk").back();
        EXPECT_EQ((int)c.vertices, chunk.Int(1));
        EXPECT_EQ((int)c.indices, chunk.Int(2));
        EXPECT_EQ(c.indices, ReleasedIndices().size());
        EXPECT_EQ(1, Device().GetCalls().Count("DynamicVBO::DrawChunk"));
        const std::vector<GUIVertex> v = ReleasedVertices<GUIVertex>(Device().GetCalls());
        // The first row is the rectangle's far edge (y + height) with the source's lower edge.
        EXPECT_EQ(70.0f, v[0].y);
        EXPECT_EQ(0.0f, v[0].v);
        EXPECT_EQ(4, v[0].a);
    }
    // The lambda clears, draws and reads in that order, so the indices compared come from this one
    // quad.
    EXPECT_EQ((std::vector<uint16_t>{0, 2, 1, 1, 2, 3}), [&] {
        Device().GetCalls().Clear();
        DrawGUITexture(Rectf(0.0f, 0.0f, 8.0f, 8.0f), texture, 0, 0, 0, 0, ColorRGBA32(0, 0, 0, 0), nullptr);
        return ReleasedIndices();
    }());

    // Halves round up.
    for (const std::pair<float, float>& c : {std::pair<float, float>{10.5f, 11.0f}, {-0.5f, 0.0f}, {-1.5f, -1.0f}})
    {
        Device().GetCalls().Clear();
        DrawGUITexture(Rectf(c.first, 0.0f, 8.0f, 8.0f), texture, 0, 0, 0, 0, ColorRGBA32(0, 0, 0, 0), nullptr);
        // The pairs tell this rounding from others: away from zero would turn -0.5 into -1, and to
        // even would turn 10.5 into 10.
        EXPECT_EQ(c.second, ReleasedVertices<GUIVertex>(Device().GetCalls())[0].x) << c.first;
    }

    LogRecorder log;
    Device().GetCalls().Clear();
    // The borders are nonzero, so the null check is shown to hold on the nine-cell path too.
    DrawGUITexture(Rectf(0.0f, 0.0f, 8.0f, 8.0f), nullptr, 1, 1, 1, 1, ColorRGBA32(0, 0, 0, 0), nullptr);
    EXPECT_EQ(0, Device().GetCalls().Count("DynamicVBO::GetChunk"));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("DrawGUITexture: texture is null", log.GetMessages()[0].text);
    // The mode is a bit mask, so just the error bit is tested and others may be set.
    EXPECT_EQ((uint32_t)kLogModeError, log.GetMessages()[0].mode & kLogModeError);
}
