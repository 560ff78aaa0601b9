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
    if (width < 1 || height < 1 || width > kCVPixelBufferMaxSide || height > kCVPixelBufferMaxSide)
        return kCVReturnInvalidSize;
    CVPixelBuffer* buffer = new (std::nothrow) CVPixelBuffer();
    if (buffer == nullptr)
        return kCVReturnAllocationFailed;
    buffer->width = width;
    buffer->height = height;
    buffer->pixelFormat = pixelFormat;
    buffer->attributes = attributes;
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

int CVOpenGLESTextureCacheCreate(EAGLContext* context, const CVGLFunctions& gl, CVOpenGLESTextureCache** out)
{
    if (out == nullptr)
        return kCVReturnInvalidArgument;
    *out = nullptr;
    if (context == nullptr || !HasEntryPoints(gl))
        return kCVReturnInvalidArgument;
    CVOpenGLESTextureCache* cache = new CVOpenGLESTextureCache();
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
    if (width != buffer->width || height != buffer->height)
        return kCVReturnInvalidSize;

    const CVGLFunctions& gl = cache->gl;
    CVOpenGLESTexture* texture = new CVOpenGLESTexture();
    texture->cache = cache;
    texture->target = target;
    gl.genTextures(1, &texture->name);
    gl.bindTexture(target, texture->name);
    gl.texParameteri(target, kGLTextureMinFilter, kGLLinear);
    gl.texParameteri(target, kGLTextureMagFilter, kGLLinear);
    gl.texParameteri(target, kGLTextureWrapS, kGLClampToEdge);
    gl.texParameteri(target, kGLTextureWrapT, kGLClampToEdge);
    if (gl.bgraUploads)
        gl.texImage2D(target, 0, (int)kGLBGRA, width, height, 0, kGLBGRA, kGLUnsignedByte, buffer->bytes.data());
    else
    {
        // Without BGRA uploads the texels go up as RGBA: red and blue change places.
        std::vector<uint8_t> rgba(buffer->bytes);
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            std::swap(rgba[i], rgba[i + 2]);
        gl.texImage2D(target, 0, (int)kGLRGBA, width, height, 0, kGLRGBA, kGLUnsignedByte, rgba.data());
    }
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
    while (!cache->textures.empty())
        CVOpenGLESTextureRelease(cache->textures.back());
    delete cache;
}
} // namespace apple
