#include "Runtime/Core/Utilities/DataFolders.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"

namespace
{
std::string ExecutableFolder()
{
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return std::string();
    return DeletePathLastComponent(std::string(path, (size_t)length));
}

// The bundle's path is fetched once and kept.
std::string DefaultApplicationBundlePath()
{
    static const std::string bundlePath = ExecutableFolder();
    return bundlePath;
}

std::string UserFolder(const char* variable, const char* underHome)
{
    const char* base = getenv(variable);
    if (base != nullptr && base[0] == '/')
        return JoinPath(base, "Ormel");
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] == '\0')
        return std::string();
    return JoinPath(JoinPath(home, underHome), "Ormel");
}

std::string DefaultUserDocumentsFolder()
{
    return UserFolder("XDG_DATA_HOME", ".local/share");
}

std::string DefaultUserCachesFolder()
{
    return UserFolder("XDG_CACHE_HOME", ".cache");
}

std::atomic<std::string (*)()> s_ApplicationBundlePath(DefaultApplicationBundlePath);
std::atomic<std::string (*)()> s_UserDocumentsFolder(DefaultUserDocumentsFolder);
std::atomic<std::string (*)()> s_UserCachesFolder(DefaultUserCachesFolder);

std::string ExistingFolder(const std::string& folder)
{
    if (folder.empty() || !CreateDirectoryRecursive(folder))
        return std::string();
    return folder;
}
}

void SetPlatformFolders(const PlatformFolders& folders)
{
    s_ApplicationBundlePath = folders.applicationBundlePath ? folders.applicationBundlePath : DefaultApplicationBundlePath;
    s_UserDocumentsFolder = folders.userDocumentsFolder ? folders.userDocumentsFolder : DefaultUserDocumentsFolder;
    s_UserCachesFolder = folders.userCachesFolder ? folders.userCachesFolder : DefaultUserCachesFolder;
}

std::string GetDataPath()
{
    return JoinPath(s_ApplicationBundlePath.load()(), "Data");
}

std::string GetStreamingAssetsPath()
{
    return JoinPath(GetDataPath(), "Raw");
}

std::string GetPersistentDataPath()
{
    return ExistingFolder(s_UserDocumentsFolder.load()());
}

std::string GetTemporaryCachePath()
{
    return ExistingFolder(s_UserCachesFolder.load()());
}
