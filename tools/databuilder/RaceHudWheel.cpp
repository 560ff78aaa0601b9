// The race bundle's level "HUD wheel demo": the circuit and the race HUD of "HUD demo", plus a
// second overlay canvas under it with the steering wheel (its highlight, a plate with a bar and
// a red nub that show its turn), the clock, the lap and the lap count, the coins and the
// diamonds, the track line with its markers and the respawn button, on a canvas of the HUD
// camera, in whose world the arrow drops onto the player's kart and the place shows as a text
// mesh; and the mini-map, a camera looking down on the karts' markers
// and the oval's outline from a corner of the screen. The wheel's log script writes what the
// wheel tells the race core.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "game/demo/HudWheelDemo.h"
#include "game/race/Chronometer.h"
#include "game/race/MiniMap.h"
#include "game/race/RaceCounters.h"
#include "game/race/RespawnButton.h"
#include "game/race/WheelRound.h"
#include "scriptapi/ui/Button.h"
#include "scriptapi/ui/Image.h"
#include "scriptapi/ui/Text.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/RaceDataParts.h"
#include "tools/databuilder/UnlitColorShader.h"

namespace databuilder
{
namespace racehudwheel
{
using OrmelEngine::Color;

constexpr float kScreenWidth = 320.0f;
constexpr float kScreenHeight = 240.0f;
// The HUD camera stands this far in front of the canvas's plane, in a world of its own far below
// the circuit whose x = 0 is the screen's middle, so that mirroring the wheel's side is negating x.
constexpr float kHudCameraDistance = 20.0f;
constexpr float kHudWorldY = -5000.0f;
// The mini-map's markers and the oval's outline hang this high above the circuit.
constexpr float kMapHeight = 100.0f;
// The circuit's oval, as the circuit scene lays it out.
constexpr float kOvalX = 11.0f;
constexpr float kOvalZ = 18.0f;

// A mesh of coloured triangles, placed in the scene's file.
Mesh* MakeColouredMesh(SceneBuilder& builder, const char* name, const std::vector<Vector3f>& vertices,
                       const std::vector<ColorRGBA32>& colours, const std::vector<uint32_t>& triangles)
{
    auto* mesh = builder.Asset<Mesh>(kClassMesh, name);
    if (mesh == nullptr)
        return nullptr;
    mesh->SetVertices(vertices.data(), (int)vertices.size());
    mesh->SetColors32(colours.data(), (int)colours.size());
    if (!mesh->SetTriangles(triangles.data(), (int)triangles.size(), 0, kPrimitiveTriangles, 0))
    {
        builder.Fail(std::string("the triangles of ") + name + " cannot be set");
        return nullptr;
    }
    mesh->RecalculateBounds();
    return mesh;
}

// A flat square of the side in the x-z plane, all of one colour.
Mesh* MakeMarkerMesh(SceneBuilder& builder, const char* name, float side, ColorRGBA32 colour)
{
    const float h = side * 0.5f;
    return MakeColouredMesh(builder, name, {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}},
                            std::vector<ColorRGBA32>(4, colour), {0, 1, 2, 0, 2, 3});
}

// The track's outline (the oval's without one), a band 1.2 wide along the track's middle.
Mesh* MakeOvalMesh(SceneBuilder& builder, const CircuitTrack* track)
{
    const int kSegments = track != nullptr ? 160 : 48;
    std::vector<Vector3f> vertices;
    std::vector<uint32_t> triangles;
    for (int i = 0; i < kSegments; ++i)
    {
        const float t = 6.2831853f * (float)i / (float)kSegments;
        for (float band : {-0.6f, 0.6f})
        {
            if (track == nullptr)
            {
                vertices.push_back(Vector3f((kOvalX + band) * std::sin(t), 0.0f, (kOvalZ + band) * std::cos(t)));
                continue;
            }
            const Vector3f ahead = track->heading(t);
            vertices.push_back(track->point(t) + Vector3f(ahead.z, 0.0f, -ahead.x) * band);
        }
        const uint32_t a = (uint32_t)(2 * i), b = (uint32_t)(2 * ((i + 1) % kSegments));
        triangles.insert(triangles.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    return MakeColouredMesh(builder, "MiniMapOval", vertices,
                            std::vector<ColorRGBA32>(vertices.size(), ColorRGBA32(90, 110, 100, 255)), triangles);
}

// A downward arrow of the size, its tip at the origin, in the x-y plane.
Mesh* MakeArrowMesh(SceneBuilder& builder)
{
    const ColorRGBA32 yellow(255, 220, 40, 255);
    return MakeColouredMesh(builder, "PlayerArrow",
                            {{0, 0, 0}, {-10, 14, 0}, {10, 14, 0}, {-4, 14, 0}, {4, 14, 0}, {4, 26, 0}, {-4, 26, 0}},
                            std::vector<ColorRGBA32>(7, yellow), {0, 1, 2, 3, 4, 5, 3, 5, 6});
}

// A game object on the layer drawing the mesh with the material.
Ormel::GameObject* PlaceMeshObject(SceneBuilder& builder, const char* name, Vector3f at, Ormel::GameObject* parent,
                                   Mesh* mesh, Ormel::Material* material, int layer)
{
    Ormel::GameObject* object = builder.Make(name, at, parent);
    object->SetLayer(layer);
    auto* filter = builder.Add<MeshFilter>(object, kClassMeshFilter);
    auto* renderer = builder.Add<MeshRenderer>(object, kClassMeshRenderer);
    if (filter == nullptr || renderer == nullptr || mesh == nullptr)
        return nullptr;
    filter->SetSharedMesh(mesh->GetInstanceID());
    renderer->SetMaterialAt(material->GetInstanceID(), 0);
    return object;
}

OrmelEngine::UI::Image* PlaceImage(SceneBuilder& builder, Ormel::GameObject* element, Color colour)
{
    return racehudlevel::PlaceHudImage(builder, element, colour);
}

// A text of the canvas, aligned as asked.
OrmelEngine::UI::Text* PlaceAlignedText(SceneBuilder& builder, Ormel::GameObject* element, OrmelEngine::Font* font,
                                        const char* content, int size, Color colour, OrmelEngine::TextAnchor alignment)
{
    OrmelEngine::UI::Text* text = racehudlevel::PlaceHudText(builder, element, font, content, size, colour);
    if (text != nullptr)
        text->m_FontData.m_Alignment = alignment;
    return text;
}

Camera* PlaceHudCamera(SceneBuilder& builder)
{
    Ormel::GameObject* view =
        builder.Make("HUDCamera", Vector3f(0.0f, kHudWorldY, -kHudCameraDistance));
    auto* camera = builder.Add<Camera>(view, kClassCamera);
    if (camera == nullptr)
        return nullptr;
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(kScreenHeight * 0.5f);
    camera->SetNear(0.3f);
    camera->SetFar(1000.0f);
    camera->SetClearFlags(Camera::kDepthOnly);
    camera->SetCullingMask(1u << kRaceHudLayer);
    camera->SetDepth(1.0f);
    return camera;
}

// The mini-map: a camera straight above the oval, drawing its markers' layer into the right
// top of the screen over a dark green.
Camera* PlaceMiniMapCamera(SceneBuilder& builder, const CircuitTrack* track)
{
    // Over the track's middle, seeing all of it.
    Vector3f middle(0, 0, 0);
    float reach = kOvalZ;
    if (track != nullptr)
    {
        middle = Vector3f(track->groundCentre.x, 0.0f, track->groundCentre.z);
        // The ground reaches 30 past the track on every side.
        reach = 0.5f * std::max(track->groundSize.x, track->groundSize.z) - 30.0f;
    }
    Ormel::GameObject* view = builder.Make("MiniMapCamera", middle + Vector3f(0.0f, kMapHeight + 50.0f, 0.0f));
    view->GetTransform()->SetLocalRotation(Facing(Vector3f(0, -1, 0), Vector3f(0, 0, 1)));
    auto* camera = builder.Add<Camera>(view, kClassCamera);
    if (camera == nullptr)
        return nullptr;
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(reach + 3.0f);
    camera->SetNear(1.0f);
    camera->SetFar(100.0f);
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.08f, 0.2f, 0.12f, 1.0f));
    camera->SetCullingMask(1u << kRaceMiniMapLayer);
    camera->SetNormalizedViewportRect(Rectf(0.55f, 0.6f, 0.2f, 0.32f));
    camera->SetDepth(2.0f);
    return camera;
}
} // namespace racehudwheel

