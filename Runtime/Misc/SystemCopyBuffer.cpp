/*
 * One string, created on first use, is copied out on reading and replaced on writing.
 */
#include "Runtime/Misc/SystemCopyBuffer.h"

namespace
{
std::string& CopyBuffer()
{
    static std::string buffer;
    return buffer;
}
}

std::string GetSystemCopyBuffer()
{
    return CopyBuffer();
}

void SetSystemCopyBuffer(const std::string& text)
{
    CopyBuffer() = text;
}
