// The race bundle's level "Results demo": the one-lap circuit and the race HUD of "HUD demo",
// raced as a cup race of the demo cup, with the race's end screens on a canvas of their own that
// a results camera draws over the race: the cup ranking (a plate with a title, five rows of
// portrait, name and time, the player's marker with his time, and the cup's points table 25, 18,
// 15, 12, 10), the end-of-race panel (the race time, coins and diamonds, three stars, the flying
// bonus diamond and the Retry, Configure and Next buttons) and, beside it, the league panel
// (time, coins, diamonds and its Next button). Each count ends in a burst of sparks from its
// value. The HUD's manager takes the three screens. The demo's script makes the race a cup
// race, closes the ranking three seconds after it came up and raises the panels' "Result"
// animation events at the times given here, as the clip's events would.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "game/demo/ResultsDemo.h"
#include "game/race/EndScreens.h"
#include "game/race/GUIManager.h"
#include "game/race/ResultEvents.h"
#include "scriptapi/ui/Button.h"
#include "scriptapi/ui/CanvasScaler.h"
#include "scriptapi/ui/GraphicRaycaster.h"
#include "scriptapi/ui/Image.h"
#include "scriptapi/ui/MaskableGraphic.h"
#include "scriptapi/ui/Text.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/ParticleShader.h"
#include "tools/databuilder/RaceDataParts.h"

