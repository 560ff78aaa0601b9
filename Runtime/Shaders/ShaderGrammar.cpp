/*
 * Reads shader source by recursive descent and fills the tree in g_ParsedShader. Tokens come from
 * ShaderLex one at a time through Peek, which holds a single token of look-ahead; Take, Expect and
 * Accept consume it. Each rule looks at the next token to choose its branch, and categories are
 * the one construct that nests. State commands act on a stack that categories, sub-shaders and
 * normal passes push and pop, while programs wait in global slots until their pass collects them.
 * The first error is reported and thrown, which ends the whole parse.
 */
#include "Runtime/Shaders/ShaderGrammar.h"

#include <climits>

#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderGrammarParser.h"

using namespace ShaderTok;

namespace Glintmark
{
std::unique_ptr<ParserProgram> g_ParserProgramSlots[kParserProgramSlotCount];

// Gives 0 for a complete parse, 1 after a syntax error and 2 when categories nest too deeply.
// After a failure g_ParsedShader keeps what was stored before the throw.
int ShaderGrammarParser::Run()
{
    try
    {
        ParseShader();
        return 0;
    }
    catch (const ShaderParseAbort& abort)
    {
        return abort.result;
    }
}

// Runs the lexer only when no token is held, so repeated calls return the same kind without moving
// on in the text.
int32_t ShaderGrammarParser::Peek()
{
    if (!m_HasLook)
    {
        m_Look.kind = ShaderLex();
        // The text is the grammar's from here on, whatever the token.
        m_Look.text = TokenText(g_ShaderLexValue.text);
        // The text is read for each token, even one that has none; clearing the pointer keeps this
        // text from being picked up again with the next token.
        g_ShaderLexValue.text = nullptr;
        m_Look.number = g_ShaderLexValue.number;
        m_Look.integer = g_ShaderLexValue.integer;
        m_HasLook = true;
    }
    return m_Look.kind;
}

// Peeking first lets a rule take a token it has not looked at. Clearing the flag makes the next
// Peek read on, so the moved-from token is not used again.
ShaderToken ShaderGrammarParser::Take()
{
    Peek();
    m_HasLook = false;
    return std::move(m_Look);
}

// Returns only on a match. Otherwise SyntaxError throws, so callers use the token without testing
// it.
ShaderToken ShaderGrammarParser::Expect(int32_t kind)
{
    if (Peek() != kind)
        SyntaxError();
    return Take();
}

// On a mismatch the token stays held for whatever the caller tries next.
bool ShaderGrammarParser::Accept(int32_t kind)
{
    if (Peek() != kind)
        return false;
    Take();
    return true;
}

// Never returns, which is why the switches that end in it need no value or break after it.
void ShaderGrammarParser::SyntaxError()
{
    ReportParseError("syntax error");
    throw ShaderParseAbort{1};
}

// Bounds the recursion of nested categories. Room for a whole step is tested before it is added:
// with a limit of 100 and 7 entries per category, 93 would still pass and become 100, while 94
// would abort.
void ShaderGrammarParser::EnterCategory()
{
    if (m_StackEntries > kStackLimit - kCategoryEntries)
    {
        ReportParseError("memory exhausted");
        throw ShaderParseAbort{2};
    }
    m_StackEntries += kCategoryEntries;
}

// SHADER STRING { properties? body-item* } and the end of the input.
void ShaderGrammarParser::ParseShader()
{
    Expect(SHADER);
    {
        ShaderToken name = Expect(STRING);
        g_ParsedShader->name = name.text.c_str();
        // Stored as soon as it is read, so the name is known even if the text fails later.
        // ConvertShaderTree uses it to label programs.
        g_ParsedShaderName = name.text.c_str();
    }
    Expect('{');
    // Properties are accepted at this one place. A block after the first body item ends the loop
    // below and fails at the closing brace.
    if (Peek() == PROPERTIES)
    {
        ParserPropertyList properties;
        ParsePropertiesBlock(properties);
        // The list reaches the tree only once its block is complete; an error inside the block
        // leaves the tree without properties.
        g_ParsedShader->properties = std::move(properties);
    }
    while (ParseBodyItem())
    {
    }
    Expect('}');
    Expect(END);
}

void ShaderGrammarParser::ParsePropertiesBlock(ParserPropertyList& properties)
{
    Take();
    Expect('{');
    while (Peek() != '}')
        ParseProperty(properties);
    Take();
}

// attribute* IDENT ( STRING , kind ) = default
void ShaderGrammarParser::ParseProperty(ParserPropertyList& properties)
{
    ParserAttributeList attributes;
    while (Peek() == BRACKET_NAME)
        attributes.push_back(Take().text.c_str());
    const ShaderToken name = Expect(IDENT);
    Expect('(');
    const ShaderToken description = Expect(STRING);
    Expect(',');
    // These pointers refer into the two tokens above, which must therefore live until the property
    // has been added.
    const char* nameText = name.text.c_str();
    const char* descriptionText = description.text.c_str();
    float vector[4];
    switch (Peek())
    {
        case COLOR:
            Take();
            Expect(')');
            Expect('=');
            ParseVector(vector);
            AddParsedColorProperty(properties, nameText, descriptionText, attributes, vector);
            return;
        case FLOAT:
            Take();
            Expect(')');
            Expect('=');
            // A float with a vector default is a vector.
            if (Peek() == '(')
            {
                ParseVector(vector);
                AddParsedVectorProperty(properties, nameText, descriptionText, attributes, vector);
            }
            else
                AddParsedFloatProperty(properties, nameText, descriptionText, attributes, Expect(NUMBER).number);
            return;
        case VECTOR:
            Take();
            Expect(')');
            Expect('=');
            ParseVector(vector);
            AddParsedVectorProperty(properties, nameText, descriptionText, attributes, vector);
            return;
        case RANGE:
        {
            Take();
            Expect('(');
            const float minimum = Expect(NUMBER).number;
            Expect(',');
            const float maximum = Expect(NUMBER).number;
            Expect(')');
            Expect(')');
            Expect('=');
            // The default is passed ahead of the limits although it is written last: limits 0 and
            // 2 with default 1 arrive as 1, 0, 2.
            AddParsedRangeProperty(properties, nameText, descriptionText, attributes, Expect(NUMBER).number, minimum, maximum);
            return;
        }
        case TEXTURE_DIM:
        {
            ParserTextureDefault texture;
            // The options block may be absent or partial, so the fields must have their defaults
            // before anything is read.
            ResetTextureDefault(texture);
            texture.dimension = Take().integer;
            Expect(')');
            Expect('=');
            texture.defaultTexture = Expect(STRING).text.c_str();
            if (Peek() == '{')
                ParseTextureOptions(texture);
            AddParsedTextureProperty(properties, nameText, descriptionText, attributes, texture);
            return;
        }
        default:
            SyntaxError();
    }
}

// ( NUMBER , NUMBER , NUMBER ) with 1 as the fourth, or four numbers.
void ShaderGrammarParser::ParseVector(float vector[4])
{
    Expect('(');
    vector[0] = Expect(NUMBER).number;
    Expect(',');
    vector[1] = Expect(NUMBER).number;
    Expect(',');
    vector[2] = Expect(NUMBER).number;
    // For example, (0.2, 0.4, 0.6) is stored as 0.2, 0.4, 0.6, 1.
    vector[3] = Accept(',') ? Expect(NUMBER).number : 1.0f;
    Expect(')');
}

// { (TEXGEN mode | MATRIX [name] | TEXTURE_DIM | LIGHTMAPMODE)* }: the dimension and the
// lightmap mode are read and change nothing.
void ShaderGrammarParser::ParseTextureOptions(ParserTextureDefault& texture)
{
    Take();
    for (;;)
    {
        switch (Peek())
        {
            case TEXGEN:
                Take();
                texture.texGen = Expect(TEXGEN_MODE).integer;
                break;
            case MATRIX:
                Take();
                texture.matrixName = Expect(BRACKET_NAME).text.c_str();
                break;
            case TEXTURE_DIM:
            case LIGHTMAPMODE:
                Take();
                break;
            case '}':
                Take();
                return;
            default:
                SyntaxError();
        }
    }
}

// False means that the next token starts no body item. It is not consumed, so the caller's check
// for the closing brace reports anything unexpected.
bool ShaderGrammarParser::ParseBodyItem()
{
    switch (Peek())
    {
        case CATEGORY:
            ParseCategory();
            return true;
        case SUBSHADER:
            ParseSubShader();
            return true;
        case FALLBACK:
            Take();
            if (Accept(OFF))
            {
                // This flag leaves the fallback name untouched; ConvertShaderTree reads it to stay
                // quiet when no sub-shader is left.
                g_ParsedShader->fallbackOff = true;
                return true;
            }
            g_ParsedShader->fallback = Expect(STRING).text.c_str();
            // A number may follow the fallback name; it is checked as a number and dropped.
            if (Accept(','))
                Expect(NUMBER);
            return true;
        case DEPENDENCY:
        {
            Take();
            ShaderToken name = Expect(STRING);
            Expect('=');
            ShaderToken shader = Expect(STRING);
            g_ParsedShader->dependencies.emplace_back(name.text.c_str(), shader.text.c_str());
            return true;
        }
        case CUSTOMEDITOR:
            Take();
            g_ParsedShader->customEditor = Expect(STRING).text.c_str();
            return true;
        default:
            return false;
    }
}

// CATEGORY { state-command* body-item* }: what it sets reaches everything inside it.
void ShaderGrammarParser::ParseCategory()
{
    // Paired with LeaveCategory at the end, so the count follows nesting depth: categories side by
    // side do not add up.
    EnterCategory();
    Take();
    Expect('{');
    PushParserState();
    ParseStateCommands();
    while (ParseBodyItem())
    {
    }
    Expect('}');
    PopParserState();
    LeaveCategory();
}

// SUBSHADER { (state-command* pass)+ }: state written before a pass reaches it and every
// later one; state after the last pass is an error.
void ShaderGrammarParser::ParseSubShader()
{
    Take();
    Expect('{');
    PushParserState();
    std::unique_ptr<ParserSubShader> subShader(new ParserSubShader());
    // The body runs before the brace is tested, so an empty sub-shader fails in ParsePass.
    // Commands after the last pass fail the same way: the loop goes round again and finds the
    // brace where a pass must stand.
    do
    {
        ParseStateCommands();
        subShader->passes.push_back(ParsePass());
    } while (Peek() != '}');
    Take();
    // Tags and level of detail are read after the last pass, so commands between passes count too,
    // and before the pop removes this state.
    const ParserState& state = TopParserState();
    subShader->tags = state.tags;
    subShader->lod = state.lod;
    PopParserState();
    g_ParsedShader->subShaders.push_back(std::move(subShader));
}

std::unique_ptr<ParserBasePass> ShaderGrammarParser::ParsePass()
{
    switch (Peek())
    {
        case PASS:
            return ParseNormalPass();
        case USEPASS:
        {
            Take();
            std::unique_ptr<ParserUsePass> pass(new ParserUsePass());
            // The name is kept whole; AppendUsedPasses splits it during conversion.
            pass->passName = Expect(STRING).text.c_str();
            return pass;
        }
        case GRABPASS:
            return ParseGrabPass();
        default:
            SyntaxError();
    }
}

// PASS { state-command* texture-stage* }: the pass keeps the state it ends with, its stages
// and the programs its program blocks left in the slots.
std::unique_ptr<ParserBasePass> ShaderGrammarParser::ParseNormalPass()
{
    Take();
    Expect('{');
    PushParserState();
    // The slots are shared by all passes. They are emptied before this pass's commands run, so
    // that it cannot collect a program left by earlier text.
    ClearParserProgramSlots();
    ParseStateCommands();
    std::vector<ParserTextureStage> stages;
    // Once a texture stage has been read, only further stages or the closing brace may follow; a
    // state command here is a syntax error.
    while (Peek() == SETTEXTURE)
        stages.push_back(ParseTextureStage());
    Expect('}');
    std::unique_ptr<ParserPass> pass(new ParserPass());
    pass->state = TopParserState();
    pass->textureStages = std::move(stages);
    // Moving leaves the slots null and makes the pass the owner of its programs.
    for (int slot = 0; slot < kParserProgramSlotCount; ++slot)
        pass->programs[slot] = std::move(g_ParserProgramSlots[slot]);
    PopParserState();
    return pass;
}

// GRABPASS { (TAGS {...} | NAME STRING | STRING)* }, apart from the state stack.
std::unique_ptr<ParserBasePass> ShaderGrammarParser::ParseGrabPass()
{
    Take();
    Expect('{');
    std::unique_ptr<ParserGrabPass> pass(new ParserGrabPass());
    // The items may come in any order and repeat. The last name and the last texture name win,
    // while tags from an earlier block keep their values.
    for (;;)
    {
        switch (Peek())
        {
            case TAGS:
                ParseTagsBlock(pass->tags);
                break;
            case NAME:
            {
                Take();
                pass->name = UpperCaseLetters(Expect(STRING).text.c_str());
                break;
            }
            case STRING:
                pass->textureName = Take().text.c_str();
                break;
            case '}':
                Take();
                return pass;
            default:
                SyntaxError();
        }
    }
}

// TAGS { (IDENT = IDENT | STRING = STRING)* }: within the block a later key wins; merged
// into the target, a key already there keeps its value.
void ShaderGrammarParser::ParseTagsBlock(ShaderTagMap& target)
{
    Take();
    Expect('{');
    ShaderTagMap block;
    while (Peek() != '}')
    {
        // The key's kind is remembered because the value must match it: an identifier paired with
        // a string is a syntax error.
        const int32_t kind = Peek();
        if (kind != IDENT && kind != STRING)
            SyntaxError();
        ShaderToken key = Take();
        Expect('=');
        ShaderToken value = Expect(kind);
        const ShaderTagID keyID = GetShaderTagID(key.text.c_str());
        block[keyID] = GetShaderTagID(value.text.c_str());
    }
    Take();
    // insert skips keys already present, unlike the assignment above. If the block gives a key 1
    // and then 2, it holds 2; a target that already has 3 for that key keeps 3.
    target.insert(block.begin(), block.end());
}
} // namespace Glintmark

