/*
 * Crops images to their opaque pixels, packs the crops into one texture and turns the resulting
 * records into atlas entries or engine sprites. PackAtlasImages comes first: the texture it
 * returns feeds MakeAtlasMaterial and MakeTrimmedSprite, and its records feed AddPackedRecords,
 * directly or through PlaceKitAtlas. Image rows and texture rectangles count from the bottom,
 * while a record's y counts from the top of the atlas. Records hold pixel positions, so they are
 * valid only with the texture they were packed into.
 */
#include "tools/databuilder/UIAtlasPacking.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/TexturePacking.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "game/uikit/UIAtlas.h"
#include "tools/databuilder/DemoDataLevels.h"

namespace databuilder
{
namespace atlaspacking
{
// The smallest rectangle holding every pixel with some alpha: x0, y0 (from the bottom), x1, y1
// inclusive; false for an image without any.
bool OpaqueBounds(const AtlasImage& image, int& x0, int& y0, int& x1, int& y1)
{
    // Starts inside out, so the first opaque pixel sets all four bounds; x1 still at -1 afterwards
    // means none was found.
    x0 = image.width;
    y0 = image.height;
    x1 = -1;
    y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[(size_t)y * image.width + x].a != 0)
            {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    return x1 >= 0;
}

// The size limit handed to the packer; images that do not fit under it make PackAtlasImages fail.
constexpr int kAtlasMaximumSize = 256;
constexpr int kSpacing = 1;
} // namespace atlaspacking

// Each image yields one record, in the order given. On null the records are not usable: those of
// earlier images may be there already, without a place in the atlas.
Texture2D* PackAtlasImages(const char* name, const std::vector<AtlasImage>& images, MadeObjects& made,
                           std::vector<PackedAtlasSprite>& sprites, std::string& error)
{
    sprites.clear();
    std::vector<Texture2D*> trimmed;
    for (const AtlasImage& image : images)
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The size checks must stay ahead of OpaqueBounds, which indexes the pixels by width and
        // height without checking them.
        if (image.width <= 0 || image.height <= 0 || image.pixels.size() != (size_t)image.width * image.height ||
            !atlaspacking::OpaqueBounds(image, x0, y0, x1, y1))
        {
            error = "the atlas image " + image.name + " is empty or wholly transparent";
            return nullptr;
        }
        PackedAtlasSprite sprite;
        sprite.name = image.name;
        // The bounds are inclusive, hence the ones added and taken away. A 24 x 24 image opaque
        // over x 4 to 13 and y 8 to 21 gives a 10 x 14 sprite with paddings left 4, bottom 8,
        // right 10 and top 2; paddings and size add up to 24 each way.
        sprite.width = x1 - x0 + 1;
        sprite.height = y1 - y0 + 1;
        sprite.paddingLeft = x0;
        sprite.paddingBottom = y0;
        sprite.paddingRight = image.width - 1 - x1;
        sprite.paddingTop = image.height - 1 - y1;
        sprite.borderLeft = image.borderLeft;
        sprite.borderBottom = image.borderBottom;
        sprite.borderRight = image.borderRight;
        sprite.borderTop = image.borderTop;
        sprite.sourceWidth = image.width;
        sprite.sourceHeight = image.height;
        sprite.textureRectOffset = Vector2f((float)x0, (float)y0);
        // The new texture's pixel (0, 0) is the source's (x0, y0), so every read is shifted by
        // that corner.
        Texture2D* texture = MakePixelTexture(
            image.name.c_str(), sprite.width, sprite.height,
            [&](int x, int y) { return image.pixels[(size_t)(y + y0) * image.width + (x + x0)]; }, made, error);
        if (texture == nullptr)
            return nullptr;
        // Both lists grow together: the same index later finds a sprite's record and its packed
        // rectangle.
        trimmed.push_back(texture);
        sprites.push_back(sprite);
    }

    auto* atlas = static_cast<Texture2D*>(MakeObject(kClassTexture2D, made));
    atlas->SetName(name);
    std::vector<Rectf> rects(trimmed.size());
    if (!PackTextures(*atlas, atlaspacking::kAtlasMaximumSize, (int)trimmed.size(), trimmed.data(), rects.data(),
                      atlaspacking::kSpacing, false, false))
    {
        error = std::string("the images of the atlas ") + name + " do not fit in it";
        return nullptr;
    }
    atlas->SetFilterMode(kTexFilterNearest);
    atlas->SetWrapMode(kTexWrapClamp);
    // Read after packing, as the rectangles are fractions of the packed atlas's size.
    const float width = (float)atlas->GetDataWidth(), height = (float)atlas->GetDataHeight();
    for (size_t i = 0; i < sprites.size(); ++i)
    {
        PackedAtlasSprite& sprite = sprites[i];
        // Rounded, not truncated: a product a hair below a whole number would otherwise land one
        // pixel short.
        const int left = (int)std::lround(rects[i].x * width);
        const int bottom = (int)std::lround(rects[i].y * height);
        sprite.x = left;
        // Flips to a distance from the top: in an atlas 64 high, a sprite 14 high with its bottom
        // at 10 gets y = 64 - 10 - 14 = 40. The textureRect below keeps the bottom at 10.
        sprite.y = (int)height - bottom - sprite.height;
        sprite.textureRect = Rectf((float)left, (float)bottom, (float)sprite.width, (float)sprite.height);
    }
    return atlas;
}

