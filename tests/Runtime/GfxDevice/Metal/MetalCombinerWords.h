#pragma once
// Combiner words the Metal fixed-function tests share.

#include <cstdint>

// Modulate the texture with the vertex colour: bytes from the top are the scale, operand A
// (source 1, the texture), the operation (1) and operand B (source 3, the vertex colour).
inline constexpr uint32_t kModulateTexturePrimary = 0x01010103u;