// A new parser for each call starts with no held token. g_ParsedShader must be set beforehand,
// since the rules write to it without a test.
int ParseShaderGrammar()
{
    Glintmark::ShaderGrammarParser parser;
    return parser.Run();
}

// Recorded as an error, not a warning, so the tree will not be converted. The line is where the
// lexer stands, which is that of the looked-ahead token. Without a list the message is dropped.
void ReportParseError(const char* message)
{
    if (g_ParseErrors != nullptr)
        g_ParseErrors->AddError(FormatString("Parse error: %s", message).c_str(), g_ShaderLexLine, false, false);
}

void ClearParserProgramSlots()
{
    for (std::unique_ptr<ParserProgram>& slot : Glintmark::g_ParserProgramSlots)
        slot.reset();
}

// Drops the fraction toward zero, 2.9 to 2 and -2.9 to -2. Values an int32_t cannot hold are
// settled first, because casting them is undefined in C++.
int32_t TruncateShaderNumber(float value)
{
    // Only NaN differs from itself.
    if (value != value)
        return 0;
    // The two tests differ because 2147483648 is one more than INT32_MAX, while -2147483648 is
    // INT32_MIN itself and converts exactly.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value < -2147483648.0f)
        return INT32_MIN;
    return (int32_t)value;
}
