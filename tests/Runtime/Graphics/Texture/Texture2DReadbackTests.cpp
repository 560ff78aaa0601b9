// A Texture2D's pixels read out: mip levels as RGBA32 (compressed ones decoded through whole
// blocks), ReadPixels' refusals, cuts, window offset and flip on the recording device, and
// encoding to PNG and JPEG with its refusals and round trips through the decoders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image/ImageDecompression.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Texture/LoadImageIntoTexture.h"
#include "Runtime/Graphics/Texture/RenderTextureScreen.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"

namespace
{
typedef std::vector<uint8_t> ByteVector;

// The result is returned even when InitTexture fails: a gtest ASSERT needs a void function, so
// EXPECT only marks the failure and the caller goes on with a texture that has no pixels.
ObjectHandle<Texture2D> Make(int width, int height, TextureFormat format, bool mipmapped = false)
{
    ObjectHandle<Texture2D> texture = MakeTextureObject<Texture2D>();
    texture->SetName("Photo");
    EXPECT_TRUE(texture->InitTexture(width, height, format, mipmapped ? Texture2D::kMipmapMask : 0, 1));
    return texture;
}

// Level 0 of image 0 filled with bytes that differ from pixel to pixel.
void FillPattern(Texture2D& texture)
{
    // GetWritableImage hands out a view into the texture's own memory, so the bytes written here
    // change the texture directly. A failing ASSERT leaves only this helper; the calling test
    // carries on.
    ImageDescription image;
    ASSERT_TRUE(texture.GetWritableImage(image, 0, 0));
    // Row 0 starts 1, 8, 15 and row 1 starts 32, 39, 46, so a mix-up of rows, pixels or channels
    // shows as a wrong value. The loop runs over width times pixel size, not rowBytes, and leaves
    // any padding at the row's end alone.
    for (int row = 0; row < image.height; ++row)
        for (int i = 0; i < image.width * image.BytesPerPixel(); ++i)
            image.RowPointer(row)[i] = uint8_t(row * 31 + i * 7 + 1);
}

// The bytes are copied out, so a snapshot taken before an operation keeps its values while the
// texture changes. The tests index the copy as y * width + x, which holds as long as rowBytes has
// no padding.
ByteVector LevelBytes(Texture2D& texture, int level = 0)
{
    ImageDescription image;
    EXPECT_TRUE(texture.GetWritableImage(image, 0, level));
    return ByteVector(image.pixels, image.pixels + (size_t)image.rowBytes * image.height);
}

// Eight ETC2 blocks of varied modes.
ByteVector ETC2Blocks()
{
    ByteVector bytes;
    // The factor 53 is odd, so the 64 values are distinct modulo 256 and no two of the 8-byte
    // blocks are alike. A decoder that picked the wrong block would give other pixels.
    for (int i = 0; i < 64; ++i)
        bytes.push_back(uint8_t(i * 53 + 17));
    return bytes;
}
} // namespace

TEST(Texture2DReadMip, UncompressedLevelsBecomeRGBA32OfTheLevelsSize)
{
    ObjectHandle<Texture2D> texture = Make(4, 4, kTexFormatRGB24, true);
    FillPattern(*texture);
    texture->RebuildMipMap();
    // The rebuilt level itself is the reference, so the test covers the conversion to RGBA32 and
    // not how the level was averaged. At 2 x 2 pixels of 3 bytes it holds 12 bytes.
    ByteVector level1 = LevelBytes(*texture, 1);
    ByteVector rgba(2 * 2 * 4);
    ASSERT_TRUE(texture->ReadMipAsRGBA32(1, rgba.data()));
    for (int pixel = 0; pixel < 4; ++pixel)
        EXPECT_EQ(ByteVector(rgba.begin() + pixel * 4, rgba.begin() + pixel * 4 + 4),
                  (ByteVector{level1[pixel * 3], level1[pixel * 3 + 1], level1[pixel * 3 + 2], 255}));
    // A 4 x 4 texture has levels 0 to 2, so the count, 3, is the first index past the end.
    EXPECT_FALSE(texture->ReadMipAsRGBA32(texture->CountDataMipmaps(), rgba.data()));
    EXPECT_FALSE(texture->ReadMipAsRGBA32(-1, rgba.data()));
    // The second argument gives the pixels up, after which even level 0, valid until now, is
    // refused.
    texture->Apply(false, true);
    EXPECT_FALSE(texture->ReadMipAsRGBA32(0, rgba.data()));
}

