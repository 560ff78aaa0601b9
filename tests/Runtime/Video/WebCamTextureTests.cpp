// The webcam texture over a capture whose cameras and frames the test sets: its class, the
// camera list with unique names and the messages for a camera it cannot find, frames recorded
// off the main thread and attached and bound at the next update (the placeholder and no
// binding on Metal), the frame copied into memory once per new frame with the last row first,
// the readable state, and the session and frame freed once however the webcam ends.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalContext.h"
#include "Runtime/GfxDevice/Metal/MetalTextureRecordPool.h"
#include "Runtime/GfxDevice/Metal/TexturesMetal.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Video/WebCamTexture.h"
#include "support/CurrentRecordingDevice.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Video/VideoTestSupport.h"

namespace
{
// Cameras and frames as the test sets them; counts what the webcam asks.
class TestCapture : public WebCamCapture
{
public:
    // The names go out as the test wrote them, duplicates included, so unique names can only come
    // from the webcam's side.
    std::vector<WebCamDevice> ListDevices() override { return cameras; }
    void* Start(int deviceIndex, int width, int height, int fps, WebCamCaptureRecord* given) override
    {
        // Counted before the refusal is decided, so a refused start still counts. The index and
        // the requested values keep the latest call only.
        ++starts;
        startedIndex = deviceIndex;
        requested = {width, height, fps};
        record = given;
        // The address of a private member serves as the session handle. It only has to be non-null
        // and belong to this capture, since nothing reads through it; null stands for a session
        // that could not be set up.
        return refuse ? nullptr : &m_Controller;
    }
    // Adds one only when the caller hands back the pointer that Start returned. Another pointer
    // adds zero, so a mixed-up handle shows as a wrong count. Pause and Stop count in the same
    // way.
    void Run(void* controller) override { runs += controller == &m_Controller; }
    void Pause(void* controller) override { pauses += controller == &m_Controller; }
    void Stop(void* controller) override
    {
        stops += controller == &m_Controller;
        // Without a record there is nowhere to report a frame, so after a stop Deliver needs a new
        // Start first. Pause leaves the record in place.
        record = nullptr;
    }
    void GetSize(void*, unsigned* outWidth, unsigned* outHeight) override
    {
        *outWidth = width;
        *outHeight = height;
    }
    // Takes no lock itself: size and pixels belong together only while the caller holds the
    // record's lock, which Deliver writes under.
    bool ReadToMemory(void*, void* destination, int w, int h) override
    {
        // A size other than the current frame's is refused before anything is written or counted,
        // so reads counts completed copies only.
        if ((unsigned)w != width || (unsigned)h != height)
            return false;
        ++reads;
        uint32_t* to = static_cast<uint32_t*>(destination);
        // Turns the rows over while the destination runs straight on. With w = 6 and h = 4, row 0
        // is read from frame[18], the start of the image's last row, and row 3 from frame[0].
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x)
                *to++ = frame[(size_t)(h - 1 - row) * w + x];
        return true;
    }
    // Both this and the flipped answer differ from the 0 and false of an idle webcam, so a test
    // can tell whether the capture was asked.
    int VideoRotationDeg(void*) override { return 270; }
    bool IsFlipped(void*) override { return true; }
    bool TextureCacheAvailable() override { return cache; }

    // A frame of the size whose pixel (x, y) from the top is seed, y, x; reported as the
    // shell reports it.
    void Deliver(intptr_t nativeTexture, unsigned w, unsigned h, uint32_t seed)
    {
        {
            // Size and pixels change under one hold of the lock, so a reader that takes it sees
            // both of the old frame or both of the new. The inner block ends the hold before the
            // frame is reported.
            MutexAutoLock lock(record->lock);
            width = w;
            height = h;
            frame.assign((size_t)w * h, 0);
            // Each pixel tells its frame and its place: seed from bit 24, y from bit 12, x below.
            // The parts stay apart while the seed is under 256 and x and y are under 4096. Seed 3
            // at x = 0, y = 3 gives 0x03003000.
            for (unsigned y = 0; y < h; ++y)
                for (unsigned x = 0; x < w; ++x)
                    frame[(size_t)y * w + x] = seed << 24 | y << 12 | x;
        }
        WebCamTexture::OnCameraFrame(nativeTexture, record);
    }

