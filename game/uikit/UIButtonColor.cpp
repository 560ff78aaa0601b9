#include "game/uikit/UIButtonColor.h"

#include "game/GameScripts.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UITweens.h"
#include "game/uikit/UIWidget.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Graphics/Light.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"

namespace Game
{
namespace uibuttoncolor_detail
{
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

constexpr float kByte = 1.0f / 255.0f;
} // namespace uibuttoncolor_detail

void UIButtonColor::ctor()
{
    UIWidgetContainer::ctor();
    using uibuttoncolor_detail::kByte;
    hover = OrmelEngine::Color{225 * kByte, 200 * kByte, 150 * kByte, 1.0f};
    pressed = OrmelEngine::Color{183 * kByte, 163 * kByte, 123 * kByte, 1.0f};
    disabledColor = OrmelEngine::Color::get_grey();
    duration = 0.2f;
}

OrmelEngine::Color UIButtonColor::get_defaultColor()
{
    if (!mInitDone)
        CallOnInit();
    return mDefaultColor;
}

void UIButtonColor::set_defaultColor(OrmelEngine::Color value)
{
    if (!mInitDone)
        CallOnInit();
    mDefaultColor = value;
    // Re-applies the present state; from Disabled nothing changes, as nothing shows the normal colour.
    const State st = mState;
    mState = State::Disabled;
    CallSetState(st, false);
}

void UIButtonColor::ResetDefaultColor()
{
    set_defaultColor(mStartingColor);
}

bool UIButtonColor::EnsureTarget()
{
    if (!mInitDone)
        CallOnInit();
    return uibuttoncolor_detail::IsSet(tweenTarget);
}

void UIButtonColor::OnInit()
{
    using namespace OrmelEngine;
    using uibuttoncolor_detail::IsSet;
    mInitDone = true;
    if (!IsSet(tweenTarget))
        tweenTarget = get_gameObject();
    mWidget = tweenTarget->GetComponent<UIWidget>();
    if (IsSet(mWidget))
    {
        mDefaultColor = mWidget->get_color();
    }
    else
    {
        Renderer* ren = tweenTarget->GetComponent<Renderer>();
        Material* mat = nullptr;
        if (IsSet(ren))
            mat = Application::get_isPlaying() ? ren->get_material() : ren->get_sharedMaterial();
        Light* light = tweenTarget->GetComponent<Light>();
        if (IsSet(mat))
        {
            mDefaultColor = mat->get_color();
        }
        else if (IsSet(light))
        {
            mDefaultColor = light->get_color();
        }
        else
        {
            // Nothing to tint: try again at the next message, state change or colour access.
            tweenTarget = nullptr;
            mInitDone = false;
            return;
        }
    }
    mStartingColor = mDefaultColor;
}

void UIButtonColor::UpdateColor(bool instant)
{
    OrmelEngine::Color c;
    switch (mState)
    {
    case State::Hover: c = hover; break;
    case State::Pressed: c = pressed; break;
    case State::Disabled: c = disabledColor; break;
    default: c = mDefaultColor; break;
    }
    if (!uibuttoncolor_detail::IsSet(tweenTarget))
        return;
    TweenColor* tc = TweenColor::Begin(tweenTarget, duration, c);
    if (instant && uibuttoncolor_detail::IsSet(tc))
    {
        tc->set_value(tc->to);
        tc->set_enabled(false);
    }
}

void UIButtonColor::SetState(State state, bool instant)
{
    if (!mInitDone)
    {
        mInitDone = true;
        CallOnInit();
    }
    if (mState != state)
    {
        mState = state;
        UpdateColor(instant);
    }
}

bool UIButtonColor::get_isEnabled()
{
    return get_enabled();
}

void UIButtonColor::set_isEnabled(bool value)
{
    set_enabled(value);
}

void UIButtonColor::Awake()
{
    if (!mInitDone)
        CallOnInit();
}

void UIButtonColor::Start()
{
    if (!CallGetIsEnabled())
        CallSetState(State::Disabled, true);
}

void UIButtonColor::OnEnable()
{
    OrmelEngine::GameObject* go = get_gameObject();
    if (mInitDone)
        CallOnHover(UICamera::IsHighlighted(go));
    if (UICamera::currentTouch != nullptr)
    {
        if (UICamera::currentTouch->pressed == go)
            CallOnPress(true);
        else if (UICamera::currentTouch->current == go)
            CallOnHover(true);
    }
}

void UIButtonColor::OnDisable()
{
    using uibuttoncolor_detail::IsSet;
    if (!mInitDone || !IsSet(tweenTarget))
        return;
    CallSetState(State::Normal, true);
    if (auto* tc = tweenTarget->GetComponent<TweenColor>(); IsSet(tc))
    {
        tc->set_value(mDefaultColor);
        tc->set_enabled(false);
    }
}

void UIButtonColor::OnHover(bool isOver)
{
    if (CallGetIsEnabled() && EnsureTarget())
        CallSetState(isOver ? State::Hover : State::Normal, false);
}

void UIButtonColor::OnPress(bool isPressed)
{
    if (!CallGetIsEnabled() || UICamera::currentTouch == nullptr || !EnsureTarget())
        return;
    if (isPressed)
    {
        CallSetState(State::Pressed, false);
        return;
    }
    // Only a pointer that can hover (the mouse over the button) or the controller's selection
    // returns to Hover; a finger lifted from the glass leaves nothing highlighted.
    OrmelEngine::GameObject* go = get_gameObject();
    const UICameraControlScheme scheme = UICamera::currentScheme;
    if (UICamera::currentTouch->current == go &&
        (scheme == UICameraControlScheme::Controller ||
         (scheme == UICameraControlScheme::Mouse && UICamera::hoveredObject == go)))
        CallSetState(State::Hover, false);
    else
        CallSetState(State::Normal, false);
}

void UIButtonColor::OnDragOver()
{
    if (CallGetIsEnabled() && EnsureTarget())
        CallSetState(State::Pressed, false);
}

void UIButtonColor::OnDragOut()
{
    if (CallGetIsEnabled() && EnsureTarget())
        CallSetState(State::Normal, false);
}

void UIButtonColor::OnSelect(bool isSelected)
{
    if (CallGetIsEnabled() && (!isSelected || UICamera::currentScheme == UICameraControlScheme::Controller) &&
        uibuttoncolor_detail::IsSet(tweenTarget))
        CallOnHover(isSelected);
}

// ---- Virtual dispatch --------------------------------------------------------------------------

bool UIButtonColor::CallGetIsEnabled()
{
    return brevix::CallOverride<bool>(this, BREVIX_METHOD(UIButtonColor, "get_isEnabled", 0));
}

void UIButtonColor::CallSetIsEnabled(bool value)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIButtonColor, "set_isEnabled", 1), value);
}