namespace databuilder
{
namespace raceresultslevel
{
using OrmelEngine::Color;
using OrmelEngine::TextAnchor;

constexpr float kScreenWidth = 320.0f;
constexpr float kScreenHeight = 240.0f;
// The demo cup and its points by place.
constexpr const char* kCupId = "DemoCup";
constexpr int32_t kCupPoints[] = {25, 18, 15, 12, 10};
constexpr int kRankingRows = 5;
// How long the ranking stands before the demo closes it.
constexpr float kRankingSeconds = 3.0f;
// The results camera stands this far in front of the screens' plane, in a world of its own far
// below the circuit (and below the steering wheel HUD's), seeing one unit per pixel of a screen
// 240 high.
constexpr float kResultsCameraDistance = 100.0f;
constexpr float kResultsWorldY = -6000.0f;
// The bursts draw after the canvas's batches, whichever side of the canvas's plane their sparks
// fly to.
constexpr int16_t kBurstSortingOrder = 1;

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kGold{1.0f, 0.85f, 0.3f, 1.0f};
const Color kCyan{0.5f, 0.9f, 1.0f, 1.0f};
const Color kPlate{0.05f, 0.07f, 0.15f, 0.88f};

Ormel::GameObject* PlaceElement(SceneBuilder& builder, const char* name, Ormel::GameObject* parent, Vector2f at,
                                Vector2f size)
{
    return PlaceAnchoredUI(builder, name, parent, Vector2f(0.5f, 0.5f), at, size);
}

// A text of its own element, aligned as asked.
OrmelEngine::UI::Text* PlaceLabel(SceneBuilder& builder, const char* name, Ormel::GameObject* parent, Vector2f at,
                                  Vector2f size, OrmelEngine::Font* font, const char* content, int fontSize,
                                  Color colour, TextAnchor alignment)
{
    Ormel::GameObject* element = PlaceElement(builder, name, parent, at, size);
    OrmelEngine::UI::Text* text = racehudlevel::PlaceHudText(builder, element, font, content, fontSize, colour);
    if (text == nullptr)
        return nullptr;
    text->m_FontData.m_Alignment = alignment;
    // Sized for the English words; a longer translation shrinks to stay whole in its element.
    text->m_FontData.m_BestFit = true;
    text->m_FontData.m_MaxSize = fontSize;
    text->m_FontData.m_MinSize = std::max(6, fontSize / 2);
    return text;
}

OrmelEngine::UI::RawImage* PlaceRawImage(SceneBuilder& builder, Ormel::GameObject* element, Color colour)
{
    builder.Add<UI::CanvasRenderer>(element, kClassCanvasRenderer);
    auto* image = builder.EngineScript<OrmelEngine::UI::RawImage>(element, "RawImage", "OrmelEngine.UI");
    if (image != nullptr)
        image->m_Color = colour;
    return image;
}

OrmelEngine::AudioSource* PlaceCountSound(SceneBuilder& builder, Ormel::GameObject* gameObject, AudioClip* clip)
{
    auto* source = builder.Add<AudioSource>(gameObject, kClassAudioSource);
    if (source == nullptr)
        return nullptr;
    source->SetClip(clip != nullptr ? clip->GetInstanceID() : 0);
    source->SetPlayOnAwake(false);
    return Twin<OrmelEngine::AudioSource>(source);
}

// The camera that draws the screens' layer over the race, after the race camera.
Camera* PlaceResultsCamera(SceneBuilder& builder)
{
    Ormel::GameObject* view = builder.Make("ResultsCamera", Vector3f(0.0f, kResultsWorldY, -kResultsCameraDistance));
    auto* camera = builder.Add<Camera>(view, kClassCamera);
    if (camera == nullptr)
        return nullptr;
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(kScreenHeight * 0.5f);
    camera->SetNear(1.0f);
    camera->SetFar(2.0f * kResultsCameraDistance);
    camera->SetClearFlags(Camera::kDepthOnly);
    camera->SetCullingMask(1u << kRaceHudLayer);
    camera->SetDepth(2.0f);
    return camera;
}

// The bursts' material: the particle shader over a soft white disc of 16 x 16 texels, which
// each particle's colour tints.
Ormel::Material* MakeBurstMaterial(SceneBuilder& builder)
{
    auto* shader = builder.Asset<Shader>(kClassShader, "Demo/Particle");
    auto* texture = builder.Asset<Texture2D>(kClassTexture2D, "Burst Spark");
    auto* material = builder.Asset<Ormel::Material>(kClassMaterial, "Burst");
    if (shader == nullptr || texture == nullptr || material == nullptr)
        return nullptr;
    shader->SetScriptText(kParticleShader);
    constexpr int kTexels = 16;
    if (!texture->InitTexture(kTexels, kTexels, kTexFormatRGBA32, 0, 1))
    {
        builder.Fail("the bursts' spark texture cannot be made");
        return nullptr;
    }
    FillTexels(*texture, [](int x, int y) {
        const float u = ((float)x + 0.5f) / (float)kTexels * 2.0f - 1.0f;
        const float v = ((float)y + 0.5f) / (float)kTexels * 2.0f - 1.0f;
        const float fall = 1.0f - std::sqrt(u * u + v * v);
        const float alpha = fall <= 0.0f ? 0.0f : std::min(1.0f, fall * 2.0f);
        return ColorRGBA32(255, 255, 255, (uint8_t)(alpha * 255.0f + 0.5f));
    });
    texture->SetWrapMode(kTexWrapClamp);
    material->SetShader(shader);
    material->SetTexture(FastPropertyName("_MainTex"), texture);
    return material;
}

// The burst a count plays as it arrives: a particle system on a child of the counter, which
// the bonus diamonds fly to. Played once, it throws 24 sparks of the count's colour out of
// the value at once; they fall a little and fade over the last part of their 1.6 s, so that
// the coins' sparks still show when the diamonds' come a second later.
OrmelEngine::ParticleSystem* PlaceArrivalBurst(SceneBuilder& builder, Ormel::GameObject* counter,
                                               Ormel::Material* material, Color colour)
{
    Ormel::GameObject* burst = PlaceElement(builder, "Burst", counter, Vector2f(0, 0), Vector2f(0, 0));
    burst->SetLayer(kRaceHudLayer);
    // The renderer first, so that the system finds it and adds none of its own.
    auto* renderer = builder.Add<ParticleSystemRenderer>(burst, kClassParticleSystemRenderer);
    auto* particles = builder.Add<ParticleSystem>(burst, kClassParticleSystem);
    if (renderer == nullptr || particles == nullptr || material == nullptr)
        return nullptr;
    renderer->SetMaterialAt(material->GetInstanceID(), 0);
    renderer->SetSortingOrder(kBurstSortingOrder);

    ParticleSystemMainSettings& settings = particles->GetMainSettings();
    settings.lengthInSec = 1.0f;
    settings.looping = false;
    settings.playOnAwake = false;
    // A fixed seed: the same sparks every run.
    settings.randomSeed = 227;
    InitialModule& initial = particles->GetInitialModule();
    initial.startLifetime.SetScalar(1.6f);
    initial.startSpeed.SetScalar(55.0f);
    initial.startSize.SetScalar(7.0f);
    initial.gravityModifier = 6.0f;
    initial.startColor.maxColor = ColorRGBA32((uint8_t)(colour.r * 255.0f), (uint8_t)(colour.g * 255.0f),
                                              (uint8_t)(colour.b * 255.0f), 255);
    ShapeModule& shape = particles->GetShapeModule();
    shape.type = ShapeModule::kSphere;
    shape.radius = 4.0f;
    EmissionModule& emission = particles->GetEmissionModule();
    emission.rate.SetScalar(0.0f);
    emission.rate.RebuildTwoSegmentForms();
    emission.burstCounts[0] = 24;
    emission.burstTimes[0] = 0.0f;
    emission.m_BurstCount = 1;

    // Full strength for 70% of their life, then fading out.
    ColorModule& fade = particles->GetColorModule();
    fade.SetEnabled(true);
    fade.gradient.minMaxState = kMinMaxOneGradient;
    Gradient& gradient = fade.gradient.maxGradient;
    const uint16_t times[3] = {0, 45875, 65535};
    const uint8_t alphas[3] = {255, 255, 0};
    for (int i = 0; i < 3; ++i)
    {
        gradient.m_Keys[i] = ColorRGBA32(255, 255, 255, alphas[i]);
        gradient.m_ColorTimes[i] = gradient.m_AlphaTimes[i] = times[i];
    }
    gradient.m_NumColorKeys = gradient.m_NumAlphaKeys = 3;
    return Twin<OrmelEngine::ParticleSystem>(particles);
}

OrmelEngine::Animator* PlaceResultAnimator(SceneBuilder& builder, Ormel::GameObject* panel)
{
    auto* animator = builder.Add<Animator>(panel, kClassAnimator);
    return animator != nullptr ? Twin<OrmelEngine::Animator>(animator) : nullptr;
}

// A button of a panel: a coloured plate with its label, calling each target's method by name in
// turn.
bool PlacePanelButton(SceneBuilder& builder, Ormel::GameObject* panel, const char* label, Vector2f at, Vector2f size,
                      Color colour, OrmelEngine::Font* font,
                      const std::vector<std::pair<OrmelEngine::BrevixBehaviour*, const char*>>& calls)
{
    Ormel::GameObject* plate = PlaceElement(builder, label, panel, at, size);
    if (racehudlevel::PlaceHudImage(builder, plate, colour) == nullptr)
        return false;
    auto* button = builder.EngineScript<OrmelEngine::UI::Button>(plate, "Button", "OrmelEngine.UI");
    if (button == nullptr || button->m_OnClick == nullptr)
        return false;
    for (const auto& [target, method] : calls)
    {
        auto* call = brevix::New<OrmelEngine::Events::PersistentCall>();
        call->ctor();
        call->m_Target = target;
        call->m_MethodName = brevix::NewStringUtf8(method);
        call->m_Mode = OrmelEngine::Events::PersistentListenerMode::Void;
        button->m_OnClick->m_PersistentCalls->m_Calls->Add(call);
    }
    return PlaceLabel(builder, "Label", plate, Vector2f(0, 0), size, font, label, 12, kWhite, TextAnchor::MiddleCenter) !=
           nullptr;
}

// A dark plate for a screen, of the size at the offset from the screen's middle.
Ormel::GameObject* PlacePanel(SceneBuilder& builder, const char* name, Ormel::GameObject* root, Vector2f at,
                              Vector2f size)
{
    Ormel::GameObject* panel = PlaceElement(builder, name, root, at, size);
    return racehudlevel::PlaceHudImage(builder, panel, kPlate) != nullptr ? panel : nullptr;
}

// The ranking: a title over five rows and the player's marker. With a Continue button (the
// game's, where the player closes the ranking) the rows close up to make room for it below them.
Game::RankingGUI* PlaceRanking(SceneBuilder& builder, Ormel::GameObject* root, OrmelEngine::Font* font,
                               bool withContinue)
{
    Ormel::GameObject* panel = PlacePanel(builder, "Ranking", root, Vector2f(0, 0), Vector2f(240, 212));
    if (panel == nullptr)
        return nullptr;
    auto* ranking = builder.Script<Game::RankingGUI>(panel, "RankingGUI");
    OrmelEngine::Animator* animator = PlaceResultAnimator(builder, panel);
    if (ranking == nullptr || animator == nullptr ||
        PlaceLabel(builder, "Title", panel, Vector2f(0, 88), Vector2f(220, 24), font, "Ranking", 18, kGold,
                   TextAnchor::MiddleCenter) == nullptr)
        return nullptr;
    ranking->anim = animator;
    ranking->playerColor = kGold;
    ranking->aiColor = kWhite;
    ranking->points = brevix::NewArray<int32_t>(sizeof(kCupPoints) / sizeof(kCupPoints[0]));
    for (size_t i = 0; i < sizeof(kCupPoints) / sizeof(kCupPoints[0]); ++i)
        (*ranking->points)[i] = kCupPoints[i];
    ranking->positions = brevix::NewArray<Game::RankingUser*>(kRankingRows);
    for (int i = 0; i < kRankingRows; ++i)
    {
        const std::string name = "Row" + std::to_string(i + 1);
        const float y = withContinue ? 58.0f - 30.0f * (float)i : 56.0f - 34.0f * (float)i;
        Ormel::GameObject* row =
            PlaceElement(builder, name.c_str(), panel, Vector2f(0, y), Vector2f(224, withContinue ? 26.0f : 30.0f));
        if (racehudlevel::PlaceHudImage(builder, row, Color{0.15f, 0.2f, 0.35f, 0.9f}) == nullptr)
            return nullptr;
        auto* user = builder.Script<Game::RankingUser>(row, "RankingUser");
        Ormel::GameObject* portrait = PlaceElement(builder, "Portrait", row, Vector2f(-96, 0), Vector2f(24, 24));
        if (user == nullptr)
            return nullptr;
        // The game's rows show the drivers' portraits in their own colours; the demo's have none
        // and show a grey square.
        user->character = PlaceRawImage(builder, portrait, withContinue ? kWhite : Color{0.55f, 0.6f, 0.7f, 1.0f});
        user->characterName = PlaceLabel(builder, "Name", row, Vector2f(-26, 0), Vector2f(108, 26), font, "", 14, kWhite,
                                         TextAnchor::MiddleLeft);
        user->pointsText = PlaceLabel(builder, "Time", row, Vector2f(68, 0), Vector2f(80, 26), font, "", 14, kWhite,
                                      TextAnchor::MiddleCenter);
        if (user->character == nullptr || user->characterName == nullptr || user->pointsText == nullptr)
            return nullptr;
        (*ranking->positions)[i] = user;
    }
    // The marker covers the time of the player's row with his time, in the gold of his name; the
    // ranking moves it onto the row keeping its x.
    Ormel::GameObject* badge = PlaceElement(builder, "Badge", panel, Vector2f(68, -120), Vector2f(84, 28));
    if (racehudlevel::PlaceHudImage(builder, badge, kGold) == nullptr)
        return nullptr;
    ranking->badge = Twin<OrmelEngine::GameObject>(badge);
    ranking->badgePoints = PlaceLabel(builder, "BadgeTime", badge, Vector2f(0, 0), Vector2f(84, 28), font, "", 14,
                                      Color{0.1f, 0.1f, 0.2f, 1.0f}, TextAnchor::MiddleCenter);
    if (ranking->badgePoints == nullptr)
        return nullptr;
    if (withContinue && !PlacePanelButton(builder, panel, "Continue", Vector2f(0, -91), Vector2f(80, 22),
                                          Color{0.2f, 0.65f, 0.3f, 1.0f}, font, {{ranking, "OnComplete"}}))
        return nullptr;
    return ranking;
}

// A captioned counter of a result panel: its caption on the left, its value on the right.
OrmelEngine::UI::Text* PlaceCounter(SceneBuilder& builder, Ormel::GameObject* panel, const char* caption, float y,
                                    float width, OrmelEngine::Font* font, const char* start, Color colour,
                                    Ormel::GameObject** counter = nullptr)
{
    // The caption takes three fifths of the panel, the value the rest, 4 in from each edge.
    const float captionWidth = width * 0.6f - 6.0f, valueWidth = width * 0.4f - 6.0f;
    if (PlaceLabel(builder, caption, panel, Vector2f(-width * 0.5f + 4.0f + captionWidth * 0.5f, y),
                   Vector2f(captionWidth, 22), font, caption, 13, kWhite, TextAnchor::MiddleLeft) == nullptr)
        return nullptr;
    Ormel::GameObject* value =
        PlaceElement(builder, "Value", panel, Vector2f(width * 0.5f - 4.0f - valueWidth * 0.5f, y), Vector2f(valueWidth, 22));
    if (counter != nullptr)
        *counter = value;
    OrmelEngine::UI::Text* text = racehudlevel::PlaceHudText(builder, value, font, start, 14, colour);
    if (text != nullptr)
        text->m_FontData.m_Alignment = TextAnchor::MiddleRight;
    return text;
}

// What both result panels have: the counts with their bursts and sounds, the place's badge,
// the flying diamond and the animator.
template <class Panel>
bool PlaceCounts(SceneBuilder& builder, Ormel::GameObject* panel, Panel* script, float width, OrmelEngine::Font* font,
                 AudioClip* clip, Ormel::Material* burst, Vector2f badgeAt)
{
    Ormel::GameObject* coinsObject = nullptr;
    Ormel::GameObject* diamondsObject = nullptr;
    script->coins = PlaceCounter(builder, panel, "Coins", 8, width, font, "0000", kGold, &coinsObject);
    script->diamonds = PlaceCounter(builder, panel, "Diamonds", -18, width, font, "0000", kCyan, &diamondsObject);
    if (script->coins == nullptr || script->diamonds == nullptr)
        return false;
    script->coinsParticles = PlaceArrivalBurst(builder, coinsObject, burst, kGold);
    script->diamondsParticles = PlaceArrivalBurst(builder, diamondsObject, burst, kCyan);
    script->coinCount = PlaceCountSound(builder, coinsObject, clip);
    script->diamondCount = PlaceCountSound(builder, diamondsObject, clip);
    Ormel::GameObject* place = PlaceElement(builder, "Position", panel, badgeAt, Vector2f(30, 30));
    script->position = PlaceRawImage(builder, place, Color{0.85f, 0.55f, 0.2f, 1.0f});
    Ormel::GameObject* diamond = PlaceElement(builder, "FlyingDiamond", panel, badgeAt, Vector2f(12, 12));
    script->anim = PlaceResultAnimator(builder, panel);
    if (script->coinsParticles == nullptr || script->diamondsParticles == nullptr || script->coinCount == nullptr ||
        script->diamondCount == nullptr || script->position == nullptr || script->anim == nullptr ||
        racehudlevel::PlaceHudImage(builder, diamond, kCyan) == nullptr)
        return false;
    diamond->SetActive(false);
    script->diamondAnim = Twin<OrmelEngine::GameObject>(diamond);
    return true;
}
} // namespace raceresultslevel

bool PlaceRaceResults(SceneBuilder& builder, const RaceAssets& assets, OrmelEngine::Font* font,
                      Game::GUIManager* manager, bool demoScript, Game::ResultEvents** madeTimeline)
{
    namespace level = raceresultslevel;
    using OrmelEngine::Color;
    using OrmelEngine::TextAnchor;
    if (manager == nullptr)
    {
        builder.Fail("the end screens have no HUD manager");
        return false;
    }

    // The screens' canvas, laid out as the canvas lays itself out on a screen of 320 x 240 and
    // where it stands for that screen, drawn by a camera of its own (as the particle bursts
    // under it are), with a raycaster of its own for the panels' buttons. The race HUD's
    // overlay canvases, drawn after every camera, are hidden by the time the screens come.
    Camera* camera = level::PlaceResultsCamera(builder);
    Ormel::Material* burst = level::MakeBurstMaterial(builder);
    Ormel::GameObject* root = builder.MakeUI("Results");
    root->SetLayer(kRaceHudLayer);
    auto* rootRect = static_cast<UI::RectTransform*>(root->GetTransform());
    rootRect->SetSizeDelta(Vector2f(level::kScreenWidth, level::kScreenHeight));
    rootRect->SetLocalPosition(Vector3f(0.0f, level::kResultsWorldY, 0.0f));
    UI::Canvas* canvas = builder.Add<UI::Canvas>(root, kClassCanvas);
    auto* raycaster = builder.EngineScript<OrmelEngine::UI::GraphicRaycaster>(root, "GraphicRaycaster", "OrmelEngine.UI");
    // The demo's script makes the race a cup race, closes the ranking and raises the panels'
    // events; in the game the menus choose the race, the player closes the ranking, and the
    // game's own timeline raises the events.
    auto* demo = demoScript ? builder.Script<Demo::ResultsDemo>(root, "ResultsDemo", "Demo") : nullptr;
    auto* timeline = demoScript ? nullptr : builder.Script<Game::ResultEvents>(root, "ResultEvents");
    if (camera == nullptr || burst == nullptr || canvas == nullptr || raycaster == nullptr ||
        (demo == nullptr && timeline == nullptr))
        return false;
    canvas->SetRenderMode(UI::kCanvasScreenSpaceCamera);
    canvas->SetCamera(camera);
    canvas->SetPlaneDistance(level::kResultsCameraDistance);
    if (!demoScript)
    {
        // The game's screens follow the screen's height, the design's 240 filling it.
        auto* scaler = builder.EngineScript<OrmelEngine::UI::CanvasScaler>(root, "CanvasScaler", "OrmelEngine.UI");
        if (scaler == nullptr)
            return false;
        scaler->m_UiScaleMode = OrmelEngine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->m_ReferenceResolution = OrmelEngine::Vector2{level::kScreenWidth, level::kScreenHeight};
        scaler->m_MatchWidthOrHeight = 1.0f;
    }

    Game::RankingGUI* ranking = level::PlaceRanking(builder, root, font, !demoScript);
    if (ranking == nullptr)
        return false;

    // The end-of-race panel on the left: title, time, coins, diamonds, the stars and the buttons.
    constexpr float kScoreWidth = 186.0f;
    Ormel::GameObject* scoreObject =
        level::PlacePanel(builder, "Score", root, Vector2f(-64, 0), Vector2f(kScoreWidth, 216));
    auto* score = scoreObject != nullptr ? builder.Script<Game::EndGameGUI>(scoreObject, "EndGameGUI") : nullptr;
    if (score == nullptr ||
        level::PlaceLabel(builder, "Title", scoreObject, Vector2f(14, 88), Vector2f(150, 24), font, "Race result", 18,
                          level::kGold, TextAnchor::MiddleCenter) == nullptr ||
        !level::PlaceCounts(builder, scoreObject, score, kScoreWidth, font, assets.clip, burst, Vector2f(-76, 88)))
        return false;
    score->finalTime = level::PlaceCounter(builder, scoreObject, "Time", 34, kScoreWidth, font, "00:00:00", level::kWhite);
    Ormel::GameObject* stars[3];
    for (int i = 0; i < 3; ++i)
    {
        const std::string name = "Star0" + std::to_string(i + 1);
        // A grey slot under each star, so that the row shows the stars not earned.
        const Vector2f at(-40.0f + 40.0f * (float)i, -50);
        Ormel::GameObject* slot = level::PlaceElement(builder, "StarSlot", scoreObject, at, Vector2f(24, 24));
        if (racehudlevel::PlaceHudImage(builder, slot, Color{0.3f, 0.32f, 0.4f, 1.0f}) == nullptr)
            return false;
        slot->GetTransform()->SetLocalRotation(Facing(Vector3f(0, 0, 1), Vector3f(1, 1, 0)));
        stars[i] = level::PlaceElement(builder, name.c_str(), scoreObject, at, Vector2f(24, 24));
        if (racehudlevel::PlaceHudImage(builder, stars[i], Color{1.0f, 0.8f, 0.1f, 1.0f}) == nullptr)
            return false;
        stars[i]->GetTransform()->SetLocalRotation(Facing(Vector3f(0, 0, 1), Vector3f(1, 1, 0)));
        stars[i]->SetActive(false);
    }
    score->star01 = Twin<OrmelEngine::GameObject>(stars[0]);
    score->star02 = Twin<OrmelEngine::GameObject>(stars[1]);
    score->star03 = Twin<OrmelEngine::GameObject>(stars[2]);
    const Color green{0.2f, 0.65f, 0.3f, 1.0f}, blue{0.2f, 0.4f, 0.8f, 1.0f}, orange{0.85f, 0.45f, 0.15f, 1.0f};
    const Vector2f buttonSize(58, 24);
    std::vector<std::pair<OrmelEngine::BrevixBehaviour*, const char*>> retry = {{score, "OnButtonRetry"}};
    if (demo != nullptr)
        retry.insert(retry.begin(), {demo, "OnRetry"});
    if (score->finalTime == nullptr ||
        !level::PlacePanelButton(builder, scoreObject, "Retry", Vector2f(-62, -88), buttonSize, blue, font, retry) ||
        // The game's button says where it leads, in a word that fits it.
        !level::PlacePanelButton(builder, scoreObject, demoScript ? "Configure" : "Garage", Vector2f(0, -88),
                                 buttonSize, orange, font,
                                 {{score, "OnButtonConfigure"}}) ||
        !level::PlacePanelButton(builder, scoreObject, "Next", Vector2f(62, -88), buttonSize, green, font,
                                 {{score, "OnButtonNext"}}))
        return false;

    // The league panel on the right: its time, coins, diamonds and Next.
    constexpr float kLeagueWidth = 126.0f;
    Ormel::GameObject* leagueObject =
        level::PlacePanel(builder, "League", root, Vector2f(94, 0), Vector2f(kLeagueWidth, 216));
    auto* league = leagueObject != nullptr ? builder.Script<Game::EndLeagueGUI>(leagueObject, "EndLeagueGUI") : nullptr;
    if (league == nullptr ||
        level::PlaceLabel(builder, "Title", leagueObject, Vector2f(0, 92), Vector2f(118, 24), font, "League", 16,
                          level::kGold, TextAnchor::MiddleCenter) == nullptr ||
        !level::PlaceCounts(builder, leagueObject, league, kLeagueWidth, font, assets.clip, burst, Vector2f(0, 64)))
        return false;
    league->points = level::PlaceLabel(builder, "Time", leagueObject, Vector2f(0, 34), Vector2f(118, 22), font,
                                       "00:00:00", 14, level::kWhite, TextAnchor::MiddleCenter);
    if (league->points == nullptr ||
        !level::PlacePanelButton(builder, leagueObject, "Next", Vector2f(0, -88), buttonSize, green, font,
                                 {{league, "OnButtonNext"}}))
        return false;

    manager->ranking = ranking;
    manager->score = score;
    manager->league = league;

    // The "Result" clip's events, by the panel they go to and their time after the ranking
    // hands over.
    struct ResultEvent
    {
        Ormel::GameObject* panel;
        const char* name;
        float seconds;
    };
    const ResultEvent events[] = {
        {scoreObject, "StartTimerCount", 0.3f},   {leagueObject, "StartPointsCount", 0.3f},
        {scoreObject, "ShowStars", 0.5f},         {scoreObject, "StartCoinCount", 1.3f},
        {leagueObject, "StartCoinCount", 1.3f},   {scoreObject, "StartDiamondCount", 2.3f},
        {leagueObject, "StartDiamondCount", 2.3f},
    };
    const int32_t count = (int32_t)(sizeof(events) / sizeof(events[0]));
    auto* targets = brevix::NewArray<OrmelEngine::Transform*>(count);
    auto* names = brevix::NewArray<brevix::String*>(count);
    auto* times = brevix::NewArray<float>(count);
    for (int32_t i = 0; i < count; ++i)
    {
        (*targets)[i] = Twin<OrmelEngine::Transform>(events[i].panel->GetTransform());
        (*names)[i] = brevix::NewStringUtf8(events[i].name);
        (*times)[i] = events[i].seconds;
    }
    if (demo != nullptr)
    {
        demo->cupId = brevix::NewStringUtf8(level::kCupId);
        demo->ranking = ranking;
        demo->rankingSeconds = level::kRankingSeconds;
        demo->eventTargets = targets;
        demo->eventNames = names;
        demo->eventTimes = times;
    }
    else
    {
        timeline->eventTargets = targets;
        timeline->eventNames = names;
        timeline->eventTimes = times;
        if (madeTimeline != nullptr)
            *madeTimeline = timeline;
    }
    return !builder.Failed();
}
} // namespace databuilder
