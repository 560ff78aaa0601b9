#pragma once
// Collects every console line the engine writes while it lives, and keeps them off
// standard output.

#include <cstdarg>
#include <string>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"

class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        Text().clear();
        SetConsoleOutputHook(Collect);
    }
    ~ConsoleCapture() { SetConsoleOutputHook(nullptr); }

    const std::string& GetText() const { return Text(); }
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }
    void Clear() { Text().clear(); }

private:
    static std::string& Text()
    {
        static std::string text;
        return text;
    }

    static int Collect(int, const char* format, va_list arguments)
    {
        Text() += FormatStringVA(format, arguments);
        return 0;
    }
};