// Appends to the atlas's list without clearing it, so a second call with the same sprites would
// enter them twice.
void AddPackedRecords(Game::UIAtlas& atlas, const std::vector<PackedAtlasSprite>& sprites)
{
    for (const PackedAtlasSprite& sprite : sprites)
    {
        Game::UISpriteData* record = Game::UISpriteData::Create();
        record->name = brevix::NewStringUtf8(sprite.name);
        record->SetRect(sprite.x, sprite.y, sprite.width, sprite.height);
        record->SetPadding(sprite.paddingLeft, sprite.paddingBottom, sprite.paddingRight, sprite.paddingTop);
        record->SetBorder(sprite.borderLeft, sprite.borderBottom, sprite.borderRight, sprite.borderTop);
        atlas.mSprites->Add(record);
    }
}

AtlasImage DrawFramedAtlasImage(const char* name, int width, int height, const std::vector<AtlasBand>& bands,
                                ColorRGBA32 middle, int border)
{
    // Bands run from the rim inwards, each taking its width off the distance to the nearest edge.
    // With widths 2 and 4, a pixel 5 in leaves 3 and takes the second band; one 6 in passes both
    // and gets the middle colour. The slicing border is set apart from the band widths.
    AtlasImage image = DrawAtlasImage(name, width, height, [&](int x, int y) {
        int edge = std::min(std::min(x, width - 1 - x), std::min(y, height - 1 - y));
        for (const AtlasBand& band : bands)
        {
            if (edge < band.width)
                return band.color;
            edge -= band.width;
        }
        return middle;
    });
    image.borderLeft = image.borderBottom = image.borderRight = image.borderTop = border;
    return image;
}

Shader* FindPlacedShader(const char* name)
{
    dynamic_array<Object*> shaders;
    FindObjectsOfClass(kClassShader, &shaders, false);
    // By the name it was placed under: a shader stored as text answers its parsed name only
    // once the player has parsed it.
    for (Object* object : shaders)
    {
        auto* shader = static_cast<Shader*>(object);
        // The qualified call reads the NamedObject name even where Shader has a GetName of its
        // own.
        if (std::string(shader->NamedObject::GetName()) == name)
            return shader;
    }
    return nullptr;
}

Ormel::Material* MakeAtlasMaterial(const char* name, Texture2D* atlas, MadeObjects& made, std::string& error)
{
    // Looked up before anything is made, so a missing shader leaves no material behind. The shader
    // has to be placed before this call.
    Shader* shader = FindPlacedShader("Unlit/Transparent Colored");
    if (shader == nullptr)
        return (error = "the kit's shader Unlit/Transparent Colored is not placed", nullptr);
    auto* material = static_cast<Ormel::Material*>(MakeObject(kClassMaterial, made));
    material->SetName(name);
    material->SetShader(shader);
    material->SetTexture(FastPropertyName("_MainTex"), atlas);
    return material;
}

Sprite* MakeTrimmedSprite(const PackedAtlasSprite& packed, Texture2D* atlas, MadeObjects& made)
{
    auto* sprite = static_cast<Sprite*>(MakeObject(kClassSprite, made));
    sprite->SetName(packed.name.c_str());
    // The sprite keeps the full source size and a pivot at its middle, so differently trimmed
    // images stay aligned when swapped. A 32 x 32 source trimmed to 19 x 19 from (3, 4) still
    // measures 32 x 32, with its texture drawn at offset (3, 4).
    sprite->Initialize(Rectf(0.0f, 0.0f, (float)packed.sourceWidth, (float)packed.sourceHeight), Vector2f(0.5f, 0.5f),
                       100.0f);
    SpriteRenderData& data = sprite->GetRenderData();
    data.texture = PPtr<Texture2D>(atlas);
    data.textureRect = packed.textureRect;
    data.textureRectOffset = packed.textureRectOffset;
    // Or-ed in, so the settings bits already there survive.
    data.settingsRaw |= SpriteRenderData::kSettingsPacked | SpriteRenderData::kSettingsRectanglePacking;
    sprite->SetBorder(Vector4f((float)packed.borderLeft, (float)packed.borderBottom, (float)packed.borderRight,
                               (float)packed.borderTop));
    return sprite;
}
// The material should hold the texture the records were packed into. Returns null with the
// builder's error when the script cannot be made.
Game::UIAtlas* PlaceKitAtlas(SceneBuilder& builder, const char* name, Ormel::Material* material,
                             const std::vector<PackedAtlasSprite>& packed, std::string& error)
{
    Ormel::GameObject* atlasObject = builder.Make(name, Vector3f(0.0f, 0.0f, 0.0f));
    auto* atlas = builder.Script<Game::UIAtlas>(atlasObject, "UIAtlas");
    if (atlas == nullptr)
        return (error = builder.GetError(), nullptr);
    atlas->material = Twin<OrmelEngine::Material>(material);
    AddPackedRecords(*atlas, packed);
    return atlas;
}
} // namespace databuilder
