#pragma once
// The hub's options menu's holder: it comes on when the hub announces the garage and goes one
// second after the hub announces the main menu, the tournament list or a tournament, unless the
// garage is announced again first. It sets up the options menu when the hub wakes.
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct TournamentDesc;
enum class CustomState : int32_t;

struct InterfaceMenu : OrmelEngine::BrevixBehaviour
{
    static constexpr float kDieDelay = 1.0f;
    // The menu set up last.
    static InterfaceMenu* instance;
    // The hub's options menu (OptionsController), whose library sits above this one; its set-up
    // is called by name.
    OrmelEngine::BrevixBehaviour* controller;
    OrmelEngine::GameObject* menuButtons;

    void ctor() { BrevixBehaviour::ctor(); }
    // Called by the hub manager when the hub wakes.
    void SetUp();
    void OnDestroy();
    void InitAnim(CustomState state);
    void EndAnim();
    void EndAnimT(TournamentDesc* t);
    void Die();
    BREVIX_CLASS(InterfaceMenu)
};
} // namespace Game
