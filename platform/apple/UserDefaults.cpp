#include "platform/apple/UserDefaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace apple
{
namespace
{
// The file starts with this line; each value follows on a line of its own, its fields
// separated by tabs: a number is 'n', its type code, key and value; a text 's', key and text;
// an array of texts 'a', key, the count and the elements. Keys and texts escape backslash,
// tab, line feed and carriage return; integers are written in decimal, floating-point numbers
// in hexadecimal so that they read back bit for bit.
const char kHeader[] = "OrmelUserDefaults 2";
// Files of the first form, still read: 'i' (a 32-bit integer), 'f' (a float) or 's', then the
// key and the value. They are written in the new form on the next change.
const char kFirstHeader[] = "OrmelUserDefaults 1";

// The platform's type codes of numbers: the integer kinds, the floating-point kinds, and the
// C++ bool.
const char kIntegerTypeCodes[] = "cCiIsSlLqQ";
const char kStoredTypeCodes[] = "cCiIsSlLqQfdB";

bool IsFloatingTypeCode(char code)
{
    return code == 'f' || code == 'd';
}

enum class Kind : char
{
    Number = 'n',
    String = 's',
    StringArray = 'a'
};

struct Value
{
    Kind kind = Kind::Number;
    char typeCode = 'q';
    int64_t integer = 0;
    double real = 0.0;
    std::string text;
    std::vector<std::string> texts;
    // The value's own number among every value the store has held (see GetUserDefaultRevision).
    uint64_t revision = 0;
};

struct Store
{
    std::recursive_mutex mutex;
    std::string path;
    std::string earlierPath;
    bool loaded = false;
    // The file holds `values` as they are: this process wrote them there last, and the path has
    // not changed since. A value set again as it is then needs no write.
    bool saved = false;
    std::map<std::string, Value> values;
    // The last revision handed to a value. Never reset: a value read from another file or set
    // after its key was removed gets a number no earlier value had.
    uint64_t revisions = 0;
    UserDefaultsErrorReporter reporter = nullptr;
    // Kept from write to write, so that a write in the steady state allocates nothing: the
    // file's text and the names of its temporary and staged copies are built in them.
    std::string text;
    std::string temporary;
    std::string last;
    std::string staged;
    // Entries made ahead, each under the key whose first set it is for
    // (ReserveUserDefaultEntry): that set takes it instead of making its entry then. Made for one
    // key, so that other keys first set in between (a fresh save's kart parts) leave it be.
    std::vector<std::map<std::string, Value>::node_type> spareEntries;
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

bool ParseInteger(const std::string& text, int64_t& value, int64_t lowest, int64_t highest)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    long long parsed = strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || parsed < lowest || parsed > highest)
        return false;
    value = static_cast<int64_t>(parsed);
    return true;
}

bool ParseReal(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = strtod(text.c_str(), &end);
    return *end == '\0';
}

// The fields of a line between its tabs.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// A line of the first form.
bool ParseFirstFormLine(const std::vector<std::string>& fields, std::map<std::string, Value>& values)
{
    std::string key;
    if (fields.size() != 3 || fields[0].size() != 1 || !Unescape(fields[1], key))
        return false;
    Value value;
    switch (fields[0][0])
    {
    case 'i':
        value.typeCode = 'q';
        if (!ParseInteger(fields[2], value.integer, INT32_MIN, INT32_MAX))
            return false;
        break;
    case 'f':
        value.typeCode = 'f';
        if (!ParseReal(fields[2], value.real))
            return false;
        value.real = static_cast<float>(value.real);
        break;
    case 's':
        value.kind = Kind::String;
        if (!Unescape(fields[2], value.text))
            return false;
        break;
    default:
        return false;
    }
    values[key] = std::move(value);
    return true;
}

bool ParseLine(const std::vector<std::string>& fields, std::map<std::string, Value>& values)
{
    std::string key;
    if (fields.size() < 3 || fields[0].size() != 1)
        return false;
    Value value;
    value.kind = static_cast<Kind>(fields[0][0]);
    switch (value.kind)
    {
    case Kind::Number:
        if (fields.size() != 4 || fields[1].size() != 1 || std::strchr(kStoredTypeCodes, fields[1][0]) == nullptr ||
            !Unescape(fields[2], key))
            return false;
        value.typeCode = fields[1][0];
        if (IsFloatingTypeCode(value.typeCode) ? !ParseReal(fields[3], value.real)
                                               : !ParseInteger(fields[3], value.integer, INT64_MIN, INT64_MAX))
            return false;
        break;
    case Kind::String:
        if (fields.size() != 3 || !Unescape(fields[1], key) || !Unescape(fields[2], value.text))
            return false;
        break;
    case Kind::StringArray:
    {
        int64_t count = 0;
        if (!Unescape(fields[1], key) || !ParseInteger(fields[2], count, 0, INT64_MAX) ||
            count != static_cast<int64_t>(fields.size() - 3))
            return false;
        value.texts.resize(fields.size() - 3);
        for (size_t i = 3; i < fields.size(); ++i)
            if (!Unescape(fields[i], value.texts[i - 3]))
                return false;
        break;
    }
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
    bool firstForm = false;
    while (start < contents.size())
    {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos)
            return false;
        std::string line = contents.substr(start, end - start);
        start = end + 1;
        if (header)
        {
            firstForm = line == kFirstHeader;
            if (line != kHeader && !firstForm)
                return false;
            header = false;
            continue;
        }
        std::vector<std::string> fields = SplitFields(line);
        if (!(firstForm ? ParseFirstFormLine(fields, values) : ParseLine(fields, values)))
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

// The last good copy beside the preferences.
const char kLastGoodSuffix[] = ".last";
std::string LastGoodPath(const Store& store) { return store.path + kLastGoodSuffix; }

void Load(Store& store)
{
    store.values.clear();
    store.saved = false;
    std::error_code error;
    if (!std::filesystem::exists(store.path, error))
    {
        // What an earlier build kept elsewhere is not lost when the folder moves.
        std::map<std::string, Value> earlier;
        if (!store.earlierPath.empty() && std::filesystem::exists(store.earlierPath, error))
        {
            if (ReadFile(store.earlierPath, earlier))
                store.values = std::move(earlier);
            else
                Report(store, "The earlier preferences file '" + store.earlierPath + "' could not be read; left as it is.");
        }
        return;
    }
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

void Stamp(Store& store, Value& value) { value.revision = ++store.revisions; }

Store& Loaded()
{
    Store& store = GetStore();
    if (store.loaded)
        return store;
    store.loaded = true;
    if (store.path.empty())
        store.path = DefaultPath();
    Load(store);
    for (auto& entry : store.values)
        Stamp(store, entry.second);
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

// The number's digits after the text, with a minus sign first when `negative`, in place (no
// string of its own).
void AppendNumber(std::string& text, uint64_t value, bool negative)
{
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
    if (negative)
        text += '-';
    text.append(digits, end);
}

void AppendInteger(std::string& text, int64_t value)
{
    // The magnitude of the most negative value does not fit its own type.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    AppendNumber(text, magnitude, value < 0);
}

// A temporary file beside the preferences, its name in store.temporary; -1 when none can be made.
// The folder is made when it is missing (the first write, or a folder removed since).
int MakeTemporary(Store& store)
{
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        store.temporary.assign(store.path).append(".XXXXXX");
        int descriptor = mkostemp(&store.temporary[0], O_CLOEXEC);
        if (descriptor >= 0 || errno != ENOENT || attempt == 1)
            return descriptor;
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(store.path).parent_path(), error);
        errno = ENOENT;
    }
    return -1;
}

// Every change is written at once, so that a process that dies keeps what it set; only an
// explicit synchronisation also waits for the disk, as the device's store does.
bool Save(Store& store, bool durable = false)
{
    std::string& text = store.text;
    text.assign(kHeader).append("\n");
    char number[64];
    for (const auto& [key, value] : store.values)
    {
        text += static_cast<char>(value.kind);
        text += '\t';
        if (value.kind == Kind::Number)
        {
            text += value.typeCode;
            text += '\t';
        }
        Escape(key, text);
        text += '\t';
        switch (value.kind)
        {
        case Kind::Number:
            if (IsFloatingTypeCode(value.typeCode))
            {
                snprintf(number, sizeof(number), "%a", value.real);
                text += number;
            }
            else
                AppendInteger(text, value.integer);
            break;
        case Kind::String: Escape(value.text, text); break;
        case Kind::StringArray:
            AppendNumber(text, value.texts.size(), false);
            for (const std::string& element : value.texts)
            {
                text += '\t';
                Escape(element, text);
            }
            break;
        }
        text += '\n';
    }

    // Written beside and moved over, so that a crash at any point leaves either the old file
    // or the new one. The temporary name is this write's own: another process writing the
    // same preferences at the same time cannot truncate or move it from under us.
    int descriptor = MakeTemporary(store);
    const std::string& temporary = store.temporary;
    bool written = descriptor >= 0 && WriteAll(descriptor, text) && (!durable || fsync(descriptor) == 0);
    if (descriptor >= 0 && close(descriptor) != 0)
        written = false;
    // The file being replaced becomes the last good copy (a second name for it, so that the
    // file itself is never missing), for a start that finds the file damaged.
    // Staged under a name of this write's own and moved over, so that the copy is never missing
    // either, and left alone when there is no file yet to keep. The name is this write's own so
    // that another process writing at the same time never takes it away.
    if (written)
    {
        static unsigned stagedCount = 0;
        std::string& last = store.last;
        last.assign(store.path).append(kLastGoodSuffix);
        std::string& staged = store.staged;
        staged.assign(last).append(".");
        AppendNumber(staged, static_cast<uint64_t>(getpid()), false);
        staged += '-';
        AppendNumber(staged, ++stagedCount, false);
        staged.append(".new");
        std::error_code error;
        bool kept = link(store.path.c_str(), staged.c_str()) == 0 ||
                    (errno != ENOENT && std::filesystem::copy_file(store.path, staged, error));
        if (kept)
            rename(staged.c_str(), last.c_str());
        // A rename onto a name of the same file does nothing and leaves both names, which is
        // what a last copy made by another writer from this same file meets.
        unlink(staged.c_str());
    }
    store.saved = written && rename(temporary.c_str(), store.path.c_str()) == 0;
    if (store.saved)
        return true;
    int failure = errno;
    if (descriptor >= 0)
        unlink(temporary.c_str());
    Report(store, "The preferences could not be written to '" + store.path + "': " + strerror(failure));
    return false;
}

bool SameValue(const Value& a, const Value& b)
{
    // Numbers compare by their bits: -0 is not 0, and a NaN set again is the same NaN.
    return a.kind == b.kind && a.typeCode == b.typeCode && a.integer == b.integer &&
           std::memcmp(&a.real, &b.real, sizeof(a.real)) == 0 && a.text == b.text && a.texts == b.texts;
}

// The entry made ahead for the key, taken out of the spares; empty when none was made.
std::map<std::string, Value>::node_type TakeSpareEntry(Store& store, const std::string& key)
{
    auto& spares = store.spareEntries;
    for (size_t i = 0; i < spares.size(); ++i)
        if (spares[i].key() == key)
        {
            std::map<std::string, Value>::node_type entry = std::move(spares[i]);
            if (i + 1 != spares.size())
                spares[i] = std::move(spares.back());
            spares.pop_back();
            return entry;
        }
    return {};
}

// A value set as the file already holds it is not written again: the game sets some of its
// preferences every frame (a volume read back through its own setter) and each write makes,
// links and renames files.
void Set(const std::string& key, Value value)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    auto held = Loaded().values.find(key);
    if (store.saved && held != store.values.end() && SameValue(held->second, value))
        return;
    Stamp(store, value);
    if (held != store.values.end())
        held->second = std::move(value);
    else if (std::map<std::string, Value>::node_type entry = TakeSpareEntry(store, key))
    {
        entry.mapped() = std::move(value);
        store.values.insert(std::move(entry));
    }
    else
        store.values.emplace(key, std::move(value));
    Save(store);
}

const Value* Find(Store& store, const std::string& key, Kind kind)
{
    auto it = Loaded().values.find(key);
    return it != store.values.end() && it->second.kind == kind ? &it->second : nullptr;
}

Value NumberValue(char typeCode, int64_t integer, double real)
{
    Value stored;
    stored.kind = Kind::Number;
    stored.typeCode = typeCode;
    stored.integer = integer;
    stored.real = real;
    return stored;
}
}

void SetUserDefaultsPath(const std::string& path)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    store.path = path;
    store.loaded = false;
    store.saved = false;
    store.values.clear();
}

