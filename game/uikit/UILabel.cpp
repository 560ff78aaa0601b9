/*
 * Lays out, draws and answers questions about a text widget that uses either a bitmap font or a
 * dynamic one. Setters invalidate the layout; ProcessText later wraps the text, shrinks it or
 * resizes the widget, and caches the result for the getters and OnFill. The actual text work is
 * done by VEXAText, whose static settings are shared, so each use loads them with UpdateVEXAText
 * and ends with ReleaseText. Static lists track the live labels and count the labels per dynamic
 * font, so that a rebuilt font texture refreshes the labels that use one. Position queries share
 * two scratch lists, which must be empty again when a query ends.
 */
#include "game/uikit/UILabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "game/GameScripts.h"
#include "game/uikit/UIKitControls.h"
#include "game/uikit/UIRoot.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/Shader.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::Color;
using OrmelEngine::Color32;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;

BetterList<UILabel*>* UILabel::mList;
// Number of labels per active font. An entry exists while at least one label uses the font, and it
// also tells whether the rebuild listener is attached.
brevix::Dictionary<OrmelEngine::Font*, int32_t>* UILabel::mFontUsage;
// Scratch for the position queries, shared by the labels. PrintPositions fills both lists in
// parallel and its callers clear them on each way out.
BetterList<Vector3>* UILabel::mTempVerts;
BetterList<int32_t>* UILabel::mTempIndices;

namespace uilabel_detail
{
bool IsSet(OrmelEngine::Object* o)
{
    return OrmelEngine::Object::op_Implicit(o);
}

// Creates whatever is still missing and leaves the rest alone, so callers do not depend on cctor
// having run before them.
void EnsureStatics()
{
    if (UILabel::mList == nullptr)
        UILabel::mList = BetterList<UILabel*>::Create();
    if (UILabel::mFontUsage == nullptr)
        UILabel::mFontUsage = brevix::Dictionary<OrmelEngine::Font*, int32_t>::Create();
    if (UILabel::mTempVerts == nullptr)
        UILabel::mTempVerts = BetterList<Vector3>::Create();
    if (UILabel::mTempIndices == nullptr)
        UILabel::mTempIndices = BetterList<int32_t>::Create();
}

bool OnDevice()
{
    const OrmelEngine::RuntimePlatform platform = OrmelEngine::Application::get_platform();
    return platform == OrmelEngine::RuntimePlatform::IPhonePlayer || platform == OrmelEngine::RuntimePlatform::Android;
}

// Both ends of the text engine's font references cleared: a label's use of the engine is over.
void ReleaseText()
{
    VEXAText::bitmapFont = nullptr;
    VEXAText::dynamicFont = nullptr;
}

// Rounds an odd size up: 101 becomes 102 and 100 stays. Half of an even size is whole, so a
// centred label does not land between two units.
int32_t MakeEven(int32_t v)
{
    return (v & 1) != 0 ? v + 1 : v;
}

// The view borrows the string's characters, so it must not outlive the string. Null gives an empty
// view, which the index checks of the callers then reject.
std::u16string_view View(brevix::String* s)
{
    return s != nullptr ? std::u16string_view(s->Chars(), (size_t)s->length) : std::u16string_view();
}

// Premultiplying is done on the float colour, before the conversion to bytes, so the product is
// not taken from values already rounded.
Color32 PmaColor(Color c, bool pma)
{
    return Color32::op_Implicit(pma ? VEXATools::ApplyPMA(c) : c);
}
} // namespace uilabel_detail

void UILabel::ctor()
{
    UIWidget::ctor();
    keepCrispWhenShrunk = UILabelCrispness::OnDesktop;
    mTextFits = true;
    mText = brevix::Intern(u"");
    mFontSize = 16;
    mEncoding = true;
    mEffectColor = Color{0, 0, 0, 1};
    mSymbols = VEXAText::SymbolStyle::Normal;
    mEffectDistance = Vector2{1, 1};
    mGradientTop = Color{1, 1, 1, 1};
    mGradientBottom = Color{0.7f, 0.7f, 0.7f, 1};
    mMultiline = true;
    mDensity = 1.0f;
    // A new label has no layout yet; starting as pending makes the first getter or fill compute
    // one.
    mShouldBeProcessed = true;
    mScale = 1.0f;
}

void UILabel::cctor()
{
    mList = BetterList<UILabel*>::Create();
    mFontUsage = brevix::Dictionary<OrmelEngine::Font*, int32_t>::Create();
    mTempVerts = BetterList<Vector3>::Create();
    mTempIndices = BetterList<int32_t>::Create();
}

// ---- Properties ---------------------------------------------------------------------------------

brevix::String* UILabel::get_text()
{
    // Callers get an empty string in place of null and can read its length directly.
    return mText != nullptr ? mText : brevix::Intern(u"");
}

void UILabel::set_text(brevix::String* value)
{
    if (brevix::Strings::Equals(mText, value))
        return;
    if (value == nullptr || value->length == 0)
    {
        // Going from null to empty changes nothing visible, so there is no new layout. A cleared
        // label keeps the interned empty string and not null.
        if (mText != nullptr && mText->length > 0)
        {
            mText = brevix::Intern(u"");
            MarkAsChanged();
            ProcessAndRequest();
        }
    }
    else
    {
        mText = value;
        MarkAsChanged();
        ProcessAndRequest();
    }
    // Comes after the layout above, which may have changed the label's size in the resizing modes.
    if (autoResizeBoxCollider)
        ResizeCollider();
}

void UILabel::set_bitmapFont(UIFont* value)
{
    if (OrmelEngine::Object::op_Equality(mFont, value))
        return;
    // The label leaves its panel while it still has the old font, since get_material may answer
    // with a different material once the font has changed.
    RemoveFromPanel();
    mTrueTypeFont = nullptr;
    mFont = value;
    MarkAsChanged();
}

// A result other than null is what the class treats as a dynamic font: either the label's own or
// the one behind its UIFont. ProcessText, get_keepCrisp and the font usage count all build on this
// answer.
OrmelEngine::Font* UILabel::get_trueTypeFont()
{
    if (uilabel_detail::IsSet(mTrueTypeFont))
        return mTrueTypeFont;
    return uilabel_detail::IsSet(mFont) ? mFont->get_dynamicFont() : nullptr;
}

void UILabel::set_trueTypeFont(OrmelEngine::Font* value)
{
    if (OrmelEngine::Object::op_Equality(mTrueTypeFont, value))
        return;
    // The old font is given up before the field changes, so its usage count drops; the new one is
    // counted further down, once the field holds it.
    SetActiveFont(nullptr);
    RemoveFromPanel();
    mTrueTypeFont = value;
    InvalidateText();
    mFont = nullptr;
    SetActiveFont(value);
    ProcessAndRequest();
    // Calls the base version on purpose: this class's own MarkAsChanged would invalidate the
    // layout just computed.
    if (uilabel_detail::IsSet(mActiveTTF))
        UIWidget::MarkAsChanged();
}

OrmelEngine::Object* UILabel::get_ambigiousFont()
{
    if (uilabel_detail::IsSet(mFont))
        return mFont;
    return mTrueTypeFont;
}

void UILabel::set_ambigiousFont(OrmelEngine::Object* value)
{
    // The runtime type picks the setter. A value that is neither kind of font is treated like
    // null.
    if (value != nullptr && brevix::IsInstanceOf(value, UIFont::StaticClass()))
        set_bitmapFont(static_cast<UIFont*>(value));
    else if (value != nullptr && brevix::IsInstanceOf(value, OrmelEngine::Font::StaticClass()))
        set_trueTypeFont(static_cast<OrmelEngine::Font*>(value));
    else
        set_trueTypeFont(nullptr);
}

// The label's own material overrides the font's; after that the order matches get_ambigiousFont,
// with the bitmap font before the dynamic one.
OrmelEngine::Material* UILabel::get_material()
{
    if (uilabel_detail::IsSet(mMaterial))
        return mMaterial;
    if (uilabel_detail::IsSet(mFont))
        return mFont->get_material();
    if (uilabel_detail::IsSet(mTrueTypeFont))
        return mTrueTypeFont->get_material();
    return nullptr;
}

void UILabel::set_material(OrmelEngine::Material* value)
{
    if (OrmelEngine::Object::op_Equality(mMaterial, value))
        return;
    MarkAsChanged();
    mMaterial = value;
    MarkAsChanged();
}

