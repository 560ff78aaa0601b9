#include "platform/apple/UserDefaults.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace apple
{
namespace
{
struct Store
{
    std::string path;
    bool loaded = false;
    std::map<std::string, std::string> values;
};

Store& GetStore()
{
    static Store store;
    return store;
}

std::string DefaultPath()
{
    const char* config = getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config != nullptr && config[0] != '\0')
        folder = config;
    else if (const char* home = getenv("HOME"))
        folder = std::string(home) + "/.config";
    else
        folder = ".";
    return folder + "/ormel/UserDefaults";
}

Store& Loaded()
{
    Store& store = GetStore();
    if (store.loaded)
        return store;
    store.loaded = true;
    if (store.path.empty())
        store.path = DefaultPath();
    std::ifstream in(store.path);
    std::string line;
    while (std::getline(in, line))
    {
        size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0)
            continue;
        store.values[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return store;
}

void Save(Store& store)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(store.path).parent_path(), error);
    // Written beside and moved over, so that a crash mid-write keeps the old file.
    std::string temporary = store.path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const auto& [key, value] : store.values)
            out << key << '\t' << value << '\n';
        if (!out)
            return;
    }
    std::filesystem::rename(temporary, store.path, error);
}
}

void SetUserDefaultsPath(const std::string& path)
{
    Store& store = GetStore();
    store.path = path;
    store.loaded = false;
    store.values.clear();
}

std::string GetUserDefaultsPath()
{
    return Loaded().path;
}

int GetUserDefaultInt(const std::string& key, int defaultValue)
{
    Store& store = Loaded();
    auto it = store.values.find(key);
    if (it == store.values.end())
        return defaultValue;
    errno = 0;
    char* end = nullptr;
    long value = strtol(it->second.c_str(), &end, 10);
    if (end == it->second.c_str() || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX)
        return defaultValue;
    return (int)value;
}

void SetUserDefaultInt(const std::string& key, int value)
{
    Store& store = Loaded();
    // Keys and values are single lines.
    if (key.empty() || key.find_first_of("\t\n") != std::string::npos)
        return;
    store.values[key] = std::to_string(value);
    Save(store);
}

bool HasUserDefault(const std::string& key)
{
    return Loaded().values.count(key) != 0;
}

void RemoveAllUserDefaults()
{
    Store& store = Loaded();
    store.values.clear();
    Save(store);
}
}

namespace
{
// Every "@" of a key is stored as "_".
std::string StoredKey(std::string key)
{
    for (char& c : key)
        if (c == '@')
            c = '_';
    return key;
}
}

int PlayerPrefsGetInt(const std::string& key, int defaultValue)
{
    return apple::GetUserDefaultInt(StoredKey(key), defaultValue);
}

void PlayerPrefsSetInt(const std::string& key, int value)
{
    apple::SetUserDefaultInt(StoredKey(key), value);
}
