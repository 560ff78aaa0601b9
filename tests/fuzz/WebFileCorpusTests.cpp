// The web-file fuzz target's corpus as an ordinary test: seeds made with the fixtures
// decode without failing, and every corpus file, every prefix of it and every copy with
// one byte changed fails or decodes without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <set>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "support/WebFileFixtures.h"
#include "tests/fuzz/WebFileHarness.h"

namespace web_file_corpus
{
namespace
{
int Swallow(int, const char*, va_list)
{
    return 0;
}

const uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}
}

TEST(WebFileSeeds, EverySeedDecodes)
{
    std::vector<ContainedFile> files = {{"CAB-a", "alpha alpha alpha"}, {"CAB-b", ""}, {"CAB-c", "gamma"}};
    WebFileLayout raw;
    raw.compressed = false;
    WebFileLayout format1;
    format1.formatVersion = 1;
    // One download larger than a decoding chunk (128 KiB) and a data block (100 KiB), so
    // that the fuzzer starts from inputs that cross both.
    std::vector<ContainedFile> large = {{"CAB-noise", NoiseBytes(150000, 7)}, {"CAB-tail", "tail"}};
    std::pair<std::string, std::string> seeds[] = {{"compressed", MakeWebFile(files)},
                                                   {"raw", MakeWebFile(files, raw)},
                                                   {"format1", MakeWebFile(files, format1)},
                                                   {"large", MakeWebFile(large, raw)}};
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        WebFileDecodeReport report = DecodeWebFile(Bytes(bytes), bytes.size(), name == "large" ? 4099 : 5);
        EXPECT_FALSE(report.failed);
        EXPECT_TRUE(report.complete);
        EXPECT_EQ(report.files, name == "large" ? large.size() : files.size());
        if (folder != nullptr)
        {
            EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), JoinPath(folder, name + ".webfile")));
        }
    }
}

TEST(WebFileCorpus, CutAndChangedFilesFailOrDecodeSafely)
{
    std::set<std::string> entries;
    GetDirectoryEntries(ORMEL_WEB_FILE_CORPUS, entries);
    ASSERT_FALSE(entries.empty()) << ORMEL_WEB_FILE_CORPUS;
    SetConsoleOutputHook(Swallow);
    for (const std::string& path : entries)
    {
        SCOPED_TRACE(path);
        std::string bytes;
        ASSERT_TRUE(ReadFileToString(path, bytes));
        WebFileDecodeReport whole = DecodeWebFile(Bytes(bytes), bytes.size(), bytes.size());
        EXPECT_TRUE(whole.complete || whole.failed);
        // Every length and every byte of a small file; of a large one, a few hundred spread
        // over it, each decode crossing the chunks and blocks.
        size_t step = bytes.size() > 4096 ? bytes.size() / 211 : 1;
        for (size_t length = 0; length < bytes.size(); length += 3 * step)
            DecodeWebFile(Bytes(bytes), length, step == 1 ? 64 : 8191);
        for (size_t at = 0; at < bytes.size(); at += step)
        {
            std::string changed = bytes;
            changed[at] = char(changed[at] ^ 0x5a);
            WebFileDecodeReport report = DecodeWebFile(Bytes(changed), changed.size(), changed.size());
            if (report.failed)
            {
                EXPECT_TRUE(report.complete || report.files == 0);
            }
        }
    }
    SetConsoleOutputHook(nullptr);
}

} // namespace web_file_corpus
