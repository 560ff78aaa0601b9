#pragma once
// The grammar's reader: one function per construct, one token of look-ahead, read only when
// a construct needs it, so that every action runs where the language puts it (an action in
// the middle of a construct before the rest is read). Only the grammar's files include this.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Shaders/ParsedPass.h"
#include "Runtime/Shaders/ParsedProperties.h"
#include "Runtime/Shaders/ShaderLexer.h"

namespace Glintmark
{
// A token text owned by the grammar until it has used it; it goes back to the temporary
// string allocator then, or when a syntax error unwinds the parse.
class TokenText
{
public:
    TokenText() = default;
    explicit TokenText(char* text) : m_Text(text) {}
    ~TokenText() { FreeShaderTokenText(m_Text); }
    TokenText(TokenText&& other) noexcept : m_Text(other.m_Text) { other.m_Text = nullptr; }
    TokenText& operator=(TokenText&& other) noexcept
    {
        if (this != &other)
        {
            FreeShaderTokenText(m_Text);
            m_Text = other.m_Text;
            other.m_Text = nullptr;
        }
        return *this;
    }
    TokenText(const TokenText&) = delete;
    TokenText& operator=(const TokenText&) = delete;

    const char* c_str() const { return m_Text != nullptr ? m_Text : ""; }

private:
    char* m_Text = nullptr;
};

struct ShaderToken
{
    int32_t kind = -1;
    TokenText text;
    float number = 0.0f;
    int32_t integer = 0;
};

// Pass names are kept with the letters a to z in capitals, whatever else they hold.
inline EngineString UpperCaseLetters(const char* text)
{
    EngineString upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return upper;
}

// Thrown to end the parse: 1 after a syntax error, 2 when the parse stack is exhausted.
struct ShaderParseAbort
{
    int result;
};

class ShaderGrammarParser
{
public:
    int Run();

private:
    // Tokens.
    int32_t Peek();
    ShaderToken Take();
    ShaderToken Expect(int32_t kind);
    bool Accept(int32_t kind);
    [[noreturn]] void SyntaxError();

    // The file's structure (ShaderGrammar.cpp).
    void ParseShader();
    void ParsePropertiesBlock(ParserPropertyList& properties);
    void ParseProperty(ParserPropertyList& properties);
    void ParseVector(float vector[4]);
    void ParseTextureOptions(ParserTextureDefault& texture);
    bool ParseBodyItem();
    void ParseCategory();
    void ParseSubShader();
    std::unique_ptr<ParserBasePass> ParsePass();
    std::unique_ptr<ParserBasePass> ParseNormalPass();
    std::unique_ptr<ParserBasePass> ParseGrabPass();
    void ParseTagsBlock(ShaderTagMap& target);

    // Render-state commands (ShaderGrammarCommands.cpp).
    void ParseStateCommands();
    bool ParseStateCommand();
    void ParseFloatValue(ParserValue& value);
    void ParseEnumValue(ParserValue& value, int32_t kind);
    void ParseSwitchValue(ParserValue& value);
    bool ParseFlag();
    void ParseColor(ParserColor& color);
    void ParseBlend(ParserState& state);
    void ParseBindChannels(ParserState& state);
    void ParseMaterialBlock(ParserState& state);
    void ParseFogBlock(ParserState& state);
    void ParseStencilBlock(ParserState& state);

    // Texture stages and program blocks (ShaderGrammarPassItems.cpp).
    ParserTextureStage ParseTextureStage();
    int32_t ParseCombineExpression();
    int32_t ParseCombineOperand();
    void ParseProgramBlock();
    void ParseSubProgram(ParserProgram& program);
    void ParseSubProgramItem(ParserSubProgram* subProgram);
    int32_t ExpectInteger();

    // The parse stack an LALR(1) reader of this language would hold: categories are the
    // only construct that nests without bound, so they alone are counted.
    void EnterCategory();
    void LeaveCategory() { m_StackEntries -= kCategoryEntries; }

    static const int kStackLimit = 10000;
    // Before the first category: the start state, SHADER, its name, the name's action, "{",
    // the properties and the body items.
    static const int kShaderEntries = 7;
    // CATEGORY, "{", the action at it, the state commands and the body items.
    static const int kCategoryEntries = 5;

    ShaderToken m_Look;
    bool m_HasLook = false;
    int m_StackEntries = kShaderEntries;
};

// The program slots of the pass being read, by program type.
extern std::unique_ptr<ParserProgram> g_ParserProgramSlots[kParserProgramSlotCount];
} // namespace Glintmark
