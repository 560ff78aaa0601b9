// The level "Hub characters demo": the hub's character grid, for a camera 10 before the origin.
// Sixteen characters of the four shows stand in two pages of two rows, each entry its picture
// "<key>_1" with its name below and its price box; the page arrows stand at the sides. The
// character purchase pop-up waits closed in front of the grid: its balance, the price, the
// character's large picture, the buy and close buttons. Along the bottom the options menu's three
// steps (customise, stats, character), which bring the grid's arrows and taps in and out, as the
// hub's menu does; the menu sets the pop-up up when the hub wakes. The economy's balances are
// along the top, the message pop-up in front of everything. The selected and large pictures
// ("<key>_2", "<key>_3") are among the folder's resources under "Textures/CharactersInterface/".

#include <optional>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "game/demo/HubCharactersDemo.h"
#include "game/framework/BasicButton.h"
#include "game/framework/MouseUpdate.h"
#include "game/frontend/InterfaceMenu.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/frontend/UIManager.h"
#include "game/garage/GarageFirstForms.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/HubParts.h"

namespace databuilder
{
namespace hubcharacterslevel
{
using hubparts::Kit;
using hubparts::PlaceButton;
using hubparts::PlaceQuad;
using hubparts::PlaceText;

const ColorRGBA32 kWhite(255, 255, 255, 255);
const ColorRGBA32 kDiamondText(120, 230, 255, 255);
const ColorRGBAf kDiamond(0.3f, 0.85f, 1.0f, 1.0f);

// The grid stands 9 before the camera, the pop-up 7, the message pop-up (the economy's) 6.
constexpr float kGridZ = -1.0f;
constexpr float kPopUpZ = -3.0f;
// How far the pages lie apart: the page not shown waits off the screen.
constexpr float kPageWidth = 16.0f;
constexpr float kEntrySize = 1.8f;
constexpr float kColumnX[4] = {-4.5f, -1.5f, 1.5f, 4.5f};
constexpr float kRowY[2] = {3.0f, 0.0f};

struct CharacterSpec
{
    const char* key;
    const char* price;
};

// Page by page, a show a row, in the hub grid's show order; the scene's price labels.
struct ShowSpec
{
    const char* name;
    ColorRGBA32 colour;
    CharacterSpec characters[4];
};
const ShowSpec kShows[4] = {
    {"Ostravel", ColorRGBA32(235, 140, 60, 255), {{"Lumarie", "120"}, {"Tobrin", "100"}, {"Grusk", "100"}, {"Velisande", "150"}}},
    {"Veridane", ColorRGBA32(80, 190, 100, 255), {{"Feyla", "200"}, {"Kadrow", "180"}, {"Dovrek", "160"}, {"Marrix", "250"}}},
    {"Tiskadel", ColorRGBA32(170, 90, 210, 255), {{"Tiskadel", "300"}, {"Sprella", "140"}, {"Fobble", "220"}, {"Hagmor", "300"}}},
    {"Marlowen", ColorRGBA32(70, 130, 230, 255), {{"Yorvo", "260"}, {"Tazzle", "240"}, {"Brennox", "280"}, {"Grumwald", "350"}}},
};

std::string Lower(std::string text)
{
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
    return text;
}

ColorRGBA32 Mix(ColorRGBA32 a, ColorRGBA32 b, float t)
{
    auto channel = [t](uint8_t x, uint8_t y) { return (uint8_t)((float)x + ((float)y - (float)x) * t + 0.5f); };
    return ColorRGBA32(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255);
}

// A character's picture of size × size texels: the show's colour, shaded by its place in the
// show, behind a face, inside a frame of the width (dark for the normal picture, gold for the
// selected one).
Texture2D* Portrait(const std::string& name, int size, ColorRGBA32 show, int place, ColorRGBA32 frame, int frameWidth,
                    MadeObjects& made, std::string& error)
{
    const ColorRGBA32 back = Mix(show, ColorRGBA32(255, 255, 255, 255), 0.12f * (float)place);
    const ColorRGBA32 skin = place % 2 == 0 ? ColorRGBA32(250, 222, 185, 255) : ColorRGBA32(205, 160, 120, 255);
    const ColorRGBA32 dark(35, 30, 40, 255);
    const float unit = (float)size / 16.0f;
    return MakePixelTexture(
        name.c_str(), size, size,
        [=](int x, int y) {
            if (x < frameWidth || y < frameWidth || x >= size - frameWidth || y >= size - frameWidth)
                return frame;
            const float fx = ((float)x + 0.5f) / unit, fy = ((float)y + 0.5f) / unit;
            const float dx = fx - 8.0f, dy = fy - 7.5f;
            if (dx * dx + dy * dy > 4.8f * 4.8f)
                return back;
            // Two eyes above the middle and a mouth below it (rows count upwards).
            const bool eye = fy > 8.5f && fy < 10.0f && ((fx > 5.5f && fx < 7.0f) || (fx > 9.0f && fx < 10.5f));
            const bool mouth = fy > 4.8f && fy < 5.8f && fx > 6.5f && fx < 9.5f;
            return eye || mouth ? dark : skin;
        },
        made, error);
}

void AddResource(const DemoLevelFiles& files, const std::string& path, Object* asset)
{
    // Resource paths are kept in lower case, as the look-up asks for them.
    files.resources->m_Container.insert({Lower(path), PPtr<Object>(asset)});
}

// A quad of the size in the x-y plane with texture coordinates over the whole picture and white
// corners (the sprite shader tints by them).
Mesh* PictureQuad(SceneBuilder& builder, MadeObjects& made, const char* name, float width, float height)
{
    Mesh* mesh = WhiteQuad(builder, made, name, width, height);
    if (mesh == nullptr)
        return nullptr;
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->SetUV(0, uvs, 4);
    return mesh;
}

// A game object drawing the picture on the quad with a material of its own.
Ormel::GameObject* PictureObject(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position, Mesh& quad,
                                 Texture2D& picture)
{
    Ormel::Material* material = MakeMaterial(name, *kit.sprites->GetShader(), kit.made);
    if (material == nullptr)
        return nullptr;
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
    material->SetTexture(FastPropertyName("_MainTex"), &picture);
    kit.assets.push_back(material);
    Ormel::GameObject* object = MeshObject(kit.builder, name, position, quad, *material);
    if (object != nullptr && parent != nullptr)
        object->GetTransform()->SetParent(parent->GetTransform(), true);
    return object;
}

// One entry "Char_<key>" of a page: its picture and collider, its name below it and its price box
// "PriceBoxChar" with the label "PriceTextChar".
bool PlaceEntry(Kit& kit, Ormel::GameObject* page, Vector3f at, Mesh& quad, Texture2D& picture, const CharacterSpec& spec)
{
    const std::string name = std::string("Char_") + spec.key;
    Ormel::GameObject* entry = PictureObject(kit, name.c_str(), page, at, quad, picture);
    if (entry == nullptr)
        return false;
    entry->SetLayer(hubparts::kTouchLayer);
    auto* box = kit.builder.Add<BoxCollider>(entry, kClassBoxCollider);
    if (box == nullptr)
        return false;
    box->SetSize(Vector3f(kEntrySize, kEntrySize, 0.2f));
    // The box holds its plate, diamond and label unscaled, so that its label keeps its shape.
    const Vector3f boxAt = at + Vector3f(0.0f, -0.62f, -0.05f);
    Ormel::GameObject* priceBox = kit.builder.Make("PriceBoxChar", boxAt, entry);
    if (PlaceQuad(kit, "Plate", priceBox, boxAt, ColorRGBAf(0.1f, 0.2f, 0.45f, 1.0f), Vector2f(1.3f, 0.5f)) == nullptr ||
        PlaceQuad(kit, "Diamond", priceBox, boxAt + Vector3f(-0.42f, 0.0f, -0.02f), kDiamond, Vector2f(0.22f, 0.22f)) ==
            nullptr ||
        PlaceText(kit, "PriceTextChar", priceBox, boxAt + Vector3f(0.15f, 0.0f, -0.03f), 0.26f, kDiamondText,
                  spec.price) == nullptr ||
        PlaceText(kit, "Name", entry, at + Vector3f(0.0f, -1.2f, 0.0f), 0.24f, kWhite, spec.key) == nullptr)
        return false;
    return true;
}

// The two pages, each a direct child of the grid's root holding its entries, laid out with the
// second page shown: the first waits a page to the left, and both slide a page to the right to
// show it.
bool PlacePages(Kit& kit, const DemoLevelFiles& files, Ormel::GameObject* root, Mesh& quad, Game::CharracterSelection& grid,
                std::string& error)
{
    SceneBuilder& builder = kit.builder;
    Game::ShowAndHideAnim* movers[2] = {};
    for (int p = 0; p < 2; ++p)
    {
        const float pageX = p == 0 ? -kPageWidth : 0.0f;
        Ormel::GameObject* page = builder.Make(p == 0 ? "Page One" : "Page Two", Vector3f(pageX, 0.0f, kGridZ), root);
        auto* mover = builder.Script<Game::ShowAndHideAnim>(page, "ShowAndHideAnim");
        if (mover == nullptr)
            return (error = builder.GetError(), false);
        mover->dest = OrmelEngine::Vector3{kPageWidth, 0.0f, 0.0f};
        mover->time = 0.4f;
        mover->hideTime = 0.4f;
        movers[p] = mover;
        for (int row = 0; row < 2; ++row)
        {
            const ShowSpec& show = kShows[2 * p + row];
            for (int column = 0; column < 4; ++column)
            {
                const CharacterSpec& spec = show.characters[column];
                const std::string key = spec.key;
                Texture2D* normal =
                    Portrait(key + "_1", 16, show.colour, column, ColorRGBA32(30, 30, 40, 255), 1, kit.made, error);
                Texture2D* selected =
                    Portrait(key + "_2", 16, show.colour, column, ColorRGBA32(255, 205, 40, 255), 2, kit.made, error);
                Texture2D* large =
                    Portrait(key + "_3", 32, show.colour, column, ColorRGBA32(30, 30, 40, 255), 2, kit.made, error);
                if (normal == nullptr || selected == nullptr || large == nullptr)
                    return false;
                kit.assets.push_back(normal);
                kit.assets.push_back(selected);
                Sprite* portrait = hubparts::WholeSprite((key + "_3").c_str(), *large, 16.0f, kit.made, kit.assets);
                AddResource(files, "Textures/CharactersInterface/" + key + "_2", selected);
                AddResource(files, "Textures/CharactersInterface/" + key + "_3", portrait);
                const Vector3f at(pageX + kColumnX[column], kRowY[row], kGridZ);
                if (!PlaceEntry(kit, page, at, quad, *normal, spec))
                    return (error = builder.GetError(), false);
            }
        }
    }
    grid.group1 = movers[0];
    grid.group2 = movers[1];
    return true;
}

// A page arrow: a blended quad on the touch table's layer, which the grid fades and blocks.
Game::BasicButton* PlaceArrow(Kit& kit, const char* name, float x)
{
    return PlaceButton(kit, name, nullptr, Vector3f(x, 1.5f, kGridZ), Vector2f(0.5f, 1.6f),
                       ColorRGBAf(1.0f, 0.85f, 0.3f, 1.0f), nullptr, nullptr, true);
}

// The hub's character purchase pop-up, closed: the backdrop that darkens the hub and the panel
// that springs in, with the character area (the balance "MyMoney"/"Money", the "Price" and the
// picture "CharIMG"), the buy and close buttons and the character tab, which the pop-up hides.
Game::BuyCharracter* PlacePopUp(Kit& kit, Game::CharracterSelection& grid, Ormel::GameObject*& popUpObject,
                                std::string& error)
{
    SceneBuilder& builder = kit.builder;
    const Vector3f at(0.0f, 1.0f, kPopUpZ);
    popUpObject = builder.Make("Buy Character PopUp", at);
    const hubparts::DriverPopUpLayout layout{"Portrait Blank", -1.8f,  -1.6f, -1.85f, Vector2f(-1.3f, -1.15f),
                                             -1.65f,           Vector2f(30.0f, 20.0f)};
    hubparts::DriverPopUpParts parts;
    if (!hubparts::PlaceDriverPopUpParts(kit, popUpObject, at, layout, parts, error))
        return nullptr;

    // Added while the pop-up is closed: it opens only when the grid activates it.
    popUpObject->SetActive(false);
    auto* popUp = builder.Script<Game::BuyCharracter>(popUpObject, "BuyCharracter");
    if (popUp == nullptr)
        return (error = builder.GetError(), nullptr);
    popUp->CharSelect = &grid;
    hubparts::GiveDriverPopUpParts(*popUp, parts);
    grid.BuyPopUp = Twin<OrmelEngine::GameObject>(popUpObject);
    return popUp;
}

// The options menu's three steps along the bottom, pictures the menu swaps between its normal
// and chosen ones, each word beside its button under the menu.
struct Steps
{
    Game::BasicButton* customize = nullptr;
    Game::BasicButton* stats = nullptr;
    Game::BasicButton* character = nullptr;
};

bool PlaceOptions(Kit& kit, Mesh& stepQuad, Game::OptionsController& options, Game::InterfaceMenu& menu,
                  Ormel::GameObject* menuObject, std::string& error)
{
    SceneBuilder& builder = kit.builder;
    Texture2D* normal = MakePixelTexture("Step Normal", 2, 2, [](int, int) { return ColorRGBA32(120, 125, 150, 255); },
                                         kit.made, error);
    Texture2D* chosen = MakePixelTexture("Step Chosen", 2, 2, [](int, int) { return ColorRGBA32(255, 205, 60, 255); },
                                         kit.made, error);
    if (normal == nullptr || chosen == nullptr)
        return false;
    kit.assets.push_back(normal);
    kit.assets.push_back(chosen);
    struct Step
    {
        const char* name;
        const char* word;
        float x;
        Game::BasicButton* Game::OptionsController::*field;
    };
    const Step steps[] = {{"Customize Step", "CUSTOMIZE", -4.5f, &Game::OptionsController::buttonCustomize},
                          {"Stats Step", "STATS", 0.0f, &Game::OptionsController::buttonStats},
                          {"Character Step", "CHARACTER", 4.5f, &Game::OptionsController::buttonCharacter}};
    for (const Step& step : steps)
    {
        const Vector3f at(step.x, -2.9f, kGridZ);
        Ormel::GameObject* button = PictureObject(kit, step.name, menuObject, at, stepQuad, *normal);
        if (button == nullptr)
            return (error = builder.GetError(), false);
        button->SetLayer(hubparts::kTouchLayer);
        auto* box = builder.Add<BoxCollider>(button, kClassBoxCollider);
        auto* script = builder.Script<Game::BasicButton>(button, "BasicButton");
        if (box == nullptr || script == nullptr ||
            PlaceText(kit, (std::string(step.name) + " Word").c_str(), menuObject, at + Vector3f(0, 0, -0.05f), 0.28f,
                      ColorRGBA32(25, 25, 40, 255), step.word) == nullptr)
            return (error = builder.GetError(), false);
        box->SetSize(Vector3f(3.0f, 0.8f, 0.2f));
        script->addOwnCollider = true;
        script->colliders = brevix::List<OrmelEngine::Collider*>::Create();
        options.*step.field = script;
    }
    // The customisation step's kart and part areas, away from the grid: the step switches them.
    Ormel::GameObject* kartArea = builder.Make("Kart Area", Vector3f(40.0f, 0.0f, 0.0f), menuObject);
    Ormel::GameObject* partsArea = builder.Make("Parts Area", Vector3f(40.0f, -2.0f, 0.0f), menuObject);
    auto* kartBox = builder.Add<BoxCollider>(kartArea, kClassBoxCollider);
    auto* partsBox = builder.Add<BoxCollider>(partsArea, kClassBoxCollider);
    if (kartBox == nullptr || partsBox == nullptr)
        return (error = builder.GetError(), false);
    options.collMoto = Twin<OrmelEngine::Collider>(kartBox);
    options.collItens = Twin<OrmelEngine::Collider>(partsBox);
    auto* n = Twin<OrmelEngine::Texture>(normal);
    auto* s = Twin<OrmelEngine::Texture>(chosen);
    options.buttonCustomizeTextN = options.buttonStatsTextN = options.buttonCharacterTextN = n;
    options.buttonWheelsTextN = options.buttonChasisTextN = options.buttonEscapeTextN = n;
    options.buttonCustomizeText = options.buttonStatsText = options.buttonCharacterText = s;
    options.buttonWheelsText = options.buttonChasisText = options.buttonEscapeText = s;
    menu.controller = &options;
    menu.menuButtons = Twin<OrmelEngine::GameObject>(menuObject);
    // The hub's menu brings its buttons in when the hub wakes.
    menuObject->SetActive(false);
    return true;
}
} // namespace hubcharacterslevel

bool PlaceHubCharactersLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    namespace level = hubcharacterslevel;
    if (files.resources == nullptr)
        return (error = "the hub's character grid needs the resource manager for its pictures", false);
    SceneBuilder builder(writer, made);
    std::vector<Object*> assets;
    Camera* camera = nullptr;
    std::optional<hubparts::Kit> madeKit;
    if (!hubparts::StartHubLevel(writer, builder, made, files.level, "Hub Camera", assets, camera, madeKit, error))
        return false;
    hubparts::Kit& kit = *madeKit;

