#include "Runtime/Core/Files/FileSystem.h"

#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "Runtime/Core/Files/File.h"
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

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(const char* a, const char* b, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

// Calls visit(name) for every entry but "." and ".."; false when the directory cannot be
// opened or visit answers false (which stops the walk).
template <class Visit>
bool ForEachDirectoryEntry(const std::string& resolvedPath, Visit visit)
{
    DIR* directory = opendir(resolvedPath.c_str());
    if (directory == nullptr)
        return false;
    bool completed = true;
    while (dirent* entry = readdir(directory))
    {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
            continue;
        if (!visit(entry->d_name))
        {
            completed = false;
            break;
        }
    }
    closedir(directory);
    return completed;
}

FILE* OpenForReading(const std::string& path)
{
    return fopen(MakeAbsolutePath(path).c_str(), "rb");
}

// The size of an open stream, its position put back at the start; -1 when unknown.
int64_t StreamLength(FILE* stream)
{
    if (fseeko(stream, 0, SEEK_END) != 0)
        return -1;
    int64_t length = (int64_t)ftello(stream);
    if (fseeko(stream, 0, SEEK_SET) != 0)
        return -1;
    return length;
}

typedef std::set<std::pair<dev_t, ino_t>> VisitedDirectories;

bool IsInUse(const std::string& path, VisitedDirectories& visited)
{
    struct stat status;
    if (!StatPath(path, status))
        return false;
    if (S_ISDIR(status.st_mode))
    {
        // A directory reached a second time (through a link to itself or to one of its
        // parents) has been answered for already.
        if (!visited.insert({status.st_dev, status.st_ino}).second)
            return false;
        std::set<std::string> entries;
        if (!GetDirectoryEntries(path, entries))
            return false;
        for (const std::string& entry : entries)
            if (IsInUse(entry, visited))
                return true;
        return false;
    }
    if (S_ISREG(status.st_mode))
    {
        File file;
        if (!file.Open(path, kReadPermission, kFileFlagNone))
            return true;
        bool refused = flock(file.GetDescriptor(), LOCK_EX | LOCK_NB) != 0;
        if (!refused)
            flock(file.GetDescriptor(), LOCK_UN);
        file.Close();
        return refused;
    }
    return false;
}

bool DeleteResolved(const std::string& path)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
        return unlink(path.c_str()) == 0;
    bool emptied = ForEachDirectoryEntry(path, [&](const char* name) { return DeleteResolved(JoinPath(path, name)); });
    return emptied && rmdir(path.c_str()) == 0;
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

bool IsIgnoredFileName(const char* name)
{
    size_t length = strlen(name);
    if (length == 0 || name[0] == '.')
        return true;
    if (length == 3 && EqualsIgnoringCase(name, "cvs", 3))
        return true;
    if (name[length - 1] == '~')
        return true;
    return length >= 4 && EqualsIgnoringCase(name + length - 4, ".tmp", 4);
}

bool GetDirectoryEntries(const std::string& path, std::set<std::string>& entries)
{
    return ForEachDirectoryEntry(MakeAbsolutePath(path), [&](const char* name) {
        if (!IsIgnoredFileName(name))
            entries.insert(JoinPath(path, name));
        return true;
    });
}

bool ReadFileToString(const std::string& path, std::string& text)
{
    FILE* stream = OpenForReading(path);
    if (stream == nullptr)
        return false;
    int64_t length = StreamLength(stream);
    if (length < 0)
    {
        fclose(stream);
        return false;
    }
    text.resize((size_t)length);
    size_t count = length > 0 ? fread(text.data(), 1, (size_t)length, stream) : 0;
    fclose(stream);
    if (count < (size_t)length)
    {
        text.clear();
        return false;
    }
    return true;
}

bool ReadFileIntoBuffer(const std::string& path, void* buffer, size_t length)
{
    FILE* stream = OpenForReading(path);
    if (stream == nullptr)
        return false;
    int64_t fileLength = StreamLength(stream);
    bool complete = fileLength >= 0 && (uint64_t)fileLength >= length && fread(buffer, 1, length, stream) == length;
    fclose(stream);
    return complete;
}

bool WriteBytesToFile(const void* data, size_t length, const std::string& path)
{
    File file;
    if (!file.Open(path, kWritePermission, kFileFlagNone))
        return false;
    bool written = file.Write(data, length);
    file.Close();
    return written;
}

int64_t GetFileLength(const std::string& path)
{
    FILE* stream = OpenForReading(path);
    if (stream == nullptr)
        return 0;
    int64_t length = fseeko(stream, 0, SEEK_END) == 0 ? (int64_t)ftello(stream) : 0;
    fclose(stream);
    return length < 0 ? 0 : length;
}

bool IsFileOrDirectoryInUse(const std::string& path)
{
    VisitedDirectories visited;
    return IsInUse(path, visited);
}

bool DeleteFileOrDirectory(const std::string& path)
{
    return DeleteResolved(MakeAbsolutePath(path));
}

bool RenameFile(const std::string& from, const std::string& to)
{
    return rename(from.c_str(), to.c_str()) == 0;
}
