#include "Runtime/Core/Utilities/UUID.h"

#include <cerrno>
#include <cstring>
#include <sys/random.h>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"

bool GenerateUUID(uint8_t uuid[16])
{
    size_t filled = 0;
    while (filled < 16)
    {
        ssize_t got = getrandom(uuid + filled, 16 - filled, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            // The kernel's source is always there on supported systems; an identifier that
            // is not random must not pass for one, and half-read bytes are never handed on.
            ErrorString(FormatString("Failed to read the system's random source (errno:%d)", errno).c_str());
            memset(uuid, 0, 16);
            return false;
        }
        filled += (size_t)got;
    }
    // Version 4 (random) and the standard variant, as the platform's service makes them.
    uuid[6] = (uint8_t)((uuid[6] & 0x0F) | 0x40);
    uuid[8] = (uint8_t)((uuid[8] & 0x3F) | 0x80);
    return true;
}

std::string UUIDToString(const uint8_t uuid[16])
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i)
    {
        text[i * 2] = kDigits[uuid[i] & 0x0F];
        text[i * 2 + 1] = kDigits[uuid[i] >> 4];
    }
    return text;
}
