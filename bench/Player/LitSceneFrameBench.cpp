// One whole player frame of a lit scene on the OpenGL ES 3 device over Mesa, headless: 2,000
// shadow-casting cubes on a floor under the "GUI" demo level's sun (hard shadows) and four
// point lights, drawn by the forward path (culling, the sun's shadow map, base and additive
// passes) with the level's GUI layer over them. The baseline is a plain OpenGL ES program that
// issues the draw calls of that frame with the same programs, uniform uploads, buffers, textures
// and framebuffers, prepared (untimed, before each run) from a capture of the engine's calls of
// one frame: the calls that only ask the driver something are left out, bindings and switches
// are made where a call needs them, and every call that sets a state to the value it already has
// is dropped, as a hand-written program would. It must leave the engine's picture. Both end in
// glFinish.
//
// Besides the ratio the program measures, with every OpenGL ES entry point wrapped, the frame's
// own CPU time outside the driver and the frame's allocations outside the driver (the C heap on
// the frame's thread, the engine's allocation entry points, the collector).

#include <x86intrin.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Classes/OrmelAppController.h"
#include "Classes/ShellRendering.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/GfxDevice/GLES/GLESExtensionFunctions.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"
#include "support/EngineAllocationCounter.h"

namespace litsceneframe
{
const int kWidth = 480;
const int kHeight = 320;
const int kColumns = 50;
const int kRows = 40;
const int kCubes = kColumns * kRows;

// The lit shader of the scene: a forward base pass lit by the main directional light with its
// shadow ("SHADOWS_SCREEN") or without, an additive pass per pixel light fading with the squared
// distance of a point light, and a depth-only shadow caster.
const char kShaderText[] = R"(Shader "Bench/LitShadowedAdditive" {
Properties { _Color ("Color", Color) = (1, 1, 1, 1) }
SubShader {
Pass { Tags { "LightMode" = "ForwardBase" }
Program "vp" {
SubProgram "gles3 " { Keywords { "SHADOWS_OFF" } Bind "vertex" Vertex Bind "normal" Normal "!!GLES3#version 300 es
#ifdef VERTEX
@BASE_VERTEX@
#endif
#ifdef FRAGMENT
in lowp vec3 xlv_DIRECT;
in lowp vec3 xlv_AMBIENT;
in highp vec4 xlv_SHADOW;
out mediump vec4 _glesFragData;
void main() { _glesFragData = vec4(xlv_AMBIENT + xlv_DIRECT, 1.0); }
#endif
" }
SubProgram "gles3 " { Keywords { "SHADOWS_SCREEN" } Bind "vertex" Vertex Bind "normal" Normal "!!GLES3#version 300 es
#ifdef VERTEX
@BASE_VERTEX@
#endif
#ifdef FRAGMENT
in lowp vec3 xlv_DIRECT;
in lowp vec3 xlv_AMBIENT;
in highp vec4 xlv_SHADOW;
uniform highp sampler2DShadow _ShadowMapTexture;
out mediump vec4 _glesFragData;
void main() { mediump float lit = texture(_ShadowMapTexture, xlv_SHADOW.xyz - vec3(0.0, 0.0, 0.005)); _glesFragData = vec4(xlv_AMBIENT + xlv_DIRECT * lit, 1.0); }
#endif
" }
}
Program "fp" { SubProgram "gles3 " { "!!GLES3" } }
}
Pass { Tags { "LightMode" = "ForwardAdd" } Blend One One ZWrite Off
Program "vp" {
SubProgram "gles3 " { Bind "vertex" Vertex Bind "normal" Normal "!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 _Color;
out lowp vec3 xlv_COLOR;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec3 position = (_Object2World * _glesVertex).xyz;
    vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    vec3 towards = _WorldSpaceLightPos0.xyz - position * _WorldSpaceLightPos0.w;
    float fade = 1.0 / (1.0 + dot(towards, towards) * _WorldSpaceLightPos0.w);
    xlv_COLOR = _Color.rgb * _LightColor0.rgb * max(0.0, dot(normal, normalize(towards))) * fade;
}
#endif
#ifdef FRAGMENT
in lowp vec3 xlv_COLOR;
out mediump vec4 _glesFragData;
void main() { _glesFragData = vec4(xlv_COLOR, 1.0); }
#endif
" }
}
Program "fp" { SubProgram "gles3 " { "!!GLES3" } }
}
Pass { Tags { "LightMode" = "ShadowCaster" }
Program "vp" {
SubProgram "gles3 " { Bind "vertex" Vertex "!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragData;
void main() { _glesFragData = vec4(1.0); }
#endif
" }
}
Program "fp" { SubProgram "gles3 " { "!!GLES3" } }
}
}
Fallback Off
}
)";

const char kBaseVertex[] = R"(in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 _Color;
uniform mediump vec4 ormel_SHAr;
uniform mediump vec4 ormel_SHAg;
uniform mediump vec4 ormel_SHAb;
out lowp vec3 xlv_DIRECT;
out lowp vec3 xlv_AMBIENT;
out highp vec4 xlv_SHADOW;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    xlv_DIRECT = _Color.rgb * _LightColor0.rgb * max(0.0, dot(normal, normalize(_WorldSpaceLightPos0.xyz)));
    xlv_AMBIENT = _Color.rgb * vec3(ormel_SHAr.w, ormel_SHAg.w, ormel_SHAb.w);
    xlv_SHADOW = _World2Shadow * (_Object2World * _glesVertex);
})";

std::string ShaderText()
{
    std::string text = kShaderText;
    for (size_t at; (at = text.find("@BASE_VERTEX@")) != std::string::npos;)
        text.replace(at, 13, kBaseVertex);
    return text;
}

// ---- The wrapped entry points ------------------------------------------------------------------
// Every entry point of the table (and the device's extension table entries of the same names)
// goes through a hook that, while timing, sums the processor's time stamps spent inside the
// driver and the C heap allocations made there, and while capturing, records the call with its
// arguments and the bytes its pointers hand over.

