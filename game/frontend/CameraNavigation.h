#pragma once
// The camera of the 3D hub "InteractiveInterface": it flies between the hub's areas on request
// of the hub interface, turns toward the area's look point every frame, shows and hides the
// floating main-menu icons with their bobbing arrows, plays the opening cup, seeds the parts and
// the character every player owns and starts a race by fading out and loading "LoadCircuit".
// Beside it: the trigger zone that swings a pivot for a few seconds and the orientation copy.
//
// Its library sits below the garage, which reads the area the camera is at; the icons' carousel
// sits above, so the camera reaches it by its script name.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Collider;
struct TextMesh;
struct Transform;
} // namespace OrmelEngine

namespace Game
{
struct CameraBehaviour;

// The hub's areas, counted from 1; the area v uses element v - 1 of the point and look arrays,
// which keep a sixth element for the reserved value 6.
enum class Module : int32_t
{
    Home = 1,
    Mult = 2,
    Custom = 3,
    Char = 4,
    Circ = 5
};

struct CameraNavigation : OrmelEngine::BrevixBehaviour
{
    static constexpr int32_t kAreaSlots = 6;
    // A flight between areas, as the tween kit reads a whole number of seconds.
    static constexpr int32_t kFlightSeconds = 3;
    static constexpr float kIconsWait = 1.5f;
    static constexpr float kIconsFade = 0.25f;
    static constexpr float kArrowSwing = 0.125f;
    static constexpr float kArrowTime = 0.45f;
    static constexpr float kCupDelay = 2.75f;
    static constexpr float kCupGrowth = 1.5f;
    static constexpr float kIconsAfterCup = 2.25f;
    static constexpr float kMoneyFade = 0.5f;
    static constexpr float kScreenFade = 2.0f;

    // The garage camera (CameraBehaviour), whose behaviour stands above the hub camera.
    OrmelEngine::BrevixBehaviour* CustomizeBehaviour;
    Module CameraPoint;
    // Whether coming home brings the icons back; the hub interface clears it before a race.
    bool InterfaceMain;
    OrmelEngine::GameObject* Cup;
    OrmelEngine::GameObject* ArrowLeft;
    OrmelEngine::GameObject* ArrowRight;
    OrmelEngine::GameObject* Vehicles;
    OrmelEngine::GameObject* Charracters;
    brevix::Array<OrmelEngine::Transform*>* Looks;
    brevix::Array<OrmelEngine::Transform*>* Points;
    // The icons' parent, which carries their carousel.
    OrmelEngine::Transform* MainMenu;
    OrmelEngine::TextMesh* MyMoney;
    // The look target last taken from Looks.
    OrmelEngine::Vector3 CameraLookin;

    void ctor();
    // Seeds the ownership flags of the starting parts and character on every hub visit.
    void Awake();
    void Start();
    void Update();
    void ModuleHome();
    void ModuleMult();
    void ModuleCustom();
    void ModuleCharracter();
    void ModuleCircuit();
    void MovingFromNewPoint(OrmelEngine::Transform* point);
    brevix::Enumerator MainMenuProp(bool Apear);
    void ApearIcons();
    void AwakingCup(bool appear);
    void FadeAndLevel();
    void RunLevel();
    BREVIX_CLASS(CameraNavigation)
};

// A trigger zone that swings the entering object's pivot "Pivotte" for a while, then goes.
struct CameraLookRotation : OrmelEngine::BrevixBehaviour
{
    bool Enter;
    // Degrees per second about, and units per second along, the pivot's own axes.
    OrmelEngine::Vector3 CameraRotation;
    OrmelEngine::Vector3 CameraMovement;
    OrmelEngine::Transform* Point;
    // The zone's life after entry, and the factor of both rates.
    float Seconds;
    float TimeToDead;

    void ctor() { BrevixBehaviour::ctor(); }
    void OnTriggerEnter(OrmelEngine::Collider* other);
    void Update();
    BREVIX_CLASS(CameraLookRotation)
};

// Takes the parent's world orientation each frame, all three angles.
struct CopyYRotation : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* parent;

    void ctor() { BrevixBehaviour::ctor(); }
    void Update();
    BREVIX_CLASS(CopyYRotation)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::Module)
