/*
 * Finds optional GL entry points by name, trying alternative names in a fixed order. Whatever is
 * not found under any of them ends up null, so a pointer must be tested before it is called.
 */
#include "Runtime/GfxDevice/GLES/GLESExtensionFunctions.h"

#include <cstring>
#include <string>

GLESExtensionFunctions* gGLESExtensions = nullptr;
GLESExtraFunctions gGLESExtra;

void ResolveGLESExtensionFunctions(GLESExtensionFunctions& table)
{
    table.glPushGroupMarkerEXT = LookupGLFunctionAs<PFNGLPUSHGROUPMARKEREXTPROC>("glPushGroupMarkerEXT");
    table.glPopGroupMarkerEXT = LookupGLFunctionAs<PFNGLPOPGROUPMARKEREXTPROC>("glPopGroupMarkerEXT");
    table.glAlphaFuncQCOM = LookupGLFunctionAs<PFNGLALPHAFUNCQCOMPROC>("glAlphaFuncQCOM");
    table.glQueryCounter = LookupGLFunctionAs<PFNGLQUERYCOUNTEREXTPROC>("glQueryCounterEXT");
    // Each timer entry falls back by itself, so one may come from EXT and the other from NV.
    if (table.glQueryCounter == nullptr)
        table.glQueryCounter = LookupGLFunctionAs<PFNGLQUERYCOUNTEREXTPROC>("glQueryCounterNV");
    table.glGetQueryObjectui64v = LookupGLFunctionAs<PFNGLGETQUERYOBJECTUI64VEXTPROC>("glGetQueryObjectui64vEXT");
    if (table.glGetQueryObjectui64v == nullptr)
        table.glGetQueryObjectui64v = LookupGLFunctionAs<PFNGLGETQUERYOBJECTUI64VEXTPROC>("glGetQueryObjectui64vNV");
    table.glDebugMessageControl = LookupGLFunctionAs<PFNGLDEBUGMESSAGECONTROLKHRPROC>("glDebugMessageControlKHR");
    table.glDebugMessageCallback = LookupGLFunctionAs<PFNGLDEBUGMESSAGECALLBACKKHRPROC>("glDebugMessageCallbackKHR");
    // The debug pair is replaced only as a whole: if one KHR name was found, the other entry stays
    // null.
    if (table.glDebugMessageControl == nullptr && table.glDebugMessageCallback == nullptr)
    {
        table.glDebugMessageControl = LookupGLFunctionAs<PFNGLDEBUGMESSAGECONTROLKHRPROC>("glDebugMessageControl");
        table.glDebugMessageCallback = LookupGLFunctionAs<PFNGLDEBUGMESSAGECALLBACKKHRPROC>("glDebugMessageCallback");
    }
}

GLFunctionAddress LookupGLFunctionWithSuffixes(const char* name)
{
    if (GLFunctionAddress function = LookupGLFunction(name))
        return function;
    // Without this check a null name would reach std::string, and an empty one would look up the
    // bare suffixes.
    if (name == nullptr || *name == 0)
        return nullptr;
    // The first hit wins: for glMapBuffer, glMapBufferKHR is tried before glMapBufferOES.
    for (const char* suffix : {"KHR", "OES", "EXT", "NV"})
    {
        std::string suffixed = std::string(name) + suffix;
        if (GLFunctionAddress function = LookupGLFunction(suffixed.c_str()))
            return function;
    }
    return nullptr;
}