// A dynamic font can be drawn at the requested size. A bitmap font has one built-in size, so that
// size is returned and the requested one enters later as a scale in ProcessText. Without a font
// the answer is 16.
int32_t UILabel::get_defaultFontSize()
{
    if (uilabel_detail::IsSet(get_trueTypeFont()))
        return mFontSize;
    return uilabel_detail::IsSet(mFont) ? mFont->get_defaultSize() : 16;
}

void UILabel::set_fontSize(int32_t value)
{
    // Clamped before the comparison, so asking for 300 when the size is already 256 costs nothing.
    // Size 0 is allowed and leads ProcessText to clear the text.
    value = std::clamp(value, 0, 256);
    if (mFontSize == value)
        return;
    mFontSize = value;
    InvalidateText();
    ProcessAndRequest();
}

void UILabel::set_fontStyle(OrmelEngine::FontStyle value)
{
    if (mFontStyle == value)
        return;
    mFontStyle = value;
    InvalidateText();
    ProcessAndRequest();
}

void UILabel::set_alignment(VEXAText::Alignment value)
{
    if (mAlignment == value)
        return;
    mAlignment = value;
    InvalidateText();
    ProcessAndRequest();
}

void UILabel::set_applyGradient(bool value)
{
    if (mApplyGradient == value)
        return;
    mApplyGradient = value;
    MarkAsChanged();
}

void UILabel::set_gradientTop(Color value)
{
    if (!Color::op_Inequality(mGradientTop, value))
        return;
    mGradientTop = value;
    // While the gradient is off its colours are just stored; set_applyGradient marks the label
    // when they come into use.
    if (mApplyGradient)
        MarkAsChanged();
}

void UILabel::set_gradientBottom(Color value)
{
    if (!Color::op_Inequality(mGradientBottom, value))
        return;
    mGradientBottom = value;
    if (mApplyGradient)
        MarkAsChanged();
}

void UILabel::set_spacingX(int32_t value)
{
    if (mSpacingX == value)
        return;
    mSpacingX = value;
    MarkAsChanged();
}

void UILabel::set_spacingY(int32_t value)
{
    if (mSpacingY == value)
        return;
    mSpacingY = value;
    MarkAsChanged();
}

bool UILabel::get_keepCrisp()
{
    // Crispness means drawing glyphs at the size really shown, which a bitmap font cannot do, so
    // it answers false whatever the setting says.
    if (!uilabel_detail::IsSet(get_trueTypeFont()))
        return false;
    if (keepCrispWhenShrunk == UILabelCrispness::OnDesktop)
        return !uilabel_detail::OnDevice();
    return keepCrispWhenShrunk == UILabelCrispness::Always;
}

void UILabel::set_supportEncoding(bool value)
{
    if (mEncoding == value)
        return;
    mEncoding = value;
    // Unlike the font size setter, this one does not lay out at once; the work waits until a
    // getter or the next fill needs it, so several such changes share one layout.
    InvalidateText();
}

void UILabel::set_symbolStyle(VEXAText::SymbolStyle value)
{
    if (mSymbols == value)
        return;
    mSymbols = value;
    InvalidateText();
}

void UILabel::set_overflowMethod(UILabelOverflow value)
{
    if (mOverflow == value)
        return;
    mOverflow = value;
    InvalidateText();
}

void UILabel::set_multiLine(bool value)
{
    if (get_multiLine() == value)
        return;
    // There is no separate switch at run time: a line limit of 1 means single line, and 0 means no
    // limit.
    mMaxLineCount = value ? 0 : 1;
    InvalidateText();
}

void UILabel::set_maxLineCount(int32_t value)
{
    if (mMaxLineCount == value)
        return;
    mMaxLineCount = std::max(value, 0);
    InvalidateText();
    // A different line limit changes the size the text would need, so a shrinking label is
    // measured anew.
    if (mOverflow == UILabelOverflow::ShrinkContent)
        MakePixelPerfect();
}

void UILabel::set_effectStyle(UILabelEffect value)
{
    if (mEffectStyle == value)
        return;
    mEffectStyle = value;
    InvalidateText();
}

void UILabel::set_effectColor(Color value)
{
    if (!Color::op_Inequality(mEffectColor, value))
        return;
    mEffectColor = value;
    // Without an effect the colour is not drawn, so a change need not disturb the layout.
    if (mEffectStyle != UILabelEffect::None)
        InvalidateText();
}

void UILabel::set_effectDistance(Vector2 value)
{
    if (!Vector2::op_Inequality(mEffectDistance, value))
        return;
    mEffectDistance = value;
    InvalidateText();
}

void UILabel::set_shrinkToFit(bool value)
{
    // Only true has an effect. To leave shrinking, another mode has to be chosen through
    // set_overflowMethod.
    if (value && mOverflow != UILabelOverflow::ShrinkContent)
    {
        mOverflow = UILabelOverflow::ShrinkContent;
        InvalidateText();
    }
}

void UILabel::set_shouldBeProcessed(bool value)
{
    if (value)
        InvalidateText();
    else
        mShouldBeProcessed = false;
}

bool UILabel::get_isValid()
{
    return uilabel_detail::IsSet(mFont) || uilabel_detail::IsSet(mTrueTypeFont);
}

brevix::String* UILabel::get_processedText()
{
    // The size can change without a text setter running, for example through the base widget.
    // Comparing with the size of the last request catches that and forces a new wrap.
    if (mLastWidth != mWidth || mLastHeight != mHeight)
    {
        mLastWidth = mWidth;
        mLastHeight = mHeight;
        mShouldBeProcessed = true;
    }
    if (mShouldBeProcessed)
        ProcessText();
    return mProcessedText;
}

Vector2 UILabel::get_printedSize()
{
    if (mShouldBeProcessed)
        ProcessText();
    return mCalculatedSize;
}

bool UILabel::get_isAnchoredHorizontally()
{
    // A freely resizing label dictates its own width, so it reports that side as fixed even
    // without anchors. ResizeHeight fixes just the height and therefore appears only in the
    // vertical version.
    return UIRect::get_isAnchoredHorizontally() || mOverflow == UILabelOverflow::ResizeFreely;
}

bool UILabel::get_isAnchoredVertically()
{
    return UIRect::get_isAnchoredVertically() || mOverflow == UILabelOverflow::ResizeFreely ||
           mOverflow == UILabelOverflow::ResizeHeight;
}

brevix::Array<Vector3>* UILabel::get_localCorners()
{
    // In the resizing modes a pending layout may still change width and height, so it has to
    // finish before the base class computes anything from them. The next four overrides follow the
    // same rule.
    if (mShouldBeProcessed)
        ProcessText();
    return UIWidget::get_localCorners();
}

brevix::Array<Vector3>* UILabel::get_worldCorners()
{
    if (mShouldBeProcessed)
        ProcessText();
    return UIWidget::get_worldCorners();
}

Vector2 UILabel::get_localSize()
{
    if (mShouldBeProcessed)
        ProcessText();
    return UIWidget::get_localSize();
}

Vector4 UILabel::get_drawingDimensions()
{
    if (mShouldBeProcessed)
        ProcessText();
    return UIWidget::get_drawingDimensions();
}

brevix::Array<Vector3>* UILabel::GetSides(OrmelEngine::Transform* relativeTo)
{
    if (mShouldBeProcessed)
        ProcessText();
    return UIWidget::GetSides(relativeTo);
}

// ---- Processing ---------------------------------------------------------------------------------

void UILabel::MarkAsChanged()
{
    // Here a change to the label includes its text layout; callers that have just processed the
    // text use the base version instead.
    InvalidateText();
    UIWidget::MarkAsChanged();
}

void UILabel::ProcessAndRequest()
{
    // A label without a usable font cannot be measured; its layout stays pending until a font
    // arrives.
    if (get_ambigiousFont() != nullptr && uilabel_detail::IsSet(get_ambigiousFont()))
        ProcessText(false, true);
}

// The labels' listener of a font's rebuilds. A font's rebuild callback is shared with its other
// listeners (the canvas texts' tracker, a script's own): the labels add theirs to it and take
// only theirs away, so that a label leaving a font never silences the canvas texts on it.
namespace uilabel_detail
{
OrmelEngine::Font::FontTextureRebuildCallback* RebuildListener()
{
    // A new delegate is made at each call. Removal still works because delegates compare by target
    // and method, here a null target and the static method found by name.
    return brevix::NewDelegate<OrmelEngine::Font::FontTextureRebuildCallback>(
        nullptr, brevix::ClassFindMethod(UILabel::StaticClass(), "OnFontTextureChanged", 0));
}
} // namespace uilabel_detail

