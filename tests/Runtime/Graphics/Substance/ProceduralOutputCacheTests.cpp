// The output cache: entry folders named after the hash, files of n + 20 bytes written once a
// run, images uploaded from them without computing, and damaged files deleted and their
// textures computed again.

#include <cstring>
#include <set>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "tests/Runtime/Graphics/Substance/SubstanceTestSupport.h"

namespace
{
const float kAmber[4] = {1.0f, 0.5f, 0.0f, 1.0f};
// The second output of the cached graph: a constant colour.
const uint8_t kSecondPixel[4] = {0, 0, 255, 255};
const uint32_t kBase = 40;
const uint32_t kSecondOutput = kBase + 4;
// 4x4 RGBA32 with one level.
const int64_t kChainBytes = 64;

std::string ReadFile(const std::string& path)
{
    std::string text;
    ReadFileToString(path, text);
    return text;
}

void WriteFile(const std::string& path, const std::string& text)
{
    ASSERT_TRUE(WriteBytesToFile(text.data(), text.size(), path));
}

class OutputCacheTest : public SubstanceTest
{
protected:
    SubstanceArchive* Archive()
    {
        if (m_Archive == nullptr)
        {
            texkit::KitGraph graph = MakeColorGraph("Cached", kBase, kAmber, 2);
            texkit::KitNode second = graph.nodes[0];
            second.uid = kSecondOutput;
            second.sourceA = 0;
            second.colorA[2] = second.colorA[3] = 1.0f;
            graph.nodes.push_back(second);
            m_Archive = MakeArchive(std::vector<texkit::KitGraph>{graph});
        }
        return m_Archive;
    }
    // A material of the cached graph with both outputs, as the next start of the program
    // would load it: new objects with the same hash.
    ProceduralMaterial* Load(uint32_t flags = 0, int behaviour = ProceduralMaterial::kLoadWhileLoadingCached)
    {
        std::vector<ProceduralTexture*> textures = {MakeTexture(kBase + kGraphColorOutput), MakeTexture(kSecondOutput)};
        ProceduralMaterial* material =
            MakeMaterial(Archive(), textures, ColorInputs(kBase, kAmber, 2), "Cached", behaviour, flags, false);
        material->GetHash().bytes[0] = 3;
        material->GetHash().bytes[15] = 200;
        material->AfterLoad(kAfterLoadInstantiate);
        return material;
    }
    std::string FileOf(ProceduralMaterial* material, uint32_t uid)
    {
        return JoinPath(material->GetCacheFolder(), std::to_string(uid) + ".cache");
    }
    // The first pixel each texture of the material received from the device's last upload.
    std::vector<std::vector<uint8_t>> UploadedFirstPixels(ProceduralMaterial* material)
    {
        std::vector<std::vector<uint8_t>> pixels;
        for (ProceduralTexture* texture : material->GetTextureCache())
        {
            std::vector<GfxCall> uploads = CallsForTexture(texture->GetTextureID());
            if (uploads.empty())
            {
                pixels.push_back({});
                continue;
            }
            std::vector<uint8_t> bytes = UploadedBytes(uploads.back());
            bytes.resize(4);
            pixels.push_back(bytes);
        }
        return pixels;
    }
    std::vector<GfxCall> CallsForTexture(TextureID texture)
    {
        std::vector<GfxCall> found;
        for (const GfxCall& call : Calls().Calls("UploadTexture2D"))
            if (call.Int(kUploadTexture) == int64_t(texture))
                found.push_back(call);
        return found;
    }

    SubstanceArchive* m_Archive = nullptr;
};

const std::vector<uint8_t> kComputed = {255, 128, 0, 255};
const std::vector<uint8_t> kSecond(kSecondPixel, kSecondPixel + 4);
} // namespace

TEST_F(OutputCacheTest, TheEntryFolderIsTheHashsBytesInDecimal)
{
    ProceduralMaterial* material = Load();
    EXPECT_EQ(GetLastPathComponent(material->GetCacheFolder()), "300000000000000200");
    material->GetHash() = Hash128();
    EXPECT_EQ(GetLastPathComponent(material->GetCacheFolder()), "0000000000000000");
    EXPECT_TRUE(DirectoryExists(material->GetCacheFolder()));
}

