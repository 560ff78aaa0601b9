#pragma once
// Texts and yes/no flags kept in the player preferences; the hardware report remembers
// its state this way. Main thread only.

#include <string>

// The text stored under key; empty when there is none.
std::string ReadStringSetting(const std::string& key);
void WriteStringSetting(const std::string& key, const std::string& text);
// True for the stored text "yes", false for "no", defaultValue for anything else (only
// these exact lower-case texts count; a missing key included).
bool ReadYesNoSetting(const std::string& key, bool defaultValue);
// Stores "yes" or "no".
void WriteYesNoSetting(const std::string& key, bool value);
