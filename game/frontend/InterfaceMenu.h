#pragma once
// The hub's interface controller, so far the set-up the hub manager runs first when the hub
// wakes. Its taps on the hub's 3D buttons and its moves between the areas come with the hub
// interface's own work.
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct InterfaceMenu : OrmelEngine::BrevixBehaviour
{
    // The controller set up last.
    static InterfaceMenu* instance;
    void SetUp();
    BREVIX_CLASS(InterfaceMenu)
};
} // namespace Game