enum FunctionId : uint16_t
{
#define LITSCENEFRAME_ID(type, name) kFn_##name,
    GLES_ALL_FUNCTIONS(LITSCENEFRAME_ID)
#undef LITSCENEFRAME_ID
        kFunctionCount
};

const char* const kFunctionNames[] = {
#define LITSCENEFRAME_NAME(type, name) #name,
    GLES_ALL_FUNCTIONS(LITSCENEFRAME_NAME)
#undef LITSCENEFRAME_NAME
};

constexpr int kMaxArguments = 10;

struct CapturedCall
{
    FunctionId function;
    uint64_t arguments[kMaxArguments];
    // Bytes the call hands over through a pointer (uniform values, buffer contents, lists of
    // attachments), as an offset into the capture's blob; the argument's index, -1 for none.
    int dataArgument = -1;
    size_t dataOffset = 0;
    size_t dataSize = 0;
};

GLESFunctions s_Real;
GLESFunctions s_Hooked;
GLESExtensionFunctions s_RealExtensions;

bool s_Timing = false;
bool s_Capturing = false;
uint64_t s_DriverTicks = 0;
size_t s_DriverHeapAllocations = 0;
long s_DrawCalls = 0;
long s_TimedCalls = 0;
std::vector<CapturedCall> s_Captured;
std::vector<uint8_t> s_Blob;
std::map<FunctionId, long> s_UnsupportedCalls;
// The ranges mapped and not yet unmapped, by buffer: the map's record and the range's address.
struct MappedRange
{
    size_t call;
    void* pointer;
};
std::map<GLint, MappedRange> s_Mapped;

template <class T>
uint64_t ToWord(T value)
{
    if constexpr (std::is_pointer_v<T>)
        return (uint64_t)(uintptr_t)value;
    else if constexpr (std::is_floating_point_v<T>)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return bits;
    }
    else
        return (uint64_t)(int64_t)value;
}

