// The game's hub's tournament selection (GameHubTournaments.h).

#include "tools/databuilder/GameHubTournaments.h"

#include <set>
#include <vector>

#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "game/framework/BasicButton.h"
#include "game/frontend/HubScreens.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/UIManager.h"
#include "game/online/TournamentScreen.h"
#include "game/online/Tournaments.h"
#include "tools/databuilder/GameCircuits.h"
#include "tools/databuilder/GameMainScreens.h"
#include "tools/databuilder/HubLevel.h"
#include "tools/databuilder/TournamentSelectionParts.h"

namespace databuilder
{
namespace gamehubtournaments
{
// The training cup is open from the start (the main UI saves it open too); one win there opens
// the moon cup, and so on, each a little further. Each row's circuits share a look, the night
// cup's are raced in the dark. The rivals go gently in the training cup, a beginner's first
// tournament, where a child's first podium comes soon, and faster in every later one.
const TournamentSelectionSpec kTournaments[] = {
    {"Training Cup", "tourTraining", 0, ColorRGBAf(0.95f, 0.7f, 0.25f, 1.0f), {"SunBay", "SunHill", "SunCliff"}, 0.7f,
     0.9f},
    {"Moon Cup", "tourMoon", 3, ColorRGBAf(0.5f, 0.55f, 0.9f, 1.0f), {"MoonCrater", "MoonDust", "MoonRidge", "MoonValley"},
     0.8f, 1.0f},
    {"Star Cup", "tourStar", 9, ColorRGBAf(0.85f, 0.35f, 0.75f, 1.0f),
     {"StarGate", "StarField", "StarRing", "StarDock", "StarNova"}, 0.85f, 1.05f},
    {"Night Cup", "tourNight", 18, ColorRGBAf(0.25f, 0.35f, 0.6f, 1.0f),
     {"Circuit30", "Circuit26", "Circuit18N", "Circuit52", "Circuit19", "Circuit12"}, 0.9f, 1.1f},
};

// The screen stands where the demo level's does, a unit before the home's middle; its backdrop
// hides the home (the energy bar, the repair button, the icons) below the header's balances.
constexpr const char* kRaceMusic = "Demo";

const Vector3f kScreenAt(0.0f, 0.0f, -1.0f);
constexpr float kBackdropTop = 5.3f;
const ColorRGBAf kBackdrop(0.1f, 0.11f, 0.16f, 1.0f);

// Every circuit named is one of the game's, and the night flag is the circuit's own.
bool CheckCircuits(std::string& error)
{
    std::set<std::string> held;
    for (const CircuitDescription& circuit : GameCircuits())
        held.insert(circuit.name);
    for (const TournamentSelectionSpec& spec : kTournaments)
        for (const char* name : spec.circuits)
            if (held.count(name) == 0)
                return (error = std::string("the tournament ") + spec.name + " names the circuit " + name +
                                ", which the game's bundle does not hold",
                        false);
    return true;
}

bool IsNight(const std::string& name)
{
    for (const CircuitDescription& circuit : GameCircuits())
        if (name == circuit.name)
            return circuit.night;
    return false;
}
} // namespace gamehubtournaments

bool PlaceGameHubTournaments(hubparts::Kit& kit, HubScene& hub, Game::HubScreens& screens, HubTournamentsBack& backKey,
                             std::string& error)
{
    namespace level = gamehubtournaments;
    if (!level::CheckCircuits(error))
        return false;
    SceneBuilder& builder = kit.builder;
    TournamentSelectionTextures textures;
    TournamentSelectionParts parts;
    const std::vector<TournamentSelectionSpec> tournaments(std::begin(level::kTournaments), std::end(level::kTournaments));
    if (!PlaceTournamentSelectionTextures(kit, textures, error) ||
        !PlaceTournamentSelection(kit, hub.camera, hub.economy, tournaments, textures, parts, error))
        return false;
    // The catalogue's circuits: three laps each, the night ones in their night set-up, to the race
    // music the resources hold ("Music/Demo": a circuit's own tone stays in its scene).
    for (Game::TournamentDesc* tournament : *parts.mode->tournaments)
        for (Game::CircuitDesc* circuit : *tournament->circuits)
        {
            circuit->night = level::IsNight(brevix::ToUtf8(circuit->name));
            circuit->music = brevix::NewStringUtf8(level::kRaceMusic);
        }

    // What shows only while the screen is open: the backdrop, the stars earned, the unlock button
    // (which the screen shows or hides itself within it) and BACK, the options menu's return.
    Ormel::GameObject* shown = builder.Make("Tournaments Shown", Vector3f(0.0f, 0.0f, 0.0f), parts.root);
    Ormel::GameObject* backdrop = nullptr;
    if (shown == nullptr ||
        hubparts::PlaceQuad(kit, "Backdrop", shown, Vector3f(0.0f, level::kBackdropTop - 10.0f, 0.4f), level::kBackdrop,
                            Vector2f(40.0f, 20.0f), &backdrop) == nullptr)
        return (error = builder.GetError(), false);
    for (Ormel::GameObject* piece : {parts.stars, parts.unlock})
        if (!piece->GetTransform()->SetParent(shown->GetTransform(), kWorldPositionStays))
            return (error = "the tournament screen's pieces cannot be put together", false);
    // The stars earned beside a star, as the frames show them.
    const Vector3f starsAt = parts.stars->GetTransform()->GetWorldPosition();
    if (hubparts::PlaceQuad(kit, "Star", shown, starsAt + Vector3f(-0.75f, 0.0f, 0.0f), ColorRGBAf(1.0f, 0.85f, 0.1f, 1.0f),
                            Vector2f(0.45f, 0.45f)) == nullptr)
        return (error = builder.GetError(), false);
    Ormel::GameObject* backFace = nullptr;
    Game::BasicButton* back = hubparts::PlaceButton(kit, "Tournaments Back", shown, Vector3f(-6.2f, -2.9f, -0.1f),
                                                    Vector2f(2.0f, 0.8f), ColorRGBAf(0.95f, 0.55f, 0.1f, 1.0f), "BACK",
                                                    &backFace);
    if (back == nullptr)
        return (error = builder.GetError(), false);
    parts.root->GetTransform()->SetWorldPosition(level::kScreenAt);

    hub.manager->tournamentControl = parts.control;
    screens.tournamentsShown = Twin<OrmelEngine::GameObject>(shown);
    screens.tournamentsBack = back;
    if (screens.options != nullptr)
        screens.options->ControlTorneo = parts.control;
    backKey.unlockPopUp = parts.popUp;
    backKey.unlockClose = parts.popUpClose;
    backKey.back = back;
    return !builder.Failed() || (error = builder.GetError(), false);
}
} // namespace databuilder
