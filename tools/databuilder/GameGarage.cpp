// The game's main UI garage (GameMainScreens.h): the customisation screen's three areas on the
// main UI's garage panel, laid out on the kit's 240-high design so that a 4:3 screen shows all of
// it. Along the bottom, between the garage's BACK and GO, the area buttons PARTS, STATS and
// DRIVERS (the chosen one grows by half, so they stand far enough apart for that); in the parts
// area the part toggles WHEELS, CHASSIS and EXHAUST under the header, the kart in the middle (the
// kart the lists fit their parts on, drawn as the hub's garage draws its kart) and one part list
// below it, each part its picture on a plate, a part for sale with its price beside a coin; a tap
// on a part for sale opens the part purchase pop-up (its picture, its price beside a coin, BUY
// and the close button at its board's upper right). In the drivers' area the main menu's character
// panel: the game's drivers side by side on a board, each its portrait with its name below it and,
// while it is for sale, its price beside a coin above it; a tap on an owned one makes it the
// driver (its portrait framed in gold), one on a driver for sale opens the driver purchase pop-up
// (the portrait, the price beside a coin, BUY and the close button). The parts area, the stat
// screen and the drivers' board slide away below the screen when another area is chosen.

#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Physics/Colliders.h"
#include "game/frontend/AnimationsManager.h"
#include "game/frontend/DeviceBack.h"
#include "game/frontend/ShowAndHide.h"
#include "game/frontend/UIManager.h"
#include "game/garage/PurchasePopUps.h"
#include "game/garage/UICharacters.h"
#include "game/garage/UICustomize.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/UIToggle.h"
#include "tools/databuilder/GameMainScreens.h"
#include "tools/databuilder/GarageDemoParts.h"
#include "tools/databuilder/HubParts.h"

