// Textures of the Metal device: mip levels left out for the size limit and on request, the
// placeholder for what stays too large, conversions into the texture's layout, block rows,
// GPU memory, re-uploads of another shape, refused formats, cube and volume uploads, native
// textures, the record pool, and samplers with their binding.

#include <cstring>

#include "Runtime/Core/Allocator/GpuMemoryRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GfxDevice/Metal/MetalDeviceFixture.h"

namespace
{
// The bytes of a mip chain, each level filled with its own number.
std::vector<uint8_t> Chain(int width, int height, TextureFormat format, int levels)
{
    std::vector<uint8_t> data;
    for (int level = 0; level < levels; ++level)
    {
        // Each side is halved per level and held at 1, so level 3 of a 16 x 4 chain counts as 2 x
        // 1 instead of having no height.
        uint32_t size = ComputeCompressedImageSize(std::max(width >> level, 1), std::max(height >> level, 1), format);
        // Level 0 is filled with 1, level 1 with 2 and so on, so a single byte read back from a
        // texture tells which source level it came from.
        data.insert(data.end(), size, (uint8_t)(level + 1));
    }
    return data;
}

uint64_t GpuMemory(const mtl::Texture* texture)
{
    // The texture's address serves only as a key and is not dereferenced, so the function may be
    // asked about a texture that is already gone; without a record the answer is 0.
    GpuAllocationRecord record;
    return FindGpuMemory((uint64_t)(uintptr_t)texture, record) ? record.size : 0;
}
} // namespace

using MetalTextures = MetalDeviceTest;

// Levels are dropped from the top of the chain until the size limit is met, and further ones on
// request as long as both sides keep at least eight pixels. For 64 x 16 with 3 to skip, one step
// gives 32 x 8, the next would give 16 x 4, so only one level goes.
TEST_F(MetalTextures, LevelsAreLeftOutForTheSizeLimitAndOnRequestButNotBelowEightPixels)
{
    GfxDeviceMetal& device = MakeDevice();
    struct Case
    {
        const char* what;
        // mips counts the levels in the data, skip is the number asked to be left out, and maxSize
        // is the device's limit for a side.
        int width, height, mips, skip, maxSize;
        uint64_t width0, height0, levels;
        // One more than the number of levels left out, following the fill of Chain: 2048 under a
        // limit of 1024 loses one level and starts with byte 2.
        uint8_t firstLevelByte;
    } cases[] = {
        {"2048 under a limit of 1024", 2048, 2048, 12, 0, 1024, 1024, 1024, 11, 2},
        {"16 x 4 asked to skip 2", 16, 4, 5, 2, 4096, 16, 4, 5, 1},
        {"64 x 64 asked to skip 2", 64, 64, 7, 2, 4096, 16, 16, 5, 3},
        {"64 x 16 asked to skip 3", 64, 16, 7, 3, 4096, 32, 8, 6, 2},
        {"a skip beyond the chain", 64, 64, 3, 9, 4096, 16, 16, 1, 3},
        {"a limit below the request", 256, 64, 9, 1, 64, 64, 16, 7, 3},
    };
    // In the last case the limit of 64 already drops two levels of 256 x 64, and the one asked for
    // is not added on top: 64 x 16 remains, though 32 x 8 would still be allowed. The skip of 9 on
    // three levels stops at the last level, which is kept.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The limit is a global that the upload depends on, so it has to be set before the upload
        // of each case.
        gGraphicsCaps.maxTextureSize = c.maxSize;
        TextureID id = device.CreateTextureID();
        std::vector<uint8_t> data = Chain(c.width, c.height, kTexFormatRGBA32, c.mips);
        device.UploadTexture2D(id, kTexDim2D, data.data(), (int)data.size(), c.width, c.height, kTexFormatRGBA32, c.mips,
                               0, c.skip, 0, 0);
        mtl::Texture* texture = TextureOf(id);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetWidth(), c.width0);
        EXPECT_EQ(texture->GetHeight(), c.height0);
        EXPECT_EQ(texture->GetMipmapLevelCount(), c.levels);
        EXPECT_EQ(texture->ReadLevel(0, 0).front(), c.firstLevelByte) << "the data of the first level kept";
        // The tail of the chain must be intact too: in the first case the last of 11 levels holds
        // 2 + 11 - 1 = 12, the byte of the twelfth source level.
        EXPECT_EQ(texture->ReadLevel(c.levels - 1, 0).front(), c.firstLevelByte + c.levels - 1);
        device.DeleteTexture(id);
    }
    EXPECT_TRUE(mtl::GetValidationErrors().empty());
}

