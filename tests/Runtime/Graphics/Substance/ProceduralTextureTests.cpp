// Procedural textures: the placeholder, stored images and their refusal, generated images
// replacing one another on one device texture, what a readable material keeps, and the
// reload of a texture whose stored image went to the device.

#include <cstring>
#include <thread>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Substance/SubstanceTestSupport.h"

namespace
{
// An output record of the size over a buffer of its chain's bytes, filled with a pattern.
struct Output
{
    std::vector<uint8_t> pixels;
    SubstanceOutputTexture record{};

    Output(int width, int height, int mips, TextureFormat format)
    {
        const int levels = mips != 0 ? mips : CalculateMipMapCount(width, height, 1);
        pixels.resize(ComputeMipChainSize(width, height, format, levels));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(i * 7);
        record.pixels = pixels.data();
        record.width = uint16_t(width);
        record.height = uint16_t(height);
        record.mipCount = uint8_t(mips);
    }
};
} // namespace

TEST_F(SubstanceTest, ATextureMadeInCodeShowsTheOpaqueBluePlaceholder)
{
    Calls().Clear();
    ProceduralTexture* texture = MakeTexture(1);
    EXPECT_EQ(texture->GetState(), ProceduralTexture::kStatePlaceholder);
    std::vector<GfxCall> uploads = Calls().Calls("UploadTexture2D");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Int(kUploadWidth), 1);
    EXPECT_EQ(uploads[0].Int(kUploadFormat), kTexFormatARGB32);
    EXPECT_EQ(uploads[0].Int(kUploadFlags), 1);
    EXPECT_EQ(UploadedBytes(uploads[0]), (std::vector<uint8_t>{255, 0, 0, 255}));
    // Its current parameters stay those of no image.
    EXPECT_EQ(texture->GetDataWidth(), 0);

    // A texture never uploaded has nothing to take off the device.
    ProceduralTexture* bare = static_cast<ProceduralTexture*>(
        CreateObjectOfClass(kClassProceduralTexture, 0, kMemTexture, kCreateObjectDefault));
    Keep(bare);
    Calls().Clear();
    bare->UnloadFromDevice(false);
    EXPECT_EQ(Calls().Count("DeleteTexture"), 0);
}

TEST_F(SubstanceTest, GeneratedImagesOfOneShapeReplaceEachOtherOnOneDeviceTexture)
{
    ProceduralTexture* texture = MakeTexture(1, kFormatRGBA);
    Output first(16, 8, 1, kTexFormatRGBA32), second(16, 8, 1, kTexFormatRGBA32), chain(256, 128, 0, kTexFormatRGBA32);
    Calls().Clear();
    texture->UploadSubstanceOutput(first.record);
    texture->UploadSubstanceOutput(second.record);
    std::vector<GfxCall> uploads = Calls().Calls("UploadTexture2D");
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].Int(kUploadFlags), 1);
    EXPECT_EQ(uploads[1].Int(kUploadFlags), 0);
    EXPECT_EQ(uploads[1].Int(kUploadTexture), uploads[0].Int(kUploadTexture));
    // The placeholder went before the first image; nothing went between the two.
    EXPECT_EQ(Calls().Count("DeleteTexture"), 1);
    EXPECT_EQ(texture->GetState(), ProceduralTexture::kStateGenerated);

    // A record without a mip count is the full chain: 9 levels for 256 x 128.
    Calls().Clear();
    texture->UploadSubstanceOutput(chain.record);
    uploads = Calls().Calls("UploadTexture2D");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Int(kUploadMipCount), 9);
    EXPECT_EQ(uploads[0].Int(kUploadSize), int64_t(chain.pixels.size()));
    EXPECT_EQ(chain.record.mipCount, 9);
    EXPECT_EQ(Calls().Count("DeleteTexture"), 1);
}

TEST_F(SubstanceTest, AReadableMaterialKeepsLevelZeroOfItsRGBAOutputsOnly)
{
    SubstanceArchive* archive = MakeArchive({{"Tile", 10, {0.5f, 0.5f, 0.5f, 1}, 1}});
    struct Case
    {
        int format;
        TextureFormat engineFormat;
        size_t kept;
    } cases[] = {{kFormatRGBA, kTexFormatRGBA32, 8 * 4 * 4}, {kFormatPVRTC, kTexFormatPVRTC_RGBA4, 0}};
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.format);
        ProceduralTexture* texture = MakeTexture(13, item.format);
        MakeMaterial(archive, {texture}, ColorInputs(10, kGrey, 1), "Tile", ProceduralMaterial::kLoadOnRequest,
                     ProceduralMaterial::kFlagReadable, false)
            ->ResolveReferences(false);
        Output output(8, 4, 2, item.engineFormat);
        texture->UploadSubstanceOutput(output.record);
        ASSERT_EQ(texture->GetBakedData().size(), item.kept);
        if (item.kept != 0)
        {
            EXPECT_EQ(memcmp(texture->GetBakedData().data(), output.pixels.data(), item.kept), 0);
        }
        if (item.kept != 0)
        {
            EXPECT_EQ(texture->GetBakedParameters(), (TextureParameters{8, 4, 2, kTexFormatRGBA32}));
        }
    }
}

