#pragma once
// The hub's interface over its camera: `InterfaceButtons` reads the taps on the hub's 3D buttons
// and, by the area the camera is at (and in the garage by the garage camera's phase), flies the
// camera and opens or closes the panels; `InterfaceController` shows and hides what belongs to
// each area (the return button and header sliding in from the screen's edges, the garage,
// character, circuit and multiplayer panels fading their items). The way into a race: home,
// garage, characters, circuits, then a tap on the circuit.
//
// A panel's items are its direct children; an item named "pvt_..." is a group whose own children
// fade. Every item that fades has a renderer whose material colour carries the alpha.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct AudioSource;
struct Camera;
struct Collider;
struct Transform;
} // namespace OrmelEngine

namespace Game
{
struct CameraNavigation;

struct InterfaceController : OrmelEngine::BrevixBehaviour
{
    // The camera's flight between areas: a panel opened waits for it, one closed goes after it.
    static constexpr float kFlight = 3.0f;
    static constexpr float kFade = 0.25f;
    // The garage's buttons come back after a part was saved.
    static constexpr float kStatsFade = 0.1f;
    static constexpr float kStatsDelay = 1.0f;

    CameraNavigation* CameraControl;
    OrmelEngine::GameObject* ReturnButton;
    OrmelEngine::GameObject* Header;
    OrmelEngine::GameObject* CustomizeModule;
    OrmelEngine::GameObject* CharracterModule;
    OrmelEngine::GameObject* CircuitModule;
    OrmelEngine::GameObject* MultiplayerModule;
    OrmelEngine::Transform* CustomPoints;
    float ReturnButtonX;
    float HeaderY;

    void ctor() { BrevixBehaviour::ctor(); }
    void Awake();
    // The return button waits off the screen's left, the header off its top.
    void Start();
    void StaticInterface(bool show);
    void HeaderTextStart();
    void CustomizeInterface(bool show);
    void CustomOff();
    void TimeToCustomize(bool enter);
    void ReturnToMain();
    void CustomizeStats(bool show);
    brevix::Enumerator CharractersInterface(bool Active);
    brevix::Enumerator CircuitInterface(bool Active);
    brevix::Enumerator MultiplayerInterface(bool Active);
    // The header's text fades out, changes with the area and fades in; the return button is
    // dead meanwhile.
    brevix::Enumerator SesionHeader();
    BREVIX_CLASS(InterfaceController)
};

struct InterfaceButtons : OrmelEngine::BrevixBehaviour
{
    // How far a tap's rays test a button.
    static constexpr float kRayLength = 50.0f;
    static constexpr float kGarageEntry = 3.0f;

    CameraNavigation* CameraControl;
    InterfaceController* InterfaceControl;
    // The garage's kart swipe (`SlideVehicle`) and orbit (`RotateCameraVehicle`) stand above the
    // hub's interface (game_garage_hub): the swipe's way out is reached by message.
    OrmelEngine::BrevixBehaviour* CustomPropieties;
    OrmelEngine::BrevixBehaviour* RotationCamera;
    OrmelEngine::Camera* Camera3D;
    OrmelEngine::Camera* Camera2D;
    OrmelEngine::AudioSource* ButtonSound;
    OrmelEngine::Collider* ReturnButton;
    OrmelEngine::Collider* MultButton;
    OrmelEngine::Collider* RaceButton;
    OrmelEngine::Collider* UpgradeSpeed;
    OrmelEngine::Collider* UpgradeAcc;
    OrmelEngine::Collider* UpgradeTurbo;
    OrmelEngine::Collider* CustomizeSelect;
    OrmelEngine::Collider* CustomizeVehicle;
    OrmelEngine::Collider* CharracterSelect;
    OrmelEngine::Collider* CircuitSelect;
    OrmelEngine::GameObject* ConfirmPopUp;
    OrmelEngine::GameObject* BuyPopUp;
    OrmelEngine::GameObject* BuyUpgradePopUp;

    void ctor() { BrevixBehaviour::ctor(); }
    // Only a frame in which the primary pointer went down acts.
    void Update();
    // The pointer's ray through Camera3D, then through Camera2D, hits c within kRayLength; a hit
    // clicks.
    bool RaycastImpact(OrmelEngine::Collider* c);
    void ModuleCustomEntry();
    // The garage's confirm step saved a part choice.
    void CustomIsSaved();
    // The device's back key pressed the return button (the message a tap on a kit button sends):
    // the area answers as to a tap on it, while it takes taps (its collider is off during the
    // camera's flights); at home there is nothing to return from.
    void OnClick();
    BREVIX_CLASS(InterfaceButtons)

    // The back key's press stands for a tap on the return button alone while the area answers.
    bool returnByKey = false;

private:
    // The area the camera stands at answers the pointer (or the back key) with its own checks.
    void AnswerArea();
    void Home();
    void Mult();
    void Custom();
    void Char();
    void Circ();
    void Run(brevix::Enumerator routine);
};
} // namespace Game