// The data has one level only, 4096 wide under a limit of 1024, so there is no smaller level to
// fall back on. The upload still produces a texture, whose size and format come from the
// placeholder and not from the Alpha8 data.
TEST_F(MetalTextures, ASizeStillTooLargeUploadsTheOnePixelPlaceholder)
{
    GfxDeviceMetal& device = MakeDevice();
    gGraphicsCaps.maxTextureSize = 1024;
    TextureID id = device.CreateTextureID();
    std::vector<uint8_t> data = Chain(4096, 8, kTexFormatAlpha8, 1);
    device.UploadTexture2D(id, kTexDim2D, data.data(), (int)data.size(), 4096, 8, kTexFormatAlpha8, 1, 0, 0, 0, 0);
    mtl::Texture* texture = TextureOf(id);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 1u);
    EXPECT_EQ(texture->GetMipmapLevelCount(), 1u);
    // ARGB32 FF 80 80 FF (alpha 255, red 128, green 128, blue 255) into RGBA8.
    EXPECT_EQ(texture->GetPixelFormat(), mtl::kPixelFormatRGBA8Unorm);
    EXPECT_EQ(texture->ReadLevel(0, 0), (std::vector<uint8_t>{0x80, 0x80, 0xFF, 0xFF}));
    device.DeleteTexture(id);
}

