#pragma once
// The garage's first forms that the front end reads before the garage's screens are built: the
// part and character buy screens' static instances with the flag that makes each ignore input
// while a message is up, and the part list's statics (the garage camera's phase is in
// CameraBehaviour.h). The hub's upgrade panel (BuyUpgrade.h) and the main UI's customisation
// screen (UICustomize.h) are built; the front end reaches them through this header too.
// The part carousel (CustomPart.h) and the part buy panel (BuyElement.h) keep their statics here
// too, below the front end; their behaviours are in game_garage_screens.
#include <cstdint>

#include "game/garage/BuyElement.h"
#include "game/garage/BuyUpgrade.h"
#include "game/garage/CameraBehaviour.h"
#include "game/garage/CustomPart.h"
#include "game/garage/UICustomize.h"
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Collider;
}

namespace Game
{
// What every buy screen has: its instance (each may be absent) and CanInteractuate. The part
// buy panel is in BuyElement.h.
struct BuyCharracter : OrmelEngine::BrevixBehaviour
{
    static BuyCharracter* inst;
    bool CanInteractuate;
    void ctor();
    void Awake();
    void OnDestroy();
    BREVIX_CLASS(BuyCharracter)
};

// The character roster's buy lock and its arrows, which the hub's menu drives.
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
} // namespace Game

