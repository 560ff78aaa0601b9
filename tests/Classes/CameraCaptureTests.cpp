// Camera capture over the capture stand-in's cameras and the video sampling of its frames: the
// preset and frame-rate choices, denied access, frames delivered on the main run loop into the
// webcam texture's record (the frame replaced under the record's lock), the webcam's copy
// into memory (last row first, nothing at another size), the
// rotation by orientation; and the sampling's two GL textures or its texture cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Ormel/CMVideoSampling.h"
#include "Classes/Ormel/CVTextureCache.h"
#include "Classes/Ormel/CameraCapture.h"
#include "Classes/ShellRendering.h"
#include "Classes/UI/OrmelViewHandling.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/Video/WebCamTexture.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "platform/apple/AVCapture.h"
#include "platform/apple/CoreMedia.h"
#include "platform/apple/CoreVideo.h"
#include "platform/apple/Exception.h"
#include "platform/apple/MediaAuthorization.h"
#include "platform/apple/RenderingSurface.h"
#include "platform/apple/RunLoop.h"
#include "platform/metal/MetalDevice.h"
#include "support/GLESRecorder.h"
#include "tests/Runtime/Video/VideoTestSupport.h"
#include "tests/Runtime/Core/ConsoleCapture.h"

namespace camera_capture
{
namespace
{
// Extension source for the fixture. With this name present, the sampling tests expect uploads in
// GL_BGRA_EXT, without reordering the bytes.
const char* AppleBGRAExtension()
{
    return "GL_APPLE_texture_format_BGRA8888";
}

// Assertions reported during a test. The fixture empties it, and most tests end by expecting it to
// be empty still.
std::vector<std::string> s_CaptureAssertions;
// Keeps the line and the description and drops method and file, giving text such as "128 Cannot
// pick capture preset".
void RecordCaptureAssertion(const char*, const char*, int line, const char* description)
{
    s_CaptureAssertions.push_back(std::to_string(line) + " " + description);
}

// Capture without texture caches on the GL recorder, the camera allowed.
class CameraCapture : public ::testing::Test
{
protected:
    // Sets up process-wide state, which the destructor has to put back. Turning the caches off
    // sends the sampling down its path of two GL textures.
    CameraCapture()
    {
        SetGLExtensionsSource(AppleBGRAExtension);
        SetCVCacheAvailable(false);
        apple::ResetCaptureDevices();
        // Together with the authorized status below, this lets a start go ahead within the call,
        // so that the tests can use the returned controller at once.
        apple::SetCaptureDeviceAnswersAuthorization(true);
        apple::SetCaptureDeviceAuthorizationStatus(1, apple::kAVAuthorizationStatusAuthorized);
        apple::SetAssertionHandler(RecordCaptureAssertion);
        s_CaptureAssertions.clear();
    }
    ~CameraCapture() override
    {
        // Frames still waiting on the main run loop are handled now, while the devices and the
        // recorder exist, instead of leaking into the next test.
        apple::RunMainRunLoopPerforms();
        apple::SetAssertionHandler(nullptr);
        apple::SetCaptureDeviceAuthorizationStatus(1, apple::kAVAuthorizationStatusNotDetermined);
        apple::SetCaptureDeviceAnswersAuthorization(false);
        apple::ResetCaptureDevices();
        SetCVCacheAvailable(true);
        SetGLExtensionsSource(nullptr);
    }
    // Looks the list up afresh on each call, so after SetCaptureDevices it gives the replaced
    // camera. The index is the one CameraCaptureStart takes.
    static apple::AVCaptureDevice* Back() { return apple::AVCaptureDevicesWithMediaTypeVideo()[0]; }
    static apple::AVCaptureDevice* Front() { return apple::AVCaptureDevicesWithMediaTypeVideo()[1]; }