    Ormel::GameObject* managerObject = builder.Make("Hub", Vector3f(0.0f, 0.0f, 0.0f));
    auto* manager = builder.Script<Game::IM>(managerObject, "IM");
    if (manager == nullptr)
        return (error = builder.GetError(), false);
    hubparts::Economy economy;
    if (!hubparts::PlaceEconomy(kit, managerObject, *manager, economy, error))
        return false;

    // The character module's panel, in front of the economy's energy bar.
    Mesh* pictureQuad = level::PictureQuad(builder, made, "Character Picture", level::kEntrySize, level::kEntrySize);
    Mesh* stepQuad = level::PictureQuad(builder, made, "Step Picture", 3.0f, 0.8f);
    if (pictureQuad == nullptr || stepQuad == nullptr ||
        PlaceQuad(kit, "Character Panel", nullptr, Vector3f(0.0f, 0.5f, -0.5f), ColorRGBAf(0.12f, 0.13f, 0.2f, 1.0f),
                  Vector2f(17.4f, 9.4f)) == nullptr)
        return (error = builder.GetError(), false);
    assets.push_back(pictureQuad);
    assets.push_back(stepQuad);

    Ormel::GameObject* root = builder.Make("Character Grid", Vector3f(0.0f, 0.0f, level::kGridZ));
    auto* grid = builder.Script<Game::CharracterSelection>(root, "CharracterSelection");
    if (grid == nullptr || !level::PlacePages(kit, files, root, *pictureQuad, *grid, error))
        return (error = !error.empty() ? error : builder.GetError(), false);
    grid->arrowLeft = level::PlaceArrow(kit, "Arrow Left", -7.0f);
    grid->arrowRight = level::PlaceArrow(kit, "Arrow Right", 7.0f);
    grid->MyCam = Twin<OrmelEngine::Camera>(camera);
    Ormel::GameObject* popUpObject = nullptr;
    Game::BuyCharracter* popUp = level::PlacePopUp(kit, *grid, popUpObject, error);
    if (grid->arrowLeft == nullptr || grid->arrowRight == nullptr || popUp == nullptr)
        return (error = !error.empty() ? error : builder.GetError(), false);