TEST_F(OutputCacheTest, OutputsAreWrittenOnceARunAsTheirRecordTheirByteCountAndTheirPixels)
{
    ProceduralMaterial* material = Load(ProceduralMaterial::kFlagReadable);
    ComputeAll();
    EXPECT_TRUE(material->HasFlag(ProceduralMaterial::kFlagCacheWritten));
    for (uint32_t uid : {kBase + kGraphColorOutput, kSecondOutput})
    {
        std::string file = ReadFile(FileOf(material, uid));
        ASSERT_EQ(int64_t(file.size()), kChainBytes + 20) << uid;
        SubstanceOutputTexture record;
        memcpy(&record, file.data(), 16);
        EXPECT_EQ(record.width, 4);
        EXPECT_EQ(record.height, 4);
        EXPECT_EQ(record.format, 0);
        int32_t byteCount;
        memcpy(&byteCount, file.data() + 16, 4);
        EXPECT_EQ(byteCount, kChainBytes);
        const std::vector<uint8_t> pixel(file.begin() + 20, file.begin() + 24);
        EXPECT_EQ(pixel, uid == kSecondOutput ? kSecond : kComputed);
    }
    std::vector<std::string> names;
    ASSERT_TRUE(CacheReadEntryInfo(material->GetCacheFolder(), nullptr, &names));
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"43.cache", "44.cache"}));

    // A second computation in the run writes nothing.
    DeleteFileOrDirectory(FileOf(material, kSecondOutput));
    DeleteFileOrDirectory(FileOf(material, kBase + kGraphColorOutput));
    System().QueueComputation(material);
    ComputeAll();
    EXPECT_FALSE(RegularFileExists(FileOf(material, kSecondOutput)));
    EXPECT_FALSE(RegularFileExists(FileOf(material, kBase + kGraphColorOutput)));
}

TEST_F(OutputCacheTest, WithEveryFileValidTheKitComputesNothingAndTheCachedImagesAreUploaded)
{
    Load();
    ComputeAll();
    substanceKitResetTesting();
    Calls().Clear();
    ProceduralMaterial* material = Load();
    ComputeAll();
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallPushOutputs), 0u);
    EXPECT_EQ(substanceKitCallCount(kSubstanceCallPushInput), 0u);
    EXPECT_EQ(UploadedFirstPixels(material), (std::vector<std::vector<uint8_t>>{kComputed, kSecond}));
    for (ProceduralTexture* texture : material->GetTextureCache())
        EXPECT_EQ(texture->GetState(), ProceduralTexture::kStateGenerated);
}

TEST_F(OutputCacheTest, AFileThatDoesNotReadWholeIsDeletedAndOnlyItsTextureIsComputed)
{
    ProceduralMaterial* first = Load();
    ComputeAll();
    const std::string colorFile = FileOf(first, kBase + kGraphColorOutput);
    const std::string secondFile = FileOf(first, kSecondOutput);
    const std::string good = ReadFile(colorFile);
    const std::string goodSecond = ReadFile(secondFile);
    auto withCount = [&](int32_t count) {
        std::string text = good;
        memcpy(&text[16], &count, 4);
        return text;
    };
    auto withByte = [&](size_t at, char value) {
        std::string text = good;
        text[at] = value;
        return text;
    };
    // A marker in the second file's pixels shows whether it came from the cache.
    std::string markedSecond = goodSecond;
    markedSecond[20] = 7;
    struct Case
    {
        const char* what;
        std::string colorFile;
    } cases[] = {
        {"cut after the record", good.substr(0, 16)},
        {"a byte count other than the chain's", withCount(kChainBytes - 4)},
        {"a byte count past the file", withCount(kChainBytes + 64)},
        {"a negative byte count", withCount(-20)},
        {"bytes after the pixels", good + "tail"},
        {"a record of another format", withByte(12, 7)},
        {"a record without width", withByte(8, 0)},
        {"more mips than the size has", withByte(14, 4)},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.what);
        WriteFile(colorFile, item.colorFile);
        WriteFile(secondFile, markedSecond);
        Calls().Clear();
        ProceduralMaterial* material = Load();
        ComputeAll();
        // The marker shows that the second texture's image came from its file, not the kit.
        std::vector<uint8_t> marked = kSecond;
        marked[0] = 7;
        EXPECT_EQ(UploadedFirstPixels(material), (std::vector<std::vector<uint8_t>>{kComputed, marked}));
        // The damaged file was replaced by the computed output (its first 8 bytes held an
        // address), the other one kept.
        EXPECT_EQ(ReadFile(colorFile).substr(8), good.substr(8));
        EXPECT_EQ(ReadFile(secondFile), markedSecond);
    }
}
