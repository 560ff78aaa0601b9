/*
 * Names are hashed a byte at a time through a 256 entry table that std::call_once fills, so
 * concurrent first users wait for one filling. Each reader goes through GetCrc32Table and cannot
 * see the table unfilled.
 */
#include "Runtime/Animator/corvane/Crc32.h"

#include <cstring>
#include <mutex>

namespace corvane
{
namespace
{
uint32_t s_Crc32Table[256];
std::once_flag s_Crc32TableFilled;

void FillCrc32Table()
{
    // The polynomial bit-reflected, as the reflected table takes it.
    const uint32_t reflectedPolynomial = 0xEDB88320u;
    for (uint32_t index = 0; index < 256; ++index)
    {
        // Index 128 shifts down to 1 in seven steps, and the eighth makes entry 128 the polynomial
        // itself.
        uint32_t value = index;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) != 0 ? (value >> 1) ^ reflectedPolynomial : value >> 1;
        s_Crc32Table[index] = value;
    }
}
} // namespace

void InitCrc32Table()
{
    std::call_once(s_Crc32TableFilled, FillCrc32Table);
}

const uint32_t* GetCrc32Table()
{
    InitCrc32Table();
    return s_Crc32Table;
}

uint32_t Crc32Feed(uint32_t running, const void* data, size_t length)
{
    const uint32_t* table = GetCrc32Table();
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < length; ++i)
        running = table[(running ^ bytes[i]) & 0xFF] ^ (running >> 8);
    return running;
}

uint32_t Crc32OfName(const char* name)
{
    return ~Crc32Feed(0xFFFFFFFFu, name, std::strlen(name));
}

uint32_t AppendPathHash(uint32_t running, const char* name)
{
    // An empty first name leaves the value all ones, so the name after it gets no slash either.
    if (running != 0xFFFFFFFFu)
        running = Crc32Feed(running, "/", 1);
    return Crc32Feed(running, name, std::strlen(name));
}
} // namespace corvane
