#pragma once
// Where the front end opens when a race is left: the screen the main UI scene "MainUI" shows
// first (`UIManager.UIZone`) and the place the 3D hub "InteractiveInterface" starts at
// (`IM.startsIn`). The race writes one of them before it goes through the loading scene; the
// scenes that read them come with the front end's own work.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"

namespace Game
{
enum class Zone : int32_t
{
    Main = 0,
    SelectMode = 1,
    Vehicle = 2,
    Stats = 3,
    Character = 4,
    Tournament = 5,
    Store = 6,
    Settings = 7
};

enum class StartPoint : int32_t
{
    Menu = 0,
    Configure = 1,
    SwipeTournaments = 2,
    Tournament = 3,
    Cups = 4
};

// Of the main UI scene's manager, so far the plug-ins' start: once a process the promotions
// service, the cloud store's events and its synchronisation (SavedKeys::IsCloudSync, the flag
// the saved data reads), then at every load the promotions' app-open and the localisation.
struct UIManager : brevix::Object
{
    static Zone UIZone;
    // The plug-ins were started.
    static bool GCInit;
    // The keys the cloud store last reported.
    static brevix::List<brevix::Object*>* iCloudObjects;

    static void InitializePlugins();
    // The cloud store's events.
    static void iCloudValueChanged(brevix::List<brevix::Object*>* keys);
    static void iCloudFailSync();
    BREVIX_CLASS(UIManager)
};

struct IM : brevix::Object
{
    static StartPoint startsIn;
    BREVIX_CLASS(IM)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::Zone)
BREVIX_ENUM_DECL(Game::StartPoint)
