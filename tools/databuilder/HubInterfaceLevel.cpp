// The level "Hub interface demo": the hub of "InteractiveInterface" with what its interface
// opens: the garage panel with its buttons and part slots, the character panel, the circuit
// panel, the 2D options menu that the garage brings in, and the configuration pop-up that the
// main menu's configuration button opens.
//
// The configuration pop-up stands in front of everything else: a darkening background, the
// panel with its close button, the settings page (music and sound rows, each a switch track with
// its knob between "OFF" and "ON", and the credits and Game Center buttons) and the credits page
// (its back button and a backdrop over which the credits camera shows the credits text, which
// stands far to the right of the hub on a layer of its own).

#include <optional>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "game/demo/HubInterfaceDemo.h"
#include "game/framework/BasicButton.h"
#include "game/framework/MouseUpdate.h"
#include "game/frontend/UIManager.h"
#include "game/frontend/CameraNavigation.h"
#include "game/frontend/ConfigManager.h"
#include "game/frontend/HubScreens.h"
#include "game/frontend/Swipe.h"
#include "game/garage/GarageKartView.h"
#include "game/frontend/InterfaceController.h"
#include "game/frontend/InterfaceMenu.h"
#include "game/frontend/MultiplayerEntry.h"
#include "game/frontend/OptionsController.h"
#include "game/garage/CustomPart.h"
#include "game/garage/GarageFirstForms.h"
#include "game/garage/SelectCharracter.h"
#include "scriptapi/Core/Transform.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/FrontEndKit.h"
#include "tools/databuilder/GameHubCups.h"
#include "tools/databuilder/GameHubTournaments.h"
#include "tools/databuilder/GameMainScreens.h"
#include "tools/databuilder/GarageDemoParts.h"
#include "tools/databuilder/HubLevel.h"
#include "tools/databuilder/HubParts.h"

