#include "Classes/Ormel/CVTextureCache.h"

#include "Classes/Ormel/DisplaySurface.h"
#include "Classes/ShellRendering.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "platform/apple/CoreVideo.h"
#include "platform/apple/Exception.h"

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

bool CVCacheAvailable()
{
    return true;
}

apple::CVOpenGLESTextureCache* CVCacheCreate()
{
    apple::CVOpenGLESTextureCache* cache = nullptr;
    int status = apple::kCVReturnUnsupported;
    // Metal's caches come with the Metal surfaces.
    if (OrmelSelectedRenderingAPI() != apiMetal)
    {
        apple::CVGLFunctions gl;
        gl.genTextures = CacheGenTextures;
        gl.deleteTextures = CacheDeleteTextures;
        gl.bindTexture = CacheBindTexture;
        gl.texParameteri = CacheTexParameteri;
        gl.texImage2D = CacheTexImage2D;
        gl.bgraUploads = QueryGLExtension("GL_EXT_texture_format_BGRA8888") ||
                         QueryGLExtension("GL_APPLE_texture_format_BGRA8888");
        status = apple::CVOpenGLESTextureCacheCreate(MainDisplayGLContext(), gl, &cache);
    }
    if (status != apple::kCVReturnSuccess)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreate: %d", status);
        return nullptr;
    }
    return cache;
}

void CVCacheFlush(apple::CVOpenGLESTextureCache* cache)
{
    if (cache != nullptr)
        apple::CVOpenGLESTextureCacheFlush(cache, 0);
}

void CVCacheRelease(apple::CVOpenGLESTextureCache* cache)
{
    apple::CVOpenGLESTextureCacheRelease(cache);
}

apple::CVOpenGLESTexture* CVCacheTextureFromImage(apple::CVOpenGLESTextureCache* cache, apple::CVPixelBuffer* buffer,
                                                  int width, int height)
{
    if (cache == nullptr || buffer == nullptr)
        return nullptr;
    apple::CVOpenGLESTexture* texture = nullptr;
    const int status = apple::CVOpenGLESTextureCacheCreateTextureFromImage(
        cache, buffer, GL_TEXTURE_2D, GL_RGBA, width, height, 0x80E1 /* GL_BGRA */, GL_UNSIGNED_BYTE, 0, &texture);
    if (status != apple::kCVReturnSuccess)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d", status);
        return nullptr;
    }
    return texture;
}

GLuint GetGLTextureFromCVTextureCache(apple::CVOpenGLESTexture* texture)
{
    ORMEL_PLATFORM_ASSERT(OrmelSelectedRenderingAPI() != apiMetal, "GetGLTextureFromCVTextureCache",
                          "Classes/Ormel/CVTextureCache", 103, "OrmelSelectedRenderingAPI() != apiMetal");
    return apple::CVOpenGLESTextureGetName(texture);
}

GLuint CVCacheTextureObject(apple::CVOpenGLESTexture* texture)
{
    return GetGLTextureFromCVTextureCache(texture);
}

apple::CVPixelBuffer* CVCachePixelBufferCreate(int width, int height)
{
    apple::CVPixelBufferAttributes attributes;
    if (OrmelSelectedRenderingAPI() == apiMetal)
        attributes.metalCompatibility = true;
    else
        attributes.openGLESCompatibility = true;
    attributes.ioSurfaceProperties = true;
    apple::CVPixelBuffer* buffer = nullptr;
    if (apple::CVPixelBufferCreate(width, height, apple::kCVPixelFormatType_32BGRA, attributes, &buffer) !=
        apple::kCVReturnSuccess)
        return nullptr;
    return buffer;
}

apple::CVOpenGLESTexture* CVCacheRenderTargetCreate(apple::CVOpenGLESTextureCache* cache, int width, int height,
                                                    apple::CVPixelBuffer** pixelBuffer)
{
    apple::CVPixelBuffer* buffer = CVCachePixelBufferCreate(width, height);
    if (pixelBuffer != nullptr)
        *pixelBuffer = buffer;
    return CVCacheTextureFromImage(cache, buffer, width, height);
}

void CVCacheReleaseRenderTarget(apple::CVOpenGLESTextureCache* cache, apple::CVOpenGLESTexture* texture,
                                apple::CVPixelBuffer* pixelBuffer)
{
    apple::CVOpenGLESTextureRelease(texture);
    apple::CVPixelBufferRelease(pixelBuffer);
    apple::CVOpenGLESTextureCacheRelease(cache);
}
