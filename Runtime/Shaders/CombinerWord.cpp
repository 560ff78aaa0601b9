/*
 * Unpacks a combiner word with shifts and masks, bit 15 choosing between the two-operand and
 * three-operand layouts.
 */
#include "Runtime/Shaders/CombinerWord.h"

void DecodeCombinerWord(uint32_t word, int& operation, int sources[3], int modifiers[3], int& scale,
                        bool allowMultiplyAddSigned)
{
    sources[0] = (int)((word >> 16) & 3);
    modifiers[0] = (int)((word >> 18) & 0x3F);
    sources[1] = (int)(word & 3);
    modifiers[1] = (int)((word >> 2) & 0x3F);
    scale = (int)(word >> 24);
    if ((word & 0x8000u) == 0)
    {
        operation = (int)((word >> 8) & 0xFF);
        sources[2] = 0;
        modifiers[2] = 0;
        return;
    }
    // For 0x0101A900, bit 15 is set and bits 13-14 hold 1, a multiply-add: the texture times one
    // minus the texture's alpha, plus the previous stage, at scale 1.
    sources[2] = (int)((word >> 8) & 3);
    // Bit 10 (alpha of) is not read: the middle operand is always an alpha.
    modifiers[2] = kCombinerModifierAlpha | ((word & 0x800u) != 0 ? kCombinerModifierOneMinus : 0);
    switch ((word >> 13) & 3)
    {
    case 0:
        operation = kCombinerLerp;
        break;
    case 1:
        operation = kCombinerMultiplyAdd;
        break;
    case 2:
        operation = allowMultiplyAddSigned ? kCombinerMultiplyAddSigned : kCombinerLerp;
        break;
    default:
        operation = kCombinerMultiplySubtract;
        break;
    }
}