namespace databuilder
{
namespace hubinterfacelevel
{
using hubparts::Kit;
using hubparts::PlaceButton;
using hubparts::PlaceQuad;
using hubparts::PlaceText;

// The credits text and the camera that shows it, away from everything the main camera sees.
constexpr int kCreditsLayer = 12;
constexpr float kCreditsX = 100.0f;
const ColorRGBA32 kWhiteText(255, 255, 255, 255);

// One of the two switch rows: the name, the track (the touch area), the knob between its off and
// on marks, and the two labels.
struct SwitchRow
{
    Ormel::GameObject* area = nullptr;
    Ormel::GameObject* knob = nullptr;
    Ormel::GameObject* off = nullptr;
    Ormel::GameObject* on = nullptr;
    Ormel::GameObject* offLabel = nullptr;
    Ormel::GameObject* onLabel = nullptr;
};

// A label plaque: the pop-up colours its quad's material, the word stands on it.
Ormel::GameObject* PlaceLabel(Kit& kit, const std::string& name, Ormel::GameObject* page, Vector3f at, const char* word)
{
    Ormel::GameObject* plaque = nullptr;
    if (PlaceQuad(kit, name.c_str(), page, at, ColorRGBAf(0.3f, 0.36f, 0.5f, 1), Vector2f(1.1f, 0.6f), &plaque) ==
            nullptr ||
        PlaceText(kit, (name + " Word").c_str(), plaque, at + Vector3f(0, 0, -0.05f), 0.28f, kWhiteText, word) == nullptr)
        return nullptr;
    return plaque;
}

bool PlaceSwitchRow(Kit& kit, const char* name, Ormel::GameObject* page, float y, float z, SwitchRow& row)
{
    const std::string prefix = name;
    if (PlaceText(kit, (prefix + " Name").c_str(), page, Vector3f(-2.6f, y, z), 0.38f, kWhiteText, name) == nullptr)
        return false;
    row.area = kit.builder.Make((prefix + " Switch").c_str(), Vector3f(1.3f, y, z), page);
    row.area->SetLayer(hubparts::kTouchLayer);
    auto* box = kit.builder.Add<BoxCollider>(row.area, kClassBoxCollider);
    if (box == nullptr ||
        PlaceQuad(kit, (prefix + " Track").c_str(), row.area, Vector3f(1.3f, y, z), ColorRGBAf(0.08f, 0.1f, 0.2f, 1),
                  Vector2f(2.4f, 0.7f)) == nullptr ||
        PlaceQuad(kit, (prefix + " Knob").c_str(), page, Vector3f(1.9f, y, z - 0.05f), ColorRGBAf(0.95f, 0.8f, 0.2f, 1),
                  Vector2f(1.1f, 0.6f), &row.knob) == nullptr)
        return false;
    box->SetSize(Vector3f(2.6f, 0.9f, 0.2f));
    row.off = kit.builder.Make((prefix + " Off Mark").c_str(), Vector3f(0.7f, y, z - 0.05f), page);
    row.on = kit.builder.Make((prefix + " On Mark").c_str(), Vector3f(1.9f, y, z - 0.05f), page);
    row.offLabel = PlaceLabel(kit, prefix + " Off", page, Vector3f(-0.5f, y, z), "OFF");
    row.onLabel = PlaceLabel(kit, prefix + " On", page, Vector3f(3.1f, y, z), "ON");
    return row.offLabel != nullptr && row.onLabel != nullptr;
}

const char* const kCredits = "ORMEL KARTS\n\nGame\nThe Ormel team\n\nEngine\nOrmel\n\nMusic and sounds\n"
                             "The Ormel team\n\nThank you for playing!";

// The configuration pop-up, stored hidden; the demo's script sets it up when the hub wakes.
Game::ConfigManager* PlaceConfiguration(Kit& kit, std::string& error)
{
    SceneBuilder& builder = kit.builder;
    constexpr float z = -2.0f;
    Ormel::GameObject* root = builder.Make("Configuration", Vector3f(0.0f, 0.0f, z));
    auto* config = builder.Script<Game::ConfigManager>(root, "ConfigManager");
    Ormel::GameObject* dim = nullptr;
    Ormel::GameObject* center = builder.Make("Center", Vector3f(0.0f, 0.3f, z - 0.1f), root);
    Ormel::GameObject* settings = builder.Make("Settings", Vector3f(0.0f, 0.3f, z - 0.15f), center);
    Ormel::GameObject* credits = builder.Make("Credits", Vector3f(0.0f, 0.3f, z - 0.15f), center);
    if (config == nullptr ||
        PlaceQuad(kit, "Dim", root, Vector3f(0.0f, 0.0f, z), ColorRGBAf(0, 0, 0, 0), Vector2f(40.0f, 30.0f), &dim,
                  true) == nullptr ||
        PlaceQuad(kit, "Panel", center, Vector3f(0.0f, 0.3f, z - 0.1f), ColorRGBAf(0.2f, 0.3f, 0.55f, 1),
                  Vector2f(8.4f, 6.0f)) == nullptr ||
        PlaceText(kit, "Title", center, Vector3f(0.0f, 2.6f, z - 0.15f), 0.45f, kWhiteText, "SETTINGS") == nullptr)
        return (error = builder.GetError(), nullptr);
    Game::BasicButton* close = PlaceButton(kit, "Close Button", center, Vector3f(3.7f, 2.8f, z - 0.15f),
                                           Vector2f(0.8f, 0.8f), ColorRGBAf(0.85f, 0.2f, 0.2f, 1), "X");
    Game::BasicButton* back = PlaceButton(kit, "Back Button", center, Vector3f(-3.7f, 2.8f, z - 0.15f),
                                          Vector2f(0.8f, 0.8f), ColorRGBAf(0.95f, 0.55f, 0.1f, 1), "<");

    SwitchRow music, sound;
    Game::BasicButton* creditsButton = nullptr;
    Game::BasicButton* gameCenter = nullptr;
    if (close == nullptr || back == nullptr || !PlaceSwitchRow(kit, "MUSIC", settings, 1.4f, z - 0.15f, music) ||
        !PlaceSwitchRow(kit, "SOUND", settings, 0.1f, z - 0.15f, sound) ||
        (creditsButton = PlaceButton(kit, "Credits Button", settings, Vector3f(-1.95f, -1.5f, z - 0.15f),
                                     Vector2f(3.6f, 0.9f), ColorRGBAf(0.55f, 0.3f, 0.7f, 1), "CREDITS")) == nullptr ||
        (gameCenter = PlaceButton(kit, "Game Center Button", settings, Vector3f(1.95f, -1.5f, z - 0.15f),
                                  Vector2f(3.6f, 0.9f), ColorRGBAf(0.2f, 0.65f, 0.35f, 1), "GAME CENTER")) == nullptr)
        return (error = builder.GetError(), nullptr);

    // The credits page: a backdrop in the panel where the credits camera draws the text that
    // stands far off on its own layer, between its top and bottom markers. The camera passes 1
    // unit before it, so the text is small.
    Ormel::GameObject* backdrop = nullptr;
    if (PlaceQuad(kit, "Credits Backdrop", credits, Vector3f(0.0f, -0.1f, z - 0.15f),
                  ColorRGBAf(0.06f, 0.08f, 0.16f, 1), Vector2f(7.2f, 4.2f), &backdrop) == nullptr)
        return (error = builder.GetError(), nullptr);
    Ormel::GameObject* text = builder.Make("Credits Text", Vector3f(kCreditsX, 0.0f, 0.0f));
    text->SetLayer(kCreditsLayer);
    TextMesh* lines = PlaceDemoTextMesh(builder, text, *kit.font, *kit.textMaterial, 0.08f, kWhiteText, kCredits);
    Ormel::GameObject* top = builder.Make("Credits Top", Vector3f(kCreditsX, 0.75f, 0.0f));
    Ormel::GameObject* bottom = builder.Make("Credits Bottom", Vector3f(kCreditsX, -0.75f, 0.0f));
    Ormel::GameObject* eye = builder.Make("Credits Camera", Vector3f(kCreditsX, 4.5f, -1.0f), credits);
    auto* camera = builder.Add<Camera>(eye, kClassCamera);
    if (lines == nullptr || camera == nullptr)
        return (error = builder.GetError(), nullptr);
    camera->SetCullingMask(1u << kCreditsLayer);
    camera->SetClearFlags(Camera::kDepthOnly);
    camera->SetDepth(0.5f);
    camera->SetNormalizedViewportRect(Rectf(0.18f, 0.16f, 0.64f, 0.43f));

    config->buttonClose = close;
    config->buttonBack = back;
    config->buttonCredits = creditsButton;
    config->buttonGameCenter = gameCenter;
    config->configs = Twin<OrmelEngine::GameObject>(settings);
    config->credits = Twin<OrmelEngine::GameObject>(credits);
    config->textCredits = Twin<OrmelEngine::GameObject>(text);
    config->rendererCredits = Twin<OrmelEngine::GameObject>(backdrop);
    config->upperCredits = Twin<OrmelEngine::Transform>(top->GetTransform());
    config->downCredit = Twin<OrmelEngine::Transform>(bottom->GetTransform());
    config->center = Twin<OrmelEngine::Transform>(center->GetTransform());
    config->bg = Twin<OrmelEngine::Transform>(dim->GetTransform());
    config->cameraCredits = Twin<OrmelEngine::GameObject>(eye);
    config->backTutorial = Twin<OrmelEngine::Collider>(music.area->QueryComponent(kClassBoxCollider));
    config->handler = Twin<OrmelEngine::GameObject>(music.knob);
    config->handlerA = Twin<OrmelEngine::Transform>(music.off->GetTransform());
    config->handlerB = Twin<OrmelEngine::Transform>(music.on->GetTransform());
    config->textOn = Twin<OrmelEngine::GameObject>(music.onLabel);
    config->textOff = Twin<OrmelEngine::GameObject>(music.offLabel);
    config->backSound = Twin<OrmelEngine::Collider>(sound.area->QueryComponent(kClassBoxCollider));
    config->handlerS = Twin<OrmelEngine::GameObject>(sound.knob);
    config->handlerSA = Twin<OrmelEngine::Transform>(sound.off->GetTransform());
    config->handlerSB = Twin<OrmelEngine::Transform>(sound.on->GetTransform());
    config->textSOn = Twin<OrmelEngine::GameObject>(sound.onLabel);
    config->textSOff = Twin<OrmelEngine::GameObject>(sound.offLabel);
    config->selectedColor = OrmelEngine::Color{1.0f, 0.85f, 0.2f, 1.0f};
    return config;
}

// ---- The interface's panels -----------------------------------------------------------------

// The garage, character and circuit areas, as the hub places them.
constexpr float kGarageX = 80.0f;
constexpr float kCharacterX = 120.0f;
constexpr float kCircuitX = 160.0f;

// A quad whose colour is in its vertices, over a white material of its own: the interface fades
// its items by setting their material's colour (white with an alpha) and scales the menu's
// buttons, so neither the look nor the size may live there.
Ormel::GameObject* PaintedQuad(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position,
                               Vector2f size, ColorRGBAf colour, bool blended = false)
{
    Mesh* mesh = WhiteQuad(kit.builder, kit.made, name, size.x, size.y);
    Ormel::Material* material = MakeMaterial(name, blended ? *kit.blended : *kit.shader, kit.made);
    if (mesh == nullptr || material == nullptr)
        return nullptr;
    const ColorRGBA32 c = ColorToColor32(colour);
    const ColorRGBA32 corners[4] = {c, c, c, c};
    mesh->SetColors32(corners, 4);
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
    kit.assets.push_back(mesh);
    kit.assets.push_back(material);
    Ormel::GameObject* object = MeshObject(kit.builder, name, position, *mesh, *material);
    if (object != nullptr && parent != nullptr)
        object->GetTransform()->SetParent(parent->GetTransform(), true);
    return object;
}

// A painted quad the interface's rays test, its collider the quad's rectangle.
Ormel::GameObject* PlaceHitQuad(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position,
                                Vector2f size, ColorRGBAf colour, bool blended = false)
{
    Ormel::GameObject* quad = PaintedQuad(kit, name, parent, position, size, colour, blended);
    if (quad == nullptr)
        return nullptr;
    auto* box = kit.builder.Add<BoxCollider>(quad, kClassBoxCollider);
    if (box == nullptr)
        return nullptr;
    box->SetSize(Vector3f(size.x, size.y, 0.2f));
    quad->SetLayer(hubparts::kTouchLayer);
    return quad;
}

OrmelEngine::Collider* ColliderOf(Ormel::GameObject* object)
{
    return Twin<OrmelEngine::Collider>(object->QueryComponent(kClassBoxCollider));
}

// A touch button of the options menu: the quad on its own object (the menu changes its picture
// and scale), its collider, and the word in front of it beside it under the same parent.
Game::BasicButton* PlaceMenuButton(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position,
                                   Vector2f size, ColorRGBAf colour, const char* word, float wordSize = 0.1f)
{
    Ormel::GameObject* quad = PlaceHitQuad(kit, name, parent, position, size, colour);
    if (quad == nullptr ||
        PlaceText(kit, (std::string(name) + " Word").c_str(), parent, position + Vector3f(0, 0, -0.02f), wordSize,
                  kWhiteText, word) == nullptr)
        return nullptr;
    auto* button = kit.builder.Script<Game::BasicButton>(quad, "BasicButton");
    if (button == nullptr)
        return nullptr;
    button->addOwnCollider = true;
    button->colliders = brevix::List<OrmelEngine::Collider*>::Create();
    return button;
}

// A kart of quads seen from the front: body, seat and four wheels.
Ormel::GameObject* PlaceKart(Kit& kit, Ormel::GameObject* parent, Vector3f at)
{
    Ormel::GameObject* kart = kit.builder.Make("Kart", at, parent);
    const struct
    {
        const char* name;
        Vector3f offset;
        Vector2f size;
        ColorRGBAf colour;
    } parts[] = {{"Body", Vector3f(0.0f, 0.0f, 0.0f), Vector2f(3.4f, 1.1f), ColorRGBAf(0.85f, 0.2f, 0.2f, 1)},
                 {"Seat", Vector3f(-0.4f, 0.8f, 0.0f), Vector2f(1.0f, 0.6f), ColorRGBAf(0.2f, 0.2f, 0.25f, 1)},
                 {"Wheel Front", Vector3f(1.3f, -0.7f, -0.1f), Vector2f(0.9f, 0.9f), ColorRGBAf(0.1f, 0.1f, 0.1f, 1)},
                 {"Wheel Back", Vector3f(-1.3f, -0.7f, -0.1f), Vector2f(0.9f, 0.9f), ColorRGBAf(0.1f, 0.1f, 0.1f, 1)},
                 {"Exhaust", Vector3f(-1.9f, 0.2f, 0.05f), Vector2f(0.6f, 0.25f), ColorRGBAf(0.6f, 0.6f, 0.65f, 1)}};
    for (const auto& part : parts)
        if (PlaceQuad(kit, part.name, kart, at + part.offset, part.colour, part.size) == nullptr)
            return nullptr;
    return kart;
}

struct Panels
{
    Ormel::GameObject* garage = nullptr;
    Ormel::GameObject* kart = nullptr;
    Ormel::GameObject* characters = nullptr;
    Ormel::GameObject* carousel = nullptr;
    Ormel::GameObject* circuits = nullptr;
    Ormel::GameObject* confirm = nullptr;
    Ormel::GameObject* buyPart = nullptr;
    Ormel::GameObject* buyUpgrade = nullptr;
    Ormel::GameObject* parts = nullptr;
    Ormel::GameObject* select = nullptr;
    Ormel::GameObject* speed = nullptr;
    Ormel::GameObject* acc = nullptr;
    Ormel::GameObject* turbo = nullptr;
    Ormel::GameObject* choose = nullptr;
    Ormel::GameObject* circuit = nullptr;
    Game::SelectCharracter* carouselScript = nullptr;
    Game::CharracterSelection* roster = nullptr;
    Game::BuyUpgrade* upgradePopUp = nullptr;
    Game::BuyCharracter* characterPopUp = nullptr;
    Game::BuyElement* partPopUp = nullptr;
};

// The garage at its area: the kart (the camera's vehicles) and the panel of its buttons, "PARTS"
// and "CHARACTER" in their groups, the three stat upgrades, and the part slots on the kart; the
// purchase and confirm pop-ups stay hidden.
bool PlaceGarage(Kit& kit, Panels& p, std::string& error)
{
    SceneBuilder& builder = kit.builder;
    const float x = kGarageX;
    p.kart = PlaceKart(kit, nullptr, Vector3f(x - 1.5f, 0.6f, 0.0f));
    p.garage = builder.Make("Garage Panel", Vector3f(x, 1.0f, -0.5f));
    Ormel::GameObject* buttons = builder.Make("CurrentCustomInterface", Vector3f(x, 1.0f, -0.5f), p.garage);
    Ormel::GameObject* customize = builder.Make("pvt_Customize", Vector3f(x - 0.6f, -2.9f, -0.5f), buttons);
    Ormel::GameObject* choose = builder.Make("pvt_Select", Vector3f(x + 2.6f, -2.9f, -0.5f), buttons);
    p.parts = PlaceHitQuad(kit, "Parts Button", customize, Vector3f(x - 0.6f, -2.9f, -0.5f), Vector2f(3.0f, 0.9f),
                           ColorRGBAf(0.25f, 0.5f, 0.9f, 1), true);
    p.select = PlaceHitQuad(kit, "Character Button", choose, Vector3f(x + 2.6f, -2.9f, -0.5f), Vector2f(3.0f, 0.9f),
                            ColorRGBAf(0.2f, 0.7f, 0.35f, 1), true);
    p.speed = PlaceHitQuad(kit, "Speed Upgrade", buttons, Vector3f(x - 2.6f, 3.6f, -0.5f), Vector2f(2.2f, 0.6f),
                           ColorRGBAf(0.9f, 0.4f, 0.2f, 1), true);
    p.acc = PlaceHitQuad(kit, "Acceleration Upgrade", buttons, Vector3f(x, 3.6f, -0.5f), Vector2f(2.2f, 0.6f),
                         ColorRGBAf(0.9f, 0.7f, 0.2f, 1), true);
    p.turbo = PlaceHitQuad(kit, "Turbo Upgrade", buttons, Vector3f(x + 2.6f, 3.6f, -0.5f), Vector2f(2.2f, 0.6f),
                           ColorRGBAf(0.6f, 0.3f, 0.9f, 1), true);
    if (p.kart == nullptr || p.parts == nullptr || p.select == nullptr || p.speed == nullptr || p.acc == nullptr ||
        p.turbo == nullptr ||
        PlaceText(kit, "Parts Word", customize, Vector3f(x - 0.6f, -2.9f, -0.6f), 0.3f, kWhiteText, "PARTS") == nullptr ||
        PlaceText(kit, "Character Word", choose, Vector3f(x + 2.6f, -2.9f, -0.6f), 0.3f, kWhiteText, "CHARACTER") ==
            nullptr ||
        PlaceText(kit, "Speed Word", buttons, Vector3f(x - 2.6f, 3.6f, -0.6f), 0.24f, kWhiteText, "SPEED +") == nullptr ||
        PlaceText(kit, "Acceleration Word", buttons, Vector3f(x, 3.6f, -0.6f), 0.24f, kWhiteText, "ACCEL +") ==
            nullptr ||
        PlaceText(kit, "Turbo Word", buttons, Vector3f(x + 2.6f, 3.6f, -0.6f), 0.24f, kWhiteText, "TURBO +") == nullptr)
        return (error = builder.GetError(), false);
    Ormel::GameObject* slots = builder.Make("CustomPoints", Vector3f(x - 1.5f, 0.6f, -0.6f), p.garage);
    const Vector3f slotAt[] = {Vector3f(x - 1.5f, 0.7f, -0.6f), Vector3f(x - 0.2f, -0.1f, -0.6f),
                               Vector3f(x - 3.4f, 0.8f, -0.6f)};
    const char* slotNames[] = {"Chasis Slot", "Wheels Slot", "Escape Slot"};
    for (int i = 0; i < 3; ++i)
        if (PlaceHitQuad(kit, slotNames[i], slots, slotAt[i], Vector2f(0.5f, 0.5f), ColorRGBAf(1.0f, 0.95f, 0.5f, 1), true) ==
            nullptr)
            return (error = builder.GetError(), false);
    // The slots show when the hub's interface opens the part customisation.
    slots->SetActive(false);
    p.confirm = builder.Make("Confirm PopUp", Vector3f(x, 1.0f, -2.0f));
    p.buyPart = builder.Make("Buy Part PopUp", Vector3f(x, 1.0f, -2.0f));
    p.buyUpgrade = builder.Make("Buy Upgrade PopUp", Vector3f(x, 1.0f, -2.0f));
    p.partPopUp = builder.Script<Game::BuyElement>(p.buyPart, "BuyElement");
    p.upgradePopUp = builder.Script<Game::BuyUpgrade>(p.buyUpgrade, "BuyUpgrade");
    auto* kartCollider = builder.Add<BoxCollider>(p.kart, kClassBoxCollider);
    if (p.partPopUp == nullptr || p.upgradePopUp == nullptr || kartCollider == nullptr)
        return (error = builder.GetError(), false);
    kartCollider->SetSize(Vector3f(3.4f, 2.0f, 0.2f));
    p.confirm->SetActive(false);
    p.buyPart->SetActive(false);
    p.buyUpgrade->SetActive(false);
    p.kart->SetActive(false);
    p.garage->SetActive(false);
    return true;
}

// ---- The game's drivers ----------------------------------------------------------------------

// A driver of the game's carousel: its key, its colour and its price in diamonds (0: given to
// every player by the hub when it wakes).
struct CarouselDriver
{
    const char* key;
    ColorRGBA32 colour;
    int price;
};
const CarouselDriver kGameDrivers[] = {{"Grusk", ColorRGBA32(153, 89, 204, 255), 0},
                                       {"Tobrin", ColorRGBA32(235, 140, 60, 255), 100},
                                       {"Lumarie", ColorRGBA32(80, 190, 100, 255), 120},
                                       {"Velisande", ColorRGBA32(70, 130, 230, 255), 150}};
// The game's entries stand this far apart along the carousel's axis: the next ones wait behind
// the one shown, small enough to stay behind it, and the ones before it behind the camera.
constexpr float kDriverSpacing = 12.0f;

// The driver's portrait for the purchase pop-up, the resource "Textures/CharactersInterface/<key>_3":
// a face on the driver's colour in a dark frame.
bool DriverPortrait(Kit& kit, const DemoLevelFiles& files, const CarouselDriver& driver, std::string& error)
{
    const ColorRGBA32 colour = driver.colour, skin(250, 222, 185, 255), dark(35, 30, 40, 255);
    Texture2D* texture = MakePixelTexture((std::string("Portrait ") + driver.key).c_str(), 32, 32, [=](int x, int y) {
        if (x < 2 || y < 2 || x >= 30 || y >= 30)
            return dark;
        const int dx = 2 * x - 31, dy = 2 * y - 29;
        if (dx * dx + dy * dy > 19 * 19)
            return colour;
        const bool eye = y >= 17 && y <= 19 && ((x >= 11 && x <= 13) || (x >= 18 && x <= 20));
        const bool mouth = y >= 9 && y <= 10 && x >= 13 && x <= 18;
        return eye || mouth ? dark : skin;
    }, kit.made, error);
    if (texture == nullptr || files.resources == nullptr)
        return (error = error.empty() ? "the drivers' portraits need the resources" : error, false);
    Sprite* sprite = hubparts::WholeSprite((std::string(driver.key) + "_3").c_str(), *texture, 16.0f, kit.made, kit.assets);
    if (sprite == nullptr)
        return (error = "the driver's portrait cannot be made", false);
    // The sprite for the pop-up's sprite renderer, the texture under the same path for the race's
    // ranking, whose rows show the portrait as a picture.
    const std::string path = std::string("Textures/CharactersInterface/") + driver.key + "_3";
    garagedemolevel::AddResource(*files.resources, path, sprite);
    garagedemolevel::AddResource(*files.resources, path, texture);
    return true;
}

// One entry of the game's carousel, "Char_<key>": the driver's body and head, "Price-<price>"
// while it is for sale (the carousel's price), and the grid's record of it: a collider on the
// layer rays pass by (it names the entry, it takes no taps) and "PriceBoxChar"/"PriceTextChar"
// with the same price, unseen (the carousel shows the price on its buy button).
Ormel::GameObject* PlaceDriverEntry(Kit& kit, Ormel::GameObject* carousel, float x, const CarouselDriver& driver)
{
    SceneBuilder& builder = kit.builder;
    Ormel::GameObject* entry = builder.Make((std::string("Char_") + driver.key).c_str(), Vector3f(x, 0.0f, 0.0f), carousel);
    const ColorRGBAf body(driver.colour.r / 255.0f, driver.colour.g / 255.0f, driver.colour.b / 255.0f, 1.0f);
    if (PlaceQuad(kit, "Body", entry, Vector3f(x, 0.4f, 0.0f), body, Vector2f(1.4f, 2.0f)) == nullptr ||
        PlaceQuad(kit, "Head", entry, Vector3f(x, 2.0f, 0.0f), ColorRGBAf(0.95f, 0.8f, 0.65f, 1), Vector2f(1.0f, 1.0f)) ==
            nullptr)
        return nullptr;
    constexpr int kIgnoreRaycastLayer = 2;
    entry->SetLayer(kIgnoreRaycastLayer);
    auto* box = builder.Add<BoxCollider>(entry, kClassBoxCollider);
    if (box == nullptr)
        return nullptr;
    box->SetSize(Vector3f(1.4f, 3.0f, 0.1f));
    const std::string price = std::to_string(driver.price);
    Ormel::GameObject* priceBox = builder.Make("PriceBoxChar", Vector3f(x, 0.0f, 0.0f), entry);
    TextMesh* label = PlaceText(kit, "PriceTextChar", priceBox, Vector3f(x, 0.0f, 0.0f), 0.25f, kWhiteText, price.c_str());
    if (label == nullptr)
        return nullptr;
    if (auto* renderer = label->GetGameObject()->QueryComponent<Renderer>())
        renderer->SetEnabled(false);
    else
        return nullptr;
    if (driver.price > 0)
        builder.Make(("Price-" + price).c_str(), Vector3f(x, 0.0f, 0.0f), entry);
    return entry;
}

// The hub's character purchase pop-up, closed, before the character area's camera: the backdrop
// that darkens the hub, the panel that springs in with the diamonds the player has ("MyMoney"/
// "Money"), the driver's portrait ("CharIMG"), the price in diamonds ("Price"), BUY and the close
// button at the upper right, and the character tab, which the pop-up hides.
bool PlaceDriverPopUp(Kit& kit, Ormel::GameObject* popUpObject, Game::BuyCharracter& popUp, std::string& error)
{
    const hubparts::DriverPopUpLayout layout{"Driver Portrait Blank", -2.6f,  -2.35f, -2.6f, Vector2f(-1.7f, -1.5f),
                                             -2.05f,                  Vector2f(40.0f, 24.0f)};
    hubparts::DriverPopUpParts parts;
    if (!hubparts::PlaceDriverPopUpParts(kit, popUpObject, popUpObject->GetTransform()->GetWorldPosition(), layout, parts,
                                         error))
        return false;
    hubparts::GiveDriverPopUpParts(popUp, parts);
    return true;
}

// The characters at their area: the carousel on its pedestal with its arrows, its buy button
// with the price (in the game on the button, so that it goes with it), and the panel's "CHOOSE"
// button and title. The demo level's carousel holds one
// owned driver; the game's holds the game's drivers, the first owned and the others for sale in
// the purchase pop-up, which reads its offer from a grid over the carousel's entries.
bool PlaceCharacters(Kit& kit, const DemoLevelFiles& files, bool game, Camera& camera,
                     Game::CameraNavigation& navigation, Ormel::GameObject& point, Panels& p, std::string& error)
{
    SceneBuilder& builder = kit.builder;
    const float x = kCharacterX;
    Ormel::GameObject* grid = game ? builder.Make("Charracter Grid", Vector3f(x, 0.0f, 0.0f)) : nullptr;
    p.carousel = builder.Make("Charracters", Vector3f(x, 0.0f, 0.0f), grid);
    if (game)
    {
        for (const CarouselDriver& driver : kGameDrivers)
            if (PlaceDriverEntry(kit, p.carousel, x, driver) == nullptr || !DriverPortrait(kit, files, driver, error))
                return (error = !error.empty() ? error : builder.GetError(), false);
    }
    else
    {
        // Grusk, whom the hub gives to every player when it wakes.
        Ormel::GameObject* entry = builder.Make("Char_Grusk", Vector3f(x, 0.0f, 0.0f), p.carousel);
        if (PlaceQuad(kit, "Body", entry, Vector3f(x, 0.4f, 0.0f), ColorRGBAf(0.6f, 0.35f, 0.8f, 1),
                      Vector2f(1.4f, 2.0f)) == nullptr ||
            PlaceQuad(kit, "Head", entry, Vector3f(x, 2.0f, 0.0f), ColorRGBAf(0.95f, 0.8f, 0.65f, 1),
                      Vector2f(1.0f, 1.0f)) == nullptr)
            return (error = builder.GetError(), false);
    }
    Ormel::GameObject* left = nullptr;
    Ormel::GameObject* right = nullptr;
    Ormel::GameObject* lock = nullptr;
    Ormel::GameObject* buy = nullptr;
    if (PlaceQuad(kit, "Pedestal", nullptr, Vector3f(x, -0.9f, 0.1f), ColorRGBAf(0.75f, 0.75f, 0.8f, 1),
                  Vector2f(3.0f, 0.5f)) == nullptr ||
        PlaceQuad(kit, "Character Arrow Left", nullptr, Vector3f(x - 3.0f, 0.8f, -0.1f), ColorRGBAf(1, 1, 1, 1),
                  Vector2f(0.4f, 0.8f), &left) == nullptr ||
        PlaceQuad(kit, "Character Arrow Right", nullptr, Vector3f(x + 3.0f, 0.8f, -0.1f), ColorRGBAf(1, 1, 1, 1),
                  Vector2f(0.4f, 0.8f), &right) == nullptr ||
        PlaceQuad(kit, "Lock", nullptr, Vector3f(x, 1.0f, -0.2f), ColorRGBAf(0.8f, 0.15f, 0.15f, 1), Vector2f(0.6f, 0.5f),
                  &lock) == nullptr ||
        (buy = PlaceHitQuad(kit, "btnBuy", nullptr, Vector3f(x, -1.6f, -0.2f), Vector2f(1.6f, 0.5f),
                            ColorRGBAf(0.2f, 0.65f, 0.3f, 1))) == nullptr)
        return (error = builder.GetError(), false);
    TextMesh* name = PlaceText(kit, "CharracterName", nullptr, Vector3f(x, 3.2f, -0.1f), 0.35f, kWhiteText, "");
    TextMesh* price = PlaceText(kit, "CharracterPrice", game ? buy : nullptr, Vector3f(game ? x + 0.15f : x, -1.6f, -0.3f),
                                0.25f, kWhiteText, "");
    // The game's prices are in diamonds: the diamond before the number.
    if (game && PlaceQuad(kit, "Price Diamond", buy, Vector3f(x - 0.45f, -1.6f, -0.3f), ColorRGBAf(0.3f, 0.85f, 1.0f, 1.0f),
                          Vector2f(0.22f, 0.22f)) == nullptr)
        return (error = builder.GetError(), false);
    p.carouselScript = builder.Script<Game::SelectCharracter>(p.carousel, "SelectCharracter");
    p.roster = builder.Script<Game::CharracterSelection>(game ? grid : p.carousel, "CharracterSelection");
    Ormel::GameObject* buyCharacter = builder.Make("Buy Character PopUp", Vector3f(x, 1.0f, game ? -3.0f : -2.0f));
    if (game)
        // Closed until the carousel's buy button opens it.
        buyCharacter->SetActive(false);
    p.characterPopUp = builder.Script<Game::BuyCharracter>(buyCharacter, "BuyCharracter");
    p.characters = builder.Make("Character Panel", Vector3f(x, 1.0f, -0.5f));
    p.choose = PlaceHitQuad(kit, "Choose Button", p.characters, Vector3f(x + 4.6f, -2.6f, -0.5f), Vector2f(2.8f, 1.0f),
                            ColorRGBAf(0.2f, 0.7f, 0.35f, 1), true);
    if (name == nullptr || price == nullptr || p.carouselScript == nullptr || p.roster == nullptr ||
        p.characterPopUp == nullptr || p.choose == nullptr ||
        PlaceText(kit, "Choose Word", p.characters, Vector3f(x + 4.6f, -2.6f, -0.6f), 0.3f, kWhiteText, "CHOOSE") ==
            nullptr)
        return (error = builder.GetError(), false);
    Game::SelectCharracter& select = *p.carouselScript;
    select.CameraNav = &navigation;
    select.RayCamera = Twin<OrmelEngine::Camera>(&camera);
    select.ModulePosition = Twin<OrmelEngine::Transform>(point.GetTransform());
    select.ArrowLeft = Twin<OrmelEngine::GameObject>(left);
    select.ArrowRight = Twin<OrmelEngine::GameObject>(right);
    select.BuyButton = Twin<OrmelEngine::GameObject>(buy);
    select.LockSpell = Twin<OrmelEngine::GameObject>(lock);
    select.BuyPopUp = Twin<OrmelEngine::GameObject>(buyCharacter);
    select.CharracterName = Twin<OrmelEngine::TextMesh>(name);
    select.CharracterPrice = Twin<OrmelEngine::TextMesh>(price);
    select.DivisorSpace = game ? kDriverSpacing : 2.2f;
    if (game)
    {
        if (!PlaceDriverPopUp(kit, buyCharacter, *p.characterPopUp, error))
            return false;
        p.characterPopUp->CharSelect = p.roster;
        p.roster->BuyPopUp = Twin<OrmelEngine::GameObject>(buyCharacter);
        p.roster->MyCam = Twin<OrmelEngine::Camera>(&camera);
    }
    buyCharacter->SetActive(false);
    p.carousel->SetActive(false);
    p.characters->SetActive(false);
    return true;
}

// The circuits at their area: the demo circuit's card and its name.
bool PlaceCircuits(Kit& kit, Panels& p, std::string& error)
{
    const float x = kCircuitX;
    p.circuits = kit.builder.Make("Circuit Panel", Vector3f(x, 1.0f, -0.5f));
    p.circuit = PlaceHitQuad(kit, "Demo Circuit Card", p.circuits, Vector3f(x, 1.4f, -0.5f), Vector2f(6.0f, 3.4f),
                             ColorRGBAf(0.2f, 0.6f, 0.65f, 1), true);
    if (p.circuit == nullptr ||
        PlaceText(kit, "Circuit Name", p.circuits, Vector3f(x, -1.0f, -0.5f), 0.4f, kWhiteText, "DEMO CIRCUIT") == nullptr)
        return (error = kit.builder.GetError(), false);
    p.circuits->SetActive(false);
    return true;
}

// ---- The overlay that moves with the camera -------------------------------------------------

// Before the camera at home, 4 units ahead: the return button at the upper left, the header at the
// top, and the options menu (its steps, the run and main-menu buttons, the part buttons with their
// lists and the stat upgrades), all parented to the camera.
struct Overlay
{
    Ormel::GameObject* returnButton = nullptr;
    Ormel::GameObject* header = nullptr;
    Ormel::GameObject* menu = nullptr;
    Game::OptionsController* options = nullptr;
    Game::InterfaceMenu* interfaceMenu = nullptr;
    Game::BasicButton* run = nullptr;
    Game::BasicButton* backToMain = nullptr;
    // The options menu's part lists (chassis, wheels, exhausts); the parts area the game's columns
    // are dragged by.
    Ormel::GameObject* lists[3] = {};
    BoxCollider* partsArea = nullptr;
};

// ---- The game's part shop -------------------------------------------------------------------

using ShopPart = hubparts::GamePart;

// The identifier within the item's name.
std::string IdentifierOf(const char* item) { return hubparts::GamePartIdentifier(item); }

// The part's picture, a small drawing of its kind in its colour, among the level's assets and
// the resources as "Items/<identifier>" (the buy panel shows it from there).
Texture2D* PartPicture(Kit& kit, const DemoLevelFiles& files, const std::string& identifier, ColorRGBA32 colour,
                       std::string& error)
{
    Texture2D* picture = MakePixelTexture(("Items " + identifier).c_str(), 32, 24, [&](int x, int y) {
        return hubparts::GamePartTexel(identifier, colour, x, y);
    }, kit.made, error);
    if (picture == nullptr || files.resources == nullptr)
        return (error = error.empty() ? "the part pictures need the resources" : error, nullptr);
    kit.assets.push_back(picture);
    garagedemolevel::AddResource(*files.resources, "Items/" + identifier, picture);
    return picture;
}

// A coin: a gold disc with a darker rim, for every price in coins.
Texture2D* CoinPicture(Kit& kit, std::string& error)
{
    Texture2D* coin = MakePixelTexture("Shop Coin", 16, 16, [](int x, int y) {
        const int dx = 2 * x - 15, dy = 2 * y - 15, r = dx * dx + dy * dy;
        return r <= 120 ? ColorRGBA32(255, 215, 50, 255) : r <= 225 ? ColorRGBA32(200, 140, 20, 255)
                                                                     : ColorRGBA32(0, 0, 0, 0);
    }, kit.made, error);
    if (coin != nullptr)
        kit.assets.push_back(coin);
    return coin;
}

// The three lists as columns of the part carousel at the menu's left, under the stat rows and
// over the part buttons: each item its picture (its collider fits an owned part), a part for sale
// with its price tag at its right ("PriceBoxItems", a coin and "PriceTextChar"), which opens the
// buy panel.
bool PlacePartColumns(Kit& kit, const DemoLevelFiles& files, Ormel::GameObject* menu, float y0, float z,
                      Ormel::GameObject* (&lists)[3], std::string& error)
{
    SceneBuilder& builder = kit.builder;
    const struct
    {
        const char* name;
        const std::vector<ShopPart>& parts;
    } kinds[] = {{"Chasis List", hubparts::GameParts(0)}, {"Wheels List", hubparts::GameParts(1)},
                 {"Escape List", hubparts::GameParts(2)}};
    Texture2D* coin = CoinPicture(kit, error);
    if (coin == nullptr)
        return false;
    const Vector3f top(-2.7f, y0 - 0.45f, z);
    for (int i = 0; i < 3; ++i)
    {
        lists[i] = builder.Make(kinds[i].name, top, menu);
        for (const ShopPart& part : kinds[i].parts)
        {
            const std::string identifier = IdentifierOf(part.item);
            Texture2D* picture = PartPicture(kit, files, identifier, part.colour, error);
            if (picture == nullptr)
                return false;
            // The carousel stacks the items down from the column's place; each stands there first.
            Ormel::GameObject* item = builder.Make(part.item, top, lists[i]);
            item->SetLayer(hubparts::kTouchLayer);
            auto* box = builder.Add<BoxCollider>(item, kClassBoxCollider);
            if (box == nullptr ||
                PlaceQuad(kit, "Item Back", item, top + Vector3f(0, 0, 0.01f), ColorRGBAf(0.16f, 0.2f, 0.34f, 1),
                          Vector2f(0.62f, 0.44f)) == nullptr ||
                PlaceTexturedQuad(kit, "Item Picture", item, top, picture, Vector2f(0.56f, 0.42f)) == nullptr)
                return (error = builder.GetError(), false);
            box->SetSize(Vector3f(0.62f, 0.44f, 0.1f));
            Ormel::GameObject* tag = builder.Make("PriceBoxItems", top + Vector3f(0.62f, 0.0f, -0.02f), item);
            tag->SetLayer(hubparts::kTouchLayer);
            auto* tagBox = builder.Add<BoxCollider>(tag, kClassBoxCollider);
            if (tagBox == nullptr ||
                PlaceQuad(kit, "Tag", tag, top + Vector3f(0.62f, 0.0f, -0.02f), ColorRGBAf(0.98f, 0.85f, 0.3f, 1),
                          Vector2f(0.58f, 0.3f)) == nullptr ||
                PlaceTexturedQuad(kit, "Coin", tag, top + Vector3f(0.44f, 0.0f, -0.03f), coin, Vector2f(0.16f, 0.16f)) ==
                    nullptr ||
                PlaceText(kit, "PriceTextChar", tag, top + Vector3f(0.69f, 0.0f, -0.04f), 0.09f,
                          ColorRGBA32(40, 30, 10, 255), std::to_string(part.price).c_str()) == nullptr)
                return (error = builder.GetError(), false);
            tagBox->SetSize(Vector3f(0.58f, 0.3f, 0.1f));
        }
    }
    return true;
}

// The part buy panel in front of the options menu: a dimmed backdrop ("BG"), a board with the
// part's picture ("ItemIMG"), its price in coins ("Price"), the player's coins ("MyMoney" with
// "Money") and the BUY and close buttons, which it tests by ray. The board and the buttons are
// opaque: blended, they would be drawn in the order of their centres' distances, the board over
// the picture and the corner's close button.
bool PlacePartBuyPanel(Kit& kit, Ormel::GameObject& eye, Panels& p, Camera& camera, std::string& error)
{
    SceneBuilder& builder = kit.builder;
    const Vector3f at(0.0f, 1.1f, -6.4f);
    Ormel::GameObject* panel = p.buyPart;
    panel->GetTransform()->SetParent(eye.GetTransform(), true);
    panel->GetTransform()->SetWorldPosition(at);
    Texture2D* coin = CoinPicture(kit, error);
    if (coin == nullptr)
        return false;
    Ormel::GameObject* money = builder.Make("MyMoney", at + Vector3f(-1.1f, 0.72f, -0.02f), panel);
    Ormel::GameObject* buy = nullptr;
    Ormel::GameObject* close = nullptr;
    if (PlaceQuad(kit, "BG", panel, at + Vector3f(0, 0, 0.05f), ColorRGBAf(0, 0, 0, 0.5f), Vector2f(10.0f, 6.0f),
                  nullptr, true) == nullptr ||
        PlaceQuad(kit, "Board", panel, at + Vector3f(0, 0, 0.02f), ColorRGBAf(0.2f, 0.3f, 0.55f, 1),
                  Vector2f(3.2f, 2.0f)) == nullptr ||
        PlaceTexturedQuad(kit, "Money Coin", money, at + Vector3f(-1.35f, 0.72f, -0.02f), coin, Vector2f(0.2f, 0.2f)) ==
            nullptr ||
        PlaceText(kit, "Money", money, at + Vector3f(-1.2f, 0.72f, -0.02f), 0.09f, kWhiteText, "", kTextAnchorMiddleLeft) ==
            nullptr ||
        PlaceTexturedQuad(kit, "ItemIMG", panel, at + Vector3f(-0.65f, 0.05f, -0.02f), nullptr, Vector2f(1.2f, 0.9f)) ==
            nullptr ||
        PlaceTexturedQuad(kit, "Price Coin", panel, at + Vector3f(0.35f, 0.1f, -0.02f), coin, Vector2f(0.3f, 0.3f)) ==
            nullptr ||
        PlaceText(kit, "Price", panel, at + Vector3f(0.55f, 0.1f, -0.02f), 0.16f, ColorRGBA32(255, 220, 80, 255), "",
                  kTextAnchorMiddleLeft) == nullptr ||
        (buy = PlaceHitQuad(kit, "BuyItemButton", panel, at + Vector3f(0.65f, -0.6f, -0.02f), Vector2f(1.1f, 0.42f),
                            ColorRGBAf(0.2f, 0.7f, 0.3f, 1))) == nullptr ||
        PlaceText(kit, "Buy Word", panel, at + Vector3f(0.65f, -0.6f, -0.04f), 0.14f, kWhiteText, "BUY") == nullptr ||
        (close = PlaceHitQuad(kit, "CloseButton", panel, at + Vector3f(1.42f, 0.82f, -0.02f), Vector2f(0.34f, 0.34f),
                              ColorRGBAf(0.85f, 0.2f, 0.2f, 1))) == nullptr ||
        PlaceText(kit, "Close Word", panel, at + Vector3f(1.42f, 0.82f, -0.04f), 0.14f, kWhiteText, "X") == nullptr)
        return (error = builder.GetError(), false);
    // Laid out small about its centre, then grown to a good third of the screen.
    panel->GetTransform()->SetLocalScale(Vector3f(1.4f, 1.4f, 1.0f));
    p.partPopUp->CloseButton = ColliderOf(close);
    p.partPopUp->BuyItemButton = ColliderOf(buy);
    p.partPopUp->MyCam = Twin<OrmelEngine::Camera>(&camera);
    return true;
}

bool PlaceOverlay(Kit& kit, const DemoLevelFiles& files, bool game, Ormel::GameObject& eye, Panels& panels, Overlay& o,
                  std::string& error)
{
    SceneBuilder& builder = kit.builder;
    // The camera's home: 1 up, 10 back; the overlay 4 ahead of it.
    const float y0 = 1.0f, z = -6.0f;
    // The return button's scale is how far it slides off the left edge: its collider and face
    // stand under a scaled holder. Two units take it past the edge of a 16:9 screen too.
    o.returnButton = builder.Make("Return Button", Vector3f(-2.55f, y0 + 1.8f, z), &eye);
    o.returnButton->SetLayer(hubparts::kTouchLayer);
    o.returnButton->GetTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f));
    auto* returnBox = builder.Add<BoxCollider>(o.returnButton, kClassBoxCollider);
    Ormel::GameObject* returnFace = nullptr;
    o.header = builder.Make("Header", Vector3f(0.0f, y0 + 1.95f, z), &eye);
    if (returnBox == nullptr ||
        PlaceQuad(kit, "Return Face", o.returnButton, Vector3f(-2.55f, y0 + 1.8f, z), ColorRGBAf(0.95f, 0.55f, 0.1f, 1),
                  Vector2f(0.2625f, 0.2625f), &returnFace) == nullptr ||
        PlaceText(kit, "Return Word", o.returnButton, Vector3f(-2.55f, y0 + 1.8f, z - 0.02f), 0.105f, kWhiteText, "<") ==
            nullptr ||
        PlaceText(kit, "Header Text", o.header, Vector3f(0.0f, y0 + 1.95f, z - 0.02f), 0.11f, kWhiteText,
                  "SELECT\nVEHICLE") == nullptr ||
        PlaceQuad(kit, "Header Band", o.header, Vector3f(0.0f, y0 + 1.95f, z + 0.01f), ColorRGBAf(0.1f, 0.15f, 0.35f, 1),
                  Vector2f(1.8f, 0.6f)) == nullptr)
        return (error = builder.GetError(), false);
    returnBox->SetSize(Vector3f(0.2625f, 0.2625f, 0.2f));

