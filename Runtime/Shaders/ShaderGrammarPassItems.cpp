// A pass's fixed-function texture stages with their combine expressions, and its program
// blocks with the compiled sub-programs kept for the renderer the text is read for.

#include <cstring>

#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderGrammar.h"
#include "Runtime/Shaders/ShaderGrammarParser.h"
#include "Runtime/Shaders/ShaderParser.h"

using namespace ShaderTok;

namespace Glintmark
{
namespace
{
// Combiner operations.
const int32_t kCombineReplace = 0;
const int32_t kCombineModulate = 1;
const int32_t kCombineAdd = 2;
const int32_t kCombineAddSigned = 3;
const int32_t kCombineSubtract = 4;
const int32_t kCombineDot3 = 6;
// Codes up to this one are complete in themselves. Those below have the top bit of the operation
// byte set and carry a source or an operand in their low bits.
const int32_t kCombineDot3RGBA = 7;
// Plus the source that interpolates.
const int32_t kCombineLerp = 0x80;
// Plus the middle operand.
const int32_t kCombineMultiplyAdd = 0xA0;
// The low five bits are clear in this code and its two neighbours, so adding the middle operand
// leaves the code readable: 0xC0 with operand 9 gives 0xC9.
const int32_t kCombineMultiplyAddSigned = 0xC0;
const int32_t kCombineMultiplySubtract = 0xE0;
// An operand's one-minus flag, and the alpha flag a separate alpha expression gets on both
// operand fields.
const int32_t kCombineOneMinus = 8;
// One bit in each operand byte: bits 16 to 23 hold A and bits 0 to 7 hold B. The operation byte
// gets no flag, so neither does a middle operand or an interpolating source stored there.
const int32_t kCombineAlphaOperands = 0x00040004;

// The position of a name is its slot number. Slot 0 has no name, so a search must start at 1 and
// never pass the null to strcmp.
const char* const kProgramTypes[kParserProgramSlotCount] = {nullptr, "vp", "fp", "gp", "hp", "dp"};
} // namespace

// SETTEXTURE [name] or SETTEXTURE [name] { item* }.
ParserTextureStage ShaderGrammarParser::ParseTextureStage()
{
    Take();
    // Held in a local until the stage is complete, as the name is stored only after the optional
    // block has been read.
    ShaderToken texture = Expect(BRACKET_NAME);
    ParserTextureStage stage;
    if (Accept('{'))
    {
        // Items may come in any order and repeat; a later COMBINE or MATRIX overwrites the earlier
        // one.
        for (;;)
        {
            const int32_t kind = Take().kind;
            if (kind == '}')
                break;
            if (kind == STAGE_CONSTANTCOLOR)
            {
                ParseColor(stage.constantColor);
                stage.hasConstantColor = true;
            }
            else if (kind == COMBINE)
            {
                // Kept aside because without a comma the alpha expression is this same value,
                // unchanged. Only an alpha expression written out separately gets the alpha
                // operand flags.
                const int32_t color = ParseCombineExpression();
                stage.combineColor = color;
                stage.combineAlpha = Accept(',') ? ParseCombineExpression() | kCombineAlphaOperands : color;
            }
            else if (kind == MATRIX)
                stage.matrix.Init(Expect(BRACKET_NAME).text.c_str());
            else
                SyntaxError();
        }
    }
    stage.texture.Init(texture.text.c_str());
    return stage;
}

// A s, A + B s, A + - B s, A - B s, A DOT3 B s, A DOT3RGBA B s, A LERP ( source ) B s,
// A * B s, A * X + B s, A * X + - B s, A * X - B s; the scale s is DOUBLE, QUAD or none.
int32_t ShaderGrammarParser::ParseCombineExpression()
{
    // Operand A always comes first. If no operator follows, the defaults stand: the expression is
    // a replace with B as 0.
    const int32_t a = ParseCombineOperand();
    int32_t operation = kCombineReplace;
    int32_t b = 0;
    switch (Peek())
    {
        case '+':
            Take();
            // A minus right after the plus is consumed as part of the operator and selects the
            // signed form; it does not negate the operand.
            operation = Accept('-') ? kCombineAddSigned : kCombineAdd;
            b = ParseCombineOperand();
            break;
        case '-':
            Take();
            operation = kCombineSubtract;
            b = ParseCombineOperand();
            break;
        case DOT3:
        case DOT3RGBA:
            // Both dot products share this case, and the kind of the token taken tells them apart.
            operation = Take().kind == DOT3 ? kCombineDot3 : kCombineDot3RGBA;
            b = ParseCombineOperand();
            break;
        case LERP:
            Take();
            Expect('(');
            // Only a plain source fits between the parentheses, not ONE - source. Source 2 gives
            // operation 0x82.
            operation = kCombineLerp + Expect(COMBINER_SOURCE).integer;
            Expect(')');
            b = ParseCombineOperand();
            break;
        case '*':
        {
            Take();
            // Whether this is the second factor or the middle operand is known only from the next
            // token, so it is read before the operation is chosen.
            const int32_t x = ParseCombineOperand();
            if (Accept('+'))
            {
                operation = (Accept('-') ? kCombineMultiplyAddSigned : kCombineMultiplyAdd) + x;
                b = ParseCombineOperand();
            }
            else if (Accept('-'))
            {
                operation = kCombineMultiplySubtract + x;
                b = ParseCombineOperand();
            }
            else
            {
                // No third operand followed, so this is a plain product and the operand just read
                // becomes B.
                operation = kCombineModulate;
                b = x;
            }
            break;
        }
        default:
            break;
    }
    // Each Accept consumes its word only on a match, so an expression without a scale leaves the
    // next token in place and gets 1.
    const int32_t scale = Accept(DOUBLE) ? 2 : Accept(QUAD) ? 4 : 1;
    // One byte per part, from the top: scale, A, operation, B. With A 1 and B 2, A * B DOUBLE
    // packs to 0x02010102. A * X + B with X 9 and no scale packs to 0x0101A902.
    return (int32_t)(((uint32_t)scale << 24) | ((uint32_t)a << 16) | ((uint32_t)operation << 8) | (uint32_t)b);
}

// A source, or ONE - source.
int32_t ShaderGrammarParser::ParseCombineOperand()
{
    if (Accept(COMBINER_ONE))
    {
        // ONE is legal only as the start of ONE - source; alone it is a syntax error. With source
        // 2 the operand is 10.
        Expect('-');
        return Expect(COMBINER_SOURCE).integer + kCombineOneMinus;
    }
    return Expect(COMBINER_SOURCE).integer;
}

// PROGRAM "type" { sub-program* }: the program takes its type's slot in the pass being read;
// an unknown type is an error, a second program of one type replaces the first.
void ShaderGrammarParser::ParseProgramBlock()
{
    Take();
    // The type is kept but checked only after the closing brace, so a program of unknown type is
    // still read to its end and the parse goes on behind it.
    ShaderToken type = Expect(STRING);
    Expect('{');
    std::unique_ptr<ParserProgram> program(new ParserProgram());
    while (Peek() == SUBPROGRAM)
        ParseSubProgram(*program);
    Expect('}');

    int slot = 1;
    while (slot < kParserProgramSlotCount && strcmp(type.text.c_str(), kProgramTypes[slot]) != 0)
        ++slot;
    if (slot == kParserProgramSlotCount)
    {
        // The error list may be absent. The program is dropped either way, freed by its unique_ptr
        // on return.
        if (g_ParseErrors != nullptr)
            g_ParseErrors->AddError("Shader program had errors", g_ShaderLexLine, false, false);
        return;
    }
    if (g_ParserProgramSlots[slot] != nullptr && g_ParseErrors != nullptr)
        g_ParseErrors->AddError(FormatString("Shader program of type '%s' already exists", type.text.c_str()).c_str(),
                                g_ShaderLexLine, false, false);
    // The replacement does not depend on the error list. Assigning the pointer frees the program
    // that held the slot before.
    g_ParserProgramSlots[slot] = std::move(program);
}

// SUBPROGRAM "renderers" { item* } or SUBPROGRAM { item* }: one built for another renderer is
// read and dropped.
void ShaderGrammarParser::ParseSubProgram(ParserProgram& program)
{
    Take();
    bool skip = false;
    // A string before the brace names the renderers; inside the braces a string is the source, so
    // the order of these checks matters. Without the string nothing is skipped.
    if (Peek() == STRING)
        skip = IsSubProgramExcludedForRenderer(g_ParseRendererKind, Take().text.c_str());
    Expect('{');
    // A null record marks a skipped sub-program. Its items still go through the same reader, so a
    // syntax error in it ends the parse as it would in a kept one.
    std::unique_ptr<ParserSubProgram> subProgram(skip ? nullptr : new ParserSubProgram());
    // The end of the input cannot loop here: it starts no item, so ParseSubProgramItem raises a
    // syntax error.
    while (Peek() != '}')
        ParseSubProgramItem(subProgram.get());
    Take();
    if (subProgram != nullptr)
        program.push_back(std::move(subProgram));
}

int32_t ShaderGrammarParser::ExpectInteger()
{
    return TruncateShaderNumber(Expect(NUMBER).number);
}

// One item of a sub-program; with no record (a skipped sub-program) it is read only, and
// registers no name either.
void ShaderGrammarParser::ParseSubProgramItem(ParserSubProgram* record)
{
    // Only looked at, since each case takes its own first token; for a string that token is also
    // the content.
    const int32_t kind = Peek();
    switch (kind)
    {
        case STRING:
        {
            ShaderToken text = Take();
            // A further string in the same sub-program replaces the source read before.
            if (record != nullptr)
                record->source = text.text.c_str();
            return;
        }
        case BIND:
        {
            Take();
            ShaderToken source = Expect(STRING);
            // No comma stands between the name and the channel here, unlike in a BINDCHANNELS
            // block, and Bind gets no error list.
            const int32_t target = Expect(CHANNEL).integer;
            if (record != nullptr)
                record->channels.Bind(ShaderChannelFromName(source.text.c_str()), target, false, nullptr);
            return;
        }
        case FLOAT:
        case VECTOR:
        case SCALARINT:
        case SCALARBOOL:
        case SCALARHALF:
        case SCALARSHORT:
        case VECTORINT:
        case VECTORBOOL:
        case VECTORHALF:
        case VECTORSHORT:
        {
            Take();
            const int32_t index = ExpectInteger();
            ShaderToken name = Expect(BRACKET_NAME);
            int32_t type = kParserParamFloat;
            int32_t count = 1;
            // The count is optional for VECTOR and defaults to 4. One token of look-ahead is
            // enough, because no item starts with a number, so a number here must belong to this
            // one.
            if (kind == VECTOR)
                count = Peek() == NUMBER ? ExpectInteger() : 4;
            else if (kind != FLOAT)
            {
                const bool scalar = kind == SCALARINT || kind == SCALARBOOL || kind == SCALARHALF || kind == SCALARSHORT;
                type = kind == SCALARINT || kind == VECTORINT     ? kParserParamInt
                       : kind == SCALARBOOL || kind == VECTORBOOL ? kParserParamBool
                       : kind == SCALARHALF || kind == VECTORHALF ? kParserParamHalf
                                                                  : kParserParamShort;
                // The typed vectors have no default: a missing count is a syntax error. The typed
                // scalars are always 1.
                count = scalar ? 1 : ExpectInteger();
            }
            if (record != nullptr)
                record->AddValueParam(type, index, count, name.text.c_str());
            return;
        }
        case MATRIX:
        case MATRIXHALF:
        {
            Take();
            const int32_t index = ExpectInteger();
            ShaderToken name = Expect(BRACKET_NAME);
            // Optional in the same way as a VECTOR's count, and 4 when left out.
            const int32_t rows = Peek() == NUMBER ? ExpectInteger() : 4;
            if (record != nullptr)
                record->AddMatrixParam(kind == MATRIX ? kParserParamFloat : kParserParamHalf, index, name.text.c_str(), rows);
            return;
        }
        case SETTEXTURE:
        {
            Take();
            // A number first means the text gives the texture index itself; otherwise the index is
            // counted below.
            if (Peek() == NUMBER)
            {
                const int32_t index = ExpectInteger();
                ShaderToken name = Expect(BRACKET_NAME);
                const int32_t dimension = Expect(TEXTURE_DIM).integer;
                // The sampler falls back to the texture index: index 3 with no further number uses
                // sampler 3, and with a 1 after the dimension it uses sampler 1.
                const int32_t sampler = Peek() == NUMBER ? ExpectInteger() : index;
                if (record != nullptr)
                    record->AddTextureParam(index, name.text.c_str(), dimension, sampler);
            }
            else
            {
                ShaderToken name = Expect(BRACKET_NAME);
                const int32_t dimension = Expect(TEXTURE_DIM).integer;
                if (record != nullptr)
                {
                    // Numbered by the textures the record already holds: with two present, this
                    // one gets index 2 and sampler 2.
                    const int32_t index = (int32_t)record->textures.size();
                    record->AddTextureParam(index, name.text.c_str(), dimension, index);
                }
            }
            return;
        }
        case KEYWORDS:
        {
            Take();
            Expect('{');
            // Collected as plain strings and handed over in one call after the brace, so a skipped
            // sub-program can drop them before any name is registered.
            std::vector<std::string> names;
            while (Peek() == STRING)
                names.push_back(Take().text.c_str());
            Expect('}');
            if (record != nullptr)
                record->SetKeywords(names);
            return;
        }
        case CONSTBUFFER:
        case BINDCB:
        {
            Take();
            ShaderToken name = Expect(STRING);
            const int32_t number = ExpectInteger();
            if (record != nullptr && kind == CONSTBUFFER)
                record->AddConstantBuffer(name.text.c_str(), number);
            else if (record != nullptr)
                record->AddConstantBufferBinding(name.text.c_str(), number);
            return;
        }
        case SETBUFFER:
        {
            Take();
            const int32_t index = ExpectInteger();
            ShaderToken name = Expect(BRACKET_NAME);
            if (record != nullptr)
                record->AddBufferParam(name.text.c_str(), index);
            return;
        }
        default:
            SyntaxError();
    }
}
} // namespace Glintmark
