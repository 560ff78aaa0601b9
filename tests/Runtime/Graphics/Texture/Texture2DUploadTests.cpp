// Texture2D's uploads on the recording device: padding to the sizes the device takes, the
// main and the unscaled device texture, upload flags and mip skip, giving up the pixels of
// a texture that is not readable, after-load, reloads and device textures deleted.

#include <cstring>

#include "Runtime/Graphics/Image/Blitter.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"

namespace
{
using Texture2DUploadTest = TextureDeviceTest;

// Each colour fills one channel and leaves the other empty, so reading r or b of a single uploaded
// pixel tells the body from the edge.
const ColorRGBAf kRed(1, 0, 0, 1);
const ColorRGBAf kBlue(0, 0, 1, 1);

// Red everywhere, blue in the last column, on level 0.
void PaintRedWithBlueEdge(Texture2D& texture)
{
    // The bounds are the size of the stored data, not the padded size. For a 100x60 texture padded
    // to 128x64, blue lands in column 99.
    for (int y = 0; y < texture.GetDataHeight(); ++y)
        for (int x = 0; x < texture.GetDataWidth(); ++x)
            texture.SetPixel(0, x, y, x == texture.GetDataWidth() - 1 ? kBlue : kRed);
}

// A pixel of level 0 of an uploaded RGBA32 image.
ColorRGBA32 UploadedPixel(const GfxCall& upload, int x, int y)
{
    // Rows are as wide as the upload itself, so the offset uses the padded width. In a 128x64
    // upload, pixel (127, 63) starts at (63 * 128 + 127) * 4 = 32764, the last four bytes of level
    // 0.
    const uint8_t* pixel = upload.Bytes(kUpload2DBytes) + ((size_t)y * upload.Int(kUpload2DWidth) + x) * 4;
    return ColorRGBA32(pixel[0], pixel[1], pixel[2], pixel[3]);
}
} // namespace

