/*
 * Turns sample buffers into textures by one of two routes, fixed when VideoSamplingInit runs: a
 * texture cache over the pixel buffer, or a copy into a pair of GL textures. VideoSamplingUpdate
 * trades the held pixel buffer for the new one, makes or fills the texture and, on OpenGL ES, sets
 * its sampling state. VideoSamplingLastTexture then gives that texture again between frames. What
 * lasts from frame to frame sits in the caller's CMVideoSampling, so Init must come first, and
 * Release leaves the handles null.
 */
#include "Classes/Ormel/CMVideoSampling.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "Classes/Ormel/CVTextureCache.h"
#include "Classes/Ormel/DisplaySurface.h"
#include "Classes/Ormel/GlesHelper.h"
#include "Classes/ShellRendering.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "platform/apple/CoreMedia.h"
#include "platform/apple/CoreVideo.h"

namespace video_sampling_detail
{
const char kSamplingFile[] = "Classes/Ormel/CMVideoSampling";
const GLenum kGLBGRA = 0x80E1;

// UploadBGRA tests uploadFormat against 0 to decide on swizzling, so each branch sets both fields.
// The extension query needs the GL context to be current.
void ChooseBGRAUpload(CMVideoSampling* sampling)
{
    // The device's drivers take BGRA pixels into an RGBA texture; the desktop extension wants
    // the texture in BGRA too; without either the pixels are swizzled on the way.
    if (QueryGLExtension("GL_APPLE_texture_format_BGRA8888"))
    {
        sampling->uploadInternalFormat = GL_RGBA;
        sampling->uploadFormat = kGLBGRA;
    }
    else if (QueryGLExtension("GL_EXT_texture_format_BGRA8888"))
    {
        sampling->uploadInternalFormat = kGLBGRA;
        sampling->uploadFormat = kGLBGRA;
    }
    else
    {
        sampling->uploadInternalFormat = 0;
        sampling->uploadFormat = 0;
    }
}

// Writes the pixels into the bound texture glTex[1]: into its storage when that already has the
// frame's size and internal format, else specifying it anew.
void UploadInto(CMVideoSampling* sampling, GLenum internalFormat, GLenum format, int width, int height,
                const void* pixels)
{
    // Both slots start at 0x0, so with steady 1280x720 frames the first two specify storage, one
    // per texture, and from the third on the pixels are written in place.
    if (sampling->glTexWidth[1] == width && sampling->glTexHeight[1] == height &&
        sampling->glTexInternalFormat[1] == internalFormat)
    {
        gGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
        return;
    }
    gGL.glTexImage2D(GL_TEXTURE_2D, 0, (GLint)internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    sampling->glTexWidth[1] = width;
    sampling->glTexHeight[1] = height;
    sampling->glTexInternalFormat[1] = internalFormat;
}

void UploadBGRA(CMVideoSampling* sampling, const uint8_t* pixels, int width, int height, size_t bytesPerRow)
{
    // No unpack row length is set here, so GL expects rows back to back. A frame 100 pixels wide
    // packs to 400 bytes a row; if its buffer has 448, it takes the copying path below even where
    // BGRA uploads work.
    const size_t packedRow = (size_t)width * 4u;
    if (sampling->uploadFormat != 0 && bytesPerRow == packedRow)
    {
        UploadInto(sampling, sampling->uploadInternalFormat, sampling->uploadFormat, width, height, pixels);
        return;
    }
    // Swizzled (and packed) into RGBA.
    static std::vector<uint8_t> rgba;
    // The scratch buffer is shared by all samplers and keeps its capacity between frames, which
    // relies on the calls staying on one thread. A 1280x720 frame needs 3,686,400 bytes.
    rgba.resize((size_t)width * (size_t)height * 4u);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* from = pixels + (size_t)y * bytesPerRow;
        uint8_t* to = rgba.data() + (size_t)y * packedRow;
        for (int x = 0; x < width; ++x, from += 4, to += 4)
        {
            // Red and blue change places: the bytes 10, 20, 30, 255 become 30, 20, 10, 255.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    }
    UploadInto(sampling, GL_RGBA, GL_RGBA, width, height, rgba.data());
}
} // namespace video_sampling_detail

// Overwrites the struct without releasing what it holds, so a sampler in use must go through
// VideoSamplingRelease first.
void VideoSamplingInit(CMVideoSampling* sampling)
{
    *sampling = CMVideoSampling();
    if (CVCacheAvailable())
        sampling->cvTextureCache = CVCacheCreate();
    // Without a cache (none on the platform, or it could not be made) the frames go up into
    // textures of our own.
    if (sampling->cvTextureCache == nullptr && OrmelSelectedRenderingAPI() != apiMetal)
    {
        // On Metal without a cache neither route exists: VideoSamplingUpdate still keeps the frame
        // and reports its size, but answers 0.
        gGL.glGenTextures(2, sampling->glTex);
        CheckGLError(video_sampling_detail::kSamplingFile, 16);
        video_sampling_detail::ChooseBGRAUpload(sampling);
    }
}

// Handles are cleared as they are released, so a second call finds nothing to do. The cache
// texture goes before the cache it came from, and deleting the GL textures needs their context
// current.
void VideoSamplingRelease(CMVideoSampling* sampling)
{
    if (sampling->cvImageBuffer != nullptr)
    {
        apple::CVPixelBufferRelease(sampling->cvImageBuffer);
        sampling->cvImageBuffer = nullptr;
    }
    if (sampling->cvTextureCacheTexture != nullptr)
    {
        CVCacheTextureRelease(sampling->cvTextureCacheTexture);
        sampling->cvTextureCacheTexture = nullptr;
    }
    if (sampling->cvTextureCache != nullptr)
    {
        CVCacheRelease(sampling->cvTextureCache);
        sampling->cvTextureCache = nullptr;
    }
    if (sampling->glTex[0] != 0)
    {
        gGL.glDeleteTextures(2, sampling->glTex);
        CheckGLError(video_sampling_detail::kSamplingFile, 38);
        sampling->glTex[0] = 0;
        sampling->glTex[1] = 0;
        // A size left behind would make UploadInto write into storage that a newly generated
        // texture does not have yet.
        for (int i = 0; i < 2; ++i)
        {
            sampling->glTexWidth[i] = 0;
            sampling->glTexHeight[i] = 0;
            sampling->glTexInternalFormat[i] = 0;
        }
    }
}

intptr_t VideoSamplingUpdate(CMVideoSampling* sampling, apple::CMSampleBuffer* sample, size_t* width, size_t* height)
{
    if (sampling->cvImageBuffer != nullptr)
        apple::CVPixelBufferRelease(sampling->cvImageBuffer);
    sampling->cvImageBuffer = nullptr;
    apple::CVPixelBuffer* image = apple::CMSampleBufferGetImageBuffer(sample);
    // The sample buffer only lends its image. This retain keeps the pixels until the next update
    // or the release, for readers such as OrmelCameraCaptureReadToMemory.
    apple::CVPixelBufferRetain(image);
    const int w = apple::CVPixelBufferGetWidth(image);
    const int h = apple::CVPixelBufferGetHeight(image);
    *width = (size_t)w;
    *height = (size_t)h;

    intptr_t texture = 0;
    if (sampling->cvTextureCache != nullptr)
    {
        if (sampling->cvTextureCacheTexture != nullptr)
        {
            // The old texture is let go before the flush, since a flush can recycle only what is
            // no longer in use.
            CVCacheTextureRelease(sampling->cvTextureCacheTexture);
            CVCacheFlush(sampling->cvTextureCache);
        }
        sampling->cvTextureCacheTexture = CVCacheTextureFromImage(sampling->cvTextureCache, image, w, h);
        if (sampling->cvTextureCacheTexture != nullptr)
            texture = CVCacheTextureObject(sampling->cvTextureCacheTexture);
    }
    else if (sampling->glTex[1] != 0 && image != nullptr)
    {
        // The base address may be read only while the buffer is locked, so the whole upload stays
        // between lock and unlock.
        apple::CVPixelBufferLockBaseAddress(image, apple::kCVPixelBufferLock_ReadOnly);
        gGL.glBindTexture(GL_TEXTURE_2D, sampling->glTex[1]);
        video_sampling_detail::UploadBGRA(sampling, apple::CVPixelBufferGetBaseAddress(image), w, h,
                                          apple::CVPixelBufferGetBytesPerRow(image));
        CheckGLError(video_sampling_detail::kSamplingFile, 75);
        CheckGLError(video_sampling_detail::kSamplingFile, 76);
        apple::CVPixelBufferUnlockBaseAddress(image, apple::kCVPixelBufferLock_ReadOnly);
        // The next frame goes into the other texture.
        std::swap(sampling->glTex[0], sampling->glTex[1]);
        // Size and format travel with their texture; otherwise UploadInto would compare the next
        // frame with the other texture's storage.
        std::swap(sampling->glTexWidth[0], sampling->glTexWidth[1]);
        std::swap(sampling->glTexHeight[0], sampling->glTexHeight[1]);
        std::swap(sampling->glTexInternalFormat[0], sampling->glTexInternalFormat[1]);
        // With names {5, 6} the first frame fills 6 and leaves {6, 5}; the second fills 5 while 6
        // may still be drawn.
        const GLuint filled = sampling->glTex[0];
        texture = (intptr_t)filled;
    }
    sampling->cvImageBuffer = image;

    const int api = OrmelSelectedRenderingAPI();
    // Set on every frame because the cache may hand out a different texture each time. The default
    // minifying filter expects mipmaps, which these textures lack, and OpenGL ES 2 samples sizes
    // that are not powers of two only when clamped.
    if ((api == apiOpenGLES2 || api == apiOpenGLES3) && texture != 0)
    {
        gGL.glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
        CheckGLError(video_sampling_detail::kSamplingFile, 92);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        CheckGLError(video_sampling_detail::kSamplingFile, 93);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        CheckGLError(video_sampling_detail::kSamplingFile, 94);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        CheckGLError(video_sampling_detail::kSamplingFile, 95);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        CheckGLError(video_sampling_detail::kSamplingFile, 96);
        // Leaves no 2D texture bound on the active unit; the caller's earlier binding is not
        // restored.
        gGL.glBindTexture(GL_TEXTURE_2D, 0);
        CheckGLError(video_sampling_detail::kSamplingFile, 97);
    }
    return texture;
}

intptr_t VideoSamplingLastTexture(CMVideoSampling* sampling)
{
    if (sampling->cvTextureCacheTexture != nullptr)
        return CVCacheTextureObject(sampling->cvTextureCacheTexture);
    // Without a cache, the texture the last frame went into (it was swapped to the first place),
    // so that a caller asking again between frames keeps showing it.
    if (sampling->cvTextureCache == nullptr && sampling->cvImageBuffer != nullptr)
        return (intptr_t)sampling->glTex[0];
    // Reached before the first frame, after a release, or when the cache failed to make the last
    // texture.
    return 0;
}
