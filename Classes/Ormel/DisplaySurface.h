#pragma once
// The rendering surface record of one display: what the engine renders into and what is
// presented, for the rendering interface it was made for. The OpenGL ES record adds the view's
// layer, the display's context and the GL objects behind the engine's surfaces.

#include <GLES3/gl3.h>

#include <cstdint>

struct RenderSurfaceBase;
namespace apple
{
struct EAGLContext;
struct EAGLLayer;
struct CVOpenGLESTextureCache;
struct CVOpenGLESTexture;
struct CVPixelBuffer;
} // namespace apple

// Rendering interface numbers; 0: none chosen yet.
enum OrmelRenderingAPI : int
{
    apiOpenGLES2 = 2,
    apiOpenGLES3 = 3,
    apiMetal = 4
};

struct OrmelDisplaySurfaceBase
{
    // Records are owned through the base.
    virtual ~OrmelDisplaySurfaceBase() = default;

    // The colour and depth surfaces the engine renders into (multisampled, off-screen or system).
    RenderSurfaceBase* renderColorBuffer = nullptr;
    RenderSurfaceBase* renderDepthBuffer = nullptr;
    // The system framebuffer's surfaces; null while the engine renders straight into it.
    RenderSurfaceBase* systemColorBuffer = nullptr;
    RenderSurfaceBase* systemDepthBuffer = nullptr;
    // The off-screen target made through a texture cache, when useTextureCache is set.
    apple::CVOpenGLESTextureCache* textureCache = nullptr;
    apple::CVOpenGLESTexture* cacheTexture = nullptr;
    apple::CVPixelBuffer* cachePixelBuffer = nullptr;
    uint32_t renderWidth = 0;
    uint32_t renderHeight = 0;
    uint32_t systemWidth = 0;
    uint32_t systemHeight = 0;
    // 1 or less: no multisampling.
    int32_t sampleCount = 0;
    int32_t useTextureCache = 0;
    // RGBA8 colour, else RGB565.
    int32_t color32Bit = 0;
    // 24-bit depth (packed with stencil where that exists), else 16-bit.
    int32_t depth24Bit = 0;
    // Pending screenshots are taken from this surface (the main display's only).
    int32_t allowScreenshot = 0;
    int32_t api = 0;
};

struct OrmelDisplaySurfaceGLES : OrmelDisplaySurfaceBase
{
    apple::EAGLLayer* displayLayer = nullptr;
    apple::EAGLContext* glContext = nullptr;
    GLuint systemFramebuffer = 0;
    // Its storage is the layer's.
    GLuint systemColorRenderbuffer = 0;
    // 0 while rendering at the screen's size.
    GLuint targetFramebuffer = 0;
    GLuint targetTexture = 0;
    // 0 without multisampling.
    GLuint msaaFramebuffer = 0;
    GLuint msaaColorRenderbuffer = 0;
    GLuint depthRenderbuffer = 0;
    // GL_RGBA8 or GL_RGB565.
    GLenum colorFormat = 0;
    // GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT24 or GL_DEPTH24_STENCIL8.
    GLenum depthFormat = 0;
};

// The Metal record's own fields come with the Metal surfaces; the display code only tells
// the two kinds apart.
struct OrmelDisplaySurfaceMTL : OrmelDisplaySurfaceBase
{
};