namespace databuilder
{
namespace gamegarage
{
using frontendkit::Kit;
using frontendkit::Rgb;
namespace custom = customisationdemolevel;

// Where the garage's pieces stand, in the kit's design units (the screen is 240 high and at
// least 320 wide; the header's counters stand at y 104, BACK and GO at y -95, x -/+125).
constexpr float kBottomRowY = -95.0f;
constexpr float kAreaButtonSpacing = 60.0f;
constexpr int kAreaButtonWidth = 44;
constexpr float kToggleRowY = 78.0f;
constexpr float kToggleSpacing = 84.0f;
constexpr int kToggleWidth = 56;
constexpr float kKartY = 32.0f;
constexpr float kListY = -40.0f;
constexpr float kItemSpacing = 90.0f;
// The areas slide a whole screen height (the kit root is two world units high) below the screen.
constexpr float kSlideAway = -2.0f;
// The header's SET, put away, slides up past the screen's top edge.
constexpr float kSettingsSlide = 0.4f;
// The lists' panel draws over the root panel's widgets (the garage's backdrop); the purchase
// pop-up and the message pop-up stand over the lists.
constexpr int kListPanelDepth = 5;
constexpr int kPurchasePanelDepth = 20;
constexpr int kMessagePanelDepth = 30;
// The drivers' board and its portraits, in design units.
constexpr float kDriversBoardY = 16.0f;
constexpr int kDriversBoardWidth = 300;
constexpr int kDriversBoardHeight = 150;
constexpr float kDriverSpacing = 72.0f;
constexpr int kDriverWidth = 60;
constexpr int kDriverHeight = 100;

// The game's drivers as the main menu's character panel sells them, for coins, in its first
// show's order (the hub sells the same drivers for diamonds); a price of 0 is owned from the
// panel's first set-up. The colours are those of their portraits in the hub and their race figures.
struct PanelDriver
{
    const char* key;
    ColorRGBA32 colour;
    int32_t price;
};
const PanelDriver kPanelDrivers[] = {{"Lumarie", ColorRGBA32(80, 190, 100, 255), 600},
                                     {"Tobrin", ColorRGBA32(235, 140, 60, 255), 500},
                                     {"Velisande", ColorRGBA32(70, 130, 230, 255), 750},
                                     {"Grusk", ColorRGBA32(153, 89, 204, 255), 0}};

Ormel::GameObject* Below(Ormel::GameObject* parent, const char* name)
{
    if (parent == nullptr)
        return nullptr;
    Transform* transform = parent->GetTransform();
    if (std::string(parent->GetName()) == name)
        return parent;
    for (int i = 0; i < transform->GetChildCount(); ++i)
        if (Transform* child = transform->GetChild(i); child != nullptr)
            if (Ormel::GameObject* found = Below(child->GetGameObject(), name))
                return found;
    return nullptr;
}

// A sprite over a texture of the size whose texels the function draws, among the scene's assets.
template <class Texel>
Sprite* DrawnSprite(frontendkit::KitLevel& scene, MadeObjects& made, const std::string& name, int width,
                                 int height, Texel texel, std::string& error)
{
    Texture2D* texture = MakePixelTexture(name.c_str(), width, height, texel, made, error);
    if (texture == nullptr)
        return nullptr;
    auto* sprite = static_cast<Sprite*>(MakeObject(kClassSprite, made));
    sprite->SetName((name + " Sprite").c_str());
    sprite->Initialize(Rectf(0.0f, 0.0f, (float)width, (float)height), Vector2f(0.5f, 0.5f), 100.0f);
    sprite->GetRenderData().texture = PPtr<Texture2D>(texture);
    sprite->GetRenderData().textureRect = Rectf(0.0f, 0.0f, (float)width, (float)height);
    scene.assets.push_back(texture);
    scene.assets.push_back(sprite);
    return sprite;
}

OrmelEngine::Sprite* Solid(frontendkit::KitLevel& scene, MadeObjects& made, const char* name, ColorRGBA32 colour,
                           std::string& error)
{
    Sprite* sprite = DrawnSprite(scene, made, name, 4, 4, [colour](int, int) { return colour; }, error);
    return sprite != nullptr ? Twin<OrmelEngine::Sprite>(sprite) : nullptr;
}

// A mover that slides its object a screen height down when its area is left, back when it opens.
Game::ShowAndHide* SlidingArea(Kit& kit, Ormel::GameObject* go)
{
    auto* mover = kit.builder.Script<Game::ShowAndHide>(go, "ShowAndHide");
    if (mover == nullptr)
        return (kit.failed = true, nullptr);
    mover->dest = OrmelEngine::Vector3{0.0f, kSlideAway, 0.0f};
    mover->time = 0.3f;
    mover->hideTime = 0.3f;
    return mover;
}

// A button whose face is a sprite the screen swaps (the chosen area's and the others'), with its
// word; a click calls the method on the target.
Game::UIButton* FacedButton(Kit& kit, const char* name, Ormel::GameObject* parent, float x, float y, int w, int h,
                            OrmelEngine::Sprite* face, const char* word, int size, Ormel::GameObject* target,
                            const char* method)
{
    Ormel::GameObject* go = nullptr;
    custom::PlaceSprite2D(kit, name, parent, x, y, w, h, 30, face, &go);
    if (go == nullptr || !custom::AddCollider(kit, go, w, h))
        return nullptr;
    auto* button = kit.builder.Script<Game::UIButton>(go, "UIButton");
    if (button == nullptr || kit.Label("Label", go, 0, 0, w, 31, word, size, Rgb(0.1f, 0.1f, 0.15f)) == nullptr ||
        !kit.Message(go, target, method))
        return (kit.failed = true, nullptr);
    button->mNormalSprite2D = face;
    return button;
}

struct Pictures
{
    OrmelEngine::Sprite* selected = nullptr;
    OrmelEngine::Sprite* unselected = nullptr;
};

// One part list under the parent: a horizontal scroll view whose first child holds the list's
// behaviour and its parts side by side about the middle, each named by its identifier: its
// picture on a plate and, for a part for sale, the price beside a coin ("ItemPrice" with
// "txItemPriceValue", which the list drops once the part is owned).
Game::UIScrollView* PlacePartList(frontendkit::KitLevel& scene, MadeObjects& made, ResourceManager& resources,
                                  const char* name, Ormel::GameObject* parent, Game::Part part, int kind,
                                  const Pictures& plates, Game::PurchasePart* purchase, bool active, std::string& error)
{
    Kit& kit = scene.kit;
    Ormel::GameObject* go = kit.Node(name, parent, 0, kListY);
    auto* panel = kit.builder.Script<Game::UIPanel>(go, "UIPanel");
    auto* view = kit.builder.Script<Game::UIScrollView>(go, "UIScrollView");
    Ormel::GameObject* content = kit.Node("Items", go);
    auto* list = kit.builder.Script<Game::UICustomMoto>(content, "UICustomMoto");
    if (panel == nullptr || view == nullptr || list == nullptr)
        return (kit.failed = true, nullptr);
    // Unclipped: the labels' dynamic font has no clipped shader, and the list fits the screen.
    panel->mDepth = kListPanelDepth;
    view->movement = Game::UIScrollViewMovement::Horizontal;
    // The legacy factors stored empty, so the stored movement stands.
    view->scale = OrmelEngine::Vector3{0.0f, 0.0f, 0.0f};
    // A list sent back to its start stands centred, as it is laid out.
    view->contentPivot = Game::UIWidgetPivot::Center;
    list->MotoPart = part;
    list->itemSelected = plates.selected;
    list->itemUnselected = plates.unselected;
    list->popUpPurchasePart = purchase;
    list->Items = brevix::List<Game::ItemGame*>::Create();
    const std::vector<hubparts::GamePart>& parts = hubparts::GameParts(kind);
    for (size_t k = 0; k < parts.size(); ++k)
    {
        const hubparts::GamePart& shown = parts[k];
        const std::string id = hubparts::GamePartIdentifier(shown.item);
        // The picture four texels to each of the drawing's, which the purchase pop-up shows at
        // half its size; "Items/<id>" as a sprite beside the hub's texture of the same path.
        Sprite* picture = DrawnSprite(scene, made, "Garage Item " + id, 128, 96, [&](int x, int y) {
            return hubparts::GamePartTexel(id, shown.colour, x / 4, y / 4);
        }, error);
        if (picture == nullptr)
            return (kit.failed = true, nullptr);
        garagedemolevel::AddResource(resources, "Items/" + id, picture);
        auto* record = brevix::New<Game::ItemGame>();
        record->id = brevix::NewStringUtf8(id);
        record->metric = brevix::NewStringUtf8("");
        record->price = shown.price;
        list->Items->Add(record);
        const float x = ((float)k - 0.5f * (float)(parts.size() - 1)) * kItemSpacing;
        Ormel::GameObject* element = nullptr;
        custom::PlaceSprite2D(kit, id.c_str(), content, x, 0, 76, 52, 1, plates.unselected, &element);
        if (element == nullptr || !custom::AddCollider(kit, element, 76, 52))
            return nullptr;
        custom::OnClickWith(kit, element, list, "OnCliciItem", Twin<OrmelEngine::Transform>(element->GetTransform()));
        custom::PlaceSprite2D(kit, "Picture", element, 0, 6, 48, 36, 2, Twin<OrmelEngine::Sprite>(picture));
        if (shown.price > 0)
        {
            Ormel::GameObject* badge = kit.Box("ItemPrice", element, 0, -17, 60, 15, 3, Rgb(0.1f, 0.11f, 0.18f));
            kit.Label("txItemPriceValue", badge, -8, 0, 40, 4, "", 10, Rgb(1.0f, 0.85f, 0.3f));
            kit.Box("Coin", badge, 20, 0, 10, 10, 4, Rgb(1.0f, 0.8f, 0.1f));
        }
    }
    go->SetActive(active);
    return kit.failed ? nullptr : view;
}

// The kart the lists fit their parts on, named as the part lists look for it, under the pivot the
// screen turns: a body, a seat, two wheels and the exhaust in flat boxes, as the hub's garage
// draws its kart, and the mounting point the parts are fitted at.
Ormel::GameObject* PlaceKart(Kit& kit, Ormel::GameObject* parent)
{
    Ormel::GameObject* pivot = kit.Node("MotoCenter", parent, 0, kKartY);
    Ormel::GameObject* kart = kit.Node("Moto", pivot);
    kit.Box("Body", kart, 0, 0, 130, 30, 20, Rgb(0.85f, 0.2f, 0.2f));
    kit.Box("Seat", kart, -18, 22, 36, 16, 20, Rgb(0.2f, 0.2f, 0.25f));
    kit.Box("Front Wheel", kart, 48, -20, 30, 30, 21, Rgb(0.1f, 0.1f, 0.1f));
    kit.Box("Back Wheel", kart, -48, -20, 30, 30, 21, Rgb(0.1f, 0.1f, 0.1f));
    kit.Box("Pipe", kart, -72, 6, 20, 8, 21, Rgb(0.6f, 0.6f, 0.65f));
    kit.Node("pivot_master", kart);
    return kit.failed ? nullptr : kart;
}

// The part purchase pop-up over the garage (stored off): the board, the part's picture, its price
// beside a coin, BUY and the close button at the board's upper right.
Game::PurchasePart* PlacePurchasePart(Kit& kit, Ormel::GameObject* root, Ormel::GameObject** made,
                                      Ormel::GameObject** close)
{
    Ormel::GameObject* object = nullptr;
    Ormel::GameObject* center = nullptr;
    Game::UIPopUp* popUp = kit.PopUp("Purchase Part", root, &center, false, &object);
    auto* panel = object != nullptr ? kit.builder.Script<Game::UIPanel>(object, "UIPanel") : nullptr;
    auto* purchase = object != nullptr ? kit.builder.Script<Game::PurchasePart>(object, "PurchasePart") : nullptr;
    if (popUp == nullptr || panel == nullptr || purchase == nullptr)
        return (kit.failed = true, nullptr);
    panel->mDepth = kPurchasePanelDepth;
    kit.Box("Board", center, 0, 0, 200, 120, 40, Rgb(0.12f, 0.2f, 0.45f));
    purchase->iconItem = custom::PlaceSprite2D(kit, "Picture", center, -45, 12, 64, 48, 41, nullptr);
    purchase->itemPrice = kit.Label("Price", center, 35, 12, 60, 41, "", 16, Rgb(1.0f, 0.85f, 0.3f));
    kit.Box("Coin", center, 72, 12, 14, 14, 41, Rgb(1.0f, 0.8f, 0.1f));
    kit.Button("Buy", center, 0, -35, 90, 24, 41, Rgb(0.2f, 0.65f, 0.3f), "BUY", object, "OnClickPurchase");
    kit.Button("Close Button", center, 88, 48, 22, 22, 42, Rgb(0.85f, 0.2f, 0.2f), "X", object, "Hide", close);
    if (kit.failed || *close == nullptr)
        return nullptr;
    purchase->popUp = popUp;
    *made = object;
    return purchase;
}

// A driver's portrait for the character panel, "Textures/CharactersInterface/<key>_1" (framed dark)
// or "_2" (the driver's, framed gold): the figure on a light ground of its colour, drawn on a 30 x
// 50 grid at two texels a cell.
ColorRGBA32 PortraitTexel(ColorRGBA32 colour, ColorRGBA32 frame, int x, int y)
{
    x /= 2, y /= 2;
    const ColorRGBA32 skin(250, 222, 185, 255), dark(35, 30, 40, 255);
    if (x < 2 || y < 2 || x >= 28 || y >= 48)
        return frame;
    const int dx = x - 15, dy = y - 31;
    if (dx * dx + dy * dy <= 81)
    {
        const bool eye = (y == 32 || y == 33) && ((x >= 11 && x <= 12) || (x >= 18 && x <= 19));
        const bool mouth = y == 27 && x >= 13 && x <= 17;
        return eye || mouth ? dark : skin;
    }
    if (x >= 7 && x <= 22 && y >= 4 && y <= 21)
        return colour;
    return ColorRGBA32((uint8_t)((colour.r + 255) / 2), (uint8_t)((colour.g + 255) / 2), (uint8_t)((colour.b + 255) / 2),
                       255);
}

// The drivers' board under the area: its heading and its page of the game's drivers, one button
// a driver named by its key: its portrait, its name on a plate below it and its price beside a
// coin above it ("ItemPrice"/"txItemPriceValue", which the panel drops once the driver is owned);
// a tap hands the button to the panel, whose behaviour stands on the holder. The panel's two
// further pages stand empty off the board's right (the game has one page of drivers), so it shows
// no page arrows.
Game::UICharacters* PlaceDriversPanel(frontendkit::KitLevel& scene, MadeObjects& made, ResourceManager& resources,
                                      Ormel::GameObject* holder, Ormel::GameObject* board, std::string& error)
{
    Kit& kit = scene.kit;
    // The panel's behaviour stands on an object active from the scene's start, so that it wakes
    // and, when the scene goes, takes its purchase handler with it: a panel that never woke would
    // leave its handler behind to answer the next visit's purchases first.
    auto* panel = kit.builder.Script<Game::UICharacters>(kit.Node("Character Panel", holder), "UICharacters");
    if (panel == nullptr)
        return (kit.failed = true, nullptr);
    kit.Box("Board", board, 0, kDriversBoardY, kDriversBoardWidth, kDriversBoardHeight, 20, Rgb(0.3f, 0.2f, 0.45f));
    kit.Label("Heading", board, 0, kDriversBoardY + 59, 200, 21, "DRIVERS", 16);
    Ormel::GameObject* pages[3] = {kit.Node("list1", board, 0, kDriversBoardY - 16),
                                   kit.Node("list2", board, 2.0f * (float)kDriversBoardWidth, kDriversBoardY - 16),
                                   kit.Node("list3", board, 4.0f * (float)kDriversBoardWidth, kDriversBoardY - 16)};
    panel->Characters = brevix::List<Game::ItemGame*>::Create();
    const ColorRGBA32 dark(35, 30, 40, 255), gold(250, 200, 60, 255);
    const size_t count = sizeof kPanelDrivers / sizeof kPanelDrivers[0];
    for (size_t k = 0; k < count; ++k)
    {
        const PanelDriver& driver = kPanelDrivers[k];
        const std::string stem = std::string("Textures/CharactersInterface/") + driver.key;
        Sprite* normal = DrawnSprite(scene, made, stem + "_1", 60, 100, [&](int x, int y) {
            return PortraitTexel(driver.colour, dark, x, y);
        }, error);
        Sprite* chosen = DrawnSprite(scene, made, stem + "_2", 60, 100, [&](int x, int y) {
            return PortraitTexel(driver.colour, gold, x, y);
        }, error);
        if (normal == nullptr || chosen == nullptr)
            return (kit.failed = true, nullptr);
        garagedemolevel::AddResource(resources, stem + "_1", normal);
        garagedemolevel::AddResource(resources, stem + "_2", chosen);
        auto* item = brevix::New<Game::ItemGame>();
        item->id = brevix::NewStringUtf8(driver.key);
        item->metric = brevix::NewStringUtf8(driver.key);
        item->price = driver.price;
        panel->Characters->Add(item);
        const float x = ((float)k - 0.5f * (float)(count - 1)) * kDriverSpacing;
        Ormel::GameObject* entry = nullptr;
        custom::PlaceSprite2D(kit, driver.key, pages[0], x, 0, kDriverWidth, kDriverHeight, 22,
                              Twin<OrmelEngine::Sprite>(normal), &entry);
        if (entry == nullptr || !custom::AddCollider(kit, entry, kDriverWidth, kDriverHeight))
            return (kit.failed = true, nullptr);
        auto* button = kit.builder.Script<Game::UIButton>(entry, "UIButton");
        if (button == nullptr)
            return (kit.failed = true, nullptr);
        button->mNormalSprite2D = Twin<OrmelEngine::Sprite>(normal);
        custom::OnClickWith(kit, entry, panel, "OnClickCharacter", Twin<OrmelEngine::Transform>(entry->GetTransform()));
        kit.Box("Name Plate", entry, 0, -40, kDriverWidth, 18, 23, Rgb(0.08f, 0.09f, 0.14f));
        kit.Label("Name", entry, 0, -40, kDriverWidth, 24, driver.key, 10);
        if (driver.price > 0)
        {
            Ormel::GameObject* badge = kit.Box("ItemPrice", entry, 0, 40, 56, 16, 23, Rgb(0.1f, 0.11f, 0.18f));
            kit.Label("txItemPriceValue", badge, -8, 0, 36, 24, "", 10, Rgb(1.0f, 0.85f, 0.3f));
            kit.Box("Coin", badge, 18, 0, 10, 10, 24, Rgb(1.0f, 0.8f, 0.1f));
        }
    }
    if (kit.failed)
        return nullptr;
    panel->list1 = Twin<OrmelEngine::Transform>(pages[0]->GetTransform());
    panel->list2 = Twin<OrmelEngine::Transform>(pages[1]->GetTransform());
    panel->list3 = Twin<OrmelEngine::Transform>(pages[2]->GetTransform());
    return panel;
}

// The driver purchase pop-up over the garage (stored off): the board with its heading, the
// driver's portrait (the hub's "<key>_3", at its own size), the price beside a coin, BUY and the
// close button at the board's upper right, which scales the pop-up out and puts it away.
Game::PurchaseCharacter* PlacePurchaseCharacter(Kit& kit, Ormel::GameObject* root, Ormel::GameObject** made,
                                                Ormel::GameObject** close)
{
    Ormel::GameObject* object = nullptr;
    Ormel::GameObject* center = nullptr;
    Game::UIPopUp* popUp = kit.PopUp("Purchase Character", root, &center, false, &object);
    auto* panel = object != nullptr ? kit.builder.Script<Game::UIPanel>(object, "UIPanel") : nullptr;
    auto* purchase =
        object != nullptr ? kit.builder.Script<Game::PurchaseCharacter>(object, "PurchaseCharacter") : nullptr;
    if (popUp == nullptr || panel == nullptr || purchase == nullptr)
        return (kit.failed = true, nullptr);
    panel->mDepth = kPurchasePanelDepth;
    kit.Box("Board", center, 0, 0, 200, 124, 40, Rgb(0.12f, 0.2f, 0.45f));
    kit.Label("Heading", center, 0, 44, 160, 41, "NEW DRIVER", 14);
    purchase->basicCharImage = custom::PlaceSprite2D(kit, "Picture", center, -45, 4, 32, 32, 41, nullptr);
    purchase->basicCharPrice = kit.Label("Price", center, 35, 4, 60, 41, "", 16, Rgb(1.0f, 0.85f, 0.3f));
    kit.Box("Coin", center, 72, 4, 14, 14, 41, Rgb(1.0f, 0.8f, 0.1f));
    kit.Button("Buy", center, 0, -38, 90, 24, 41, Rgb(0.2f, 0.65f, 0.3f), "BUY", object, "OnClickPurchase");
    kit.Button("Close Button", center, 88, 50, 22, 22, 42, Rgb(0.85f, 0.2f, 0.2f), "X", object, "Hide", close);
    if (kit.failed || *close == nullptr || purchase->basicCharImage == nullptr)
        return nullptr;
    purchase->popUpBasic = popUp;
    *made = object;
    return purchase;
}

// The back key closes the purchase pop-up first: it opens over the garage, under the message.
bool AddToDeviceBack(Ormel::GameObject* root, Ormel::GameObject* popUp, Ormel::GameObject* close)
{
    Ormel::GameObject* holder = Below(root, "Device Back");
    auto* back = holder != nullptr ? Twin<OrmelEngine::GameObject>(holder)->GetComponent<Game::DeviceBack>() : nullptr;
    if (back == nullptr || back->popUps == nullptr || back->closes == nullptr)
        return false;
    const int32_t count = back->popUps->Count();
    auto* popUps = brevix::NewArray<OrmelEngine::GameObject*>(count + 1);
    auto* closes = brevix::NewArray<OrmelEngine::GameObject*>(count + 1);
    (*popUps)[0] = Twin<OrmelEngine::GameObject>(popUp);
    (*closes)[0] = Twin<OrmelEngine::GameObject>(close);
    for (int32_t i = 0; i < count; ++i)
    {
        (*popUps)[i + 1] = (*back->popUps)[i];
        (*closes)[i + 1] = (*back->closes)[i];
    }
    back->popUps = popUps;
    back->closes = closes;
    return true;
}
} // namespace gamegarage

bool AddGameGarage(frontendkit::KitLevel& scene, const MainUIParts& parts, MadeObjects& made, ResourceManager& resources,
                   std::string& error)
{
    namespace level = gamegarage;
    using level::Rgb;
    level::Kit& kit = scene.kit;
    Ormel::GameObject* panel = parts.garagePanel;
    auto* manager = Twin<OrmelEngine::GameObject>(parts.managerObject)->GetComponent<Game::UIManager>();
    auto* zones = Twin<OrmelEngine::GameObject>(parts.managerObject)->GetComponent<Game::AnimationsManager>();
    Game::UICustomize* garage = manager != nullptr ? manager->uiCustomize : nullptr;
    Ormel::GameObject* garageObject = level::Below(panel, "Garage");
    Ormel::GameObject* statsPanel = level::Below(panel, "Stats Panel");
    Ormel::GameObject* touchArea = level::Below(panel, "Kart");
    Ormel::GameObject* messages = level::Below(scene.root, "Messages");
    if (manager == nullptr || zones == nullptr || garage == nullptr || garageObject == nullptr || statsPanel == nullptr ||
        touchArea == nullptr || touchArea->QueryComponent<BoxCollider>() == nullptr || messages == nullptr)
        return (error = "the main UI has no garage to lay out", false);

    // What the garage is drawn with: the chosen and the other toggle and area faces, the parts'
    // plates.
    const ColorRGBA32 gold(250, 200, 60, 255), grey(150, 160, 185, 255);
    OrmelEngine::Sprite* on = level::Solid(scene, made, "Garage On", gold, error);
    OrmelEngine::Sprite* off = level::Solid(scene, made, "Garage Off", grey, error);
    level::Pictures plates{level::Solid(scene, made, "Garage Item Selected", gold, error),
                           level::Solid(scene, made, "Garage Item Unselected", ColorRGBA32(60, 75, 110, 255), error)};
    if (on == nullptr || off == nullptr || plates.selected == nullptr || plates.unselected == nullptr)
        return false;

    // The area buttons along the bottom, between BACK and GO.
    Game::UIButton* areas[3] = {};
    const char* areaNames[3] = {"btnCustomVehicle", "btnCustomStats", "btnCustomCharacter"};
    const char* areaWords[3] = {"PARTS", "STATS", "DRIVERS"};
    const char* areaMethods[3] = {"ChangeCustomVehicle", "ChangeCustomStats", "ChangeCustomCharacter"};
    for (int i = 0; i < 3; ++i)
        areas[i] = level::FacedButton(kit, areaNames[i], panel, (float)(i - 1) * level::kAreaButtonSpacing,
                                      level::kBottomRowY, level::kAreaButtonWidth, 22, i == 0 ? on : off, areaWords[i],
                                      9, garageObject, areaMethods[i]);

    // The parts area: the toggles, the kart and the lists, sliding away with the area.
    Ormel::GameObject* vehicleArea = kit.Node("pnlCustomVehicle", panel);
    Ormel::GameObject* vehicleParts = kit.Node("Vehicle Parts", vehicleArea);
    Game::ShowAndHide* vehicleMover = level::SlidingArea(kit, vehicleParts);
    Game::UIToggle* toggles[3] = {garage->tglWheels, garage->tglChasis, garage->tglEscape};
    const char* toggleWords[3] = {"WHEELS", "CHASSIS", "EXHAUST"};
    for (int i = 0; i < 3; ++i)
    {
        Ormel::GameObject* go =
            toggles[i] != nullptr ? static_cast<BrevixBehaviour*>(ScriptObjectCachedPtr(toggles[i]))->GetGameObject() : nullptr;
        if (go == nullptr)
            return (error = "the main UI's part toggles are missing", false);
        go->GetTransform()->SetParent(vehicleParts->GetTransform(), false);
        go->GetTransform()->SetLocalPosition(Vector3f((float)(i - 1) * level::kToggleSpacing, level::kToggleRowY, 0.0f));
        auto* face = kit.builder.Script<Game::UI2DSprite>(go, "UI2DSprite");
        if (face == nullptr || !level::custom::AddCollider(kit, go, level::kToggleWidth, 20))
            return (error = scene.builder.GetError(), false);
        face->mWidth = level::kToggleWidth;
        face->mHeight = 20;
        face->mDepth = 31;
        face->mColor = OrmelEngine::Color{1, 1, 1, 1};
        face->mSprite = i == 0 ? on : off;
        kit.Label("Label", go, 0, 0, level::kToggleWidth, 32, toggleWords[i], 9, Rgb(0.1f, 0.1f, 0.15f));
        level::custom::OnClickWith(kit, go, garage, "ChangeCustomArea", toggles[i]);
        toggles[i]->startsActive = i == 0;
    }
    Ormel::GameObject* kart = level::PlaceKart(kit, vehicleParts);
    // The kart turns under a finger pressed on it.
    touchArea->GetTransform()->SetLocalPosition(Vector3f(0.0f, level::kKartY, 0.0f));
    touchArea->QueryComponent<BoxCollider>()->SetSize(Vector3f(150.0f, 70.0f, 40.0f));

    Ormel::GameObject* purchaseObject = nullptr;
    Ormel::GameObject* purchaseClose = nullptr;
    Game::PurchasePart* purchase = level::PlacePurchasePart(kit, scene.root, &purchaseObject, &purchaseClose);
    if (kart == nullptr || purchase == nullptr || vehicleMover == nullptr || kit.failed)
        return (error = scene.builder.Failed() ? scene.builder.GetError() : "the garage's parts area cannot be made",
                false);
    Game::UIScrollView* lists[3] = {
        level::PlacePartList(scene, made, resources, "sclvWheels", vehicleParts, Game::Part::Wheels, 1, plates, purchase,
                             true, error),
        level::PlacePartList(scene, made, resources, "sclvChasis", vehicleParts, Game::Part::Chasis, 0, plates, purchase,
                             false, error),
        level::PlacePartList(scene, made, resources, "sclvEscape", vehicleParts, Game::Part::Escape, 2, plates, purchase,
                             false, error)};

    // The drivers' area: the character panel on its board, sliding away with the area, and the
    // driver purchase pop-up.
    Ormel::GameObject* characterArea = kit.Node("pnlCustomCharacter", panel);
    Ormel::GameObject* characterBoard = kit.Node("Drivers Board", characterArea);
    Game::ShowAndHide* characterMover = level::SlidingArea(kit, characterBoard);
    Game::UICharacters* drivers = level::PlaceDriversPanel(scene, made, resources, parts.managerObject, characterBoard, error);
    Ormel::GameObject* driverOfferObject = nullptr;
    Ormel::GameObject* driverOfferClose = nullptr;
    Game::PurchaseCharacter* driverOffer =
        level::PlacePurchaseCharacter(kit, scene.root, &driverOfferObject, &driverOfferClose);
    Game::ShowAndHide* statsMover = level::SlidingArea(kit, statsPanel);
    if (kit.failed || lists[0] == nullptr || lists[1] == nullptr || lists[2] == nullptr || characterMover == nullptr ||
        statsMover == nullptr || drivers == nullptr || driverOffer == nullptr)
        return (error = scene.builder.Failed() ? scene.builder.GetError()
                                                : error.empty() ? std::string("the garage's areas cannot be made") : error,
                false);
    characterArea->SetActive(false);
    // The message answers a purchase over the purchase pop-up and the lists.
    auto* messagePanel = scene.builder.Script<Game::UIPanel>(messages, "UIPanel");
    if (messagePanel == nullptr || !level::AddToDeviceBack(scene.root, purchaseObject, purchaseClose) ||
        !level::AddToDeviceBack(scene.root, driverOfferObject, driverOfferClose))
        return (error = "the garage's purchase pop-ups cannot be put before the back key", false);
    messagePanel->mDepth = level::kMessagePanelDepth;

    const auto one = [](Game::ShowAndHide* mover) {
        auto* group = brevix::NewArray<Game::ShowAndHide*>(1);
        (*group)[0] = mover;
        return group;
    };
    // The header's SET slides up off the screen where the zones put it away (the garage's areas,
    // the settings page itself), as the zone conductor has it: opened from the garage, the
    // settings page would stand under the parts list, whose panel draws over the root's widgets.
    Ormel::GameObject* settingsButton = level::Below(scene.root, "Settings Button");
    auto* settingsMover = settingsButton != nullptr ? scene.builder.Script<Game::ShowAndHide>(settingsButton, "ShowAndHide")
                                                    : nullptr;
    if (settingsMover == nullptr)
        return (error = "the main UI's header has no settings button", false);
    settingsMover->dest = OrmelEngine::Vector3{0.0f, level::kSettingsSlide, 0.0f};
    settingsMover->time = 0.3f;
    settingsMover->hideTime = 0.3f;
    zones->btnSettings = settingsMover;
    zones->animationsCustomVehicle = one(vehicleMover);
    zones->animationsCustomStats = one(statsMover);
    zones->animationsCustomChars = one(characterMover);
    garage->PartIndex = Game::VehiclePart::Wheels;
    garage->sprtWheelsEnable = on, garage->sprtChasisEnable = on, garage->sprtEscapeEnable = on;
    garage->sprtWheelsDisable = off, garage->sprtChasisDisable = off, garage->sprtEscapeDisable = off;
    garage->sprtCustomVehicleEnable = on, garage->sprtCustomStatsEnable = on, garage->sprtCustomCharacterEnable = on;
    garage->sprtCustomVehicleDisable = off, garage->sprtCustomStatsDisable = off, garage->sprtCustomCharacterDisable = off;
    garage->btnCustomVehicle = areas[0];
    garage->btnCustomStats = areas[1];
    garage->btnCustomCharacter = areas[2];
    garage->sclvWheels = lists[0];
    garage->sclvChasis = lists[1];
    garage->sclvEscape = lists[2];
    garage->pnlCustomVehicle = Twin<OrmelEngine::GameObject>(vehicleArea);
    garage->pnlCustomCharacter = Twin<OrmelEngine::GameObject>(characterArea);
    garage->Moto = Twin<OrmelEngine::Transform>(kart->GetTransform());
    drivers->purchaseCharacter = driverOffer;
    manager->uiCharacters = drivers;
    return true;
}
} // namespace databuilder
