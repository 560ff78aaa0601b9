// The audio fuzz targets' corpora as ordinary tests: seeds made with the sound fixtures
// decode, and every corpus file, its prefixes and copies with one byte changed fail or play
// without a fault; the web-stream corpus steers the file callbacks the same way.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpora are made so).

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <set>
#include <string>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "support/AudioFixtures.h"
#include "tests/fuzz/AudioDecodeHarness.h"

namespace audio_decode_corpus
{
namespace
{
const uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}

// The selector byte: the load kind in bits 3-4, the suggested type in bits 0-2.
std::string Seed(uint8_t kind, uint8_t type, const std::string& sound)
{
    return std::string(1, (char)(kind << 3 | type)) + sound;
}

void Replay(const char* folder, int (*step)(const std::string&))
{
    std::set<std::string> entries;
    GetDirectoryEntries(folder, entries);
    ASSERT_FALSE(entries.empty()) << folder;
    SetConsoleOutputHook([](int, const char*, va_list) { return 0; });
    for (const std::string& path : entries)
    {
        SCOPED_TRACE(path);
        std::string bytes;
        ASSERT_TRUE(ReadFileToString(path, bytes));
        step(bytes);
        // Prefixes and one changed byte at a time, a few dozen of each spread over the file.
        const size_t stride = std::max<size_t>(1, bytes.size() / 40);
        for (size_t length = 0; length < bytes.size(); length += stride)
            step(bytes.substr(0, length));
        for (size_t at = 1; at < bytes.size(); at += stride)
        {
            std::string changed = bytes;
            changed[at] = (char)(changed[at] ^ 0xA5);
            step(changed);
        }
    }
    SetConsoleOutputHook(nullptr);
}
} // namespace

TEST(AudioDecodeSeeds, EverySeedMakesASound)
{
    const std::vector<float> mono = SineFixture(1, 48000, 440.0f, 3000);
    const std::vector<float> stereo = SineFixture(2, 22050, 330.0f, 3000);
    const std::pair<std::string, std::string> seeds[] = {
        {"wav16", Seed(0, 1, EncodeWavFixture(1, 48000, 16, false, mono))},
        {"wav8-stereo", Seed(2, 0, EncodeWavFixture(2, 22050, 8, false, stereo))},
        {"wav-float", Seed(1, 0, EncodeWavFixture(1, 48000, 32, true, mono))},
        {"aiff24", Seed(0, 2, EncodeAiffFixture(2, 22050, 24, stereo))},
        {"vorbis", Seed(0, 3, EncodeVorbisFixture(2, 22050, stereo))},
        {"vorbis-stream", Seed(2, 3, EncodeVorbisFixture(1, 48000, mono))},
        {"mp3-compressed", Seed(1, 4, EncodeMp3Fixture(1, 48000, mono))},
        {"mp3-stream", Seed(3, 4, EncodeMp3Fixture(2, 22050, stereo))},
        {"mod", Seed(0, 5, EncodeModFixture())},
        {"mod-stream", Seed(2, 0, EncodeModFixture())},
    };
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        const AudioDecodeReport report = DecodeSoundFromMemory(Bytes(bytes), bytes.size());
        EXPECT_EQ(report.result, 0);
        EXPECT_GT(report.frames, 0u);
        if (folder != nullptr)
        {
            EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), JoinPath(folder, "audio_decoding/" + name)));
        }
    }
    const std::string xma = Seed(0, 7, EncodeXmaWavFixture());
    EXPECT_EQ(DecodeSoundFromMemory(Bytes(xma), xma.size()).result, 25);
    // 1550 s of a small module is refused from its length, before anything is decoded; not a
    // corpus seed, since its changed copies may decode minutes of sound each.
    const std::string longModule = Seed(0, 5, EncodeModFixture(10, 31, 32));
    EXPECT_EQ(DecodeSoundFromMemory(Bytes(longModule), longModule.size()).result, 12);
}

TEST(AudioDecodeCorpus, CutAndChangedSoundsFailOrPlaySafely)
{
    Replay(ORMEL_AUDIO_DECODING_CORPUS, [](const std::string& bytes) {
        return DecodeSoundFromMemory(Bytes(bytes), bytes.size()).result;
    });
}

TEST(WebStreamCorpus, CallbacksAnswerEveryStepSafely)
{
    // Arrivals, progress, then reads and seeks around the downloaded end.
    const std::string steady =
        std::string("\x7c\x51\x0a\x16\x1a\x1b\x7e\x06\x7c\x06\x4f\x03", 12) + std::string(300, 'x');
    EXPECT_GT(ReadWebStream(Bytes(steady), steady.size()), 0);
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    if (folder != nullptr)
    {
        EXPECT_TRUE(WriteBytesToFile(steady.data(), steady.size(), JoinPath(folder, "web_stream/steady")));
    }
    Replay(ORMEL_WEB_STREAM_CORPUS, [](const std::string& bytes) { return ReadWebStream(Bytes(bytes), bytes.size()); });
}

} // namespace audio_decode_corpus
