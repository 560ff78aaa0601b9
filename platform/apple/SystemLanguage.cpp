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

// Two-letter language codes and their SystemLanguage value, in the order they are tried.
// Serbian and Croatian share a value; codes the engine has no language for (Bosnian,
// Nynorsk, the old Serbo-Croatian) are unknown rather than guessed.
const LanguageCode kLanguageCodes[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"hr", 31},
    {"cs", 7},  {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14},
    {"de", 15}, {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20},
    {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27},
    {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31}, {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35},
    {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};

std::mutex s_LanguageMutex;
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
        std::lock_guard<std::mutex> lock(s_LanguageMutex);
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
    // The first two letters of the preferred language, as they stand: "pt-BR" is "pt",
    // "zh-Hans" is "zh"; the system writes its codes in lower case, so "EN" is not English.
    if (name.size() < 2)
        return kSystemLanguageUnknown;
    std::string_view code = name.substr(0, 2);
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
        std::lock_guard<std::mutex> lock(s_LanguageMutex);
        s_Overridden = languages != nullptr;
        s_Preferred = languages != nullptr ? *languages : std::vector<std::string>();
    }
    s_Cached.store(-1, std::memory_order_release);
}
} // namespace apple
