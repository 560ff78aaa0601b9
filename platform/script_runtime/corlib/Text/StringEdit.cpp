// New strings from a string: Substring, Insert, Remove, Replace, PadLeft/PadRight,
// Trim, case mapping and Split. Each returns the string itself when nothing changes.
#include <cstring>
#include <vector>

#include "platform/script_runtime/corlib/Text/Char.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/script_runtime/corlib/Text/TextCommon.h"

namespace brevix {

namespace {
// Builds edited copies of script strings, leaving the source untouched and handing back an
// existing string where no new one is needed. Substring, tail removal, trimming and splitting
// reduce their work to a start and a length and finish in Piece, which answers the shared empty
// string, `self`, or a new copy; its callers must have checked the range. Insert, Remove, Replace
// and padding instead work out the final length, allocate an uninitialized string of that size and
// fill it front to back with Put, so their parts must add up exactly. Splitting first lists the
// separators and then cuts between them.
String* Piece(String* self, int32_t start, int32_t length) {
    if (length == 0) return EmptyString();
    if (start == 0 && length == self->length) return self;
    return NewString(self->View().substr(start, length));
}

// Copies `text` to `to` and returns the end of the copy.
char16_t* Put(char16_t* to, std::u16string_view text) {
    if (!text.empty()) std::memcpy(to, text.data(), text.size() * sizeof(char16_t));
    return to + text.size();
}
} // namespace

String* Strings::Substring(String* self, int32_t startIndex) {
    NotNull(self);
    if (startIndex < 0) RaiseArgumentOutOfRange("startIndex", "StartIndex cannot be less than zero.");
    // A start equal to the length is allowed and gives the empty string.
    if (startIndex > self->length)
        RaiseArgumentOutOfRange("startIndex", "startIndex cannot be larger than length of string.");
    return Piece(self, startIndex, self->length - startIndex);
}

String* Strings::Substring(String* self, int32_t startIndex, int32_t length) {
    NotNull(self);
    if (startIndex < 0) RaiseArgumentOutOfRange("startIndex", "StartIndex cannot be less than zero.");
    if (startIndex > self->length)
        RaiseArgumentOutOfRange("startIndex", "startIndex cannot be larger than length of string.");
    if (length < 0) RaiseArgumentOutOfRange("length", "Length cannot be less than zero.");
    // Written as a subtraction so that it can't overflow. On a string of 5, start 3 with length 2
    // passes (3 > 3 is false), and start 3 with length 3 raises (3 > 2).
    if (startIndex > self->length - length)
        RaiseArgumentOutOfRange("length", "Index and length must refer to a location within the string.");
    return Piece(self, startIndex, length);
}

String* Strings::Insert(String* self, int32_t startIndex, String* value) {
    NotNull(self);
    if (value == nullptr) RaiseArgumentNull("value");
    if (startIndex < 0 || startIndex > self->length)
        RaiseArgumentOutOfRange("startIndex", "Index was out of range. Must be non-negative and less than or equal to the size of the collection.");
    if (value->length == 0) return self;
    // The result would equal `value`, so that string itself is returned.
    if (self->length == 0) return value;
    String* result = NewStringUninitialized(self->length + value->length);
    std::u16string_view text = self->View();
    // The nested calls run from the inside out: head, `value`, tail. Inserting "bc" at 1 into "ad"
    // writes "a", "bc" and "d".
    Put(Put(Put(result->chars, text.substr(0, startIndex)), value->View()), text.substr(startIndex));
    return result;
}

String* Strings::Remove(String* self, int32_t startIndex) {
    NotNull(self);
    if (startIndex < 0) RaiseArgumentOutOfRange("startIndex", "StartIndex cannot be less than zero.");
    // Unlike Substring, a start equal to the length is refused, so calling this on an empty string
    // raises for any index.
    if (startIndex >= self->length)
        RaiseArgumentOutOfRange("startIndex", "startIndex must be less than length of string.");
    return Piece(self, 0, startIndex);
}

String* Strings::Remove(String* self, int32_t startIndex, int32_t count) {
    NotNull(self);
    if (startIndex < 0) RaiseArgumentOutOfRange("startIndex", "StartIndex cannot be less than zero.");
    if (count < 0) RaiseArgumentOutOfRange("count", "Count cannot be less than zero.");
    // A start past the end makes the right side negative, which refuses every count, 0 included.
    if (count > self->length - startIndex)
        RaiseArgumentOutOfRange("count", "Index and count must refer to a location within the string.");
    if (count == 0) return self;
    // Given the check above, the count can equal the length only when the start is 0.
    if (count == self->length) return EmptyString();
    String* result = NewStringUninitialized(self->length - count);
    std::u16string_view text = self->View();
    // Removing 2 units at index 1 from "abcdef" joins "a" and "def".
    Put(Put(result->chars, text.substr(0, startIndex)), text.substr(startIndex + count));
    return result;
}

String* Strings::Replace(String* self, char16_t oldChar, char16_t newChar) {
    // The first match is remembered, so the loop below need not look at the units before it again.
    size_t first = NotNull(self)->View().find(oldChar);
    if (first == std::u16string_view::npos || oldChar == newChar) return self;
    // The edit is made on a copy, since others may hold `self`.
    String* result = NewString(self->View());
    for (size_t i = first; i < static_cast<size_t>(result->length); ++i)
        if (result->chars[i] == oldChar) result->chars[i] = newChar;
    return result;
}

String* Strings::Replace(String* self, String* oldValue, String* newValue) {
    NotNull(self);
    if (oldValue == nullptr) RaiseArgumentNull("oldValue");
    if (oldValue->length == 0) RaiseArgument("String cannot be of zero length.", "oldValue");
    std::u16string_view text = self->View(), from = oldValue->View();
    std::u16string_view to = newValue ? newValue->View() : std::u16string_view();
    // The matches are collected first because the result's length has to be known before it is
    // allocated. Each search resumes after the whole match, so matches don't overlap.
    std::vector<size_t> hits;
    for (size_t at = text.find(from); at != std::u16string_view::npos; at = text.find(from, at + from.size()))
        hits.push_back(at);
    if (hits.empty()) return self;
    // Each match changes the length by the difference of the two sizes: "a-b-c" with "-" replaced
    // by "::" gives 5 + 2 * (2 - 1) = 7. Signed 64-bit arithmetic allows a negative difference and
    // a total beyond INT32_MAX.
    int64_t length = static_cast<int64_t>(text.size()) +
                     static_cast<int64_t>(hits.size()) * (static_cast<int64_t>(to.size()) - static_cast<int64_t>(from.size()));
    if (length > INT32_MAX) Raise(OutOfMemoryException::StaticClass(), "Out of memory");
    // Happens when the matches cover the whole text and the replacement is empty or null.
    if (length == 0) return EmptyString();
    // `text` and `to` stay valid: `self` and `newValue` are on this frame.
    String* result = NewStringUninitialized(static_cast<int32_t>(length));
    char16_t* out = result->chars;
    size_t done = 0;
    for (size_t at : hits) {
        // Copies the text since the last match, then the replacement. The Put after the loop adds
        // what follows the final match.
        out = Put(Put(out, text.substr(done, at - done)), to);
        done = at + from.size();
    }
    Put(out, text.substr(done));
    return result;
}

namespace {
String* Pad(String* self, int32_t totalWidth, char16_t paddingChar, bool left) {
    NotNull(self);
    if (totalWidth < 0) RaiseArgumentOutOfRange("totalWidth", "Non-negative number required.");
    // A string already wide enough is returned as it is, never cut.
    if (totalWidth <= self->length) return self;
    String* result = NewStringUninitialized(totalWidth);
    int32_t padding = totalWidth - self->length;
    // Text and padding swap places by `left`. For "7" at width 3 the padding is 2: on the left the
    // text starts at unit 2 and the fill at 0, on the right the text starts at 0 and the fill at
    // 1.
    char16_t* text = result->chars + (left ? padding : 0);
    std::fill_n(result->chars + (left ? 0 : self->length), padding, paddingChar);
    Put(text, self->View());
    return result;
}

String* TrimEnds(String* self, std::u16string_view trimChars, bool start, bool end) {
    NotNull(self);
    auto trimmed = [&](char16_t c) {
        return trimChars.empty() ? Char::IsWhiteSpace(c) : trimChars.find(c) != std::u16string_view::npos;
    };
    // The kept range is [first, last). For "  ab " trimming both ends gives first = 2 and last =
    // 4. If every unit is trimmed, the bounds meet, neither loop reads past the other, and Piece
    // returns the empty string.
    int32_t first = 0, last = self->length;
    if (start)
        while (first < last && trimmed(self->chars[first])) ++first;
    if (end)
        while (last > first && trimmed(self->chars[last - 1])) --last;
    return Piece(self, first, last - first);
}

String* MapCase(String* self, bool upper) {
    NotNull(self);
    // The mapping works in place and can't change the length, so it runs on a copy. The copy is
    // dropped in favour of `self` when no unit changed.
    String* result = NewString(self->View());
    detail::MapCaseInvariant(result->chars, static_cast<size_t>(result->length), upper);
    return result->View() == self->View() ? self : result;
}
} // namespace

String* Strings::PadLeft(String* self, int32_t totalWidth, char16_t paddingChar) {
    return Pad(self, totalWidth, paddingChar, true);
}
String* Strings::PadRight(String* self, int32_t totalWidth, char16_t paddingChar) {
    return Pad(self, totalWidth, paddingChar, false);
}

String* Strings::Trim(String* self, std::u16string_view trimChars) { return TrimEnds(self, trimChars, true, true); }
String* Strings::TrimStart(String* self, std::u16string_view trimChars) { return TrimEnds(self, trimChars, true, false); }
String* Strings::TrimEnd(String* self, std::u16string_view trimChars) { return TrimEnds(self, trimChars, false, true); }
String* Strings::Trim(String* self, Array<char16_t>* trimChars) { return Trim(self, detail::CharsOf(trimChars)); }
String* Strings::TrimStart(String* self, Array<char16_t>* trimChars) { return TrimStart(self, detail::CharsOf(trimChars)); }
String* Strings::TrimEnd(String* self, Array<char16_t>* trimChars) { return TrimEnd(self, detail::CharsOf(trimChars)); }

String* Strings::ToUpperInvariant(String* self) { return MapCase(self, true); }
String* Strings::ToLowerInvariant(String* self) { return MapCase(self, false); }

// ---- Split ----------------------------------------------------------------------------

namespace {
// A range of units in the text. SplitAt uses the same type for the pieces it cuts.
struct Separator {
    int32_t position;
    int32_t length;
};

// Each matching unit is a separator of its own, so neighbours leave an empty piece between them:
// "a  b" split at white space gives "a", "" and "b" unless empty pieces are removed.
std::vector<Separator> CharSeparators(std::u16string_view text, std::u16string_view separators) {
    std::vector<Separator> found;
    for (size_t i = 0; i < text.size(); ++i) {
        bool hit = separators.empty() ? Char::IsWhiteSpace(text[i]) : separators.find(text[i]) != std::u16string_view::npos;
        if (hit) found.push_back({static_cast<int32_t>(i), 1});
    }
    return found;
}

// Separators in order of the array at each position; no allocation happens while the
// array's strings are read.
std::vector<Separator> StringSeparators(std::u16string_view text, Array<String*>* separators) {
    std::vector<Separator> found;
    for (size_t i = 0; i < text.size();) {
        size_t matched = 0;
        for (String* s : *separators) {
            // The first match in array order wins, not the longest. On "x--y", the array {"-",
            // "--"} finds two separators of length 1, while {"--", "-"} finds one of length 2.
            // Null and empty entries are skipped; an empty one would match everywhere.
            if (s != nullptr && s->length > 0 && text.substr(i).starts_with(s->View())) {
                matched = static_cast<size_t>(s->length);
                break;
            }
        }
        if (matched == 0) {
            ++i;
            continue;
        }
        found.push_back({static_cast<int32_t>(i), static_cast<int32_t>(matched)});
        // Skips the whole separator, so that the next one can't overlap it.
        i += matched;
    }
    return found;
}

bool CheckSplit(int32_t count, StringSplitOptions options) {
    if (count < 0) RaiseArgumentOutOfRange("count", "Count cannot be less than zero.");
    int32_t bits = static_cast<int32_t>(options);
    // Refuses any bit other than RemoveEmptyEntries; a value of 2, for example, raises.
    if ((bits & ~static_cast<int32_t>(StringSplitOptions::RemoveEmptyEntries)) != 0)
        RaiseArgument("Illegal enum value: " + std::to_string(bits) + ".", "options");
    return options == StringSplitOptions::RemoveEmptyEntries;
}

// The pieces between separators, at most `count` of them: the last holds the rest of
// the text. Pieces are worked out as ranges first, so that the strings go straight into
// the script array.
Array<String*>* SplitAt(String* self, const std::vector<Separator>& separators, int32_t count, bool removeEmpty) {
    const int32_t length = self->length;
    // With a count of 1 the string comes back whole, separators included. An empty string gives
    // one element, or none when empty entries are removed; a count of 0 gives an empty array. Past
    // this point `count` is at least 2.
    if (count <= 1 || length == 0) {
        if (count == 0 || (removeEmpty && length == 0)) return NewArray<String*>(0);
        Array<String*>* whole = NewArray<String*>(1);
        (*whole)[0] = self;
        return whole;
    }
    std::vector<Separator> pieces;
    int32_t current = 0;
    for (size_t i = 0; i < separators.size(); ++i) {
        const Separator& s = separators[i];
        // A separator right at `current` encloses an empty piece, which is kept only when
        // `removeEmpty` is off.
        if (s.position > current || !removeEmpty) pieces.push_back({current, s.position - current});
        current = s.position + s.length;
        // One place is kept for the rest. "a,b,c" with count 2 stops after "a" and leaves "b,c".
        // With kAll this limit is out of practical reach.
        if (static_cast<int32_t>(pieces.size()) == count - 1) {
            // The rest starts at the next non-empty piece.
            while (removeEmpty && ++i < separators.size() && separators[i].position == current)
                current = separators[i].position + separators[i].length;
            break;
        }
    }
    // Adds the rest, or the last piece. Text made of separators alone adds nothing when empty
    // entries are removed, and the result is an empty array.
    if (length > current || !removeEmpty) pieces.push_back({current, length - current});
    Array<String*>* result = NewArray<String*>(pieces.size());
    // When no separator was found, the single piece spans the whole text and Piece returns `self`
    // without copying.
    for (size_t i = 0; i < pieces.size(); ++i) (*result)[i] = Piece(self, pieces[i].position, pieces[i].length);
    return result;
}
} // namespace

Array<String*>* Strings::Split(String* self, std::u16string_view separators, int32_t count, StringSplitOptions options) {
    // The count and options are checked before `self`, so a bad count raises its own exception
    // even on a null string.
    bool removeEmpty = CheckSplit(count, options);
    NotNull(self);
    return SplitAt(self, CharSeparators(self->View(), separators), count, removeEmpty);
}

Array<String*>* Strings::Split(String* self, Array<char16_t>* separator) {
    return Split(self, detail::CharsOf(separator), kAll, StringSplitOptions::None);
}
Array<String*>* Strings::Split(String* self, Array<char16_t>* separator, int32_t count) {
    return Split(self, detail::CharsOf(separator), count, StringSplitOptions::None);
}
Array<String*>* Strings::Split(String* self, Array<char16_t>* separator, StringSplitOptions options) {
    return Split(self, detail::CharsOf(separator), kAll, options);
}
Array<String*>* Strings::Split(String* self, Array<char16_t>* separator, int32_t count, StringSplitOptions options) {
    return Split(self, detail::CharsOf(separator), count, options);
}

Array<String*>* Strings::Split(String* self, Array<String*>* separator, StringSplitOptions options) {
    return Split(self, separator, kAll, options);
}

Array<String*>* Strings::Split(String* self, Array<String*>* separator, int32_t count, StringSplitOptions options) {
    bool removeEmpty = CheckSplit(count, options);
    NotNull(self);
    // A null or empty array means splitting at white space. An array holding only null or empty
    // strings does not come here: it matches nothing, and the text stays in one piece.
    if (separator == nullptr || separator->Count() == 0) return Split(self, std::u16string_view(), count, options);
    return SplitAt(self, StringSeparators(self->View(), separator), count, removeEmpty);
}

} // namespace brevix
