#pragma once
// The OpenGL ES 3 device's framebuffer cache: one GL framebuffer per combination of surfaces
// (colour count, the colour surfaces, the depth surface, the cube face), made on first use,
// and one-sample scratch renderbuffers by format and size for blits that must leave a
// multisampled or differently formatted source first.

#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <tuple>

#include "Runtime/GfxDevice/GLES30/RenderSurfaceGLES30.h"

struct FramebufferKeyGLES30
{
    int32_t colorCount = 0;
    RenderSurfaceGLES30* colors[4] = {};
    RenderSurfaceGLES30* depth = nullptr;
    int32_t face = -1;

    // By count, then depth, face and the colour surfaces in turn.
    bool operator<(const FramebufferKeyGLES30& other) const;
    // The surface is the depth or one of the counted colour surfaces.
    bool Uses(const RenderSurfaceBase* surface) const;
    // The counted colour surface that is present and holds storage, or null.
    RenderSurfaceGLES30* FirstColor() const;
};

struct FramebufferGLES30
{
    GLuint name = 0;
    FramebufferKeyGLES30 key;
    // The shell's framebuffer: never deleted here.
    bool shellOwned = false;
};

struct FramebufferCacheGLES30
{
    // Deletes the framebuffers made here and the scratch renderbuffers.
    ~FramebufferCacheGLES30();
    // After a lost context: every name is dead; the cache is emptied without a GL call.
    void ForgetAll();

    std::map<FramebufferKeyGLES30, std::unique_ptr<FramebufferGLES30>> framebuffers;
    std::map<std::tuple<GLenum, int, int>, std::unique_ptr<RenderBufferGLES30>> scratchBuffers;
};
