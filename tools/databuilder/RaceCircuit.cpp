// The demo circuit scene: an oval of eight checkpoints on a flat ground, five karts on the grid
// behind the start, the race's manager object, the race camera with its opening, the music, the
// finish viewpoints, item boxes and coins on the track, two item segments refilled each lap,
// turbo boxes with their placement, the diamond's spots and a placer of coins, a tyre track
// behind every kart, and the power-up icons and the turbo button of the race's HUD.
#include <cmath>
#include <string>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "game/GameScripts.h"
#include "game/demo/TyreTrackLayer.h"
#include "game/framework/BasicButton.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/race/AIPowerUpUsage.h"
#include "game/race/Cam.h"
#include "game/race/Car.h"
#include "game/race/CarAudio.h"
#include "game/race/GM.h"
#include "game/race/GameplayManager.h"
#include "game/race/IntroAnimation.h"
#include "game/race/ItenPlacement.h"
#include "game/race/ItenSegment.h"
#include "game/race/LoadCars.h"
#include "game/race/PlayerAnimation.h"
#include "game/race/PowerUpIcon.h"
#include "game/race/PowerUpItems.h"
#include "game/race/RaceRanking.h"
#include "game/race/RandomObjectPlacer.h"
#include "game/race/SkidMarks.h"
#include "game/race/StartAnimations.h"
#include "game/race/TorqueLook.h"
#include "game/race/TurboButton.h"
#include "game/race/WheelSincronizeUnited.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Graphics/Camera.h"
#include "tools/databuilder/RaceData.h"
#include "tools/databuilder/RaceDataParts.h"

