#pragma once
// Packing of generated images into one atlas texture for the UI kit: each image's transparent
// margins are trimmed off, the trimmed pictures are packed by the engine's texture packer, and
// each comes back with its rectangle in the atlas both as the kit's sprite records count it (pixels
// from the top left, with the trimmed margins as paddings and the image's nine-slice border)
// and as an engine sprite counts it (pixels from the bottom left, offset inside the whole).

#include <string>
#include <vector>

#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "tools/databuilder/SceneBuilder.h"

namespace Game
{
struct UIAtlas;
}

namespace Ormel
{
class Material;
}

class Shader;
class Sprite;
namespace Ormel
{
class Material;
}

namespace databuilder
{
// A source image: rows from the bottom; border left, bottom, right, top in pixels.
struct AtlasImage
{
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<ColorRGBA32> pixels;
    int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
};

struct PackedAtlasSprite
{
    std::string name;
    // In the atlas, from its top left.
    int x = 0, y = 0, width = 0, height = 0;
    int paddingLeft = 0, paddingBottom = 0, paddingRight = 0, paddingTop = 0;
    int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    // The source's whole size, and the trimmed pixels in the atlas from its bottom left with
    // where they start inside the whole.
    int sourceWidth = 0, sourceHeight = 0;
    Rectf textureRect;
    Vector2f textureRectOffset;
};

// An image of the size whose pixels the function colours (column, row from the bottom).
template <class Texel>
AtlasImage DrawAtlasImage(const char* name, int width, int height, Texel texel)
{
    AtlasImage image;
    image.name = name;
    image.width = width;
    image.height = height;
    image.pixels.reserve((size_t)width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(texel(x, y));
    return image;
}

// A framed image: bands from the edge inwards (their widths in pixels and colours), the rest in
// `middle`, sliced `border` pixels in on every side.
struct AtlasBand
{
    int width;
    ColorRGBA32 color;
};
AtlasImage DrawFramedAtlasImage(const char* name, int width, int height, const std::vector<AtlasBand>& bands,
                                ColorRGBA32 middle, int border);

// The atlas, named, sampled as it is (no filtering, clamped), and the sprites in the order of
// the images, one pixel apart; null (the reason in error) when an image is empty or wholly
// transparent, or when they do not fit.
Texture2D* PackAtlasImages(const char* name, const std::vector<AtlasImage>& images, MadeObjects& made,
                           std::vector<PackedAtlasSprite>& sprites, std::string& error);

// The kit atlas's records of the packed sprites, appended in order: rectangles, paddings and
// borders.
void AddPackedRecords(Game::UIAtlas& atlas, const std::vector<PackedAtlasSprite>& sprites);

// The kit's shader of that name, placed with the main data before the levels; null when it is
// not placed.
Shader* FindPlacedShader(const char* name);

// A material of the kit's "Unlit/Transparent Colored" over the atlas texture, named, kept among
// the made objects; null (the reason in error) when that shader is not placed.
Ormel::Material* MakeAtlasMaterial(const char* name, Texture2D* atlas, MadeObjects& made, std::string& error);

// A scene object of the name with the kit atlas over the material, holding the packed sprites'
// records; null (the builder's error in error) when the atlas cannot be made.
Game::UIAtlas* PlaceKitAtlas(SceneBuilder& builder, const char* name, Ormel::Material* material,
                             const std::vector<PackedAtlasSprite>& packed, std::string& error);

// An engine sprite of the packed picture: its whole rectangle, its trimmed pixels in the atlas
// (rectangle-packed, so the rectangle is there to ask), centred pivot, 100 pixels a unit.
Sprite* MakeTrimmedSprite(const PackedAtlasSprite& packed, Texture2D* atlas, MadeObjects& made);
} // namespace databuilder
