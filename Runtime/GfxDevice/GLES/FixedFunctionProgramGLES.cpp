/*
 * Turns a fixed-function key into a linked GL program and keeps everything made on the way. A miss
 * in the program map leads to a build, which finds or compiles one shader per stage, links the
 * pair and stores the result even when the link failed. Creating a program also assigns its
 * samplers, gathers its uniforms and readies its value cache, so applying it later only makes it
 * current and sends values. The two caches are emptied either with GL deletes while the context
 * lives, or without a GL call once it is lost.
 */
#include "Runtime/GfxDevice/GLES/FixedFunctionProgramGLES.h"

#include <cstdio>
#include <string>

#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GLSLProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/UniformBufferSetGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// The generated shaders' attributes at the engine's locations.
struct AttributeLocation
{
    const char* name;
    GLuint location;
};
const AttributeLocation kFixedFunctionAttributes[] = {
    {"_glesVertex", 0},          {"_glesColor", 1},           {"_glesNormal", 2},          {"_glesMultiTexCoord0", 3},
    {"_glesMultiTexCoord1", 4},  {"_glesMultiTexCoord2", 5},  {"_glesMultiTexCoord3", 6},  {"_glesMultiTexCoord4", 7},
    {"_glesMultiTexCoord5", 8},  {"_glesMultiTexCoord6", 9},  {"_glesMultiTexCoord7", 10},
};

GLuint CompileStage(GLenum stage, const std::string& source)
{
    GLuint shader = gGL.glCreateShader(stage);
    // A refused shader is printed and kept: the program that links it fails once and is
    // cached as failed.
    CompileShaderGLES(shader, stage == GL_VERTEX_SHADER ? kGLSLVertexShader : kGLSLFragmentShader, source);
    return shader;
}
} // namespace

FixedFunctionProgramGLES::FixedFunctionProgramGLES(GLuint vertexShader, GLuint fragmentShader)
    : m_VertexShader(vertexShader), m_FragmentShader(fragmentShader)
{
    Create();
}

FixedFunctionProgramGLES::~FixedFunctionProgramGLES()
{
    // The name is 0 after a failed link or a forgotten context; neither leaves anything to delete.
    if (m_Program != 0)
    {
        gGL.glDeleteProgram(m_Program);
        // GL hands the name out again: the device must not take a later program for this one.
        GLESDeviceState* state = GetGLESDeviceState();
        if (state != nullptr && state->lastProgram == (int)m_Program)
            state->lastProgram = -1;
    }
}

void FixedFunctionProgramGLES::Create()
{
    m_Program = gGL.glCreateProgram();
    // Attribute bindings take effect at the next link, so they come before it. GL refuses
    // locations at or past the limit: with 8 attributes, texture coordinates 5 to 7 (locations 8
    // to 10) are left out.
    for (const AttributeLocation& attribute : kFixedFunctionAttributes)
        if ((int)attribute.location < gGraphicsCaps.maxVertexAttribs)
            gGL.glBindAttribLocation(m_Program, attribute.location, attribute.name);
    if (!LinkProgramGLES(m_Program, m_VertexShader, m_FragmentShader))
    {
        // The early return leaves the parameter list and value cache unfilled, which is why Apply
        // tests the name first.
        gGL.glDeleteProgram(m_Program);
        m_Program = 0;
        return;
    }

    // glUniform1i writes to the current program, so this has to precede the sampler loop.
    UseProgramGLES(m_Program);
    DiscoverProgramUniformsGLES(m_Program, m_Params, nullptr, false);
    // Sampler n reads texture unit n. The value is stored in the program, so once is enough; a
    // unit the shaders do not use has location -1 and is skipped.
    for (int unit = 0; unit < kFixedFunctionMaxUnits; ++unit)
    {
        char name[16];
        snprintf(name, sizeof(name), "u_sampler%d", unit);
        GLint location = gGL.glGetUniformLocation(m_Program, name);
        if (location >= 0)
            gGL.glUniform1i(location, unit);
    }
    DeclareConstantBuffersGLES(m_Params);
    m_Params.PrepareValues();
    // Comes last because it is created from the parameter list that the steps above fill and
    // prepare.
    m_Cache.Create(m_Params, -1, -1);
}

void FixedFunctionProgramGLES::Apply(const BuiltinParamValues& builtins, UniformBufferSetGLES* uniformBuffers)
{
    if (m_Program == 0)
        return;
    UseProgramGLES(m_Program);
    if (uniformBuffers != nullptr)
        uniformBuffers->ResetBindings();
    ApplyValueParametersGLES(m_Cache, m_Params, builtins, nullptr);
}

FixedFunctionProgramGLES* FixedFunctionProgramCache::Build(const FixedFunctionState& key, int version)
{
    // The shader maps compare only the fields their stage reads, so a key that differs in the
    // alpha test alone finds an existing vertex shader here. Any further field a source builder
    // reads must also enter that stage's ordering, or a shader written for another key is
    // returned.
    auto vertex = m_VertexShaders.find(key);
    if (vertex == m_VertexShaders.end())
        vertex = m_VertexShaders.emplace(key, CompileStage(GL_VERTEX_SHADER, BuildVertexShaderSourceGLES(key, version)))
                     .first;
    auto fragment = m_FragmentShaders.find(key);
    if (fragment == m_FragmentShaders.end())
        fragment =
            m_FragmentShaders
                .emplace(key, CompileStage(GL_FRAGMENT_SHADER, BuildFragmentShaderSourceGLES(key, version)))
                .first;
    auto program = std::make_unique<FixedFunctionProgramGLES>(vertex->second, fragment->second);
    FixedFunctionProgramGLES* result = program.get();
    m_Programs.emplace(key, std::move(program));
    return result;
}

void FixedFunctionProgramCache::Forget()
{
    // With the names zeroed first, the destructors that clear() runs make no GL call.
    for (auto& entry : m_Programs)
        entry.second->ForgetGLObjects();
    m_Programs.clear();
    m_VertexShaders.clear();
    m_FragmentShaders.clear();
}

void FixedFunctionProgramCache::Clear()
{
    // Destroying the programs deletes their GL names, so the context that owns them must be
    // current.
    m_Programs.clear();
    for (const auto& entry : m_VertexShaders)
        gGL.glDeleteShader(entry.second);
    for (const auto& entry : m_FragmentShaders)
        gGL.glDeleteShader(entry.second);
    m_VertexShaders.clear();
    m_FragmentShaders.clear();
}

FixedFunctionProgramCache& GetFixedFunctionProgramCache(GfxRendererKind kind)
{
    // Kept past the end of the process: their GL objects go with the device or the context,
    // never from a destructor that runs after both.
    static FixedFunctionProgramCache* const s_GLES20 = new FixedFunctionProgramCache();
    static FixedFunctionProgramCache* const s_GLES30 = new FixedFunctionProgramCache();
    // Every kind but OpenGL ES 3 gets the first cache. They are separate because the GLSL version
    // shapes the shader text but is not part of the key.
    return kind == kGfxRendererOpenGLES30 ? *s_GLES30 : *s_GLES20;
}

void ClearFixedFunctionCaches(GfxRendererKind kind)
{
    GetFixedFunctionProgramCache(kind).Clear();
}

void ForgetFixedFunctionCaches(GfxRendererKind kind)
{
    GetFixedFunctionProgramCache(kind).Forget();
}
