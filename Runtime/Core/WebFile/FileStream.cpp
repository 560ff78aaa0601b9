/*
 * Keeps a downloaded web file in memory as a table of fixed-size blocks and lists the files its
 * directory names. Pieces must be fed in order: the compressed stream runs them through an LZMA
 * decoder, the uncompressed one stores them as they come. Parsing the directory rebuilds the entry
 * list under m_Mutex, and the in-memory streams list only files that have fully arrived. Complete
 * does a last parse, then the checksum, which needs that list. Entries borrow the stream's block
 * table, so they are usable only while the stream lives.
 */
#include "Runtime/Core/WebFile/FileStream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
const char* const kDirectoryError = "Invalid Ormel Web File (Can't read Directory).";

// The dictionary of the usual compression level: one block is kept between downloads.
const size_t kKeptLzmaBlockSize = 8388608;
// Guards the block pointer and its in-use flag together, since several streams share them.
Mutex s_KeptLzmaBlockMutex;
void* s_KeptLzmaBlock = nullptr;
bool s_KeptLzmaBlockInUse = false;

// Requests of exactly the kept size get the shared block if it is free. Any other size, a second
// decoder at the same time or a failed first allocation goes to the ordinary allocator.
void* LzmaAlloc(void*, size_t count, size_t size)
{
    size_t bytes = count * size;
    if (bytes == kKeptLzmaBlockSize)
    {
        MutexAutoLock lock(s_KeptLzmaBlockMutex);
        if (!s_KeptLzmaBlockInUse)
        {
            if (s_KeptLzmaBlock == nullptr)
                s_KeptLzmaBlock = MallocWithLabel(kKeptLzmaBlockSize, 16, kMemFile, 0, "", __LINE__);
            if (s_KeptLzmaBlock != nullptr)
            {
                s_KeptLzmaBlockInUse = true;
                return s_KeptLzmaBlock;
            }
        }
    }
    return MallocWithLabel(bytes, 16, kMemFile, 0, "", __LINE__);
}

void LzmaFree(void*, void* block)
{
    if (block == nullptr)
        return;
    {
        MutexAutoLock lock(s_KeptLzmaBlockMutex);
        // The kept block is only marked free, so the next decoder can take it without a new
        // allocation.
        if (block == s_KeptLzmaBlock)
        {
            s_KeptLzmaBlockInUse = false;
            return;
        }
    }
    FreeWithLabel(block, kMemFile);
}

// Each decoder stores a pointer to this table and uses it again in lzma_end, so it has to outlive
// every stream.
const lzma_allocator s_LzmaAllocator = {LzmaAlloc, LzmaFree, nullptr};

uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

void ReportBlockFailure(FileStream& stream)
{
    std::string message = FormatString("Could not allocate small decompress buffer block (size %d)\n", int(kWebFileBlockSize));
    PrintConsole("%s", message.c_str());
    // The console line needs its newline; the stream's error text goes without it.
    message.pop_back();
    stream.SetError(message);
}
}

// Does nothing while a decoder holds the block, so a call made during a download leaves it
// allocated.
void FreeKeptLzmaBlock()
{
    MutexAutoLock lock(s_KeptLzmaBlockMutex);
    if (s_KeptLzmaBlock != nullptr && !s_KeptLzmaBlockInUse)
    {
        FreeWithLabel(s_KeptLzmaBlock, kMemFile);
        s_KeptLzmaBlock = nullptr;
    }
}

// Accepts relative names whose components are all real names. "a/../b", "a//b" and "/a" are
// refused. The two reserved names are refused only as the whole name, so "a/__info" passes.
bool IsContainedFileNameSafe(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name == "__lock" || name == "__info")
        return false;
    size_t start = 0;
    // Using <= gives a trailing slash one more, empty component, so "a/" is refused as well.
    while (start <= name.size())
    {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos)
            slash = name.size();
        std::string component = name.substr(start, slash - start);
        if (component.empty() || component == "." || component == "..")
            return false;
        start = slash + 1;
    }
    return true;
}

// Every block the range touches must already be allocated; nothing is checked here. A read of 30
// bytes that starts 10 before a block's end copies 10, then 20 from the next block.
void CopyFromWebFileBlocks(uint8_t* const* blocks, uint64_t position, void* destination, size_t count)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (count > 0)
    {
        size_t block = size_t(position / kWebFileBlockSize);
        size_t offset = size_t(position % kWebFileBlockSize);
        size_t piece = std::min(count, kWebFileBlockSize - offset);
        memcpy(out, blocks[block] + offset, piece);
        out += piece;
        position += piece;
        count -= piece;
    }
}

// ---------------------------------------------------------------------------------------

FileStream::FileStream() : m_ExpectedCRC(0), m_Blocks(nullptr), m_BlockCount(0) {}

