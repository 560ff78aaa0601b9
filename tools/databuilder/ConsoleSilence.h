#pragma once
// Keeps the engine's console lines off standard output while it lives.

#include <cstdarg>

#include "Runtime/Core/Log/LogMessage.h"

namespace databuilder
{
class ConsoleSilence
{
public:
    ConsoleSilence() { SetConsoleOutputHook(Swallow); }
    ~ConsoleSilence() { SetConsoleOutputHook(nullptr); }
    ConsoleSilence(const ConsoleSilence&) = delete;
    ConsoleSilence& operator=(const ConsoleSilence&) = delete;

private:
    static int Swallow(int, const char*, va_list) { return 0; }
};
} // namespace databuilder
