#include "platform/apple/UserDefaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace apple
{
namespace
{
// The file starts with this line; each value follows on a line of its own:
// kind ('i', 'f' or 's'), tab, key, tab, value. Keys and texts escape backslash, tab, line
// feed and carriage return; floats are written in hexadecimal so that they read back
// bit for bit.
const char kHeader[] = "OrmelUserDefaults 1";

enum class Kind : char
{
    Int = 'i',
    Float = 'f',
    String = 's'
};

struct Value
{
    Kind kind = Kind::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string text;
};

struct Store
{
    std::recursive_mutex mutex;
    std::string path;
    bool loaded = false;
    std::map<std::string, Value> values;
    UserDefaultsErrorReporter reporter = nullptr;
};

Store& GetStore()
{
    static Store store;
    return store;
}

void Report(Store& store, const std::string& message)
{
    if (store.reporter != nullptr)
        store.reporter(message.c_str());
    else
        fprintf(stderr, "%s\n", message.c_str());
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

void Escape(const std::string& text, std::string& out)
{
    for (char c : text)
    {
        switch (c)
        {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

bool Unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\')
        {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i])
        {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return false;
        }
    }
    return true;
}

bool ParseInt(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    long long parsed = strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ParseFloat(const std::string& text, float& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = strtof(text.c_str(), &end);
    return *end == '\0';
}

bool ParseLine(const std::string& line, std::map<std::string, Value>& values)
{
    size_t first = line.find('\t');
    size_t second = first == std::string::npos ? std::string::npos : line.find('\t', first + 1);
    if (first != 1 || second == std::string::npos)
        return false;
    std::string key;
    if (!Unescape(line.substr(first + 1, second - first - 1), key))
        return false;
    std::string field = line.substr(second + 1);
    Value value;
    value.kind = static_cast<Kind>(line[0]);
    switch (value.kind)
    {
    case Kind::Int:
        if (!ParseInt(field, value.intValue))
            return false;
        break;
    case Kind::Float:
        if (!ParseFloat(field, value.floatValue))
            return false;
        break;
    case Kind::String:
        if (!Unescape(field, value.text))
            return false;
        break;
    default:
        return false;
    }
    values[key] = std::move(value);
    return true;
}

// The whole file or nothing: a file cut short or damaged anywhere is not half believed.
bool ParseFile(const std::string& contents, std::map<std::string, Value>& values)
{
    size_t start = 0;
    bool header = true;
    while (start < contents.size())
    {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos)
            return false;
        std::string line = contents.substr(start, end - start);
        start = end + 1;
        if (header)
        {
            if (line != kHeader)
                return false;
            header = false;
            continue;
        }
        if (!ParseLine(line, values))
            return false;
    }
    return !header;
}

// A preference file is a few kilobytes; one far larger is not ours, and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// Reads and parses one file; false when it is missing, too large or does not parse.
bool ReadFile(const std::string& path, std::map<std::string, Value>& values)
{
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return in.good() && ParseFile(contents.str(), values);
}

std::string LastGoodPath(const Store& store) { return store.path + ".last"; }

void Load(Store& store)
{
    store.values.clear();
    std::error_code error;
    if (!std::filesystem::exists(store.path, error))
        return;
    std::map<std::string, Value> values;
    if (ReadFile(store.path, values))
    {
        store.values = std::move(values);
        return;
    }
    // Kept aside rather than overwritten by the next write, so that it can still be looked at.
    std::string aside = store.path + ".damaged";
    std::filesystem::rename(store.path, aside, error);
    std::string last = LastGoodPath(store);
    values.clear();
    if (ReadFile(last, values))
    {
        store.values = std::move(values);
        Report(store, "The preferences file '" + store.path + "' could not be read and was moved to '" + aside +
                          "'; loaded its last good copy '" + last + "'.");
        return;
    }
    Report(store, "The preferences file '" + store.path + "' could not be read and was moved to '" + aside +
                      "'; starting with empty preferences.");
}

Store& Loaded()
{
    Store& store = GetStore();
    if (store.loaded)
        return store;
    store.loaded = true;
    if (store.path.empty())
        store.path = DefaultPath();
    Load(store);
    return store;
}

bool WriteAll(int descriptor, const std::string& text)
{
    size_t written = 0;
    while (written < text.size())
    {
        ssize_t result = write(descriptor, text.data() + written, text.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return false;
        written += static_cast<size_t>(result);
    }
    return true;
}

// Every change is written at once, so that a process that dies keeps what it set; only an
// explicit synchronisation also waits for the disk, as the device's store does.
bool Save(Store& store, bool durable = false)
{
    std::string text = std::string(kHeader) + "\n";
    char number[64];
    for (const auto& [key, value] : store.values)
    {
        text += static_cast<char>(value.kind);
        text += '\t';
        Escape(key, text);
        text += '\t';
        switch (value.kind)
        {
        case Kind::Int: text += std::to_string(value.intValue); break;
        case Kind::Float:
            snprintf(number, sizeof(number), "%a", static_cast<double>(value.floatValue));
            text += number;
            break;
        case Kind::String: Escape(value.text, text); break;
        }
        text += '\n';
    }

    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(store.path).parent_path(), error);
    // Written beside and moved over, so that a crash at any point leaves either the old file
    // or the new one. The temporary name is this write's own: another process writing the
    // same preferences at the same time cannot truncate or move it from under us.
    std::string temporary = store.path + ".XXXXXX";
    int descriptor = mkostemp(&temporary[0], O_CLOEXEC);
    bool written = descriptor >= 0 && WriteAll(descriptor, text) && (!durable || fsync(descriptor) == 0);
    if (descriptor >= 0 && close(descriptor) != 0)
        written = false;
    // The file being replaced becomes the last good copy (a second name for it, so that the
    // file itself is never missing), for a start that finds the file damaged.
    // Staged under a name of its own and moved over, so that the copy is never missing either,
    // and left alone when there is no file yet to keep.
    if (written)
    {
        std::string last = LastGoodPath(store);
        std::string staged = last + ".new";
        unlink(staged.c_str());
        bool kept = link(store.path.c_str(), staged.c_str()) == 0 ||
                    (errno != ENOENT && std::filesystem::copy_file(store.path, staged, error));
        if (kept)
            rename(staged.c_str(), last.c_str());
    }
    if (written && rename(temporary.c_str(), store.path.c_str()) == 0)
        return true;
    int failure = errno;
    if (descriptor >= 0)
        unlink(temporary.c_str());
    Report(store, "The preferences could not be written to '" + store.path + "': " + strerror(failure));
    return false;
}

void Set(const std::string& key, Value value)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    Loaded().values[key] = std::move(value);
    Save(store);
}

const Value* Find(Store& store, const std::string& key, Kind kind)
{
    auto it = Loaded().values.find(key);
    return it != store.values.end() && it->second.kind == kind ? &it->second : nullptr;
}
}

void SetUserDefaultsPath(const std::string& path)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    store.path = path;
    store.loaded = false;
    store.values.clear();
}