    // As a member it is constructed before the constructor's body and destroyed after the
    // destructor's, so it is there for GL calls made in either.
    GLESRecorder m_Recorder;
};

VideoObject<WebCamTexture> MakeWebCam()
{
    return MakeTextureObject<WebCamTexture>();
}

// The frame arrives in the record on the next turn of the run loop.
void DeliverFrame(CameraCaptureController* controller, int number)
{
    // A failed ASSERT leaves just this helper, not the calling test, so the caller's own
    // expectations still run.
    ASSERT_TRUE(controller->captureSession->ProduceTestFrame(number));
    apple::RunMainRunLoopPerforms();
}
} // namespace

// Checks the preset through the session of a started capture, so a fresh controller is started and
// stopped for each width.
TEST_F(CameraCapture, PresetsAreTheNearestWidthTheSessionTakesWithTiesKeepingTheSmaller)
{
    struct Case
    {
        int width;
        const char* preset;
    };
    // Distances decide: 800 is 160 from 640 and 480 from 1280, so 640 wins. 496 is 144 from both
    // 352 and 640, and 1600 is 320 from both 1280 and 1920; such ties go to the smaller.
    const Case cases[] = {
        {800, apple::AVCaptureSessionPreset640x480},   {1000, apple::AVCaptureSessionPreset1280x720},
        {496, apple::AVCaptureSessionPreset352x288},   {0, apple::AVCaptureSessionPreset352x288},
        {5000, apple::AVCaptureSessionPreset1920x1080}, {1600, apple::AVCaptureSessionPreset1280x720},
        {1700, apple::AVCaptureSessionPreset1920x1080},
    };
    for (const Case& c : cases)
    {
        CameraCaptureController* controller = CameraCaptureStart(0, c.width, 0, 30, nullptr);
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->captureSession->SessionPreset(), c.preset) << c.width;
        CameraCaptureStop(controller);
    }
    // The front camera does not take 1920 x 1080: 1700 falls to 1280 x 720.
    CameraCaptureController* front = CameraCaptureStart(1, 1700, 0, 30, nullptr);
    // 1700 is nearer to 1920 (220 away) than to 1280 (420 away), so only the front camera's
    // missing preset explains the result.
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->captureSession->SessionPreset(), apple::AVCaptureSessionPreset1280x720);
    CameraCaptureStop(front);
    EXPECT_TRUE(s_CaptureAssertions.empty());

    // A camera that takes none of the four: the assertion, then "high".
    apple::AVCaptureDevice odd = *Back();
    // Works on a copy; the change counts once the copy is installed as the sole device.
    odd.presets = {apple::AVCaptureSessionPresetHigh};
    apple::SetCaptureDevices({odd});
    CameraCaptureController* controller = CameraCaptureStart(0, 640, 480, 30, nullptr);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->captureSession->SessionPreset(), apple::AVCaptureSessionPresetHigh);
    // The assertion is reported but does not stop the start: the controller exists and uses the
    // fallback.
    EXPECT_EQ(s_CaptureAssertions, std::vector<std::string>{"128 Cannot pick capture preset"});
    CameraCaptureStop(controller);
}