// Moves this label's share from one font to another. With three labels on a font the count runs 1,
// 2, 3 and there is one listener; as they leave it falls to 2 and 1, and the last one removes both
// listener and entry. Passing null just gives the font up.
void UILabel::SetActiveFont(OrmelEngine::Font* fnt)
{
    using Callback = OrmelEngine::Font::FontTextureRebuildCallback;
    uilabel_detail::EnsureStatics();
    if (mActiveTTF == fnt)
        return;
    if (mActiveTTF != nullptr)
    {
        int32_t usage = 0;
        const bool counted = mFontUsage->TryGetValue(mActiveTTF, usage);
        // A font missing from the table leaves usage at 0, which the maximum keeps from going
        // negative; it then takes the clean-up branch below.
        usage = std::max(0, usage - 1);
        if (counted && usage > 0)
            mFontUsage->set_Item(mActiveTTF, usage);
        else
        {
            // The pointer may be non-null while the engine no longer counts the font as set. Its
            // callback is then left alone, but the table entry still has to go.
            if (uilabel_detail::IsSet(mActiveTTF))
                mActiveTTF->set_textureRebuildCallback(static_cast<Callback*>(
                    brevix::Delegate::RemoveAll(mActiveTTF->get_textureRebuildCallback(), uilabel_detail::RebuildListener())));
            mFontUsage->Remove(mActiveTTF);
        }
    }
    mActiveTTF = fnt;
    if (mActiveTTF == nullptr)
        return;
    int32_t usage = 0;
    // An entry means the listener is already attached. For a new font any copy of it is removed
    // before adding, so that a rebuild calls the labels once.
    if (!mFontUsage->TryGetValue(mActiveTTF, usage))
    {
        // Once per font, however many labels use it.
        mActiveTTF->set_textureRebuildCallback(static_cast<Callback*>(brevix::Delegate::Combine(
            brevix::Delegate::RemoveAll(mActiveTTF->get_textureRebuildCallback(), uilabel_detail::RebuildListener()),
            uilabel_detail::RebuildListener())));
        usage = 0;
    }
    mFontUsage->set_Item(mActiveTTF, usage + 1);
}

// Runs when a dynamic font rebuilds its texture, which can move glyphs and make the texture
// coordinates already filled in wrong. The callback does not say which font it was, so each listed
// label with a dynamic font asks for its characters again and is marked for a new fill.
void UILabel::OnFontTextureChanged()
{
    uilabel_detail::EnsureStatics();
    for (int32_t i = 0; i < mList->size; ++i)
    {
        UILabel* lbl = mList->get_Item(i);
        if (!uilabel_detail::IsSet(lbl))
            continue;
        OrmelEngine::Font* fnt = lbl->get_trueTypeFont();
        if (!uilabel_detail::IsSet(fnt))
            continue;
        // Requested with the printed size, which shrinking may have made smaller than the font
        // size, because dynamic glyphs are stored per size and style.
        fnt->RequestCharactersInTexture(lbl->get_text(), lbl->mPrintedSize, lbl->mFontStyle);
        lbl->MarkAsChanged();
    }
}

void UILabel::ClearText()
{
    mProcessedText = brevix::Intern(u"");
}

// Computes the wrapped text, the printed size and, in the resizing modes, the widget's size. With
// legacyMode the limits come from the old line fields and the transform's scale. With full the
// settings are loaded into VEXAText and its fonts released at the end; UpdateVEXAText passes false
// because it is itself in the middle of loading them.
void UILabel::ProcessText(bool legacyMode, bool full)
{
    using OrmelEngine::Mathf;
    if (!get_isValid())
        return;
    mChanged = true;
    // Lowered before the work starts, so that a getter called along the way does not see a pending
    // layout and start another one.
    mShouldBeProcessed = false;
    mTextFits = true;
    VEXAText::rectWidth = legacyMode ? (mMaxLineWidth != 0 ? mMaxLineWidth : 1000000) : get_width();
    VEXAText::rectHeight = legacyMode ? (mMaxLineHeight != 0 ? mMaxLineHeight : 1000000) : get_height();
    // Old labels kept their font size in the transform's scale: a scale of 24 means size 24. The
    // absolute value lets a mirrored label through.
    mPrintedSize = legacyMode ? std::abs(Mathf::RoundToInt(get_cachedTransform()->get_localScale().x))
                              : std::abs(get_defaultFontSize());
    mScale = 1.0f;
    // Without width no character fits. A height of 0 is still let through to the layout.
    if (VEXAText::rectWidth < 1 || VEXAText::rectHeight < 0)
    {
        ClearText();
        return;
    }
    const bool isDynamic = uilabel_detail::IsSet(get_trueTypeFont());
    const bool crisp = get_keepCrisp();
    if (isDynamic && crisp)
    {
        UIRoot* rt = get_root();
        // Recorded before UpdateVEXAText runs, which compares it with the density it loads; being
        // equal, they spare a nested layout.
        if (rt != nullptr)
            mDensity = rt->get_pixelSizeAdjustment();
    }
    else
        mDensity = 1.0f;
    if (full)
        UpdateVEXAText();
    // Has to follow UpdateVEXAText, which writes the widget's own size into the rectangle. A
    // million units stands for no limit on the side that is free to grow.
    if (mOverflow == UILabelOverflow::ResizeFreely)
        VEXAText::rectWidth = 1000000;
    if (mOverflow == UILabelOverflow::ResizeFreely || mOverflow == UILabelOverflow::ResizeHeight)
        VEXAText::rectHeight = 1000000;
    if (mPrintedSize < 1)
    {
        get_cachedTransform()->set_localScale(Vector3{1, 1, 1});
        ClearText();
        mScale = 1.0f;
    }
    else
    {
        // Tries the full size first and goes down by 2 until the text fits; modes other than
        // ShrinkContent leave after one round. From size 20 the third try has ps at 16: a crisp
        // label really uses font size 16, another keeps size 20 and draws at scale 0.8.
        for (int32_t ps = mPrintedSize;;)
        {
            if (crisp)
            {
                mPrintedSize = ps;
                VEXAText::fontSize = ps;
            }
            else
            {
                // mPrintedSize is left alone in this branch because it is the divisor for each
                // later round.
                mScale = (float)ps / (float)mPrintedSize;
                // A bitmap font also needs the step from its built-in size to the requested one:
                // 24 asked of a font built at 32 gives 0.75, times the shrink scale. The maximum
                // keeps a default size of 0 from dividing by zero.
                VEXAText::fontScale =
                    isDynamic ? mScale : (float)mFontSize / (float)std::max(mFont->get_defaultSize(), 1) * mScale;
            }
            // Font size and scale have just changed, and VEXAText must take them in before it
            // wraps.
            VEXAText::Update(false);
            brevix::String* processed = nullptr;
            const bool fits = VEXAText::WrapText(mText, processed, true);
            mProcessedText = processed;
            // Growing modes adapt the widget to the text, and empty text needs no room, so both
            // count as fitting whatever the wrap reports.
            mTextFits = fits || brevix::Strings::IsNullOrEmpty(mText) ||
                        mOverflow == UILabelOverflow::ResizeFreely || mOverflow == UILabelOverflow::ResizeHeight;
            if (mOverflow == UILabelOverflow::ShrinkContent && !fits)
            {
                // The smallest size tried is 1 or 2. If even that fails, the last wrapped text is
                // kept, mTextFits stays false and the printed size is not measured again.
                if (ps <= 2)
                    break;
                ps -= 2;
                continue;
            }
            if (mOverflow == UILabelOverflow::ResizeFreely)
            {
                mCalculatedSize = VEXAText::CalculatePrintedSize(mProcessedText);
                // The widget follows the text but does not go below its minimum: a printed width
                // of 101.4 rounds to 101 and becomes 102. The field is written directly, not
                // through the width setter.
                mWidth = uilabel_detail::MakeEven(std::max(CallMinWidth(), Mathf::RoundToInt(mCalculatedSize.x)));
                mHeight = uilabel_detail::MakeEven(std::max(CallMinHeight(), Mathf::RoundToInt(mCalculatedSize.y)));
            }
            else if (mOverflow == UILabelOverflow::ResizeHeight)
            {
                mCalculatedSize = VEXAText::CalculatePrintedSize(mProcessedText);
                mHeight = uilabel_detail::MakeEven(std::max(CallMinHeight(), Mathf::RoundToInt(mCalculatedSize.y)));
            }
            else
                mCalculatedSize = VEXAText::CalculatePrintedSize(mProcessedText);
            if (legacyMode)
            {
                // The size that used to live in the scale is now in the widget's dimensions, so
                // the scale returns to 1; otherwise it would be applied twice.
                set_width(Mathf::RoundToInt(mCalculatedSize.x));
                set_height(Mathf::RoundToInt(mCalculatedSize.y));
                get_cachedTransform()->set_localScale(Vector3{1, 1, 1});
            }
            break;
        }
    }
    if (full)
        uilabel_detail::ReleaseText();
}

