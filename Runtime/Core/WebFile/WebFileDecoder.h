#pragma once
// Decodes one streamed web-file download on a thread of its own as its bytes arrive. The
// receiving thread feeds every new piece (from the first byte on, header included); the
// bytes wait in 128 KiB chunk buffers, at most 9 of them per download, so a fast download
// cannot fill memory faster than it is decoded. Once a frame the main thread asks every
// listed decoder how far it has got (UpdateWebFileDecoders).

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/WebFile/FileStream.h"
#include "Runtime/Core/WebFile/WebFileHeader.h"

const size_t kWebFileChunkSize = 131072;
const int kMaxWebFileBuffersOut = 9;
const int kMaxPooledWebFileBuffers = 4;

class WebFileDecoder;

// What the persistent manager offers the decoder, so that contained files become loadable
// as in-memory serialized files. Not installed: files are not registered.
struct WebFilePersistentHooks
{
    void (*lock)();
    void (*unlock)();
    bool (*isFileKnown)(const std::string& name);
    // The entry's name, block table, start and end offset.
    void (*addMemoryFile)(const FileStreamEntry& entry);
};
void SetWebFilePersistentHooks(const WebFilePersistentHooks* hooks);

// The idle wait of decoding threads and of feeders waiting for a buffer (0.05 s); tests
// install a shorter one. Null restores Thread::Sleep.
typedef void (*WebFileWaitFunction)(double seconds);
void SetWebFileWait(WebFileWaitFunction wait);

class WebFileDecoder
{
public:
    // Builds a decoder, starts its thread and lists it. cacheLocation (the download's
    // address) null or empty: no disk cache. expectedCRC 0: no check. The creator then
    // takes the first reference.
    static WebFileDecoder* Create(const char* cacheLocation, int cacheVersion, uint32_t expectedCRC);

    void Retain();
    // The release that finds the count at 1 or below destroys the decoder.
    void Release();

    // A piece of the download; last says the download has ended. Blocks while 9 buffers of
    // this decoder are out; a failed decoder takes no more bytes.
    void FeedData(const uint8_t* bytes, size_t count, bool last);
    // Waits for the decoding thread to end, then updates the progress once.
    void FinishAndUpdate();
    void UpdateProgress();
    bool IsReady() const;

    bool IsFailed() const { return m_Failed.load(std::memory_order_acquire); }
    bool IsComplete() const { return m_Complete.load(std::memory_order_acquire); }
    // Failed, or every byte of a complete download decoded (and the CRC, when one was asked
    // for, verified): nothing more will happen.
    bool IsDone() const { return IsFailed() || IsComplete(); }
    bool IsHeaderParsed() const { return m_HeaderParsed.load(std::memory_order_acquire); }
    // Read once failed or complete: the decoding thread writes it before raising either.
    const std::string& GetError() const { return m_Error; }
    const WebFileHeader& GetHeader() const { return m_Header; }
    FileStream* GetStream() const { return m_Stream; }
    int GetLevelsDone() const { return m_LevelsDone; }
    int GetProcessedBytes() const { return m_ProcessedBytes.load(std::memory_order_acquire); }
    int GetBuffersOut() const { return m_BuffersOut.load(std::memory_order_acquire); }
    const std::string& GetCacheLocation() const { return m_CacheLocation; }
    void SetRegisterFiles(bool registerFiles) { m_RegisterFiles = registerFiles; }
    // The decoding thread, once it has started.
    pthread_t GetDecodingThreadID() const { return m_DecodingThreadID.load(std::memory_order_acquire); }
    // While held, the decoding thread takes no chunk (a player that pauses, tests that
    // fill the queue).
    void HoldDecoding(bool hold) { m_Hold.store(hold, std::memory_order_release); }

    void SignalQuit() { m_Quit.store(true, std::memory_order_release); }
    void WaitForThread() { m_Thread.WaitForExit(false); }
    // Stops decoding: joins the decoding thread with its quit flag raised, then lets go of
    // the bytes still queued. A decoder stopped so never becomes done.
    void Abort();
    // The decoding thread's priority (Thread::Priority values), applied at once.
    void SetThreadPriority(Thread::Priority priority) { m_Thread.SetPriority(priority); }
    Thread::Priority GetThreadPriority() const { return m_Thread.GetPriority(); }

    // Links of the process-wide decoder list.
    WebFileDecoder* m_Previous;
    WebFileDecoder* m_Next;

private:
    WebFileDecoder(const char* cacheLocation, int cacheVersion, uint32_t expectedCRC);
    ~WebFileDecoder();
    static void* DecodeThreadEntry(void* decoder);
    void DecodeLoop();
    bool ProcessChunk(const uint8_t* bytes, size_t count);
    bool CreateStream();
    void Fail(const std::string& error);
    void CheckLengthAndComplete();
    uint8_t* AcquireWebFileBuffer();
    void ReleaseWebFileBuffer(uint8_t* buffer);

    std::atomic<int> m_BuffersOut;
    std::string m_CacheLocation;
    int m_CacheVersion;
    int m_LevelsDone;
    int m_RefCount;
    std::atomic<int> m_ProcessedBytes;
    uint32_t m_ExpectedCRC;
    bool m_RegisterFiles;
    std::atomic<bool> m_Ready;
    std::atomic<bool> m_HeaderParsed;
    std::atomic<bool> m_Quit;
    std::atomic<bool> m_AllDataReceived;
    std::atomic<bool> m_Complete;
    std::atomic<bool> m_Failed;
    std::atomic<bool> m_Hold;
    std::string m_Error;
    WebFileHeader m_Header;
    Thread m_Thread;
    std::atomic<pthread_t> m_DecodingThreadID;
    FileStream* m_Stream;
    std::deque<std::pair<size_t, uint8_t*>> m_Chunks;
    Mutex m_ChunkMutex;
};

// Once a frame, on the main thread.
void UpdateWebFileDecoders();
// At shutdown: stops every listed decoder's thread, then frees the buffer pool.
void ShutdownWebFileDecoders();
// Listed decoders, for the frame and for tests.
int GetWebFileDecoderCount();