template <class T>
T FromWord(uint64_t word)
{
    if constexpr (std::is_pointer_v<T>)
        return (T)(uintptr_t)word;
    else if constexpr (std::is_floating_point_v<T>)
    {
        const uint32_t bits = (uint32_t)word;
        T value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    else
        return (T)(int64_t)word;
}

GLint BoundBuffer(GLenum binding)
{
    if (binding == GL_ARRAY_BUFFER)
        binding = GL_ARRAY_BUFFER_BINDING;
    else if (binding == GL_ELEMENT_ARRAY_BUFFER)
        binding = GL_ELEMENT_ARRAY_BUFFER_BINDING;
    GLint buffer = 0;
    s_Real.glGetIntegerv(binding, &buffer);
    return buffer;
}

// The attribute queries the device never makes, from the library.
PFNGLGETVERTEXATTRIBIVPROC s_GetVertexAttribiv = nullptr;
PFNGLGETVERTEXATTRIBPOINTERVPROC s_GetVertexAttribPointerv = nullptr;

void CopyData(CapturedCall& call, int argument, const void* data, size_t size);

int TypeBytes(GLenum type)
{
    switch (type)
    {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE: return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
    case GL_HALF_FLOAT: return 2;
    default: return 4;
    }
}

// A draw from client memory (the immediate-mode GUI's): the memory is written again for the next
// such draw, so its vertices and indices are copied as they are now, and the draw's attributes
// are pointed at the copies just before it.
void CaptureClientDraw(CapturedCall& draw)
{
    GLint maxIndex = 0;
    if (draw.function == kFn_glDrawElements)
    {
        const GLsizei count = FromWord<GLsizei>(draw.arguments[1]);
        const GLenum type = FromWord<GLenum>(draw.arguments[2]);
        const uint8_t* indices = FromWord<const uint8_t*>(draw.arguments[3]);
        for (GLsizei i = 0; i < count; ++i)
        {
            const GLint index = type == GL_UNSIGNED_BYTE    ? indices[i]
                                : type == GL_UNSIGNED_SHORT ? reinterpret_cast<const uint16_t*>(indices)[i]
                                                            : (GLint)reinterpret_cast<const uint32_t*>(indices)[i];
            maxIndex = std::max(maxIndex, index);
        }
        CopyData(draw, 3, indices, (size_t)count * TypeBytes(type));
    }
    else
        maxIndex = FromWord<GLint>(draw.arguments[1]) + FromWord<GLsizei>(draw.arguments[2]) - 1;
    for (GLuint attribute = 0; attribute < 16; ++attribute)
    {
        GLint enabled = 0, buffer = 0, size = 0, type = 0, normalized = 0, stride = 0;
        s_GetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        s_GetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        if (enabled == 0 || buffer != 0)
            continue;
        s_GetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        s_GetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
        s_GetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
        s_GetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        void* pointer = nullptr;
        s_GetVertexAttribPointerv(attribute, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        const size_t element = (size_t)size * TypeBytes((GLenum)type);
        const size_t step = stride != 0 ? (size_t)stride : element;
        CapturedCall bind{};
        bind.function = kFn_glBindBuffer;
        bind.arguments[0] = GL_ARRAY_BUFFER;
        s_Captured.push_back(bind);
        CapturedCall source{};
        source.function = kFn_glVertexAttribPointer;
        source.arguments[0] = attribute;
        source.arguments[1] = (uint64_t)size;
        source.arguments[2] = (uint64_t)type;
        source.arguments[3] = (uint64_t)normalized;
        source.arguments[4] = (uint64_t)stride;
        CopyData(source, 5, pointer, (size_t)maxIndex * step + element);
        s_Captured.push_back(source);
    }
}

void CopyData(CapturedCall& call, int argument, const void* data, size_t size)
{
    call.dataArgument = argument;
    call.dataOffset = s_Blob.size();
    call.dataSize = size;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    s_Blob.insert(s_Blob.end(), bytes, bytes + size);
}

// The bytes each kind of call hands over; a call whose pointer reaches client memory the
// capture cannot size is refused.
void CaptureData(CapturedCall& call)
{
    const uint64_t* a = call.arguments;
    auto count = [&](int index) { return (size_t)FromWord<GLsizei>(a[index]); };
    switch (call.function)
    {
    case kFn_glUniform1fv:
    case kFn_glUniform1iv: CopyData(call, 2, FromWord<const void*>(a[2]), count(1) * 4); break;
    case kFn_glUniform2fv:
    case kFn_glUniform2iv: CopyData(call, 2, FromWord<const void*>(a[2]), count(1) * 8); break;
    case kFn_glUniform3fv:
    case kFn_glUniform3iv: CopyData(call, 2, FromWord<const void*>(a[2]), count(1) * 12); break;
    case kFn_glUniform4fv:
    case kFn_glUniform4iv: CopyData(call, 2, FromWord<const void*>(a[2]), count(1) * 16); break;
    case kFn_glUniformMatrix3fv: CopyData(call, 3, FromWord<const void*>(a[3]), count(1) * 36); break;
    case kFn_glUniformMatrix4fv: CopyData(call, 3, FromWord<const void*>(a[3]), count(1) * 64); break;
    case kFn_glDrawBuffers: CopyData(call, 1, FromWord<const void*>(a[1]), count(0) * 4); break;
    case kFn_glInvalidateFramebuffer: CopyData(call, 2, FromWord<const void*>(a[2]), count(1) * 4); break;
    case kFn_glBufferSubData: CopyData(call, 3, FromWord<const void*>(a[3]), (size_t)FromWord<GLsizeiptr>(a[2])); break;
    case kFn_glBufferData:
        if (FromWord<const void*>(a[2]) != nullptr)
            CopyData(call, 2, FromWord<const void*>(a[2]), (size_t)FromWord<GLsizeiptr>(a[1]));
        break;
    case kFn_glDrawElements:
        if (BoundBuffer(GL_ELEMENT_ARRAY_BUFFER) == 0)
            CaptureClientDraw(call);
        break;
    case kFn_glDrawArrays: CaptureClientDraw(call); break;
    case kFn_glTexImage2D:
    case kFn_glTexSubImage2D:
    case kFn_glTexImage3D:
    case kFn_glCompressedTexImage2D:
    case kFn_glCompressedTexSubImage2D:
    case kFn_glGenBuffers:
    case kFn_glGenTextures:
    case kFn_glGenFramebuffers:
    case kFn_glGenRenderbuffers:
    case kFn_glGenVertexArrays:
    case kFn_glGenQueries:
    case kFn_glDeleteBuffers:
    case kFn_glDeleteTextures:
    case kFn_glDeleteFramebuffers:
    case kFn_glDeleteRenderbuffers:
    case kFn_glDeleteVertexArrays:
    case kFn_glCreateProgram:
    case kFn_glCreateShader:
    case kFn_glReadPixels:
        // A steady frame makes and uploads nothing: the baseline has no replay for these.
        ++s_UnsupportedCalls[call.function];
        break;
    default: break;
    }
}

template <auto Member, FunctionId Id, class Fn>
struct Hook;

template <auto Member, FunctionId Id, class R, class... A>
struct Hook<Member, Id, R (*)(A...)>
{
    static R Call(A... arguments)
    {
        if (s_Capturing)
        {
            CapturedCall call{};
            call.function = Id;
            int index = 0;
            ((call.arguments[index++] = ToWord(arguments)), ...);
            CaptureData(call);
            s_Captured.push_back(call);
        }
        if constexpr (Id == kFn_glDrawElements || Id == kFn_glDrawArrays)
            ++s_DrawCalls;
        // The captured frame keeps its picture to be compared: an invalidated framebuffer's
        // contents are undefined (Mesa drops the draws it has not rasterised yet).
        if constexpr (Id == kFn_glInvalidateFramebuffer)
            if (s_Capturing)
                return;
        if (!s_Timing)
        {
            if constexpr (Id == kFn_glUnmapBuffer)
                FinishMappedRange();
            if constexpr (Id == kFn_glMapBufferRange)
            {
                R result = (s_Real.*Member)(arguments...);
                NoteMappedRange(result);
                return result;
            }
            else
                return (s_Real.*Member)(arguments...);
        }
        ++s_TimedCalls;
        const size_t heap = ormel::bench::ThreadHeapAllocationCount();
        const uint64_t start = __rdtsc();
        if constexpr (std::is_void_v<R>)
        {
            (s_Real.*Member)(arguments...);
            s_DriverTicks += __rdtsc() - start;
            s_DriverHeapAllocations += ormel::bench::ThreadHeapAllocationCount() - heap;
        }
        else
        {
            R result = (s_Real.*Member)(arguments...);
            s_DriverTicks += __rdtsc() - start;
            s_DriverHeapAllocations += ormel::bench::ThreadHeapAllocationCount() - heap;
            return result;
        }
    }
    static void NoteMappedRange(void* pointer)
    {
        if (s_Capturing && pointer != nullptr)
            s_Mapped[BoundBuffer((GLenum)s_Captured.back().arguments[0])] = MappedRange{s_Captured.size() - 1, pointer};
    }
    static void FinishMappedRange()
    {
        // The bytes the engine wrote into the range go with the map call.
        if (!s_Capturing)
            return;
        auto found = s_Mapped.find(BoundBuffer((GLenum)s_Captured.back().arguments[0]));
        if (found == s_Mapped.end())
            return;
        CapturedCall& map = s_Captured[found->second.call];
        CopyData(map, -1, found->second.pointer, (size_t)FromWord<GLsizeiptr>(map.arguments[2]));
        s_Mapped.erase(found);
    }
};

// The core functions the OpenGL ES 3 device calls through its extension table.
#define LITSCENEFRAME_EXTENSIONS(F)                                                                                    \
    F(glGenQueries)                                                                                                    \
    F(glDeleteQueries)                                                                                                 \
    F(glBeginQuery)                                                                                                    \
    F(glEndQuery)                                                                                                      \
    F(glGetQueryObjectuiv)                                                                                             \
    F(glGetActiveUniformBlockiv)                                                                                       \
    F(glUniformBlockBinding)                                                                                           \
    F(glBindBufferBase)                                                                                                \
    F(glMapBufferRange)                                                                                                \
    F(glUnmapBuffer)                                                                                                   \
    F(glFlushMappedBufferRange)                                                                                        \
    F(glRenderbufferStorageMultisample)

void InstallHooks()
{
    s_Real = gGL;
    s_GetVertexAttribiv = reinterpret_cast<PFNGLGETVERTEXATTRIBIVPROC>(LookupSystemGLFunction("glGetVertexAttribiv"));
    s_GetVertexAttribPointerv =
        reinterpret_cast<PFNGLGETVERTEXATTRIBPOINTERVPROC>(LookupSystemGLFunction("glGetVertexAttribPointerv"));
#define LITSCENEFRAME_HOOK(type, name) s_Hooked.name = Hook<&GLESFunctions::name, kFn_##name, type>::Call;
    GLES_ALL_FUNCTIONS(LITSCENEFRAME_HOOK)
#undef LITSCENEFRAME_HOOK
    s_Hooked.lookup = s_Real.lookup;
    // The OpenGL ES 3 device calls a few core functions through its extension table.
    s_RealExtensions = *gGLESExtensions;
#define LITSCENEFRAME_EXTENSION(name) \
    if (gGLESExtensions->name != nullptr) \
        gGLESExtensions->name = s_Hooked.name;
    LITSCENEFRAME_EXTENSIONS(LITSCENEFRAME_EXTENSION)
#undef LITSCENEFRAME_EXTENSION
}

// The hooks in place, or the library's functions.
void UseHooks(bool hooked)
{
    std::memcpy(static_cast<void*>(&gGL), hooked ? &s_Hooked : &s_Real, sizeof(GLESFunctions));
    GLESExtensionFunctions& table = *gGLESExtensions;
#define LITSCENEFRAME_EXTENSION(name) \
    if (s_RealExtensions.name != nullptr) \
        table.name = hooked ? s_Hooked.name : s_RealExtensions.name;
    LITSCENEFRAME_EXTENSIONS(LITSCENEFRAME_EXTENSION)
#undef LITSCENEFRAME_EXTENSION
}

#undef LITSCENEFRAME_EXTENSIONS

// ---- The baseline's calls -----------------------------------------------------------------------

struct PlainCall
{
    void (*replay)(const uint64_t*);
    uint64_t arguments[kMaxArguments];
};

template <auto Member, class Fn>
struct Replay;

template <auto Member, class R, class... A>
struct Replay<Member, R (*)(A...)>
{
    template <size_t... I>
    static void Call(const uint64_t* arguments, std::index_sequence<I...>)
    {
        (s_Real.*Member)(FromWord<A>(arguments[I])...);
    }
    static void Run(const uint64_t* arguments) { Call(arguments, std::index_sequence_for<A...>{}); }
};

// A mapped range rewritten: arguments 0 to 3 are the map's, 4 and 5 the bytes and their count.
void MapWriteUnmap(const uint64_t* a)
{
    void* range = s_Real.glMapBufferRange(FromWord<GLenum>(a[0]), FromWord<GLintptr>(a[1]), FromWord<GLsizeiptr>(a[2]),
                                          FromWord<GLbitfield>(a[3]));
    if (range != nullptr)
        std::memcpy(range, FromWord<const void*>(a[4]), (size_t)a[5]);
}

void (*const kReplays[])(const uint64_t*) = {
#define LITSCENEFRAME_REPLAY(type, name) Replay<&GLESFunctions::name, type>::Run,
    GLES_ALL_FUNCTIONS(LITSCENEFRAME_REPLAY)
#undef LITSCENEFRAME_REPLAY
};

bool IsQuery(FunctionId function)
{
    switch (function)
    {
    case kFn_glGetError:
    case kFn_glGetFloatv:
    case kFn_glGetIntegerv:
    case kFn_glGetString:
    case kFn_glGetQueryObjectuiv:
    case kFn_glGetActiveUniformBlockiv:
    case kFn_glGetActiveUniformBlockName:
    case kFn_glGetActiveUniformsiv:
    case kFn_glCheckFramebufferStatus:
    case kFn_glGetActiveAttrib:
    case kFn_glGetActiveUniform:
    case kFn_glGetAttribLocation:
    case kFn_glGetProgramInfoLog:
    case kFn_glGetProgramiv:
    case kFn_glGetShaderInfoLog:
    case kFn_glGetShaderiv:
    case kFn_glGetUniformBlockIndex:
    case kFn_glGetUniformLocation:
    case kFn_glGetProgramBinary: return true;
    default: return false;
    }
}

// The state a call sets, as a key, for the calls that set one value of the context's state; 0
// for the others. A call of such a key with the same arguments as the last one changes nothing.
uint64_t StateKey(const CapturedCall& call, GLint activeTexture, GLint boundTexture)
{
    const uint64_t* a = call.arguments;
    const uint64_t function = (uint64_t)call.function + 1;
    switch (call.function)
    {
    case kFn_glEnable:
    case kFn_glDisable: return (((uint64_t)kFn_glEnable + 1) << 32) | a[0];
    case kFn_glBindBuffer:
    case kFn_glBindFramebuffer:
    case kFn_glBindRenderbuffer: return (function << 32) | a[0];
    case kFn_glBindTexture: return (function << 32) | ((uint64_t)activeTexture << 16) | (a[0] & 0xffff);
    case kFn_glEnableVertexAttribArray:
    case kFn_glDisableVertexAttribArray: return (((uint64_t)kFn_glEnableVertexAttribArray + 1) << 32) | a[0];
    // An attribute's source (its buffer goes into the compared value).
    case kFn_glVertexAttribPointer:
    case kFn_glVertexAttribIPointer: return (function << 32) | a[0];
    // A texture's parameters are the texture's own.
    case kFn_glTexParameteri: return (function << 48) | ((uint64_t)(uint32_t)boundTexture << 16) | (a[1] & 0xffff);
    case kFn_glActiveTexture:
    case kFn_glUseProgram:
    case kFn_glBindVertexArray:
    case kFn_glBlendEquationSeparate:
    case kFn_glBlendFuncSeparate:
    case kFn_glClearColor:
    case kFn_glClearDepthf:
    case kFn_glClearStencil:
    case kFn_glColorMask:
    case kFn_glCullFace:
    case kFn_glDepthFunc:
    case kFn_glDepthMask:
    case kFn_glFrontFace:
    case kFn_glPolygonOffset:
    case kFn_glScissor:
    case kFn_glStencilMask:
    case kFn_glViewport: return function << 32;
    default: return 0;
    }
}

struct Baseline
{
    std::vector<PlainCall> calls;
    long draws = 0;
    long queriesLeftOut = 0;
    long unchangedStatesLeftOut = 0;
};

bool IsDrawOrClear(FunctionId function)
{
    return function == kFn_glDrawElements || function == kFn_glDrawArrays || function == kFn_glClear ||
           function == kFn_glBlitFramebuffer;
}

// The buffer binding target a call reads, or 0.
GLenum BindingRead(const CapturedCall& call)
{
    switch (call.function)
    {
    case kFn_glVertexAttribPointer:
    case kFn_glVertexAttribIPointer: return GL_ARRAY_BUFFER;
    case kFn_glDrawElements: return GL_ELEMENT_ARRAY_BUFFER;
    case kFn_glBufferData:
    case kFn_glBufferSubData:
    case kFn_glMapBufferRange:
    case kFn_glFlushMappedBufferRange:
    case kFn_glUnmapBuffer: return (GLenum)call.arguments[0];
    default: return 0;
    }
}

// The capture as a plain program: what a hand-written one would issue. The queries are left
// out; a buffer binding is made only when a call reads it and a capability is switched only
// when a draw or a clear follows (so that unbinding after every use and switching the scissor
// off and on between draws drop out); any call setting a state to the value it already has is
// left out. Without vertex array objects (the frame binds none) the attribute and element
// bindings are the context's own, as compared here.
Baseline PrepareBaseline()
{
    Baseline baseline;
    std::map<uint64_t, std::array<uint64_t, kMaxArguments>> state;
    // Bindings and capabilities asked for and not yet made, by key.
    std::map<uint64_t, const CapturedCall*> pending;
    GLint activeTexture = GL_TEXTURE0;
    GLint arrayBuffer = 0;
    // The texture bound by unit and target.
    std::map<std::pair<GLint, uint64_t>, GLint> textures;
    auto boundTexture = [&](const CapturedCall& call) {
        return call.function == kFn_glTexParameteri ? textures[{activeTexture, call.arguments[0]}] : 0;
    };
    auto emit = [&](const CapturedCall& call) {
        const uint64_t key = StateKey(call, activeTexture, boundTexture(call));
        if (key != 0)
        {
            // Enabling and disabling share one key; the function goes into the compared value,
            // and an attribute's buffer too (no call has more than eight arguments).
            std::array<uint64_t, kMaxArguments> value;
            std::copy(std::begin(call.arguments), std::end(call.arguments), value.begin());
            if (call.function == kFn_glVertexAttribPointer || call.function == kFn_glVertexAttribIPointer)
                value[kMaxArguments - 2] = (uint64_t)arrayBuffer;
            // Copied bytes are told apart by where they lie in the capture.
            if (call.dataArgument >= 0)
                value[(size_t)call.dataArgument] = call.dataOffset;
            value[kMaxArguments - 1] = call.function;
            auto found = state.find(key);
            if (found != state.end() && found->second == value)
            {
                ++baseline.unchangedStatesLeftOut;
                return;
            }
            state[key] = value;
        }
        if (call.function == kFn_glActiveTexture)
            activeTexture = FromWord<GLint>(call.arguments[0]);
        if (call.function == kFn_glBindBuffer && call.arguments[0] == GL_ARRAY_BUFFER)
            arrayBuffer = FromWord<GLint>(call.arguments[1]);
        if (call.function == kFn_glBindTexture)
            textures[{activeTexture, call.arguments[0]}] = FromWord<GLint>(call.arguments[1]);
        PlainCall plain;
        std::copy(std::begin(call.arguments), std::end(call.arguments), plain.arguments);
        plain.replay = kReplays[call.function];
        if (call.function == kFn_glMapBufferRange)
        {
            plain.replay = MapWriteUnmap;
            plain.arguments[4] = ToWord(s_Blob.data() + call.dataOffset);
            plain.arguments[5] = call.dataSize;
        }
        else if (call.dataArgument >= 0)
            plain.arguments[call.dataArgument] = ToWord(s_Blob.data() + call.dataOffset);
        baseline.draws += call.function == kFn_glDrawElements || call.function == kFn_glDrawArrays;
        baseline.calls.push_back(plain);
    };
    auto makePending = [&](bool capabilities, GLenum target, bool all = false) {
        for (auto it = pending.begin(); it != pending.end();)
        {
            const CapturedCall& call = *it->second;
            const bool due = all || (call.function == kFn_glBindBuffer ? (target != 0 && call.arguments[0] == target)
                                                                       : capabilities);
            if (!due)
            {
                ++it;
                continue;
            }
            emit(call);
            it = pending.erase(it);
        }
    };
    for (const CapturedCall& call : s_Captured)
    {
        if (IsQuery(call.function))
        {
            ++baseline.queriesLeftOut;
            continue;
        }
        if (call.function == kFn_glBindBuffer || call.function == kFn_glEnable || call.function == kFn_glDisable)
        {
            // The later request replaces the earlier one; one never made counts as left out.
            auto [it, inserted] = pending.try_emplace(StateKey(call, activeTexture, 0), &call);
            if (!inserted)
            {
                it->second = &call;
                ++baseline.unchangedStatesLeftOut;
            }
            continue;
        }
        makePending(IsDrawOrClear(call.function), BindingRead(call));
        emit(call);
    }
    // The frame ends in the state the engine's ends in, which the next frame starts from.
    makePending(true, 0, true);
    return baseline;
}

Baseline s_Baseline;
long s_CapturedDraws = 0;
double s_TicksPerSecond = 0.0;
// The time stamps a timed call through the hooks adds outside its driver interval.
double s_HookTicksPerCall = 0.0;

void EmptyFlush()
{
    benchmark::ClobberMemory();
}

// Calls of an empty function through a timing hook: the ticks outside its measured interval.
double MeasureHookTicks()
{
    const PFNGLFLUSHPROC flush = s_Real.glFlush;
    s_Real.glFlush = EmptyFlush;
    s_Timing = true;
    const uint64_t driverBefore = s_DriverTicks;
    const int calls = 200000;
    const uint64_t start = __rdtsc();
    for (int i = 0; i < calls; ++i)
        s_Hooked.glFlush();
    const uint64_t ticks = __rdtsc() - start;
    s_Timing = false;
    const uint64_t inside = s_DriverTicks - driverBefore;
    s_DriverTicks = driverBefore;
    s_Real.glFlush = flush;
    return (double)(ticks - inside) / calls;
}

// ---- The scene -------------------------------------------------------------------------------------

bool BuildScene(std::string& error)
{
    Transform* cubeTransform = FindGameObjectByPath("Cube");
    Transform* planeTransform = FindGameObjectByPath("Plane");
    Transform* cameraTransform = FindGameObjectByPath("GUI Camera");
    Transform* sunTransform = FindGameObjectByPath("Sun");
    if (cubeTransform == nullptr || planeTransform == nullptr || cameraTransform == nullptr || sunTransform == nullptr)
        return (error = "the GUI level lacks its cube, plane, camera or sun", false);
    MeshFilter* cubeFilter = cubeTransform->GetGameObject()->QueryComponent<MeshFilter>();
    MeshRenderer* planeRenderer = planeTransform->GetGameObject()->QueryComponent<MeshRenderer>();
    if (cubeFilter == nullptr || planeRenderer == nullptr)
        return (error = "the level's cube or plane has no mesh", false);
    const InstanceID cube = cubeFilter->GetSharedMesh();

    Shader* shader = static_cast<Shader*>(CreateObjectOfClass(kClassShader, 0, kMemBaseObject, kCreateObjectDefault));
    shader->SetScript(ShaderText());
    if (!shader->IsSupported())
        return (error = "the scene's shader is not supported", false);
    Ormel::Material* floor = Ormel::Material::CreateFromShader(shader, 0);
    floor->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.55f, 0.6f, 0.5f, 1.0f));
    planeRenderer->SetMaterialAt(floor->GetInstanceID(), 0);
    planeTransform->SetLocalScale(Vector3f(30.0f, 0.2f, 30.0f));
    // Four colours of cube material, in a pattern across the grid.
    Ormel::Material* materials[4];
    const ColorRGBAf colours[4] = {{0.9f, 0.85f, 0.8f, 1.0f}, {0.8f, 0.5f, 0.4f, 1.0f}, {0.5f, 0.7f, 0.9f, 1.0f},
                                   {0.6f, 0.85f, 0.5f, 1.0f}};
    for (int m = 0; m < 4; ++m)
    {
        materials[m] = Ormel::Material::CreateFromShader(shader, 0);
        materials[m]->SetColor(FastPropertyName("_Color"), colours[m]);
    }
    cubeTransform->GetGameObject()->Deactivate(kNormalDeactivate);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
        {
            Ormel::GameObject* object =
                CreateGameObjectWithComponents("Lit cube", "Transform", "MeshFilter", "MeshRenderer", nullptr);
            Transform* transform = object->GetTransform();
            transform->SetWorldPosition(Vector3f(-12.25f + column * 0.5f, -0.35f, -7.0f + row * 0.5f));
            transform->SetLocalScale(Vector3f(0.28f, 0.3f + 0.1f * ((row * 7 + column * 3) % 5), 0.28f));
            transform->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.1f * ((row + column) % 8), 0.0f)));
            object->QueryComponent<MeshFilter>()->SetSharedMesh(cube);
            object->QueryComponent<MeshRenderer>()->SetMaterialAt(materials[(row / 4 + column / 5) % 4]->GetInstanceID(), 0);
        }
    // The camera high above the middle of the grid, looking down at it; the sun's shadows reach
    // the whole grid.
    cameraTransform->SetWorldPosition(Vector3f(0.0f, 13.0f, -17.0f));
    Quaternionf down;
    LookRotation(Vector3f(0.0f, -13.0f, 19.5f), Vector3f(0.0f, 1.0f, 0.0f), down);
    cameraTransform->SetWorldRotation(down);
    auto* quality = static_cast<QualitySettings*>(GetManagerFromContext(kQualitySettingsSlot));
    if (quality == nullptr)
        return (error = "no quality settings", false);
    for (QualitySetting& level : quality->GetLevels())
    {
        level.shadows = 1;
        level.shadowDistance = 40.0f;
        level.pixelLightCount = 4;
    }
    const Vector3f lamps[4] = {{-7.0f, 0.6f, -3.0f}, {7.0f, 0.6f, -3.0f}, {-7.0f, 0.6f, 6.0f}, {7.0f, 0.6f, 6.0f}};
    const ColorRGBAf lampColours[4] = {{1.0f, 0.4f, 0.2f, 1.0f}, {0.3f, 0.5f, 1.0f, 1.0f}, {0.3f, 1.0f, 0.4f, 1.0f},
                                       {1.0f, 0.9f, 0.3f, 1.0f}};
    for (int l = 0; l < 4; ++l)
    {
        Ormel::GameObject* object = CreateGameObjectWithComponents("Lamp", "Transform", "Light", nullptr);
        object->GetTransform()->SetWorldPosition(lamps[l]);
        Light* light = object->QueryComponent<Light>();
        light->SetType(Light::kPoint);
        light->SetColor(lampColours[l]);
        light->SetIntensity(1.5f);
        light->SetRange(5.0f);
        light->SetRenderMode(Light::kRenderImportant);
    }
    return true;
}

