#pragma once
// UILabel: the kit's text widget. It shows a text with a bitmap font (UIFont) or a dynamic engine
// font, hands it to the text engine to wrap, fit and print, and keeps the result until something
// that affects the layout changes: setters that only invalidate leave the text to be processed
// at its next use, while text, size, style, alignment and dynamic font process at once. Labels
// share one texture-rebuild callback per dynamic font. The geometry is the printed text placed by
// the pivot, with shadow or outline copies; the queries map points to characters, words and links.
#include <cstdint>

#include "game/uikit/BetterList.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/UIGeometry.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXAText.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "scriptapi/Core/KeyCode.h"
#include "scriptapi/Graphics/Font.h"

namespace Game
{
enum class UILabelEffect : int32_t
{
    None = 0,
    Shadow = 1,
    Outline = 2
};
enum class UILabelOverflow : int32_t
{
    ShrinkContent = 0,
    ClampContent = 1,
    ResizeFreely = 2,
    ResizeHeight = 3
};
enum class UILabelCrispness : int32_t
{
    Never = 0,
    OnDesktop = 1,
    Always = 2
};

struct UILabel : UIWidget
{
    using Effect = UILabelEffect;
    using Overflow = UILabelOverflow;
    using Crispness = UILabelCrispness;
    // Replacement chains are walked at most this far (a stored loop is reported once).
    static constexpr int32_t kMaxFontChain = 16;

    UILabelCrispness keepCrispWhenShrunk;
    OrmelEngine::Font* mTrueTypeFont;
    UIFont* mFont;
    brevix::String* mText;
    int32_t mFontSize;
    OrmelEngine::FontStyle mFontStyle;
    VEXAText::Alignment mAlignment;
    bool mEncoding;
    int32_t mMaxLineCount;
    UILabelEffect mEffectStyle;
    OrmelEngine::Color mEffectColor;
    VEXAText::SymbolStyle mSymbols;
    OrmelEngine::Vector2 mEffectDistance;
    UILabelOverflow mOverflow;
    OrmelEngine::Material* mMaterial;
    bool mApplyGradient;
    OrmelEngine::Color mGradientTop;
    OrmelEngine::Color mGradientBottom;
    int32_t mSpacingX;
    int32_t mSpacingY;
    bool mShrinkToFit;
    int32_t mMaxLineWidth;
    int32_t mMaxLineHeight;
    float mLineWidth;
    bool mMultiline;
    OrmelEngine::Font* mActiveTTF;
    float mDensity;
    bool mShouldBeProcessed;
    brevix::String* mProcessedText;
    bool mPremultiply;
    OrmelEngine::Vector2 mCalculatedSize;
    float mScale;
    int32_t mPrintedSize;
    int32_t mLastWidth;
    int32_t mLastHeight;
    // Whether a looping replacement chain was reported already.
    bool mReportedLoop;
    // Whether the text as last laid out fits the label's box (a shrinking label shrunk to the
    // least size, or a clamping one, cut it otherwise); a resizing label always fits.
    bool mTextFits;

    static BetterList<UILabel*>* mList;
    static brevix::Dictionary<OrmelEngine::Font*, int32_t>* mFontUsage;
    static BetterList<OrmelEngine::Vector3>* mTempVerts;
    static BetterList<int32_t>* mTempIndices;

    void ctor();
    static void cctor();