FileStream::~FileStream()
{
    FreeBlocks();
}

// Takes no lock itself: ParseDirectory calls it with m_Mutex already held.
void FileStream::AddFile(const std::string& name, uint64_t start, uint64_t end)
{
    FileStreamEntry entry;
    entry.name = name;
    entry.start = start;
    entry.end = end;
    m_Entries.push_back(entry);
}

void FileStream::AddFileInMemory(const std::string& name, uint64_t start, uint64_t end)
{
    // Only files whose bytes have all arrived.
    if (GetAvailableSize() < end)
        return;
    FileStream::AddFile(name, start, end);
    // The table is borrowed, not copied. Entries without one are passed over by CheckCRC.
    m_Entries.back().blocks = m_Blocks;
}

bool FileStream::ReadDirectory(const uint8_t* bytes, size_t count)
{
    if (ParseDirectory(bytes, count))
        return true;
    m_Error = kDirectoryError;
    return false;
}

// The directory is a big-endian file count, then for each file a zero-terminated name, a 4-byte
// start and a 4-byte length. The old list is dropped first, so repeated parsing during a download
// does not add files twice, and a failed parse leaves the list empty.
bool FileStream::ParseDirectory(const uint8_t* bytes, size_t count)
{
    MutexAutoLock lock(m_Mutex);
    m_Entries.clear();
    const uint8_t* position = bytes;
    const uint8_t* end = bytes + count;
    if (end - position < 4)
        return false;
    uint32_t fileCount = ReadBigEndian32(position);
    position += 4;
    const uint64_t totalSize = GetTotalSize();
    // Every entry is checked before any is offered, so a damaged directory adds nothing.
    struct Listed
    {
        std::string name;
        uint64_t start, end;
    };
    std::vector<Listed> listed;
    for (uint32_t i = 0; i < fileCount; ++i)
    {
        const void* terminator = memchr(position, 0, size_t(end - position));
        // Nine bytes are the name's terminator and the two 4-byte numbers after it.
        if (terminator == nullptr || end - static_cast<const uint8_t*>(terminator) < 9)
            return false;
        const uint8_t* nameEnd = static_cast<const uint8_t*>(terminator);
        Listed file;
        file.name.assign(reinterpret_cast<const char*>(position), size_t(nameEnd - position));
        file.start = ReadBigEndian32(nameEnd + 1);
        // The start is already 64 bits wide, so adding two 32-bit values cannot wrap and slip
        // under the size check.
        file.end = file.start + ReadBigEndian32(nameEnd + 5);
        position = nameEnd + 9;
        if (file.end > totalSize || !IsContainedFileNameSafe(file.name))
            return false;
        listed.push_back(std::move(file));
    }
    for (const Listed& file : listed)
        AddFile(file.name, file.start, file.end);
    return true;
}

// Only the first block is parsed, so the whole directory must lie within it. Before any data has
// arrived there is nothing to judge, and the answer is true.
bool FileStream::UpdateDirectory(bool clearError)
{
    if (m_Blocks == nullptr || m_Blocks[0] == nullptr)
        return true;
    size_t count = size_t(std::min<uint64_t>(GetAvailableSize(), kWebFileBlockSize));
    // An incomplete directory early in the download is no error. Forgiving it by never
    // writing the error text also keeps the main thread off a text the decoding thread
    // writes.
    if (clearError)
        return ParseDirectory(m_Blocks[0], count);
    return ReadDirectory(m_Blocks[0], count);
}