bool ReadFrame(ImageBuffer& pixels)
{
    return GetGfxDevice().ReadbackImage(pixels, 0, 0, kWidth, kHeight, 0, 0);
}

// What the frame's last framebuffer holds, read straight from it (rows from the bottom): the
// plain program's calls and the engine's both end with it bound.
bool ReadBoundFramebuffer(ImageBuffer& pixels)
{
    s_Real.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (int y = 0; y < kHeight; ++y)
        s_Real.glReadPixels(0, y, kWidth, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.RowPointer(y));
    return s_Real.glGetError() == GL_NO_ERROR;
}

// The working folder the program started in (the engine moves into its data folder).
std::string s_OutputFolder;

// The engine's frame as captured, to hold the plain program's picture against.
ImageBuffer s_CapturedPicture(kWidth, kHeight, kTexFormatRGBA32);

// The pixels of both pictures whose channels all lie within 2 of each other, as a fraction.
double MatchingPixels(const ImageBuffer& a, const ImageBuffer& b)
{
    long matching = 0;
    for (int y = 0; y < kHeight; ++y)
    {
        const uint8_t* p = a.RowPointer(y);
        const uint8_t* q = b.RowPointer(y);
        for (int x = 0; x < kWidth; ++x)
        {
            bool same = true;
            for (int c = 0; c < 4; ++c)
                same = same && std::abs((int)p[x * 4 + c] - (int)q[x * 4 + c]) <= 2;
            matching += same;
        }
    }
    return (double)matching / (kWidth * kHeight);
}

