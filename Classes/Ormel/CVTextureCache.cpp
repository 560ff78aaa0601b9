/*
 * Puts Metal and OpenGL ES texture caches behind one set of calls working on base pointers.
 * Creation and handle lookup choose by the selected rendering interface, while flush, release and
 * texture making go by the object's dynamic type. A cache is created once, gives a texture per
 * pixel buffer, and is flushed after old textures are released. The only state kept here is the
 * availability flag.
 */
#include "Classes/Ormel/CVTextureCache.h"

#include "Classes/Ormel/DisplaySurface.h"
#include "Classes/ShellRendering.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "platform/apple/CoreVideo.h"
#include "platform/apple/Exception.h"
#include "platform/apple/MetalDisplay.h"

namespace
{
// The cache's GL calls go through the engine's table, as every GL call of the shell does.
void CacheGenTextures(int count, unsigned* names)
{
    gGL.glGenTextures(count, names);
}
void CacheDeleteTextures(int count, const unsigned* names)
{
    gGL.glDeleteTextures(count, names);
}
void CacheBindTexture(unsigned target, unsigned name)
{
    gGL.glBindTexture(target, name);
}
void CacheTexParameteri(unsigned target, unsigned name, int value)
{
    gGL.glTexParameteri(target, name, value);
}
void CacheTexImage2D(unsigned target, int level, int internalFormat, int width, int height, int border,
                     unsigned format, unsigned type, const void* pixels)
{
    gGL.glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}
} // namespace

namespace cv_texture_cache_detail
{
// CVCacheCreate does not look at this flag. VideoSamplingInit reads it once, so a change affects
// samplers initialised later, not those already running.
bool s_CachesAvailable = true;
}

bool CVCacheAvailable()
{
    return cv_texture_cache_detail::s_CachesAvailable;
}

void SetCVCacheAvailable(bool available)
{
    cv_texture_cache_detail::s_CachesAvailable = available;
}

apple::CVTextureCacheBase* CVCacheCreate()
{
    int status = apple::kCVReturnUnsupported;
    apple::CVTextureCacheBase* made = nullptr;
    if (OrmelSelectedRenderingAPI() == apiMetal)
    {
        // The create call fills a pointer of the exact cache type, so a typed local receives it
        // before it is converted to the base pointer.
        apple::CVMetalTextureCache* cache = nullptr;
        mtl::Ref<mtl::Device> device = apple::GetMetalDevice();
        status = apple::CVMetalTextureCacheCreate(device.Get(), &cache);
        made = cache;
    }
    else
    {
        apple::CVGLFunctions gl;
        // These forwarders look up gGL's entries when they are called, so the cache holds no
        // copies of the GL function pointers.
        gl.genTextures = CacheGenTextures;
        gl.deleteTextures = CacheDeleteTextures;
        gl.bindTexture = CacheBindTexture;
        gl.texParameteri = CacheTexParameteri;
        gl.texImage2D = CacheTexImage2D;
        // Either extension is enough here. ChooseBGRAUpload asks for the same two but must tell
        // them apart, because they want different internal formats.
        gl.bgraUploads = QueryGLExtension("GL_EXT_texture_format_BGRA8888") ||
                         QueryGLExtension("GL_APPLE_texture_format_BGRA8888");
        apple::CVOpenGLESTextureCache* cache = nullptr;
        status = apple::CVOpenGLESTextureCacheCreate(MainDisplayGLContext(), gl, &cache);
        made = cache;
    }
    if (status != apple::kCVReturnSuccess)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreate: %d", status);
        return nullptr;
    }
    return made;
}

// Casting a null pointer gives null, so a null cache matches neither branch and nothing happens.
// The same holds for CVCacheRelease and CVCacheTextureRelease.
void CVCacheFlush(apple::CVTextureCacheBase* cache)
{
    if (auto* metal = dynamic_cast<apple::CVMetalTextureCache*>(cache))
        apple::CVMetalTextureCacheFlush(metal, 0);
    else if (auto* gles = dynamic_cast<apple::CVOpenGLESTextureCache*>(cache))
        apple::CVOpenGLESTextureCacheFlush(gles, 0);
}

void CVCacheRelease(apple::CVTextureCacheBase* cache)
{
    if (auto* metal = dynamic_cast<apple::CVMetalTextureCache*>(cache))
        apple::CVMetalTextureCacheRelease(metal);
    else if (auto* gles = dynamic_cast<apple::CVOpenGLESTextureCache*>(cache))
        apple::CVOpenGLESTextureCacheRelease(gles);
}