// Three set-ups: a rate above the single range, a rate lying between two ranges, and no active
// format at all.
TEST_F(CameraCapture, TheRateIsClampedIntoTheNearestRangeWhoseDurationsTheDeviceTakes)
{
    // 60 on a format whose only range is 2 to 30.
    CameraCaptureController* controller = CameraCaptureStart(0, 640, 480, 60, nullptr);
    ASSERT_NE(controller, nullptr);
    // A reference into the device's own list, because the pick is compared by address: it must
    // return this element, not an equal copy.
    const apple::AVFrameRateRange& only = Back()->formats[0].videoSupportedFrameRateRanges[0];
    EXPECT_EQ(controller->PickFrameRateRange(60.0f), &only);
    EXPECT_EQ(apple::CMTimeCompare(Back()->activeVideoMinFrameDuration, only.minFrameDuration), 0);
    EXPECT_EQ(apple::CMTimeCompare(Back()->activeVideoMaxFrameDuration, only.maxFrameDuration), 0);
    // Durations are the inverse of rates, so the ends swap: the top rate of 30 gives the minimum
    // of 1/30 second, and the lowest rate of 2 gives the maximum of 0.5.
    EXPECT_DOUBLE_EQ(apple::CMTimeGetSeconds(Back()->activeVideoMinFrameDuration), 1.0 / 30.0);
    EXPECT_DOUBLE_EQ(apple::CMTimeGetSeconds(Back()->activeVideoMaxFrameDuration), 0.5);
    // Lock and unlock calls must balance, so the count is back at zero once the rate is set.
    EXPECT_EQ(Back()->configurationLocks, 0) << "unlocked again";
    EXPECT_TRUE(controller->captureOutput->alwaysDiscardsLateVideoFrames);
    EXPECT_EQ(controller->captureOutput->pixelFormat, 1111970369u);
    // With an active format the rate is set on the device, and the output's own minimum duration
    // is left unset.
    EXPECT_FALSE(apple::CMTimeIsValid(controller->captureOutput->minFrameDuration));
    CameraCaptureStop(controller);

    // Among two ranges the first nearest wins; a device without the property keeps its value.
    apple::AVCaptureDevice camera = *Back();
    // 25 lies in none of these: it is 1 away from both 24 and 26, and 10 from 15. The first of the
    // nearest, 20 to 24, wins, and the rate is clamped to 24.
    camera.formats[0].videoSupportedFrameRateRanges = {apple::MakeFrameRateRange(1, 15), apple::MakeFrameRateRange(20, 24),
                                                      apple::MakeFrameRateRange(26, 60)};
    camera.supportsActiveVideoMaxFrameDuration = false;
    // Taken before the start, to show afterwards that a device lacking the property was left
    // alone.
    const apple::CMTime before = camera.activeVideoMaxFrameDuration;
    apple::SetCaptureDevices({camera});
    controller = CameraCaptureStart(0, 640, 480, 25, nullptr);
    ASSERT_NE(controller, nullptr);
    EXPECT_DOUBLE_EQ(apple::CMTimeGetSeconds(Back()->activeVideoMinFrameDuration), 1.0 / 24.0);
    EXPECT_EQ(apple::CMTimeCompare(Back()->activeVideoMaxFrameDuration, before), 0);
    CameraCaptureStop(controller);

    // Without an active format the output's minimum frame duration is 1 / rate.
    camera.activeFormat = -1;
    // The installed device is separate from this local copy, so the list is set again for the
    // change to take effect.
    apple::SetCaptureDevices({camera});
    controller = CameraCaptureStart(0, 640, 480, 25, nullptr);
    ASSERT_NE(controller, nullptr);
    // There is no range to clamp into here, so the requested 25 is used as it stands.
    EXPECT_EQ(apple::CMTimeCompare(controller->captureOutput->minFrameDuration, apple::CMTimeMake(1, 25)), 0);
    CameraCaptureStop(controller);
    EXPECT_TRUE(s_CaptureAssertions.empty());
}

// Each start fails for one reason alone: access is restored before the missing index is tried, and
// the refusing camera is installed last.
TEST_F(CameraCapture, DeniedAccessARefusedInputOrAMissingDeviceStartNothing)
{
    apple::SetCaptureDeviceAuthorizationStatus(1, apple::kAVAuthorizationStatusDenied);
    EXPECT_EQ(CameraCaptureStart(0, 640, 480, 30, nullptr), nullptr);
    apple::SetCaptureDeviceAuthorizationStatus(1, apple::kAVAuthorizationStatusAuthorized);
    // The default list has two cameras, at 0 and 1, so 2 is the first index past it.
    EXPECT_EQ(CameraCaptureStart(2, 640, 480, 30, nullptr), nullptr);
    apple::AVCaptureDevice camera = *Back();
    camera.refusesInput = true;
    apple::SetCaptureDevices({camera});
    EXPECT_EQ(CameraCaptureStart(0, 640, 480, 30, nullptr), nullptr);
    // A failed start must not leave a session behind, even when it got as far as the refused
    // input.
    EXPECT_TRUE(apple::AVCaptureSessionsAlive().empty());
    // None of the failures reaches the point where the sampling creates its textures.
    EXPECT_EQ(m_Recorder.Count("glGenTextures"), 0);

    // The engine's webcam then does not play.
    SetWebCamCapture(&GetShellWebCamCapture());
    // The refusing camera is still installed, so "Back Camera" is found by name and the playback
    // fails at its input.
    VideoObject<WebCamTexture> webcam = MakeWebCam();
    webcam->SetDeviceName("Back Camera");
    webcam->StartPlayback();
    EXPECT_FALSE(webcam->IsCapturing());
    EXPECT_EQ(webcam->GetCaptureRecord(), nullptr);
    ConsoleCapture console;
    // A name that matches no device is a different failure: it is reported on the console, which
    // is captured from here on.
    webcam->SetDeviceName("Side Camera");
    webcam->StartPlayback();
    EXPECT_TRUE(console.Contains("Cannot find webcam device Side Camera."));
    // The capture is a global hook, removed so that other tests do not get this one.
    SetWebCamCapture(nullptr);
}