void Frame()
{
    RepaintTick(false, true);
    gGL.glFinish();
}

// Runs that failed their check: the program's console shows only the aggregates of repeated
// runs, and an error in some of them would pass unseen, so the program reports them itself.
int s_FailedRuns = 0;

void Fail(benchmark::State& state, const char* message)
{
    ++s_FailedRuns;
    state.SkipWithError(message);
}

void BM_PlayerFrameOfTheLitScene(benchmark::State& state)
{
    for (auto _ : state)
        Frame();
    // The frame still draws what the capture saw.
    UseHooks(true);
    s_DrawCalls = 0;
    Frame();
    UseHooks(false);
    if (s_DrawCalls != s_CapturedDraws)
        Fail(state, "the frame's draw calls differ from the captured frame's");
    state.counters["draw_calls"] = (double)s_DrawCalls;
}

// One engine frame captured (after one to settle) and prepared as the plain program, with the
// picture it leaves.
bool CaptureFrame()
{
    s_Captured.clear();
    s_Blob.clear();
    s_Mapped.clear();
    UseHooks(true);
    Frame();
    s_Capturing = true;
    s_DrawCalls = 0;
    Frame();
    s_Capturing = false;
    s_CapturedDraws = s_DrawCalls;
    UseHooks(false);
    const bool read = ReadBoundFramebuffer(s_CapturedPicture);
    s_Baseline = PrepareBaseline();
    return read;
}

