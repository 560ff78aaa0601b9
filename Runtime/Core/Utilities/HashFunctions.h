#pragma once
// The published MurmurHash2A (32-bit) and MurmurHash64A (64-bit) hashes, and the standard
// CRC-32 (zlib's).

#include <cstddef>
#include <cstdint>

uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed);
uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed);
// The standard CRC-32 of the bytes (the same as zlib's crc32).
uint32_t ComputeCRC32(const void* data, size_t length);
