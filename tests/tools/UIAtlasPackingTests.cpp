// The data builder's atlas packing: every image's transparent margins trimmed into paddings, its
// trimmed pixels found in the atlas at the record's rectangle (from the top) and at the engine
// sprite's (from the bottom), borders kept, rectangles apart; empty and wholly transparent
// images refused by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "tools/databuilder/DemoData.h"
#include "tools/databuilder/UIAtlasPacking.h"

namespace
{
using databuilder::AtlasImage;
using databuilder::PackedAtlasSprite;

const ColorRGBA32 kNone(0, 0, 0, 0);

// A square of the colour at columns x0..x1 and rows y0..y1 (from the bottom) of a w x h image.
AtlasImage Square(const char* name, int w, int h, int x0, int y0, int x1, int y1, ColorRGBA32 colour)
{
    return databuilder::DrawAtlasImage(name, w, h, [=](int x, int y) {
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 ? colour : kNone;
    });
}

ColorRGBA32 AtlasPixel(Texture2D& atlas, int x, int yFromBottom)
{
    const uint8_t* p = atlas.GetRawImageData() + ((size_t)yFromBottom * atlas.GetDataWidth() + x) * 4;
    // Packed as ARGB.
    return ColorRGBA32(p[1], p[2], p[3], p[0]);
}
} // namespace

TEST(UIAtlasPacking, TrimmedMarginsBecomePaddingsAndThePixelsLieWhereTheRecordsSay)
{
    databuilder::StartDataBuilderEngine();
    databuilder::MadeObjects made;
    std::vector<AtlasImage> images = {
        Square("left", 24, 24, 2, 3, 9, 19, ColorRGBA32(250, 10, 10, 255)),
        Square("right", 16, 8, 10, 0, 15, 7, ColorRGBA32(10, 250, 10, 255)),
        Square("whole", 12, 12, 0, 0, 11, 11, ColorRGBA32(10, 10, 250, 255)),
    };
    images[2].borderLeft = 3;
    images[2].borderTop = 4;
    std::vector<PackedAtlasSprite> sprites;
    std::string error;
    Texture2D* atlas = databuilder::PackAtlasImages("Test Atlas", images, made, sprites, error);
    ASSERT_NE(atlas, nullptr) << error;
    ASSERT_EQ(sprites.size(), 3u);

    const struct
    {
        int width, height, left, bottom, right, top;
    } expected[] = {{8, 17, 2, 3, 14, 4}, {6, 8, 10, 0, 0, 0}, {12, 12, 0, 0, 0, 0}};
    const int atlasHeight = atlas->GetDataHeight();
    for (size_t i = 0; i < sprites.size(); ++i)
    {
        const PackedAtlasSprite& s = sprites[i];
        SCOPED_TRACE(s.name);
        EXPECT_EQ(std::vector<int>({s.width, s.height, s.paddingLeft, s.paddingBottom, s.paddingRight, s.paddingTop}),
                  std::vector<int>({expected[i].width, expected[i].height, expected[i].left, expected[i].bottom,
                                    expected[i].right, expected[i].top}));
        // The record counts from the top, the engine sprite from the bottom: the same pixels.
        EXPECT_EQ((int)s.textureRect.x, s.x);
        EXPECT_EQ((int)s.textureRect.y, atlasHeight - s.y - s.height);
        EXPECT_EQ(s.textureRectOffset.x, (float)s.paddingLeft);
        EXPECT_EQ(s.textureRectOffset.y, (float)s.paddingBottom);
        const ColorRGBA32 source = images[i].pixels[(size_t)s.paddingBottom * images[i].width + s.paddingLeft];
        const ColorRGBA32 packed = AtlasPixel(*atlas, s.x, (int)s.textureRect.y);
        EXPECT_EQ(std::vector<int>({packed.r, packed.g, packed.b, packed.a}),
                  std::vector<int>({source.r, source.g, source.b, source.a}));
        for (size_t j = 0; j < i; ++j)
        {
            const PackedAtlasSprite& o = sprites[j];
            const bool apart = s.x + s.width <= o.x || o.x + o.width <= s.x || s.y + s.height <= o.y ||
                               o.y + o.height <= s.y;
            EXPECT_TRUE(apart) << "overlaps " << o.name;
        }
    }
    EXPECT_EQ(std::vector<int>({sprites[2].borderLeft, sprites[2].borderTop}), std::vector<int>({3, 4}));

    // The engine sprite of a trimmed picture: its whole size, its rectangle in the atlas.
    Sprite* sprite = databuilder::MakeTrimmedSprite(sprites[0], atlas, made);
    EXPECT_EQ(sprite->GetRect().width, 24.0f);
    EXPECT_EQ(sprite->GetRenderData().textureRect.width, 8.0f);
    EXPECT_EQ(sprite->GetRenderData().textureRectOffset.x, 2.0f);
    EXPECT_NE(sprite->GetRenderData().settingsRaw & SpriteRenderData::kSettingsRectanglePacking, 0u);
}

TEST(UIAtlasPacking, EmptyAndWhollyTransparentImagesAreRefusedByName)
{
    databuilder::StartDataBuilderEngine();
    const std::vector<std::vector<AtlasImage>> cases = {
        {Square("clear", 8, 8, 9, 9, 9, 9, ColorRGBA32(255, 255, 255, 255))},
        {AtlasImage{"nothing", 0, 0, {}}},
        {AtlasImage{"short", 4, 4, std::vector<ColorRGBA32>(3, ColorRGBA32(1, 1, 1, 255))}},
    };
    for (const std::vector<AtlasImage>& images : cases)
    {
        databuilder::MadeObjects made;
        std::vector<PackedAtlasSprite> sprites;
        std::string error;
        EXPECT_EQ(databuilder::PackAtlasImages("Bad", images, made, sprites, error), nullptr);
        EXPECT_NE(error.find(images[0].name), std::string::npos) << error;
    }
}
