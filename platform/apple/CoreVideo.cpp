/*
 * Keeps counted BGRA pixel buffers in memory and turns them into GL or Metal textures by uploading
 * their pixels when a texture is made. The create functions null the output pointer before
 * checking the other arguments, so a refused request leaves null there. Each texture holds a
 * reference to its pixel buffer and is listed in its cache; releasing the texture undoes both.
 * Releasing a cache also releases the textures still listed, so pointers to them are dead
 * afterwards. Later writes to a pixel buffer do not reach a texture already made from it.
 */
#include "platform/apple/CoreVideo.h"

#include <algorithm>
#include <new>

namespace apple
{
namespace
{
const unsigned kGLTexture2D = 0x0DE1;
const unsigned kGLRGBA = 0x1908;
const unsigned kGLBGRA = 0x80E1;
const unsigned kGLUnsignedByte = 0x1401;
const unsigned kGLTextureMinFilter = 0x2801;
const unsigned kGLTextureMagFilter = 0x2800;
const unsigned kGLTextureWrapS = 0x2802;
const unsigned kGLTextureWrapT = 0x2803;
const int kGLLinear = 0x2601;
const int kGLClampToEdge = 0x812F;

// All five pointers must be set, because the texture functions call them without testing again.
// The bgraUploads flag is left out, since either value has its own upload path.
bool HasEntryPoints(const CVGLFunctions& gl)
{
    return gl.genTextures != nullptr && gl.deleteTextures != nullptr && gl.bindTexture != nullptr &&
           gl.texParameteri != nullptr && gl.texImage2D != nullptr;
}
} // namespace

int CVPixelBufferCreate(int width, int height, uint32_t pixelFormat, const CVPixelBufferAttributes& attributes,
                        CVPixelBuffer** out)
{
    if (out == nullptr)
        return kCVReturnInvalidArgument;
    *out = nullptr;
    if (pixelFormat != kCVPixelFormatType_32BGRA)
        return kCVReturnInvalidPixelFormat;
    // The bound also limits memory: the largest buffer takes 16384 * 16384 * 4 = 1073741824 bytes.
    if (width < 1 || height < 1 || width > kCVPixelBufferMaxSide || height > kCVPixelBufferMaxSide)
        return kCVReturnInvalidSize;
    CVPixelBuffer* buffer = new (std::nothrow) CVPixelBuffer();
    if (buffer == nullptr)
        return kCVReturnAllocationFailed;
    buffer->width = width;
    buffer->height = height;
    buffer->pixelFormat = pixelFormat;
    buffer->attributes = attributes;
    // Rows are packed without padding and start as zeroes, which is transparent black. A 3 by 2
    // buffer takes 24 bytes, 12 a row, and the uploads rely on that stride.
    buffer->bytes.assign((size_t)width * (size_t)height * 4u, 0);
    *out = buffer;
    return kCVReturnSuccess;
}

void CVPixelBufferRetain(CVPixelBuffer* buffer)
{
    if (buffer != nullptr)
        ++buffer->references;
}

void CVPixelBufferRelease(CVPixelBuffer* buffer)
{
    if (buffer != nullptr && --buffer->references == 0)
        delete buffer;
}

int CVPixelBufferLockBaseAddress(CVPixelBuffer* buffer, int)
{
    if (buffer == nullptr)
        return kCVReturnInvalidArgument;
    // Locks nest: after two locks, one unlock still leaves the base address available.
    ++buffer->locks;
    return kCVReturnSuccess;
}

int CVPixelBufferUnlockBaseAddress(CVPixelBuffer* buffer, int)
{
    if (buffer == nullptr || buffer->locks == 0)
        return kCVReturnInvalidArgument;
    --buffer->locks;
    return kCVReturnSuccess;
}

uint8_t* CVPixelBufferGetBaseAddress(CVPixelBuffer* buffer)
{
    return buffer != nullptr && buffer->locks > 0 ? buffer->bytes.data() : nullptr;
}

size_t CVPixelBufferGetBytesPerRow(const CVPixelBuffer* buffer)
{
    return buffer != nullptr ? (size_t)buffer->width * 4u : 0u;
}

int CVPixelBufferGetWidth(const CVPixelBuffer* buffer)
{
    return buffer != nullptr ? buffer->width : 0;
}

int CVPixelBufferGetHeight(const CVPixelBuffer* buffer)
{
    return buffer != nullptr ? buffer->height : 0;
}

int CVOpenGLESTextureCacheCreate(EAGLContext* context, const CVGLFunctions& gl, CVOpenGLESTextureCache** out)
{
    if (out == nullptr)
        return kCVReturnInvalidArgument;
    *out = nullptr;
    if (context == nullptr || !HasEntryPoints(gl))
        return kCVReturnInvalidArgument;
    CVOpenGLESTextureCache* cache = new CVOpenGLESTextureCache();
    // Nothing here makes the context current. GL calls act on the calling thread's current
    // context, so the caller sets it before making or releasing textures.
    cache->context = context;
    cache->gl = gl;
    *out = cache;
    return kCVReturnSuccess;
}

int CVOpenGLESTextureCacheCreateTextureFromImage(CVOpenGLESTextureCache* cache, CVPixelBuffer* buffer,
                                                 unsigned target, int internalFormat, int width, int height,
                                                 unsigned format, unsigned type, int plane,
                                                 CVOpenGLESTexture** out)
{
    if (out == nullptr)
        return kCVReturnInvalidArgument;
    *out = nullptr;
    if (cache == nullptr || buffer == nullptr || plane != 0 || target != kGLTexture2D)
        return kCVReturnInvalidArgument;
    if ((unsigned)internalFormat != kGLRGBA || format != kGLBGRA || type != kGLUnsignedByte)
        return kCVReturnInvalidPixelFormat;
    // The upload reads width * height * 4 bytes straight from the buffer, so a larger size would
    // run past its end.
    if (width != buffer->width || height != buffer->height)
        return kCVReturnInvalidSize;

    const CVGLFunctions& gl = cache->gl;
    CVOpenGLESTexture* texture = new CVOpenGLESTexture();
    texture->cache = cache;
    texture->target = target;
    gl.genTextures(1, &texture->name);
    gl.bindTexture(target, texture->name);
    // GL's default minifying filter expects mipmaps, and only level 0 is uploaded, so without this
    // the texture would be incomplete.
    gl.texParameteri(target, kGLTextureMinFilter, kGLLinear);
    gl.texParameteri(target, kGLTextureMagFilter, kGLLinear);
    // Core OpenGL ES 2.0 needs clamped edges for sides that are not powers of two, such as 1920 by
    // 1080.
    gl.texParameteri(target, kGLTextureWrapS, kGLClampToEdge);
    gl.texParameteri(target, kGLTextureWrapT, kGLClampToEdge);
    // The BGRA extension wants the internal format to match the format, so BGRA is passed for both
    // in place of the caller's GL_RGBA.
    if (gl.bgraUploads)
        gl.texImage2D(target, 0, (int)kGLBGRA, width, height, 0, kGLBGRA, kGLUnsignedByte, buffer->bytes.data());
    else
    {
        // Without BGRA uploads the texels go up as RGBA: red and blue change places.
        std::vector<uint8_t> rgba(buffer->bytes);
        // Works on a copy because the pixel buffer must stay BGRA: bytes 10, 20, 30, 255 become
        // 30, 20, 10, 255.
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            std::swap(rgba[i], rgba[i + 2]);
        gl.texImage2D(target, 0, (int)kGLRGBA, width, height, 0, kGLRGBA, kGLUnsignedByte, rgba.data());
    }
    // The target is left with no texture bound, whatever was bound before, so callers must bind
    // their own again.
    gl.bindTexture(target, 0);
    CVPixelBufferRetain(buffer);
    texture->pixelBuffer = buffer;
    cache->textures.push_back(texture);
    *out = texture;
    return kCVReturnSuccess;
}

unsigned CVOpenGLESTextureGetName(const CVOpenGLESTexture* texture)
{
    return texture != nullptr ? texture->name : 0;
}

bool CVOpenGLESTextureIsFlipped(const CVOpenGLESTexture* texture)
{
    return texture != nullptr;
}

// Textures are not counted themselves: one release destroys the object, and only the pixel buffer
// may live on through other references.
void CVOpenGLESTextureRelease(CVOpenGLESTexture* texture)
{
    if (texture == nullptr)
        return;
    if (CVOpenGLESTextureCache* cache = texture->cache)
    {
        cache->gl.deleteTextures(1, &texture->name);
        cache->textures.erase(std::remove(cache->textures.begin(), cache->textures.end(), texture),
                              cache->textures.end());
    }
    CVPixelBufferRelease(texture->pixelBuffer);
    delete texture;
}

void CVOpenGLESTextureCacheFlush(CVOpenGLESTextureCache*, int) {}

void CVOpenGLESTextureCacheRelease(CVOpenGLESTextureCache* cache)
{
    if (cache == nullptr)
        return;
    // Each release takes its texture out of the list, which is what ends the loop; iterating over
    // the list would break as entries are erased.
    while (!cache->textures.empty())
        CVOpenGLESTextureRelease(cache->textures.back());
    delete cache;
}

int CVMetalTextureCacheCreate(mtl::Device* device, CVMetalTextureCache** out)
{
    if (out == nullptr)
        return kCVReturnInvalidArgument;
    *out = nullptr;
    if (device == nullptr)
        return kCVReturnInvalidArgument;
    CVMetalTextureCache* cache = new CVMetalTextureCache();
    cache->device = mtl::Ref<mtl::Device>(device);
    *out = cache;
    return kCVReturnSuccess;
}

int CVMetalTextureCacheCreateTextureFromImage(CVMetalTextureCache* cache, CVPixelBuffer* buffer, uint32_t pixelFormat,
                                              int width, int height, int plane, CVMetalTexture** out)
{
    if (out == nullptr)
        return kCVReturnInvalidArgument;
    *out = nullptr;
    if (cache == nullptr || buffer == nullptr || plane != 0 || !buffer->attributes.metalCompatibility)
        return kCVReturnInvalidArgument;
    if (pixelFormat != mtl::kPixelFormatBGRA8Unorm)
        return kCVReturnInvalidPixelFormat;
    if (width != buffer->width || height != buffer->height)
        return kCVReturnInvalidSize;
    mtl::Ref<mtl::TextureDescriptor> descriptor = mtl::MakeRef<mtl::TextureDescriptor>();
    descriptor->pixelFormat = mtl::kPixelFormatBGRA8Unorm;
    descriptor->width = (uint64_t)width;
    descriptor->height = (uint64_t)height;
    // The device may refuse. Nothing has been retained or listed by then, so the early return has
    // nothing to undo.
    mtl::Ref<mtl::Texture> made = cache->device->NewTexture(descriptor.Get());
    if (!made)
        return kCVReturnAllocationFailed;
    mtl::Region region;
    region.size = mtl::Size{(uint64_t)width, (uint64_t)height, 1};
    // The stride must match the buffer's packed rows: 1920 pixels make 7680 bytes.
    made->ReplaceRegion(region, 0, buffer->bytes.data(), (uint64_t)width * 4u);
    CVMetalTexture* texture = new CVMetalTexture();
    texture->cache = cache;
    texture->texture = std::move(made);
    CVPixelBufferRetain(buffer);
    texture->pixelBuffer = buffer;
    cache->textures.push_back(texture);
    *out = texture;
    return kCVReturnSuccess;
}

mtl::Texture* CVMetalTextureGetTexture(const CVMetalTexture* texture)
{
    // Borrowed: the wrapper keeps its own reference, which ends with CVMetalTextureRelease.
    return texture != nullptr ? texture->texture.Get() : nullptr;
}

void CVMetalTextureRelease(CVMetalTexture* texture)
{
    if (texture == nullptr)
        return;
    // No explicit delete call is needed as in the GL version, since the Ref member lets go of the
    // Metal texture when the wrapper is deleted.
    if (CVMetalTextureCache* cache = texture->cache)
        cache->textures.erase(std::remove(cache->textures.begin(), cache->textures.end(), texture),
                              cache->textures.end());
    CVPixelBufferRelease(texture->pixelBuffer);
    delete texture;
}

void CVMetalTextureCacheFlush(CVMetalTextureCache*, int) {}

void CVMetalTextureCacheRelease(CVMetalTextureCache* cache)
{
    if (cache == nullptr)
        return;
    // Has to finish before the cache is deleted, because releasing a texture reaches back into its
    // cache's list.
    while (!cache->textures.empty())
        CVMetalTextureRelease(cache->textures.back());
    delete cache;
}
} // namespace apple
