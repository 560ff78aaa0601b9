#pragma once
// The in-race parental gate, as far as the race HUD sets it up: the HUD registers it as the
// scene's gate and hides it when the race scene wakes. Nothing in the race opens it: the gate
// that asks its question is the front end's (game/frontend/ParentalControl.h).
#include "scriptapi/Core/Object.h"

namespace Game
{
struct ParentaslControlPopUpIngame : OrmelEngine::BrevixBehaviour
{
    // The gate of the running race scene, or none.
    static ParentaslControlPopUpIngame* inst;

    // Registers this gate as the scene's and hides it.
    void Setup();
    void OnDestroy();
    BREVIX_CLASS(ParentaslControlPopUpIngame)
};
} // namespace Game
