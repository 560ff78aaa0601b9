/*
 * Carries the part of a web request that does not depend on the platform: its reference count,
 * spotting a web file in the arriving bytes, and waiting for the end. The platform class calls
 * FeedWebFileDecoder as data comes in; once a whole header parses, a decoder is made, and IsDone,
 * GetError and IsCachedRequest consult it from then on. CallWhenDownloadDone registers a delayed
 * call that polls IsDone, runs the callback and cancels itself, which frees the wait's record.
 */
#include "Runtime/WebRequest/WWW.h"

#include <limits>
#include <new>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Core/WebFile/WebFileDecoder.h"
#include "Runtime/Core/WebFile/WebFileHeader.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/WebRequest/iPhoneWWW.h"

namespace
{
const char* const kVersionHeader = "X-Ormel-Version";

struct WaitRecord
{
    WWW* request;
    WWWDoneCallback callback;
    void* userData;
    WWWDoneCleanup cleanup;
};

// One object may have several waits under the same delayed function; comparing record addresses
// cancels just the finished one.
bool IsThisRecord(void* callUserData, void* record)
{
    return callUserData == record;
}

void ReleaseWaitRecord(void* userData)
{
    auto* record = static_cast<WaitRecord*>(userData);
    // This may destroy the request, so the cleanup that follows must not count on it still
    // existing.
    record->request->Release();
    if (record->cleanup != nullptr)
        record->cleanup(record->userData);
    delete record;
}
} // namespace

WWW::WWW(bool cached, int32_t cacheVersion, uint32_t crc) : m_Cached(cached), m_CacheVersion(cacheVersion), m_CRC(crc)
{
}

WWW::~WWW()
{
    if (m_Decoder != nullptr)
        m_Decoder->Release();
}

WWW* WWW::Create(const char* url, const void* postData, int32_t postLength, const WWWHeaders& headers, bool cached,
                 int32_t cacheVersion, uint32_t crc)
{
    return new iPhoneWWW(url, postData, postLength, WWWRequestHeaders(url, headers), cached, cacheVersion, crc);
}

WWWHeaders WWWRequestHeaders(const char* url, const WWWHeaders& headers)
{
    WWWHeaders sent(headers);
    // "https" URLs qualify; "HTTP" and "file" do not. Each byte is read only after the one
    // before it matched, so a shorter URL ends the test at its terminator.
    if (url != nullptr && url[0] == 'h' && url[1] == 't' && url[2] == 't' && url[3] == 'p')
        sent[kVersionHeader] = kWWWEngineVersion;
    return sent;
}

void WWW::Retain()
{
    m_RefCount.fetch_add(1, std::memory_order_seq_cst);
}

void WWW::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        delete this;
}

bool WWW::IsDone() const
{
    if (m_Decoder != nullptr)
        return m_Decoder->IsDone();
    return const_cast<WWW*>(this)->IsDownloadDone();
}

void WWW::FeedWebFileDecoder(bool lastData)
{
    if (!m_DecoderDecided)
    {
        // Parsed from the first byte each time until a whole header is in.
        LockPartialData();
        const uint8_t* bytes = GetPartialData();
        int32_t size = GetPartialSize();
        WebFileHeader header;
        // Null bytes count as needing more, which leaves the decision open for the next call.
        WebFileHeaderResult result =
            bytes != nullptr ? ParseWebFileHeader(header, bytes, bytes + size) : kWebFileHeaderNeedsMoreBytes;
        UnlockPartialData();
        // Not a web file: decided without a decoder, so later calls skip the parsing and return
        // below.
        if (result == kWebFileHeaderInvalid)
            m_DecoderDecided = true;
        else if (result == kWebFileHeaderComplete)
        {
            // The named local keeps the characters alive through Create; an uncached request
            // passes no URL and version 0.
            std::string url = m_Cached ? GetUrl() : std::string();
            m_Decoder = WebFileDecoder::Create(m_Cached ? url.c_str() : nullptr, m_Cached ? m_CacheVersion : 0, m_CRC);
            if (m_Decoder != nullptr)
            {
                m_Decoder->SetThreadPriority(Thread::Priority(m_ThreadPriority));
                m_Decoder->Retain();
            }
            m_DecoderDecided = true;
        }
    }
    if (m_Decoder == nullptr)
        return;
    LockPartialData();
    const uint8_t* bytes = GetPartialData();
    int32_t size = GetPartialSize();
    // The buffer holds everything received, so just the tail is passed on: with 1000 bytes in and
    // 600 fed, 400 go from offset 600. The first feed starts at 0 and so includes the header. An
    // end without new bytes is still signalled, by an empty feed.
    if (bytes != nullptr && size > m_BytesFedToDecoder)
        m_Decoder->FeedData(bytes + m_BytesFedToDecoder, size_t(size - m_BytesFedToDecoder), lastData);
    else if (lastData)
        m_Decoder->FeedData(nullptr, 0, true);
    m_BytesFedToDecoder = GetPartialSize();
    UnlockPartialData();
}

const char* WWW::GetError()
{
    if (!m_ErrorText.empty())
        return m_ErrorText.c_str();
    if (m_Decoder != nullptr && m_Decoder->IsFailed())
    {
        // Kept in the member so that the returned pointer outlives this call; later calls return
        // it from the first test.
        m_ErrorText = m_Decoder->GetError() + " URL: " + GetUrl();
        return m_ErrorText.c_str();
    }
    return nullptr;
}

bool WWW::IsCachedRequest() const
{
    // The answer can change during a request: the caller's flag at first, then whether the decoder
    // has a cache location.
    if (m_Decoder != nullptr)
        return !m_Decoder->GetCacheLocation().empty();
    return m_Cached;
}

void WWW::SetThreadPriority(int32_t priority)
{
    m_ThreadPriority = priority;
    if (m_Decoder != nullptr)
        m_Decoder->SetThreadPriority(Thread::Priority(priority));
}

double ComputeDownloadETA(int32_t received, int32_t expected, double startTime)
{
    // For example, 500 of 2000 bytes after 2 s make 250 bytes a second, so the remaining 1500 take
    // 6 s.
    double elapsed = GetTimeSinceStartup() - startTime;
    if (elapsed < 0.1)
        elapsed = 0.1;
    double rate = double(received) / elapsed;
    double remaining = double(expected) - double(received);
    if (remaining < 0.0)
        remaining = 0.0;
    return remaining / rate;
}

void WWWDelayedCallCheck(Object* object, void* userData)
{
    auto* record = static_cast<WaitRecord*>(userData);
    if (!record->request->IsDone())
        return;
    // Must come before the cancel, which deletes the record holding the callback and its data.
    record->callback(object, record->userData);
    // Cancelling runs the record's clean-up, which lets go of the request.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(object != nullptr ? object->GetInstanceID() : 0, WWWDelayedCallCheck, IsThisRecord,
                                 record);
}

void CallWhenDownloadDone(WWW* request, WWWDoneCallback callback, Object* object, void* userData,
                          WWWDoneCleanup cleanup)
{
    auto* record = new WaitRecord{request, callback, userData, cleanup};
    request->Retain();
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (calls == nullptr)
    {
        // Without a manager nothing would poll, so the wait ends now: the cleanup runs and the
        // callback does not.
        ReleaseWaitRecord(record);
        return;
    }
    // Every dynamic pass from the next frame on, until the check cancels it.
    calls->CallDelayed(WWWDelayedCallCheck, object != nullptr ? object->GetInstanceID() : 0, record, ReleaseWaitRecord,
                       DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame, 0.0f, -1.0f);
}
