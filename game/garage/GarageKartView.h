#pragma once
// The garage's view of the kart in front: `SlideVehicle` turns a horizontal swipe into one step of
// the kart line-up (`CameraBehaviour.Slide`) while the hub shows the customisation module, and its
// `CancelCustom` leaves a part section; `RotateCameraVehicle` orbits the kart for the part
// sections, one finger turning the view and two fingers zooming, and stands still while a finger
// is on any collider.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Physics/Physics.h"

namespace OrmelEngine
{
struct Camera;
struct Collider;
struct Transform;
} // namespace OrmelEngine

namespace Game
{
struct CameraBehaviour;
struct CameraNavigation;
struct InterfaceButtons;

struct SlideVehicle : OrmelEngine::BrevixBehaviour
{
    // A press is judged at this frame at the latest.
    static constexpr int32_t kJudgeFrame = 10;
    static constexpr float kRayLength = 25.0f;
    static constexpr float kFade = 0.25f;
    static constexpr float kUnfadeDelay = 0.5f;

    CameraBehaviour* MyCamera;
    CameraNavigation* MyControl;
    OrmelEngine::Collider* btnSelect;
    OrmelEngine::Collider* btnReturn;
    OrmelEngine::Transform* CustomPoints;
    bool CanSwipe;
    int32_t FrameRate;
    OrmelEngine::Vector2 Start;
    OrmelEngine::Vector2 End;

    void ctor() { BrevixBehaviour::ctor(); }
    void Update();
    // Leaves a part section: the markers and the open carousel fade, the camera goes home and
    // the garage's buttons come back 0.5 s later.
    void CancelCustom();
    bool RaycastImpact(OrmelEngine::Collider* Objetive);
    void UnableCarousel();
    void UnfadeInterface();
    void EnableAgain();
    BREVIX_CLASS(SlideVehicle)

private:
    void Judge();
};

struct RotateCameraVehicle : OrmelEngine::BrevixBehaviour
{
    static constexpr float kRayLength = 100.0f;
    static constexpr float kFlightTime = 0.5f;
    static constexpr float kZoomFactor = 0.025f;
    static constexpr float kRightOffset = 0.1f;
    // Where the orbit's flight takes the camera and how it faces there.
    static constexpr OrmelEngine::Vector3 kFlightPosition{190.7f, -18.5f, 4.2f};
    static constexpr OrmelEngine::Vector3 kFlightRotation{2.6f, 262.9f, 0.0f};

    OrmelEngine::Transform* target;
    OrmelEngine::Transform* Element;
    float distance;
    float CameraSpeed;
    float xSpeed;
    float ySpeed;
    int32_t yMinLimit;
    int32_t yMaxLimit;
    float minDistance;
    float maxDistance;
    float x;
    float y;
    OrmelEngine::Camera* RayCamera;
    OrmelEngine::RaycastHit Hit;
    OrmelEngine::Ray _Ray;
    bool EnableScript;

    void ctor();
    void OnEnable();
    void OnDisable();
    void FixedUpdate();
    void RealEnable();
    void ZoomCamera();
    static float ClampAngle(float angle, float min, float max);
    BREVIX_CLASS(RotateCameraVehicle)

private:
    bool OnCollider(OrmelEngine::Vector2 position);
};

// The confirmation pop-up of the 3D garage: shown when, with one carousel open, the player taps
// the button of another part kind. Accept keeps the part in `CustomPart.CustomizedPart` (an owned
// part goes on the kart, one not owned opens the buy panel); Cancel keeps nothing; unless the buy
// panel opened, the carousel asked for (`MyType`) opens next.
struct ConfirmItem : OrmelEngine::BrevixBehaviour
{
    enum class NextType : int32_t
    {
        None = 0,
        Chas = 1,
        Esc = 2,
        Wheel = 3
    };
    static constexpr float kRayLength = 30.0f;
    static constexpr float kFade = 0.25f;

    static NextType MyType;
    InterfaceButtons* ButtonsBehaviour;
    CameraBehaviour* ModulesChanger;
    RotateCameraVehicle* RotationCamera;
    OrmelEngine::GameObject* BuyPopUp;
    OrmelEngine::Collider* Acept;
    OrmelEngine::Collider* Cancel;
    OrmelEngine::Camera* MyCam;
    OrmelEngine::Vector3 keptScale;

    void ctor() { BrevixBehaviour::ctor(); }
    void OnEnable();
    void Update();
    bool RayImpact(OrmelEngine::Collider* button);
    void ConfirmElement(bool accept);
    void ModuleChanger();
    void Unactive();
    BREVIX_CLASS(ConfirmItem)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::ConfirmItem::NextType)
