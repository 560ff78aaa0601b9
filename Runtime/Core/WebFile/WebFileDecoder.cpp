/*
 * Decodes a web file on a thread of its own while the download is still arriving. FeedData packs
 * the bytes into fixed-size chunk buffers and queues them; DecodeLoop takes them from the front,
 * parses the header out of the first and feeds the data to the stream CreateStream has chosen.
 * UpdateWebFileDecoders visits the linked decoders, and UpdateProgress publishes finished levels
 * and their files. The list's mutex guards the links, the reference counts and the replacement of
 * the stream, the chunk mutex guards the queue, and atomics carry the state flags between threads.
 */
#include "Runtime/Core/WebFile/WebFileDecoder.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/WebFile/FileStreamDiskCache.h"

namespace
{
// The process-wide list of decoders; the frame visits them and shutdown stops them.
Mutex s_DecoderListMutex;
WebFileDecoder* s_DecoderListHead = nullptr;
// Whether the list holds a decoder, written under the list's lock: the frame's visit
// takes no lock while there is nothing to visit.
std::atomic<bool> s_AnyDecoder{false};

// Free chunk buffers kept for the next download.
Mutex s_BufferPoolMutex;
uint8_t* s_BufferPool[kMaxPooledWebFileBuffers];
int s_BufferPoolCount = 0;

const WebFilePersistentHooks* s_PersistentHooks = nullptr;
WebFileWaitFunction s_Wait = nullptr;

const double kIdleWait = 0.05;

void Wait()
{
    if (s_Wait != nullptr)
        s_Wait(kIdleWait);
    else
        Thread::Sleep(kIdleWait);
}

void LinkDecoder(WebFileDecoder* decoder)
{
    MutexAutoLock lock(s_DecoderListMutex);
    decoder->m_Previous = nullptr;
    decoder->m_Next = s_DecoderListHead;
    if (s_DecoderListHead != nullptr)
        s_DecoderListHead->m_Previous = decoder;
    s_DecoderListHead = decoder;
    s_AnyDecoder.store(true, std::memory_order_release);
}

bool IsLinked(WebFileDecoder* decoder)
{
    // The head has no previous decoder either, so it is told from an unlinked one by comparing
    // with the list head.
    return decoder->m_Previous != nullptr || s_DecoderListHead == decoder;
}

void UnlinkDecoder(WebFileDecoder* decoder)
{
    // UpdateProgress and ShutdownWebFileDecoders call this with the list's mutex already held, so
    // Mutex must allow nested locking by one thread. A second unlink does nothing, which lets
    // Release follow an unlink made by UpdateProgress.
    MutexAutoLock lock(s_DecoderListMutex);
    if (!IsLinked(decoder))
        return;
    if (decoder->m_Previous != nullptr)
        decoder->m_Previous->m_Next = decoder->m_Next;
    else
        s_DecoderListHead = decoder->m_Next;
    if (decoder->m_Next != nullptr)
        decoder->m_Next->m_Previous = decoder->m_Previous;
    decoder->m_Previous = decoder->m_Next = nullptr;
    s_AnyDecoder.store(s_DecoderListHead != nullptr, std::memory_order_release);
}

void FreePooledBuffers()
{
    MutexAutoLock lock(s_BufferPoolMutex);
    for (int i = 0; i < s_BufferPoolCount; ++i)
        FreeWithLabel(s_BufferPool[i], kMemFile);
    s_BufferPoolCount = 0;
}

void InitializeWebFileDecoders() {}

// The comma expression exists to run the registration during static initialization; the value true
// is only something to store.
const bool s_WebFileDecoderCallbacks = (AddStartupCallback(InitializeWebFileDecoders, ShutdownWebFileDecoders, 0), true);
}

void SetWebFilePersistentHooks(const WebFilePersistentHooks* hooks)
{
    s_PersistentHooks = hooks;
}

void SetWebFileWait(WebFileWaitFunction wait)
{
    s_Wait = wait;
}