    std::vector<WebCamDevice> cameras;
    bool refuse = false;
    bool cache = false;
    int starts = 0, runs = 0, pauses = 0, stops = 0, reads = 0;
    int startedIndex = -1;
    std::vector<int> requested;
    WebCamCaptureRecord* record = nullptr;
    unsigned width = 0, height = 0;
    std::vector<uint32_t> frame;

private:
    int m_Controller = 0;
};

VideoObject<WebCamTexture> MakeWebCam()
{
    return MakeTextureObject<WebCamTexture>();
}

class WebCam : public ::testing::Test
{
protected:
    // The global capabilities are copied in the initializer list, before the body overwrites them;
    // the destructor puts the copy back so that later tests see what was there before.
    WebCam() : m_Caps(gGraphicsCaps)
    {
        RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
        m_Capture.cameras = {{"Back", false}, {"Front", true}};
        SetWebCamCapture(&m_Capture);
    }
    ~WebCam() override
    {
        // The global pointer refers to a member of this fixture, so it is cleared before that
        // member goes. A webcam local to a test body is destroyed earlier and can still stop its
        // session through it.
        SetWebCamCapture(nullptr);
        gGraphicsCaps = m_Caps;
    }

    GraphicsCaps m_Caps;
    TestCapture m_Capture;
};

TEST_F(WebCam, RegistersAsItsOwnClassOnTheTextureBase)
{
    const ClassRegistryRecord* record = FindClassRecord(kClassWebCamTexture);
    ASSERT_NE(record, nullptr);
    // The literal numbers beside the constants pin the values themselves: a renumbered constant
    // fails here even if registry and class still agree with each other.
    EXPECT_EQ(kClassWebCamTexture, 158);
    ASSERT_NE(record->base, nullptr);
    EXPECT_EQ(record->base->classID, 27);
    EXPECT_EQ(record->base->classID, kClassTexture);
    CurrentRecordingDevice device(kGfxRendererOpenGLES30);
    VideoObject<WebCamTexture> webcam = MakeWebCam();
    ASSERT_NE(webcam, nullptr);
    EXPECT_EQ(webcam->GetClassID(), 158);
    EXPECT_EQ(webcam->FramePixelFormat(), kTexFormatBGRA32);
    EXPECT_EQ(webcam->FramePixelFormat(), 14);
    // The other video texture reports a different format, which shows that 14 is the webcam's own
    // answer and not one shared by all video textures.
    EXPECT_EQ(MakeCountingVideoTexture()->FramePixelFormat(), 5);
    EXPECT_EQ(webcam->RotationDegrees(), 0) << "not capturing";
    EXPECT_FALSE(webcam->IsFlippedVertically());
    webcam->StartPlayback();
    EXPECT_EQ(webcam->RotationDegrees(), 270);
    EXPECT_TRUE(webcam->IsFlippedVertically());
}

