#pragma once
// What the tests of the built-in drawing (halos, lens flares) share: a stand-in for a built-in
// shader, named through a test's shader name map, and the vertices a draw left in the dynamic
// buffer of the recording device.

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxCallLog.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/Shaders/ShaderNameMapSupport.h"

// A shader of that name with one empty pass. The built-in materials live for the process, so a
// suite keeps the shader until it ends (TearDownTestSuite) and makes it once a device exists.
class SuiteShader
{
public:
    explicit SuiteShader(const char* name) : m_Name(name) {}
    // Made on the first call; named in the map.
    void AddTo(TestShaderNameMap& names)
    {
        if (m_Shader == nullptr)
        {
            Ormel::Material* material = Ormel::Material::CreateFromShaderSource(
                "Shader \"" + m_Name + "\" { SubShader { Pass { } } }", 0);
            m_Shader = material->GetShader();
            DeleteObject(material);
        }
        names.Add(m_Shader, m_Name);
    }
    void Release()
    {
        if (m_Shader != nullptr)
            DeleteObject(m_Shader);
        m_Shader = nullptr;
    }
    Shader* Get() const { return m_Shader; }

private:
    std::string m_Name;
    Shader* m_Shader = nullptr;
};

// The vertices of the given chunk released (counted from the log's start; -1 for the last), as
// the test's vertex layout.
template <class Vertex>
std::vector<Vertex> ReleasedVertices(const GfxCallLog& calls, int release = -1)
{
    const std::vector<GfxCall> releases = calls.Calls("DynamicVBO::ReleaseChunk");
    std::vector<Vertex> vertices;
    const size_t index = release < 0 ? releases.size() - 1 : (size_t)release;
    if (releases.empty() || index >= releases.size())
        return vertices;
    vertices.resize(releases[index].ByteCount(2) / sizeof(Vertex));
    if (!vertices.empty())
        std::memcpy(vertices.data(), releases[index].Bytes(2), vertices.size() * sizeof(Vertex));
    return vertices;
}
