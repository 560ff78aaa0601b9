#pragma once
// The garage's pieces that the hub's interface and options menu drive, in their least forms until
// the garage's screens are built: the character roster's buy lock and arrows, the part
// carousel's way out of a part's customisation and the kart's orbit behaviour.
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct CharracterSelection : OrmelEngine::BrevixBehaviour
{
    // True while characters must not be bought (outside the character step).
    static bool cantBuyNotice;
    OrmelEngine::GameObject* ArrowLeft;
    OrmelEngine::GameObject* ArrowRight;

    void ctor() { BrevixBehaviour::ctor(); }
    // The roster's arrows on or off.
    void Arrows(bool b);
    BREVIX_CLASS(CharracterSelection)
};

struct SlideVehicle : OrmelEngine::BrevixBehaviour
{
    // A part is being customised; the carousel is back on the kart's list when cleared.
    bool customizing;

    void ctor() { BrevixBehaviour::ctor(); }
    void CancelCustom();
    BREVIX_CLASS(SlideVehicle)
};

// Lets the player orbit the kart in the garage while enabled.
struct RotateCameraVehicle : OrmelEngine::BrevixBehaviour
{
    void ctor() { BrevixBehaviour::ctor(); }
    BREVIX_CLASS(RotateCameraVehicle)
};
} // namespace Game
