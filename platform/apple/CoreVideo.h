#pragma once
// Pixel buffers and OpenGL ES and Metal texture caches as the shell's camera, video and
// off-screen targets use them: a pixel buffer is 32-bit BGRA memory of its size with the attributes it
// was made with; a texture cache of a context makes GL textures from pixel buffers (the
// pixels go up as BGRA where the implementation takes BGRA uploads, else swizzled to RGBA).
// The cache reaches GL only through the entry points it is given, so that the shell's own
// table (or a recorder) sees the calls. A Metal cache makes BGRA8 textures of the pixel buffers
// on its device. Caches and textures of both kinds share a base, as the platform's objects share
// their object type, so that a holder need not know which interface made them. Main thread only.

#include <cstdint>
#include <vector>

#include "platform/metal/MetalDevice.h"

namespace apple
{
struct EAGLContext;

// Status codes.
enum : int
{
    kCVReturnSuccess = 0,
    kCVReturnInvalidArgument = -6661,
    kCVReturnAllocationFailed = -6662,
    kCVReturnInvalidPixelFormat = -6680,
    kCVReturnInvalidSize = -6681,
    kCVReturnUnsupported = -6670
};
constexpr uint32_t kCVPixelFormatType_32BGRA = 0x42475241u; // 'BGRA'
// The largest side a pixel buffer takes.
constexpr int kCVPixelBufferMaxSide = 16384;

struct CVPixelBufferAttributes
{
    bool openGLESCompatibility = false;
    bool metalCompatibility = false;
    // An (empty) IOSurface properties dictionary was given.
    bool ioSurfaceProperties = false;
};

struct CVPixelBuffer
{
    int width = 0;
    int height = 0;
    uint32_t pixelFormat = 0;
    CVPixelBufferAttributes attributes;
    // width * 4 bytes a row, rows from the top.
    std::vector<uint8_t> bytes;
    int references = 1;
    // Locks of the base address not yet undone.
    int locks = 0;
};
// Only 32-bit BGRA, sides 1 to kCVPixelBufferMaxSide.
int CVPixelBufferCreate(int width, int height, uint32_t pixelFormat, const CVPixelBufferAttributes& attributes,
                        CVPixelBuffer** out);
void CVPixelBufferRetain(CVPixelBuffer* buffer);
void CVPixelBufferRelease(CVPixelBuffer* buffer);
// The pixels are reached between a lock and its unlock (a read-only lock says the pixels will
// not change); kCVReturnInvalidArgument without a buffer or for an unlock without a lock.
constexpr int kCVPixelBufferLock_ReadOnly = 1;
int CVPixelBufferLockBaseAddress(CVPixelBuffer* buffer, int flags);
int CVPixelBufferUnlockBaseAddress(CVPixelBuffer* buffer, int flags);
// Null while the buffer is not locked.
uint8_t* CVPixelBufferGetBaseAddress(CVPixelBuffer* buffer);
size_t CVPixelBufferGetBytesPerRow(const CVPixelBuffer* buffer);
int CVPixelBufferGetWidth(const CVPixelBuffer* buffer);
int CVPixelBufferGetHeight(const CVPixelBuffer* buffer);

// The GL entry points a cache calls.
struct CVGLFunctions
{
    void (*genTextures)(int count, unsigned* names) = nullptr;
    void (*deleteTextures)(int count, const unsigned* names) = nullptr;
    void (*bindTexture)(unsigned target, unsigned name) = nullptr;
    void (*texParameteri)(unsigned target, unsigned name, int value) = nullptr;
    void (*texImage2D)(unsigned target, int level, int internalFormat, int width, int height, int border,
                       unsigned format, unsigned type, const void* pixels) = nullptr;
    // Whether the implementation takes BGRA uploads (GL_EXT_texture_format_BGRA8888).
    bool bgraUploads = false;
};

struct CVTextureCacheBase
{
    virtual ~CVTextureCacheBase() = default;
};
struct CVCacheTextureBase
{
    virtual ~CVCacheTextureBase() = default;
};

struct CVOpenGLESTexture;
struct CVOpenGLESTextureCache : CVTextureCacheBase
{
    EAGLContext* context = nullptr;
    CVGLFunctions gl;
    std::vector<CVOpenGLESTexture*> textures;
};
struct CVOpenGLESTexture : CVCacheTextureBase
{
    CVOpenGLESTextureCache* cache = nullptr;
    CVPixelBuffer* pixelBuffer = nullptr;
    unsigned target = 0;
    unsigned name = 0;
};

// A cache for the context; kCVReturnInvalidArgument without a context or without the entry
// points.
int CVOpenGLESTextureCacheCreate(EAGLContext* context, const CVGLFunctions& gl, CVOpenGLESTextureCache** out);
// A 2D texture of the buffer's plane 0 in the given formats: internal format GL_RGBA with
// format GL_BGRA and unsigned bytes only, of the buffer's size; its pixels go up at once.
int CVOpenGLESTextureCacheCreateTextureFromImage(CVOpenGLESTextureCache* cache, CVPixelBuffer* buffer,
                                                 unsigned target, int internalFormat, int width, int height,
                                                 unsigned format, unsigned type, int plane,
                                                 CVOpenGLESTexture** out);
unsigned CVOpenGLESTextureGetName(const CVOpenGLESTexture* texture);
// Whether the texture's rows run upside down from GL's (bottom-first) order: the buffer's
// first row is its top, so a cache texture is flipped; false without a texture.
bool CVOpenGLESTextureIsFlipped(const CVOpenGLESTexture* texture);
// Deletes the GL texture and lets go of the pixel buffer.
void CVOpenGLESTextureRelease(CVOpenGLESTexture* texture);
// Textures still held stay; nothing else is kept between frames here.
void CVOpenGLESTextureCacheFlush(CVOpenGLESTextureCache* cache, int options);
// Releases the textures the cache still holds.
void CVOpenGLESTextureCacheRelease(CVOpenGLESTextureCache* cache);

struct CVMetalTexture;
struct CVMetalTextureCache : CVTextureCacheBase
{
    mtl::Ref<mtl::Device> device;
    std::vector<CVMetalTexture*> textures;
};
struct CVMetalTexture : CVCacheTextureBase
{
    CVMetalTextureCache* cache = nullptr;
    CVPixelBuffer* pixelBuffer = nullptr;
    mtl::Ref<mtl::Texture> texture;
};
// A cache for the device; kCVReturnInvalidArgument without one.
int CVMetalTextureCacheCreate(mtl::Device* device, CVMetalTextureCache** out);
// A 2D texture of the buffer's plane 0 in BGRA8 unorm only, of the buffer's size, from a buffer
// made Metal-compatible; its pixels go up at once. kCVReturnAllocationFailed when the device
// refuses the texture.
int CVMetalTextureCacheCreateTextureFromImage(CVMetalTextureCache* cache, CVPixelBuffer* buffer, uint32_t pixelFormat,
                                              int width, int height, int plane, CVMetalTexture** out);
mtl::Texture* CVMetalTextureGetTexture(const CVMetalTexture* texture);
// Lets go of the Metal texture and the pixel buffer.
void CVMetalTextureRelease(CVMetalTexture* texture);
void CVMetalTextureCacheFlush(CVMetalTextureCache* cache, int options);
void CVMetalTextureCacheRelease(CVMetalTextureCache* cache);
} // namespace apple