    Ormel::GameObject* holder = builder.Make("Options", Vector3f(0.0f, y0, z), &eye);
    o.menu = builder.Make("Options Menu", Vector3f(0.0f, y0, z), holder);
    o.interfaceMenu = builder.Script<Game::InterfaceMenu>(holder, "InterfaceMenu");
    o.options = builder.Script<Game::OptionsController>(holder, "OptionsController");
    if (o.interfaceMenu == nullptr || o.options == nullptr)
        return (error = builder.GetError(), false);
    const ColorRGBAf kStep(0.25f, 0.35f, 0.7f, 1);
    Game::OptionsController& c = *o.options;
    c.buttonCustomize = PlaceMenuButton(kit, "Customize Step", o.menu, Vector3f(2.45f, y0 + 1.2f, z), Vector2f(1.1f, 0.32f),
                                        kStep, "CUSTOMIZE");
    c.buttonStats = PlaceMenuButton(kit, "Stats Step", o.menu, Vector3f(2.45f, y0 + 0.8f, z), Vector2f(1.1f, 0.32f), kStep,
                                    "STATS");
    c.buttonCharacter = PlaceMenuButton(kit, "Character Step", o.menu, Vector3f(2.45f, y0 + 0.4f, z),
                                        Vector2f(1.1f, 0.32f), kStep, "CHARACTER");
    o.run = PlaceMenuButton(kit, "Run Button", o.menu, Vector3f(2.45f, y0 - 1.8f, z), Vector2f(1.1f, 0.45f),
                            ColorRGBAf(0.2f, 0.7f, 0.3f, 1), "GO", 0.2f);
    o.backToMain = PlaceMenuButton(kit, "Main Menu Button", o.menu, Vector3f(2.45f, y0 - 1.25f, z), Vector2f(1.1f, 0.32f),
                                   ColorRGBAf(0.5f, 0.5f, 0.55f, 1), "MENU");
    // The part buttons stand apart by more than the chosen one's growth, and left of the garage
    // panel's PARTS button that shows behind the menu.
    c.CustomChasis = PlaceMenuButton(kit, "Chasis Part", o.menu, Vector3f(-2.7f, y0 - 1.95f, z), Vector2f(0.56f, 0.28f),
                                     kStep, "CHASSIS", 0.07f);
    c.CustomWheels = PlaceMenuButton(kit, "Wheels Part", o.menu, Vector3f(-2.02f, y0 - 1.95f, z), Vector2f(0.56f, 0.28f),
                                     kStep, "WHEELS", 0.07f);
    c.CustomEscape = PlaceMenuButton(kit, "Escape Part", o.menu, Vector3f(-1.34f, y0 - 1.95f, z), Vector2f(0.56f, 0.28f),
                                     kStep, "EXHAUST", 0.07f);
    if (c.buttonCustomize == nullptr || c.buttonStats == nullptr || c.buttonCharacter == nullptr || o.run == nullptr ||
        o.backToMain == nullptr || c.CustomChasis == nullptr || c.CustomWheels == nullptr || c.CustomEscape == nullptr)
        return (error = builder.GetError(), false);

