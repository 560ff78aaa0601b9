// The level "Tournaments demo": the main UI (every screen of "MainUI") with the weekly
// tournaments screen laid out in its tournaments panel as the main menu has it: the countdown
// above a clipped carousel of the seven tournament frames on the kit's centring child, the two
// arrows beside it, and the tournament-end pop-up, stored closed. Each frame shows its cup's
// name, the best time and price of the week, the week buttons over its two ranking grids of
// six rows (last week's closed) and the play button; the garage panel has a sign that shows
// when it opens. The game server's client ("Web") leaves
// its bases to the folder's settings or the test.

#include <string>
#include <vector>

#include "game/frontend/PopUps.h"
#include "game/online/Tournaments.h"
#include "game/online/Web.h"
#include "game/online/WeeklyTournaments.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UICenterOnChild.h"
#include "game/uikit/UIDragScrollView.h"
#include "game/uikit/UIGrid.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIScrollView.h"
#include "tools/databuilder/FrontEndKit.h"
#include "tools/databuilder/GameTournaments.h"

namespace databuilder
{
namespace tournamentslevel
{
using frontendkit::Rgb;

constexpr int kFrames = 7;
constexpr int kRows = 6;
// A frame's size and the step between two frames on the carousel: a frame's neighbours stand off
// the screen, so the window needs no clipping (the level's text shader has no clipped form).
constexpr int kFrameWidth = 230;
constexpr int kFrameHeight = 172;
constexpr float kFrameStep = 330.0f;
// Where the carousel's window stands on the screen.
constexpr float kCarouselY = -8.0f;

struct Show
{
    const char* id;
    const char* name;
    OrmelEngine::Color colour;
};
const Show kShows[kFrames] = {
    {"T0", "Tiskadel Cup", {0.55f, 0.2f, 0.25f, 1}},  {"T1", "Veridane Cup", {0.2f, 0.45f, 0.3f, 1}},
    {"T2", "Marlowen Cup", {0.25f, 0.3f, 0.6f, 1}},   {"T3", "Ostravel Cup", {0.55f, 0.4f, 0.15f, 1}},
    {"T4", "Retro Cup", {0.45f, 0.25f, 0.55f, 1}},    {"T5", "Quennick Cup", {0.15f, 0.45f, 0.5f, 1}},
    {"T6", "Pimbrook Cup", {0.5f, 0.5f, 0.2f, 1}},
};

// A grid of six rows, each a place, a name and a time, placed by the grid one under the other.
Game::UIGrid* Grid(frontendkit::Kit& kit, Ormel::GameObject* frame, const char* name)
{
    Ormel::GameObject* go = kit.Node(name, frame, 0, 16);
    auto* grid = kit.builder.Script<Game::UIGrid>(go, "UIGrid");
    if (grid == nullptr)
        return (kit.failed = true, nullptr);
    grid->arrangement = Game::UIGridArrangement::Vertical;
    grid->cellWidth = 200.0f;
    grid->cellHeight = 14.0f;
    for (int r = 0; r < kRows; ++r)
    {
        const std::string rowName = "Row " + std::to_string(r);
        Ormel::GameObject* rowObject = kit.Node(rowName.c_str(), go, 0, -14.0f * (float)r);
        auto* row = kit.builder.Script<Game::UIRankingItem>(rowObject, "UIRankingItem");
        if (row == nullptr)
            return (kit.failed = true, nullptr);
        row->txUserPosition = kit.Label("Position", rowObject, -95, 0, 24, 6, "", 11, Rgb(1.0f, 0.85f, 0.3f));
        row->txUserName = kit.Label("Name", rowObject, -25, 0, 110, 6, "", 11);
        row->txUserTime = kit.Label("Time", rowObject, 68, 0, 80, 6, "", 11, Rgb(0.8f, 0.9f, 1.0f));
    }
    return grid;
}

// One tournament's frame at its place on the carousel, with the cup record it is bound to.
Game::UITournament* Frame(frontendkit::Kit& kit, Ormel::GameObject* carousel, int i, const WeeklyCircuitNames& circuitOf,
                          Game::CupData*& data)
{
    const Show& show = kShows[i];
    const std::string name = std::string("Frame ") + show.id;
    Ormel::GameObject* go = kit.Node(name.c_str(), carousel, kFrameStep * (float)i, 0);
    auto* frame = kit.builder.Script<Game::UITournament>(go, "UITournament");
    if (frame == nullptr)
        return (kit.failed = true, nullptr);
    kit.Box("Board", go, 0, 0, kFrameWidth, kFrameHeight, 3, show.colour);
    kit.Label("Cup Name", go, 0, 72, 200, 5, show.name, 14);
    kit.Label("Best", go, -78, 53, 50, 5, "Best", 11, Rgb(0.8f, 0.9f, 1.0f));
    frame->txTrackTime = kit.Label("Best Time", go, -22, 53, 70, 5, "--:--:--", 11);
    frame->txPriceToPlay = kit.Label("Price", go, 75, 53, 60, 5, "", 11, Rgb(1.0f, 0.85f, 0.3f));
    frame->trackSprite = kit.Script<Game::UI2DSprite>("Track Picture", go, "UI2DSprite");
    const OrmelEngine::Color week = Rgb(0.15f, 0.2f, 0.35f);
    frame->btnCuttentWeek =
        kit.Button("This Week", go, -56, 34, 104, 16, 5, week, "THIS WEEK", go, "OnClickCurrentTournament");
    frame->btnLastWeek = kit.Button("Last Week", go, 56, 34, 104, 16, 5, week, "LAST WEEK", go, "OnClickLastTournament");
    frame->grdCurrentRanking = Grid(kit, go, "This Week Ranking");
    frame->grdLastRanking = Grid(kit, go, "Last Week Ranking");
    kit.Button("Play", go, 0, -70, 100, 20, 5, Rgb(0.2f, 0.65f, 0.3f), "PLAY", go, "OnClickPlayTournament");
    if (kit.failed)
        return nullptr;
    frame->grdLastRanking->get_gameObject()->SetActive(false);

    data = Game::NewObject<Game::CupData>();
    data->id = brevix::NewStringUtf8(show.id);
    data->name = brevix::NewStringUtf8(show.name);
    for (int k = 0; k < data->circuit->Count(); ++k)
        (*data->circuit)[k] = brevix::NewStringUtf8(circuitOf(i, k).c_str());
    for (int k = 0; k < data->charracters->Count(); ++k)
        (*data->charracters)[k] = brevix::NewStringUtf8(k + 1 == data->charracters->Count() ? "Me"
                                                                                           : "Kart" + std::to_string(k));
    return frame;
}

// The tournament-end pop-up: its cup, its two text lines and its claim button.
Game::UIFinishTournament* EndPopUp(frontendkit::Kit& kit, Ormel::GameObject* parent)
{
    Ormel::GameObject* go = nullptr;
    Ormel::GameObject* center = nullptr;
    Game::UIPopUp* popUp = kit.PopUp("Tournament End", parent, &center, false, &go);
    auto* end = go != nullptr ? kit.builder.Script<Game::UIFinishTournament>(go, "UIFinishTournament") : nullptr;
    if (popUp == nullptr || end == nullptr)
        return (kit.failed = true, nullptr);
    kit.Box("End Board", center, 0, 0, 240, 150, 40, Rgb(0.12f, 0.2f, 0.45f));
    end->popUp = popUp;
    end->cupSprite = kit.Script<Game::UI2DSprite>("Cup", center, "UI2DSprite");
    end->wonDescription = kit.Label("Won", center, 0, -20, 220, 41, "", 12);
    end->wondDescArabic = kit.Label("Won Arabic", center, 0, -36, 220, 41, "", 12);
    end->btnReclaim = kit.Button("Claim", center, 0, -58, 100, 20, 41, Rgb(0.2f, 0.65f, 0.3f), "CLAIM", go, "OnClickReclaim");
    end->cups = brevix::NewArray<OrmelEngine::Sprite*>(0);
    if (kit.failed)
        return nullptr;
    end->wondDescArabic->get_gameObject()->SetActive(false);
    return end;
}
} // namespace tournamentslevel

bool PlaceWeeklyTournamentsScreen(frontendkit::KitLevel& scene, const MainUIParts& parts,
                                  const WeeklyCircuitNames& circuitOf, std::string& failure)
{
    namespace level = tournamentslevel;
    using frontendkit::Rgb;
    SceneBuilder& builder = scene.builder;
    frontendkit::Kit& kit = scene.kit;
    Ormel::GameObject* panel = parts.tournamentsPanel;
    Game::TournamentsManager* screen = parts.tournaments;
    Ormel::GameObject* screenObject = parts.tournamentsObject;
    // The screen lives in its panel, so it starts when the tournaments zone opens.
    screenObject->GetTransform()->SetParent(panel->GetTransform(), kLocalPositionStays);

    // The client stands at the scene's root: it is kept across scene loads.
    if (builder.Script<Game::Web>(builder.Make("Web", Vector3f(0.0f, 0.0f, 0.0f)), "Web") == nullptr)
        return (failure = builder.GetError(), false);
    // Above what the panel covers in the game (GameTournaments.cpp).
    Game::UILabel* timer = kit.Label("Countdown", panel, 0, 86, 160, 8, "--:--:--", 16, Rgb(1.0f, 0.85f, 0.3f));

    // The carousel: a clipped window that scrolls across, the frames under the centring child.
    Ormel::GameObject* window = kit.Node("Carousel Window", panel, 0, level::kCarouselY);
    auto* clip = builder.Script<Game::UIPanel>(window, "UIPanel");
    auto* view = builder.Script<Game::UIScrollView>(window, "UIScrollView");
    Ormel::GameObject* carousel = kit.Node("Tournament List", window);
    auto* centre = builder.Script<Game::UICenterOnChild>(carousel, "UICenterOnChild");
    if (clip == nullptr || view == nullptr || centre == nullptr || timer == nullptr)
        return (failure = builder.Failed() ? builder.GetError() : "the tournaments carousel cannot be made", false);
    clip->mClipping = Game::UIDrawCallClipping::ConstrainButDontClip;
    clip->mClipRange = OrmelEngine::Vector4{0.0f, 0.0f, (float)level::kFrameWidth + 4.0f, (float)level::kFrameHeight + 4.0f};
    clip->mDepth = 2;
    view->movement = Game::UIScrollViewMovement::Horizontal;
    view->scale = OrmelEngine::Vector3{0.0f, 0.0f, 0.0f};
    screen->Cup = brevix::NewArray<Game::CupData*>(level::kFrames);
    screen->Frames = brevix::NewArray<Game::UITournament*>(level::kFrames);
    for (int i = 0; i < level::kFrames; ++i)
    {
        Game::CupData* data = nullptr;
        Game::UITournament* frame = level::Frame(kit, carousel, i, circuitOf, data);
        if (frame == nullptr)
            return (failure = builder.Failed() ? builder.GetError() : "a tournament frame cannot be made", false);
        (*screen->Cup)[i] = data;
        (*screen->Frames)[i] = frame;
    }
    // The arrows, which the screen enables where a move is possible.
    const OrmelEngine::Color arrowColour = Rgb(0.85f, 0.6f, 0.15f);
    Game::UI2DSprite* left = kit.SpriteButton("Arrow Left", panel, -140, level::kCarouselY, 22, 44, 20, arrowColour,
                                              "<", 16, screenObject, "MoveLeft");
    Game::UI2DSprite* right = kit.SpriteButton("Arrow Right", panel, 140, level::kCarouselY, 22, 44, 20, arrowColour,
                                               ">", 16, screenObject, "MoreRight");
    Game::UIFinishTournament* end = level::EndPopUp(kit, scene.root);
    if (kit.failed || left == nullptr || right == nullptr || end == nullptr)
        return (failure = builder.Failed() ? builder.GetError() : "the tournaments screen cannot be made", false);
    screen->tournamentList = centre;
    screen->btnSwipeLeft = left;
    screen->btnSwipeRight = right;
    screen->txTournamentTimer = timer;
    screen->finisTournament = end;
    return true;
}

bool PlaceTournamentsDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                               std::string& error)
{
    using frontendkit::Rgb;
    return PlaceMainUI(writer, made, files, error, [&](frontendkit::KitLevel& scene, const MainUIParts& parts,
                                                       std::string& failure) {
        // The demo's circuits are named after their show: "CircuitT0_1" to "CircuitT6_4".
        const auto demoCircuit = [](int show, int k) {
            return std::string("Circuit") + tournamentslevel::kShows[show].id + "_" + std::to_string(k + 1);
        };
        if (!PlaceWeeklyTournamentsScreen(scene, parts, demoCircuit, failure))
            return false;
        frontendkit::Kit& kit = scene.kit;
        // The garage shows its sign over the countdown when it opens.
        kit.Box("Garage Sign", parts.garagePanel, 0, 86, 170, 22, 90, Rgb(0.2f, 0.5f, 0.75f));
        kit.Label("Garage Sign Text", parts.garagePanel, 0, 86, 170, 91, "GARAGE", 14);
        if (kit.failed)
            return (failure = scene.builder.Failed() ? scene.builder.GetError() : "the garage's sign cannot be made",
                    false);
        return true;
    });
}
} // namespace databuilder
