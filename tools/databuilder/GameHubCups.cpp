// The game's hub's cups screen (GameHubCups.h).

#include "tools/databuilder/GameHubCups.h"

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "game/frontend/HubScreens.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/UIManager.h"
#include "game/online/CupFrame.h"
#include "game/online/Tournaments.h"
#include "tools/databuilder/CupsScreenParts.h"
#include "tools/databuilder/HubLevel.h"

namespace databuilder
{
namespace gamehubcups
{
struct GameCup
{
    const char* id;
    const char* name;
    // The cup's four circuits, this week's picked by the server.
    const char* circuits[4];
    // The four opponents, the cup's lead first; the player races as "Me" after them.
    const char* drivers[4];
};
// Each cup a show of its own: the day circuits of one family with a night circuit to close.
const GameCup kCups[5] = {
    {"T0", "Tiskadel Cup", {"SunBay", "SunHill", "SunCliff", "Circuit30"}, {"Grusk", "Lumarie", "Velisande", "Brannoc"}},
    {"T1", "Veridane Cup", {"MoonCrater", "MoonDust", "MoonRidge", "Circuit26"}, {"Lumarie", "Velisande", "Brannoc", "Grusk"}},
    {"T2", "Marlowen Cup", {"MoonValley", "StarGate", "StarField", "Circuit18N"}, {"Velisande", "Brannoc", "Grusk", "Lumarie"}},
    {"T3", "Ostravel Cup", {"StarRing", "StarDock", "StarNova", "Circuit52"}, {"Brannoc", "Grusk", "Lumarie", "Velisande"}},
    // The retro cup's lead changes every week (the cups screen puts it first).
    {"T4", "Retro Cup", {"StarForge", "Circuit19", "Circuit12", "Circuit15"}, {"Grusk", "Lumarie", "Velisande", "Brannoc"}},
};
// Where the screen stands over the home (whose camera stands 10 before the origin, 1 up) and its
// scale: under the header and the energy bar, between the options menu's columns, in front of
// the home's cup and icons and behind the tutorial card.
const Vector3f kScreenAt(0.0f, -0.45f, -3.0f);
constexpr float kScreenScale = 0.47f;
// The options menu's columns leave the middle to one cup at a time: the frames glide in from
// beyond the screen's edges, the arrows stand beside the cup shown.
constexpr float kFrameRow = 30.0f;
constexpr float kArrowX = 4.2f;

brevix::Array<brevix::String*>* Texts(const char* const (&texts)[4], bool withMe)
{
    auto* array = brevix::NewArray<brevix::String*>(withMe ? 5 : 4);
    for (int32_t i = 0; i < 4; ++i)
        (*array)[i] = brevix::NewStringUtf8(texts[i]);
    if (withMe)
        (*array)[4] = brevix::NewStringUtf8("Me");
    return array;
}
} // namespace gamehubcups

bool PlaceGameHubCups(hubparts::Kit& kit, HubScene& hub, Game::HubScreens& screens, std::string& error)
{
    namespace cups = gamehubcups;
    SceneBuilder& builder = kit.builder;
    Ormel::GameObject* holder = builder.Make("Cups Screen", Vector3f(0.0f, 0.0f, 0.0f));
    CupsScreenParts parts;
    if (holder == nullptr || !PlaceCupsScreen(kit, parts, error))
        return (error = !error.empty() ? error : builder.GetError(), false);
    for (Ormel::GameObject* root : parts.roots)
        if (!root->GetTransform()->SetParent(holder->GetTransform(), kWorldPositionStays))
            return (error = "the cups screen's parts cannot be put together", false);
    parts.swipe->direction = OrmelEngine::Vector3{cups::kFrameRow, 0.0f, 0.0f};
    for (int side = 0; side < 2; ++side)
    {
        Transform* arrow = parts.arrows[side]->GetTransform();
        Vector3f at = arrow->GetLocalPosition();
        at.x = side == 0 ? -cups::kArrowX : cups::kArrowX;
        arrow->SetLocalPosition(at);
    }
    holder->GetTransform()->SetLocalPosition(cups::kScreenAt);
    holder->GetTransform()->SetLocalScale(Vector3f(cups::kScreenScale, cups::kScreenScale, cups::kScreenScale));

    Game::CupsManager* screen = parts.cups;
    screen->Cup = brevix::NewArray<Game::CupData*>(5);
    screen->Frames = brevix::NewArray<Game::CupFrame*>(5);
    for (int32_t i = 0; i < 5; ++i)
    {
        const cups::GameCup& spec = cups::kCups[i];
        auto* cup = brevix::New<Game::CupData>();
        cup->ctor();
        cup->id = brevix::NewStringUtf8(spec.id);
        cup->name = brevix::NewStringUtf8(spec.name);
        cup->circuit = cups::Texts(spec.circuits, false);
        cup->charracters = cups::Texts(spec.drivers, true);
        (*screen->Cup)[i] = cup;
        (*screen->Frames)[i] = parts.frames[(size_t)i];
    }
    hub.mainMenu->cupsManager = screen;
    hub.manager->cupsManager = screen;
    if (hub.manager->buyTournament == nullptr)
        hub.manager->buyTournament = parts.unlock;
    screens.cupsScreen = Twin<OrmelEngine::GameObject>(holder);
    screens.cups = screen;
    screens.cupEnd = parts.end;
    return !builder.Failed() || (error = builder.GetError(), false);
}
} // namespace databuilder
