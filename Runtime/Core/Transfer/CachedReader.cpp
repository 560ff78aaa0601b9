/*
 * Serves reads from one acquired block and turns to the source when a value does not fit in it.
 * Begin sets the window and acquires the first block, reads and SetPosition move the cursor, and
 * End releases the block. The position is derived from cursor and block index, so the cursor may
 * lie outside the block at hand until SetPosition acquires the right one. The out-of-bounds flag
 * stays set until Init and makes later bounds checks fail silently.
 */
#include "Runtime/Core/Transfer/CachedReader.h"

#include <algorithm>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
// The cursor of a reader without a block: reads of any size go to the slow path.
const uint8_t s_NoBytes[1] = {0};

void ReportOutOfBounds(const char* streamName, size_t position, const char* relation, size_t bound)
{
    std::string message = FormatString(
        "The file '%s' is corrupted! Remove it and launch ormel again!\n[Position out of bounds! %zu %s %zu]",
        streamName, position, relation, bound);
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeCorruptedFile, 0, 0);
}
}

void CachedReader::Init()
{
    m_Cursor = m_BlockBegin = m_BlockEnd = s_NoBytes;
    m_Source = nullptr;
    m_Block = 0;
    m_BlockSize = 0;
    m_WindowBegin = m_WindowEnd = 0;
    m_OutOfBounds = false;
    m_ActiveResourceImage = nullptr;
    for (ResourceImage*& image : m_ResourceImages)
        image = nullptr;
    m_Block = kNoBlock;
}

// Does not release a block held before; SetPosition does that first. A null start becomes the
// empty range, so cursor arithmetic still works and inline reads of a byte or more take the slow
// path.
void CachedReader::AcquireBlock(size_t block)
{
    m_Block = block;
    m_Source->AcquireBlock(block, m_BlockBegin, m_BlockEnd);
    if (m_BlockBegin == nullptr)
        m_BlockBegin = m_BlockEnd = s_NoBytes;
}

void CachedReader::Begin(CacheReaderBase& source, size_t position, size_t size)
{
    m_Source = &source;
    m_BlockSize = source.GetBlockSize();
    m_WindowBegin = position;
    m_WindowEnd = position + size;
    AcquireBlock(position / m_BlockSize);
    // Inline reads must not run past the window inside the first block.
    size_t blockStart = m_Block * m_BlockSize;
    if (m_WindowEnd < blockStart + (size_t)(m_BlockEnd - m_BlockBegin))
        m_BlockEnd = m_BlockBegin + (m_WindowEnd - blockStart);
    m_Cursor = m_BlockBegin;
    SetPosition(position);
}

size_t CachedReader::End()
{
    size_t position = GetPosition();
    // Inline reads and Skip compare only with the end of the block at hand, so a window end
    // crossed inside a later block is noticed here at the latest.
    CheckBounds(position, 0);
    if (m_Source != nullptr && m_Block != kNoBlock)
        m_Source->ReleaseBlock(m_Block);
    m_Block = kNoBlock;
    m_Cursor = m_BlockBegin = m_BlockEnd = s_NoBytes;
    return position;
}

void CachedReader::SetResourceImages(ResourceImage* const images[kResourceImageGroupCount])
{
    for (int i = 0; i < kResourceImageGroupCount; ++i)
        m_ResourceImages[i] = images[i];
}

bool CachedReader::CheckBounds(size_t position, size_t size)
{
    if (m_OutOfBounds)
        return false;
    // One corruption, one message: the first bound the read leaves is the one reported.
    size_t end = position + size;
    const char* name = m_Source->GetStreamName();
    if (end > m_Source->GetLength())
        ReportOutOfBounds(name, end, ">", m_Source->GetLength());
    else if (end > m_WindowEnd)
        ReportOutOfBounds(name, end, ">", m_WindowEnd);
    else if (position < m_WindowBegin)
        ReportOutOfBounds(name, end, "<", m_WindowBegin);
    else
        return true;
    m_OutOfBounds = true;
    return false;
}

size_t CachedReader::GetRemaining() const
{
    if (m_OutOfBounds)
        return 0;
    size_t position = GetPosition();
    size_t limit = std::min(m_WindowEnd, m_Source->GetLength());
    return position >= m_WindowBegin && position <= limit ? limit - position : 0;
}

bool CachedReader::HasRemaining(size_t size)
{
    if (m_OutOfBounds)
        return false;
    size_t position = GetPosition();
    size_t limit = std::min(m_WindowEnd, m_Source->GetLength());
    if (position <= limit && size <= limit - position && position >= m_WindowBegin)
        return true;
    // Report with the size as the stream claimed it, saturated so the sum cannot wrap.
    CheckBounds(position, std::min(size, (size_t)-1 - position));
    return false;
}

