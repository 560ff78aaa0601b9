#pragma once
// What the GLSL program tests share: a caches folder of their own (the program-binary cache
// lives below it), the programs' texts for either device, and reading a cache file.

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/GfxDevice/GLES/ProgramBinaryCacheGLES.h"

// XDG_CACHE_HOME points at a new folder under /tmp for the scope; the folder goes with it.
class ScopedCachesFolder
{
public:
    ScopedCachesFolder()
    {
        char pattern[] = "/tmp/ormel-glsl-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            m_Path = pattern;
        if (const char* old = getenv("XDG_CACHE_HOME"))
            m_Old = old, m_Had = true;
        setenv("XDG_CACHE_HOME", m_Path.c_str(), 1);
    }
    ~ScopedCachesFolder()
    {
        if (m_Had)
            setenv("XDG_CACHE_HOME", m_Old.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
        if (!m_Path.empty())
            DeleteFileOrDirectory(m_Path);
    }
    ScopedCachesFolder(const ScopedCachesFolder&) = delete;
    ScopedCachesFolder& operator=(const ScopedCachesFolder&) = delete;

    const std::string& GetPath() const { return m_Path; }
    // The program-binary cache's folder below it.
    std::string ShaderCacheFolder() const { return m_Path + "/Ormel/OrmelShaderCache/"; }
    // The files of the shader cache, by full path.
    std::vector<std::string> CacheFiles() const
    {
        std::set<std::string> entries;
        GetDirectoryEntries(ShaderCacheFolder(), entries);
        return std::vector<std::string>(entries.begin(), entries.end());
    }

private:
    std::string m_Path;
    std::string m_Old;
    bool m_Had = false;
};

inline std::string ReadWholeFile(const std::string& path)
{
    std::string bytes;
    ReadFileToString(path, bytes);
    return bytes;
}
