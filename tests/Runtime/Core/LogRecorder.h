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
    // The object the message names (0: none), and where it was reported.
    int instanceID = 0;
    std::string file;
    int line = 0;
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
    // The texts of the exceptions logged (a script's, caught by the engine), one a line.
    std::string Exceptions() const
    {
        std::string all;
        for (const LoggedMessage& message : Messages())
            if ((message.mode & kLogModeException) != 0)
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
    static void Listen(const char* text, int, const char* file, int line, uint32_t mode, int instanceID, int)
    {
        // The listener's text carries the script stack trace after a line break.
        std::string message = text;
        if (!message.empty() && message.back() == '\n')
            message.pop_back();
        Messages().push_back({message, mode, instanceID, file != nullptr ? file : "", line});
    }
    static int Swallow(int, const char*, va_list) { return 0; }
};
