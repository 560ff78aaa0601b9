// The procedural materials' fuzz targets' corpora as ordinary tests: the seeds (packages of
// each generator, output cache files of each format, the three stored forms) read whole and
// are used, and every corpus file, every prefix of it and every copy with one byte changed
// goes through the same code without a fault: computed outputs hold exactly the engine's
// chain, accepted cache files upload within their bytes, and stored forms written again read
// back.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpora are made so).

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Substance/SubstanceArchive.h"
#include "support/SubstanceGraphs.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/StoredFormSupport.h"
#include "tests/fuzz/SubstanceHarness.h"

namespace substance_corpus
{
namespace
{
int Swallow(int, const char*, va_list)
{
    return 0;
}

// Sends console output to Swallow for the length of a scope. The destructor sets the hook to null
// and does not bring back an earlier one, so of two nested objects the inner one would end the
// quiet for both.
class QuietConsole
{
public:
    QuietConsole() { SetConsoleOutputHook(Swallow); }
    ~QuietConsole() { SetConsoleOutputHook(nullptr); }
};

const float kColor[4] = {0.25f, 0.5f, 0.75f, 1.0f};

std::vector<std::pair<const char*, std::vector<uint8_t>>> PackageSeeds()
{
    texkit::KitGraph gradient = MakeGradientGraph("Ramp", 20, kColor, kColor, 3);
    return {{"color", MakePackage({MakeColorGraph("Tile", 10, kColor, 2)})},
            {"gradient_and_image",
             MakePackage({gradient, MakeImageGraph("Photo", 30, kSubstanceImageRGB16, 2)})},
            {"three_graphs", MakePackage({MakeColorGraph("A", 1, kColor, 1), MakeColorGraph("B", 11, kColor, 0),
                                          MakeImageGraph("C", 21, kSubstanceImageAlpha8, 1)})}};
}

// A cache file of a size, mip count and kit format, with the tag of the texture "Format".
std::vector<uint8_t> CacheFile(uint8_t formatClass, int width, int height, int mips, uint8_t kitFormat)
{
    const TextureFormat format = kitFormat == 7 ? kTexFormatPVRTC_RGBA4 : kTexFormatRGBA32;
    // A mip count of 0 stands for the full chain, and the record keeps the 0 while the byte count
    // covers the real levels. A size of 8 x 2 gives four: 8 x 2, 4 x 1, 2 x 1 and 1 x 1.
    const int levels = mips != 0 ? mips : CalculateMipMapCount(width, height, 1);
    const int32_t bytes = int32_t(ComputeMipChainSize(width, height, format, levels));
    SubstanceOutputTexture record{};
    record.width = uint16_t(width);
    record.height = uint16_t(height);
    record.format = kitFormat;
    record.mipCount = uint8_t(mips);
    // Byte 0 is the format class, bytes 1 to 16 the start of the record, bytes 17 to 20 the pixel
    // byte count, and the pixels follow. The harness takes byte 0 off before it writes the cache
    // file, which leaves a header of 20 bytes there.
    std::vector<uint8_t> file(1 + 20 + size_t(bytes), 0x3C);
    file[0] = formatClass;
    memcpy(&file[1], &record, 16);
    memcpy(&file[17], &bytes, 4);
    return file;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> CacheFileSeeds()
{
    return {{"rgba_one_level", CacheFile(1, 4, 4, 1, 0)},
            {"rgba_full_chain", CacheFile(3, 8, 2, 0, 0)},
            {"pvrtc_full_chain", CacheFile(0, 16, 8, 0, 7)}};
}

// Puts the tag in front of what WriteStream gives for the object, with nothing in between.
// ReadTaggedSubstanceStoredForm picks the class from that first byte, so tag and type have to
// agree.
template <class T>
std::vector<uint8_t> Tagged(uint8_t tag, T& object)
{
    ByteBuffer bytes = WriteStream(object);
    std::vector<uint8_t> tagged{tag};
    tagged.insert(tagged.end(), bytes.begin(), bytes.end());
    return tagged;
}

// The caller owns the object and has to end it with DeleteObject.
template <class T>
T* Make(ClassID classID)
{
    T* object = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
    object->Reset();
    object->SetName("Seed");
    return object;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> StoredFormSeeds()
{
    SubstanceArchive* archive = Make<SubstanceArchive>(kClassSubstanceArchive);
    // Entry 1 is the package with the gradient and the image, so the order in PackageSeeds decides
    // what the archive carries. The bytes are copied because the returned list is gone after this
    // statement.
    std::vector<uint8_t> package = PackageSeeds()[1].second;
    archive->SetPackageData(package.data(), package.size());

    ProceduralMaterial* material = Make<ProceduralMaterial>(kClassProceduralMaterial);
    material->GetTextureReferences().resize(2);
    SubstanceInput clamped;
    clamped.name = "roughness";
    clamped.internalType = 0;
    clamped.flags = kSubstanceInputClamped;
    clamped.maximum = 1.0f;
    clamped.componentLabels = {"r"};
    clamped.alteredTexturesUID = {3, 4};
    SubstanceInput choice;
    choice.name = "pattern";
    choice.type = kSubstanceKindEnumeration;
    choice.internalType = 4;
    // The values leave a gap, and none of the numbers ApplyHostileValues hands in equals 2 or 5.
    choice.enumValues = {{2, "two"}, {5, "five"}};
    SubstanceInput photo;
    photo.name = "photo";
    photo.type = kSubstanceKindTexture;
    photo.internalType = kSubstanceImageType;
    SubstanceInput size;
    size.name = "$outputsize";
    size.internalType = 8;
    // Substance gives $outputsize as powers of two, so 3 and 3 mean 8 x 8 pixels.
    size.value.scalar[0] = size.value.scalar[1] = 3;
    material->GetInputs() = {clamped, choice, photo, size};
    material->SetFlag(ProceduralMaterial::kFlagReadable | ProceduralMaterial::kFlagConstantSizeAndSeed);
    material->GetHash().bytes[0] = 9;

    ProceduralTexture* texture = Make<ProceduralTexture>(kClassProceduralTexture);
    texture->SetSubstanceTextureUID(0x0000000500000009ull);
    texture->SetAlphaSource(2);
    texture->SetFormatClass(1);
    // Three levels of 4 x 4, 2 x 2 and 1 x 1 are 21 pixels, or 84 bytes at four bytes each. The
    // size, level count and format passed with the data have to describe the same chain.
    std::vector<uint8_t> pixels(ComputeMipChainSize(4, 4, kTexFormatRGBA32, 3), 0x77);
    texture->SetBakedData(pixels.data(), pixels.size(), {4, 4, 3, kTexFormatRGBA32});

    std::vector<std::pair<const char*, std::vector<uint8_t>>> seeds = {
        {"archive", Tagged(kStoredSubstanceArchive, *archive)},
        {"material", Tagged(kStoredProceduralMaterial, *material)},
        {"texture", Tagged(kStoredProceduralTexture, *texture)}};
    // The seeds hold bytes already written out, so the objects are no longer needed.
    DeleteObject(texture);
    DeleteObject(material);
    DeleteObject(archive);
    return seeds;
}
} // namespace

// Runs each seed through the harness function that its corpus test uses. The folder names given to
// WriteSeedFiles have to match those the corpus tests read.
TEST(SubstanceSeeds, EverySeedIsTakenWhole)
{
    QuietConsole quiet;
    std::vector<std::pair<const char*, std::vector<uint8_t>>> packages = PackageSeeds();
    for (const auto& [name, bytes] : packages)
    {
        SCOPED_TRACE(name);
        TextureKitPackageReport report = LinkAndComputePackage(bytes.data(), bytes.size());
        EXPECT_TRUE(report.accepted);
        // The size check can only turn from true to false, so a package with no computed output
        // would pass it. This count shows that sizes were really compared.
        EXPECT_GT(report.outputsComputed, 0);
        EXPECT_TRUE(report.sizesMatch);
    }
    WriteSeedFiles(packages, "texture_kit_package");

    std::vector<std::pair<const char*, std::vector<uint8_t>>> caches = CacheFileSeeds();
    for (const auto& [name, bytes] : caches)
    {
        SCOPED_TRACE(name);
        ProceduralCacheFileReport report = ReadProceduralCacheFile(bytes.data(), bytes.size());
        EXPECT_TRUE(report.accepted);
        EXPECT_TRUE(report.uploadWithinData);
    }
    WriteSeedFiles(caches, "procedural_cache_file");

    std::vector<std::pair<const char*, std::vector<uint8_t>>> forms = StoredFormSeeds();
    for (const auto& [name, bytes] : forms)
    {
        SCOPED_TRACE(name);
        SubstanceStoredFormReport report = ReadTaggedSubstanceStoredForm(bytes.data(), bytes.size());
        EXPECT_FALSE(report.outOfBounds);
        EXPECT_TRUE(report.uploadsWithinData);
        EXPECT_TRUE(report.rewrittenReadsBack);
    }
    WriteSeedFiles(forms, "procedural_stored_form");
}

// Whether a damaged package is accepted is left open, since some changes still make a readable
// one. A refused package computes nothing and keeps sizesMatch at its starting value, which
// therefore has to be true.
TEST(SubstanceCorpus, CutAndChangedPackagesLinkAndComputeSafely)
{
    QuietConsole quiet;
    ReadCutAndChangedCorpus(ORMEL_SUBSTANCE_CORPUS "/texture_kit_package", {0x01, 0x80, 0xff},
                            [](const uint8_t* data, size_t size) {
                                EXPECT_TRUE(LinkAndComputePackage(data, size).sizesMatch);
                            });
}

// Changes start after byte 0, so the format class stays and the flips land in the record, the byte
// count and the pixels. A refused file uploads nothing and passes.
TEST(SubstanceCorpus, CutAndChangedCacheFilesAreReadOnlyWhole)
{
    QuietConsole quiet;
    ReadCutAndChangedCorpus(ORMEL_SUBSTANCE_CORPUS "/procedural_cache_file", {0x01, 0x80, 0xff},
                            [](const uint8_t* data, size_t size) {
                                EXPECT_TRUE(ReadProceduralCacheFile(data, size).uploadWithinData);
                            });
}

TEST(SubstanceCorpus, CutAndChangedStoredFormsReadUseAndWriteSafely)
{
    QuietConsole quiet;
    ReadCutAndChangedCorpus(ORMEL_SUBSTANCE_CORPUS "/procedural_stored_form", {0x01, 0x5a, 0xff},
                            [](const uint8_t* data, size_t size) {
                                // Running out of bounds is not checked here, because a cut form
                                // may well do so. The empty prefix returns an untouched report, so
                                // both fields checked below must start as true.
                                SubstanceStoredFormReport report = ReadTaggedSubstanceStoredForm(data, size);
                                EXPECT_TRUE(report.uploadsWithinData);
                                EXPECT_TRUE(report.rewrittenReadsBack);
                            });
}

} // namespace substance_corpus