void CachedReader::SetPosition(size_t position)
{
    // Checking with size 0 lets the position equal the window's end, where a reader stands after
    // its last byte.
    if (!CheckBounds(position, 0))
        return;
    if (m_Block != kNoBlock && position / m_BlockSize == m_Block)
    {
        m_Cursor = m_BlockBegin + (position - m_Block * m_BlockSize);
        return;
    }
    if (m_Block != kNoBlock)
        m_Source->ReleaseBlock(m_Block);
    AcquireBlock(position / m_BlockSize);
    m_Cursor = m_BlockBegin + (position - m_Block * m_BlockSize);
}

void CachedReader::ReadSlow(void* destination, size_t size)
{
    size_t position = GetPosition();
    if (!CheckBounds(position, size))
    {
        memset(destination, 0, size);
        return;
    }
    // A cursor at the end of a full block already counts as the start of the next one; this
    // acquires the block that holds the position.
    SetPosition(position);
    size_t available = (size_t)std::max<ptrdiff_t>(m_BlockEnd - m_Cursor, 0);
    uint8_t* out = static_cast<uint8_t*>(destination);
    if (size <= available)
    {
        memcpy(out, m_Cursor, size);
        m_Cursor += size;
        return;
    }
    // The value spans at most two blocks. With 16-byte blocks, 8 bytes from 12 take 4 here; moving
    // to 20 acquires the next block, whose first 4 bytes complete the value, and leaves the cursor
    // right behind them.
    memcpy(out, m_Cursor, available);
    SetPosition(position + size);
    memcpy(out + available, m_BlockBegin, size - available);
}

// Splits a long read into the rest of the current block, whole blocks and a tail. With 16-byte
// blocks, 40 bytes from 12 are 4, then 32 read directly, then 4. The range is checked as a whole
// first, so a read that would leave the bounds copies nothing.
void CachedReader::ReadAcrossBlocks(void* destination, size_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    size_t position = GetPosition();
    if (!CheckBounds(position, size))
    {
        memset(out, 0, size);
        return;
    }
    // The rest of the block at hand.
    if (position % m_BlockSize != 0)
    {
        size_t head = std::min(size, m_BlockSize - position % m_BlockSize);
        ReadSlow(out, head);
        out += head;
        size -= head;
        position += head;
    }
    // Whole blocks straight from the source, past the cache.
    size_t wholeBlocks = (std::min(m_Source->GetLength(), position + size) - position) / m_BlockSize;
    if (wholeBlocks > 0)
    {
        size_t direct = wholeBlocks * m_BlockSize;
        m_Source->ReadRange(out, position, direct);
        out += direct;
        size -= direct;
        position += direct;
        // The direct read bypassed the block at hand, so the cursor now lies beyond its end.
        // GetPosition is still right, and the next read finds nothing inline and acquires the
        // proper block.
        m_Cursor = m_BlockBegin + (position - m_Block * m_BlockSize);
    }
    while (size > 0)
    {
        size_t piece = std::min(size, m_BlockSize);
        ReadSlow(out, piece);
        out += piece;
        size -= piece;
    }
}

// The result points into the image's own data, with no copy made. A missing image only reports an
// error, while a range outside the image also raises the out-of-bounds flag.
const uint8_t* CachedReader::FetchResourceImageData(uint64_t offset, uint64_t size)
{
    const char* name = m_Source != nullptr ? m_Source->GetStreamName() : "none";
    if (m_ActiveResourceImage == nullptr || m_ActiveResourceImage->GetData() == nullptr)
    {
        ErrorString((std::string("Resource image for '") + name + "' couldn't be loaded!").c_str());
        return nullptr;
    }
    uint64_t imageSize = m_ActiveResourceImage->GetSize();
    // Avoids offset + size, which could wrap: in a 100-byte image, offset 90 leaves 10 bytes, so a
    // size of 20 is refused.
    if (offset > imageSize || size > imageSize - offset)
    {
        // The stored range does not lie in the image: as corrupt as a stream position
        // out of bounds.
        ReportOutOfBounds(name, (size_t)(offset + std::min(size, (uint64_t)UINT32_MAX)), ">", (size_t)imageSize);
        m_OutOfBounds = true;
        return nullptr;
    }
    return m_ActiveResourceImage->GetData() + offset;
}

void CachedReader::GetStreamedResource(uint64_t offset, uint64_t size, StreamedResource& resource) const
{
    resource.offset = offset;
    resource.size = size;
    resource.path = m_ActiveResourceImage != nullptr ? m_ActiveResourceImage->GetPath() : std::string();
}