    // Each part's list: in the game a column of the part carousel with the kind's parts (the
    // owned ones and those for sale under their price tags); in the demo level a strip of three
    // parts over the part buttons.
    Ormel::GameObject* lists[3] = {};
    const char* listNames[] = {"Chasis List", "Wheels List", "Escape List"};
    if (game)
    {
        if (!PlacePartColumns(kit, files, o.menu, y0, z, lists, error))
            return false;
    }
    else
    {
        const ColorRGBAf listColours[] = {ColorRGBAf(0.85f, 0.2f, 0.2f, 1), ColorRGBAf(0.15f, 0.15f, 0.15f, 1),
                                          ColorRGBAf(0.6f, 0.6f, 0.65f, 1)};
        for (int i = 0; i < 3; ++i)
        {
            lists[i] = builder.Make(listNames[i], Vector3f(-2.02f, y0 - 1.55f, z), o.menu);
            for (int j = 0; j < 3; ++j)
                if (PlaceQuad(kit, (std::string(listNames[i]) + " " + std::to_string(j)).c_str(), lists[i],
                              Vector3f(-2.7f + 0.68f * (float)j, y0 - 1.55f, z), listColours[i], Vector2f(0.5f, 0.35f)) ==
                    nullptr)
                    return (error = builder.GetError(), false);
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        o.lists[i] = lists[i];
        lists[i]->SetActive(false);
    }
    // In the game the parts area stands behind the column, which is dragged by it.
    Ormel::GameObject* partsArea = builder.Make("Parts Area", game ? Vector3f(-2.4f, y0 - 0.95f, z + 0.05f)
                                                                   : Vector3f(-2.02f, y0 - 1.55f, z), o.menu);
    auto* partsBox = builder.Add<BoxCollider>(partsArea, kClassBoxCollider);
    if (partsBox == nullptr)
        return (error = builder.GetError(), false);
    partsBox->SetSize(game ? Vector3f(1.5f, 1.5f, 0.1f) : Vector3f(2.2f, 0.4f, 0.1f));
    partsArea->SetLayer(hubparts::kTouchLayer);
    o.partsArea = partsBox;

    // The stat upgrades, each beside its "ButtonColor" bar, which punches.
    struct Stat
    {
        const char* name;
        const char* word;
        float y;
        Game::BasicButton* Game::OptionsController::*field;
    };
    const Stat stats[] = {{"Speed", "SPEED", 1.15f, &Game::OptionsController::UpgradeSpeed},
                          {"Acceleration", "ACCEL", 0.8f, &Game::OptionsController::UpgradeAcc},
                          {"Turbo", "TURBO", 0.45f, &Game::OptionsController::UpgradeTurbo}};
    for (const Stat& stat : stats)
    {
        const std::string name = stat.name;
        Ormel::GameObject* row = builder.Make((name + " Row").c_str(), Vector3f(-2.45f, y0 + stat.y, z), o.menu);
        c.*stat.field = PlaceMenuButton(kit, (name + " Button").c_str(), row, Vector3f(-2.7f, y0 + stat.y, z),
                                        Vector2f(0.55f, 0.28f), ColorRGBAf(0.9f, 0.5f, 0.2f, 1), stat.word, 0.08f);
        if (c.*stat.field == nullptr ||
            PlaceQuad(kit, "ButtonColor", row, Vector3f(-2.15f, y0 + stat.y, z), ColorRGBAf(0.95f, 0.85f, 0.2f, 1),
                      Vector2f(0.5f, 0.1f)) == nullptr)
            return (error = builder.GetError(), false);
    }

    // The steps' and parts' pictures: grey when not chosen, bright when chosen.
    Texture2D* normal = MakePixelTexture("Menu Normal", 2, 2, [](int, int) { return ColorRGBA32(150, 150, 160, 255); },
                                         kit.made, error);
    Texture2D* chosen = MakePixelTexture("Menu Chosen", 2, 2, [](int, int) { return ColorRGBA32(255, 230, 120, 255); },
                                         kit.made, error);
    if (normal == nullptr || chosen == nullptr)
        return false;
    kit.assets.push_back(normal);
    kit.assets.push_back(chosen);
    auto* n = Twin<OrmelEngine::Texture>(normal);
    auto* s = Twin<OrmelEngine::Texture>(chosen);
    c.buttonCustomizeTextN = c.buttonStatsTextN = c.buttonCharacterTextN = n;
    c.buttonWheelsTextN = c.buttonChasisTextN = c.buttonEscapeTextN = n;
    c.buttonCustomizeText = c.buttonStatsText = c.buttonCharacterText = s;
    c.buttonWheelsText = c.buttonChasisText = c.buttonEscapeText = s;
    c.partChasis = Twin<OrmelEngine::GameObject>(lists[0]);
    c.partWheels = Twin<OrmelEngine::GameObject>(lists[1]);
    c.partEscape = Twin<OrmelEngine::GameObject>(lists[2]);
    c.collItens = Twin<OrmelEngine::Collider>(partsBox);
    c.collMoto = ColliderOf(panels.kart);
    c.puUpgrade = panels.upgradePopUp;
    c.puChar = panels.characterPopUp;
    c.puItems = panels.partPopUp;
    c.BuyPopUp = Twin<OrmelEngine::GameObject>(panels.buyUpgrade);
    c.charsManager = panels.roster;
    o.interfaceMenu->controller = o.options;
    o.interfaceMenu->menuButtons = Twin<OrmelEngine::GameObject>(o.menu);
    o.menu->SetActive(false);
    return true;
}
} // namespace hubinterfacelevel