// Follows frames the whole way: from the session over the run loop into the record, then to the
// webcam and its pixels in memory. It goes on to pause, restart and stop.
TEST_F(CameraCapture, FramesComeOnTheRunLoopIntoTheRecordAndReadIntoMemoryLastRowFirst)
{
    SetWebCamCapture(&GetShellWebCamCapture());
    std::vector<std::pair<std::string, bool>> devices;
    // A lambda without captures converts to the plain function pointer the call takes; the vector
    // therefore travels through the context argument.
    CameraCaptureListDevices(&devices, [](void* context, const char* name, int front) {
        static_cast<std::vector<std::pair<std::string, bool>>*>(context)->emplace_back(name, front != 0);
    });
    EXPECT_EQ(devices, (std::vector<std::pair<std::string, bool>>{{"Back Camera", false}, {"Front Camera", true}}));

    VideoObject<WebCamTexture> webcam = MakeWebCam();
    webcam->SetDeviceName("Front Camera");
    // A width of 352 selects the 352 x 288 preset, which fixes the frame size used in all the
    // index arithmetic below.
    webcam->SetRequestedSize(352, 288);
    webcam->SetRequestedFPS(15);
    webcam->StartPlayback();
    ASSERT_TRUE(webcam->IsCapturing());
    WebCamCaptureRecord* record = webcam->GetCaptureRecord();
    auto* controller = static_cast<CameraCaptureController*>(record->controller);
    ASSERT_NE(controller, nullptr);
    // This pointer ties the controller to the record that its frames are delivered into.
    EXPECT_EQ(controller->_userData, record);
    EXPECT_TRUE(controller->captureSession->IsRunning());
    // Starting from 1 shows that the zeros are written by the call: before the first frame there
    // is no size.
    unsigned width = 1, height = 1;
    CameraCaptureGetSize(controller, &width, &height);
    EXPECT_EQ(width, 0u);
    EXPECT_EQ(height, 0u);

    ASSERT_TRUE(controller->captureSession->ProduceTestFrame(7));
    EXPECT_EQ(record->newFrame, 0) << "not before the run loop turns";
    apple::RunMainRunLoopPerforms();
    EXPECT_EQ(record->newFrame, 1);
    EXPECT_NE(record->nativeTexture, 0);
    // The update takes the frame over: it clears the record's flag and gives the webcam the
    // frame's size.
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_EQ(record->newFrame, 0);
    EXPECT_EQ(webcam->GetVideoWidth(), 352);
    EXPECT_EQ(webcam->GetVideoHeight(), 288);

    // The test pattern: blue is x, green is y, red the frame's number; the copy starts with the
    // image's last row.
    const uint8_t* pixels = reinterpret_cast<const uint8_t*>(webcam->FramePixels());
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(webcam->GetBufferWidth(), 352);
    ASSERT_EQ(webcam->GetBufferHeight(), 288);
    // Byte 1 is green, the row number. The first pixel in memory comes from image row 287, which
    // wraps to 287 - 256 = 31 in a byte.
    EXPECT_EQ(pixels[1], 287 % 256);
    // The last row in memory starts at byte 287 * 352 * 4 = 404096 and is the image's row 0, so
    // its green is 0.
    EXPECT_EQ(pixels[(size_t)287 * 352 * 4 + 1], 0);
    // The sixth pixel of a row, four bytes each; its first byte is blue, the column number.
    EXPECT_EQ(pixels[4 * 5 + 0], 5);
    EXPECT_EQ(pixels[2], 7);
    // The copy locks the image to read it; a count above zero would mean a lock left open.
    EXPECT_EQ(controller->_cmVideoSampling.cvImageBuffer->locks, 0) << "unlocked after the copy";

    // Another size copies nothing and says so (the webcam's size may change between frames).
    std::vector<uint8_t> small(16 * 16 * 4, 0xEE);
    {
        ConsoleCapture console;
        // The buffer holds 16 * 16 * 4 = 1024 bytes, far less than a whole frame, so the request
        // has to be refused before a byte is written. The 0xEE fill shows any write.
        EXPECT_FALSE(OrmelCameraCaptureReadToMemory(controller, small.data(), 16, 16));
        EXPECT_TRUE(console.Contains("asked for 16x16, but the last frame is 352x288; nothing was copied"));
    }
    EXPECT_EQ(small, std::vector<uint8_t>(16 * 16 * 4, 0xEE));

    // Paused, the session delivers nothing; played again it does.
    webcam->PausePlayback();
    EXPECT_FALSE(controller->captureSession->ProduceTestFrame(8));
    webcam->StartPlayback();
    // Uses the controller fetched before the pause: pausing keeps the session, and playing again
    // continues with it instead of making another.
    DeliverFrame(controller, 9);
    EXPECT_EQ(record->newFrame, 1);
    // Stopping ends the session and drops the record, so the pointers taken from them earlier are
    // not used after this.
    webcam->StopPlayback();
    EXPECT_EQ(webcam->GetCaptureRecord(), nullptr);
    EXPECT_TRUE(apple::AVCaptureSessionsAlive().empty());
    SetWebCamCapture(nullptr);
}

