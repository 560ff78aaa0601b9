/*
 * Stores texts in the player preferences and builds yes/no flags on top of them, so a flag is an
 * ordinary text entry that the text functions can also read or overwrite.
 */
#include "Runtime/Misc/StringSettings.h"

#include "platform/apple/UserDefaults.h"

std::string ReadStringSetting(const std::string& key)
{
    return PlayerPrefsGetString(key, "");
}

void WriteStringSetting(const std::string& key, const std::string& text)
{
    PlayerPrefsSetString(key, text);
}

bool ReadYesNoSetting(const std::string& key, bool defaultValue)
{
    std::string text = ReadStringSetting(key);
    if (text == "yes")
        return true;
    if (text == "no")
        return false;
    return defaultValue;
}

void WriteYesNoSetting(const std::string& key, bool value)
{
    WriteStringSetting(key, value ? "yes" : "no");
}
