#pragma once
// A program run as a process of its own and timed from outside: the benchmarks whose subject is a
// whole process (the player's start-up, a play-through) start it with posix_spawn, hand it the
// write end of a pipe as file descriptor 3 (ORMEL_MEASURE_FD=3: the player's marks,
// Classes/MeasureMarks.h) and read its lines as they come, each with the monotonic clock's
// reading of the parent's start of the process, so that "present <ns> ..." marks give the time
// from the process's start to that present. The run's whole time is taken at its exit, with its
// peak resident memory from the kernel's accounting (wait4).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace ormel::bench
{
inline long long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// A program the build names by its path from this program's own folder.
inline std::string ProgramBesideThisOne(const char* built)
{
    std::filesystem::path path(built);
    if (path.is_relative())
        path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / path;
    return path.lexically_normal().string();
}

struct ProcessRun
{
    // Whether the process started, was not timed out and (unless stopped at a mark) ended with
    // status 0; otherwise `error` says why.
    bool ok = false;
    std::string error;
    int status = -1;
    // The parent's clock when the process was started, and the seconds to its exit.
    long long startNanoseconds = 0;
    double wholeSeconds = 0.0;
    // The seconds from the start to the mark the run waited for (0 when none was waited for).
    double markSeconds = 0.0;
    // The largest resident set of the process, in bytes.
    long long peakResidentBytes = 0;
    // Every line written to descriptor 3.
    std::vector<std::string> lines;
};

// The time a "present <ns> <level>" mark gives after `start`, when the line is one; the level
// into `level`.
inline bool ReadPresentMark(const std::string& line, long long start, double& seconds, std::string& level)
{
    if (line.compare(0, 8, "present ") != 0)
        return false;
    char* end = nullptr;
    const long long at = std::strtoll(line.c_str() + 8, &end, 10);
    if (end == line.c_str() + 8 || *end != ' ')
        return false;
    level = std::string(end + 1);
    seconds = (double)(at - start) * 1e-9;
    return true;
}

// Runs `arguments` (the program first) with the environment's variables and `environment`'s
// ("NAME=value") on top, its standard output and error into `output` ("/dev/null" when empty).
// When `stopAt` is given, each line is shown to it as it comes; the first line it accepts gives
// the mark's time and the process is killed there (its status then does not count). A run
// taking longer than `timeoutSeconds` is killed and fails.
inline ProcessRun RunMeasured(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                              double timeoutSeconds, const std::function<bool(const ProcessRun&, const std::string&)>& stopAt = {},
                              const std::string& output = "")
{
    ProcessRun run;
    int marks[2];
    if (pipe2(marks, O_CLOEXEC) != 0)
        return (run.error = "no pipe for the marks", run);
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        const char* equals = std::strchr(*variable, '=');
        const std::string name(*variable, equals != nullptr ? (size_t)(equals - *variable) : std::strlen(*variable));
        const bool replaced = std::any_of(environment.begin(), environment.end(), [&](const std::string& given) {
            return given.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (!replaced && name != "ORMEL_MEASURE_FD")
            variables.push_back(*variable);
    }
    variables.insert(variables.end(), environment.begin(), environment.end());
    variables.push_back("ORMEL_MEASURE_FD=3");
    std::vector<char*> envp, argv;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    for (std::string& argument : args)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string outputPath = output.empty() ? "/dev/null" : output;
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_adddup2(&actions, marks[1], 3);
    pid_t pid = -1;
    run.startNanoseconds = MonotonicNanoseconds();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(marks[1]);
    if (spawned != 0)
    {
        close(marks[0]);
        return (run.error = "cannot start " + arguments[0] + ": " + std::strerror(spawned), run);
    }
    const long long deadline = run.startNanoseconds + (long long)(timeoutSeconds * 1e9);
    std::string pending;
    bool stopped = false, timedOut = false;
    char block[4096];
    for (;;)
    {
        const long long left = deadline - MonotonicNanoseconds();
        if (left <= 0)
        {
            timedOut = true;
            break;
        }
        pollfd wait{marks[0], POLLIN, 0};
        const int ready = poll(&wait, 1, (int)std::min<long long>(left / 1000000 + 1, 1000));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t count = read(marks[0], block, sizeof(block));
        if (count <= 0)
            break;
        pending.append(block, (size_t)count);
        for (size_t end; !stopped && (end = pending.find('\n')) != std::string::npos;)
        {
            run.lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
            if (stopAt && stopAt(run, run.lines.back()))
            {
                run.markSeconds = (double)(MonotonicNanoseconds() - run.startNanoseconds) * 1e-9;
                std::string level;
                ReadPresentMark(run.lines.back(), run.startNanoseconds, run.markSeconds, level);
                stopped = true;
            }
        }
        if (stopped)
            break;
    }
    close(marks[0]);
    if (stopped || timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR)
    {
    }
    run.wholeSeconds = (double)(MonotonicNanoseconds() - run.startNanoseconds) * 1e-9;
    run.peakResidentBytes = (long long)usage.ru_maxrss * 1024;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (timedOut)
        run.error = arguments[0] + " took more than " + std::to_string((int)timeoutSeconds) + " s";
    else if (stopAt && !stopped)
        run.error = arguments[0] + " ended (status " + std::to_string(run.status) + ") before the mark it was waited for";
    else if (!stopped && run.status != 0)
        run.error = arguments[0] + " ended with status " + std::to_string(run.status);
    run.ok = run.error.empty();
    return run;
}

// The value at fraction `at` (0 to 1) of the values.
inline double QuantileOf(std::vector<double> values, double at)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[(size_t)(at * (double)(values.size() - 1) + 0.5)];
}

// The machine's load average over the last minute, as uptime gives it.
inline double LoadAverage()
{
    double load = 0.0;
    if (FILE* file = std::fopen("/proc/loadavg", "r"))
    {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = 0.0;
        std::fclose(file);
    }
    return load;
}
} // namespace ormel::bench
