/*
 * Builds, animates and tears down a drop-down list, and turns a chosen row into an announced
 * selection. OnClick leads to Open, which creates the rows and binds each one's listener to the
 * item handlers; a press or an arrow key goes through Select to TriggerCallbacks, while Close
 * drops the references to the built objects. mChild marks the open state, and mLabelList holds the
 * rows that OnKey steps through. OnEnable and Start first convert older stored settings to the
 * current fields, so the rest deals with one font and one list of delegates. LanguageSelection is
 * a client that reads the announcing list through the static `current`. The class descriptions at
 * the end register methods by name, and delegate binding looks them up there.
 */
#include "game/uikit/UIPopupList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameScripts.h"
#include "game/uikit/AnnouncementScope.h"
#include "game/uikit/Localization.h"
#include "game/uikit/UIAtlas.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIEventListener.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/UIKeyNavigation.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIPlayTriggers.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/UITweens.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Physics2D/Collider2D.h"

namespace Game
{
namespace uipopuplist_detail
{
using OrmelEngine::Vector3;

// Checked cast that gives null both for null and for an object of another class, so callers can
// use the result itself as the type test.
template <class T>
T* As(brevix::Object* o)
{
    return o != nullptr && brevix::IsInstanceOf(o, T::StaticClass()) ? static_cast<T*>(o) : nullptr;
}

// Asks the engine's own conversion to bool instead of comparing the pointer with null, so the
// engine decides whether a reference still counts as set.
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// Rounds to the nearest integer, where a plain cast would cut the fraction off. In the default
// rounding mode halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
int32_t Round(float v)
{
    return static_cast<int32_t>(std::nearbyint(v));
}

bool Empty(brevix::String* s)
{
    return brevix::Strings::IsNullOrEmpty(s);
}

// Finds the handler at run time by name and parameter count. Both must match the AddMethod entries
// of the class description, so renaming a handler means changing the string passed here too.
template <class D>
D* Bound(UIPopupList* self, const char* method, int32_t params)
{
    return brevix::NewDelegate<D>(self, brevix::ClassFindMethod(self->klass, method, params));
}
} // namespace uipopuplist_detail

// Also serves as the re-entry guard of TriggerCallbacks: while it names a list, changes to that
// list's value are stored but not announced again.
UIPopupList* UIPopupList::current;

void UIPopupList::ctor()
{
    UIWidgetContainer::ctor();
    fontSize = 16;
    alignment = VEXAText::Alignment::Left;
    // Start, OnClick and Open read the count without a null check, so the list has to exist from
    // construction on.
    items = brevix::List<brevix::String*>::Create();
    padding = OrmelEngine::Vector2{4, 4};
    textColor = OrmelEngine::Color{1, 1, 1, 1};
    backgroundColor = OrmelEngine::Color{1, 1, 1, 1};
    highlightColor = OrmelEngine::Color{225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1};
    isAnimated = true;
    onChange = EventDelegate::NewList();
    mLabelList = brevix::List<UILabel*>::Create();
    functionName = brevix::NewStringUtf8("OnSelectionChange");
}

// Stores the value without checking that it is among the items. Setting the same value again
// announces it again; setting null clears the selection silently.
void UIPopupList::set_value(brevix::String* value)
{
    mSelectedItem = value;
    if (mSelectedItem != nullptr)
        TriggerCallbacks();
}

// Close clears mChild at once, so a list that is still fading out already reads as closed.
bool UIPopupList::get_isOpen()
{
    return uipopuplist_detail::IsSet(mChild);
}

// The older `font` field does not count here; OnEnable moves it into one of these two before a
// click can rely on this.
bool UIPopupList::get_isValid()
{
    return uipopuplist_detail::IsSet(bitmapFont) || uipopuplist_detail::IsSet(trueTypeFont);
}

OrmelEngine::Object* UIPopupList::get_ambigiousFont()
{
    using uipopuplist_detail::IsSet;
    if (IsSet(trueTypeFont))
        return trueTypeFont;
    if (IsSet(bitmapFont))
        return bitmapFont;
    return font;
}

// Setting one kind of font clears the other and the older field, so one source remains. Null or an
// object of any other class leaves the fonts as they were.
void UIPopupList::set_ambigiousFont(OrmelEngine::Object* value)
{
    if (auto* ttf = uipopuplist_detail::As<OrmelEngine::Font>(value))
    {
        trueTypeFont = ttf;
        bitmapFont = nullptr;
        font = nullptr;
    }
    else if (auto* bmf = uipopuplist_detail::As<UIFont>(value))
    {
        bitmapFont = bmf;
        trueTypeFont = nullptr;
        font = nullptr;
    }
}

// With only a bitmap font this is the font's own size, and get_activeFontScale supplies the factor
// up to fontSize. For a default size of 20 and a fontSize of 30 the two give 20 and 1.5, whose
// product is 30. A TrueType font wins if both are set, and then the size is fontSize and the scale
// 1.
int32_t UIPopupList::get_activeFontSize()
{
    using uipopuplist_detail::IsSet;
    return IsSet(trueTypeFont) || !IsSet(bitmapFont) ? fontSize : bitmapFont->get_defaultSize();
}

float UIPopupList::get_activeFontScale()
{
    using uipopuplist_detail::IsSet;
    if (IsSet(trueTypeFont) || !IsSet(bitmapFont))
        return 1.0f;
    return static_cast<float>(fontSize) / static_cast<float>(bitmapFont->get_defaultSize());
}

// The list handles keys itself unless an enabled UIKeyNavigation sits on the same object, so the
// two don't both react to one key press.
bool UIPopupList::get_handleEvents()
{
    UIKeyNavigation* keys = GetComponent<UIKeyNavigation>();
    return !uipopuplist_detail::IsSet(keys) || !keys->get_enabled();
}

// Works by switching the UIKeyNavigation the opposite way. Without that component it does nothing
// and get_handleEvents stays true.
void UIPopupList::set_handleEvents(bool value)
{
    if (UIKeyNavigation* keys = GetComponent<UIKeyNavigation>(); uipopuplist_detail::IsSet(keys))
        keys->set_enabled(!value);
}

void UIPopupList::TriggerCallbacks()
{
    // A handler that sets this list's value from inside the announcement would otherwise recurse.
    // The new value is kept, and handlers that run later read it through get_value.
    if (current == this)
        return;
    AnnouncementScope<UIPopupList> announcing(current, this);
    if (mLegacyEvent != nullptr)
        mLegacyEvent->Invoke(mSelectedItem);
    // The message is sent only when no delegate is valid. DontRequireReceiver lets the receiver
    // lack a method of that name without an error.
    if (EventDelegate::IsValid(onChange))
        EventDelegate::Execute(onChange);
    else if (uipopuplist_detail::IsSet(eventReceiver) && !uipopuplist_detail::Empty(functionName))
        eventReceiver->SendMessage(functionName, mSelectedItem, OrmelEngine::SendMessageOptions::DontRequireReceiver);
}

// Converts older stored settings step by step. Each source field is emptied once used, so enabling
// the component again doesn't convert it twice.
void UIPopupList::OnEnable()
{
    using uipopuplist_detail::IsSet;
    // Valid delegates replace the message route, so its target is dropped.
    if (EventDelegate::IsValid(onChange))
    {
        eventReceiver = nullptr;
        functionName = nullptr;
    }
    // A dynamic font hands over its TrueType font and style. Any other one becomes the bitmap
    // font, but only if none is set already.
    if (IsSet(font))
    {
        if (font->get_isDynamic())
        {
            trueTypeFont = font->get_dynamicFont();
            fontStyle = font->get_dynamicFontStyle();
            mUseDynamicFont = true;
        }
        else if (!IsSet(bitmapFont))
        {
            bitmapFont = font;
            mUseDynamicFont = false;
        }
        font = nullptr;
    }
    // Turns a relative scale into an absolute size: a default size of 20 with a textScale of 0.8
    // gives 16. This has to run after the step above, which may set bitmapFont, and before the
    // step below, which may clear it.
    if (textScale != 0.0f)
    {
        fontSize = IsSet(bitmapFont) ? uipopuplist_detail::Round(bitmapFont->get_defaultSize() * textScale) : 16;
        textScale = 0.0f;
    }
    // A bitmap font that merely wraps a dynamic one is replaced by the font it wraps, so labels
    // get the TrueType font directly.
    if (!IsSet(trueTypeFont) && IsSet(bitmapFont) && bitmapFont->get_isDynamic())
    {
        trueTypeFont = bitmapFont->get_dynamicFont();
        bitmapFont = nullptr;
    }
}

// Leaves one of the two font fields in use after an edit. Both are read into locals and cleared
// first, then the winner is written back.
void UIPopupList::OnValidate()
{
    using uipopuplist_detail::IsSet;
    OrmelEngine::Font* ttf = trueTypeFont;
    UIFont* fnt = bitmapFont;
    bitmapFont = nullptr;
    trueTypeFont = nullptr;
    // With both fonts set, mUseDynamicFont tells which kind was in use before, and the other one,
    // being the new choice, wins. If it is false the TrueType font is taken; if it is true the
    // bitmap font is taken by the next branch.
    if (IsSet(ttf) && (!IsSet(fnt) || !mUseDynamicFont))
    {
        bitmapFont = nullptr;
        trueTypeFont = ttf;
        mUseDynamicFont = true;
    }
    else if (IsSet(fnt))
    {
        if (fnt->get_isDynamic())
        {
            trueTypeFont = fnt->get_dynamicFont();
            fontStyle = fnt->get_dynamicFontStyle();
            fontSize = fnt->get_defaultSize();
            mUseDynamicFont = true;
        }
        else
        {
            bitmapFont = fnt;
            mUseDynamicFont = false;
        }
    }
    else
    {
        trueTypeFont = ttf;
        mUseDynamicFont = true;
    }
}

// Makes the first announcement: the first item when nothing is selected, otherwise the stored
// selection, so that listeners start in step with the list.
void UIPopupList::Start()
{
    // The label is subscribed before the announcement below so that it receives that one too.
    // Clearing the field keeps it from being added a second time.
    if (uipopuplist_detail::IsSet(textLabel))
    {
        EventDelegate::Add(onChange, brevix::NewDelegate<EventDelegate::Callback>(
                                         textLabel, brevix::ClassFindMethod(textLabel->klass, "SetCurrentSelection", 0)));
        textLabel = nullptr;
    }
    // The class is marked ExecuteInEditMode, so this also runs in the editor, where no selection
    // should be made or announced.
    if (!OrmelEngine::Application::get_isPlaying())
        return;
    if (uipopuplist_detail::Empty(mSelectedItem))
    {
        if (items->get_Count() > 0)
            set_value(items->get_Item(0));
    }
    else
    {
        TriggerCallbacks();
    }
}

// The selection itself doesn't change; announcing it again lets listeners show its text in the new
// language.
void UIPopupList::OnLocalize()
{
    if (isLocalized)
        TriggerCallbacks();
}

// Shifts the label's position left and up by the sprite's border, so the border lies outside the
// text. With borders of 3 and 5 and a pixel size of 1, a label at (10, -4, -1) puts the highlight
// at (7, 1, 0). Without a highlight, label or sprite the result is zero.
OrmelEngine::Vector3 UIPopupList::GetHighlightPosition()
{
    using uipopuplist_detail::IsSet;
    if (!IsSet(mHighlightedLabel) || !IsSet(mHighlight))
        return OrmelEngine::Vector3{0, 0, 0};
    UISpriteData* sp = mHighlight->GetAtlasSprite();
    if (sp == nullptr)
        return OrmelEngine::Vector3{0, 0, 0};
    const float p = atlas->get_pixelSize();
    const float offsetX = static_cast<float>(sp->borderLeft) * p;
    const float offsetY = static_cast<float>(sp->borderTop) * p;
    return mHighlightedLabel->get_cachedTransform()->get_localPosition() + OrmelEngine::Vector3{-offsetX, offsetY, 1};
}

// Retargets the running tween on each step until the tween is disabled or gone, then clears
// mTweening so that Highlight may start a new coroutine.
brevix::Enumerator UIPopupList::UpdateTweenPosition()
{
    using uipopuplist_detail::IsSet;
    if (IsSet(mHighlight) && IsSet(mHighlightedLabel))
    {
        TweenPosition* tp = mHighlight->GetComponent<TweenPosition>();
        // The highlight follows a label that may itself still be sliding into place.
        while (IsSet(tp) && tp->get_enabled())
        {
            tp->to = GetHighlightPosition();
            co_yield static_cast<brevix::Object*>(nullptr);
        }
    }
    mTweening = false;
}

// Records the label first, since GetHighlightPosition reads it from the field. The move is either
// a 0.1 s tween or a direct jump.
void UIPopupList::Highlight(UILabel* lbl, bool instant)
{
    using uipopuplist_detail::IsSet;
    if (!IsSet(mHighlight))
        return;
    mHighlightedLabel = lbl;
    if (mHighlight->GetAtlasSprite() == nullptr)
        return;
    const OrmelEngine::Vector3 pos = GetHighlightPosition();
    if (!instant && isAnimated)
    {
        TweenPosition::Begin(mHighlight->get_gameObject(), 0.1f, pos)->method = UITweenerMethod::EaseOut;
        if (!mTweening)
        {
            // Set before the start because the coroutine clears it on ending. Set afterwards, a
            // coroutine that ended within the call would leave it true, and no later move would be
            // followed.
            mTweening = true;
            StartCoroutine(UpdateTweenPosition().AsEnumerator());
        }
    }
    else
    {
        mHighlight->get_cachedTransform()->set_localPosition(pos);
    }
}

void UIPopupList::Select(UILabel* lbl, bool instant)
{
    // The item handlers hear any object their listener is put on; one without a label selects nothing.
    if (!uipopuplist_detail::IsSet(lbl))
        return;
    Highlight(lbl, instant);
    UIEventListener* listener = lbl->get_gameObject()->GetComponent<UIEventListener>();
    // The item string comes from the listener's parameter, which Open fills, and not from the
    // label's text, which may be translated. A missing listener or a parameter that isn't a string
    // leaves the selection null and unannounced.
    mSelectedItem = listener != nullptr ? uipopuplist_detail::As<brevix::String>(listener->parameter) : nullptr;
    if (mSelectedItem != nullptr)
        TriggerCallbacks();
    // Plays the control's own click sounds, since the press landed on a row and not on the
    // control.
    brevix::Array<UIPlaySound*>* sounds = GetComponents<UIPlaySound>();
    for (uint64_t i = 0; i < sounds->Length(); ++i)
    {
        UIPlaySound* snd = (*sounds)[i];
        if (snd->trigger == UIPlaySound::Trigger::OnClick)
            VEXATools::PlaySound(snd->audioClip, snd->volume, 1.0f);
    }
}

void UIPopupList::OnItemHover(OrmelEngine::GameObject* go, bool isOver)
{
    if (isOver)
        Highlight(go->GetComponent<UILabel>(), false);
}

// The selection is made on press and OnItemClick only closes, so by the time the click arrives the
// value has already been announced.
void UIPopupList::OnItemPress(OrmelEngine::GameObject* go, bool isPressed)
{
    if (isPressed)
        Select(go->GetComponent<UILabel>(), true);
}

void UIPopupList::OnItemClick(OrmelEngine::GameObject*)
{
    Close();
}

// The arrow keys select and announce at each step while the list stays open. They stop at both
// ends: with three rows and index 2 highlighted, Down tests 3 < 3 and does nothing. On a closed
// list mLabelList is empty, so the arrows have no effect.
void UIPopupList::OnKey(OrmelEngine::KeyCode key)
{
    if (!get_enabled() || !VEXATools::GetActive(get_gameObject()) || !get_handleEvents())
        return;
    int32_t i = mLabelList->IndexOf(mHighlightedLabel);
    // If no row is highlighted, the first counts as the current one, so Down picks the second.
    if (i == -1)
        i = 0;
    if (key == OrmelEngine::KeyCode::UpArrow)
    {
        if (i > 0)
            Select(mLabelList->get_Item(i - 1), false);
    }
    else if (key == OrmelEngine::KeyCode::DownArrow)
    {
        if (i + 1 < mLabelList->get_Count())
            Select(mLabelList->get_Item(i + 1), false);
    }
    else if (key == OrmelEngine::KeyCode::Escape)
    {
        Close();
    }
}

void UIPopupList::OnSelect(bool isSelected)
{
    if (!isSelected)
        Close();
}

// Does nothing when no list is open, so several triggers may call it in a row, such as a click
// followed by a loss of selection.
void UIPopupList::Close()
{
    using uipopuplist_detail::IsSet;
    if (!IsSet(mChild))
        return;
    mLabelList->Clear();
    // Gives the keys back to UIKeyNavigation, undoing the call in Open.
    set_handleEvents(false);
    if (isAnimated)
    {
        brevix::Array<UIWidget*>* widgets = mChild->GetComponentsInChildren<UIWidget>();
        for (uint64_t i = 0; i < widgets->Length(); ++i)
        {
            UIWidget* w = (*widgets)[i];
            OrmelEngine::Color c = w->get_color();
            c.a = 0.0f;
            TweenColor::Begin(w->get_gameObject(), animSpeed, c)->method = UITweenerMethod::EaseOut;
        }
        brevix::Array<OrmelEngine::Collider*>* cols = mChild->GetComponentsInChildren<OrmelEngine::Collider>();
        for (uint64_t i = 0; i < cols->Length(); ++i)
            (*cols)[i]->set_enabled(false);
        // The delay equals the length of the fade above, so the object lasts until its widgets are
        // transparent.
        OrmelEngine::Object::Destroy(mChild, animSpeed);
    }
    else
    {
        OrmelEngine::Object::Destroy(mChild);
    }
    // Cleared at once even if the object is still fading, so OnClick finds no child and can build
    // a new list beside the old one.
    mBackground = nullptr;
    mHighlight = nullptr;
    mChild = nullptr;
}

// The present colour is read before its alpha is zeroed, because it is the tween's target. The
// widget must have its final colour by now.
void UIPopupList::AnimateColor(UIWidget* widget)
{
    const OrmelEngine::Color c = widget->get_color();
    widget->set_color(OrmelEngine::Color{c.r, c.g, c.b, 0.0f});
    TweenColor::Begin(widget->get_gameObject(), animSpeed, c)->method = UITweenerMethod::EaseOut;
}

// Slides the widget from the edge nearest the control to where it stands now, so its final
// position has to be set before the call. That edge is `bottom` for a list above the control and 0
// for one below.
void UIPopupList::AnimatePosition(UIWidget* widget, bool placeAbove, float bottom)
{
    OrmelEngine::Transform* t = widget->get_cachedTransform();
    const OrmelEngine::Vector3 target = t->get_localPosition();
    t->set_localPosition(OrmelEngine::Vector3{target.x, placeAbove ? bottom : 0.0f, target.z});
    TweenPosition::Begin(widget->get_gameObject(), animSpeed, target)->method = UITweenerMethod::EaseOut;
}

// Unrolls the background from the height of one row. With a text height of 16, a border of 5 and a
// full height of 74, minHeight is 16 + 10 = 26 and the scale starts at 26 / 74, about 0.35. The
// widget's height must already be set, as it is the divisor.
void UIPopupList::AnimateScale(UIWidget* widget, bool placeAbove, float bottom)
{
    OrmelEngine::GameObject* go = widget->get_gameObject();
    OrmelEngine::Transform* t = widget->get_cachedTransform();
    const float minHeight = get_activeFontSize() * get_activeFontScale() + mBgBorder * 2.0f;
    t->set_localScale(OrmelEngine::Vector3{1.0f, minHeight / static_cast<float>(widget->get_height()), 1.0f});
    TweenScale::Begin(go, animSpeed, OrmelEngine::Vector3{1, 1, 1})->method = UITweenerMethod::EaseOut;
    // The pivot is the top edge, so a list above the control must also move for its bottom edge to
    // stay put. From y = 5 it starts at 5 - 74 + 26 = -43; its bottom is then -43 - 26 = -69, the
    // same as 5 - 74 at full size.
    if (placeAbove)
    {
        const OrmelEngine::Vector3 pos = t->get_localPosition();
        t->set_localPosition(OrmelEngine::Vector3{pos.x, pos.y - static_cast<float>(widget->get_height()) + minHeight, pos.z});
        TweenPosition::Begin(go, animSpeed, pos)->method = UITweenerMethod::EaseOut;
    }
}

void UIPopupList::Animate(UIWidget* widget, bool placeAbove, float bottom)
{
    AnimateColor(widget);
    AnimatePosition(widget, placeAbove, bottom);
}

// Opens only if no list is open and there is an atlas, a font and at least one item. Every other
// click goes to Close, which makes a second click on the control shut the list.
void UIPopupList::OnClick()
{
    using uipopuplist_detail::IsSet;
    if (get_enabled() && VEXATools::GetActive(get_gameObject()) && !IsSet(mChild) && IsSet(atlas) && get_isValid() &&
        items->get_Count() > 0)
        Open();
    else
        Close();
}

// Measures the rows while creating them, then sizes colliders, labels, background and highlight to
// the widest one. Animation comes after sizing because the tweens take the final values as their
// targets.
void UIPopupList::Open()
{
    using uipopuplist_detail::IsSet;
    using uipopuplist_detail::Round;
    using OrmelEngine::Vector3;
    mLabelList->Clear();
    // The panel is looked up once and kept. Without one, the return comes before UIKeyNavigation
    // is switched off, so navigation goes on working.
    if (!IsSet(mPanel))
    {
        mPanel = UIPanel::Find(get_transform());
        if (!IsSet(mPanel))
            return;
    }
    set_handleEvents(true);

    OrmelEngine::Transform* myTrans = get_transform();
    OrmelEngine::Transform* parent = myTrans->get_parent();
    // Taken relative to the parent, because the list becomes a sibling of the control and is
    // placed in the parent's space.
    const OrmelEngine::Bounds bounds = VEXAMath::CalculateRelativeWidgetBounds(parent, myTrans);

    mChild = brevix::New<OrmelEngine::GameObject>();
    mChild->ctor_name(brevix::NewStringUtf8("Drop-down List"));
    mChild->set_layer(get_gameObject()->get_layer());
    OrmelEngine::Transform* t = mChild->get_transform();
    t->set_parent(parent);
    // The list hangs from the lower left corner of the control; the last step moves it if it has
    // to go above.
    t->set_localPosition(bounds.get_min());
    t->set_localRotation(OrmelEngine::Quaternion::get_identity());
    t->set_localScale(Vector3{1, 1, 1});

    mBackground = VEXATools::AddSprite(mChild, atlas, backgroundSprite);
    mBackground->set_pivot(UIWidgetPivot::TopLeft);
    mBackground->set_depth(VEXATools::CalculateNextDepth(mPanel->get_gameObject()));
    mBackground->set_color(backgroundColor);
    const OrmelEngine::Vector4 bgPadding = mBackground->get_border();
    // Kept in a field for AnimateScale, which needs the border to work out the one-row height.
    mBgBorder = bgPadding.y;
    mBackground->get_cachedTransform()->set_localPosition(Vector3{0, bgPadding.y, 0});

    mHighlight = VEXATools::AddSprite(mChild, atlas, highlightSprite);
    mHighlight->set_pivot(UIWidgetPivot::TopLeft);
    mHighlight->set_color(highlightColor);
    UISpriteData* hlsp = mHighlight->GetAtlasSprite();
    if (hlsp == nullptr)
        return;

    const float hlspHeight = static_cast<float>(hlsp->borderTop);
    const float hlspLeft = static_cast<float>(hlsp->borderLeft);
    const float fontHeight = static_cast<float>(get_activeFontSize());
    const float dynScale = get_activeFontScale();
    const float labelHeight = fontHeight * dynScale;
    // x gathers the widest text and y is the top of the next row, running downwards into negative
    // values.
    float x = 0.0f;
    float y = -padding.y;
    // A bitmap font is laid out at its own size and then scaled through the transform by dynScale,
    // while a TrueType font is laid out at fontSize directly.
    const int32_t labelSize = IsSet(bitmapFont) ? bitmapFont->get_defaultSize() : fontSize;
    brevix::List<UILabel*>* labels = brevix::List<UILabel*>::Create();
    for (int32_t i = 0; i < items->get_Count(); ++i)
    {
        brevix::String* s = items->get_Item(i);
        UILabel* lbl = VEXATools::AddWidget<UILabel>(mChild);
        lbl->get_gameObject()->set_name(brevix::NewStringUtf8(std::to_string(i)));
        lbl->set_pivot(UIWidgetPivot::TopLeft);
        lbl->set_bitmapFont(bitmapFont);
        lbl->set_trueTypeFont(trueTypeFont);
        lbl->set_fontSize(labelSize);
        lbl->set_fontStyle(fontStyle);
        lbl->set_text(isLocalized ? Localization::Get(s) : s);
        lbl->set_color(textColor);
        lbl->get_cachedTransform()->set_localPosition(Vector3{bgPadding.x + padding.x, y, -1});
        lbl->set_overflowMethod(UILabelOverflow::ResizeFreely);
        lbl->set_alignment(alignment);
        lbl->MakePixelPerfect();
        if (dynScale != 1.0f)
            lbl->get_cachedTransform()->set_localScale(Vector3{dynScale, dynScale, dynScale});
        x = std::max(x, lbl->get_printedSize().x);

        UIEventListener* listener = UIEventListener::Get(lbl->get_gameObject());
        listener->onHover = uipopuplist_detail::Bound<UIEventListener::BoolDelegate>(this, "OnItemHover", 2);
        listener->onPress = uipopuplist_detail::Bound<UIEventListener::BoolDelegate>(this, "OnItemPress", 2);
        listener->onClick = uipopuplist_detail::Bound<UIEventListener::VoidDelegate>(this, "OnItemClick", 1);
        // Holds the untranslated item, so the selection doesn't depend on the language shown.
        listener->parameter = s;

        // With a text height of 16 and a padding of 4, y starts at -4 and moves down 20 per row,
        // reaching -64 after three rows.
        y -= labelHeight + padding.y;
        // With duplicate items the last match ends up highlighted. With no selection it is the
        // first row.
        if (brevix::Strings::Equals(s, mSelectedItem) || (i == 0 && uipopuplist_detail::Empty(mSelectedItem)))
            Highlight(lbl, true);
        labels->Add(lbl);
        mLabelList->Add(lbl);
    }

    // The list is at least as wide as the control. For a scale of 1, a control of 120 and side
    // insets of 6 + 4, the content is at least 120 - 20 = 100 wide, so a widest text of 90 still
    // gives 100.
    x = std::max(x, bounds.get_size().x * dynScale - (bgPadding.x + padding.x) * 2.0f);
    // Colliders are sized in the label's own space, which the transform scales by dynScale, so the
    // width is divided by it beforehand.
    const float cx = x / dynScale;
    for (int32_t i = 0; i < labels->get_Count(); ++i)
    {
        UILabel* lbl = labels->get_Item(i);
        VEXATools::AddWidgetCollider(lbl->get_gameObject());
        lbl->autoResizeBoxCollider = false;
        if (auto* box = lbl->GetComponent<OrmelEngine::BoxCollider>(); IsSet(box))
        {
            const Vector3 center = box->get_center();
            box->set_center(Vector3{cx * 0.5f, -fontHeight * 0.5f, center.z});
            // Text height plus padding equals the distance between rows, so neighbouring boxes
            // meet without a gap. At a scale of 1.5 with 24 + 4, the box is about 18.7 high and
            // comes out at 28 once scaled.
            box->set_size(Vector3{cx, (labelHeight + padding.y) / dynScale, 1});
        }
        else if (auto* box2 = lbl->GetComponent<OrmelEngine::BoxCollider2D>(); IsSet(box2))
        {
            box2->set_center(OrmelEngine::Vector2{cx * 0.5f, -fontHeight * 0.5f});
            box2->set_size(OrmelEngine::Vector2{cx, (labelHeight + padding.y) / dynScale});
        }
    }

    const int32_t lblWidth = Round(x);
    x += (bgPadding.x + padding.x) * 2.0f;
    // Continuing the example with a border of 5, y becomes -69 and the background height 69 + 5 =
    // 74. Its top sits at 5, so its bottom edge lies exactly at y.
    y -= bgPadding.y;
    mBackground->set_width(Round(x));
    mBackground->set_height(Round(-y + bgPadding.y));
    for (int32_t i = 0; i < labels->get_Count(); ++i)
    {
        UILabel* lbl = labels->get_Item(i);
        // The labels could grow freely while being measured. Now all get one width, so the
        // alignment refers to the same edges in every row.
        lbl->set_overflowMethod(UILabelOverflow::ShrinkContent);
        lbl->set_width(lblWidth);
    }

    // The factor 2 covers the border on both sides and matches the one-sided shift in
    // GetHighlightPosition. A content width of 100 with a border of 3 and a pixel size of 1 gives
    // 106, starting 3 to the left of the text.
    const float scaleFactor = 2.0f * atlas->get_pixelSize();
    const float w = x - (bgPadding.x + padding.x) * 2.0f + hlspLeft * scaleFactor;
    const float h = labelHeight + hlspHeight * scaleFactor;
    mHighlight->set_width(Round(w));
    mHighlight->set_height(Round(h));

    bool placeAbove = position == Position::Above;
    // The viewport runs from 0 at the bottom to 1 at the top, so a control at 0.3 opens its list
    // upwards. If no camera is found, Auto means below.
    if (position == Position::Auto)
    {
        if (UICamera* cam = UICamera::FindCameraForLayer(get_gameObject()->get_layer()); IsSet(cam))
            placeAbove = cam->get_cachedCamera()->WorldToViewportPoint(myTrans->get_position()).y < 0.5f;
    }

    if (isAnimated)
    {
        // The top of a row resting on the lower edge: -69 + 16 = -53 in the example. Rows of a
        // list above the control start their slide there.
        const float bottom = y + labelHeight;
        Animate(mHighlight, placeAbove, bottom);
        for (int32_t i = 0; i < labels->get_Count(); ++i)
            Animate(labels->get_Item(i), placeAbove, bottom);
        AnimateColor(mBackground);
        AnimateScale(mBackground, placeAbove, bottom);
    }

    // Moves only the root; the tweens work on local positions of its children and aren't
    // disturbed. With y = -69 and a border of 5 the root goes to bmax.y + 64, which puts the
    // background's bottom at bmax.y - 5, overlapping the control by the border just as a list
    // below does.
    if (placeAbove)
    {
        const Vector3 bmin = bounds.get_min();
        const Vector3 bmax = bounds.get_max();
        t->set_localPosition(Vector3{bmin.x, bmax.y - y - bgPadding.y, bmin.z});
    }
}

// ---- LanguageSelection -------------------------------------------------------------------------

void LanguageSelection::Start()
{
    // Used without a check, since the class description requires a UIPopupList on the same object.
    mList = GetComponent<UIPopupList>();
    // If no languages are known, the items set up beforehand stay as they are.
    if (brevix::Array<brevix::String*>* languages = Localization::get_knownLanguages(); languages != nullptr)
    {
        mList->items->Clear();
        for (uint64_t i = 0; i < languages->Length(); ++i)
            mList->items->Add((*languages)[i]);
        mList->set_value(Localization::get_language());
    }
    // Subscribed after set_value, so showing the present language doesn't set it again through
    // OnChange.
    EventDelegate::Add(mList->onChange, brevix::NewDelegate<EventDelegate::Callback>(
                                            this, brevix::ClassFindMethod(klass, "OnChange", 0)));
}

// Relies on `current`, which names the list only during an announcement, so this must not be
// called at any other time.
void LanguageSelection::OnChange()
{
    Localization::set_language(UIPopupList::current->get_value());
}

// ---- Descriptions ------------------------------------------------------------------------------

BREVIX_DEFINE_DELEGATE(UIPopupList::LegacyEvent, kGameImage, "", "UIPopupList+LegacyEvent")

BREVIX_DEFINE_CLASS(UIPopupList, UIWidgetContainer, kGameImage, "", "UIPopupList", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIPopupList;
    using OrmelEngine::Serialization::StoredField;
    // For state that Open, Close and the handlers rebuild while running; a stored copy would refer
    // to objects of an earlier run.
    constexpr uint32_t kRunTime = kFieldPrivate | kFieldNotSerialized;
    // For private fields that must be saved but not shown in the inspector: the selection, and the
    // older settings that OnEnable and Start convert.
    auto storedHidden = [](Field& field) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    d.AddStaticField("current", &Self::current, kFieldPublic);
    d.AddField("atlas", &Self::atlas, kFieldPublic);
    d.AddField("bitmapFont", &Self::bitmapFont, kFieldPublic);
    d.AddField("trueTypeFont", &Self::trueTypeFont, kFieldPublic);
    d.AddField("fontSize", &Self::fontSize, kFieldPublic);
    d.AddField("fontStyle", &Self::fontStyle, kFieldPublic);
    d.AddField("backgroundSprite", &Self::backgroundSprite, kFieldPublic);
    d.AddField("highlightSprite", &Self::highlightSprite, kFieldPublic);
    d.AddField("position", &Self::position, kFieldPublic);
    d.AddField("alignment", &Self::alignment, kFieldPublic);
    d.AddField("items", &Self::items, kFieldPublic);
    d.AddField("padding", &Self::padding, kFieldPublic);
    d.AddField("textColor", &Self::textColor, kFieldPublic);
    d.AddField("backgroundColor", &Self::backgroundColor, kFieldPublic);
    d.AddField("highlightColor", &Self::highlightColor, kFieldPublic);
    d.AddField("isAnimated", &Self::isAnimated, kFieldPublic);
    d.AddField("isLocalized", &Self::isLocalized, kFieldPublic);
    d.AddField("onChange", &Self::onChange, kFieldPublic);
    storedHidden(d.AddField("mSelectedItem", &Self::mSelectedItem, kFieldPrivate));
    d.AddField("mPanel", &Self::mPanel, kRunTime);
    d.AddField("mChild", &Self::mChild, kRunTime);
    d.AddField("mBackground", &Self::mBackground, kRunTime);
    d.AddField("mHighlight", &Self::mHighlight, kRunTime);
    d.AddField("mHighlightedLabel", &Self::mHighlightedLabel, kRunTime);
    d.AddField("mLabelList", &Self::mLabelList, kRunTime);
    d.AddField("mBgBorder", &Self::mBgBorder, kRunTime);
    storedHidden(d.AddField("eventReceiver", &Self::eventReceiver, kFieldPrivate));
    storedHidden(d.AddField("functionName", &Self::functionName, kFieldPrivate));
    storedHidden(d.AddField("textScale", &Self::textScale, kFieldPrivate));
    storedHidden(d.AddField("font", &Self::font, kFieldPrivate));
    storedHidden(d.AddField("textLabel", &Self::textLabel, kFieldPrivate));
    d.AddField("mLegacyEvent", &Self::mLegacyEvent, kRunTime);
    d.AddField("mUseDynamicFont", &Self::mUseDynamicFont, kRunTime);
    d.AddField("mTweening", &Self::mTweening, kRunTime);
    d.AddCtor<&Self::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_value>("get_value", kProperty);
    d.AddMethod<&Self::set_value>("set_value", kProperty, {"value"});
    d.AddMethod<&Self::get_selection>("get_selection", kProperty)
        .customAttributes.push_back(ObsoleteFor("Use 'value' instead"));
    d.AddMethod<&Self::set_selection>("set_selection", kProperty, {"value"})
        .customAttributes.push_back(ObsoleteFor("Use 'value' instead"));
    constexpr const char* kLegacy = "Use EventDelegate.Add(popup.onChange, YourCallback) instead, and "
                                    "UIPopupList.current.value to determine the state";
    d.AddMethod<&Self::get_onSelectionChange>("get_onSelectionChange", kProperty)
        .customAttributes.push_back(ObsoleteFor(kLegacy));
    d.AddMethod<&Self::set_onSelectionChange>("set_onSelectionChange", kProperty, {"value"})
        .customAttributes.push_back(ObsoleteFor(kLegacy));
    d.AddMethod<&Self::get_isOpen>("get_isOpen", kProperty);
    d.AddMethod<&Self::get_isValid>("get_isValid", kMethodPrivate | kMethodSpecialName);
    d.AddMethod<&Self::get_ambigiousFont>("get_ambigiousFont", kProperty);
    d.AddMethod<&Self::set_ambigiousFont>("set_ambigiousFont", kProperty, {"value"});
    d.AddMethod<&Self::get_activeFontSize>("get_activeFontSize", kMethodPrivate | kMethodSpecialName);
    d.AddMethod<&Self::get_activeFontScale>("get_activeFontScale", kMethodPrivate | kMethodSpecialName);
    d.AddMethod<&Self::get_handleEvents>("get_handleEvents", kMethodFamily | kMethodSpecialName);
    d.AddMethod<&Self::set_handleEvents>("set_handleEvents", kMethodFamily | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::TriggerCallbacks>("TriggerCallbacks", kMethodFamily);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnValidate>("OnValidate", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnLocalize>("OnLocalize", kMethodPrivate);
    d.AddMethod<&Self::OnClick>("OnClick", kMethodPrivate);
    d.AddMethod<&Self::OnKey>("OnKey", kMethodPrivate, {"key"});
    d.AddMethod<&Self::OnSelect>("OnSelect", kMethodPrivate, {"isSelected"});
    // The three item handlers must stay registered under these names and parameter counts, or the
    // lookup in Bound has nothing to find.
    d.AddMethod<&Self::OnItemHover>("OnItemHover", kMethodPrivate, {"go", "isOver"});
    d.AddMethod<&Self::OnItemPress>("OnItemPress", kMethodPrivate, {"go", "isPressed"});
    d.AddMethod<&Self::OnItemClick>("OnItemClick", kMethodPrivate, {"go"});
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Popup List"}, {}, {}, {}});
}

BREVIX_DEFINE_CLASS(LanguageSelection, OrmelEngine::BrevixBehaviour, kGameImage, "", "LanguageSelection",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("mList", &LanguageSelection::mList, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&LanguageSelection::Start>("Start", kMethodPrivate);
    // Registered because LanguageSelection::Start binds it by name with zero parameters.
    d.AddMethod<&LanguageSelection::OnChange>("OnChange", kMethodPrivate);
    d.AddAttribute(
        CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {UIPopupList::StaticClass()}, {}});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(),
                                   {"VEXA/Interaction/Language Selection"}, {}, {}, {}});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UIPopupListPosition, Game::kGameImage, "", "UIPopupList+Position")
{
    BREVIX_ENUM_VALUE(Game::UIPopupListPosition, Auto);
    BREVIX_ENUM_VALUE(Game::UIPopupListPosition, Above);
    BREVIX_ENUM_VALUE(Game::UIPopupListPosition, Below);
}
