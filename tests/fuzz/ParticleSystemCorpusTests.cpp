// The particle-system fuzz target's seeds and corpus as ordinary tests: the seeds read whole,
// evaluate, read back as written and draw with the renderer that follows them (or a default one); every corpus file, every prefix of it and every copy with
// one byte changed is read, checked and evaluated without a fault. A stored system is a few
// kilobytes: the corpus replay takes every 16th prefix and each byte changed once, by one of the
// three flips in turn (in a file of a system and a renderer, the renderer's bytes), so that it
// stays a matter of seconds.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/particle_system; the
// committed corpus leaves out the defaults, which the other two seeds' layouts hold.

#include <gtest/gtest.h>

#include "tests/fuzz/LogTally.h"
#include "tests/fuzz/ParticleSystemHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/StoredFormSupport.h"

TEST(ParticleSystemFuzzSeeds, EverySeedReadsWholeEvaluatesAndReadsBack)
{
    for (const auto& [name, bytes] : ParticleSystemSeeds())
    {
        ParticleSystemFuzzReport report = EvaluateParticleSystemInput(bytes.data(), bytes.size());
        EXPECT_FALSE(report.outOfBounds) << name;
        EXPECT_GT(report.evaluations, 500) << name;
        EXPECT_GT(report.finite, 0) << name;
        EXPECT_TRUE(report.rereadWhole) << name;
        EXPECT_EQ(report.rendererDrawn, std::string(name).rfind("renderer_", 0) == 0) << name;
    }
    // A system cut short is reported out of bounds, and still evaluates.
    const std::vector<uint8_t> plain = ParticleSystemSeeds()[0].second;
    ParticleSystemFuzzReport cut = EvaluateParticleSystemInput(plain.data(), plain.size() / 2);
    EXPECT_TRUE(cut.outOfBounds);
    EXPECT_TRUE(cut.rereadWhole);
    EXPECT_EQ(cut.particles, 8u);
    WriteSeedFiles(ParticleSystemSeeds(), "particle_system");
}

TEST(ParticleSystemFuzzCorpus, StoredSystemsReadAndEvaluateSafely)
{
    std::set<std::string> entries;
    GetDirectoryEntries(ORMEL_PARTICLE_SYSTEM_CORPUS, entries);
    ASSERT_FALSE(entries.empty());
    // The damaged systems' reports are counted, not written to the console.
    LogTally quiet;
    const uint8_t flips[] = {0x80, 0x7F, 0xFF};
    for (const std::string& path : entries)
    {
        SCOPED_TRACE(path);
        std::string text;
        ASSERT_TRUE(ReadFileToString(path, text));
        std::vector<uint8_t> bytes(text.begin(), text.end());
        for (size_t length = 0; length < bytes.size(); length += 16)
            EvaluateParticleSystemInput(bytes.data(), length);
        // A system followed by a renderer: the system's bytes are the other files' layouts,
        // changed there; here the renderer's are.
        const size_t first = path.find("renderer_") != std::string::npos
                                 ? StoredParticleSystemLength(bytes.data(), bytes.size())
                                 : 0;
        for (size_t at = first; at < bytes.size(); ++at)
        {
            std::vector<uint8_t> changed = bytes;
            changed[at] = (uint8_t)(changed[at] ^ flips[at % 3]);
            EvaluateParticleSystemInput(changed.data(), changed.size());
        }
    }
}
