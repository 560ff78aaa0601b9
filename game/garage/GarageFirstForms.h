#pragma once
// The garage's first forms that the front end reads before the garage's screens are built: the
// buy screens' static instances with the flag that makes each ignore input while a message is
// up, the stat the upgrade pop-up sells, the garage camera's phase and the part list's statics.
// The screens themselves (their purchases, carousels and fitting) come with the garage's work.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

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
    static Phase State;
    BREVIX_CLASS(CameraBehaviour)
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

BREVIX_ENUM_DECL(Game::BuyUpgrade::TypeUpgrade)
BREVIX_ENUM_DECL(Game::CameraBehaviour::Phase)
BREVIX_ENUM_DECL(Game::CustomPart::PartType)
