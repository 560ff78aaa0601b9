/*
 * Computes two Murmur hashes and a CRC-32 over raw bytes. Both Murmur functions consume whole
 * blocks first, then fold in the leftover bytes, then shift and multiply to spread the last input
 * across the result. Blocks are assembled byte by byte, so results do not depend on the
 * processor's byte order or on alignment.
 */
#include "Runtime/Core/Utilities/HashFunctions.h"

#include <zlib.h>

#include <algorithm>

namespace
{
const uint32_t kMurmur32Multiplier = 0x5bd1e995;
const int kMurmur32Shift = 24;
const uint64_t kMurmur64Multiplier = 0xc6a4a7935bd1e995ULL;
const int kMurmur64Shift = 47;

inline void Mix32(uint32_t& hash, uint32_t word)
{
    word *= kMurmur32Multiplier;
    word ^= word >> kMurmur32Shift;
    word *= kMurmur32Multiplier;
    hash *= kMurmur32Multiplier;
    hash ^= word;
}

// Blocks are read little-endian whatever their alignment.
inline uint32_t Read32(const unsigned char* bytes)
{
    return (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) | ((uint32_t)bytes[3] << 24);
}

inline uint64_t Read64(const unsigned char* bytes)
{
    return (uint64_t)Read32(bytes) | ((uint64_t)Read32(bytes + 4) << 32);
}
}

uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed)
{
    const unsigned char* bytes = (const unsigned char*)data;
    uint32_t hash = seed;
    uint32_t remaining = (uint32_t)length;
    while (remaining >= 4)
    {
        Mix32(hash, Read32(bytes));
        bytes += 4;
        remaining -= 4;
    }
    // The tail is mixed in even when no bytes remain, as 0, and the length after it. Leftover
    // bytes 01 02 03 give the tail 0x030201.
    uint32_t tail = 0;
    switch (remaining)
    {
        case 3: tail ^= (uint32_t)bytes[2] << 16; [[fallthrough]];
        case 2: tail ^= (uint32_t)bytes[1] << 8; [[fallthrough]];
        case 1: tail ^= bytes[0];
    }
    Mix32(hash, tail);
    Mix32(hash, (uint32_t)length);
    hash ^= hash >> 13;
    hash *= kMurmur32Multiplier;
    hash ^= hash >> 15;
    return hash;
}

uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed)
{
    const unsigned char* bytes = (const unsigned char*)data;
    // The length enters through the starting value here, whereas MurmurHash2A mixes it in at the
    // end.
    uint64_t hash = seed ^ ((uint64_t)length * kMurmur64Multiplier);
    // Rounds down to whole blocks: a length of 21 puts the end at byte 16 and leaves 5 for the
    // switch.
    const unsigned char* end = bytes + (length / 8) * 8;
    for (; bytes != end; bytes += 8)
    {
        uint64_t word = Read64(bytes);
        word *= kMurmur64Multiplier;
        word ^= word >> kMurmur64Shift;
        word *= kMurmur64Multiplier;
        hash ^= word;
        hash *= kMurmur64Multiplier;
    }
    switch (length & 7)
    {
        case 7: hash ^= (uint64_t)bytes[6] << 48; [[fallthrough]];
        case 6: hash ^= (uint64_t)bytes[5] << 40; [[fallthrough]];
        case 5: hash ^= (uint64_t)bytes[4] << 32; [[fallthrough]];
        case 4: hash ^= (uint64_t)bytes[3] << 24; [[fallthrough]];
        case 3: hash ^= (uint64_t)bytes[2] << 16; [[fallthrough]];
        case 2: hash ^= (uint64_t)bytes[1] << 8; [[fallthrough]];
        // Every non-empty tail falls through to this multiplication; a length divisible by 8 skips
        // it.
        case 1: hash ^= (uint64_t)bytes[0]; hash *= kMurmur64Multiplier;
    }
    hash ^= hash >> kMurmur64Shift;
    hash *= kMurmur64Multiplier;
    hash ^= hash >> kMurmur64Shift;
    return hash;
}

uint32_t ComputeCRC32(const void* data, size_t length)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    const Bytef* bytes = static_cast<const Bytef*>(data);
    // zlib takes lengths in 32-bit pieces.
    while (length > 0)
    {
        // Each piece is at most 1 GiB, so the cast to uInt loses nothing, and the running crc
        // carries over between pieces. With length 0 the loop is skipped and the result is 0.
        const uInt piece = (uInt)std::min<size_t>(length, 0x40000000u);
        crc = crc32(crc, bytes, piece);
        bytes += piece;
        length -= piece;
    }
    return (uint32_t)crc;
}
