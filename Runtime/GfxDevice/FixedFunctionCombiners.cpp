/*
 * Turns packed combiner words into the text of fragment program statements. WriteCombinerStatement
 * decodes a word with DecodeCombiner, chooses an expression by its operation and has
 * WriteCombinerOperand append the operands, so the text grows from left to right in one string.
 * The dialect supplies the words and two switches: one acts while decoding, the other before any
 * text is written. Nothing is kept between calls.
 */
#include "Runtime/GfxDevice/FixedFunctionCombiners.h"

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"

// A dot3 word is written once, as the whole colour, and the unsupported three-operand form has
// become a lerp before the writer sees it.
const CombinerDialect kCombinerDialectGLSL = {
    {"vec4", "vec3", "float"}, "vec4(1.0) - ", "vec3(0.5)", "prev", "texture", "_glesTextureEnvColor", "v_color",
    false, false, "Error: Unsupported combiner operation %d\n",
};

// The unsupported form reaches the writer as operation 10, which is reported there and written as
// ones.
const CombinerDialect kCombinerDialectMetal = {
    {"float4", "float3", "float"}, "float4(1.0) - ", "float3(0.5)", "prev", "texture", "mtl_u.textureEnvColor",
    "mtl_i.v_color", true, true, "Error: Unknown combiner operation %d\n",
};

DecodedCombiner DecodeCombiner(uint32_t word, bool allowUnsupported)
{
    DecodedCombiner c;
    // Example: 0x01010103 gives source B 3, operation 1, source A 1, both modifiers 0 and scale 1.
    // For the whole colour in GLSL that becomes color = (texture).rgba * (v_color).rgba;
    c.sourceB = (int)(word & 3);
    c.modifierB = (int)((word >> 2) & 0x3F);
    c.sourceA = (int)((word >> 16) & 3);
    c.modifierA = (int)((word >> 18) & 0x3F);
    c.scale = (int)(word >> 24);
    c.threeOperands = (word & 0x8000) != 0;
    if (!c.threeOperands)
    {
        c.operation = (int)((word >> 8) & 0xFF);
        c.sourceF = 0;
        c.modifierF = 0;
        return c;
    }
    c.sourceF = (int)((word >> 8) & 3);
    // The low bit is forced on so that the factor reads alpha: 1 is plain alpha, and bit 11 of the
    // word makes it 3, one minus alpha.
    c.modifierF = (int)(((word >> 10) & 6) | 1);
    static const int kThreeOperandOperations[4] = {kCombinerOpLerp, kCombinerOpMultiplyAdd,
                                                   kCombinerOpUnsupportedThreeOperand, kCombinerOpMultiplySubtract};
    c.operation = kThreeOperandOperations[(word >> 13) & 3];
    if (c.operation == kCombinerOpUnsupportedThreeOperand && !allowUnsupported)
    {
        ErrorString("Combiner function not supported by OpenGLES, defaulting to LERP!");
        c.operation = kCombinerOpLerp;
    }
    return c;
}

void WriteCombinerOperand(std::string& text, const CombinerDialect& dialect, int unit, int part, int modifier,
                          int source)
{
    text += "(";
    // The subtraction goes inside the parentheses, so the swizzle picks from the inverted value,
    // as in (vec4(1.0) - prev).rgb.
    if (modifier == 2 || modifier == 3)
        text += dialect.oneMinus;
    switch (source)
    {
    case 0:
        text += dialect.previous;
        break;
    case 1:
        text += dialect.texture;
        break;
    case 2:
        text += dialect.constantColor;
        text += std::to_string(unit);
        break;
    case 3:
        text += dialect.vertexColor;
        break;
    default:
        PrintConsole("Error: Unsupported combiner source %d\n", source);
        text += dialect.types[kCombinerWhole];
        text += "(1.0)";
        break;
    }
    text += ")";
    if (modifier == 0 || modifier == 2)
        text += part == kCombinerWhole ? ".rgba" : part == kCombinerColor ? ".rgb" : ".a";
    else if (modifier == 1 || modifier == 3)
        text += part == kCombinerWhole ? ".aaaa" : part == kCombinerColor ? ".aaa" : ".a";
}

