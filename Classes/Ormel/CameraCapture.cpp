/*
 * Runs a camera through a capture session and passes its frames to WebCamTexture. The engine sees
 * ShellWebCamCapture, which hands opaque controller pointers to the free functions.
 * CameraCaptureStart configures a controller without running it, and CameraCaptureRun sets the
 * session going. Frames then reach CaptureOutput, which updates the sampler and the size under the
 * record's lock before announcing the texture. CameraCaptureStop tears all this down and deletes
 * the controller, which ends the handle.
 */
#include "Classes/Ormel/CameraCapture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Classes/Ormel/CVTextureCache.h"
#include "Classes/UI/OrmelViewHandling.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Video/WebCamTexture.h"
#include "Runtime/iOS/iPhoneSystemInfo.h"
#include "platform/apple/AVCapture.h"
#include "platform/apple/CoreVideo.h"
#include "platform/apple/Exception.h"

namespace camera_capture_detail
{
const char kCaptureFile[] = "Classes/Ormel/CameraCapture";

// Carries no height because PickPresetFromWidth compares widths alone.
struct CapturePreset
{
    const char* name;
    int width;
};
const CapturePreset kCapturePresets[] = {
    {apple::AVCaptureSessionPreset352x288, 352},
    {apple::AVCaptureSessionPreset640x480, 640},
    {apple::AVCaptureSessionPreset1280x720, 1280},
    {apple::AVCaptureSessionPreset1920x1080, 1920},
};

// The content orientation as the main view has it (portrait before there is one).
int MainViewOrientation()
{
    OrmelView* view = GetMainView();
    return view != nullptr ? view->ContentOrientation() : 1;
}
} // namespace camera_capture_detail

CameraCaptureController::CameraCaptureController() = default;

CameraCaptureController::~CameraCaptureController()
{
    // CameraCaptureStop has already called Stop, which clears the session, so deleting the
    // controller does not tear it down twice. After an InitCapture that failed early there is no
    // session either.
    if (captureSession != nullptr)
        Stop();
}

bool CameraCaptureController::InitCapture(apple::AVCaptureDevice* device, int width, int height, float fps)
{
    // Only an outright denial ends here; with any other status the setup goes on.
    if (ios::GetMediaAuthorizationStatus(ios::kMediaVideo) == ios::kMediaDenied)
        return false;
    captureDevice = device;
    captureInput = apple::AVCaptureDeviceInputMake(device, nullptr);
    captureOutput = std::make_shared<apple::AVCaptureVideoDataOutput>();
    if (captureInput == nullptr || captureOutput == nullptr)
        return false;
    // When the main loop falls behind, late frames are dropped rather than queued, so the picture
    // stays current.
    captureOutput->alwaysDiscardsLateVideoFrames = true;
    // The device's frame durations may be changed only while this lock is held. If it is refused,
    // the rate is left alone and capture still goes ahead.
    if (device->LockForConfiguration())
    {
        const apple::AVFrameRateRange* range = PickFrameRateRange(fps);
        // The limits of the whole range are applied, not the single rate: asking for 25 within a
        // range of 2 to 30 lets the camera run anywhere between those. Without a range the output
        // gets the wish instead, 1/30 s for an fps of 30.
        if (range != nullptr)
        {
            if (device->supportsActiveVideoMinFrameDuration)
                device->activeVideoMinFrameDuration = range->minFrameDuration;
            if (device->supportsActiveVideoMaxFrameDuration)
                device->activeVideoMaxFrameDuration = range->maxFrameDuration;
        }
        else
            captureOutput->minFrameDuration = apple::CMTimeMake(1, (int32_t)fps);
        device->UnlockForConfiguration();
    }
    // Frames come on the main run loop.
    captureOutput->sampleBufferDelegate = [this](apple::CMSampleBuffer* sample, apple::AVCaptureConnection*) {
        CaptureOutput(sample);
    };
    // The rest of the path counts on this layout: the uploads, the cache textures and the four
    // bytes per pixel in OrmelCameraCaptureReadToMemory.
    captureOutput->pixelFormat = apple::kCVPixelFormatType_32BGRA;

    captureSession.reset(new apple::AVCaptureSession());
    captureSession->AddInput(captureInput);
    captureSession->AddOutput(captureOutput);
    // Has to follow AddInput, because which presets a session accepts depends on the camera
    // attached to it, and PickPresetFromWidth asks this session.
    captureSession->SetSessionPreset(PickPresetFromWidth(width, height));

    // Comes after the steps that can fail, so a failed InitCapture leaves no cache or textures
    // behind. The size stays 0 by 0 until the first frame.
    VideoSamplingInit(&_cmVideoSampling);
    _width = 0;
    _height = 0;
    return true;
}

