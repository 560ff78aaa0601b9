#pragma once
// The lexer's keyword tables: which words are keywords in which mode, the token and value
// each gives, and the mode it moves the lexer to. Only the lexer includes this.

#include <cstddef>
#include <cstdint>

#include "Runtime/Shaders/ShaderLexer.h"

struct ShaderKeyword
{
    // In capitals; a keyword matches in any letter case.
    const char* text;
    int32_t token;
    int32_t value;
    // The mode after the keyword; -1 leaves it.
    int32_t toMode;
};

// The longest keyword: a longer word is never one.
const size_t kMaxShaderKeywordLength = 21;

// A word of up to kMaxShaderKeywordLength characters in capitals, zeros past its end, so that
// two such words compare as three 8-byte words.
struct ShaderKeywordText
{
    alignas(8) char text[24];
};
static_assert(kMaxShaderKeywordLength <= sizeof(ShaderKeywordText::text), "a keyword fits its text");

// The hash the keyword look-up uses, over the word in capitals: its length and three of
// its characters, which tell the keywords of a mode well enough apart for a table a
// quarter full, and cost no loop.
inline uint32_t ShaderKeywordHash(const char* upper, size_t length)
{
    if (length == 0)
        return 0;
    const uint32_t mixed = (uint32_t)(uint8_t)upper[0] * 961u + (uint32_t)(uint8_t)upper[length > 1 ? 1 : 0] * 31u +
                           (uint32_t)(uint8_t)upper[length - 1] + (uint32_t)length * 7919u;
    return (mixed * 2654435761u) >> 16;
}

// The keyword of the word (in capitals, `length` characters, its hash by ShaderKeywordHash)
// among the tables active in the mode; null when the word is none there. The colour-material
// mode has no tables: its two words are matched by the lexer itself.
const ShaderKeyword* FindShaderKeyword(ShaderLexMode mode, const ShaderKeywordText& upper, size_t length,
                                       uint32_t hash);
