#pragma once
// The folders the device keeps its fonts in, which the engine's system font lookup scans
// (one level deep) for font files: the device's four, then the Linux font folders that stand
// in for the device's own font files on this machine. The Linux list is a setting: by default
// every folder directly inside "/usr/share/fonts/truetype" and "/usr/share/fonts/opentype"
// (where Debian's font packages put one folder each), read once; tests set a fixture folder.

#include <string>
#include <vector>

namespace apple
{
// "/System/Library/Fonts/Cache", "/System/Library/Fonts/AppFonts", "/System/Library/Fonts/Core",
// "/System/Library/Fonts/Extra", then the Linux font folders in their order.
std::vector<std::string> GetPlatformFontFolders();
// The Linux font folders from now on; ResetLinuxFontFolders goes back to the default.
void SetLinuxFontFolders(const std::vector<std::string>& folders);
void ResetLinuxFontFolders();
} // namespace apple
