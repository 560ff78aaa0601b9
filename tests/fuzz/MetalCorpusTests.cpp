// The Metal fuzz targets' seeds and corpora as ordinary tests: the seeds reach the working
// paths, and every corpus file, every prefix of it and every copy with one byte changed runs
// without a fault, a call Metal refuses or a texture that lost its data.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/metal_library_source,
// <folder>/metal_texture_upload and <folder>/metal_program_text (the committed corpus is made
// so).

#include <gtest/gtest.h>

#include <string>

#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/MetalHarness.h"
#include "tests/fuzz/SeedFiles.h"

TEST(MetalFuzzSeeds, EverySeedReachesTheWorkingPaths)
{
    LogRecorder quiet;
    for (const auto& [name, bytes] : MetalLibrarySeeds())
    {
        MetalLibraryReport report = ReadMetalLibrarySource(bytes.data(), bytes.size());
        EXPECT_GE(report.entryPoints, 1) << name;
        EXPECT_TRUE(report.functionsMade) << name;
    }
    for (const auto& [name, bytes] : MetalUploadSeeds())
    {
        MetalUploadReport report = UploadMetalTextureBytes(bytes.data(), bytes.size());
        EXPECT_TRUE(report.ran) << name;
        EXPECT_EQ(report.textureMade, std::string(name) != "dxt5_refused") << name;
        EXPECT_TRUE(report.noRefusedCalls) << name << ": " << report.refusal;
        EXPECT_TRUE(report.contentsKept) << name;
    }
    for (const auto& [name, bytes] : MetalProgramSeeds())
    {
        MetalProgramReport report = BuildMetalProgramText(bytes.data(), bytes.size());
        EXPECT_TRUE(report.variantsSound) << name;
        EXPECT_TRUE(report.patchesSound) << name;
        // The fog member goes before the first "};" after the struct's head, wherever that is.
        bool patched = std::string(name).rfind("translated_", 0) == 0 || std::string(name) == "fragment_struct_closed_later";
        EXPECT_EQ(report.fogVariants, patched ? 3 : 0) << name;
        bool entry = std::string(name) != "header_only" && std::string(name) != "anchors_in_the_header";
        EXPECT_EQ(report.supported, entry) << name;
    }
    WriteSeedFiles(MetalLibrarySeeds(), "metal_library_source");
    WriteSeedFiles(MetalUploadSeeds(), "metal_texture_upload");
    WriteSeedFiles(MetalProgramSeeds(), "metal_program_text");
}

TEST(MetalFuzzCorpus, ProgramTextsGetFogVariantsOnlyFromSoundPatches)
{
    LogRecorder quiet;
    int files = ReplayCorpusFiles(ORMEL_METAL_CORPUS "/metal_program_text", [](const uint8_t* data, size_t size) {
        MetalProgramReport report = BuildMetalProgramText(data, size);
        ASSERT_TRUE(report.variantsSound);
        ASSERT_TRUE(report.patchesSound);
    });
    EXPECT_GT(files, 0);
}

TEST(MetalFuzzCorpus, LibrarySourcesGiveFunctionsOfTheirEntryPoints)
{
    LogRecorder quiet;
    int files = ReplayCorpusFiles(ORMEL_METAL_CORPUS "/metal_library_source", [](const uint8_t* data, size_t size) {
        ASSERT_TRUE(ReadMetalLibrarySource(data, size).functionsMade);
    });
    EXPECT_GT(files, 0);
}

TEST(MetalFuzzCorpus, UploadsReadOnlyTheirDataAndAskNothingMetalRefuses)
{
    LogRecorder quiet;
    int files = ReplayCorpusFiles(ORMEL_METAL_CORPUS "/metal_texture_upload", [](const uint8_t* data, size_t size) {
        MetalUploadReport report = UploadMetalTextureBytes(data, size);
        ASSERT_TRUE(report.noRefusedCalls) << report.refusal;
        ASSERT_TRUE(report.contentsKept);
    });
    EXPECT_GT(files, 0);
}