TEST(Texture2DReadMip, CompressedLevelsDecodeThroughWholeBlocksIntoTheLevelsSize)
{
    const ByteVector blocks = ETC2Blocks();
    // A 6 x 6 level is stored in 18 bytes: its first two blocks. It decodes into 8 x 8, whose
    // 6 x 6 corner the buffer receives; the blocks it does not hold read 0.
    ObjectHandle<Texture2D> six = Make(6, 6, kTexFormatETC2_RGB);
    // 36 pixels at 4 bits each make 18 bytes, while whole blocks would take 2 x 2 blocks of 8
    // bytes, 32 in all. The last 2 of the 18 bytes belong to an incomplete third block.
    ASSERT_EQ(six->GetCompleteImageSize(), 18);
    std::memcpy(six->GetRawImageData(), blocks.data(), 18);
    // The two complete blocks lie side by side and cover 8 x 4 pixels, which is the part of the
    // level with known contents.
    ByteVector reference(8 * 4 * 4);
    ASSERT_TRUE(DecompressPVRTCAndETC2(kTexFormatETC2_RGB, 8, 4, blocks.data(), 8, 4, reference.data()));
    // Exactly the level's size: a decode straight into it would run past its end.
    auto* buffer = new uint8_t[6 * 6 * 4];
    ASSERT_TRUE(six->ReadMipAsRGBA32(0, buffer));
    // The two buffers have different row lengths: pixel (5, 3) is at byte (3 * 6 + 5) * 4 = 92 of
    // the result and at (3 * 8 + 5) * 4 = 116 of the reference. Rows 4 and 5 have no complete
    // block, and all four channels are expected to be 0 there, alpha included.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            for (int channel = 0; channel < 4; ++channel)
                ASSERT_EQ(buffer[(y * 6 + x) * 4 + channel], y < 4 ? reference[(y * 8 + x) * 4 + channel] : 0)
                    << x << ", " << y;
    delete[] buffer;

    // A 2 x 2 level of a mip chain decodes as its 4 x 4 block.
    ObjectHandle<Texture2D> chain = Make(8, 8, kTexFormatETC2_RGB, true);
    // Level 0 is 8 x 8, four blocks or 32 bytes, and level 1 is 4 x 4, one block of 8 bytes, so
    // level 2 starts at byte 40.
    const int level2 = 32 + 8;
    std::memcpy(chain->GetRawImageData() + level2, blocks.data() + 24, 8);
    ByteVector block(4 * 4 * 4);
    ASSERT_TRUE(DecompressPVRTCAndETC2(kTexFormatETC2_RGB, 4, 4, blocks.data() + 24, 4, 4, block.data()));
    auto* small = new uint8_t[2 * 2 * 4];
    ASSERT_TRUE(chain->ReadMipAsRGBA32(2, small));
    // Each row of the 2 x 2 result is 8 bytes long. In the decoded 4 x 4 block a row takes 16
    // bytes, so the second row is compared with bytes 16 to 23 and not with bytes 8 to 15.
    EXPECT_EQ(ByteVector(small, small + 8), ByteVector(block.begin(), block.begin() + 8));
    EXPECT_EQ(ByteVector(small + 8, small + 16), ByteVector(block.begin() + 16, block.begin() + 24));
    delete[] small;

    // Formats without a decoder, and sizes a decoder refuses, answer false; a PVRTC level
    // below its smallest side decodes as that side.
    ByteVector out(12 * 12 * 4);
    EXPECT_FALSE(Make(8, 8, kTexFormatDXT1)->ReadMipAsRGBA32(0, out.data()));
    EXPECT_FALSE(Make(12, 12, kTexFormatPVRTC_RGB4)->ReadMipAsRGBA32(0, out.data()));
    EXPECT_TRUE(Make(6, 6, kTexFormatPVRTC_RGB4)->ReadMipAsRGBA32(0, out.data()));
}

