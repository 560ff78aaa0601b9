#pragma once
// Camera capture for the engine's webcam textures: a controller wraps a capture session of one
// camera; each frame the session delivers on the main run loop becomes a texture through the
// controller's video sampling and goes to the webcam texture's capture record
// (WebCamTexture::OnCameraFrame), the frame replaced under the record's lock. The engine
// reaches it through the plain functions below. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/Ormel/CMVideoSampling.h"

namespace apple
{
struct AVCaptureDevice;
struct AVCaptureDeviceInput;
struct AVCaptureVideoDataOutput;
struct AVFrameRateRange;
class AVCaptureSession;
struct CMSampleBuffer;
} // namespace apple

class CameraCaptureController
{
public:
    CameraCaptureController();
    ~CameraCaptureController();
    CameraCaptureController(const CameraCaptureController&) = delete;
    CameraCaptureController& operator=(const CameraCaptureController&) = delete;

    // False when camera access is denied or the device gives no input or output.
    bool InitCapture(apple::AVCaptureDevice* device, int width, int height, float fps);
    // The preset whose width is nearest to the width (ties keep the smaller) among those the
    // session takes; "high" when none is.
    std::string PickPresetFromWidth(int width, int height) const;
    // The first of the active format's ranges nearest to the rate; null without an active format.
    const apple::AVFrameRateRange* PickFrameRateRange(float fps) const;
    void Start();
    void Pause();
    void Stop();
    // A frame from the session.
    void CaptureOutput(apple::CMSampleBuffer* sample);

    apple::AVCaptureDevice* captureDevice = nullptr;
    std::unique_ptr<apple::AVCaptureSession> captureSession;
    std::shared_ptr<apple::AVCaptureDeviceInput> captureInput;
    std::shared_ptr<apple::AVCaptureVideoDataOutput> captureOutput;
    CMVideoSampling _cmVideoSampling;
    // The webcam texture's capture record; not owned.
    void* _userData = nullptr;
    // The last frame's size; 0 before the first.
    uint64_t _width = 0;
    uint64_t _height = 0;
};

typedef void (*CameraCaptureDeviceCallback)(void* context, const char* name, int isFrontFacing);
// Every video device in the platform's order: its localised name and whether it faces front.
void CameraCaptureListDevices(void* context, CameraCaptureDeviceCallback callback);
// A controller of the index-th device capturing at about that size and rate for the record;
// null when the index names no device or the capture cannot start.
CameraCaptureController* CameraCaptureStart(int deviceIndex, int width, int height, int fps, void* record);
void CameraCaptureRun(CameraCaptureController* controller);
void CameraCapturePause(CameraCaptureController* controller);
// Stops and deletes the controller.
void CameraCaptureStop(CameraCaptureController* controller);
void CameraCaptureGetSize(CameraCaptureController* controller, unsigned* width, unsigned* height);
// The current frame as width x height BGRA pixels, the last row first. A size other than the
// last frame's copies nothing: the webcam's size may change between frames, and the buffer the
// caller sized for the old one must not be overrun. False then, or without a frame.
bool OrmelCameraCaptureReadToMemory(CameraCaptureController* controller, void* destination, int width, int height);
// The camera image's rotation in degrees for the main view's content orientation.
int OrmelCameraCaptureVideoRotationDeg(CameraCaptureController* controller);
// Whether the current cache texture's rows are flipped (false without one).
bool CameraCaptureIsFlipped(CameraCaptureController* controller);

class WebCamCapture;
// The functions above as the engine's webcams reach them; the shell sets it at start-up.
WebCamCapture& GetShellWebCamCapture();
