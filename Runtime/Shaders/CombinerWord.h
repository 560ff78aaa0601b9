#pragma once
// The 32-bit combiner word of a fixed-function texture stage, as the shader parser encodes
// it (bytes from the top: scale, operand A, operation, operand B; an operand byte holds the
// source in bits 0-1, "alpha of" in bit 2 and "one minus" in bit 3), decoded into an
// operation, three operands and a scale for the devices' combiner generators.

#include <cstdint>

enum CombinerSource : int32_t
{
    kCombinerSourcePrevious = 0,
    kCombinerSourceTexture = 1,
    kCombinerSourceConstant = 2,
    kCombinerSourcePrimary = 3
};

// Modifier bits of an operand.
enum : int32_t
{
    kCombinerModifierAlpha = 1,
    kCombinerModifierOneMinus = 2
};

// With A, B and X the operands after their modifiers; the result is multiplied by the scale
// when that is not 1.
enum CombinerOperation : int32_t
{
    kCombinerReplace = 0,          // A
    kCombinerModulate = 1,         // A * B
    kCombinerAdd = 2,              // A + B
    kCombinerAddSigned = 3,        // A + B - 0.5
    kCombinerSubtract = 4,         // A - B
    kCombinerLerp = 5,             // B + (A - B) * X
    kCombinerDot3 = 6,             // 4 * dot(A.rgb - 0.5, B.rgb - 0.5)
    kCombinerDot3RGBA = 7,         // the same into all four channels
    kCombinerMultiplyAdd = 8,      // A * X + B
    kCombinerMultiplySubtract = 9, // A * X - B
    kCombinerMultiplyAddSigned = 10 // A * X + B - 0.5
};

// Operands 0, 1 and 2 are A, B and X (the middle operand of the three-operand forms, always
// taken as an alpha). Nothing is refused here: an operation or source the generators do
// not know is passed on for them to report. Without multiply-add-signed the form that asks
// for it interpolates.
void DecodeCombinerWord(uint32_t word, int& operation, int sources[3], int modifiers[3], int& scale,
                        bool allowMultiplyAddSigned);