namespace hubinterfacelevel
{
// The game's part shop: the options menu's columns are part carousels that fit an owned part on
// the garage's kart and open the buy panel at a price tag; the panel sells the part for coins.
bool PlacePartShop(Kit& kit, Ormel::GameObject& eye, Camera& camera, Panels& panels, Overlay& overlay,
                   std::string& error)
{
    SceneBuilder& builder = kit.builder;
    if (!PlacePartBuyPanel(kit, eye, panels, camera, error))
        return false;
    // The kart the parts are fitted on, at its mounting point; it shows in the garage's area.
    builder.Make("pivot_master", panels.kart->GetTransform()->GetWorldPosition(), panels.kart);
    for (Ormel::GameObject* list : overlay.lists)
    {
        auto* column = builder.Script<Game::CustomPart>(list, "CustomPart");
        if (column == nullptr)
            return (error = builder.GetError(), false);
        column->BuyPopUp = Twin<OrmelEngine::GameObject>(panels.buyPart);
        column->MyMoto = Twin<OrmelEngine::Transform>(panels.kart->GetTransform());
        column->BuyPropieties = panels.partPopUp;
        column->StaticCollider = Twin<OrmelEngine::Collider>(overlay.partsArea);
        column->SlideCam = Twin<OrmelEngine::Camera>(&camera);
        // Each item's holder is a unit high: the items stand half a unit apart. Every item shows
        // at once, so the column keeps its place.
        column->DivisorLine = -0.5f;
        column->YLimit = list->GetTransform()->GetWorldPosition().y;
    }
    return true;
}
} // namespace hubinterfacelevel