// Follows one padded texture from creation to destruction. Sizes are checked before anything is
// uploaded, then the contents of both uploads, then the settings and the deletions.
TEST_F(Texture2DUploadTest, RestrictedSupportPadsAMipmappedTextureIntoTwoDeviceTextures)
{
    // The capability has to be set before the texture is made, because the padded size is already
    // expected right after creation.
    gGraphicsCaps.npotTextures = 1;
    ObjectHandle<Texture2D> texture = MakeTexture2D(100, 60, kTexFormatRGBA32, true);
    EXPECT_EQ(texture->GetGLWidth(), 128);
    EXPECT_EQ(texture->GetGLHeight(), 64);
    EXPECT_FALSE(texture->IsNPOTAllowed());
    EXPECT_EQ(texture->GetWrapMode(), kTexWrapRepeat);
    PaintRedWithBlueEdge(*texture);
    // Taken before the upload on purpose: once the unscaled image is on the device, GetTextureID()
    // answers with the unscaled identifier and the main one can no longer be read from it.
    TextureID main = texture->GetTextureID();

    texture->Apply(true, false);
    std::vector<GfxCall> uploads = Calls("UploadTexture2D");
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].Int(kUpload2DTexture), main);
    EXPECT_EQ(uploads[1].Int(kUpload2DTexture), texture->GetUnscaledTextureID());
    EXPECT_EQ(texture->GetTextureID(), texture->GetUnscaledTextureID());
    for (const GfxCall& upload : uploads)
    {
        EXPECT_EQ(upload.Int(kUpload2DWidth), 128);
        EXPECT_EQ(upload.Int(kUpload2DHeight), 64);
        // Levels are counted on the padded size: 128, 64, 32, 16, 8, 4, 2 and 1 make eight.
        EXPECT_EQ(upload.Int(kUpload2DMipCount), 8);
        EXPECT_EQ(upload.Int(kUpload2DSize), (int)ComputeFullMipChainSize(128, 64, kTexFormatRGBA32));
        // Bit 1 marks a first or full upload. Bit 2 stays clear because this texture was not made
        // with kPassToDeviceMask.
        EXPECT_EQ(upload.Int(kUpload2DFlags), 1);
    }
    // Main: the image stretched over the padded size. Unscaled: at the origin, its last
    // column and row repeated.
    EXPECT_GT(UploadedPixel(uploads[0], 127, 63).b, 240);
    // Stretching may blend neighbouring columns, so the edge is checked with a tolerance rather
    // than for pure blue.
    EXPECT_LT(UploadedPixel(uploads[0], 127, 63).r, 16);
    // Column 110 tells the two images apart. Stretched, it comes from about source column 110 *
    // 100 / 128 = 86, which is red; unscaled, it lies past column 99 and repeats the blue edge.
    EXPECT_EQ(UploadedPixel(uploads[0], 110, 0).r, 255);
    // Column 98 is the last red one of the source, so finding it red here shows that the image was
    // not scaled.
    EXPECT_EQ(UploadedPixel(uploads[1], 98, 0).r, 255);
    // Row 63 lies below the last source row, 59, so these pixels also cover the repeated row.
    // Column 99 is the edge itself, the other two are padding.
    for (int x : {99, 110, 127})
        EXPECT_EQ(UploadedPixel(uploads[1], x, 63).b, 255) << x;
    // The texel size follows the padded width, not the 100 pixels of the data.
    EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / 128);
    // Both device textures get the settings.
    EXPECT_EQ(CallsFor(Calls(), "SetTextureParams", main).size(), 1u);
    EXPECT_EQ(CallsFor(Calls(), "SetTextureParams", texture->GetUnscaledTextureID()).size(), 1u);

    // Both go when the texture goes.
    TextureID unscaled = texture->GetUnscaledTextureID();
    // Clearing here makes the counts below cover the destruction alone. Both identifiers are
    // already copied, since the texture cannot be asked for them once it is gone.
    Calls().Clear();
    texture.reset();
    EXPECT_EQ(CallsFor(Calls(), "DeleteTexture", main).size(), 1u);
    EXPECT_EQ(CallsFor(Calls(), "DeleteTexture", unscaled).size(), 1u);
}

// Without mips the odd size is accepted under restricted support, and the price is the wrap mode:
// it becomes clamp, where the padded mipmapped texture keeps repeat.
TEST_F(Texture2DUploadTest, RestrictedSupportKeepsATextureWithoutMipsAtItsSizeAndClampsIt)
{
    gGraphicsCaps.npotTextures = 1;
    ObjectHandle<Texture2D> texture = MakeTexture2D(100, 60, kTexFormatRGBA32);
    EXPECT_EQ(texture->GetGLWidth(), 100);
    EXPECT_EQ(texture->GetGLHeight(), 60);
    EXPECT_EQ(texture->GetWrapMode(), kTexWrapClamp);
    texture->Apply(false, false);
    std::vector<GfxCall> uploads = Calls("UploadTexture2D");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Int(kUpload2DWidth), 100);
    // With no padding there is a single device texture, and GetTextureID() keeps naming the one
    // that was uploaded.
    EXPECT_EQ(texture->GetTextureID(), (TextureID)uploads[0].Int(kUpload2DTexture));
    EXPECT_FALSE(texture->IsUnscaledUploaded());
    EXPECT_EQ(Calls("SetTextureParams")[0].Int(kParamsWrap), kTexWrapClamp);

    // With no support at all, powers of two.
    gGraphicsCaps.npotTextures = 0;
    ObjectHandle<Texture2D> padded = MakeTexture2D(100, 60, kTexFormatRGBA32);
    EXPECT_EQ(padded->GetGLWidth(), 128);
    // The padded size is a power of two, so repeat stays possible.
    EXPECT_EQ(padded->GetWrapMode(), kTexWrapRepeat);
}

