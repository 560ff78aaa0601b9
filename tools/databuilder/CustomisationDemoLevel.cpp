// The level "Customisation demo": the main menu's customisation screen around the garage kart.
// Behind, the kart root of the garage kart demo under its turning pivot, built at start from the
// saved parts out of the same part prefabs, on a floor before the main camera. Over it, on the
// UI kit's layer drawn by the kit's camera (depth only): the header's coin and diamond labels,
// the three area buttons (Vehicle, Stats, Character) of "UICustomize", the kart's touch area and
// the mask that covers the kart outside the Vehicle area; the Vehicle panel with its three part
// toggles and three part lists (wheels, chassis, exhaust), each a scroll view whose
// content "UICustomMoto" holds elements named by part identifier, free, owned and priced ones
// (a priced one with its "ItemPrice" badge); the Stats panel with the stat screen
// "UpgradeStats" (a row per stat with its level, bar and price badge) and its diamond purchase
// pop-up; and the Character panel; the main UI's zone conductor slides the Vehicle panel's parts
// away outside the Vehicle area. "Demo.CustomisationDemo" starts it from its saved values and
// sets the screens up as the main UI's manager does.

#include <string>
#include <vector>

#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "game/demo/CustomisationDemo.h"
#include "game/frontend/AnimationsManager.h"
#include "game/frontend/ShowAndHide.h"
#include "game/frontend/UIManager.h"
#include "game/garage/PurchaseUpgrade.h"
#include "game/garage/UICustomize.h"
#include "game/garage/UpgradeStats.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIEventTrigger.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/UIToggle.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Transform.h"
#include "tools/databuilder/FrontEndKit.h"
#include "tools/databuilder/GarageDemoParts.h"
#include "tools/databuilder/HubParts.h"

namespace databuilder
{
namespace customisationdemolevel
{
using frontendkit::Kit;
using frontendkit::Rgb;

struct Item
{
    const char* id;
    int32_t price;
    OrmelEngine::Color colour;
};

// What the screen's sprites are made of: one-colour sprites of their own textures.
struct Sprites
{
    MadeObjects& made;
    std::vector<Object*>& assets;
    std::string& error;
    bool failed = false;

