/*
 * Simulates cameras and capture sessions in memory. One lazily built state holds the devices and a
 * list of live sessions, which sessions join on construction and leave on destruction. An input
 * ties a session to a device, and that device's preset list decides the frame size. A test frame
 * needs a running session with an input and a preset that resolves to a size; it is drawn at once,
 * but reaches each output's delegate later, through the main run loop.
 */
#include "platform/apple/AVCapture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/apple/CoreVideo.h"
#include "platform/apple/RunLoop.h"

namespace apple
{
const char* const AVCaptureSessionPreset352x288 = "AVCaptureSessionPreset352x288";
const char* const AVCaptureSessionPreset640x480 = "AVCaptureSessionPreset640x480";
const char* const AVCaptureSessionPreset1280x720 = "AVCaptureSessionPreset1280x720";
const char* const AVCaptureSessionPreset1920x1080 = "AVCaptureSessionPreset1920x1080";
const char* const AVCaptureSessionPresetHigh = "AVCaptureSessionPresetHigh";

namespace
{
struct CapturePresetSize
{
    const char* name;
    int width;
    int height;
};
// Must stay in ascending size: PresetSize keeps the last row that fits when it resolves the "high"
// preset.
const CapturePresetSize kCapturePresetSizes[] = {
    {AVCaptureSessionPreset352x288, 352, 288},
    {AVCaptureSessionPreset640x480, 640, 480},
    {AVCaptureSessionPreset1280x720, 1280, 720},
    {AVCaptureSessionPreset1920x1080, 1920, 1080},
};

AVCaptureDevice MakeDefaultCamera(const char* id, const char* name, int position, bool fullHD)
{
    AVCaptureDevice device;
    device.uniqueID = id;
    device.localizedName = name;
    device.position = position;
    AVCaptureDeviceFormat format;
    format.videoSupportedFrameRateRanges.push_back(MakeFrameRateRange(2.0, 30.0));
    device.formats.push_back(format);
    device.activeFormat = 0;
    // The durations mirror the 2 to 30 rate range: the shortest frame lasts 1/30 s, the longest
    // 1/2 s.
    device.activeVideoMinFrameDuration = CMTimeMake(1, 30);
    device.activeVideoMaxFrameDuration = CMTimeMake(1, 2);
    for (const CapturePresetSize& preset : kCapturePresetSizes)
        if (fullHD || preset.width < 1920)
            device.presets.push_back(preset.name);
    device.presets.push_back(AVCaptureSessionPresetHigh);
    return device;
}

struct CaptureState
{
    // Tells "not yet filled" from "deliberately empty", so a device list a test has emptied is not
    // refilled with the defaults.
    bool made = false;
    // Stable addresses: the shell keeps pointers to its device.
    std::vector<std::unique_ptr<AVCaptureDevice>> devices;
    std::vector<AVCaptureSession*> sessions;
};

// Never destroyed: a session may go during the process's exit, after the statics destroyed in
// order.
CaptureState& GetCaptureState()
{
    static auto* made = new CaptureState();
    CaptureState& state = *made;
    if (!state.made)
    {
        state.made = true;
        state.devices.emplace_back(new AVCaptureDevice(MakeDefaultCamera(
            "com.apple.avfoundation.avcapturedevice.built-in_video:0", "Back Camera", AVCaptureDevicePositionBack,
            true)));
        state.devices.emplace_back(new AVCaptureDevice(MakeDefaultCamera(
            "com.apple.avfoundation.avcapturedevice.built-in_video:1", "Front Camera", AVCaptureDevicePositionFront,
            false)));
    }
    return state;
}
} // namespace

AVFrameRateRange MakeFrameRateRange(double minRate, double maxRate)
{
    AVFrameRateRange range;
    range.minFrameRate = minRate;
    range.maxFrameRate = maxRate;
    // Whole rates give exact durations; others the nearest microsecond.
    auto duration = [](double rate) {
        // The upper bound keeps the cast within int32_t, whose largest value is 2147483647.
        return rate == std::floor(rate) && rate >= 1.0 && rate < 2.0e9 ? CMTimeMake(1, (int32_t)rate)
                                                                       : CMTimeMakeWithSeconds(1.0 / rate, 1000000);
    };
    // Rate and duration are reciprocal, so the ends swap: rates 2 to 30 give durations 1/30 to
    // 1/2.
    range.minFrameDuration = duration(maxRate);
    range.maxFrameDuration = duration(minRate);
    return range;
}

bool AVCaptureDevice::LockForConfiguration()
{
    if (!lockable)
        return false;
    // Locks are counted, so nested locks each need their own unlock; a surplus unlock is ignored.
    ++configurationLocks;
    return true;
}

void AVCaptureDevice::UnlockForConfiguration()
{
    if (configurationLocks > 0)
        --configurationLocks;
}

// Null for -1 and for an index past the list. The pointer goes into formats, so changing that
// vector can invalidate it.
const AVCaptureDeviceFormat* AVCaptureDevice::ActiveFormat() const
{
    if (activeFormat < 0 || (size_t)activeFormat >= formats.size())
        return nullptr;
    return &formats[(size_t)activeFormat];
}

std::vector<AVCaptureDevice*> AVCaptureDevicesWithMediaTypeVideo()
{
    std::vector<AVCaptureDevice*> devices;
    for (const std::unique_ptr<AVCaptureDevice>& device : GetCaptureState().devices)
        devices.push_back(device.get());
    return devices;
}

// Destroys the previous devices, so pointers and inputs obtained earlier must not be used
// afterwards. Fetching the state first marks it as made, which lets an empty list stay empty.
void SetCaptureDevices(std::vector<AVCaptureDevice> devices)
{
    CaptureState& state = GetCaptureState();
    state.devices.clear();
    for (AVCaptureDevice& device : devices)
        state.devices.emplace_back(new AVCaptureDevice(std::move(device)));
}

void ResetCaptureDevices()
{
    CaptureState& state = GetCaptureState();
    state.devices.clear();
    // Clearing the flag makes the call below build the two default cameras again.
    state.made = false;
    GetCaptureState();
}

// The input borrows the device, which must outlive it. The error text is written only on failure.
std::shared_ptr<AVCaptureDeviceInput> AVCaptureDeviceInputMake(AVCaptureDevice* device, std::string* error)
{
    if (device == nullptr || device->refusesInput)
    {
        if (error != nullptr)
            *error = "Cannot use " + (device != nullptr ? device->localizedName : std::string("the device"));
        return nullptr;
    }
    std::shared_ptr<AVCaptureDeviceInput> input = std::make_shared<AVCaptureDeviceInput>();
    input->device = device;
    return input;
}

AVCaptureSession::AVCaptureSession()
{
    GetCaptureState().sessions.push_back(this);
}

AVCaptureSession::~AVCaptureSession()
{
    std::vector<AVCaptureSession*>& sessions = GetCaptureState().sessions;
    sessions.erase(std::remove(sessions.begin(), sessions.end(), this), sessions.end());
}

// Every input's device must list the preset; a session without inputs therefore accepts any name.
bool AVCaptureSession::CanSetSessionPreset(const std::string& preset) const
{
    for (const std::shared_ptr<AVCaptureDeviceInput>& input : m_Inputs)
    {
        const std::vector<std::string>& presets = input->device->presets;
        if (std::find(presets.begin(), presets.end(), preset) == presets.end())
            return false;
    }
    return true;
}

void AVCaptureSession::AddInput(std::shared_ptr<AVCaptureDeviceInput> input)
{
    // Nulls are kept out because the preset check dereferences each input unchecked.
    if (input != nullptr)
        m_Inputs.push_back(std::move(input));
}

void AVCaptureSession::RemoveInput(const std::shared_ptr<AVCaptureDeviceInput>& input)
{
    // Erases every entry for this input, so one added twice goes entirely.
    m_Inputs.erase(std::remove(m_Inputs.begin(), m_Inputs.end(), input), m_Inputs.end());
}

void AVCaptureSession::AddOutput(std::shared_ptr<AVCaptureVideoDataOutput> output)
{
    if (output != nullptr)
        m_Outputs.push_back(std::move(output));
}

void AVCaptureSession::RemoveOutput(const std::shared_ptr<AVCaptureVideoDataOutput>& output)
{
    m_Outputs.erase(std::remove(m_Outputs.begin(), m_Outputs.end(), output), m_Outputs.end());
}

// Gives 0 x 0 for a name without a row in the size table. With the default front camera, "high"
// skips 1920x1080 and resolves to 1280x720.
void AVCaptureSession::PresetSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    std::string preset = m_Preset;
    if (preset == AVCaptureSessionPresetHigh)
    {
        // The largest sized preset the camera takes.
        for (const CapturePresetSize& size : kCapturePresetSizes)
            if (CanSetSessionPreset(size.name))
                preset = size.name;
    }
    for (const CapturePresetSize& size : kCapturePresetSizes)
        if (preset == size.name)
        {
            width = size.width;
            height = size.height;
        }
}