std::string CameraCaptureController::PickPresetFromWidth(int width, int) const
{
    const int kReferenceWidth = -10000;
    // For widths from 0 up this start, width + 10000, is farther than any preset, so the first
    // supported one is taken. Width 800 gives distances 448, 160, 480 and 1120 and picks 640x480.
    // At 960 both 640 and 1280 are 320 away, and the strict comparison keeps the earlier one.
    int bestDistance = std::abs(width - kReferenceWidth);
    const char* best = nullptr;
    for (const camera_capture_detail::CapturePreset& preset : camera_capture_detail::kCapturePresets)
    {
        const int distance = std::abs(width - preset.width);
        if (distance < bestDistance && captureSession->CanSetSessionPreset(preset.name))
        {
            bestDistance = distance;
            best = preset.name;
        }
    }
    ORMEL_PLATFORM_ASSERT(best != nullptr, "-[CameraCaptureController pickPresetFromWidth:height:]",
                          camera_capture_detail::kCaptureFile, 128, "Cannot pick capture preset");
    // Reached with null when the session supports none of the presets and the assertion lets
    // execution continue.
    return best != nullptr ? best : apple::AVCaptureSessionPresetHigh;
}

const apple::AVFrameRateRange* CameraCaptureController::PickFrameRateRange(float fps) const
{
    const apple::AVCaptureDeviceFormat* format = captureDevice->ActiveFormat();
    if (format == nullptr)
        return nullptr;
    const apple::AVFrameRateRange* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const apple::AVFrameRateRange& range : format->videoSupportedFrameRateRanges)
    {
        // A rate inside the range is at distance 0, otherwise the distance is to the nearer end.
        // For 60 fps, a range of 2 to 30 scores 30 and one of 2 to 60 scores 0, so the second
        // wins; among equals the first is kept.
        const double clamped = std::fmin(std::fmax((double)fps, range.minFrameRate), range.maxFrameRate);
        const double distance = std::fabs((double)fps - clamped);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = &range;
        }
    }
    ORMEL_PLATFORM_ASSERT(best != nullptr, "-[CameraCaptureController pickFrameRateRange:]",
                          camera_capture_detail::kCaptureFile, 154, "Cannot pick frame rate range");
    // Points into the active format's own list, so it should be used before the device changes
    // format.
    return best;
}

void CameraCaptureController::Start()
{
    if (captureSession != nullptr)
        captureSession->StartRunning();
}

// Only the session stops. Input, output and sampler stay, so the last frame can still be shown and
// read, and Start resumes.
void CameraCaptureController::Pause()
{
    if (captureSession != nullptr)
        captureSession->StopRunning();
}

// The session is stopped and taken apart before its parts are dropped, and the sampler is released
// last, once no frame should arrive. Calling it again finds null members and does nothing more.
void CameraCaptureController::Stop()
{
    if (captureSession != nullptr)
    {
        captureSession->StopRunning();
        captureSession->RemoveInput(captureInput);
        captureSession->RemoveOutput(captureOutput);
    }
    // The delegate holds a bare pointer to this controller, so it is cut off in case something
    // else still keeps the output alive.
    if (captureOutput != nullptr)
        captureOutput->sampleBufferDelegate = nullptr;
    captureDevice = nullptr;
    captureInput.reset();
    captureOutput.reset();
    captureSession.reset();
    VideoSamplingRelease(&_cmVideoSampling);
}

