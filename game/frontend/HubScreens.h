#pragma once
// The hub scene's own set-up of the screens that neither the hub's manager nor the screens
// themselves set up: when the hub wakes, the message pop-up listens to the hub's pop-up event and
// is put away, the banner takes its mover, the main UI's message pop-up takes its panel, the
// configuration pop-up listens to the menu's configuration event (once, before the main menu can
// raise it), the options menu's run and main-menu buttons reach the menu's handlers, and the
// circuits area's card starts the scene's circuit while no carousel has chosen another. Each
// screen the scene does not hold is passed over.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct BasicButton;
struct ConfigManager;
struct HidePopUp;
struct OptionsController;
struct PopUpBasic;
struct UIMessagePopUp;

struct HubScreens : OrmelEngine::BrevixBehaviour
{
    // Stored.
    PopUpBasic* message;
    HidePopUp* banner;
    UIMessagePopUp* mainMessage;
    ConfigManager* configuration;
    OptionsController* options;
    BasicButton* runButton;
    BasicButton* mainMenuButton;
    // The circuit the circuits area's card starts (`SelectLevelScript.LevelName`) until a level
    // carousel chooses one; none when empty.
    brevix::String* circuit;

    void Awake();
    BREVIX_CLASS(HubScreens)
};
} // namespace Game
