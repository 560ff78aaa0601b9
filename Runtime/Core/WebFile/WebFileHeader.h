#pragma once
// The header of a streamed web file: signature, format version, two version texts, the
// header size, how many levels must be complete before the file is ready, the level table
// and, from format 2 on, the size of the whole file. Integers are 32-bit big-endian.

#include <cstdint>
#include <string>
#include <vector>

struct WebFileHeader
{
    uint32_t version = 0;
    std::string firstVersionText;
    std::string secondVersionText;
    uint32_t sizeWord = 0;
    uint32_t headerSize = 0;
    // The whole file, header included; 0 before format 2.
    uint32_t completeFileSize = 0;
    uint32_t levelsBeforeReady = 0;
    // Per level: the first word in the low 32 bits, the level's end offset in the data in
    // the high 32 bits. Levels are cumulative.
    std::vector<uint64_t> levels;
    bool parsed = false;
    // "OrmelWeb": the data is one LZMA stream; "OrmelRaw": stored unchanged.
    bool compressed = false;

    uint32_t GetLevelEnd(size_t level) const { return uint32_t(levels[level] >> 32); }
};

enum WebFileHeaderResult
{
    kWebFileHeaderComplete = 0,
    kWebFileHeaderNeedsMoreBytes = 1,
    kWebFileHeaderInvalid = 2
};

// Every field must lie within [begin, end), and so must the whole header (header size).
// A level count is trusted only as far as its records are present, so a damaged count
// never sizes the level table.
WebFileHeaderResult ParseWebFileHeader(WebFileHeader& header, const uint8_t* begin, const uint8_t* end);
