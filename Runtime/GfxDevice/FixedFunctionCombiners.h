#pragma once
// The texture combiners of the generated fixed-function programs: a stage's combiner word
// (as the shader language encodes it) decoded into an operation, three operands and a scale,
// and written as one statement of the fragment program. The shading languages differ only
// in their words (vector types, operand names) and in how far they take the dot3
// operations, which a dialect says.

#include <cstdint>
#include <string>

// Parts of a combiner statement: the whole colour, its rgb, its alpha.
enum CombinerPart
{
    kCombinerWhole = 0,
    kCombinerColor = 1,
    kCombinerAlpha = 2
};

// Decoded operations: 0 replace, 1 modulate, 2 add, 3 add signed, 4 subtract, 5 lerp, 6 dot3,
// 7 dot3 with alpha, 8 multiply-add, 9 multiply-subtract, 10 the three-operand form no
// generator writes.
enum
{
    kCombinerOpReplace = 0,
    kCombinerOpModulate = 1,
    kCombinerOpAdd = 2,
    kCombinerOpAddSigned = 3,
    kCombinerOpSubtract = 4,
    kCombinerOpLerp = 5,
    kCombinerOpDot3 = 6,
    kCombinerOpDot3Alpha = 7,
    kCombinerOpMultiplyAdd = 8,
    kCombinerOpMultiplySubtract = 9,
    kCombinerOpUnsupportedThreeOperand = 10
};

// Sources: 0 previous result, 1 the unit's texture, 2 its constant colour, 3 the vertex
// colour. Modifiers: 0 colour, 1 alpha, 2 one minus colour, 3 one minus alpha.
struct DecodedCombiner
{
    int operation;
    int sourceA, sourceB, sourceF;
    int modifierA, modifierB, modifierF;
    int scale;
    bool threeOperands;
};

// Bits 0-1 source B, 2-7 modifier B, 8-15 operation, 16-17 source A, 18-23 modifier A,
// 24-31 scale. With bit 15 the word is a three-operand form: bits 8-9 the factor's source,
// its modifier ((word >> 10) & 6) | 1, and bits 13-14 select lerp, multiply-add, the
// unsupported form and multiply-subtract. Without allowUnsupported that form is reported
// ("Combiner function not supported by OpenGLES, defaulting to LERP!") and lerps; with it
// the operation is 10.
DecodedCombiner DecodeCombiner(uint32_t word, bool allowUnsupported);

// The words of a shading language.
struct CombinerDialect
{
    // The vector types of the whole colour, its rgb and its alpha.
    const char* types[3];
    // Before an operand with a one-minus modifier.
    const char* oneMinus;
    // "half" in three components, subtracted by dot3.
    const char* half3;
    // The names of sources 0, 1 and 3; the constant colour's name is followed by the unit.
    const char* previous;
    const char* texture;
    const char* constantColor;
    const char* vertexColor;
    // Whether dot3 words are written for the colour and alpha parts too; without it a dot3
    // word writes the whole colour when asked for the colour part and nothing for the alpha.
    bool dot3InEveryPart;
    // Whether the three-operand form 10 reaches the writer (reported as unknown there).
    bool allowUnsupportedThreeOperand;
    // Reported for an operation outside the table, with the operation.
    const char* unknownOperationMessage;
};

extern const CombinerDialect kCombinerDialectGLSL;
extern const CombinerDialect kCombinerDialectMetal;

// Appends the statement of one combiner word of a unit for the part.
void WriteCombinerStatement(std::string& text, const CombinerDialect& dialect, int unit, uint32_t combiner, int part);
// Appends one operand: "(" [one minus] source ")" and the part's swizzle. An unknown source
// is printed ("Error: Unsupported combiner source %d\n") and reads as one.
void WriteCombinerOperand(std::string& text, const CombinerDialect& dialect, int unit, int part, int modifier,
                          int source);
