// The web-request fuzz targets' corpora as an ordinary test: the seeds (header texts, charsets,
// escaped URLs, PNG and JPEG files made with the fixtures) read as they should, and every
// corpus file, every prefix of it and every copy with one byte changed reads without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds into <folder>/web_request_text and
// <folder>/image_decoding (the committed corpora are made so).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ImageFixtures.h"
#include "tests/fuzz/WebRequestHarness.h"

namespace web_request_corpus
{
namespace
{
namespace fs = std::filesystem;

const uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}

void WriteSeed(const char* corpus, const std::string& name, const std::string& bytes)
{
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    if (folder == nullptr)
        return;
    fs::path directory = fs::path(folder) / corpus;
    fs::create_directories(directory);
    std::ofstream(directory / name, std::ios::binary) << bytes;
}

// Each file of the corpus, whole, cut at every length and with each byte changed (a spread
// of them for a large file).
template <class Read>
int ReplayCorpus(const char* folder, Read read)
{
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        read(bytes);
        size_t step = bytes.size() > 2048 ? bytes.size() / 257 : 1;
        for (size_t length = 0; length < bytes.size(); length += step)
            read(bytes.substr(0, length));
        for (size_t at = 0; at < bytes.size(); at += step)
        {
            std::string changed = bytes;
            changed[at] = char(changed[at] ^ 0x5a);
            read(changed);
        }
        ++files;
    }
    return files;
}

class WebRequestCorpus : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { StartWebRequestFuzzing(); }
};
} // namespace

TEST_F(WebRequestCorpus, TextSeedsReadAndEveryDamagedCopyReadsSafely)
{
    const std::pair<const char*, std::string> seeds[] = {
        {"response.text", std::string("\x00", 1) +
                              "HTTP/1.1 301 Moved\r\nLocation: /b\r\n\r\nHTTP/1.1 200 OK\r\nContent-Type: text/plain; "
                              "charset=utf-8\r\nSet-Cookie: a=1\r\nset-cookie: b=2\r\nX-Long: one\r\n  two\r\n\r\n"},
        {"credential.text", std::string("\x00", 1) + "https://us%40er:p%3Aw@host:8443/path?q=a@b#f"},
        {"headers.text", "\x01HTTP/1.1 404 Not Found\r\nContent-Type: text/html;Charset = 'utf-16'\r\nX-A: 1\r\n"
                         "x-a: 2\r\nKey:value\nTwo:  spaces\rHTTP/1.1: late\n"},
        {"charset.text", "\x01" "Content-Type: text/plain; charset=\"utf-8\"; x=1\n"},
        {"latin1.text", "\x01" "Content-Type: text/html; CHARSET=ISO-8859-1\n\xe9t\xe9"},
        {"escaped.text", "\x02" "week=12&name=a+b%2f%c3%bc%41%2%zz%"},
        {"encoded_word.text", "\x02=?utf-8?Q?nom_=C3=A9?= a_b=3D"},
    };
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        FuzzWebRequestText(Bytes(bytes), bytes.size());
        WriteSeed("web_request_text", name, bytes);
    }
    int files = ReplayCorpus(ORMEL_WEB_REQUEST_TEXT_CORPUS,
                             [](const std::string& bytes) { FuzzWebRequestText(Bytes(bytes), bytes.size()); });
    EXPECT_GE(files, 1) << ORMEL_WEB_REQUEST_TEXT_CORPUS;
}

