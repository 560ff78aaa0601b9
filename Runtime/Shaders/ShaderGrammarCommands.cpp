// The render-state commands: each writes fields of the record on top of the state stack, so
// where a command stands (a category, a sub-shader before a pass, a pass) decides how far
// it reaches.

#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Shaders/ShaderGrammar.h"
#include "Runtime/Shaders/ShaderGrammarParser.h"
#include "Runtime/Shaders/ShaderParseTree.h"

using namespace ShaderTok;

namespace Glintmark
{
namespace
{
// ZTEST ON and ALPHATEST ON compare with LEQUAL.
const float kCompareLessEqual = 4.0f;

} // namespace

// Stops at the first token that starts no command and leaves it as the look-ahead for the caller,
// so a run of zero commands is legal.
void ShaderGrammarParser::ParseStateCommands()
{
    while (ParseStateCommand())
    {
    }
}

// Reads one command, or returns false with nothing taken. The look-ahead alone picks the case.
// Cases that open with Take() consume their keyword here; the ones that go straight to a block
// helper leave it, because those helpers begin with their own Take().
bool ShaderGrammarParser::ParseStateCommand()
{
    // A reference, so each command writes straight into the record on top of the stack. No case
    // here pushes or pops a state, which keeps it valid through the helper calls.
    ParserState& state = TopParserState();
    switch (Peek())
    {
        case LOD:
            Take();
            state.lod = TruncateShaderNumber(Expect(NUMBER).number);
            return true;
        case NAME:
        {
            Take();
            // The token is a temporary whose text is freed at the end of this statement, so the
            // capitalised copy has to be made within it.
            state.name = UpperCaseLetters(Expect(STRING).text.c_str());
            return true;
        }
        case TAGS:
            ParseTagsBlock(state.tags);
            return true;
        case BINDCHANNELS:
            ParseBindChannels(state);
            return true;
        case MATERIAL:
            ParseMaterialBlock(state);
            return true;
        case FOG:
            ParseFogBlock(state);
            return true;
        case STENCIL:
            ParseStencilBlock(state);
            return true;
        case COLOR:
            Take();
            ParseColor(state.color);
            return true;
        case LIGHTING:
            Take();
            state.lighting = ParseFlag();
            return true;
        case SEPARATESPECULAR:
            Take();
            state.separateSpecular = ParseFlag();
            return true;
        case COLORMATERIAL:
            Take();
            state.colorMaterial = Expect(COLOR_MATERIAL_MODE).integer;
            return true;
        case ALPHATOMASK:
            Take();
            ParseSwitchValue(state.alphaToMask);
            return true;
        case ZWRITE:
            Take();
            ParseSwitchValue(state.zWrite);
            return true;
        case ZTEST:
            Take();
            // ON and OFF are tokens of their own, not COMPARE_FUNC words, so they must be tried
            // before ParseEnumValue, which would refuse them.
            if (Accept(ON))
                state.zTest.SetLiteral(kCompareLessEqual);
            else if (Accept(OFF))
                state.zTest.SetLiteral(0.0f);
            else
                ParseEnumValue(state.zTest, COMPARE_FUNC);
            return true;
        case ALPHATEST:
            Take();
            // OFF is complete without a reference value. Returning here keeps the ParseFloatValue
            // below from demanding a number that the text does not have.
            if (Accept(OFF))
            {
                // The reference stays for a later ALPHATEST ON.
                state.alphaTestFunc.SetLiteral(0.0f);
                return true;
            }
            if (Accept(ON))
                state.alphaTestFunc.SetLiteral(kCompareLessEqual);
            else
                ParseEnumValue(state.alphaTestFunc, COMPARE_FUNC);
            // Every form but OFF needs a reference: ALPHATEST ON 0.5 stores function 4 and
            // reference 0.5.
            ParseFloatValue(state.alphaTestRef);
            return true;
        case CULL:
            Take();
            if (Accept(OFF))
                state.cullMode.SetLiteral(0.0f);
            else
                ParseEnumValue(state.cullMode, CULL_MODE);
            return true;
        case COLORMASK:
            Take();
            if (Accept(OFF))
                state.colorMask.SetLiteral(0.0f);
            else
                ParseEnumValue(state.colorMask, COLOR_MASK);
            return true;
        case BLEND:
            ParseBlend(state);
            return true;
        case BLENDOP:
            Take();
            ParseEnumValue(state.blendOp, BLEND_OPERATION);
            // The alpha operation is written in both branches, so one inherited from an enclosing
            // block does not survive a BLENDOP with a single operand. The copy also carries over a
            // property reference.
            if (Accept(','))
                ParseEnumValue(state.blendOpAlpha, BLEND_OPERATION);
            else
                state.blendOpAlpha = state.blendOp;
            return true;
        case OFFSET:
            Take();
            ParseFloatValue(state.offsetFactor);
            Expect(',');
            ParseFloatValue(state.offsetUnits);
            return true;
        case GPUPROGRAMID:
            Take();
            state.gpuProgramID = TruncateShaderNumber(Expect(NUMBER).number);
            return true;
        // Unlike the other commands this one leaves the state record alone: the program goes to
        // g_ParserProgramSlots, so it is not inherited through the state stack.
        case PROGRAM:
            ParseProgramBlock();
            return true;
        default:
            return false;
    }
}

// NUMBER, or a property.
void ShaderGrammarParser::ParseFloatValue(ParserValue& value)
{
    // The property form is tested first and anything else falls through to Expect, which makes a
    // token that is neither a syntax error. The taken token dies at the end of the statement, so
    // its text is good only for the duration of the SetProperty call.
    if (Peek() == BRACKET_NAME)
        value.SetProperty(Take().text.c_str());
    else
        value.SetLiteral(Expect(NUMBER).number);
}

// A word of the given class as its number, or a property.
void ShaderGrammarParser::ParseEnumValue(ParserValue& value, int32_t kind)
{
    // The kind limits which words are legal here: with CULL_MODE a blend factor is a syntax error.
    // The word's integer becomes a float because it shares the literal with plain numbers.
    if (Peek() == BRACKET_NAME)
        value.SetProperty(Take().text.c_str());
    else
        value.SetLiteral((float)Expect(kind).integer);
}

// ON 1, OFF 0, or a property.
void ShaderGrammarParser::ParseSwitchValue(ParserValue& value)
{
    // With three legal forms there is no single kind to hand to Expect, so the last branch raises
    // the syntax error itself.
    if (Accept(ON))
        value.SetLiteral(1.0f);
    else if (Accept(OFF))
        value.SetLiteral(0.0f);
    else if (Peek() == BRACKET_NAME)
        value.SetProperty(Take().text.c_str());
    else
        SyntaxError();
}

bool ShaderGrammarParser::ParseFlag()
{
    // The result is a plain bool with no room for a property name, so LIGHTING and
    // SEPARATESPECULAR take only the two words.
    if (Accept(ON))
        return true;
    Expect(OFF);
    return false;
}

// ( v , v , v ) with alpha 1, ( v , v , v , v ), or the whole colour from a property.
void ShaderGrammarParser::ParseColor(ParserColor& color)
{
    if (Peek() == BRACKET_NAME)
    {
        // Kept in a local so that the text lives until Init uses it below. The four channels are
        // zeroed first, so no literal from an inherited colour stays beside the property.
        ShaderToken name = Take();
        color.r.SetLiteral(0.0f);
        color.g.SetLiteral(0.0f);
        color.b.SetLiteral(0.0f);
        color.a.SetLiteral(0.0f);
        color.property.Init(name.text.c_str());
        return;
    }
    Expect('(');
    // Read into a fresh record and assigned whole at the end: this replaces an inherited property
    // name together with the channels, and a syntax error halfway leaves the target as it was.
    ParserColor read;
    ParseFloatValue(read.r);
    Expect(',');
    ParseFloatValue(read.g);
    Expect(',');
    ParseFloatValue(read.b);
    // The comma decides between the two forms: ( 1 , 0.5 , 0 ) ends with alpha 1, while a comma
    // after the third value makes a fourth one mandatory.
    if (Accept(','))
        ParseFloatValue(read.a);
    else
        read.a.SetLiteral(1.0f);
    Expect(')');
    color = read;
}

// BLEND OFF, BLEND src dest, or BLEND src dest , srcAlpha destAlpha.
void ShaderGrammarParser::ParseBlend(ParserState& state)
{
    Take();
    // OFF stands for the whole command: it stores source 1 and destination 0 for colour and alpha
    // alike, and no factors may follow.
    if (Accept(OFF))
    {
        state.srcBlend.SetLiteral(1.0f);
        state.srcBlendAlpha.SetLiteral(1.0f);
        state.destBlend.SetLiteral(0.0f);
        state.destBlendAlpha.SetLiteral(0.0f);
        return;
    }
    // Locals, because without a comma the same pair is needed a second time for alpha.
    ParserValue source, dest;
    ParseEnumValue(source, BLEND_FACTOR);
    ParseEnumValue(dest, BLEND_FACTOR);
    state.srcBlend = source;
    state.destBlend = dest;
    // After the comma both alpha factors are required. Without it the alpha pair is overwritten
    // with the colour pair, so a separate alpha blend inherited from an outer block is dropped.
    if (Accept(','))
    {
        ParseEnumValue(state.srcBlendAlpha, BLEND_FACTOR);
        ParseEnumValue(state.destBlendAlpha, BLEND_FACTOR);
    }
    else
    {
        state.srcBlendAlpha = source;
        state.destBlendAlpha = dest;
    }
}

// BINDCHANNELS { (BIND STRING , CHANNEL)+ }: refused pairs are reported and left out; the
// targets the block names replace the state's, the others stay.
void ShaderGrammarParser::ParseBindChannels(ParserState& state)
{
    Take();
    Expect('{');
    // Pairs are gathered apart from the state, since Merge needs the finished set of named targets
    // to know which inherited bindings to replace.
    ParserChannelBindings block;
    // The body runs before the test, so at least one BIND is required and empty braces are a
    // syntax error.
    do
    {
        Expect(BIND);
        ShaderToken source = Expect(STRING);
        Expect(',');
        const int32_t target = Expect(CHANNEL).integer;
        block.Bind(ShaderChannelFromName(source.text.c_str()), target, true, g_ParseErrors);
    } while (Peek() == BIND);
    Expect('}');
    ParserChannelBindings::Merge(state.channels, block);
}

// Items may come in any order and repeat, the last one winning, and a field that is not named
// keeps its inherited value. The loop takes the closing brace itself, so the caller continues
// right after the block.
void ShaderGrammarParser::ParseMaterialBlock(ParserState& state)
{
    Take();
    Expect('{');
    for (;;)
    {
        switch (Take().kind)
        {
            case AMBIENT:
                ParseColor(state.matAmbient);
                break;
            case DIFFUSE:
                ParseColor(state.matDiffuse);
                break;
            case SPECULAR:
                ParseColor(state.matSpecular);
                break;
            case EMISSION:
                ParseColor(state.matEmission);
                break;
            case SHININESS:
                ParseFloatValue(state.shininess);
                break;
            case '}':
                return;
            default:
                SyntaxError();
        }
    }
}

// Read in the lexer's fog mode, where OFF is a fog mode.
void ShaderGrammarParser::ParseFogBlock(ParserState& state)
{
    // The keyword and the brace are taken one at a time, and nothing beyond the brace is looked at
    // before the loop asks for it.
    Take();
    Expect('{');
    for (;;)
    {
        switch (Take().kind)
        {
            // The same token kind as the COLOR command, but inside this block it sets the fog's
            // colour and leaves state.color alone.
            case COLOR:
                ParseColor(state.fogColor);
                break;
            case MODE:
                // Stored as a bare integer, so the mode cannot come from a property, while the
                // density and the range can.
                state.fogMode = Expect(FOG_MODE).integer;
                break;
            case DENSITY:
                ParseFloatValue(state.fogDensity);
                break;
            case RANGE:
                // Start and end are set together; the comma and the second value are mandatory.
                ParseFloatValue(state.fogStart);
                Expect(',');
                ParseFloatValue(state.fogEnd);
                break;
            case '}':
                return;
            default:
                SyntaxError();
        }
    }
}

// Read in the lexer's stencil mode, where PASS and the operations are the stencil's words.
void ShaderGrammarParser::ParseStencilBlock(ParserState& state)
{
    Take();
    Expect('{');
    for (;;)
    {
        // Most items differ only in the field they fill and the class of word they accept. The
        // switch picks these two and the single ParseEnumValue after it does the reading. Both are
        // reset for every item, so a comparison's kind does not leak into the next operation.
        ParserValue* value = nullptr;
        int32_t kind = STENCIL_OP;
        switch (Take().kind)
        {
            // These three take a number or a property, not a word, so they read it at once and use
            // continue to bypass the shared read below.
            case REF:
                ParseFloatValue(state.stencilRef);
                continue;
            case READMASK:
                ParseFloatValue(state.stencilReadMask);
                continue;
            case WRITEMASK:
                ParseFloatValue(state.stencilWriteMask);
                continue;
            // Sets this one field only: COMP does not touch the front and back comparisons, which
            // have items of their own.
            case COMP:
                value = &state.stencilComp;
                kind = COMPARE_FUNC;
                break;
            case COMPFRONT:
                value = &state.stencilCompFront;
                kind = COMPARE_FUNC;
                break;
            case COMPBACK:
                value = &state.stencilCompBack;
                kind = COMPARE_FUNC;
                break;
            // From here on the items are operations and keep the default STENCIL_OP kind, so only
            // the target field is chosen.
            case STENCIL_PASS:
                value = &state.stencilPass;
                break;
            case STENCIL_FAIL:
                value = &state.stencilFail;
                break;
            case STENCIL_ZFAIL:
                value = &state.stencilZFail;
                break;
            case STENCIL_PASSFRONT:
                value = &state.stencilPassFront;
                break;
            case STENCIL_FAILFRONT:
                value = &state.stencilFailFront;
                break;
            case STENCIL_ZFAILFRONT:
                value = &state.stencilZFailFront;
                break;
            case STENCIL_PASSBACK:
                value = &state.stencilPassBack;
                break;
            case STENCIL_FAILBACK:
                value = &state.stencilFailBack;
                break;
            case STENCIL_ZFAILBACK:
                value = &state.stencilZFailBack;
                break;
            case '}':
                return;
            default:
                SyntaxError();
        }
        // The pointer is set whenever this line is reached: the number items continue, the closing
        // brace returns, and SyntaxError does not return.
        ParseEnumValue(*value, kind);
    }
}
} // namespace Glintmark
