/*
 * Answers the application's folder paths by calling one of three replaceable function pointers at
 * each request, so nothing is cached and a new provider takes effect on the next call. The data
 * and streaming paths are only joined from the bundle path, while the documents and cache paths
 * pass through ExistingFolder, which touches the disk.
 */
#include "Runtime/Core/Utilities/DataFolders.h"

#include <atomic>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "platform/apple/SharedApplication.h"

namespace
{
// The defaults are the platform's answers: the application bundle and the user's folders
// of the application.
const auto DefaultApplicationBundlePath = apple::GetApplicationBundlePath;
const auto DefaultUserDocumentsFolder = apple::GetDocumentsFolderPath;
const auto DefaultUserCachesFolder = apple::GetCachesFolderPath;

std::atomic<std::string (*)()> s_ApplicationBundlePath(DefaultApplicationBundlePath);
std::atomic<std::string (*)()> s_UserDocumentsFolder(DefaultUserDocumentsFolder);
std::atomic<std::string (*)()> s_UserCachesFolder(DefaultUserCachesFolder);

std::string ExistingFolder(const std::string& folder)
{
    // The empty check comes first, so no directory creation is attempted when the provider has no
    // answer.
    if (folder.empty() || !CreateDirectoryRecursive(folder))
        return std::string();
    return folder;
}
}

void SetPlatformFolders(const PlatformFolders& folders)
{
    // A null member puts the default back instead of keeping an earlier override, so an all-null
    // struct undoes previous calls.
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
