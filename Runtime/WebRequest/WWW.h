#pragma once
// The engine's web request: one HTTP download (GET) or upload (POST) of a URL, reference
// counted and shared by whoever started it and whoever waits for it. The base holds what
// every platform shares: creation with the engine-version header, the count, recognising a
// streamed web file in the downloaded bytes and handing them to a decoder with a thread of
// its own, the completion test and the wait that resumes a coroutine when the request is
// done. The one platform class is iPhoneWWW (iPhoneWWW.h), which every request here is.
//
// Everything but Release runs on the main thread: creation, the platform's reports (on the
// main run loop between frames) and the waits' checks (the frame's dynamic pass). Release
// may come from any thread; the last one destroys the request where it runs.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

class Object;
class WebFileDecoder;

// Request headers: names compared byte by byte, so the map is case-sensitive and holds each
// exact name once.
typedef std::map<std::string, std::string> WWWHeaders;

// The engine version every http and https request names in "X-Ormel-Version".
inline constexpr const char* kWWWEngineVersion = "4.6.3p1";

class WWW
{
public:
    enum SecurityPolicy
    {
        kSecurityPolicyAllowAccess = 1
    };
    enum Kind
    {
        kKindDownload = 1
    };

    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // A new request with one reference, its transfer started. postData null, or a postLength
    // of 0 or less, makes a GET.
    static WWW* Create(const char* url, const void* postData, int32_t postLength, const WWWHeaders& headers,
                       bool cached, int32_t cacheVersion, uint32_t crc);

    void Retain();
    // The release that takes the count to 0 destroys the request.
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

    // With a decoder, whether the decoder is done; without, whether the transfer ended.
    bool IsDone() const;
    // Classifies the bytes received so far and hands new bytes to the decoder. The platform
    // class calls it at each arrival of data (last false) and once when the transfer ends.
    void FeedWebFileDecoder(bool lastData);

    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual int32_t GetSize() = 0;
    virtual int32_t GetPartialSize() = 0;
    virtual double GetETA() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // The error, or null when there is none: the base's text, else a failed decoder's text
    // followed by " URL: " and the URL.
    virtual const char* GetError();
    virtual void SetError(const std::string& error) { m_ErrorText = error; }
    virtual std::string GetUrl() = 0;
    virtual std::string GetResponseHeaders() { return m_ResponseHeaderText; }
    virtual bool IsDataComplete() = 0;
    virtual void AbortDecoder() = 0;
    virtual int GetSecurityPolicy() const { return kSecurityPolicyAllowAccess; }
    virtual int GetKind() const = 0;
    virtual WebFileDecoder* GetWebFileDecoder() const { return m_Decoder; }
    virtual bool IsCachedRequest() const;
    // Applies at once to a decoder's thread; a decoder made later starts with it.
    virtual void SetThreadPriority(int32_t priority);
    // A reply larger than this many bytes fails with "Reply too large" as soon as it shows to be
    // (its announced length, else the data passing it); 0 for the platform's own limit.
    virtual void SetReplyLimit(int32_t bytes) = 0;
    virtual ~WWW();
    virtual bool IsDownloadDone() = 0;

    int32_t GetThreadPriority() const { return m_ThreadPriority; }
    bool IsDecoderDecided() const { return m_DecoderDecided; }
    int32_t GetBytesFedToDecoder() const { return m_BytesFedToDecoder; }
    // Set and cleared by an audio clip that streams from the request; never read here.
    void* m_AudioClipLink = nullptr;

protected:
    WWW(bool cached, int32_t cacheVersion, uint32_t crc);

    std::string m_ResponseHeaderText;

private:
    WebFileDecoder* m_Decoder = nullptr;
    bool m_DecoderDecided = false;
    int32_t m_BytesFedToDecoder = 0;
    std::string m_ErrorText;
    bool m_Cached;
    int32_t m_CacheVersion;
    uint32_t m_CRC;
    int32_t m_ThreadPriority = 2;
    std::atomic<int32_t> m_RefCount{1};
};

// The headers a request to the URL sends: the caller's, with "X-Ormel-Version" set (a value
// under that exact name replaced) when the URL's first four bytes are "http".
WWWHeaders WWWRequestHeaders(const char* url, const WWWHeaders& headers);

// Estimated seconds until a download completes: the rate so far (at least 0.1 s counted since
// the start) over what remains. Infinite with nothing received yet.
double ComputeDownloadETA(int32_t received, int32_t expected, double startTime);

typedef void (*WWWDoneCallback)(Object* object, void* userData);
typedef void (*WWWDoneCleanup)(void* userData);
// Calls callback(object, userData) once, in the dynamic pass of a later frame, when the
// request is done; then cleanup(userData). The wait holds a reference on the request. When the
// object is destroyed first, or the wait is cancelled, only the cleanup runs.
void CallWhenDownloadDone(WWW* request, WWWDoneCallback callback, Object* object, void* userData,
                          WWWDoneCleanup cleanup);
// The delayed call that checks a wait each frame: cancelling it for an object drops that
// object's waits (a behaviour that stops all its coroutines).
void WWWDelayedCallCheck(Object* object, void* record);
