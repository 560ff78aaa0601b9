#pragma once
// Property-list values as the platform's collection objects hold them at run time: the user
// data of a notification, a received remote notification. Dictionaries (text keys, in the
// order they were added), arrays, texts, data, dates and numbers that keep the one-letter type
// code of the kind they were made from ("c" a truth value, "i" 32-bit and "q" 64-bit integers,
// "f" and "d" floating point; other codes such as "s" for a short integer can arrive from
// outside). `Other` stands for any other kind of object (a null from a payload), which no
// conversion accepts.
//
// A remote notification's payload arrives as JSON text; `ParsePropertyListJson` turns it into
// values the way the platform's serialization does (integers "q", other numbers "d", true and
// false "c", null `Other`). Outside text is refused, with an error naming it, when it is larger
// than 64 KiB, nests deeper than 64, or is no well-formed JSON.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace apple
{
struct PropertyListValue
{
    enum class Kind
    {
        Dictionary,
        Array,
        String,
        Data,
        Date,
        Number,
        Other
    };
    Kind kind = Kind::Other;
    // String: the UTF-8 text. Number: the type code.
    std::string text;
    std::vector<uint8_t> data;
    // Date: seconds since the platform's reference date, 2001-01-01 00:00:00 UTC. Number: the
    // value as a double.
    double number = 0.0;
    // Number: the value of an integer code ("c", "i", "q" and other integer codes).
    int64_t integer = 0;
    std::vector<PropertyListValue> elements;
    std::vector<std::pair<std::string, PropertyListValue>> entries;

    static PropertyListValue MakeDictionary();
    static PropertyListValue MakeArray();
    static PropertyListValue MakeString(std::string text);
    static PropertyListValue MakeData(std::vector<uint8_t> bytes);
    static PropertyListValue MakeDate(double secondsSinceReferenceDate);
    static PropertyListValue MakeBool(bool value);
    static PropertyListValue MakeInt(int32_t value);
    static PropertyListValue MakeInteger(int64_t value);
    static PropertyListValue MakeFloat(float value);
    static PropertyListValue MakeDouble(double value);
    // A number of any integer type code, as the platform can hand one over.
    static PropertyListValue MakeNumber(const std::string& typeCode, int64_t value);

    // Dictionary: the value of the key, null when absent. Set replaces an entry of the key or
    // adds one.
    const PropertyListValue* Find(const std::string& key) const;
    void Set(const std::string& key, PropertyListValue value);

    bool operator==(const PropertyListValue&) const = default;
};

const size_t kPropertyListJsonMaxBytes = 64 * 1024;
const int kPropertyListMaxDepth = 64;

// The JSON text's value; false with an error naming the text when it is refused.
bool ParsePropertyListJson(const std::string& text, const std::string& name, PropertyListValue& value,
                           std::string& error);
} // namespace apple
