#pragma once
// The front end's outside addresses, settings of the build rather than texts in the code: the
// page the connectivity check fetches, the host of the network's legal pages and the game's page
// in the platform's store. Each is empty until the build or a test sets it; an empty address
// reaches nothing (the connectivity check then fails without a request).
//
// LoaderSpinner holds the spinner objects that UIManager::Loader switches: the main UI scene's
// and the hub's. Their managers set them when their scenes wake; a destroyed object counts as
// absent.
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct GameObject;
}

namespace Game
{
struct FrontEndSettings : brevix::Object
{
    // Fetched by UIManager::CheckInternet, "http://host[:port]/path".
    static brevix::String* connectivityPage;
    // Of the network's legal pages, "http://host[:port]" (paths and fragments are added).
    static brevix::String* legalHost;
    // The game's page in the platform's store, opened by the settings' rate button.
    static brevix::String* storePage;
    BREVIX_CLASS(FrontEndSettings)
};

struct LoaderSpinner : brevix::Object
{
    static OrmelEngine::GameObject* mainUI;
    static OrmelEngine::GameObject* hub;
    BREVIX_CLASS(LoaderSpinner)
};
} // namespace Game