// Copies this label's settings into the static fields of VEXAText, which still hold those of
// whoever used them last. It reads mPrintedSize and mScale, so a layout should have run before.
// Afterwards the caller does its text work and calls ReleaseText.
void UILabel::UpdateVEXAText()
{
    const bool isDynamic = uilabel_detail::IsSet(get_trueTypeFont());
    VEXAText::fontSize = mPrintedSize;
    VEXAText::fontStyle = mFontStyle;
    VEXAText::rectWidth = mWidth;
    VEXAText::rectHeight = mHeight;
    // The gradient is dropped for a packed font shader, as OnFill drops the shadow and outline.
    VEXAText::gradient = mApplyGradient && (!uilabel_detail::IsSet(mFont) || !mFont->get_packedFontShader());
    VEXAText::gradientTop = mGradientTop;
    VEXAText::gradientBottom = mGradientBottom;
    VEXAText::encoding = mEncoding;
    VEXAText::premultiply = mPremultiply;
    VEXAText::symbolStyle = mSymbols;
    VEXAText::maxLines = mMaxLineCount;
    VEXAText::spacingX = (float)mSpacingX;
    VEXAText::spacingY = (float)mSpacingY;
    VEXAText::fontScale =
        isDynamic || !uilabel_detail::IsSet(mFont)
            ? mScale
            : (float)mFontSize / (float)std::max(mFont->get_defaultSize(), 1) * mScale;
    if (uilabel_detail::IsSet(mFont))
    {
        // The chain is walked a bounded number of steps: a stored loop is reported once and the
        // font reached last answers.
        UIFont* fnt = mFont;
        int32_t steps = 0;
        for (; uilabel_detail::IsSet(fnt); ++steps)
        {
            // Written at each step, so whichever way the loop ends, this is the last font that was
            // reached.
            VEXAText::bitmapFont = fnt;
            UIFont* next = fnt->mReplacement;
            if (!uilabel_detail::IsSet(next))
                break;
            if (steps >= kMaxFontChain)
            {
                if (!mReportedLoop)
                {
                    mReportedLoop = true;
                    OrmelEngine::Debug::LogError(brevix::NewStringUtf8(
                        "The replacement chain of the font of label \"" + brevix::ToUtf8(get_name()) +
                        "\" loops; it was followed for " + std::to_string(kMaxFontChain) + " steps only"));
                }
                break;
            }
            fnt = next;
        }
        // One of the two font references is set and the other cleared, which tells VEXAText the
        // kind of font to work with.
        if (uilabel_detail::IsSet(fnt) && fnt->get_isDynamic())
        {
            VEXAText::dynamicFont = fnt->get_dynamicFont();
            VEXAText::bitmapFont = nullptr;
        }
        else
            VEXAText::dynamicFont = nullptr;
    }
    else
    {
        VEXAText::dynamicFont = get_trueTypeFont();
        VEXAText::bitmapFont = nullptr;
    }
    if (isDynamic && get_keepCrisp())
    {
        UIRoot* rt = get_root();
        if (rt != nullptr)
            VEXAText::pixelDensity = rt->get_pixelSizeAdjustment();
    }
    else
        VEXAText::pixelDensity = 1.0f;
    // The density has changed since the last layout, so the wrapping no longer matches and is
    // redone without reloading the settings. That run may have opened the rectangle to a million
    // units or resized the widget, so the rectangle is set again afterwards.
    if (mDensity != VEXAText::pixelDensity)
    {
        ProcessText(false, false);
        VEXAText::rectWidth = mWidth;
        VEXAText::rectHeight = mHeight;
    }
    if (mAlignment == VEXAText::Alignment::Automatic)
    {
        // Automatic alignment follows the pivot's column; Top, Center and Bottom fall to the
        // default and are centred.
        switch (mPivot)
        {
        case UIWidgetPivot::TopLeft:
        case UIWidgetPivot::Left:
        case UIWidgetPivot::BottomLeft:
            VEXAText::alignment = VEXAText::Alignment::Left;
            break;
        case UIWidgetPivot::TopRight:
        case UIWidgetPivot::Right:
        case UIWidgetPivot::BottomRight:
            VEXAText::alignment = VEXAText::Alignment::Right;
            break;
        default:
            VEXAText::alignment = VEXAText::Alignment::Center;
            break;
        }
    }
    else
        VEXAText::alignment = mAlignment;
    // Comes last, when size, style, density and spacing are in place.
    VEXAText::Update();
}

// ---- Geometry -----------------------------------------------------------------------------------

void UILabel::OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols)
{
    if (!get_isValid())
        return;
    // The lists may already hold vertices, so this marks where the label's own begin, both for the
    // effects and for onPostFill.
    const int32_t offset = verts->size;
    Color col = mColor;
    // finalAlpha replaces the colour's alpha and is not multiplied with it. This must precede the
    // premultiplication, which depends on alpha.
    col.a = finalAlpha;
    const bool pma = uilabel_detail::IsSet(mFont) && mFont->get_premultipliedAlphaShader();
    if (pma)
        col = VEXATools::ApplyPMA(col);
    // Fetched before the settings are loaded: a pending layout ends with ReleaseText, which would
    // clear the font references that Print needs.
    brevix::String* text = get_processedText();
    const int32_t start = verts->size;
    UpdateVEXAText();
    VEXAText::tint = col;
    VEXAText::Print(text, verts, uvs, cols);
    uilabel_detail::ReleaseText();
    // The text is moved to its pivot position before the effects, so their copies start from the
    // right place.
    const Vector2 pos = ApplyOffset(verts, start);
    (void)pos;
    // A packed font gets no effect passes, and onPostFill is not called for it either.
    if (uilabel_detail::IsSet(mFont) && mFont->get_packedFontShader())
        return;
    if (mEffectStyle != UILabelEffect::None)
    {
        int32_t end = verts->size;
        const float dx = mEffectDistance.x, dy = mEffectDistance.y;
        ApplyShadow(verts, uvs, cols, offset, end, dx, -dy);
        if (mEffectStyle == UILabelEffect::Outline)
        {
            const float passes[3][2] = {{-dx, dy}, {dx, dy}, {-dx, -dy}};
            for (const auto& pass : passes)
            {
                // Each call copies the last range to the end and shifts the original, so the
                // newest range is the untouched text. With 4 vertices the outline works on 0 to 4,
                // 4 to 8, 8 to 12 and 12 to 16; the clean text ends at 16 to 20, after its four
                // shifted copies.
                const int32_t from = end;
                end = verts->size;
                ApplyShadow(verts, uvs, cols, from, end, pass[0], pass[1]);
            }
        }
    }
    if (onPostFill != nullptr)
        onPostFill->Invoke(this, offset, verts, uvs, cols);
}

// Shifts the vertices from start onwards so that the printed block sits correctly around the
// pivot, and returns the shift. The sum for y uses the printed height, so mCalculatedSize must
// belong to the current text.
Vector2 UILabel::ApplyOffset(BetterList<Vector3>* verts, int32_t start)
{
    using OrmelEngine::Mathf;
    const Vector2 po = get_pivotOffset();
    float fx = Mathf::Lerp(0.0f, (float)-mWidth, po.x);
    // With height 50 and printed height 30, a top pivot (1) gives 0, a bottom pivot (0) gives 50 -
    // 20 = 30, and a middle one gives 25 - 10 = 15.
    float fy = Mathf::Lerp((float)mHeight, 0.0f, po.y) + Mathf::Lerp(mCalculatedSize.y - (float)mHeight, 0.0f, po.y);
    // Whole offsets keep the glyphs aligned to units; a fraction would blur them.
    fx = std::round(fx);
    fy = std::round(fy);
    // Bounded by the list's size and by its storage, so a list without a buffer moves nothing.
    const int32_t size = verts->buffer != nullptr ? std::min(verts->size, (int32_t)verts->buffer->Count()) : 0;
    for (int32_t i = std::max(start, 0); i < size; ++i)
    {
        verts->buffer->data()[i].x += fx;
        verts->buffer->data()[i].y += fy;
    }
    return Vector2{fx, fy};
}