WebFileDecoder::WebFileDecoder(const char* cacheLocation, int cacheVersion, uint32_t expectedCRC)
    : m_Previous(nullptr), m_Next(nullptr), m_BuffersOut(0), m_CacheLocation(cacheLocation ? cacheLocation : ""),
      m_CacheVersion(cacheVersion), m_LevelsDone(0), m_RefCount(0), m_ProcessedBytes(0), m_ExpectedCRC(expectedCRC),
      m_RegisterFiles(false), m_Ready(false), m_HeaderParsed(false), m_Quit(false), m_AllDataReceived(false),
      m_Complete(false), m_Failed(false), m_Hold(false), m_DecodingThreadID(pthread_t()), m_Stream(nullptr)
{
}

WebFileDecoder* WebFileDecoder::Create(const char* cacheLocation, int cacheVersion, uint32_t expectedCRC)
{
    void* memory = MallocWithLabel(sizeof(WebFileDecoder), alignof(WebFileDecoder), kMemFile, 0, "", __LINE__);
    if (memory == nullptr)
        return nullptr;
    // Built in labelled memory, so it must end through Release, which runs the destructor and
    // FreeWithLabel, and not through delete.
    WebFileDecoder* decoder = new (memory) WebFileDecoder(cacheLocation, cacheVersion, expectedCRC);
    decoder->m_Thread.SetName("WebFileDecoder");
    decoder->m_Thread.Run(DecodeThreadEntry, decoder);
    LinkDecoder(decoder);
    return decoder;
}

WebFileDecoder::~WebFileDecoder()
{
    m_Quit.store(true, std::memory_order_release);
    // The thread uses the stream and the chunks without regard to this destructor, so it has to be
    // gone before either is freed.
    m_Thread.WaitForExit(false);
    {
        MutexAutoLock lock(s_DecoderListMutex);
        delete m_Stream;
        m_Stream = nullptr;
    }
    for (auto& chunk : m_Chunks)
        ReleaseWebFileBuffer(chunk.second);
    m_Chunks.clear();
}

void WebFileDecoder::Retain()
{
    MutexAutoLock lock(s_DecoderListMutex);
    ++m_RefCount;
}

void WebFileDecoder::Release()
{
    {
        MutexAutoLock lock(s_DecoderListMutex);
        // A count of 0 or 1 ends the decoder, so one fresh from Create, which starts at 0, can be
        // released without a Retain. It leaves the list before it is destroyed, so that no visit
        // can reach it.
        if (m_RefCount > 1)
        {
            --m_RefCount;
            return;
        }
    }
    UnlinkDecoder(this);
    this->~WebFileDecoder();
    FreeWithLabel(this, kMemFile);
}

uint8_t* WebFileDecoder::AcquireWebFileBuffer()
{
    while (true)
    {
        // A place is reserved by counting first and given back when the limit is passed, so the
        // check needs no lock. At the limit the feeding thread waits here until the decoding
        // thread releases a buffer, which bounds the memory of a download arriving faster than it
        // is decoded. Failure or quit ends the wait with null, since no buffer may come back then.
        if (m_BuffersOut.fetch_add(1, std::memory_order_acq_rel) + 1 <= kMaxWebFileBuffersOut)
            break;
        m_BuffersOut.fetch_sub(1, std::memory_order_acq_rel);
        if (IsFailed() || m_Quit.load(std::memory_order_acquire))
            return nullptr;
        Wait();
    }
    {
        MutexAutoLock lock(s_BufferPoolMutex);
        if (s_BufferPoolCount > 0)
            return s_BufferPool[--s_BufferPoolCount];
    }
    uint8_t* buffer = static_cast<uint8_t*>(MallocWithLabel(kWebFileChunkSize, 16, kMemFile, 0, "", __LINE__));
    if (buffer == nullptr)
        m_BuffersOut.fetch_sub(1, std::memory_order_acq_rel);
    return buffer;
}

void WebFileDecoder::ReleaseWebFileBuffer(uint8_t* buffer)
{
    m_BuffersOut.fetch_sub(1, std::memory_order_acq_rel);
    MutexAutoLock lock(s_BufferPoolMutex);
    if (s_BufferPoolCount >= kMaxPooledWebFileBuffers)
        FreeWithLabel(buffer, kMemFile);
    else
        s_BufferPool[s_BufferPoolCount++] = buffer;
}

