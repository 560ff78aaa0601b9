#include "platform/apple/SystemLanguage.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace apple
{
namespace
{
struct LanguageCode
{
    const char* code;
    int value;
};

// Language codes (two letters, and the three the system uses for Norwegian and the
// Serbo-Croatian languages) by their SystemLanguage value.
const LanguageCode kLanguageCodes[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15},
    {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21},
    {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"nn", 26}, {"pl", 27},
    {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sh", 31}, {"sr", 31}, {"hr", 31}, {"bs", 31}, {"sk", 32},
    {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};

std::mutex s_Mutex;
bool s_Overridden = false;
std::vector<std::string> s_Preferred;
// -1 until worked out.
std::atomic<int> s_Cached{-1};

std::string EnvironmentLanguage()
{
    if (const char* list = getenv("LANGUAGE"))
    {
        std::string_view languages(list);
        std::string_view first = languages.substr(0, languages.find(':'));
        if (!first.empty())
            return std::string(first);
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = getenv(variable);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return std::string();
}

int WorkOut()
{
    std::string first;
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        if (s_Overridden)
            first = s_Preferred.empty() ? std::string() : s_Preferred.front();
        else
            first = EnvironmentLanguage();
    }
    if (first.empty() || first == "C" || first == "POSIX" || first.rfind("C.", 0) == 0)
        return kSystemLanguageUnknown;
    return SystemLanguageFromName(first);
}
} // namespace

int SystemLanguageFromName(std::string_view name)
{
    size_t end = name.find_first_of("-_.@");
    std::string code(name.substr(0, end));
    for (char& c : code)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    for (const LanguageCode& entry : kLanguageCodes)
        if (code == entry.code)
            return entry.value;
    return kSystemLanguageUnknown;
}

int GetSystemLanguage()
{
    int value = s_Cached.load(std::memory_order_acquire);
    if (value < 0)
    {
        value = WorkOut();
        s_Cached.store(value, std::memory_order_release);
    }
    return value;
}

void SetPreferredLanguages(const std::vector<std::string>* languages)
{
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        s_Overridden = languages != nullptr;
        s_Preferred = languages != nullptr ? *languages : std::vector<std::string>();
    }
    s_Cached.store(-1, std::memory_order_release);
}
} // namespace apple