    OrmelEngine::Sprite* Solid(const char* name, ColorRGBA32 colour, float width, float height)
    {
        Sprite* sprite = hubparts::SolidSprite(name, colour, width, height, made, assets, error);
        if (sprite == nullptr)
            return (failed = true, nullptr);
        return Twin<OrmelEngine::Sprite>(sprite);
    }
};

// A kit sprite widget of the size and depth showing the sprite.
Game::UI2DSprite* PlaceSprite2D(Kit& kit, const char* name, Ormel::GameObject* parent, float x, float y, int w, int h,
                                int depth, OrmelEngine::Sprite* sprite, Ormel::GameObject** made)
{
    Ormel::GameObject* go = kit.Node(name, parent, x, y);
    if (made != nullptr)
        *made = go;
    auto* widget = kit.builder.Script<Game::UI2DSprite>(go, "UI2DSprite");
    if (widget == nullptr)
        return (kit.failed = true, nullptr);
    widget->mWidth = w;
    widget->mHeight = h;
    widget->mDepth = depth;
    widget->mColor = OrmelEngine::Color{1, 1, 1, 1};
    widget->mSprite = sprite;
    return widget;
}

// A box collider of the widget's size, deep enough for the physics kit's shape margin at the
// kit root's scale.
bool AddCollider(Kit& kit, Ormel::GameObject* go, int w, int h)
{
    auto* box = kit.builder.Add<BoxCollider>(go, kClassBoxCollider);
    if (box == nullptr)
        return (kit.failed = true, false);
    box->SetSize(Vector3f((float)w, (float)h, 40.0f));
    return true;
}

// A tap on the object calls the target's method with the argument, an object of the scene.
bool OnClickWith(Kit& kit, Ormel::GameObject* go, OrmelEngine::BrevixBehaviour* target, const char* method,
                 OrmelEngine::Object* argument)
{
    auto* trigger = kit.builder.Script<Game::UIEventTrigger>(go, "UIEventTrigger");
    if (trigger == nullptr || trigger->onClick == nullptr)
        return (kit.failed = true, false);
    auto* call = Game::NewObject<Game::EventDelegate>();
    call->Set(target, brevix::NewStringUtf8(method));
    if (argument != nullptr)
    {
        auto* parameter = Game::NewObject<Game::EventDelegate::Parameter>();
        parameter->obj = argument;
        call->mParameters = brevix::NewArray<Game::EventDelegate::Parameter*>(1);
        (*call->mParameters)[0] = parameter;
    }
    trigger->onClick->Add(call);
    return true;
}

// One part list: a horizontal scroll view whose first child holds the list's behaviour
// and its elements in the order of its items, 80 apart from the left.
Game::UIScrollView* PlacePartList(Kit& kit, const char* name, Ormel::GameObject* parent, Game::Part part,
                                  const std::vector<Item>& items, OrmelEngine::Sprite* selected,
                                  OrmelEngine::Sprite* unselected, bool active)
{
    Ormel::GameObject* go = kit.Node(name, parent, 0, -122);
    auto* panel = kit.builder.Script<Game::UIPanel>(go, "UIPanel");
    auto* view = kit.builder.Script<Game::UIScrollView>(go, "UIScrollView");
    Ormel::GameObject* content = kit.Node("Items", go);
    auto* list = kit.builder.Script<Game::UICustomMoto>(content, "UICustomMoto");
    if (panel == nullptr || view == nullptr || list == nullptr)
        return (kit.failed = true, nullptr);
    // Unclipped: the labels' dynamic font has no clipped shader, and the lists fit the screen.
    panel->mDepth = 5;
    view->movement = Game::UIScrollViewMovement::Horizontal;
    // The legacy factors stored empty, so the stored movement stands.
    view->scale = OrmelEngine::Vector3{0.0f, 0.0f, 0.0f};
    list->MotoPart = part;
    list->itemSelected = selected;
    list->itemUnselected = unselected;
    list->Items = brevix::List<Game::ItemGame*>::Create();
    for (size_t k = 0; k < items.size(); ++k)
    {
        const Item& item = items[k];
        auto* record = brevix::New<Game::ItemGame>();
        record->id = brevix::NewStringUtf8(item.id);
        record->metric = brevix::NewStringUtf8("");
        record->price = item.price;
        list->Items->Add(record);
        Ormel::GameObject* element = nullptr;
        PlaceSprite2D(kit, item.id, content, -170.0f + 80.0f * (float)k, 0, 70, 50, 1, unselected, &element);
        if (element == nullptr || !AddCollider(kit, element, 70, 50))
            return nullptr;
        OnClickWith(kit, element, list, "OnCliciItem", Twin<OrmelEngine::Transform>(element->GetTransform()));
        kit.Box("Icon", element, 0, 2, 34, 22, 2, item.colour);
        kit.Label("Name", element, 0, -17, 70, 3, item.id, 9);
        if (item.price > 0)
        {
            Ormel::GameObject* badge = kit.Box("ItemPrice", element, 0, 18, 50, 14, 3, Rgb(0.95f, 0.8f, 0.2f));
            kit.Label("txItemPriceValue", badge, 0, 0, 50, 4, "", 10, Rgb(0.15f, 0.1f, 0.05f));
        }
    }
    go->SetActive(active);
    return view;
}
} // namespace customisationdemolevel

namespace frontendkit
{
Game::UpgradeStats* PlaceStatScreen(Kit& kit, Ormel::GameObject* parent, Ormel::GameObject* popUpParent,
                                    MadeObjects& made, std::vector<Object*>& assets, Game::UIPopUp** popUpMade,
                                    std::string& error)
{
    namespace level = customisationdemolevel;
    level::Sprites sprites{made, assets, error};
    Ormel::GameObject* screenObject = kit.Node("Stats", parent);
    auto* screen = kit.builder.Script<Game::UpgradeStats>(screenObject, "UpgradeStats");
    OrmelEngine::Sprite* diamond = sprites.Solid("Stat Diamond", ColorRGBA32(80, 215, 255, 255), 5.5f, 4.4f);
    OrmelEngine::Sprite* segment = sprites.Solid("Stat Segment", ColorRGBA32(90, 220, 90, 255), 2.2f, 1.4f);
    OrmelEngine::Sprite* icons[3] = {sprites.Solid("Acc Icon", ColorRGBA32(240, 150, 40, 255), 4, 4),
                                     sprites.Solid("Speed Icon", ColorRGBA32(230, 60, 60, 255), 4, 4),
                                     sprites.Solid("Turbo Icon", ColorRGBA32(150, 90, 230, 255), 4, 4)};
    if (screen == nullptr || sprites.failed)
        return (kit.failed = true, nullptr);
    screen->iconDiamond = diamond;
    screen->iconAcc = icons[0];
    screen->iconSpeed = icons[1];
    screen->iconTurbo = icons[2];
    const char* names[3] = {"Acc", "Speed", "Turbo"};
    const char* titles[3] = {"ACCELERATION", "SPEED", "TURBO"};
    const char* methods[3] = {"OnClickAcc", "OnClickSpeed", "OnClickTurbo"};
    for (int i = 0; i < 3; ++i)
    {
        const std::string name = names[i];
        Ormel::GameObject* row = nullptr;
        kit.Button(("Row" + name).c_str(), screenObject, -10, 70.0f - 50.0f * (float)i, 300, 42, 20,
                   Rgb(0.16f, 0.22f, 0.38f), "", screenObject, methods[i], &row);
        if (row == nullptr || kit.builder.Script<Game::ShowAndHide>(row, "ShowAndHide") == nullptr)
            return (kit.failed = true, nullptr);
        level::PlaceSprite2D(kit, "Icon", row, -130, 0, 24, 24, 21, icons[i]);
        kit.Label("Title", row, -70, 8, 90, 21, titles[i], 10);
        kit.Label("LevelCaption", row, -80, -9, 40, 21, "LEVEL", 8, Rgb(0.7f, 0.75f, 0.9f));
        Game::UILabel* level = kit.Label(("txLevel" + name).c_str(), row, -52, -9, 24, 21, "", 12, Rgb(1, 0.85f, 0.3f));
        Ormel::GameObject* list = kit.Node(("grd" + name + "Points").c_str(), row, 10, 0);
        for (int k = 0; k < 3; ++k)
        {
            kit.Box("Slot", row, 10.0f + 28.0f * (float)k, 0, 24, 16, 21, Rgb(0.08f, 0.1f, 0.16f));
            level::PlaceSprite2D(kit, ("Segment" + std::to_string(k)).c_str(), list, 28.0f * (float)k, 0, 22, 14, 22, segment);
        }
        Ormel::GameObject* badge = kit.Box("Price", row, 110, 0, 64, 26, 21, Rgb(0.95f, 0.8f, 0.2f));
        Game::UILabel* price = kit.Label(("txPrice" + name).c_str(), badge, -10, 0, 36, 22, "", 12, Rgb(0.15f, 0.1f, 0.05f));
        Game::UI2DSprite* money = level::PlaceSprite2D(kit, ("iconPrice" + name).c_str(), badge, 18, 0, 20, 16, 22, diamond);
        if (kit.failed)
            return nullptr;
        Game::UI2DSprite*& icon = i == 0 ? screen->iconPriceAcc : i == 1 ? screen->iconPriceSpeed : screen->iconPriceTurbo;
        icon = money;
        (i == 0 ? screen->txPriceAcc : i == 1 ? screen->txPriceSpeed : screen->txPriceTurbo) = price;
        (i == 0 ? screen->txLevelAcc : i == 1 ? screen->txLevelSpeed : screen->txLevelTurbo) = level;
        (i == 0 ? screen->listAcc : i == 1 ? screen->listSpeed : screen->listTurbo) =
            Twin<OrmelEngine::Transform>(list->GetTransform());
    }
    Ormel::GameObject* shine = kit.Box("Shine", screenObject, 0, 0, 10, 10, 23, Rgb(1, 1, 0.8f));
    screen->statsShine = Twin<OrmelEngine::GameObject>(shine);

    // The diamond purchase pop-up: the stat's icon, its price with the currency and the buy button.
    Ormel::GameObject* popUpObject = nullptr;
    Ormel::GameObject* center = nullptr;
    Game::UIPopUp* popUp = kit.PopUp("Purchase Upgrade", popUpParent, &center, false, &popUpObject);
    auto* purchase = popUpObject != nullptr ? kit.builder.Script<Game::PurchaseUpgrade>(popUpObject, "PurchaseUpgrade")
                                            : nullptr;
    OrmelEngine::Sprite* coin = sprites.Solid("Purchase Coin", ColorRGBA32(255, 205, 30, 255), 6.4f, 3.2f);
    OrmelEngine::Sprite* bigDiamond = sprites.Solid("Purchase Diamond", ColorRGBA32(80, 215, 255, 255), 10, 5);
    if (popUp == nullptr || purchase == nullptr || sprites.failed)
        return (kit.failed = true, nullptr);
    kit.Box("Purchase Board", center, 0, 0, 200, 110, 40, Rgb(0.12f, 0.2f, 0.45f));
    kit.Label("Purchase Heading", center, 0, 40, 180, 41, "UPGRADE", 14);
    purchase->iconUpgrade = level::PlaceSprite2D(kit, "Purchase Icon", center, -50, 5, 50, 50, 41, nullptr);
    purchase->txUpgradePrice = kit.Label("Purchase Price", center, 30, 5, 50, 41, "", 16, Rgb(1, 0.85f, 0.3f));
    purchase->iconMoney = level::PlaceSprite2D(kit, "Purchase Money", center, 70, 5, 37, 18, 41, nullptr);
    kit.Button("Purchase Button", center, 0, -35, 90, 24, 41, Rgb(0.2f, 0.65f, 0.3f), "BUY", popUpObject,
               "OnClickPurchase");
    if (kit.failed)
        return nullptr;
    purchase->popUp = popUp;
    purchase->sprtCoin = coin;
    purchase->sprtDiamond = bigDiamond;
    screen->pUpgrade = purchase;
    if (popUpMade != nullptr)
        *popUpMade = popUp;
    return screen;
}
} // namespace frontendkit

bool PlaceCustomisationDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                 std::string& error)
{
    namespace level = customisationdemolevel;
    namespace parts = garagedemolevel;
    using level::Rgb;
    if (files.resources == nullptr)
        return (error = "the customisation demo needs the resource manager for its parts", false);
    parts::RegisterPartTags();
    Camera* camera = PlaceMainDemoCamera(writer, "Customisation Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    camera->GetGameObject()->GetTransform()->SetWorldPositionAndRotation(Vector3f(0.0f, 2.4f, 7.0f),
                                                                         Facing(Vector3f(0.0f, -0.22f, -1.0f)));
    // The kit's widgets stand small about the origin too; only the kit's camera draws them.
    camera->SetCullingMask(~(1u << frontendkit::kUILayer));

    frontendkit::KitLevel scene(writer, made, files);
    if (!scene.Start(made, "Customisation Font", error))
        return false;
    scene.camera->SetClearFlags(Camera::kDepthOnly);
    scene.camera->SetDepth(1.0f);
    SceneBuilder& builder = scene.builder;
    level::Kit& kit = scene.kit;
    Ormel::GameObject* rootObject = scene.root;

    // The kart's prefabs with the shared assets, the kart under its pivot on a floor.
    Ormel::Material* material = parts::MakeBoxMaterial(made, scene.assets);
    if (material == nullptr)
        return (error = "the garage's shader and material cannot be made", false);
    parts::Boxes boxes{builder, made, material, scene.assets};
    builder.SetFile(files.assets);
    if (!parts::PlaceDemoParts(boxes, *files.resources))
        return (error = builder.Failed() ? builder.GetError() : std::string("the garage's prefabs cannot be made"), false);
    builder.SetFile(files.level);
    Ormel::GameObject* pivot = builder.Make("MotoCenter", Vector3f(0.0f, 0.0f, 0.0f));
    Ormel::GameObject* kart = parts::PlaceKart(boxes, pivot);
    Ormel::GameObject* floor = boxes.Place("Floor", Vector3f(0.0f, -0.05f, 0.0f), Vector3f(12.0f, 0.1f, 8.0f),
                                           ColorRGBA32(70, 72, 85, 255));
    if (kart == nullptr || floor == nullptr)
        return (error = builder.Failed() ? builder.GetError() : std::string("the kart cannot be made"), false);
    kart->SetName("Moto");
    pivot->GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
    pivot->GetTransform()->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.5f, 0.0f)));
    kart->GetTransform()->SetLocalScale(Vector3f(2.4f, 2.4f, 2.4f));

    level::Sprites sprites{made, scene.assets, error};
    OrmelEngine::Sprite* selected = sprites.Solid("Item Selected", ColorRGBA32(250, 200, 60, 255), 7, 5);
    OrmelEngine::Sprite* unselected = sprites.Solid("Item Unselected", ColorRGBA32(60, 75, 110, 255), 7, 5);
    OrmelEngine::Sprite* on = sprites.Solid("Toggle On", ColorRGBA32(250, 200, 60, 255), 5, 2.4f);
    OrmelEngine::Sprite* off = sprites.Solid("Toggle Off", ColorRGBA32(150, 160, 185, 255), 5, 2.4f);
    if (sprites.failed)
        return false;

    // The main UI's manager as the garage meets it (stored off: the demo stands in for its wake),
    // with the header's balances and the mask over the kart.
    Ormel::GameObject* managerObject = kit.Node("Main UI Manager", rootObject);
    auto* manager = builder.Script<Game::UIManager>(managerObject, "UIManager");
    Game::UILabel* diamonds = nullptr;
    Game::UILabel* coins = kit.Header(rootObject, &diamonds);
    Ormel::GameObject* mask = kit.Box("Mask Garage", rootObject, -10, 30, 330, 170, 10, Rgb(0.1f, 0.11f, 0.16f));

    // The screen, its area buttons and the kart's touch area.
    Ormel::GameObject* garageObject = kit.Node("Custom", rootObject);
    auto* garage = builder.Script<Game::UICustomize>(garageObject, "UICustomize");
    auto* demo = builder.Script<Demo::CustomisationDemo>(garageObject, "CustomisationDemo", "Demo");
    Game::UIButton* vehicleButton = kit.Button("btnCustomVehicle", garageObject, 185, 90, 70, 26, 30,
                                               Rgb(0.85f, 0.45f, 0.15f), "VEHICLE", garageObject, "ChangeCustomVehicle");
    Game::UIButton* statsButton = kit.Button("btnCustomStats", garageObject, 185, 45, 70, 26, 30,
                                             Rgb(0.25f, 0.55f, 0.85f), "STATS", garageObject, "ChangeCustomStats");
    Game::UIButton* characterButton = kit.Button("btnCustomCharacter", garageObject, 185, 0, 70, 26, 30,
                                                 Rgb(0.55f, 0.35f, 0.75f), "DRIVER", garageObject,
                                                 "ChangeCustomCharacter");
    Ormel::GameObject* touchArea = kit.Node("EventListenerMoto", garageObject, -10, 30);
    if (manager == nullptr || garage == nullptr || demo == nullptr || !level::AddCollider(kit, touchArea, 300, 150))
        return (error = builder.Failed() ? builder.GetError() : "the customisation screen cannot be made", false);
    auto* touchPress = builder.Script<Game::UIEventTrigger>(touchArea, "UIEventTrigger");
    if (touchPress == nullptr || touchPress->onPress == nullptr)
        return (error = builder.GetError(), false);
    auto* rotate = Game::NewObject<Game::EventDelegate>();
    rotate->Set(garage, brevix::NewStringUtf8("OnRotationVehicle"));
    touchPress->onPress->Add(rotate);

    // The Vehicle area: the part toggles and the lists, the wheels shown; the zone conductor
    // slides them down out of sight in the other areas.
    Ormel::GameObject* vehicleArea = kit.Node("pnlCustomVehicle", garageObject);
    Ormel::GameObject* vehiclePanel = kit.Node("Vehicle Parts", vehicleArea);
    auto* vehicleMover = builder.Script<Game::ShowAndHide>(vehiclePanel, "ShowAndHide");
    if (vehicleMover == nullptr)
        return (error = builder.GetError(), false);
    vehicleMover->dest = OrmelEngine::Vector3{0.0f, -1.5f, 0.0f};
    vehicleMover->time = 0.3f;
    vehicleMover->hideTime = 0.3f;
    Game::UIToggle* toggles[3] = {};
    Ormel::GameObject* toggleObjects[3] = {};
    const char* toggleNames[3] = {"tglWheels", "tglChasis", "tglEscape"};
    const char* toggleTexts[3] = {"WHEELS", "CHASSIS", "EXHAUST"};
    for (int i = 0; i < 3; ++i)
    {
        Ormel::GameObject*& go = toggleObjects[i];
        level::PlaceSprite2D(kit, toggleNames[i], vehiclePanel, -170.0f + 60.0f * (float)i, -78, 50, 20, 31,
                             i == 0 ? on : off, &go);
        if (go == nullptr || !level::AddCollider(kit, go, 50, 20))
            return (error = builder.Failed() ? builder.GetError() : "the part toggles cannot be made", false);
        toggles[i] = builder.Script<Game::UIToggle>(go, "UIToggle");
        kit.Label("Label", go, 0, 0, 50, 32, toggleTexts[i], 9, Rgb(0.1f, 0.1f, 0.15f));
        if (toggles[i] == nullptr)
            return (error = builder.GetError(), false);
        toggles[i]->startsActive = i == 0;
    }
    for (int i = 0; i < 3; ++i)
        level::OnClickWith(kit, toggleObjects[i], garage, "ChangeCustomArea", toggles[i]);
    const OrmelEngine::Color tyre = Rgb(0.14f, 0.14f, 0.15f);
    Game::UIScrollView* wheelsList =
        level::PlacePartList(kit, "sclvWheels", vehiclePanel, Game::Part::Wheels,
                             {{"WHL-001", 0, Rgb(0.78f, 0.78f, 0.8f)}, {"WHL-002", 150, Rgb(0.86f, 0.16f, 0.16f)},
                              {"WHL-003", 300, tyre}},
                             selected, unselected, true);
    Game::UIScrollView* chasisList = level::PlacePartList(
        kit, "sclvChasis", vehiclePanel, Game::Part::Chasis,
        {{"CHS-001", 0, Rgb(0.2f, 0.43f, 0.86f)}, {"CHS-002", 400, Rgb(0.94f, 0.47f, 0.12f)}}, selected, unselected, false);
    Game::UIScrollView* escapeList = level::PlacePartList(
        kit, "sclvEscape", vehiclePanel, Game::Part::Escape,
        {{"ESC-001", 0, Rgb(0.7f, 0.7f, 0.75f)}, {"ESC-002", 250, Rgb(0.78f, 0.63f, 0.24f)}}, selected, unselected, false);

    // The Stats area with the stat screen and its purchase pop-up; the Character area.
    Ormel::GameObject* statsPanel = kit.Node("pnlCustomStats", garageObject);
    Game::UIPopUp* purchase = nullptr;
    Game::UpgradeStats* stats =
        frontendkit::PlaceStatScreen(kit, statsPanel, rootObject, made, scene.assets, &purchase, error);
    Ormel::GameObject* characterPanel = kit.Node("pnlCustomCharacter", garageObject);
    kit.Box("Character Board", characterPanel, -10, 30, 300, 150, 20, Rgb(0.3f, 0.2f, 0.45f));
    kit.Label("Character Text", characterPanel, -10, 30, 200, 21, "DRIVERS", 16);
    if (kit.failed || stats == nullptr || wheelsList == nullptr || chasisList == nullptr || escapeList == nullptr)
        return (error = builder.Failed() ? builder.GetError()
                                         : error.empty() ? std::string("the customisation screen cannot be made") : error,
                false);
    // The zone conductor of the main UI: the kit camera's input, the vehicle parts' mover, and
    // stand-ins for the menu's buttons the garage's zones show and hide.
    auto* zones = builder.Script<Game::AnimationsManager>(garageObject, "AnimationsManager");
    if (zones == nullptr)
        return (error = builder.GetError(), false);
    frontendkit::FillZoneConductor(kit, *zones, scene.camera, rootObject);
    zones->animationsCustomVehicle = brevix::NewArray<Game::ShowAndHide*>(1);
    (*zones->animationsCustomVehicle)[0] = vehicleMover;
    if (kit.failed || zones->UICam == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the zone conductor cannot be made", false);
    statsPanel->SetActive(false);
    characterPanel->SetActive(false);
    mask->SetActive(false);
    managerObject->SetActive(false);

    manager->MaskGarage = Twin<OrmelEngine::GameObject>(mask);
    manager->txUserCoins = coins;
    manager->txUserDiamonds = diamonds;
    manager->uiCustomize = garage;
    manager->upgradeStats = stats;
    manager->pCustom = Twin<OrmelEngine::GameObject>(garageObject);
    garage->PartIndex = Game::VehiclePart::Wheels;
    garage->tglWheels = toggles[0];
    garage->tglChasis = toggles[1];
    garage->tglEscape = toggles[2];
    garage->sprtWheelsEnable = on, garage->sprtChasisEnable = on, garage->sprtEscapeEnable = on;
    garage->sprtWheelsDisable = off, garage->sprtChasisDisable = off, garage->sprtEscapeDisable = off;
    garage->btnCustomVehicle = vehicleButton;
    garage->btnCustomStats = statsButton;
    garage->btnCustomCharacter = characterButton;
    garage->sclvWheels = wheelsList;
    garage->sclvChasis = chasisList;
    garage->sclvEscape = escapeList;
    garage->EventListenerMoto = Twin<OrmelEngine::Collider>(touchArea->QueryComponent<BoxCollider>());
    garage->pnlCustomVehicle = Twin<OrmelEngine::GameObject>(vehicleArea);
    garage->pnlCustomStats = Twin<OrmelEngine::GameObject>(statsPanel);
    garage->pnlCustomCharacter = Twin<OrmelEngine::GameObject>(characterPanel);
    garage->Moto = Twin<OrmelEngine::Transform>(kart->GetTransform());
    demo->manager = manager;
    demo->garage = garage;
    demo->stats = stats;
    demo->zones = zones;
    demo->purchase = purchase;
    scene.Finish(writer, made, files);
    return true;
}
} // namespace databuilder
