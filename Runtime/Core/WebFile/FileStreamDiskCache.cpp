/*
 * Writes the files contained in a download into a temporary folder as the data arrives, and
 * renames that folder into a cache entry at the end. Both streams read the directory from their
 * first bytes, have the writer check the entry order and reserve space, then hand over the data by
 * position for WriteChunk to divide among the entries. Abort or the destructor deletes a folder
 * that was not moved. Failures are left as the stream's error text, which the decoder looks at
 * after feeding and completing.
 */
#include "Runtime/Core/WebFile/FileStreamDiskCache.h"

#include <algorithm>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"

namespace
{
const WebFileCacheHooks* s_CacheHooks = nullptr;

const char* const kWriteError = "Couldn't write to cache file!";
const char* const kRemoveError = "Couldn't remove existing cached file.";

// An entry that is not there counts as removed, so the first download of an address passes.
bool RemoveExistingEntry(const std::string& folder)
{
    if (!DirectoryExists(folder) && !RegularFileExists(folder))
        return true;
    return DeleteFileOrDirectory(folder);
}
}

void SetWebFileCacheHooks(const WebFileCacheHooks* hooks)
{
    s_CacheHooks = hooks;
}

const WebFileCacheHooks* GetWebFileCacheHooks()
{
    return s_CacheHooks;
}

WebFileCacheWriter::WebFileCacheWriter(const std::string& address, int version)
    : m_Address(address), m_Version(version), m_BytesWritten(0)
{
    // Without hooks or a temporary folder the lock file stays closed, IsOpen returns false and the
    // owning stream starts out with an error.
    if (s_CacheHooks == nullptr)
        return;
    m_TempFolder = s_CacheHooks->createTempFolder();
    if (!m_TempFolder.empty())
        m_LockFile.Open(JoinPath(m_TempFolder, "__lock"), kWritePermission, kFileFlagSilent);
}

WebFileCacheWriter::~WebFileCacheWriter()
{
    m_DataFile.Close();
    m_LockFile.Close();
    // After a successful Complete the folder has been renamed away, so this deletes only an
    // unfinished download.
    if (!m_TempFolder.empty() && DirectoryExists(m_TempFolder))
        DeleteFileOrDirectory(m_TempFolder);
}

bool WebFileCacheWriter::ReserveSpace(FileStream& stream)
{
    if (s_CacheHooks->reserveSpace(stream.GetTotalSize()))
        return true;
    stream.SetError("Not enough space in cache to write file.");
    return false;
}

bool WebFileCacheWriter::CheckEntryOrder(FileStream& stream)
{
    // One data file is open at a time, so the files must follow each other in the data.
    uint64_t previousEnd = 0;
    for (const FileStreamEntry& entry : stream.GetEntries())
    {
        // Gaps are allowed, overlaps are not: ranges 60-100 and 100-250 pass, while 60-100 and
        // 90-250 fail because 90 < 100.
        if (entry.start < previousEnd)
        {
            stream.SetError("Invalid Ormel Web File (Directory out of order).");
            return false;
        }
        previousEnd = entry.end;
    }
    return true;
}

// Positions count from the start of the data, file offsets from the entry's start. For 50 bytes at
// position 80 and entries 60-100 and 100-250, the first entry gets 20 bytes at file offset 20 and
// is closed; the second gets the other 30 at offset 0 and stays open for the next chunk.
void WebFileCacheWriter::WriteChunk(FileStream& stream, uint64_t position, const uint8_t* bytes, size_t count)
{
    uint64_t total = stream.GetTotalSize();
    if (position >= total && total != 0)
        return;
    // Bytes past the announced total are dropped: with a total of 1000, 50 bytes at position 980
    // become 20.
    count = size_t(std::min<uint64_t>(count, total - position));
    const uint64_t chunkEnd = position + count;
    for (const FileStreamEntry& entry : stream.GetEntries())
    {
        // An empty file is written by the chunk that holds its offset (the last chunk for
        // one at the end of the data).
        bool overlaps = entry.start == entry.end
                            ? entry.start >= position && (entry.start < chunkEnd || (entry.start == total && chunkEnd == total))
                            : entry.start < chunkEnd && entry.end > position;
        if (!overlaps)
            continue;
        if (entry.name != m_CurrentFileName)
        {
            if (m_DataFile.IsOpen())
                continue;
            if (!m_DataFile.Open(JoinPath(m_TempFolder, entry.name), kWritePermission, kFileFlagSilent))
            {
                stream.SetError(kWriteError);
                continue;
            }
            m_CurrentFileName = entry.name;
        }
        uint64_t from = std::max(entry.start, position);
        uint64_t to = std::min(entry.end, chunkEnd);
        if (to > from && !m_DataFile.Write(int64_t(from - entry.start), bytes + (from - position), size_t(to - from)))
            stream.SetError(kWriteError);
        m_BytesWritten += int32_t(to - from);
        if (to == entry.end)
        {
            m_DataFile.Close();
            m_CurrentFileName.clear();
        }
    }
}

