#include "tests/fuzz/WebFileHarness.h"

#include <algorithm>
#include <vector>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/WebFile/WebFileDecoder.h"

namespace
{
// Thousands of decodes a run: the decoding thread polls for data without the idle wait.
void ShortWait(double)
{
    Thread::Sleep(0.0002);
}
}

WebFileDecodeReport DecodeWebFile(const uint8_t* data, size_t size, size_t pieceSize)
{
    WebFileDecodeReport report;
    WebFileHeader header;
    // As a web request does: only bytes that begin with a complete header make a decoder.
    if (ParseWebFileHeader(header, data, data + size) != kWebFileHeaderComplete)
        return report;
    SetWebFileWait(ShortWait);
    WebFileDecoder* decoder = WebFileDecoder::Create(nullptr, 0, 0);
    decoder->Retain();
    for (size_t position = 0; position < size; position += pieceSize)
    {
        size_t piece = std::min(pieceSize, size - position);
        decoder->FeedData(data + position, piece, position + piece == size);
    }
    decoder->FinishAndUpdate();
    report.failed = decoder->IsFailed();
    report.complete = decoder->IsComplete();
    if (FileStream* stream = decoder->GetStream())
    {
        MutexAutoLock lock(stream->GetMutex());
        std::vector<uint8_t> bytes;
        for (const FileStreamEntry& entry : stream->GetEntries())
        {
            // Every listed byte must be readable.
            bytes.resize(size_t(entry.end - entry.start));
            if (entry.blocks != nullptr)
                CopyFromWebFileBlocks(entry.blocks, entry.start, bytes.data(), bytes.size());
            ++report.files;
        }
    }
    decoder->Release();
    return report;
}
