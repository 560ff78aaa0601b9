/*
 * Turns the input into a sequence of steps that grow a pretend download and call the stream's
 * open, read and seek on it in whatever order the bytes give. The same bytes are also the
 * download's content. At most one stream is open in a run, and it is closed before the request is
 * released.
 */
#include "tests/fuzz/AudioDecodeHarness.h"

#include <algorithm>
#include <string>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/WebRequest/WWW.h"

namespace webstreamfuzz_detail
{
// A request whose download the input makes.
class FuzzedRequest : public WWW
{
public:
    FuzzedRequest() : WWW(false, 0, 0) {}
    std::string bytes;
    // How much of bytes counts as downloaded. GetData gives the whole buffer from the start, so
    // this size alone tells a reader where to stop.
    size_t arrived = 0;
    float progress = 0.0f;

    const uint8_t* GetData() override { return reinterpret_cast<const uint8_t*>(bytes.data()); }
    const uint8_t* GetPartialData() override { return GetData(); }
    int32_t GetSize() override { return (int32_t)arrived; }
    int32_t GetPartialSize() override { return GetSize(); }
    double GetETA() override { return 0.0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() override { return progress; }
    // Its bytes are in memory already: there is no reply to bound.
    void SetReplyLimit(int32_t) override {}
    float GetUploadProgress() override { return 1.0f; }
    std::string GetUrl() override { return "http://127.0.0.1/fuzz.mp3"; }
    bool IsDataComplete() override { return arrived == bytes.size(); }
    void AbortDecoder() override {}
    int GetKind() const override { return kKindDownload; }
    bool IsDownloadDone() override { return IsDataComplete(); }
};
} // namespace webstreamfuzz_detail

int ReadWebStream(const uint8_t* data, size_t size)
{
    auto* request = new webstreamfuzz_detail::FuzzedRequest();
    request->bytes.assign(reinterpret_cast<const char*>(data), size);
    // The name argument carries the request's address, not text. Casting to WWW* first matters,
    // because reinterpret_cast would not adjust the pointer to the base class.
    const char* name = reinterpret_cast<const char*>(static_cast<WWW*>(request));
    int answered = 0;
    uint32_t fileSize = 0;
    void* handle = nullptr;
    void* user = nullptr;
    // Each byte steers one step: what arrives, the progress, a read or a seek.
    bool open = false;
    char buffer[512];
    for (size_t i = 0; i < size; ++i)
    {
        const uint8_t step = data[i];
        // The low two bits pick the step and the upper six its amount, 0 to 63: byte 23 gives kind
        // 3 and amount 5, a seek to 65.
        switch (step & 3)
        {
        // Clamped to the input's size, so the download can complete but never claim more than it
        // holds.
        case 0: request->arrived = std::min(size, request->arrived + (step >> 2) * 7); break;
        // Runs from 0 to 1.575, so progress can pass 1, fall back, or disagree with what has
        // arrived.
        case 1: request->progress = (float)(step >> 2) / 40.0f; break;
        case 2:
            // A failed open leaves the flag false, and the next step of this kind tries again,
            // perhaps with more data there.
            if (!open)
                open = WebStreamOpen(name, 0, &fileSize, &handle, &user) == kFmodOk;
            else
            {
                uint32_t read = 0;
                answered += WebStreamRead(handle, buffer, (uint32_t)(step >> 2) * 9, &read, user) == kFmodOk;
            }
            break;
        default:
            if (open)
                answered += WebStreamSeek(handle, (uint32_t)(step >> 2) * 13, user) == kFmodOk;
            break;
        }
    }
    if (open)
        WebStreamClose(handle, user);
    request->Release();
    // Counts the reads and seeks that returned kFmodOk; opening is not counted.
    return answered;
}
