#pragma once
// Pixel buffers and OpenGL ES texture caches as the shell's camera, video and off-screen
// targets use them: a pixel buffer is 32-bit BGRA memory of its size with the attributes it
// was made with; a texture cache of a context makes GL textures from pixel buffers (the
// pixels go up as BGRA where the implementation takes BGRA uploads, else swizzled to RGBA).
// The cache reaches GL only through the entry points it is given, so that the shell's own
// table (or a recorder) sees the calls. Main thread only.

#include <cstdint>
#include <vector>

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
};
// Only 32-bit BGRA, sides 1 to kCVPixelBufferMaxSide.
int CVPixelBufferCreate(int width, int height, uint32_t pixelFormat, const CVPixelBufferAttributes& attributes,
                        CVPixelBuffer** out);
void CVPixelBufferRetain(CVPixelBuffer* buffer);
void CVPixelBufferRelease(CVPixelBuffer* buffer);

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

struct CVOpenGLESTexture;
struct CVOpenGLESTextureCache
{
    EAGLContext* context = nullptr;
    CVGLFunctions gl;
    std::vector<CVOpenGLESTexture*> textures;
};
struct CVOpenGLESTexture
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
// Deletes the GL texture and lets go of the pixel buffer.
void CVOpenGLESTextureRelease(CVOpenGLESTexture* texture);
// Textures still held stay; nothing else is kept between frames here.
void CVOpenGLESTextureCacheFlush(CVOpenGLESTextureCache* cache, int options);
// Releases the textures the cache still holds.
void CVOpenGLESTextureCacheRelease(CVOpenGLESTextureCache* cache);
} // namespace apple
