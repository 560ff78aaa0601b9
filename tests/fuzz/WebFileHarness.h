#pragma once
// Decodes bytes as one streamed web-file download, fed in pieces of the given size, and
// reads the files it lists. The fuzz target and the corpus test run the same code.

#include <cstddef>
#include <cstdint>

struct WebFileDecodeReport
{
    bool failed = false;
    bool complete = false;
    size_t files = 0;
};

WebFileDecodeReport DecodeWebFile(const uint8_t* data, size_t size, size_t pieceSize);
