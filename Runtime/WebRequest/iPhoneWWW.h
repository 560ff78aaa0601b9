#pragma once
// The platform's web request: a WWW carried over the shell's HTTP connection
// (platform/apple/WWWConnection.h). The received bytes stay in the connection and are read in
// place; status, header text, progress, estimated time, error and completion are copied into
// the request by the connection's six entry points, which arrive on the main thread between
// frames. Locking the partial data holds the run loop's passes off, so that a reader on
// another thread (the audio kit streaming a download) never sees the bytes move.
//
// A request that is cancelled before its transfer ended ends done, with the error
// "cancelled", as soon as the connection has stopped: nothing that waits for it waits for ever.

#include <string>

#include "Runtime/WebRequest/WWW.h"

namespace apple
{
struct OrmelWWWConnectionDelegate;
}

class iPhoneWWW : public WWW
{
public:
    iPhoneWWW(const char* url, const void* postData, int32_t postLength, const WWWHeaders& headers, bool cached,
              int32_t cacheVersion, uint32_t crc);
    ~iPhoneWWW() override;

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override { return GetData(); }
    int32_t GetSize() override;
    int32_t GetPartialSize() override { return GetSize(); }
    double GetETA() override { return m_Done ? 0.0 : m_ETA; }
    void LockPartialData() override;
    void UnlockPartialData() override;
    void Cancel() override;
    void SetReplyLimit(int32_t bytes) override;
    float GetProgress() override;
    float GetUploadProgress() override { return m_UploadDone ? 1.0f : float(m_UploadProgress); }
    const char* GetError() override;
    std::string GetUrl() override;
    std::string GetResponseHeaders() override { return m_HeaderText; }
    bool IsDataComplete() override { return m_Done; }
    void AbortDecoder() override;
    int GetKind() const override { return kKindDownload; }
    bool IsDownloadDone() override { return m_Done; }
    // The announced length; without one, the size a decoder's web-file header declares.
    uint64_t GetExpectedBytes();
    apple::OrmelWWWConnectionDelegate* GetConnection() const { return m_Connection; }

    // The connection's reports.
    static void WWWOnResponse(void* request, int status, int32_t expectedLength, const char* headerText);
    static void WWWOnStatusError(void* request, int status, const char* statusText);
    static void WWWOnData(void* request, int32_t received, int32_t expectedLength);
    static void WWWOnFinished(void* request);
    static void WWWOnFailure(void* request, const char* error);
    static void WWWOnUploadProgress(void* request, uint32_t sent, uint32_t toSend);

private:
    apple::OrmelWWWConnectionDelegate* m_Connection = nullptr;
    std::string m_HeaderText;
    std::string m_ConnectionError;
    double m_StartTime;
    double m_ETA = 0.0;
    double m_UploadProgress = 0.0;
    uint64_t m_ExpectedLength = 0;
    // Bytes of the reply as they came over the wire, counted like the expected length.
    uint64_t m_ReceivedLength = 0;
    bool m_Done = false;
    bool m_UploadDone = false;
};

// The first string followed by the second.
std::string ConcatStrings(const std::string& first, const std::string& second);