void UIButtonColor::CallOnInit()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIButtonColor, "OnInit", 0));
}

void UIButtonColor::CallOnHover(bool isOver)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIButtonColor, "OnHover", 1), isOver);
}

void UIButtonColor::CallOnPress(bool isPressed)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIButtonColor, "OnPress", 1), isPressed);
}

void UIButtonColor::CallOnDragOver()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIButtonColor, "OnDragOver", 0));
}

void UIButtonColor::CallOnDragOut()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIButtonColor, "OnDragOut", 0));
}

void UIButtonColor::CallSetState(State state, bool instant)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIButtonColor, "SetState", 2), state, instant);
}

BREVIX_DEFINE_CLASS(UIButtonColor, UIWidgetContainer, kGameImage, "", "UIButtonColor", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIButtonColor;
    constexpr uint32_t kRunTime = kFieldNotSerialized;
    d.AddField("tweenTarget", &Self::tweenTarget, kFieldPublic);
    d.AddField("hover", &Self::hover, kFieldPublic);
    d.AddField("pressed", &Self::pressed, kFieldPublic);
    d.AddField("disabledColor", &Self::disabledColor, kFieldPublic);
    d.AddField("duration", &Self::duration, kFieldPublic);
    d.AddField("mStartingColor", &Self::mStartingColor, kFieldFamily | kRunTime);
    d.AddField("mDefaultColor", &Self::mDefaultColor, kFieldFamily | kRunTime);
    d.AddField("mInitDone", &Self::mInitDone, kFieldFamily | kRunTime);
    d.AddField("mWidget", &Self::mWidget, kFieldFamily | kRunTime);
    d.AddField("mState", &Self::mState, kFieldFamily | kRunTime);
    d.AddCtor<&Self::ctor>();

    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kPublicVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    constexpr uint32_t kProtectedVirtual = kMethodFamily | kMethodVirtual | kMethodNewSlot;
    d.AddMethod<&Self::get_isEnabled>("get_isEnabled", kPublicVirtual | kMethodSpecialName);
    d.AddMethod<&Self::set_isEnabled>("set_isEnabled", kPublicVirtual | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::OnInit>("OnInit", kProtectedVirtual);
    d.AddMethod<&Self::OnEnable>("OnEnable", kProtectedVirtual);
    d.AddMethod<&Self::OnDisable>("OnDisable", kProtectedVirtual);
    d.AddMethod<&Self::OnHover>("OnHover", kProtectedVirtual, {"isOver"});
    d.AddMethod<&Self::OnPress>("OnPress", kProtectedVirtual, {"isPressed"});
    d.AddMethod<&Self::OnDragOver>("OnDragOver", kProtectedVirtual);
    d.AddMethod<&Self::OnDragOut>("OnDragOut", kProtectedVirtual);
    d.AddMethod<&Self::OnSelect>("OnSelect", kProtectedVirtual, {"isSelected"});
    d.AddMethod<&Self::SetState>("SetState", kPublicVirtual, {"state", "instant"});
    d.AddMethod<&Self::get_state>("get_state", kProperty);
    d.AddMethod<&Self::set_state>("set_state", kProperty, {"value"});
    d.AddMethod<&Self::get_defaultColor>("get_defaultColor", kProperty);
    d.AddMethod<&Self::set_defaultColor>("set_defaultColor", kProperty, {"value"});
    d.AddMethod<&Self::ResetDefaultColor>("ResetDefaultColor", kMethodPublic);
    d.AddMethod<&Self::UpdateColor>("UpdateColor", kMethodPublic, {"instant"});
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Button Color"}, {}, {}, {}});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UIButtonColorState, Game::kGameImage, "", "UIButtonColor+State")
{
    BREVIX_ENUM_VALUE(Game::UIButtonColorState, Normal);
    BREVIX_ENUM_VALUE(Game::UIButtonColorState, Hover);
    BREVIX_ENUM_VALUE(Game::UIButtonColorState, Pressed);
    BREVIX_ENUM_VALUE(Game::UIButtonColorState, Disabled);
}
