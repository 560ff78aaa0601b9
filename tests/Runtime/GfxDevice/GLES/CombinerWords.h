#pragma once
// Combiner words for the fixed-function tests, encoded as shader files store them.

#include <cstdint>

// Operation in bits 8-15, source A in 16-17 (modifier 18-23), source B in 0-1 (modifier
// 2-7), scale in 24-31. Sources: 0 previous, 1 texture, 2 constant, 3 vertex colour.
// Modifiers: 0 colour, 1 alpha, 2 one minus colour, 3 one minus alpha.
constexpr uint32_t CombinerWord(uint32_t operation, uint32_t sourceA, uint32_t sourceB, uint32_t scale = 1,
                                uint32_t modifierA = 0, uint32_t modifierB = 0)
{
    return (scale << 24) | (modifierA << 18) | (sourceA << 16) | (operation << 8) | (modifierB << 2) | sourceB;
}
// A three-operand word: bit 15, the selector in bits 13-14, the factor's source in bits 8-9
// and its one-minus bit in bit 11.
constexpr uint32_t ThreeOperandWord(uint32_t selector, uint32_t sourceA, uint32_t sourceB, uint32_t sourceF,
                                    bool oneMinusFactor = false)
{
    return (1u << 24) | (sourceA << 16) | 0x8000u | (selector << 13) | ((oneMinusFactor ? 1u : 0u) << 11) |
           (sourceF << 8) | sourceB;
}