TEST_F(WebCam, CamerasGetUniqueNamesAndUnknownOnesAreReported)
{
    // Three cameras share a name. The second becomes "Back 1"; the fourth finds both "Back" and
    // "Back 1" taken and ends as "Back 1 2", the second suffix standing after the first.
    m_Capture.cameras = {{"Back", false}, {"Back", false}, {"Front", true}, {"Back", true}};
    std::vector<WebCamDevice> listed = WebCamTexture::ListWebCamDevices();
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0].name, "Back");
    EXPECT_EQ(listed[1].name, "Back 1");
    EXPECT_EQ(listed[2].name, "Front");
    EXPECT_EQ(listed[3].name, "Back 1 2");
    // Renaming leaves the rest of the entry alone: the facing still belongs to the fourth camera.
    EXPECT_TRUE(listed[3].isFrontFacing);

    CurrentRecordingDevice device(kGfxRendererOpenGLES30);
    VideoObject<WebCamTexture> webcam = MakeWebCam();
    // The name is looked up in the renamed list, yet the capture is given an index. It knows this
    // camera only as "Back", so index 3 is what tells it from the other two.
    webcam->SetDeviceName("Back 1 2");
    webcam->SetRequestedSize(640, 480);
    // Rounding would give 30, so 29.9 tells truncation from rounding.
    webcam->SetRequestedFPS(29.9f);
    webcam->StartPlayback();
    EXPECT_EQ(m_Capture.startedIndex, 3);
    EXPECT_EQ(m_Capture.requested, (std::vector<int>{640, 480, 29})) << "the rate truncated";
    EXPECT_TRUE(webcam->IsCapturing());
    EXPECT_FALSE(webcam->IsReadable()) << "the frames live in the camera's textures";

    // Two ways to find no camera, each with its own message: a list without the wanted name, and
    // an empty list.
    struct Case
    {
        const char* what;
        std::vector<WebCamDevice> cameras;
        const char* name;
        const char* message;
    } cases[] = {
        {"an unknown name", {{"Back", false}}, "Side", "Cannot find webcam device Side."},
        {"no camera", {}, "",
         "No available webcams are found. Either there is no webcam connected, or they are all in use by other "
         "applications (like Skype)."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Capture.cameras = c.cameras;
        // The first webcam's start has already been counted, so the counter begins again for each
        // case.
        m_Capture.starts = 0;
        VideoObject<WebCamTexture> missing = MakeWebCam();
        missing->SetDeviceName(c.name);
        LogRecorder log;
        missing->StartPlayback();
        ASSERT_EQ(log.Count(), 1u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, c.message);
        // The failed lookup ends the attempt before the capture is asked for a session. Playing
        // and capturing are separate states: the webcam counts as playing although no frames will
        // come.
        EXPECT_EQ(m_Capture.starts, 0);
        EXPECT_FALSE(missing->IsCapturing());
        EXPECT_TRUE(missing->IsPlaying()) << "playing all the same";
    }

    // A session the shell cannot set up stops the webcam without a word.
    m_Capture.cameras = {{"Back", false}};
    // Here the camera is found and Start is called, but it returns null. The webcam must then hold
    // no record and must not go on to Run.
    m_Capture.refuse = true;
    VideoObject<WebCamTexture> refused = MakeWebCam();
    LogRecorder log;
    refused->StartPlayback();
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_FALSE(refused->IsCapturing());
    EXPECT_EQ(refused->GetCaptureRecord(), nullptr);
    EXPECT_EQ(m_Capture.runs, 1) << "only the first webcam's session runs";
}

TEST_F(WebCam, AFrameFromTheCaptureThreadIsAttachedAndBoundAtTheNextUpdate)
{
    CurrentRecordingDevice device(kGfxRendererOpenGLES30);
    VideoObject<WebCamTexture> webcam = MakeWebCam();
    // No device name or size has been set; with the fixture's two cameras listed, the webcam still
    // gets a session.
    webcam->StartPlayback();
    ASSERT_TRUE(webcam->IsCapturing());
    ASSERT_EQ(webcam->GetCaptureRecord()->textureID, webcam->GetTextureID());
    // Drops the calls made while creating and starting, so that the checks below see only what the
    // frame and the update cause.
    device.Calls().Clear();

    // The join puts the whole delivery before the checks, so the record can be read here without
    // its lock.
    std::thread([this] { m_Capture.Deliver(501, 32, 16, 1); }).join();
    EXPECT_EQ(device.Calls().Size(), 0u) << "the capture thread does not touch the device";
    EXPECT_EQ(webcam->GetCaptureRecord()->nativeTexture, 501);
    EXPECT_EQ(webcam->GetCaptureRecord()->newFrame, 1);

    BaseVideoTexture::UpdateVideoTextures();
    // The update uses up the flag that the delivery set. This is why the second update further
    // down binds nothing.
    EXPECT_EQ(webcam->GetCaptureRecord()->newFrame, 0);
    EXPECT_EQ(webcam->GetVideoWidth(), 32);
    EXPECT_EQ(webcam->GetVideoHeight(), 16);
    EXPECT_EQ(webcam->GetBufferWidth(), 32);
    EXPECT_EQ(webcam->GetPaddedHeight(), 16);
    std::vector<GfxCall> attached = device.Calls().Calls("RegisterNativeTexture");
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_EQ(attached[0].Int(0), webcam->GetTextureID());
    EXPECT_EQ(attached[0].Int(1), 501);
    // The map now leads from the webcam's texture id to the camera's native texture, so the id
    // stays the same while the texture behind it changes.
    EXPECT_EQ(QueryTextureIdMapEntry(webcam->GetTextureID()), 501);
    std::vector<GfxCall> bound = device.Calls().Calls("SetTexture");
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound[0].Int(1), 0) << "unit 0";
    EXPECT_EQ(bound[0].Int(3), webcam->GetTextureID());
    EXPECT_EQ(bound[0].Int(4), kTexDim2D);
    // Only infinity is checked; either sign would pass.
    EXPECT_TRUE(std::isinf(bound[0].Float(5)));
    std::vector<GfxCall> sampling = device.Calls().Calls("SetTextureParams");
    ASSERT_EQ(sampling.size(), 1u);
    EXPECT_EQ(sampling[0].Int(2), kTexFilterBilinear);
    EXPECT_EQ(sampling[0].Int(3), kTexWrapClamp);
    EXPECT_EQ(sampling[0].Int(4), 1);
    EXPECT_EQ(sampling[0].Int(5), 0) << "no mip maps";

    // Without a new frame the update binds nothing; a paused webcam is not advanced.
    device.Calls().Clear();
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_TRUE(device.Calls().Calls("SetTexture").empty());
    webcam->PausePlayback();
    EXPECT_EQ(m_Capture.pauses, 1);
    // The paused session still has its record, so the frame can be delivered. The update leaves it
    // alone: texture 502 is never registered.
    m_Capture.Deliver(502, 32, 16, 2);
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_TRUE(device.Calls().Calls("RegisterNativeTexture").empty());
}

