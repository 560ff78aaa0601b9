#pragma once
// The garage's first forms that the front end reads before the garage's screens are built: the
// buy screens' static instances with the flag that makes each ignore input while a message is
// up, the stat the upgrade pop-up sells and the part list's statics (the garage camera's phase is in
// CameraBehaviour.h).
// The screens themselves (their purchases, carousels and fitting) come with the garage's work.
#include <cstdint>

#include "game/garage/CameraBehaviour.h"
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Collider;
}

namespace Game
{
struct UIToggle;

// What every buy screen has: its instance (each may be absent) and CanInteractuate.
struct BuyElement : OrmelEngine::BrevixBehaviour
{
    static BuyElement* inst;
    bool CanInteractuate;
    void ctor();
    // Registers the instance.
    void Awake();
    void OnDestroy();
    BREVIX_CLASS(BuyElement)
};

struct BuyUpgrade : OrmelEngine::BrevixBehaviour
{
    enum class TypeUpgrade : int32_t
    {
        Speed = 0,
        Acc = 1,
        Turbo = 2
    };
    static BuyUpgrade* inst;
    static TypeUpgrade Upgrade;
    bool CanInteractuate;
    void ctor();
    void Awake();
    void OnDestroy();
    BREVIX_CLASS(BuyUpgrade)
};

struct BuyCharracter : OrmelEngine::BrevixBehaviour
{
    static BuyCharracter* inst;
    bool CanInteractuate;
    void ctor();
    void Awake();
    void OnDestroy();
    BREVIX_CLASS(BuyCharracter)
};

struct CustomPart : OrmelEngine::BrevixBehaviour
{
    enum class PartType : int32_t
    {
        Chasis = 0,
        Wheels = 1,
        Escape = 2
    };
    static PartType TypeOf;
    static bool canPutTheItem;
    static bool noInteractuate;
    BREVIX_CLASS(CustomPart)
};

// The part the garage's vehicle area shows.
enum class VehiclePart : int32_t
{
    Wheels = 0,
    Chasis = 1,
    Escape = 2
};

// The main UI's garage screen as the main UI scene drives it: the vehicle part shown, the part
// toggles, the collider through which the player turns the kart, and the area shown (1 vehicle,
// 2 stats, 3 characters; 0 before any). Its carousels, fitting and purchases come with the
// garage's screens.
struct UICustomize : OrmelEngine::BrevixBehaviour
{
    VehiclePart PartIndex;
    UIToggle* tglWheels;
    UIToggle* tglChasis;
    UIToggle* tglEscape;
    OrmelEngine::Collider* EventListenerMoto;
    int32_t CustomArea;
    // How often the part carousels were sent back to their first entries.
    int32_t swipeResets;

    void ctor() { BrevixBehaviour::ctor(); }
    void Setup();
    void ToogleCustomArea(int32_t area);
    // The part of that toggle is shown; a toggle of none of the three parts changes nothing.
    void ChangeCustomArea(UIToggle* toggle);
    void ResetSwipes();
    BREVIX_CLASS(UICustomize)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::BuyUpgrade::TypeUpgrade)
BREVIX_ENUM_DECL(Game::CustomPart::PartType)
BREVIX_ENUM_DECL(Game::VehiclePart)