namespace databuilder
{
namespace
{
constexpr float kPi = 3.14159265f;
// The oval's half-width across x and half-length along z.
constexpr float kRadiusX = 11.0f;
constexpr float kRadiusZ = 18.0f;
constexpr int kKarts = 5;
constexpr int kKartLayer = 8;
constexpr int kGroundLayer = kRaceGroundLayer;
// The touch table's layer, which the HUD's buttons are on.
constexpr int kTouchLayer = 10;
// The HUD's buttons stand this far below the track, out of reach of the touch table's rays
// through the race camera: the race replay taps them itself, as the HUD's camera would.
constexpr float kHudDepth = -500.0f;

// The oval at angle t (radians), and its direction of travel there (counter-clockwise from
// above: the start at t = 0 heads along +z).
Vector3f OvalPoint(float t)
{
    return Vector3f(kRadiusX * std::cos(t), 0.0f, kRadiusZ * std::sin(t));
}

Vector3f OvalHeading(float t)
{
    Vector3f heading(-kRadiusX * std::sin(t), 0.0f, kRadiusZ * std::cos(t));
    return heading / Magnitude(heading);
}

// The demo's oval as a track: the grid in two columns behind the start, the camera behind the
// grid, the finish's views beside the start and across the oval.
CircuitTrack OvalTrack()
{
    CircuitTrack oval;
    oval.point = OvalPoint;
    oval.heading = OvalHeading;
    oval.gridSlot = [](int slot) {
        return Vector3f(kRadiusX + (slot % 2 == 0 ? -1.5f : 1.5f), 0.7f, -3.0f - 2.5f * (float)slot);
    };
    oval.camera = Vector3f(kRadiusX, 4, -12);
    oval.viewStart = OvalPoint(0.0f) + Vector3f(6, 3, 4);
    oval.viewFar = OvalPoint(kPi) + Vector3f(-6, 3, 0);
    return oval;
}

void Face(Ormel::GameObject* gameObject, const Vector3f& forward)
{
    Quaternionf rotation;
    if (LookRotation(forward, Vector3f(0, 1, 0), rotation))
        gameObject->GetTransform()->SetWorldRotation(rotation);
}

template <class T>
brevix::Array<T*>* ScriptArray(const std::vector<T*>& items)
{
    auto* array = brevix::NewArray<T*>(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        (*array)[i] = items[i];
    return array;
}

OrmelEngine::AudioSource* Sound(SceneBuilder& scene, Ormel::GameObject* gameObject, AudioClip* clip, float volume)
{
    auto* source = scene.Add<AudioSource>(gameObject, kClassAudioSource);
    if (source == nullptr)
        return nullptr;
    source->SetClip(clip != nullptr ? clip->GetInstanceID() : 0);
    source->SetVolume(volume);
    // The race's scripts start its sounds when they are due.
    source->SetPlayOnAwake(false);
    return Twin<OrmelEngine::AudioSource>(source);
}

// A trigger box of the size, tagged.
BoxCollider* Trigger(SceneBuilder& scene, Ormel::GameObject* gameObject, Vector3f size, const char* tag)
{
    auto* box = scene.Add<BoxCollider>(gameObject, kClassBoxCollider);
    if (box == nullptr)
        return nullptr;
    box->SetSize(size);
    box->SetIsTrigger(true);
    SceneBuilder::Tag(gameObject, tag);
    return box;
}

Ormel::GameObject* PlaceCheckpoints(SceneBuilder& scene, const CircuitTrack& track)
{
    Ormel::GameObject* parent = scene.Make("Checkpoints", Vector3f(0, 0, 0));
    for (int k = 0; k < track.checkpoints; ++k)
    {
        float t = 2.0f * kPi * (float)k / (float)track.checkpoints;
        char name[16];
        std::snprintf(name, sizeof(name), "CP%02d", k);
        Ormel::GameObject* checkpoint = scene.Make(name, track.point(t) + Vector3f(0, 1, 0), parent);
        Face(checkpoint, track.heading(t));
        Trigger(scene, checkpoint, Vector3f(track.checkpointWidth, 6, 2), "CP");
    }
    return parent;
}

// A kart body to dress: its mounting point, the four wheel pivots and the handlebar.
void PlaceBody(SceneBuilder& scene, Ormel::GameObject* kart, Vector3f at)
{
    Ormel::GameObject* body = scene.Make("BasicMoto", at, kart);
    scene.Make("pivot_master", at + Vector3f(0, 0.3f, 0), body);
    const std::pair<const char*, Vector3f> pivots[] = {{"pivot_rueda_DI", Vector3f(-0.8f, 0, 1.1f)},
                                                       {"pivot_rueda_DR", Vector3f(0.8f, 0, 1.1f)},
                                                       {"pivot_rueda_TI", Vector3f(-0.8f, 0, -1.1f)},
                                                       {"pivot_rueda_TD", Vector3f(0.8f, 0, -1.1f)}};
    for (const auto& [name, offset] : pivots)
        scene.Make(name, at + offset, body);
    scene.Make("manubrio", at + Vector3f(0.3f, 0.4f, -0.05f), body);
}

// A kart of 100 kg on four sprung wheels facing +z, with every component a race kart has.
Ormel::GameObject* PlaceKart(SceneBuilder& scene, const RaceAssets& assets, Ormel::GameObject* parent, int slot,
                             Vector3f at)
{
    std::string name = "Kart" + std::to_string(slot + 1);
    Ormel::GameObject* kart = scene.Make(name.c_str(), at, parent);
    kart->SetLayer(kKartLayer);
    auto* body = scene.Add<Rigidbody>(kart, kClassRigidbody);
    auto* chassis = scene.Add<BoxCollider>(kart, kClassBoxCollider);
    if (body == nullptr || chassis == nullptr)
        return nullptr;
    body->SetMass(100.0f);
    chassis->SetSize(Vector3f(1.5f, 0.3f, 2.5f));

    auto* records = brevix::NewArray<Game::Wheel*>(4);
    const Vector3f offsets[] = {Vector3f(-0.8f, 0, 1.1f), Vector3f(0.8f, 0, 1.1f), Vector3f(-0.8f, 0, -1.1f),
                                Vector3f(0.8f, 0, -1.1f)};
    for (int i = 0; i < 4; ++i)
    {
        Ormel::GameObject* wheel = scene.Make("Wheel", at + offsets[i], kart);
        auto* collider = scene.Add<WheelCollider>(wheel, kClassWheelCollider);
        if (collider == nullptr)
            return nullptr;
        collider->SetRadius(0.4f);
        collider->SetSuspensionDistance(0.3f);
        collider->SetSuspensionSpring(JointSpring{20000.0f, 2000.0f, 0.5f});
        Ormel::GameObject* model = scene.Make("WheelModel", at + offsets[i], kart);
        auto* record = Game::NewObject<Game::Wheel>();
        record->collider = Twin<OrmelEngine::WheelCollider>(collider);
        record->gameObject = Twin<OrmelEngine::Transform>(model->GetTransform());
        (*records)[i] = record;
    }
    PlaceBody(scene, kart, at);

    auto* car = scene.Script<Game::Car>(kart, "Car");
    auto* wheels = scene.Script<Game::WheelSincronizeUnited>(kart, "WheelSincronizeUnited");
    scene.Script<Game::TorqueLook>(kart, "TorqueLook");
    scene.Script<Game::ConservationOfAngularMomentum>(kart, "ConservationOfAngularMomentum");
    scene.Script<Game::AIPowerUpUsage>(kart, "AIPowerUpUsage");
    scene.Script<Game::PlayerAnimation>(kart, "PlayerAnimation");
    scene.Script<Game::VehicleStartAnimation>(kart, "VehicleStartAnimation");
    auto* audio = scene.Script<Game::CarAudio>(kart, "CarAudio");
    if (car == nullptr || wheels == nullptr || audio == nullptr)
        return nullptr;
    car->_wheels = wheels;
    wheels->wheels = records;
    wheels->slipObject = Twin<OrmelEngine::GameObject>(assets.skid);

    const char* sounds[] = {"Motor", "Deceleration", "Acceleration", "Braking"};
    OrmelEngine::AudioSource* sources[4] = {};
    for (int i = 0; i < 4; ++i)
        sources[i] = Sound(scene, scene.Make(sounds[i], at, kart), assets.clip, 0.5f);
    audio->motor = sources[0];
    audio->desc = sources[1];
    audio->acc = sources[2];
    audio->dacc = sources[3];
    audio->motorCurve = MakeCurve(0.2f, 1.0f);
    audio->motorPitch = MakeCurve(0.8f, 1.6f);
    audio->desacelerationCurve = MakeCurve(1.0f, 0.0f);
    return kart;
}

// The race camera: a rig with its camera, the opening's two flights over the oval, the orbit
// helper, the music and the finish viewpoints.
Game::Cam* PlaceCamera(SceneBuilder& scene, const RaceAssets& assets, const CircuitTrack& circuit)
{
    Ormel::GameObject* rig = scene.Make("RaceCamera", circuit.camera);
    Ormel::GameObject* view = scene.Make("View", circuit.camera, rig);
    view->SetTag(5);
    auto* camera = scene.Add<Camera>(view, kClassCamera);
    auto* cam = scene.Script<Game::Cam>(rig, "Cam");
    if (camera == nullptr || cam == nullptr)
        return nullptr;
    // The HUD camera's world and the mini-map's markers are drawn by their own cameras.
    camera->SetCullingMask(~((1u << kRaceHudLayer) | (1u << kRaceMiniMapLayer)));
    cam->cam = Twin<OrmelEngine::Camera>(camera);
    if (circuit.sky.a > 0.0f)
    {
        camera->SetClearFlags(Camera::kSolidColor);
        camera->SetBackgroundColor(circuit.sky);
    }

    Ormel::GameObject* opening = scene.Make("Opening", Vector3f(0, 0, 0));
    auto* intro = scene.Script<Game::IntroAnimation>(opening, "IntroAnimation");
    if (intro == nullptr)
        return nullptr;
    const float flights[][2] = {{0.0f, kPi}, {kPi, 2.0f * kPi}};
    auto* sequences = brevix::NewArray<Game::AnimationSequence*>(2);
    for (int f = 0; f < 2; ++f)
    {
        std::string name = "Flight" + std::to_string(f + 1);
        Ormel::GameObject* track = scene.Make(name.c_str(), Vector3f(0, 0, 0), opening);
        for (int p = 0; p < 4; ++p)
        {
            float t = flights[f][0] + (flights[f][1] - flights[f][0]) * (float)p / 3.0f;
            std::string pointName = "P" + std::to_string(p);
            const Vector3f out = circuit.point(t) - circuit.centre;
            Ormel::GameObject* point =
                scene.Make(pointName.c_str(), circuit.centre + out * 1.4f + Vector3f(0, 8, 0), track);
            Face(point, circuit.centre - circuit.point(t) + Vector3f(0, -6, 0));
        }
        auto* sequence = brevix::New<Game::AnimationSequence>();
        sequence->time = 3.0f;
        sequence->track = Twin<OrmelEngine::Transform>(track->GetTransform());
        (*sequences)[f] = sequence;
    }
    intro->sequences = sequences;
    intro->endDummie = Twin<OrmelEngine::Transform>(scene.Make("Orbit", Vector3f(0, 0, 0), opening)->GetTransform());
    intro->endCurve = MakeCurve(0.0f, 1.0f);
    intro->camLookDistance = 5.0f;

    Ormel::GameObject* music = scene.Make("Music", Vector3f(0, 0, 0));
    auto* sequencesMusic = scene.Script<Game::StartAnimations>(music, "StartAnimations");
    if (sequencesMusic == nullptr)
        return nullptr;
    const char* names[] = {"StartEffect", "StartMusic", "RaceMusic", "ResultsMusic"};
    OrmelEngine::AudioSource* sources[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        Ormel::GameObject* object = scene.Make(names[i], Vector3f(0, 0, 0), music);
        sources[i] = Sound(scene, object, i == 2 ? assets.music : assets.clip, 0.8f);
        // The race's music plays for as long as the race lasts.
        if (i == 2 && sources[i] != nullptr)
            object->QueryComponent<AudioSource>()->SetLoop(true);
    }
    sequencesMusic->audioEffectStart = sources[0];
    sequencesMusic->musicStart = sources[1];
    sequencesMusic->musicGame = sources[2];
    sequencesMusic->musicScore = sources[3];

    Ormel::GameObject* finish = scene.Make("Finish", Vector3f(0, 0, 0));
    auto* finishCamera = scene.Script<Game::FinishAnimation>(finish, "FinishAnimation");
    if (finishCamera == nullptr)
        return nullptr;
    finishCamera->radius = 9.0f;
    scene.Make("ViewStart", circuit.viewStart, finish);
    scene.Make("ViewFar", circuit.viewFar, finish);
    return cam;
}

// Rows of item boxes and a line of coins on the track, and in the last grid slot's lane a box
// and two coins that only the kart starting there meets.
void PlacePickUps(SceneBuilder& scene, const CircuitTrack& track, Vector3f lastSlot)
{
    Ormel::GameObject* items = scene.Make("Items", Vector3f(0, 0, 0));
    // Clear of the kart in front of the last slot.
    const Vector3f ahead0 = track.heading(0.0f);
    Ormel::GameObject* laneBox = scene.Make("ItemBox", lastSlot + ahead0 * 2.2f + Vector3f(0, 0.1f, 0), items);
    Trigger(scene, laneBox, Vector3f(1, 1, 1), "PU");
    scene.Script<Game::PowerUpIten>(laneBox, "PowerUpIten");
    for (float ahead : {1.3f, 1.7f})
        Trigger(scene, scene.Make("Coin", lastSlot + ahead0 * ahead + Vector3f(0, -0.1f, 0), items),
                Vector3f(0.8f, 0.8f, 0.8f), "C");
    for (float t : {0.5f * kPi, 1.3f * kPi})
        for (float side : {-2.5f, 0.0f, 2.5f})
        {
            Vector3f across = Cross(track.heading(t), Vector3f(0, 1, 0));
            Ormel::GameObject* box = scene.Make("ItemBox", track.point(t) + across * side + Vector3f(0, 0.8f, 0), items);
            Trigger(scene, box, Vector3f(1, 1, 1), "PU");
            scene.Script<Game::PowerUpIten>(box, "PowerUpIten");
        }
    for (int c = 0; c < 6; ++c)
    {
        float t = 0.15f * kPi + 0.04f * (float)c;
        Ormel::GameObject* coin = scene.Make("Coin", track.point(t) + Vector3f(0, 0.6f, 0), items);
        Trigger(scene, coin, Vector3f(0.8f, 0.8f, 0.8f), "C");
    }
}

// The pick-ups laid out each lap: two item segments along the track with the manager and its
// layouts, two turbo boxes that the placement hangs over the racing line when touched, three
// marked spots for the lap's diamond and a placer that drops two coins a lap near three spots.
bool PlaceLapPickUps(SceneBuilder& scene, const RaceAssets& assets, const CircuitTrack& track)
{
    Ormel::GameObject* laps = scene.Make("LapPickUps", Vector3f(0, 0, 0));
    for (float t : {0.75f * kPi, 1.7f * kPi})
    {
        // The layouts' coins and boxes float 0.6 above the road.
        Ormel::GameObject* object = scene.Make("ItemSegment", track.point(t) + Vector3f(0, 0.6f, 0), laps);
        Face(object, track.heading(t));
        auto* segment = scene.Script<Game::ItenSegment>(object, "ItenSegment");
        if (segment == nullptr)
            return false;
        segment->distX = 6.0f;
        segment->distZ = 8.0f;
        segment->curve = 1.0f;
    }
    auto* manager = scene.Script<Game::SegmentManager>(scene.Make("SegmentManager", Vector3f(0, 0, 0), laps),
                                                       "SegmentManager");
    if (manager == nullptr)
        return false;
    manager->segmentCoins = ScriptArray(std::vector<OrmelEngine::GameObject*>{Twin<OrmelEngine::GameObject>(assets.coinLayout)});
    manager->segmentPower = ScriptArray(std::vector<OrmelEngine::GameObject*>{Twin<OrmelEngine::GameObject>(assets.boxLayout)});

    scene.Script<Game::ItenPlacement>(scene.Make("ItenPlacement", Vector3f(0, 0, 0), laps), "ItenPlacement");
    for (float t : {0.35f * kPi, 1.1f * kPi})
    {
        Ormel::GameObject* box = scene.Make("TurboBox", track.point(t) + Vector3f(0, 0.8f, 0), laps);
        // No tag: the karts take nothing from it; it only moves on.
        if (auto* trigger = scene.Add<BoxCollider>(box, kClassBoxCollider))
        {
            trigger->SetSize(Vector3f(1, 1, 1));
            trigger->SetIsTrigger(true);
        }
        scene.Script<Game::TurboIten>(box, "TurboIten");
    }

    Ormel::GameObject* diamonds = scene.Make("DiamondSpots", Vector3f(0, 0, 0), laps);
    for (float t : {0.6f * kPi, 1.0f * kPi, 1.45f * kPi})
        scene.Make("Spot", track.point(t) + Vector3f(0, 0.7f, 0), diamonds);
    auto* diamond = scene.Script<Game::SecondaryCoinPlacement>(diamonds, "SecondaryCoinPlacement");
    if (diamond == nullptr)
        return false;
    diamond->diamondsPerLap = 1;

    Ormel::GameObject* placerObject = scene.Make("CoinPlacer", Vector3f(0, 0, 0), laps);
    for (float t : {0.2f * kPi, 0.9f * kPi, 1.55f * kPi})
        scene.Make("Spot", track.point(t) + Vector3f(0, 1.0f, 0), placerObject)->GetTransform()->SetLocalScale(Vector3f(1, 0, 1));
    auto* placer = scene.Script<Game::RandomObjectPlacer>(placerObject, "RandomObjectPlacer");
    if (placer == nullptr)
        return false;
    placer->item = Twin<OrmelEngine::GameObject>(assets.placedCoin);
    placer->itensPerLap = 2;
    return !scene.Failed();
}
// A tyre track for each kart, with the kart's layer of points on the ground.
bool PlaceTyreTracks(SceneBuilder& scene, const std::vector<Ormel::GameObject*>& karts)
{
    Ormel::GameObject* parent = scene.Make("TyreTracks", Vector3f(0, 0, 0));
    for (Ormel::GameObject* kart : karts)
    {
        std::string name = kart->GetName() + std::string("Track");
        Ormel::GameObject* strip = scene.Make(name.c_str(), Vector3f(0, 0, 0), parent);
        if (scene.AddComponent(strip, kClassMeshFilter) == nullptr ||
            scene.AddComponent(strip, kClassMeshRenderer) == nullptr)
            return false;
        auto* track = scene.Script<Game::TireTrack>(strip, "TireTrack");
        auto* layer = scene.Script<Demo::TyreTrackLayer>(kart, "TyreTrackLayer", "Demo");
        if (track == nullptr || layer == nullptr)
            return false;
        layer->track = track;
        layer->spacing = 1.0f;
        layer->groundLayers = 1 << kGroundLayer;
    }
    return true;
}

// A button of the HUD: a box on the touch table's layer with a renderer of the material; the
// button's object in `object`.
Game::BasicButton* HudButton(SceneBuilder& scene, const char* name, Vector3f at, Ormel::GameObject* parent,
                             Ormel::Material* material, Ormel::GameObject*& object)
{
    object = scene.Make(name, at, parent);
    object->SetLayer(kTouchLayer);
    auto* box = scene.Add<BoxCollider>(object, kClassBoxCollider);
    auto* renderer = scene.Add<MeshRenderer>(object, kClassMeshRenderer);
    if (box == nullptr || renderer == nullptr)
        return nullptr;
    box->SetSize(Vector3f(1, 1, 1));
    renderer->SetMaterialAt(material->GetInstanceID(), 0);
    return scene.Script<Game::BasicButton>(object, "BasicButton");
}

OrmelEngine::TextMesh* HudText(SceneBuilder& scene, const char* name, Vector3f at, Ormel::GameObject* parent)
{
    auto* text = scene.Add<TextMesh>(scene.Make(name, at, parent), kClassTextMesh);
    return text != nullptr ? Twin<OrmelEngine::TextMesh>(text) : nullptr;
}

// The power-up icons on both sides and the turbo button with its gauge, its buy pop-up and its
// price on each side.
bool PlaceRaceButtons(SceneBuilder& scene, const RaceAssets& assets)
{
    Ormel::GameObject* hud = scene.Make("RaceButtons", Vector3f(0, kHudDepth, 0));
    auto* material = scene.Asset<Ormel::Material>(kClassMaterial, "RaceButton");
    if (material == nullptr)
        return false;
    for (bool left : {true, false})
    {
        Ormel::GameObject* object = nullptr;
        Game::BasicButton* button = HudButton(scene, left ? "PowerUpIconLeft" : "PowerUpIconRight",
                                              Vector3f(left ? -4.0f : 4.0f, kHudDepth, 0), hud, material, object);
        if (button == nullptr)
            return false;
        Sound(scene, object, assets.clip, 1.0f);
        auto* icon = scene.Script<Game::PowerUpIcon>(object, "PowerUpIcon");
        if (icon == nullptr)
            return false;
        icon->button = button;
        icon->left = left;
        icon->gotPU = Twin<OrmelEngine::AudioClip>(assets.clip);
        icon->randomDone = Twin<OrmelEngine::AudioClip>(assets.clip);
    }

    Ormel::GameObject* object = scene.Make("TurboButton", Vector3f(0, kHudDepth, 0), hud);
    auto* turbo = scene.Script<Game::TurboButton>(object, "TurboButton");
    if (turbo == nullptr)
        return false;
    std::vector<Game::BasicButton*> buttons, buys;
    std::vector<OrmelEngine::Renderer*> gauges;
    std::vector<Game::ShowAndHideAnim*> popups;
    std::vector<OrmelEngine::TextMesh*> counts, prices;
    for (bool left : {true, false})
    {
        float side = left ? -6.0f : 6.0f;
        Ormel::GameObject* anchor = scene.Make(left ? "TurboLeft" : "TurboRight", Vector3f(side, kHudDepth, 0), object);
        auto* anchorAnim = scene.Script<Game::ShowAndHideAnim>(anchor, "ShowAndHideAnim");
        Ormel::GameObject* gauge = nullptr;
        Ormel::GameObject* buyObject = nullptr;
        Game::BasicButton* button = HudButton(scene, "Turbo", Vector3f(side, kHudDepth, 0), anchor, material, gauge);
        Ormel::GameObject* popup = scene.Make("BuyPopup", Vector3f(side, kHudDepth + 2.0f, 0), anchor);
        auto* popupAnim = scene.Script<Game::ShowAndHideAnim>(popup, "ShowAndHideAnim");
        Game::BasicButton* buy =
            HudButton(scene, "Buy", Vector3f(side, kHudDepth + 2.0f, 0), popup, material, buyObject);
        OrmelEngine::TextMesh* price = HudText(scene, "Price", Vector3f(side, kHudDepth + 2.5f, 0), popup);
        OrmelEngine::TextMesh* count = HudText(scene, "Count", Vector3f(side, kHudDepth - 1.0f, 0), anchor);
        if (anchorAnim == nullptr || button == nullptr || popupAnim == nullptr || buy == nullptr || price == nullptr ||
            count == nullptr)
            return false;
        // Hidden, each side slides out past its own edge and the pop-up above the screen.
        anchorAnim->dest = OrmelEngine::Vector3{left ? -20.0f : 20.0f, 0.0f, 0.0f};
        popupAnim->dest = OrmelEngine::Vector3{0.0f, 20.0f, 0.0f};
        (left ? turbo->anchorLeft : turbo->anchorRight) = anchorAnim;
        buttons.push_back(button);
        gauges.push_back(Twin<OrmelEngine::Renderer>(gauge->QueryComponent<MeshRenderer>()));
        buys.push_back(buy);
        popups.push_back(popupAnim);
        prices.push_back(price);
        counts.push_back(count);
    }
    turbo->button = ScriptArray(buttons);
    turbo->animatedButtons = ScriptArray(gauges);
    turbo->buttonBuy = ScriptArray(buys);
    turbo->buypopup = ScriptArray(popups);
    turbo->count = ScriptArray(counts);
    turbo->priceText = ScriptArray(prices);
    turbo->price = 1;
    return true;
}
} // namespace

bool PlaceDemoCircuit(SceneBuilder& scene, const RaceAssets& assets, int laps, bool tyreTracks)
{
    return PlaceCircuit(scene, assets, OvalTrack(), laps, tyreTracks);
}

bool PlaceCircuit(SceneBuilder& scene, const RaceAssets& assets, const CircuitTrack& track, int laps, bool tyreTracks)
{
    if (!track.ownGround)
    {
        Ormel::GameObject* ground = scene.Make("Ground", track.groundCentre + Vector3f(0, -0.5f, 0));
        ground->SetLayer(kGroundLayer);
        if (auto* box = scene.Add<BoxCollider>(ground, kClassBoxCollider))
            box->SetSize(track.groundSize);
        SceneBuilder::Tag(ground, "RA");
    }
    Ormel::GameObject* checkpoints = PlaceCheckpoints(scene, track);

    // The grid: two columns behind the start, the pole first; the names sort in slot order.
    Ormel::GameObject* karts = scene.Make("Karts", Vector3f(0, 0, 0));
    Vector3f slotAt;
    std::vector<Ormel::GameObject*> placed;
    for (int slot = 0; slot < kKarts; ++slot)
    {
        slotAt = track.gridSlot(slot);
        placed.push_back(PlaceKart(scene, assets, karts, slot, slotAt));
        if (placed.back() == nullptr || (track.dressKart && !track.dressKart(scene, placed.back(), slot)))
            return false;
    }
    if ((tyreTracks && !PlaceTyreTracks(scene, placed)) || !PlaceRaceButtons(scene, assets))
        return false;

    Game::Cam* cam = PlaceCamera(scene, assets, track);
    if (cam == nullptr)
        return false;

    Ormel::GameObject* manager = scene.Make("RaceManager", Vector3f(0, 0, 0));
    Sound(scene, manager, assets.clip, 1.0f);
    auto* ranking = scene.Script<Game::RaceRanking>(manager, "RaceRanking");
    auto* state = scene.Script<Game::GM>(manager, "GM");
    auto* loadCars = scene.Script<Game::LoadCars>(manager, "LoadCars");
    auto* gameplay = scene.Script<Game::GameplayManager>(manager, "GameplayManager");
    if (ranking == nullptr || state == nullptr || loadCars == nullptr || gameplay == nullptr)
        return false;
    ranking->checks = Twin<OrmelEngine::Transform>(checkpoints->GetTransform());
    ranking->newLapSound = Twin<OrmelEngine::AudioClip>(assets.clip);
    ranking->pointDistance = 1.0f;
    state->raceRanking = ranking;
    state->_gameCamera = cam;
    gameplay->gm = state;
    gameplay->loadCars = loadCars;
    gameplay->laps = laps;
    gameplay->carsFather = Twin<OrmelEngine::Transform>(karts->GetTransform());
    std::vector<OrmelEngine::GameObject*> powerUps;
    for (Ormel::GameObject* launcher : assets.powerUps)
        powerUps.push_back(Twin<OrmelEngine::GameObject>(launcher));
    gameplay->powerUps = ScriptArray(powerUps);
    gameplay->powerUpsImages = brevix::NewArray<OrmelEngine::Texture*>(powerUps.size());
    std::vector<OrmelEngine::AnimationCurve*> chances;
    for (size_t i = 0; i < powerUps.size(); ++i)
        chances.push_back(MakeCurve(1.0f, 1.0f));
    gameplay->powerUpChances = ScriptArray(chances);
    gameplay->positions = brevix::NewArray<OrmelEngine::Texture*>(0);
    OrmelEngine::GameObject** effects[] = {&gameplay->effectAsphalt, &gameplay->effectDirt, &gameplay->effectWood,
                                           &gameplay->effectWater,   &gameplay->effectCoin, &gameplay->effectDiamond,
                                           &gameplay->effectRocks};
    for (size_t i = 0; i < 7 && i < assets.effects.size(); ++i)
        *effects[i] = Twin<OrmelEngine::GameObject>(assets.effects[i]);
    gameplay->diamond = Twin<OrmelEngine::GameObject>(assets.diamond);
    gameplay->resourceList = Twin<OrmelEngine::TextAsset>(assets.catalogue);
    // The steering wheel's driver of the touch table.
    scene.Script<Game::Reposition>(manager, "Reposition");

    PlacePickUps(scene, track, slotAt);
    return PlaceLapPickUps(scene, assets, track);
}
} // namespace databuilder
