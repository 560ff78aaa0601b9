#include "Runtime/WebRequest/iPhoneWWW.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Core/WebFile/WebFileDecoder.h"
#include "platform/apple/WWWConnection.h"

namespace
{
const apple::WWWConnectionEntryPoints kEntryPoints = {
    iPhoneWWW::WWWOnUploadProgress, iPhoneWWW::WWWOnStatusError, iPhoneWWW::WWWOnResponse,
    iPhoneWWW::WWWOnData,           iPhoneWWW::WWWOnFinished,    iPhoneWWW::WWWOnFailure,
};

iPhoneWWW* RequestOf(void* request)
{
    return static_cast<iPhoneWWW*>(request);
}

// Fields that would write lines of their own into the request are not sent.
apple::HeaderDictionary SendableHeaders(const WWWHeaders& headers)
{
    WWWHeaders sendable;
    for (const auto& [name, value] : headers)
    {
        if (apple::IsValidHTTPHeaderField(name, value))
            sendable.emplace(name, value);
        else
            ErrorString(("WWW: the request header '" + name + "' holds characters a header cannot carry; it is not sent.")
                            .c_str());
    }
    return apple::HeaderMapToDictionary(sendable);
}
} // namespace

std::string ConcatStrings(const std::string& first, const std::string& second)
{
    std::string joined;
    joined.reserve(first.size() + second.size());
    joined += first;
    joined += second;
    return joined;
}

iPhoneWWW::iPhoneWWW(const char* url, const void* postData, int32_t postLength, const WWWHeaders& headers,
                     bool cached, int32_t cacheVersion, uint32_t crc)
    : WWW(cached, cacheVersion, crc), m_StartTime(GetTimeSinceStartup())
{
    apple::HeaderDictionary dictionary = SendableHeaders(headers);
    if (postData != nullptr && postLength > 0)
        m_Connection = apple::WWWConnectionStartPost(this, kEntryPoints, dictionary, url, postData, postLength);
    else
        m_Connection = apple::WWWConnectionStartGet(this, kEntryPoints, dictionary, url);
}

iPhoneWWW::~iPhoneWWW()
{
    // The transfer is cancelled first, so no report reaches the request from here on.
    apple::WWWConnectionDestroy(m_Connection);
    m_Connection = nullptr;
}

const uint8_t* iPhoneWWW::GetData()
{
    return apple::WWWConnectionGetBytes(m_Connection);
}

void iPhoneWWW::LockPartialData()
{
    apple::WWWConnectionLockBytes();
}

void iPhoneWWW::UnlockPartialData()
{
    apple::WWWConnectionUnlockBytes();
}

int32_t iPhoneWWW::GetSize()
{
    return apple::WWWConnectionGetLength(m_Connection);
}

void iPhoneWWW::Cancel()
{
    // The connection reports nothing once it is cancelled, so the request ends itself: done,
    // with the error "cancelled", and whatever waits on it goes on. A transfer that has all it
    // announced finishes as it would have.
    if (m_Done || !apple::WWWConnectionRequestAbort(m_Connection))
        return;
    m_Done = true;
    m_ConnectionError = apple::kWWWConnectionCancelledText;
    FeedWebFileDecoder(true);
}

void iPhoneWWW::SetReplyLimit(int32_t bytes)
{
    apple::WWWConnectionSetReplyLimit(m_Connection, bytes);
}

float iPhoneWWW::GetProgress()
{
    if (m_Done)
        return 1.0f;
    if (m_ExpectedLength == 0)
        return 0.0f;
    // A server may send more than it announced; the share stays a share.
    return std::min(1.0f, float(m_ReceivedLength) / float(m_ExpectedLength));
}

const char* iPhoneWWW::GetError()
{
    if (!m_ConnectionError.empty())
        return m_ConnectionError.c_str();
    // A web file whose decoding failed reports the decoder's error with the URL.
    return WWW::GetError();
}

std::string iPhoneWWW::GetUrl()
{
    return apple::WWWConnectionGetURL(m_Connection);
}

void iPhoneWWW::AbortDecoder()
{
    if (WebFileDecoder* decoder = GetWebFileDecoder())
        decoder->Abort();
}

uint64_t iPhoneWWW::GetExpectedBytes()
{
    if (m_ExpectedLength != 0)
        return m_ExpectedLength;
    WebFileDecoder* decoder = GetWebFileDecoder();
    if (decoder != nullptr && decoder->IsHeaderParsed())
        return decoder->GetHeader().completeFileSize;
    return 0;
}

void iPhoneWWW::WWWOnResponse(void* request, int, int32_t expectedLength, const char* headerText)
{
    iPhoneWWW* www = RequestOf(request);
    www->m_UploadDone = true;
    www->m_ExpectedLength = uint32_t(expectedLength);
    if (headerText != nullptr)
        www->m_HeaderText = headerText;
}

void iPhoneWWW::WWWOnStatusError(void* request, int status, const char* statusText)
{
    iPhoneWWW* www = RequestOf(request);
    www->m_Done = true;
    // Nine bytes hold any status the platform reports.
    char prefix[9];
    std::snprintf(prefix, sizeof(prefix), "%d: ", status);
    www->m_ConnectionError = ConcatStrings(prefix, statusText != nullptr ? statusText : "");
}

void iPhoneWWW::WWWOnData(void* request, int32_t received, int32_t expectedLength)
{
    iPhoneWWW* www = RequestOf(request);
    www->m_ReceivedLength = uint64_t(std::max(received, 0));
    www->m_ETA = ComputeDownloadETA(received, expectedLength, www->m_StartTime);
    www->FeedWebFileDecoder(false);
}

void iPhoneWWW::WWWOnFinished(void* request)
{
    iPhoneWWW* www = RequestOf(request);
    www->m_Done = true;
    www->FeedWebFileDecoder(true);
}

void iPhoneWWW::WWWOnFailure(void* request, const char* error)
{
    iPhoneWWW* www = RequestOf(request);
    www->m_Done = true;
    www->m_ConnectionError = error != nullptr ? error : "";
    www->FeedWebFileDecoder(true);
}

void iPhoneWWW::WWWOnUploadProgress(void* request, uint32_t sent, uint32_t toSend)
{
    RequestOf(request)->m_UploadProgress = double(float(sent) / float(toSend));
}
