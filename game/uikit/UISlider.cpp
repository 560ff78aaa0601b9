/*
 * Wires a bar to touch and key input, and converts sliders stored in the older layout. OnStart
 * hooks handlers into the event listeners of the background and, where it can be grabbed on its
 * own, the thumb. From then on the touch handlers read the touch point from UICamera's static
 * state, turn it into a value with ScreenToValue and hand it to set_value. A thumb press leaves
 * its grab offset in mOffset for the thumb drags that follow, so the press has to arrive first.
 */
#include "game/uikit/UISlider.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIEventListener.h"
#include "game/uikit/UIWidget.h"
#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Physics2D/Collider2D.h"

namespace Game
{
namespace uislider_detail
{
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// Either a 3D or a 2D collider will do. The component is dereferenced at once, so callers test it
// with IsSet first.
bool HasCollider(OrmelEngine::Component* c)
{
    return IsSet(c->GetComponent<OrmelEngine::Collider>()) || IsSet(c->GetComponent<OrmelEngine::Collider2D>());
}

// The scheme is read afresh on each call, so the touch handlers stop or resume with the next event
// after the player changes input device.
bool UnderController()
{
    return UICamera::currentScheme == UICameraControlScheme::Controller;
}
} // namespace uislider_detail

void UISlider::ctor()
{
    UIProgressBar::ctor();
    rawValue = 1.0f;
    // Starting as Upgraded makes Upgrade do nothing for a new slider. Only a stored direction of
    // Horizontal or Vertical, loaded over this default, triggers the conversion.
    direction = Direction::Upgraded;
}

// Uses `direction` both as input and as the mark that the work is done, so a second call returns
// at once and keeps the current value.
void UISlider::Upgrade()
{
    if (direction == Direction::Upgraded)
        return;
    // Written straight to the field, so the conversion does not go through set_value.
    mValue = rawValue;
    // Without a stored foreground, mFG keeps whatever it already holds.
    if (uislider_detail::IsSet(foreground))
        mFG = foreground->GetComponent<UIWidget>();
    // Horizontal with mInverted set becomes RightToLeft, and Vertical without it becomes
    // BottomToTop. The else branch can only mean Vertical, because Upgraded has already returned.
    if (direction == Direction::Horizontal)
        mFill = mInverted ? FillDirection::RightToLeft : FillDirection::LeftToRight;
    else
        mFill = mInverted ? FillDirection::TopToBottom : FillDirection::BottomToTop;
    // Has to come after the direction was read above. Left out, the next call would overwrite
    // mValue with the old rawValue again.
    direction = Direction::Upgraded;
}

// Press and drag are hooked up together because OnDragForeground relies on the offset that
// OnPressForeground stores.
void UISlider::ListenAsForeground(OrmelEngine::GameObject* go)
{
    UIEventListener* listener = UIEventListener::Get(go);
    UIEventListener::Add(listener->onPress, brevix::NewDelegate<UIEventListener::BoolDelegate>(
                                                this, BREVIX_METHOD(UISlider, "OnPressForeground", 2)));
    UIEventListener::Add(listener->onDrag, brevix::NewDelegate<UIEventListener::VectorDelegate>(
                                               this, BREVIX_METHOD(UISlider, "OnDragForeground", 2)));
}

void UISlider::OnStart()
{
    using uislider_detail::HasCollider;
    using uislider_detail::IsSet;
    // The background object receives the touches only if it has a collider to be hit. Otherwise
    // the slider's own object takes that role.
    OrmelEngine::GameObject* bg =
        IsSet(mBG) && HasCollider(mBG) ? mBG->get_gameObject() : get_gameObject();
    UIEventListener* listener = UIEventListener::Get(bg);
    UIEventListener::Add(listener->onPress, brevix::NewDelegate<UIEventListener::BoolDelegate>(
                                                this, BREVIX_METHOD(UISlider, "OnPressBackground", 2)));
    UIEventListener::Add(listener->onDrag, brevix::NewDelegate<UIEventListener::VectorDelegate>(
                                               this, BREVIX_METHOD(UISlider, "OnDragBackground", 2)));
    // A thumb that is the foreground widget's own transform gets no handlers here. With no
    // foreground at all the thumb is still hooked, and the IsSet test keeps mFG from being
    // dereferenced.
    if (IsSet(thumb) && HasCollider(thumb) && (!IsSet(mFG) || mFG->get_cachedTransform() != thumb))
        ListenAsForeground(thumb->get_gameObject());
}

void UISlider::OnPressBackground(OrmelEngine::GameObject*, bool isPressed)
{
    if (uislider_detail::UnderController())
        return;
    mCam = UICamera::currentCamera;
    // Runs for press and release alike, so the value already matches the last touch point when
    // onDragFinished is invoked below.
    set_value(ScreenToValue(UICamera::lastTouchPosition));
    if (!isPressed && onDragFinished != nullptr)
        onDragFinished->Invoke();
}

void UISlider::OnDragBackground(OrmelEngine::GameObject*, OrmelEngine::Vector2)
{
    if (uislider_detail::UnderController())
        return;
    mCam = UICamera::currentCamera;
    set_value(ScreenToValue(UICamera::lastTouchPosition));
}

void UISlider::OnPressForeground(OrmelEngine::GameObject*, bool isPressed)
{
    if (uislider_detail::UnderController())
        return;
    // With the value at 0.5 and a touch that maps to 0.45, the offset is 0.05; dragging to 0.65
    // then gives 0.7, so the thumb does not jump to the finger. Releasing changes neither the
    // offset nor the value.
    if (isPressed)
        mOffset = uislider_detail::IsSet(mFG) ? get_value() - ScreenToValue(UICamera::lastTouchPosition) : 0.0f;
    else if (onDragFinished != nullptr)
        onDragFinished->Invoke();
}

void UISlider::OnDragForeground(OrmelEngine::GameObject*, OrmelEngine::Vector2)
{
    if (uislider_detail::UnderController())
        return;
    mCam = UICamera::currentCamera;
    set_value(mOffset + ScreenToValue(UICamera::lastTouchPosition));
}

void UISlider::OnKey(OrmelEngine::KeyCode key)
{
    using OrmelEngine::KeyCode;
    if (!get_enabled())
        return;
    // Five steps have four gaps between them, so one key press moves by 0.25. With one step or
    // none the fixed 0.125 applies, which also avoids dividing by zero.
    const float step = numberOfSteps > 1 ? 1.0f / (float)(numberOfSteps - 1) : 0.125f;
    // Only the arrows along the bar's own axis act; the other pair is ignored.
    if (get_isHorizontal())
    {
        if (key == KeyCode::LeftArrow)
            set_value(mValue - step);
        else if (key == KeyCode::RightArrow)
            set_value(mValue + step);
    }
    else if (key == KeyCode::DownArrow)
    {
        set_value(mValue - step);
    }
    else if (key == KeyCode::UpArrow)
    {
        set_value(mValue + step);
    }
}

// The handlers are hooked up by name and parameter count in OnStart and ListenAsForeground, so a
// handler renamed here must be renamed there too.
BREVIX_DEFINE_CLASS(UISlider, UIProgressBar, kGameImage, "", "UISlider", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UISlider;
    using OrmelEngine::Serialization::StoredField;
    // Marks a field as stored but hidden in the inspector. The legacy fields need this despite
    // being non-public, since Upgrade works from their loaded values.
    auto storedHidden = [](Field& field) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    storedHidden(d.AddField("foreground", &Self::foreground, kFieldPrivate));
    storedHidden(d.AddField("rawValue", &Self::rawValue, kFieldPrivate));
    storedHidden(d.AddField("direction", &Self::direction, kFieldPrivate));
    storedHidden(d.AddField("mInverted", &Self::mInverted, kFieldFamily));
    d.AddCtor<&Self::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    d.AddMethod<&Self::get_sliderValue>("get_sliderValue", kProperty)
        .customAttributes.push_back(ObsoleteFor("Use 'value' instead"));
    d.AddMethod<&Self::set_sliderValue>("set_sliderValue", kProperty, {"value"})
        .customAttributes.push_back(ObsoleteFor("Use 'value' instead"));
    d.AddMethod<&Self::get_inverted>("get_inverted", kProperty)
        .customAttributes.push_back(ObsoleteFor("Use 'fillDirection' instead"));
    d.AddMethod<&Self::set_inverted>("set_inverted", kProperty, {"value"})
        .customAttributes.push_back(ObsoleteFor("Use 'fillDirection' instead"));
    d.AddMethod<&Self::Upgrade>("Upgrade", kOverride);
    d.AddMethod<&Self::OnStart>("OnStart", kOverride);
    d.AddMethod<&Self::OnPressBackground>("OnPressBackground", kMethodFamily, {"go", "isPressed"});
    d.AddMethod<&Self::OnDragBackground>("OnDragBackground", kMethodFamily, {"go", "delta"});
    d.AddMethod<&Self::OnPressForeground>("OnPressForeground", kMethodFamily, {"go", "isPressed"});
    d.AddMethod<&Self::OnDragForeground>("OnDragForeground", kMethodFamily, {"go", "delta"});
    d.AddMethod<&Self::OnKey>("OnKey", kMethodFamily, {"key"});
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/VEXA Slider"}, {}, {}, {}});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UISliderDirection, Game::kGameImage, "", "UISlider+Direction")
{
    BREVIX_ENUM_VALUE(Game::UISliderDirection, Horizontal);
    BREVIX_ENUM_VALUE(Game::UISliderDirection, Vertical);
    BREVIX_ENUM_VALUE(Game::UISliderDirection, Upgraded);
}
