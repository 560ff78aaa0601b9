#pragma once
// Texture caches for the rendering interface in use: camera and video frames and off-screen
// targets become GPU textures of 32-bit BGRA pixel buffers. Failures print their status and
// answer null; callers then fall back to plain uploads. Main thread only.

#include <GLES3/gl3.h>

namespace apple
{
struct CVOpenGLESTextureCache;
struct CVOpenGLESTexture;
struct CVPixelBuffer;
} // namespace apple

bool CVCacheAvailable();
// For the main display's context; null after printing "Error at CVOpenGLESTextureCacheCreate: %d".
apple::CVOpenGLESTextureCache* CVCacheCreate();
void CVCacheFlush(apple::CVOpenGLESTextureCache* cache);
void CVCacheRelease(apple::CVOpenGLESTextureCache* cache);
// Null without cache or buffer, or after printing
// "Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d".
apple::CVOpenGLESTexture* CVCacheTextureFromImage(apple::CVOpenGLESTextureCache* cache, apple::CVPixelBuffer* buffer,
                                                  int width, int height);
// Asserts "OrmelSelectedRenderingAPI() != apiMetal".
GLuint GetGLTextureFromCVTextureCache(apple::CVOpenGLESTexture* texture);
// The texture object that fits the interface: the GL name on OpenGL ES.
GLuint CVCacheTextureObject(apple::CVOpenGLESTexture* texture);
// 'BGRA' (1111970369) of the size, compatible with the interface, with empty IOSurface
// properties; null when refused.
apple::CVPixelBuffer* CVCachePixelBufferCreate(int width, int height);
// CVCachePixelBufferCreate into *pixelBuffer, then a cache texture over it.
apple::CVOpenGLESTexture* CVCacheRenderTargetCreate(apple::CVOpenGLESTextureCache* cache, int width, int height,
                                                    apple::CVPixelBuffer** pixelBuffer);
// Lets go of what CVCacheRenderTargetCreate and CVCacheCreate made (each may be null).
void CVCacheReleaseRenderTarget(apple::CVOpenGLESTextureCache* cache, apple::CVOpenGLESTexture* texture,
                                apple::CVPixelBuffer* pixelBuffer);