    // ---- Properties -------------------------------------------------------------------------
    brevix::String* get_text();
    void set_text(brevix::String* value);
    UIFont* get_bitmapFont() { return mFont; }
    void set_bitmapFont(UIFont* value);
    OrmelEngine::Font* get_trueTypeFont();
    void set_trueTypeFont(OrmelEngine::Font* value);
    OrmelEngine::Object* get_ambigiousFont();
    void set_ambigiousFont(OrmelEngine::Object* value);
    OrmelEngine::Material* get_material();
    void set_material(OrmelEngine::Material* value);
    int32_t get_defaultFontSize();
    int32_t get_fontSize() { return mFontSize; }
    void set_fontSize(int32_t value);
    OrmelEngine::FontStyle get_fontStyle() { return mFontStyle; }
    void set_fontStyle(OrmelEngine::FontStyle value);
    VEXAText::Alignment get_alignment() { return mAlignment; }
    void set_alignment(VEXAText::Alignment value);
    bool get_applyGradient() { return mApplyGradient; }
    void set_applyGradient(bool value);
    OrmelEngine::Color get_gradientTop() { return mGradientTop; }
    void set_gradientTop(OrmelEngine::Color value);
    OrmelEngine::Color get_gradientBottom() { return mGradientBottom; }
    void set_gradientBottom(OrmelEngine::Color value);
    int32_t get_spacingX() { return mSpacingX; }
    void set_spacingX(int32_t value);
    int32_t get_spacingY() { return mSpacingY; }
    void set_spacingY(int32_t value);
    bool get_keepCrisp();
    bool get_supportEncoding() { return mEncoding; }
    void set_supportEncoding(bool value);
    VEXAText::SymbolStyle get_symbolStyle() { return mSymbols; }
    void set_symbolStyle(VEXAText::SymbolStyle value);
    UILabelOverflow get_overflowMethod() { return mOverflow; }
    void set_overflowMethod(UILabelOverflow value);
    bool get_multiLine() { return mMaxLineCount != 1; }
    void set_multiLine(bool value);
    int32_t get_maxLineCount() { return mMaxLineCount; }
    void set_maxLineCount(int32_t value);
    UILabelEffect get_effectStyle() { return mEffectStyle; }
    void set_effectStyle(UILabelEffect value);
    OrmelEngine::Color get_effectColor() { return mEffectColor; }
    void set_effectColor(OrmelEngine::Color value);
    OrmelEngine::Vector2 get_effectDistance() { return mEffectDistance; }
    void set_effectDistance(OrmelEngine::Vector2 value);
    bool get_shrinkToFit() { return mOverflow == UILabelOverflow::ShrinkContent; }
    bool get_textFits() { return mTextFits; }
    void set_shrinkToFit(bool value);
    bool get_shouldBeProcessed() { return mShouldBeProcessed; }
    void set_shouldBeProcessed(bool value);
    bool get_isValid();
    brevix::String* get_processedText();
    OrmelEngine::Vector2 get_printedSize();
    bool get_isAnchoredHorizontally();
    bool get_isAnchoredVertically();
    brevix::Array<OrmelEngine::Vector3>* get_localCorners();
    brevix::Array<OrmelEngine::Vector3>* get_worldCorners();
    OrmelEngine::Vector2 get_localSize();
    OrmelEngine::Vector4 get_drawingDimensions();

    // ---- Processing -------------------------------------------------------------------------
    void MarkAsChanged();
    void ProcessText() { ProcessText(false, true); }
    void ProcessText(bool legacyMode, bool full);
    void ProcessAndRequest();
    void UpdateVEXAText();
    void SetActiveFont(OrmelEngine::Font* fnt);
    static void OnFontTextureChanged();
    brevix::Array<OrmelEngine::Vector3>* GetSides(OrmelEngine::Transform* relativeTo);

    // ---- Geometry and queries ---------------------------------------------------------------
    void OnFill(BetterList<OrmelEngine::Vector3>* verts, BetterList<OrmelEngine::Vector2>* uvs,
                BetterList<OrmelEngine::Color32>* cols);
    OrmelEngine::Vector2 ApplyOffset(BetterList<OrmelEngine::Vector3>* verts, int32_t start);
    void ApplyShadow(BetterList<OrmelEngine::Vector3>* verts, BetterList<OrmelEngine::Vector2>* uvs,
                     BetterList<OrmelEngine::Color32>* cols, int32_t start, int32_t end, float x, float y);
    int32_t GetCharacterIndexAtPosition(OrmelEngine::Vector3 worldPos);
    int32_t GetCharacterIndexAtPosition(OrmelEngine::Vector2 localPos);
    brevix::String* GetWordAtPosition(OrmelEngine::Vector3 worldPos);
    brevix::String* GetWordAtPosition(OrmelEngine::Vector2 localPos);
    brevix::String* GetWordAtCharacterIndex(int32_t characterIndex);
    brevix::String* GetUrlAtPosition(OrmelEngine::Vector3 worldPos);
    brevix::String* GetUrlAtPosition(OrmelEngine::Vector2 localPos);
    brevix::String* GetUrlAtCharacterIndex(int32_t characterIndex);
    int32_t GetCharacterIndex(int32_t currentIndex, OrmelEngine::KeyCode key);
    void PrintOverlay(int32_t start, int32_t end, UIGeometry* caret, UIGeometry* highlight, OrmelEngine::Color caretColor,
                      OrmelEngine::Color highlightColor);
    int32_t CalculateOffsetToFit(brevix::String* text);
    bool Wrap(brevix::String* text, brevix::String*& final) { return Wrap(text, final, 1000000); }
    bool Wrap(brevix::String* text, brevix::String*& final, int32_t height);
    void MakePixelPerfect();
    void AssumeNaturalSize();
    void SetCurrentProgress();
    void SetCurrentPercent();
    void SetCurrentSelection();

    // ---- Lifecycle --------------------------------------------------------------------------
    void OnInit();
    void OnStart();
    void OnDisable();
    void OnAnchor();
    void UpgradeFrom265();

    BREVIX_CLASS(UILabel)

private:
    void InvalidateText()
    {
        mChanged = true;
        mShouldBeProcessed = true;
    }
    // The scratch positions of the processed text in the label's space; false for none.
    bool PrintPositions();
    void ClearText();
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UILabelEffect)
BREVIX_ENUM_DECL(Game::UILabelOverflow)
BREVIX_ENUM_DECL(Game::UILabelCrispness)
