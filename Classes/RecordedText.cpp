/*
 * Turns untrusted text into words, numbers and names, and answers with a refusal instead of a
 * repaired value. Text from ReadFile is cut into lines by the header's ReadLines, a line into
 * words by SplitWords, and the header-line parsers check key and word count through CheckKeyLine
 * before they convert a value. Words are views into the caller's text, which must outlive them.
 * Nothing is kept between calls.
 */
#include "Classes/RecordedText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace RecordedText
{
bool SplitWords(std::string_view line, std::vector<std::string_view>& words)
{
    words.clear();
    size_t start = 0;
    for (;;)
    {
        size_t space = line.find(' ', start);
        std::string_view word =
            line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
        // Also catches an empty line and a trailing space, where start equals the line's size and
        // substr still yields an empty word. On success there is therefore at least one word.
        if (word.empty())
            return false;
        words.push_back(word);
        if (space == std::string_view::npos)
            return true;
        start = space + 1;
    }
}

bool ParseCount(std::string_view word, int64_t max, int64_t& value)
{
    // INT64_MAX has 19 digits, so longer words cannot fit unless padded with zeros; a 19-digit
    // word above it is refused by from_chars.
    if (word.empty() || word.size() > 19)
        return false;
    // from_chars alone would take a leading '-', and a negative value would pass the test against
    // max.
    for (char c : word)
        if (c < '0' || c > '9')
            return false;
    auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), value);
    return failure == std::errc() && end == word.data() + word.size() && value <= max;
}

bool ParseFloat(std::string_view word, float maxMagnitude, float& value)
{
    if (word.empty() || word.size() > 32)
        return false;
    // from_chars takes no leading '+'; a leading '-' is part of the number.
    auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::general);
    // The general format also reads "inf" and "nan", hence isfinite. A number beyond maxMagnitude
    // is refused after value has been overwritten.
    return failure == std::errc() && end == word.data() + word.size() && std::isfinite(value) &&
           std::fabs(value) <= maxMagnitude;
}

bool IsName(std::string_view word, size_t maxBytes)
{
    if (word.empty() || word.size() > maxBytes)
        return false;
    for (char c : word)
    {
        bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                       c == '-' || c == '.';
        if (!allowed)
            return false;
    }
    return true;
}

std::string FloatText(float value)
{
    char text[32];
    auto [end, failure] = std::to_chars(text, text + sizeof(text), value);
    return failure == std::errc() ? std::string(text, end) : std::string("0");
}

std::string Quoted(std::string_view word)
{
    return "\"" + std::string(word.substr(0, 32)) + (word.size() > 32 ? "...\"" : "\"");
}

bool ReadFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error)
{
    text.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        error = "cannot be opened";
        return false;
    }
    char buffer[65536];
    size_t read;
    bool tooLarge = false;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        // Tested before appending, so text never outgrows maxBytes, while a file of exactly
        // maxBytes passes.
        if (text.size() + read > maxBytes)
        {
            tooLarge = true;
            break;
        }
        text.append(buffer, read);
    }
    // The stream's error flag must be read before fclose ends the stream.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge)
    {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    if (failed)
    {
        error = "cannot be read";
        return false;
    }
    return true;
}
std::string CheckKeyLine(const std::vector<std::string_view>& words, std::string_view key, size_t count)
{
    // Needs at least one word, which a successful SplitWords guarantees. The count includes the
    // key: "size" with 3 reports 2 values.
    if (words[0] != key)
        return "expected the " + std::string(key) + " line, not " + Quoted(words[0]);
    if (words.size() != count)
        return "the " + std::string(key) + " line takes " + std::to_string(count - 1) + " value(s)";
    return std::string();
}

std::string ParseSizeLine(const std::vector<std::string_view>& words, int64_t maxSize, int32_t& width,
                          int32_t& height)
{
    std::string error = CheckKeyLine(words, "size", 3);
    if (!error.empty())
        return error;
    int64_t w = 0, h = 0;
    // ParseCount accepts 0, so zero is refused here. Both outputs stay untouched on failure;
    // maxSize must fit int32_t for the casts below.
    if (!ParseCount(words[1], maxSize, w) || !ParseCount(words[2], maxSize, h) || w == 0 || h == 0)
        return "a size of 1 to " + std::to_string(maxSize) + " pixels each way";
    width = (int32_t)w;
    height = (int32_t)h;
    return std::string();
}

std::string ParseSecondsLine(const std::vector<std::string_view>& words, std::string_view key, float least,
                             float most, float& value)
{
    std::string error = CheckKeyLine(words, key, 2);
    if (!error.empty())
        return error;
    // ParseFloat bounds only the magnitude: with least 0.5 and most 2, "-1" parses and is refused
    // by the second test.
    if (!ParseFloat(words[1], most, value) || value < least)
        return "a " + std::string(key) + " of " + FloatText(least) + " to " + FloatText(most) + " seconds, not " +
               Quoted(words[1]);
    return std::string();
}

std::string ParseSeedLine(const std::vector<std::string_view>& words, uint32_t& seed)
{
    std::string error = CheckKeyLine(words, "seed", 2);
    if (!error.empty())
        return error;
    int64_t value = 0;
    // Parsed in 64 bits so that 4294967296 is refused instead of wrapping to seed 0.
    if (!ParseCount(words[1], UINT32_MAX, value))
        return "a seed of 0 to 4294967295, not " + Quoted(words[1]);
    seed = (uint32_t)value;
    return std::string();
}
} // namespace RecordedText
