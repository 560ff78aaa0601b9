#pragma once
// The race bundle's pieces shared between its files: the assets the circuit scene refers to,
// made in the shared assets first, and the circuit scene itself.

#include <functional>
#include <vector>

#include "Runtime/Math/Color.h"

#include "tools/databuilder/LanguageStrings.h"
#include "tools/databuilder/SceneBuilder.h"

class AudioClip;
class Font;
class ResourceManager;
class TextAsset;

namespace Ormel
{
class Material;
}

namespace Game
{
struct PauseMenu;
struct GUIManager;
struct ResultEvents;
}

namespace OrmelEngine
{
struct AnimationCurve;
struct Color;
struct Font;
namespace UI
{
struct Image;
struct Text;
}
}

namespace databuilder
{
struct RaceAssets
{
    // Every sound of the race plays this clip.
    AudioClip* clip = nullptr;
    AudioClip* music = nullptr;
    TextAsset* catalogue = nullptr;
    // The skid-mark piece the wheels leave.
    Ormel::GameObject* skid = nullptr;
    // Asphalt, dirt, wood, water, coin, diamond and rocks.
    std::vector<Ormel::GameObject*> effects;
    // The launchers by power-up number: 0 the turbo, then the shield and the coin doubler.
    std::vector<Ormel::GameObject*> powerUps;
    Ormel::GameObject* diamond = nullptr;
    // The item segments' layouts: a line of coins, a row of item boxes.
    Ormel::GameObject* coinLayout = nullptr;
    Ormel::GameObject* boxLayout = nullptr;
    // What the random placer scatters: a coin.
    Ormel::GameObject* placedCoin = nullptr;
};

// The race's tags and layers after the ones the process knows.
void RegisterRaceTagsAndLayers();
// The race's shared assets into the builder's current file (sounds, the catalogue, the skid
// piece, the effects, the launchers, the diamond, the pick-ups' layouts) and its resources (the
// part prefabs, the drivers and their voices, the loading pictures, the music, the guided race's
// English strings); false with the builder's reason.
bool PlaceRaceSharedAssets(SceneBuilder& assets, ResourceManager& resources, RaceAssets& race);
// The prefabs of the parts the game's hub sells (tagged, among the resources) into the builder's
// current file; false with the builder's reason.
bool PlaceShopPartPrefabs(SceneBuilder& assets, ResourceManager& resources);
// The race prefabs of the game's own drivers (Grusk, Tobrin, Lumarie, Velisande, whom the hub
// sells, and Brannoc, a rival only), each a figure of its own colour, with their voices at the
// finish, among the resources, into the builder's current file; false with the builder's reason.
bool PlaceGameDriverPrefabs(SceneBuilder& assets, ResourceManager& resources);
// The race catalogue of the game's bundle: the game's parts and its own drivers, so that a race of
// the game draws its rivals from the drivers other than the player's, with the game's parts.
bool GiveGameRivals(RaceAssets& race);

// A curve through (0, start) and (1, end).
OrmelEngine::AnimationCurve* MakeCurve(float start, float end);

// The shape a circuit scene is laid out along: where its checkpoints, pick-ups, grid, cameras and
// ground go.
struct CircuitTrack
{
    // The centre line at t (radians round the lap, 0 on the start line) and the unit direction
    // of travel there.
    std::function<Vector3f(float)> point;
    std::function<Vector3f(float)> heading;
    int checkpoints = 8;
    // The checkpoints' triggers reach this far across the road.
    float checkpointWidth = 16.0f;
    // The grid slot's position, the pole 0.
    std::function<Vector3f(int)> gridSlot;
    // The race camera's rig before the opening, and the finish's two viewpoints.
    Vector3f camera, viewStart, viewFar;
    // What the opening's flights circle.
    Vector3f centre = Vector3f(0, 0, 0);
    // The ground's collider box: its top's centre and its size.
    Vector3f groundCentre = Vector3f(0, 0, 0);
    Vector3f groundSize = Vector3f(120, 1, 120);
    // The circuit places what the karts drive on itself (on kRaceGroundLayer, tagged as asphalt),
    // in place of the flat box.
    bool ownGround = false;
    // The race camera's clear colour; none (alpha 0) leaves the camera's own.
    ColorRGBAf sky = ColorRGBAf(0, 0, 0, 0);
    // Gives the kart of the grid slot what shows it, when set; false with the builder's reason.
    std::function<bool(SceneBuilder&, Ormel::GameObject*, int)> dressKart;
};

// The circuit scene racing the laps along the track into the builder's current file; false with
// the builder's reason. With tyreTracks the karts lay tracks through the demo's own layer script.
bool PlaceCircuit(SceneBuilder& scene, const RaceAssets& assets, const CircuitTrack& track, int laps,
                  bool tyreTracks);
// The demo's oval circuit.
bool PlaceDemoCircuit(SceneBuilder& scene, const RaceAssets& assets, int laps, bool tyreTracks = true);
// The layer of what the karts drive on.
inline constexpr int kRaceGroundLayer = 9;
// The layers of the HUD camera's world and of the mini-map, which the race camera leaves out.
inline constexpr int kRaceHudLayer = 5;
inline constexpr int kRaceMiniMapLayer = 11;

// The race HUD over a circuit scene, its texts in the font; false with the builder's reason. Its
// pause menu comes back through `pauseMenu` and its manager through `manager` when asked for;
// without `demoMessages` the HUD demo's script, which posts two messages at the start and logs
// the finish, is left out. With `pauseButton` the HUD has its pause button at the upper left,
// beside the clock, which the device's back key presses while the race runs.
bool PlaceRaceHud(SceneBuilder& scene, const RaceAssets& assets, OrmelEngine::Font* font,
                  Game::PauseMenu** pauseMenu = nullptr, bool demoMessages = true,
                  Game::GUIManager** manager = nullptr, bool pauseButton = false);
// The steering wheel's HUD beside the race HUD (the level "HUD wheel demo"): its canvas texts in
// the font, the place as a text mesh in the mesh font drawn with its material; false with the
// builder's reason. With demoLog the demo's script logs what the wheel tells the race. The
// mini-map outlines the track when given, the demo's oval otherwise.
bool PlaceRaceHudWheel(SceneBuilder& scene, OrmelEngine::Font* font, ::Font* meshFont, Ormel::Material* meshFontMaterial,
                       bool demoLog = true, const CircuitTrack* track = nullptr);
// The race's end screens over the race HUD of the manager (the level "Results demo"): the cup
// ranking, the end-of-race and league panels with their texts in the font, the demo cup and the
// script that plays the panels' animation events; false with the builder's reason. Without
// demoScript (the game's circuits) no demo cup is set, the ranking has a Continue button that
// closes it, the screens follow the screen's height, and the game's own timeline plays the
// panels' events (given back in madeTimeline).
bool PlaceRaceResults(SceneBuilder& scene, const RaceAssets& assets, OrmelEngine::Font* font,
                      Game::GUIManager* manager, bool demoScript = true, Game::ResultEvents** madeTimeline = nullptr);

// The guided first race's interface, power-up controls and tips over a circuit scene with the
// race HUD and the steering wheel's HUD, its texts in the font (the level "Tutorial"); false with
// the builder's reason. With demoScript the demo's script stands in for the tournament list that
// marks the circuit for the race's tips, and logs what the guided race saves.
bool PlaceTutorialRace(SceneBuilder& scene, OrmelEngine::Font* font, Game::PauseMenu* pause, bool demoScript = true);
// The English entries of the guided race's steps.
const std::vector<StringEntry>& TutorialStepStrings();

namespace racehudlevel
{
// The race HUD's graphics: a coloured image on the canvas element, and a text centred in it.
OrmelEngine::UI::Image* PlaceHudImage(SceneBuilder& builder, Ormel::GameObject* element, OrmelEngine::Color colour);
OrmelEngine::UI::Text* PlaceHudText(SceneBuilder& builder, Ormel::GameObject* element, OrmelEngine::Font* font,
                                    const char* content, int size, OrmelEngine::Color colour);
} // namespace racehudlevel
} // namespace databuilder
