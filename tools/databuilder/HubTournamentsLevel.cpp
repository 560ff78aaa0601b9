// The level "Hub tournaments demo": the hub's tournament screen alone, for a camera 10 before the
// origin. The row "TournamentContainer" holds three tournaments, "Sun" (3 circuits, open from the
// start), "Moon" (4 circuits, 7 stars) and "Star" (6 circuits, 100 stars, one circuit without a
// picture under "Textures/Levels/"), with the tap area over it, the name plate, the unlock button
// with its price and the stars count; the open tournament's title and stars, the frame sets for 3
// to 6 circuits, and on the kit's layer the unlock pop-up with its price and its buy and close
// buttons, whose clicks the level stores as messages by name. Beside them the level carousel of
// five circuits with its start button. The hub's manager holds the screen and the economy (the
// diamond label, the message pop-up).

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/frontend/Swipe.h"
#include "game/frontend/UIManager.h"
#include "game/framework/BasicButton.h"
#include "game/framework/MouseUpdate.h"
#include "game/online/TournamentScreen.h"
#include "game/online/Tournaments.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/FrontEndKit.h"
#include "tools/databuilder/HubParts.h"
#include "tools/databuilder/TournamentSelectionParts.h"

namespace databuilder
{
namespace hubtournamentslevel
{
using hubparts::Kit;
using hubparts::PlaceButton;
using hubparts::PlaceQuad;
using hubparts::PlaceText;

const ColorRGBA32 kWhite(255, 255, 255, 255);

using TournamentSpec = TournamentSelectionSpec;

const TournamentSpec kTournaments[3] = {
    {"Sun", "Sun", 0, ColorRGBAf(0.95f, 0.75f, 0.2f, 1.0f), {"SunBay", "SunHill", "SunCliff"}},
    {"Moon", "Moon", 7, ColorRGBAf(0.45f, 0.5f, 0.85f, 1.0f), {"MoonCrater", "MoonDust", "MoonRidge", "MoonValley"}},
    {"Star", "Star", 100, ColorRGBAf(0.85f, 0.3f, 0.6f, 1.0f),
     {"StarGate", "StarField", "StarRing", "StarDock", "StarNova", "StarForge"}},
};
// The circuit still being built: no picture under "Textures/Levels/".
constexpr const char* kUnbuiltCircuit = "StarForge";

std::string Lower(std::string text)
{
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
    return text;
}

template <class Texel>
Texture2D* Drawn(const char* name, int width, int height, Texel texel, MadeObjects& made, std::vector<Object*>& assets,
                 std::string& error)
{
    Texture2D* texture = MakePixelTexture(name, width, height, texel, made, error);
    if (texture != nullptr)
        assets.push_back(texture);
    return texture;
}

// A circuit's picture: its tournament's sky, green ground and a grey road with a white centre
// line, which lies and slants differently for each circuit of the tournament.
Texture2D* CircuitPicture(const char* name, ColorRGBAf sky, int circuit, MadeObjects& made,
                          std::vector<Object*>& assets, std::string& error)
{
    constexpr int kWidth = 40, kHeight = 24;
    const ColorRGBA32 skyTop(static_cast<uint8_t>(sky.r * 255), static_cast<uint8_t>(sky.g * 255),
                             static_cast<uint8_t>(sky.b * 255), 255);
    const int lane = 3 + 2 * (circuit % 4);
    const int slant = circuit % 3 - 1;
    return Drawn(
        name, kWidth, kHeight,
        [=](int x, int y) {
            const int road = lane + slant * (x - kWidth / 2) / 6;
            if (y == road && x % 6 < 3)
                return ColorRGBA32(250, 250, 250, 255);
            if (y >= road - 2 && y <= road + 2)
                return ColorRGBA32(95, 95, 100, 255);
            if (y < kHeight / 2 + 2)
                return ColorRGBA32(70, 150, 70, 255);
            return skyTop;
        },
        made, assets, error);
}

// The badge of the place (0 first): a disc in its colour on a clear ground, a dot for each place.
Texture2D* Badge(const char* name, int place, MadeObjects& made, std::vector<Object*>& assets, std::string& error)
{
    constexpr int kSize = 16;
    const ColorRGBA32 colours[4] = {ColorRGBA32(250, 200, 40, 255), ColorRGBA32(200, 205, 215, 255),
                                    ColorRGBA32(205, 125, 60, 255), ColorRGBA32(80, 130, 220, 255)};
    const ColorRGBA32 disc = colours[place < 3 ? place : 3];
    return Drawn(
        name, kSize, kSize,
        [=](int x, int y) {
            const int dx = 2 * x + 1 - kSize, dy = 2 * y + 1 - kSize;
            if (dx * dx + dy * dy > kSize * kSize)
                return ColorRGBA32(0, 0, 0, 0);
            // The dots in a row across the middle, two texels apart.
            const int first = kSize / 2 - place - 1;
            if (y == kSize / 2 && x >= first && x <= first + 2 * place && (x - first) % 2 == 0)
                return ColorRGBA32(40, 30, 20, 255);
            return disc;
        },
        made, assets, error);
}

// A plate of the level carousel: the fill inside a border one texel wide.
Texture2D* Plate(const char* name, ColorRGBA32 fill, ColorRGBA32 border, MadeObjects& made,
                 std::vector<Object*>& assets, std::string& error)
{
    constexpr int kWidth = 32, kHeight = 8;
    return Drawn(
        name, kWidth, kHeight,
        [=](int x, int y) { return x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1 ? border : fill; }, made,
        assets, error);
}

Game::ShowAndHideAnim* Mover(SceneBuilder& builder, Ormel::GameObject* object, Vector3f dest)
{
    auto* mover = builder.Script<Game::ShowAndHideAnim>(object, "ShowAndHideAnim");
    if (mover == nullptr)
        return nullptr;
    mover->dest = OrmelEngine::Vector3{dest.x, dest.y, dest.z};
    mover->time = 0.3f;
    mover->hideTime = 0.3f;
    return mover;
}

// A touch button without a face, on the touch table's layer: its object in placed.
Game::BasicButton* Tappable(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position, Vector2f size,
                            Ormel::GameObject*& placed)
{
    placed = kit.builder.Make(name, position, parent);
    placed->SetLayer(hubparts::kTouchLayer);
    auto* box = kit.builder.Add<BoxCollider>(placed, kClassBoxCollider);
    auto* button = kit.builder.Script<Game::BasicButton>(placed, "BasicButton");
    if (box == nullptr || button == nullptr)
        return nullptr;
    box->SetSize(Vector3f(size.x, size.y, 0.2f));
    button->addOwnCollider = true;
    button->colliders = brevix::List<OrmelEngine::Collider*>::Create();
    return button;
}

// One row item: its plate, the lock with the stars it needs, the open plate and the cleared mark.
bool PlaceItem(Kit& kit, Ormel::GameObject* row, const TournamentSpec& spec)
{
    // The row lays its items out from where they all start.
    const Vector3f at(0.0f, 0.5f, 0.0f);
    Ormel::GameObject* item = kit.builder.Make(spec.name, at, row);
    ColorRGBAf dim(spec.colour.r * 0.45f, spec.colour.g * 0.45f, spec.colour.b * 0.45f, 1.0f);
    Ormel::GameObject* locked = kit.builder.Make("Locked", at + Vector3f(0.0f, 0.0f, -0.05f), item);
    Ormel::GameObject* open = nullptr;
    Ormel::GameObject* cleared = nullptr;
    if (PlaceQuad(kit, "Frame", item, at, dim, Vector2f(1.4f, 1.4f), nullptr, true) == nullptr ||
        PlaceText(kit, "Need", locked, at + Vector3f(0.0f, -0.45f, -0.1f), 0.25f, kWhite, "") == nullptr ||
        PlaceQuad(kit, "Padlock", locked, at + Vector3f(0.0f, 0.15f, -0.08f), ColorRGBAf(0.2f, 0.2f, 0.22f, 1.0f),
                  Vector2f(0.5f, 0.5f)) == nullptr ||
        PlaceQuad(kit, "FrameUnlocked", item, at + Vector3f(0, 0, -0.01f), spec.colour, Vector2f(1.4f, 1.4f), &open) ==
            nullptr ||
        PlaceQuad(kit, "ClearTournament", item, at + Vector3f(0.5f, 0.5f, -0.06f), ColorRGBAf(1.0f, 0.9f, 0.2f, 1.0f),
                  Vector2f(0.3f, 0.3f), &cleared) == nullptr)
        return false;
    open->SetActive(false);
    cleared->SetActive(false);
    return true;
}

// The frames of one circuit count, two rows of three, hidden until a tournament opens.
Game::TournamentFrame* PlaceFrameSet(Kit& kit, Ormel::GameObject* parent, int circuits, std::string& error)
{
    SceneBuilder& builder = kit.builder;
    const Vector3f at(0.0f, 0.2f, -0.5f);
    Ormel::GameObject* object = builder.Make(("Frames" + std::to_string(circuits)).c_str(), at, parent);
    auto* set = builder.Script<Game::TournamentFrame>(object, "TournamentFrame");
    Game::ShowAndHideAnim* anim = Mover(builder, object, Vector3f(0.0f, -12.0f, 0.0f));
    if (set == nullptr || anim == nullptr)
        return (error = builder.GetError(), nullptr);
    set->anim = anim;
    set->frames = brevix::NewArray<Game::Frame*>(circuits);
    for (int k = 0; k < circuits; ++k)
    {
        const Vector3f place = at + Vector3f(-3.2f + 3.2f * (k % 3), 1.3f - 2.6f * (k / 3), 0.0f);
        Ormel::GameObject* holder = nullptr;
        Game::BasicButton* button = Tappable(kit, "Holder", object, place, Vector2f(2.6f, 2.2f), holder);
        if (button == nullptr ||
            PlaceQuad(kit, "Back", holder, place, ColorRGBAf(0.15f, 0.15f, 0.2f, 1.0f), Vector2f(2.6f, 2.2f)) == nullptr)
            return (error = builder.GetError(), nullptr);
        auto* frame = brevix::New<Game::Frame>();
        // The picture and the badge show the textures the screen gives their materials.
        Renderer* picture = hubparts::PlaceTexturedQuad(kit, "Picture", holder, place + Vector3f(0.0f, 0.15f, -0.02f),
                                                        nullptr, Vector2f(2.2f, 1.5f));
        Renderer* badge = hubparts::PlaceTexturedQuad(kit, "Badge", holder, place + Vector3f(0.9f, -0.75f, -0.04f),
                                                      nullptr, Vector2f(0.5f, 0.5f));
        Renderer* stars[3] = {};
        for (int s = 0; s < 3; ++s)
            stars[s] = PlaceQuad(kit, ("Star" + std::to_string(s + 1)).c_str(), holder,
                                 place + Vector3f(-0.9f + 0.45f * s, -0.75f, -0.04f), ColorRGBAf(1.0f, 0.85f, 0.1f, 1.0f),
                                 Vector2f(0.35f, 0.35f));
        if (picture == nullptr || badge == nullptr || stars[0] == nullptr || stars[1] == nullptr || stars[2] == nullptr)
            return (error = builder.GetError(), nullptr);
        frame->buttonFrame = button;
        frame->frame = Twin<OrmelEngine::Renderer>(picture);
        frame->position = Twin<OrmelEngine::Renderer>(badge);
        frame->star1 = Twin<OrmelEngine::Renderer>(stars[0]);
        frame->star2 = Twin<OrmelEngine::Renderer>(stars[1]);
        frame->star3 = Twin<OrmelEngine::Renderer>(stars[2]);
        (*set->frames)[k] = frame;
    }
    return set;
}

// The level carousel's circuits, top first; the item in slot 3 (the fourth) is selected. Each name
// holds the level name after its '-'.
const char* const kCarouselItems[] = {"A-SunBay", "B-MoonCrater", "C-StarGate", "D-SunHill", "E-MoonDust"};

// The level carousel in the view's lower right, clear of the tournament row's tap area: its items
// on their plates with a label each, the box its swipes start on and the start button below. The
// hub's camera casts the presses.
bool PlaceLevelCarousel(Kit& kit, Camera* camera, std::string& error)
{
    SceneBuilder& builder = kit.builder;
    Texture2D* normal = Plate("LevelNormal", ColorRGBA32(40, 60, 110, 255), ColorRGBA32(120, 150, 220, 255), kit.made,
                              kit.assets, error);
    Texture2D* selected = Plate("LevelSelected", ColorRGBA32(230, 140, 40, 255), ColorRGBA32(255, 220, 120, 255),
                                kit.made, kit.assets, error);
    if (normal == nullptr || selected == nullptr)
        return false;
    const Vector3f at(6.0f, -1.42f, -1.2f);
    const Vector2f itemSize(1.4f, 0.28f);
    Ormel::GameObject* carouselObject = builder.Make("LevelCarousel", at);
    auto* box = builder.Add<BoxCollider>(carouselObject, kClassBoxCollider);
    if (box == nullptr)
        return (error = builder.GetError(), false);
    box->SetSize(Vector3f(2.0f, 2.9f, 0.2f));
    // Every item starts where the first stands; the carousel lays them out one step apart.
    const Vector3f top = at + Vector3f(0.0f, 1.12f, 0.0f);
    for (const char* name : kCarouselItems)
    {
        Ormel::GameObject* item = nullptr;
        if (hubparts::PlaceTexturedQuad(kit, name, carouselObject, top, normal, itemSize, &item) == nullptr)
            return (error = builder.GetError(), false);
        // The label stands before its plate at the world's scale whatever the plate's.
        TextMesh* label = PlaceText(kit, "LevelName", item, top + Vector3f(0.0f, 0.0f, -0.05f), 0.15f, kWhite, "");
        if (label == nullptr)
            return (error = builder.GetError(), false);
        label->GetGameObject()->GetTransform()->SetLocalScale(Vector3f(1.0f / itemSize.x, 1.0f / itemSize.y, 1.0f));
    }
    Ormel::GameObject* start = builder.Make("LevelStart", at + Vector3f(0.0f, -1.98f, 0.0f));
    auto* startBox = builder.Add<BoxCollider>(start, kClassBoxCollider);
    if (startBox == nullptr ||
        PlaceQuad(kit, "Face", start, at + Vector3f(0.0f, -1.98f, 0.0f), ColorRGBAf(0.2f, 0.7f, 0.3f, 1.0f),
                  Vector2f(1.2f, 0.45f)) == nullptr ||
        PlaceText(kit, "Label", start, at + Vector3f(0.0f, -1.98f, -0.05f), 0.2f, kWhite, "START") == nullptr)
        return (error = builder.GetError(), false);
    startBox->SetSize(Vector3f(1.2f, 0.45f, 0.2f));
    auto* carousel = builder.Script<Game::SelectLevelScript>(carouselObject, "SelectLevelScript");
    if (carousel == nullptr)
        return (error = builder.GetError(), false);
    carousel->DivisorLine = 0.28f;
    carousel->Normal = Twin<OrmelEngine::Texture2D>(normal);
    carousel->Selected = Twin<OrmelEngine::Texture2D>(selected);
    carousel->SlideCam = Twin<OrmelEngine::Camera>(camera);
    carousel->ScaleItem = true;
    carousel->dbgBtnNext = Twin<OrmelEngine::Collider>(startBox);
    return true;
}
} // namespace hubtournamentslevel

bool PlaceTournamentSelectionTextures(hubparts::Kit& kit, TournamentSelectionTextures& textures, std::string& error)
{
    // Yellow and black stripes.
    Texture2D* underConstruction = hubtournamentslevel::Drawn(
        "underConstruction", 32, 20,
        [](int x, int y) {
            return ((x + y) / 4) % 2 == 0 ? ColorRGBA32(240, 200, 40, 255) : ColorRGBA32(30, 30, 30, 255);
        },
        kit.made, kit.assets, error);
    if (underConstruction == nullptr)
        return false;
    // A badge per place: a disc, gold, silver, bronze and then blue, with as many dots as the place.
    auto* positions = brevix::NewArray<OrmelEngine::Texture*>(6);
    for (int k = 0; k < 6; ++k)
    {
        Texture2D* badge =
            hubtournamentslevel::Badge(("Position" + std::to_string(k + 1)).c_str(), k, kit.made, kit.assets, error);
        if (badge == nullptr)
            return false;
        (*positions)[k] = Twin<OrmelEngine::Texture>(badge);
    }

    textures.underConstruction = underConstruction;
    textures.positions = positions;
    return true;
}

Game::ShowAndHideAnim* PlaceTournamentSelectionMover(SceneBuilder& builder, Ormel::GameObject* object, Vector3f dest)
{
    return hubtournamentslevel::Mover(builder, object, dest);
}

bool PlaceTournamentSelection(hubparts::Kit& kit, Camera* camera, const hubparts::Economy& economy,
                              const std::vector<TournamentSelectionSpec>& tournaments,
                              const TournamentSelectionTextures& textures, TournamentSelectionParts& parts,
                              std::string& error)
{
    namespace level = hubtournamentslevel;
    using hubparts::PlaceButton;
    using hubparts::PlaceText;
    SceneBuilder& builder = kit.builder;
    const int count = static_cast<int>(tournaments.size());
    // The selection screen: the row, its tap area, the name plate and the unlock button.
    Ormel::GameObject* root = builder.Make("Tournaments", Vector3f(0.0f, 0.0f, 0.0f));
    Ormel::GameObject* row = builder.Make("TournamentContainer", Vector3f(0.0f, 0.5f, 0.0f), root);
    for (const TournamentSelectionSpec& spec : tournaments)
        if (!level::PlaceItem(kit, row, spec))
            return (error = builder.GetError(), false);
    Ormel::GameObject* list = builder.Make("List", Vector3f(0.0f, 0.0f, 0.0f), root);
    Ormel::GameObject* tapObject = nullptr;
    Game::BasicButton* tapArea =
        level::Tappable(kit, "SwipeCol", list, Vector3f(0.0f, 0.5f, -0.2f), Vector2f(16.0f, 2.6f), tapObject);
    Ormel::GameObject* plate = builder.Make("TournamentName", Vector3f(0.0f, -1.6f, 0.0f), root);
    TextMesh* name = PlaceText(kit, "Name", plate, Vector3f(0.0f, -1.6f, -0.1f), 0.4f, level::kWhite, "");
    TextMesh* nameShadow = PlaceText(kit, "NameShadow", plate, Vector3f(0.04f, -1.64f, -0.05f), 0.4f,
                                     ColorRGBA32(20, 20, 20, 255), "");
    Ormel::GameObject* unlockFace = nullptr;
    Game::BasicButton* unlock = PlaceButton(kit, "Unlock", root, Vector3f(0.0f, -2.9f, -0.1f), Vector2f(2.6f, 0.8f),
                                            ColorRGBAf(0.2f, 0.7f, 0.9f, 1.0f), "Unlock", &unlockFace);
    // The price goes with the button: hidden with it once the tournament is open.
    TextMesh* price = unlockFace != nullptr
                          ? PlaceText(kit, "Price", unlockFace->GetTransform()->GetParent()->GetGameObject(),
                                      Vector3f(1.9f, -2.9f, -0.2f), 0.35f, ColorRGBA32(120, 230, 255, 255), "")
                          : nullptr;
    TextMesh* stars = PlaceText(kit, "Stars", root, Vector3f(-7.0f, 3.0f, -0.1f), 0.4f, ColorRGBA32(255, 220, 60, 255), "");
    if (tapArea == nullptr || unlock == nullptr || name == nullptr || nameShadow == nullptr || price == nullptr || stars == nullptr)
        return (error = builder.GetError(), false);

    // The open tournament: its title with its stars, and the frame sets.
    Ormel::GameObject* header = builder.Make("TournamentHeader", Vector3f(0.0f, 3.0f, -0.5f), root);
    TextMesh* title = PlaceText(kit, "Title", header, Vector3f(0.0f, 3.1f, -0.6f), 0.4f, level::kWhite, "");
    TextMesh* titleShadow =
        PlaceText(kit, "TitleShadow", header, Vector3f(0.04f, 3.06f, -0.55f), 0.4f, ColorRGBA32(20, 20, 20, 255), "");
    TextMesh* startLevel =
        PlaceText(kit, "StartLevel", header, Vector3f(5.5f, 3.1f, -0.6f), 0.35f, ColorRGBA32(255, 220, 60, 255), "");
    if (title == nullptr || titleShadow == nullptr || startLevel == nullptr)
        return (error = builder.GetError(), false);
    Ormel::GameObject* sets = builder.Make("Sets", Vector3f(0.0f, 0.0f, 0.0f), root);
    Game::TournamentFrame* frameSets[4] = {};
    for (int circuits = 3; circuits <= 6; ++circuits)
        if ((frameSets[circuits - 3] = level::PlaceFrameSet(kit, sets, circuits, error)) == nullptr)
            return false;

    // The unlock pop-up, closed, on the kit's layer over the hub: the price in a kit label, and
    // buttons whose clicks send their method by name to the pop-up's object.
    frontendkit::Kit ui{builder, economy.kitWhite, kit.font};
    Ormel::GameObject* popUpObject = nullptr;
    Ormel::GameObject* center = nullptr;
    Game::UIPopUp* popUp = ui.PopUp("UnlockPopUp", economy.kitRoot, &center, false, &popUpObject);
    auto* purchase =
        popUp != nullptr ? builder.Script<Game::PurchaseAdventure>(popUpObject, "PurchaseAdventure") : nullptr;
    if (purchase == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the unlock pop-up cannot be made", false);
    ui.Box("Panel", center, 0, 0, 280, 160, 1, frontendkit::Rgb(0.12f, 0.12f, 0.18f));
    ui.Label("PopUpText", center, 0, 45, 260, 2, "Unlock it with diamonds?", 14);
    Game::UILabel* popUpPrice = ui.Label("Price", center, 0, 10, 120, 2, "", 18, frontendkit::Rgb(0.47f, 0.9f, 1.0f));
    ui.Button("Buy", center, -60, -55, 100, 34, 2, frontendkit::Rgb(0.2f, 0.7f, 0.3f), "BUY", popUpObject,
              "OnClickPurchase");
    Game::UIButton* close = ui.Button("Close", center, 60, -55, 100, 34, 2, frontendkit::Rgb(0.8f, 0.25f, 0.2f), "CLOSE", popUpObject, "Hide");
    if (ui.failed)
        return (error = builder.Failed() ? builder.GetError() : "the unlock pop-up's widgets cannot be made", false);

    auto* control = builder.Script<Game::TournamentControl>(root, "TournamentControl");
    auto* mode = builder.Script<Game::TournamentMode>(row, "TournamentMode");
    auto* swipeControl = builder.Script<Game::SwipeControl>(row, "SwipeControl");
    auto* swipe = builder.Script<Game::Swipe>(row, "Swipe");
    Game::ShowAndHideAnim* plateMover = level::Mover(builder, plate, Vector3f(0.0f, -6.0f, 0.0f));
    Game::ShowAndHideAnim* headerMover = level::Mover(builder, header, Vector3f(0.0f, 4.0f, 0.0f));
    Game::ShowAndHideAnim* rowMover = level::Mover(builder, row, Vector3f(0.0f, 12.0f, 0.0f));
    if (control == nullptr || mode == nullptr || swipeControl == nullptr || swipe == nullptr || plateMover == nullptr ||
        headerMover == nullptr || rowMover == nullptr)
        return (error = builder.GetError(), false);

    mode->tournaments = brevix::NewArray<Game::TournamentDesc*>(count);
    for (int i = 0; i < count; ++i)
    {
        const TournamentSelectionSpec& spec = tournaments[(size_t)i];
        auto* tournament = brevix::New<Game::TournamentDesc>();
        tournament->ctor();
        tournament->name = brevix::NewStringUtf8(spec.name);
        tournament->id = brevix::NewStringUtf8(spec.id);
        tournament->starts = spec.starts;
        tournament->difficultyMin = spec.difficultyMin;
        tournament->difficultyMax = spec.difficultyMax;
        tournament->circuits = brevix::NewArray<Game::CircuitDesc*>(static_cast<int32_t>(spec.circuits.size()));
        for (size_t k = 0; k < spec.circuits.size(); ++k)
        {
            auto* circuit = brevix::New<Game::CircuitDesc>();
            circuit->ctor();
            circuit->name = brevix::NewStringUtf8(spec.circuits[k]);
            (*tournament->circuits)[static_cast<int32_t>(k)] = circuit;
        }
        (*mode->tournaments)[i] = tournament;
    }
    auto* tapCollider = Twin<OrmelEngine::Collider>(tapObject->QueryComponent<BoxCollider>());
    swipeControl->mouseColl = tapCollider;
    swipe->direction = OrmelEngine::Vector3{3.0f, 0.0f, 0.0f};
    // The centred item faces the camera and names itself to the screen.
    swipe->ColliderDetection = true;
    swipe->cam = Twin<OrmelEngine::Camera>(camera);

    control->SwipeTournaments = Twin<OrmelEngine::GameObject>(row);
    control->TournamentName = Twin<OrmelEngine::GameObject>(plate);
    control->purchaseAdv = purchase;
    control->btnUnlock = unlock;
    control->SwipeCol = tapArea;
    control->underConstruction = Twin<OrmelEngine::Texture>(textures.underConstruction);
    control->frame3 = frameSets[0];
    control->frame4 = frameSets[1];
    control->frame5 = frameSets[2];
    control->frame6 = frameSets[3];
    control->positions = textures.positions;
    control->tournamentTitle = Twin<OrmelEngine::TextMesh>(title);
    control->tournamentTitleShadow = Twin<OrmelEngine::TextMesh>(titleShadow);
    control->buttonTitle = Twin<OrmelEngine::TextMesh>(name);
    control->buttonTitleShadow = Twin<OrmelEngine::TextMesh>(nameShadow);
    control->unlockPrices = Twin<OrmelEngine::TextMesh>(price);
    control->tournamentMode = mode;
    control->stars = Twin<OrmelEngine::TextMesh>(stars);
    control->startLevel = Twin<OrmelEngine::TextMesh>(startLevel);
    control->tournamentListAnims = brevix::NewArray<Game::ShowAndHideAnim*>(2);
    (*control->tournamentListAnims)[0] = plateMover;
    (*control->tournamentListAnims)[1] = rowMover;
    control->tournamentAnims = brevix::NewArray<Game::ShowAndHideAnim*>(1);
    (*control->tournamentAnims)[0] = headerMover;
    // Its punch once open swells it a little, so that its buttons stay where they were pressed.
    popUp->punchAmount = 1.1f;
    purchase->popUp = popUp;
    purchase->txUpgradePrice = popUpPrice;
    purchase->tournControl = control;
    parts.root = root;
    parts.row = row;
    parts.plate = plate;
    parts.unlock = unlockFace->GetTransform()->GetParent()->GetGameObject();
    parts.stars = stars->GetGameObject();
    parts.control = control;
    parts.mode = mode;
    parts.swipe = swipe;
    parts.purchase = purchase;
    parts.popUp = popUpObject;
    parts.popUpClose =
        close != nullptr ? static_cast<BrevixBehaviour*>(ScriptObjectCachedPtr(close))->GetGameObject() : nullptr;
    return !builder.Failed() || (error = builder.GetError(), false);
}

bool PlaceHubTournamentsLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error)
{
    namespace level = hubtournamentslevel;
    if (files.resources == nullptr)
        return (error = "the hub's tournament screen needs the resource manager for its circuit pictures", false);
    SceneBuilder builder(writer, made);
    std::vector<Object*> assets;
    Camera* camera = nullptr;
    std::optional<hubparts::Kit> madeKit;
    if (!hubparts::StartHubLevel(writer, builder, made, files.level, "Hub Camera", assets, camera, madeKit, error))
        return false;
    hubparts::Kit& kit = *madeKit;

    // The circuit pictures, each its tournament's sky over a road of its own, and the frames'
    // textures.
    for (const level::TournamentSpec& spec : level::kTournaments)
        for (size_t k = 0; k < spec.circuits.size(); ++k)
        {
            const char* circuit = spec.circuits[k];
            if (std::string(circuit) == level::kUnbuiltCircuit)
                continue;
            Texture2D* picture = level::CircuitPicture(circuit, spec.colour, static_cast<int>(k), made, assets, error);
            if (picture == nullptr)
                return false;
            files.resources->m_Container.insert(
                {level::Lower(std::string("Textures/Levels/") + circuit), PPtr<Object>(picture)});
        }
    TournamentSelectionTextures textures;
    if (!PlaceTournamentSelectionTextures(kit, textures, error))
        return false;

    Ormel::GameObject* managerObject = builder.Make("Hub", Vector3f(0.0f, 0.0f, 0.0f));
    auto* manager = builder.Script<Game::IM>(managerObject, "IM");
    if (manager == nullptr)
        return (error = builder.GetError(), false);
    hubparts::Economy economy;
    if (!hubparts::PlaceEconomy(kit, managerObject, *manager, economy, error))
        return false;
    TournamentSelectionParts screen;
    const std::vector<TournamentSelectionSpec> tournaments(std::begin(level::kTournaments), std::end(level::kTournaments));
    if (!PlaceTournamentSelection(kit, camera, economy, tournaments, textures, screen, error))
        return false;
    Game::TournamentControl* control = screen.control;
    Ormel::GameObject* driverObject = builder.Make("Touch Table", Vector3f(0.0f, 0.0f, 0.0f));
    auto* driver = builder.Script<Game::MouseUpdate>(driverObject, "MouseUpdate");
    if (driver == nullptr)
        return (error = builder.GetError(), false);
    driver->useLayers.m_Mask = 1 << hubparts::kTouchLayer;
    driver->UnlockTime = Game::MouseUpdate::kUnlockTime;

    manager->tournamentControl = control;
    manager->diamonds = Twin<OrmelEngine::TextMesh>(economy.diamonds);
    manager->popUp = economy.message;
    manager->messages = economy.mainMessage;
    manager->money = Twin<OrmelEngine::TextMesh>(economy.coins);

    if (!level::PlaceLevelCarousel(kit, camera, error))
        return false;

    // The screen stands before the economy's energy bar and repair button.
    screen.root->GetTransform()->SetWorldPosition(Vector3f(0.0f, 0.0f, -1.0f));

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return !builder.Failed() || (error = builder.GetError(), false);
}
} // namespace databuilder