TEST_F(WebRequestCorpus, ImageSeedsDecodeAndEveryDamagedCopyGivesAnImageOrThePlaceholder)
{
    PNGFixture rgb;
    rgb.width = 5;
    rgb.height = 3;
    rgb.colorType = 2;
    for (int i = 0; i < 45; ++i)
        rgb.pixels.push_back(uint8_t(i * 37));
    PNGFixture palette;
    palette.width = 4;
    palette.height = 2;
    palette.colorType = 3;
    palette.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    palette.transparency = {0, 128};
    palette.pixels = {0, 1, 2, 0, 2, 1, 0, 1};
    PNGFixture grey;
    grey.width = 9;
    grey.height = 9;
    grey.colorType = 0;
    grey.bitDepth = 16;
    grey.interlaced = true;
    for (int i = 0; i < 9 * 9 * 2; ++i)
        grey.pixels.push_back(uint8_t(i * 13));
    PNGFixture grey8;
    grey8.width = 6;
    grey8.height = 5;
    grey8.colorType = 0;
    for (int i = 0; i < 30; ++i)
        grey8.pixels.push_back(uint8_t(i * 9));
    PNGFixture deep = rgb;
    deep.bitDepth = 16;
    deep.pixels.clear();
    for (int i = 0; i < 90; ++i)
        deep.pixels.push_back(uint8_t(i * 29));
    deep.gamma = 1 / 2.2;
    PNGFixture interlaced = rgb;
    interlaced.interlaced = true;
    std::vector<uint8_t> colour(24 * 16 * 3);
    for (size_t i = 0; i < colour.size(); ++i)
        colour[i] = uint8_t(i * 7 % 255);
    const std::string rgbPNG = EncodePNGFixture(rgb);
    const std::string colourJPEG = EncodeJPEGFixture(24, 16, 3, colour);
    // Busy enough that its scan outweighs its tables: cut in half, it is cut in the scan.
    std::vector<uint8_t> noise(32 * 32 * 3);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 7919 % 251);
    const std::string noiseJPEG = EncodeJPEGFixture(32, 32, 3, noise, 90);
    struct Seed
    {
        const char* name;
        std::string bytes;
        int width;
        int height;
    } seeds[] = {
        {"rgb.png", rgbPNG, 5, 3},
        {"palette.png", EncodePNGFixture(palette), 4, 2},
        {"grey16_interlaced.png", EncodePNGFixture(grey), 9, 9},
        {"colour.jpg", colourJPEG, 24, 16},
        {"progressive.jpg", EncodeJPEGFixture(24, 16, 3, colour, 80, true), 24, 16},
        {"grey.jpg", EncodeJPEGFixture(16, 8, 1, std::vector<uint8_t>(128, 77)), 16, 8},
        {"grey8.png", EncodePNGFixture(grey8), 6, 5},
        {"rgb16_gamma.png", EncodePNGFixture(deep), 5, 3},
        {"interlaced.png", EncodePNGFixture(interlaced), 5, 3},
        // Cut in its image data: the JPEG ends as a whole image, the PNG as the placeholder.
        {"truncated.jpg", noiseJPEG.substr(0, noiseJPEG.size() / 2), 32, 32},
        {"truncated.png", rgbPNG.substr(0, rgbPNG.size() - 20), 8, 8},
    };
    for (const Seed& seed : seeds)
    {
        SCOPED_TRACE(seed.name);
        ImageDecodeReport report = FuzzImageDecoding(Bytes(seed.bytes), seed.bytes.size());
        EXPECT_EQ(report.placeholder, std::string(seed.name) == "truncated.png");
        EXPECT_EQ(report.width, seed.width);
        EXPECT_EQ(report.height, seed.height);
        WriteSeed("image_decoding", seed.name, seed.bytes);
    }
    // Each seed cut at seven lengths, and with a byte changed at the same places: an image or
    // the placeholder, answered as such, and never a fault (the harness aborts on one).
    for (const Seed& seed : seeds)
        for (size_t eighth = 1; eighth < 8; ++eighth)
        {
            const size_t at = seed.bytes.size() * eighth / 8;
            const std::string cut = seed.bytes.substr(0, at);
            FuzzImageDecoding(Bytes(cut), cut.size());
            std::string changed = seed.bytes;
            changed[at] = char(changed[at] ^ 0x5A);
            FuzzImageDecoding(Bytes(changed), changed.size());
        }
    EXPECT_TRUE(FuzzImageDecoding(Bytes("neither"), 7).placeholder);
    int files = ReplayCorpus(ORMEL_IMAGE_DECODING_CORPUS,
                             [](const std::string& bytes) { FuzzImageDecoding(Bytes(bytes), bytes.size()); });
    EXPECT_GE(files, 1) << ORMEL_IMAGE_DECODING_CORPUS;
}

} // namespace web_request_corpus
