#include "Runtime/Shaders/ShaderLexer.h"

#include <climits>
#include <cstring>
#include <string>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Allocator/StackAllocator.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderGrammar.h"
#include "Runtime/Shaders/ShaderLexerKeywords.h"
#include "Runtime/Shaders/ShaderParseTree.h"

ShaderLexValue g_ShaderLexValue;
int32_t g_ShaderLexLine = 1;

namespace
{
enum CharClass : uint8_t
{
    kIdentStart = 1,
    kIdentChar = 2,
    kDigit = 4,
    // What a bracket name holds after its first character.
    kBracketChar = 8,
    // R, G, B, A in either case and 0: a colour mask's characters.
    kMaskChar = 16
};

struct CharTables
{
    uint8_t classes[256];
    char upper[256];
    // A colour mask character's bits: A 1, B 2, G 4, R 8; 0 adds none.
    uint8_t maskBits[256];
};

constexpr CharTables MakeCharTables()
{
    CharTables tables{};
    for (int c = 0; c < 256; ++c)
    {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        uint8_t classes = 0;
        if (letter || c == '_' || c == '#')
            classes |= kIdentStart | kIdentChar | kBracketChar;
        if (digit)
            classes |= kDigit | kIdentChar | kBracketChar;
        if (c == ' ' || c == '.' || c == ',' || c == '(' || c == ')')
            classes |= kBracketChar;
        if (c == '0' || c == 'R' || c == 'G' || c == 'B' || c == 'A' || c == 'r' || c == 'g' || c == 'b' || c == 'a')
            classes |= kMaskChar;
        tables.classes[c] = classes;
        tables.upper[c] = (char)(c >= 'a' && c <= 'z' ? c - 32 : c);
        const char upper = tables.upper[c];
        tables.maskBits[c] = upper == 'A' ? 1 : upper == 'B' ? 2 : upper == 'G' ? 4 : upper == 'R' ? 8 : 0;
    }
    return tables;
}

constexpr CharTables kChars = MakeCharTables();

inline uint8_t ClassOf(char c)
{
    return kChars.classes[(uint8_t)c];
}

// The scan buffer: a copy of the text with two zero bytes behind it.
struct LexerState
{
    char* buffer = nullptr;
    const char* cursor = nullptr;
    const char* end = nullptr;
    ShaderLexMode mode = kShaderLexMain;
};

LexerState s_Lexer;

inline void AdvanceLine()
{
    if (g_ShaderLexLine < INT32_MAX)
        ++g_ShaderLexLine;
}

// The line ends of [begin, end) counted in one pass (a program text holds hundreds of lines),
// the line saturating at the largest int as AdvanceLine's do.
void AdvanceLinesOver(const char* begin, const char* end)
{
    size_t count = 0;
    for (const char* q = begin; q < end; ++q)
        count += *q == '\n' ? 1 : 0;
    const size_t room = (size_t)(INT32_MAX - g_ShaderLexLine);
    g_ShaderLexLine = count >= room ? INT32_MAX : g_ShaderLexLine + (int32_t)count;
}

// At a CR or LF: consumes CR LF, LF CR or the one character, as one line end.
inline const char* SkipLineEnd(const char* at, const char* end)
{
    const char first = *at++;
    if (at < end && (*at == '\r' || *at == '\n') && *at != first)
        ++at;
    AdvanceLine();
    return at;
}

// True when the bytes at `at` spell `word` (in capitals) in any letter case.
bool MatchesWord(const char* at, const char* end, const char* word)
{
    for (; *word != '\0'; ++word, ++at)
        if (at >= end || kChars.upper[(uint8_t)*at] != *word)
            return false;
    return true;
}

// The length of the number at `at`: "-"? digits ("." digits*)?, or "-"? "." digits; 0 for none.
size_t NumberLength(const char* at, const char* end)
{
    const char* p = at;
    if (p < end && *p == '-')
        ++p;
    if (p < end && (ClassOf(*p) & kDigit))
    {
        while (p < end && (ClassOf(*p) & kDigit))
            ++p;
        if (p < end && *p == '.')
            for (++p; p < end && (ClassOf(*p) & kDigit);)
                ++p;
        return (size_t)(p - at);
    }
    if (p + 1 < end && *p == '.' && (ClassOf(p[1]) & kDigit))
    {
        for (p += 2; p < end && (ClassOf(*p) & kDigit);)
            ++p;
        return (size_t)(p - at);
    }
    return 0;
}

size_t MaskLength(const char* at, const char* end)
{
    const char* p = at;
    while (p < end && (ClassOf(*p) & kMaskChar))
        ++p;
    return (size_t)(p - at);
}

// A colour mask word; the lexer goes back to the main mode.
int32_t MaskToken(const char* at, size_t length)
{
    int32_t mask = 0;
    for (size_t i = 0; i < length; ++i)
        mask |= kChars.maskBits[(uint8_t)at[i]];
    g_ShaderLexValue.integer = mask;
    s_Lexer.cursor = at + length;
    s_Lexer.mode = kShaderLexMain;
    return ShaderTok::COLOR_MASK;
}

// Ends the input: every later call answers the end too.
int32_t EndInput()
{
    s_Lexer.cursor = s_Lexer.end;
    return ShaderTok::END;
}

int32_t EndInputWithError(const char* message)
{
    ReportParseError(message);
    return EndInput();
}

// A token's text into the temporary string allocator.
bool TakeText(const char* begin, size_t length)
{
    StackAllocator* allocator = g_ShaderTempStringAllocator;
    char* text = allocator != nullptr ? (char*)allocator->Allocate(length + 1, 1) : nullptr;
    g_ShaderLexValue.text = text;
    if (text == nullptr)
        return false;
    memcpy(text, begin, length);
    text[length] = '\0';
    return true;
}

int32_t TextToken(int32_t kind, const char* begin, size_t length, const char* next)
{
    if (!TakeText(begin, length))
        return EndInputWithError("memory exhausted");
    s_Lexer.cursor = next;
    return kind;
}

int32_t KeywordToken(const ShaderKeyword& keyword, const char* next)
{
    s_Lexer.cursor = next;
    g_ShaderLexValue.integer = keyword.value;
    if (keyword.toMode >= 0)
        s_Lexer.mode = (ShaderLexMode)keyword.toMode;
    return keyword.token;
}

int32_t NumberToken(const char* at, size_t length)
{
    // The number ends where the conversion stops reading, and the buffer ends in zeros.
    g_ShaderLexValue.number = StringToFloat(at);
    s_Lexer.cursor = at + length;
    return ShaderTok::NUMBER;
}

// "#LINE": blanks skipped, up to 255 digits collected, the first other character ends it
// and is consumed; the digits are the line from then on (beyond the int range, the largest).
int32_t LineDirective(const char* p, const char* end)
{
    int64_t line = 0;
    int digits = 0;
    for (;; ++p)
    {
        if (p >= end)
            return EndInputWithError("EOF in #LINE directive");
        if (*p == ' ' || *p == '\t')
            continue;
        if ((ClassOf(*p) & kDigit) && digits < 255)
        {
            ++digits;
            line = line * 10 + (*p - '0');
            if (line > INT32_MAX)
                line = INT32_MAX;
            continue;
        }
        break;
    }
    g_ShaderLexLine = (int32_t)line;
    s_Lexer.cursor = p + 1;
    return -1;
}

// "#warning" and "#error": the rest of the line is the message, added to the parse's list;
// the line end after it is consumed without counting.
int32_t MessageDirective(const char* p, const char* end, bool warning)
{
    const char* unterminated = warning ? "#warning not terminated" : "#error not terminated";
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p >= end || *p == '\r' || *p == '\n')
        return EndInputWithError(unterminated);
    const char* message = p;
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    if (p >= end)
        return EndInputWithError(unterminated);
    if (g_ParseErrors != nullptr)
        g_ParseErrors->AddError(std::string(message, p).c_str(), g_ShaderLexLine, warning, false);
    s_Lexer.cursor = p + 1;
    return -1;
}

