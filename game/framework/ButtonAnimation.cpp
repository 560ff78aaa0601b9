/*
 * Gives a BasicButton its visible and audible answer to a click. Both components find the button
 * on their own object in Awake, attach handlers to its events and detach them in OnDestroy, so
 * neither polls the button's state. ButtonAnimation also settles in Awake which object to animate
 * and which colour to return to, and its OnClick relies on both.
 */
#include "game/framework/ButtonAnimation.h"

#include "game/GameScripts.h"
#include "game/framework/PlaySound.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"

namespace Game
{
namespace buttonanimation_detail
{
// Shared by both components. Detaching builds the handler anew, so class, object and method name
// must be the same as when it was attached.
brevix::Action* ClickHandler(brevix::Class* klass, brevix::Object* self)
{
    return Handler<brevix::Action>(klass, self, "OnClick", 0);
}
} // namespace buttonanimation_detail

void ButtonAnimation::ctor()
{
    BrevixBehaviour::ctor();
    colorToChildren = true;
}

void ButtonAnimation::Awake()
{
    button = GetComponent<BasicButton>();
    // An object without a BasicButton raises here, before anything is subscribed.
    BasicButton* owner = brevix::NotNull(button);
    Subscribe(owner->onClick, buttonanimation_detail::ClickHandler(StaticClass(), this));
    Subscribe(owner->onStateChange,
              Handler<brevix::ActionOf<ButtonClickStates>>(StaticClass(), this, "OnState", 1));
    OrmelEngine::Renderer* renderer = GetComponent<OrmelEngine::Renderer>();
    // Sampled once, so later changes to the material's colour do not move the colour that clicks
    // fade to. Without a renderer oColor is not set, and OnClick then skips the fade.
    if (OrmelEngine::Object::op_Implicit(renderer))
        oColor = brevix::NotNull(renderer->get_material())->get_color();
    OrmelEngine::Transform* parent = get_transform()->get_parent();
    // A button at the top of the hierarchy has no parent and animates itself even with
    // punchToParent set.
    punched = punchToParent && parent != nullptr ? parent->get_gameObject() : owner->get_gameObject();
}

void ButtonAnimation::OnDestroy()
{
    // The button can be destroyed before this component; its events are then left alone.
    if (!OrmelEngine::Object::op_Implicit(button))
        return;
    Unsubscribe(button->onClick, buttonanimation_detail::ClickHandler(StaticClass(), this));
    Unsubscribe(button->onStateChange,
                Handler<brevix::ActionOf<ButtonClickStates>>(StaticClass(), this, "OnState", 1));
}

void ButtonAnimation::OnClick()
{
    OrmelEngine::Transform* target = brevix::NotNull(punched)->get_transform();
    // Read before the punch, since the tween needs the resting scale as its goal: a scale of (2,
    // 2, 1) jumps to (3, 3, 1.5) and returns to (2, 2, 1) in 0.4 seconds, swinging past it on the
    // way because of the elastic easing.
    oScale = target->get_localScale();
    target->set_localScale(oScale * kPunch);
    Tween::iTween::ScaleTo(punched, Tween::Options(
                                        {{"scale", brevix::BoxValue(oScale)},
                                         {"time", brevix::BoxValue(kScaleBackTime)},
                                         {"easetype", brevix::BoxValue(Tween::EaseType::easeOutElastic)}}));
    // No tint is applied here; the tween takes whatever colour the target has now to oColor.
    if (OrmelEngine::Object::op_Implicit(GetComponent<OrmelEngine::Renderer>()))
        Tween::iTween::ColorTo(punched, Tween::Options(
                                            {{"color", brevix::BoxValue(oColor)},
                                             {"time", brevix::BoxValue(kColorBackTime)},
                                             {"includechildren", brevix::BoxValue(colorToChildren)}}));
}

void ButtonAnimation::OnState(ButtonClickStates)
{
}

void ButtonSound::Awake()
{
    buttom = GetComponent<BasicButton>();
    Subscribe(brevix::NotNull(buttom)->onClick, buttonanimation_detail::ClickHandler(StaticClass(), this));
}

void ButtonSound::OnDestroy()
{
    if (OrmelEngine::Object::op_Implicit(buttom))
        Unsubscribe(buttom->onClick, buttonanimation_detail::ClickHandler(StaticClass(), this));
}

void ButtonSound::OnClick()
{
    // The source is looked up at each click, so a missing one raises on the click and not in
    // Awake.
    if (playOwnSound)
        brevix::NotNull(GetComponent<OrmelEngine::AudioSource>())->Play();
    else
        PlaySound::Play(brevix::Intern(u"ButtonGeneric"));
}

BREVIX_DEFINE_CLASS(ButtonAnimation, OrmelEngine::BrevixBehaviour, kGameImage, "", "ButtonAnimation",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ButtonAnimation;
    d.AddField("button", &Self::button);
    d.AddField("oScale", &Self::oScale);
    d.AddField("oColor", &Self::oColor);
    d.AddField("colorToChildren", &Self::colorToChildren);
    d.AddField("punchToParent", &Self::punchToParent);
    d.AddField("punched", &Self::punched);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    // This name and OnState below are the strings Awake gives to Handler; change them together.
    d.AddMethod<&Self::OnClick>("OnClick");
    d.AddMethod<&Self::OnState>("OnState", kMethodPublic, {"state"});
}

BREVIX_DEFINE_CLASS(ButtonSound, OrmelEngine::BrevixBehaviour, kGameImage, "", "ButtonSound", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ButtonSound;
    d.AddField("buttom", &Self::buttom);
    d.AddField("playOwnSound", &Self::playOwnSound);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
