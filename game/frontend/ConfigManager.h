#pragma once
// The hub's configuration pop-up: a panel over a dimming background with two on/off switches
// (music and sound effects), a Game Center button that opens the all-time leaderboards, and a
// credits page over which a camera scrolls down the credits text, again and again. It opens on
// the hub's IM.ShowConfiguration and closes with its close button. The switches keep no state of
// their own: they read and write the volumes' owners and only ever store 1 or 0, reading a
// stored volume of one half or more as on (VolumeSwitch.h).
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Color.h"

namespace OrmelEngine
{
struct Collider;
}

namespace Game
{
struct BasicButton;

struct ConfigManager : OrmelEngine::BrevixBehaviour
{
    enum class State : int32_t
    {
        Config = 0,
        Credits = 1
    };
    static constexpr float kOpenSeconds = 0.5f;
    static constexpr float kCloseSeconds = 0.25f;
    static constexpr float kPageSeconds = 0.25f;
    static constexpr float kSwitchSeconds = 0.2f;
    static constexpr float kBackgroundAlpha = 0.5f;
    // The credits camera stands this far above the top marker (and below the bottom one) and
    // this far behind the text, and scrolls from one to the other in this time.
    static constexpr float kCreditsAbove = 2.5f;
    static constexpr float kCreditsBehind = 1.0f;
    static constexpr float kCreditsSeconds = 30.0f;

    State state;
    BasicButton* buttonClose;
    BasicButton* buttonBack;
    BasicButton* buttonCredits;
    BasicButton* buttonGameCenter;
    OrmelEngine::GameObject* configs;
    OrmelEngine::GameObject* credits;
    OrmelEngine::GameObject* textCredits;
    OrmelEngine::GameObject* rendererCredits;
    OrmelEngine::Transform* upperCredits;
    OrmelEngine::Transform* downCredit;
    OrmelEngine::Transform* center;
    OrmelEngine::Transform* bg;
    OrmelEngine::GameObject* cameraCredits;
    OrmelEngine::Collider* backTutorial;
    OrmelEngine::GameObject* handler;
    OrmelEngine::Transform* handlerA;
    OrmelEngine::Transform* handlerB;
    OrmelEngine::GameObject* textOn;
    OrmelEngine::GameObject* textOff;
    OrmelEngine::Collider* backSound;
    OrmelEngine::GameObject* handlerS;
    OrmelEngine::Transform* handlerSA;
    OrmelEngine::Transform* handlerSB;
    OrmelEngine::GameObject* textSOn;
    OrmelEngine::GameObject* textSOff;
    OrmelEngine::Vector3 scale;
    OrmelEngine::Color selectedColor;
    OrmelEngine::Color normalColor;

    // Once when the hub starts, before the first OnShow: the panel's scale for the screen's
    // aspect, the handlers, the pages off, the switches placed from the stored volumes.
    void SetUp();
    void OnShow();
    void OnClickClose();
    void OnClickBack();
    void OnClickCredits();
    void OnClickGameCenter();
    void ShowConfig();
    void ShowCredits();
    void OnHide();
    // Taps on the two switches, in a frame where the primary pointer was released.
    void Update();
    void ChangeMusicState();
    void ChangeSoundState();
    BREVIX_CLASS(ConfigManager)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::ConfigManager::State)
