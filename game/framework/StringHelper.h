#pragma once
// The game's own text routines: the index searches that the strings-file scanner and the
// configuration loader build on, a digit reader, the line breaker that fits localised texts
// into labels (with the line order of right-to-left languages), an HTML tag stripper, and the
// parsers of short keywords into colours, vectors, text alignments and anchors and languages.
// Every routine is static and depends only on its arguments.
//
// Misuse ends the calling operation with the platform's exception and never a partial result:
// a null text or pattern raises System.NullReferenceException (the keyword parsers take null for
// their default instead); bad positions raise the out-of-range exceptions named below.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Graphics/TextAnchor.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Vector3.h"

namespace Game
{
struct StringHelper : brevix::Object
{
    // The position of the index-th occurrence of pattern at or after startIndex, each further
    // occurrence searched from one past the previous; -1 when index is below 1 or there are
    // fewer. A startIndex below 0 or past the end raises System.ArgumentOutOfRangeException.
    static int32_t findIndexChar(brevix::String* text, char16_t pattern, int32_t startIndex, int32_t index);
    static int32_t findIndexChar(brevix::Array<char16_t>* text, char16_t pattern, int32_t startIndex, int32_t index);

    // The position of the index-th occurrence of pattern that starts within [startIndex,
    // endIndex], each further one searched from the previous one's end (occurrences do not
    // overlap); -1 when index is below 1 or there are fewer. An empty pattern, a negative
    // startIndex and an endIndex that lets the pattern run past the text raise
    // System.IndexOutOfRangeException. Without endIndex the search runs to the last place the
    // pattern fits.
    static int32_t findIndexSubString(brevix::String* text, brevix::String* pattern, int32_t startIndex,
                                      int32_t index, int32_t endIndex);
    static int32_t findIndexSubString(brevix::Array<char16_t>* text, brevix::String* pattern, int32_t startIndex,
                                      int32_t index, int32_t endIndex);
    static int32_t findIndexSubString(brevix::String* text, brevix::String* pattern, int32_t startIndex,
                                      int32_t index);
    static int32_t findIndexSubString(brevix::Array<char16_t>* text, brevix::String* pattern, int32_t startIndex,
                                      int32_t index);

    // The digits as a decimal number in wrapping 32-bit arithmetic; every character but 1 to 9
    // counts as a zero digit, so "-12" reads 12 and "1a3" 103.
    static int32_t StringToInt(brevix::String* integer);
    // 1 to 9 for those digits, 0 for everything else.
    static int32_t CharToInt(char16_t integer);
    // 0 to 15 for 0-9, A-F and a-f, 0 for everything else.
    static int32_t HexToInt(char16_t h);
    // "RRGGBB" or "RRGGBBAA", optionally after "0x"; alpha 1 without its digits. Fewer than six
    // digits, or exactly seven, raise System.IndexOutOfRangeException.
    static OrmelEngine::Color StringHexToColor(brevix::String* color);
    // "x,y,z" in the invariant culture. Fewer than two commas raise
    // System.ArgumentOutOfRangeException, a part that is no number System.FormatException.
    static OrmelEngine::Vector3 StringToVector3(brevix::String* vector);
    // The keyword tables; a key not in them, and null, give Left, UpperLeft and English.
    static OrmelEngine::TextAlignment StringToAlignment(brevix::String* alignment);
    static OrmelEngine::TextAnchor StringToAnchor(brevix::String* anchor);
    static OrmelEngine::SystemLanguage StringToLanguage(brevix::String* language);
    // The language's two-letter key; a language the game does not have gives "en".
    static brevix::String* LanguageToString(OrmelEngine::SystemLanguage language);

    // Line feeds in place of the last space within every lineLenght characters (a line feed in
    // the text starts the count again; a word longer than a line stays whole); 0 or less breaks
    // nothing. With isArabic the lines then come in reverse order.
    static brevix::String* StringBreaker(brevix::String* input, int32_t lineLenght, bool isArabic);
    static brevix::String* removeCharacter(brevix::String* text, char16_t ch);
    static brevix::Array<char16_t>* removeCharacter(brevix::Array<char16_t>* text, char16_t ch);
    // A copy of lenght code units from index. A negative lenght raises System.OverflowException,
    // a range outside the array System.IndexOutOfRangeException.
    static brevix::Array<char16_t>* substring(brevix::Array<char16_t>* text, int32_t index, int32_t lenght);
    // The number of line feeds.
    static int32_t ReturnCounter(brevix::String* text);
    // The text without its line feeds, tabs and the tags and entities of the game's web texts,
    // paragraph ends and line breaks as line feeds. An "<a " without a ">" nine or more places
    // after its "<" raises System.ArgumentOutOfRangeException.
    static brevix::String* removeHTMLCodes(brevix::String* subs);
    BREVIX_CLASS(StringHelper)
};
} // namespace Game
