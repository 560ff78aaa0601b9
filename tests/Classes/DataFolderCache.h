#pragma once
// The tests' data folders, written by the data builder. A whole game bundle takes the builder
// seconds under the sanitizers, and many test programs ask it for the same folder (the game's
// bundle, the race bundle, the demo data, a demo level): the first run of a builder with the
// same arguments keeps what it wrote in a folder beside the builder, and every later one copies
// that. A copy, not links: tests damage and rewrite files of their folder.
//
// The folder kept is named by the builder's arguments, under a stamp of the builder program, of
// the build's libraries and of the system's font files the builder reads (their sizes and
// times): a builder or library built again, or a font package updated, starts a stamp of its
// own, and the older stamps' folders are removed. A build given a server base
// (-server) is the test's own (its port) and is not kept. ORMEL_DATA_FOLDER_CACHE=off always runs
// the builder.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

#include "tools/databuilder/SystemFonts.h"

namespace ormel::support
{
namespace datafoldercache
{
inline uint64_t Fnv1a(uint64_t hash, const std::string& text)
{
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

inline std::string Hex(uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The builder program, every file of the build's library folder (a shared build's libraries lie
// in <build>/lib; the builder is <build>/tools/databuilder/<program>) and the font files the
// builder reads, by name, size and modification time.
inline std::string Stamp(const std::filesystem::path& builder)
{
    namespace fs = std::filesystem;
    auto add = [](uint64_t hash, const fs::path& file) {
        struct stat info;
        if (::stat(file.c_str(), &info) != 0)
            return hash;
        return Fnv1a(hash, file.filename().string() + ":" + std::to_string(info.st_size) + ":" +
                               std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec));
    };
    uint64_t hash = add(0xcbf29ce484222325ull, builder);
    std::error_code error;
    const fs::path libraries = builder.parent_path().parent_path().parent_path() / "lib";
    std::vector<fs::path> files;
    for (fs::directory_iterator it(libraries, error), end; !error && it != end; it.increment(error))
        files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        hash = add(hash, file);
    for (const char* font : {databuilder::kBuiltinFontSourceFile, databuilder::kCJKFontSourceFile})
        hash = add(hash, font);
    return Hex(hash);
}

inline bool CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    std::filesystem::create_directories(to, error);
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    return !error;
}
} // namespace datafoldercache

// Runs `builder <arguments> '<bundle>'` (the arguments quoted as a shell reads them), or copies
// the folder an earlier run with the same arguments wrote; true when the folder is there.
// `redirect` ("> /dev/null 2>&1", say) goes after the command.
inline bool BuildDataFolder(const std::string& builder, const std::string& arguments, const std::string& bundle,
                            const std::string& redirect = "")
{
    namespace fs = std::filesystem;
    const std::string command = builder + " " + arguments + " '" + bundle + "'" + (redirect.empty() ? "" : " " + redirect);
    const char* setting = std::getenv("ORMEL_DATA_FOLDER_CACHE");
    const bool keep = !(setting != nullptr && std::string(setting) == "off") &&
                      arguments.find("-server") == std::string::npos;
    if (!keep)
        return std::system(command.c_str()) == 0;

    std::error_code error;
    const fs::path program = fs::absolute(builder, error);
    const fs::path cache = program.parent_path() / "folder-cache";
    const std::string stamp = datafoldercache::Stamp(program);
    const fs::path kept = cache / stamp / datafoldercache::Hex(datafoldercache::Fnv1a(0xcbf29ce484222325ull, arguments));
    if (fs::is_directory(kept, error))
        return datafoldercache::CopyFolder(kept, bundle);

    if (std::system(command.c_str()) != 0)
        return false;
    // Kept under a name of this process's own and renamed into place whole, so that a program
    // running beside this one copies either nothing or every file; the one that renames second
    // finds the folder there and removes its own.
    fs::create_directories(cache / stamp, error);
    const fs::path staged = kept.string() + ".staged-" + std::to_string(::getpid());
    if (datafoldercache::CopyFolder(bundle, staged))
    {
        fs::rename(staged, kept, error);
        if (error)
            fs::remove_all(staged, error);
    }
    else
        fs::remove_all(staged, error);
    std::vector<fs::path> older;
    for (fs::directory_iterator it(cache, error), end; !error && it != end; it.increment(error))
        if (it->path().filename() != stamp)
            older.push_back(it->path());
    for (const fs::path& folder : older)
        fs::remove_all(folder, error);
    return true;
}
} // namespace ormel::support
