#pragma once
// Small pieces the texture classes share.

#include "Runtime/Core/Transfer/TransferOptions.h"

// Stored meta flags of the fields that are shown but not edited.
inline constexpr TransferMetaFlags kNotEditableMask = 16;

inline bool IsPowerOfTwoSide(int size)
{
    // 0 counts as a power of two: an empty texture needs no padding.
    return (size & (size - 1)) == 0;
}
