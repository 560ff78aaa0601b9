#pragma once
// Records every message reported through ReportLogMessage while it lives (text and mode),
// and keeps the console lines off standard output.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogMessage.h"

struct LoggedMessage
{
    std::string text;
    uint32_t mode;
};

class LogRecorder
{
public:
    LogRecorder()
    {
        Messages().clear();
        SetLogListener(Listen);
        SetConsoleOutputHook(Swallow);
    }
    ~LogRecorder()
    {
        SetLogListener(nullptr);
        SetConsoleOutputHook(nullptr);
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    const std::vector<LoggedMessage>& GetMessages() const { return Messages(); }
    size_t Count() const { return Messages().size(); }
    bool Empty() const { return Messages().empty(); }
    // The texts, one a line, for failure output.
    std::string Texts() const
    {
        std::string all;
        for (const LoggedMessage& message : Messages())
            all += message.text + "\n";
        return all;
    }
    // How many messages hold the text.
    int CountContaining(const std::string& part) const
    {
        int count = 0;
        for (const LoggedMessage& message : Messages())
            if (message.text.find(part) != std::string::npos)
                ++count;
        return count;
    }
    void Clear() { Messages().clear(); }

private:
    static std::vector<LoggedMessage>& Messages()
    {
        static std::vector<LoggedMessage> messages;
        return messages;
    }
    static void Listen(const char* text, int, const char*, int, uint32_t mode, int, int)
    {
        // The listener's text carries the script stack trace after a line break.
        std::string message = text;
        if (!message.empty() && message.back() == '\n')
            message.pop_back();
        Messages().push_back({message, mode});
    }
    static int Swallow(int, const char*, va_list) { return 0; }
};
