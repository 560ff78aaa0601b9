#pragma once
// Small pieces the texture classes share.

#include "Runtime/Core/Transfer/TransferOptions.h"

inline bool IsPowerOfTwoSide(int size)
{
    // 0 counts as a power of two: an empty texture needs no padding.
    return (size & (size - 1)) == 0;
}