TEST_F(Texture2DUploadTest, FullSupportPadsOnlyToTheBlockSide)
{
    // Expected sizes round each side up to whole 4x4 blocks: 6 becomes 8 and 10 becomes 12. RGBA32
    // has no blocks, and the PVRTC image keeps its 30x30. The test sets no capability itself and
    // relies on the fixture for full support.
    struct Case
    {
        int width, height;
        TextureFormat format;
        int glWidth, glHeight;
    } cases[] = {
        {100, 60, kTexFormatRGBA32, 100, 60},
        {6, 6, kTexFormatDXT1, 8, 8},
        {6, 10, kTexFormatETC2_RGB, 8, 12},
        {30, 30, kTexFormatPVRTC_RGB4, 30, 30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
        ObjectHandle<Texture2D> texture = MakeTexture2D(c.width, c.height, c.format, true);
        EXPECT_EQ(texture->GetGLWidth(), c.glWidth);
        EXPECT_EQ(texture->GetGLHeight(), c.glHeight);
        Calls().Clear();
        texture->UploadTexture(false);
        // Padding on either side is enough to need the second device texture.
        bool padded = c.glWidth != c.width || c.glHeight != c.height;
        std::vector<GfxCall> uploads = Calls("UploadTexture2D");
        ASSERT_EQ(uploads.size(), padded ? 2u : 1u);
        if (!padded)
        {
            // An unpadded image goes up once in its own format, so there is no second upload to
            // look at.
            EXPECT_EQ(uploads[0].Int(kUpload2DFormat), c.format);
            continue;
        }
        // A compressed image goes up decoded into RGBA32 as the main texture, and in its
        // own blocks, padded with zero blocks, as the unscaled one.
        EXPECT_EQ(uploads[0].Int(kUpload2DFormat), kTexFormatRGBA32);
        EXPECT_EQ(uploads[1].Int(kUpload2DFormat), c.format);
        // The whole chain is counted on the padded size. For DXT1 at 8x8 that is 32 + 8 + 8 + 8 =
        // 56 bytes, because levels smaller than a block still take one.
        EXPECT_EQ(uploads[1].Int(kUpload2DSize), (int)ComputeFullMipChainSize(c.glWidth, c.glHeight, c.format));
    }
}

TEST_F(Texture2DUploadTest, CompressedPaddingCopiesBlocksAndDecodesWhereADecoderExists)
{
    // A 6x6 ETC2 image: its 18 stored bytes do not make whole blocks.
    ObjectHandle<Texture2D> etc = MakeTexture2D(6, 6, kTexFormatETC2_RGB);
    // A non-zero fill makes copied bytes distinguishable from the zero padding.
    memset(etc->GetRawImageData(), 0x11, etc->GetCompleteImageSize());
    etc->UploadTexture(false);
    std::vector<GfxCall> uploads = Calls("UploadTexture2D");
    ASSERT_EQ(uploads.size(), 2u);
    // The decoded main image is neither the fill pattern nor empty.
    ColorRGBA32 decoded = UploadedPixel(uploads[0], 0, 0);
    // The format has no alpha, so a decoded pixel comes out opaque. An image that was merely
    // cleared would show 0, as the DXT one does below.
    EXPECT_EQ(decoded.a, 255);
    const uint8_t* blocks = uploads[1].Bytes(kUpload2DBytes);
    // Padded to 8x8 there are four blocks of 8 bytes. Bytes 0 to 17 are the stored ones and the
    // rest up to 31 is zero.
    ASSERT_EQ(uploads[1].ByteCount(kUpload2DBytes), 32u);
    EXPECT_EQ(blocks[0], 0x11);
    EXPECT_EQ(blocks[17], 0x11);
    EXPECT_EQ(blocks[31], 0);

    // DXT has no decoder: the main image goes up black, the blocks as they are.
    Calls().Clear();
    ObjectHandle<Texture2D> dxt = MakeTexture2D(6, 6, kTexFormatDXT1);
    memset(dxt->GetRawImageData(), 0x22, dxt->GetCompleteImageSize());
    dxt->UploadTexture(false);
    uploads = Calls("UploadTexture2D");
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(UploadedPixel(uploads[0], 7, 7).a, 0);
    ASSERT_EQ(uploads[1].ByteCount(kUpload2DBytes), 32u);
    EXPECT_EQ(uploads[1].Bytes(kUpload2DBytes)[0], 0x22);
    // The last byte carries the fill too: unlike the ETC2 image, the DXT1 image of 6x6 already
    // stores all four blocks.
    EXPECT_EQ(uploads[1].Bytes(kUpload2DBytes)[31], 0x22);
}

TEST_F(Texture2DUploadTest, UploadFlagsMarkFirstAndFullUploadsAndTheDeviceBit)
{
    ObjectHandle<Texture2D> texture = MakeTextureObject<Texture2D>();
    // kPassToDeviceMask is what puts bit 2 into the flags of all three uploads below.
    ASSERT_TRUE(texture->InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kPassToDeviceMask, 1));
    texture->UploadTexture(false);
    texture->UploadTexture(false);
    texture->UploadTexture(true);
    std::vector<GfxCall> uploads = Calls("UploadTexture2D");
    ASSERT_EQ(uploads.size(), 3u);
    // Bit 1 is set although false was passed, because nothing was on the device yet. The second
    // upload drops to 2, and the third gets the bit back by asking for a full upload.
    EXPECT_EQ(uploads[0].Int(kUpload2DFlags), 3);
    EXPECT_EQ(uploads[1].Int(kUpload2DFlags), 2);
    EXPECT_EQ(uploads[2].Int(kUpload2DFlags), 3);
    EXPECT_EQ(uploads[0].Int(kUpload2DDimension), kTexDim2D);
    EXPECT_EQ(uploads[0].Int(kUpload2DMipSkip), 0);
}

