#include "game/uikit/UIButtonReactions.h"

#include "game/GameScripts.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UITweens.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
namespace uibuttonreactions_detail
{
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// The steps the transform reactions share. R records its start in Start (at most once), says
// what a change makes of the start value and tweens its target there with ease-in-out.
template <class R>
void Hover(R* r, bool isOver)
{
    if (!r->get_enabled())
        return;
    if (!r->mStarted)
        r->Start();
    r->TweenTo(isOver ? r->Changed(r->hover) : r->StartValue());
}

template <class R>
void Press(R* r, bool isPressed)
{
    if (!r->get_enabled())
        return;
    if (!r->mStarted)
        r->Start();
    if (isPressed)
        r->TweenTo(r->Changed(r->pressed));
    else
        r->TweenTo(UICamera::IsHighlighted(r->get_gameObject()) ? r->Changed(r->hover) : r->StartValue());
}

template <class R>
void Select(R* r, bool isSelected)
{
    if (r->get_enabled() && (!isSelected || UICamera::currentScheme == UICameraControlScheme::Controller))
        r->OnHover(isSelected);
}

template <class R>
void Enable(R* r)
{
    if (r->mStarted)
        r->OnHover(UICamera::IsHighlighted(r->get_gameObject()));
}

// Puts the target back exactly at its start and stops the tween that was carrying it.
template <class Tween, class R>
void Disable(R* r)
{
    if (!r->mStarted || !IsSet(r->tweenTarget))
        return;
    if (auto* tween = r->tweenTarget->template GetComponent<Tween>(); IsSet(tween))
    {
        tween->set_value(r->StartValue());
        tween->set_enabled(false);
    }
}

template <class Tween, class R, class V>
void Begin(R* r, V value)
{
    if (Tween* tween = Tween::Begin(r->tweenTarget->get_gameObject(), r->duration, value); IsSet(tween))
        tween->method = UITweenerMethod::EaseInOut;
}

template <class R>
void TakeTarget(R* r)
{
    r->mStarted = true;
    if (!IsSet(r->tweenTarget))
        r->tweenTarget = r->get_transform();
}
} // namespace uibuttonreactions_detail

// ---- UIButtonActivate --------------------------------------------------------------------------

void UIButtonActivate::ctor()
{
    BrevixBehaviour::ctor();
    state = true;
}

void UIButtonActivate::OnClick()
{
    if (uibuttonreactions_detail::IsSet(target))
        VEXATools::SetActive(target, state);
}

// ---- UIButtonMessage ---------------------------------------------------------------------------

void UIButtonMessage::OnEnable()
{
    if (mStarted)
        OnHover(UICamera::IsHighlighted(get_gameObject()));
}

void UIButtonMessage::OnHover(bool isOver)
{
    if (get_enabled() && ((isOver && trigger == Trigger::OnMouseOver) || (!isOver && trigger == Trigger::OnMouseOut)))
        Send();
}

void UIButtonMessage::OnPress(bool isPressed)
{
    if (get_enabled() && ((isPressed && trigger == Trigger::OnPress) || (!isPressed && trigger == Trigger::OnRelease)))
        Send();
}

void UIButtonMessage::OnSelect(bool isSelected)
{
    if (get_enabled() && (!isSelected || UICamera::currentScheme == UICameraControlScheme::Controller))
        OnHover(isSelected);
}

void UIButtonMessage::OnClick()
{
    if (get_enabled() && trigger == Trigger::OnClick)
        Send();
}

void UIButtonMessage::OnDoubleClick()
{
    if (get_enabled() && trigger == Trigger::OnDoubleClick)
        Send();
}

void UIButtonMessage::Send()
{
    using OrmelEngine::SendMessageOptions;
    if (brevix::Strings::IsNullOrEmpty(functionName))
        return;
    if (!uibuttonreactions_detail::IsSet(target))
        target = get_gameObject();
    OrmelEngine::GameObject* self = get_gameObject();
    if (!includeChildren)
    {
        target->SendMessage(functionName, self, SendMessageOptions::DontRequireReceiver);
        return;
    }
    brevix::Array<OrmelEngine::Transform*>* transforms = target->GetComponentsInChildren<OrmelEngine::Transform>();
    for (int32_t i = 0; i < transforms->Count(); ++i)
        (*transforms)[i]->get_gameObject()->SendMessage(functionName, self, SendMessageOptions::DontRequireReceiver);
}

