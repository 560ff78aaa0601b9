#pragma once
// The purchase pop-up of the main menu's stat screen: the price of the next point of one stat,
// paid on confirmation from the wallet (diamonds or coins); a paid purchase raises
// UpgradeStats.PurchaseStatSuccess, which adds and saves the point.
#include <cstdint>

#include "game/garage/UpgradeStats.h"
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Sprite;
}

namespace Game
{
struct UI2DSprite;
struct UILabel;
struct UIPopUp;

struct PurchaseUpgrade : OrmelEngine::BrevixBehaviour
{
    UIPopUp* popUp;
    OrmelEngine::Sprite* sprtCoin;
    OrmelEngine::Sprite* sprtDiamond;
    UI2DSprite* iconMoney;
    UI2DSprite* iconUpgrade;
    UILabel* txUpgradePrice;
    UpgradeStats::Upgrade upgrade;
    int32_t upgradePrice;
    bool InDiamonds;
    // This opening has sold its upgrade: a further tap while it closes takes nothing.
    bool purchased;

    void ctor();
    void Show(int32_t price, OrmelEngine::Sprite* icon, UpgradeStats::Upgrade upgrd, bool inDiamonds);
    void OnClickPurchase();
    // Debits the price when the balance covers it; false, changing nothing, when it does not.
    bool Transaction();
    // The currency icons: the sprite at its texture's size divided by `divisor`, truncated.
    static void ShowIcon(UI2DSprite* widget, OrmelEngine::Sprite* sprite, float divisor);
    BREVIX_CLASS(PurchaseUpgrade)
};
} // namespace Game
