#pragma once
// A program of the build run as a user runs it, from a shell command line: its standard
// output and error together and its exit status. A program that does not end is stopped after
// the seconds given (status 124).

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace ormel::support
{
struct ProgramRun
{
    int status = -1;
    std::string output;
};

inline ProgramRun RunProgram(const std::string& commandLine, int seconds)
{
    ProgramRun run;
    const std::string command = "timeout " + std::to_string(seconds) + " " + commandLine + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        run.output.append(buffer, read);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
} // namespace ormel::support
