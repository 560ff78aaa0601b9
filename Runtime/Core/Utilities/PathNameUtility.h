#pragma once
// Path names: narrow strings with "/" as the only separator. Nothing here resolves "." or
// "..", collapses repeated separators or follows links.

#include <string>
#include <vector>

std::string JoinPath(const std::string& a, const std::string& b);
std::string AppendPathExtension(const std::string& path, const std::string& extension);
std::string GetPathExtension(const std::string& path);
std::string RemovePathExtension(const std::string& path);
std::string GetLastPathComponent(const std::string& path);
std::string DeletePathLastComponent(const std::string& path);

// The pieces between separators; empty pieces are left out.
std::vector<std::string> SplitString(const char* text, size_t length, char separator);
