#pragma once
// The engine's side of camera capture, in its least form: the capture record a webcam hands
// the shell, the shell's report of each frame (WebCamFrameArrived), and a webcam that opens,
// plays, pauses and stops a camera by name, takes each new frame's size, and answers rotation,
// mirroring and a CPU copy of the frame. The texture asset, its script side and its place in
// the frame's video-texture step come with the video textures. The shell's capture functions
// reach the engine through the capture interface it sets (WebCamCapture). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// What a webcam hands the shell with each capture: the shell fills the frame texture and
// raises the new-frame flag.
struct WebCamCaptureRecord
{
    void* controller = nullptr;
    intptr_t frameTexture = 0;
    // The webcam texture's id, given to the graphics device with each frame (0: none yet).
    TextureID textureID = 0;
    bool newFrame = false;
};

// The frame texture goes into the record, its flag is raised, and the graphics device uses the
// texture for the record's texture id.
void WebCamFrameArrived(intptr_t texture, void* record);

// The shell's capture, as the engine calls it.
class WebCamCapture
{
public:
    virtual ~WebCamCapture() = default;
    struct Device
    {
        std::string name;
        bool isFrontFacing = false;
    };
    virtual std::vector<Device> ListDevices() = 0;
    // A controller, or null when the camera cannot capture.
    virtual void* Start(int deviceIndex, int width, int height, int fps, WebCamCaptureRecord* record) = 0;
    virtual void Run(void* controller) = 0;
    virtual void Pause(void* controller) = 0;
    virtual void Stop(void* controller) = 0;
    virtual void GetSize(void* controller, unsigned* width, unsigned* height) = 0;
    virtual bool ReadToMemory(void* controller, void* destination, int width, int height) = 0;
    virtual int VideoRotationDeg(void* controller) = 0;
    virtual bool IsFlipped(void* controller) = 0;
};
// The shell sets its capture at start-up; null: no cameras.
void SetWebCamCapture(WebCamCapture* capture);
WebCamCapture* GetWebCamCapture();

class WebCamTexture
{
public:
    WebCamTexture() = default;
    ~WebCamTexture();
    WebCamTexture(const WebCamTexture&) = delete;
    WebCamTexture& operator=(const WebCamTexture&) = delete;

    void SetDeviceName(const std::string& name) { m_DeviceName = name; }
    void SetRequestedSize(int width, int height)
    {
        m_RequestedWidth = width;
        m_RequestedHeight = height;
    }
    void SetRequestedFPS(int fps) { m_RequestedFPS = fps; }
    // The texture id the frames are registered under.
    void SetTextureID(TextureID id) { m_Record.textureID = id; }

    // Opens the camera when needed, then runs it.
    void Play();
    void Pause();
    // Stops the camera and lets go of the capture.
    void Stop();
    bool IsPlaying() const { return m_IsPlaying; }
    // Refused while playing ("Can't change readable state while already playing."), and for the
    // non-readable state without texture caches.
    bool SetReadable(bool readable, bool textureCachesAvailable);
    bool IsReadable() const { return m_Readable; }
    // A new frame: its size becomes the texture's when none is set; the flag is cleared.
    void Update();
    bool DidUpdateThisFrame() const { return m_DidUpdate; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetVideoRotationAngle() const;
    bool IsVideoVerticallyMirrored() const;
    // The frame as width x height x 4 BGRA bytes (the buffer follows the size); false without a
    // frame of that size.
    bool ReadPixels(std::vector<uint8_t>& pixels);
    const WebCamCaptureRecord& GetRecord() const { return m_Record; }

private:
    bool Open();
    std::string m_DeviceName;
    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    int m_RequestedFPS = 0;
    WebCamCaptureRecord m_Record;
    bool m_IsPlaying = false;
    bool m_Readable = true;
    bool m_DidUpdate = false;
    int m_Width = 0;
    int m_Height = 0;
};