apple::CVCacheTextureBase* CVCacheTextureFromImage(apple::CVTextureCacheBase* cache, apple::CVPixelBuffer* buffer,
                                                   int width, int height)
{
    // This check lets CVCacheRenderTargetCreate pass on a refused pixel buffer without testing it.
    if (cache == nullptr || buffer == nullptr)
        return nullptr;
    // Stays in place when the cache is of neither known type, so that case is printed and answered
    // with null like any other failure.
    int status = apple::kCVReturnInvalidArgument;
    apple::CVCacheTextureBase* made = nullptr;
    if (auto* metal = dynamic_cast<apple::CVMetalTextureCache*>(cache))
    {
        apple::CVMetalTexture* texture = nullptr;
        // The texture format must match the 32BGRA layout of the buffers that
        // CVCachePixelBufferCreate and the camera output produce.
        status = apple::CVMetalTextureCacheCreateTextureFromImage(metal, buffer, mtl::kPixelFormatBGRA8Unorm, width,
                                                                  height, 0, &texture);
        made = texture;
    }
    else if (auto* gles = dynamic_cast<apple::CVOpenGLESTextureCache*>(cache))
    {
        apple::CVOpenGLESTexture* texture = nullptr;
        // The texture is RGBA inside while the source pixels are described as BGRA, so no channel
        // swap is needed on the CPU.
        status = apple::CVOpenGLESTextureCacheCreateTextureFromImage(
            gles, buffer, GL_TEXTURE_2D, GL_RGBA, width, height, 0x80E1 /* GL_BGRA */, GL_UNSIGNED_BYTE, 0, &texture);
        made = texture;
    }
    if (status != apple::kCVReturnSuccess)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d", status);
        return nullptr;
    }
    return made;
}

GLuint GetGLTextureFromCVTextureCache(apple::CVCacheTextureBase* texture)
{
    ORMEL_PLATFORM_ASSERT(OrmelSelectedRenderingAPI() != apiMetal, "GetGLTextureFromCVTextureCache",
                          "Classes/Ormel/CVTextureCache", 103, "OrmelSelectedRenderingAPI() != apiMetal");
    return apple::CVOpenGLESTextureGetName(dynamic_cast<apple::CVOpenGLESTexture*>(texture));
}

mtl::Texture* GetMetalTextureFromCVTextureCache(apple::CVCacheTextureBase* texture)
{
    ORMEL_PLATFORM_ASSERT(OrmelSelectedRenderingAPI() == apiMetal, "GetMetalTextureFromCVTextureCache",
                          "Classes/Ormel/CVTextureCache", 108, "OrmelSelectedRenderingAPI() == apiMetal");
    return apple::CVMetalTextureGetTexture(dynamic_cast<apple::CVMetalTexture*>(texture));
}

// Chooses by the rendering interface, which keeps the assertions in both getters satisfied. The
// result is a bare handle: the caller has to hold the cache texture for as long as the handle is
// used, as VideoSamplingUpdate does until the next frame.
intptr_t CVCacheTextureObject(apple::CVCacheTextureBase* texture)
{
    if (OrmelSelectedRenderingAPI() == apiMetal)
        return (intptr_t)GetMetalTextureFromCVTextureCache(texture);
    return (intptr_t)GetGLTextureFromCVTextureCache(texture);
}

apple::CVPixelBuffer* CVCachePixelBufferCreate(int width, int height)
{
    apple::CVPixelBufferAttributes attributes;
    if (OrmelSelectedRenderingAPI() == apiMetal)
        attributes.metalCompatibility = true;
    else
        attributes.openGLESCompatibility = true;
    // Texture caches can only wrap buffers backed by an IOSurface, so this is needed for
    // CVCacheTextureFromImage to succeed.
    attributes.ioSurfaceProperties = true;
    apple::CVPixelBuffer* buffer = nullptr;
    if (apple::CVPixelBufferCreate(width, height, apple::kCVPixelFormatType_32BGRA, attributes, &buffer) !=
        apple::kCVReturnSuccess)
        return nullptr;
    return buffer;
}

// The buffer is handed out before the texture is tried, so on a null answer *pixelBuffer may still
// hold a buffer that the caller must release. Passing all three pointers to
// CVCacheReleaseRenderTarget covers that case too.
apple::CVCacheTextureBase* CVCacheRenderTargetCreate(apple::CVTextureCacheBase* cache, int width, int height,
                                                     apple::CVPixelBuffer** pixelBuffer)
{
    apple::CVPixelBuffer* buffer = CVCachePixelBufferCreate(width, height);
    if (pixelBuffer != nullptr)
        *pixelBuffer = buffer;
    return CVCacheTextureFromImage(cache, buffer, width, height);
}

void CVCacheTextureRelease(apple::CVCacheTextureBase* texture)
{
    if (auto* metal = dynamic_cast<apple::CVMetalTexture*>(texture))
        apple::CVMetalTextureRelease(metal);
    else if (auto* gles = dynamic_cast<apple::CVOpenGLESTexture*>(texture))
        apple::CVOpenGLESTextureRelease(gles);
}

void CVCacheReleaseRenderTarget(apple::CVTextureCacheBase* cache, apple::CVCacheTextureBase* texture,
                                apple::CVPixelBuffer* pixelBuffer)
{
    // Goes from the dependent object to the one it depends on: texture, then its pixels, then the
    // cache. The caller's pointers are not cleared and must not be used afterwards.
    CVCacheTextureRelease(texture);
    apple::CVPixelBufferRelease(pixelBuffer);
    CVCacheRelease(cache);
}