void BM_PlainGLESCallsOfTheFrame(benchmark::State& state)
{
    // Prepared again for each run from a frame captured now: the engine's frames in between
    // recycle the buffers and textures a frame draws with (the buffer pool deletes those
    // unused for a while, and names are given out again), which the plain program must find as
    // the frame left them.
    if (!CaptureFrame() || !s_UnsupportedCalls.empty())
    {
        Fail(state, "the frame cannot be captured again");
        return;
    }
    const PlainCall* calls = s_Baseline.calls.data();
    const size_t count = s_Baseline.calls.size();
    for (auto _ : state)
    {
        for (size_t i = 0; i < count; ++i)
            calls[i].replay(calls[i].arguments);
        s_Real.glFinish();
    }
    // The plain program draws what the engine drew: its calls once more without the
    // invalidation at the end, which leaves the picture undefined.
    for (size_t i = 0; i < count; ++i)
        if (calls[i].replay != kReplays[kFn_glInvalidateFramebuffer])
            calls[i].replay(calls[i].arguments);
    s_Real.glFinish();
    ImageBuffer picture(kWidth, kHeight, kTexFormatRGBA32);
    const bool failed = s_Real.glGetError() != GL_NO_ERROR || s_Baseline.draws != s_CapturedDraws;
    const bool read = !failed && ReadBoundFramebuffer(picture);
    GetGfxDevice().InvalidateState();
    if (failed)
        Fail(state, "the plain program's calls failed");
    else if (!read || MatchingPixels(picture, s_CapturedPicture) < 0.999)
    {
        EncodePNGToFile(picture, s_OutputFolder + "/bench_frame_lit_scene_plain.png");
        Fail(state, "the plain program's picture (bench_frame_lit_scene_plain.png) differs from the engine's frame");
    }
    state.counters["draw_calls"] = (double)s_Baseline.draws;
    state.counters["calls"] = (double)count;
}

