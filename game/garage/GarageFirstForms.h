#pragma once
// The garage's first forms that the front end reads before the garage's screens are built: the
// part and character buy screens' static instances with the flag that makes each ignore input
// while a message is up, and the part list's statics (the garage camera's phase is in
// CameraBehaviour.h). The hub's upgrade panel (BuyUpgrade.h) and the main UI's customisation
// screen (UICustomize.h) are built; the front end reaches them through this header too.
// The other screens (their purchases, carousels and fitting) come with the garage's work.
#include <cstdint>

#include "game/garage/BuyUpgrade.h"
#include "game/garage/CameraBehaviour.h"
#include "game/garage/UICustomize.h"
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Collider;
}

namespace Game
{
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

} // namespace Game

BREVIX_ENUM_DECL(Game::CustomPart::PartType)
