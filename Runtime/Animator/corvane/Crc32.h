#pragma once
// The CRC-32 of the runtime's names and path hashes: the standard reflected table of the
// polynomial 0x04C11DB7, filled once for the process. A path hash feeds the names of a
// transform path with "/" between them and is the complement of the running value.

#include <cstddef>
#include <cstdint>

namespace corvane
{
// Fills the table and marks it filled; calling it again does nothing. Thread-safe.
void InitCrc32Table();
// The table, filled first when needed.
const uint32_t* GetCrc32Table();
// Feeds bytes into a running value (all ones before anything is fed).
uint32_t Crc32Feed(uint32_t running, const void* data, size_t length);
// The CRC-32 of a name: the complement of the running value after feeding it.
uint32_t Crc32OfName(const char* name);
// Feeds name, after "/" unless nothing was fed yet (running all ones); the path hash of the
// names fed so far is the complement of the result.
uint32_t AppendPathHash(uint32_t running, const char* name);
// The same, under the name the animator's path hashes use.
inline uint32_t ComputePathHash(uint32_t running, const char* name)
{
    return AppendPathHash(running, name);
}
// The name hash of the animator's parameters, states and nodes: the CRC-32 of the name's
// bytes, as scripts see it (signed).
inline int32_t StringToHash(const char* name)
{
    return (int32_t)Crc32OfName(name);
}
} // namespace corvane
