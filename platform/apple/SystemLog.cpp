#include "platform/apple/SystemLog.h"

#include <syslog.h>

#include <cstdio>
#include <mutex>

namespace apple
{
namespace
{
std::mutex s_SystemLogMutex;
bool s_RecordingSystemLog = false;
std::vector<std::string> s_RecordedSystemLog;

// "%@" becomes "%s"; "%%" stays whole so that "%%@" is a per cent sign and an at sign.
std::string PrintfFormat(const char* format)
{
    std::string result;
    for (const char* c = format; *c != '\0'; ++c)
    {
        result += *c;
        if (*c != '%')
            continue;
        if (c[1] == '@')
        {
            result += 's';
            ++c;
        }
        else if (c[1] == '%')
            result += *++c;
    }
    return result;
}
} // namespace

void NSLogv(const char* format, va_list arguments)
{
    if (format == nullptr)
        return;
    std::string printfFormat = PrintfFormat(format);
    va_list measure;
    va_copy(measure, arguments);
    int length = std::vsnprintf(nullptr, 0, printfFormat.c_str(), measure);
    va_end(measure);
    if (length < 0)
        return;
    std::string line((size_t)length, '\0');
    std::vsnprintf(line.data(), line.size() + 1, printfFormat.c_str(), arguments);

    std::lock_guard<std::mutex> lock(s_SystemLogMutex);
    if (s_RecordingSystemLog)
    {
        s_RecordedSystemLog.push_back(std::move(line));
        return;
    }
    // The line is data, never a format of syslog's own.
    syslog(LOG_NOTICE, "%s", line.c_str());
}

void NSLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    NSLogv(format, arguments);
    va_end(arguments);
}

void StartRecordingSystemLog()
{
    std::lock_guard<std::mutex> lock(s_SystemLogMutex);
    s_RecordingSystemLog = true;
}

void StopRecordingSystemLog()
{
    std::lock_guard<std::mutex> lock(s_SystemLogMutex);
    s_RecordingSystemLog = false;
    std::vector<std::string>().swap(s_RecordedSystemLog);
}

std::vector<std::string> RecordedSystemLog()
{
    std::lock_guard<std::mutex> lock(s_SystemLogMutex);
    return s_RecordedSystemLog;
}
} // namespace apple
