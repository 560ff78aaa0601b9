#pragma once
// The base folder that relative paths resolve against, whole-file helpers, existence tests,
// directory listing, creation and deletion, renaming and the in-use test. Every operation
// that takes a path resolves it with MakeAbsolutePath, except RenameFile. The helpers
// report nothing beyond what File::Open and File::Close report; they answer false, 0 or an
// empty string.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

// Set to the data folder by the player; empty until then and after shutdown.
void SetBaseFolderPath(const std::string& path);
std::string GetBaseFolderPath();
// The path unchanged when it begins with "/", else joined to the base folder.
std::string MakeAbsolutePath(const std::string& path);

// Symbolic links are followed.
bool RegularFileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// False when a regular file has the path; true when a directory already has it.
bool CreateDirectoryIfMissing(const std::string& path);
// Creates every missing level of the path.
bool CreateDirectoryRecursive(const std::string& path);

// Entries that listings skip: an empty name, a name beginning with ".", "cvs" in any case,
// a name ending in "~", and a name of at least 4 characters ending in ".tmp" in any case.
bool IsIgnoredFileName(const char* name);

// Inserts JoinPath(path as given, name) for every entry that is not "." or ".." and not
// ignored. False when the directory cannot be opened.
bool GetDirectoryEntries(const std::string& path, std::set<std::string>& entries);

// The whole file; on a short read the string is emptied and the answer is false.
bool ReadFileToString(const std::string& path, std::string& text);
// True only when the file holds at least length bytes and the first length were read.
bool ReadFileIntoBuffer(const std::string& path, void* buffer, size_t length);
// Creates or truncates the file; the answer is the write's.
bool WriteBytesToFile(const void* data, size_t length, const std::string& path);
// 0 when the file cannot be opened.
int64_t GetFileLength(const std::string& path);

// A regular file is in use when it cannot be opened or another holder keeps an advisory
// lock on it; a directory when any entry below it is. Each directory is walked once, so a
// symbolic link back up the tree ends the walk instead of looping.
bool IsFileOrDirectoryInUse(const std::string& path);

// Deletes a file, a symbolic link (not what it points to) or a directory with everything
// in it, ignored names included. The first failure ends the walk.
bool DeleteFileOrDirectory(const std::string& path);

// The platform's rename of the two paths, unresolved.
bool RenameFile(const std::string& from, const std::string& to);
