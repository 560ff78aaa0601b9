#pragma once
// The front end's show-and-hide mover, as far as the race's buttons and pop-ups use it: the
// object comes in or goes out. The movement in and out comes with the front end's screens;
// until then showing activates the object and hiding deactivates it, so that what is hidden
// can be neither seen nor touched.
#include "scriptapi/Core/Object.h"

namespace Game
{
struct ShowAndHideAnim : OrmelEngine::BrevixBehaviour
{
    void Show();
    void Hide();
    // At once, without movement.
    void HideImd();
    BREVIX_CLASS(ShowAndHideAnim)
};
} // namespace Game
