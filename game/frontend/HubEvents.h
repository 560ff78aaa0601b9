#pragma once
// The hub's screen events that the hub's menu raises and listens to, beside the start point and
// the pop-up event that `IM` carries already: show the main menu, leave it for the options menu
// in a step, open the configuration, and the spinner of web requests. They belong with `IM`
// and move there with the hub manager; the names are the ones `IM` gives them.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
// The options menu's step, the argument of ShowCustomize.
enum class CustomState : int32_t
{
    Cups = 0,
    Custom = 1,
    Stats = 2,
    Charr = 3,
    Current = 4
};

struct HubEvents : brevix::Object
{
    static brevix::Action* ShowMainMenu;
    static brevix::ActionOf<CustomState>* ShowCustomize;
    static brevix::Action* ShowConfiguration;
    // The spinner shown during web requests; switched only while a hub manager lives.
    static OrmelEngine::GameObject* webLoader;

    static void add_ShowMainMenu(brevix::Action* value);
    static void remove_ShowMainMenu(brevix::Action* value);
    static void add_ShowCustomize(brevix::ActionOf<CustomState>* value);
    static void remove_ShowCustomize(brevix::ActionOf<CustomState>* value);
    static void add_ShowConfiguration(brevix::Action* value);
    static void remove_ShowConfiguration(brevix::Action* value);
    // Each runs every listener in the order added; nothing while none listens.
    static void RaiseShowMainMenu();
    static void RaiseShowCustomize(CustomState state);
    static void RaiseShowConfiguration();
    static void Loader(bool active);
    // What the hub manager's OnDestroy does to its events.
    static void Clear();
    BREVIX_CLASS(HubEvents)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::CustomState)