// The frame with the driver's time and allocations taken out: the time stamps and heap
// allocations inside every OpenGL ES call are summed and subtracted.
void BM_EngineTimeOutsideTheDriver(benchmark::State& state)
{
    UseHooks(true);
    s_Timing = true;
    uint64_t ticks = 0, driverTicks = 0;
    const size_t heapBefore = ormel::bench::ThreadHeapAllocationCount();
    const size_t collectorBefore = ormel::bench::CollectorBytes();
    const int64_t engineBefore = EngineAllocationCount();
    s_DriverTicks = 0;
    s_DriverHeapAllocations = 0;
    s_TimedCalls = 0;
    for (auto _ : state)
    {
        const uint64_t start = __rdtsc();
        Frame();
        ticks += __rdtsc() - start;
    }
    // Read before the counters are written: entering them in the state's map allocates.
    const size_t heapAfter = ormel::bench::ThreadHeapAllocationCount();
    const size_t collectorAfter = ormel::bench::CollectorBytes();
    const int64_t engineAfter = EngineAllocationCount();
    driverTicks = s_DriverTicks;
    s_Timing = false;
    UseHooks(false);
    const double frames = (double)state.iterations();
    // Less what the hooks themselves cost outside the driver's intervals.
    const double engineTicks = (double)(ticks - driverTicks) - s_HookTicksPerCall * (double)s_TimedCalls;
    state.counters["engine_cpu_us_per_frame"] = engineTicks / s_TicksPerSecond * 1e6 / frames;
    state.counters["hook_us_per_frame"] = s_HookTicksPerCall * (double)s_TimedCalls / s_TicksPerSecond * 1e6 / frames;
    state.counters["driver_us_per_frame"] = (double)driverTicks / s_TicksPerSecond * 1e6 / frames;
    state.counters["engine_heap_allocations_per_frame"] =
        (double)(heapAfter - heapBefore - s_DriverHeapAllocations) / frames;
    state.counters["engine_allocations_per_frame"] = (double)(engineAfter - engineBefore) / frames;
    state.counters["collector_bytes_per_frame"] = (double)(collectorAfter - collectorBefore) / frames;
}

