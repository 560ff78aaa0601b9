#pragma once
// Streamed web files for tests: the directory and the contained files' bytes, an optional
// LZMA-alone encoding made with liblzma's raw LZMA1 encoder, and the header before them.

#include <cstdint>
#include <string>
#include <vector>

struct ContainedFile
{
    std::string name;
    std::string bytes;
};

struct WebFileLayout
{
    bool compressed = true;
    uint32_t formatVersion = 3;
    // End offsets of the levels in the data; empty: one level over all of it.
    std::vector<uint32_t> levelEnds;
    uint32_t levelsBeforeReady = 1;
};

// The directory followed by the files' bytes, each at the offset the directory gives.
std::string MakeWebFileData(const std::vector<ContainedFile>& files);
// 5 property bytes, the 8-byte little-endian size, then the raw LZMA1 stream.
std::string EncodeLzmaAlone(const std::string& data);
std::string MakeWebFileHeader(const WebFileLayout& layout, uint32_t headerSize, uint32_t completeSize);
// The whole download: header and (encoded) data.
std::string MakeWebFile(const std::vector<ContainedFile>& files, const WebFileLayout& layout = WebFileLayout());
// Bytes that do not compress away, so that chunks and blocks fill up.
std::string NoiseBytes(size_t count, uint32_t seed);
