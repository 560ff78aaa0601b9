// Outlines of sprites: the crop of the sprite's rectangle, the pivot the paths are measured
// from, the tracer's solid area, growth, holes and simplification, and the failures that
// leave no path.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteOutline.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"

namespace
{
class SpriteOutlineTest : public TextureDeviceTest
{
protected:
    // A readable RGBA32 texture whose alpha is 255 where opaque(x, y) holds, else 0.
    ObjectHandle<Texture2D> MakeAlphaTexture(int width, int height, const std::function<bool(int, int)>& opaque)
    {
        ObjectHandle<Texture2D> texture = MakeTexture2D(width, height, kTexFormatRGBA32);
        uint8_t* pixels = texture->GetRawImageData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                uint8_t* pixel = pixels + ((size_t)y * width + x) * 4;
                pixel[0] = pixel[1] = pixel[2] = 200;
                pixel[3] = opaque(x, y) ? 255 : 0;
            }
        return texture;
    }

    ObjectHandle<Sprite> MakeSprite(Texture2D& texture, const Rectf& rect, float pixelsToUnits = 1.0f)
    {
        ObjectHandle<Sprite> sprite(
            static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault)));
        sprite->SetRect(rect);
        sprite->SetPixelsToUnits(pixelsToUnits);
        sprite->GetTexture() = &texture;
        return sprite;
    }
};

// Centres of pixels of a 64 x 64 image within the radius of its middle.
bool InDisc(int x, int y, float radius)
{
    float dx = (float)x + 0.5f - 32.0f;
    float dy = (float)y + 0.5f - 32.0f;
    return dx * dx + dy * dy <= radius * radius;
}