// ---- UIButtonOffset ----------------------------------------------------------------------------

void UIButtonOffset::ctor()
{
    BrevixBehaviour::ctor();
    pressed = OrmelEngine::Vector3{2.0f, -2.0f, 0.0f};
    duration = 0.2f;
}

void UIButtonOffset::Start()
{
    if (mStarted)
        return;
    uibuttonreactions_detail::TakeTarget(this);
    mPos = tweenTarget->get_localPosition();
}

OrmelEngine::Vector3 UIButtonOffset::Changed(OrmelEngine::Vector3 v) const
{
    return OrmelEngine::Vector3::op_Addition(mPos, v);
}

void UIButtonOffset::TweenTo(OrmelEngine::Vector3 value)
{
    uibuttonreactions_detail::Begin<TweenPosition>(this, value);
}

void UIButtonOffset::OnEnable()
{
    uibuttonreactions_detail::Enable(this);
}

void UIButtonOffset::OnDisable()
{
    uibuttonreactions_detail::Disable<TweenPosition>(this);
}

void UIButtonOffset::OnHover(bool isOver)
{
    uibuttonreactions_detail::Hover(this, isOver);
}

void UIButtonOffset::OnPress(bool isPressed)
{
    uibuttonreactions_detail::Press(this, isPressed);
}

void UIButtonOffset::OnSelect(bool isSelected)
{
    uibuttonreactions_detail::Select(this, isSelected);
}

// ---- UIButtonRotation --------------------------------------------------------------------------

void UIButtonRotation::ctor()
{
    BrevixBehaviour::ctor();
    duration = 0.2f;
}

void UIButtonRotation::Start()
{
    if (mStarted)
        return;
    uibuttonreactions_detail::TakeTarget(this);
    mRot = tweenTarget->get_localRotation();
}

OrmelEngine::Quaternion UIButtonRotation::Changed(OrmelEngine::Vector3 v) const
{
    return mRot * OrmelEngine::Quaternion::Euler(v);
}

void UIButtonRotation::TweenTo(OrmelEngine::Quaternion value)
{
    uibuttonreactions_detail::Begin<TweenRotation>(this, value);
}

void UIButtonRotation::OnEnable()
{
    uibuttonreactions_detail::Enable(this);
}

void UIButtonRotation::OnDisable()
{
    uibuttonreactions_detail::Disable<TweenRotation>(this);
}

void UIButtonRotation::OnHover(bool isOver)
{
    uibuttonreactions_detail::Hover(this, isOver);
}

void UIButtonRotation::OnPress(bool isPressed)
{
    uibuttonreactions_detail::Press(this, isPressed);
}

void UIButtonRotation::OnSelect(bool isSelected)
{
    uibuttonreactions_detail::Select(this, isSelected);
}

// ---- UIButtonScale -----------------------------------------------------------------------------

void UIButtonScale::ctor()
{
    BrevixBehaviour::ctor();
    hover = OrmelEngine::Vector3{1.0f, 1.0f, 1.0f};
    pressed = OrmelEngine::Vector3{1.5f, 1.5f, 1.5f};
    duration = 0.1f;
}

void UIButtonScale::Setup()
{
    if (mStarted)
        return;
    uibuttonreactions_detail::TakeTarget(this);
    mScale = tweenTarget->get_localScale();
}

OrmelEngine::Vector3 UIButtonScale::Changed(OrmelEngine::Vector3 v) const
{
    return OrmelEngine::Vector3::Scale(mScale, v);
}

void UIButtonScale::TweenTo(OrmelEngine::Vector3 value)
{
    uibuttonreactions_detail::Begin<TweenScale>(this, value);
}

void UIButtonScale::OnEnable()
{
    uibuttonreactions_detail::Enable(this);
}

void UIButtonScale::OnDisable()
{
    uibuttonreactions_detail::Disable<TweenScale>(this);
}

void UIButtonScale::OnHover(bool isOver)
{
    uibuttonreactions_detail::Hover(this, isOver);
}

void UIButtonScale::OnPress(bool isPressed)
{
    uibuttonreactions_detail::Press(this, isPressed);
}

void UIButtonScale::OnSelect(bool isSelected)
{
    uibuttonreactions_detail::Select(this, isSelected);
}

// ---- Descriptions ------------------------------------------------------------------------------

