/*
 * Ties a recording of touches, keys and race actions to numbered frames, either feeding it back to
 * the game or noting it down. Play and Record build the object in one of two modes, and m_Records
 * picks the branch nearly everywhere after that. Start comes first, then BeforeFrame and
 * AfterFrame around each frame; they share m_Frame, which AfterFrame moves on last, and
 * BeforeFrame walks the events with m_NextEvent. Failures gather in m_Failure without stopping the
 * frames. EndRun closes the run once, called by GetExitStatus or else by the destructor.
 */
#include "Classes/PlayThrough.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "Classes/MeasureMarks.h"
#include "Classes/Ormel/DisplayManager.h"
#include "Classes/PlayTexts.h"
#include "Classes/RaceReplay.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/ScriptBindings/Random.h"
#include "Runtime/iOS/ScreenManager.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/WWWConnection.h"

namespace playthrough_local
{
// A PNG file as RGBA rows from the top; false when it cannot be read.
bool ReadPicture(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba)
{
    // libpng's simplified reader needs a zeroed struct with its version set before the first call.
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    // On failure libpng has already released what it held, so there is nothing to free here.
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return false;
    // Set before the size is computed and the pixels are read: it makes libpng convert any PNG,
    // grey or palette too, to four bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    // A golden image larger than any screen is no picture of one.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384)
    {
        // Leaving between begin and finish: libpng still holds its reading state, which only this
        // call releases.
        png_image_free(&image);
        return false;
    }
    // The bound above keeps this at 16384 x 16384 x 4 bytes, 1 GiB, at the most; a 4 x 2 picture
    // takes 32.
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    // A row stride of 0 asks for rows packed without padding, which the pixel loops in Difference
    // and Capture count on.
    const bool read = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    width = (int)image.width;
    height = (int)image.height;
    png_image_free(&image);
    return read;
}

// RGBA rows from the top into a PNG file (the engine's encoder writes an image's last row first).
bool WritePicture(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    ImageBuffer image(width, height, kTexFormatRGBA32);
    if (image.pixels == nullptr)
        return false;
    // Rows are turned over on the way in: with a height of 3, row 0 goes to image row 2 and row 2
    // to image row 0.
    for (int row = 0; row < height; ++row)
        std::copy_n(rgba.data() + (size_t)row * width * 4, (size_t)width * 4,
                    (uint8_t*)image.RowPointer(height - 1 - row));
    return EncodePNGToFile(image, path);
}

// Each channel's difference times 16, red at least 64 where any channel differs; opaque.
std::vector<uint8_t> Difference(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual)
{
    // `actual` must hold at least as many bytes as `expected`; Capture compares the two pictures'
    // sizes before it calls this.
    std::vector<uint8_t> difference(expected.size());
    for (size_t p = 0; p + 3 < expected.size(); p += 4)
    {
        bool differs = false;
        for (size_t c = 0; c < 4; ++c)
        {
            const int d = std::abs((int)expected[p + c] - (int)actual[p + c]);
            differs = differs || d != 0;
            // A difference of 3 shows as 48, and one of 16 or more is clipped to 255. Alpha has no
            // shade of its own in the result but still counts for `differs`.
            if (c < 3)
                difference[p + c] = (uint8_t)std::min(255, d * 16);
        }
        // Lifts faint differences into sight: a red difference of 1 gives only 16, and a pixel
        // differing in alpha alone would stay black.
        if (differs && difference[p] < 64)
            difference[p] = 64;
        difference[p + 3] = 255;
    }
    return difference;
}
} // namespace playthrough_local

// Defined here because the header only declares RaceReplay, and a constructor must be able to
// destroy the unique_ptr member if it throws.
PlayThrough::PlayThrough() = default;

// Only stores its arguments; folders, input devices and the random generator are left alone until
// Start. Plain `new` is used because make_unique cannot reach the private constructor.
std::unique_ptr<PlayThrough> PlayThrough::Play(PlayRecording recording, std::string name, std::string captures,
                                               std::string golden)
{
    std::unique_ptr<PlayThrough> play(new PlayThrough());
    play->m_Recording = std::move(recording);
    play->m_Name = std::move(name);
    play->m_Captures = std::move(captures);
    play->m_Golden = std::move(golden);
    return play;
}