std::string DefaultUserDefaultsPath()
{
    return DefaultPath();
}

void SetUserDefaultsEarlierPath(const std::string& path)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    store.earlierPath = path;
    store.loaded = false;
    store.saved = false;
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
    const Value* value = Find(store, key, Kind::Number);
    // Any integer kind, wider ones cut to their low 32 bits; never a floating-point number.
    if (value == nullptr || std::strchr(kIntegerTypeCodes, value->typeCode) == nullptr)
        return defaultValue;
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(value->integer)));
}

float GetUserDefaultFloat(const std::string& key, float defaultValue)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    const Value* value = Find(store, key, Kind::Number);
    // Only a floating-point number: an integer is no float.
    if (value == nullptr || !IsFloatingTypeCode(value->typeCode))
        return defaultValue;
    return static_cast<float>(value->real);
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
    // Widened with its sign to the platform's integer.
    Set(key, NumberValue('q', value, 0.0));
}

void SetUserDefaultFloat(const std::string& key, float value)
{
    Set(key, NumberValue('f', 0, value));
}

// A text that is set takes room for at least this many bytes: the game's sealed numbers, set over
// each other at every pick-up, are 24 or 44 characters, and a text of one length set over one
// of the other then takes no memory.
constexpr size_t kTextRoom = 64;

