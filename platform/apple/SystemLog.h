#pragma once
// The system log: the platform's logging call writes each line to syslog(3) under the
// program's name. Its formats are printf's with one addition, "%@", which takes an object's
// description; here every object arrives as its UTF-8 text (a const char*). Tests record the
// lines instead of sending them to syslog. Safe to call from any thread.

#include <cstdarg>
#include <string>
#include <vector>

namespace apple
{
void NSLog(const char* format, ...);
void NSLogv(const char* format, va_list arguments);

// While recording, lines are kept in order and nothing reaches syslog; stopping forgets them.
void StartRecordingSystemLog();
void StopRecordingSystemLog();
std::vector<std::string> RecordedSystemLog();
} // namespace apple
