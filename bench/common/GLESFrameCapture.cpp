#include "bench/common/GLESFrameCapture.h"

#include <x86intrin.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <type_traits>
#include <utility>

#include <benchmark/benchmark.h>

#include "Runtime/GfxDevice/GLES/GLESExtensionFunctions.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "bench/common/HeapAllocationCounters.h"

namespace ormel::bench::glescapture
{
namespace
{
// ---- The wrapped entry points ------------------------------------------------------------------
// Every entry point of the table (and the device's extension table entries of the same names)
// goes through a hook that, while timing, sums the processor's time stamps spent inside the
// driver and the C heap allocations made there, and while capturing, records the call with its
// arguments and the bytes its pointers hand over.

enum FunctionId : uint16_t
{
#define GLESCAPTURE_ID(type, name) kFn_##name,
    GLES_ALL_FUNCTIONS(GLESCAPTURE_ID)
#undef GLESCAPTURE_ID
        kFunctionCount
};

const char* const kFunctionNames[] = {
#define GLESCAPTURE_NAME(type, name) #name,
    GLES_ALL_FUNCTIONS(GLESCAPTURE_NAME)
#undef GLESCAPTURE_NAME
};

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
#define GLESCAPTURE_EXTENSIONS(F)                                                                                    \
    F(glGenQueries)                                                                                                    \
    F(glDeleteQueries)                                                                                                 \
    F(glBeginQuery)                                                                                                    \
    F(glEndQuery)                                                                                                      \
    F(glGetQueryObjectuiv)                                                                                             \
    F(glGetProgramBinary)                                                                                              \
    F(glProgramBinary)                                                                                                 \
    F(glGetActiveUniformBlockiv)                                                                                       \
    F(glGetActiveUniformBlockName)                                                                                     \
    F(glUniformBlockBinding)                                                                                           \
    F(glGetActiveUniformsiv)                                                                                           \
    F(glBindBufferBase)                                                                                                \
    F(glMapBufferRange)                                                                                                \
    F(glUnmapBuffer)                                                                                                   \
    F(glFlushMappedBufferRange)                                                                                        \
    F(glRenderbufferStorageMultisample)

void InstallHookTables()
{
    s_Real = gGL;
    s_GetVertexAttribiv = reinterpret_cast<PFNGLGETVERTEXATTRIBIVPROC>(LookupSystemGLFunction("glGetVertexAttribiv"));
    s_GetVertexAttribPointerv =
        reinterpret_cast<PFNGLGETVERTEXATTRIBPOINTERVPROC>(LookupSystemGLFunction("glGetVertexAttribPointerv"));
#define GLESCAPTURE_HOOK(type, name) s_Hooked.name = Hook<&GLESFunctions::name, kFn_##name, type>::Call;
    GLES_ALL_FUNCTIONS(GLESCAPTURE_HOOK)
#undef GLESCAPTURE_HOOK
    s_Hooked.lookup = s_Real.lookup;
    // The OpenGL ES 3 device calls a few core functions through its extension table.
    s_RealExtensions = *gGLESExtensions;
#define GLESCAPTURE_EXTENSION(name) \
    if (gGLESExtensions->name != nullptr) \
        gGLESExtensions->name = s_Hooked.name;
    GLESCAPTURE_EXTENSIONS(GLESCAPTURE_EXTENSION)
#undef GLESCAPTURE_EXTENSION
}

// The hooks in place, or the library's functions.
void UseHookTables(bool hooked)
{
    std::memcpy(static_cast<void*>(&gGL), hooked ? &s_Hooked : &s_Real, sizeof(GLESFunctions));
    GLESExtensionFunctions& table = *gGLESExtensions;
#define GLESCAPTURE_EXTENSION(name) \
    if (s_RealExtensions.name != nullptr) \
        table.name = hooked ? s_Hooked.name : s_RealExtensions.name;
    GLESCAPTURE_EXTENSIONS(GLESCAPTURE_EXTENSION)
#undef GLESCAPTURE_EXTENSION
}

#undef GLESCAPTURE_EXTENSIONS

// ---- The baseline's calls -----------------------------------------------------------------------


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
#define GLESCAPTURE_REPLAY(type, name) Replay<&GLESFunctions::name, type>::Run,
    GLES_ALL_FUNCTIONS(GLESCAPTURE_REPLAY)
#undef GLESCAPTURE_REPLAY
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
} // namespace

bool InstallHooks(std::string& error)
{
    InstallHookTables();
    if (s_GetVertexAttribiv == nullptr || s_GetVertexAttribPointerv == nullptr)
        return (error = "the library lacks the vertex attribute queries", false);
    return true;
}

void UseHooks(bool hooked)
{
    UseHookTables(hooked);
}

const GLESFunctions& RealFunctions()
{
    return s_Real;
}

void ResetDrawCalls()
{
    s_DrawCalls = 0;
}

long DrawCalls()
{
    return s_DrawCalls;
}

bool CaptureFrame(const std::function<void()>& frame, int width, int height, ImageBuffer& picture)
{
    s_Captured.clear();
    s_Blob.clear();
    s_Mapped.clear();
    s_UnsupportedCalls.clear();
    UseHookTables(true);
    frame();
    s_Capturing = true;
    s_DrawCalls = 0;
    frame();
    s_Capturing = false;
    s_CapturedDraws = s_DrawCalls;
    UseHookTables(false);
    const bool read = ReadBoundFramebuffer(picture, width, height);
    s_Baseline = PrepareBaseline();
    return read;
}

size_t CapturedCalls()
{
    return s_Captured.size();
}

long CapturedDraws()
{
    return s_CapturedDraws;
}

std::string UnsupportedCalls()
{
    std::string text;
    for (const auto& [function, count] : s_UnsupportedCalls)
        text += std::string(text.empty() ? "" : "; ") + "the frame calls " + kFunctionNames[function] + " (" +
                std::to_string(count) + " times), which the plain program cannot repeat";
    return text;
}

void PrintCaptureSummary()
{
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
}

const std::vector<PlainCall>& BaselineCalls()
{
    return s_Baseline.calls;
}

long BaselineDraws()
{
    return s_Baseline.draws;
}

bool ReplayBaselineForPicture(int width, int height, ImageBuffer& picture)
{
    for (const PlainCall& call : s_Baseline.calls)
        if (call.replay != kReplays[kFn_glInvalidateFramebuffer])
            call.replay(call.arguments);
    s_Real.glFinish();
    return s_Real.glGetError() == GL_NO_ERROR && ReadBoundFramebuffer(picture, width, height);
}

double MatchingPixels(const ImageBuffer& a, const ImageBuffer& b, int width, int height)
{
    long matching = 0;
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* p = a.RowPointer(y);
        const uint8_t* q = b.RowPointer(y);
        for (int x = 0; x < width; ++x)
        {
            bool same = true;
            for (int c = 0; c < 4; ++c)
                same = same && std::abs((int)p[x * 4 + c] - (int)q[x * 4 + c]) <= 2;
            matching += same;
        }
    }
    return (double)matching / ((double)width * height);
}

bool ReadBoundFramebuffer(ImageBuffer& pixels, int width, int height)
{
    s_Real.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (int y = 0; y < height; ++y)
        s_Real.glReadPixels(0, y, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.RowPointer(y));
    return s_Real.glGetError() == GL_NO_ERROR;
}

void BeginDriverTiming()
{
    HookTicksPerCall();
    s_DriverTicks = 0;
    s_DriverHeapAllocations = 0;
    s_TimedCalls = 0;
    UseHookTables(true);
    s_Timing = true;
}

DriverTotals EndDriverTiming()
{
    s_Timing = false;
    UseHookTables(false);
    DriverTotals totals;
    totals.ticks = s_DriverTicks;
    totals.heapAllocations = s_DriverHeapAllocations;
    totals.calls = s_TimedCalls;
    return totals;
}

double HookTicksPerCall()
{
    static const double ticks = MeasureHookTicks();
    return ticks;
}

double TicksPerSecond()
{
    static const double ticks = MeasureTicksPerSecond();
    return ticks;
}
} // namespace ormel::bench::glescapture