bool FileStream::CheckCRC()
{
    // Zero means that no checksum was asked for.
    if (m_ExpectedCRC == 0)
        return true;
    uLong crc = crc32(0L, Z_NULL, 0);
    std::vector<uint8_t> piece(kWebFileBlockSize);
    {
        MutexAutoLock lock(m_Mutex);
        // The checksum runs on from file to file in directory order, so the order of the entries
        // affects the result.
        for (const FileStreamEntry& entry : m_Entries)
        {
            if (entry.blocks == nullptr)
                continue;
            for (uint64_t position = entry.start; position < entry.end;)
            {
                size_t count = size_t(std::min<uint64_t>(entry.end - position, piece.size()));
                CopyFromWebFileBlocks(entry.blocks, position, piece.data(), count);
                crc = crc32(crc, piece.data(), uInt(count));
                position += count;
            }
        }
    }
    if (uint32_t(crc) != m_ExpectedCRC)
    {
        m_Error = FormatString("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                               m_ExpectedCRC, uint32_t(crc));
        return false;
    }
    return true;
}

bool FileStream::AllocateBlockTable(uint64_t totalSize)
{
    // The extra block covers a partly filled last one and gives an empty file a table of one, so
    // m_Blocks[0] can always be read once the table exists.
    m_BlockCount = size_t(totalSize / kWebFileBlockSize + 1);
    m_Blocks = static_cast<uint8_t**>(MallocWithLabel(m_BlockCount * sizeof(uint8_t*), 16, kMemFile, 0, "", __LINE__));
    if (m_Blocks == nullptr)
    {
        m_BlockCount = 0;
        ReportBlockFailure(*this);
        return false;
    }
    // A null slot marks a block not yet allocated; WriteToBlocks and UpdateDirectory rely on that.
    memset(m_Blocks, 0, m_BlockCount * sizeof(uint8_t*));
    return true;
}

// Allocates each block when its first byte arrives. A position past the table gives false without
// an error text, while a failed allocation also sets the stream's error.
bool FileStream::WriteToBlocks(uint64_t position, const uint8_t* bytes, size_t count)
{
    while (count > 0)
    {
        size_t block = size_t(position / kWebFileBlockSize);
        size_t offset = size_t(position % kWebFileBlockSize);
        if (block >= m_BlockCount)
            return false;
        if (m_Blocks[block] == nullptr)
        {
            m_Blocks[block] = static_cast<uint8_t*>(MallocWithLabel(kWebFileBlockSize, 16, kMemFile, 0, "", __LINE__));
            if (m_Blocks[block] == nullptr)
            {
                ReportBlockFailure(*this);
                return false;
            }
        }
        size_t piece = std::min(count, kWebFileBlockSize - offset);
        memcpy(m_Blocks[block] + offset, bytes, piece);
        bytes += piece;
        position += piece;
        count -= piece;
    }
    return true;
}

void FileStream::FreeBlocks()
{
    if (m_Blocks == nullptr)
        return;
    for (size_t i = 0; i < m_BlockCount; ++i)
        FreeWithLabel(m_Blocks[i], kMemFile);
    FreeWithLabel(m_Blocks, kMemFile);
    // Cleared so that a second call returns at once.
    m_Blocks = nullptr;
    m_BlockCount = 0;
}

// ---------------------------------------------------------------------------------------

CompressedFileStream::CompressedFileStream()
    : m_DecoderReady(false), m_DecoderEnded(false), m_Lzma(LZMA_STREAM_INIT), m_TotalSize(0), m_ProducedSize(0),
      m_OutputBuffer(nullptr)
{
}

CompressedFileStream::~CompressedFileStream()
{
    ReleaseDecoder();
}

// Runs from Complete or Abort and again from the destructor, so the flag and the pointer are reset
// after their resources are released.
void CompressedFileStream::ReleaseDecoder()
{
    if (m_DecoderReady)
        lzma_end(&m_Lzma);
    m_DecoderReady = false;
    FreeWithLabel(m_OutputBuffer, kMemFile);
    m_OutputBuffer = nullptr;
    // Released decoding state is never set up again from later bytes.
    m_DecoderEnded = true;
}

// Takes the coder's settings from the first five header bytes and the unpacked size from the four
// after them. On failure m_Error is set, which stops later Feed calls.
bool CompressedFileStream::SetUpDecoder(const uint8_t* header, size_t count)
{
    if (count < kLzmaHeaderSize)
    {
        m_Error = FormatString("Invalid Ormel Web File (LZMA header to short, got %d, needed %d).", int(count),
                               int(kLzmaHeaderSize));
        return false;
    }
    lzma_options_lzma options;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_ret result = lzma_properties_decode(&filters[0], &s_LzmaAllocator, header, 5);
    if (result == LZMA_OK)
    {
        // The options were allocated through our allocator. Copying them to the stack lets that
        // memory be returned at once, before any of the failure exits below.
        options = *static_cast<lzma_options_lzma*>(filters[0].options);
        LzmaFree(nullptr, filters[0].options);
        filters[0].options = &options;
    }
    // Little-endian, unlike the numbers in the directory.
    m_TotalSize = ReadLittleEndian32(header + 5);
    if (result == LZMA_OK)
    {
        if (m_TotalSize > kWebFileMaxDataSize)
        {
            m_Error = FormatString("Invalid Ormel Web File (data size %llu above the limit of %llu bytes).",
                                   (unsigned long long)m_TotalSize, (unsigned long long)kWebFileMaxDataSize);
            return false;
        }
        // A match never reaches back past the start of the data, so a dictionary larger than
        // the data is never used: the header's dictionary size cannot make us reserve more.
        options.dict_size = uint32_t(std::max<uint64_t>(std::min<uint64_t>(options.dict_size, m_TotalSize), LZMA_DICT_SIZE_MIN));
        m_Lzma = LZMA_STREAM_INIT;
        m_Lzma.allocator = &s_LzmaAllocator;
        result = lzma_raw_decoder(&m_Lzma, filters);
    }
    if (result != LZMA_OK)
    {
        m_Error = FormatString("Invalid Ormel Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)",
                               int(result), header[0], header[1], header[2], header[3], header[4]);
        return false;
    }
    // Set before the output buffer is allocated, so that if this fails ReleaseDecoder still ends
    // the decoder.
    m_DecoderReady = true;
    m_OutputBuffer = static_cast<uint8_t*>(MallocWithLabel(kWebFileDecompressBufferSize, 16, kMemFile, 0, "", __LINE__));
    if (m_OutputBuffer == nullptr)
    {
        ReportBlockFailure(*this);
        return false;
    }
    return true;
}

// The first piece must hold the complete header, as it is not gathered over several calls.
// Whatever follows the header in that piece is decoded straight away.
void CompressedFileStream::Feed(const uint8_t* bytes, size_t count)
{
    if (HasError() || m_DecoderEnded)
        return;
    if (!m_DecoderReady)
    {
        if (!SetUpDecoder(bytes, count))
            return;
        bytes += kLzmaHeaderSize;
        count -= kLzmaHeaderSize;
    }
    m_Lzma.next_in = bytes;
    m_Lzma.avail_in = count;
    // Loops even after the input is used up, because the decoder may still hold output that did
    // not fit the buffer.
    while (m_ProducedSize < m_TotalSize)
    {
        // Capped at what is still missing, so output never passes the announced size. With 100
        // bytes left, 100 are asked for.
        size_t wanted = size_t(std::min<uint64_t>(kWebFileDecompressBufferSize, m_TotalSize - m_ProducedSize));
        m_Lzma.next_out = m_OutputBuffer;
        m_Lzma.avail_out = wanted;
        lzma_ret result = lzma_code(&m_Lzma, LZMA_RUN);
        size_t produced = wanted - m_Lzma.avail_out;
        // LZMA_BUF_ERROR only says that no progress was possible, which is normal when a piece
        // runs out.
        if (result != LZMA_OK && result != LZMA_STREAM_END && result != LZMA_BUF_ERROR)
        {
            m_Error = "Invalid Ormel Web File (Decompression Failure).";
            return;
        }
        if (produced > 0)
        {
            WriteDecompressed(produced);
            if (HasError())
                return;
            // Advanced after the write, because WriteDecompressed uses the old value as its
            // position.
            m_ProducedSize += produced;
        }
        if (result == LZMA_STREAM_END)
        {
            // An end marker before the announced size: the length check reports it.
            m_DecoderEnded = true;
            return;
        }
        // No output means the decoder needs the next piece; without this exit the loop would spin.
        if (produced == 0)
            return;
    }
}

CompressedFileStreamMemory::~CompressedFileStreamMemory() {}

void CompressedFileStreamMemory::AddFile(const std::string& name, uint64_t start, uint64_t end)
{
    AddFileInMemory(name, start, end);
}

void CompressedFileStreamMemory::WriteDecompressed(size_t count)
{
    // The table waits for the first output because its size comes from the header. If it fails,
    // the error is set and Feed stops.
    if (m_Blocks == nullptr && !AllocateBlockTable(m_TotalSize))
        return;
    WriteToBlocks(m_ProducedSize, m_OutputBuffer, count);
}

void CompressedFileStreamMemory::Complete()
{
    UpdateDirectory(false);
    CheckCRC();
    // Only the decoder goes; the blocks stay for the listed files until the stream is destroyed.
    ReleaseDecoder();
}

void CompressedFileStreamMemory::Abort()
{
    ReleaseDecoder();
}

// ---------------------------------------------------------------------------------------

UncompressedFileStream::UncompressedFileStream(uint64_t expectedSize) : m_ExpectedSize(expectedSize), m_ReceivedSize(0) {}

UncompressedFileStream::~UncompressedFileStream() {}

void UncompressedFileStream::AddFile(const std::string& name, uint64_t start, uint64_t end)
{
    AddFileInMemory(name, start, end);
}

// The total stays raised after a refusal, so every later piece is refused too.
bool UncompressedFileStream::CountReceived(size_t count)
{
    m_ReceivedSize += count;
    if (m_ReceivedSize > m_ExpectedSize)
    {
        std::string message = FormatString("Processing more than expected, %d < %d", int(m_ReceivedSize), int(m_ExpectedSize));
        ErrorString(message.c_str());
        return false;
    }
    return true;
}

void UncompressedFileStream::Feed(const uint8_t* bytes, size_t count)
{
    if (HasError() || count == 0)
        return;
    if (m_Blocks == nullptr && !AllocateBlockTable(m_ExpectedSize))
        return;
    // Taken before CountReceived raises the total, since the piece belongs at the old end.
    uint64_t position = m_ReceivedSize;
    if (!CountReceived(count))
        return;
    WriteToBlocks(position, bytes, count);
}

void UncompressedFileStream::Complete()
{
    // By now the data should be whole, so an unreadable directory is recorded as an error.
    UpdateDirectory(false);
    CheckCRC();
}
