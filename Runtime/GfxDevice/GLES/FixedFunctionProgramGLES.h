#pragma once
// The generated fixed-function programs of the OpenGL ES devices and their caches. A
// program links two shaders the caches share (programs whose keys differ only in the alpha
// test share their vertex shader; keys that differ only in lighting, transforms and flags
// share the fragment shader), discovers its uniforms as built-in parameters and sets them
// from the device's built-in values when it is applied. The device sets the per-draw
// matrices itself through the locations its parameter list records.

#include <GLES3/gl3.h>

#include <map>
#include <memory>

#include "Runtime/GfxDevice/GLES/FixedFunctionStateGLES.h"
#include "Runtime/GfxDevice/GLES/UniformValueCacheGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgramParamList.h"

class BuiltinParamValues;
class UniformBufferSetGLES;

class FixedFunctionProgramGLES
{
public:
    // Links the shaders (which stay the caches'). A failed link is printed and leaves the
    // program name 0: the record is kept, and nothing is tried again.
    FixedFunctionProgramGLES(GLuint vertexShader, GLuint fragmentShader);
    ~FixedFunctionProgramGLES();
    FixedFunctionProgramGLES(const FixedFunctionProgramGLES&) = delete;
    FixedFunctionProgramGLES& operator=(const FixedFunctionProgramGLES&) = delete;

    // Makes the program current, releases the uniform-buffer bindings (the set, where the
    // device has one) and sets every value uniform from the built-in values. Nothing for a
    // program that did not link.
    void Apply(const BuiltinParamValues& builtins, UniformBufferSetGLES* uniformBuffers);

    GLuint GetGLProgram() const { return m_Program; }
    // After a lost context: the program's name died with it and is not deleted.
    void ForgetGLObjects() { m_Program = 0; }
    GLuint GetVertexShader() const { return m_VertexShader; }
    GLuint GetFragmentShader() const { return m_FragmentShader; }
    const GpuProgramParamList& GetParams() const { return m_Params; }
    UniformValueCache& GetValueCache() { return m_Cache; }

private:
    void Create();

    GLuint m_Program = 0;
    GLuint m_VertexShader;
    GLuint m_FragmentShader;
    GpuProgramParamList m_Params;
    UniformValueCache m_Cache;
};

// One device kind's three caches. They grow by one entry per new key and keep their GL
// objects until Clear.
class FixedFunctionProgramCache
{
public:
    FixedFunctionProgramCache() = default;
    FixedFunctionProgramCache(const FixedFunctionProgramCache&) = delete;
    FixedFunctionProgramCache& operator=(const FixedFunctionProgramCache&) = delete;

    // The program of the key, found with one look-up; on a miss its shaders come from the
    // shader caches or are written for the GLSL version and compiled (a failed compile is
    // printed and the shader kept), and the program is linked and kept whether or not it
    // linked.
    FixedFunctionProgramGLES* Get(const FixedFunctionState& key, int version)
    {
        auto found = m_Programs.find(key);
        if (found != m_Programs.end()) [[likely]]
            return found->second.get();
        return Build(key, version);
    }
    // Deletes every shader and program and empties the maps.
    void Clear();
    // Empties the maps without a GL call: after a lost context the names are dead, and
    // deleting them could delete objects of the new context that took the same names.
    void Forget();

    size_t GetProgramCount() const { return m_Programs.size(); }
    size_t GetVertexShaderCount() const { return m_VertexShaders.size(); }
    size_t GetFragmentShaderCount() const { return m_FragmentShaders.size(); }

private:
    FixedFunctionProgramGLES* Build(const FixedFunctionState& key, int version);

    std::map<FixedFunctionState, std::unique_ptr<FixedFunctionProgramGLES>, FixedFunctionProgramLess> m_Programs;
    std::map<FixedFunctionState, GLuint, FixedFunctionVertexLess> m_VertexShaders;
    std::map<FixedFunctionState, GLuint, FixedFunctionFragmentLess> m_FragmentShaders;
};

// The caches of the OpenGL ES 2 device and of the OpenGL ES 3 device.
FixedFunctionProgramCache& GetFixedFunctionProgramCache(GfxRendererKind kind);
// Empties the device kind's caches, deleting their GL objects.
void ClearFixedFunctionCaches(GfxRendererKind kind);
// Empties them without a GL call, after a lost context.
void ForgetFixedFunctionCaches(GfxRendererKind kind);
