// The lexer of shader text: tokens and their values in each mode, line ends, comments and
// directives, and no general-heap allocation per token.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Allocator/StackAllocator.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderLexer.h"
#include "Runtime/Shaders/ShaderParseTree.h"
#include "support/EngineAllocationCounter.h"
#include "support/OperatorNewCounter.h"
#include "tests/Runtime/Shaders/ShaderTextTestSupport.h"

namespace
{
using namespace ShaderTok;

// Printable characters stand for themselves in quotes, and a kind that is neither named nor
// printable is written as its number, so a failing comparison stays readable.
std::string KindName(int32_t kind)
{
    static const std::map<int32_t, const char*> names = {
        {IDENT, "IDENT"}, {STRING, "STRING"}, {BRACKET_NAME, "BRACKET_NAME"}, {NUMBER, "NUMBER"},
        {CULL_MODE, "CULL_MODE"}, {BLEND_FACTOR, "BLEND_FACTOR"}, {COMPARE_FUNC, "COMPARE_FUNC"},
        {STENCIL_OP, "STENCIL_OP"}, {TEXGEN_MODE, "TEXGEN_MODE"}, {TEXTURE_DIM, "TEXTURE_DIM"},
        {COLOR_MASK, "COLOR_MASK"}, {CHANNEL, "CHANNEL"}, {FOG_MODE, "FOG_MODE"},
        {COMBINER_SOURCE, "COMBINER_SOURCE"}, {COLOR_MATERIAL_MODE, "COLOR_MATERIAL_MODE"}, {SHADER, "SHADER"},
        {ON, "ON"}, {OFF, "OFF"}, {ZTEST, "ZTEST"}, {FOG, "FOG"}, {STENCIL, "STENCIL"}, {COLORMASK, "COLORMASK"},
        {BLEND, "BLEND"}, {COLORMATERIAL, "COLORMATERIAL"}, {PASS, "PASS"}, {COLOR, "COLOR"},
        {SETTEXTURE, "SETTEXTURE"}, {FLOAT, "FLOAT"}, {BIND, "BIND"}, {COMBINE, "COMBINE"},
        {COMBINER_ONE, "COMBINER_ONE"}, {TEXGEN, "TEXGEN"}, {MODE, "MODE"}, {STENCIL_PASS, "STENCIL_PASS"},
        {PROGRAM, "PROGRAM"}, {EMISSION, "EMISSION"}, {STAGE_CONSTANTCOLOR, "STAGE_CONSTANTCOLOR"}, {RANGE, "RANGE"}, {CULL, "CULL"},
    };
    auto found = names.find(kind);
    if (found != names.end())
        return found->second;
    if (kind >= ' ' && kind < 127)
        return "'" + std::string(1, (char)kind) + "'";
    return "kind " + std::to_string(kind);
}

struct LexedToken
{
    std::string text;
    // The line on which the token ended, which for a string holding line breaks is its last line.
    int line;
};

// Every token up to the end of input, written as KIND, KIND:value, KIND "text" or the
// character in quotes, with the line it ended on; the directives report to `errors`.
std::vector<LexedToken> Lex(const std::string& text, ShaderErrors* errors = nullptr)
{
    std::vector<LexedToken> tokens;
    // Token texts live in the temporary memory that this scope provides, so it has to be in place
    // before the first token and outlast the last one.
    ShaderTempStringScope strings;
    // Set before lexing begins, because failing to take in the text is reported through the same
    // list.
    g_ParseErrors = errors;
    BeginShaderLexing(text.data(), text.size());
    for (int32_t kind; (kind = ShaderLex()) != END;)
    {
        // The branches below rely on how the kinds are numbered: an integer value is printed for
        // kinds from CULL_MODE to COLOR_MATERIAL_MODE, so a new kind with a value must be numbered
        // within that span to have it shown.
        std::string written = KindName(kind);
        if (kind == IDENT || kind == STRING || kind == BRACKET_NAME)
        {
            // The text is copied before it is freed, as the token's own storage is only temporary.
            written += " \"" + std::string(g_ShaderLexValue.text) + "\"";
            FreeShaderTokenText(g_ShaderLexValue.text);
        }
        else if (kind == NUMBER)
        {
            char number[32];
            // %g writes the shortest form, so 007 is listed as 7 and -.5 as -0.5.
            snprintf(number, sizeof(number), " %g", g_ShaderLexValue.number);
            written += number;
        }
        else if (kind >= CULL_MODE && kind <= COLOR_MATERIAL_MODE)
            written += ":" + std::to_string(g_ShaderLexValue.integer);
        tokens.push_back(LexedToken{written, g_ShaderLexLine});
    }
    EndShaderLexing();
    // The list belongs to the caller and may be a local variable, so the global must not keep
    // pointing at it.
    g_ParseErrors = nullptr;
    return tokens;
}

std::vector<std::string> Tokens(const std::string& text)
{
    std::vector<std::string> written;
    for (const LexedToken& token : Lex(text))
        written.push_back(token.text);
    return written;
}
} // namespace