TEST_F(SubstanceTest, StoredFormsKeepFormatClassesInRangeAndDropImagesTheirBytesDoNotCover)
{
    ProceduralTexture* source = MakeTexture(5, kFormatRGBA);
    const uint8_t pixels[16] = {};
    struct Case
    {
        const char* what;
        int formatClass;
        TextureParameters parameters;
        size_t bytes;
        int expectedClass;
        bool kept;
    } cases[] = {
        {"a format class above 3", 7, {}, 0, 0, true},
        {"a whole stored image", 1, {2, 2, 1, kTexFormatRGBA32}, 16, 1, true},
        {"parameters without pixels", 2, {256, 256, 1, kTexFormatRGBA32}, 0, 2, true},
        {"pixels short of their chain", 1, {2, 2, 2, kTexFormatRGBA32}, 16, 1, false},
        {"more mips than the size has", 1, {2, 2, 3, kTexFormatRGBA32}, 16, 1, false},
        {"a format without a size rule", 1, {2, 2, 1, kTexFormatATF_RGB_JPG}, 16, 1, false},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.what);
        source->SetFormatClass(item.formatClass);
        source->SetBakedData(pixels, item.bytes, item.parameters);
        ByteBuffer bytes = WriteStream(*source);
        ProceduralTexture* read = Keep(static_cast<ProceduralTexture*>(
            CreateObjectOfClass(kClassProceduralTexture, 0, kMemTexture, kCreateObjectDefault)));
        LogRecorder log;
        bool outOfBounds = false;
        EXPECT_EQ(ReadStream(*read, bytes, kNoTransferFlags, &outOfBounds), bytes.size());
        EXPECT_FALSE(outOfBounds);
        EXPECT_EQ(read->GetFormatClass(), item.expectedClass);
        EXPECT_EQ(read->GetBakedParameters().width, item.kept ? item.parameters.width : 0);
        EXPECT_EQ(read->GetBakedData().size(), item.kept ? item.bytes : 0);
        EXPECT_EQ(log.Count(), item.kept ? 0u : 1u) << log.Texts();
        read->AfterLoadThreaded();
        if (item.formatClass == 7)
        {
            EXPECT_EQ(read->GetTextureFormat(), kTexFormatPVRTC_RGBA4);
        }
    }
}

namespace
{
class ProceduralTextureFileTest : public SubstanceTest
{
protected:
    void SetUp() override
    {
        SubstanceTest::SetUp();
        SetBaseFolderPath(m_Files.path);
        new PathNamePersistentManager();
    }
    void TearDown() override
    {
        SubstanceTest::TearDown();
        DestroyPersistentManager();
        SetBaseFolderPath("");
    }
    TemporaryDirectory m_Files;
};
} // namespace

TEST_F(ProceduralTextureFileTest, AStoredSizeWithoutPixelsShowsThePlaceholderAndReloadsFromItsFile)
{
    std::string path = m_Files.path + "/procedural.assets";
    {
        ProceduralTexture* stored = MakeTexture(5);
        stored->SetName("Stored");
        stored->SetBakedData(nullptr, 0, {256, 256, 1, kTexFormatRGBA32});
        SerializedFileWriter writer;
        writer.AddObject(1, *stored);
        ASSERT_TRUE(writer.WriteToFile(path));
    }
    Calls().Clear();
    ProceduralTexture* texture =
        static_cast<ProceduralTexture*>(PPtrToObject(GetPersistentManager().InstanceIdForFileAndLocalId(path, 1)));
    ASSERT_NE(texture, nullptr);
    Keep(texture);
    EXPECT_EQ(texture->GetState(), ProceduralTexture::kStatePlaceholder);
    EXPECT_EQ(texture->GetBakedParameters().width, 256);
    ASSERT_EQ(Calls().Count("UploadTexture2D"), 1);
    EXPECT_EQ(Calls().Calls("UploadTexture2D")[0].Int(kUploadWidth), 1);

    texture->SetName("Renamed");
    texture->UnloadFromDevice(false);
    EXPECT_EQ(texture->GetState(), ProceduralTexture::kStateNothing);
    texture->ReloadToDevice();
    EXPECT_STREQ(texture->GetName(), "Stored");
    EXPECT_EQ(texture->GetState(), ProceduralTexture::kStatePlaceholder);
}

TEST_F(SubstanceTest, AMaterialReadOnTheLoadingThreadIsQueuedForLinkingThereAndComputedAfterwards)
{
    const float teal[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    SubstanceArchive* archive = MakeArchive({{"Tile", 10, {0, 0.5f, 0.5f, 1}, 2}});
    ProceduralTexture* texture = MakeTexture(13);
    ProceduralMaterial* material = MakeMaterial(archive, {texture}, ColorInputs(10, teal, 2), "Tile",
                                                ProceduralMaterial::kLoadWhileLoading, ProceduralMaterial::kFlagReadable,
                                                false);
    // The loading thread's step resolves the references there and queues the link.
    std::thread([&] { material->AfterLoadThreaded(); }).join();
    EXPECT_TRUE(System().IsInLinkQueue(material));
    EXPECT_EQ(material->GetArchive(), archive);
    EXPECT_EQ(texture->GetMaterial(), material);
    // The main thread's step after a threaded read leaves the queues as they are.
    material->AfterLoad(AfterLoadMode(kAfterLoadFromDisk | kAfterLoadThreaded));
    EXPECT_EQ(System().GetQueuedCount(), 0u);
    EXPECT_EQ(System().GetLinkQueueSize(), 1u);

    ComputeAll();
    EXPECT_EQ(texture->GetState(), ProceduralTexture::kStateGenerated);
    EXPECT_EQ(FirstPixel(*texture), (std::vector<uint8_t>{0, 128, 128, 255}));
}
