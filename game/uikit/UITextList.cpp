/*
 * Wrapping and display are two separate stages here. Rebuild turns each paragraph's text into an
 * array of wrapped lines and counts them in mTotalLines; UpdateVisibleText then picks the run of
 * lines that mScroll points at and writes it to the label. New text or a change of the label's
 * size enters at Rebuild, while scrolling enters at UpdateVisibleText and reuses the stored lines.
 * Wheel and drag input go through set_scrollValue; with a bar attached, the bar takes the new
 * value first and hands it back through OnScrollBar.
 */
#include "game/uikit/UITextList.h"

#include <algorithm>

#include "game/GameScripts.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
namespace uitextlist_detail
{
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}
} // namespace uitextlist_detail

void UITextList::ctor()
{
    BrevixBehaviour::ctor();
    style = UITextListStyle::Text;
    paragraphHistory = 50;
    // Split takes an array of characters, so the line break that Rebuild cuts wrapped text at is
    // kept as a one-element array.
    mSeparator = brevix::NewArray<char16_t>(1);
    (*mSeparator)[0] = u'\n';
    mParagraphs = BetterList<Paragraph*>::Create();
}

bool UITextList::get_isValid()
{
    using uitextlist_detail::IsSet;
    return IsSet(textLabel) && IsSet(textLabel->get_ambigiousFont());
}

// With a bar attached mScroll is not written here but in OnScrollBar, so bar and list hold the
// same number. An input of 1.3 is held to 1, and nothing happens if mScroll is 1 already.
void UITextList::set_scrollValue(float value)
{
    value = OrmelEngine::Mathf::Clamp01(value);
    if (!get_isValid() || mScroll == value)
        return;
    if (uitextlist_detail::IsSet(scrollBar))
    {
        // The bar's change notification brings the value back through OnScrollBar.
        scrollBar->set_value(value);
        return;
    }
    mScroll = value;
    UpdateVisibleText();
}

// The result is a divisor in the line counts and scroll steps, hence the nonzero fallback without
// a label. Font size 18 with spacing 2 also gives 20.
float UITextList::get_lineHeight()
{
    if (!uitextlist_detail::IsSet(textLabel))
        return 20.0f;
    return static_cast<float>(textLabel->get_fontSize() + textLabel->get_spacingY());
}

// Counts the lines that do not fit, which is the distance in lines between scroll values 0 and 1.
// A label 100 high with lines of 20 holds 5, so 12 wrapped lines give 7, while 3 lines give 0
// rather than -2.
int32_t UITextList::get_scrollHeight()
{
    if (!get_isValid())
        return 0;
    const int32_t maxLines =
        OrmelEngine::Mathf::FloorToInt(static_cast<float>(textLabel->get_height()) / get_lineHeight());
    return std::max(0, mTotalLines - maxLines);
}

void UITextList::Clear()
{
    mParagraphs->Clear();
    UpdateVisibleText();
}

void UITextList::Add(brevix::String* text, bool /*updateVisible*/)
{
    // A history below one keeps the newest paragraph alone rather than growing without bound.
    const int32_t history = std::max(1, paragraphHistory);
    Paragraph* ce = nullptr;
    if (mParagraphs->size < history)
    {
        ce = NewObject<Paragraph>();
    }
    else
    {
        // The recycled object still holds the lines of its old text until Rebuild wraps it again.
        // One goes out for one put in, so lowering paragraphHistory at run time stops the growth
        // but does not shorten the list.
        ce = mParagraphs->get_Item(0);
        mParagraphs->RemoveAt(0);
    }
    ce->text = text;
    mParagraphs->Add(ce);
    Rebuild();
}

void UITextList::Start()
{
    using uitextlist_detail::IsSet;
    if (!IsSet(textLabel))
        textLabel = get_gameObject()->GetComponentInChildren<UILabel>();
    // Subscribing comes before the first set_scrollValue below, since with a bar the value reaches
    // mScroll only through this callback.
    if (IsSet(scrollBar))
        EventDelegate::Add(scrollBar->onChange,
                           Handler<EventDelegate::Callback>(StaticClass(), this, "OnScrollBar", 0));
    if (!IsSet(textLabel))
        return;
    textLabel->set_overflowMethod(UILabelOverflow::ClampContent);
    // A chat opens at its newest lines and is anchored at the bottom; a plain text opens at its
    // first line and is anchored at the top.
    if (style == UITextListStyle::Chat)
    {
        textLabel->set_pivot(UIWidgetPivot::BottomLeft);
        set_scrollValue(1.0f);
    }
    else
    {
        textLabel->set_pivot(UIWidgetPivot::TopLeft);
        set_scrollValue(0.0f);
    }
}