void WebFileDecoder::FeedData(const uint8_t* bytes, size_t count, bool last)
{
    // A stopped decoder takes no more bytes: its thread is gone.
    if (m_Quit.load(std::memory_order_acquire))
        return;
    while (count > 0)
    {
        std::pair<size_t, uint8_t*> chunk(0, nullptr);
        {
            MutexAutoLock lock(m_ChunkMutex);
            // Only the last chunk can be partly filled. It is taken off the queue while it grows,
            // so the copy runs without the lock and the decoding thread cannot take it half
            // written. With 10 bytes free and 30 arriving, 10 complete this chunk and 20 start a
            // new one. The byte order relies on one thread feeding at a time.
            if (!m_Chunks.empty() && m_Chunks.back().first < kWebFileChunkSize)
            {
                chunk = m_Chunks.back();
                m_Chunks.pop_back();
            }
        }
        if (chunk.second == nullptr)
        {
            chunk.second = AcquireWebFileBuffer();
            if (chunk.second == nullptr)
                return;
        }
        size_t piece = std::min(count, kWebFileChunkSize - chunk.first);
        memcpy(chunk.second + chunk.first, bytes, piece);
        chunk.first += piece;
        bytes += piece;
        count -= piece;
        MutexAutoLock lock(m_ChunkMutex);
        m_Chunks.push_back(chunk);
    }
    // Set after the last chunk is queued: a decoding thread that sees the flag will also find all
    // the data in the queue.
    if (last)
        m_AllDataReceived.store(true, std::memory_order_release);
}

void* WebFileDecoder::DecodeThreadEntry(void* decoder)
{
    static_cast<WebFileDecoder*>(decoder)->DecodeLoop();
    return nullptr;
}

void WebFileDecoder::DecodeLoop()
{
    m_DecodingThreadID.store(pthread_self(), std::memory_order_release);
    while (!m_Quit.load(std::memory_order_acquire))
    {
        // Read before looking at the queue. If it were read afterwards, a queue seen empty could
        // have been filled in between, and the download would be completed without its last
        // chunks.
        bool allReceived = m_AllDataReceived.load(std::memory_order_acquire);
        std::pair<size_t, uint8_t*> chunk(0, nullptr);
        bool finished = false;
        {
            MutexAutoLock lock(m_ChunkMutex);
            bool held = m_Hold.load(std::memory_order_acquire);
            // A partly filled chunk is left alone until everything has arrived, because FeedData
            // may still add to it. While the decoder is held, neither chunks nor completion are
            // handled.
            if (!held && !m_Chunks.empty() && (m_Chunks.front().first == kWebFileChunkSize || allReceived))
            {
                chunk = m_Chunks.front();
                m_Chunks.pop_front();
            }
            else if (!held && m_Chunks.empty() && allReceived)
                finished = true;
        }
        if (finished)
        {
            CheckLengthAndComplete();
            return;
        }
        if (chunk.second == nullptr)
        {
            Wait();
            continue;
        }
        bool processed = ProcessChunk(chunk.second, chunk.first);
        ReleaseWebFileBuffer(chunk.second);
        if (!processed)
            return;
    }
    // Reached when quit was requested between chunks; the failing paths of ProcessChunk deal with
    // the stream themselves.
    if (m_Stream != nullptr)
        m_Stream->Abort();
}

void WebFileDecoder::Fail(const std::string& error)
{
    // The text is stored before the flag, so a thread that sees the failure can read the error.
    m_Error = error;
    m_Failed.store(true, std::memory_order_release);
}