namespace hubinterfacelevel
{
// The game's hub shows its coins once, in the header along the top with the diamonds, as every
// screen of the game does: the navigation's balance is the header's coin counter, which with its
// coin goes into the holder "Money" (which the navigation fades as it leaves for a race) in place
// of the home's own coin line beside the energy bar, which is put away.
bool UseTheHeadersCoins(HubScene& hub, std::string& error)
{
    auto* line = hub.navigation != nullptr ? static_cast<TextMesh*>(ScriptObjectCachedPtr(hub.navigation->MyMoney)) : nullptr;
    Transform* holder = line != nullptr ? line->GetGameObject()->GetTransform()->GetParent() : nullptr;
    Transform* header = hub.economy.coins != nullptr ? hub.economy.coins->GetGameObject()->GetTransform()->GetParent() : nullptr;
    Transform* icon = header != nullptr ? header->FindByPath("Coin Icon") : nullptr;
    if (holder == nullptr || icon == nullptr)
        return (error = "the hub has no coin counter to show in its header", false);
    line->GetGameObject()->SetActive(false);
    icon->SetParent(holder, kWorldPositionStays);
    hub.economy.coins->GetGameObject()->GetTransform()->SetParent(holder, kWorldPositionStays);
    hub.navigation->MyMoney = Twin<OrmelEngine::TextMesh>(hub.economy.coins);
    return true;
}

// The hub with its interface; the game's hub sets its own pop-ups up, the demo level its
// configuration pop-up and its circuit through the demo's script.
bool PlaceHubWithInterface(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, bool game,
                           std::string& error)
{
    namespace level = hubinterfacelevel;
    SceneBuilder builder(writer, made);
    HubScene hub;
    if (!PlaceHubScene(writer, builder, made, files, hub, error))
        return false;
    hubparts::Kit& kit = *hub.kit;
    Ormel::GameObject& eye = *hub.camera->GetGameObject();
    level::Panels panels;
    level::Overlay overlay;
    if (!level::PlaceGarage(kit, panels, error) ||
        !level::PlaceCharacters(kit, files, game, *hub.camera, *hub.navigation, *hub.points[3], panels, error) ||
        !level::PlaceCircuits(kit, panels, error) || !level::PlaceOverlay(kit, files, game, eye, panels, overlay, error))
        return false;
    Game::ConfigManager* config = level::PlaceConfiguration(kit, error);
    if (config == nullptr)
        return false;

    // The home's two area buttons are the icon row's multiplayer and garage icons.
    auto* icons = static_cast<Transform*>(ScriptObjectCachedPtr(hub.navigation->MainMenu));
    Transform* mult = icons != nullptr ? icons->FindByPath("Icon Mult") : nullptr;
    Transform* race = icons != nullptr ? icons->FindByPath("Icon Custom") : nullptr;
    if (mult == nullptr || race == nullptr)
        return (error = "the hub's icon row has no multiplayer or garage icon", false);
    auto* multBox = builder.Add<BoxCollider>(mult->GetGameObject(), kClassBoxCollider);
    auto* raceBox = builder.Add<BoxCollider>(race->GetGameObject(), kClassBoxCollider);

    Ormel::GameObject* interfaceObject = builder.Make("Hub Interface", Vector3f(0.0f, 0.0f, 0.0f));
    auto* controller = builder.Script<Game::InterfaceController>(interfaceObject, "InterfaceController");
    auto* buttons = builder.Script<Game::InterfaceButtons>(interfaceObject, "InterfaceButtons");
    auto* rotation = builder.Script<Game::RotateCameraVehicle>(interfaceObject, "RotateCameraVehicle");
    auto* slide = builder.Script<Game::SlideVehicle>(interfaceObject, "SlideVehicle");
    auto* click = builder.Add<AudioSource>(interfaceObject, kClassAudioSource);
    Demo::HubInterfaceDemo* demo =
        game ? nullptr : builder.Script<Demo::HubInterfaceDemo>(interfaceObject, "HubInterfaceDemo", "Demo");
    Game::HubScreens* screens = game ? builder.Script<Game::HubScreens>(interfaceObject, "HubScreens") : nullptr;
    if (multBox == nullptr || raceBox == nullptr || controller == nullptr || buttons == nullptr || rotation == nullptr ||
        slide == nullptr || click == nullptr || (demo == nullptr && screens == nullptr))
        return (error = builder.GetError(), false);
    multBox->SetSize(Vector3f(1.0f, 1.0f, 0.2f));
    raceBox->SetSize(Vector3f(1.0f, 1.0f, 0.2f));
    // The orbit waits for a part carousel to open; enabled, it would fly its object away.
    rotation->set_enabled(false);

    Game::CameraNavigation& navigation = *hub.navigation;
    navigation.Vehicles = Twin<OrmelEngine::GameObject>(panels.kart);
    navigation.Charracters = Twin<OrmelEngine::GameObject>(panels.carousel);
    controller->CameraControl = &navigation;
    controller->ReturnButton = Twin<OrmelEngine::GameObject>(overlay.returnButton);
    controller->Header = Twin<OrmelEngine::GameObject>(overlay.header);
    controller->CustomizeModule = Twin<OrmelEngine::GameObject>(panels.garage);
    controller->CharracterModule = Twin<OrmelEngine::GameObject>(panels.characters);
    controller->CircuitModule = Twin<OrmelEngine::GameObject>(panels.circuits);
    controller->MultiplayerModule = Twin<OrmelEngine::GameObject>(
        static_cast<BrevixBehaviour*>(ScriptObjectCachedPtr(hub.multiplayer))->GetGameObject());
    buttons->CameraControl = &navigation;
    buttons->InterfaceControl = controller;
    buttons->CustomPropieties = slide;
    buttons->RotationCamera = rotation;
    buttons->Camera3D = Twin<OrmelEngine::Camera>(hub.camera);
    buttons->Camera2D = Twin<OrmelEngine::Camera>(hub.camera);
    buttons->ButtonSound = Twin<OrmelEngine::AudioSource>(click);
    buttons->ReturnButton = level::ColliderOf(overlay.returnButton);
    buttons->MultButton = Twin<OrmelEngine::Collider>(multBox);
    buttons->RaceButton = Twin<OrmelEngine::Collider>(raceBox);
    buttons->UpgradeSpeed = level::ColliderOf(panels.speed);
    buttons->UpgradeAcc = level::ColliderOf(panels.acc);
    buttons->UpgradeTurbo = level::ColliderOf(panels.turbo);
    buttons->CustomizeSelect = level::ColliderOf(panels.select);
    buttons->CustomizeVehicle = level::ColliderOf(panels.parts);
    buttons->CharracterSelect = level::ColliderOf(panels.choose);
    buttons->CircuitSelect = level::ColliderOf(panels.circuit);
    buttons->ConfirmPopUp = Twin<OrmelEngine::GameObject>(panels.confirm);
    buttons->BuyPopUp = Twin<OrmelEngine::GameObject>(panels.buyPart);
    buttons->BuyUpgradePopUp = Twin<OrmelEngine::GameObject>(panels.buyUpgrade);
    overlay.options->MainCameraControl = hub.manager->camMove;
    overlay.options->myMenu = hub.mainMenu;
    hub.manager->interfaceMenu = overlay.interfaceMenu;
    if (screens != nullptr)
    {
        frontendkit::FitRootToScreen(hub.economy.kitRoot);
        screens->message = hub.economy.message;
        screens->banner = hub.economy.banner;
        screens->mainMessage = hub.economy.mainMessage;
        screens->configuration = config;
        screens->options = overlay.options;
        screens->runButton = overlay.run;
        screens->mainMenuButton = overlay.backToMain;
        screens->circuit = brevix::NewStringUtf8(kHubQuickRaceCircuit);
        screens->navigation = hub.navigation;
        HubTournamentsBack tournamentsBack;
        if (!PlaceGameHubCups(kit, hub, *screens, error) ||
            !PlaceGameHubTournaments(kit, hub, *screens, tournamentsBack, error))
            return false;
        if (!level::PlacePartShop(kit, eye, *hub.camera, panels, overlay, error) || !level::UseTheHeadersCoins(hub, error) ||
            !AddGameHubDeviceBack(builder, config, hub.tutorial, panels.partPopUp, panels.characterPopUp,
                                  overlay.backToMain, buttons, tournamentsBack, error))
            return false;
        // The garage's CHARACTER fills its button edge to edge at the demo's size.
        Transform* word = panels.garage->GetTransform()->FindByPath("CurrentCustomInterface/pvt_Select/Character Word");
        auto* text = word != nullptr ? word->GetGameObject()->QueryComponent<TextMesh>() : nullptr;
        if (text == nullptr)
            return (error = "the garage's CHARACTER button has no word", false);
        text->SetCharacterSize(text->GetCharacterSize() * 0.8f);
        // So does the configuration's GAME CENTER: a margin at either end.
        Transform* centerWord =
            static_cast<BrevixBehaviour*>(ScriptObjectCachedPtr(config->buttonGameCenter))->GetGameObject()->GetTransform()->FindByPath("Label");
        auto* centerText = centerWord != nullptr ? centerWord->GetGameObject()->QueryComponent<TextMesh>() : nullptr;
        if (centerText == nullptr)
            return (error = "the configuration's GAME CENTER button has no word", false);
        centerText->SetCharacterSize(centerText->GetCharacterSize() * 0.8f);
        // Clears the whole screen black below the hub's camera, whose band leaves the rest of a
        // 4:3 screen undrawn.
        Camera* letterbox = PlaceDemoCamera(writer, "Letterbox Camera", files.level, made, error);
        if (letterbox == nullptr)
            return false;
        letterbox->SetClearFlags(Camera::kSolidColor);
        letterbox->SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
        letterbox->SetCullingMask(0);
        letterbox->SetDepth(hub.camera->GetDepth() - 10.0f);
        // The four area icons a little closer, so that the last one stands whole on the screen
        // beside the first, chosen, one (the demo level keeps the wider row of its references).
        if (hub.iconRow != nullptr)
            hub.iconRow->direction = OrmelEngine::Vector3{4.0f, 0.0f, 0.0f};
    }
    else
    {
        demo->configuration = config;
        demo->options = overlay.options;
        demo->runButton = overlay.run;
        demo->mainMenuButton = overlay.backToMain;
        demo->circuit = brevix::NewStringUtf8(kHubQuickRaceCircuit);
    }

    hub.assets.insert(hub.assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, hub.assets);
    return !builder.Failed() || (error = builder.GetError(), false);
}
} // namespace hubinterfacelevel

bool PlaceHubInterfaceLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    return hubinterfacelevel::PlaceHubWithInterface(writer, made, files, false, error);
}

bool PlaceGameHubLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    return hubinterfacelevel::PlaceHubWithInterface(writer, made, files, true, error);
}
} // namespace databuilder
