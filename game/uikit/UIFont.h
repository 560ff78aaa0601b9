#pragma once
// UIFont: the font asset the kit's labels refer to. It holds a bitmap font (BMFont) whose page
// is a texture of its own behind a material or one sprite of a kit atlas, or wraps a dynamic
// engine font; it knows its material, texture, page rectangle and default size, carries the
// symbols the text engine draws as atlas sprites, and may forward everything to a replacement
// font, whose chain's end answers.
//
// Replacement chains stay finite: the two-font rule of the setter clears a direct back
// reference, a replacement that would still close a loop (three fonts or more) is refused with
// an error, and a walk over a loop already stored stops after kMaxChainSteps with an error.
#include <cstdint>

#include "game/uikit/BMFont.h"
#include "game/uikit/UIAtlas.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Font.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Math/Rect.h"

namespace Game
{
struct UIFont : OrmelEngine::BrevixBehaviour
{
    static constexpr int32_t kMaxChainSteps = 16;

    OrmelEngine::Material* mMat;
    OrmelEngine::Rect mUVRect;
    BMFont* mFont;
    UIAtlas* mAtlas;
    UIFont* mReplacement;
    brevix::List<BMSymbol*>* mSymbols;
    OrmelEngine::Font* mDynamicFont;
    int32_t mDynamicFontSize;
    OrmelEngine::FontStyle mDynamicFontStyle;
    UISpriteData* mSprite;
    int32_t mPMA;
    int32_t mPacked;

    void ctor();
    // The font that answers: the replacement chain followed to its end.
    UIFont* End();

    BMFont* get_bmFont();
    void set_bmFont(BMFont* value);
    int32_t get_texWidth();
    void set_texWidth(int32_t value);
    int32_t get_texHeight();
    void set_texHeight(int32_t value);
    bool get_hasSymbols();
    brevix::List<BMSymbol*>* get_symbols();
    UIAtlas* get_atlas();
    void set_atlas(UIAtlas* value);
    OrmelEngine::Material* get_material();
    void set_material(OrmelEngine::Material* value);
    bool get_premultipliedAlphaShader();
    bool get_packedFontShader();
    // Obsolete for scripts: "Use UIFont.premultipliedAlphaShader instead".
    bool get_premultipliedAlpha() { return get_premultipliedAlphaShader(); }
    OrmelEngine::Texture2D* get_texture();
    OrmelEngine::Rect get_uvRect();
    void set_uvRect(OrmelEngine::Rect value);
    brevix::String* get_spriteName();
    void set_spriteName(brevix::String* value);
    bool get_isValid();
    int32_t get_defaultSize();
    void set_defaultSize(int32_t value);
    // Obsolete for scripts: "Use UIFont.defaultSize instead".
    int32_t get_size() { return get_defaultSize(); }
    void set_size(int32_t value) { set_defaultSize(value); }
    // The page's sprite in the atlas, looked up once per change: by the sprite name, else by this
    // font's own name; a miss forgets the sprite name.
    UISpriteData* get_sprite();
    UIFont* get_replacement() { return mReplacement; }
    void set_replacement(UIFont* value);
    bool get_isDynamic();
    OrmelEngine::Font* get_dynamicFont();
    void set_dynamicFont(OrmelEngine::Font* value);
    OrmelEngine::FontStyle get_dynamicFontStyle();
    void set_dynamicFontStyle(OrmelEngine::FontStyle value);
    OrmelEngine::Texture* get_dynamicTexture();

    void MarkAsChanged();
    bool References(UIFont* font);
    static bool CheckIfRelated(UIFont* a, UIFont* b);
    // The first symbol in list order whose sequence starts the text at the offset and whose
    // sprite the atlas has; null for none.
    BMSymbol* MatchSymbol(brevix::String* text, int32_t offset, int32_t textLength);
    void AddSymbol(brevix::String* sequence, brevix::String* spriteName);
    void RemoveSymbol(brevix::String* sequence);
    // Resets the symbol's cached length with its sequence.
    void RenameSymbol(brevix::String* before, brevix::String* after);
    bool UsesSprite(brevix::String* s);

    void UpdateUVRect();
    void Trim();
    BMSymbol* GetSymbol(brevix::String* sequence, bool createIfMissing);
    BREVIX_CLASS(UIFont)
};
} // namespace Game