TEST_F(WebCam, OnMetalThePlaceholderStandsUntilTheFirstFrameAndNothingIsBound)
{
    // The Metal device made over the stand-in sets up the back end the placeholder is made on;
    // the recording device of the Metal kind then shows what the webcam asks.
    mtl::SetSystemDefaultDevice(mtl::MakeRef<mtl::Device>("Stand-in A7 GPU"));
    std::unique_ptr<GfxDevice> metal(CreateGfxDeviceMetal());
    ASSERT_NE(metal, nullptr);
    CurrentRecordingDevice device(kGfxRendererMetal);
    VideoObject<WebCamTexture> webcam = MakeWebCam();
    webcam->StartPlayback();
    // Looked up before any frame is delivered, so this record can only be the placeholder. Its 4
    // by 4 size differs from the 8 by 8 frame sent later, which keeps the two apart in the checks.
    MetalTextureRecord* placeholder = FindMetalTextureRecord(webcam->GetTextureID());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->texture->GetWidth(), 4u);
    EXPECT_EQ(placeholder->texture->GetHeight(), 4u);
    device.Calls().Clear();
    m_Capture.Deliver(601, 8, 8, 1);
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_EQ(webcam->GetVideoWidth(), 8);
    // The native texture is registered as on OpenGL ES; only the binding and the sampling calls
    // are left out.
    EXPECT_EQ(device.Calls().Calls("RegisterNativeTexture").size(), 1u);
    EXPECT_TRUE(device.Calls().Calls("SetTexture").empty());
    EXPECT_TRUE(device.Calls().Calls("SetTextureParams").empty());
    // The recording device keeps no records: the placeholder's goes back to the pool here.
    GetMetalTextureRecordPool()->Free(placeholder);
    // The record has just gone back to the pool, so the entry is removed before the webcam is
    // destroyed; otherwise its id would still lead to a freed record.
    RemoveTextureIdMapEntry(webcam->GetTextureID());
    // Taken down in the reverse order of creation: the webcam, then the Metal device, then the
    // system device it was made from.
    webcam.reset();
    metal.reset();
    mtl::SetSystemDefaultDevice(nullptr);
}

