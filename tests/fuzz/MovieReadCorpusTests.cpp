// The movie fuzz target's corpus as an ordinary test: seeds written with libtheora read and
// sample every frame, and every corpus file, its prefixes and copies with one byte changed are
// refused or read without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Runtime/Core/Log/LogMessage.h"
#include "tests/fuzz/MovieReadHarness.h"
#include "tools/databuilder/TheoraMovie.h"

namespace
{
const uint8_t* MovieBytes(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}

std::string GradientMovie(int width, int height, int frames, bool sound)
{
    TheoraMovieSettings settings;
    settings.width = width;
    settings.height = height;
    settings.frames = frames;
    settings.fpsNumerator = 24;
    settings.soundTrack = sound;
    return EncodeTheoraMovie(settings, [width, height](int frame, uint8_t* bgra) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                uint8_t* p = bgra + ((size_t)y * (size_t)width + (size_t)x) * 4u;
                p[0] = (uint8_t)(x * 8 + frame);
                p[1] = (uint8_t)(y * 8);
                p[2] = (uint8_t)(frame * 30);
                p[3] = 255;
            }
    });
}
// The first page's checksum again after its bytes were changed (readers skip a page whose
// checksum fails): CRC-32 of polynomial 0x04C11DB7 over the page with the field zeroed.
void ResealFirstOggPage(std::string& bytes)
{
    const size_t segments = (uint8_t)bytes[26];
    size_t length = 27 + segments;
    for (size_t at = 0; at < segments; ++at)
        length += (uint8_t)bytes[27 + at];
    for (int at = 22; at < 26; ++at)
        bytes[at] = 0;
    uint32_t crc = 0;
    for (size_t at = 0; at < length; ++at)
    {
        crc ^= (uint32_t)(uint8_t)bytes[at] << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int at = 0; at < 4; ++at)
        bytes[22 + at] = (char)(crc >> (8 * at));
}
} // namespace

TEST(MovieReadSeeds, EverySeedReadsAndSamplesItsFrames)
{
    const struct
    {
        const char* name;
        std::string bytes;
        int frames;
    } seeds[] = {
        {"small", GradientMovie(16, 16, 3, false), 3},
        {"odd_size_with_sound", GradientMovie(18, 10, 4, true), 4},
        {"one_frame", GradientMovie(32, 32, 1, false), 1},
    };
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const auto& seed : seeds)
    {
        SCOPED_TRACE(seed.name);
        const MovieReadReport report = ReadMovieFromMemory(MovieBytes(seed.bytes), seed.bytes.size());
        EXPECT_TRUE(report.opened);
        EXPECT_EQ(report.frames, seed.frames);
        if (folder != nullptr)
        {
            std::filesystem::create_directories(std::string(folder) + "/movie_reading");
            std::ofstream(std::string(folder) + "/movie_reading/" + seed.name, std::ios::binary) << seed.bytes;
        }
    }
    // Zero sizes and an undefined rate in the identification header are refused by name:
    // macroblocks (10), picture (14) and rate numerator (22) bytes after its start.
    const std::string good = GradientMovie(16, 16, 2, false);
    const size_t header = 27 + (uint8_t)good[26];
    const struct
    {
        const char* name;
        size_t at;
        size_t count;
    } broken[] = {{"zero_frame_size", 10, 4}, {"zero_picture_size", 14, 6}, {"zero_rate", 22, 4}};
    for (const auto& patch : broken)
    {
        SCOPED_TRACE(patch.name);
        std::string bytes = good;
        for (size_t at = 0; at < patch.count; ++at)
            bytes[header + patch.at + at] = 0;
        ResealFirstOggPage(bytes);
        EXPECT_FALSE(ReadMovieFromMemory(MovieBytes(bytes), bytes.size()).opened);
        if (folder != nullptr)
            std::ofstream(std::string(folder) + "/movie_reading/" + patch.name, std::ios::binary) << bytes;
    }
    // Nothing, and a text, are refused.
    EXPECT_FALSE(ReadMovieFromMemory(nullptr, 0).opened);
    const std::string text = "OggS is not enough";
    EXPECT_FALSE(ReadMovieFromMemory(MovieBytes(text), text.size()).opened);
}

TEST(MovieReadCorpus, CutAndChangedMoviesAreRefusedOrReadSafely)
{
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(ORMEL_MOVIE_READING_CORPUS))
        entries.insert(entry.path().string());
    ASSERT_FALSE(entries.empty());
    SetConsoleOutputHook([](int, const char*, va_list) { return 0; });
    for (const std::string& path : entries)
    {
        SCOPED_TRACE(path);
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ReadMovieFromMemory(MovieBytes(bytes), bytes.size());
        const size_t stride = std::max<size_t>(1, bytes.size() / 40);
        for (size_t length = 0; length < bytes.size(); length += stride)
        {
            const std::string cut = bytes.substr(0, length);
            ReadMovieFromMemory(MovieBytes(cut), cut.size());
        }
        for (size_t at = 1; at < bytes.size(); at += stride)
        {
            std::string changed = bytes;
            changed[at] = (char)(changed[at] ^ 0xA5);
            ReadMovieFromMemory(MovieBytes(changed), changed.size());
        }
    }
    SetConsoleOutputHook(nullptr);
}
