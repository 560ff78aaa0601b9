#include "platform/apple/SharedApplication.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace apple
{
namespace
{
std::mutex s_BundleMutex;
std::string s_BundlePath;
std::string s_HomeDirectory;
std::atomic<OpenURLHandler> s_OpenURLHandler{nullptr};

std::string ProgramFolder()
{
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return std::string();
    std::string program(path, (size_t)length);
    size_t slash = program.find_last_of('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

// $variable when it names an absolute folder, else the folder under the home; "Ormel" inside.
std::string UserFolder(const char* variable, const char* underHome)
{
    const char* base = getenv(variable);
    if (base != nullptr && base[0] == '/')
        return std::string(base) + "/Ormel";
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] == '\0')
        return std::string();
    return std::string(home) + "/" + underHome + "/Ormel";
}
} // namespace

void SetApplicationBundlePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(s_BundleMutex);
    s_BundlePath = path;
}

std::string GetApplicationBundlePath()
{
    {
        std::lock_guard<std::mutex> lock(s_BundleMutex);
        if (!s_BundlePath.empty())
            return s_BundlePath;
    }
    // The program does not move while it runs.
    static const std::string programFolder = ProgramFolder();
    return programFolder;
}

std::string GetDocumentsFolderPath()
{
    return UserFolder("XDG_DATA_HOME", ".local/share");
}

void SetHomeDirectory(const std::string& path)
{
    std::lock_guard<std::mutex> lock(s_BundleMutex);
    s_HomeDirectory = path;
}

std::string NSHomeDirectory()
{
    {
        std::lock_guard<std::mutex> lock(s_BundleMutex);
        if (!s_HomeDirectory.empty())
            return s_HomeDirectory;
    }
    return UserFolder("XDG_DATA_HOME", ".local/share");
}

std::string GetCachesFolderPath()
{
    return UserFolder("XDG_CACHE_HOME", ".cache");
}

void SetOpenURLHandler(OpenURLHandler handler)
{
    s_OpenURLHandler.store(handler, std::memory_order_release);
}

void OpenURL(const std::string& url)
{
    if (OpenURLHandler handler = s_OpenURLHandler.load(std::memory_order_acquire))
        handler(url.c_str());
}
} // namespace apple