bool WebFileCacheWriter::Complete(FileStream& stream)
{
    if (stream.HasError())
        return false;
    s_CacheHooks->createCacheFolder();
    std::vector<std::string> names;
    for (const FileStreamEntry& entry : stream.GetEntries())
        names.push_back(entry.name);
    // Written into the temporary folder, so the rename carries the record along with the data
    // files.
    size_t infoSize = s_CacheHooks->writeEntryInfo(m_TempFolder, names);
    if (infoSize == 0)
    {
        stream.SetError("Couldn't write cache header file.");
        return false;
    }
    m_BytesWritten += int32_t(infoSize);
    std::string entryFolder = s_CacheHooks->entryFolder(m_Address, m_Version);
    if (entryFolder.empty() || !RemoveExistingEntry(entryFolder))
    {
        stream.SetError(kRemoveError);
        return false;
    }
    // Both files are closed and the lock file is deleted before the rename, so no open handle
    // stands in its way and no "__lock" ends up in the cache entry.
    m_DataFile.Close();
    m_LockFile.Close();
    DeleteFileOrDirectory(JoinPath(m_TempFolder, "__lock"));
    if (!RenameFile(m_TempFolder, entryFolder))
    {
        stream.SetError("Couldn't move cache data into place.");
        return false;
    }
    for (const FileStreamEntry& entry : stream.GetEntries())
        s_CacheHooks->excludeFromBackup(JoinPath(entryFolder, entry.name));
    PrintConsole("%s cached to %s\n", m_Address.c_str(), entryFolder.c_str());
    // Registered last, once the folder is in place; the size includes the entry record.
    s_CacheHooks->addEntry(entryFolder, uint64_t(uint32_t(m_BytesWritten)));
    return true;
}

void WebFileCacheWriter::Abort(FileStream&)
{
    // Only what this download wrote is given up: its temporary folder. An entry of the
    // same address and version already in the cache is complete (entries only ever move
    // in whole), it may be in use, and the cache counts its bytes: it stays.
    m_DataFile.Close();
    m_LockFile.Close();
    if (!m_TempFolder.empty() && DirectoryExists(m_TempFolder))
        DeleteFileOrDirectory(m_TempFolder);
}

// ---------------------------------------------------------------------------------------

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const std::string& address, int version)
    : m_Writer(address, version)
{
    if (!m_Writer.IsOpen())
        SetError(kWriteError);
}

CompressedFileStreamDiskCache::~CompressedFileStreamDiskCache() {}

void CompressedFileStreamDiskCache::AddFile(const std::string& name, uint64_t start, uint64_t end)
{
    FileStream::AddFile(name, start, end);
}

void CompressedFileStreamDiskCache::WriteDecompressed(size_t count)
{
    // Nothing produced yet marks the first output, which must contain the whole directory.
    // WriteChunk depends on the entries read here, and the produced size must still be the
    // position of these bytes when it runs.
    if (m_ProducedSize == 0)
    {
        if (!m_Writer.ReserveSpace(*this) || !ReadDirectory(m_OutputBuffer, count) || !m_Writer.CheckEntryOrder(*this))
            return;
    }
    m_Writer.WriteChunk(*this, m_ProducedSize, m_OutputBuffer, count);
}

void CompressedFileStreamDiskCache::Complete()
{
    if (m_Writer.Complete(*this))
        ReleaseDecoder();
}

void CompressedFileStreamDiskCache::Abort()
{
    m_Writer.Abort(*this);
    CompressedFileStream::ReleaseDecoder();
}

// ---------------------------------------------------------------------------------------

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(const std::string& address, int version,
                                                                 uint64_t expectedSize)
    : UncompressedFileStream(expectedSize), m_Writer(address, version), m_DirectoryRead(false)
{
    if (!m_Writer.IsOpen())
        SetError(kWriteError);
}

UncompressedFileStreamDiskCache::~UncompressedFileStreamDiskCache() {}

void UncompressedFileStreamDiskCache::AddFile(const std::string& name, uint64_t start, uint64_t end)
{
    FileStream::AddFile(name, start, end);
}

void UncompressedFileStreamDiskCache::Feed(const uint8_t* bytes, size_t count)
{
    if (HasError() || count == 0 || m_ReceivedSize > m_ExpectedSize)
        return;
    while (count > 0 && !HasError())
    {
        // Feeding 600000 bytes gives pieces of 262144, 262144 and 75712. The directory has to fit
        // into the first piece, however much is fed at once.
        size_t piece = std::min(count, kWebFileDecompressBufferSize);
        if (!m_DirectoryRead)
        {
            if (!ReadDirectory(bytes, piece) || !m_Writer.CheckEntryOrder(*this) || !m_Writer.ReserveSpace(*this))
                return;
            m_DirectoryRead = true;
        }
        // Taken before CountReceived moves the received size past this piece.
        uint64_t position = m_ReceivedSize;
        if (!CountReceived(piece))
            return;
        m_Writer.WriteChunk(*this, position, bytes, piece);
        bytes += piece;
        count -= piece;
    }
}

void UncompressedFileStreamDiskCache::Complete()
{
    // The result can be ignored: a failure is in the stream's error, which the decoder checks
    // after this call.
    m_Writer.Complete(*this);
}

void UncompressedFileStreamDiskCache::Abort()
{
    m_Writer.Abort(*this);
}
