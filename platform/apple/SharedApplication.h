#pragma once
// The application object's services that the engine calls: the folders the application
// owns (its bundle, the user's documents and caches) and opening a URL.
//
// The bundle is the folder of the program unless the shell names another one (the player's
// "-bundle" argument). Documents and caches are the user's data and cache folders
// ($XDG_DATA_HOME, else ~/.local/share; $XDG_CACHE_HOME, else ~/.cache) with an "Ormel"
// folder inside; empty when the environment names no home. Nothing here creates a folder.

#include <string>

namespace apple
{
// The bundle path, as given (the shell makes it absolute first). Empty restores the
// program's folder.
void SetApplicationBundlePath(const std::string& path);
std::string GetApplicationBundlePath();
std::string GetDocumentsFolderPath();
// The application's home folder, whose "Documents" the shell hands the engine as its config
// folder: the folder tests set, else the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share) with "Ormel" inside, the application's own as a device's sandbox is. Empty
// restores that.
void SetHomeDirectory(const std::string& path);
std::string NSHomeDirectory();
std::string GetCachesFolderPath();

// What opens a URL given as UTF-8 text: the desktop's browser in a windowed run, a recorder
// in tests. Without a handler the request is dropped, as on a device with nothing that
// answers the URL's scheme. Null removes the handler.
typedef void (*OpenURLHandler)(const char* url);
void SetOpenURLHandler(OpenURLHandler handler);
void OpenURL(const std::string& url);
} // namespace apple
