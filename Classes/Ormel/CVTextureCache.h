#pragma once
// Texture caches for the rendering interface in use: camera and video frames and off-screen
// targets become GPU textures of 32-bit BGRA pixel buffers. Failures print their status and
// answer null; callers then fall back to plain uploads. Main thread only.

#include <GLES3/gl3.h>

#include <cstdint>

namespace apple
{
struct CVTextureCacheBase;
struct CVCacheTextureBase;
struct CVPixelBuffer;
} // namespace apple
namespace mtl
{
class Texture;
}

// Whether the platform has texture caches (every system the shell runs on has; tests and the
// benchmark set false to take the uploads).
bool CVCacheAvailable();
void SetCVCacheAvailable(bool available);
// For the main display's context, or on Metal for the Metal device; null after printing
// "Error at CVOpenGLESTextureCacheCreate: %d" (for both).
apple::CVTextureCacheBase* CVCacheCreate();
void CVCacheFlush(apple::CVTextureCacheBase* cache);
void CVCacheRelease(apple::CVTextureCacheBase* cache);
// Null without cache or buffer, or after printing
// "Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d".
// On Metal in BGRA8 unorm.
apple::CVCacheTextureBase* CVCacheTextureFromImage(apple::CVTextureCacheBase* cache, apple::CVPixelBuffer* buffer,
                                                   int width, int height);
// Lets go of a texture the cache made (null does nothing).
void CVCacheTextureRelease(apple::CVCacheTextureBase* texture);
// Asserts "OrmelSelectedRenderingAPI() != apiMetal"; 0 for a texture of the other kind.
GLuint GetGLTextureFromCVTextureCache(apple::CVCacheTextureBase* texture);
// Asserts "OrmelSelectedRenderingAPI() == apiMetal"; null for a texture of the other kind.
mtl::Texture* GetMetalTextureFromCVTextureCache(apple::CVCacheTextureBase* texture);
// The texture object that fits the interface: the GL name on OpenGL ES, the Metal texture's
// address on Metal.
intptr_t CVCacheTextureObject(apple::CVCacheTextureBase* texture);
// 'BGRA' (1111970369) of the size, compatible with the interface, with empty IOSurface
// properties; null when refused.
apple::CVPixelBuffer* CVCachePixelBufferCreate(int width, int height);
// CVCachePixelBufferCreate into *pixelBuffer, then a cache texture over it.
apple::CVCacheTextureBase* CVCacheRenderTargetCreate(apple::CVTextureCacheBase* cache, int width, int height,
                                                     apple::CVPixelBuffer** pixelBuffer);
// Lets go of what CVCacheRenderTargetCreate and CVCacheCreate made (each may be null).
void CVCacheReleaseRenderTarget(apple::CVTextureCacheBase* cache, apple::CVCacheTextureBase* texture,
                                apple::CVPixelBuffer* pixelBuffer);