TEST_F(WebCam, TheFrameIsCopiedIntoMemoryLastRowFirstOncePerNewFrame)
{
    CurrentRecordingDevice device(kGfxRendererOpenGLES30);
    VideoObject<WebCamTexture> webcam = MakeWebCam();
    EXPECT_EQ(webcam->FramePixels(), nullptr) << "not capturing";
    webcam->StartPlayback();
    EXPECT_EQ(webcam->FramePixels(), nullptr) << "no frame yet";
    EXPECT_EQ(m_Capture.reads, 0);

    m_Capture.Deliver(501, 6, 4, 3);
    // No update has run since the delivery: asking for the pixels is enough to fetch the new frame
    // and to set the buffer's size.
    const uint32_t* pixels = webcam->FramePixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pixels) % 16, 0u);
    EXPECT_EQ(m_Capture.reads, 1);
    // The frame is 6 by 4, so the first pixel in memory is x = 0, y = 3, or 0x03003000. Index 3 *
    // 6 + 5 = 23 is the last of 24 and holds x = 5 of the top row, 0x03000005.
    EXPECT_EQ(pixels[0], 3u << 24 | 3u << 12 | 0u) << "the image's last row first";
    EXPECT_EQ(pixels[3 * 6 + 5], 3u << 24 | 0u << 12 | 5u);
    EXPECT_EQ(webcam->GetBufferWidth(), 6);
    EXPECT_EQ(webcam->GetPaddedHeight(), 4);
    EXPECT_EQ(webcam->FramePixels(), pixels);
    EXPECT_EQ(m_Capture.reads, 1) << "once per frame";

    // A frame of another size takes a buffer of its size; the picture's size follows.
    m_Capture.Deliver(502, 3, 2, 4);
    // The pointer is fetched again because the one from the 6 by 4 frame does not outlast the
    // change of size.
    pixels = webcam->FramePixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(m_Capture.reads, 2);
    EXPECT_EQ(webcam->GetBufferWidth(), 3);
    EXPECT_EQ(webcam->GetBufferHeight(), 2);
    EXPECT_EQ(webcam->GetVideoWidth(), 3);
    EXPECT_EQ(pixels[0], 4u << 24 | 1u << 12 | 0u);
    std::vector<uint8_t> bgra(3 * 2 * 4);
    ImageDescription image(3, 2, 3 * 4, kTexFormatBGRA32, bgra.data());
    EXPECT_TRUE(webcam->ExtractImage(image, 0));
    // The first pixel is 0x04001000. Stored low byte first it reads 00 10 00 04, so byte 0 is 0
    // and byte 3 is the seed.
    EXPECT_EQ(bgra[0], 0) << "the copy's first pixel, its low byte";
    EXPECT_EQ(bgra[3], 4);
}

TEST_F(WebCam, TheCopyNeverMixesAFrameWithTheSizeOfAnother)
{
    CurrentRecordingDevice device(kGfxRendererOpenGLES30);
    VideoObject<WebCamTexture> webcam = MakeWebCam();
    webcam->StartPlayback();
    // Delivered before the thread starts, so the loop below has a frame from its first pass and
    // null pixels are a failure.
    m_Capture.Deliver(501, 4, 2, 4);
    // The capture thread replaces the frame with ones of changing sizes while the main thread
    // copies: each copy must be a whole frame of the size the buffer has (the frame's seed is
    // its width).
    std::atomic<bool> done{false};
    std::thread capture([this, &done] {
        // Widths alternate between 64 and 4 while heights run through 2, 3 and 4, so each frame
        // differs in size from the one before: 64 by 2, 4 by 3, 64 by 4, 4 by 2 and so on.
        for (unsigned frame = 0; frame < 300; ++frame)
        {
            const unsigned width = frame % 2 == 0 ? 64 : 4;
            m_Capture.Deliver(502 + frame, width, frame % 3 + 2, width);
        }
        done = true;
    });
    int copies = 0;
    // The second condition makes sure that at least one copy is checked even if the thread has
    // finished before the loop begins.
    while (!done || copies == 0)
    {
        const uint32_t* pixels = webcam->FramePixels();
        ASSERT_NE(pixels, nullptr);
        // The size is read after the copy and describes the copy, not the frame that the capture
        // thread may have put in place since.
        const int width = webcam->GetBufferWidth();
        const int height = webcam->GetBufferHeight();
        ASSERT_EQ(pixels[0] >> 24, (uint32_t)width) << "the first pixel belongs to a frame of the buffer's width";
        // The last pixel in memory lies in the image's top row, so its y part is zero. For width
        // 64 it is 0x4000003F; a copy mixing two frames would carry the other width in its top
        // byte or end on another x.
        ASSERT_EQ(pixels[width * height - 1], (uint32_t)width << 24 | (uint32_t)(width - 1)) << "and so does the last";
        ++copies;
    }
    capture.join();
    EXPECT_GT(m_Capture.reads, 0);
}