BENCHMARK(BM_PlayerFrameOfTheLitScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGLESCallsOfTheFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineTimeOutsideTheDriver)->Unit(benchmark::kMillisecond);

double MeasureTicksPerSecond()
{
    const auto start = std::chrono::steady_clock::now();
    const uint64_t ticks = __rdtsc();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(100))
    {
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return (double)(__rdtsc() - ticks) / seconds;
}

int Quiet(int, const char*, va_list)
{
    return 0;
}
} // namespace litsceneframe

int main(int argc, char** argv)
{
    using namespace litsceneframe;
    const std::string bundle = (std::filesystem::temp_directory_path() / "ormel_bench_frame_lit_scene").string();
    std::filesystem::remove_all(bundle);
    // The build gives the data builder's path from the program's own folder.
    std::filesystem::path builder(ORMEL_DATABUILDER_PROGRAM);
    if (builder.is_relative())
        builder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / builder;
    const std::string command = "'" + builder.string() + "' -scene GUI '" + bundle + "' > /dev/null";
    if (std::system(command.c_str()) != 0)
    {
        std::fprintf(stderr, "the data builder failed: %s\n", command.c_str());
        return 1;
    }
    s_OutputFolder = std::filesystem::current_path().string();
    const std::string picture = s_OutputFolder + "/bench_frame_lit_scene.png";
    // Mesa's rasteriser on the frame's own thread: its worker threads, waited for at the end
    // of every frame, make the times follow the machine's load rather than the work.
    setenv("LP_NUM_THREADS", "0", 0);
    apple::LoadGLESDriver();
    EngineProcessSetup();
    StartScriptRuntime();
    SetConsoleOutputHook(Quiet);
    apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
    apple::SetHeadlessGLESSurfaceSize(kWidth, kHeight);
    ShellInitEngineNoGraphics(bundle);
    ShellSetDrawableSize(kWidth, kHeight);
    ShellInitEngineGraphics();
    ShellLoadFirstLevel();
    std::string error;
    if (GetGfxDevice().GetRenderer() != kGfxRendererOpenGLES30 || gGLESExtensions == nullptr)
        error = "the player does not run on the OpenGL ES 3 device";
    else if (BuildScene(error))
    {
        // A few frames to settle (programs linked, shadow maps and buffers made), the picture,
        // then one frame captured.
        for (int frame = 0; frame < 4; ++frame)
            Frame();
        ImageBuffer pixels(kWidth, kHeight, kTexFormatRGBA32);
        if (!ReadFrame(pixels) || !EncodePNGToFile(pixels, picture))
            error = "the frame cannot be written to " + picture;
        InstallHooks();
        if (s_GetVertexAttribiv == nullptr || s_GetVertexAttribPointerv == nullptr)
            error = "the library lacks the vertex attribute queries";
        if (!CaptureFrame())
            error = "the captured frame cannot be read back";
        for (const auto& [function, count] : s_UnsupportedCalls)
        {
            error += std::string(error.empty() ? "" : "; ") + "the frame calls " + kFunctionNames[function] +
                     " (" + std::to_string(count) + " times), which the plain program cannot repeat";
        }
        std::map<std::string, long> histogram;
        for (const CapturedCall& call : s_Captured)
            ++histogram[kFunctionNames[call.function]];
        std::printf("the captured frame: %zu calls, %ld draws; the plain program: %zu calls (%ld queries and %ld "
                    "unchanged states left out)\n",
                    s_Captured.size(), s_CapturedDraws, s_Baseline.calls.size(), s_Baseline.queriesLeftOut,
                    s_Baseline.unchangedStatesLeftOut);
        for (const auto& [name, count] : histogram)
            std::printf("  %-32s %ld\n", name.c_str(), count);
        std::map<uint64_t, long> drawsByProgram;
        uint64_t program = 0;
        for (const CapturedCall& call : s_Captured)
        {
            if (call.function == kFn_glUseProgram)
                program = call.arguments[0];
            drawsByProgram[program] += call.function == kFn_glDrawElements || call.function == kFn_glDrawArrays;
        }
        for (const auto& [name, count] : drawsByProgram)
            std::printf("  draws with program %d: %ld\n", (int)name, count);
        std::printf("the frame's picture: %s\n", picture.c_str());
    }
    SetConsoleOutputHook(nullptr);
    if (!error.empty())
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        ShellShutdown();
        return 1;
    }
    s_TicksPerSecond = MeasureTicksPerSecond();
    s_HookTicksPerCall = MeasureHookTicks();
    const int result = ormel::bench::RunWithRatios(
        argc, argv, {{"BM_PlayerFrameOfTheLitScene", "BM_PlainGLESCallsOfTheFrame", 1.5}},
        {{"BM_EngineTimeOutsideTheDriver", "engine_heap_allocations_per_frame", 0.0},
         {"BM_EngineTimeOutsideTheDriver", "engine_allocations_per_frame", 0.0},
         {"BM_EngineTimeOutsideTheDriver", "collector_bytes_per_frame", 0.0}});
    ShellShutdown();
    std::filesystem::remove_all(bundle);
    if (s_FailedRuns != 0)
    {
        std::fprintf(stderr, "%d run(s) failed their check\n", s_FailedRuns);
        return 1;
    }
    return result;
}
