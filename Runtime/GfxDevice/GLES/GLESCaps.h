#pragma once
// Examining the OpenGL ES implementation: its strings, limits, extensions and entry points
// become the capability record the whole engine reads. Both need a current context (or a
// recorder in the function table).

#include <string>

#include "Runtime/GfxDevice/GLES/GLESExtensionFunctions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

// Fill the record for the OpenGL ES 2 or 3 device; each resolves its device's entry points
// into that device's table of extension functions first and makes it the one in use.
void InitGLES20Caps(GraphicsCaps& caps);
void InitGLES30Caps(GraphicsCaps& caps);
// What both share: strings, memory, limits, vendors, the debug and alpha-test extensions,
// and the log lines naming the implementation.
void DetectGLESRendererAndLimits(GraphicsCaps& caps);

// The tables the two devices fill.
GLESExtensionFunctions& GetGLES20ExtensionFunctions();
GLESExtensionFunctions& GetGLES30ExtensionFunctions();

// What follows the third word of "OpenGL ES <digit>... <driver...>": "OpenGL ES 3.2 Mesa
// 22.3.6" gives "Mesa 22.3.6"; any other shape, or a null text, gives "n/a".
std::string GLESDriverVersionFromVersionString(const char* version);
// A quarter of the smallest power of two at least the physical memory, in megabytes.
int VideoMemoryMBFromPhysicalMemory(int megabytes);
