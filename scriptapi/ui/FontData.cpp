/*
 * Builds the starting settings of a text, clamps loaded sizes, and passes font texture rebuilds on
 * to the texts that draw with the font. TrackText files a text under its current font and, at that
 * font's first text, adds a callback made by RebuildForFont to the font. When the font fires it,
 * the callback looks the font up in the same shared map and calls FontTextureChanged on each
 * listed text. A text must be untracked while it still has the font it was tracked under. The
 * blocks at the end describe the types to the script runtime.
 */
#include "scriptapi/ui/FontData.h"

#include <algorithm>

#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/ui/Text.h"
#include "scriptapi/ui/UICommon.h"

namespace OrmelEngine::UI
{
FontData FontData::get_defaultFontData()
{
    // The empty braces zero every field first, so m_Font stays null: the defaults choose no font.
    FontData data{};
    data.m_FontSize = 14;
    data.m_LineSpacing = 1.0f;
    data.m_FontStyle = FontStyle::Normal;
    data.m_BestFit = false;
    data.m_MinSize = 10;
    data.m_MaxSize = 40;
    data.m_Alignment = TextAnchor::UpperLeft;
    data.m_HorizontalOverflow = HorizontalWrapMode::Wrap;
    data.m_VerticalOverflow = VerticalWrapMode::Truncate;
    data.m_RichText = true;
    return data;
}

void FontData::OnAfterDeserialize()
{
    // Each size is clamped on its own, so 500 becomes 300 and -5 becomes 0. No order between the
    // minimum and the maximum is imposed here.
    m_FontSize = std::clamp(m_FontSize, 0, kMaxStoredSize);
    m_MinSize = std::clamp(m_MinSize, 0, kMaxStoredSize);
    m_MaxSize = std::clamp(m_MaxSize, 0, kMaxStoredSize);
}

// ---- The tracker ---------------------------------------------------------------------------------

brevix::Dictionary<Font*, FontUpdateTracker::TextList*>* FontUpdateTracker::m_Tracked;

brevix::Dictionary<Font*, FontUpdateTracker::TextList*>* FontUpdateTracker::Tracked()
{
    // The map is made at the first call and the field is null until then, so the code here reaches
    // it through Tracked().
    if (m_Tracked == nullptr)
        m_Tracked = brevix::Dictionary<Font*, TextList*>::Create();
    return m_Tracked;
}

void FontUpdateTracker::TrackText(Text* t)
{
    Font* font = brevix::NotNull(t)->get_font();
    // A text without a font has no texture to wait for, so it is left out without an error.
    if (OrmelEngine::Object::op_Equality(font, nullptr))
        return;
    TextList* texts = nullptr;
    if (!Tracked()->TryGetValue(font, texts))
    {
        // The list and the hook are made together, so a font present in the map is a hooked font.
        // UntrackText leaves an emptied list in place for that reason: dropping the entry would
        // make the next TrackText hook the font a second time.
        texts = TextList::Create();
        Tracked()->Add(font, texts);
        // Combine puts the new callback behind those the font already has. It returns the result
        // rather than changing its argument, so the result has to be set back.
        auto* callback = static_cast<Font::FontTextureRebuildCallback*>(
            brevix::Delegate::Combine(font->get_textureRebuildCallback(), RebuildForFont(font)));
        font->set_textureRebuildCallback(callback);
    }
    // A text listed twice would be told twice per rebuild, and one UntrackText would still leave
    // it listed.
    for (int32_t i = 0; i < texts->get_Count(); ++i)
        if (OrmelEngine::Object::op_Equality(texts->get_Item(i), t))
            return;
    texts->Add(t);
}

void FontUpdateTracker::UntrackText(Text* t)
{
    // The list is chosen by the font the text has now. After a font change this would search the
    // new font's list and leave the text in the old one.
    Font* font = brevix::NotNull(t)->get_font();
    if (OrmelEngine::Object::op_Equality(font, nullptr))
        return;
    TextList* texts = nullptr;
    if (Tracked()->TryGetValue(font, texts))
        texts->Remove(t);
}

Font::FontTextureRebuildCallback* FontUpdateTracker::RebuildForFont(Font* f)
{
    // The closure carries the font and no list, so Invoke finds the texts that are listed when the
    // font fires, including those tracked after the hook was made.
    auto* closure = brevix::New<FontRebuild>();
    closure->font = f;
    return brevix::NewDelegate<Font::FontTextureRebuildCallback>(
        closure, brevix::ClassFindMethod(FontRebuild::StaticClass(), "Invoke", 0));
}

void FontUpdateTracker::FontRebuild::Invoke()
{
    TextList* texts = nullptr;
    if (!Tracked()->TryGetValue(font, texts))
        return;
    // A text told may untrack itself (a destroyed one does): walk what was listed at the call.
    for (int32_t i = 0; i < texts->get_Count(); ++i)
    {
        Text* text = texts->get_Item(i);
        text->FontTextureChanged();
        // A removal moves later texts down by one. With A, B, C listed, A removing itself at index
        // 0 puts B there; stepping back makes the next round read index 0 again, so B is not
        // skipped.
        if (i < texts->get_Count() && texts->get_Item(i) != text)
            --i;
    }
}

BREVIX_DEFINE_VALUETYPE(FontData, kEngineImage, kUINamespace, "FontData",
                        brevix::kTypePublic | brevix::kTypeSerializable | brevix::kTypeSealed)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = FontData;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    d.AddInterface(OrmelEngine::ISerializationCallbackReceiver::StaticClass());
    StoredField(d.AddField("m_Font", &Self::m_Font, kFieldPrivate), {"font"});
    StoredField(d.AddField("m_FontSize", &Self::m_FontSize, kFieldPrivate), {"fontSize"});
    StoredField(d.AddField("m_FontStyle", &Self::m_FontStyle, kFieldPrivate), {"fontStyle"});
    StoredField(d.AddField("m_BestFit", &Self::m_BestFit, kFieldPrivate));
    StoredField(d.AddField("m_MinSize", &Self::m_MinSize, kFieldPrivate));
    StoredField(d.AddField("m_MaxSize", &Self::m_MaxSize, kFieldPrivate));
    StoredField(d.AddField("m_Alignment", &Self::m_Alignment, kFieldPrivate), {"alignment"});
    StoredField(d.AddField("m_RichText", &Self::m_RichText, kFieldPrivate), {"richText"});
    StoredField(d.AddField("m_HorizontalOverflow", &Self::m_HorizontalOverflow, kFieldPrivate));
    StoredField(d.AddField("m_VerticalOverflow", &Self::m_VerticalOverflow, kFieldPrivate));
    StoredField(d.AddField("m_LineSpacing", &Self::m_LineSpacing, kFieldPrivate));
    d.AddMethod<&Self::get_defaultFontData>("get_defaultFontData", kProperty | kMethodStatic);
// Each use registers a getter and a setter, so `font` gives get_font and set_font. The name must
// match the accessors that the header's macro of the same name declares.
#define ORMEL_FONT_DATA_PROPERTY(Name)                                        \
    d.AddMethod<&Self::get_##Name>("get_" #Name, kProperty);                  \
    d.AddMethod<&Self::set_##Name>("set_" #Name, kProperty, {"value"});
    ORMEL_FONT_DATA_PROPERTY(font)
    ORMEL_FONT_DATA_PROPERTY(fontSize)
    ORMEL_FONT_DATA_PROPERTY(fontStyle)
    ORMEL_FONT_DATA_PROPERTY(bestFit)
    ORMEL_FONT_DATA_PROPERTY(minSize)
    ORMEL_FONT_DATA_PROPERTY(maxSize)
    ORMEL_FONT_DATA_PROPERTY(alignment)
    ORMEL_FONT_DATA_PROPERTY(richText)
    ORMEL_FONT_DATA_PROPERTY(horizontalOverflow)
    ORMEL_FONT_DATA_PROPERTY(verticalOverflow)
    ORMEL_FONT_DATA_PROPERTY(lineSpacing)
#undef ORMEL_FONT_DATA_PROPERTY
    d.AddMethod<&Self::OnBeforeSerialize>("OnBeforeSerialize", kImplementation);
    d.AddMethod<&Self::OnAfterDeserialize>("OnAfterDeserialize", kImplementation);
}

