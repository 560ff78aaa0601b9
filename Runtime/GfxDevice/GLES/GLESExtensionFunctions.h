#pragma once
// The entry points that OpenGL ES 2.0 lacks or that both devices call through one pointer.
// Each device fills its own table when it is created (the OpenGL ES 3 device points most
// entries at core functions, the OpenGL ES 2 device finds them by name with vendor
// suffixes) and makes it the one in use; a missing entry stays null and its capability off.

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include "Runtime/GfxDevice/GLES/GLESFunctions.h"

struct GLESExtensionFunctions
{
    PFNGLPUSHGROUPMARKEREXTPROC glPushGroupMarkerEXT = nullptr;
    PFNGLPOPGROUPMARKEREXTPROC glPopGroupMarkerEXT = nullptr;
    PFNGLGENQUERIESPROC glGenQueries = nullptr;
    PFNGLDELETEQUERIESPROC glDeleteQueries = nullptr;
    PFNGLBEGINQUERYPROC glBeginQuery = nullptr;
    PFNGLENDQUERYPROC glEndQuery = nullptr;
    PFNGLGETQUERYOBJECTUIVPROC glGetQueryObjectuiv = nullptr;
    PFNGLGETPROGRAMBINARYPROC glGetProgramBinary = nullptr;
    PFNGLPROGRAMBINARYPROC glProgramBinary = nullptr;
    PFNGLGETACTIVEUNIFORMBLOCKIVPROC glGetActiveUniformBlockiv = nullptr;
    PFNGLGETACTIVEUNIFORMBLOCKNAMEPROC glGetActiveUniformBlockName = nullptr;
    PFNGLUNIFORMBLOCKBINDINGPROC glUniformBlockBinding = nullptr;
    PFNGLGETACTIVEUNIFORMSIVPROC glGetActiveUniformsiv = nullptr;
    PFNGLBINDBUFFERBASEPROC glBindBufferBase = nullptr;
    PFNGLMAPBUFFERRANGEPROC glMapBufferRange = nullptr;
    PFNGLUNMAPBUFFERPROC glUnmapBuffer = nullptr;
    PFNGLFLUSHMAPPEDBUFFERRANGEPROC glFlushMappedBufferRange = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC glRenderbufferStorageMultisample = nullptr;
    PFNGLALPHAFUNCQCOMPROC glAlphaFuncQCOM = nullptr;
    PFNGLDEBUGMESSAGECONTROLKHRPROC glDebugMessageControl = nullptr;
    PFNGLDEBUGMESSAGECALLBACKKHRPROC glDebugMessageCallback = nullptr;
    PFNGLQUERYCOUNTEREXTPROC glQueryCounter = nullptr;
    PFNGLGETQUERYOBJECTUI64VEXTPROC glGetQueryObjectui64v = nullptr;
};

// The table of the device in use; null before a GLES device exists.
extern GLESExtensionFunctions* gGLESExtensions;

// The five entry points beside the table, null until a device finds them.
struct GLESExtraFunctions
{
    PFNGLDISCARDFRAMEBUFFEREXTPROC discardFramebuffer = nullptr;
    PFNGLMAPBUFFEROESPROC mapBuffer = nullptr;
    // APPLE's resolve of a multisampled framebuffer.
    PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC resolveMultisampleFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC framebufferTexture2DMultisample = nullptr;
    PFNGLDRAWBUFFERSNVPROC drawBuffers = nullptr;
};
extern GLESExtraFunctions gGLESExtra;

// The entries both devices fill alike: group markers, QCOM's alpha test, the timer query
// pair (EXT, else NV) and the debug-message pair (KHR, else the unsuffixed names, taken
// only when neither KHR name is found).
void ResolveGLESExtensionFunctions(GLESExtensionFunctions& table);
// The function of that name, else the name followed by KHR, OES, EXT and NV in this order.
GLFunctionAddress LookupGLFunctionWithSuffixes(const char* name);