class Texture2DReadPixels : public TextureDeviceTest
{
protected:
    void TearDown() override
    {
        // The screen registered by a test is a local of that test and is already destroyed here.
        // Clearing the pointer keeps the base's teardown and later tests from reaching it.
        SetRenderTextureScreen(nullptr);
        TextureDeviceTest::TearDown();
    }
    // The list comes back by value, a fresh copy on each call. A test that wants to keep one entry
    // has to copy it out, since the temporary vector ends with the statement. Earlier readbacks
    // stay in the list, so the second one is at index 1.
    std::vector<GfxCall> Readbacks() { return Calls("ReadbackImage"); }
};

TEST_F(Texture2DReadPixels, RefusalsReadNothing)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(8, 8, kTexFormatRGB24);
    // The frame is opened because a back buffer read outside one logs a message of its own, which
    // would break the count of exactly one message per case.
    m_Device->BeginFrame();
    // Each row breaks one condition and is otherwise valid. The destination row 8 is the first one
    // outside an 8 x 8 texture, and image 1 is the first one past a single image.
    struct Case
    {
        int x, y, width, height, destinationX, destinationY, image;
        TextureFormat format;
        const char* message;
    } cases[] = {
        {0, 0, 4, 4, -1, 0, 0, kTexFormatRGB24, "Trying to read pixels out of bounds"},
        {0, 0, 4, 4, 0, 8, 0, kTexFormatRGB24, "Trying to read pixels out of bounds"},
        {0, 0, -1, 4, 0, 0, 0, kTexFormatRGB24, "Negative read pixels rectangle width|height"},
        {0, 0, 4, -1, 0, 0, 0, kTexFormatRGB24, "Negative read pixels rectangle width|height"},
        {0, 0, 4, 4, 0, 0, 1, kTexFormatRGB24, "ReadPixels called on undefined image 1 (valid values are 0 - 0"},
        {0, 0, 4, 4, 0, 0, 0, kTexFormatRGBA32, "Unsupported image format - the texture needs to be ARGB32 or RGB24"},
        {0, 0, 4, 4, 0, 0, 0, kTexFormatRGB565, "Unsupported image format - the texture needs to be ARGB32 or RGB24"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        ObjectHandle<Texture2D> target = MakeTexture2D(8, 8, c.format);
        LogRecorder log;
        target->ReadPixels(c.image, c.x, c.y, c.width, c.height, c.destinationX, c.destinationY, false, false);
        // ASSERT stops the test here, because the next line reads the first message and needs it
        // to exist.
        ASSERT_EQ(log.Count(), 1u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, c.message);
    }
    // Checked once after the loop, so that a readback from any of the refused calls would show.
    EXPECT_TRUE(Readbacks().empty());
    // Alpha8 is read on the OpenGL ES and Metal devices (the recording device is a Metal one).
    ObjectHandle<Texture2D> alpha = MakeTexture2D(8, 8, kTexFormatAlpha8);
    alpha->ReadPixels(0, 0, 0, 4, 4, 0, 0, false, false);
    EXPECT_EQ(Readbacks().size(), 1u);
    m_Device->EndFrame();
}

