#pragma once
// What the software decoders' tests share.

#include <cstdint>

// The byte a decoder's output is filled with beforehand, so that the bytes it did not write
// can be counted.
inline constexpr uint8_t kUntouched = 0xCD;