void WriteCombinerStatement(std::string& text, const CombinerDialect& dialect, int unit, uint32_t combiner, int part)
{
    const DecodedCombiner c = DecodeCombiner(combiner, dialect.allowUnsupportedThreeOperand);
    const bool dot3 = !c.threeOperands && (c.operation == kCombinerOpDot3 || c.operation == kCombinerOpDot3Alpha);
    if (dot3 && !dialect.dot3InEveryPart)
    {
        if (part == kCombinerAlpha)
            return;
        // Must change before the target swizzle and T are chosen from it below.
        if (part == kCombinerColor)
            part = kCombinerWhole;
    }

    text += "        color";
    text += part == kCombinerWhole ? "" : part == kCombinerColor ? ".rgb" : ".a";
    text += " = ";
    // These append at once, so each case must call them in the order in which the operands stand
    // in the text.
    auto A = [&](int p) { WriteCombinerOperand(text, dialect, unit, p, c.modifierA, c.sourceA); };
    auto B = [&](int p) { WriteCombinerOperand(text, dialect, unit, p, c.modifierB, c.sourceB); };
    auto F = [&](int p) { WriteCombinerOperand(text, dialect, unit, p, c.modifierF, c.sourceF); };
    const char* T = dialect.types[part];
    // 4 dot((A.rgb - 0.5), (B.rgb - 0.5)) after the opening given.
    auto dot3Of = [&](const char* opening) {
        text += opening;
        A(kCombinerColor);
        text += " - ";
        text += dialect.half3;
        text += ", ";
        B(kCombinerColor);
        text += " - ";
        text += dialect.half3;
        text += ")";
    };
    switch (c.operation)
    {
    case kCombinerOpReplace:
        A(part);
        break;
    case kCombinerOpModulate:
        A(part);
        text += " * ";
        B(part);
        break;
    case kCombinerOpAdd:
        text += "(";
        A(part);
        text += " + ";
        B(part);
        text += ")";
        break;
    case kCombinerOpAddSigned:
        text += "(";
        A(part);
        text += " + ";
        B(part);
        text += " - ";
        text += T;
        text += "(0.5))";
        break;
    case kCombinerOpSubtract:
        text += "(";
        A(part);
        text += " - ";
        B(part);
        text += ")";
        break;
    case kCombinerOpLerp:
        // A factor of 0 gives B and a factor of 1 gives A. The factor is always asked for as the
        // alpha part, whatever part is written.
        text += "mix(";
        B(part);
        text += ", ";
        A(part);
        text += ", ";
        F(kCombinerAlpha);
        text += ")";
        break;
    case kCombinerOpDot3:
        text += T;
        // The dot product fills rgb only; alpha is taken from operand A.
        if (part == kCombinerWhole)
        {
            text += "(";
            text += dialect.types[kCombinerColor];
            dot3Of("(4.0 * dot(");
            text += "), ";
            A(kCombinerAlpha);
            text += ")";
        }
        else
        {
            dot3Of("(4.0* dot(");
            text += ")";
        }
        break;
    case kCombinerOpDot3Alpha:
        text += T;
        dot3Of("(4.0 * dot(");
        text += ")";
        break;
    case kCombinerOpMultiplyAdd:
        text += "(";
        A(part);
        text += " * ";
        F(part);
        text += " + ";
        B(part);
        text += ")";
        break;
    case kCombinerOpMultiplySubtract:
        text += "(";
        A(part);
        text += " * ";
        F(part);
        text += " - ";
        B(part);
        text += ")";
        break;
    default:
        // The message serves as a format string for this one integer, so a dialect's text must
        // hold exactly one %d.
        ErrorString(FormatString(dialect.unknownOperationMessage, c.operation).c_str());
        text += T;
        text += "(1.0)";
        break;
    }
    // Multiplies the whole expression, which needs the sums above to stand in parentheses. A scale
    // of 2 appends * float(2.0).
    if (c.scale != 1)
        text += " * float(" + std::to_string(c.scale) + ".0)";
    text += ";\n";
}
