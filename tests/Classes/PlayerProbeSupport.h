#pragma once
// What the tests that run the player in their process share: the demo data folder written by
// the data builder, and the lines a probe script of the test logged.
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/Runtime/Core/LogRecorder.h"

// Writes the demo data folder into the bundle folder; the data builder's exit status.
inline int WriteDemoBundle(const std::string& bundle)
{
    std::string command = std::string(ORMEL_DATABUILDER_PROGRAM) + " '" + bundle + "'";
    return std::system(command.c_str());
}

// The first line of each logged message that starts with the prefix (the script's stack trace
// follows it), the prefix taken off.
inline std::vector<std::string> ProbeLines(const LogRecorder& log, const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind(prefix, 0) == 0)
            lines.push_back(message.text.substr(prefix.size(), message.text.find('\n') - prefix.size()));
    return lines;
}
