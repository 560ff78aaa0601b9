#pragma once
// The application bundle's Info.plist: the property-list XML ("plist" holding one "dict") read
// into values by key. Texts, integers, reals, true and false, dates and data (kept as their
// text), arrays and dictionaries nested up to 32 deep. A file that is missing, larger than
// 1 MiB, not well-formed XML or not of this shape is refused with an error that names it; the
// shell then runs on the defaults of every key.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace apple
{
struct PlistValue
{
    enum class Kind
    {
        String,
        Integer,
        Real,
        Boolean,
        Array,
        Dictionary
    };
    Kind kind = Kind::String;
    std::string text;
    int64_t integer = 0;
    double real = 0.0;
    bool boolean = false;
    std::vector<PlistValue> elements;
    std::map<std::string, PlistValue> entries;
};
using PlistDictionary = std::map<std::string, PlistValue>;

// The text's top dictionary; false with the error when the text is refused. The name is the
// one the error gives.
bool ParsePlistText(const std::string& text, const std::string& name, PlistDictionary& dictionary, std::string& error);
bool ReadPlistFile(const std::string& path, PlistDictionary& dictionary, std::string& error);

// The bundle's "Info.plist" (GetApplicationBundlePath), read on first use and again after
// ReloadInfoPlist; a refused file is reported once on standard error and reads as empty.
const PlistDictionary& GetInfoPlist();
void ReloadInfoPlist();
// A text entry of the bundle's Info.plist; the fallback when it is absent or no text.
std::string GetInfoPlistString(const std::string& key, const std::string& fallback = std::string());
// The texts of an array entry; empty when it is absent or no array. Elements that are no
// text are left out.
std::vector<std::string> GetInfoPlistStringArray(const std::string& key);
} // namespace apple
