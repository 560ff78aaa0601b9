// The race bundle's scene "Tutorial": the guided first race on the demo circuit, without its
// opening flight, under the HUD of "HUD wheel demo" (the wheel the player steers with, the clock,
// the counters, the mini-map),
// with an overlay canvas of the guided race over it: the step's text (the localised entries of
// the English strings file, one text that each step fills, as this scene's animator plays no
// step panels), the step button, the skip button and the two side toggles; the hand that shows
// where to steer; the power-up controls the guided race shows at its second lap (the power-up
// button with its dial, bound to the button of the power-up step too, and the turbo panel); the
// coins' hint; and the tips overlay with its five tips and its veil with the close button, whose
// touch area rides in front of the race camera (the close button is the game's touch button,
// which the touch table's rays reach from the main camera). The demo's script names the circuit
// in the tournament list as one with tips and logs what the guided race saves and the physics
// step it runs at.

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "game/demo/TutorialDemo.h"
#include "game/framework/BasicButton.h"
#include "game/race/PauseMenu.h"
#include "game/race/PowerUpHud.h"
#include "game/race/TutorialRace.h"
#include "scriptapi/ui/Button.h"
#include "scriptapi/ui/GraphicRaycaster.h"
#include "scriptapi/ui/Image.h"
#include "scriptapi/ui/MaskableGraphic.h"
#include "scriptapi/ui/Text.h"
#include "scriptapi/ui/Toggle.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/RaceDataParts.h"

