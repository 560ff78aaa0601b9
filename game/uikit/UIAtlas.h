#pragma once
// UIAtlas: one texture, reached through one material, holding many named sprites. Widgets look
// their sprite records (UISpriteData: a rectangle in pixels from the texture's top left, nine-
// slice borders and the paddings trimmed off the source image) up here by name. An atlas may
// forward every request to a replacement; the end of that chain answers. Old atlases stored
// their sprites as UIAtlas.Sprite records, in pixels or texture coordinates; the first look-up
// converts them once.
//
// Chains are kept finite: a replacement that would close a loop is refused with an error, and a
// walk over a loop already stored stops after kMaxChainSteps with an error.
#include <cstdint>

#include "game/uikit/BetterList.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Math/Rect.h"

namespace Game
{
struct UISpriteData : brevix::Object
{
    brevix::String* name;
    int32_t x, y, width, height;
    int32_t borderLeft, borderRight, borderTop, borderBottom;
    int32_t paddingLeft, paddingRight, paddingTop, paddingBottom;

    void ctor();
    static UISpriteData* Create();
    bool get_hasBorder() { return (borderLeft | borderRight | borderTop | borderBottom) != 0; }
    bool get_hasPadding() { return (paddingLeft | paddingRight | paddingTop | paddingBottom) != 0; }
    void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);
    // Left, bottom, right, top.
    void SetPadding(int32_t left, int32_t bottom, int32_t right, int32_t top);
    void SetBorder(int32_t left, int32_t bottom, int32_t right, int32_t top);
    void CopyFrom(UISpriteData* sd);
    void CopyBorderFrom(UISpriteData* sd);
    BREVIX_CLASS(UISpriteData)
};

enum class UIAtlasCoordinates : int32_t
{
    Pixels = 0,
    TexCoords = 1
};

// The old sprite record: rectangles in the atlas's legacy units, paddings as fractions of the
// outer rectangle.
struct UIAtlasSprite : brevix::Object
{
    brevix::String* name;
    OrmelEngine::Rect outer;
    OrmelEngine::Rect inner;
    bool rotated;
    float paddingLeft, paddingRight, paddingTop, paddingBottom;

    void ctor();
    bool get_hasPadding()
    {
        return paddingLeft != 0.0f || paddingRight != 0.0f || paddingTop != 0.0f || paddingBottom != 0.0f;
    }
    BREVIX_CLASS(UIAtlasSprite)
};

struct UIAtlas : OrmelEngine::BrevixBehaviour
{
    // Longest replacement chain walked; longer ones are loops stored by older data.
    static constexpr int32_t kMaxChainSteps = 16;

    OrmelEngine::Material* material;
    brevix::List<UISpriteData*>* mSprites;
    float mPixelSize;
    UIAtlas* mReplacement;
    UIAtlasCoordinates mCoordinates;
    brevix::List<UIAtlasSprite*>* sprites;
    // Whether the material's shader is a premultiplied one: -1 not known yet, 0 no, 1 yes.
    int32_t mPMA;
    brevix::Dictionary<brevix::String*, int32_t>* mSpriteIndices;

    void ctor();

    // The atlas that answers: this one's replacement chain followed to its end.
    UIAtlas* End();

    OrmelEngine::Material* get_spriteMaterial();
    void set_spriteMaterial(OrmelEngine::Material* value);
    bool get_premultipliedAlpha();
    // The end's own list (converted first when empty), not a copy.
    brevix::List<UISpriteData*>* get_spriteList();
    void set_spriteList(brevix::List<UISpriteData*>* value);
    OrmelEngine::Texture* get_texture();
    float get_pixelSize();
    // Held to 0.25 ... 4.
    void set_pixelSize(float value);
    UIAtlas* get_replacement() { return mReplacement; }
    void set_replacement(UIAtlas* value);

    UISpriteData* GetSprite(brevix::String* name);
    // Rebuilds this atlas's own name index; with repeated names the last one is indexed.
    void MarkSpriteListAsChanged();
    void SortAlphabetically();
    BetterList<brevix::String*>* GetListOfSprites();
    // An exact match ignoring case alone, else every name holding all the space-separated
    // keywords.
    BetterList<brevix::String*>* GetListOfSprites(brevix::String* match);
    bool References(UIAtlas* atlas);
    static bool CheckIfRelated(UIAtlas* a, UIAtlas* b);
    // Everything drawn from this atlas's chain refreshes.
    void MarkAsChanged();
    // The legacy records into sprite records; true when anything was converted.
    bool Upgrade();
    BREVIX_CLASS(UIAtlas)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIAtlasCoordinates)
