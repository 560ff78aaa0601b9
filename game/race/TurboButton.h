#pragma once
// The turbo button: one turbo charge a race, a gauge that drains while the turbo runs and
// fills again while charges remain, and further charges for diamonds through the buy pop-ups.
// The button group stands on the side of the player's last touch that did not land on a button.
// The component is off before the race starts and after it ends; clicks still reach it.
#include <cstdint>

#include "game/framework/BasicButton.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"

namespace Game
{
struct TurboButton : OrmelEngine::BrevixBehaviour
{
    enum class States : int32_t
    {
        Normal = 0,
        // The turbo runs and the gauge drains.
        Using = 1,
        // The gauge fills again.
        Charging = 2,
        // No charge left.
        Depleated = 3
    };

    States state;
    brevix::Array<BasicButton*>* button;
    // The gauges: their material's float "_Level" shows the charge.
    brevix::Array<OrmelEngine::Renderer*>* animatedButtons;
    brevix::Array<BasicButton*>* buttonBuy;
    brevix::Array<ShowAndHideAnim*>* buypopup;
    // Texts of the scene that the button does not write.
    brevix::Array<OrmelEngine::TextMesh*>* count;
    brevix::Array<OrmelEngine::TextMesh*>* priceText;
    ShowAndHideAnim* anchorLeft;
    ShowAndHideAnim* anchorRight;
    // Diamonds for one charge, 1 to 30.
    int32_t price;
    int32_t charges;
    // The side last applied to the button groups.
    bool lastSide;

    void ctor();
    void Start();
    void LateUpdate();
    // A turbo button clicked: a charge goes and the player's kart fires a turbo.
    void Use();
    // The drain is over: a recharge while charges remain, else depleted.
    void Used();
    void Charge();
    void CompleteCharge();
    // A buy button clicked: a charge for `price` diamonds.
    void Buy();
    // The pop-ups show when the wallet can pay a charge.
    void ShowBuy();
    void HideBuy();
    void RaceStart();
    void RaceEnd();
    // The player's kart took a diamond.
    void GotDiamond(int32_t count, OrmelEngine::GameObject* diamond);
    // Both gauge tweens.
    void SetLevel(float level);
    BREVIX_CLASS(TurboButton)

private:
    void ShowSide();
    void BlockButtons(bool blocked);
};
} // namespace Game

BREVIX_ENUM_DECL(Game::TurboButton::States)
