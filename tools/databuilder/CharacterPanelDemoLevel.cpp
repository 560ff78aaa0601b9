// The level "Character panel demo": the main menu's character panel with its two coin purchase
// pop-ups, on the UI kit's layer drawn by the kit's camera. The header's coin and diamond labels;
// the panel "UICharacters" with three pages of four character buttons each (a picture
// "<key>_1" in the character's colour, turning gold "<key>_2" on the driver, its name, and a
// price badge "ItemPrice"/"txItemPriceValue" that the panel drops on owned characters), the
// page arrows; the character pop-up "PurchaseCharacter" (the picture "<key>_3" at its own size,
// the price and the buy button) and the part pop-up "PurchasePart" (the part's picture, its price
// and the buy button), both stored off; and the main UI's message pop-up. The pictures are the
// folder's resources "Textures/CharactersInterface/<key>_1", "_2", "_3".
// "Demo.CharacterPanelDemo" starts it from its own saved values and sets the screens up as the
// main UI's manager does.

#include <string>
#include <vector>

#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Misc/ResourceManager.h"
#include "game/demo/CharacterPanelDemo.h"
#include "game/frontend/UIManager.h"
#include "game/garage/PurchasePopUps.h"
#include "game/garage/UICharacters.h"
#include "game/garage/UICustomize.h"
#include "game/uikit/UI2DSprite.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Transform.h"
#include "tools/databuilder/FrontEndKit.h"
#include "tools/databuilder/GarageDemoParts.h"
#include "tools/databuilder/HubParts.h"

