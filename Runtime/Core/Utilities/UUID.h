#pragma once
// Random 16-byte identifiers and their text form; the asset-bundle disk cache names its
// temporary folders with them.

#include <cstdint>
#include <string>

// A random (version 4) identifier from the system's random source. When the source fails
// the failure is reported, the bytes are all zero and the answer is false: an identifier
// that is not random must not be used as one.
bool GenerateUUID(uint8_t uuid[16]);
// 32 lower-case hexadecimal characters: each byte's low digit, then its high digit, bytes
// in order (the four 32-bit little-endian words, lowest 4 bits first).
std::string UUIDToString(const uint8_t uuid[16]);
