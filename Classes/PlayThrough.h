#pragma once
// The player's play-through: it drives the shell's frames from a play recording
// (Classes/PlayRecording.h) or records one from the game as it is played.
//
// Playing, the frames run back to back, each moving the game clock on by the recording's step
// from its clock reading; the engine's generator takes the recording's seed before the first
// scene. Before each frame the loading thread's work has settled (the shell waits for it) and
// every open web request has been answered (bounded by kWebWaitSeconds), so that a scene and a
// server's reply arrive on the same frame on every run; then that frame's touches and keys go
// to the shell's input devices as a desktop's mouse and keyboard give them, and its race actions
// are performed as the race's HUD performs them (Classes/RaceReplay.h). After a frame with a
// capture the back buffer is written as "<captures>/<name>.png" and compared with
// "<golden>/<name>.png": every channel within kChannelTolerance on kLeastShare of the pixels, else
// "<name>_expected.png", "<name>_actual.png" and "<name>_difference.png" are written beside it.
// The run ends with status 0 when every capture matched and the recording's end was reached (the
// game quitting by itself in the last frame, which a recording ending in "quit" asks for), and 1
// naming the first capture or step that differed otherwise; each failure is logged as it comes
// and the frames go on, so that every capture of the run can be looked at.
//
// Recording, the frames run on the same fixed clock but at the clock's pace when a window shows
// them; every touch and key handed to the shell's input devices is noted on the frame it is fed
// in (fingers numbered from 0 as they come down), and when the player ends the recording is
// written, its end the frames run.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Classes/InputDevices.h"
#include "Classes/OrmelAppController.h"
#include "Classes/PlayRecording.h"

class RaceReplay;

class PlayThrough : public ShellFrameDriver, private InputObserver
{
public:
    static constexpr int kChannelTolerance = 3;
    static constexpr double kLeastShare = 0.995;
    static constexpr double kWebWaitSeconds = 10.0;
    // A recording made in the window: 30 frames a second from a clock of 100 seconds, seed 1.
    static constexpr float kRecordStep = 1.0f / 30.0f;
    static constexpr float kRecordClock = 100.0f;
    static constexpr uint32_t kRecordSeed = 1;

    // Plays the recording read from `name` (its path, for messages), writing the captures into
    // `captures` and comparing them with the pictures in `golden`.
    static std::unique_ptr<PlayThrough> Play(PlayRecording recording, std::string name, std::string captures,
                                             std::string golden);
    // Records the game as it is played into the file at `path`, on a screen of width x height.
    static std::unique_ptr<PlayThrough> Record(std::string path, int32_t width, int32_t height);
    ~PlayThrough() override;

    double GetFrameSeconds() const override { return m_Recording.step; }
    double GetStartClock() const override { return m_Recording.clock; }
    void Start() override;
    void BeforeFrame() override;
    void AfterFrame() override;
    int GetExitStatus() const override;

    // Recording: a capture of the frame now running, taken after it when the recording plays; a
    // race action performed now as the HUD performs it, and noted (its touches not again).
    void NoteCapture(const std::string& name);
    void PerformRace(const RaceAction& action);

    // The frame about to run or running: the frames run before it.
    int32_t GetFrame() const { return m_Frame; }
    // The first failure; empty while none.
    const std::string& GetFailure() const { return m_Failure; }
    const PlayRecording& GetRecording() const { return m_Recording; }

private:
    PlayThrough();
    void Touch(Phase phase, int64_t finger, const Vector2f& position) override;
    void Key(int code, bool down) override;
    InputDeviceSource* Source();
    void WaitForWebRequests();
    void Capture(const std::string& name);
    void Fail(const std::string& message) const;
    // Once, when the run ends: the recording written, or what the run left undone named.
    void EndRun() const;

    PlayRecording m_Recording;
    bool m_Records = false;
    std::string m_Name;
    std::string m_Captures;
    std::string m_Golden;
    // The race actions are performed by a race replay's HUD, which never drives a frame.
    std::unique_ptr<RaceReplay> m_Race;
    size_t m_NextEvent = 0;
    int32_t m_Frame = 0;
    // Recording: each finger's number in the recording while it is down.
    std::map<int64_t, int32_t> m_Fingers;
    std::chrono::steady_clock::time_point m_PaceStart;
    mutable std::string m_Failure;
    // The recording's end reached (its frames run, or the game's quit in the last of them).
    bool m_Ended = false;
    // A web request outlasted its wait once: the frames go on without waiting again.
    bool m_WebStalled = false;
    // Recording: what the race's HUD touches is noted as the race action only.
    bool m_Performing = false;
    mutable bool m_RunEnded = false;
};
