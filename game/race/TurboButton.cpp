/*
 * Runs the turbo button as a small state machine driven by clicks and gauge tweens. Use spends a
 * charge, fires the turbo and drains the gauge; Used then either refills it through Charge or
 * leaves the button depleted, and CompleteCharge unblocks it. Buy pays diamonds for another charge
 * and starts the refill itself when the button is already depleted. The turbo buttons stay blocked
 * from Use until CompleteCharge. Start makes every subscription, and RaceStart and RaceEnd bound
 * the time in which the groups change side.
 */
#include "game/race/TurboButton.h"

#include "game/GameScripts.h"
#include "game/framework/Mouse.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/VehicleManager.h"
#include "game/save/Money.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
namespace
{
// method has to name a parameterless method registered in the class definition below.
brevix::Action* Own(TurboButton* turbo, const char* method)
{
    return Handler<brevix::Action>(TurboButton::StaticClass(), turbo, method, 0);
}

// The gauge from one level to the other over the player's turbo time, then the method.
void TweenGauge(TurboButton* turbo, float from, float to, const char* onComplete)
{
    auto* level = Handler<brevix::ActionOf<float>>(TurboButton::StaticClass(), turbo, "SetLevel", 1);
    // Drain and refill both last turboTime, so the player's kart must exist before a turbo is
    // used.
    float seconds = brevix::NotNull(brevix::NotNull(GM::mainCar)->properties)->turboTime;
    Tween::LeanTween::value(turbo->get_gameObject(), level, from, to, seconds)->setOnComplete(Own(turbo, onComplete));
}
} // namespace

void TurboButton::ctor()
{
    BrevixBehaviour::ctor();
    price = 1;
    charges = 1;
}

void TurboButton::Start()
{
    brevix::NotNull(anchorLeft)->HideImd();
    brevix::NotNull(anchorRight)->HideImd();
    CompleteCharge();
    // The turbo buttons share one handler and one number of charges, so it does not matter which
    // of them is clicked.
    for (BasicButton* turbo : *brevix::NotNull(button))
        Subscribe(brevix::NotNull(turbo)->onClick, Own(this, "Use"));
    // The offers and the button groups come and go during the race: their tweens are made now.
    anchorLeft->Prepare();
    anchorRight->Prepare();
    for (ShowAndHideAnim* popup : *brevix::NotNull(buypopup))
    {
        brevix::NotNull(popup)->HideImd();
        popup->Prepare();
    }
    for (BasicButton* buy : *brevix::NotNull(buttonBuy))
        Subscribe(brevix::NotNull(buy)->onClick, Own(this, "Buy"));
    // Without a player's kart the race start is not heard either, and the component stays off.
    if (GM::mainCar != nullptr)
    {
        Subscribe(GM::mainCar->_gotSecondaryCoin,
                  Handler<brevix::ActionOf2<int32_t, OrmelEngine::GameObject*>>(StaticClass(), this, "GotDiamond", 2));
        Subscribe(GM::Start, Own(this, "RaceStart"));
        Subscribe(GM::EndRace, Own(this, "RaceEnd"));
    }
    brevix::String* text = brevix::NewStringUtf8(std::to_string(price));
    for (OrmelEngine::TextMesh* label : *brevix::NotNull(priceText))
        brevix::NotNull(label)->set_text(text);
    state = States::Normal;
    // Nothing follows the touches before the race starts.
    set_enabled(false);
}

void TurboButton::ShowSide()
{
    if (lastSide)
    {
        anchorLeft->Show();
        anchorRight->Hide();
    }
    else
    {
        anchorLeft->Hide();
        anchorRight->Show();
    }
}

void TurboButton::RaceStart()
{
    set_enabled(true);
    // LateUpdate acts on a change of side, so the first group has to be shown here.
    lastSide = GM::lastTouchSide;
    ShowSide();
}

void TurboButton::RaceEnd()
{
    set_enabled(false);
    anchorLeft->Hide();
    anchorRight->Hide();
}

// Runs after the frame's Update calls, in which Reposition brings the touch table up to date.
void TurboButton::LateUpdate()
{
    // A touch on a button does not move the buttons.
    if (OrmelEngine::Object::op_Implicit(Mouse::get_GetTouch()->currentColl) || GM::lastTouchSide == lastSide)
        return;
    lastSide = GM::lastTouchSide;
    ShowSide();
}

void TurboButton::BlockButtons(bool blocked)
{
    for (BasicButton* turbo : *brevix::NotNull(button))
        brevix::NotNull(turbo)->block = blocked;
}

void TurboButton::Use()
{
    // The charge goes before the offer is decided. From 1 it drops to 0, and the pop-ups can
    // appear while the turbo still runs, which leaves the whole drain to buy in; Used finds a
    // charge bought then.
    charges -= 1;
    if (charges <= 0)
        ShowBuy();
    BlockButtons(true);
    state = States::Using;
    TweenGauge(this, 1.0f, 0.0f, "Used");
    // Number 0 is the turbo, which no item box hands out.
    GM::mainCar->CreateAndUsepowerUp(0);
}

