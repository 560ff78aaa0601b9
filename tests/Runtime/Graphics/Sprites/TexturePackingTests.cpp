// Atlas packing: sizes from the total area, placement and rectangles, repeats and null
// inputs, shrinking, the atlas format, padding, copying of plain and DXT pixels, and the
// refusals that leave atlas and rectangles alone.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Sprites/TexturePacking.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"

namespace
{
class TexturePackingTest : public TextureDeviceTest
{
protected:
    // A texture whose every byte is the value.
    ObjectHandle<Texture2D> Filled(int width, int height, TextureFormat format, uint8_t value, bool mipmapped = false)
    {
        ObjectHandle<Texture2D> texture = MakeTexture2D(width, height, format, mipmapped);
        memset(texture->GetRawImageData(), value, (size_t)texture->GetCompleteImageSize());
        return texture;
    }
    ObjectHandle<Texture2D> Atlas() { return MakeTextureObject<Texture2D>(); }

    ColorRGBA32 AtlasPixel(Texture2D& atlas, int x, int y)
    {
        return GetImagePixel(atlas.GetRawImageData(), atlas.GetDataWidth(), atlas.GetDataHeight(),
                             atlas.GetTextureFormat(), kTexWrapClamp, x, y);
    }
};

void ExpectRect(const Rectf& actual, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
    EXPECT_FLOAT_EQ(actual.width, width);
    EXPECT_FLOAT_EQ(actual.height, height);
}

TEST_F(TexturePackingTest, FourSquaresFillTheQuartersOfAPowerOfTwoAtlas)
{
    std::vector<ObjectHandle<Texture2D>> owned;
    std::vector<Texture2D*> textures;
    for (uint8_t value : {10, 20, 30, 40})
    {
        owned.push_back(Filled(64, 64, kTexFormatARGB32, value));
        textures.push_back(owned.back().get());
    }
    ObjectHandle<Texture2D> atlas = Atlas();
    Rectf rects[4];
    ASSERT_TRUE(PackTextures(*atlas, 2048, 4, textures.data(), rects, 0, false, false));
    EXPECT_EQ(atlas->GetDataWidth(), 128);
    EXPECT_EQ(atlas->GetDataHeight(), 128);
    EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatARGB32);
    // Equal areas keep their order: the first takes the bottom-left quarter, the second the
    // rest of the bottom half, the others the top half.
    ExpectRect(rects[0], 0, 0, 0.5f, 0.5f);
    ExpectRect(rects[1], 0.5f, 0, 0.5f, 0.5f);
    ExpectRect(rects[2], 0, 0.5f, 0.5f, 0.5f);
    ExpectRect(rects[3], 0.5f, 0.5f, 0.5f, 0.5f);
    for (int i = 0; i < 4; ++i)
    {
        int x = (int)(rects[i].x * 128) + 5;
        int y = (int)(rects[i].y * 128) + 7;
        EXPECT_EQ(AtlasPixel(*atlas, x, y).r, 10 * (i + 1)) << i;
    }
}

TEST_F(TexturePackingTest, RepeatsArePackedOnceAndNullsGetNothing)
{
    ObjectHandle<Texture2D> texture = Filled(32, 16, kTexFormatRGBA32, 99);
    Texture2D* inputs[] = {texture.get(), nullptr, texture.get(), texture.get()};
    Rectf rects[4];
    rects[1] = Rectf(5, 5, 5, 5);
    ObjectHandle<Texture2D> atlas = Atlas();
    ASSERT_TRUE(PackTextures(*atlas, 2048, 4, inputs, rects, 0, false, false));
    EXPECT_EQ(atlas->GetDataWidth(), 32);
    EXPECT_EQ(atlas->GetDataHeight(), 16);
    ExpectRect(rects[0], 0, 0, 1, 1);
    ExpectRect(rects[1], 0, 0, 0, 0);
    ExpectRect(rects[2], 0, 0, 1, 1);
    ExpectRect(rects[3], 0, 0, 1, 1);

    // Nothing but nulls: nothing to pack, and the call succeeds.
    Texture2D* none[] = {nullptr, nullptr};
    Rectf empty[2] = {Rectf(1, 1, 1, 1), Rectf(1, 1, 1, 1)};
    EXPECT_TRUE(PackTextures(*atlas, 2048, 2, none, empty, 0, false, false));
    ExpectRect(empty[0], 0, 0, 0, 0);
    ExpectRect(empty[1], 0, 0, 0, 0);
}