// In this mode m_Name is the file that EndRun writes. The step, clock and seed go into the
// recording itself, so a later playing runs under the same conditions; width and height hold only
// until Start finds a screen.
std::unique_ptr<PlayThrough> PlayThrough::Record(std::string path, int32_t width, int32_t height)
{
    std::unique_ptr<PlayThrough> play(new PlayThrough());
    play->m_Records = true;
    play->m_Name = std::move(path);
    play->m_Recording.width = width;
    play->m_Recording.height = height;
    play->m_Recording.step = kRecordStep;
    play->m_Recording.clock = kRecordClock;
    play->m_Recording.seed = kRecordSeed;
    return play;
}

// EndRun goes first, while the events and the list of missing texts can still be read. The
// observer is then cleared, as the input source would otherwise keep a pointer to a destroyed
// object. ShellGetInputSource is asked directly because Source would create a device source just
// to clear it.
PlayThrough::~PlayThrough()
{
    EndRun();
    if (m_Records)
    {
        if (InputDeviceSource* source = ShellGetInputSource())
            source->SetObserver(nullptr);
    }
    else
        playtexts::StopWatching();
}

void PlayThrough::Start()
{
    // Seeded before anything else in the run, so that random numbers drawn from here on repeat
    // from one playing to the next.
    GetScriptingRand().SetSeed(m_Recording.seed);
    m_Race = std::make_unique<RaceReplay>(RaceRecording(), std::string(), std::string());
    // The origin of the pace in BeforeFrame: at 30 frames a second, frame 90 is due 3 seconds
    // after this moment.
    m_PaceStart = std::chrono::steady_clock::now();
    if (m_Records)
    {
        if (ScreenManager* screen = GetScreenManagerPtr())
        {
            // The real screen's size replaces the one given to Record, since touch positions are
            // noted as they arrive on that screen.
            m_Recording.width = screen->GetWidth();
            m_Recording.height = screen->GetHeight();
        }
        // Source rather than ShellGetInputSource, so that there is something to observe even when
        // the shell has no devices yet.
        Source()->SetObserver(this);
        LogString(("Play recording: the game's touches and keys go into " + m_Name).c_str());
        return;
    }
    // A text the screens ask for and the language lacks fails the run at the next capture.
    playtexts::WatchMissingKeys();
    std::error_code error;
    std::filesystem::create_directories(m_Captures, error);
    // Fail only notes the message: the frames still run, and the exit status becomes 1.
    if (error || !std::filesystem::is_directory(m_Captures))
        Fail("Play recording '" + m_Name + "': the captures' folder '" + m_Captures + "' cannot be made");
    LogString(("Play recording '" + m_Name + "': " + std::to_string(m_Recording.endFrame) + " frames, captures in " +
               m_Captures)
                  .c_str());
}

// The shell owns the source and the caller only borrows it. One made here is found again by the
// next call, so touches and keys of a run go to the same devices.
InputDeviceSource* PlayThrough::Source()
{
    if (InputDeviceSource* source = ShellGetInputSource())
        return source;
    // Headless, the shell has no devices: an in-process source of the screen's size.
    ScreenManager* screen = GetScreenManagerPtr();
    ShellSetInputSource(std::make_unique<InputDeviceSource>(screen != nullptr ? (float)screen->GetHeight()
                                                                              : (float)m_Recording.height));
    return ShellGetInputSource();
}

// Blocks the frame but keeps the main run loop turning, since the replies are delivered through
// it. Both modes wait, so a recording is made under the same rule it is played by.
void PlayThrough::WaitForWebRequests()
{
    // After one timeout there is no more waiting, so a server that never answers costs the run 10
    // seconds once and not on every frame.
    if (m_WebStalled || apple::GetRunningWWWConnectionCount() == 0)
        return;
    const std::chrono::steady_clock::time_point deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kWebWaitSeconds));
    while (apple::GetRunningWWWConnectionCount() > 0)
    {
        const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
        if (now >= deadline)
        {
            m_WebStalled = true;
            Fail("Play recording '" + m_Name + "': frame " + std::to_string(m_Frame) +
                 ": a web request had no answer " + "after " + std::to_string((int)kWebWaitSeconds) + " s");
            return;
        }
        // Slices of 2 ms let the count be looked at again soon after a reply. The last slice is
        // cut at the deadline: with 1 ms left it lasts 1 ms.
        const std::chrono::steady_clock::time_point soon = now + std::chrono::milliseconds(2);
        apple::RunMainRunLoopUntil(soon < deadline ? soon : deadline);
    }
}

