/*
 * Builds and takes apart path names by plain text search for "/" and ".", without asking the file
 * system. The functions keep no state and give new strings. The two extension functions share one
 * search, so they agree on which dot counts.
 */
#include "Runtime/Core/Utilities/PathNameUtility.h"

std::string JoinPath(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    bool aEnds = a.back() == '/';
    bool bBegins = b.front() == '/';
    // One of the two separators is dropped: "a/" and "/b" give "a/b".
    if (aEnds && bBegins)
        return a + b.substr(1);
    if (aEnds || bBegins)
        return a + b;
    return a + "/" + b;
}

std::string AppendPathExtension(const std::string& path, const std::string& extension)
{
    if (extension.empty())
        return path;
    return path + "." + extension;
}

namespace
{
// The position of the extension's dot, or npos when the last component has none.
size_t ExtensionDot(const std::string& path)
{
    size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return std::string::npos;
    // A slash after the dot puts the dot in a folder's name: "v1.2/readme" has no extension.
    if (path.find('/', dot) != std::string::npos)
        return std::string::npos;
    return dot;
}
}

std::string GetPathExtension(const std::string& path)
{
    size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string RemovePathExtension(const std::string& path)
{
    size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string GetLastPathComponent(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DeletePathLastComponent(const std::string& path)
{
    size_t slash = path.rfind('/');
    // The separator goes too, so "/a" gives an empty string, as a bare name does.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<std::string> SplitString(const char* text, size_t length, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= length; ++i)
    {
        // The end counts as a separator and is tested first, so text[length] is never read.
        if (i == length || text[i] == separator)
        {
            if (i > start)
                pieces.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}