bool PlaceRaceHudWheel(SceneBuilder& builder, OrmelEngine::Font* font, ::Font* meshFont, Ormel::Material* meshFontMaterial,
                       bool demoLog, const CircuitTrack* circuitTrack)
{
    namespace level = racehudwheel;
    using OrmelEngine::Color;
    using OrmelEngine::TextAnchor;

    auto* shader = builder.Asset<Shader>(kClassShader, "Demo/UnlitColor");
    auto* flat = builder.Asset<Ormel::Material>(kClassMaterial, "HudFlat");
    if (shader == nullptr || flat == nullptr)
        return false;
    shader->SetScriptText(kUnlitColorShader);
    flat->SetShader(shader);

    Camera* hudCamera = level::PlaceHudCamera(builder);
    if (hudCamera == nullptr || level::PlaceMiniMapCamera(builder, circuitTrack) == nullptr)
        return false;

    // The second canvas, drawn by the HUD camera (under the race HUD's overlay, whose pause menu
    // covers it), laid out for 320 x 240 and where the canvas puts it for that screen, as the
    // wheel takes its place on the screen when the scene wakes.
    Ormel::GameObject* root = builder.MakeUI("HUD Wheel");
    root->SetLayer(kRaceHudLayer);
    auto* rootRect = static_cast<UI::RectTransform*>(root->GetTransform());
    rootRect->SetSizeDelta(Vector2f(level::kScreenWidth, level::kScreenHeight));
    rootRect->SetLocalPosition(Vector3f(0.0f, level::kHudWorldY, 0.0f));
    UI::Canvas* canvas = builder.Add<UI::Canvas>(root, kClassCanvas);
    if (canvas == nullptr)
        return false;
    canvas->SetRenderMode(UI::kCanvasScreenSpaceCamera);
    canvas->SetCamera(hudCamera);
    canvas->SetPlaneDistance(level::kHudCameraDistance);

    // The wheel at the lower left of its anchor, which stands in the screen's middle so that
    // mirroring it puts the wheel at the lower right: the highlight under it, then the plate
    // with its bar and nub.
    Ormel::GameObject* wheelAnchor =
        PlaceAnchoredUI(builder, "WheelAnchor", root, Vector2f(0.5f, 0.5f), Vector2f(0, 0), Vector2f(0, 0));
    const Vector2f wheelAt(52.0f - level::kScreenWidth * 0.5f, 52.0f - level::kScreenHeight * 0.5f);
    Ormel::GameObject* shadowObject =
        PlaceAnchoredUI(builder, "WheelShadow", wheelAnchor, Vector2f(0.5f, 0.5f), wheelAt, Vector2f(84, 84));
    builder.Add<UI::CanvasRenderer>(shadowObject, kClassCanvasRenderer);
    auto* shadow = builder.EngineScript<OrmelEngine::UI::RawImage>(shadowObject, "RawImage", "OrmelEngine.UI");
    Ormel::GameObject* wheelObject =
        PlaceAnchoredUI(builder, "Wheel", wheelAnchor, Vector2f(0.5f, 0.5f), wheelAt, Vector2f(64, 64));
    bool made = shadow != nullptr && level::PlaceImage(builder, wheelObject, Color{0.25f, 0.27f, 0.32f, 1.0f}) != nullptr;
    Ormel::GameObject* bar =
        PlaceAnchoredUI(builder, "Bar", wheelObject, Vector2f(0.5f, 0.5f), Vector2f(0, 0), Vector2f(60, 10));
    Ormel::GameObject* nub =
        PlaceAnchoredUI(builder, "Nub", wheelObject, Vector2f(0.5f, 0.5f), Vector2f(0, 24), Vector2f(10, 16));
    made = made && level::PlaceImage(builder, bar, Color{0.85f, 0.87f, 0.9f, 1.0f}) != nullptr &&
           level::PlaceImage(builder, nub, Color{0.9f, 0.15f, 0.15f, 1.0f}) != nullptr;
    auto* wheel = builder.Script<Game::WheelRound>(wheelObject, "WheelRound");
    Ormel::GameObject* powerUps =
        PlaceAnchoredUI(builder, "PowerUpsAnchor", root, Vector2f(0.5f, 0.5f), Vector2f(0, 0), Vector2f(0, 0));
    if (!made || wheel == nullptr)
        return false;
    shadow->m_Color = Color{1.0f, 0.9f, 0.4f, 1.0f};
    wheel->cam = Twin<OrmelEngine::Camera>(hudCamera);
    wheel->shadow = shadow;
    wheel->wheelAnchor = Twin<OrmelEngine::Transform>(wheelAnchor->GetTransform());
    wheel->powerUpsAnchor = Twin<OrmelEngine::Transform>(powerUps->GetTransform());

    // The read-outs with texts on an overlay canvas of their own, laid out as the canvas lays
    // itself out on a screen of 320 x 240: the clock, the lap of the laps, the coins and the
    // diamonds along the top, and the respawn button.
    Ormel::GameObject* texts = builder.MakeUI("HUD Counters");
    auto* textsRect = static_cast<UI::RectTransform*>(texts->GetTransform());
    textsRect->SetSizeDelta(Vector2f(level::kScreenWidth, level::kScreenHeight));
    textsRect->SetLocalPosition(Vector3f(level::kScreenWidth * 0.5f, level::kScreenHeight * 0.5f, 0.0f));
    UI::Canvas* textCanvas = builder.Add<UI::Canvas>(texts, kClassCanvas);
    if (textCanvas == nullptr)
        return false;
    textCanvas->SetRenderMode(UI::kCanvasScreenSpaceOverlay);
    // Under the race HUD's canvas, whose pause menu covers it.
    textCanvas->SetSortingOrder(-1);
    // Dark plates under the texts, which the race's light background would drown.
    const Color plate{0.05f, 0.07f, 0.15f, 0.75f};
    Ormel::GameObject* leftPlate =
        PlaceAnchoredUI(builder, "TimePlate", texts, Vector2f(0, 1), Vector2f(50, -26), Vector2f(96, 48));
    Ormel::GameObject* rightPlate =
        PlaceAnchoredUI(builder, "WalletPlate", texts, Vector2f(1, 1), Vector2f(-40, -24), Vector2f(76, 44));
    if (level::PlaceImage(builder, leftPlate, plate) == nullptr || level::PlaceImage(builder, rightPlate, plate) == nullptr)
        return false;
    const Color white{1.0f, 1.0f, 1.0f, 1.0f}, gold{1.0f, 0.85f, 0.3f, 1.0f}, cyan{0.5f, 0.9f, 1.0f, 1.0f};
    Ormel::GameObject* clockObject =
        PlaceAnchoredUI(builder, "Clock", texts, Vector2f(0, 1), Vector2f(50, -14), Vector2f(96, 22));
    auto* clock = builder.Script<Game::Chronometer>(clockObject, "Chronometer");
    Ormel::GameObject* clockText =
        PlaceAnchoredUI(builder, "ClockText", clockObject, Vector2f(0.5f, 0.5f), Vector2f(0, 0), Vector2f(96, 22));
    Ormel::GameObject* lapObject =
        PlaceAnchoredUI(builder, "Lap", texts, Vector2f(0, 1), Vector2f(16, -36), Vector2f(28, 22));
    // Wide enough for "/100", the most laps the counter shows (the guided race's), from the
    // same left edge as before.
    Ormel::GameObject* lapsObject =
        PlaceAnchoredUI(builder, "Laps", texts, Vector2f(0, 1), Vector2f(54, -36), Vector2f(48, 22));
    Ormel::GameObject* coinsObject =
        PlaceAnchoredUI(builder, "Coins", texts, Vector2f(1, 1), Vector2f(-40, -14), Vector2f(76, 22));
    Ormel::GameObject* diamondsObject =
        PlaceAnchoredUI(builder, "Diamonds", texts, Vector2f(1, 1), Vector2f(-40, -34), Vector2f(76, 22));
    auto* lap = builder.Script<Game::LapCounter>(lapObject, "LapCounter");
    auto* laps = builder.Script<Game::LapsCounter>(lapsObject, "LapsCounter");
    auto* coins = builder.Script<Game::MoneyCounter>(coinsObject, "MoneyCounter");
    auto* diamonds = builder.Script<Game::DiamondCounter>(diamondsObject, "DiamondCounter");
    auto* coinSwitch = builder.Script<Game::GameTypeActivate>(coinsObject, "GameTypeActivate");
    if (clock == nullptr || lap == nullptr || laps == nullptr || coins == nullptr || diamonds == nullptr ||
        coinSwitch == nullptr)
        return false;
    // Both game modes keep the coins.
    coinSwitch->gameType = static_cast<Game::GameTypeFilter>(3);
    clock->text = level::PlaceAlignedText(builder, clockText, font, "00:00:00", 18, white, TextAnchor::MiddleCenter);
    lap->text = level::PlaceAlignedText(builder, lapObject, font, "1", 18, white, TextAnchor::MiddleRight);
    laps->text = level::PlaceAlignedText(builder, lapsObject, font, "/1", 18, white, TextAnchor::MiddleLeft);
    coins->text = level::PlaceAlignedText(builder, coinsObject, font, "000000", 16, gold, TextAnchor::MiddleRight);
    diamonds->text = level::PlaceAlignedText(builder, diamondsObject, font, "000000", 16, cyan, TextAnchor::MiddleRight);
    if (clock->text == nullptr || lap->text == nullptr || laps->text == nullptr || coins->text == nullptr ||
        diamonds->text == nullptr)
        return false;

    // The track line along the bottom: a grey bar from the path's start to its finish, the
    // player's marker in yellow and the opponents' in red, copied from a template kept off the
    // screen.
    Ormel::GameObject* line =
        PlaceAnchoredUI(builder, "TrackLine", root, Vector2f(0.5f, 0), Vector2f(-20, 14), Vector2f(150, 4));
    Ormel::GameObject* left =
        PlaceAnchoredUI(builder, "Start", line, Vector2f(0, 0.5f), Vector2f(0, 0), Vector2f(0, 0));
    Ormel::GameObject* right =
        PlaceAnchoredUI(builder, "Finish", line, Vector2f(1, 0.5f), Vector2f(0, 0), Vector2f(0, 0));
    Ormel::GameObject* playerMark =
        PlaceAnchoredUI(builder, "PlayerMark", line, Vector2f(0, 0.5f), Vector2f(0, 0), Vector2f(10, 10));
    Ormel::GameObject* opponentMark =
        PlaceAnchoredUI(builder, "OpponentMark", root, Vector2f(0, 0), Vector2f(-500, -500), Vector2f(7, 7));
    auto* track = builder.Script<Game::TrackLine>(line, "TrackLine");
    made = level::PlaceImage(builder, line, Color{0.6f, 0.6f, 0.65f, 1.0f}) != nullptr &&
           level::PlaceImage(builder, opponentMark, Color{0.9f, 0.2f, 0.2f, 1.0f}) != nullptr &&
           level::PlaceImage(builder, playerMark, Color{1.0f, 0.85f, 0.1f, 1.0f}) != nullptr;
    if (!made || track == nullptr)
        return false;
    track->left = Twin<OrmelEngine::Transform>(left->GetTransform());
    track->right = Twin<OrmelEngine::Transform>(right->GetTransform());
    track->main = Twin<OrmelEngine::Transform>(playerMark->GetTransform());
    track->chars = Twin<OrmelEngine::GameObject>(opponentMark);
    // The line runs toward the wheel's side.
    wheel->invertObjs = brevix::NewArray<OrmelEngine::Transform*>(1);
    (*wheel->invertObjs)[0] = Twin<OrmelEngine::Transform>(line->GetTransform());

    // The respawn button rests below the bottom edge and rises 120 when the kart stands.
    Ormel::GameObject* respawnObject =
        PlaceAnchoredUI(builder, "Respawn", texts, Vector2f(1, 0), Vector2f(-36, -30), Vector2f(56, 26));
    auto* respawn = builder.Script<Game::ButtonRespaw>(respawnObject, "ButtonRespaw");
    auto* respawnButton = builder.EngineScript<OrmelEngine::UI::Button>(respawnObject, "Button", "OrmelEngine.UI");
    Ormel::GameObject* respawnLabel =
        PlaceAnchoredUI(builder, "Label", respawnObject, Vector2f(0.5f, 0.5f), Vector2f(0, 0), Vector2f(56, 26));
    if (level::PlaceImage(builder, respawnObject, Color{0.85f, 0.45f, 0.15f, 1.0f}) == nullptr || respawn == nullptr ||
        respawnButton == nullptr || respawnButton->m_OnClick == nullptr ||
        level::PlaceAlignedText(builder, respawnLabel, font, "Back", 14, white, TextAnchor::MiddleCenter) == nullptr)
        return false;
    auto* call = brevix::New<OrmelEngine::Events::PersistentCall>();
    call->ctor();
    call->m_Target = respawn;
    call->m_MethodName = brevix::NewStringUtf8("OnButtonRespawClick");
    call->m_Mode = OrmelEngine::Events::PersistentListenerMode::Void;
    respawnButton->m_OnClick->m_PersistentCalls->m_Calls->Add(call);

    // In the HUD camera's world: the place as a text mesh under the clock, and the arrow.
    Ormel::GameObject* placeObject = builder.Make(
        "Place", Vector3f(24.0f - level::kScreenWidth * 0.5f, level::kHudWorldY + 172.0f - level::kScreenHeight * 0.5f, 0.0f));
    placeObject->SetLayer(kRaceHudLayer);
    auto* placeRenderer = builder.Add<MeshRenderer>(placeObject, kClassMeshRenderer);
    auto* placeMesh = builder.Add<TextMesh>(placeObject, kClassTextMesh);
    auto* place = builder.Script<Game::PositionCounter>(placeObject, "PositionCounter");
    Mesh* arrowMesh = level::MakeArrowMesh(builder);
    Ormel::GameObject* arrowObject =
        level::PlaceMeshObject(builder, "PlayerArrow", Vector3f(0, 0, 0), nullptr, arrowMesh, flat, kRaceHudLayer);
    auto* arrow = arrowObject != nullptr ? builder.Script<Game::ArrowPlayer>(arrowObject, "ArrowPlayer") : nullptr;
    if (placeRenderer == nullptr || placeMesh == nullptr || place == nullptr || arrow == nullptr)
        return false;
    placeRenderer->SetMaterialAt(meshFontMaterial->GetInstanceID(), 0);
    placeMesh->Reset();
    placeMesh->SetFont(meshFont->GetInstanceID());
    placeMesh->SetAnchor(kTextAnchorMiddleLeft);
    placeMesh->SetColor(ColorRGBA32(20, 30, 90, 255));
    placeMesh->SetCharacterSize(10.0f);
    placeMesh->SetText("-/-");
    arrow->duration = Game::ArrowPlayer::kDefaultDuration;
    arrow->guiCam = Twin<OrmelEngine::Camera>(hudCamera);

    // The mini-map's markers and the oval above the circuit; the opponents' template waits
    // inactive.
    Ormel::GameObject* map = builder.Make("MiniMap", Vector3f(0, 0, 0));
    Mesh* playerMesh = level::MakeMarkerMesh(builder, "PlayerMarker", 3.2f, ColorRGBA32(255, 220, 30, 255));
    Mesh* opponentMesh = level::MakeMarkerMesh(builder, "OpponentMarker", 2.6f, ColorRGBA32(230, 50, 50, 255));
    Ormel::GameObject* mainMarker = level::PlaceMeshObject(builder, "PlayerMarker", Vector3f(0, level::kMapHeight, 0),
                                                           map, playerMesh, flat, kRaceMiniMapLayer);
    Ormel::GameObject* subMarker = level::PlaceMeshObject(builder, "OpponentMarker", Vector3f(0, 0, 0), map,
                                                          opponentMesh, flat, kRaceMiniMapLayer);
    Ormel::GameObject* oval = level::PlaceMeshObject(builder, "Oval", Vector3f(0, level::kMapHeight - 1.0f, 0), map,
                                                     level::MakeOvalMesh(builder, circuitTrack), flat, kRaceMiniMapLayer);
    auto* miniMap = builder.Script<Game::MiniMap>(map, "MiniMap");
    auto* log = demoLog ? builder.Script<Demo::HudWheelLog>(root, "HudWheelLog", "Demo") : nullptr;
    if (mainMarker == nullptr || subMarker == nullptr || oval == nullptr || miniMap == nullptr || (demoLog && log == nullptr))
        return false;
    subMarker->SetActive(false);
    miniMap->main = Twin<OrmelEngine::Transform>(mainMarker->GetTransform());
    miniMap->sub = Twin<OrmelEngine::GameObject>(subMarker);
    return !builder.Failed();
}
} // namespace databuilder
