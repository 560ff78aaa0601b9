// The engine's shutdown joins every thread the engine started: a program that starts the
// engine and returns at once, run a few hundred times, ends cleanly every time. Before, the
// procedural texture worker sometimes only began once the exit routines had taken the memory
// manager down, and the process crashed.

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace
{
ormel::support::ProgramRun RunStartStop(const char* arguments)
{
    // The build names the program relative to the test's own folder, where the test runs.
    std::string program = ORMEL_START_STOP_PROGRAM;
    if (program.find('/') == std::string::npos)
        program = "./" + program;
    return ormel::support::RunProgram("'" + program + "' " + arguments, 60);
}

// What a clean run prints: nothing the engine reports as wrong, no sanitizer report.
bool SaysNothingAlarming(const std::string& output)
{
    for (const char* alarming : {"still runs", "still there", "Sanitizer", "signal", "ERROR"})
        if (output.find(alarming) != std::string::npos)
            return false;
    return true;
}
} // namespace

TEST(EngineShutdown, StartingAndEndingTheEngineHundredsOfTimesNeverCrashes)
{
    // Three runs at a time; each line of runs stops at its first failure.
    const int kRunsPerLine = 100;
    std::vector<std::future<std::string>> lines;
    for (int line = 0; line < 3; ++line)
        lines.push_back(std::async(std::launch::async, [] {
            for (int run = 0; run < kRunsPerLine; ++run)
            {
                const ormel::support::ProgramRun result = RunStartStop("");
                if (result.status != 0 || !SaysNothingAlarming(result.output))
                    return "run " + std::to_string(run) + ": status " + std::to_string(result.status) + "\n" +
                           result.output;
            }
            return std::string();
        }));
    for (std::future<std::string>& line : lines)
        EXPECT_EQ(line.get(), "");
}