TEST_F(WebCam, TheReadableStateChangesOnlyWhileIdleAndWithTheTextureCache)
{
    CurrentRecordingDevice device(kGfxRendererOpenGLES30);
    VideoObject<WebCamTexture> webcam = MakeWebCam();
    // One webcam goes through the rows in order. In the first the cache is present, so only
    // playing can be the reason to refuse. The second shows that becoming readable does not need
    // the cache, the third that becoming unreadable does.
    struct Case
    {
        const char* what;
        bool playing, cache, readable, answer;
        const char* message;
    } cases[] = {
        {"playing", true, true, true, false, "Can't change readable state while already playing."},
        {"readable", false, false, true, true, nullptr},
        {"unreadable without the cache", false, false, false, false,
         "Can't change readable state because CVOpenGLESTextureCache is not supported."},
        {"unreadable with the cache", false, true, false, true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Capture.cache = c.cache;
        if (c.playing)
            webcam->StartPlayback();
        else
            webcam->StopPlayback();
        LogRecorder log;
        EXPECT_EQ(webcam->ChangeReadable(c.readable), c.answer);
        if (c.message != nullptr)
        {
            ASSERT_EQ(log.Count(), 1u) << log.Texts();
            EXPECT_EQ(log.GetMessages()[0].text, c.message);
        }
        else
            EXPECT_TRUE(log.Empty()) << log.Texts();
    }
    // The last row left the webcam idle and the cache available, so this change is accepted too.
    EXPECT_TRUE(webcam->SetReadable(false));
    EXPECT_FALSE(webcam->IsReadable());
}

TEST_F(WebCam, StoppingTwiceOrDestroyingAPlayingWebcamEndsTheSessionOnce)
{
    CurrentRecordingDevice device(kGfxRendererOpenGLES30);
    {
        VideoObject<WebCamTexture> webcam = MakeWebCam();
        webcam->StartPlayback();
        m_Capture.Deliver(501, 4, 4, 1);
        // The update attaches the native texture and FramePixels makes the copy in memory, so the
        // stop below has both to give up.
        BaseVideoTexture::UpdateVideoTextures();
        ASSERT_EQ(QueryTextureIdMapEntry(webcam->GetTextureID()), 501);
        ASSERT_NE(webcam->FramePixels(), nullptr);
        webcam->StopPlayback();
        EXPECT_EQ(m_Capture.stops, 1);
        EXPECT_EQ(QueryTextureIdMapEntry(webcam->GetTextureID()), 0)
            << "the session's texture is gone: deleting the webcam's must not reach its name";
        EXPECT_FALSE(webcam->IsPlaying());
        EXPECT_FALSE(webcam->IsCapturing());
        EXPECT_EQ(webcam->GetCaptureRecord(), nullptr);
        EXPECT_EQ(webcam->FramePixels(), nullptr) << "the frame in memory is freed";
        webcam->StopPlayback();
        EXPECT_EQ(m_Capture.stops, 1);

        // Played again, a new session.
        webcam->StartPlayback();
        EXPECT_EQ(m_Capture.starts, 2);
        EXPECT_TRUE(webcam->IsCapturing());
        m_Capture.Deliver(502, 4, 4, 2);
        ASSERT_NE(webcam->FramePixels(), nullptr);
    }
    // The count runs on through the test: one from the explicit stop, one from leaving the block
    // while the second session was still running.
    EXPECT_EQ(m_Capture.stops, 2) << "destroying the playing webcam ended its session";

    // The quit step stops every video texture through the list.
    VideoObject<WebCamTexture> webcam = MakeWebCam();
    webcam->StartPlayback();
    BaseVideoTexture::StopVideoTextures();
    EXPECT_EQ(m_Capture.stops, 3);
    // The session has already ended through the list, so destroying the webcam must not stop it
    // again.
    webcam.reset();
    EXPECT_EQ(m_Capture.stops, 3);
}
} // namespace
