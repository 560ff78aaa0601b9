/*
 * Drives the race screen's power-up button, its turbo panel and a level shown through a material.
 * The button and the turbo panel note their place in Start, move off screen and slide back when GM
 * raises an event; clicks are passed on to the player's kart. Start and OnDestroy must stay in
 * step, since each handler added in the first is removed in the second. Handlers are found by
 * method name, so the names registered at the end of the code have to match the strings used here.
 */
#include "game/race/PowerUpHud.h"

#include <string>

#include "game/GameScripts.h"
#include "game/frontend/GT.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/save/Money.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
namespace poweruphud_detail
{
using OrmelEngine::Vector3;
using Tween::LeanTween;
using Tween::LeanTweenType;

// Where a panel waits off the screen, below and to the left of where it shows.
constexpr Vector3 kHiddenOffset{-200.0f, -200.0f, 0.0f};

// Whatever moved the panel settles, then it heads for the local position.
void Slide(OrmelEngine::GameObject* panel, Vector3 to, float seconds, LeanTweenType ease)
{
    // Without the cancel, a slide still running would go on pulling the panel towards its old goal
    // against the new one.
    LeanTween::cancel(panel);
    LeanTween::update();
    LeanTween::moveLocal(panel, to, seconds)->setEase(ease);
}

// Built from the same target, name and argument count when adding and when removing, so that both
// mean the same handler.
brevix::ActionOf<int32_t>* ShowHandler(PowerUpsMain* button)
{
    return Handler<brevix::ActionOf<int32_t>>(PowerUpsMain::StaticClass(), button, "Show", 1);
}

brevix::Action* EndRaceHandler(PowerUpsMain* button)
{
    return Handler<brevix::Action>(PowerUpsMain::StaticClass(), button, "OnEndRace", 0);
}

brevix::Action* TurboHandler(TurboManager* panel, const char* method)
{
    // `method` must be the registered name of a TurboManager method without arguments, such as
    // Show or Hide.
    return Handler<brevix::Action>(TurboManager::StaticClass(), panel, method, 0);
}

brevix::String* Decimal(int32_t value)
{
    return brevix::NewStringUtf8(std::to_string(value));
}

void Shown(OrmelEngine::Component* component, bool shown)
{
    // Switches the component's whole object, children included, not just the component.
    brevix::NotNull(component)->get_gameObject()->SetActive(shown);
}
} // namespace poweruphud_detail

void PowerUpsMain::Start()
{
    using namespace poweruphud_detail;
    // Taken before the panel is moved, as Show returns to it. A panel placed at (100, 50) waits at
    // (-100, -150).
    oPos = get_transform()->get_localPosition();
    dPos = oPos + kHiddenOffset;
    get_transform()->set_localPosition(dPos);
    Subscribe(GM::SetPowerUpIcon, ShowHandler(this));
    Subscribe(GM::EndRace, EndRaceHandler(this));
}

void PowerUpsMain::OnDestroy()
{
    using namespace poweruphud_detail;
    Unsubscribe(GM::SetPowerUpIcon, ShowHandler(this));
    Unsubscribe(GM::EndRace, EndRaceHandler(this));
}

// Slides the button in and spins its dial to the angle for the index, which must lie within
// `angles`.
void PowerUpsMain::Show(int32_t index)
{
    using namespace poweruphud_detail;
    OrmelEngine::GameObject* dial = brevix::NotNull(anchor)->get_gameObject();
    // The panel and the dial have tweens of their own, and a new icon may come while either still
    // runs, so both are cancelled.
    LeanTween::cancel(get_gameObject());
    LeanTween::cancel(dial);
    LeanTween::update();
    LeanTween::moveLocal(get_gameObject(), oPos, kSlideSeconds)->setEase(LeanTweenType::easeOutExpo);
    const float angle = At(angles, index);
    auto* onStep = Handler<brevix::ActionOf<float>>(StaticClass(), this, "SetDialAngle", 1);
    // Starts kSpinDegrees past the goal and turns back to it, swinging about it before it rests.
    // Each step goes through SetDialAngle.
    LeanTween::value(dial, onStep, angle + kSpinDegrees, angle, kSpinSeconds)->setEase(LeanTweenType::easeOutElastic);
    // Set at once, not when the slide ends: the button already works while it is coming in.
    canClick = true;
}

void PowerUpsMain::SetDialAngle(float angle)
{
    brevix::NotNull(anchor)->set_localEulerAngles(Vector3{0.0f, 0.0f, angle});
}

void PowerUpsMain::Hide()
{
    poweruphud_detail::Slide(get_gameObject(), dPos, kSlideSeconds, Tween::LeanTweenType::easeInExpo);
}