void UITextList::Update()
{
    if (!get_isValid())
        return;
    // The size is remembered before rewrapping, so a label that keeps its size costs only these
    // comparisons per frame.
    if (textLabel->get_width() != mLastWidth || textLabel->get_height() != mLastHeight)
    {
        mLastWidth = textLabel->get_width();
        mLastHeight = textLabel->get_height();
        Rebuild();
    }
}

// A positive val moves toward the first lines, by val times the line height in lines. With lines
// of 20 and 7 hidden, 0.1 is 2 lines, so mScroll drops by 2/7. With nothing hidden the division
// has no meaning and the input is ignored.
void UITextList::OnScroll(float val)
{
    const int32_t sh = get_scrollHeight();
    if (sh != 0)
        set_scrollValue(mScroll - val * get_lineHeight() / static_cast<float>(sh));
}

// The drag distance is turned into lines, then into a share of the hidden lines: 40 units at 20
// per line are 2 lines, or 2/7 when 7 are hidden. A positive y moves toward the last lines.
void UITextList::OnDrag(OrmelEngine::Vector2 delta)
{
    const int32_t sh = get_scrollHeight();
    if (sh != 0)
        set_scrollValue(mScroll + (delta.y / get_lineHeight()) / static_cast<float>(sh));
}

void UITextList::OnScrollBar()
{
    if (UIProgressBar::current == nullptr)
        return;
    // Assigned directly, because set_scrollValue would write to the bar again instead of updating
    // the text.
    mScroll = UIProgressBar::current->get_value();
    UpdateVisibleText();
}

void UITextList::Rebuild()
{
    if (!get_isValid())
        return;
    // The wrapper works from static settings shared by its users, so this label's settings must be
    // loaded before the first WrapText call.
    textLabel->UpdateVEXAText();
    // Wrapping is bounded by the label's width and line count, not by its height.
    VEXAText::rectHeight = 1000000;
    mTotalLines = 0;
    for (int32_t i = 0; i < mParagraphs->size; ++i)
    {
        Paragraph* p = mParagraphs->get_Item(i);
        brevix::String* final = nullptr;
        VEXAText::WrapText(p->text, final);
        p->lines = brevix::Strings::Split(final != nullptr ? final : brevix::EmptyString(), mSeparator);
        mTotalLines += p->lines->Count();
    }
    // The shared wrapper should not go on holding this label's fonts once the wrapping is done.
    VEXAText::bitmapFont = nullptr;
    VEXAText::dynamicFont = nullptr;

    // Only a UIScrollBar has a thumb to size; a plain progress bar fails the cast and is left
    // alone. The size is the visible share: 12 lines with 7 hidden give 1 - 7/12, about 0.42.
    if (auto* bar = OrmelEngine::SoftCast<UIScrollBar>(scrollBar); uitextlist_detail::IsSet(bar))
        bar->set_barSize(mTotalLines == 0 ? 1.0f
                                          : 1.0f - static_cast<float>(get_scrollHeight()) /
                                                       static_cast<float>(mTotalLines));
    UpdateVisibleText();
}

