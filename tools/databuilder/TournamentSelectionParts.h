#pragma once
// The hub's tournament selection as the "Hub tournaments demo" level and the game's hub place it,
// drawn with the hub's kit for a camera 10 before the origin: "Tournaments" carries the screen
// (`TournamentControl`); its row "TournamentContainer" (`TournamentMode`, `SwipeControl`, `Swipe`)
// holds one item per tournament (its plate, the lock with the stars it needs, the open plate and
// the cleared mark), with the tap area over it, the name plate, the unlock button with its price
// and the stars count; the open tournament's title and stars, the frame sets for 3 to 6 circuits,
// and on the kit's layer the unlock pop-up with its price and its buy and close buttons. The
// screen is not set up; the catalogue holds the tournaments with their circuits in the order
// given (each circuit of three laps by day; the level sets what else its race needs).
#include <string>
#include <vector>

#include "Runtime/Math/Color.h"
#include "game/online/Tournaments.h"
#include "tools/databuilder/HubParts.h"

namespace OrmelEngine
{
struct Texture;
}
namespace Game
{
struct PurchaseAdventure;
struct ShowAndHideAnim;
struct Swipe;
struct TournamentControl;
struct TournamentMode;
} // namespace Game

namespace databuilder
{
struct TournamentSelectionSpec
{
    const char* name;
    // The key of its shown name among the languages' texts.
    const char* id;
    int starts;
    // Its plate's colour (dimmed while it is locked).
    ColorRGBAf colour;
    std::vector<const char*> circuits;
    // The bounds of the rivals' difficulty.
    float difficultyMin = 0.9f;
    float difficultyMax = 1.1f;
};

// The textures the frames show that are not a circuit's picture: the stripes of a circuit still
// being built and a badge per place (gold, silver, bronze, then blue, a dot for each place).
struct TournamentSelectionTextures
{
    Texture2D* underConstruction = nullptr;
    brevix::Array<OrmelEngine::Texture*>* positions = nullptr;
};
bool PlaceTournamentSelectionTextures(hubparts::Kit& kit, TournamentSelectionTextures& textures, std::string& error);

struct TournamentSelectionParts
{
    Ormel::GameObject* root = nullptr;
    Ormel::GameObject* row = nullptr;
    Ormel::GameObject* plate = nullptr;
    Ormel::GameObject* unlock = nullptr;
    Ormel::GameObject* stars = nullptr;
    Game::TournamentControl* control = nullptr;
    Game::TournamentMode* mode = nullptr;
    Game::Swipe* swipe = nullptr;
    Game::PurchaseAdventure* purchase = nullptr;
    // The pop-up's object on the kit's layer, and its close button.
    Ormel::GameObject* popUp = nullptr;
    Ormel::GameObject* popUpClose = nullptr;
};

// Places the screen into the kit's builder's file; the pop-up goes below economy.kitRoot. False
// (the reason in error) when a part cannot be made.
bool PlaceTournamentSelection(hubparts::Kit& kit, Camera* camera, const hubparts::Economy& economy,
                              const std::vector<TournamentSelectionSpec>& tournaments,
                              const TournamentSelectionTextures& textures, TournamentSelectionParts& parts,
                              std::string& error);

// A mover of the screen's pieces: shown at the object's place, hidden at dest from it.
Game::ShowAndHideAnim* PlaceTournamentSelectionMover(SceneBuilder& builder, Ormel::GameObject* object, Vector3f dest);
} // namespace databuilder
