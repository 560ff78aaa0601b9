#pragma once
// A shader pass's GLSL program on the OpenGL ES devices. The pass carries both stages in
// one text ("!!GLES" for the OpenGL ES 2 device, "!!GLES3" for the OpenGL ES 3 device, the
// marker taken off by the program factory); the program splits it into a vertex and a
// fragment source, binds the engine's vertex attributes, compiles and links (or loads the
// linked binary from the program-binary cache), and turns its uniforms into the parameter
// list of the creation result.
//
// A program keeps four variants: 0 without fog and 1 to 3 for linear, exponential and
// exponential-squared fog, which are built on first use by patching fog code into copies of
// the sources. A variant that fails is never built again; draws then use variant 0.

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/GLES/UniformValueCacheGLES.h"
#include "Runtime/GfxDevice/GpuProgram.h"

struct VertexChannelMap;

class GlslGpuProgramGLES : public GpuProgramGL
{
public:
    static const int kVariantCount = 4;
    // GetProgramKind() of a GLSL program: the device applies only these with their buffers.
    static const int kProgramKind = 6;

    // The text without its marker. An empty text makes a program that stays supported and
    // does nothing; any other is unsupported until variant 0 builds and its textures fit
    // the device's texture units.
    GlslGpuProgramGLES(const std::string& text, GpuProgramCreateResult& output);
    ~GlslGpuProgramGLES() override;

    // Nothing: the device applies GLSL programs with their parameter buffer (below).
    void ApplyGpuProgram(const GpuProgramParamList& params) override;

    // The variant for the fog mode, built into the parameter list the shader keeps for that
    // mode (a list that holds nothing yet) when it is asked for the first time. 0 for no
    // fog, for a variant that failed, and for a program that has no sources.
    int GetFogVariant(int fogMode, GpuProgramParamList& params, VertexChannelMap& channels);
    // Makes the variant of the device's fog mode current (variant 0 when that one is not
    // built) and sets its uniforms, uniform-buffer members and textures from the buffer the
    // list wrote, then the fog uniforms. Null buffer: the uniforms take the device's
    // built-in values and no texture is bound. Answers the variant used; 0 and nothing done
    // when the program did not build.
    int ApplyGpuProgram(const GpuProgramParamList& params, const uint8_t* buffer);

    GLuint GetGLProgram(int variant) const { return m_Programs[variant]; }
    GLuint GetVertexShader(int variant) const { return m_VertexShaders[variant]; }
    GLuint GetFragmentShader(int variant) const { return m_FragmentShaders[variant]; }
    bool HasVariantFailed(int variant) const { return m_VariantFailed[variant]; }
    GLint GetFogColorLocation(int variant) const { return m_FogColorLocations[variant]; }
    GLint GetFogParamsLocation(int variant) const { return m_FogParamsLocations[variant]; }
    // The vertex source as the driver got it, before fog; the fragment source is the
    // base's source text.
    const std::string& GetVertexSource() const { return m_VertexSource; }
    UniformValueCache& GetValueCache(int variant) { return m_Caches[variant]; }

    // The OpenGL ES devices' program maker: GLSL texts only.
    static GpuProgram* Make(GfxDevice& device, GpuProgramClass programClass, const char* text,
                            GpuProgramCreateResult& result);

private:
    // Splits the text, builds variant 0 and keeps the sources.
    bool Create(const std::string& text, VertexChannelMap& channels);
    // Builds a variant from its sources: from the binary cache when it holds the program,
    // else compiled and linked (and stored in the cache).
    bool CompileAndLinkProgramGLES(int variant, const std::string& vertexSource, const std::string& fragmentSource,
                                   VertexChannelMap& channels);
    void DeleteVariant(int variant);

    UniformValueCache m_Caches[kVariantCount];
    std::string m_VertexSource;
    GLuint m_Programs[kVariantCount] = {};
    GLuint m_VertexShaders[kVariantCount] = {};
    GLuint m_FragmentShaders[kVariantCount] = {};
    GLint m_FogColorLocations[kVariantCount] = {-1, -1, -1, -1};
    GLint m_FogParamsLocations[kVariantCount] = {-1, -1, -1, -1};
    bool m_VariantFailed[kVariantCount] = {};
};

// Declares the list's constant buffers to the device (its uniform buffers on OpenGL ES 3).
void DeclareConstantBuffersGLES(const GpuProgramParamList& params);