namespace uibuttonreactions_detail
{
// The fields and messages of a transform reaction, `start` naming its recorded value.
template <class Self, class V>
void DescribeReaction(brevix::ClassBuilder<Self>& d, const char* start, V Self::*startField, const char* menu)
{
    using namespace brevix;
    constexpr uint32_t kRunTime = kFieldPrivate | kFieldNotSerialized;
    d.AddField("tweenTarget", &Self::tweenTarget, kFieldPublic);
    d.AddField("hover", &Self::hover, kFieldPublic);
    d.AddField("pressed", &Self::pressed, kFieldPublic);
    d.AddField("duration", &Self::duration, kFieldPublic);
    d.AddField(start, startField, kRunTime);
    d.AddField("mStarted", &Self::mStarted, kRunTime);
    d.template AddCtor<&Self::ctor>();
    d.template AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.template AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.template AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
    d.template AddMethod<&Self::OnHover>("OnHover", kMethodPrivate, {"isOver"});
    d.template AddMethod<&Self::OnPress>("OnPress", kMethodPrivate, {"isPressed"});
    d.template AddMethod<&Self::OnSelect>("OnSelect", kMethodPrivate, {"isSelected"});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {menu}, {}, {}, {}});
}
} // namespace uibuttonreactions_detail

BREVIX_DEFINE_CLASS(UIButtonActivate, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIButtonActivate",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("target", &UIButtonActivate::target, kFieldPublic);
    d.AddField("state", &UIButtonActivate::state, kFieldPublic);
    d.AddCtor<&UIButtonActivate::ctor>();
    d.AddMethod<&UIButtonActivate::OnClick>("OnClick", kMethodPrivate);
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Button Activate"}, {}, {}, {}});
}

BREVIX_DEFINE_CLASS(UIButtonMessage, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIButtonMessage",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIButtonMessage;
    d.AddField("target", &Self::target, kFieldPublic);
    d.AddField("functionName", &Self::functionName, kFieldPublic);
    d.AddField("trigger", &Self::trigger, kFieldPublic);
    d.AddField("includeChildren", &Self::includeChildren, kFieldPublic);
    d.AddField("mStarted", &Self::mStarted, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnHover>("OnHover", kMethodPrivate, {"isOver"});
    d.AddMethod<&Self::OnPress>("OnPress", kMethodPrivate, {"isPressed"});
    d.AddMethod<&Self::OnSelect>("OnSelect", kMethodPrivate, {"isSelected"});
    d.AddMethod<&Self::OnClick>("OnClick", kMethodPrivate);
    d.AddMethod<&Self::OnDoubleClick>("OnDoubleClick", kMethodPrivate);
    d.AddMethod<&Self::Send>("Send", kMethodPrivate);
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(),
                                   {"VEXA/Interaction/Button Message (Legacy)"}, {}, {}, {}});
}

BREVIX_DEFINE_CLASS(UIButtonOffset, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIButtonOffset", brevix::kTypePublic)
{
    uibuttonreactions_detail::DescribeReaction(d, "mPos", &UIButtonOffset::mPos, "VEXA/Interaction/Button Offset");
}

BREVIX_DEFINE_CLASS(UIButtonRotation, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIButtonRotation",
                    brevix::kTypePublic)
{
    uibuttonreactions_detail::DescribeReaction(d, "mRot", &UIButtonRotation::mRot, "VEXA/Interaction/Button Rotation");
}

BREVIX_DEFINE_CLASS(UIButtonScale, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIButtonScale", brevix::kTypePublic)
{
    uibuttonreactions_detail::DescribeReaction(d, "mScale", &UIButtonScale::mScale, "VEXA/Interaction/Button Scale");
    d.AddMethod<&UIButtonScale::Setup>("Setup", brevix::kMethodPublic);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UIButtonMessageTrigger, Game::kGameImage, "", "UIButtonMessage+Trigger")
{
    BREVIX_ENUM_VALUE(Game::UIButtonMessageTrigger, OnClick);
    BREVIX_ENUM_VALUE(Game::UIButtonMessageTrigger, OnMouseOver);
    BREVIX_ENUM_VALUE(Game::UIButtonMessageTrigger, OnMouseOut);
    BREVIX_ENUM_VALUE(Game::UIButtonMessageTrigger, OnPress);
    BREVIX_ENUM_VALUE(Game::UIButtonMessageTrigger, OnRelease);
    BREVIX_ENUM_VALUE(Game::UIButtonMessageTrigger, OnDoubleClick);
}
