#pragma once
// Streams that write the contained files of a download straight into the download cache.
// The files go into a fresh temporary folder holding "__lock"; only a complete download
// moves the folder into its place in the cache, so a cache entry is complete or absent.
// The cache itself (folders, budget, entry records) belongs to the caching manager, which
// installs WebFileCacheHooks; without them no stream can be made for the cache and the
// decoder keeps the download in memory.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/WebFile/FileStream.h"

struct WebFileCacheHooks
{
    // A new, created temporary folder; empty on failure.
    std::string (*createTempFolder)();
    // Whether bytes more fit in the current cache, freeing space when they do not.
    bool (*reserveSpace)(uint64_t bytes);
    // Makes the current cache's folder exist.
    bool (*createCacheFolder)();
    // The entry record of a completed download; bytes written, 0 on failure.
    size_t (*writeEntryInfo)(const std::string& folder, const std::vector<std::string>& names);
    // The final entry folder of an address and version.
    std::string (*entryFolder)(const std::string& address, int version);
    // Registers a completed entry and its size.
    void (*addEntry)(const std::string& folder, uint64_t bytes);
    // The platform's do-not-back-up mark.
    void (*excludeFromBackup)(const std::string& path);
};
void SetWebFileCacheHooks(const WebFileCacheHooks* hooks);
const WebFileCacheHooks* GetWebFileCacheHooks();

// The writing shared by both disk-cache streams.
class WebFileCacheWriter
{
public:
    WebFileCacheWriter(const std::string& address, int version);
    // Closes both files and deletes the temporary folder when the download did not complete.
    ~WebFileCacheWriter();

    // Whether the temporary folder and its lock file could be made.
    bool IsOpen() const { return m_LockFile.IsOpen(); }
    // Writes the data bytes at position into the entries that overlap them. Entries must be
    // in the order of their data (CheckEntryOrder).
    void WriteChunk(FileStream& stream, uint64_t position, const uint8_t* bytes, size_t count);
    bool CheckEntryOrder(FileStream& stream);
    // The space check of the first chunk.
    bool ReserveSpace(FileStream& stream);
    // Moves the completed download into the cache; false with the stream's error set.
    bool Complete(FileStream& stream);
    // Gives up what this download wrote; the cache's entries stay as they are.
    void Abort(FileStream& stream);
    const std::string& GetTempFolder() const { return m_TempFolder; }

private:
    File m_DataFile;
    File m_LockFile;
    std::string m_CurrentFileName;
    std::string m_TempFolder;
    std::string m_Address;
    int m_Version;
    int32_t m_BytesWritten;
};

class CompressedFileStreamDiskCache : public CompressedFileStream
{
public:
    CompressedFileStreamDiskCache(const std::string& address, int version);
    ~CompressedFileStreamDiskCache() override;
    void AddFile(const std::string& name, uint64_t start, uint64_t end) override;
    void Complete() override;
    void Abort() override;
    int GetKind() const override { return kCompressedDiskCache; }
    void WriteDecompressed(size_t count) override;
    const WebFileCacheWriter& GetWriter() const { return m_Writer; }

private:
    WebFileCacheWriter m_Writer;
};

class UncompressedFileStreamDiskCache : public UncompressedFileStream
{
public:
    UncompressedFileStreamDiskCache(const std::string& address, int version, uint64_t expectedSize);
    ~UncompressedFileStreamDiskCache() override;
    void AddFile(const std::string& name, uint64_t start, uint64_t end) override;
    void Complete() override;
    void Abort() override;
    void Feed(const uint8_t* bytes, size_t count) override;
    int GetKind() const override { return kUncompressedDiskCache; }
    const WebFileCacheWriter& GetWriter() const { return m_Writer; }

private:
    WebFileCacheWriter m_Writer;
    bool m_DirectoryRead;
};