void CameraCaptureController::CaptureOutput(apple::CMSampleBuffer* sample)
{
    // The webcam may be copying the last frame into memory: the frame and its size change
    // under the record's lock.
    WebCamCaptureRecord* record = static_cast<WebCamCaptureRecord*>(_userData);
    if (record != nullptr)
        record->lock.Lock();
    size_t width = 0, height = 0;
    const intptr_t texture = VideoSamplingUpdate(&_cmVideoSampling, sample, &width, &height);
    _width = width;
    _height = height;
    // Runs with the record's lock still held. The texture is 0 when none could be made for this
    // frame.
    WebCamTexture::OnCameraFrame(texture, _userData);
    if (record != nullptr)
        record->lock.Unlock();
}

// The position in this order is the index CameraCaptureStart expects. Both ask for the device list
// afresh, so an index goes stale if cameras come or go in between.
void CameraCaptureListDevices(void* context, CameraCaptureDeviceCallback callback)
{
    for (apple::AVCaptureDevice* device : apple::AVCaptureDevicesWithMediaTypeVideo())
        callback(context, device->localizedName.c_str(), device->position == apple::AVCaptureDevicePositionFront);
}

CameraCaptureController* CameraCaptureStart(int deviceIndex, int width, int height, int fps, void* record)
{
    const std::vector<apple::AVCaptureDevice*> devices = apple::AVCaptureDevicesWithMediaTypeVideo();
    if (deviceIndex < 0 || (size_t)deviceIndex >= devices.size())
        return nullptr;
    CameraCaptureController* controller = new CameraCaptureController();
    if (!controller->InitCapture(devices[(size_t)deviceIndex], width, height, (float)fps))
    {
        delete controller;
        return nullptr;
    }
    // Set before CameraCaptureRun can start the session, so the first frame already finds its
    // record and lock.
    controller->_userData = record;
    return controller;
}

void CameraCaptureRun(CameraCaptureController* controller)
{
    controller->Start();
}

void CameraCapturePause(CameraCaptureController* controller)
{
    controller->Pause();
}

void CameraCaptureStop(CameraCaptureController* controller)
{
    controller->Stop();
    delete controller;
}

// Gives the last frame's size, not the size asked for at the start; 0 by 0 means no frame has come
// yet.
void CameraCaptureGetSize(CameraCaptureController* controller, unsigned* width, unsigned* height)
{
    *width = (unsigned)controller->_width;
    *height = (unsigned)controller->_height;
}

bool OrmelCameraCaptureReadToMemory(CameraCaptureController* controller, void* destination, int width, int height)
{
    // The size must match exactly, since the copy writes width * height * 4 bytes into the
    // caller's memory. Negatives are tested first because the casts would turn them into huge
    // values.
    if (width < 0 || height < 0 || (uint64_t)width != controller->_width || (uint64_t)height != controller->_height)
    {
        PrintConsole("OrmelCameraCaptureReadToMemory: asked for %dx%d, but the last frame is %llux%llu; nothing "
                     "was copied",
                     width, height, (unsigned long long)controller->_width, (unsigned long long)controller->_height);
        return false;
    }
    // Reads the pixels retained by the sampler, not the GPU texture. A 0 by 0 request before the
    // first frame passes the size check and ends here without a message.
    apple::CVPixelBuffer* image = controller->_cmVideoSampling.cvImageBuffer;
    if (image == nullptr || destination == nullptr)
        return false;
    apple::CVPixelBufferLockBaseAddress(image, apple::kCVPixelBufferLock_ReadOnly);
    const uint8_t* base = apple::CVPixelBufferGetBaseAddress(image);
    const size_t bytesPerRow = apple::CVPixelBufferGetBytesPerRow(image);
    uint8_t* to = static_cast<uint8_t*>(destination);
    for (int row = 0; row < height; ++row)
    {
        // Rows are written bottom up: for a height of 480, output row 0 comes from source row 479.
        // Stepping the source by bytesPerRow while copying width * 4 bytes drops any row padding.
        const uint8_t* from = base + (size_t)(height - 1 - row) * bytesPerRow;
        std::memcpy(to, from, (size_t)width * 4u);
        to += (size_t)width * 4u;
    }
    apple::CVPixelBufferUnlockBaseAddress(image, apple::kCVPixelBufferLock_ReadOnly);
    return true;
}