void PowerUpsMain::Update()
{
    using OrmelEngine::Input;
    // keyPressing holds from the first key down until a release, so pressing the pad button while
    // the key is held does not count as a second press.
    if (canClick && !keyPressing && (Input::GetKeyDown(kKey) || Input::GetKeyDown(kPadButton)))
    {
        keyPressing = true;
        OnPress();
    }
    // The release of either input ends the press. The click comes here and not on the way down,
    // after OnRelease, as with a pointer.
    if (keyPressing && (Input::GetKeyUp(kKey) || Input::GetKeyUp(kPadButton)))
    {
        keyPressing = false;
        OnRelease();
        OnClick();
    }
}

void PowerUpsMain::OnClick()
{
    if (!canClick)
        return;
    // Cleared before the power-up is used, so a second click changes nothing until Show allows it
    // again.
    canClick = false;
    Hide();
    brevix::NotNull(GM::mainCar)->UsePowerUp();
}

void PowerUpsMain::OnPress()
{
    // Only announces the press; the power-up is used in OnClick.
    Raise(GM::pressButtonPowerUp);
}

void PowerUpsMain::OnRelease()
{
    Raise(GM::releaseButtonPowerUp);
}

void PowerUpsMain::OnEndRace()
{
    // Removed before hiding, so an icon arriving after the race cannot bring the button back.
    Unsubscribe(GM::SetPowerUpIcon, poweruphud_detail::ShowHandler(this));
    Hide();
}

void TurboManager::ctor()
{
    BrevixBehaviour::ctor();
    // Multiplies the price and grows with each purchase: at a price of 5 the turbos cost 5, 10,
    // then 15.
    priceIndex = 1;
    // Counts down with purchases, not with use: OnClickBuy takes one off, and at 0 OnClickTurbo
    // shows deactiveButton instead of the buy button.
    turbos = 999;
}

void TurboManager::Update()
{
    using OrmelEngine::Input;
    // The three inputs share one test, so two of them in the same frame still press the button
    // once.
    if (turboButton != nullptr && (Input::GetKeyDown(kKey) || Input::GetKeyDown(OrmelEngine::KeyCode::KeypadEnter) ||
                                   Input::GetKeyDown(kPadButton)))
        turboButton->Press();
}

void TurboManager::Start()
{
    using namespace poweruphud_detail;
    UpdateCounter();
    OrmelEngine::Transform* transform = get_transform();
    // Comes before oPos is read, so that the raised place is used both for showing and for hiding.
    if (GT::Game == TypeGame::Adventure)
        transform->set_localPosition(transform->get_localPosition() + Vector3{0.0f, kAdventureRaise, 0.0f});
    oPos = transform->get_localPosition();
    dPos = oPos + kHiddenOffset;
    transform->set_localPosition(dPos);
    Subscribe(GM::Start, TurboHandler(this, "Show"));
    Subscribe(GM::EndRace, TurboHandler(this, "Hide"));
    // Kept for the clicks later, so GM::mainCar must be set before this Start runs.
    car = GM::mainCar;
    // The button is active but cannot be used until the race start calls Show.
    brevix::NotNull(turboButton)->set_interactable(false);
    Shown(turboButton, true);
    Shown(buyButton, false);
    brevix::NotNull(deactiveButton)->SetActive(false);
    Raise(brevix::NotNull(car)->_changeSecondaryCoin);
}

void TurboManager::OnDestroy()
{
    using namespace poweruphud_detail;
    Unsubscribe(GM::Start, TurboHandler(this, "Show"));
    Unsubscribe(GM::EndRace, TurboHandler(this, "Hide"));
}

void TurboManager::Show()
{
    brevix::NotNull(turboButton)->set_interactable(true);
    poweruphud_detail::Slide(get_gameObject(), oPos, kSlideSeconds, Tween::LeanTweenType::easeOutExpo);
}

void TurboManager::Hide()
{
    poweruphud_detail::Slide(get_gameObject(), dPos, kSlideSeconds, Tween::LeanTweenType::easeInExpo);
}

void TurboManager::UpdateCounter()
{
    brevix::NotNull(counter)->set_text(poweruphud_detail::Decimal(turbos));
}

// Fires the turbo, then swaps the button for the buy button with its price, or for deactiveButton
// when no purchases are left.
void TurboManager::OnClickTurbo()
{
    using namespace poweruphud_detail;
    brevix::NotNull(car)->ActivateTurboFunction();
    UpdateCounter();
    brevix::NotNull(turboButton)->set_interactable(false);
    if (turbos >= 1)
    {
        Shown(turboButton, false);
        Shown(buyButton, true);
        // The same product OnClickBuy charges; the two must change together or the player pays
        // another price than the one shown.
        brevix::NotNull(priceText)->set_text(Decimal(price * priceIndex));
    }
    else
    {
        brevix::NotNull(deactiveButton)->SetActive(true);
        Shown(turboButton, false);
        Shown(buyButton, false);
    }
}