// Nested block comments; a run of "*" before "/" closes one level.
int32_t BlockComment(const char* p, const char* end)
{
    size_t depth = 1;
    while (p < end)
    {
        const char c = *p;
        if (c == '/' && p + 1 < end && p[1] == '*')
        {
            ++depth;
            p += 2;
        }
        else if (c == '*')
        {
            while (p < end && *p == '*')
                ++p;
            if (p < end && *p == '/')
            {
                ++p;
                if (--depth == 0)
                {
                    s_Lexer.cursor = p;
                    return -1;
                }
            }
        }
        else if (c == '\r' || c == '\n')
            p = SkipLineEnd(p, end);
        else
            ++p;
    }
    return EndInputWithError("Block comment not closed (EOF in comment)");
}

// Only EMISSION and AMBIENTANDDIFFUSE are read; every other character is skipped, line ends
// too, without counting them.
int32_t ColorMaterialToken()
{
    for (const char* p = s_Lexer.cursor; p < s_Lexer.end; ++p)
    {
        int32_t value = MatchesWord(p, s_Lexer.end, "EMISSION") ? 1 : MatchesWord(p, s_Lexer.end, "AMBIENTANDDIFFUSE") ? 2 : 0;
        if (value != 0)
        {
            s_Lexer.cursor = p + (value == 1 ? 8 : 17);
            s_Lexer.mode = kShaderLexMain;
            g_ShaderLexValue.integer = value;
            return ShaderTok::COLOR_MATERIAL_MODE;
        }
    }
    return EndInput();
}

