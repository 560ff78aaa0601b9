/*
 * Looks up switches and their values by scanning the caller's argument array. Only the pointer is
 * kept, so the array must outlive the queries; until SetCommandLineArguments runs, the count is 0
 * and no switch is found.
 */
#include "Runtime/Core/Utilities/CommandLine.h"

#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
int s_ArgumentCount = 0;
const char* const* s_Arguments = nullptr;
bool s_BatchMode = false;
bool s_Automated = false;

// A caller may have cut arguments out of its array after handing it over (a test framework
// removing its own flags leaves null entries behind): those are no switches.
bool IsSwitch(const char* argument, const char* name)
{
    return argument != nullptr && argument[0] == '-' && StrICmp(argument + 1, name) == 0;
}

int FindSwitch(const char* name)
{
    for (int i = 0; i < s_ArgumentCount; ++i)
        if (IsSwitch(s_Arguments[i], name))
            return i;
    return -1;
}
}

void SetCommandLineArguments(int argc, const char* const* argv)
{
    s_ArgumentCount = argc;
    s_Arguments = argv;
    // These lookups read the two statics above, so they come after them. The answers are kept, and
    // later changes to the array do not affect them.
    s_BatchMode = HasCommandLineArgument("batchmode");
    s_Automated = HasCommandLineArgument("automated");
}

int GetCommandLineArgumentCount()
{
    return s_ArgumentCount;
}

const char* const* GetCommandLineArguments()
{
    return s_Arguments;
}

bool HasCommandLineArgument(const char* name)
{
    return FindSwitch(name) != -1;
}

std::vector<std::string> GetValuesForCommandLineArgument(const char* name)
{
    std::vector<std::string> values;
    int index = FindSwitch(name);
    if (index == -1)
        return values;
    // For "-load a b -x" this yields "a" and "b". A value that starts with a dash, such as "-5",
    // ends the run as well.
    for (int i = index + 1; i < s_ArgumentCount && s_Arguments[i] != nullptr && s_Arguments[i][0] != '-'; ++i)
        values.push_back(s_Arguments[i]);
    return values;
}

std::string GetFirstValueForCommandLineArgument(const char* name)
{
    std::vector<std::string> values = GetValuesForCommandLineArgument(name);
    // An absent switch and one without values both give an empty string.
    return values.empty() ? std::string() : values.front();
}

bool IsInteractiveSession()
{
    return !s_BatchMode && !s_Automated;
}
