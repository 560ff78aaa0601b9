/*
 * Builds streamed web files in memory, as big-endian words and zero-terminated strings.
 * MakeWebFile drives the rest: it lays out the directory and contents, encodes them if the layout
 * asks for it, and puts the header in front. The header holds its own length, so it is built
 * twice, first to be measured and then with the real sizes. Nothing is shared between calls; a
 * failing liblzma step throws.
 */
#include "support/WebFileFixtures.h"

#include <lzma.h>

#include <random>
#include <stdexcept>

namespace
{
// Highest byte first: 0x01020304 is appended as 01 02 03 04.
void AppendWord(std::string& out, uint32_t value)
{
    out.push_back(char(value >> 24));
    out.push_back(char(value >> 16));
    out.push_back(char(value >> 8));
    out.push_back(char(value));
}

// The terminator is the extra byte per name that MakeWebFileData counts in its directory size.
void AppendText(std::string& out, const std::string& text)
{
    out += text;
    out.push_back('\0');
}
}

std::string MakeWebFileData(const std::vector<ContainedFile>& files)
{
    // Four bytes hold the file count; an entry is its name, a terminator and two words. One file
    // named "a" gives 4 + 1 + 1 + 8 = 14, its offset.
    size_t directorySize = 4;
    for (const ContainedFile& file : files)
        directorySize += file.name.size() + 1 + 8;
    std::string data;
    AppendWord(data, uint32_t(files.size()));
    // Offsets count from the start of this data, without the header.
    uint32_t offset = uint32_t(directorySize);
    for (const ContainedFile& file : files)
    {
        AppendText(data, file.name);
        AppendWord(data, offset);
        AppendWord(data, uint32_t(file.bytes.size()));
        offset += uint32_t(file.bytes.size());
    }
    for (const ContainedFile& file : files)
        data += file.bytes;
    return data;
}

std::string EncodeLzmaAlone(const std::string& data)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    // liblzma reads filters until the LZMA_VLI_UNKNOWN entry.
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    std::string out(13, '\0');
    uint8_t properties[5];
    if (lzma_properties_encode(&filters[0], properties) != LZMA_OK)
        throw std::runtime_error("lzma_properties_encode");
    out.replace(0, 5, reinterpret_cast<const char*>(properties), 5);
    uint64_t size = data.size();
    // Lowest byte first, unlike AppendWord.
    for (int i = 0; i < 8; ++i)
        out[5 + i] = char(size >> (8 * i));
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK)
        throw std::runtime_error("lzma_raw_encoder");
    // The single lzma_code call needs room for all output, even for data that grows; running out
    // ends without LZMA_STREAM_END and throws.
    std::string coded(data.size() + data.size() / 2 + 4096, '\0');
    stream.next_in = reinterpret_cast<const uint8_t*>(data.data());
    stream.avail_in = data.size();
    stream.next_out = reinterpret_cast<uint8_t*>(coded.data());
    stream.avail_out = coded.size();
    lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    coded.resize(coded.size() - stream.avail_out);
    lzma_end(&stream);
    if (result != LZMA_STREAM_END)
        throw std::runtime_error("lzma_code");
    return out + coded;
}

std::string MakeWebFileHeader(const WebFileLayout& layout, uint32_t headerSize, uint32_t completeSize)
{
    std::string header;
    AppendText(header, layout.compressed ? "OrmelWeb" : "OrmelRaw");
    AppendWord(header, layout.formatVersion);
    AppendText(header, "3.x.x");
    AppendText(header, "4.6.3p1");
    AppendWord(header, 0);
    AppendWord(header, headerSize);
    AppendWord(header, layout.levelsBeforeReady);
    AppendWord(header, uint32_t(layout.levelEnds.size()));
    for (uint32_t end : layout.levelEnds)
    {
        AppendWord(header, 0);
        AppendWord(header, end);
    }
    if (layout.formatVersion >= 2)
        AppendWord(header, completeSize);
    if (layout.formatVersion >= 3)
        AppendWord(header, 0);
    return header;
}

std::string MakeWebFile(const std::vector<ContainedFile>& files, const WebFileLayout& given)
{
    WebFileLayout layout = given;
    std::string data = MakeWebFileData(files);
    if (layout.levelEnds.empty())
        layout.levelEnds.push_back(uint32_t(data.size()));
    std::string stored = layout.compressed ? EncodeLzmaAlone(data) : data;
    // Sizes are fixed-width words, so zeros measure the same length. The level ends must be filled
    // in before this.
    uint32_t headerSize = uint32_t(MakeWebFileHeader(layout, 0, 0).size());
    return MakeWebFileHeader(layout, headerSize, uint32_t(headerSize + stored.size())) + stored;
}

std::string NoiseBytes(size_t count, uint32_t seed)
{
    // A given seed repeats the same bytes.
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}