    Ormel::GameObject* holder = builder.Make("Options", Vector3f(0.0f, 0.0f, 0.0f));
    Ormel::GameObject* menuObject = builder.Make("Options Menu", Vector3f(0.0f, 0.0f, 0.0f), holder);
    auto* interfaceMenu = builder.Script<Game::InterfaceMenu>(holder, "InterfaceMenu");
    auto* options = builder.Script<Game::OptionsController>(holder, "OptionsController");
    if (interfaceMenu == nullptr || options == nullptr ||
        !level::PlaceOptions(kit, *stepQuad, *options, *interfaceMenu, menuObject, error))
        return (error = !error.empty() ? error : builder.GetError(), false);
    options->puChar = popUp;
    options->charsManager = grid;

    Ormel::GameObject* driverObject = builder.Make("Touch Table", Vector3f(0.0f, 0.0f, 0.0f));
    auto* driver = builder.Script<Game::MouseUpdate>(driverObject, "MouseUpdate");
    auto* demo = builder.Script<Demo::HubCharactersDemo>(managerObject, "HubCharactersDemo", "Demo");
    if (driver == nullptr || demo == nullptr)
        return (error = builder.GetError(), false);
    driver->useLayers.m_Mask = 1 << hubparts::kTouchLayer;
    driver->UnlockTime = Game::MouseUpdate::kUnlockTime;
    demo->message = economy.message;
    manager->interfaceMenu = interfaceMenu;
    manager->diamonds = Twin<OrmelEngine::TextMesh>(economy.diamonds);
    manager->money = Twin<OrmelEngine::TextMesh>(economy.coins);
    manager->popUp = economy.message;
    manager->messages = economy.mainMessage;

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return !builder.Failed() || (error = builder.GetError(), false);
}
} // namespace databuilder
