#pragma once
// The guided first race and the race's tips.
// - `TutorialInterface` walks the player of the scene "Tutorial" through numbered steps, each
//   with its localised text and the animator's "Next": reading, choosing the steering side
//   (which starts the race), a lap, the power-ups, the coins and the end: in a scene with the
//   race's end screens the player's kart finishes there, as at the end of any race, and the
//   results (with what the race brought) lead on to the main menu; without them the end leaves
//   for the main menu. It saves "MainUI" as the scene to open after the logos as soon as it
//   starts.
// - `TutorialHand` fades a hand in when the steering side is set and out at the first steer.
// - `TutorialGame` opens each of five tips once on a circuit marked for tips (the start, the
//   first lap event, the first power-up, the first coin and the player's first box); an open
//   tip runs the race at a hundredth of its speed with the sound low until it is closed.
// - `TutorialScene` is a picture shown before a race: a tap, or 30 s, goes on to the race.
#include <cstdint>

#include "game/framework/BasicButton.h"
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Animation/Animator.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/ui/MaskableGraphic.h"
#include "scriptapi/ui/Text.h"

namespace Game
{
struct Car;
struct PauseMenu;

struct TutorialInterface : OrmelEngine::BrevixBehaviour
{
    // Taps on the step button and the side toggles closer than this count once.
    static constexpr float kDowntimeSeconds = 0.5f;
    static constexpr float kStartRaceSeconds = 0.25f;
    static constexpr float kPowerUpsSeconds = 3.0f;
    // The guided race never ends by its laps.
    static constexpr int32_t kLaps = 9999;

    PauseMenu* pause;
    OrmelEngine::Animator* anim;
    OrmelEngine::GameObject* powerUps;
    OrmelEngine::GameObject* coins;
    brevix::Array<OrmelEngine::UI::Text*>* texts;
    brevix::Array<brevix::String*>* textIds;
    // The step whose text shows next.
    int32_t idIndex;
    // The last step is shown: the next tap ends the guided race (on the race's end screens where
    // the scene has them, else by leaving for the main menu).
    bool kill;
    // The guided race was ended on its end screens.
    bool ended;

    void Start();
    void OnClickNext();
    void SelectedLeft(bool value);
    void SelectedRight(bool value);
    void OnClickControl(bool left);
    void StartRace();
    void PowerUps();
    void Downtime();
    void OnClickPowerUps();
    void OnNewLap(int32_t lap);
    void FinishLap(int32_t lap);
    void OnClickSkip();
    BREVIX_CLASS(TutorialInterface)

private:
    void ShowStep(bool clamp);
    void RepositionCars();
};

struct TutorialHand : OrmelEngine::BrevixBehaviour
{
    static constexpr float kFadeInDelay = 2.0f;
    static constexpr float kFadeInSeconds = 0.75f;
    static constexpr float kFadeOutSeconds = 0.2f;

    OrmelEngine::UI::RawImage* image;

    void Start();
    void OnDestroy();
    void OnControlEnable(bool left);
    void OnTouchControls(OrmelEngine::Vector3 heading);
    // The fades' steps.
    void SetAlpha(float alpha);
    BREVIX_CLASS(TutorialHand)
};

struct TutorialGame : OrmelEngine::BrevixBehaviour
{
    // While a tip is open: ten fixed steps a second of real time, the sound low.
    static constexpr float kTipFixedStep = 0.001f;
    static constexpr float kTipTimeScale = 0.01f;
    static constexpr float kTipListenerVolume = 0.1f;

    OrmelEngine::GameObject* tutorialBox;
    OrmelEngine::GameObject* tutorialCoins;
    OrmelEngine::GameObject* tutorialControl;
    OrmelEngine::GameObject* tutorialPowerUps;
    OrmelEngine::GameObject* tutorialTouch;
    OrmelEngine::Collider* pauseCollider;
    BasicButton* closeButton;
    OrmelEngine::GameObject* back;
    // The start tip is not shown.
    bool touch;
    // A tip is open, and what the race ran at before the first of them opened.
    bool slowed;
    float savedFixedStep;
    float savedTimeScale;
    float savedListenerVolume;

    void Awake();
    void Start();
    void OnDestroy();
    void RaceStarted();
    void RotateWheel();
    void ShowPowerUp(int32_t index);
    void GotCoin(OrmelEngine::GameObject* coin);
    void BoxCollision(Car* car);
    void ActivateTutorial(OrmelEngine::GameObject* panel);
    void GoNormal();
    void DeactivateAll();
    void closeClick();
    BREVIX_CLASS(TutorialGame)
};

struct TutorialScene : OrmelEngine::BrevixBehaviour
{
    static constexpr float kWaitSeconds = 30.0f;

    BasicButton* button;
    OrmelEngine::GameObject* back;
    OrmelEngine::GameObject* tutorial;
    OrmelEngine::Sprite* turbo;
    static brevix::String* tutorialTX;

    static void cctor();
    brevix::Enumerator Start();
    void OnClick();
    BREVIX_CLASS(TutorialScene)
};
} // namespace Game