void UILabel::ApplyShadow(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols,
                          int32_t start, int32_t end, float x, float y)
{
    // The copy is taken per vertex and appended, while the vertex already in the list becomes the
    // shadow. Because the earlier ones are drawn first, the text comes out on top of its shadow.
    Color c = mEffectColor;
    c.a *= finalAlpha;
    const bool pma = uilabel_detail::IsSet(mFont) && mFont->get_premultipliedAlphaShader();
    const Color32 col = uilabel_detail::PmaColor(c, pma);
    // The lists stay in step: only the vertices that all three hold are copied.
    end = std::min({end, verts->size, uvs != nullptr ? uvs->size : end, cols != nullptr ? cols->size : end});
    for (int32_t i = std::max(start, 0); i < end; ++i)
    {
        verts->Add(verts->buffer->data()[i]);
        if (uvs != nullptr)
            uvs->Add(uvs->buffer->data()[i]);
        if (cols != nullptr)
            cols->Add(cols->buffer->data()[i]);
        // The reference is taken after the additions, since a growing list may have moved its
        // buffer.
        Vector3& v = verts->buffer->data()[i];
        v.x += x;
        v.y += y;
        if (cols == nullptr)
            continue;
        Color32& uc = cols->buffer->data()[i];
        // An opaque glyph takes the effect colour as computed once above. A translucent one, faded
        // for instance by a colour code, fades its shadow too: alpha 128 with an effect alpha of
        // 0.5 gives about 0.25.
        if (uc.a == 255)
            uc = col;
        else
        {
            Color fc = c;
            fc.a = ((float)uc.a / 255.0f) * c.a;
            uc = uilabel_detail::PmaColor(fc, pma);
        }
    }
}

// ---- Queries ------------------------------------------------------------------------------------

bool UILabel::PrintPositions()
{
    uilabel_detail::EnsureStatics();
    // As in OnFill, the text comes before the settings, because fetching it can release the fonts.
    brevix::String* text = get_processedText();
    UpdateVEXAText();
    VEXAText::PrintCharacterPositions(text, mTempVerts, mTempIndices);
    if (mTempVerts->size == 0)
        return false;
    // Brings the positions into the label's local space, where the callers' points are. The caller
    // must clear both lists and call ReleaseText, on false as well as on true.
    ApplyOffset(mTempVerts, 0);
    return true;
}

int32_t UILabel::GetCharacterIndexAtPosition(Vector3 worldPos)
{
    // The label is flat in its own space, so z is dropped once the point is local.
    const Vector3 local = get_cachedTransform()->InverseTransformPoint(worldPos);
    return GetCharacterIndexAtPosition(Vector2{local.x, local.y});
}

int32_t UILabel::GetCharacterIndexAtPosition(Vector2 localPos)
{
    if (!get_isValid())
        return 0;
    brevix::String* text = get_processedText();
    if (text == nullptr || text->length == 0)
        return 0;
    int32_t answer = 0;
    if (PrintPositions())
    {
        const int32_t i = VEXAText::GetClosestCharacter(mTempVerts, localPos);
        // The closest position is translated into a character index by the parallel list; a
        // position beyond that list answers 0.
        answer = i < mTempIndices->size ? mTempIndices->get_Item(i) : 0;
    }
    mTempVerts->Clear();
    mTempIndices->Clear();
    uilabel_detail::ReleaseText();
    return answer;
}

brevix::String* UILabel::GetWordAtPosition(Vector3 worldPos)
{
    return GetWordAtCharacterIndex(GetCharacterIndexAtPosition(worldPos));
}

brevix::String* UILabel::GetWordAtPosition(Vector2 localPos)
{
    return GetWordAtCharacterIndex(GetCharacterIndexAtPosition(localPos));
}

// A word here is whatever stands between two spaces, so a line break does not end it. In "go to
// shop" index 4 finds the space at 2 and the one at 5, which gives "to".
brevix::String* UILabel::GetWordAtCharacterIndex(int32_t characterIndex)
{
    const std::u16string_view text = uilabel_detail::View(get_text());
    if (characterIndex < 0 || (size_t)characterIndex >= text.size())
        return nullptr;
    const size_t before = text.rfind(u' ', (size_t)characterIndex);
    const size_t a = before == std::u16string_view::npos ? 0 : before + 1;
    size_t b = text.find(u' ', (size_t)characterIndex);
    if (b == std::u16string_view::npos)
        b = text.size();
    // Happens when the index is on a space: both searches find that same space, so the end lies
    // before the beginning and there is no word.
    if (b <= a)
        return nullptr;
    return VEXAText::StripSymbols(brevix::NewString(std::u16string(text.substr(a, b - a))));
}

brevix::String* UILabel::GetUrlAtPosition(Vector3 worldPos)
{
    return GetUrlAtCharacterIndex(GetCharacterIndexAtPosition(worldPos));
}

brevix::String* UILabel::GetUrlAtPosition(Vector2 localPos)
{
    return GetUrlAtCharacterIndex(GetCharacterIndexAtPosition(localPos));
}

brevix::String* UILabel::GetUrlAtCharacterIndex(int32_t characterIndex)
{
    const std::u16string_view text = uilabel_detail::View(get_text());
    if (characterIndex < 0 || (size_t)characterIndex >= text.size())
        return nullptr;
    // The last "[url=" that ends at or before the character.
    constexpr std::u16string_view kOpen = u"[url=";
    // The subtraction below is unsigned; for an index under 4 it would wrap round to a huge
    // position and search the whole text.
    if ((size_t)characterIndex + 1 < kOpen.size())
        return nullptr;
    // The start is limited so that the whole tag lies at or before the character. In
    // "[url=item]go" index 10 allows starts up to 6 and finds 0; the bracket at 9 then leaves the
    // 4 characters of "item".
    const size_t s = text.rfind(kOpen, (size_t)characterIndex + 1 - kOpen.size());
    if (s == std::u16string_view::npos)
        return nullptr;
    const size_t e = text.find(u']', s + kOpen.size());
    if (e == std::u16string_view::npos)
        return nullptr;
    return brevix::NewString(std::u16string(text.substr(s + kOpen.size(), e - s - kOpen.size())));
}

// Finds where a text cursor goes for a navigation key: the current character's position is shifted
// in the key's direction and the closest character there is the answer. Other keys return the
// index unchanged, unless the text is empty, which gives 0.
int32_t UILabel::GetCharacterIndex(int32_t currentIndex, OrmelEngine::KeyCode key)
{
    using OrmelEngine::KeyCode;
    if (!get_isValid())
        return currentIndex;
    brevix::String* text = get_processedText();
    if (text == nullptr || text->length == 0)
        return 0;
    const int32_t d = get_defaultFontSize();
    if (PrintPositions())
    {
        for (int32_t i = 0; i < mTempIndices->size; ++i)
        {
            if (mTempIndices->get_Item(i) != currentIndex)
                continue;
            Vector2 pos{mTempVerts->get_Item(i).x, mTempVerts->get_Item(i).y};
            // Local y grows upwards, so Up adds one line: size 20 with spacing 2 moves the point
            // by 22.
            if (key == KeyCode::UpArrow)
                pos.y += (float)(d + mSpacingY);
            else if (key == KeyCode::DownArrow)
                pos.y -= (float)(d + mSpacingY);
            else if (key == KeyCode::Home)
                pos.x -= 1000.0f;
            else if (key == KeyCode::End)
                pos.x += 1000.0f;
            const int32_t n = mTempIndices->get_Item(VEXAText::GetClosestCharacter(mTempVerts, pos));
            // Getting the same character back means there was nothing further that way; the code
            // after the loop then sends the cursor to the text's start or end.
            if (n != currentIndex)
            {
                mTempVerts->Clear();
                mTempIndices->Clear();
                uilabel_detail::ReleaseText();
                return n;
            }
            break;
        }
    }
    mTempVerts->Clear();
    mTempIndices->Clear();
    uilabel_detail::ReleaseText();
    // Reached when the search gave no new character, for example Up on the first line, which goes
    // to index 0, or Down on the last, which goes to the end.
    if (key == KeyCode::UpArrow || key == KeyCode::Home)
        return 0;
    if (key == KeyCode::DownArrow || key == KeyCode::End)
        return text->length;
    return currentIndex;
}