TEST_F(TexturePackingTest, ATextureAboveTheMaximumIsPackedSmallerIntoAnUncompressedAtlas)
{
    ObjectHandle<Texture2D> large = MakeTexture2D(4096, 4096, kTexFormatDXT1);
    Texture2D* inputs[] = {large.get()};
    Rectf rect;
    ObjectHandle<Texture2D> atlas = Atlas();
    ASSERT_TRUE(PackTextures(*atlas, 2048, 1, inputs, &rect, 0, false, false));
    EXPECT_EQ(atlas->GetDataWidth(), 2048);
    EXPECT_EQ(atlas->GetDataHeight(), 2048);
    EXPECT_FALSE(IsCompressedTextureFormat(atlas->GetTextureFormat()));
    ExpectRect(rect, 0, 0, 1, 1);
}

TEST_F(TexturePackingTest, ATextureThatCannotBeExtractedStaysBlackInAnUncompressedAtlas)
{
    // ETC2 is decoded into the scratch image; DXT has no decoder here, so the DXT texture
    // after it (same size, same scratch image) cannot be extracted: its place stays black
    // rather than taking the ETC2 texture's pixels.
    ObjectHandle<Texture2D> decoded = Filled(16, 16, kTexFormatETC2_RGBA8, 0x5A);
    ObjectHandle<Texture2D> opaque = Filled(16, 16, kTexFormatDXT1, 0x33);
    Texture2D* inputs[] = {decoded.get(), opaque.get()};
    Rectf rects[2];
    ObjectHandle<Texture2D> atlas = Atlas();
    ASSERT_TRUE(PackTextures(*atlas, 2048, 2, inputs, rects, 0, false, false));
    ASSERT_EQ(atlas->GetTextureFormat(), kTexFormatARGB32);
    auto sum = [&](const Rectf& rect) {
        int total = 0;
        int x0 = (int)(rect.x * atlas->GetDataWidth());
        int y0 = (int)(rect.y * atlas->GetDataHeight());
        for (int y = y0; y < y0 + 16; ++y)
            for (int x = x0; x < x0 + 16; ++x)
            {
                ColorRGBA32 pixel = AtlasPixel(*atlas, x, y);
                total += pixel.r + pixel.g + pixel.b + pixel.a;
            }
        return total;
    };
    EXPECT_GT(sum(rects[0]), 0);
    EXPECT_EQ(sum(rects[1]), 0);
}

TEST_F(TexturePackingTest, EveryAtlasByteOutsideTheCopiesIsZeroInMemoryThatWasNotClean)
{
    // The atlas is taken unfilled and cleared only where no copy writes: the free leaves, the
    // parts of a leaf past its copy (padding), the whole leaf of a converted texture, and the
    // levels past the first. The memory is not clean: the sanitized build fills each new
    // block, and a packing's atlas filled with 0xEE is freed before the next packing takes
    // its own, which the allocator may hand out again.
    const struct
    {
        int padding;
        bool mipmapped;
    } cases[] = {{0, false}, {2, false}, {0, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "padding " << c.padding << (c.mipmapped ? ", mipmapped" : ""));
        ObjectHandle<Texture2D> owned[] = {
            Filled(16, 16, kTexFormatARGB32, 0x11, c.mipmapped), Filled(8, 8, kTexFormatARGB32, 0x22, c.mipmapped),
            // Converted into the atlas's format, every byte stays 0x33.
            Filled(8, 4, kTexFormatRGBA32, 0x33, c.mipmapped), Filled(4, 4, kTexFormatARGB32, 0x44, c.mipmapped)};
        const uint8_t values[] = {0x11, 0x22, 0x33, 0x44};
        Texture2D* inputs[] = {owned[0].get(), owned[1].get(), owned[2].get(), owned[3].get()};
        Rectf rects[4];
        {
            ObjectHandle<Texture2D> dirty = Atlas();
            ASSERT_TRUE(PackTextures(*dirty, 2048, 4, inputs, rects, c.padding, false, false));
            memset(dirty->GetRawImageData(), 0xEE, (size_t)dirty->GetCompleteImageSize());
        }
        ObjectHandle<Texture2D> atlas = Atlas();
        ASSERT_TRUE(PackTextures(*atlas, 2048, 4, inputs, rects, c.padding, false, false));
        ASSERT_EQ(atlas->GetTextureFormat(), kTexFormatARGB32);
        ASSERT_EQ(atlas->HasMipMap(), c.mipmapped);
        // Each level: a texture's copy starts at its place halved per level, its sides halved.
        for (int level = 0; level < atlas->CountDataMipmaps(); ++level)
        {
            ImageDescription image;
            ASSERT_TRUE(atlas->GetWritableImage(image, 0, level));
            int wrong = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                {
                    uint8_t expected = 0;
                    for (int i = 0; i < 4; ++i)
                    {
                        int left = (int)(rects[i].x * atlas->GetDataWidth()) >> level;
                        int bottom = (int)(rects[i].y * atlas->GetDataHeight()) >> level;
                        int width = (int)(rects[i].width * atlas->GetDataWidth() + 0.5f) >> level;
                        int height = (int)(rects[i].height * atlas->GetDataHeight() + 0.5f) >> level;
                        if (x >= left && x < left + width && y >= bottom && y < bottom + height)
                            expected = values[i];
                    }
                    const uint8_t* pixel = image.RowPointer(y) + x * 4;
                    for (int byte = 0; byte < 4; ++byte)
                        wrong += pixel[byte] != expected;
                }
            EXPECT_EQ(wrong, 0) << "level " << level;
        }
    }
}

