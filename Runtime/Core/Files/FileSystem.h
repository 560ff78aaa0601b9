#pragma once
// The base folder that relative paths resolve against, existence tests and directory
// creation.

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