// Runs both cameras side by side so that each orientation is checked for both from the same view
// state.
TEST_F(CameraCapture, TheRotationFollowsTheContentOrientationAndTheCamerasSide)
{
    // The rotation depends on the main view's content orientation, so the screen manager, the view
    // and its hierarchy have to exist first, in this order.
    CreateScreenManager();
    CreateMainDisplayView();
    CreateViewHierarchy();
    ScreenManagerIPhone& screen = static_cast<ScreenManagerIPhone&>(GetScreenManager());
    CameraCaptureController* back = CameraCaptureStart(0, 640, 480, 30, nullptr);
    CameraCaptureController* front = CameraCaptureStart(1, 640, 480, 30, nullptr);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    struct Case
    {
        int orientation;
        int back;
        int front;
    };
    // In the portrait orientations both cameras turn alike; in the landscape ones they differ by
    // 180 degrees, as with 0 for the back and 180 for the front.
    const Case cases[] = {{kPortrait, 90, 90}, {kPortraitUpsideDown, 270, 270}, {kLandscapeLeft, 0, 180},
                          {kLandscapeRight, 180, 0}};
    for (const Case& c : cases)
    {
        screen.RequestOrientation(c.orientation);
        // A request is only noted until this check applies it. The ASSERT after it makes sure the
        // view has turned before the angles are read.
        ShellCheckOrientationRequest(false);
        ASSERT_EQ(GetMainView()->ContentOrientation(), c.orientation);
        EXPECT_EQ(OrmelCameraCaptureVideoRotationDeg(back), c.back) << c.orientation;
        EXPECT_EQ(OrmelCameraCaptureVideoRotationDeg(front), c.front) << c.orientation;
    }
    EXPECT_TRUE(s_CaptureAssertions.empty());
    // No cache texture without caches: not flipped.
    EXPECT_FALSE(CameraCaptureIsFlipped(back));
    CameraCaptureStop(back);
    CameraCaptureStop(front);
    ReleaseViewHierarchy();
}

