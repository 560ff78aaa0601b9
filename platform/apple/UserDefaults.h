#pragma once
// The user defaults: the application's small persistent values by key. Kept in memory and
// written through to one file in the user's config folder ($XDG_CONFIG_HOME, else
// ~/.config, then "ormel/UserDefaults"), one "key<TAB>value" a line. A line that does not
// parse is skipped, so a damaged file loses only that value. Main thread only.

#include <string>

namespace apple
{
// The file the defaults live in; tests point it at a folder of their own.
void SetUserDefaultsPath(const std::string& path);
std::string GetUserDefaultsPath();

int GetUserDefaultInt(const std::string& key, int defaultValue);
void SetUserDefaultInt(const std::string& key, int value);
bool HasUserDefault(const std::string& key);
void RemoveAllUserDefaults();
}

// The player preferences reach the user defaults through these.
int PlayerPrefsGetInt(const std::string& key, int defaultValue);
void PlayerPrefsSetInt(const std::string& key, int value);
