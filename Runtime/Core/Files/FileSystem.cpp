#include "Runtime/Core/Files/FileSystem.h"

#include <sys/stat.h>

#include "Runtime/Core/Utilities/PathNameUtility.h"

namespace
{
std::string& BaseFolder()
{
    static std::string baseFolder;
    return baseFolder;
}

bool StatPath(const std::string& path, struct stat& status)
{
    return stat(MakeAbsolutePath(path).c_str(), &status) == 0;
}
}

void SetBaseFolderPath(const std::string& path)
{
    BaseFolder() = path;
}

std::string GetBaseFolderPath()
{
    return BaseFolder();
}

std::string MakeAbsolutePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    return JoinPath(BaseFolder(), path);
}

bool RegularFileExists(const std::string& path)
{
    struct stat status;
    return StatPath(path, status) && S_ISREG(status.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat status;
    return StatPath(path, status) && S_ISDIR(status.st_mode);
}

bool CreateDirectoryIfMissing(const std::string& path)
{
    if (RegularFileExists(path))
        return false;
    if (DirectoryExists(path))
        return true;
    return mkdir(MakeAbsolutePath(path).c_str(), 0755) == 0;
}

bool CreateDirectoryRecursive(const std::string& path)
{
    std::string parent = DeletePathLastComponent(path);
    if (parent.empty() && !path.empty() && path[0] == '/')
        parent.assign(1, '/');
    if (DirectoryExists(parent))
    {
        if (DirectoryExists(path))
            return true;
        if (RegularFileExists(path))
            return false;
        return CreateDirectoryIfMissing(path);
    }
    if (path.find('/') == std::string::npos)
        return false;
    if (!CreateDirectoryRecursive(parent))
        return false;
    return CreateDirectoryIfMissing(path);
}