namespace databuilder
{
namespace characterpaneldemolevel
{
using frontendkit::Kit;
using frontendkit::Rgb;

struct Character
{
    const char* key;
    int32_t price;
    ColorRGBA32 colour;
};

// Four a page; the first two free, so owned from the panel's first set-up.
const Character kPages[3][4] = {
    {{"Lumarie", 0, ColorRGBA32(230, 90, 150, 255)},
     {"Tobrin", 0, ColorRGBA32(70, 150, 230, 255)},
     {"Velisande", 250, ColorRGBA32(120, 200, 90, 255)},
     {"Grusk", 400, ColorRGBA32(150, 110, 70, 255)}},
    {{"Feyla", 300, ColorRGBA32(200, 120, 230, 255)},
     {"Kadrow", 350, ColorRGBA32(90, 190, 190, 255)},
     {"Dovrek", 450, ColorRGBA32(220, 140, 60, 255)},
     {"Marrix", 500, ColorRGBA32(160, 160, 170, 255)}},
    {{"Fobble", 600, ColorRGBA32(240, 210, 80, 255)},
     {"Hagmor", 650, ColorRGBA32(110, 90, 180, 255)},
     {"Sprella", 700, ColorRGBA32(240, 120, 110, 255)},
     {"Tiskadel", 800, ColorRGBA32(80, 130, 90, 255)}}};
// The pages' places: the first in front, the others off to the right.
constexpr float kPageSpacing = 480.0f;
const ColorRGBA32 kGold(250, 200, 60, 255);

// A one-colour sprite of its own texture (10 pixels a unit) that Resources.Load finds under the
// path.
OrmelEngine::Sprite* Picture(ResourceManager& resources, const std::string& path, ColorRGBA32 colour, float width,
                             float height, MadeObjects& made, std::vector<Object*>& assets, std::string& error)
{
    Sprite* sprite = hubparts::SolidSprite(path.c_str(), colour, width, height, made, assets, error);
    if (sprite == nullptr)
        return nullptr;
    garagedemolevel::AddResource(resources, path, sprite);
    return Twin<OrmelEngine::Sprite>(sprite);
}

// The board of a coin pop-up under its centre: its heading, the picture, the price with its
// coin, the buy button that sends "OnClickPurchase" to the pop-up's object and, at the upper
// right, the close button that sends it "Hide" (a player short of coins has no other way out).
Game::UI2DSprite* PlaceOffer(Kit& kit, Ormel::GameObject* popUpObject, Ormel::GameObject* center, const char* heading,
                             Game::UILabel** price)
{
    kit.Box("Board", center, 0, 0, 220, 180, 40, Rgb(0.12f, 0.2f, 0.45f));
    kit.Label("Heading", center, 0, 70, 200, 41, heading, 14);
    Game::UI2DSprite* picture = customisationdemolevel::PlaceSprite2D(kit, "Picture", center, 0, 20, 60, 60, 41, nullptr);
    *price = kit.Label("Price", center, -10, -30, 60, 41, "", 16, Rgb(1, 0.85f, 0.3f));
    kit.Box("Coin", center, 30, -30, 14, 14, 41, Rgb(1.0f, 0.8f, 0.1f));
    kit.Button("Buy", center, 0, -65, 90, 24, 41, Rgb(0.2f, 0.65f, 0.3f), "BUY", popUpObject, "OnClickPurchase");
    kit.Button("Close", center, 95, 75, 22, 22, 42, Rgb(0.85f, 0.2f, 0.2f), "X", popUpObject, "Hide");
    return picture;
}
} // namespace characterpaneldemolevel

bool PlaceCharacterPanelDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                  std::string& error)
{
    namespace level = characterpaneldemolevel;
    namespace custom = customisationdemolevel;
    using level::Rgb;
    if (files.resources == nullptr)
        return (error = "the character panel demo needs the resource manager for its pictures", false);
    ResourceManager& resources = *files.resources;
    frontendkit::KitLevel scene(writer, made, files);
    if (!scene.Start(made, "Character Panel Font", error))
        return false;
    SceneBuilder& builder = scene.builder;
    level::Kit& kit = scene.kit;
    Ormel::GameObject* rootObject = scene.root;

    // The main UI's manager with the header's balances (stored off: the demo stands in for its wake).
    Ormel::GameObject* managerObject = kit.Node("Main UI Manager", rootObject);
    auto* manager = builder.Script<Game::UIManager>(managerObject, "UIManager");
    Game::UILabel* diamonds = nullptr;
    Game::UILabel* coins = kit.Header(rootObject, &diamonds);

    // The panel, its pages of buttons and the arrows.
    Ormel::GameObject* panelObject = kit.Node("Character Panel", rootObject);
    auto* panel = builder.Script<Game::UICharacters>(panelObject, "UICharacters");
    auto* demo = builder.Script<Demo::CharacterPanelDemo>(panelObject, "CharacterPanelDemo", "Demo");
    if (manager == nullptr || panel == nullptr || demo == nullptr)
        return (error = builder.GetError(), false);
    kit.Box("Panel Board", panelObject, 0, 10, 420, 190, 1, Rgb(0.16f, 0.14f, 0.3f));
    kit.Label("Title", panelObject, 0, 90, 200, 2, "DRIVERS", 16);
    panel->Characters = brevix::List<Game::ItemGame*>::Create();
    Ormel::GameObject* pages[3] = {};
    for (int p = 0; p < 3; ++p)
    {
        pages[p] = kit.Node(("list" + std::to_string(p + 1)).c_str(), panelObject, level::kPageSpacing * (float)p, 0);
        for (int k = 0; k < 4; ++k)
        {
            const level::Character& character = level::kPages[p][k];
            const std::string stem = std::string("Textures/CharactersInterface/") + character.key;
            OrmelEngine::Sprite* normal =
                level::Picture(resources, stem + "_1", character.colour, 8.5f, 11, made, scene.assets, error);
            OrmelEngine::Sprite* chosen =
                level::Picture(resources, stem + "_2", level::kGold, 8.5f, 11, made, scene.assets, error);
            OrmelEngine::Sprite* offer =
                level::Picture(resources, stem + "_3", character.colour, 6, 6, made, scene.assets, error);
            if (normal == nullptr || chosen == nullptr || offer == nullptr)
                return false;
            auto* item = brevix::New<Game::ItemGame>();
            item->id = brevix::NewStringUtf8(character.key);
            item->metric = brevix::NewStringUtf8(std::string("Perfil:") + character.key);
            item->price = character.price;
            panel->Characters->Add(item);
            Ormel::GameObject* entry = nullptr;
            custom::PlaceSprite2D(kit, character.key, pages[p], -150.0f + 100.0f * (float)k, 0, 85, 110, 3, normal, &entry);
            if (entry == nullptr || !custom::AddCollider(kit, entry, 85, 110))
                return (error = builder.Failed() ? builder.GetError() : "the character buttons cannot be made", false);
            auto* button = builder.Script<Game::UIButton>(entry, "UIButton");
            if (button == nullptr)
                return (error = builder.GetError(), false);
            button->mNormalSprite2D = normal;
            custom::OnClickWith(kit, entry, panel, "OnClickCharacter", Twin<OrmelEngine::Transform>(entry->GetTransform()));
            kit.Box("Name Plate", entry, 0, -42, 85, 20, 4, Rgb(0.08f, 0.09f, 0.14f));
            kit.Label("Name", entry, 0, -42, 85, 5, character.key, 10);
            Ormel::GameObject* badge = kit.Box("ItemPrice", entry, 0, 40, 60, 18, 4, Rgb(0.95f, 0.8f, 0.2f));
            kit.Label("txItemPriceValue", badge, 0, 0, 60, 5, "", 11, Rgb(0.15f, 0.1f, 0.05f));
        }
    }
    Game::UIButton* left = kit.Button("btnLeft", panelObject, -215, 10, 24, 60, 6, Rgb(0.85f, 0.45f, 0.15f), "<",
                                      panelObject, "OnPressLeft");
    Game::UIButton* right = kit.Button("btnRight", panelObject, 215, 10, 24, 60, 6, Rgb(0.85f, 0.45f, 0.15f), ">",
                                       panelObject, "OnPressRight");

    // The two coin pop-ups and the message pop-up over everything.
    Ormel::GameObject* characterObject = nullptr;
    Ormel::GameObject* characterCenter = nullptr;
    Game::UIPopUp* characterPopUp =
        kit.PopUp("Purchase Character", rootObject, &characterCenter, false, &characterObject);
    auto* purchaseCharacter = characterObject != nullptr
                                  ? builder.Script<Game::PurchaseCharacter>(characterObject, "PurchaseCharacter")
                                  : nullptr;
    Ormel::GameObject* partObject = nullptr;
    Ormel::GameObject* partCenter = nullptr;
    Game::UIPopUp* partPopUp = kit.PopUp("Purchase Part", rootObject, &partCenter, false, &partObject);
    auto* purchasePart = partObject != nullptr ? builder.Script<Game::PurchasePart>(partObject, "PurchasePart") : nullptr;
    if (characterPopUp == nullptr || purchaseCharacter == nullptr || partPopUp == nullptr || purchasePart == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the coin pop-ups cannot be made", false);
    Game::UILabel* characterPrice = nullptr;
    Game::UILabel* partPrice = nullptr;
    Game::UI2DSprite* characterPicture =
        level::PlaceOffer(kit, characterObject, characterCenter, "NEW DRIVER", &characterPrice);
    Game::UI2DSprite* partPicture = level::PlaceOffer(kit, partObject, partCenter, "NEW PART", &partPrice);
    Game::UIMessagePopUp* messages = kit.MessagePopUp(rootObject);
    if (kit.failed || left == nullptr || right == nullptr || messages == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the character panel cannot be made", false);
    managerObject->SetActive(false);

    manager->txUserCoins = coins;
    manager->txUserDiamonds = diamonds;
    manager->predefMessages = messages;
    panel->list1 = Twin<OrmelEngine::Transform>(pages[0]->GetTransform());
    panel->list2 = Twin<OrmelEngine::Transform>(pages[1]->GetTransform());
    panel->list3 = Twin<OrmelEngine::Transform>(pages[2]->GetTransform());
    panel->btnLeft = left;
    panel->btnRight = right;
    panel->purchaseCharacter = purchaseCharacter;
    purchaseCharacter->popUpBasic = characterPopUp;
    purchaseCharacter->basicCharImage = characterPicture;
    purchaseCharacter->basicCharPrice = characterPrice;
    purchasePart->popUp = partPopUp;
    purchasePart->iconItem = partPicture;
    purchasePart->itemPrice = partPrice;
    demo->manager = manager;
    demo->panel = panel;
    demo->messages = messages;
    demo->characterPopUp = characterPopUp;
    demo->partPopUp = partPopUp;
    scene.Finish(writer, made, files);
    return true;
}
} // namespace databuilder