std::string GetUserDefaultsPath()
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    return Loaded().path;
}

void SetUserDefaultsErrorReporter(UserDefaultsErrorReporter reporter)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    store.reporter = reporter;
}

int GetUserDefaultInt(const std::string& key, int defaultValue)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    const Value* value = Find(store, key, Kind::Int);
    return value != nullptr ? value->intValue : defaultValue;
}

float GetUserDefaultFloat(const std::string& key, float defaultValue)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    const Value* value = Find(store, key, Kind::Float);
    return value != nullptr ? value->floatValue : defaultValue;
}

std::string GetUserDefaultString(const std::string& key, const std::string& defaultValue)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    const Value* value = Find(store, key, Kind::String);
    return value != nullptr ? value->text : defaultValue;
}

void SetUserDefaultInt(const std::string& key, int value)
{
    Value stored;
    stored.kind = Kind::Int;
    stored.intValue = value;
    Set(key, std::move(stored));
}

void SetUserDefaultFloat(const std::string& key, float value)
{
    Value stored;
    stored.kind = Kind::Float;
    stored.floatValue = value;
    Set(key, std::move(stored));
}

void SetUserDefaultString(const std::string& key, const std::string& value)
{
    Value stored;
    stored.kind = Kind::String;
    stored.text = value;
    Set(key, std::move(stored));
}

bool HasUserDefault(const std::string& key)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    return Loaded().values.count(key) != 0;
}

void RemoveUserDefault(const std::string& key)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    if (Loaded().values.erase(key) != 0)
        Save(store);
}

void RemoveAllUserDefaults()
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    Loaded().values.clear();
    Save(store);
}

bool SynchronizeUserDefaults()
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    Loaded();
    return Save(store, true);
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

bool PlayerPrefsSetInt(const std::string& key, int value)
{
    apple::SetUserDefaultInt(StoredKey(key), value);
    return true;
}

bool PlayerPrefsSetFloat(const std::string& key, float value)
{
    apple::SetUserDefaultFloat(StoredKey(key), value);
    return true;
}

bool PlayerPrefsSetString(const std::string& key, const std::string& value)
{
    apple::SetUserDefaultString(StoredKey(key), value);
    return true;
}

int PlayerPrefsGetInt(const std::string& key, int defaultValue)
{
    return apple::GetUserDefaultInt(StoredKey(key), defaultValue);
}

float PlayerPrefsGetFloat(const std::string& key, float defaultValue)
{
    return apple::GetUserDefaultFloat(StoredKey(key), defaultValue);
}

std::string PlayerPrefsGetString(const std::string& key, const std::string& defaultValue)
{
    return apple::GetUserDefaultString(StoredKey(key), defaultValue);
}

bool PlayerPrefsHasKey(const std::string& key)
{
    return apple::HasUserDefault(StoredKey(key));
}

void PlayerPrefsDeleteKey(const std::string& key)
{
    apple::RemoveUserDefault(StoredKey(key));
}

void PlayerPrefsDeleteAll()
{
    apple::RemoveAllUserDefaults();
}

bool PlayerPrefsSync()
{
    return apple::SynchronizeUserDefaults();
}
