#pragma once
// The game server (tools/gameserver) in a process of its own for the online tests: its data, its
// clock and its log in a folder of the test's, on a loopback port, over HTTPS with a certificate
// in that folder or plain HTTP.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace gameserverprocess
{
inline constexpr const char* kServerScript = ORMEL_GAME_SERVER_SCRIPT;
inline constexpr const char* kPython = "/usr/bin/python3";
// Wednesday of the server's week 52.
inline constexpr long kWeek52 = 1735000000;
inline constexpr long kWeekSeconds = 7 * 24 * 3600;

inline bool RunCommand(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool WaitFor(const std::function<bool()>& done, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The server on the port given (0: a free one), its data and its clock in the folder: HTTPS
// with the folder's server.pem and server.key, or plain HTTP.
class ServerProcess
{
public:
    ServerProcess(const std::filesystem::path& folder, int port, bool https = true) : m_Folder(folder)
    {
        std::filesystem::remove(folder / "ready");
        std::vector<std::string> args = {kPython, kServerScript};
        const std::vector<std::string> listen =
            https ? std::vector<std::string>{"--https", "127.0.0.1:" + std::to_string(port), "--certificate",
                                             (folder / "server.pem").string(), "--key", (folder / "server.key").string()}
                  : std::vector<std::string>{"--http", "127.0.0.1:" + std::to_string(port)};
        args.insert(args.end(), listen.begin(), listen.end());
        std::vector<std::string> rest = {"--database",
                                         (folder / "game.sqlite3").string(),
                                         "--clock",
                                         (folder / "clock").string(),
                                         "--ready",
                                         (folder / "ready").string()};
        args.insert(args.end(), rest.begin(), rest.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (folder / "server.log").string();
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&m_Pid, kPython, &actions, nullptr, argv.data(), environ) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (m_Pid > 0 && WaitFor([&] { return std::filesystem::exists(folder / "ready") || Exited(); }, 15) &&
            !Exited())
            m_Base = ReadFile(folder / "ready").substr(0, ReadFile(folder / "ready").find('\n'));
    }
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // "https://127.0.0.1:<port>", or "" when the server did not start.
    const std::string& Base() const { return m_Base; }
    int Port() const { return m_Base.empty() ? 0 : std::stoi(m_Base.substr(m_Base.rfind(':') + 1)); }
    std::string Log() const { return ReadFile(m_Folder / "server.log"); }

    void Stop()
    {
        if (m_Pid <= 0 || Exited())
            return;
        kill(m_Pid, SIGTERM);
        if (!WaitFor([&] { return Exited(); }, 10))
        {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
            m_Exited = true;
        }
    }

private:
    // Whether the process has ended (reaped once, remembered after).
    bool Exited()
    {
        int status = 0;
        if (!m_Exited && m_Pid > 0 && waitpid(m_Pid, &status, WNOHANG) == m_Pid)
            m_Exited = true;
        return m_Exited;
    }

    std::filesystem::path m_Folder;
    pid_t m_Pid = -1;
    bool m_Exited = false;
    std::string m_Base;
};

// Writes the server's clock: seconds since 1970, read by the server at every request.
inline void SetClock(const std::filesystem::path& folder, long seconds)
{
    std::ofstream(folder / "clock") << seconds << "\n";
}
} // namespace gameserverprocess