void TurboManager::OnClickBuy()
{
    using namespace poweruphud_detail;
    // Worked out before priceIndex grows below, so it matches the price on the button.
    const int32_t cost = price * priceIndex;
    const int32_t diamonds = Money::get_GameDiamonds();
    // Too few diamonds leave everything as it was. Exactly enough will do: 10 diamonds at a cost
    // of 10 leave 0.
    if (diamonds < cost)
        return;
    Money::set_GameDiamonds(diamonds - cost);
    // Raised after the new amount is stored, so that a listener reading the diamonds gets what is
    // left.
    Raise(brevix::NotNull(car)->_changeSecondaryCoin);
    turbos -= 1;
    UpdateCounter();
    Shown(turboButton, true);
    Shown(buyButton, false);
    priceIndex += 1;
    brevix::NotNull(buySound)->Play();
}

void PowerUpTurbo::ctor()
{
    BrevixBehaviour::ctor();
    level = 1.0f;
    // Differs from level, so the first Update writes the level to the material.
    oldlevel = -1.0f;
}

void PowerUpTurbo::Update()
{
    // Exact comparison is right here because oldlevel is a plain copy of level. It spares the
    // material a write in every frame without a change.
    if (level == oldlevel)
        return;
    oldlevel = level;
    brevix::NotNull(brevix::NotNull(image)->get_material())->SetFloat(brevix::Intern(u"_Level"), level);
}

void PowerUpTurbo::Reactivate()
{
    brevix::NotNull(button)->set_interactable(true);
}

BREVIX_DEFINE_CLASS(PowerUpsMain, OrmelEngine::BrevixBehaviour, kGameImage, "", "PowerUpsMain", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PowerUpsMain;
    d.AddField("oPos", &Self::oPos, kFieldPrivate);
    d.AddField("dPos", &Self::dPos, kFieldPrivate);
    d.AddField("anchor", &Self::anchor);
    d.AddField("angles", &Self::angles);
    d.AddField("canClick", &Self::canClick, kFieldPrivate);
    // Marked as not serialized: a key being held is a passing state and is not stored with the
    // object.
    d.AddField("keyPressing", &Self::keyPressing, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"index"});
    d.AddMethod<&Self::Hide>("Hide", kMethodPublic);
    d.AddMethod<&Self::OnClick>("OnClick", kMethodPublic);
    d.AddMethod<&Self::OnPress>("OnPress", kMethodPublic);
    d.AddMethod<&Self::OnRelease>("OnRelease", kMethodPublic);
    d.AddMethod<&Self::OnEndRace>("OnEndRace", kMethodPrivate);
    // Registered although private, because Show looks it up by this name for the dial's tween.
    d.AddMethod<&Self::SetDialAngle>("SetDialAngle", kMethodPrivate, {"angle"});
}

BREVIX_DEFINE_CLASS(TurboManager, OrmelEngine::BrevixBehaviour, kGameImage, "", "TurboManager", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TurboManager;
    d.AddField("turboButton", &Self::turboButton);
    d.AddField("buyButton", &Self::buyButton);
    d.AddField("counter", &Self::counter);
    d.AddField("priceText", &Self::priceText);
    d.AddField("price", &Self::price);
    d.AddField("priceIndex", &Self::priceIndex, kFieldPrivate);
    d.AddField("deactiveButton", &Self::deactiveButton);
    d.AddField("oPos", &Self::oPos, kFieldPrivate);
    d.AddField("dPos", &Self::dPos, kFieldPrivate);
    d.AddField("car", &Self::car, kFieldPrivate);
    d.AddField("turbos", &Self::turbos, kFieldPrivate);
    d.AddField("buySound", &Self::buySound);
    // Registered because priceIndex and turbos start at values other than zero; PowerUpsMain has
    // no such fields and registers none.
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::Show>("Show", kMethodPublic);
    d.AddMethod<&Self::Hide>("Hide", kMethodPublic);
    d.AddMethod<&Self::UpdateCounter>("UpdateCounter", kMethodPublic);
    d.AddMethod<&Self::OnClickTurbo>("OnClickTurbo", kMethodPublic);
    d.AddMethod<&Self::OnClickBuy>("OnClickBuy", kMethodPublic);
}

BREVIX_DEFINE_CLASS(PowerUpTurbo, OrmelEngine::BrevixBehaviour, kGameImage, "", "PowerUpTurbo", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PowerUpTurbo;
    d.AddField("image", &Self::image);
    d.AddField("button", &Self::button);
    // Public, so other scripts and animations can set it; Update carries a change to the material.
    d.AddField("level", &Self::level);
    d.AddField("oldlevel", &Self::oldlevel, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::Reactivate>("Reactivate", kMethodPublic);
}
} // namespace Game