// The order matters: the pace first, then the web replies, then the input, so that events meet a
// game that has already taken in its replies.
void PlayThrough::BeforeFrame()
{
    // In a window the frames keep the clock's pace, so that a person can play them.
    if (dynamic_cast<SdlInputDeviceSource*>(ShellGetInputSource()) != nullptr)
        std::this_thread::sleep_until(m_PaceStart +
                                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>((double)m_Frame * m_Recording.step)));
    WaitForWebRequests();
    if (m_Records)
        return;
    const std::vector<PlayEvent>& events = m_Recording.events;
    // m_NextEvent stays where it stopped until the next frame. With events on frames 5, 5 and 8,
    // frame 5 feeds two and the third waits for frame 8. This needs events sorted by frame: one
    // from an earlier frame would never equal m_Frame and would hold back all that follow it.
    for (; m_NextEvent < events.size() && events[m_NextEvent].frame == m_Frame; ++m_NextEvent)
    {
        const PlayEvent& event = events[m_NextEvent];
        if (event.race)
        {
            // No m_Performing guard as in PerformRace: while playing, this object does not observe
            // the input source.
            m_Race->Perform(event.action);
            continue;
        }
        const ScenarioEvent& input = event.input;
        const Vector2f at(input.x, input.y);
        switch (input.kind)
        {
        case ScenarioEvent::kTouchDown:
            Source()->TouchBegan(input.code, at);
            break;
        case ScenarioEvent::kTouchMove:
            Source()->TouchMoved(input.code, at);
            break;
        case ScenarioEvent::kTouchUp:
            Source()->TouchEnded(input.code, at);
            break;
        case ScenarioEvent::kKeyDown:
            Source()->KeyPressed(input.code, 0);
            break;
        case ScenarioEvent::kKeyUp:
            Source()->KeyReleased(input.code, 0);
            break;
        case ScenarioEvent::kCapture:
            // Taken after the frame; the events of the frame that follow it are fed now.
            break;
        }
    }
}

// Captures are taken and the end is tested while m_Frame still names the frame just run; the count
// moves on afterwards.
void PlayThrough::AfterFrame()
{
    if (!m_Records)
    {
        // The captures of this frame.
        for (const PlayEvent& event : m_Recording.events)
            if (event.frame == m_Frame && !event.race && event.input.kind == ScenarioEvent::kCapture)
                Capture(event.input.name);
        // endFrame is a count of frames: with 100, the last frame is number 99.
        if (m_Frame + 1 >= m_Recording.endFrame)
        {
            // Getting here after the last frame means the game is still running, which contradicts
            // a recording that ends with the game quitting.
            if (m_Recording.endsInQuit)
                Fail("Play recording '" + m_Name + "': the game had not quit by the end at frame " +
                     std::to_string(m_Recording.endFrame));
            // Tells EndRun that the quit requested next is the run's own and not the game leaving
            // early.
            m_Ended = true;
            if (InputManager* input = GetInputManagerPtr())
                input->RequestQuit();
        }
    }
    ++m_Frame;
}

