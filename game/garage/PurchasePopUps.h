#pragma once
// The main UI's two pop-ups that sell an item for coins: `PurchasePart` for a locked kart part
// tapped in a part list of the customisation screen, `PurchaseCharacter` for a locked character
// tapped in the character panel. Each shows the item's picture and price; its Buy button checks
// the coins, takes the price, marks the item owned and shows the purchase message. A bought
// part is equipped in its list at once and put on the garage kart 1.5 s later; a bought
// character goes back to the panel through `UICharacters.UnlockCharacter`, which makes it the
// driver.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Sprite;
}

namespace Game
{
struct ItemGame;
struct UI2DSprite;
struct UICustomMoto;
struct UILabel;
struct UIPopUp;

// The main UI header's coin and diamond labels, as the manager's ShowEconomy writes them (the
// manager's scene library stands above the garage's screens); nothing without a live manager.
void ShowMainEconomy();

struct PurchasePart : OrmelEngine::BrevixBehaviour
{
    // The part goes on the kart after the purchase message has shown.
    static constexpr float kPutPartDelay = 1.5f;
    // "Collected" before the first purchase.
    static constexpr int32_t kCollectedDefault = 9;

    UIPopUp* popUp;
    UI2DSprite* iconItem;
    UILabel* itemPrice;
    UICustomMoto* part;
    OrmelEngine::Transform* presentItem;
    ItemGame* item;

    // Opens the pop-up for a locked part; a part without its picture "Items/<id>" raises a null
    // reference (the part list logs it as an item error) and nothing opens.
    void Show(ItemGame* offer, UICustomMoto* list, OrmelEngine::Transform* element);
    void OnClickPurchase();
    void PutNewPart();
    BREVIX_CLASS(PurchasePart)
};

struct PurchaseCharacter : OrmelEngine::BrevixBehaviour
{
    UIPopUp* popUpBasic;
    UI2DSprite* basicCharImage;
    UILabel* basicCharPrice;
    OrmelEngine::Sprite* charImage;
    ItemGame* currentCharacter;
    OrmelEngine::Transform* currentItem;

    // Opens the pop-up for a locked character; without its picture
    // "Textures/CharactersInterface/<id>_3" nothing opens.
    void Show(ItemGame* character, OrmelEngine::Transform* element);
    void OnClickPurchase();
    // Deactivates the pop-up's object once the pop-up has scaled out.
    void Hide();
    void Die();
    void OnDisable();
    BREVIX_CLASS(PurchaseCharacter)
};
} // namespace Game