bool WebFileDecoder::CreateStream()
{
    MutexAutoLock lock(s_DecoderListMutex);
    bool cached = !m_CacheLocation.empty();
    if (m_Header.compressed)
    {
        if (cached)
            m_Stream = new CompressedFileStreamDiskCache(m_CacheLocation, m_CacheVersion);
        else
            m_Stream = new CompressedFileStreamMemory();
    }
    else
    {
        // Stored data is complete file size minus header size bytes. A header whose sizes
        // give no data (a format without the complete size, or one smaller than the header)
        // is refused, and so is a size beyond what we take in.
        if (m_Header.completeFileSize < m_Header.headerSize ||
            m_Header.completeFileSize - m_Header.headerSize > kWebFileMaxDataSize)
            return false;
        // A complete size of 1060 with a 60-byte header gives 1000 bytes of data.
        uint64_t expected = m_Header.completeFileSize - m_Header.headerSize;
        if (cached)
            m_Stream = new UncompressedFileStreamDiskCache(m_CacheLocation, m_CacheVersion, expected);
        else
            m_Stream = new UncompressedFileStream(expected);
    }
    m_Stream->SetExpectedCRC(m_ExpectedCRC);
    return true;
}

bool WebFileDecoder::ProcessChunk(const uint8_t* bytes, size_t count)
{
    bool created = false;
    if (!IsHeaderParsed())
    {
        // The first chunk is either full or the entire download, so a header that is still
        // incomplete here will not be completed by later data and counts as a failure.
        if (ParseWebFileHeader(m_Header, bytes, bytes + count) != kWebFileHeaderComplete)
        {
            Fail("Invalid Ormel Web File (Can't parse header).");
            m_Quit.store(true, std::memory_order_release);
            return false;
        }
        m_HeaderParsed.store(true, std::memory_order_release);
        bytes += m_Header.headerSize;
        count -= m_Header.headerSize;
        if (!CreateStream())
        {
            Fail("Invalid Ormel Web File (Bad file size in header).");
            m_Quit.store(true, std::memory_order_release);
            return false;
        }
        created = true;
    }
    m_Stream->Feed(bytes, count);
    // Falling back is possible only for the chunk that created the stream: its bytes are still at
    // hand and can be fed again from the start, while those of earlier chunks would be lost.
    if (m_Stream->HasError() && created && !m_CacheLocation.empty())
    {
        // The cache could not take the download ("Not enough space in cache to write
        // file.", say): that is reported, and the download goes on in memory without it.
        ErrorString(m_Stream->GetError().c_str());
        MutexAutoLock lock(s_DecoderListMutex);
        m_Stream->Abort();
        delete m_Stream;
        m_Stream = nullptr;
        // CreateStream chooses by this location, so clearing it selects a memory stream. The
        // header passed its size check before, so it passes again.
        m_CacheLocation.clear();
        CreateStream();
        m_Stream->Feed(bytes, count);
    }
    if (m_Stream->HasError())
    {
        Fail(m_Stream->GetError());
        m_Stream->Abort();
        return false;
    }
    m_ProcessedBytes.fetch_add(int(count), std::memory_order_acq_rel);
    return true;
}

void WebFileDecoder::CheckLengthAndComplete()
{
    if (m_Stream == nullptr)
    {
        // The download ended before its first byte: nothing to decode.
        Fail("Invalid Ormel Web File (Can't parse header).");
        m_Complete.store(true, std::memory_order_release);
        return;
    }
    if (m_Stream->GetAvailableSize() != m_Stream->GetTotalSize() && !IsFailed())
    {
        Fail("Bad file length.");
        m_Stream->Abort();
        m_Complete.store(true, std::memory_order_release);
        return;
    }
    m_Stream->Complete();
    if (m_Stream->HasError())
        Fail(m_Stream->GetError());
    m_Complete.store(true, std::memory_order_release);
}

void WebFileDecoder::Abort()
{
    m_Quit.store(true, std::memory_order_release);
    // Waited for before taking the chunk mutex, which the thread needs in order to finish its
    // loop.
    m_Thread.WaitForExit(false);
    MutexAutoLock lock(m_ChunkMutex);
    for (auto& chunk : m_Chunks)
        ReleaseWebFileBuffer(chunk.second);
    m_Chunks.clear();
}