TEST_F(TexturePackingTest, TheAtlasFormatFollowsItsInputs)
{
    const struct
    {
        TextureFormat first, second;
        bool firstMips, secondMips;
        TextureFormat expected;
    } cases[] = {
        {kTexFormatDXT1, kTexFormatDXT1, false, false, kTexFormatDXT1},
        {kTexFormatDXT1, kTexFormatDXT5, false, false, kTexFormatDXT5},
        {kTexFormatDXT5, kTexFormatDXT1, true, true, kTexFormatDXT5},
        {kTexFormatDXT1, kTexFormatARGB32, false, false, kTexFormatARGB32},
        {kTexFormatDXT1, kTexFormatDXT5, true, false, kTexFormatARGB32},
        {kTexFormatARGB4444, kTexFormatRGBA4444, false, false, kTexFormatARGB4444},
        {kTexFormatRGBA4444, kTexFormatRGB565, false, false, kTexFormatARGB32},
    };
    for (const auto& c : cases)
    {
        ObjectHandle<Texture2D> first = Filled(16, 16, c.first, 0x11, c.firstMips);
        ObjectHandle<Texture2D> second = Filled(8, 8, c.second, 0x22, c.secondMips);
        Texture2D* inputs[] = {first.get(), second.get()};
        Rectf rects[2];
        ObjectHandle<Texture2D> atlas = Atlas();
        ASSERT_TRUE(PackTextures(*atlas, 2048, 2, inputs, rects, 0, false, false));
        EXPECT_EQ(atlas->GetTextureFormat(), c.expected) << c.first << " " << c.second;
        EXPECT_EQ(atlas->HasMipMap(), c.firstMips || c.secondMips);
    }
    // Without device support for ARGB4444 the 4444 atlas is RGBA4444.
    gGraphicsCaps.supportsTextureFormat[kTexFormatARGB4444] = false;
    ObjectHandle<Texture2D> only = Filled(8, 8, kTexFormatARGB4444, 0x33);
    Texture2D* inputs[] = {only.get()};
    Rectf rect;
    ObjectHandle<Texture2D> atlas = Atlas();
    ASSERT_TRUE(PackTextures(*atlas, 2048, 1, inputs, &rect, 0, false, false));
    EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatRGBA4444);
}

TEST_F(TexturePackingTest, DXTBlocksAreCopiedInPlaceAndDXT1IsExpandedIntoADXT5Atlas)
{
    ObjectHandle<Texture2D> large = Filled(16, 16, kTexFormatDXT5, 0x55);
    ObjectHandle<Texture2D> small = Filled(8, 8, kTexFormatDXT1, 0x77);
    Texture2D* inputs[] = {small.get(), large.get()};
    Rectf rects[2];
    ObjectHandle<Texture2D> atlas = Atlas();
    ASSERT_TRUE(PackTextures(*atlas, 2048, 2, inputs, rects, 0, false, false));
    ASSERT_EQ(atlas->GetTextureFormat(), kTexFormatDXT5);
    const int blocksAcross = atlas->GetDataWidth() / 4;
    const uint8_t* data = atlas->GetRawImageData();
    // The large texture first, at the origin: its blocks as they were.
    EXPECT_EQ(data[0], 0x55);
    EXPECT_EQ(data[15], 0x55);
    // The small one's first block: an opaque alpha half, then its DXT1 block.
    int x = (int)(rects[0].x * atlas->GetDataWidth()) / 4;
    int y = (int)(rects[0].y * atlas->GetDataHeight()) / 4;
    const uint8_t* block = data + ((size_t)y * blocksAcross + x) * 16;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(block[i], 0xFF) << i;
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(block[i], 0x77) << i;
}

