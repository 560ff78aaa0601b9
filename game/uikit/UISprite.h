#pragma once
// UISprite: the widget that draws one named sprite of an atlas. Its material, texture
// rectangles, borders, paddings and pixel size come from the atlas and the sprite record, which
// it looks up once and keeps until its name, its atlas or its changed flag asks again. An empty
// name takes the atlas's first sprite; a name the atlas lacks draws nothing and stays.
#include <cstdint>

#include "game/uikit/UIAtlas.h"
#include "game/uikit/UIBasicSprite.h"

namespace Game
{
struct UISprite : UIBasicSprite
{
    UIAtlas* mAtlas;
    brevix::String* mSpriteName;
    bool mFillCenter;
    UISpriteData* mSprite;
    bool mSpriteSet;

    void ctor();

    OrmelEngine::Material* get_material();
    UIAtlas* get_atlas() { return mAtlas; }
    void set_atlas(UIAtlas* value);
    brevix::String* get_spriteName() { return mSpriteName; }
    // A null or empty value clears a name that was set; the same name changes nothing.
    void set_spriteName(brevix::String* value);
    bool get_isValid() { return GetAtlasSprite() != nullptr; }
    bool get_fillCenter() { return centerType != UIBasicSpriteAdvancedType::Invisible; }
    void set_fillCenter(bool value);
    UISpriteData* GetAtlasSprite();
    void SetAtlasSprite(UISpriteData* sp);
    // Left, bottom, right, top of the record; zero without one.
    OrmelEngine::Vector4 get_border();
    float get_pixelSize();
    // Sliced and advanced: the borders across times the pixel size, plus the paddings, rounded
    // up to even, when more than the base minimum.
    int32_t get_minWidth();
    int32_t get_minHeight();
    OrmelEngine::Vector4 get_drawingDimensions();
    bool get_premultipliedAlpha();
    // The record's size with its paddings times the pixel size, rounded up to even; a sliced or
    // advanced sprite with borders keeps its size.
    void MakePixelPerfect();
    void OnInit();
    void OnUpdate();
    void OnFill(BetterList<OrmelEngine::Vector3>* verts, BetterList<OrmelEngine::Vector2>* uvs,
                BetterList<OrmelEngine::Color32>* cols);
    BREVIX_CLASS(UISprite)
};
} // namespace Game