// A word starting with a letter, "_" or "#": a keyword of the mode, a directive, a colour
// mask, or an identifier.
int32_t WordToken(const char* p, const char* end)
{
    // The word's end: the text is followed by zero bytes, which no word holds, so the scan
    // needs no bound.
    const char* wordEnd = p + 1;
    while (ClassOf(*wordEnd) & kIdentChar)
        ++wordEnd;
    const size_t length = (size_t)(wordEnd - p);

    if (length <= kMaxShaderKeywordLength)
    {
        ShaderKeywordText upper = {};
        for (size_t i = 0; i < length; ++i)
            upper.text[i] = kChars.upper[(uint8_t)p[i]];
        if (*p == '#')
        {
            if (length == 5 && memcmp(upper.text, "#LINE", 5) == 0)
                return LineDirective(wordEnd, end);
            if (length == 8 && memcmp(upper.text, "#WARNING", 8) == 0)
                return MessageDirective(wordEnd, end, true);
            if (length == 6 && memcmp(upper.text, "#ERROR", 6) == 0)
                return MessageDirective(wordEnd, end, false);
        }
        else if (const ShaderKeyword* keyword =
                     FindShaderKeyword(s_Lexer.mode, upper, length, ShaderKeywordHash(upper.text, length)))
        {
            // "PREVIOUS ALPHA" with exactly one blank is one longer source word.
            if (keyword->token == ShaderTok::COMBINER_SOURCE && wordEnd < end && *wordEnd == ' ' &&
                MatchesWord(wordEnd + 1, end, "ALPHA"))
            {
                g_ShaderLexValue.integer = keyword->value + 4;
                s_Lexer.cursor = wordEnd + 6;
                return keyword->token;
            }
            return KeywordToken(*keyword, wordEnd);
        }
    }
    if (s_Lexer.mode == kShaderLexMask && MaskLength(p, end) == length)
        return MaskToken(p, length);
    return TextToken(ShaderTok::IDENT, p, length, wordEnd);
}

// A digit: "2D" and "3D" in the main and texture modes, a colour mask of at least the
// number's length in the mask mode, else the number.
int32_t DigitToken(const char* p, const char* end)
{
    const ShaderLexMode mode = s_Lexer.mode;
    if ((mode == kShaderLexMain || mode == kShaderLexTexture) && (*p == '2' || *p == '3') && p + 1 < end &&
        (p[1] == 'D' || p[1] == 'd'))
    {
        ShaderKeywordText upper = {};
        upper.text[0] = *p;
        upper.text[1] = 'D';
        return KeywordToken(*FindShaderKeyword(mode, upper, 2, ShaderKeywordHash(upper.text, 2)), p + 2);
    }
    if (mode == kShaderLexMask)
    {
        const size_t mask = MaskLength(p, end);
        if (mask >= NumberLength(p, end))
            return MaskToken(p, mask);
    }
    return NumberToken(p, NumberLength(p, end));
}