int OrmelCameraCaptureVideoRotationDeg(CameraCaptureController* controller)
{
    // Matters for orientations 3 and 4 only, where the front camera's answer is half a turn from
    // the back one's. Once Stop has cleared the device, it counts as a back camera.
    const bool front = controller->captureDevice != nullptr &&
                       controller->captureDevice->position == apple::AVCaptureDevicePositionFront;
    switch (camera_capture_detail::MainViewOrientation())
    {
    case 1:
        return 90;
    case 2:
        return 270;
    case 3:
        return front ? 180 : 0;
    case 4:
        return front ? 0 : 180;
    default:
        ORMEL_PLATFORM_ASSERT(false, "OrmelCameraCaptureVideoRotationDeg", camera_capture_detail::kCaptureFile, 255,
                              "false && \"bad orientation returned from OrmelCurrentOrientation()\"");
        return 0;
    }
}

bool CameraCaptureIsFlipped(CameraCaptureController* controller)
{
    // On Metal or with plain uploads there is no OpenGL ES cache texture, so the cast passes null
    // on.
    return apple::CVOpenGLESTextureIsFlipped(
        dynamic_cast<const apple::CVOpenGLESTexture*>(controller->_cmVideoSampling.cvTextureCacheTexture));
}

namespace camera_capture_detail
{
// Keeps no state of its own. The void pointers it takes must be ones its Start returned, and none
// may be used after Stop.
class ShellWebCamCapture : public WebCamCapture
{
public:
    std::vector<WebCamDevice> ListDevices() override
    {
        std::vector<WebCamDevice> devices;
        // The lambda captures nothing; the list being filled travels through the context pointer.
        CameraCaptureListDevices(&devices, [](void* context, const char* name, int isFrontFacing) {
            WebCamDevice device;
            device.name = name;
            device.isFrontFacing = isFrontFacing != 0;
            static_cast<std::vector<WebCamDevice>*>(context)->push_back(device);
        });
        return devices;
    }
    void* Start(int deviceIndex, int width, int height, int fps, WebCamCaptureRecord* record) override
    {
        return CameraCaptureStart(deviceIndex, width, height, fps, record);
    }
    void Run(void* controller) override { CameraCaptureRun(Controller(controller)); }
    void Pause(void* controller) override { CameraCapturePause(Controller(controller)); }
    void Stop(void* controller) override { CameraCaptureStop(Controller(controller)); }
    void GetSize(void* controller, unsigned* width, unsigned* height) override
    {
        CameraCaptureGetSize(Controller(controller), width, height);
    }
    bool ReadToMemory(void* controller, void* destination, int width, int height) override
    {
        return OrmelCameraCaptureReadToMemory(Controller(controller), destination, width, height);
    }
    int VideoRotationDeg(void* controller) override { return OrmelCameraCaptureVideoRotationDeg(Controller(controller)); }
    bool IsFlipped(void* controller) override { return CameraCaptureIsFlipped(Controller(controller)); }
    // Reports the current flag, not whether a running controller actually got a cache.
    bool TextureCacheAvailable() override { return CVCacheAvailable(); }

private:
    static CameraCaptureController* Controller(void* controller)
    {
        return static_cast<CameraCaptureController*>(controller);
    }
};
} // namespace camera_capture_detail

WebCamCapture& GetShellWebCamCapture()
{
    // Made on the first call and shared by all callers for the rest of the program.
    static camera_capture_detail::ShellWebCamCapture capture;
    return capture;
}
