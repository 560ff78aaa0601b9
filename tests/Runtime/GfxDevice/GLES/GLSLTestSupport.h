#pragma once
// What the GLSL program tests share: a caches folder of their own (the program-binary cache
// lives below it), reading a cache file, and the devices on the recorder as the current
// device, with programs built on them.

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/GfxDevice/GLES/GLSLProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/ProgramBinaryCacheGLES.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "tests/Runtime/GfxDevice/GLES/GLESDeviceFixture.h"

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

// A uniform of the recorder's programs.
inline RecordedUniform Uniform(const char* name, GLenum type, GLint location, GLint size = 1)
{
    RecordedUniform uniform;
    uniform.name = name;
    uniform.type = type;
    uniform.location = location;
    uniform.size = size;
    return uniform;
}

// A member of the recorder's uniform block.
inline RecordedUniform BlockMember(const char* name, GLenum type, GLint block, GLint offset, GLint size = 1)
{
    RecordedUniform uniform = Uniform(name, type, -1, size);
    uniform.block = block;
    uniform.offset = offset;
    return uniform;
}

// The property name of an identifier, for messages and look-ups by name.
inline std::string PropertyName(int32_t id)
{
    FastPropertyName name;
    name.index = id;
    return name.GetName();
}

// A device on the recorder as the current device, with a caches folder of its own; programs
// are made as the device's program maker makes them, under the shader name "Test/Recorded".
class GlslRecorderTest : public GLESDeviceTest
{
protected:
    ~GlslRecorderTest() override
    {
        SetGfxDevice(nullptr);
        CurrentShaderName.clear();
    }

    GfxDeviceGLES& Make(GfxRendererKind kind, GLESProfile profile)
    {
        m_Recorder.SetProfile(std::move(profile));
        GfxDeviceGLES& device = MakeDevice(kind);
        SetGfxDevice(&device);
        CurrentShaderName = "Test/Recorded";
        m_Recorder.Clear();
        return device;
    }

    // The text without its marker.
    std::unique_ptr<GlslGpuProgramGLES> Build(const std::string& text, GpuProgramCreateResult& result)
    {
        return std::make_unique<GlslGpuProgramGLES>(text, result);
    }

    ScopedCachesFolder m_Caches;
};

// The smallest program the tests build: the position passed through, and white.
inline const std::string kPassThroughVertex =
    "attribute vec4 _glesVertex;\nvoid main() {\n  gl_Position = _glesVertex;\n}\n";
inline const std::string kWhiteFragment = "void main() {\n  gl_FragColor = vec4(1.0);\n}\n";

// Both sections around a shared part, for the recorder: it compiles what it is given.
inline std::string SectionedText(const std::string& vertex, const std::string& fragment)
{
    return "#ifdef VERTEX\n" + vertex + "#endif\n#ifdef FRAGMENT\n" + fragment + "#endif\n";
}
