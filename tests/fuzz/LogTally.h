#pragma once
// The engine's log while a fuzz input runs, counted rather than recorded: how many messages
// came, and the texts of the errors alone (those are what a harness reports as its fault; the
// ordinary lines of a refused input are many and never read). Console lines are dropped before
// they are formatted.
//
// A process with a script domain attaches the script stack trace to every message logged on
// the main thread by running a script method; no harness reads those traces, so the harness may
// hand the stack-trace callback it knows to SuspendStackTraces: it is off while the tally lives
// and set again after.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Log/LogMessage.h"

class LogTally
{
public:
    // The modes a harness counts as an error logged.
    static constexpr uint32_t kErrorModes = kLogModeError | kLogModeAssert | kLogModeException | kLogModeScriptError;

    LogTally()
    {
        State() = {};
        SetLogListener(Listen);
        SetConsoleOutputHook(Swallow);
    }
    ~LogTally()
    {
        SetLogListener(nullptr);
        SetConsoleOutputHook(nullptr);
        if (m_Restore != nullptr)
            SetReportLogCallback(m_Restore);
    }
    LogTally(const LogTally&) = delete;
    LogTally& operator=(const LogTally&) = delete;

    void SuspendStackTraces(ReportLogCallback provider)
    {
        m_Restore = provider;
        SetReportLogCallback(nullptr);
    }

    size_t Count() const { return State().count; }
    // The errors' texts in the order logged (with the stack trace when it was not suspended).
    const std::vector<std::string>& Errors() const { return State().errors; }
    void Clear() { State() = {}; }

private:
    struct Tally
    {
        size_t count = 0;
        std::vector<std::string> errors;
    };
    static Tally& State()
    {
        static Tally tally;
        return tally;
    }
    static void Listen(const char* text, int, const char*, int, uint32_t mode, int, int)
    {
        Tally& tally = State();
        ++tally.count;
        if ((mode & kErrorModes) == 0)
            return;
        // The listener's text carries the script stack trace after a line break.
        std::string message = text;
        if (!message.empty() && message.back() == '\n')
            message.pop_back();
        tally.errors.push_back(std::move(message));
    }
    static int Swallow(int, const char*, va_list) { return 0; }

    ReportLogCallback m_Restore = nullptr;
};
