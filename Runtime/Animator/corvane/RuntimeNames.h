#pragma once
// The names the runtime knows, each with its identifier (the CRC-32 of the name), so that
// code can take the identifier of name number i without hashing text: entry 43 is
// "GravityWeight".

#include <cstdint>

namespace corvane
{
const int kRuntimeNameCount = 103;
const int kGravityWeightName = 43;

// The identifier of entry index (0 to 102); the table is built on the first call, once,
// also when several threads ask first together. 0 for an index outside the table.
uint32_t GetRuntimeIdentifier(int index);
// The name of entry index; null outside the table.
const char* GetRuntimeName(int index);
} // namespace corvane