void TurboButton::SetLevel(float level)
{
    for (OrmelEngine::Renderer* gauge : *brevix::NotNull(animatedButtons))
        brevix::NotNull(brevix::NotNull(gauge)->get_material())->SetFloat(brevix::Intern(u"_Level"), level);
}

void TurboButton::Used()
{
    // Use has already lowered charges, so anything above 0 here is a spare or was bought during
    // the drain. Depleated leaves the buttons blocked.
    if (charges > 0)
        Charge();
    else
        state = States::Depleated;
}

void TurboButton::Charge()
{
    state = States::Charging;
    TweenGauge(this, 0.0f, 1.0f, "CompleteCharge");
}

void TurboButton::CompleteCharge()
{
    state = States::Normal;
    BlockButtons(false);
}

void TurboButton::ShowBuy()
{
    // An exact match is enough: 5 diamonds pay a price of 5.
    if (Money::get_GameDiamonds() < price)
        return;
    for (ShowAndHideAnim* popup : *brevix::NotNull(buypopup))
        popup->Show();
}

void TurboButton::HideBuy()
{
    for (ShowAndHideAnim* popup : *brevix::NotNull(buypopup))
        popup->Hide();
}

void TurboButton::Buy()
{
    // The wallet is read again, because it may have changed since the pop-ups appeared and must
    // not go below zero. With 7 diamonds and a price of 3, 4 remain.
    int32_t diamonds = Money::get_GameDiamonds();
    if (diamonds < price)
        return;
    Money::set_GameDiamonds(diamonds - price);
    int32_t before = charges;
    charges += 1;
    // While Using, Used will find the new charge when the drain ends. A depleted button has no
    // tween left to do that, so the refill has to start here.
    if (state == States::Depleated && before >= 0)
        Charge();
    HideBuy();
}

void TurboButton::GotDiamond(int32_t, OrmelEngine::GameObject*)
{
    // Covers a wallet that was too small when the last charge went: ShowBuy checks the balance
    // again with each diamond taken.
    if (state == States::Depleated)
        ShowBuy();
}

BREVIX_DEFINE_CLASS(TurboButton, OrmelEngine::BrevixBehaviour, kGameImage, "", "TurboButton", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = TurboButton;
    d.AddField("state", &Self::state, kFieldPrivate);
    StoredField(d.AddField("button", &Self::button, kFieldPrivate));
    StoredField(d.AddField("animatedButtons", &Self::animatedButtons, kFieldPrivate));
    StoredField(d.AddField("buttonBuy", &Self::buttonBuy, kFieldPrivate));
    StoredField(d.AddField("buypopup", &Self::buypopup, kFieldPrivate));
    StoredField(d.AddField("count", &Self::count, kFieldPrivate));
    StoredField(d.AddField("priceText", &Self::priceText, kFieldPrivate));
    StoredField(d.AddField("anchorLeft", &Self::anchorLeft, kFieldPrivate));
    StoredField(d.AddField("anchorRight", &Self::anchorRight, kFieldPrivate));
    StoredField(d.AddField("price", &Self::price, kFieldPrivate))
        .customAttributes.push_back(CustomAttribute{OrmelEngine::RangeAttribute::StaticClass(), {}, {1.0, 30.0}, {}, {}});
    d.AddField("charges", &Self::charges, kFieldPrivate);
    d.AddField("lastSide", &Self::lastSide, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
    d.AddMethod<&Self::Use>("Use");
    d.AddMethod<&Self::Used>("Used");
    d.AddMethod<&Self::Charge>("Charge");
    d.AddMethod<&Self::CompleteCharge>("CompleteCharge");
    d.AddMethod<&Self::Buy>("Buy");
    d.AddMethod<&Self::ShowBuy>("ShowBuy");
    d.AddMethod<&Self::HideBuy>("HideBuy");
    d.AddMethod<&Self::RaceStart>("RaceStart", kMethodPrivate);
    d.AddMethod<&Self::RaceEnd>("RaceEnd", kMethodPrivate);
    d.AddMethod<&Self::GotDiamond>("GotDiamond", kMethodPrivate, {"count", "diamond"});
    d.AddMethod<&Self::SetLevel>("SetLevel", kMethodPrivate, {"level"});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::TurboButton::States, Game::kGameImage, "TurboButton", "States")
{
    BREVIX_ENUM_VALUE(Game::TurboButton::States, Normal);
    BREVIX_ENUM_VALUE(Game::TurboButton::States, Using);
    BREVIX_ENUM_VALUE(Game::TurboButton::States, Charging);
    BREVIX_ENUM_VALUE(Game::TurboButton::States, Depleated);
}