int32_t NextToken()
{
    const char* const end = s_Lexer.end;
    const char* p = s_Lexer.cursor;
    g_ShaderLexValue.text = nullptr;
    if (s_Lexer.mode == kShaderLexColorMaterial)
        return ColorMaterialToken();
    while (p < end)
    {
        const char c = *p;
        // Words are most of a text: they skip the switch.
        if (ClassOf(c) & kIdentStart)
        {
            const int32_t token = WordToken(p, end);
            // A directive handled: lexing goes on after it.
            if (token >= 0)
                return token;
            p = s_Lexer.cursor;
            continue;
        }
        // Blanks come next, between most tokens.
        if (c == ' ' || c == '\t')
        {
            ++p;
            continue;
        }
        switch (c)
        {
            case '\r':
            case '\n':
                p = SkipLineEnd(p, end);
                continue;
            case '"':
            {
                const char* close = (const char*)memchr(p + 1, '"', (size_t)(end - p - 1));
                if (close == nullptr)
                    break;
                AdvanceLinesOver(p + 1, close);
                return TextToken(ShaderTok::STRING, p + 1, (size_t)(close - p - 1), close + 1);
            }
            case '[':
            {
                if (p + 1 >= end || !(ClassOf(p[1]) & kIdentStart))
                    break;
                const char* q = p + 2;
                while (q < end && (ClassOf(*q) & kBracketChar))
                    ++q;
                if (q >= end || *q != ']')
                    break;
                return TextToken(ShaderTok::BRACKET_NAME, p + 1, (size_t)(q - p - 1), q + 1);
            }
            case '/':
                if (p + 1 < end && p[1] == '/')
                {
                    p += 2;
                    while (p < end && *p != '\r' && *p != '\n')
                        ++p;
                    continue;
                }
                if (p + 1 < end && p[1] == '*')
                {
                    if (BlockComment(p + 2, end) == ShaderTok::END)
                        return ShaderTok::END;
                    p = s_Lexer.cursor;
                    continue;
                }
                break;
            case '-':
            case '.':
                if (size_t length = NumberLength(p, end))
                    return NumberToken(p, length);
                break;
            case '}':
                if (s_Lexer.mode == kShaderLexTexture || s_Lexer.mode == kShaderLexFog || s_Lexer.mode == kShaderLexStencil)
                    s_Lexer.mode = kShaderLexMain;
                break;
            default:
                if (ClassOf(c) & kDigit)
                    return DigitToken(p, end);
                break;
        }
        // Any other character is a token of its own; a zero byte is the end of input.
        s_Lexer.cursor = p + 1;
        return (uint8_t)c;
    }
    return EndInput();
}
} // namespace

void BeginShaderLexing(const char* text, size_t length)
{
    EndShaderLexing();
    g_ShaderLexLine = 1;
    s_Lexer.mode = kShaderLexMain;
    g_ShaderLexValue = ShaderLexValue();
    if (length <= SIZE_MAX - 2)
        s_Lexer.buffer = (char*)MallocWithLabel(length + 2, 16, kMemShader, kAllocateOptionQuiet, __FILE__, __LINE__);
    if (s_Lexer.buffer == nullptr)
    {
        ReportParseError("out of dynamic memory in yy_scan_bytes()");
        static char s_Empty[2] = {0, 0};
        s_Lexer.cursor = s_Lexer.end = s_Empty;
        return;
    }
    if (length != 0)
        memcpy(s_Lexer.buffer, text, length);
    s_Lexer.buffer[length] = '\0';
    s_Lexer.buffer[length + 1] = '\0';
    s_Lexer.cursor = s_Lexer.buffer;
    s_Lexer.end = s_Lexer.buffer + length;
}

int32_t ShaderLex()
{
    return NextToken();
}

void EndShaderLexing()
{
    if (s_Lexer.buffer != nullptr)
        FreeWithLabel(s_Lexer.buffer, kMemShader);
    s_Lexer = LexerState();
}

void FreeShaderTokenText(char* text)
{
    if (text != nullptr && g_ShaderTempStringAllocator != nullptr)
        g_ShaderTempStringAllocator->Deallocate(text);
}

ShaderTempStringScope::ShaderTempStringScope()
    : m_Allocator(new StackAllocator(32 * 1024, "ALLOC_TEMP_STRINGS")), m_Previous(g_ShaderTempStringAllocator)
{
    g_ShaderTempStringAllocator = m_Allocator;
}

ShaderTempStringScope::~ShaderTempStringScope()
{
    g_ShaderTempStringAllocator = m_Previous;
    delete m_Allocator;
}
