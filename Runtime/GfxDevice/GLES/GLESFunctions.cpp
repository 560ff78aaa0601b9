/*
 * Fills the table gGL with the linked library's OpenGL ES functions and lets it be replaced whole,
 * or have just its four drawing entries wrapped. A wrapped draw, clear or blit asks the judge
 * about the bound draw framebuffer, then either returns or goes on to s_Unskipped, the copy of the
 * table taken when wrapping began. Look-ups by name go through the table's own lookup member,
 * which by default searches the process and then EGL.
 */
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

// Kept apart from gGL, which gets overwritten, so that a null table in SetGLESFunctions can bring
// the defaults back.
constinit const GLESFunctions s_SystemFunctions = MakeSystemFunctions();

const char* ReadExtensionsThroughTable()
{
    return (const char*)gGL.glGetString(GL_EXTENSIONS);
}
} // namespace

// Constant initialisation fills the table before any static constructor runs, so one in another
// source can already call through it.
constinit GLESFunctions gGL = MakeSystemFunctions();

const GLESFunctions& GetSystemGLESFunctions()
{
    return s_SystemFunctions;
}

void SetGLESFunctions(const GLESFunctions* table)
{
    // The copy replaces the drawing entries too: wrappers put there by SetGLESDrawSkipping are
    // gone until it is called again.
    gGL = table != nullptr ? *table : s_SystemFunctions;
    SetGLExtensionsSource(ReadExtensionsThroughTable);
}

namespace
{
// The drawing calls of the table as they were when skipping began, and the judge.
GLESFunctions s_Unskipped;
GLESSkippedFramebufferJudge s_SkipJudge = nullptr;

bool SkipsDrawing()
{
    GLint bound = 0;
    s_Unskipped.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    return s_SkipJudge((GLuint)bound);
}
void GL_APIENTRY SkippableDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    if (mode == GL_POINTS || !SkipsDrawing())
        s_Unskipped.glDrawArrays(mode, first, count);
}
void GL_APIENTRY SkippableDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    if (mode == GL_POINTS || !SkipsDrawing())
        s_Unskipped.glDrawElements(mode, count, type, indices);
}
void GL_APIENTRY SkippableClear(GLbitfield mask)
{
    if (!SkipsDrawing())
        s_Unskipped.glClear(mask);
}
void GL_APIENTRY SkippableBlitFramebuffer(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0,
                                          GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter)
{
    if (!SkipsDrawing())
        s_Unskipped.glBlitFramebuffer(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter);
}
} // namespace

void SetGLESDrawSkipping(GLESSkippedFramebufferJudge judge)
{
    // The table itself tells whether the wrappers are in. Saving it a second time would put the
    // wrappers into s_Unskipped, and each would then call itself without end; a new judge during
    // skipping is therefore only stored.
    const bool skipping = gGL.glDrawArrays == SkippableDrawArrays;
    if (judge != nullptr && !skipping)
    {
        s_Unskipped = gGL;
        gGL.glDrawArrays = SkippableDrawArrays;
        gGL.glDrawElements = SkippableDrawElements;
        gGL.glClear = SkippableClear;
        gGL.glBlitFramebuffer = SkippableBlitFramebuffer;
    }
    else if (judge == nullptr && skipping)
    {
        // Only the four wrapped entries go back; the rest of gGL stays as it is now.
        gGL.glDrawArrays = s_Unskipped.glDrawArrays;
        gGL.glDrawElements = s_Unskipped.glDrawElements;
        gGL.glClear = s_Unskipped.glClear;
        gGL.glBlitFramebuffer = s_Unskipped.glBlitFramebuffer;
    }
    s_SkipJudge = judge;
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
    // call_once lets several threads make the first look-up at once.
    std::call_once(s_Opened, [] { s_Process = dlopen(nullptr, RTLD_LAZY); });
    if (s_Process != nullptr)
        if (void* symbol = dlsym(s_Process, name))
            return reinterpret_cast<GLFunctionAddress>(symbol);
    return reinterpret_cast<GLFunctionAddress>(eglGetProcAddress(name));
}