// Writes the frame as a PNG and compares it with the golden picture. Text faults are noted but do
// not prevent the comparison; a picture that cannot be written, read or matched in size ends it
// early.
void PlayThrough::Capture(const std::string& name)
{
    using namespace playthrough_local;
    const std::string path = m_Captures + "/" + name + ".png";
    const std::string what = "Play recording '" + m_Name + "': frame " + std::to_string(m_Frame) + ": capture " + name;
    const int width = m_Recording.width, height = m_Recording.height;
    // For a program measuring the run: the memory held as the frame is captured.
    MeasureMarkCapture(name);
    // The screen's texts: each in its language, whole in its box, every character drawn.
    for (const std::vector<std::string>& faults : {playtexts::TakeMissingKeys(), playtexts::ShownTextFaults()})
        for (const std::string& fault : faults)
            Fail(what + ": " + fault);
    DisplayRedrawForReading();
    ImageBuffer pixels(width, height, kTexFormatRGBA32);
    // Evaluated in order: nothing is written unless the readback has filled the pixels.
    if (pixels.pixels == nullptr || !GetGfxDevice().ReadbackImage(pixels, 0, 0, width, height, 0, 0) ||
        !EncodePNGToFile(pixels, path))
    {
        Fail(what + ": the frame cannot be read or written to " + path);
        return;
    }
    int shownWidth = 0, shownHeight = 0, goldenWidth = 0, goldenHeight = 0;
    std::vector<uint8_t> shown, golden;
    const std::string goldenPath = m_Golden + "/" + name + ".png";
    // The frame is taken from its own PNG and not from `pixels`, so both pictures pass through the
    // same decoder and have the same row order.
    if (!ReadPicture(path, shownWidth, shownHeight, shown))
    {
        Fail(what + ": " + path + " cannot be read back");
        return;
    }
    if (!ReadPicture(goldenPath, goldenWidth, goldenHeight, golden))
    {
        Fail(what + ": the golden image " + goldenPath + " cannot be read; the frame is " + path);
        return;
    }
    // The loop below walks both pictures with a single count, so unequal sizes have to stop here.
    if (goldenWidth != shownWidth || goldenHeight != shownHeight)
    {
        Fail(what + ": the golden image " + goldenPath + " is " + std::to_string(goldenWidth) + " x " +
             std::to_string(goldenHeight) + ", the frame " + path + " " + std::to_string(shownWidth) + " x " +
             std::to_string(shownHeight));
        return;
    }
    // Through plain pointers: the player's tests run unoptimised, where an indexed vector is a
    // call for every channel of some 700,000 pixels a capture.
    size_t close = 0;
    const size_t count = (size_t)shownWidth * shownHeight;
    const uint8_t* a = shown.data();
    const uint8_t* b = golden.data();
    // Counts the pixels with all four channels within the tolerance: a red of 103 against 100 is
    // close, 104 is not, however well the other channels agree.
    for (const uint8_t* end = a + count * 4; a != end; a += 4, b += 4)
        close += std::abs(a[0] - b[0]) <= kChannelTolerance && std::abs(a[1] - b[1]) <= kChannelTolerance &&
                 std::abs(a[2] - b[2]) <= kChannelTolerance && std::abs(a[3] - b[3]) <= kChannelTolerance;
    // Of 1000 pixels, 995 close ones pass and 994 fail.
    if ((double)close >= kLeastShare * (double)count)
    {
        LogString((what + " matches its golden image").c_str());
        return;
    }
    const std::string stem = m_Captures + "/" + name;
    WritePicture(stem + "_expected.png", shownWidth, shownHeight, golden);
    WritePicture(stem + "_actual.png", shownWidth, shownHeight, shown);
    WritePicture(stem + "_difference.png", shownWidth, shownHeight, Difference(golden, shown));
    Fail(what + " differs from " + goldenPath + ": " + std::to_string(close) + " of " + std::to_string(count) +
         " pixels within " + std::to_string(kChannelTolerance) + "; pictures in " + stem +
         "_{expected,actual,difference}.png");
}

// Const, with m_Failure mutable, because GetExitStatus is const and reaches it through EndRun.
// Every message is logged but only the first is kept.
void PlayThrough::Fail(const std::string& message) const
{
    ErrorString(message.c_str());
    if (m_Failure.empty())
        m_Failure = message;
}

