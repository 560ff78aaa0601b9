#pragma once
// OrmelEngine.UI.FontData: every typographic setting of a canvas text, a value record stored
// inside the text. A new text starts from `defaultFontData`, not from zeros; sizes read from
// stored data are clamped to 0…300 (sizes set through the properties are not).
//
// OrmelEngine.UI.FontUpdateTracker keeps, per font, the texts drawing with it and tells each of
// them when the engine rebuilt that font's texture. A font is hooked once for the life of the
// process, however often its texts come and go.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Graphics/Font.h"
#include "scriptapi/Graphics/TextAnchor.h"
#include "scriptapi/Graphics/TextGenerator.h"

namespace OrmelEngine::UI
{
struct Text;

struct FontData
{
    // The stored sizes a load keeps.
    static constexpr int32_t kMaxStoredSize = 300;

    Font* m_Font;
    int32_t m_FontSize;
    FontStyle m_FontStyle;
    bool m_BestFit;
    int32_t m_MinSize;
    int32_t m_MaxSize;
    TextAnchor m_Alignment;
    bool m_RichText;
    HorizontalWrapMode m_HorizontalOverflow;
    VerticalWrapMode m_VerticalOverflow;
    float m_LineSpacing;

    static FontData get_defaultFontData();

#define ORMEL_FONT_DATA_PROPERTY(Type, Name, Field) \
    Type get_##Name() { return Field; }             \
    void set_##Name(Type value) { Field = value; }
    ORMEL_FONT_DATA_PROPERTY(Font*, font, m_Font)
    ORMEL_FONT_DATA_PROPERTY(int32_t, fontSize, m_FontSize)
    ORMEL_FONT_DATA_PROPERTY(FontStyle, fontStyle, m_FontStyle)
    ORMEL_FONT_DATA_PROPERTY(bool, bestFit, m_BestFit)
    ORMEL_FONT_DATA_PROPERTY(int32_t, minSize, m_MinSize)
    ORMEL_FONT_DATA_PROPERTY(int32_t, maxSize, m_MaxSize)
    ORMEL_FONT_DATA_PROPERTY(TextAnchor, alignment, m_Alignment)
    ORMEL_FONT_DATA_PROPERTY(bool, richText, m_RichText)
    ORMEL_FONT_DATA_PROPERTY(HorizontalWrapMode, horizontalOverflow, m_HorizontalOverflow)
    ORMEL_FONT_DATA_PROPERTY(VerticalWrapMode, verticalOverflow, m_VerticalOverflow)
    ORMEL_FONT_DATA_PROPERTY(float, lineSpacing, m_LineSpacing)
#undef ORMEL_FONT_DATA_PROPERTY

    void OnBeforeSerialize() {}
    // Clamps the three sizes to 0…300.
    void OnAfterDeserialize();
    BREVIX_VALUETYPE(FontData)
};

struct FontUpdateTracker : brevix::Object
{
    using TextList = brevix::List<Text*>;

    // The callback a font gets: it holds the font and tells that font's texts.
    struct FontRebuild : brevix::Object
    {
        Font* font;
        void Invoke();
        BREVIX_CLASS(FontRebuild)
    };

    static brevix::Dictionary<Font*, TextList*>* m_Tracked;

    static brevix::Dictionary<Font*, TextList*>* Tracked();
    static void TrackText(Text* t);
    static void UntrackText(Text* t);
    static Font::FontTextureRebuildCallback* RebuildForFont(Font* f);
    BREVIX_CLASS(FontUpdateTracker)
};
} // namespace OrmelEngine::UI
