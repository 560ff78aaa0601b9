/*
 * Two clickable widgets that swap their picture with the interaction state live here. UIButton
 * builds on UIButtonColor: OnInit finds the image widget and remembers its picture as the normal
 * look, state changes pass through SetState, and the SetSprite overloads write the new picture to
 * the widget. OnClick runs the onClick list while the static current marks a click in progress.
 * UIImageButton has no state field; it works out the picture from its collider and the highlight,
 * and accepts only names found in the target's atlas. In both, whether the button is enabled
 * depends on a collider, and an empty picture name leaves the shown one alone.
 */
#include "game/uikit/UIButton.h"

#include "game/GameScripts.h"
#include "game/uikit/AnnouncementScope.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIAtlas.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UISprite.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Physics2D/Collider2D.h"

namespace Game
{
namespace uibutton_detail
{
// The engine's own conversion to bool decides here, not a plain pointer comparison, so component
// and asset references in these classes go through this test before use.
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

bool IsEmpty(brevix::String* text)
{
    return brevix::Strings::IsNullOrEmpty(text);
}
} // namespace uibutton_detail

UIButton* UIButton::current;

void UIButton::ctor()
{
    UIButtonColor::ctor();
    onClick = EventDelegate::NewList();
}

// The name is read from the widget in OnInit, so a caller that asks before initialisation triggers
// it here; otherwise it would get the field before OnInit had filled it.
brevix::String* UIButton::get_normalSprite()
{
    if (!mInitDone)
        CallOnInit();
    return mNormalSprite;
}

void UIButton::set_normalSprite(brevix::String* value)
{
    using namespace uibutton_detail;
    // While the normal look shows, the new one shows at once; otherwise at the next Normal.
    if (IsSet(mSprite) && !IsEmpty(mNormalSprite) && brevix::Strings::Equals(mNormalSprite, mSprite->get_spriteName()))
    {
        // The test above needs the old name, so the field changes only after it. This path ignores
        // mState: with normal "a" and an empty hoverSprite, a hovered button still shows "a", and
        // setting "b" replaces it at once although the state is Hover.
        mNormalSprite = value;
        SetSprite(value);
        return;
    }
    mNormalSprite = value;
    if (mState == State::Normal)
        SetSprite(value);
}

OrmelEngine::Sprite* UIButton::get_normalSprite2D()
{
    if (!mInitDone)
        CallOnInit();
    return mNormalSprite2D;
}

// Works like set_normalSprite, but compares image objects, and there is no test for an unset
// normal image before the comparison.
void UIButton::set_normalSprite2D(OrmelEngine::Sprite* value)
{
    using uibutton_detail::IsSet;
    if (IsSet(mSprite2D) && OrmelEngine::Object::op_Equality(mNormalSprite2D, mSprite2D->get_sprite2D()))
    {
        mNormalSprite2D = value;
        SetSprite(value);
        return;
    }
    mNormalSprite2D = value;
    if (mState == State::Normal)
        SetSprite(value);
}

// The component's own flag comes first, then the colliders. A disabled Collider does not settle
// the answer: an enabled Collider2D on the same object still gives true. With neither collider the
// result is false.
bool UIButton::get_isEnabled()
{
    using uibutton_detail::IsSet;
    if (!get_enabled())
        return false;
    if (auto* col = GetComponent<OrmelEngine::Collider>(); IsSet(col) && col->get_enabled())
        return true;
    auto* col2 = GetComponent<OrmelEngine::Collider2D>();
    return IsSet(col2) && col2->get_enabled();
}

void UIButton::set_isEnabled(bool value)
{
    using uibutton_detail::IsSet;
    if (CallGetIsEnabled() == value)
        return;
    // Only one collider is switched: Collider2D is tried only when there is no Collider. The state
    // is set after the switch and not instantly, so the look follows the new setting.
    if (auto* col = GetComponent<OrmelEngine::Collider>(); IsSet(col))
    {
        col->set_enabled(value);
        CallSetState(value ? State::Normal : State::Disabled, false);
    }
    else if (auto* col2 = GetComponent<OrmelEngine::Collider2D>(); IsSet(col2))
    {
        col2->set_enabled(value);
        CallSetState(value ? State::Normal : State::Disabled, false);
    }
    else
    {
        // With no collider to switch, the component's own flag is set instead, and this branch
        // sets no state itself.
        set_enabled(value);
    }
}

// mWidget is read only after the base has run. The casts choose which kind of image the button
// drives; if neither fits, both SetSprite overloads return early and only the base's part of
// SetState has an effect. The current picture is taken as the normal look, so this has to happen
// before a state change replaces it.
void UIButton::OnInit()
{
    using uibutton_detail::IsSet;
    UIButtonColor::OnInit();
    mSprite = OrmelEngine::SoftCast<UISprite>(mWidget);
    mSprite2D = OrmelEngine::SoftCast<UI2DSprite>(mWidget);
    if (IsSet(mSprite))
        mNormalSprite = mSprite->get_spriteName();
    if (IsSet(mSprite2D))
        mNormalSprite2D = mSprite2D->get_sprite2D();
}

void UIButton::OnEnable()
{
    if (!CallGetIsEnabled())
    {
        CallSetState(State::Disabled, true);
        return;
    }
    // Until initialisation is done the normal picture is not known, so no hover or normal state is
    // chosen yet.
    if (!mInitDone)
        return;
    OrmelEngine::GameObject* go = get_gameObject();
    // The pointer may have moved while the button was off, so the hover state is worked out
    // afresh: by selection for a controller, by the hovered object for a mouse. Other schemes
    // start from Normal.
    switch (UICamera::currentScheme)
    {
    case UICameraControlScheme::Controller: CallOnHover(UICamera::get_selectedObject() == go); break;
    case UICameraControlScheme::Mouse: CallOnHover(UICamera::hoveredObject == go); break;
    default: CallSetState(State::Normal, false); break;
    }
}

// With dragHighlight on, a drag begun anywhere counts; otherwise only one whose press started on
// this object. The null test on currentTouch must stay ahead of the read of pressed.
bool UIButton::DragReachesThis()
{
    return CallGetIsEnabled() &&
           (dragHighlight || (UICamera::currentTouch != nullptr && UICamera::currentTouch->pressed == get_gameObject()));
}

void UIButton::OnDragOver()
{
    if (DragReachesThis())
        UIButtonColor::OnDragOver();
}

void UIButton::OnDragOut()
{
    if (DragReachesThis())
        UIButtonColor::OnDragOut();
}

// A state without a picture keeps whatever is showing, not the normal one: with hoverSprite "h"
// and pressedSprite empty, going from Hover to Pressed leaves "h" on screen. A UISprite takes
// precedence over a UI2DSprite.
void UIButton::SetState(State state, bool instant)
{
    using uibutton_detail::IsSet;
    UIButtonColor::SetState(state, instant);
    // The sprite follows the state on every call, also when the state stood.
    if (IsSet(mSprite))
    {
        switch (state)
        {
        case State::Normal: SetSprite(mNormalSprite); break;
        case State::Hover: SetSprite(hoverSprite); break;
        case State::Pressed: SetSprite(pressedSprite); break;
        case State::Disabled: SetSprite(disabledSprite); break;
        }
    }
    else if (IsSet(mSprite2D))
    {
        switch (state)
        {
        case State::Normal: SetSprite(mNormalSprite2D); break;
        case State::Hover: SetSprite(hoverSprite2D); break;
        case State::Pressed: SetSprite(pressedSprite2D); break;
        case State::Disabled: SetSprite(disabledSprite2D); break;
        }
    }
}

// SetState calls this even when the state is unchanged, so an equal name returns early, which
// avoids a needless write and a repeated pixel snap. An empty name means "no picture for this
// state".
void UIButton::SetSprite(brevix::String* sp)
{
    using namespace uibutton_detail;
    if (!IsSet(mSprite) || IsEmpty(sp) || brevix::Strings::Equals(mSprite->get_spriteName(), sp))
        return;
    mSprite->set_spriteName(sp);
    if (pixelSnap)
        mSprite->CallMakePixelPerfect();
}

void UIButton::SetSprite(OrmelEngine::Sprite* sp)
{
    using uibutton_detail::IsSet;
    if (!IsSet(sp) || !IsSet(mSprite2D) || OrmelEngine::Object::op_Equality(mSprite2D->get_sprite2D(), sp))
        return;
    // The image is assigned before the snap, so that MakePixelPerfect works with the new image
    // rather than the old one.
    mSprite2D->set_sprite2D(sp);
    if (pixelSnap)
        mSprite2D->CallMakePixelPerfect();
}

// A click arriving while current is set is dropped, so a handler that causes another click does
// not run a second list inside the first. The scope object lives until the function returns and
// therefore spans Execute.
void UIButton::OnClick()
{
    if (current != nullptr || !CallGetIsEnabled())
        return;
    AnnouncementScope<UIButton> announcing(current, this);
    EventDelegate::Execute(onClick);
}

BREVIX_DEFINE_CLASS(UIButton, UIButtonColor, kGameImage, "", "UIButton", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIButton;
    // Marks fields that are not saved with the component: OnInit fills them again from the widget.
    constexpr uint32_t kRunTime = kFieldNotSerialized;
    d.AddStaticField("current", &Self::current, kFieldPublic);
    d.AddField("dragHighlight", &Self::dragHighlight, kFieldPublic);
    d.AddField("hoverSprite", &Self::hoverSprite, kFieldPublic);
    d.AddField("pressedSprite", &Self::pressedSprite, kFieldPublic);
    d.AddField("disabledSprite", &Self::disabledSprite, kFieldPublic);
    d.AddField("hoverSprite2D", &Self::hoverSprite2D, kFieldPublic);
    d.AddField("pressedSprite2D", &Self::pressedSprite2D, kFieldPublic);
    d.AddField("disabledSprite2D", &Self::disabledSprite2D, kFieldPublic);
    d.AddField("pixelSnap", &Self::pixelSnap, kFieldPublic);
    d.AddField("onClick", &Self::onClick, kFieldPublic);
    d.AddField("mSprite", &Self::mSprite, kFieldFamily | kRunTime);
    d.AddField("mSprite2D", &Self::mSprite2D, kFieldFamily | kRunTime);
    d.AddField("mNormalSprite", &Self::mNormalSprite, kFieldFamily | kRunTime);
    d.AddField("mNormalSprite2D", &Self::mNormalSprite2D, kFieldFamily | kRunTime);
    d.AddCtor<&Self::ctor>();

    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kPublicOverride = kMethodPublic | kMethodVirtual;
    constexpr uint32_t kProtectedOverride = kMethodFamily | kMethodVirtual;
    d.AddMethod<&Self::get_isEnabled>("get_isEnabled", kPublicOverride | kMethodSpecialName);
    d.AddMethod<&Self::set_isEnabled>("set_isEnabled", kPublicOverride | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::OnInit>("OnInit", kProtectedOverride);
    d.AddMethod<&Self::OnEnable>("OnEnable", kProtectedOverride);
    d.AddMethod<&Self::OnDragOver>("OnDragOver", kProtectedOverride);
    d.AddMethod<&Self::OnDragOut>("OnDragOut", kProtectedOverride);
    d.AddMethod<&Self::SetState>("SetState", kPublicOverride, {"state", "instant"});
    // Takes a new virtual slot, unlike the overrides registered above, so classes derived from
    // UIButton can override the click itself.
    d.AddMethod<&Self::OnClick>("OnClick", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&Self::get_normalSprite>("get_normalSprite", kProperty);
    d.AddMethod<&Self::set_normalSprite>("set_normalSprite", kProperty, {"value"});
    d.AddMethod<&Self::get_normalSprite2D>("get_normalSprite2D", kProperty);
    d.AddMethod<&Self::set_normalSprite2D>("set_normalSprite2D", kProperty, {"value"});
    // Both overloads are registered under the same name, and the casts pick which one each line
    // means; only the parameter type tells them apart.
    d.AddMethod<static_cast<void (Self::*)(brevix::String*)>(&Self::SetSprite)>("SetSprite", kMethodFamily, {"sp"});
    d.AddMethod<static_cast<void (Self::*)(OrmelEngine::Sprite*)>(&Self::SetSprite)>("SetSprite", kMethodFamily, {"sp"});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Button"}, {}, {}, {}});
}

// ---- UIImageButton -----------------------------------------------------------------------------

void UIImageButton::ctor()
{
    BrevixBehaviour::ctor();
    pixelSnap = true;
}

// Looks at Collider alone: neither a Collider2D nor the component's own enabled flag plays a part,
// and without a Collider the answer is false.
bool UIImageButton::get_isEnabled()
{
    auto* col = GetComponent<OrmelEngine::Collider>();
    return uibutton_detail::IsSet(col) && col->get_enabled();
}

void UIImageButton::set_isEnabled(bool value)
{
    auto* col = GetComponent<OrmelEngine::Collider>();
    if (!uibutton_detail::IsSet(col) || col->get_enabled() == value)
        return;
    col->set_enabled(value);
    // Must follow the collider change, because UpdateImage reads get_isEnabled again to choose
    // between the disabled picture and the others.
    UpdateImage();
}

void UIImageButton::OnEnable()
{
    if (!uibutton_detail::IsSet(target))
        target = GetComponentInChildren<UISprite>();
    UpdateImage();
}

// Fills unset names from the picture the target shows now, through pointers so the members
// themselves change. With the target on "btn" and only hoverSprite set to "h", the other three
// become "btn" and "h" stays.
void UIImageButton::OnValidate()
{
    using namespace uibutton_detail;
    if (!IsSet(target))
        return;
    for (brevix::String** name : {&normalSprite, &hoverSprite, &pressedSprite, &disabledSprite})
        if (IsEmpty(*name))
            *name = target->get_spriteName();
}

void UIImageButton::UpdateImage()
{
    if (!uibutton_detail::IsSet(target))
        return;
    if (get_isEnabled())
        SetSprite(UICamera::IsHighlighted(get_gameObject()) ? hoverSprite : normalSprite);
    else
        SetSprite(disabledSprite);
}

// A disabled button ignores hover, so its disabled picture is not replaced as the pointer passes
// over.
void UIImageButton::OnHover(bool isOver)
{
    if (get_isEnabled() && uibutton_detail::IsSet(target))
        SetSprite(isOver ? hoverSprite : normalSprite);
}

void UIImageButton::OnPress(bool pressed)
{
    if (pressed)
        SetSprite(pressedSprite);
    else
        UpdateImage();
}

void UIImageButton::SetSprite(brevix::String* sprite)
{
    using namespace uibutton_detail;
    // Only a name the atlas holds is shown: a missing one would leave the button blank.
    if (IsEmpty(sprite) || !IsSet(target))
        return;
    UIAtlas* atlas = target->get_atlas();
    if (!IsSet(atlas) || atlas->GetSprite(sprite) == nullptr)
        return;
    // Written without comparing to the current name, so with pixelSnap on, each accepted call also
    // snaps the size again.
    target->set_spriteName(sprite);
    if (pixelSnap)
        target->CallMakePixelPerfect();
}

BREVIX_DEFINE_CLASS(UIImageButton, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIImageButton", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIImageButton;
    d.AddField("target", &Self::target, kFieldPublic);
    d.AddField("normalSprite", &Self::normalSprite, kFieldPublic);
    d.AddField("hoverSprite", &Self::hoverSprite, kFieldPublic);
    d.AddField("pressedSprite", &Self::pressedSprite, kFieldPublic);
    d.AddField("disabledSprite", &Self::disabledSprite, kFieldPublic);
    d.AddField("pixelSnap", &Self::pixelSnap, kFieldPublic);
    d.AddCtor<&Self::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_isEnabled>("get_isEnabled", kProperty);
    d.AddMethod<&Self::set_isEnabled>("set_isEnabled", kProperty, {"value"});
    d.AddMethod<&Self::UpdateImage>("UpdateImage", kMethodPrivate);
    d.AddMethod<&Self::SetSprite>("SetSprite", kMethodPrivate, {"sprite"});
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnHover>("OnHover", kMethodPrivate, {"isOver"});
    d.AddMethod<&Self::OnPress>("OnPress", kMethodPrivate, {"pressed"});
    d.AddMethod<&Self::OnValidate>("OnValidate", kMethodPrivate);
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/UI/Image Button"}, {}, {}, {}});
}
} // namespace Game
