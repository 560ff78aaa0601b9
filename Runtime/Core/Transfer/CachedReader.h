#pragma once
// Reads one object's bytes out of a CacheReaderBase. One block is kept at hand and values
// that lie in it are copied inline; values that cross a block, and reads of whole blocks,
// go through the slow paths. The reader may only go within its window (the object's bytes)
// and the source: a read that leaves them is reported once as a corrupted file, yields
// zero bytes and raises the out-of-bounds flag, after which reads that leave the block at
// hand yield zeros without further messages.
//
// Positions are byte offsets in the source: cursor - block begin + block index * block size.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Transfer/CacheReaderBase.h"
#include "Runtime/Core/Transfer/ResourceImage.h"

class CachedReader
{
public:
    CachedReader() { Init(); }
    CachedReader(const CachedReader&) = delete;
    CachedReader& operator=(const CachedReader&) = delete;

    // No block, no images, not out of bounds.
    void Init();
    // Reads [position, position + size) of the source.
    void Begin(CacheReaderBase& source, size_t position, size_t size);
    // The final position; releases the block at hand.
    size_t End();

    void SetResourceImages(ResourceImage* const images[kResourceImageGroupCount]);
    // The image the next array read takes its elements from; a class sets it before such
    // an array and the array read clears it.
    void SetActiveResourceImage(ResourceImageGroup group) { m_ActiveResourceImage = m_ResourceImages[group]; }
    void ClearActiveResourceImage() { m_ActiveResourceImage = nullptr; }
    ResourceImage* GetActiveResourceImage() const { return m_ActiveResourceImage; }
    // The active image's bytes [offset, offset + size); null, reported, without an image or
    // when the range lies outside it.
    const uint8_t* FetchResourceImageData(uint64_t offset, uint64_t size);
    void GetStreamedResource(uint64_t offset, uint64_t size, StreamedResource& resource) const;

    void Read(void* destination, size_t size)
    {
        if (m_BlockEnd - m_Cursor >= (ptrdiff_t)size)
        {
            memcpy(destination, m_Cursor, size);
            m_Cursor += size;
        }
        else
            ReadAcrossBlocks(destination, size);
    }
    template <class T>
    void Read(T& value)
    {
        Read(&value, sizeof(T));
    }
    void Skip(size_t size)
    {
        if (m_BlockEnd - m_Cursor >= (ptrdiff_t)size)
            m_Cursor += size;
        else
            SetPosition(GetPosition() + size);
    }
    // Up to the next multiple of 4 from the start of the source (block sizes are multiples
    // of 4).
    void Align() { m_Cursor = m_BlockBegin + ((m_Cursor - m_BlockBegin + 3) & ~(ptrdiff_t)3); }

    size_t GetPosition() const { return (size_t)(m_Cursor - m_BlockBegin) + m_Block * m_BlockSize; }
    void SetPosition(size_t position);
    // Whether size more bytes lie inside the window and the source. When they do not, the
    // read is reported as any read past the end would be. Once out of bounds, nothing
    // remains.
    bool HasRemaining(size_t size);
    // The bytes left inside the window and the source, reporting nothing; 0 once out of
    // bounds.
    size_t GetRemaining() const;
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    CacheReaderBase* GetSource() const { return m_Source; }

private:
    static constexpr size_t kNoBlock = (size_t)-1;

    // The slow path of Read, for a value that does not lie in the block at hand.
    void ReadAcrossBlocks(void* destination, size_t size);
    // size is at most one block.
    void ReadSlow(void* destination, size_t size);
    // False, after reporting, when [position, position + size) leaves the source or the
    // window; checks only while not out of bounds.
    bool CheckBounds(size_t position, size_t size);
    void AcquireBlock(size_t block);

    const uint8_t* m_Cursor;
    const uint8_t* m_BlockBegin;
    const uint8_t* m_BlockEnd;
    CacheReaderBase* m_Source;
    size_t m_Block;
    size_t m_BlockSize;
    size_t m_WindowBegin;
    size_t m_WindowEnd;
    bool m_OutOfBounds;
    ResourceImage* m_ActiveResourceImage;
    ResourceImage* m_ResourceImages[kResourceImageGroupCount];
};