TEST_F(TexturePackingTest, PaddingWidensTheSlotButNotTheRectangle)
{
    ObjectHandle<Texture2D> texture = Filled(30, 30, kTexFormatARGB32, 0x80);
    Texture2D* inputs[] = {texture.get()};
    Rectf rect;
    ObjectHandle<Texture2D> atlas = Atlas();
    ASSERT_TRUE(PackTextures(*atlas, 2048, 1, inputs, &rect, 2, false, false));
    EXPECT_EQ(atlas->GetDataWidth(), 32);
    ExpectRect(rect, 0, 0, 30.0f / 32.0f, 30.0f / 32.0f);
    EXPECT_EQ(AtlasPixel(*atlas, 29, 29).r, 0x80);
    EXPECT_EQ(AtlasPixel(*atlas, 30, 29).r, 0);
    EXPECT_EQ(AtlasPixel(*atlas, 29, 31).r, 0);

    // The tree: a 30 x 30 leaf with padding 2 takes a 32 x 32 node whole; a 20 x 30 one
    // splits it and takes the left 22 columns.
    AtlasNode root;
    root.width = 32;
    root.height = 32;
    AtlasNode* whole = AtlasNode::Insert(&root, false, 30, 30, 2);
    ASSERT_EQ(whole, &root);
    EXPECT_EQ(AtlasNode::Insert(&root, false, 1, 1, 0), nullptr);
    root.Reset();
    AtlasNode* left = AtlasNode::Insert(&root, false, 20, 30, 2);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->width, 22.0f);
    ASSERT_NE(root.right, nullptr);
    EXPECT_EQ(root.right->x, 22.0f);
    // Aligned, the right part starts on a multiple of 4.
    root.Reset();
    ASSERT_NE(AtlasNode::Insert(&root, true, 9, 30, 0), nullptr);
    EXPECT_EQ(root.right->x, 12.0f);
}

TEST_F(TexturePackingTest, ACompressedInputWithoutDataIsReportedAndStaysBlack)
{
    ObjectHandle<Texture2D> kept = Filled(8, 8, kTexFormatDXT1, 0x66);
    ObjectHandle<Texture2D> gone = Filled(8, 8, kTexFormatDXT1, 0x99);
    gone->SetName("Gone");
    gone->Apply(false, true);
    ASSERT_EQ(gone->GetRawImageData(), nullptr);
    Texture2D* inputs[] = {kept.get(), gone.get()};
    Rectf rects[2];
    ObjectHandle<Texture2D> atlas = Atlas();
    LogRecorder log;
    ASSERT_TRUE(PackTextures(*atlas, 2048, 2, inputs, rects, 0, false, false));
    ASSERT_EQ(atlas->GetTextureFormat(), kTexFormatDXT1);
    EXPECT_EQ(log.CountContaining("Could not read texture data for texture 'Gone'. Make sure that Read/Write access is "
                                  "enabled in the texture importer advanced settings\n"),
              1)
        << log.Texts();
    const int blocksAcross = atlas->GetDataWidth() / 4;
    auto block = [&](const Rectf& rect) {
        int x = (int)(rect.x * atlas->GetDataWidth()) / 4;
        int y = (int)(rect.y * atlas->GetDataHeight()) / 4;
        return atlas->GetRawImageData() + ((size_t)y * blocksAcross + x) * 8;
    };
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(block(rects[0])[i], 0x66);
        EXPECT_EQ(block(rects[1])[i], 0);
    }
}