TEST_F(Texture2DReadPixels, TheRectangleIsCutToTheTargetAndTheTextureAndMovedByTheWindow)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(8, 8, kTexFormatARGB32);
    m_Device->BeginFrame();
    {
        LogRecorder log;
        // Three columns and two rows lie outside the target: they are not read, and what is
        // read lands at the destination; the texture holds 7 more columns and rows from (1, 1).
        texture->ReadPixels(0, -3, -2, 20, 4, 1, 1, false, false);
        EXPECT_TRUE(log.Empty()) << log.Texts();
    }
    ASSERT_EQ(Readbacks().size(), 1u);
    GfxCall call = Readbacks()[0];
    // Arguments 1 to 6 of the recorded call are source x and y, width, height, and destination x
    // and y.
    EXPECT_EQ((std::vector<int64_t>{call.Int(1), call.Int(2), call.Int(3), call.Int(4), call.Int(5), call.Int(6)}),
              (std::vector<int64_t>{0, 0, 7, 2, 1, 1}));

    // With no render texture active the back buffer is read from the window's origin.
    RenderTextureScreen screen;
    // The origin is added to the source rectangle: 2 + 10 = 12 and 3 + 20 = 23. The size of 4 x 4
    // is unchanged.
    screen.getWindowRect = [](RectInt& window) {
        window = RectInt(10, 20, 300, 200);
        return true;
    };
    SetRenderTextureScreen(&screen);
    texture->ReadPixels(0, 2, 3, 4, 4, 0, 0, false, false);
    call = Readbacks()[1];
    EXPECT_EQ((std::vector<int64_t>{call.Int(1), call.Int(2), call.Int(3), call.Int(4)}),
              (std::vector<int64_t>{12, 23, 4, 4}));
    m_Device->EndFrame();

    // Outside a frame the back buffer is still read, with a message.
    LogRecorder log;
    texture->ReadPixels(0, 0, 0, 2, 2, 0, 0, false, false);
    EXPECT_EQ(log.CountContaining("ReadPixels was called to read pixels from system frame buffer, while not inside "
                                  "drawing frame."),
              1);
    EXPECT_EQ(Readbacks().size(), 3u);
}

TEST_F(Texture2DReadPixels, TheFlipMirrorsOnlyTheRectangleWrittenAndMipsAreRebuiltWhenAsked)
{
    // The recording device writes no pixels: what changes is the flip's work alone.
    ObjectHandle<Texture2D> texture = MakeTexture2D(4, 5, kTexFormatRGB24, true);
    FillPattern(*texture);
    texture->RebuildMipMap();
    // Both snapshots must be taken before the first ReadPixels, since the flip works in place on
    // the texture's memory.
    const ByteVector before = LevelBytes(*texture);
    const ByteVector level1 = LevelBytes(*texture, 1);
    m_Device->BeginFrame();
    texture->ReadPixels(0, 0, 0, 2, 3, 1, 1, true, false);
    ByteVector after = LevelBytes(*texture);
    for (int row = 0; row < 5; ++row)
        for (int x = 0; x < 4; ++x)
        {
            bool inside = x >= 1 && x < 3 && row >= 1 && row < 4;
            // The 3 rows written are 1 to 3, and they swap around the middle one: row 1 takes 1 +
            // 3 - 1 - 0 = 3, row 2 stays, and row 3 takes row 1. Outside columns 1 and 2 and these
            // rows each pixel keeps its own row.
            int sourceRow = inside ? 1 + 3 - 1 - (row - 1) : row;
            for (int channel = 0; channel < 3; ++channel)
                ASSERT_EQ(after[(row * 4 + x) * 3 + channel], before[(sourceRow * 4 + x) * 3 + channel])
                    << x << ", " << row;
        }
    // The last argument was false, so level 1 still shows the state before the flip. The second
    // call passes true and flips all 5 rows, which gives the rebuilt level other averages.
    EXPECT_EQ(LevelBytes(*texture, 1), level1);
    texture->ReadPixels(0, 0, 0, 4, 5, 0, 0, true, true);
    EXPECT_NE(LevelBytes(*texture, 1), level1);
    m_Device->EndFrame();
}

TEST(Texture2DEncoding, RefusalsAreLoggedAndAnswerFalse)
{
    dynamic_array<uint8_t> output;
    LogRecorder log;
    ObjectHandle<Texture2D> texture = Make(4, 4, kTexFormatRGBA32);
    EXPECT_FALSE(texture->EncodeTo(output, 2, 75));
    EXPECT_EQ(log.CountContaining("Failed to encode to JPG"), 1);
    EXPECT_FALSE(Make(8, 8, kTexFormatDXT5)->EncodeToPNG(output));
    EXPECT_EQ(log.CountContaining("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"), 1);
    texture->Apply(false, true);
    EXPECT_FALSE(texture->EncodeToPNG(output));
    EXPECT_EQ(log.CountContaining("Unable to retrieve image reference"), 1);
    // One message per refusal. The recorder sees the whole test, so an extra message from Make or
    // Apply would be counted too.
    EXPECT_EQ(log.Count(), 3u) << log.Texts();
    EXPECT_TRUE(output.empty());
}

