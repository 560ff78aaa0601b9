/*
 * Serves a file either as direct reads into the caller's memory or as fixed-size blocks from a
 * small cache. AcquireBlock finds or loads a block, counts its holder and hands out the byte
 * range; each acquire needs one matching ReleaseBlock, because a held block cannot be evicted.
 * Both ways end in ReadFromFile. The block list, lock counts and use stamps are changed without a
 * lock here, so callers must not use one reader from several threads at once.
 */
#include "Runtime/Serialize/FileCacherRead.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"

FileCacherRead::FileCacherRead(const std::string& path, size_t blockSize, int maximumBlockCount)
    : m_Path(MakeAbsolutePath(path)), m_BlockSize(blockSize), m_MaximumBlockCount(maximumBlockCount), m_FileLength(0),
      m_UseCounter(0)
{
    m_FileLength = (size_t)GetFileLength(m_Path);
    if (!m_File.Open(m_Path, kReadPermission, kFileFlagSilent))
    {
        ErrorString(FormatString("Could not open file %s for read", m_Path.c_str()).c_str());
        // With length 0 every block has 0 valid bytes, so AcquireBlock gives empty ranges and
        // never tries to read.
        m_FileLength = 0;
    }
}

FileCacherRead::~FileCacherRead()
{
    for (CachedBlock& cached : m_Blocks)
        FreeWithLabel(cached.data, kMemFile);
    m_File.Close();
}

size_t FileCacherRead::BlockBytes(size_t block) const
{
    size_t start = block * m_BlockSize;
    // With blocks of 7168 bytes, a file of 10000 has 7168 in block 0, 2832 in block 1 and 0 from
    // block 2 on. The test comes first because the unsigned subtraction would wrap past the end.
    return start < m_FileLength ? std::min(m_BlockSize, m_FileLength - start) : 0;
}

bool FileCacherRead::IsBlockCached(size_t block) const
{
    return std::any_of(m_Blocks.begin(), m_Blocks.end(), [&](const CachedBlock& cached) { return cached.block == block; });
}

FileCacherRead::CachedBlock* FileCacherRead::FindBlock(size_t block)
{
    for (CachedBlock& cached : m_Blocks)
        if (cached.block == block)
            return &cached;
    return nullptr;
}

void FileCacherRead::EvictBlock()
{
    auto oldest = m_Blocks.end();
    for (auto it = m_Blocks.begin(); it != m_Blocks.end(); ++it)
        if (it->lockCount == 0 && (oldest == m_Blocks.end() || it->useStamp < oldest->useStamp))
            oldest = it;
    // When every block is held nothing is freed, and the cache grows past its maximum until
    // ReleaseBlock trims it.
    if (oldest == m_Blocks.end())
        return;
    FreeWithLabel(oldest->data, kMemFile);
    m_Blocks.erase(oldest);
}

void FileCacherRead::ReadFromFile(void* destination, size_t position, size_t size)
{
    size_t count = m_File.IsOpen() ? m_File.Read((int64_t)position, destination, size) : 0;
    if (count >= size)
        return;
    // A file cut short since it was opened leaves no stale bytes behind, and its readers
    // learn that what they got is not the file.
    memset(static_cast<uint8_t*>(destination) + count, 0, size - count);
    if (!HasReadFailed())
        ErrorString(FormatString("Could not read file '%s': %zu bytes at offset %zu gave only %zu; the file is shorter "
                                 "than when it was opened, or unreadable",
                                 m_Path.c_str(), size, position, count)
                        .c_str());
    MarkReadFailed();
}

void FileCacherRead::ReadRange(void* destination, size_t position, size_t size)
{
    size_t available = position < m_FileLength ? m_FileLength - position : 0;
    if (available < size)
    {
        ReportLogMessage("m_FileSize - position < size", 0, "", __LINE__, kLogModeFatalError, 0, 0);
        MarkReadFailed();
    }
    ReadFromFile(destination, position, size);
}

void FileCacherRead::AcquireBlock(size_t block, const uint8_t*& begin, const uint8_t*& end)
{
    CachedBlock* cached = FindBlock(block);
    if (cached == nullptr)
    {
        // Makes room before adding: with a maximum of 2 and two blocks cached, one goes first.
        if ((int)m_Blocks.size() >= m_MaximumBlockCount)
            EvictBlock();
        uint8_t* data = static_cast<uint8_t*>(MallocWithLabel(m_BlockSize, 16, kMemFile, kAllocateOptionNone, "", __LINE__));
        size_t bytes = BlockBytes(block);
        if (bytes > 0 && data != nullptr)
            ReadFromFile(data, block * m_BlockSize, bytes);
        // Growing the vector moves only these entries, not the block memory, so ranges already
        // handed out stay valid.
        m_Blocks.push_back(CachedBlock{data, block, 0, 0});
        cached = &m_Blocks.back();
    }
    cached->useStamp = ++m_UseCounter;
    ++cached->lockCount;
    begin = cached->data;
    end = cached->data != nullptr ? cached->data + BlockBytes(block) : nullptr;
}

void FileCacherRead::ReleaseBlock(size_t block)
{
    CachedBlock* cached = FindBlock(block);
    if (cached == nullptr)
        return;
    --cached->lockCount;
    if (cached->lockCount == 0 && (int)m_Blocks.size() > m_MaximumBlockCount)
        EvictBlock();
}
