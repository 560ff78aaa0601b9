#pragma once
// The garage camera's phase: the garage's screens write it, the hub camera reads it to leave the
// view to the garage while a part is being fitted. In a library of its own below both, since the
// garage reads the hub camera's area too.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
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
} // namespace Game

BREVIX_ENUM_DECL(Game::CameraBehaviour::Phase)