TEST_F(Texture2DUploadTest, LightmapFormatSixUploadsOnlyThePaddedUnscaledImage)
{
    gGraphicsCaps.npotTextures = 0;
    ObjectHandle<Texture2D> texture = MakeTexture2D(100, 60, kTexFormatRGB24);
    texture->SetLightmapFormat(6);
    // Changing the lightmap format applies the settings, so the log is emptied before the upload
    // is examined.
    Calls().Clear();
    texture->UploadTexture(false);
    std::vector<GfxCall> uploads = Calls("UploadTexture2D");
    ASSERT_EQ(uploads.size(), 1u);
    // The format stays RGB24: this path makes no stretched RGBA32 copy, and the lightmap format
    // travels along as the usage.
    EXPECT_EQ(uploads[0].Int(kUpload2DFormat), kTexFormatRGB24);
    EXPECT_EQ(uploads[0].Int(kUpload2DWidth), 128);
    EXPECT_EQ(uploads[0].Int(kUpload2DUsage), 6);
    // The padded image is the only one and does not count as an unscaled upload.
    EXPECT_FALSE(texture->IsUnscaledUploaded());
    EXPECT_EQ(texture->GetGLWidth(), 128);
}

TEST_F(Texture2DUploadTest, ANonReadableTextureGivesUpItsPixelsAtItsFirstUpload)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(16, 16, kTexFormatRGBA32, true);
    texture->SetIsReadable(false);
    // Being marked not readable does not free anything by itself in this test's order; the pixels
    // are checked after this upload, which needs them.
    texture->UploadTexture(false);
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    EXPECT_EQ(texture->GetCompleteImageSize(), 0);
    // Losing the pixels does not affect the uploaded state, which describes the device copy.
    EXPECT_TRUE(texture->IsUploaded());

    // Without pixels there is nothing to upload, and the device hears nothing.
    Calls().Clear();
    LogRecorder log;
    texture->UploadTexture(false);
    EXPECT_EQ(log.CountContaining("No Texture memory available to upload"), 1);
    // The message carries the texture's instance ID, so the log can point to the object.
    EXPECT_EQ(log.GetMessages()[0].instanceID, texture->GetInstanceID());
    EXPECT_EQ(Calls().Count("UploadTexture2D"), 0);
}