namespace databuilder
{
namespace tutoriallevel
{
using OrmelEngine::Color;
using OrmelEngine::Events::PersistentListenerMode;

constexpr float kScreenHeight = 240.0f;
// The keys of the steps whose texts the guided race shows, in order.
const char* const kStepKeys[] = {"TutorialWelcome", "TutorialSide", "TutorialLap", "TutorialEnd"};
// Where the close button shows, from the screen's middle, and its size.
constexpr float kCloseY = -44.0f;
constexpr float kCloseWidth = 72.0f;
constexpr float kCloseHeight = 24.0f;
// How far in front of the race camera its touch area stands.
constexpr float kCloseDepth = 1.0f;

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A stored call of the target's method, with the event's own argument or none.
OrmelEngine::Events::PersistentCall* AddCall(OrmelEngine::Events::OrmelEventBase* event, OrmelEngine::Object* target,
                                             const char* method, PersistentListenerMode mode)
{
    auto* call = brevix::New<OrmelEngine::Events::PersistentCall>();
    call->ctor();
    call->m_Target = target;
    call->m_MethodName = brevix::NewStringUtf8(method);
    call->m_Mode = mode;
    event->m_PersistentCalls->m_Calls->Add(call);
    return call;
}

// A coloured plate centred at the offset from the parent's middle, with its text.
Ormel::GameObject* PlacePlate(SceneBuilder& builder, const char* name, Ormel::GameObject* parent, Vector2f at,
                              Vector2f size, Color colour, OrmelEngine::Font* font, const char* text, int fontSize,
                              OrmelEngine::UI::Text** label = nullptr)
{
    Ormel::GameObject* plate = PlaceAnchoredUI(builder, name, parent, Vector2f(0.5f, 0.5f), at, size);
    if (racehudlevel::PlaceHudImage(builder, plate, colour) == nullptr)
        return nullptr;
    if (text == nullptr)
        return plate;
    Ormel::GameObject* caption = PlaceAnchoredUI(builder, "Label", plate, Vector2f(0.5f, 0.5f), Vector2f(0, 0), size);
    OrmelEngine::UI::Text* shown = racehudlevel::PlaceHudText(builder, caption, font, text, fontSize, kWhite);
    if (shown == nullptr)
        return nullptr;
    // The plates hold the English words at their size; a longer translation shrinks to stay whole
    // on its plate.
    shown->m_FontData.m_BestFit = true;
    shown->m_FontData.m_MaxSize = fontSize;
    shown->m_FontData.m_MinSize = std::max(6, fontSize / 2);
    if (label != nullptr)
        *label = shown;
    return plate;
}

// A plate that is a button calling the target's method.
OrmelEngine::UI::Button* PlaceCallButton(SceneBuilder& builder, const char* name, Ormel::GameObject* parent,
                                         Vector2f at, Vector2f size, Color colour, OrmelEngine::Font* font,
                                         OrmelEngine::Object* target, const char* method)
{
    Ormel::GameObject* plate = PlacePlate(builder, name, parent, at, size, colour, font, name, 13);
    auto* button = plate != nullptr ? builder.EngineScript<OrmelEngine::UI::Button>(plate, "Button", "OrmelEngine.UI")
                                    : nullptr;
    if (button == nullptr || button->m_OnClick == nullptr)
        return nullptr;
    if (target != nullptr)
        AddCall(button->m_OnClick, target, method, PersistentListenerMode::Void);
    return button;
}

// A side toggle: a plate whose check mark shows while it is on, handing its value to the method;
// switched on, it hides its group, as the step's panel goes once the side is chosen.
bool PlaceSideToggle(SceneBuilder& builder, const char* name, Ormel::GameObject* parent, Vector2f at,
                     OrmelEngine::Font* font, Game::TutorialInterface* guide, const char* method)
{
    Ormel::GameObject* plate = PlacePlate(builder, name, parent, at, Vector2f(64, 24), Color{0.25f, 0.3f, 0.45f, 1.0f},
                                          font, name, 13);
    if (plate == nullptr)
        return false;
    Ormel::GameObject* check = PlaceAnchoredUI(builder, "Check", plate, Vector2f(0.0f, 0.5f), Vector2f(8, 0), Vector2f(8, 8));
    OrmelEngine::UI::Image* mark = racehudlevel::PlaceHudImage(builder, check, Color{0.3f, 0.9f, 0.4f, 1.0f});
    auto* toggle = builder.EngineScript<OrmelEngine::UI::Toggle>(plate, "Toggle", "OrmelEngine.UI");
    if (mark == nullptr || toggle == nullptr || toggle->onValueChanged == nullptr)
        return false;
    toggle->graphic = mark;
    toggle->m_IsOn = false;
    AddCall(toggle->onValueChanged, guide, method, PersistentListenerMode::EventDefined);
    OrmelEngine::Events::PersistentCall* hide =
        AddCall(toggle->onValueChanged, Twin<OrmelEngine::GameObject>(parent), "SetActive", PersistentListenerMode::Bool);
    if (hide->m_Arguments == nullptr)
        return false;
    hide->m_Arguments->m_BoolArgument = false;
    return true;
}

// An overlay canvas of its own above the race HUD's, laid out for 320 x 240, with its raycaster.
Ormel::GameObject* PlaceOverlay(SceneBuilder& builder, const char* name, int order)
{
    Ormel::GameObject* root = builder.MakeUI(name);
    auto* rect = static_cast<UI::RectTransform*>(root->GetTransform());
    rect->SetSizeDelta(Vector2f(320.0f, kScreenHeight));
    rect->SetLocalPosition(Vector3f(160.0f, kScreenHeight * 0.5f, 0.0f));
    UI::Canvas* canvas = builder.Add<UI::Canvas>(root, kClassCanvas);
    auto* raycaster = builder.EngineScript<OrmelEngine::UI::GraphicRaycaster>(root, "GraphicRaycaster", "OrmelEngine.UI");
    if (canvas == nullptr || raycaster == nullptr)
        return nullptr;
    canvas->SetRenderMode(UI::kCanvasScreenSpaceOverlay);
    canvas->SetSortingOrder(order);
    return root;
}

// The game object of that name made last for the scene being built (with the component when
// given): its instance identifier is the lowest, as each new object takes one below the last.
Ormel::GameObject* LastMade(const char* name, ClassID component)
{
    dynamic_array<Object*> objects;
    FindObjectsOfClass(kClassGameObject, &objects, false);
    Ormel::GameObject* found = nullptr;
    for (Object* object : objects)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(object);
        if (std::string(gameObject->GetName()) == name &&
            (component == 0 || gameObject->QueryComponent(component) != nullptr) &&
            (found == nullptr || gameObject->GetInstanceID() < found->GetInstanceID()))
            found = gameObject;
    }
    return found;
}

// The power-up controls: the power-up button with its dial of three icons, which also answers
// the power-up step, and the turbo panel with its buttons, counter, price and the element shown
// once no turbo is left to buy.
Ormel::GameObject* PlacePowerUpControls(SceneBuilder& builder, Ormel::GameObject* root, OrmelEngine::Font* font,
                                        Game::TutorialInterface* guide)
{
    Ormel::GameObject* controls = PlaceAnchoredUI(builder, "PowerUpControls", root, Vector2f(0.5f, 0.5f), Vector2f(0, 0),
                                                  Vector2f(0, 0));
    OrmelEngine::UI::Button* fire = PlaceCallButton(builder, "PowerUp", controls, Vector2f(40, -60), Vector2f(44, 44),
                                                    Color{0.9f, 0.75f, 0.2f, 1.0f}, font, nullptr, nullptr);
    if (fire == nullptr)
        return nullptr;
    Ormel::GameObject* fireObject = static_cast<Ormel::GameObject*>(PPtrToObject(fire->get_gameObject()->GetInstanceID()));
    Ormel::GameObject* dial = PlaceAnchoredUI(builder, "Dial", fireObject, Vector2f(0.5f, 0.5f), Vector2f(0, 0), Vector2f(30, 30));
    if (racehudlevel::PlaceHudImage(builder, dial, Color{0.15f, 0.15f, 0.2f, 0.6f}) == nullptr)
        return nullptr;
    const Color icons[] = {{1.0f, 0.45f, 0.1f, 1.0f}, {0.3f, 0.6f, 1.0f, 1.0f}, {0.95f, 0.85f, 0.2f, 1.0f}};
    auto* angles = brevix::NewArray<float>(3);
    for (int i = 0; i < 3; ++i)
    {
        // The icon at the top of the dial when the dial stands at its angle.
        const float angle = 120.0f * (float)i;
        const float radians = -angle * 3.14159265f / 180.0f;
        Ormel::GameObject* icon = PlaceAnchoredUI(builder, ("Icon" + std::to_string(i)).c_str(), dial, Vector2f(0.5f, 0.5f),
                                                  Vector2f(-10.0f * std::sin(radians), 10.0f * std::cos(radians)),
                                                  Vector2f(8, 8));
        if (racehudlevel::PlaceHudImage(builder, icon, icons[i]) == nullptr)
            return nullptr;
        (*angles)[i] = angle;
    }
    auto* button = builder.Script<Game::PowerUpsMain>(fireObject, "PowerUpsMain");
    if (button == nullptr)
        return nullptr;
    button->anchor = Twin<OrmelEngine::Transform>(dial->GetTransform());
    button->angles = angles;
    AddCall(fire->m_OnClick, button, "OnClick", PersistentListenerMode::Void);
    AddCall(fire->m_OnClick, guide, "OnClickPowerUps", PersistentListenerMode::Void);

    // Stored 160 lower than it shows in the adventure, which raises it.
    Ormel::GameObject* panelObject =
        PlaceAnchoredUI(builder, "TurboPanel", controls, Vector2f(0.5f, 0.5f), Vector2f(104, -222), Vector2f(0, 0));
    auto* panel = builder.Script<Game::TurboManager>(panelObject, "TurboManager");
    if (panel == nullptr)
        return nullptr;
    panel->turboButton = PlaceCallButton(builder, "Turbo", panelObject, Vector2f(0, 0), Vector2f(52, 24),
                                         Color{0.85f, 0.2f, 0.2f, 1.0f}, font, panel, "OnClickTurbo");
    panel->buyButton = PlaceCallButton(builder, "Buy", panelObject, Vector2f(0, 0), Vector2f(52, 24),
                                       Color{0.2f, 0.6f, 0.9f, 1.0f}, font, panel, "OnClickBuy");
    Ormel::GameObject* noMore =
        PlacePlate(builder, "NoMore", panelObject, Vector2f(0, 0), Vector2f(52, 24), Color{0.4f, 0.4f, 0.4f, 1.0f}, font, "-", 13);
    Ormel::GameObject* counter = PlaceAnchoredUI(builder, "Count", panelObject, Vector2f(0.5f, 0.5f), Vector2f(0, 20), Vector2f(52, 16));
    Ormel::GameObject* price = PlaceAnchoredUI(builder, "Price", panelObject, Vector2f(0.5f, 0.5f), Vector2f(0, -20), Vector2f(52, 16));
    if (panel->turboButton == nullptr || panel->buyButton == nullptr || noMore == nullptr)
        return nullptr;
    panel->counter = racehudlevel::PlaceHudText(builder, counter, font, "", 12, kWhite);
    panel->priceText = racehudlevel::PlaceHudText(builder, price, font, "", 12, Color{0.5f, 0.9f, 1.0f, 1.0f});
    panel->deactiveButton = Twin<OrmelEngine::GameObject>(noMore);
    panel->price = 5;
    auto* sound = builder.Add<AudioSource>(panelObject, kClassAudioSource);
    if (panel->counter == nullptr || panel->priceText == nullptr || sound == nullptr)
        return nullptr;
    sound->SetPlayOnAwake(false);
    panel->buySound = Twin<OrmelEngine::AudioSource>(sound);
    return controls;
}

// The tips overlay: the veil, five tips and the close button.
bool PlaceTips(SceneBuilder& builder, OrmelEngine::Font* font)
{
    Ormel::GameObject* root = PlaceOverlay(builder, "Tips", 2);
    if (root == nullptr)
        return false;
    Ormel::GameObject* back = PlacePlate(builder, "Back", root, Vector2f(0, 0), Vector2f(2000, 2000),
                                         Color{0.0f, 0.02f, 0.08f, 0.55f}, font, nullptr, 0);
    struct Tip
    {
        const char* name;
        const char* text;
        float y;
    };
    // Tips opened together stand one above the other.
    const Tip tips[] = {{"TipBox", "Boxes give you power-ups!", 70.0f},
                        {"TipCoins", "Coins buy new karts!", 42.0f},
                        {"TipControl", "Turn the wheel to steer!", 14.0f},
                        {"TipPowerUps", "Tap the power-up button to fire it!", -14.0f},
                        {"TipTouch", "Hold the wheel to drive!", 98.0f}};
    Ormel::GameObject* panels[5] = {};
    for (int i = 0; i < 5; ++i)
    {
        panels[i] = PlacePlate(builder, tips[i].name, root, Vector2f(0, tips[i].y), Vector2f(230, 26),
                               Color{0.95f, 0.55f, 0.1f, 0.95f}, font, tips[i].text, 13);
        if (panels[i] == nullptr)
            return false;
    }
    // The close button shows on the veil, which shows while a tip is open.
    Ormel::GameObject* close = back == nullptr ? nullptr
                                               : PlacePlate(builder, "Close", back, Vector2f(0, kCloseY),
                                                            Vector2f(kCloseWidth, kCloseHeight),
                                                            Color{0.2f, 0.65f, 0.3f, 1.0f}, font, "Close", 13);
    Ormel::GameObject* view = LastMade("View", kClassCamera);
    if (back == nullptr || close == nullptr || view == nullptr)
        return false;
    // The close button's touch area, in front of the race camera where the button shows.
    auto* camera = static_cast<Camera*>(view->QueryComponent(kClassCamera));
    const float unitsPerPixel = 2.0f * kCloseDepth * std::tan(camera->GetFov() * 0.5f * 3.14159265f / 180.0f) / kScreenHeight;
    Ormel::GameObject* touchArea = builder.Make("CloseTouch", Vector3f(0, 0, 0), view);
    touchArea->GetTransform()->SetLocalPosition(Vector3f(0.0f, kCloseY * unitsPerPixel, kCloseDepth));
    touchArea->SetLayer(10);
    auto* collider = builder.Add<BoxCollider>(touchArea, kClassBoxCollider);
    auto* closeButton = builder.Script<Game::BasicButton>(touchArea, "BasicButton");
    auto* tipsGame = builder.Script<Game::TutorialGame>(root, "TutorialGame");
    if (collider == nullptr || closeButton == nullptr || tipsGame == nullptr)
        return false;
    collider->SetIsTrigger(true);
    collider->SetSize(Vector3f(kCloseWidth * unitsPerPixel, kCloseHeight * unitsPerPixel, 0.02f));
    closeButton->addOwnCollider = true;
    closeButton->colliders = brevix::List<OrmelEngine::Collider*>::Create();
    tipsGame->tutorialBox = Twin<OrmelEngine::GameObject>(panels[0]);
    tipsGame->tutorialCoins = Twin<OrmelEngine::GameObject>(panels[1]);
    tipsGame->tutorialControl = Twin<OrmelEngine::GameObject>(panels[2]);
    tipsGame->tutorialPowerUps = Twin<OrmelEngine::GameObject>(panels[3]);
    tipsGame->tutorialTouch = Twin<OrmelEngine::GameObject>(panels[4]);
    tipsGame->back = Twin<OrmelEngine::GameObject>(back);
    tipsGame->closeButton = closeButton;
    // The pause button's touch area, which an open tip switches off: this HUD pauses with the
    // application only, so it is an area of its own out of the way below the camera.
    auto* pauseArea = builder.Add<BoxCollider>(builder.Make("PauseTouch", Vector3f(0, -100, 0), view), kClassBoxCollider);
    if (pauseArea == nullptr)
        return false;
    pauseArea->SetIsTrigger(true);
    tipsGame->pauseCollider = Twin<OrmelEngine::Collider>(pauseArea);
    return !builder.Failed();
}
} // namespace tutoriallevel