TEST(Texture2DEncoding, PNGRoundTripsKeepPixelsAndRowOrder)
{
    for (TextureFormat format : {kTexFormatARGB32, kTexFormatRGB24})
    {
        SCOPED_TRACE(format);
        ObjectHandle<Texture2D> texture = Make(5, 3, format);
        FillPattern(*texture);
        dynamic_array<uint8_t> png;
        ASSERT_TRUE(texture->EncodeToPNG(png));
        ObjectHandle<Texture2D> decoded = MakeTextureObject<Texture2D>();
        ASSERT_TRUE(DecodePNGIntoTexture(*decoded, png.data(), png.size()));
        // The decoder gives ARGB32 for both sources, also for the PNG made from pixels without
        // alpha.
        ASSERT_EQ(decoded->GetTextureFormat(), kTexFormatARGB32);
        ASSERT_EQ(decoded->GetDataWidth(), 5);
        ASSERT_EQ(decoded->GetDataHeight(), 3);
        ByteVector original = LevelBytes(*texture);
        ByteVector back = LevelBytes(*decoded);
        for (int pixel = 0; pixel < 15; ++pixel)
        {
            // RGB24 pixels are expected behind an opaque alpha byte. Pixel 6 is column 1 of row 1,
            // its source bytes 18 to 20 are 53, 60 and 67, and it must come back as 255, 53, 60,
            // 67.
            ByteVector expected =
                format == kTexFormatARGB32
                    ? ByteVector(original.begin() + pixel * 4, original.begin() + pixel * 4 + 4)
                    : ByteVector{255, original[pixel * 3], original[pixel * 3 + 1], original[pixel * 3 + 2]};
            EXPECT_EQ(ByteVector(back.begin() + pixel * 4, back.begin() + pixel * 4 + 4), expected) << pixel;
        }
    }
}

TEST(Texture2DEncoding, AJPEGRoundTripAtQuality90StaysClose)
{
    // Smooth gradients, as photographs have them.
    ObjectHandle<Texture2D> texture = Make(32, 24, kTexFormatRGB24);
    ImageDescription image;
    ASSERT_TRUE(texture->GetWritableImage(image, 0, 0));
    // The values stay within a byte: red reaches 248, green 230, and blue falls from 200 to 69. A
    // wrap past 255 would put a hard edge into the gradient, which JPEG reproduces far less
    // closely.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
        {
            uint8_t* pixel = image.RowPointer(y) + x * 3;
            pixel[0] = uint8_t(x * 8);
            pixel[1] = uint8_t(y * 10);
            pixel[2] = uint8_t(200 - x * 2 - y * 3);
        }
    dynamic_array<uint8_t> jpeg;
    ASSERT_TRUE(texture->EncodeTo(jpeg, 1, 90));
    ObjectHandle<Texture2D> decoded = MakeTextureObject<Texture2D>();
    ASSERT_TRUE(DecodeJPEGIntoTexture(*decoded, jpeg.data(), jpeg.size()));
    ASSERT_EQ(decoded->GetDataWidth(), 32);
    ASSERT_EQ(decoded->GetDataHeight(), 24);
    ByteVector original = LevelBytes(*texture);
    ByteVector back = LevelBytes(*decoded);
    // Equal sizes, 32 * 24 * 3 = 2304 bytes, are needed before the loop indexes both arrays with
    // one counter.
    ASSERT_EQ(back.size(), original.size());
    int largest = 0;
    long total = 0;
    for (size_t i = 0; i < original.size(); ++i)
    {
        int difference = std::abs(int(original[i]) - int(back[i]));
        largest = std::max(largest, difference);
        total += difference;
    }
    // The two limits catch different errors: the first a single byte that is far off, the second a
    // small shift over the whole image. The total may reach 4608, an average of 2 per byte.
    EXPECT_LE(largest, 12);
    EXPECT_LE(total, long(original.size()) * 2);
}
