#pragma once
// The OpenGL ES 2 device's render surfaces and render-target sets. A surface is a plain
// record: a GL texture (through its texture identifier) or a renderbuffer, with its format.
// A set is one binding: up to four colour surfaces, a depth surface, a mip level and a cube
// face; each distinct set gets one GL framebuffer, made on first use and kept in a map.
//
// Switching targets is lazy: SetRenderTargets only records the set the engine asked for
// (the active set); the framebuffer is bound, with the saved viewport and scissor, when the
// next clear, draw or external call needs it. Surfaces carry two marks: contents to discard
// when their set is left, and contents to clear when their set is next bound.

#include <GLES3/gl3.h>

#include <cstdint>
#include <map>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct RenderSurfaceGLES20 : RenderSurfaceBase
{
    // Consumed when the set that holds the surface is left or bound.
    uint8_t discardPending = 0;
    uint8_t clearPending = 0;
    // 0: the surface lives in its GL texture (or has no storage).
    GLuint renderbuffer = 0;
    // Colour surfaces: the RenderTextureFormat; depth surfaces: 0 none, 1 16-bit, 2 24-bit.
    int32_t format = 0;
    // Depth surfaces: the storage holds stencil too.
    bool hasStencil = false;
};

// A surface of this device as the record it is.
inline RenderSurfaceGLES20* AsGLES20(RenderSurfaceBase* surface)
{
    return static_cast<RenderSurfaceGLES20*>(surface);
}

struct RenderTargetSetGLES20
{
    RenderSurfaceGLES20* colors[4] = {};
    RenderSurfaceGLES20* depth = nullptr;
    int32_t colorCount = 1;
    int32_t mipLevel = 0;
    int32_t face = -1;

    // Field by field: the colour pointers, depth, count, level, face.
    bool operator<(const RenderTargetSetGLES20& other) const;
    bool operator==(const RenderTargetSetGLES20& other) const;
    bool operator!=(const RenderTargetSetGLES20& other) const { return !(*this == other); }
    // The surface is the set's depth or one of its counted colour surfaces.
    bool Contains(const RenderSurfaceBase* surface) const;
};

// What the device keeps of its targets.
struct RenderTargetStateGLES20
{
    RenderTargetStateGLES20();

    // Stand in for a missing colour or depth surface: one sample, back-buffer byte set.
    RenderSurfaceGLES20 nullColor;
    RenderSurfaceGLES20 nullDepth;
    // The screen's surfaces, which the shell may fill with its own (UpdateNativeBackBuffer).
    RenderSurfaceGLES20 backBufferColor;
    RenderSurfaceGLES20 backBufferDepth;
    RenderTargetSetGLES20 backBufferSet;
    // What the engine asked for last, and what GL has bound.
    RenderTargetSetGLES20 activeSet;
    RenderTargetSetGLES20 boundSet;
    std::map<RenderTargetSetGLES20, GLuint> framebuffers;
    // Framebuffers the shell registered: never deleted by the device.
    std::map<GLuint, int> shellFramebuffers;
    // The shell's surfaces the back-buffer records were copied from.
    RenderSurfaceBase* nativeColor = nullptr;
    RenderSurfaceBase* nativeDepth = nullptr;
    // The bound set is the active one, and the viewport and scissor are GL's.
    bool bindingCurrent = false;
    // The default framebuffer's binding and formats were read (first switch).
    bool defaultFramebufferKnown = false;
    // -1 until read.
    RenderTextureFormat backBufferFormat = -1;
};

// GL formats of a RenderTextureFormat on this device: the internal and pixel format (the
// same value), the type, and the renderbuffer format; 0 where the format has none.
GLenum RenderTextureFormatToGLES20(RenderTextureFormat format, bool srgb);
GLenum RenderTextureTypeGLES20(RenderTextureFormat format);
GLenum RenderTextureRenderbufferFormatGLES20(RenderTextureFormat format);
// The back buffer's format from its colour bits: 4/4/4/4 ARGB4444, 5/5/5/1 ARGB1555, 5/6/5/0
// RGB565, anything else ARGB32.
RenderTextureFormat RenderTextureFormatFromBitsGLES20(int red, int green, int blue, int alpha);
