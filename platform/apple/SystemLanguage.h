#pragma once
// The device's language as the script API numbers languages (OrmelEngine.SystemLanguage):
// the first of the user's preferred languages. The preferred languages are the first
// entry of $LANGUAGE (a ":"-separated list), else $LC_ALL, $LC_MESSAGES or $LANG, the
// first that is set and not empty; "C" and "POSIX" name no language. Tests set them.

#include <string>
#include <string_view>
#include <vector>

namespace apple
{
// The values of OrmelEngine.SystemLanguage that the mapping answers with.
inline constexpr int kSystemLanguageEnglish = 10;
inline constexpr int kSystemLanguageUnknown = 40;

// The first preferred language's value, 40 when there is none or it is not one the
// enumeration names. Worked out once, then kept until the preferred languages are set.
int GetSystemLanguage();
// Replaces what the environment says; null goes back to the environment.
void SetPreferredLanguages(const std::vector<std::string>* languages);
// A language name ("en", "en-GB", "zh-Hans", "pt_BR.UTF-8", "de_DE@euro"): the value of
// its first two letters, compared as they stand (lower case); 40 for any other code.
int SystemLanguageFromName(std::string_view name);
} // namespace apple