bool AVCaptureSession::ProduceTestFrame(int frameNumber)
{
    if (!m_Running || m_Inputs.empty())
        return false;
    int width = 0, height = 0;
    PresetSize(width, height);
    if (width == 0)
        return false;
    for (const std::shared_ptr<AVCaptureVideoDataOutput>& output : m_Outputs)
    {
        CVPixelBufferAttributes attributes;
        CVPixelBuffer* buffer = nullptr;
        if (CVPixelBufferCreate(width, height, kCVPixelFormatType_32BGRA, attributes, &buffer) != kCVReturnSuccess)
            continue;
        for (int y = 0; y < height; ++y)
        {
            // Rows are taken as tightly packed, four bytes a pixel with no padding.
            uint8_t* row = buffer->bytes.data() + (size_t)y * (size_t)width * 4u;
            for (int x = 0; x < width; ++x)
            {
                // The casts keep the low byte: pixel (300, 10) of frame 5 gets blue 44, green 10,
                // red 5.
                row[x * 4 + 0] = (uint8_t)x;
                row[x * 4 + 1] = (uint8_t)y;
                row[x * 4 + 2] = (uint8_t)frameNumber;
                row[x * 4 + 3] = 255;
            }
        }
        // Time stamps count thirtieths of a second whatever the device's frame durations, so frame
        // 45 is at 1.5 s.
        CMSampleBuffer* sample = CMSampleBufferCreateForImageBuffer(buffer, CMTimeMake(frameNumber, 30));
        // Drops this function's reference; the sample must hold its own until delivery.
        CVPixelBufferRelease(buffer);
        // Weak, so a queued frame does not keep a removed output alive. The sample is released
        // even when the output has gone, and a delegate that needs it longer must retain it.
        std::weak_ptr<AVCaptureVideoDataOutput> target = output;
        PerformOnMainRunLoop([target, sample] {
            std::shared_ptr<AVCaptureVideoDataOutput> alive = target.lock();
            if (alive != nullptr && alive->sampleBufferDelegate)
            {
                AVCaptureConnection connection;
                alive->sampleBufferDelegate(sample, &connection);
            }
            CMSampleBufferRelease(sample);
        });
    }
    // True even if no output was attached or a buffer could not be created.
    return true;
}

std::vector<AVCaptureSession*> AVCaptureSessionsAlive()
{
    // A copy of the list, but the pointers are not owning: each is good only while its session
    // lives.
    return GetCaptureState().sessions;
}
} // namespace apple