// ---- Sampling --------------------------------------------------------------------------------

namespace
{
// Makes a BGRA sample in a single colour, with the blue byte as a marker to recognise the frame
// by. The caller owns the sample and must release it.
apple::CMSampleBuffer* MakeSample(int width, int height, uint8_t blue)
{
    apple::CVPixelBuffer* buffer = nullptr;
    apple::CVPixelBufferCreate(width, height, apple::kCVPixelFormatType_32BGRA, apple::CVPixelBufferAttributes(),
                               &buffer);
    for (size_t at = 0; at < buffer->bytes.size(); at += 4)
    {
        buffer->bytes[at] = blue;
        buffer->bytes[at + 3] = 255;
    }
    apple::CMSampleBuffer* sample = apple::CMSampleBufferCreateForImageBuffer(buffer, apple::CMTimeZero());
    // Gives up the creator's reference; the sample holds its own, so the image lives as long as
    // the sample needs it.
    apple::CVPixelBufferRelease(buffer);
    return sample;
}
} // namespace

// Checks the GL calls frame by frame over three frames, the fewest that bring a texture round a
// second time.
TEST_F(CameraCapture, WithoutACacheTwoLinearClampedTexturesTakeTheFramesInTurn)
{
    CMVideoSampling sampling;
    VideoSamplingInit(&sampling);
    ASSERT_EQ(sampling.cvTextureCache, nullptr);
    ASSERT_NE(sampling.glTex[0], 0u);
    ASSERT_NE(sampling.glTex[1], 0u);
    // The first frame goes into glTex[1] and the second into glTex[0], hence the crossed names.
    const GLuint first = sampling.glTex[1];
    const GLuint second = sampling.glTex[0];
    std::vector<intptr_t> textures;
    for (int frame = 0; frame < 3; ++frame)
    {
        // Cleared per frame, so that the call lists below belong to this frame alone.
        m_Recorder.Clear();
        apple::CMSampleBuffer* sample = MakeSample(4, 2, (uint8_t)frame);
        size_t width = 0, height = 0;
        textures.push_back(VideoSamplingUpdate(&sampling, sample, &width, &height));
        // The caller's reference can go as soon as the update returns; the pixels have been
        // uploaded by then.
        apple::CMSampleBufferRelease(sample);
        EXPECT_EQ(width, 4u);
        EXPECT_EQ(height, 2u);
        const std::string name = std::to_string(textures.back());
        // Each texture's storage is specified by its first frame and written in place after.
        const std::vector<std::string> specified{"glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 2, 0, GL_BGRA_EXT, "
                                                 "GL_UNSIGNED_BYTE, data)"};
        const std::vector<std::string> rewritten{
            "glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 2, GL_BGRA_EXT, GL_UNSIGNED_BYTE, data)"};
        // Frames 0 and 1 each meet a texture without storage. Frame 2 returns to the first texture
        // at the same size, so it rewrites the storage in place.
        EXPECT_EQ(m_Recorder.CallsTo("glTexImage2D"), frame < 2 ? specified : std::vector<std::string>{});
        EXPECT_EQ(m_Recorder.CallsTo("glTexSubImage2D"), frame < 2 ? std::vector<std::string>{} : rewritten);
        ASSERT_EQ(m_Recorder.Uploads().size(), 1u);
        EXPECT_EQ(m_Recorder.Uploads()[0].bytes[0], frame) << "the frame's own pixels";
        EXPECT_EQ(m_Recorder.CallsTo("glTexParameteri"),
                  (std::vector<std::string>{"glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)",
                                            "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)",
                                            "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE)",
                                            "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE)"}));
        // The last call binds 0, so the sampling does not leave its texture bound for whatever
        // draws next.
        EXPECT_EQ(m_Recorder.CallsTo("glBindTexture"),
                  (std::vector<std::string>{"glBindTexture(GL_TEXTURE_2D, " + name + ")",
                                            "glBindTexture(GL_TEXTURE_2D, " + name + ")",
                                            "glBindTexture(GL_TEXTURE_2D, 0)"}));
    }
    EXPECT_EQ(textures, (std::vector<intptr_t>{first, second, first}));
    EXPECT_EQ(VideoSamplingLastTexture(&sampling), textures.back()) << "the texture the last frame went into";
    m_Recorder.Clear();
    VideoSamplingRelease(&sampling);
    const std::vector<std::string> deleted = m_Recorder.CallsTo("glDeleteTextures");
    // Both textures go in one delete call; the two searches below accept their names in either
    // order.
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_NE(deleted[0].find(std::to_string(first)), std::string::npos);
    EXPECT_NE(deleted[0].find(std::to_string(second)), std::string::npos);
    EXPECT_EQ(sampling.glTex[0], 0u);
    EXPECT_EQ(sampling.cvImageBuffer, nullptr);
    // Samples are counted, so zero shows that the sampling kept no reference past its release.
    EXPECT_EQ(apple::CMSampleBuffersAlive(), 0);
}

