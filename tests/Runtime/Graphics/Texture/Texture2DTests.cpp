/*
 * Runs Texture2D's work on pixels in main memory without a graphics device. A texture is made
 * through the object system, given a size and format by InitTexture, written through SetPixel,
 * SetPixels or Apply, and then read back through a view of its memory. Fresh memory holds the byte
 * 0xCD, which the tests use to tell untouched pixels from written ones. Refused calls are checked
 * in two ways: a log recorder, alive only while it is in scope, counts the messages, and the
 * texture's earlier state must still be there. Giving up the pixels cannot be undone, so the
 * checks that need them come first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// The texture is an engine object that can be found by its instance ID, so it has to end through
// DeleteObject. A unique_ptr would use a plain delete by default.
struct TextureDeleter
{
    void operator()(Texture2D* texture) const { DeleteObject(texture); }
};
using TexturePtr = std::unique_ptr<Texture2D, TextureDeleter>;

// Gives the texture one image and the name that the message about unreadable textures quotes. A
// refused InitTexture is reported by EXPECT, and the object is still returned.
TexturePtr MakeTexture(int width, int height, TextureFormat format, bool mipmapped = false)
{
    TexturePtr texture(CreateTexture2DObject(kMemTexture));
    texture->SetName("Photo");
    EXPECT_TRUE(texture->InitTexture(width, height, format, mipmapped ? Texture2D::kMipmapMask : 0, 1));
    return texture;
}

// Needs a readable texture in an uncompressed format, since GetWritableImage refuses others.
// Clamping is fixed here whatever wrap mode the texture has, so the lookup itself does not wrap
// and cannot hide a pixel written to the wrong side.
ColorRGBA32 PixelAt(Texture2D& texture, int x, int y, int mipLevel = 0)
{
    ImageDescription image;
    EXPECT_TRUE(texture.GetWritableImage(image, 0, mipLevel));
    return GetImagePixel(image.pixels, image.width, image.height, image.format, kTexWrapClamp, x, y);
}

void ExpectColor(const ColorRGBA32& color, int r, int g, int b, int a)
{
    EXPECT_EQ(color.r, r);
    EXPECT_EQ(color.g, g);
    EXPECT_EQ(color.b, b);
    EXPECT_EQ(color.a, a);
}
} // namespace

TEST(Texture2D, IsRegisteredUnderTextureAndMadeInCodeWithItsDefaults)
{
    // The three ids checked here form a chain: 28 derives from 27, and 27 from 130.
    EXPECT_STREQ(ClassIDToClassName(27), "Texture");
    EXPECT_STREQ(ClassIDToClassName(28), "Texture2D");
    EXPECT_TRUE(IsDerivedFrom(28, 27));
    EXPECT_TRUE(IsDerivedFrom(27, 130));
    // The base is abstract: its factory makes nothing.
    EXPECT_EQ(CreateObjectOfClass(27, 0, kMemTexture, kCreateObjectDefault), nullptr);

    TexturePtr a(CreateTexture2DObject(kMemTexture));
    TexturePtr b(CreateTexture2DObject(kMemTexture));
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->GetInstanceID(), 0);
    // The object is registered under its ID as soon as it is made, before it has a size or pixels.
    EXPECT_EQ(FindObjectByInstanceID(a->GetInstanceID()), a.get());
    EXPECT_EQ(a->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(a->GetDataWidth(), 0);
    EXPECT_EQ(a->GetRawImageData(), nullptr);
    EXPECT_TRUE(a->GetIsReadable());
    EXPECT_EQ(a->GetSettings().m_FilterMode, kTexFilterBilinear);
    EXPECT_EQ(a->GetWrapMode(), kTexWrapRepeat);
    // The texture ID is also given at creation, and two textures alive together must not share
    // one.
    EXPECT_NE(a->GetTextureID(), 0u);
    EXPECT_NE(a->GetTextureID(), b->GetTextureID());
}

TEST(Texture2D, InitTextureTakesSizeFormatAndMipChain)
{
    TexturePtr texture = MakeTexture(100, 60, kTexFormatRGBA32, true);
    EXPECT_EQ(texture->GetDataWidth(), 100);
    EXPECT_EQ(texture->GetDataHeight(), 60);
    EXPECT_EQ(texture->GetDimension(), 2);
    EXPECT_EQ(texture->GetImageCount(), 1);
    EXPECT_TRUE(texture->HasMipMap());
    // The larger side is halved and rounded down until it reaches 1: 100, 50, 25, 12, 6, 3, 1 make
    // 7 levels.
    EXPECT_EQ(texture->CountDataMipmaps(), 7);
    EXPECT_EQ(texture->GetCompleteImageSize(), (int)ComputeFullMipChainSize(100, 60, kTexFormatRGBA32));
    EXPECT_FALSE(texture->IsPowerOfTwo());
    // No device here: the start capabilities take no sizes but powers of two.
    EXPECT_EQ(texture->GetGLWidth(), 128);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / 128);
    // Fresh pixels carry the fill pattern, so that unset pixels are recognisable.
    const uint8_t* data = texture->GetRawImageData();
    EXPECT_EQ(data[0], 0xCD);
    // The complete size includes the mip chain, so the last byte belongs to the smallest level and
    // shows that the fill covers all levels.
    EXPECT_EQ(data[texture->GetCompleteImageSize() - 1], 0xCD);

    // A second InitTexture on the same object replaces size, format, mip chain and image count.
    // The complete size is that of one image, 64 * 32 = 2048 bytes, although there are two.
    ASSERT_TRUE(texture->InitTexture(64, 32, kTexFormatAlpha8, 0, 2));
    EXPECT_TRUE(texture->IsPowerOfTwo());
    EXPECT_EQ(texture->CountMipmaps(), 1);
    EXPECT_EQ(texture->GetCompleteImageSize(), 64 * 32);
    EXPECT_EQ(texture->GetImageCount(), 2);
}

TEST(Texture2D, InitTextureRefusesBadSizesAndFormatsAndKeepsItsState)
{
    struct Case
    {
        int width, height;
        TextureFormat format;
        int imageCount;
        const char* message; // null: refused without a message
    };
    // In the last row one image has 10000 * 10000 * 4 = 400,000,000 bytes. Eleven make
    // 4,400,000,000, past the 32-bit limit of 4,294,967,295, while ten would still fit. Each size
    // and format there is valid on its own, so only the product can cause the refusal.
    const Case cases[] = {
        {10001, 4, kTexFormatRGBA32, 1, "Texture has out of range width / height"},
        {4, 10001, kTexFormatRGBA32, 1, "Texture has out of range width / height"},
        {-1, 4, kTexFormatRGBA32, 1, "Texture has out of range width / height"},
        {4, -7, kTexFormatRGBA32, 1, "Texture has out of range width / height"},
        {4, 4, 0, 1, "TextureFormat is invalid!"},
        {4, 4, 15, 1, "TextureFormat is invalid!"},
        {4, 4, 37, 1, "TextureFormat is invalid!"},
        {4, 4, 60, 1, "TextureFormat is invalid!"},
        // 400 MB a image, 11 images: beyond 32 bits.
        {10000, 10000, kTexFormatRGBA32, 11, nullptr},
    };
    TexturePtr texture = MakeTexture(8, 4, kTexFormatRGB24);
    // The address is kept to show that a refusal leaves the old buffer in place, and does not free
    // it or make a new one.
    const uint8_t* data = texture->GetRawImageData();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
        LogRecorder log;
        EXPECT_FALSE(texture->InitTexture(c.width, c.height, c.format, 0, c.imageCount));
        if (c.message == nullptr)
            EXPECT_TRUE(log.Empty()) << log.Texts();
        else
        {
            // Stops the test if the count is wrong, because the next two lines read the first
            // message.
            ASSERT_EQ(log.Count(), 1u) << log.Texts();
            EXPECT_EQ(log.GetMessages()[0].text, c.message);
            EXPECT_EQ(log.GetMessages()[0].instanceID, texture->GetInstanceID());
        }
        EXPECT_EQ(texture->GetDataWidth(), 8);
        EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
        EXPECT_EQ(texture->GetRawImageData(), data);
    }
    // The largest side is accepted, and so is an empty image.
    EXPECT_TRUE(texture->InitTexture(10000, 1, kTexFormatAlpha8, 0, 1));
    EXPECT_TRUE(texture->InitTexture(0, 4, kTexFormatRGBA32, 0, 1));
    EXPECT_EQ(texture->GetCompleteImageSize(), 0);
}

TEST(Texture2D, PixelsRoundTripInEveryWritableFormat)
{
    struct Case
    {
        TextureFormat format;
        ColorRGBAf color;
        ColorRGBA32 expected;
    };
    // The channels are whole 255ths, so they convert to the bytes 255, 128, 0 and 64 without a
    // rounding question.
    const ColorRGBAf color(1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f);
    // What a format does not store reads back as full: RGB24 and RGB565 give alpha 255, and Alpha8
    // gives white. RGB565 gets a colour of zeros and ones, because 5 or 6 bits could not return
    // 128 exactly.
    const Case cases[] = {
        {kTexFormatRGBA32, color, ColorRGBA32(255, 128, 0, 64)},
        {kTexFormatARGB32, color, ColorRGBA32(255, 128, 0, 64)},
        {kTexFormatRGB24, color, ColorRGBA32(255, 128, 0, 255)},
        {kTexFormatAlpha8, color, ColorRGBA32(255, 255, 255, 64)},
        {kTexFormatRGB565, ColorRGBAf(1, 0, 1, 0.25f), ColorRGBA32(255, 0, 255, 255)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format " << c.format);
        TexturePtr texture = MakeTexture(4, 2, c.format);
        texture->SetPixel(0, 3, 1, c.color);
        ExpectColor(PixelAt(*texture, 3, 1), c.expected.r, c.expected.g, c.expected.b, c.expected.a);
        // u and v at the pixel's corner read that pixel alone (the filtered read knows no
        // 16-bit formats).
        if (c.format == kTexFormatRGB565)
            continue;
        // In a 4 x 2 image, u = 3/4 is the corner of column 3 and v = 1/2 that of row 1, the pixel
        // just written. Its neighbours have weight 0 there, and they still hold the fill bytes, so
        // any share of them would show.
        ColorRGBAf read = texture->GetPixelBilinear(0, 3.0f / 4, 1.0f / 2);
        EXPECT_NEAR(read.r, c.expected.r / 255.0f, 0.01f);
        EXPECT_NEAR(read.g, c.expected.g / 255.0f, 0.01f);
        EXPECT_NEAR(read.b, c.expected.b / 255.0f, 0.01f);
        EXPECT_NEAR(read.a, c.expected.a / 255.0f, 0.01f);
    }

    // Repeat wraps a coordinate outside the image onto the other side.
    TexturePtr texture = MakeTexture(4, 4, kTexFormatRGBA32);
    // Repeat is the default wrap mode. On a side of 4, x = -1 becomes 3 and y = 5 becomes 1.
    texture->SetPixel(0, -1, 5, ColorRGBAf(0, 1, 0, 1));
    ExpectColor(PixelAt(*texture, 3, 1), 0, 255, 0, 255);

    // A block of colours, row by row, into a rectangle of a mip level.
    TexturePtr mipmapped = MakeTexture(4, 4, kTexFormatRGBA32, true);
    const ColorRGBAf block[2] = {ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0, 1, 1)};
    // The rectangle starts at (0, 1) and is 2 wide and 1 high, followed by the number of colours,
    // the colours, the mip level and the image. Level 1 of a 4 x 4 texture is 2 x 2, so this fills
    // its second row.
    mipmapped->SetPixels(0, 1, 2, 1, 2, block, 1, 0);
    ExpectColor(PixelAt(*mipmapped, 0, 1, 1), 255, 0, 0, 255);
    ExpectColor(PixelAt(*mipmapped, 1, 1, 1), 0, 0, 255, 255);
}

TEST(Texture2D, PixelAccessRefusalsAreLoggedAndChangeNothing)
{
    TexturePtr texture = MakeTexture(4, 4, kTexFormatRGBA32, true);
    const ColorRGBAf red(1, 0, 0, 1);
    const ColorRGBAf colors[16] = {};
    {
        LogRecorder log;
        // The texture has one image, so index 1 is the first invalid one. The third call has a
        // valid image and the first mip level past the chain.
        texture->SetPixel(1, 0, 0, red);
        texture->SetPixels(0, 0, 1, 1, 1, colors, 0, 1);
        texture->SetPixels(0, 0, 1, 1, 1, colors, texture->CountMipmaps(), 0);
        EXPECT_EQ(log.CountContaining("SetPixel called on an undefined image (valid values are 0 - 0"), 1);
        EXPECT_EQ(log.CountContaining("SetPixels called on an undefined image (valid values are 0 - 0"), 1);
        EXPECT_EQ(log.CountContaining("Invalid mip level"), 1);
        // A refused read still returns a colour: white, whose four channels add up to 4.
        ColorRGBAf white = texture->GetPixelBilinear(1, 0.5f, 0.5f);
        EXPECT_EQ(log.CountContaining("GetPixelBilinear called on an undefined image"), 1);
        EXPECT_EQ(white.r + white.g + white.b + white.a, 4.0f);
    }
    // Both the red and the zero colours passed above differ from the fill byte, so a write that
    // went through would show at this pixel.
    ExpectColor(PixelAt(*texture, 0, 0), 0xCD, 0xCD, 0xCD, 0xCD);

    TexturePtr compressed = MakeTexture(8, 8, kTexFormatDXT1, true);
    LogRecorder log;
    // The two calls give one message each. The GetWritableImage call after them returns false
    // without repeating the format message, since that count stays at 1.
    compressed->SetPixel(0, 0, 0, red);
    compressed->RebuildMipMap();
    ImageDescription image;
    EXPECT_FALSE(compressed->GetWritableImage(image, 0, 0));
    EXPECT_EQ(log.CountContaining("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"), 1);
    EXPECT_EQ(log.CountContaining("Rebuilding mipmaps of compressed textures is not supported"), 1);
}

TEST(Texture2D, ApplyRebuildsMipLevelsAndANonReadableTextureGivesUpItsPixels)
{
    TexturePtr texture = MakeTexture(2, 2, kTexFormatRGBA32, true);
    const ColorRGBAf red[4] = {ColorRGBAf(1, 0, 0, 1), ColorRGBAf(1, 0, 0, 1), ColorRGBAf(1, 0, 0, 1),
                               ColorRGBAf(1, 0, 0, 1)};
    texture->SetPixels(0, 0, 2, 2, 4, red, 0, 0);
    // The first argument decides about the mip levels. With false, level 1 keeps its fill bytes
    // although level 0 has changed; with true it becomes the average of four red pixels, which is
    // red again.
    texture->Apply(false, false);
    ExpectColor(PixelAt(*texture, 0, 0, 1), 0xCD, 0xCD, 0xCD, 0xCD);
    texture->Apply(true, false);
    ExpectColor(PixelAt(*texture, 0, 0, 1), 255, 0, 0, 255);
    EXPECT_TRUE(texture->GetIsReadable());
    ASSERT_NE(texture->GetRawImageData(), nullptr);

    // This must come after the pixel checks above, because the second argument drops the pixels.
    texture->Apply(false, true);
    EXPECT_FALSE(texture->GetIsReadable());
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    EXPECT_EQ(texture->GetCompleteImageSize(), 0);
    // For good: a device reset does not read the pixels again.
    EXPECT_TRUE(texture->IsDataReleased());
    // Reloading to the device must not bring the buffer back.
    texture->ReloadToDevice();
    EXPECT_EQ(texture->GetRawImageData(), nullptr);

    LogRecorder log;
    texture->SetPixel(0, 0, 0, red[0]);
    ColorRGBAf white = texture->GetPixelBilinear(0, 0.5f, 0.5f);
    EXPECT_EQ(white.r + white.g + white.b + white.a, 4.0f);
    // Twice, once for SetPixel and once for GetPixelBilinear. The read also falls back to white.
    EXPECT_EQ(log.CountContaining("Texture 'Photo' is not readable, the texture memory can not be accessed from "
                                  "scripts. You can make the texture readable in the Texture Import Settings."),
              2);
    EXPECT_FALSE(texture->Resize(4, 4, kTexFormatRGBA32, false));
    EXPECT_EQ(log.CountContaining("Texture is not readable."), 1);
    // With the buffer gone, an upload has nothing to send and logs that instead.
    texture->UploadTexture(false);
    EXPECT_EQ(log.CountContaining("No Texture memory available to upload"), 1);
}

TEST(Texture2D, ResizeTakesANewUncompressedImage)
{
    TexturePtr texture = MakeTexture(4, 4, kTexFormatRGBA32);
    ASSERT_TRUE(texture->Resize(8, 2, kTexFormatRGB24, true));
    EXPECT_EQ(texture->GetDataWidth(), 8);
    EXPECT_EQ(texture->GetDataHeight(), 2);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    // Levels go on until both sides are 1: 8 x 2, 4 x 1, 2 x 1, 1 x 1.
    EXPECT_EQ(texture->CountDataMipmaps(), 4);
    // The far corner of the new size. Column 7 exists only after the resize from a width of 4.
    texture->SetPixel(0, 7, 1, ColorRGBAf(0, 0, 1, 1));
    ExpectColor(PixelAt(*texture, 7, 1), 0, 0, 255, 255);

    LogRecorder log;
    // The target format is checked before anything is changed, so the texture stays RGB24.
    EXPECT_FALSE(texture->Resize(8, 8, kTexFormatDXT5, false));
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text, "Can't resize to a compressed texture format");
    EXPECT_EQ(log.GetMessages()[0].instanceID, texture->GetInstanceID());
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    // InitTexture's size limits hold for Resize as well, and a refusal keeps the width of 8.
    EXPECT_FALSE(texture->Resize(-1, 8, kTexFormatRGBA32, false));
    EXPECT_EQ(texture->GetDataWidth(), 8);
}

TEST(Texture2D, AnImageWithASideOfZeroHasNoPixelsToReachInto)
{
    // Its buffer holds only the slack; a pixel of a 1-wide column would lie far beyond it.
    TexturePtr texture = MakeTexture(0, 4000, kTexFormatRGBA32);
    ImageDescription image;
    // The image was accepted by InitTexture, but no view of it is handed out, so the calls below
    // have no memory to write to.
    EXPECT_FALSE(texture->GetWritableImage(image, 0, 0));
    LogRecorder log;
    // If the width of 0 were treated as 1, this pixel would start at byte 3999 * 4 = 15996 of a
    // buffer that holds no pixels.
    texture->SetPixel(0, 0, 3999, ColorRGBAf(1, 0, 0, 1));
    const ColorRGBAf colors[4] = {};
    texture->SetPixels(0, 3000, 1, 4, 4, colors, 0, 0);
    ColorRGBAf white = texture->GetPixelBilinear(0, 0.5f, 0.9f);
    EXPECT_EQ(white.r + white.g + white.b + white.a, 4.0f);
    // The target has a valid size and format of its own, so the refusal can only come from the
    // empty source.
    ImageBuffer out(4, 4, kTexFormatRGBA32);
    EXPECT_FALSE(texture->ExtractImage(out, 0));
    // Only ExtractImage gives this message; the pixel calls before it do not add to the count.
    EXPECT_EQ(log.CountContaining("Unable to retrieve image reference"), 1);
}
