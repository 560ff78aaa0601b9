#pragma once
// The capture devices, sessions and video data outputs the shell's camera capture drives: a
// back and a front camera by default, whose formats, frame-rate ranges and session presets
// tests set. A running session's output is handed test-pattern frames (32-bit BGRA pixel
// buffers of the session preset's size) when a test asks, delivered to the output's delegate on
// the main run loop. Camera access is the media authorisation (MediaAuthorization.h). Main
// thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/apple/CoreMedia.h"

namespace apple
{
enum AVCaptureDevicePosition
{
    AVCaptureDevicePositionUnspecified = 0,
    AVCaptureDevicePositionBack = 1,
    AVCaptureDevicePositionFront = 2
};

// The session presets by name, with their frame sizes; "high" is the largest the device takes.
extern const char* const AVCaptureSessionPreset352x288;
extern const char* const AVCaptureSessionPreset640x480;
extern const char* const AVCaptureSessionPreset1280x720;
extern const char* const AVCaptureSessionPreset1920x1080;
extern const char* const AVCaptureSessionPresetHigh;

struct AVFrameRateRange
{
    double minFrameRate = 0.0;
    double maxFrameRate = 0.0;
    // 1 / maxFrameRate and 1 / minFrameRate.
    CMTime minFrameDuration;
    CMTime maxFrameDuration;
};
// A range of rates with its durations.
AVFrameRateRange MakeFrameRateRange(double minRate, double maxRate);

struct AVCaptureDeviceFormat
{
    std::vector<AVFrameRateRange> videoSupportedFrameRateRanges;
};

struct AVCaptureDevice
{
    std::string uniqueID;
    std::string localizedName;
    int position = AVCaptureDevicePositionUnspecified;
    std::vector<AVCaptureDeviceFormat> formats;
    // The active format's index; -1: the device answers no active format (older systems).
    int activeFormat = -1;
    CMTime activeVideoMinFrameDuration;
    CMTime activeVideoMaxFrameDuration;
    // Whether the device answers the two duration properties.
    bool supportsActiveVideoMinFrameDuration = true;
    bool supportsActiveVideoMaxFrameDuration = true;
    // Configuration can be locked; a test sets false to refuse it.
    bool lockable = true;
    int configurationLocks = 0;
    // The presets this camera takes, by name.
    std::vector<std::string> presets;
    // A test sets true to make input creation fail.
    bool refusesInput = false;

    bool LockForConfiguration();
    void UnlockForConfiguration();
    const AVCaptureDeviceFormat* ActiveFormat() const;
};

// The video devices in the platform's order (back, then front by default).
std::vector<AVCaptureDevice*> AVCaptureDevicesWithMediaTypeVideo();
// Tests replace the cameras; an empty list leaves none. Reset gives the two defaults back: a back
// camera ("Back Camera") taking all four presets and a front camera ("Front Camera") taking all
// but 1920x1080, each with one format of the range 2 to 30 frames a second.
void SetCaptureDevices(std::vector<AVCaptureDevice> devices);
void ResetCaptureDevices();

struct AVCaptureDeviceInput
{
    AVCaptureDevice* device = nullptr;
};
// Null (with the error text) when the device refuses.
std::shared_ptr<AVCaptureDeviceInput> AVCaptureDeviceInputMake(AVCaptureDevice* device, std::string* error);

struct AVCaptureConnection
{
};
struct AVCaptureVideoDataOutput
{
    bool alwaysDiscardsLateVideoFrames = false;
    // Invalid unless set.
    CMTime minFrameDuration;
    // The pixel format of the video settings (0: the device's own).
    uint32_t pixelFormat = 0;
    // Called with each frame on the main run loop; the sample is the output's for the call.
    std::function<void(CMSampleBuffer* sample, AVCaptureConnection* connection)> sampleBufferDelegate;
};

class AVCaptureSession
{
public:
    AVCaptureSession();
    ~AVCaptureSession();
    bool CanSetSessionPreset(const std::string& preset) const;
    void SetSessionPreset(const std::string& preset) { m_Preset = preset; }
    const std::string& SessionPreset() const { return m_Preset; }
    void AddInput(std::shared_ptr<AVCaptureDeviceInput> input);
    void RemoveInput(const std::shared_ptr<AVCaptureDeviceInput>& input);
    void AddOutput(std::shared_ptr<AVCaptureVideoDataOutput> output);
    void RemoveOutput(const std::shared_ptr<AVCaptureVideoDataOutput>& output);
    void StartRunning() { m_Running = true; }
    void StopRunning() { m_Running = false; }
    bool IsRunning() const { return m_Running; }
    size_t InputCount() const { return m_Inputs.size(); }
    size_t OutputCount() const { return m_Outputs.size(); }
    // The frame size of the preset for the session's camera.
    void PresetSize(int& width, int& height) const;
    // A frame of the test pattern for every output of a running session with a camera; the
    // deliveries wait for the main run loop. Pixel (x, y): blue x, green y (both modulo 256),
    // red the frame's number, alpha 255. False when the session does not run.
    bool ProduceTestFrame(int frameNumber);

private:
    std::vector<std::shared_ptr<AVCaptureDeviceInput>> m_Inputs;
    std::vector<std::shared_ptr<AVCaptureVideoDataOutput>> m_Outputs;
    std::string m_Preset = AVCaptureSessionPresetHigh;
    bool m_Running = false;
};

// Every session that is alive, in order of creation (tests reach the shell's sessions).
std::vector<AVCaptureSession*> AVCaptureSessionsAlive();
} // namespace apple