bool Inside(const Polygon2D::Path& path, float x, float y)
{
    bool inside = false;
    for (size_t i = 0, j = path.size() - 1; i < path.size(); j = i++)
    {
        const Vector2f& a = path[i];
        const Vector2f& b = path[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

double SignedArea(const Polygon2D::Path& path)
{
    double area = 0.0;
    for (size_t i = 0; i < path.size(); ++i)
    {
        const Vector2f& a = path[i];
        const Vector2f& b = path[(i + 1) % path.size()];
        area += (double)a.x * b.y - (double)b.x * a.y;
    }
    return area / 2.0;
}

void PathBounds(const Polygon2D::Path& path, Vector2f& low, Vector2f& high)
{
    low = high = path[0];
    for (const Vector2f& point : path)
    {
        low = Vector2f(std::min(low.x, point.x), std::min(low.y, point.y));
        high = Vector2f(std::max(high.x, point.x), std::max(high.y, point.y));
    }
}

TEST(SpriteCropRect, RoundsOutwardAndCutsAtTheTexture)
{
    const struct
    {
        Rectf rect;
        SpriteCropRect expected;
    } cases[] = {
        {{10.5f, 0, 20, 20}, {10, 0, 31, 20}},
        {{0, 0, 64, 64}, {0, 0, 64, 64}},
        {{50, 60, 30, 10}, {50, 60, 64, 64}},
        // Starting before the texture: cut at 0 rather than reaching before the pixels.
        {{-5.5f, -3, 20, 20}, {0, 0, 15, 17}},
        {{70, 70, 5, 5}, {70, 70, 64, 64}},
    };
    for (const auto& c : cases)
    {
        SpriteCropRect crop = ComputeSpriteCropRect(64, 64, c.rect);
        EXPECT_EQ(crop.x0, c.expected.x0);
        EXPECT_EQ(crop.y0, c.expected.y0);
        EXPECT_EQ(crop.x1, c.expected.x1);
        EXPECT_EQ(crop.y1, c.expected.y1);
    }
}

TEST_F(SpriteOutlineTest, PathsAreMeasuredFromThePivotOfTheCroppedRectangle)
{
    // Opaque everywhere: the outline is the crop's border (the growth stays inside the crop
    // and the outline is clipped to it). The crop is columns 10 to 30 (21 wide) and rows 0
    // to 19; the pivot lies at (21 / 2 - 0.5, 10) = (10, 10) of it.
    ObjectHandle<Texture2D> texture = MakeAlphaTexture(64, 64, [](int, int) { return true; });
    Polygon2D::Paths paths;
    GenerateSpriteOutline(texture.get(), Rectf(10.5f, 0, 20, 20), Vector2f(0, 0), 200, 1, 0, 1.0f, -1.0f, paths);
    ASSERT_EQ(paths.size(), 1u);
    Vector2f low, high;
    PathBounds(paths[0], low, high);
    EXPECT_FLOAT_EQ(low.x, 0.0f - 10.0f);
    EXPECT_FLOAT_EQ(high.x, 21.0f - 10.0f);
    EXPECT_FLOAT_EQ(low.y, 0.0f - 10.0f);
    EXPECT_FLOAT_EQ(high.y, 20.0f - 10.0f);

    // A pivot offset and the pixels per unit move and scale the paths.
    paths.clear();
    GenerateSpriteOutline(texture.get(), Rectf(10.5f, 0, 20, 20), Vector2f(4, -2), 200, 1, 0, 2.0f, -1.0f, paths);
    ASSERT_EQ(paths.size(), 1u);
    PathBounds(paths[0], low, high);
    EXPECT_FLOAT_EQ(low.x, (0.0f - 14.0f) / 2.0f);
    EXPECT_FLOAT_EQ(high.y, (20.0f - 8.0f) / 2.0f);
}

TEST_F(SpriteOutlineTest, ARectangleStartingBeforeTheTextureIsCutAtItsEdge)
{
    // The opaque pixel at the texture's first corner is found, nothing before it is read.
    ObjectHandle<Texture2D> texture = MakeAlphaTexture(16, 16, [](int x, int y) { return x < 2 && y < 2; });
    Polygon2D::Paths paths;
    GenerateSpriteOutline(texture.get(), Rectf(-4, -4, 12, 12), Vector2f(0, 0), 200, 1, 0, 1.0f, -1.0f, paths);
    ASSERT_EQ(paths.size(), 1u);
    // Crop 8 x 8 from (0, 0); pivot (4 - (-4 - 0), 4 + 4) = (8, 8).
    EXPECT_TRUE(Inside(paths[0], 0.5f - 8.0f, 0.5f - 8.0f));
    EXPECT_TRUE(Inside(paths[0], 1.5f - 8.0f, 1.5f - 8.0f));
    EXPECT_FALSE(Inside(paths[0], 4.5f - 8.0f, 4.5f - 8.0f));
}

TEST_F(SpriteOutlineTest, TransparentMissingAndUnreadableTexturesGiveNoPath)
{
    ObjectHandle<Texture2D> clear = MakeAlphaTexture(32, 32, [](int, int) { return false; });
    ObjectHandle<Sprite> sprite = MakeSprite(*clear, Rectf(0, 0, 32, 32));
    Polygon2D polygon;
    LogRecorder log;
    polygon.GenerateFromSprite(*sprite, Vector2f(0, 0), 200, 1, 0.25f);
    EXPECT_EQ(polygon.GetPathCount(), 0u);

    // Alpha at the threshold is not above it.
    ObjectHandle<Texture2D> faint = MakeTexture2D(8, 8, kTexFormatRGBA32);
    memset(faint->GetRawImageData(), 200, 8 * 8 * 4);
    polygon.Reset();
    polygon.GenerateFromSprite(*MakeSprite(*faint, Rectf(0, 0, 8, 8)), Vector2f(0, 0), 200, 1, 0.25f);
    EXPECT_EQ(polygon.GetPathCount(), 0u);
    polygon.Reset();
    polygon.GenerateFromSprite(*MakeSprite(*faint, Rectf(0, 0, 8, 8)), Vector2f(0, 0), 199, 1, 0.25f);
    EXPECT_EQ(polygon.GetPathCount(), 1u);

    polygon.Reset();
    sprite->GetTexture().SetInstanceID(0);
    polygon.GenerateFromSprite(*sprite, Vector2f(0, 0), 200, 1, 0.25f);
    EXPECT_EQ(polygon.GetPathCount(), 0u);
    EXPECT_TRUE(log.Empty()) << log.Texts();

    // Pixels given up after the upload.
    ObjectHandle<Texture2D> gone = MakeAlphaTexture(32, 32, [](int, int) { return true; });
    gone->Apply(false, true);
    ASSERT_EQ(gone->GetRawImageData(), nullptr);
    polygon.Reset();
    polygon.GenerateFromSprite(*MakeSprite(*gone, Rectf(0, 0, 32, 32)), Vector2f(0, 0), 200, 1, 0.25f);
    EXPECT_EQ(polygon.GetPathCount(), 0u);
    EXPECT_EQ(log.CountContaining("Sprite outline generation failed - could not read texture pixel data. Did you "
                                  "forget to make the texture readable?"),
              1)
        << log.Texts();
}

TEST_F(SpriteOutlineTest, ADiscGivesOneClosedPathJustOutsideItsEdge)
{
    const float radius = 20.0f;
    ObjectHandle<Texture2D> texture = MakeAlphaTexture(64, 64, [&](int x, int y) { return InDisc(x, y, radius); });
    ObjectHandle<Sprite> sprite = MakeSprite(*texture, Rectf(0, 0, 64, 64));
    Polygon2D polygon;
    // As the polygon collider asks: alpha above 200, holes kept, detail 0.25.
    polygon.GenerateFromSprite(*sprite, Vector2f(0, 0), 200, 1, 0.25f);
    ASSERT_EQ(polygon.GetPathCount(), 1u);
    const Polygon2D::Path& path = polygon.GetPath(0);
    EXPECT_GT(SignedArea(path), 0.0);
    // Every corner of every opaque pixel lies inside (pivot at the middle, one unit a pixel).
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (InDisc(x, y, radius))
                for (int corner = 0; corner < 4; ++corner)
                {
                    float cx = (float)(x + (corner & 1)) - 32.0f;
                    float cy = (float)(y + (corner >> 1)) - 32.0f;
                    ASSERT_TRUE(Inside(path, cx, cy)) << x << ", " << y;
                }
    // The path lies outside the edge by at least the extrude (1); its corners stay within the
    // bounds of the grown disc pushed out by the offset (1), rounded (the clip against the
    // bounds).
    float nearest = 1e9f;
    for (size_t i = 0; i < path.size(); ++i)
    {
        const Vector2f& a = path[i];
        const Vector2f& b = path[(i + 1) % path.size()];
        for (float t : {0.0f, 0.5f})
        {
            float x = a.x + (b.x - a.x) * t;
            float y = a.y + (b.y - a.y) * t;
            float distance = std::sqrt(x * x + y * y) - radius;
            nearest = std::min(nearest, distance);
        }
        EXPECT_LE(std::fabs(a.x), radius + 3.0f);
        EXPECT_LE(std::fabs(a.y), radius + 3.0f);
    }
    EXPECT_GE(nearest, 0.9f);
    // Simplified: fewer corners than the traced staircase, which has more than one a pixel
    // step around the edge.
    EXPECT_LT(path.size(), 100u);
    EXPECT_GE(path.size(), 4u);

    // The sprite's own extrude, asked for with an extrude below 0, grows the outline further.
    sprite->SetExtrude(5);
    Polygon2D::Paths grown;
    sprite->GenerateOutlinePaths(200, 1, grown, -1, 0.25f);
    ASSERT_EQ(grown.size(), 1u);
    for (const Vector2f& point : grown[0])
        EXPECT_GE(std::sqrt(point.x * point.x + point.y * point.y), radius + 4.5f);

    // An offset moves every point.
    Polygon2D moved;
    moved.GenerateFromSprite(*sprite, Vector2f(3, -1), 200, 1, 0.25f);
    ASSERT_EQ(moved.GetPathCount(), 1u);
    ASSERT_EQ(moved.GetPath(0).size(), path.size());
    EXPECT_FLOAT_EQ(moved.GetPath(0)[0].x, path[0].x + 3.0f);
    EXPECT_FLOAT_EQ(moved.GetPath(0)[0].y, path[0].y - 1.0f);
}

TEST_F(SpriteOutlineTest, ARingKeepsItsHoleOnlyWhenAsked)
{
    ObjectHandle<Texture2D> texture =
        MakeAlphaTexture(64, 64, [](int x, int y) { return InDisc(x, y, 20.0f) && !InDisc(x, y, 10.0f); });
    ObjectHandle<Sprite> sprite = MakeSprite(*texture, Rectf(0, 0, 64, 64));
    Polygon2D polygon;
    polygon.GenerateFromSprite(*sprite, Vector2f(0, 0), 200, 1, 0.25f);
    ASSERT_EQ(polygon.GetPathCount(), 2u);
    // One outer outline (counter-clockwise) around the ring, one hole (clockwise) inside it.
    int outer = SignedArea(polygon.GetPath(0)) > 0.0 ? 0 : 1;
    EXPECT_GT(SignedArea(polygon.GetPath(outer)), 0.0);
    EXPECT_LT(SignedArea(polygon.GetPath(1 - outer)), 0.0);
    EXPECT_FALSE(Inside(polygon.GetPath(1 - outer), 0.0f, 9.0f));
    EXPECT_TRUE(Inside(polygon.GetPath(1 - outer), 0.0f, 0.0f));

    polygon.GenerateFromSprite(*sprite, Vector2f(0, 0), 200, 0, 0.25f);
    ASSERT_EQ(polygon.GetPathCount(), 1u);
    EXPECT_GT(SignedArea(polygon.GetPath(0)), 0.0);
}

} // namespace