// What a word means depends on the mode set by the words before it. SetTexture is a keyword at the
// start but an identifier after Cull or ColorMask. After "ZTest Off" the lexer still expects a
// comparison, so SetTexture is read as a keyword only once Blend or a comparison such as Greater
// has ended that mode. A closing brace likewise ends the modes of SetTexture, Fog and Stencil.
TEST(ShaderLexer, TokensAndValuesInEachMode)
{
    struct Case
    {
        // A std::string rather than a C string, because one case holds a zero byte. That byte ends
        // the input: "a", zero, "b" gives only the a.
        std::string text;
        // Some tokens depend on exact spacing. PREVIOUS ALPHA with a single blank is one combiner
        // source, 4 instead of 0, while two blanks or a tab leave ALPHA as a separate identifier.
        // Nor is a word end required, so "alphaX" yields the alpha source and then X.
        std::vector<std::string> tokens;
    };
    // A minus joins a number only when digits or a point follow directly, so --1 is a minus and
    // then -1. A second point starts a new number: 1.5.3 is 1.5 and 0.3. A backslash does not
    // escape a quote. A bracket name must match as a whole, otherwise, as with [a-b], the bracket
    // and its contents come out as separate tokens. Colour masks are bits with alpha lowest, so
    // RGB is 14 and A is 1.
    const Case cases[] = {
        {"SHADER sHaDeR shader", {"SHADER", "SHADER", "SHADER"}},
        {"SHADER2 _a#1 # #LINEX", {"IDENT \"SHADER2\"", "IDENT \"_a#1\"", "IDENT \"#\"", "IDENT \"#LINEX\""}},
        {"-3 -.5 1. 007", {"NUMBER -3", "NUMBER -0.5", "NUMBER 1", "NUMBER 7"}},
        {"+1 --1", {"'+'", "NUMBER 1", "'-'", "NUMBER -1"}},
        {"1.5.3 1e5 -x", {"NUMBER 1.5", "NUMBER 0.3", "NUMBER 1", "IDENT \"e5\"", "'-'", "IDENT \"x\""}},
        {"[_Color] [a b] [x.y,(1)]", {"BRACKET_NAME \"_Color\"", "BRACKET_NAME \"a b\"", "BRACKET_NAME \"x.y,(1)\""}},
        {"[ _Color]", {"'['", "IDENT \"_Color\"", "']'"}},
        {"[a-b] [1a]", {"'['", "IDENT \"a\"", "'-'", "IDENT \"b\"", "']'", "'['", "NUMBER 1", "IDENT \"a\"", "']'"}},
        {"\"a \\\"b\" \"c", {"STRING \"a \\\"", "IDENT \"b\"", "STRING \" \"", "IDENT \"c\""}},
        {"\"open", {"'\"'", "IDENT \"open\""}},
        {"2DX 3d rect Cube ANY", {"TEXTURE_DIM:2", "IDENT \"X\"", "TEXTURE_DIM:3", "TEXTURE_DIM:2", "TEXTURE_DIM:4", "TEXTURE_DIM:5"}},
        {"true False INT float", {"ON", "OFF", "FLOAT", "FLOAT"}},
        // The longest keyword, and one character more.
        {"oneMinusConstantColor ONEMINUSCONSTANTCOLORX", {"BLEND_FACTOR:0", "IDENT \"ONEMINUSCONSTANTCOLORX\""}},
        {"ColorMask RGB", {"COLORMASK", "COLOR_MASK:14"}},
        {"ColorMask a", {"COLORMASK", "COLOR_MASK:1"}},
        {"ColorMask 0 1", {"COLORMASK", "COLOR_MASK:0", "NUMBER 1"}},
        {"ColorMask RGBX", {"COLORMASK", "IDENT \"RGBX\""}},
        {"ColorMask 0.5", {"COLORMASK", "NUMBER 0.5"}},
        // The mask mode lasts past a bracket name; BLEND goes back to the main mode.
        {"ColorMask [_M] SetTexture", {"COLORMASK", "BRACKET_NAME \"_M\"", "IDENT \"SetTexture\""}},
        {"ZTest Off Cull SetTexture", {"ZTEST", "OFF", "CULL", "IDENT \"SetTexture\""}},
        {"ZTest Off Blend SetTexture", {"ZTEST", "OFF", "BLEND", "SETTEXTURE"}},
        {"ZTest Greater SetTexture", {"ZTEST", "COMPARE_FUNC:5", "SETTEXTURE"}},
        {"Blend One", {"BLEND", "BLEND_FACTOR:1"}},
        {"SetTexture One ConstantColor Combine",
         {"SETTEXTURE", "COMBINER_ONE", "STAGE_CONSTANTCOLOR", "COMBINE"}},
        {"SetTexture PREVIOUS ALPHA texture alphaX", {"SETTEXTURE", "COMBINER_SOURCE:4", "COMBINER_SOURCE:5", "IDENT \"X\""}},
        {"SetTexture PREVIOUS  ALPHA PRIMARY\tALPHA",
         {"SETTEXTURE", "COMBINER_SOURCE:0", "IDENT \"ALPHA\"", "COMBINER_SOURCE:3", "IDENT \"ALPHA\""}},
        {"SetTexture { } Combine", {"SETTEXTURE", "'{'", "'}'", "IDENT \"Combine\""}},
        {"SetTexture TexGen Cull CubeNormal Combine", {"SETTEXTURE", "TEXGEN", "CULL", "TEXGEN_MODE:5", "COMBINE"}},
        {"SetTexture TexGen Pass CubeNormal", {"SETTEXTURE", "TEXGEN", "PASS", "IDENT \"CubeNormal\""}},
        {"Fog { Mode Off Exp2 Global Color }", {"FOG", "'{'", "MODE", "FOG_MODE:0", "FOG_MODE:3", "FOG_MODE:-1", "COLOR", "'}'"}},
        {"Fog { } Off", {"FOG", "'{'", "'}'", "OFF"}},
        {"Stencil { Pass Zero Always } Pass", {"STENCIL", "'{'", "STENCIL_PASS", "STENCIL_OP:1", "COMPARE_FUNC:8", "'}'", "PASS"}},
        {"Bind \"v\", Color Color", {"BIND", "STRING \"v\"", "','", "CHANNEL:2", "COLOR"}},
        {"Bind \"v\", ATTR15", {"BIND", "STRING \"v\"", "','", "CHANNEL:28"}},
        {"ColorMaterial\n  x y AmbientAndDiffuse Emission", {"COLORMATERIAL", "COLOR_MATERIAL_MODE:2", "EMISSION"}},
        {"ColorMaterial EMISSIONX", {"COLORMATERIAL", "COLOR_MATERIAL_MODE:1", "IDENT \"X\""}},
        {std::string("a\0b", 3), {"IDENT \"a\""}},
        {"\x80\x01", {"kind 128", "kind 1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(ShaderLexer, LinesCommentsAndDirectives)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> tokens;
        std::vector<int> lines;
        // Unfinished comments and directives are reported here and end the token list, while a
        // complete #warning or #ERROR is reported and lexing goes on.
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"a\r\nb\n\rc\rd\ne", {"IDENT \"a\"", "IDENT \"b\"", "IDENT \"c\"", "IDENT \"d\"", "IDENT \"e\""}, {1, 2, 3, 4, 5}, {}},
        {"\"a\nb\r\nc\" x", {"STRING \"a\nb\r\nc\"", "IDENT \"x\""}, {3, 3}, {}},
        {"a // b\nc", {"IDENT \"a\"", "IDENT \"c\""}, {1, 2}, {}},
        {"/* a /* b */ c */ x", {"IDENT \"x\""}, {1}, {}},
        {"/* a\n**/ x /*/ y */ z", {"IDENT \"x\"", "IDENT \"z\""}, {2, 2}, {}},
        {"x /* a /* b */", {"IDENT \"x\""}, {1}, {"Parse error: Block comment not closed (EOF in comment)"}},
        {"#LINE 42\nx", {"IDENT \"x\""}, {42}, {}},
        {"#line 4 2\tx\ny", {"IDENT \"y\""}, {43}, {}},
        {"#LINE\nx", {"IDENT \"x\""}, {0}, {}},
        {"#LINE 99999999999999\nx", {"IDENT \"x\""}, {INT_MAX}, {}},
        {"#LINE 2147483647\n\n\nx", {"IDENT \"x\""}, {INT_MAX}, {}},
        {"#LINE 2147483646\n\"a\nb\nc\" x", {"STRING \"a\nb\nc\"", "IDENT \"x\""}, {INT_MAX, INT_MAX}, {}},
        {"#LINE 7", {}, {}, {"Parse error: EOF in #LINE directive"}},
        {"a\n#warning hi there\nx", {"IDENT \"a\"", "IDENT \"x\""}, {1, 2}, {"warning: hi there"}},
        {"#ERROR  bad\r\nx", {"IDENT \"x\""}, {2}, {"bad"}},
        {"#error\nx", {}, {}, {"Parse error: #error not terminated"}},
        {"#warning   ", {}, {}, {"Parse error: #warning not terminated"}},
        {"#warning no end", {}, {}, {"Parse error: #warning not terminated"}},
        {"ColorMaterial\n\rEmission x\ny", {"COLORMATERIAL", "COLOR_MATERIAL_MODE:1", "IDENT \"x\"", "IDENT \"y\""}, {1, 1, 1, 2}, {}},
    };
    for (const Case& c : cases)
    {
        // A fresh list for each case, as messages left from an earlier one would be compared
        // again.
        ShaderErrors errors;
        std::vector<LexedToken> lexed = Lex(c.text, &errors);
        std::vector<std::string> tokens;
        std::vector<int> lines;
        for (const LexedToken& token : lexed)
        {
            tokens.push_back(token.text);
            lines.push_back(token.line);
        }
        EXPECT_EQ(tokens, c.tokens) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(Messages(errors), c.messages) << c.text;
    }
}

TEST(ShaderLexer, NoMemoryForTheTextIsAParseErrorNotAnExit)
{
    ShaderErrors errors;
    g_ParseErrors = &errors;
    // The length cannot be allocated and far exceeds the one-character text, so the lexer has to
    // give up before it copies anything.
    BeginShaderLexing("x", SIZE_MAX);
    EXPECT_EQ(ShaderLex(), END);
    // The end is repeated on a further call, so a grammar that asks again after the failure gets
    // no garbage and no second message.
    EXPECT_EQ(ShaderLex(), END);
    EndShaderLexing();
    g_ParseErrors = nullptr;
    EXPECT_EQ(Messages(errors), std::vector<std::string>{"Parse error: out of dynamic memory in yy_scan_bytes()"});
}

TEST(ShaderLexer, TokensTakeNoGeneralHeapMemory)
{
    std::string text = "Shader \"x\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } ";
    // Each round adds 29 tokens, so 3000 rounds make 87000, well above the 60000 demanded below. A
    // single allocation per token, or even per round, could not be missed.
    for (int i = 0; i < 3000; ++i)
        text += "SubShader { Tags { \"Queue\" = \"Geometry\" } Pass { Name \"P\" ZTest LEqual Blend SrcAlpha "
                "OneMinusSrcAlpha Color [_Color] /* note */ SetTexture [_MainTex] { Combine texture * primary } } }\n";
    text += "}";
    ShaderTempStringScope strings;
    BeginShaderLexing(text.data(), text.size());
    // The keyword tables are made at the first look-up.
    ASSERT_EQ(ShaderLex(), SHADER);
    // Read after the text is built and the lexer has started, so neither the test's own string nor
    // the lexer's buffer is counted.
    const int64_t newCalls = OperatorNewCount();
    const int64_t engineCalls = EngineAllocationCount();
    // Starts at 1 for the SHADER token already read above.
    int tokens = 1;
    for (int32_t kind; (kind = ShaderLex()) != END; ++tokens)
        FreeShaderTokenText(g_ShaderLexValue.text);
    EXPECT_GT(tokens, 60000);
    // Two counters are needed because memory may come from operator new or from the engine's
    // allocator, and a count of one would not show the other.
    EXPECT_EQ(OperatorNewCount() - newCalls, 0);
    EXPECT_EQ(EngineAllocationCount() - engineCalls, 0);
    EXPECT_EQ(g_ShaderTempStringAllocator->GetOverflowPeak(), 0) << "every text fitted the temporary block";
    EndShaderLexing();
}
