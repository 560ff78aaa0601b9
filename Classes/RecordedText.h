#pragma once
// The words and numbers of the line-based text files the player replays (race
// recordings and front-end scenarios), read strictly: they come from outside.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace RecordedText
{
// The words of a line; false when a word is empty (two spaces, a space at
// either end).
bool SplitWords(std::string_view line, std::vector<std::string_view>& words);
// Decimal digits only, within [0, max].
bool ParseCount(std::string_view word, int64_t max, int64_t& value);
// A finite decimal number within maxMagnitude of 0.
bool ParseFloat(std::string_view word, float maxMagnitude, float& value);
// The word in double quotes, cut after 32 bytes, for messages.
std::string Quoted(std::string_view word);
// Letters, digits, '_', '-' and '.', at most maxBytes and not empty.
bool IsName(std::string_view word, size_t maxBytes);
// The shortest text that reads back to the same float.
std::string FloatText(float value);

// The header lines a play recording and a front-end scenario share, their words split: each
// answers "" when the line holds, else what is wrong with it (for "line N: ...").
// "<key>" and count - 1 values.
std::string CheckKeyLine(const std::vector<std::string_view>& words, std::string_view key, size_t count);
// "size <width> <height>", each 1 to maxSize pixels.
std::string ParseSizeLine(const std::vector<std::string_view>& words, int64_t maxSize, int32_t& width,
                          int32_t& height);
// "<key> <seconds>", least to most.
std::string ParseSecondsLine(const std::vector<std::string_view>& words, std::string_view key, float least,
                             float most, float& value);
// "seed <n>", 0 to 4294967295.
std::string ParseSeedLine(const std::vector<std::string_view>& words, uint32_t& seed);

// The text, refused whole when it is empty or larger than maxTextBytes; then
// its lines in order, each without its line feed (and a carriage return before
// it), handed to take(line) with the line's number in `number`. False with the
// reason ("line N: ...") at the first line that has no line feed ("no line
// feed: the <what> is truncated"), is longer than maxLineBytes or holds a
// character that is no printable ASCII; false when take refuses a line (take
// sets the error).
template <class Take>
bool ReadLines(std::string_view text, size_t maxTextBytes, size_t maxLineBytes, const char* what, int64_t& number,
               std::string& error, Take&& take)
{
    if (text.size() > maxTextBytes || text.empty())
    {
        error = text.empty() ? std::string("empty") : "larger than " + std::to_string(maxTextBytes) + " bytes";
        return false;
    }
    size_t start = 0;
    while (start < text.size())
    {
        ++number;
        const std::string prefix = "line " + std::to_string(number) + ": ";
        size_t feed = text.find('\n', start);
        if (feed == std::string_view::npos)
        {
            error = prefix + "no line feed: the " + what + " is truncated";
            return false;
        }
        std::string_view line = text.substr(start, feed - start);
        start = feed + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > maxLineBytes)
        {
            error = prefix + "longer than " + std::to_string(maxLineBytes) + " bytes";
            return false;
        }
        for (char c : line)
            if (c < 0x20 || c > 0x7e)
            {
                error = prefix + "a character that is no printable ASCII";
                return false;
            }
        if (!take(line))
            return false;
    }
    return true;
}

// The whole file into text; false with "cannot be opened", "cannot be read" or
// "larger than N bytes" otherwise (the caller names the file).
bool ReadFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);
} // namespace RecordedText