// Even frames share one texture and odd frames the other. The even ones are 4x2, 3x2, 3x2, 3x2:
// specified twice, then rewritten twice. The odd ones are 3x2, 3x5, 3x2, a new size each time, so
// all three are specified.
TEST_F(CameraCapture, AFrameOfAnotherSizeSpecifiesItsTextureAnew)
{
    CMVideoSampling sampling;
    VideoSamplingInit(&sampling);
    const std::string image = "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, ";
    const std::string sub = "glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, ";
    struct Case
    {
        int width, height;
        std::string call;
    };
    // The frames alternate between the textures, so each change of size reaches both in turn.
    const Case cases[] = {
        {4, 2, image + "4, 2, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, data)"},
        {3, 2, image + "3, 2, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, data)"},
        {3, 2, image + "3, 2, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, data)"},
        {3, 5, image + "3, 5, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, data)"},
        {3, 2, sub + "3, 2, GL_BGRA_EXT, GL_UNSIGNED_BYTE, data)"},
        {3, 2, image + "3, 2, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, data)"},
        {3, 2, sub + "3, 2, GL_BGRA_EXT, GL_UNSIGNED_BYTE, data)"},
    };
    int frame = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(frame);
        m_Recorder.Clear();
        apple::CMSampleBuffer* sample = MakeSample(c.width, c.height, (uint8_t)frame);
        size_t width = 0, height = 0;
        VideoSamplingUpdate(&sampling, sample, &width, &height);
        apple::CMSampleBufferRelease(sample);
        // The text before the bracket is the function's name, which also decides which of the two
        // functions must not have been called.
        const std::string function = c.call.substr(0, c.call.find('('));
        EXPECT_EQ(m_Recorder.CallsTo(function), std::vector<std::string>{c.call});
        EXPECT_EQ(m_Recorder.Count(function == "glTexImage2D" ? "glTexSubImage2D" : "glTexImage2D"), 0);
        ASSERT_EQ(m_Recorder.Uploads().size(), 1u);
        // Four bytes per pixel with no padding between rows: 3 x 2 gives 24 bytes.
        EXPECT_EQ(m_Recorder.Uploads()[0].bytes.size(), (size_t)c.width * (size_t)c.height * 4u);
        EXPECT_EQ(m_Recorder.Uploads()[0].bytes[0], frame) << "the frame's own pixels";
        ++frame;
    }
    // Released and made again, the textures are new and specified anew.
    VideoSamplingRelease(&sampling);
    VideoSamplingInit(&sampling);
    m_Recorder.Clear();
    apple::CMSampleBuffer* sample = MakeSample(3, 2, 1);
    size_t width = 0, height = 0;
    VideoSamplingUpdate(&sampling, sample, &width, &height);
    apple::CMSampleBufferRelease(sample);
    // Both textures last held 3 x 2, the size used here, so a size remembered across the release
    // would show up as glTexSubImage2D.
    EXPECT_EQ(m_Recorder.Count("glTexImage2D"), 1);
    EXPECT_EQ(m_Recorder.Count("glTexSubImage2D"), 0);
    VideoSamplingRelease(&sampling);
}

