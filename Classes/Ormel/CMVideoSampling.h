#pragma once
// Turns the platform's sample buffers (camera and video frames, 32-bit BGRA) into GPU
// textures: through a texture cache when the platform has one, else by uploading into one of
// two GL textures in turn, so that the frame being drawn is never the one being filled. On
// OpenGL ES every frame's texture samples linearly and clamps to its edges. Main thread only.

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>

namespace apple
{
struct CVTextureCacheBase;
struct CVCacheTextureBase;
struct CVPixelBuffer;
struct CMSampleBuffer;
} // namespace apple

struct CMVideoSampling
{
    apple::CVTextureCacheBase* cvTextureCache = nullptr;
    // The cache's texture of the current frame.
    apple::CVCacheTextureBase* cvTextureCacheTexture = nullptr;
    // The current frame's pixels, retained.
    apple::CVPixelBuffer* cvImageBuffer = nullptr;
    // Without a cache: the texture the last frame went into first, the next one's second.
    GLuint glTex[2] = {0, 0};
    // The storage each of glTex holds (swapped with it): a frame of the same size and internal
    // format is written into it in place rather than the texture being specified anew.
    int glTexWidth[2] = {0, 0};
    int glTexHeight[2] = {0, 0};
    GLenum glTexInternalFormat[2] = {0, 0};
    // How the implementation takes BGRA pixels (set when the GL textures are made): internal
    // format and format of the upload; 0 when the pixels go up swizzled to RGBA.
    GLenum uploadInternalFormat = 0;
    GLenum uploadFormat = 0;
};

// A cache when CVCacheAvailable and one can be made; else the two GL textures (checked with
// CheckGLError).
void VideoSamplingInit(CMVideoSampling* sampling);
// Lets go of the frame, the cache texture and the cache, and deletes the GL textures.
void VideoSamplingRelease(CMVideoSampling* sampling);
// The sample's frame as a texture (a GL name, or on Metal the Metal texture's address; 0 when
// the cache could not make one), its size in width and height.
intptr_t VideoSamplingUpdate(CMVideoSampling* sampling, apple::CMSampleBuffer* sample, size_t* width, size_t* height);
// The texture of the current frame: the cache's, or without a cache the GL texture it went
// into; 0 before a frame.
intptr_t VideoSamplingLastTexture(CMVideoSampling* sampling);