void WebFileDecoder::FinishAndUpdate()
{
    // Blocks until the thread ends by itself, which takes the last data, a failure or a quit
    // request.
    m_Thread.WaitForExit(false);
    UpdateProgress();
}

bool WebFileDecoder::IsReady() const
{
    // A failure counts as ready, so that code waiting for the decoder stops waiting and can look
    // at the error.
    if (IsFailed())
        return true;
    // With an expected CRC, finished levels are held back until the whole download is complete; 0
    // means no CRC is expected.
    if (m_ExpectedCRC == 0 || IsComplete())
        return m_Ready.load(std::memory_order_acquire);
    return false;
}

void WebFileDecoder::UpdateProgress()
{
    // The decoding thread creates and replaces the stream under the list's mutex.
    MutexAutoLock listLock(s_DecoderListMutex);
    if (IsFailed() || m_Stream == nullptr || !IsHeaderParsed())
        return;
    uint64_t available = m_Stream->GetAvailableSize();
    int count = m_LevelsDone;
    // Counts the levels that lie wholly in the data so far: with level ends at 100, 250 and 400
    // and 300 bytes available, the count is 2.
    while (count < int(m_Header.levels.size()) && m_Header.GetLevelEnd(size_t(count)) <= available)
        ++count;
    if (count <= m_LevelsDone)
        return;
    int kind = m_Stream->GetKind();
    if (kind == FileStream::kCompressedMemory || kind == FileStream::kUncompressedMemory)
    {
        // On failure the level count stays as it was, so the next visit tries again.
        if (!m_Stream->UpdateDirectory(true))
            return;
        if (m_RegisterFiles && s_PersistentHooks != nullptr)
        {
            s_PersistentHooks->lock();
            {
                MutexAutoLock lock(m_Stream->GetMutex());
                // The directory is gone through again for each newly finished level, so files
                // registered earlier are skipped.
                for (const FileStreamEntry& entry : m_Stream->GetEntries())
                    if (!s_PersistentHooks->isFileKnown(entry.name))
                        s_PersistentHooks->addMemoryFile(entry);
            }
            s_PersistentHooks->unlock();
        }
        m_LevelsDone = count;
    }
    else if (IsComplete())
    {
        // Files bound for the cache reach their final folder only at completion, so no level
        // counts before then.
        m_LevelsDone = count;
    }
    m_Ready.store(m_LevelsDone >= int(m_Header.levelsBeforeReady), std::memory_order_release);
    if (m_LevelsDone == int(m_Header.levels.size()))
        UnlinkDecoder(this);
}

void UpdateWebFileDecoders()
{
    // A decoder linked just after this check is picked up by the next call.
    if (!s_AnyDecoder.load(std::memory_order_acquire))
        return;
    MutexAutoLock lock(s_DecoderListMutex);
    for (WebFileDecoder* decoder = s_DecoderListHead; decoder != nullptr;)
    {
        // Progress may take the decoder out of the list.
        WebFileDecoder* next = decoder->m_Next;
        decoder->UpdateProgress();
        decoder = next;
    }
}

void ShutdownWebFileDecoders()
{
    // A decoding thread may take the list's mutex on its way out, so the waits hold no lock.
    while (true)
    {
        WebFileDecoder* decoder = nullptr;
        {
            MutexAutoLock lock(s_DecoderListMutex);
            decoder = s_DecoderListHead;
            if (decoder != nullptr)
                UnlinkDecoder(decoder);
        }
        if (decoder == nullptr)
            break;
        decoder->SignalQuit();
        decoder->WaitForThread();
    }
    // Comes after the waits, because a thread on its way out can still return its chunk buffer to
    // the pool.
    FreePooledBuffers();
    FreeKeptLzmaBlock();
}

int GetWebFileDecoderCount()
{
    // Counts linked decoders only; one whose levels are all done has left the list although its
    // object may live on.
    MutexAutoLock lock(s_DecoderListMutex);
    int count = 0;
    for (WebFileDecoder* decoder = s_DecoderListHead; decoder != nullptr; decoder = decoder->m_Next)
        ++count;
    return count;
}
