#pragma once
// The hub's 3D garage: the camera behaviour that lines the player's karts up, slides the line to
// bring another kart to the front and answers taps on the three 3D part buttons ("customWheels",
// "customChasis", "customEscape") by opening that part's carousel or, while another carousel is
// open, by asking first (the confirmation pop-up, `ConfirmItem`).
//
// The phase `State` is what the garage's behaviours share: the carousels, the kart swipe, the buy
// panel, the confirmation pop-up and the hub's buttons read and write it, and the hub camera reads
// it to leave the view to the garage. The phase and its enumeration are defined in a library of
// their own below both (game_garage_camera, CameraBehaviour.cpp); the behaviour itself stands above
// the hub's interface (game_garage_hub, GarageCamera.cpp), whose buttons and fades it drives.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Physics/Physics.h"

namespace OrmelEngine
{
struct AudioSource;
struct Camera;
struct Transform;
} // namespace OrmelEngine

namespace Game
{
struct CameraNavigation;
struct CustomPart;
struct InterfaceButtons;
struct InterfaceController;
struct RotateCameraVehicle;

struct CameraBehaviour : OrmelEngine::BrevixBehaviour
{
    enum class Phase : int32_t
    {
        SelectMoto = 0,
        CustomMoto = 1,
        CustomWheels = 2,
        ConfirmWheels = 3,
        BuyWheels = 4,
        CustomChasis = 5,
        ConfirmChasis = 6,
        BuyChasis = 7,
        CustomEscape = 8,
        ConfirmEscape = 9,
        BuyEscape = 10,
        Sliding = 11
    };
    // A tap tests the part buttons this far.
    static constexpr float kRayLength = 50.0f;
    // A carousel opens this long after its button was tapped.
    static constexpr float kCarouselDelay = 0.2f;
    static constexpr float kFade = 0.25f;
    static constexpr float kSlideTime = 0.5f;
    static constexpr float kApearDelay = 1.0f;

    static Phase State;
    // The kart in front, a child of Target.
    static OrmelEngine::Transform* Vehicle;

    CameraNavigation* NavCam;
    InterfaceController* InterfaceControl;
    InterfaceButtons* ButtonsBehaviour;
    OrmelEngine::GameObject* Wheels;
    OrmelEngine::GameObject* Chasiss;
    OrmelEngine::GameObject* Escapes;
    OrmelEngine::GameObject* ArrowLeft;
    OrmelEngine::GameObject* ArrowRight;
    OrmelEngine::GameObject* BuyPopUp;
    OrmelEngine::Camera* InterfaceCamera;
    OrmelEngine::Transform* Target;
    OrmelEngine::Transform* CustomPoints;
    OrmelEngine::AudioSource* CustomSound;
    int32_t MotoRotation;
    int32_t TargetSons;
    float MoveSpace;
    OrmelEngine::Transform* CurrentPos;
    OrmelEngine::Vector3 LookTarget;
    OrmelEngine::RaycastHit Hit;
    RotateCameraVehicle* CustomizeRotation;
    CustomPart* WheelSlide;
    CustomPart* ChasisSlide;
    CustomPart* EscapeSlide;

    void ctor() { BrevixBehaviour::ctor(); }
    void Awake();
    void Start();
    void Update();
    void VehicleDistribution();
    void HideMotos();
    void ApearMotos();
    brevix::Enumerator CustomWheels();
    brevix::Enumerator CustomChasis();
    brevix::Enumerator CustomEscape();
    void ApearCarousel(OrmelEngine::Transform* root);
    // Fades out the two carousels other than `part` ("Wheels", "Chasis" or "Escape"); another
    // name changes nothing.
    void FadeAnotherModules(brevix::String* part);
    void Slide(int32_t direction);
    void SlideAgain();
    void ReturnToStart();
    BREVIX_CLASS(CameraBehaviour)

private:
    void Arrows();
    brevix::Enumerator OpenCarousel(Phase phase, OrmelEngine::GameObject* root, CustomPart* carousel);
};
} // namespace Game

BREVIX_ENUM_DECL(Game::CameraBehaviour::Phase)
