#pragma once
// The device's back key (Escape on a desktop) on the game's screens: the topmost open pop-up's
// close button answers it, else the screen's back button, else nothing. The scene's data lists
// its pop-ups frontmost first, each with its close button, and its screens' back buttons; a
// pop-up is open while its object is active, a back button answers while its object is shown.
// A button is pressed as a tap on it would press it: a kit button gets the click a tap gives it
// ("OnClick"), a 3D touch button raises its click event, a canvas button is clicked.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct DeviceBack : OrmelEngine::BrevixBehaviour
{
    // Stored: the pop-ups, frontmost first, and at the same index each one's close button.
    brevix::Array<OrmelEngine::GameObject*>* popUps;
    brevix::Array<OrmelEngine::GameObject*>* closes;
    // Stored: the screens' back buttons; the first one shown answers.
    brevix::Array<OrmelEngine::GameObject*>* backs;

    void Update();
    // One press of the back key: the button it pressed, null when nothing answered.
    OrmelEngine::GameObject* Back();
    // Presses the button as a tap would; false when it is not shown or takes no taps now.
    static bool Press(OrmelEngine::GameObject* button);
    BREVIX_CLASS(DeviceBack)
};
} // namespace Game
