#pragma once

#include <cstdint>

// Turns the counts of each byte value into the place where that value's first item goes (an
// exclusive prefix sum): the step between counting and scattering in one pass of a stable
// radix sort over a byte.
inline void RadixCountsToStarts(uint32_t (&counts)[256])
{
    uint32_t sum = 0;
    for (uint32_t& count : counts)
    {
        const uint32_t n = count;
        count = sum;
        sum += n;
    }
}