TEST_F(CameraCapture, UploadsSwizzleToRGBAWhereTheImplementationTakesNoBGRA)
{
    // Replaces the fixture's extension source before the sampling is set up; the fixture's
    // destructor removes it again.
    SetGLExtensionsSource([] { return ""; });
    CMVideoSampling sampling;
    VideoSamplingInit(&sampling);
    // The marker 200 is blue, byte 0 of the sample's BGRA pixel. After the swizzle it must be at
    // byte 2, with red's 0 at the front.
    apple::CMSampleBuffer* sample = MakeSample(2, 1, 200);
    size_t width = 0, height = 0;
    VideoSamplingUpdate(&sampling, sample, &width, &height);
    apple::CMSampleBufferRelease(sample);
    EXPECT_EQ(m_Recorder.CallsTo("glTexImage2D"),
              std::vector<std::string>{"glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, data)"});
    ASSERT_EQ(m_Recorder.Uploads().size(), 1u);
    EXPECT_EQ(m_Recorder.Uploads()[0].bytes[0], 0) << "red first";
    EXPECT_EQ(m_Recorder.Uploads()[0].bytes[2], 200) << "blue third";
    VideoSamplingRelease(&sampling);
}

// Does not use the fixture, which turns the texture caches off. It sets up Metal itself and has to
// undo that at the end.
TEST(CameraCaptureCache, WithACacheEachFrameIsTheCachesTextureOfItsImage)
{
    // The device and the choice of API must be in place before VideoSamplingInit, which decides
    // there whether a cache is made.
    mtl::Ref<mtl::Device> device = mtl::MakeRef<mtl::Device>("Stand-in A7 GPU");
    mtl::SetSystemDefaultDevice(device);
    apple::SetRenderingAPIChoice(apple::kRenderingAPIMetal);
    CMVideoSampling sampling;
    VideoSamplingInit(&sampling);
    ASSERT_NE(sampling.cvTextureCache, nullptr);
    // With a cache, the pair of GL textures is not created.
    EXPECT_EQ(sampling.glTex[0], 0u);
    std::vector<intptr_t> textures;
    for (int frame = 0; frame < 2; ++frame)
    {
        apple::CMSampleBuffer* sample = MakeSample(4, 2, 10);
        apple::CVPixelBuffer* image = apple::CMSampleBufferGetImageBuffer(sample);
        // MakeSample gives the buffer default attributes. CoreVideo makes Metal textures from
        // buffers marked as compatible, so the mark is set before the update.
        image->attributes.metalCompatibility = true;
        size_t width = 0, height = 0;
        textures.push_back(VideoSamplingUpdate(&sampling, sample, &width, &height));
        apple::CMSampleBufferRelease(sample);
        ASSERT_NE(sampling.cvTextureCacheTexture, nullptr);
        EXPECT_EQ(textures.back(), CVCacheTextureObject(sampling.cvTextureCacheTexture));
        EXPECT_EQ(textures.back(), VideoSamplingLastTexture(&sampling));
        // The sampling still refers to the frame's image after the caller has released the sample.
        EXPECT_EQ(sampling.cvImageBuffer, image);
    }
    EXPECT_NE(textures[0], 0);
    VideoSamplingRelease(&sampling);
    EXPECT_EQ(sampling.cvTextureCache, nullptr);
    EXPECT_EQ(sampling.cvTextureCacheTexture, nullptr);
    EXPECT_EQ(apple::CMSampleBuffersAlive(), 0);
    // Both settings are process-wide; the other tests here expect OpenGL ES and no Metal device.
    apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
    mtl::SetSystemDefaultDevice(nullptr);
}

} // namespace camera_capture