TEST_F(TexturePackingTest, ASetThatCannotFitLeavesAtlasAndRectanglesAlone)
{
    // Sides below 5 are never shrunk: a hundred 4 x 4 textures never fit an 8 x 8 atlas.
    std::vector<ObjectHandle<Texture2D>> owned;
    std::vector<Texture2D*> inputs;
    for (int i = 0; i < 100; ++i)
    {
        owned.push_back(Filled(4, 4, kTexFormatARGB32, (uint8_t)i));
        inputs.push_back(owned.back().get());
    }
    ObjectHandle<Texture2D> atlas = Filled(2, 2, kTexFormatARGB32, 0x42);
    const uint8_t* pixels = atlas->GetRawImageData();
    std::vector<Rectf> rects(100, Rectf(7, 7, 7, 7));
    EXPECT_FALSE(PackTextures(*atlas, 8, 100, inputs.data(), rects.data(), 0, true, false));
    EXPECT_EQ(atlas->GetDataWidth(), 2);
    EXPECT_EQ(atlas->GetRawImageData(), pixels);
    EXPECT_EQ(pixels[0], 0x42);
    for (const Rectf& rect : rects)
        ExpectRect(rect, 7, 7, 7, 7);
    EXPECT_TRUE(Calls("UploadTexture2D").empty());
}

TEST_F(TexturePackingTest, AMaximumThatIsNoPowerOfTwoStopsGrowthAtItself)
{
    // Three 600 x 600 textures fill more than 1000 x 1000: the atlas stops growing at the
    // maximum and they are shrunk to 450 x 450.
    std::vector<ObjectHandle<Texture2D>> owned;
    std::vector<Texture2D*> inputs;
    for (int i = 0; i < 3; ++i)
    {
        owned.push_back(Filled(600, 600, kTexFormatAlpha8, (uint8_t)(i + 1)));
        inputs.push_back(owned.back().get());
    }
    Rectf rects[3];
    ObjectHandle<Texture2D> atlas = Atlas();
    ASSERT_TRUE(PackTextures(*atlas, 1000, 3, inputs.data(), rects, 0, false, false));
    EXPECT_EQ(atlas->GetDataWidth(), 1000);
    EXPECT_EQ(atlas->GetDataHeight(), 1000);
    for (const Rectf& rect : rects)
        EXPECT_FLOAT_EQ(rect.width, 0.45f);
}

TEST_F(TexturePackingTest, PackingAgainWithoutUploadReplacesThePixels)
{
    // The first atlas's pixels are freed when the second packing takes new ones (the leak
    // checker of the sanitized build sees a lost buffer), and nothing reaches the device.
    ObjectHandle<Texture2D> small = Filled(8, 8, kTexFormatARGB32, 0x10);
    ObjectHandle<Texture2D> large = Filled(32, 32, kTexFormatARGB32, 0x20);
    ObjectHandle<Texture2D> atlas = Atlas();
    Rectf rect;
    Texture2D* first[] = {small.get()};
    ASSERT_TRUE(PackTextures(*atlas, 2048, 1, first, &rect, 0, false, false));
    Texture2D* second[] = {large.get()};
    ASSERT_TRUE(PackTextures(*atlas, 2048, 1, second, &rect, 0, false, false));
    EXPECT_EQ(atlas->GetDataWidth(), 32);
    EXPECT_EQ(AtlasPixel(*atlas, 31, 31).r, 0x20);
    EXPECT_TRUE(Calls("UploadTexture2D").empty());
}

TEST_F(TexturePackingTest, UploadBuildsTheMipLevelsAndMayGiveThePixelsUp)
{
    ObjectHandle<Texture2D> texture = Filled(16, 16, kTexFormatARGB32, 0xC0, true);
    Texture2D* inputs[] = {texture.get()};
    Rectf rect;
    ObjectHandle<Texture2D> atlas = Atlas();
    ASSERT_TRUE(PackTextures(*atlas, 2048, 1, inputs, &rect, 0, true, true));
    EXPECT_TRUE(atlas->HasMipMap());
    EXPECT_EQ(Calls("UploadTexture2D").size(), 1u);
    EXPECT_FALSE(atlas->GetIsReadable());
    EXPECT_FALSE(atlas->IsDataReleased());
    EXPECT_EQ(atlas->GetRawImageData(), nullptr);

    // Kept readable: the mip levels are the texture's.
    ObjectHandle<Texture2D> readable = Atlas();
    ASSERT_TRUE(PackTextures(*readable, 2048, 1, inputs, &rect, 0, true, false));
    ImageDescription level;
    ASSERT_TRUE(readable->GetWritableImage(level, 0, 2));
    EXPECT_EQ(level.width, 4);
    EXPECT_EQ(GetImagePixel(level.pixels, 4, 4, level.format, kTexWrapClamp, 3, 3).g, 0xC0);
}
} // namespace