void UILabel::PrintOverlay(int32_t start, int32_t end, UIGeometry* caret, UIGeometry* highlight, Color caretColor,
                           Color highlightColor)
{
    if (caret == nullptr)
        return;
    // Both geometries are emptied before the font check, so a label that lost its font does not
    // leave an old caret on screen.
    caret->Clear();
    if (highlight != nullptr)
        highlight->Clear();
    if (!get_isValid())
        return;
    brevix::String* text = get_processedText();
    UpdateVEXAText();
    const int32_t c0 = caret->verts->size;
    const Vector2 center{0.5f, 0.5f};
    const float fa = finalAlpha;
    // The text engine adds positions only. This gives each new vertex a texture coordinate and a
    // colour, so the three lists stay the same length. The coordinate is the texture's centre,
    // which makes the shape one flat colour.
    auto paint = [&](UIGeometry* g, int32_t from, Color color) {
        const Color32 c = Color32::op_Implicit(Color{color.r, color.g, color.b, color.a * fa});
        for (int32_t i = from; i < g->verts->size; ++i)
        {
            g->uvs->Add(center);
            g->cols->Add(c);
        }
    };
    // Equal start and end mean a caret without a selection, so no highlight is asked for.
    if (highlight != nullptr && start != end)
    {
        const int32_t h0 = highlight->verts->size;
        VEXAText::PrintCaretAndSelection(text, start, end, caret->verts, highlight->verts);
        // A selection may yield no vertices; then there is nothing to move or paint.
        if (highlight->verts->size > h0)
        {
            ApplyOffset(highlight->verts, h0);
            paint(highlight, h0, highlightColor);
        }
    }
    else
        VEXAText::PrintCaretAndSelection(text, start, end, caret->verts, nullptr);
    ApplyOffset(caret->verts, c0);
    paint(caret, c0, caretColor);
    uilabel_detail::ReleaseText();
}

int32_t UILabel::CalculateOffsetToFit(brevix::String* text)
{
    UpdateVEXAText();
    // Overrides what UpdateVEXAText just loaded, so that codes and symbols are measured as the
    // plain characters they are typed as. The second Update makes the override count.
    VEXAText::encoding = false;
    VEXAText::symbolStyle = VEXAText::SymbolStyle::None;
    VEXAText::Update();
    const int32_t offset = VEXAText::CalculateOffsetToFit(text);
    uilabel_detail::ReleaseText();
    return offset;
}

bool UILabel::Wrap(brevix::String* text, brevix::String*& final, int32_t height)
{
    UpdateVEXAText();
    // Set after loading, which would otherwise put the label's own height back. The text passed in
    // is wrapped without touching the label's stored text or layout.
    VEXAText::rectHeight = height;
    const bool fits = VEXAText::WrapText(text, final);
    uilabel_detail::ReleaseText();
    return fits;
}

void UILabel::MakePixelPerfect()
{
    using OrmelEngine::Mathf;
    if (!get_isValid())
    {
        UIWidget::MakePixelPerfect();
        return;
    }
    OrmelEngine::Transform* t = get_cachedTransform();
    const Vector3 p = t->get_localPosition();
    // A whole position and a scale of 1 let one unit of the label match one unit of its parent, so
    // glyphs are not resampled.
    t->set_localPosition(Vector3{std::round(p.x), std::round(p.y), std::round(p.z)});
    t->set_localScale(Vector3{1, 1, 1});
    if (mOverflow == UILabelOverflow::ResizeFreely)
    {
        AssumeNaturalSize();
        return;
    }
    const int32_t w = get_width(), h = get_height();
    const UILabelOverflow over = mOverflow;
    // The natural size is measured in a rectangle too large to restrict it. ResizeHeight keeps its
    // width, since that is where its lines must break.
    if (over != UILabelOverflow::ResizeHeight)
        mWidth = 100000;
    mHeight = 100000;
    // ShrinkContent is borrowed because it does not write the widget's size, and it is set through
    // the field so as not to invalidate anything. The true mode returns right after the
    // measurement.
    mOverflow = UILabelOverflow::ShrinkContent;
    ProcessText(false, true);
    mOverflow = over;
    // The label may grow but not shrink below its former size: from width 120, a measured 95 stays
    // 120 and a measured 150.4 becomes 150.
    mWidth = std::max(w, std::max(Mathf::RoundToInt(mCalculatedSize.x), 2));
    mHeight = std::max(h, std::max(Mathf::RoundToInt(mCalculatedSize.y), 2));
    MarkAsChanged();
}

void UILabel::AssumeNaturalSize()
{
    using OrmelEngine::Mathf;
    if (!get_isValid())
        return;
    // Same measurement as in MakePixelPerfect, but the result replaces the old size even if
    // smaller, rounded up to even numbers.
    mWidth = 100000;
    mHeight = 100000;
    ProcessText(false, true);
    mWidth = uilabel_detail::MakeEven(Mathf::RoundToInt(mCalculatedSize.x));
    mHeight = uilabel_detail::MakeEven(Mathf::RoundToInt(mCalculatedSize.y));
    MarkAsChanged();
}

void UILabel::SetCurrentProgress()
{
    // Meant to be attached to a bar's change event; current is set while a bar notifies, and
    // outside of that the label keeps its text.
    if (!uilabel_detail::IsSet(UIProgressBar::current))
        return;
    char buffer[64];
    // Two decimals, so 0.5 shows as 0.50. The largest float has 39 digits before the point, so 64
    // bytes are enough.
    std::snprintf(buffer, sizeof buffer, "%.2f", (double)UIProgressBar::current->get_value());
    set_text(brevix::NewStringUtf8(buffer));
}

void UILabel::SetCurrentPercent()
{
    if (!uilabel_detail::IsSet(UIProgressBar::current))
        return;
    // Rounded, not cut off: 0.256 becomes 26%.
    const int32_t percent = OrmelEngine::Mathf::RoundToInt(UIProgressBar::current->get_value() * 100.0f);
    set_text(brevix::NewStringUtf8(std::to_string(percent) + "%"));
}