void SetUserDefaultString(const std::string& key, const std::string& value)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    auto held = Loaded().values.find(key);
    // A text set again over a text takes the memory it has, as a new value of its own would
    // hold: what a balance written at every pick-up meets. A text value holds its text alone,
    // so the text is all Set would compare.
    if (held != store.values.end() && held->second.kind == Kind::String)
    {
        if (store.saved && held->second.text == value)
            return;
        held->second.text.reserve(std::max(value.size(), kTextRoom));
        held->second.text.assign(value);
        Stamp(store, held->second);
        Save(store);
        return;
    }
    if (held == store.values.end())
        if (std::map<std::string, Value>::node_type entry = TakeSpareEntry(store, key))
        {
            entry.mapped().text.assign(value);
            Stamp(store, entry.mapped());
            store.values.insert(std::move(entry));
            Save(store);
            return;
        }
    Value stored;
    stored.kind = Kind::String;
    stored.text.reserve(std::max(value.size(), kTextRoom));
    stored.text.assign(value);
    Set(key, std::move(stored));
}

void ReserveUserDefaultEntry(const std::string& key)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    if (Loaded().values.count(key) != 0)
        return;
    for (const auto& spare : store.spareEntries)
        if (spare.key() == key)
            return;
    std::map<std::string, Value> made;
    std::map<std::string, Value>::node_type entry = made.extract(made.emplace(key, Value()).first);
    entry.mapped().kind = Kind::String;
    entry.mapped().text.reserve(kTextRoom);
    store.spareEntries.push_back(std::move(entry));
}

