// The hub scene "InteractiveInterface" (HubLevel.h).

#include "tools/databuilder/HubLevel.h"

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "game/framework/BasicButton.h"
#include "game/framework/MouseUpdate.h"
#include "game/frontend/CameraMovement.h"
#include "game/frontend/CameraNavigation.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MultiplayerEntry.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/frontend/Swipe.h"
#include "game/frontend/TutorialBadge.h"
#include "game/frontend/UIManager.h"
#include "game/online/Web.h"
#include "tools/databuilder/LanguageStrings.h"

namespace databuilder
{
namespace hublevel
{
using hubparts::Kit;
using hubparts::PlaceButton;
using hubparts::PlaceQuad;
using hubparts::PlaceText;

// The areas' camera points, Home first; each looks 10 ahead along z.
constexpr float kAreaX[5] = {0.0f, 40.0f, 80.0f, 120.0f, 160.0f};
// Runs parallel to kAreaX: index i names and places the same area in both, and PlaceMultiplayer
// counts on index 1 being the multiplayer area. Reorder or extend the two together, along with the
// loop and the arrays of five in HubScene.
constexpr const char* kAreaNames[5] = {"Home", "Mult", "Custom", "Char", "Circ"};
const ColorRGBA32 kWhiteText(255, 255, 255, 255);

// A mover that slides its object by dest to hide it and back to show it.
Game::ShowAndHideAnim* Mover(SceneBuilder& builder, Ormel::GameObject* object, Vector3f dest, float time)
{
    auto* mover = builder.Script<Game::ShowAndHideAnim>(object, "ShowAndHideAnim");
    // The null goes back to the caller, which takes the reason from builder.GetError().
    if (mover == nullptr)
        return nullptr;
    mover->dest = OrmelEngine::Vector3{dest.x, dest.y, dest.z};
    mover->time = time;
    // Showing and hiding take equally long, as the one time is stored for both directions.
    mover->hideTime = time;
    return mover;
}

// The English texts of the hub's tutorial cards.
const std::vector<StringEntry> kEnglishStrings = {
    {"Tutorial01", "Choose a cup and race for its trophy!"},
    {"Tutorial02", "Race every week to climb the ranking."},
    {"Tutorial03", "Change your kart's wheels, chassis and exhaust here."},
    {"Tutorial04", "Upgrade your kart to make it faster."},
    {"Tutorial05", "Choose who drives your kart."},
    {"Tutorial06", "New parts wait for you in the store."},
};

// The hub's resources: the text "ListLevels", one circuit a line, and the English strings.
bool PlaceHubResources(SceneBuilder& builder, const DemoLevelFiles& files, std::string& error)
{
    // Checked before the builder is touched. The comma expression stores the reason and yields
    // false, a form used for the error returns throughout these functions.
    if (files.resources == nullptr)
        return (error = "the hub needs the resource manager for its circuit list and strings", false);
    // The strings and the list belong in the assets file, not in the scene, so the builder is
    // pointed there for this stretch.
    builder.SetFile(files.assets);
    if (AddLanguageStrings(builder, *files.resources, "English", kEnglishStrings, error) == nullptr)
        return false;
    // A folder of two hubs keeps one list: the look-up would only ever find the first.
    // Resource paths are kept in lower case, as the look-up asks for them.
    if (files.resources->m_Container.count("listlevels") == 0)
    {
        // The asset keeps its mixed-case name; only the container key below is in lower case, and
        // the count above has to test that same lower-case key.
        auto* list = builder.Asset<TextAsset>(kClassTextAsset, "ListLevels");
        if (list == nullptr)
            return (error = builder.GetError(), false);
        // The newline ends the single entry, so the stored text is "DemoCircuit" and a line break.
        // A further circuit would be a further line.
        list->SetScriptText(std::string(kHubQuickRaceCircuit) + "\n");
        files.resources->m_Container.insert({"listlevels", PPtr<Object>(list)});
    }
    // Back to the level file. Without this, the scene objects made after this function would go
    // into the assets file.
    builder.SetFile(files.level);
    return true;
}

// The camera's area points and look points; the camera itself stands at home.
bool PlaceAreas(SceneBuilder& builder, HubScene& hub, std::string& error)
{
    Ormel::GameObject* areas = builder.Make("Areas", Vector3f(0.0f, 0.0f, 0.0f));
    for (int i = 0; i < 5; ++i)
    {
        // For i = 1 these are "Point Mult" and "Look Mult".
        const std::string point = std::string("Point ") + kAreaNames[i], look = std::string("Look ") + kAreaNames[i];
        // Positions are scene coordinates even where a parent is given, so children repeat their
        // parent's position instead of an offset. Here area 1 gets its camera point at (40, 1,
        // -10) and its look point at (40, 1, 0).
        hub.points[i] = builder.Make(point.c_str(), Vector3f(kAreaX[i], 1.0f, -10.0f), areas);
        hub.looks[i] = builder.Make(look.c_str(), Vector3f(kAreaX[i], 1.0f, 0.0f), areas);
        // Has to come before GetTransform is called on either object. The two assignments below
        // write by index, so hub.navigation must be set and its Points and Looks must already have
        // five slots.
        if (hub.points[i] == nullptr || hub.looks[i] == nullptr)
            return (error = builder.GetError(), false);
        (*hub.navigation->Points)[i] = Twin<OrmelEngine::Transform>(hub.points[i]->GetTransform());
        (*hub.navigation->Looks)[i] = Twin<OrmelEngine::Transform>(hub.looks[i]->GetTransform());
    }
    return true;
}

// The opening cup, the area icons on their carousel with the arrows, and the 3D coin counter.
bool PlaceOpening(Kit& kit, HubScene& hub, std::string& error)
{
    SceneBuilder& builder = kit.builder;
    Game::CameraNavigation& nav = *hub.navigation;
    // PlaceQuad's result only tells success from failure here; the object itself comes back
    // through the pointer argument. The arrows, the menu's band and the spinners are fetched in
    // the same way.
    Ormel::GameObject* cup = nullptr;
    if (PlaceQuad(kit, "Cup", nullptr, Vector3f(0.0f, 1.6f, -1.0f), ColorRGBAf(1.0f, 0.78f, 0.15f, 1.0f),
                  Vector2f(2.4f, 2.4f), &cup, true) == nullptr)
        return (error = builder.GetError(), false);
    // Script fields hold OrmelEngine types, while the builder works with the engine's own objects;
    // Twin leads from one to the other.
    nav.Cup = Twin<OrmelEngine::GameObject>(cup);

    // The row and its four icons share one position, so the icons are stored on top of each other
    // and depend on the carousel to spread them.
    Ormel::GameObject* icons = builder.Make("Icons", Vector3f(0.0f, -1.5f, -0.5f));
    // The icons' pictures are their sprites: the opening tints them white, fading only their alpha.
    const ColorRGBA32 colours[4] = {ColorRGBA32(240, 90, 75, 255), ColorRGBA32(75, 190, 240, 255),
                                    ColorRGBA32(140, 230, 90, 255), ColorRGBA32(215, 115, 240, 255)};
    const char* names[4] = {"Icon Mult", "Icon Custom", "Icon Char", "Icon Circ"};
    // Each area's word on its icon.
    const char* words[4] = {"FRIENDS", "GARAGE", "DRIVERS", "CIRCUITS"};
    for (int i = 0; i < 4; ++i)
    {
        // A failed sprite skips PlaceSprite and leaves icon null, so both failures meet in the
        // check below. That check keeps a reason already written to error and asks the builder
        // only when there is none.
        Sprite* picture = hubparts::SolidSprite(names[i], colours[i], 1.8f, 1.8f, kit.made, kit.assets, error);
        SpriteRenderer* icon = picture != nullptr ? hubparts::PlaceSprite(kit, names[i], icons, Vector3f(0.0f, -1.5f, -0.5f),
                                                                          *picture, ColorRGBAf(1, 1, 1, 1))
                                                  : nullptr;
        if (icon == nullptr || PlaceText(kit, "Icon Word", icon->GetGameObject(), Vector3f(0.0f, -1.5f, -0.55f), 0.2f,
                                         kWhiteText, words[i]) == nullptr)
            return (error = !error.empty() ? error : builder.GetError(), false);
    }
    // Made without a parent, so switching the icon row off leaves this touch area on. Its layer is
    // the one that PlaceHubScene puts into the MouseUpdate mask; on another layer that mask would
    // leave it out.
    Ormel::GameObject* area = builder.Make("Icons Area", Vector3f(0.0f, -1.5f, -0.4f));
    area->SetLayer(hubparts::kTouchLayer);
    auto* box = builder.Add<BoxCollider>(area, kClassBoxCollider);
    auto* control = builder.Script<Game::SwipeControl>(icons, "SwipeControl");
    auto* swipe = builder.Script<Game::Swipe>(icons, "Swipe");
    Ormel::GameObject* left = nullptr;
    Ormel::GameObject* right = nullptr;
    if (box == nullptr || control == nullptr || swipe == nullptr ||
        PlaceQuad(kit, "Arrow Left", nullptr, Vector3f(-1.5f, -1.5f, -0.5f), ColorRGBAf(1, 1, 1, 1),
                  Vector2f(0.3f, 0.8f), &left, true) == nullptr ||
        PlaceQuad(kit, "Arrow Right", nullptr, Vector3f(1.5f, -1.5f, -0.5f), ColorRGBAf(1, 1, 1, 1),
                  Vector2f(0.3f, 0.8f), &right, true) == nullptr)
        return (error = builder.GetError(), false);
    // Around the area's point at (0, -1.5, -0.4) this spans x from -5.5 to 5.5 and y from -2.5 to
    // -0.5, wider than the arrows at -1.5 and 1.5.
    box->SetSize(Vector3f(11.0f, 2.0f, 0.2f));
    control->mouseColl = Twin<OrmelEngine::Collider>(box);
    swipe->direction = OrmelEngine::Vector3{4.5f, 0.0f, 0.0f};
    hub.iconRow = swipe;
    // Hidden until the opening brings them in. The carousel stays enabled on the inactive row so
    // that it lays the icons out as they appear; a row stored disabled would show them stacked
    // until the opening enables it.
    icons->SetActive(false);
    // The arrows are not children of the icon row, so hiding the row does not cover them and each
    // is switched off by itself.
    left->SetActive(false);
    right->SetActive(false);
    // Despite the field's name this is the icon row. The menu with the four buttons is a different
    // object, kept in hub.mainMenu.
    nav.MainMenu = Twin<OrmelEngine::Transform>(icons->GetTransform());
    nav.ArrowLeft = Twin<OrmelEngine::GameObject>(left);
    nav.ArrowRight = Twin<OrmelEngine::GameObject>(right);

    Ormel::GameObject* money = builder.Make("Money", Vector3f(6.2f, 4.6f, 0.0f));
    TextMesh* counter = PlaceText(kit, "Money Counter", money, Vector3f(6.2f, 4.6f, 0.0f), 0.3f,
                                  ColorRGBA32(255, 210, 80, 255), "0000000");
    if (counter == nullptr)
        return (error = builder.GetError(), false);
    // This counter is separate from the manager's money text, which PlaceHubScene takes from
    // hub.economy.coins.
    nav.MyMoney = Twin<OrmelEngine::TextMesh>(counter);
    return true;
}

// The menu's four buttons along the bottom over their band, and the "new" badge.
bool PlaceMainMenu(Kit& kit, HubScene& hub, std::string& error)
{
    SceneBuilder& builder = kit.builder;
    Ormel::GameObject* menuObject = builder.Make("MainMenu", Vector3f(0.0f, -3.8f, 0.0f));
    auto* menu = builder.Script<Game::MainMenu>(menuObject, "MainMenu");
    Ormel::GameObject* band = nullptr;
    Ormel::GameObject* badge = nullptr;
    if (menu == nullptr ||
        PlaceQuad(kit, "Menu Band", menuObject, Vector3f(0.0f, -3.8f, 0.1f), ColorRGBAf(0.05f, 0.08f, 0.2f, 0.6f),
                  Vector2f(18.0f, 1.5f), &band, true) == nullptr)
        return (error = builder.GetError(), false);
    // The member pointer says which MainMenu field a button goes into, so one loop can fill four
    // different fields. A new button needs a row in the table and a field in Game::MainMenu.
    struct Entry
    {
        const char* name;
        const char* label;
        float x;
        ColorRGBAf tint;
        Game::BasicButton* Game::MainMenu::*field;
    };
    // The centres are 4.2 apart and the faces 3.8 wide, which leaves gaps of 0.4. The outer edges
    // lie at 6.3 + 1.9 = 8.2, inside the band's half width of 9.
    const Entry entries[] = {
        {"Config Button", "CONFIG", -6.3f, ColorRGBAf(0.45f, 0.45f, 0.55f, 1), &Game::MainMenu::ConfigButton},
        {"Quick Race Button", "QUICK RACE", -2.1f, ColorRGBAf(0.9f, 0.45f, 0.1f, 1), &Game::MainMenu::QuickRaceButton},
        {"Cups Button", "CUPS", 2.1f, ColorRGBAf(0.85f, 0.7f, 0.1f, 1), &Game::MainMenu::CupButton},
        {"Adventure Button", "ADVENTURE", 6.3f, ColorRGBAf(0.2f, 0.65f, 0.3f, 1), &Game::MainMenu::AdventureButton},
    };
    for (const Entry& e : entries)
    {
        Ormel::GameObject* face = nullptr;
        Game::BasicButton* button = PlaceButton(kit, e.name, menuObject, Vector3f(e.x, -3.8f, -0.1f),
                                                Vector2f(3.8f, 1.0f), e.tint, e.label, &face);
        if (button == nullptr)
            return (error = builder.GetError(), false);
        // PlaceButton hands out the face, whose parent is the button's own object. The mover goes
        // on that parent so that the face travels with it.
        Ormel::GameObject* buttonObject = face->GetTransform()->GetParent()->GetGameObject();
        // Hiding moves the button down by 3, from y -3.8 to -6.8.
        Game::ShowAndHideAnim* mover = Mover(builder, buttonObject, Vector3f(0.0f, -3.0f, 0.0f), 0.5f);
        if (mover == nullptr)
            return (error = builder.GetError(), false);
        menu->*e.field = button;
        // The movers are added in table order, Config first and Adventure last. The list in anims
        // must already exist.
        menu->anims->Add(mover);
    }
    // The badge sits on the Cups button's upper right corner: that face ends at x 2.1 + 1.9 = 4.0
    // and y -3.8 + 0.5 = -3.3. It hangs under the menu object and not under the button, so the
    // button's mover does not carry it.
    if (PlaceQuad(kit, "New", menuObject, Vector3f(4.0f, -3.2f, -0.2f), ColorRGBAf(1.0f, 0.2f, 0.3f, 1),
                  Vector2f(0.5f, 0.5f), &badge) == nullptr)
        return (error = builder.GetError(), false);
    badge->SetActive(false);
    menu->MainBG = Twin<OrmelEngine::GameObject>(band);
    menu->New = Twin<OrmelEngine::GameObject>(badge);
    hub.mainMenu = menu;
    return true;
}

// The tutorial card in front of everything the hub shows, the options menu that rides 4 before the
// camera included: a dim over the view and the card with its text and close button, 3.5 before
// the home camera, which it slides in from above.
bool PlaceTutorialCard(Kit& kit, HubScene& hub, std::string& error)
{
    SceneBuilder& builder = kit.builder;
    Ormel::GameObject* root = builder.Make("Tutorial", Vector3f(0.0f, 1.0f, -6.5f));
    auto* tutorial = builder.Script<Game::TutorialManager>(root, "TutorialManager");
    Ormel::GameObject* dim = nullptr;
    // The card has its own object below the root because the mover slides only this one; the dim
    // hangs on the root and stays in place. The camera looks along positive z, so a smaller z is
    // nearer to it: the dim at -6.5, the card at -6.6, then the text and close button at -6.65.
    Ormel::GameObject* center = builder.Make("Center", Vector3f(0.0f, 1.0f, -6.6f), root);
    TextMesh* text = PlaceText(kit, "Text", center, Vector3f(0.0f, 1.2f, -6.65f), 0.1f, kWhiteText, "");
    Game::BasicButton* close = PlaceButton(kit, "Close Button", center, Vector3f(1.5f, 1.8f, -6.65f),
                                           Vector2f(0.4f, 0.4f), ColorRGBAf(0.85f, 0.2f, 0.2f, 1), "X");
    // The first three tests look at parts made above; the mover, dim and card are made inside the
    // condition, in order, and the first failure stops the rest. The mover's offset of 4 lifts the
    // card's middle from y 1.1 to 5.1 when hidden.
    if (tutorial == nullptr || text == nullptr || close == nullptr ||
        Mover(builder, center, Vector3f(0.0f, 4.0f, 0.0f), 0.5f) == nullptr ||
        PlaceQuad(kit, "Dim", root, Vector3f(0.0f, 1.0f, -6.5f), ColorRGBAf(0, 0, 0, 0), Vector2f(20.0f, 15.0f),
                  &dim, true) == nullptr ||
        PlaceQuad(kit, "Card", center, Vector3f(0.0f, 1.1f, -6.6f), ColorRGBAf(0.15f, 0.35f, 0.6f, 1),
                  Vector2f(3.5f, 1.8f)) == nullptr)
        return (error = builder.GetError(), false);
    tutorial->center = Twin<OrmelEngine::Transform>(center->GetTransform());
    // The dim is stored with alpha 0, so it is invisible until its colour is changed.
    tutorial->bg = Twin<OrmelEngine::Transform>(dim->GetTransform());
    tutorial->text = Twin<OrmelEngine::TextMesh>(text);
    tutorial->btnClose = close;
    hub.tutorial = tutorial;
    return true;
}

// The multiplayer chooser's three step panels at its area; only the first is on.
bool PlaceMultiplayer(Kit& kit, HubScene& hub, std::string& error)
{
    SceneBuilder& builder = kit.builder;
    const float x = kAreaX[1];
    Ormel::GameObject* root = builder.Make("Multiplayer", Vector3f(x, 1.0f, 0.0f));
    auto* chooser = builder.Script<Game::MultiplayerConnection>(root, "MultiplayerConnection");
    // Tested before the loop, which writes the chooser's fields through this pointer.
    if (chooser == nullptr)
        return (error = builder.GetError(), false);
    // The choices are plain colliders that the chooser holds, not BasicButtons, so the member
    // pointers are to Collider fields.
    struct Step
    {
        const char* panel;
        ColorRGBAf colour;
        const char* left;
        const char* right;
        OrmelEngine::Collider* Game::MultiplayerConnection::*leftField;
        OrmelEngine::Collider* Game::MultiplayerConnection::*rightField;
    };
    // The last step has no choices. Its null labels keep the loop from reaching its null member
    // pointers, so a step needs either both labels and both fields or none of them.
    const Step steps[] = {
        {"TypeConnection", ColorRGBAf(0.2f, 0.3f, 0.6f, 1), "WiFi", "Bluetooth", &Game::MultiplayerConnection::btnWiFi,
         &Game::MultiplayerConnection::btnBluetooth},
        {"TypeGame", ColorRGBAf(0.3f, 0.5f, 0.3f, 1), "Join Game", "Create Game", &Game::MultiplayerConnection::btnJoinGame,
         &Game::MultiplayerConnection::btnCreateGame},
        {"JoinCharracters", ColorRGBAf(0.5f, 0.3f, 0.5f, 1), nullptr, nullptr, nullptr, nullptr},
    };
    for (const Step& step : steps)
    {
        Ormel::GameObject* panel = builder.Make(step.panel, Vector3f(x, 1.0f, 0.0f), root);
        // The backdrop stands at z 0.1 and the choices at -0.1, which puts the choices in front
        // for a camera looking along positive z.
        if (PlaceQuad(kit, "Panel", panel, Vector3f(x, 1.0f, 0.1f), step.colour, Vector2f(10.0f, 6.0f), nullptr, true) ==
            nullptr)
            return (error = builder.GetError(), false);
        if (step.left != nullptr)
            for (int side = 0; side < 2; ++side)
            {
                Ormel::GameObject* face = nullptr;
                const char* name = side == 0 ? step.left : step.right;
                // With the area at x = 40 the choices are centred at 37.5 and 42.5. Each is 3.6
                // wide, so they cover 35.7 to 39.3 and 40.7 to 44.3, within the panel's 35 to 45.
                if (PlaceQuad(kit, name, panel, Vector3f(x + (side == 0 ? -2.5f : 2.5f), 1.0f, -0.1f),
                              ColorRGBAf(0.9f, 0.9f, 0.95f, 1), Vector2f(3.6f, 1.6f), &face, true) == nullptr)
                    return (error = builder.GetError(), false);
                // The collider sits on the face itself, below the panel, so it goes off and on
                // with the panel.
                auto* box = builder.Add<BoxCollider>(face, kClassBoxCollider);
                if (box == nullptr)
                    return (error = builder.GetError(), false);
                box->SetSize(Vector3f(1.0f, 1.0f, 0.2f));
                chooser->*(side == 0 ? step.leftField : step.rightField) = Twin<OrmelEngine::Collider>(box);
            }
        // Compares the label pointers, not their text, to find the first step; the last step's
        // null differs too and is switched off. A later step must not reuse the first one's left
        // label, since equal literals may share an address and that panel would then stay on.
        if (step.left != steps[0].left)
            panel->SetActive(false);
    }
    // Needs hub.camera, so the camera has to be made before this function runs.
    chooser->IfaceCam = Twin<OrmelEngine::Camera>(hub.camera);
    hub.multiplayer = chooser;
    return true;
}

// The spinners the manager switches: the web requests' and the main UI's service's.
Ormel::GameObject* PlaceSpinner(Kit& kit, const char* name, float x, std::string& error)
{
    Ormel::GameObject* spinner = nullptr;
    if (PlaceQuad(kit, name, nullptr, Vector3f(x, -0.2f, -2.0f), ColorRGBAf(1.0f, 1.0f, 1.0f, 1), Vector2f(0.6f, 0.6f),
                  &spinner) == nullptr)
        return (error = kit.builder.GetError(), nullptr);
    // Stored off; PlaceHubScene gives the object to the manager's webLoader or loader field.
    spinner->SetActive(false);
    return spinner;
}
} // namespace hublevel

// Works in stages that build on each other: camera, resources and kit, scripts, then the areas and
// screens, and last the manager's links. The first failure ends it, and what was made up to then
// is not taken back.
bool PlaceHubScene(DataFileWriter& writer, SceneBuilder& builder, MadeObjects& made, const DemoLevelFiles& files,
                   HubScene& hub, std::string& error)
{
    namespace level = hublevel;
    // Comes first because the navigation script is attached to the camera's object and the
    // multiplayer chooser refers to the camera.
    hub.camera = PlaceMainDemoCamera(writer, "Hub Camera", files.level, made, error);
    if (hub.camera == nullptr)
        return false;
    // Clears one bit of the mask, so this camera draws every layer except kUILayer.
    hub.camera->SetCullingMask(~(1u << hubparts::kUILayer));
    builder.SetFile(files.level);
    if (!level::PlaceHubResources(builder, files, error) || !hubparts::MakeKit(builder, made, hub.assets, hub.kit, error))
        return false;
    // The optional may be dereferenced only because MakeKit has succeeded above.
    hubparts::Kit& kit = *hub.kit;

    Ormel::GameObject* managerObject = builder.Make("Hub", Vector3f(0.0f, 0.0f, 0.0f));
    hub.manager = builder.Script<Game::IM>(managerObject, "IM");
    auto* camMove = builder.Script<Game::CameraMovement>(managerObject, "CameraMovement");
    // Unlike the manager and CameraMovement, which share the "Hub" object, this script lives on
    // the camera's own object.
    hub.navigation = builder.Script<Game::CameraNavigation>(hub.camera->GetGameObject(), "CameraNavigation");
    if (hub.manager == nullptr || camMove == nullptr || hub.navigation == nullptr)
        return (error = builder.GetError(), false);
    // The chain runs from left to right and stops at the first false, so its order is the build
    // order. PlaceAreas and PlaceOpening write into hub.navigation, which is why the null check
    // above must come first.
    if (!hubparts::PlaceEconomy(kit, managerObject, *hub.manager, hub.economy, error) ||
        !level::PlaceAreas(builder, hub, error) || !level::PlaceOpening(kit, hub, error) ||
        !level::PlaceMainMenu(kit, hub, error) || !level::PlaceTutorialCard(kit, hub, error) ||
        !level::PlaceMultiplayer(kit, hub, error))
        return false;
    // Neither spinner is checked until the joint test below; a failed one has already put its
    // reason into error.
    Ormel::GameObject* webLoader = level::PlaceSpinner(kit, "Web Loader", 0.0f, error);
    Ormel::GameObject* loader = level::PlaceSpinner(kit, "Loader", 1.0f, error);
    Ormel::GameObject* driverObject = builder.Make("Touch Table", Vector3f(0.0f, 0.0f, 0.0f));
    auto* driver = builder.Script<Game::MouseUpdate>(driverObject, "MouseUpdate");
    // The game server's client, which the cups ask for this week's ranking.
    Ormel::GameObject* client = builder.Make("Web", Vector3f(0.0f, 0.0f, 0.0f));
    // A spinner's reason in error wins. If it is empty, the driver or the Web script failed, and
    // the reason is with the builder.
    if (webLoader == nullptr || loader == nullptr || driver == nullptr ||
        builder.Script<Game::Web>(client, "Web") == nullptr)
        return (error = !error.empty() ? error : builder.GetError(), false);
    // The field is a bit mask, not a layer number, hence the shift. The Icons Area is on this
    // layer.
    driver->useLayers.m_Mask = 1 << hubparts::kTouchLayer;
    driver->UnlockTime = Game::MouseUpdate::kUnlockTime;

    // The links are made last because their targets come from different stages: the menu, the
    // card, the economy and the spinners must all exist before the manager can point to them.
    Game::IM& manager = *hub.manager;
    manager.camMove = camMove;
    manager.mainMenu = hub.mainMenu;
    manager.tm = hub.tutorial;
    manager.popUp = hub.economy.message;
    manager.messages = hub.economy.mainMessage;
    manager.money = Twin<OrmelEngine::TextMesh>(hub.economy.coins);
    manager.webLoader = Twin<OrmelEngine::GameObject>(webLoader);
    manager.loader = Twin<OrmelEngine::GameObject>(loader);
    // Not every object is checked where it is made, so the builder is asked once more before the
    // hub counts as placed.
    return !builder.Failed() || (error = builder.GetError(), false);
}

bool PlaceHubLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    SceneBuilder builder(writer, made);
    HubScene hub;
    if (!PlaceHubScene(writer, builder, made, files, hub, error))
        return false;
    // The builder keeps its scripts in a list of its own. They have to join hub.assets before the
    // call below, which receives the finished list; a level that calls PlaceHubScene itself has to
    // do the same.
    hub.assets.insert(hub.assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, hub.assets);
    return true;
}
} // namespace databuilder
