/*
 * Builds the list of font folders: the fixed device folders first, then a Linux list that is found
 * on first request and kept until it is set or reset. One mutex guards the kept list, and callers
 * get their own copy.
 */
#include "platform/apple/FontFolders.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

namespace apple
{
namespace
{
const char* const kDeviceFontFolders[] = {"/System/Library/Fonts/Cache", "/System/Library/Fonts/AppFonts",
                                          "/System/Library/Fonts/Core", "/System/Library/Fonts/Extra"};
const char* const kLinuxFontRoots[] = {"/usr/share/fonts/truetype", "/usr/share/fonts/opentype"};

std::mutex s_Mutex;
std::optional<std::vector<std::string>> s_LinuxFolders;

std::vector<std::string> DefaultLinuxFontFolders()
{
    std::vector<std::string> folders;
    for (const char* root : kLinuxFontRoots)
    {
        std::error_code error;
        std::vector<std::string> found;
        // Uses the forms that report through an error code, so a root that does not exist adds no
        // folders instead of throwing.
        for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error))
            if (it->is_directory(error))
                found.push_back(it->path().string());
        // Directory order is unspecified; sorting within each root keeps the result stable.
        std::sort(found.begin(), found.end());
        folders.insert(folders.end(), found.begin(), found.end());
    }
    return folders;
}
} // namespace

std::vector<std::string> GetPlatformFontFolders()
{
    std::vector<std::string> folders(std::begin(kDeviceFontFolders), std::end(kDeviceFontFolders));
    std::lock_guard<std::mutex> lock(s_Mutex);
    // An empty optional means not looked up yet. A list set to hold no folders is a value, so it
    // is kept and no scan follows.
    if (!s_LinuxFolders)
        s_LinuxFolders = DefaultLinuxFontFolders();
    folders.insert(folders.end(), s_LinuxFolders->begin(), s_LinuxFolders->end());
    return folders;
}

void SetLinuxFontFolders(const std::vector<std::string>& folders)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_LinuxFolders = folders;
}

void ResetLinuxFontFolders()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_LinuxFolders.reset();
}
} // namespace apple
