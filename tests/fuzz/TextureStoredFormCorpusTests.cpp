// The texture fuzz target's corpus as an ordinary test: seeds written by the engine read
// back whole and upload, and every corpus file, every prefix of it and every copy with one
// byte changed reads, uploads and is used without a fault, never handing the device fewer
// bytes than it reads, and what the engine writes again reads back.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/SparseTexture.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/fuzz/StoredFormSupport.h"
#include "tests/fuzz/TextureStoredFormHarness.h"

namespace texture_stored_form_corpus
{
namespace
{
int Swallow(int, const char*, va_list)
{
    return 0;
}

struct Seed
{
    std::string name;
    TextureStoredForm form;
    int npotLevel;
    ByteBuffer bytes;
    bool hasPixels;
    int uploads;
};

template <class T>
ByteBuffer Stored(const std::function<void(T&)>& make)
{
    T* texture = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    texture->SetName("Seed");
    make(*texture);
    ByteBuffer bytes = WriteStream(*texture);
    DeleteObject(texture);
    return bytes;
}

// Pixels that are not all alike, so that the decoders and blits see something.
void Fill(uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        data[i] = (uint8_t)(i * 37 + 11);
}

std::vector<Seed> MakeSeeds()
{
    auto flat = [](int width, int height, TextureFormat format, int flags, bool readable) {
        return Stored<Texture2D>([=](Texture2D& texture) {
            texture.InitTexture(width, height, format, flags, 1);
            Fill(texture.GetRawImageData(), texture.GetCompleteImageSize());
            texture.SetIsReadable(readable);
        });
    };
    ByteBuffer cube = Stored<Cubemap>([](Cubemap& texture) {
        texture.InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask, 6);
        Fill(texture.GetRawImageData(), 6 * texture.GetCompleteImageSize());
        texture.m_SourceTextures[2].SetInstanceID(6);
    });
    ByteBuffer volume = Stored<Texture3D>([](Texture3D& texture) {
        texture.InitTexture(4, 4, 2, kTexFormatAlpha8, true);
        Fill(texture.GetVoxelData(), texture.GetDataSize());
    });
    ByteBuffer sparse = Stored<SparseTexture>([](SparseTexture& texture) { texture.SetColorSpaceNoApply(1); });

    // Uploads on the device: each texture goes up after loading, after Apply and after the
    // reload (once each, twice where it is padded into two device textures); a texture that
    // gave its pixels up goes up only after loading.
    return {{"rgba32_mips", kStoredTexture2D, 2, flat(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask, true), true, 3},
            {"rgb24_padded", kStoredTexture2D, 1, flat(5, 3, kTexFormatRGB24, Texture2D::kMipmapMask, true), true, 6},
            {"dxt1_not_readable", kStoredTexture2D, 2, flat(6, 6, kTexFormatDXT1, 0, false), true, 2},
            {"etc2_pot_only", kStoredTexture2D, 0, flat(6, 5, kTexFormatETC2_RGBA8, 0, true), true, 6},
            {"cubemap", kStoredCubemap, 2, cube, true, 3},
            {"volume", kStoredTexture3D, 2, volume, true, 3},
            {"sparse", kStoredSparseTexture, 2, sparse, false, 0}};
}
} // namespace

TEST(TextureStoredFormSeeds, EverySeedReadsWholeAndUploads)
{
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    SetConsoleOutputHook(Swallow);
    for (const Seed& seed : MakeSeeds())
    {
        SCOPED_TRACE(seed.name);
        ByteBuffer tagged = TaggedStoredForm((uint8_t)(seed.form + kTextureStoredFormCount * seed.npotLevel), seed.bytes);
        TextureStoredFormReport report = ReadTaggedTextureStoredForm(tagged.data(), tagged.size());
        EXPECT_FALSE(report.outOfBounds);
        EXPECT_EQ(report.hasPixels, seed.hasPixels);
        EXPECT_EQ(report.uploads, seed.uploads);
        EXPECT_TRUE(report.uploadsWithinData);
        EXPECT_TRUE(report.rewrittenReadsBack);
        if (folder != nullptr)
        {
            EXPECT_TRUE(WriteBytesToFile(tagged.data(), tagged.size(), JoinPath(folder, seed.name + ".stored")));
        }
    }
    SetConsoleOutputHook(nullptr);
}

TEST(TextureStoredFormCorpus, CutAndChangedFormsReadUploadAndWriteSafely)
{
    SetConsoleOutputHook(Swallow);
    ReadCutAndChangedCorpus(ORMEL_TEXTURE_STORED_FORM_CORPUS, {0x01, 0x5a, 0x80, 0xff},
                            [](const uint8_t* data, size_t size) {
                                TextureStoredFormReport report = ReadTaggedTextureStoredForm(data, size);
                                EXPECT_TRUE(report.uploadsWithinData);
                                EXPECT_TRUE(report.rewrittenReadsBack);
                            });
    SetConsoleOutputHook(nullptr);
}

} // namespace texture_stored_form_corpus
