// Pixel buffers and texture caches: the formats and sizes refused, BGRA pixels going up as
// BGRA where the implementation takes them and swizzled to RGBA where not, textures deleted
// with their release and with the cache's.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/apple/CoreVideo.h"

namespace
{
// What one texImage2D call was given. The first texel is copied, since the pixel pointer need not
// outlive the call.
struct UploadRecord
{
    int internalFormat = 0;
    unsigned format = 0;
    std::vector<uint8_t> firstTexel;
};
std::vector<UploadRecord> s_Uploads;
std::vector<unsigned> s_Deleted;
// Raised before use, so the first name is 1 and never 0, which OpenGL keeps for no texture. It
// runs on across the passes, so a name from an earlier cache does not come back.
unsigned s_NextName = 0;

// Stands in for the OpenGL entry points, so the cache runs without a context. The lambdas capture
// nothing and record into the file's static lists; bgra decides whether the implementation claims
// to take BGRA pixels.
apple::CVGLFunctions RecordingFunctions(bool bgra)
{
    apple::CVGLFunctions gl;
    gl.genTextures = [](int count, unsigned* names) {
        for (int i = 0; i < count; ++i)
            names[i] = ++s_NextName;
    };
    gl.deleteTextures = [](int count, const unsigned* names) {
        s_Deleted.insert(s_Deleted.end(), names, names + count);
    };
    gl.bindTexture = [](unsigned, unsigned) {};
    gl.texParameteri = [](unsigned, unsigned, int) {};
    gl.texImage2D = [](unsigned, int, int internalFormat, int, int, int, unsigned format, unsigned,
                       const void* pixels) {
        const auto* bytes = static_cast<const uint8_t*>(pixels);
        // Reads four bytes whatever the texture's size, so an upload has to hold at least one
        // texel of four bytes.
        s_Uploads.push_back({internalFormat, format, std::vector<uint8_t>(bytes, bytes + 4)});
    };
    gl.bgraUploads = bgra;
    return gl;
}

const unsigned kTexture2D = 0x0DE1, kRGBA = 0x1908, kBGRA = 0x80E1, kUnsignedByte = 0x1401;

// The failing rows break one rule each: a width of 0, a negative height, a side one above the
// maximum, and a format other than BGRA.
TEST(CoreVideo, PixelBuffersAreBGRAOfASizeTheyTake)
{
    apple::CVPixelBuffer* buffer = nullptr;
    struct Case
    {
        int width, height;
        uint32_t format;
        int status;
    };
    const Case cases[] = {{2, 3, apple::kCVPixelFormatType_32BGRA, apple::kCVReturnSuccess},
                          {0, 3, apple::kCVPixelFormatType_32BGRA, apple::kCVReturnInvalidSize},
                          {2, -1, apple::kCVPixelFormatType_32BGRA, apple::kCVReturnInvalidSize},
                          {apple::kCVPixelBufferMaxSide + 1, 1, apple::kCVPixelFormatType_32BGRA,
                           apple::kCVReturnInvalidSize},
                          {2, 3, 0x52474241u /* 'RGBA' */, apple::kCVReturnInvalidPixelFormat}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(apple::CVPixelBufferCreate(c.width, c.height, c.format, {}, &buffer), c.status) << c.width;
        // A refused call must leave the pointer null, as it was before the call.
        EXPECT_EQ(buffer != nullptr, c.status == apple::kCVReturnSuccess);
        if (buffer != nullptr)
        {
            // Rows carry no padding: 2 by 3 pixels of 4 bytes give 24.
            EXPECT_EQ(buffer->bytes.size(), (size_t)c.width * c.height * 4);
        }
        // Runs for the refused rows too, so releasing null has to be harmless.
        apple::CVPixelBufferRelease(buffer);
        // Cleared for the next row, whose check would otherwise see the released pointer and take
        // it for a new buffer.
        buffer = nullptr;
    }
}

TEST(CoreVideo, TexturesTakeBGRAWhereTheImplementationDoesAndSwizzledRGBAElsewhere)
{
    int context = 0;
    // The address of an int, there just to be non-null: the cache may hold it but must not read an
    // EAGLContext through it.
    auto* fakeContext = reinterpret_cast<apple::EAGLContext*>(&context);
    apple::CVOpenGLESTextureCache* cache = nullptr;
    EXPECT_EQ(apple::CVOpenGLESTextureCacheCreate(nullptr, RecordingFunctions(true), &cache),
              apple::kCVReturnInvalidArgument);
    EXPECT_EQ(cache, nullptr);

    for (bool bgra : {true, false})
    {
        // Cleared for each pass, so the single upload and the single deletion expected below
        // belong to this cache.
        s_Uploads.clear();
        s_Deleted.clear();
        ASSERT_EQ(apple::CVOpenGLESTextureCacheCreate(fakeContext, RecordingFunctions(bgra), &cache),
                  apple::kCVReturnSuccess);
        apple::CVPixelBuffer* buffer = nullptr;
        ASSERT_EQ(apple::CVPixelBufferCreate(1, 1, apple::kCVPixelFormatType_32BGRA, {}, &buffer), 0);
        buffer->bytes = {10, 20, 30, 40}; // blue, green, red, alpha
        apple::CVOpenGLESTexture* texture = nullptr;
        // Only RGBA from BGRA bytes, of the buffer's size, plane 0.
        EXPECT_EQ(apple::CVOpenGLESTextureCacheCreateTextureFromImage(cache, buffer, kTexture2D, (int)kBGRA, 1, 1,
                                                                      kBGRA, kUnsignedByte, 0, &texture),
                  apple::kCVReturnInvalidPixelFormat);
        // Asks for a width of 2 from a buffer 1 wide. Both refusals come before the upload, which
        // is why the list holds exactly one entry after the accepted call.
        EXPECT_EQ(apple::CVOpenGLESTextureCacheCreateTextureFromImage(cache, buffer, kTexture2D, (int)kRGBA, 2, 1,
                                                                      kBGRA, kUnsignedByte, 0, &texture),
                  apple::kCVReturnInvalidSize);
        ASSERT_EQ(apple::CVOpenGLESTextureCacheCreateTextureFromImage(cache, buffer, kTexture2D, (int)kRGBA, 1, 1,
                                                                      kBGRA, kUnsignedByte, 0, &texture),
                  apple::kCVReturnSuccess);
        ASSERT_EQ(s_Uploads.size(), 1u);
        EXPECT_EQ(s_Uploads[0].format, bgra ? kBGRA : kRGBA);
        // Swizzling swaps the first and third bytes: 10, 20, 30, 40 goes up as 30, 20, 10, 40,
        // with green and alpha in place.
        EXPECT_EQ(s_Uploads[0].firstTexel,
                  bgra ? std::vector<uint8_t>({10, 20, 30, 40}) : std::vector<uint8_t>({30, 20, 10, 40}));
        EXPECT_EQ(buffer->bytes, std::vector<uint8_t>({10, 20, 30, 40})) << "the buffer keeps its own order";
        const unsigned name = apple::CVOpenGLESTextureGetName(texture);
        EXPECT_NE(name, 0u);
        // The texture holds the buffer: released first, the buffer lives on in it.
        apple::CVPixelBufferRelease(buffer);
        // The caller's reference is gone by now, so this read depends on the reference the texture
        // took.
        EXPECT_EQ(texture->pixelBuffer->bytes.size(), 4u);
        // The texture was not released by the test. The cache deletes its OpenGL name, and the
        // texture pointer is not used after this.
        apple::CVOpenGLESTextureCacheRelease(cache);
        EXPECT_EQ(s_Deleted, std::vector<unsigned>{name}) << "the cache's textures go with it";
    }
}
} // namespace