void UITextList::UpdateVisibleText()
{
    if (!get_isValid())
        return;
    if (mTotalLines == 0)
    {
        textLabel->set_text(brevix::EmptyString());
        return;
    }
    int32_t maxLines =
        OrmelEngine::Mathf::FloorToInt(static_cast<float>(textLabel->get_height()) / get_lineHeight());
    const int32_t offset = std::max(0, mTotalLines - maxLines);
    // The scroll value becomes a whole number of lines to pass over. With 12 lines, room for 5 and
    // mScroll 0.3, offset is 7 and skip is 2, so the third to seventh lines show; at 1 the last
    // five do.
    int32_t skip = std::max(0, OrmelEngine::Mathf::RoundToInt(mScroll * static_cast<float>(offset)));

    std::u16string final;
    for (int32_t i = 0; i < mParagraphs->size && maxLines > 0; ++i)
    {
        Paragraph* p = mParagraphs->get_Item(i);
        // A paragraph added while the label had no usable font has not been wrapped yet.
        if (p->lines == nullptr)
            continue;
        for (int32_t b = 0; b < p->lines->Count() && maxLines > 0; ++b)
        {
            if (skip > 0)
            {
                --skip;
                continue;
            }
            if (!final.empty())
                final += u'\n';
            brevix::String* line = (*p->lines)[b];
            if (line != nullptr)
                final += line->View();
            // A null line still uses up one row of the label.
            --maxLines;
        }
    }
    textLabel->set_text(brevix::NewString(final));
}

BREVIX_DEFINE_CLASS(UITextListParagraph, brevix::Object, kGameImage, "", "UITextList+Paragraph", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("text", &UITextListParagraph::text);
    d.AddField("lines", &UITextListParagraph::lines);
    d.AddCtor<&UITextListParagraph::ctor>();
}

BREVIX_DEFINE_CLASS(UITextList, OrmelEngine::BrevixBehaviour, kGameImage, "", "UITextList", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UITextList;
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/UI/Text List"}, {}, {}, {}});
    d.AddField("textLabel", &Self::textLabel);
    d.AddField("scrollBar", &Self::scrollBar);
    d.AddField("style", &Self::style);
    d.AddField("paragraphHistory", &Self::paragraphHistory);
    // Run-time state stays out of the stored data: the constructor makes the separator and the
    // paragraph list, and Rebuild recounts the lines.
    d.AddField("mSeparator", &Self::mSeparator, kFieldFamily | kFieldNotSerialized);
    d.AddField("mParagraphs", &Self::mParagraphs, kFieldFamily | kFieldNotSerialized);
    d.AddField("mScroll", &Self::mScroll, kFieldFamily | kFieldNotSerialized);
    d.AddField("mTotalLines", &Self::mTotalLines, kFieldFamily | kFieldNotSerialized);
    d.AddField("mLastWidth", &Self::mLastWidth, kFieldFamily | kFieldNotSerialized);
    d.AddField("mLastHeight", &Self::mLastHeight, kFieldFamily | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_isValid>("get_isValid", kMethodFamily | kMethodSpecialName);
    d.AddMethod<&Self::get_scrollValue>("get_scrollValue", kProperty);
    d.AddMethod<&Self::set_scrollValue>("set_scrollValue", kProperty, {"value"});
    d.AddMethod<&Self::get_lineHeight>("get_lineHeight", kMethodFamily | kMethodSpecialName);
    d.AddMethod<&Self::get_scrollHeight>("get_scrollHeight", kMethodFamily | kMethodSpecialName);
    d.AddMethod<&Self::Clear>("Clear", kMethodPublic);
    // The casts pick one of the two Add overloads; the one-argument form is the public entry.
    d.AddMethod<static_cast<void (Self::*)(String*)>(&Self::Add)>("Add", kMethodPublic, {"text"});
    d.AddMethod<static_cast<void (Self::*)(String*, bool)>(&Self::Add)>("Add", kMethodFamily, {"text", "updateVisible"});
    d.AddMethod<&Self::Start>("Start", kMethodFamily);
    d.AddMethod<&Self::Update>("Update", kMethodFamily);
    d.AddMethod<&Self::OnScroll>("OnScroll", kMethodFamily, {"val"});
    d.AddMethod<&Self::OnDrag>("OnDrag", kMethodFamily, {"delta"});
    d.AddMethod<&Self::OnScrollBar>("OnScrollBar", kMethodFamily);
    d.AddMethod<&Self::Rebuild>("Rebuild", kMethodFamily);
    d.AddMethod<&Self::UpdateVisibleText>("UpdateVisibleText", kMethodFamily);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UITextListStyle, Game::kGameImage, "", "UITextList+Style")
{
    BREVIX_ENUM_VALUE(Game::UITextListStyle, Text);
    BREVIX_ENUM_VALUE(Game::UITextListStyle, Chat);
}