bool SetUserDefaultNumber(const std::string& key, char typeCode, int64_t integer, double real)
{
    if (typeCode == '\0' || std::strchr(kStoredTypeCodes, typeCode) == nullptr)
        return false;
    Set(key, NumberValue(typeCode, integer, IsFloatingTypeCode(typeCode) ? real : 0.0));
    return true;
}

char GetUserDefaultTypeCode(const std::string& key)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    const Value* value = Find(store, key, Kind::Number);
    return value != nullptr ? value->typeCode : '\0';
}

void SetUserDefaultStringArray(const std::string& key, const std::vector<std::string>& values)
{
    Value stored;
    stored.kind = Kind::StringArray;
    stored.texts = values;
    Set(key, std::move(stored));
}

bool GetUserDefaultStringArray(const std::string& key, std::vector<std::string>& values)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    const Value* value = Find(store, key, Kind::StringArray);
    if (value == nullptr)
        return false;
    values = value->texts;
    return true;
}

uint64_t GetUserDefaultRevision(const std::string& key)
{
    Store& store = GetStore();
    std::lock_guard<std::recursive_mutex> lock(store.mutex);
    auto it = Loaded().values.find(key);
    return it != store.values.end() ? it->second.revision : 0;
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
// Every "@" of a key is stored as "_". A key without one is itself; one with is rewritten in
// the calling thread's kept buffer, which serves until that thread's next call (keys are read
// every frame, and copying each would allocate for every key past the string's inline room).
const std::string& StoredKey(const std::string& key)
{
    if (key.find('@') == std::string::npos)
        return key;
    thread_local std::string stored;
    stored.assign(key);
    for (char& c : stored)
        if (c == '@')
            c = '_';
    return stored;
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

void PlayerPrefsReserveEntry(const std::string& key)
{
    apple::ReserveUserDefaultEntry(StoredKey(key));
}

uint64_t PlayerPrefsRevision(const std::string& key)
{
    return apple::GetUserDefaultRevision(StoredKey(key));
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
