// The race HUD of the race bundle's level "HUD demo": an overlay canvas with its graphic
// raycaster and an event system with the touch input module, holding the HUD manager (with its
// animator, countdown sound and voice-over source), the pause menu (a dark veil, its title and
// both button groups, whose buttons call the menu by name) over the message banner at the top, the
// result panels and the parental gate; the device's back key (the paused menu's Continue, and in
// the game's circuits the pause button beside the clock); and the demo's script that posts two
// messages when the race starts and logs the finish.

#include "Runtime/Animation/Animator.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "game/demo/HudDemo.h"
#include "game/frontend/DeviceBack.h"
#include "game/race/GUIManager.h"
#include "game/race/HudCountdown.h"
#include "scriptapi/ui/Button.h"
#include "scriptapi/ui/GraphicRaycaster.h"
#include "scriptapi/ui/Image.h"
#include "scriptapi/ui/Text.h"
#include "scriptapi/ui/eventsystems/EventSystem.h"
#include "scriptapi/ui/eventsystems/TouchInputModule.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/RaceDataParts.h"

namespace databuilder
{
namespace racehudlevel
{
using OrmelEngine::Color;
using OrmelEngine::TextAnchor;

// An element under the parent anchored at the middle of it, its middle at the offset from there.
Ormel::GameObject* PlaceHudElement(SceneBuilder& builder, const char* name, Ormel::GameObject* parent, Vector2f offset,
                                   Vector2f size)
{
    return PlaceAnchoredUI(builder, name, parent, Vector2f(0.5f, 0.5f), offset, size);
}

OrmelEngine::UI::Image* PlaceHudImage(SceneBuilder& builder, Ormel::GameObject* element, Color colour)
{
    builder.Add<UI::CanvasRenderer>(element, kClassCanvasRenderer);
    auto* image = builder.EngineScript<OrmelEngine::UI::Image>(element, "Image", "OrmelEngine.UI");
    if (image != nullptr)
        image->m_Color = colour;
    return image;
}

OrmelEngine::UI::Text* PlaceHudText(SceneBuilder& builder, Ormel::GameObject* element, OrmelEngine::Font* font,
                                    const char* content, int size, Color colour)
{
    builder.Add<UI::CanvasRenderer>(element, kClassCanvasRenderer);
    auto* text = builder.EngineScript<OrmelEngine::UI::Text>(element, "Text", "OrmelEngine.UI");
    if (text == nullptr)
        return nullptr;
    text->m_FontData.m_Font = font;
    text->m_FontData.m_FontSize = size;
    text->m_FontData.m_Alignment = TextAnchor::MiddleCenter;
    text->m_Text = brevix::NewStringUtf8(content);
    text->m_Color = colour;
    return text;
}

// A button of the menu: a coloured plate with its label, calling the menu's method by name.
bool PlaceMenuButton(SceneBuilder& builder, Ormel::GameObject* group, const char* label, float y, Color colour,
                     Game::PauseMenu* menu, const char* method, OrmelEngine::Font* font, Ormel::GameObject** placed = nullptr)
{
    Ormel::GameObject* plate = PlaceHudElement(builder, label, group, Vector2f(0.0f, y), Vector2f(120.0f, 28.0f));
    if (placed != nullptr)
        *placed = plate;
    if (PlaceHudImage(builder, plate, colour) == nullptr)
        return false;
    auto* button = builder.EngineScript<OrmelEngine::UI::Button>(plate, "Button", "OrmelEngine.UI");
    if (button == nullptr || button->m_OnClick == nullptr)
        return false;
    auto* call = brevix::New<OrmelEngine::Events::PersistentCall>();
    call->ctor();
    call->m_Target = menu;
    call->m_MethodName = brevix::NewStringUtf8(method);
    call->m_Mode = OrmelEngine::Events::PersistentListenerMode::Void;
    button->m_OnClick->m_PersistentCalls->m_Calls->Add(call);
    Ormel::GameObject* caption = PlaceHudElement(builder, "Label", plate, Vector2f(0.0f, 0.0f), Vector2f(120.0f, 28.0f));
    return PlaceHudText(builder, caption, font, label, 14, Color{1.0f, 1.0f, 1.0f, 1.0f}) != nullptr;
}

AudioSource* PlaceHudSound(SceneBuilder& builder, Ormel::GameObject* gameObject, AudioClip* clip)
{
    auto* source = builder.Add<AudioSource>(gameObject, kClassAudioSource);
    if (source == nullptr)
        return nullptr;
    source->SetClip(clip != nullptr ? clip->GetInstanceID() : 0);
    source->SetPlayOnAwake(false);
    return source;
}
} // namespace racehudlevel

bool PlaceRaceHud(SceneBuilder& builder, const RaceAssets& assets, OrmelEngine::Font* font, Game::PauseMenu** pauseMenu,
                  bool demoMessages, Game::GUIManager** madeManager, bool pauseButton)
{
    namespace level = racehudlevel;
    namespace ES = OrmelEngine::EventSystems;
    using OrmelEngine::Color;

    Ormel::GameObject* root = builder.MakeUI("HUD");
    // Laid out for a screen of 320 x 240, as the HUD scene is stored: the banner takes its resting
    // place when the scene wakes, before the canvas first fits the screen.
    static_cast<UI::RectTransform*>(root->GetTransform())->SetSizeDelta(Vector2f(320.0f, 240.0f));
    UI::Canvas* canvas = builder.Add<UI::Canvas>(root, kClassCanvas);
    if (canvas != nullptr)
        canvas->SetRenderMode(UI::kCanvasScreenSpaceOverlay);
    auto* raycaster = builder.EngineScript<OrmelEngine::UI::GraphicRaycaster>(root, "GraphicRaycaster", "OrmelEngine.UI");
    auto* animator = builder.Add<Animator>(root, kClassAnimator);
    AudioSource* countdown = level::PlaceHudSound(builder, root, assets.clip);
    Ormel::GameObject* voiceObject = builder.Make("VoiceOver", Vector3f(0.0f, 0.0f, 0.0f), root);
    AudioSource* voice = level::PlaceHudSound(builder, voiceObject, nullptr);

    // The banner rests just above the top edge and slides 100 down into view; it lies under the
    // pause menu, which covers it while the race stands.
    Ormel::GameObject* bannerObject = PlaceAnchoredUI(builder, "Banner", root, Vector2f(0.5f, 1.0f),
                                                      Vector2f(0.0f, 20.0f), Vector2f(260.0f, 36.0f));
    bool made = level::PlaceHudImage(builder, bannerObject, Color{0.1f, 0.25f, 0.6f, 0.95f}) != nullptr;
    auto* banner = builder.Script<Game::PopupInGame>(bannerObject, "PopupInGame");
    Ormel::GameObject* message = level::PlaceHudElement(builder, "Message", bannerObject, Vector2f(0.0f, 0.0f),
                                                        Vector2f(250.0f, 32.0f));
    OrmelEngine::UI::Text* messageText =
        level::PlaceHudText(builder, message, font, "", 16, Color{1.0f, 1.0f, 1.0f, 1.0f});
    if (banner == nullptr || messageText == nullptr || !made)
        return false;
    banner->textMessage = messageText;

    // The pause button, beside the clock at the upper left: a plate with the two bars of the
    // pause sign, placed before the menu so that the menu's veil lies over it.
    Ormel::GameObject* pause = nullptr;
    if (pauseButton)
    {
        pause = PlaceAnchoredUI(builder, "Pause Button", root, Vector2f(0.0f, 1.0f), Vector2f(122.0f, -24.0f),
                                Vector2f(38.0f, 38.0f));
        made = made && level::PlaceHudImage(builder, pause, Color{0.12f, 0.16f, 0.3f, 0.85f}) != nullptr;
        for (float x : {-6.0f, 6.0f})
        {
            Ormel::GameObject* bar = level::PlaceHudElement(builder, "Bar", pause, Vector2f(x, 0.0f), Vector2f(7.0f, 22.0f));
            made = made && level::PlaceHudImage(builder, bar, Color{1.0f, 1.0f, 1.0f, 1.0f}) != nullptr;
        }
    }

    // The game's circuits count down after their opening: the step stands big in the middle,
    // under the pause menu's veil.
    OrmelEngine::UI::Text* countdownStep = nullptr;
    if (pauseButton)
    {
        Ormel::GameObject* step = level::PlaceHudElement(builder, "Countdown", root, Vector2f(0.0f, 20.0f),
                                                         Vector2f(120.0f, 90.0f));
        countdownStep = level::PlaceHudText(builder, step, font, "", 72, Color{1.0f, 0.85f, 0.2f, 1.0f});
        made = made && countdownStep != nullptr;
    }
    // The pause menu: a veil over the whole screen, its title, and the groups of buttons.
    Ormel::GameObject* menuObject = level::PlaceHudElement(builder, "PauseMenu", root, Vector2f(0.0f, 0.0f),
                                                           Vector2f(2000.0f, 2000.0f));
    made = made && level::PlaceHudImage(builder, menuObject, Color{0.02f, 0.03f, 0.08f, 0.7f}) != nullptr;
    auto* menu = builder.Script<Game::PauseMenu>(menuObject, "PauseMenu");
    Ormel::GameObject* title = level::PlaceHudElement(builder, "PauseText", menuObject, Vector2f(0.0f, 80.0f),
                                                      Vector2f(200.0f, 32.0f));
    made = made && level::PlaceHudText(builder, title, font, "Paused", 24, Color{1.0f, 0.85f, 0.3f, 1.0f}) != nullptr;
    Ormel::GameObject* simple = level::PlaceHudElement(builder, "ButtonsSimple", menuObject, Vector2f(0.0f, 0.0f),
                                                       Vector2f(120.0f, 120.0f));
    Ormel::GameObject* tournament = level::PlaceHudElement(builder, "ButtonsTournament", menuObject,
                                                           Vector2f(0.0f, 0.0f), Vector2f(120.0f, 120.0f));
    if (menu == nullptr || !made)
        return false;
    const Color green{0.2f, 0.65f, 0.3f, 1.0f}, blue{0.2f, 0.4f, 0.8f, 1.0f}, orange{0.85f, 0.45f, 0.15f, 1.0f};
    Ormel::GameObject* continues[2] = {};
    made = level::PlaceMenuButton(builder, simple, "Continue", 36.0f, green, menu, "Continue", font, &continues[0]) &&
           level::PlaceMenuButton(builder, simple, "Again", 0.0f, blue, menu, "Again", font) &&
           level::PlaceMenuButton(builder, simple, "Menu", -36.0f, orange, menu, "Menu", font) &&
           level::PlaceMenuButton(builder, tournament, "Continue", 36.0f, green, menu, "Continue", font, &continues[1]) &&
           level::PlaceMenuButton(builder, tournament, "Tournament", 0.0f, blue, menu, "Tournament", font) &&
           level::PlaceMenuButton(builder, tournament, "Menu", -36.0f, orange, menu, "Menu", font);
    menu->buttonsSimple = Twin<OrmelEngine::GameObject>(simple);
    menu->buttonsTournament = Twin<OrmelEngine::GameObject>(tournament);
    menu->pauseText = Twin<OrmelEngine::GameObject>(title);
    menu->pauseButton = Twin<OrmelEngine::GameObject>(pause);
    // The pause button calls the menu.
    if (pause != nullptr)
    {
        auto* button = builder.EngineScript<OrmelEngine::UI::Button>(pause, "Button", "OrmelEngine.UI");
        if (button == nullptr || button->m_OnClick == nullptr)
            return false;
        auto* call = brevix::New<OrmelEngine::Events::PersistentCall>();
        call->ctor();
        call->m_Target = menu;
        call->m_MethodName = brevix::NewStringUtf8("OnButtonPause");
        call->m_Mode = OrmelEngine::Events::PersistentListenerMode::Void;
        button->m_OnClick->m_PersistentCalls->m_Calls->Add(call);
    }
    // The device's back key: while the race stands, the shown group's Continue; while it runs,
    // the pause button. On the HUD's root, which stays active while the menu is put away.
    auto* back = builder.Script<Game::DeviceBack>(root, "DeviceBack");
    if (!made || back == nullptr)
        return false;
    back->popUps = brevix::NewArray<OrmelEngine::GameObject*>(2);
    back->closes = brevix::NewArray<OrmelEngine::GameObject*>(2);
    (*back->popUps)[0] = Twin<OrmelEngine::GameObject>(simple);
    (*back->popUps)[1] = Twin<OrmelEngine::GameObject>(tournament);
    (*back->closes)[0] = Twin<OrmelEngine::GameObject>(continues[0]);
    (*back->closes)[1] = Twin<OrmelEngine::GameObject>(continues[1]);
    if (pause != nullptr)
    {
        back->backs = brevix::NewArray<OrmelEngine::GameObject*>(1);
        (*back->backs)[0] = Twin<OrmelEngine::GameObject>(pause);
    }

    auto* score = builder.Script<Game::EndGameGUI>(builder.MakeUI("Score", root), "EndGameGUI");
    auto* league = builder.Script<Game::EndLeagueGUI>(builder.MakeUI("League", root), "EndLeagueGUI");
    auto* gate = builder.Script<Game::ParentaslControlPopUpIngame>(builder.MakeUI("ParentalGate", root),
                                                                   "ParentaslControlPopUpIngame");
    auto* manager = builder.Script<Game::GUIManager>(root, "GUIManager");
    auto* demo = demoMessages ? builder.Script<Demo::HudDemoMessages>(root, "HudDemoMessages", "Demo") : nullptr;
    Ormel::GameObject* systemObject = builder.Make("EventSystem", Vector3f(0.0f, 0.0f, 0.0f));
    auto* system = builder.EngineScript<ES::EventSystem>(systemObject, "EventSystem", "OrmelEngine.EventSystems");
    auto* module = builder.EngineScript<ES::TouchInputModule>(systemObject, "TouchInputModule", "OrmelEngine.EventSystems");
    if (canvas == nullptr || raycaster == nullptr || animator == nullptr || countdown == nullptr || voice == nullptr ||
        score == nullptr || league == nullptr || gate == nullptr || manager == nullptr || (demoMessages && demo == nullptr) ||
        system == nullptr || module == nullptr)
        return false;
    if (countdownStep != nullptr)
    {
        auto* count = builder.Script<Game::HudCountdown>(root, "HudCountdown");
        if (count == nullptr)
            return false;
        count->hud = manager;
        count->step = countdownStep;
    }
    manager->anim = Twin<OrmelEngine::Animator>(animator);
    manager->pauseMenu = menu;
    manager->popup = banner;
    manager->score = score;
    manager->ranking = nullptr;
    manager->league = league;
    manager->popUpParentalControl = gate;
    manager->cuntdownAudio = Twin<OrmelEngine::AudioSource>(countdown);
    manager->winLoseVO = Twin<OrmelEngine::AudioSource>(voice);
    if (demo != nullptr)
        demo->hud = manager;
    if (pauseMenu != nullptr)
        *pauseMenu = menu;
    if (madeManager != nullptr)
        *madeManager = manager;
    return !builder.Failed();
}
} // namespace databuilder
