#pragma once
// Where the front end opens when a race is left: the screen the main UI scene "MainUI" shows
// first (`UIManager.UIZone`) and the place the 3D hub "InteractiveInterface" starts at
// (`IM.startsIn`). The race writes one of them before it goes through the loading scene; the
// scenes that read them come with the front end's own work.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct TextMesh;
}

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
    // A coroutine for the caller's own behaviour: fetches the connectivity page
    // (FrontEndSettings::connectivityPage) with the spinner shown, then calls response() when the
    // request succeeded, else logs the error and calls fail() (when given). Exactly one of them.
    static brevix::Enumerator CheckInternet(brevix::Action* response, brevix::Action* fail);
    // Shows or hides the spinner of the live main UI scene, else of the live hub; else nothing.
    static void Loader(bool active);
    // The cloud store's events.
    static void iCloudValueChanged(brevix::List<brevix::Object*>* keys);
    static void iCloudFailSync();
    BREVIX_CLASS(UIManager)
};

// The hub's manager, so far its start point, its instance with the diamond counter and the event
// through which the hub's screens ask for a message pop-up by code (PopUpBasic answers it).
struct IM : OrmelEngine::BrevixBehaviour
{
    static StartPoint startsIn;
    static IM* Manager;
    static brevix::ActionOf<int32_t>* ShowPopUp;
    OrmelEngine::TextMesh* diamonds;

    static void add_ShowPopUp(brevix::ActionOf<int32_t>* value);
    static void remove_ShowPopUp(brevix::ActionOf<int32_t>* value);
    // Every listener with the code; nothing while none listens.
    static void RaiseShowPopUp(int32_t code);
    BREVIX_CLASS(IM)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::Zone)
BREVIX_ENUM_DECL(Game::StartPoint)