void PlayThrough::EndRun() const
{
    if (m_RunEnded)
        return;
    // Set before the work, so the destructor finds the run closed once GetExitStatus has been
    // called.
    m_RunEnded = true;
    if (m_Records)
    {
        // A copy, as this method is const and m_Recording must keep its own endFrame.
        PlayRecording written = m_Recording;
        // The frame the player ended in was begun: it is the last one run.
        written.endFrame = m_Frame + 1;
        std::string error;
        // A recording that cannot be written counts as a failure and gives exit status 1.
        if (!WritePlayRecordingFile(m_Name, written, error))
            Fail(error);
        else
            LogString(("Play recording: " + std::to_string(written.events.size()) + " events in " +
                       std::to_string(written.endFrame) + " frames written to " + m_Name)
                          .c_str());
        return;
    }
    // Capture takes the missing texts noted so far; those asked for after the last one are picked
    // up only here.
    for (const std::string& fault : playtexts::TakeMissingKeys())
        Fail("Play recording '" + m_Name + "': after the last capture: " + fault);
    if (!m_Ended)
    {
        // The game quit inside frame m_Frame: the end when it was the last one and nothing is
        // left of the recording after it.
        bool capturesLeft = m_NextEvent < m_Recording.events.size();
        // BeforeFrame has already moved m_NextEvent past this frame's captures, yet AfterFrame
        // never ran to take them, so the cursor alone would not show them as left over.
        for (const PlayEvent& event : m_Recording.events)
            if (event.frame == m_Frame && !event.race && event.input.kind == ScenarioEvent::kCapture)
                capturesLeft = true;
        // With endFrame 100, quitting in frame 99 with nothing left over is a proper end; quitting
        // in frame 98 is not.
        if (m_Frame + 1 != m_Recording.endFrame || capturesLeft)
            Fail("Play recording '" + m_Name + "': the game quit at frame " + std::to_string(m_Frame) +
                 ", before the recording's end at frame " + std::to_string(m_Recording.endFrame));
    }
    if (m_Failure.empty())
        LogString(("Play recording '" + m_Name + "': every capture matches and the end was reached").c_str());
    else
        ErrorString(("Play recording '" + m_Name + "' failed: " + m_Failure).c_str());
}

// Asking for the status closes the run, so it belongs after the last frame: in recording, events
// noted later would not reach the file.
int PlayThrough::GetExitStatus() const
{
    EndRun();
    return m_Failure.empty() ? 0 : 1;
}

// Appended like every other event: m_Frame never goes back, so the list stays in the frame order
// that BeforeFrame relies on.
void PlayThrough::NoteCapture(const std::string& name)
{
    PlayEvent event;
    event.frame = m_Frame;
    event.input.frame = m_Frame;
    event.input.kind = ScenarioEvent::kCapture;
    event.input.name = name;
    m_Recording.events.push_back(event);
}

void PlayThrough::PerformRace(const RaceAction& action)
{
    PlayEvent event;
    event.frame = m_Frame;
    event.race = true;
    event.action = action;
    event.action.frame = m_Frame;
    m_Recording.events.push_back(event);
    // Touches the HUD makes inside Perform come back through Touch while this is set and are
    // dropped; noted as well, they would be played a second time next to the race action.
    m_Performing = true;
    m_Race->Perform(action);
    m_Performing = false;
}

// Turns the device's finger ids into small numbers that are used again: with 0 and 1 down, lifting
// 0 gives the next finger 0.
void PlayThrough::Touch(Phase phase, int64_t finger, const Vector2f& position)
{
    if (m_Performing)
        return;
    int32_t number = 0;
    auto known = m_Fingers.find(finger);
    if (phase == kBegan)
    {
        if (known != m_Fingers.end())
            return;
        // The lowest number no finger down has; a recording has ten fingers at most.
        for (; number <= FrontEndScenario::kMaxFinger; ++number)
        {
            bool taken = false;
            for (const auto& [id, used] : m_Fingers)
                taken = taken || used == number;
            if (!taken)
                break;
        }
        // The finger is not entered in the map, so its later moves and its release are dropped
        // below too.
        if (number > FrontEndScenario::kMaxFinger)
            return;
        m_Fingers[finger] = number;
    }
    else
    {
        // A finger whose coming down was not noted, for instance during PerformRace, leaves no
        // stray move or release in the recording.
        if (known == m_Fingers.end())
            return;
        // Read before the erase below, which makes `known` invalid.
        number = known->second;
        if (phase == kEnded)
            m_Fingers.erase(known);
    }
    PlayEvent event;
    event.frame = m_Frame;
    event.input.frame = m_Frame;
    event.input.kind = phase == kBegan   ? ScenarioEvent::kTouchDown
                       : phase == kMoved ? ScenarioEvent::kTouchMove
                                         : ScenarioEvent::kTouchUp;
    event.input.code = number;
    event.input.x = position.x;
    event.input.y = position.y;
    m_Recording.events.push_back(event);
}

void PlayThrough::Key(int code, bool down)
{
    if (code <= 0 || m_Performing)
        return;
    PlayEvent event;
    event.frame = m_Frame;
    event.input.frame = m_Frame;
    event.input.kind = down ? ScenarioEvent::kKeyDown : ScenarioEvent::kKeyUp;
    event.input.code = code;
    m_Recording.events.push_back(event);
}
