#pragma once
// What the tests that run the player share: the demo data folder written by the data builder,
// the lines a probe script of the test logged, and the player program run headless.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/Classes/DataFolderCache.h"
#include "support/ProgramRun.h"
#include "tests/Runtime/Core/LogRecorder.h"

#ifdef ORMEL_DATABUILDER_PROGRAM
// Writes the demo data folder into the bundle folder; true when it is there.
inline bool WriteDemoBundle(const std::string& bundle)
{
    return ormel::support::BuildDataFolder(ORMEL_DATABUILDER_PROGRAM, "", bundle);
}
#endif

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

typedef ormel::support::ProgramRun PlayerRun;

// The player program headless on the bundle folder with the further arguments; its standard
// output and error together. A player that does not end is stopped after `seconds` (status
// 124).
inline PlayerRun RunPlayerProgram(const std::string& program, const std::string& bundle, const std::string& arguments,
                                  int seconds)
{
    return ormel::support::RunProgram("'" + program + "' -batchmode -bundle '" + bundle + "' " + arguments, seconds);
}
