#pragma once
// The HUD's power-up button and turbo panel. `PowerUpsMain` slides in when the player's kart
// picks up a power-up, spins its dial onto the power-up's icon and fires it on a tap (once);
// it leaves at the finish. `TurboManager` fires the kart's turbo from its button and, after a
// use, sells the next turbo for diamonds at the base price times the turbos bought so far plus
// one. `PowerUpTurbo` hands its fill level to the turbo button's material and makes the button
// usable again when the HUD's animation asks.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/KeyCode.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/ui/Button.h"
#include "scriptapi/ui/Image.h"
#include "scriptapi/ui/Text.h"

namespace Game
{
struct Car;

struct PowerUpsMain : OrmelEngine::BrevixBehaviour
{
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kSpinSeconds = 1.5f;
    // Two turns before the dial lands on the icon.
    static constexpr float kSpinDegrees = 720.0f;

    OrmelEngine::Vector3 oPos;
    OrmelEngine::Vector3 dPos;
    OrmelEngine::Transform* anchor;
    // The dial's z angle for each power-up number.
    brevix::Array<float>* angles;
    bool canClick;

    void Start();
    void OnDestroy();
    // A desktop's key for the button (kKey, or a game controller's A, kPadButton): while the
    // button is shown its press and release are a finger's on it.
    void Update();
    // The key pressed the button and has not let go yet.
    bool keyPressing;
    static constexpr OrmelEngine::KeyCode kKey = OrmelEngine::KeyCode::Space;
    static constexpr OrmelEngine::KeyCode kPadButton = OrmelEngine::KeyCode::JoystickButton14;
    void Show(int32_t index);
    void Hide();
    void OnClick();
    void OnPress();
    void OnRelease();
    void OnEndRace();
    // The spin's steps: the dial's z angle.
    void SetDialAngle(float angle);
    BREVIX_CLASS(PowerUpsMain)
};

struct TurboManager : OrmelEngine::BrevixBehaviour
{
    static constexpr float kAdventureRaise = 160.0f;
    static constexpr float kSlideSeconds = 0.5f;

    OrmelEngine::UI::Button* turboButton;
    OrmelEngine::UI::Button* buyButton;
    OrmelEngine::UI::Text* counter;
    OrmelEngine::UI::Text* priceText;
    // Diamonds of the first turbo bought.
    int32_t price;
    int32_t priceIndex;
    OrmelEngine::GameObject* deactiveButton;
    OrmelEngine::Vector3 oPos;
    OrmelEngine::Vector3 dPos;
    Car* car;
    // Turbos that can still be bought.
    int32_t turbos;
    OrmelEngine::AudioSource* buySound;

    void ctor();
    void Start();
    void OnDestroy();
    // A desktop's key for the turbo button (kKey, the keypad's Enter, or a game controller's B,
    // kPadButton): a tap on it, when the button is shown and usable. The buy button stays a
    // finger's, as it spends diamonds.
    void Update();
    static constexpr OrmelEngine::KeyCode kKey = OrmelEngine::KeyCode::Return;
    static constexpr OrmelEngine::KeyCode kPadButton = OrmelEngine::KeyCode::JoystickButton13;
    void Show();
    void Hide();
    void UpdateCounter();
    void OnClickTurbo();
    void OnClickBuy();
    BREVIX_CLASS(TurboManager)
};

struct PowerUpTurbo : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::UI::Image* image;
    OrmelEngine::UI::Button* button;
    float level;
    // The level last handed to the material.
    float oldlevel;

    void ctor();
    void Update();
    void Reactivate();
    BREVIX_CLASS(PowerUpTurbo)
};
} // namespace Game
