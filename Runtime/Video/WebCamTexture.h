#pragma once
// The webcam texture: a video texture showing one of the device's cameras. It finds the camera
// by name, runs a capture session of the shell's (through the capture interface the shell
// sets, WebCamCapture), makes each captured frame's native GPU texture stand for its own
// TextureID, and on request copies the current frame into memory.
//
// Threads: the shell may deliver frames on a capture thread (WebCamTexture::OnCameraFrame).
// That call only records the frame's native texture and raises the record's flags under the
// record's lock; the frame is attached to the device and bound on the main thread at the next
// per-frame update. The shell changes its frame (size and pixels) under the same lock, and the
// copy into memory reads size and pixels under it too. Everything else runs on the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Video/BaseVideoTexture.h"

// What a webcam shares with its capture session.
struct WebCamCaptureRecord
{
    // The shell's capture controller.
    void* controller = nullptr;
    // The native texture of the latest frame.
    intptr_t nativeTexture = 0;
    TextureID textureID = 0;
    // A frame came since the last update / since the last copy into memory.
    uint8_t newFrame = 0;
    uint8_t frameCopied = 0;
    // Held over the fields above, and by the shell while it replaces its frame.
    Mutex lock;
};

// An entry of the camera list.
struct WebCamDevice
{
    std::string name;
    bool isFrontFacing = false;
};

// The shell's camera capture, as the engine calls it.
class WebCamCapture
{
public:
    virtual ~WebCamCapture() = default;
    // Every camera in the platform's order.
    virtual std::vector<WebCamDevice> ListDevices() = 0;
    // A controller capturing the camera at about that size and rate for the record, or null
    // when the session cannot be set up.
    virtual void* Start(int deviceIndex, int width, int height, int fps, WebCamCaptureRecord* record) = 0;
    virtual void Run(void* controller) = 0;
    virtual void Pause(void* controller) = 0;
    // Stops the session and releases the controller.
    virtual void Stop(void* controller) = 0;
    virtual void GetSize(void* controller, unsigned* width, unsigned* height) = 0;
    // The current frame, 4 bytes a pixel, rows from the bottom of the image up; false (nothing
    // copied) when the size is not the frame's.
    virtual bool ReadToMemory(void* controller, void* destination, int width, int height) = 0;
    // 90, 270, 0 or 180.
    virtual int VideoRotationDeg(void* controller) = 0;
    virtual bool IsFlipped(void* controller) = 0;
    // Whether the platform's video texture cache exists.
    virtual bool TextureCacheAvailable() = 0;
};
// The shell sets its capture at start-up; null: no cameras.
void SetWebCamCapture(WebCamCapture* capture);
WebCamCapture* GetWebCamCapture();

// The request a webcam is opened with.
class BaseWebCamTexture : public BaseVideoTexture
{
public:
    explicit BaseWebCamTexture(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : BaseVideoTexture(label, mode)
    {
    }

    // Empty: the first camera.
    void SetDeviceName(const std::string& name) { m_DeviceName = name; }
    const std::string& GetDeviceName() const { return m_DeviceName; }
    void SetRequestedSize(int width, int height)
    {
        m_RequestedWidth = width;
        m_RequestedHeight = height;
    }
    void SetRequestedFPS(float fps) { m_RequestedFps = fps; }

protected:
    int32_t m_RequestedWidth = 0;
    int32_t m_RequestedHeight = 0;
    float m_RequestedFps = 0.0f;
    std::string m_DeviceName;
};

class WebCamTexture : public BaseWebCamTexture
{
    ORMEL_DECLARE_OBJECT(WebCamTexture, BaseWebCamTexture)
public:
    explicit WebCamTexture(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Stops the capture first.
    ~WebCamTexture() override;

    // While capturing: the frame copied into memory once per new frame, rows from the bottom.
    uint32_t* FramePixels() override;
    // A new frame: its size, and outside Metal its texture bound with the video sampling.
    void AdvanceFrame() override;
    // Opens the camera on first use, then runs the session.
    void StartPlayback() override;
    void PausePlayback() override;
    // Ends the session and frees the frame in memory.
    void StopPlayback() override;
    int RotationDegrees() const override;
    bool IsFlippedVertically() const override;
    TextureFormat FramePixelFormat() const override { return kTexFormatBGRA32; }
    // Refused while playing, and the unreadable state without the platform's texture cache.
    bool ChangeReadable(bool readable) override;

    // The shell's report of a captured frame, on any thread.
    static void OnCameraFrame(intptr_t nativeTexture, void* record);
    // The cameras, each name made unique by appending " 1", " 2", ... while the list holds it.
    static std::vector<WebCamDevice> ListWebCamDevices();
    // The index of the camera asked for, or -1 after a logged error.
    int FindWebCamDevice() const;

    bool IsCapturing() const { return m_IsCapturing; }
    // Null while not capturing.
    WebCamCaptureRecord* GetCaptureRecord() const { return m_CaptureRecord.get(); }

private:
    void OpenCapture();

    bool m_IsCapturing = false;
    std::unique_ptr<WebCamCaptureRecord> m_CaptureRecord;
};
