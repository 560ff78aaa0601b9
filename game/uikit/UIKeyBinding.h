#pragma once
// UIKeyBinding: one key, with an optional held modifier, works its object like a touch (press at
// the key's press, release and click at its release) or selects it at the release. A text input
// on the object that is submitted by the bound key keeps the same release from selecting again.
//
// UIKeyNavigation: its object is a stop of directional navigation. When selected, the arrow keys
// and Tab ("OnKey") move the selection to a named neighbour or to the nearest stop within 45
// degrees of the direction, distance across the direction counting twice; among equal distances
// the stop enabled later wins. UIButtonKeys is its older form, converted when enabled.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/KeyCode.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
enum class UIKeyBindingAction : int32_t
{
    PressAndClick = 0,
    Select = 1
};

enum class UIKeyBindingModifier : int32_t
{
    None = 0,
    Shift = 1,
    Control = 2,
    Alt = 3
};

struct UIKeyBinding : OrmelEngine::BrevixBehaviour
{
    using Action = UIKeyBindingAction;
    using Modifier = UIKeyBindingModifier;

    OrmelEngine::KeyCode keyCode;
    Modifier modifier;
    Action action;
    bool mIgnoreUp;
    bool mIsInput;
    bool mPress;

    void Start();
    void Update();
    void OnSubmit();
    bool IsModifierActive();
    BREVIX_CLASS(UIKeyBinding)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIKeyBindingAction)
BREVIX_ENUM_DECL(Game::UIKeyBindingModifier)