const std::vector<StringEntry>& TutorialStepStrings()
{
    static const std::vector<StringEntry> entries = {
        {"TutorialWelcome", "Welcome to your first race! Tap Next."},
        {"TutorialSide", "Which side do you steer on?"},
        {"TutorialLap", "Hold the wheel and drive a lap!"},
        {"TutorialEnd", "Well done! Tap Next to go on."},
    };
    return entries;
}

bool PlaceTutorialRace(SceneBuilder& builder, OrmelEngine::Font* font, Game::PauseMenu* pause, bool demoScript)
{
    namespace level = tutoriallevel;
    using OrmelEngine::Color;
    Ormel::GameObject* root = level::PlaceOverlay(builder, "TutorialInterface", 1);
    // No opening flight: the guided race ends the opening itself when the side is chosen, and the
    // race camera waits at its start pose until then.
    Ormel::GameObject* opening = level::LastMade("Opening", 0);
    if (root == nullptr || pause == nullptr || opening == nullptr)
        return false;
    opening->SetActive(false);
    auto* animator = builder.Add<Animator>(root, kClassAnimator);
    auto* guide = builder.Script<Game::TutorialInterface>(root, "TutorialInterface");
    auto* demo = demoScript ? builder.Script<Demo::TutorialDemo>(root, "TutorialDemo", "Demo") : nullptr;
    if (animator == nullptr || guide == nullptr || (demoScript && demo == nullptr))
        return false;
    OrmelEngine::UI::Text* stepText = nullptr;
    if (level::PlacePlate(builder, "Step", root, Vector2f(0, 36), Vector2f(290, 26), Color{0.05f, 0.1f, 0.3f, 0.85f}, font,
                          "", 12, &stepText) == nullptr)
        return false;
    const int steps = (int)(sizeof(level::kStepKeys) / sizeof(level::kStepKeys[0]));
    guide->texts = brevix::NewArray<OrmelEngine::UI::Text*>(steps);
    guide->textIds = brevix::NewArray<brevix::String*>(steps);
    for (int i = 0; i < steps; ++i)
    {
        (*guide->texts)[i] = stepText;
        (*guide->textIds)[i] = brevix::NewStringUtf8(level::kStepKeys[i]);
    }
    guide->pause = pause;
    guide->anim = Twin<OrmelEngine::Animator>(animator);
    const Color green{0.2f, 0.65f, 0.3f, 1.0f};
    Ormel::GameObject* sides = PlaceAnchoredUI(builder, "Sides", root, Vector2f(0.5f, 0.5f), Vector2f(0, 0), Vector2f(0, 0));
    if (level::PlaceCallButton(builder, "Next", root, Vector2f(0, 6), Vector2f(76, 24), green, font, guide, "OnClickNext") ==
            nullptr ||
        level::PlaceCallButton(builder, "Skip", root, Vector2f(0, 106), Vector2f(56, 20), Color{0.5f, 0.5f, 0.55f, 1.0f},
                               font, guide, "OnClickSkip") == nullptr ||
        !level::PlaceSideToggle(builder, "Left", sides, Vector2f(-46, -24), font, guide, "SelectedLeft") ||
        !level::PlaceSideToggle(builder, "Right", sides, Vector2f(46, -24), font, guide, "SelectedRight"))
        return false;

    // The hand over where the wheel comes, faded in once a side is chosen.
    Ormel::GameObject* handObject =
        PlaceAnchoredUI(builder, "Hand", root, Vector2f(0.5f, 0.5f), Vector2f(-108, -68), Vector2f(30, 30));
    builder.Add<UI::CanvasRenderer>(handObject, kClassCanvasRenderer);
    auto* handImage = builder.EngineScript<OrmelEngine::UI::RawImage>(handObject, "RawImage", "OrmelEngine.UI");
    auto* hand = builder.Script<Game::TutorialHand>(handObject, "TutorialHand");
    if (handImage == nullptr || hand == nullptr)
        return false;
    handImage->m_Color = Color{1.0f, 0.9f, 0.75f, 0.0f};

    Ormel::GameObject* controls = level::PlacePowerUpControls(builder, root, font, guide);
    Ormel::GameObject* coins = level::PlacePlate(builder, "CoinsHint", root, Vector2f(0, 70), Vector2f(150, 22),
                                                 Color{0.8f, 0.6f, 0.1f, 0.9f}, font, "Collect the coins!", 13);
    if (controls == nullptr || coins == nullptr)
        return false;
    guide->powerUps = Twin<OrmelEngine::GameObject>(controls);
    guide->coins = Twin<OrmelEngine::GameObject>(coins);
    coins->SetActive(false);
    return level::PlaceTips(builder, font) && !builder.Failed();
}
} // namespace databuilder