// Three-byte texels gain an alpha of 255, ARGB data has its alpha moved from first to last, BGR24
// is reversed, and BGRA32 goes up unchanged because Metal has that layout.
TEST_F(MetalTextures, DataIsConvertedIntoTheTexturesLayout)
{
    GfxDeviceMetal& device = MakeDevice();
    // The values 2 and 3 lie above 1 on purpose of the check below: they must arrive unclamped in
    // the float texture.
    float argbFloat[8] = {0.5f, 1.0f, 0.25f, 0.125f, 1.0f, 0.0f, 2.0f, 3.0f};
    const uint8_t rgb24[6] = {10, 20, 30, 40, 50, 60};
    const uint8_t argb32[8] = {255, 1, 2, 3, 128, 4, 5, 6};
    const uint8_t bgr24[6] = {30, 20, 10, 60, 50, 40};
    const uint8_t bgra32[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case
    {
        TextureFormat format;
        const void* data;
        // With 1 the sRGB variant of the pixel format is chosen; the bytes stay the same, as the
        // two RGB24 cases show.
        int colorSpace;
        mtl::PixelFormat pixelFormat;
        std::vector<uint8_t> texels;
    } cases[] = {
        {kTexFormatRGB24, rgb24, 0, mtl::kPixelFormatRGBA8Unorm, {10, 20, 30, 255, 40, 50, 60, 255}},
        {kTexFormatRGB24, rgb24, 1, mtl::kPixelFormatRGBA8Unorm_sRGB, {10, 20, 30, 255, 40, 50, 60, 255}},
        {kTexFormatARGB32, argb32, 0, mtl::kPixelFormatRGBA8Unorm, {1, 2, 3, 255, 4, 5, 6, 128}},
        {kTexFormatBGR24, bgr24, 0, mtl::kPixelFormatRGBA8Unorm, {10, 20, 30, 255, 40, 50, 60, 255}},
        {kTexFormatBGRA32, bgra32, 1, mtl::kPixelFormatBGRA8Unorm_sRGB, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        TextureID id = device.CreateTextureID();
        // The data size is given as 0 here, and the two texels must arrive all the same: their
        // extent follows from the width, height and format.
        device.UploadTexture2D(id, kTexDim2D, static_cast<const uint8_t*>(c.data), 0, 2, 1, c.format, 1, 0, 0, 0,
                               c.colorSpace);
        mtl::Texture* texture = TextureOf(id);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetPixelFormat(), c.pixelFormat);
        EXPECT_EQ(texture->ReadLevel(0, 0), c.texels);
        device.DeleteTexture(id);
    }

    // ARGBFloat: alpha first in the data, last in the RGBA32Float texture.
    TextureID id = device.CreateTextureID();
    // 32 bytes are two texels of four 4-byte floats.
    device.UploadTexture2D(id, kTexDim2D, reinterpret_cast<const uint8_t*>(argbFloat), 32, 2, 1, kTexFormatARGBFloat,
                           1, 0, 0, 0, 0);
    ASSERT_NE(TextureOf(id), nullptr);
    EXPECT_EQ(TextureOf(id)->GetPixelFormat(), mtl::kPixelFormatRGBA32Float);
    std::vector<uint8_t> bytes = TextureOf(id)->ReadLevel(0, 0);
    std::vector<float> texels(8);
    // Copying the bytes into floats avoids reading a byte buffer through a float pointer, which
    // the language does not allow.
    std::memcpy(texels.data(), bytes.data(), 32);
    EXPECT_EQ(texels, (std::vector<float>{1.0f, 0.25f, 0.125f, 0.5f, 0.0f, 2.0f, 3.0f, 1.0f}));
    EXPECT_EQ(argbFloat[0], 0.5f) << "the caller's data stay as they were";
    device.DeleteTexture(id);
}

TEST_F(MetalTextures, BlockFormatsGoUpInRowsOfBlocksAndPVRTCWithoutARowSize)
{
    GfxDeviceMetal& device = MakeDevice();
    struct Case
    {
        TextureFormat format;
        int side;
        // Bytes in one row of 4 x 4 blocks at the top level. ETC2_RGB at 16 pixels has 4 blocks of
        // 8 bytes, so 32; ETC2_RGBA8 has 4 of 16, so 64; EAC_RG at 8 pixels has 2 of 16, so 32.
        // PVRTC data has no rows of blocks, and Metal takes 0 for it.
        int64_t bytesPerRow;
        mtl::PixelFormat pixelFormat;
    } cases[] = {
        {kTexFormatPVRTC_RGBA4, 16, 0, mtl::kPixelFormatPVRTC_RGBA_4BPP},
        {kTexFormatPVRTC_RGB2, 32, 0, mtl::kPixelFormatPVRTC_RGB_2BPP},
        {kTexFormatETC2_RGB, 16, 32, mtl::kPixelFormatETC2_RGB8},
        {kTexFormatETC2_RGBA8, 16, 64, mtl::kPixelFormatEAC_RGBA8},
        {kTexFormatEAC_RG_SIGNED, 8, 32, mtl::kPixelFormatEAC_RG11Snorm},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        // The recorded calls are global, so without this the count of writes would include those
        // of earlier cases.
        mtl::ClearCalls();
        TextureID id = device.CreateTextureID();
        std::vector<uint8_t> data = Chain(c.side, c.side, c.format, 3);
        device.UploadTexture2D(id, kTexDim2D, data.data(), (int)data.size(), c.side, c.side, c.format, 3, 0, 0, 0, 0);
        ASSERT_NE(TextureOf(id), nullptr);
        EXPECT_EQ(TextureOf(id)->GetPixelFormat(), c.pixelFormat);
        std::vector<mtl::Call> writes = mtl::GetCalls("replaceRegion");
        // One write for each of the three levels; the assertion also guards the access to the
        // first write below.
        ASSERT_EQ(writes.size(), 3u);
        // The argument at index 8 of the recorded call is the one compared with the row size.
        EXPECT_EQ(writes[0].Int(8), c.bytesPerRow);
        EXPECT_EQ(TextureOf(id)->ReadLevel(2, 0).back(), 3) << "the last level's own data";
        device.DeleteTexture(id);
    }
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}

TEST_F(MetalTextures, ALevelThatEndsInsideABlockReadsOnlyItsOwnBytes)
{
    // A 6 x 6 ETC2 level counts 18 bytes where Metal's four blocks take 32: the two whole
    // blocks go up, zeros after them, and nothing past the data is read.
    GfxDeviceMetal& device = MakeDevice();
    TextureID id = device.CreateTextureID();
    std::vector<uint8_t> data(ComputeCompressedImageSize(6, 6, kTexFormatETC2_RGB));
    // 6 x 6 pixels at half a byte each are 18 bytes, while Metal needs 2 x 2 blocks of 8 bytes, 32
    // in all.
    ASSERT_EQ(data.size(), 18u);
    // The bytes run from 1 to 18, none of them zero, so data and filling can be told apart in the
    // result.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (uint8_t)(i + 1);
    // This block is exactly as long as the data, so a read past the end leaves the allocation,
    // where a memory checker can notice it.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[data.size()]);
    std::memcpy(exact.get(), data.data(), data.size());
    device.UploadTexture2D(id, kTexDim2D, exact.get(), (int)data.size(), 6, 6, kTexFormatETC2_RGB, 1, 0, 0, 0, 0);
    ASSERT_NE(TextureOf(id), nullptr);
    std::vector<uint8_t> level = TextureOf(id)->ReadLevel(0, 0);
    ASSERT_EQ(level.size(), 32u);
    // All 18 bytes are expected, including the two that reach into the third block; the remaining
    // 14 of the 32 must be zero.
    EXPECT_EQ(std::vector<uint8_t>(level.begin(), level.begin() + 18), data);
    EXPECT_EQ(std::vector<uint8_t>(level.begin() + 18, level.end()), std::vector<uint8_t>(14, 0));
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
    device.DeleteTexture(id);
}

// The amount is computed from the layout on the device: RGB24 counts four bytes a texel because it
// is stored as RGBA8.
TEST_F(MetalTextures, GpuMemoryIsTheTopLevelsDeviceSizeWithAThirdMoreForMipmaps)
{
    GfxDeviceMetal& device = MakeDevice();
    struct Case
    {
        int width, height, mips;
        TextureFormat format;
        // The factor is a flat 1.33 for more than one level, however many there are, and the
        // fraction is cut off: 32 x 16 x 4 is 2048, times 1.33 is 2723.84, recorded as 2723. The
        // ETC2 case is 16 blocks of 8 bytes.
        uint64_t bytes;
    } cases[] = {
        {64, 64, 7, kTexFormatRGBA32, (uint64_t)(64 * 64 * 4 * 1.33)},
        {64, 64, 1, kTexFormatRGBA32, 64 * 64 * 4},
        {32, 16, 2, kTexFormatRGB24, (uint64_t)(32 * 16 * 4 * 1.33)},
        {16, 16, 1, kTexFormatETC2_RGB, 128},
    };
    for (const Case& c : cases)
    {
        TextureID id = device.CreateTextureID();
        std::vector<uint8_t> data = Chain(c.width, c.height, c.format, c.mips);
        device.UploadTexture2D(id, kTexDim2D, data.data(), (int)data.size(), c.width, c.height, c.format, c.mips, 0, 0,
                               0, 0);
        mtl::Texture* texture = TextureOf(id);
        EXPECT_EQ(GpuMemory(texture), c.bytes) << c.width << " x " << c.height << " format " << c.format;
        device.DeleteTexture(id);
        // The pointer may be dangling by now, which is fine for a lookup that uses only its
        // address.
        EXPECT_EQ(GpuMemory(texture), 0u) << "unregistered with the texture";
    }
}

TEST_F(MetalTextures, AnUploadOfAnotherShapeMakesANewTextureAndOneOfTheSameShapeReusesIt)
{
    GfxDeviceMetal& device = MakeDevice();
    TextureID id = device.CreateTextureID();
    std::vector<uint8_t> small = Chain(8, 8, kTexFormatRGBA32, 1);
    device.UploadTexture2D(id, kTexDim2D, small.data(), (int)small.size(), 8, 8, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    // Filter 2 and anisotropy 4 are set once, before any change of texture, and looked for again
    // at the very end.
    device.SetTextureParams(id, kTexDim2D, 2, kTexWrapClamp, 4, true, 0);
    // This extra reference keeps the first texture alive, so the comparison of addresses below
    // cannot be fooled by a new texture at the old place.
    mtl::Ref<mtl::Texture> first(TextureOf(id));
    // Filled with 9 where the first upload had 1, so the read shows that the reused texture
    // received the new data.
    std::vector<uint8_t> same(small.size(), 9);
    device.UploadTexture2D(id, kTexDim2D, same.data(), (int)same.size(), 8, 8, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    EXPECT_EQ(TextureOf(id), first.Get());
    EXPECT_EQ(first->ReadLevel(0, 0), same);

    // The cases build on one another: each upload meets the texture that the previous case left.
    // Going from the first to the second, only the number of levels changes, from 1 to 5, and from
    // there to the third only the format.
    struct Case
    {
        const char* what;
        int width, height, mips;
        TextureFormat format;
    } cases[] = {
        {"larger", 16, 16, 1, kTexFormatRGBA32},
        {"more levels", 16, 16, 5, kTexFormatRGBA32},
        {"another format", 16, 16, 5, kTexFormatBGRA32},
        {"smaller", 4, 2, 1, kTexFormatBGRA32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mtl::Texture* before = TextureOf(id);
        uint64_t beforeMemory = GpuMemory(before);
        // Without this reference the old texture could be freed and the new one placed at the same
        // address; the check for a different pointer would then fail, and the lookup of the old
        // memory record would find the new one.
        mtl::Ref<mtl::Texture> keep(before);
        std::vector<uint8_t> data = Chain(c.width, c.height, c.format, c.mips);
        device.UploadTexture2D(id, kTexDim2D, data.data(), (int)data.size(), c.width, c.height, c.format, c.mips, 0,
                               0, 0, 0);
        mtl::Texture* after = TextureOf(id);
        ASSERT_NE(after, before);
        EXPECT_EQ(after->GetWidth(), (uint64_t)c.width);
        EXPECT_EQ(after->GetMipmapLevelCount(), (uint64_t)c.mips);
        // The chain holds all levels, so it is cut to the byte count of the first: 16 x 16 texels
        // of 4 bytes give 1024.
        EXPECT_EQ(after->ReadLevel(0, 0), std::vector<uint8_t>(data.begin(), data.begin() + after->LevelByteCount(0)));
        // Shows that there was a record before the upload, without which its absence in the next
        // check would mean nothing.
        EXPECT_NE(beforeMemory, 0u);
        EXPECT_EQ(GpuMemory(before), 0u) << "the old texture's memory record goes";
        EXPECT_NE(GpuMemory(after), 0u);
    }
    MetalTextureRecord* record = FindMetalTextureRecord(id);
    // The record belongs to the identifier, so replacing the texture four times must leave these
    // settings untouched.
    EXPECT_EQ(record->filter, 2) << "the sampling settings stay with the identifier";
    EXPECT_EQ(record->anisotropy, 4);
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
    device.DeleteTexture(id);
}

TEST_F(MetalTextures, FormatsWithoutAMetalPixelFormatAreRefusedWithAnError)
{
    GfxDeviceMetal& device = MakeDevice();
    LogRecorder log;
    const TextureFormat refused[] = {kTexFormatDXT1,          kTexFormatDXT5,          kTexFormatETC_RGB4,
                                     kTexFormatATC_RGBA8,     kTexFormatASTC_RGB_4x4,  kTexFormatASTC_RGBA_12x12,
                                     kTexFormatATF_RGB_DXT1,  kTexFormatNone};
    // Longer than either upload claims to need, the cube's six faces of 256 bytes being 1536, so
    // that the format is what the refusal turns on.
    std::vector<uint8_t> data(4096, 7);
    for (TextureFormat format : refused)
    {
        SCOPED_TRACE(format);
        // Emptied for each format, so that the count below covers just the two uploads that
        // follow.
        log.Clear();
        TextureID id = device.CreateTextureID();
        device.UploadTexture2D(id, kTexDim2D, data.data(), (int)data.size(), 16, 16, format, 1, 0, 0, 0, 0);
        device.UploadTextureCube(id, data.data(), (int)data.size(), 256, 8, format, 1, 0, 0);
        EXPECT_EQ(FindMetalTextureRecord(id), nullptr) << "no texture of the invalid format";
        // Two messages, one from the 2D upload and one from the cube upload.
        EXPECT_EQ(log.CountContaining("Metal: texture " + std::to_string(id) + " has format " + std::to_string(format)),
                  2);
    }
    // Taken over all formats: the refusal has to come before a texture is requested from Metal,
    // not after it.
    EXPECT_EQ(mtl::CountCalls("newTextureWithDescriptor"), 0);
}

TEST_F(MetalTextures, SubImagesAreWrittenInTheTexturesLayoutAndOnlyWhereTheyFit)
{
    GfxDeviceMetal& device = MakeDevice();
    TextureID id = device.CreateTextureID();
    std::vector<uint8_t> level(4 * 4 * 3, 0);
    device.UploadTexture2D(id, kTexDim2D, level.data(), (int)level.size(), 4, 4, kTexFormatRGB24, 1, 0, 0, 0, 0);
    const uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
    // A piece of two texels at x 2, y 3 of level 0, which are the last two of the 4 x 4 texture.
    // It arrives as RGB24 and must be widened to RGBA8 as the whole level was.
    device.UploadTextureSubData2D(id, rgb, 6, 0, 2, 3, 2, 1, kTexFormatRGB24, 0);
    std::vector<uint8_t> texels = TextureOf(id)->ReadLevel(0, 0);
    // Texel 3 * 4 + 2 = 14 starts at byte 56 of 64, leaving exactly the eight bytes written.
    EXPECT_EQ(std::vector<uint8_t>(texels.begin() + (3 * 4 + 2) * 4, texels.end()),
              (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));

    LogRecorder log;
    // In order: x 3 plus 2 passes the width of 4; y 4 is below the last row; level 1 does not
    // exist; x is negative; 5 bytes are given where 6 are needed; level 2 does not exist. The
    // third claims 12 bytes while rgb holds 6, so it must be refused before the data is read.
    struct Refused
    {
        int level, x, y, width, height, dataSize;
    } refused[] = {{0, 3, 0, 2, 1, 6}, {0, 0, 4, 1, 1, 3}, {1, 0, 0, 4, 1, 12}, {0, -1, 0, 1, 1, 3},
                   {0, 0, 0, 2, 1, 5}, {2, 0, 0, 1, 1, 3}};
    for (const Refused& r : refused)
        device.UploadTextureSubData2D(id, rgb, r.dataSize, r.level, r.x, r.y, r.width, r.height, kTexFormatRGB24, 0);
    EXPECT_EQ(log.CountContaining("does not fit texture"), (int)std::size(refused));
    const uint8_t alpha[2] = {9, 9};
    // This piece would fit, but its format is not the one the texture was made from, which is
    // reported with a message of its own.
    device.UploadTextureSubData2D(id, alpha, 2, 0, 0, 0, 2, 1, kTexFormatAlpha8, 0);
    EXPECT_EQ(log.CountContaining("does not suit texture"), 1);
    // Compared with the texels read before the refused calls: none of them may have written
    // anything.
    EXPECT_EQ(TextureOf(id)->ReadLevel(0, 0), texels);

    // Block data go up in whole blocks, PVRTC only as whole levels.
    TextureID etc = device.CreateTextureID();
    // Four blocks of 8 bytes, all filled with 5, so that the one written next with 6 stands out.
    std::vector<uint8_t> blocks(ComputeCompressedImageSize(8, 8, kTexFormatETC2_RGB), 5);
    device.UploadTexture2D(etc, kTexDim2D, blocks.data(), (int)blocks.size(), 8, 8, kTexFormatETC2_RGB, 1, 0, 0, 0, 0);
    std::vector<uint8_t> block(8, 6);
    // Offset and size are multiples of 4, so the piece covers exactly the fourth block.
    device.UploadTextureSubData2D(etc, block.data(), 8, 0, 4, 4, 4, 4, kTexFormatETC2_RGB, 0);
    EXPECT_EQ(TextureOf(etc)->ReadLevel(0, 0).back(), 6) << "the last block";
    log.Clear();
    // The piece lies inside the 8 x 8 texture, but x 2 falls within a block, so it is refused.
    device.UploadTextureSubData2D(etc, block.data(), 8, 0, 2, 0, 4, 4, kTexFormatETC2_RGB, 0);
    TextureID pvrtc = device.CreateTextureID();
    std::vector<uint8_t> pvrtcLevel(ComputeCompressedImageSize(16, 16, kTexFormatPVRTC_RGB4), 1);
    device.UploadTexture2D(pvrtc, kTexDim2D, pvrtcLevel.data(), (int)pvrtcLevel.size(), 16, 16, kTexFormatPVRTC_RGB4,
                           1, 0, 0, 0, 0);
    // A quarter of the PVRTC level is refused, while the call after it covers the whole 16 x 16
    // level and is accepted. With the misplaced ETC2 block this makes the two messages counted
    // below.
    device.UploadTextureSubData2D(pvrtc, pvrtcLevel.data(), (int)pvrtcLevel.size(), 0, 0, 0, 8, 8,
                                  kTexFormatPVRTC_RGB4, 0);
    device.UploadTextureSubData2D(pvrtc, pvrtcLevel.data(), (int)pvrtcLevel.size(), 0, 0, 0, 16, 16,
                                  kTexFormatPVRTC_RGB4, 0);
    EXPECT_EQ(log.CountContaining("does not fit texture"), 2);
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
    device.DeleteTexture(id);
    device.DeleteTexture(etc);
    device.DeleteTexture(pvrtc);
}

TEST_F(MetalTextures, CubeFacesAndVolumeSlicesGoToTheirSlicesAndDepths)
{
    GfxDeviceMetal& device = MakeDevice();
    TextureID cube = device.CreateTextureID();
    const int side = 8;
    // The distance from one face to the next covers both levels: 8 x 8 x 4 = 256 bytes and 4 x 4 x
    // 4 = 64, together 320.
    int faceBytes = (int)ComputeMipChainSize(side, side, kTexFormatRGBA32, 2);
    std::vector<uint8_t> faces;
    // The data is laid out face by face, each with its whole mip chain, and filled with 1, 11, 21
    // and so on up to 51.
    for (int face = 0; face < 6; ++face)
        faces.insert(faces.end(), faceBytes, (uint8_t)(10 * face + 1));
    device.UploadTextureCube(cube, faces.data(), (int)faces.size(), faceBytes, side, kTexFormatRGBA32, 2, 0, 1);
    mtl::Texture* texture = TextureOf(cube);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetTextureType(), mtl::kTextureTypeCube);
    EXPECT_EQ(texture->GetPixelFormat(), mtl::kPixelFormatRGBA8Unorm_sRGB);
    // Level 1 is read because it lies behind level 0 within each face, so a wrong step between
    // faces or levels would show up as another face's number.
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(texture->ReadLevel(1, face).front(), 10 * face + 1) << face;
    // All six faces count: 8 x 8 x 4 x 6 = 1536, times 1.33 and cut off gives 2042.
    EXPECT_EQ(GpuMemory(texture), (uint64_t)(8 * 8 * 4 * 6 * 1.33));

    LogRecorder log;
    // The limits are probed one byte below what is needed, first in the size of a face and then in
    // the total, and each must be refused.
    device.UploadTextureCube(cube, faces.data(), faceBytes * 6, faceBytes - 1, side, kTexFormatRGBA32, 2, 0, 0);
    device.UploadTextureCube(cube, faces.data(), faceBytes * 6 - 1, faceBytes, side, kTexFormatRGBA32, 2, 0, 0);
    EXPECT_EQ(log.CountContaining("fewer bytes than its six faces need"), 2);

    TextureID volume = device.CreateTextureID();
    std::vector<uint8_t> voxels;
    // Level 0 is 4 x 2 x 4: each depth slice has 8 one-byte voxels filled with its number plus
    // one.
    for (int z = 0; z < 4; ++z)
        voxels.insert(voxels.end(), 4 * 2 * 1, (uint8_t)(z + 1));
    // Level 1 halves the depth as well, unlike the levels of a cube or 2D texture: 2 x 1 x 2
    // voxels, so 4 bytes after the 32 of level 0.
    voxels.insert(voxels.end(), 2 * 1 * 2, 9);
    device.UploadTexture3D(volume, voxels.data(), (int)voxels.size(), 4, 2, 4, kTexFormatAlpha8, 2, 0);
    texture = TextureOf(volume);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetTextureType(), mtl::kTextureType3D);
    // A volume has one slice in Metal's sense, so reading slice 0 returns all four depths
    // together, and byte 31 is the last voxel of the deepest.
    std::vector<uint8_t> top = texture->ReadLevel(0, 0);
    ASSERT_EQ(top.size(), 32u);
    EXPECT_EQ(top[0], 1);
    EXPECT_EQ(top[31], 4) << "depth slice 3";
    EXPECT_EQ(texture->ReadLevel(1, 0), std::vector<uint8_t>(4, 9));
    EXPECT_EQ(GpuMemory(texture), (uint64_t)(4 * 2 * 4 * 1.33));
    // The two levels need 32 + 4 = 36 bytes, and 35 are offered.
    device.UploadTexture3D(volume, voxels.data(), (int)voxels.size() - 1, 4, 2, 4, kTexFormatAlpha8, 2, 0);
    EXPECT_EQ(log.CountContaining("fewer bytes than its levels need"), 1);
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
    device.DeleteTexture(cube);
    device.DeleteTexture(volume);
}

// Compares two ways to bring in a texture made elsewhere, direct registration and a wrapper
// record, by watching the retain count; the test's own reference accounts for 1 throughout.
TEST_F(MetalTextures, NativeTexturesAreRegisteredWrappedNamedAndUnregistered)
{
    GfxDeviceMetal& device = MakeDevice();
    mtl::Ref<mtl::Texture> native = m_StandIn->NewTexture(Descriptor(mtl::kPixelFormatBGRA8Unorm, 4, 4).Get());
    TextureID id = device.CreateTextureID();
    device.RegisterNativeTexture(id, (intptr_t)native.Get());
    EXPECT_EQ(device.GetNativeTexturePointer(id), native.Get());
    EXPECT_EQ(FindMetalTextureRecord(id)->flags, kMetalTextureOutside);
    EXPECT_EQ(native->GetRetainCount(), 2) << "the record holds it";
    // The name goes to the Metal texture itself, so it can be read from the object made outside.
    device.SetTextureName(id, "Movie frame");
    EXPECT_EQ(native->GetLabel(), "Movie frame");

    EXPECT_TRUE(device.UnregisterNativeTexture(id));
    // Only the record's reference is dropped, and the texture lives on in the test's hands.
    EXPECT_EQ(native->GetRetainCount(), 1);
    EXPECT_EQ(device.GetNativeTexturePointer(id), nullptr);
    EXPECT_FALSE(device.UnregisterNativeTexture(id)) << "no entry went the second time";

    // The wrapper is a record the caller puts into the map itself.
    intptr_t wrapper = device.CreateNativeTextureWrapper((intptr_t)native.Get());
    ASSERT_NE(wrapper, 0);
    // Creating the wrapper does not tie it to an identifier; until this entry is made, the device
    // cannot find it.
    RegisterTextureIdMapEntry(id, wrapper);
    EXPECT_EQ(device.GetNativeTexturePointer(id), native.Get());
    // Deleting must free the wrapper and its reference, but a count of 1 shows that the outside
    // texture itself survives.
    device.DeleteTexture(id);
    EXPECT_EQ(native->GetRetainCount(), 1);

    // The identifier is free again after the deletion and is reused here, so the record found next
    // can only be the placeholder's.
    BindPlaceholderTextureMetal(id);
    MetalTextureRecord* placeholder = FindMetalTextureRecord(id);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->texture->GetWidth(), 4u);
    EXPECT_EQ(placeholder->texture->GetPixelFormat(), mtl::kPixelFormatBGRA8Unorm);
    EXPECT_EQ(placeholder->filter, 1);
    EXPECT_EQ(placeholder->wrap, 1);
    EXPECT_EQ(placeholder->anisotropy, 1);
    EXPECT_EQ(placeholder->flags & kMetalTextureMipmapped, 0);
    EXPECT_TRUE(device.UnregisterNativeTexture(id));
}

// The pool is tested on its own, without a device. With 255 records to a page, 256 allocations
// fill page 0 and take one from page 1, leaving 254 there.
TEST(MetalTextureRecordPool, PagesHold255RecordsAndFreedRecordsAreTakenAgain)
{
    MetalTextureRecordPool pool;
    std::vector<MetalTextureRecord*> records;
    for (int i = 0; i < 256; ++i)
        records.push_back(pool.Allocate());
    EXPECT_EQ(pool.GetPageCount(), 2);
    EXPECT_EQ(pool.GetFreeCount(0), 0);
    EXPECT_EQ(pool.GetFreeCount(1), 254);
    // Record 254 is the last of the first page and record 255 the first of the second, so the pair
    // marks the boundary.
    EXPECT_EQ(pool.FindPage(records[254]), 0);
    EXPECT_EQ(pool.FindPage(records[255]), 1);
    // The difference of the pointers counts records, not bytes.
    EXPECT_EQ(records[1] - records[0], 1) << "records follow one another in a new page";

    // Freed records of the first page go to the head of its list; the page that served last
    // serves while it has room.
    pool.Free(records[10]);
    pool.Free(records[20]);
    EXPECT_EQ(pool.GetFreeCount(0), 2);
    MetalTextureRecord* next = pool.Allocate();
    EXPECT_EQ(pool.FindPage(next), 1) << "the page that served last still has room";
    // Page 1 had 254 free records and the allocation above took one, so 253 more empty it and
    // force the pool to look elsewhere.
    for (int i = 0; i < 253; ++i)
        pool.Allocate();
    EXPECT_EQ(pool.GetFreeCount(1), 0);
    // Record 20 was freed after 10, so it heads the list and comes out first.
    EXPECT_EQ(pool.Allocate(), records[20]) << "then the first page with room, its last freed record first";
    EXPECT_EQ(pool.Allocate(), records[10]);
    EXPECT_EQ(pool.GetPageCount(), 2);
    // Both pages are full again, so this allocation has to open a third one, and its record must
    // start without a texture.
    EXPECT_EQ(pool.Allocate()->texture, nullptr);
    EXPECT_EQ(pool.GetPageCount(), 3);

    LogRecorder log;
    // A record on the stack lies in no page, so freeing it must be reported and not put into a
    // list.
    MetalTextureRecord stray;
    pool.Free(&stray);
    EXPECT_EQ(log.CountContaining("no page of the pool"), 1);
}