TEST_F(Texture2DUploadTest, AfterLoadUploadsUnlessMadeEmptyInCodeOrAlreadyUploaded)
{
    // Created without InitTexture, so it has no image to send.
    ObjectHandle<Texture2D> empty = MakeTextureObject<Texture2D>();
    Calls().Clear();
    empty->AfterLoad(kAfterLoadInstantiate);
    EXPECT_EQ(Calls().Count("UploadTexture2D"), 0);

    ObjectHandle<Texture2D> texture = MakeTexture2D(4, 4, kTexFormatRGBA32);
    texture->AfterLoad(kAfterLoadInstantiate);
    // The texture was created but never uploaded, so this first call sends it. The log is not
    // cleared from here on and the counts add up.
    EXPECT_EQ(Calls().Count("UploadTexture2D"), 1);
    // Read on the loading thread and uploaded from the queue already.
    texture->AfterLoad((AfterLoadMode)(kAfterLoadFromDisk | kAfterLoadThreaded));
    EXPECT_EQ(Calls().Count("UploadTexture2D"), 1);
    // Without the threaded flag a load from disk uploads again, even though the texture is already
    // on the device.
    texture->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(Calls().Count("UploadTexture2D"), 2);
}

TEST_F(Texture2DUploadTest, UnloadAndReloadFollowTheReleasedData)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(8, 8, kTexFormatRGBA32);
    texture->Apply(false, false);
    Calls().Clear();
    // Allowed without force because the pixels are still in memory and can be sent again.
    texture->UnloadFromDevice(false);
    EXPECT_FALSE(texture->IsUploaded());
    texture->ReloadToDevice();
    ASSERT_EQ(Calls("UploadTexture2D").size(), 1u);
    // After an unload the next upload counts as a first one, hence bit 1.
    EXPECT_EQ(Calls("UploadTexture2D")[0].Int(kUpload2DFlags), 1);

    // Data given up on request: the device copy is the last one and stays unless forced.
    texture->Apply(false, true);
    ASSERT_TRUE(texture->IsDataReleased());
    Calls().Clear();
    texture->UnloadFromDevice(false);
    EXPECT_TRUE(texture->IsUploaded());
    // With the pixels released there is nothing to reload from, so the call must leave the device
    // alone.
    texture->ReloadToDevice();
    EXPECT_TRUE(Calls().Empty());
    texture->UnloadFromDevice(true);
    EXPECT_FALSE(texture->IsUploaded());
    EXPECT_EQ(Calls().Count("DeleteTexture"), 1);
}

TEST_F(Texture2DUploadTest, BlitsTakeTheMipLevelNearestTheDestination)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(16, 16, kTexFormatRGBA32, true);
    ImageDescription level2;
    // Level 2 of a 16x16 texture is 4x4, exactly the size of the destination. Only this level is
    // painted green, so a green result shows where the blit read from.
    ASSERT_TRUE(texture->GetWritableImage(level2, 0, 2));
    ClearImage(level2, ColorRGBA32(0, 255, 0, 255), kClearSurfaceColor | kClearSurfaceAlpha);
    ImageBuffer small(4, 4, kTexFormatRGBA32);
    ASSERT_TRUE(texture->ExtractImage(small, 0));
    EXPECT_EQ(GetImagePixel(small.pixels, 4, 4, kTexFormatRGBA32, kTexWrapClamp, 1, 1).g, 255);
    // 100 / 25 = 4 = 2^2, so level 2 matches. Enlarging, as from 4 to 64, stays at level 0.
    EXPECT_EQ(ChooseSourceMipLevel(100, 60, 25, 15), 2);
    EXPECT_EQ(ChooseSourceMipLevel(4, 4, 64, 64), 0);

    texture->SetIsReadable(false);
    texture->UploadTexture(false);
    LogRecorder log;
    // The upload took the pixels away, so extraction has to fail with a message instead of reading
    // them.
    EXPECT_FALSE(texture->ExtractImage(small, 0));
    EXPECT_EQ(log.CountContaining("Texture is not accessible."), 1);
}
