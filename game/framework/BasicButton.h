#pragma once
// The touch button of the game's 3D screens and pop-ups: a press machine over one or more
// colliders, following the touch table's pointers (Mouse), with a click event and a
// state-change event. A change made in one update is announced at the start of the next. A
// touch that goes down on the button and comes up on it within 30 pixels clicks, and so does
// one that slid onto it and is lifted there; while `block` is set the button ignores pointers
// and falls back to Normal.
#include <cstdint>

#include "game/framework/Mouse.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
enum class ButtonClickStates : int32_t
{
    Normal = 0,
    // A touch went down on the button.
    StartPress = 1,
    // A finger slid onto it.
    RollOver = 2,
    // The pressing finger slid off.
    RoolOff = 3,
    // Held.
    Press = 4,
    // The frame after a release on the button, from Press or from RollOver.
    EndPress = 5,
    EndPressRollOver = 6
};

struct BasicButton : OrmelEngine::BrevixBehaviour
{
    // A release after a drag this long or longer does not click.
    static constexpr float kDragPixels = 30.0f;

    // Put the object's own collider first in `colliders` on start.
    bool addOwnCollider;
    // True from the update that clicked until the next update.
    bool click;
    brevix::List<OrmelEngine::Collider*>* colliders;
    bool block;
    ButtonClickStates state;
    ButtonClickStates oldState;
    // A change waits to be announced.
    bool stateChange;
    // The slot whose touch went down on the button.
    SimpleTouch* oldTouch;
    brevix::Action* onClick;
    brevix::ActionOf<ButtonClickStates>* onStateChange;

    void ctor();
    void Start();
    void Update();
    void OnDisable();
    BREVIX_CLASS(BasicButton)

private:
    void ChangeTo(ButtonClickStates next);
};
} // namespace Game

BREVIX_ENUM_DECL(Game::ButtonClickStates)
