#include "Runtime/GfxDevice/GLES/GLESFunctions.h"

#include <EGL/egl.h>
#include <dlfcn.h>

#include <mutex>

#include "Runtime/GfxDevice/GLExtensions.h"

namespace
{
constexpr GLESFunctions MakeSystemFunctions()
{
    GLESFunctions table;
#define GLES_SYSTEM_FUNCTION(type, name) table.name = &::name;
    GLES_ALL_FUNCTIONS(GLES_SYSTEM_FUNCTION)
#undef GLES_SYSTEM_FUNCTION
    table.lookup = LookupSystemGLFunction;
    return table;
}

constinit const GLESFunctions s_SystemFunctions = MakeSystemFunctions();

const char* ReadExtensionsThroughTable()
{
    return (const char*)gGL.glGetString(GL_EXTENSIONS);
}
} // namespace

constinit GLESFunctions gGL = MakeSystemFunctions();

const GLESFunctions& GetSystemGLESFunctions()
{
    return s_SystemFunctions;
}

void SetGLESFunctions(const GLESFunctions* table)
{
    gGL = table != nullptr ? *table : s_SystemFunctions;
    SetGLExtensionsSource(ReadExtensionsThroughTable);
}

GLFunctionAddress LookupGLFunction(const char* name)
{
    if (name == nullptr || *name == 0 || gGL.lookup == nullptr)
        return nullptr;
    return gGL.lookup(name);
}

GLFunctionAddress LookupSystemGLFunction(const char* name)
{
    if (name == nullptr || *name == 0)
        return nullptr;
    // The process's own symbols hold every entry point of the libraries it links; opened
    // once, and never closed.
    static void* s_Process = nullptr;
    static std::once_flag s_Opened;
    std::call_once(s_Opened, [] { s_Process = dlopen(nullptr, RTLD_LAZY); });
    if (s_Process != nullptr)
        if (void* symbol = dlsym(s_Process, name))
            return reinterpret_cast<GLFunctionAddress>(symbol);
    return reinterpret_cast<GLFunctionAddress>(eglGetProcAddress(name));
}