BREVIX_DEFINE_CLASS(FontUpdateTracker, brevix::Object, kEngineImage, kUINamespace, "FontUpdateTracker",
                    brevix::kTypePublic | brevix::kTypeAbstract | brevix::kTypeSealed)
{
    using namespace brevix;
    using Self = FontUpdateTracker;
    d.AddStaticField("m_Tracked", &Self::m_Tracked, kFieldPrivate);
    d.AddMethod<&Self::TrackText>("TrackText", kMethodPublic | kMethodStatic, {"t"});
    d.AddMethod<&Self::UntrackText>("UntrackText", kMethodPublic | kMethodStatic, {"t"});
    d.AddMethod<&Self::RebuildForFont>("RebuildForFont", kMethodPrivate | kMethodStatic, {"f"});
}

BREVIX_DEFINE_CLASS(FontUpdateTracker::FontRebuild, brevix::Object, kEngineImage, kUINamespace,
                    "FontUpdateTracker+<RebuildForFont>c__AnonStorey0", brevix::kTypeSealed)
{
    using namespace brevix;
    using Self = FontUpdateTracker::FontRebuild;
    d.AddField("font", &Self::font, kFieldAssembly);
    // RebuildForFont finds this method by its name and its count of zero parameters, so a rename
    // has to be made in both places.
    d.AddMethod<&Self::Invoke>("Invoke", kMethodAssembly);
}
} // namespace OrmelEngine::UI