void UILabel::SetCurrentSelection()
{
    UIPopupList* list = UIPopupList::current;
    if (!uilabel_detail::IsSet(list))
        return;
    // For a localised list the value is a key, and the label shows its translation.
    set_text(list->isLocalized ? Localization::Get(list->get_value()) : list->get_value());
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void UILabel::OnInit()
{
    UIWidget::OnInit();
    uilabel_detail::EnsureStatics();
    // From here on a font rebuild reaches this label; OnDisable takes it out of the list again.
    mList->Add(this);
    SetActiveFont(get_trueTypeFont());
}

void UILabel::OnStart()
{
    UIWidget::OnStart();
    if (mLineWidth > 0.0f)
    {
        // A width stored in the old float field moves to the whole-number field, and zeroing it
        // keeps a later start from converting it again.
        mMaxLineWidth = OrmelEngine::Mathf::RoundToInt(mLineWidth);
        mLineWidth = 0.0f;
    }
    if (!mMultiline)
    {
        // The old single-line flag becomes a line limit of 1; it is then set back so that it does
        // not override a limit chosen later.
        mMaxLineCount = 1;
        mMultiline = true;
    }
    OrmelEngine::Material* mat = get_material();
    OrmelEngine::Shader* shader = uilabel_detail::IsSet(mat) ? mat->get_shader() : nullptr;
    // The shader's name is the sign of premultiplied alpha. This is settled before the layout
    // below, which passes the flag on to VEXAText.
    mPremultiply = uilabel_detail::IsSet(shader) &&
                   brevix::ToUtf8(shader->get_name()).find("Premultiplied") != std::string::npos;
    ProcessAndRequest();
}

void UILabel::OnDisable()
{
    // Gives back this label's share of the font, so that the last label to leave also detaches the
    // rebuild listener.
    SetActiveFont(nullptr);
    uilabel_detail::EnsureStatics();
    mList->Remove(this);
    UIWidget::OnDisable();
}

void UILabel::OnAnchor()
{
    if (mOverflow == UILabelOverflow::ResizeHeight)
    {
        // With both top and bottom anchored, the anchors decide the height, and a label that also
        // sized itself would fight them. It shrinks its text instead; with one of the two anchors
        // it may go on resizing.
        if (topAnchor != nullptr && topAnchor->target != nullptr && bottomAnchor != nullptr &&
            bottomAnchor->target != nullptr)
            mOverflow = UILabelOverflow::ShrinkContent;
    }
    else if (mOverflow == UILabelOverflow::ResizeFreely && get_isFullyAnchored())
        mOverflow = UILabelOverflow::ShrinkContent;
    UIWidget::OnAnchor();
}

void UILabel::UpgradeFrom265()
{
    // Runs first, because it turns the old scale into a width and height that the steps below
    // refine.
    ProcessText(true, true);
    if (mShrinkToFit)
    {
        set_overflowMethod(UILabelOverflow::ShrinkContent);
        mMaxLineCount = 0;
    }
    if (mMaxLineWidth != 0)
    {
        set_width(mMaxLineWidth);
        // An old width limit becomes the widget's width. If the number of lines was limited the
        // height follows the text, otherwise the text shrinks; labels without a width limit resize
        // freely.
        set_overflowMethod(mMaxLineCount > 0 ? UILabelOverflow::ResizeHeight : UILabelOverflow::ShrinkContent);
    }
    else
        set_overflowMethod(UILabelOverflow::ResizeFreely);
    if (mMaxLineHeight != 0)
        set_height(mMaxLineHeight);
    // Makes room for at least one line of the bitmap font.
    if (uilabel_detail::IsSet(mFont) && get_height() < mFont->get_defaultSize())
        set_height(mFont->get_defaultSize());
    // The old fields are emptied, since their meaning now lives in the size and the overflow mode.
    mMaxLineWidth = 0;
    mMaxLineHeight = 0;
    mShrinkToFit = false;
    // Left until the end, when the label has its final size.
    VEXATools::UpdateWidgetCollider(get_gameObject(), true);
}

BREVIX_DEFINE_CLASS(UILabel, UIWidget, kGameImage, "", "UILabel", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = UILabel;
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/UI/VEXA Label"}, {}, {}, {}});
    // These private fields are stored with the label but kept out of the inspector.
    auto HideInInspector = [](Field& field) {
        field.customAttributes.push_back(CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    StoredField(d.AddField("keepCrispWhenShrunk", &Self::keepCrispWhenShrunk, kFieldPublic));
    HideInInspector(StoredField(d.AddField("mTrueTypeFont", &Self::mTrueTypeFont, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mFont", &Self::mFont, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mText", &Self::mText, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mFontSize", &Self::mFontSize, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mFontStyle", &Self::mFontStyle, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mAlignment", &Self::mAlignment, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mEncoding", &Self::mEncoding, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mMaxLineCount", &Self::mMaxLineCount, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mEffectStyle", &Self::mEffectStyle, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mEffectColor", &Self::mEffectColor, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mSymbols", &Self::mSymbols, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mEffectDistance", &Self::mEffectDistance, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mOverflow", &Self::mOverflow, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mMaterial", &Self::mMaterial, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mApplyGradient", &Self::mApplyGradient, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mGradientTop", &Self::mGradientTop, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mGradientBottom", &Self::mGradientBottom, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mSpacingX", &Self::mSpacingX, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mSpacingY", &Self::mSpacingY, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mShrinkToFit", &Self::mShrinkToFit, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mMaxLineWidth", &Self::mMaxLineWidth, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mMaxLineHeight", &Self::mMaxLineHeight, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mLineWidth", &Self::mLineWidth, kFieldPrivate)));
    HideInInspector(StoredField(d.AddField("mMultiline", &Self::mMultiline, kFieldPrivate)));
    // From here on the fields are results or caches that can be computed again, so they are not
    // stored.
    d.AddField("mActiveTTF", &Self::mActiveTTF, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mDensity", &Self::mDensity, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mShouldBeProcessed", &Self::mShouldBeProcessed, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mProcessedText", &Self::mProcessedText, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mPremultiply", &Self::mPremultiply, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mCalculatedSize", &Self::mCalculatedSize, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mScale", &Self::mScale, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mPrintedSize", &Self::mPrintedSize, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mLastWidth", &Self::mLastWidth, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mLastHeight", &Self::mLastHeight, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mReportedLoop", &Self::mReportedLoop, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mTextFits", &Self::mTextFits, kFieldPrivate | kFieldNotSerialized);
    d.AddStaticField("mList", &Self::mList, kFieldPrivate);
    d.AddStaticField("mFontUsage", &Self::mFontUsage, kFieldPrivate);
    d.AddStaticField("mTempVerts", &Self::mTempVerts, kFieldPrivate);
    d.AddStaticField("mTempIndices", &Self::mTempIndices, kFieldPrivate);
    d.AddCtor<&Self::ctor>();

    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual | kMethodSpecialName;
    d.AddMethod<&Self::get_text>("get_text", kProperty);
    d.AddMethod<&Self::set_text>("set_text", kProperty, {"value"});
    d.AddMethod<&Self::get_bitmapFont>("get_bitmapFont", kProperty);
    d.AddMethod<&Self::set_bitmapFont>("set_bitmapFont", kProperty, {"value"});
    // The older name font reaches the same accessors as bitmapFont, for scripts that still use it.
    d.AddMethod<&Self::get_bitmapFont>("get_font", kProperty);
    d.AddMethod<&Self::set_bitmapFont>("set_font", kProperty, {"value"});
    d.AddMethod<&Self::get_trueTypeFont>("get_trueTypeFont", kProperty);
    d.AddMethod<&Self::set_trueTypeFont>("set_trueTypeFont", kProperty, {"value"});
    d.AddMethod<&Self::get_ambigiousFont>("get_ambigiousFont", kProperty);
    d.AddMethod<&Self::set_ambigiousFont>("set_ambigiousFont", kProperty, {"value"});
    d.AddMethod<&Self::get_material>("get_material", kOverride);
    d.AddMethod<&Self::set_material>("set_material", kOverride, {"value"});
    d.AddMethod<&Self::get_defaultFontSize>("get_defaultFontSize", kProperty);
    d.AddMethod<&Self::get_fontSize>("get_fontSize", kProperty);
    d.AddMethod<&Self::set_fontSize>("set_fontSize", kProperty, {"value"});
    d.AddMethod<&Self::get_fontStyle>("get_fontStyle", kProperty);
    d.AddMethod<&Self::set_fontStyle>("set_fontStyle", kProperty, {"value"});
    d.AddMethod<&Self::get_alignment>("get_alignment", kProperty);
    d.AddMethod<&Self::set_alignment>("set_alignment", kProperty, {"value"});
    d.AddMethod<&Self::get_applyGradient>("get_applyGradient", kProperty);
    d.AddMethod<&Self::set_applyGradient>("set_applyGradient", kProperty, {"value"});
    d.AddMethod<&Self::get_gradientTop>("get_gradientTop", kProperty);
    d.AddMethod<&Self::set_gradientTop>("set_gradientTop", kProperty, {"value"});
    d.AddMethod<&Self::get_gradientBottom>("get_gradientBottom", kProperty);
    d.AddMethod<&Self::set_gradientBottom>("set_gradientBottom", kProperty, {"value"});
    d.AddMethod<&Self::get_spacingX>("get_spacingX", kProperty);
    d.AddMethod<&Self::set_spacingX>("set_spacingX", kProperty, {"value"});
    d.AddMethod<&Self::get_spacingY>("get_spacingY", kProperty);
    d.AddMethod<&Self::set_spacingY>("set_spacingY", kProperty, {"value"});
    d.AddMethod<&Self::get_keepCrisp>("get_keepCrisp", kProperty);
    d.AddMethod<&Self::get_supportEncoding>("get_supportEncoding", kProperty);
    d.AddMethod<&Self::set_supportEncoding>("set_supportEncoding", kProperty, {"value"});
    d.AddMethod<&Self::get_symbolStyle>("get_symbolStyle", kProperty);
    d.AddMethod<&Self::set_symbolStyle>("set_symbolStyle", kProperty, {"value"});
    d.AddMethod<&Self::get_overflowMethod>("get_overflowMethod", kProperty);
    d.AddMethod<&Self::set_overflowMethod>("set_overflowMethod", kProperty, {"value"});
    d.AddMethod<&Self::get_multiLine>("get_multiLine", kProperty);
    d.AddMethod<&Self::set_multiLine>("set_multiLine", kProperty, {"value"});
    d.AddMethod<&Self::get_maxLineCount>("get_maxLineCount", kProperty);
    d.AddMethod<&Self::set_maxLineCount>("set_maxLineCount", kProperty, {"value"});
    d.AddMethod<&Self::get_effectStyle>("get_effectStyle", kProperty);
    d.AddMethod<&Self::set_effectStyle>("set_effectStyle", kProperty, {"value"});
    d.AddMethod<&Self::get_effectColor>("get_effectColor", kProperty);
    d.AddMethod<&Self::set_effectColor>("set_effectColor", kProperty, {"value"});
    d.AddMethod<&Self::get_effectDistance>("get_effectDistance", kProperty);
    d.AddMethod<&Self::set_effectDistance>("set_effectDistance", kProperty, {"value"});
    d.AddMethod<&Self::get_shrinkToFit>("get_shrinkToFit", kProperty);
    d.AddMethod<&Self::set_shrinkToFit>("set_shrinkToFit", kProperty, {"value"});
    d.AddMethod<&Self::get_shouldBeProcessed>("get_shouldBeProcessed", kProperty);
    d.AddMethod<&Self::set_shouldBeProcessed>("set_shouldBeProcessed", kProperty, {"value"});
    d.AddMethod<&Self::get_isValid>("get_isValid", kProperty);
    d.AddMethod<&Self::get_processedText>("get_processedText", kProperty);
    d.AddMethod<&Self::get_printedSize>("get_printedSize", kProperty);
    d.AddMethod<&Self::get_isAnchoredHorizontally>("get_isAnchoredHorizontally", kOverride);
    d.AddMethod<&Self::get_isAnchoredVertically>("get_isAnchoredVertically", kOverride);
    d.AddMethod<&Self::get_localCorners>("get_localCorners", kOverride);
    d.AddMethod<&Self::get_worldCorners>("get_worldCorners", kOverride);
    d.AddMethod<&Self::get_localSize>("get_localSize", kOverride);
    d.AddMethod<&Self::get_drawingDimensions>("get_drawingDimensions", kOverride);
    d.AddMethod<&Self::GetSides>("GetSides", kMethodPublic | kMethodVirtual, {"relativeTo"});
    d.AddMethod<&Self::MarkAsChanged>("MarkAsChanged", kMethodPublic | kMethodVirtual);
    // ProcessText is overloaded, so the cast picks the version to register; the other overloads
    // below need the same.
    d.AddMethod<static_cast<void (Self::*)()>(&Self::ProcessText)>("ProcessText", kMethodPublic);
    d.AddMethod<static_cast<void (Self::*)(bool, bool)>(&Self::ProcessText)>("ProcessText", kMethodFamily,
                                                                            {"legacyMode", "full"});
    d.AddMethod<&Self::ProcessAndRequest>("ProcessAndRequest", kMethodFamily);
    d.AddMethod<&Self::UpdateVEXAText>("UpdateVEXAText", kMethodPublic);
    d.AddMethod<&Self::SetActiveFont>("SetActiveFont", kMethodFamily, {"fnt"});
    // The font's rebuild listener looks this up by name and parameter count, so both must stay in
    // step with RebuildListener.
    d.AddMethod<&Self::OnFontTextureChanged>("OnFontTextureChanged", kMethodPrivate | kMethodStatic);
    d.AddMethod<&Self::OnFill>("OnFill", kMethodPublic | kMethodVirtual, {"verts", "uvs", "cols"});
    d.AddMethod<&Self::ApplyOffset>("ApplyOffset", kMethodPublic, {"verts", "start"});
    d.AddMethod<&Self::ApplyShadow>("ApplyShadow", kMethodPublic, {"verts", "uvs", "cols", "start", "end", "x", "y"});
    d.AddMethod<static_cast<int32_t (Self::*)(Vector3)>(&Self::GetCharacterIndexAtPosition)>(
        "GetCharacterIndexAtPosition", kMethodPublic, {"worldPos"});
    d.AddMethod<static_cast<int32_t (Self::*)(Vector2)>(&Self::GetCharacterIndexAtPosition)>(
        "GetCharacterIndexAtPosition", kMethodPublic, {"localPos"});
    // A second name for the position lookup. It shares the name GetCharacterIndex with the key
    // version further down, and the parameters tell them apart.
    d.AddMethod<static_cast<int32_t (Self::*)(Vector3)>(&Self::GetCharacterIndexAtPosition)>(
        "GetCharacterIndex", kMethodPublic, {"worldPos"});
    d.AddMethod<static_cast<int32_t (Self::*)(Vector2)>(&Self::GetCharacterIndexAtPosition)>(
        "GetCharacterIndex", kMethodPublic, {"localPos"});
    d.AddMethod<static_cast<brevix::String* (Self::*)(Vector3)>(&Self::GetWordAtPosition)>(
        "GetWordAtPosition", kMethodPublic, {"worldPos"});
    d.AddMethod<static_cast<brevix::String* (Self::*)(Vector2)>(&Self::GetWordAtPosition)>(
        "GetWordAtPosition", kMethodPublic, {"localPos"});
    d.AddMethod<&Self::GetWordAtCharacterIndex>("GetWordAtCharacterIndex", kMethodPublic, {"characterIndex"});
    d.AddMethod<static_cast<brevix::String* (Self::*)(Vector3)>(&Self::GetUrlAtPosition)>(
        "GetUrlAtPosition", kMethodPublic, {"worldPos"});
    d.AddMethod<static_cast<brevix::String* (Self::*)(Vector2)>(&Self::GetUrlAtPosition)>(
        "GetUrlAtPosition", kMethodPublic, {"localPos"});
    d.AddMethod<&Self::GetUrlAtCharacterIndex>("GetUrlAtCharacterIndex", kMethodPublic, {"characterIndex"});
    d.AddMethod<static_cast<int32_t (Self::*)(int32_t, OrmelEngine::KeyCode)>(&Self::GetCharacterIndex)>(
        "GetCharacterIndex", kMethodPublic, {"currentIndex", "key"});
    d.AddMethod<&Self::PrintOverlay>("PrintOverlay", kMethodPublic,
                                     {"start", "end", "caret", "highlight", "caretColor", "highlightColor"});
    d.AddMethod<&Self::CalculateOffsetToFit>("CalculateOffsetToFit", kMethodPublic, {"text"});
    d.AddMethod<static_cast<bool (Self::*)(brevix::String*, brevix::String*&, int32_t)>(&Self::Wrap)>(
        "Wrap", kMethodPublic, {"text", "final", "height"});
    d.AddMethod<&Self::MakePixelPerfect>("MakePixelPerfect", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::AssumeNaturalSize>("AssumeNaturalSize", kMethodPublic);
    d.AddMethod<&Self::SetCurrentProgress>("SetCurrentProgress", kMethodPublic);
    d.AddMethod<&Self::SetCurrentPercent>("SetCurrentPercent", kMethodPublic);
    d.AddMethod<&Self::SetCurrentSelection>("SetCurrentSelection", kMethodPublic);
    d.AddMethod<&Self::OnInit>("OnInit", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnStart>("OnStart", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnAnchor>("OnAnchor", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::UpgradeFrom265>("UpgradeFrom265", kMethodFamily | kMethodVirtual);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UILabelEffect, Game::kGameImage, "", "UILabel+Effect")
{
    BREVIX_ENUM_VALUE(Game::UILabelEffect, None);
    BREVIX_ENUM_VALUE(Game::UILabelEffect, Shadow);
    BREVIX_ENUM_VALUE(Game::UILabelEffect, Outline);
}

// The plus sign is the runtime's notation for a type nested in UILabel, although the enum stands
// on its own here.
BREVIX_DEFINE_ENUM(Game::UILabelOverflow, Game::kGameImage, "", "UILabel+Overflow")
{
    BREVIX_ENUM_VALUE(Game::UILabelOverflow, ShrinkContent);
    BREVIX_ENUM_VALUE(Game::UILabelOverflow, ClampContent);
    BREVIX_ENUM_VALUE(Game::UILabelOverflow, ResizeFreely);
    BREVIX_ENUM_VALUE(Game::UILabelOverflow, ResizeHeight);
}

BREVIX_DEFINE_ENUM(Game::UILabelCrispness, Game::kGameImage, "", "UILabel+Crispness")
{
    BREVIX_ENUM_VALUE(Game::UILabelCrispness, Never);
    BREVIX_ENUM_VALUE(Game::UILabelCrispness, OnDesktop);
    BREVIX_ENUM_VALUE(Game::UILabelCrispness, Always);
}
