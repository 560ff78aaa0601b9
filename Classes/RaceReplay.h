#pragma once
// The player's race replay: it stands where the race's HUD stands and does, frame by frame,
// what a recording says the HUD did (Classes/RaceRecording.h), on frames that each advance the
// game by one fixed step. The engine's generator takes the recording's seed first. Once the
// circuit scene has run its first frame, each frame begins with that frame's actions; every
// fixed step after it adds every kart's position, velocity, lap and place to the trace (a
// 64-bit digest of their bits, and a text file when asked). When the player's kart finishes,
// the replay logs each kart's place and time, compares the trace and the result with the
// recording's, can write the recording again with this run's result, and asks the player to
// quit: the exit status is 0 when everything matched (or the recording had no result yet, which
// it says). A recording that cannot finish fails at once: one whose end lies far past its last
// action and past the longest race the circuit allows (the shell refuses one without "go"
// before the engine starts). Every few hundred frames the replay logs how far it is.
//
// The actions are performed as the HUD performs them: the wheel's touch and heading through the
// race state's events (on a circuit whose HUD has a steering wheel, as a finger on the wheel's
// disc through the shell's input devices: down on its centre, moved toward the heading, lifted), the pointer through the input manager, the countdown's end by starting
// the race clock and raising GM.Start, the power-up button by its press and release (which fire
// what the player's kart holds once it may be fired) and the turbo button by a tap on the
// circuit's turbo button, which spends a charge and takes no tap while it is blocked.
// Performing an action also records it, so that a run can be written as a recording.
//
// On autopilot the replay plays the HUD itself, in place of a recording's actions: it touches
// the wheel and holds the pointer at once, skips the opening, ends the countdown, turns the wheel
// every few frames toward the racing line ahead of the player's kart, fires each power-up as
// soon as it may and one turbo. Written with -record, such a run is a recording.
//
// With captures the autopilot's run also shows the race at three moments from the race camera,
// each written as a PNG file: "<stem>_start.png" just after the countdown's end (the HUD's
// countdown starts the race in place of the autopilot, which fires no turbo), the karts just off
// the grid; "<stem>_mid.png" with the field moved on to the middle of the lap; and
// "<stem>_finish.png" with the field moved on to the last lap, the player's kart a stretch
// before the line, taken as it comes up to it. Each move puts the karts in their running order, the player's kart last, along the
// racing line, two abreast, at their speed, on the checkpoint behind them, so that the race goes
// on from there as raced: a few hundred frames show all three where a whole race takes
// thousands. A moved race is no race: its result is logged, not compared or recorded. A run
// whose player finishes before the last capture fails, saying which one is missing.
#include <cstdint>
#include <cstdio>
#include <string>

#include "Classes/OrmelAppController.h"
#include "Classes/RaceRecording.h"
#include "Runtime/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"

class Object;

class RaceReplay : public ShellFrameDriver
{
public:
    // Frames the circuit scene may take to come.
    static constexpr int32_t kMaxLoadingFrames = 3000;
    // The autopilot's frames: the skip, the countdown's end, the turbo after it, the wheel's
    // turns; racing-line samples it looks ahead; the end frame it writes after the finish.
    static constexpr int32_t kAutopilotSkip = 2;
    static constexpr int32_t kAutopilotGo = 10;
    static constexpr int32_t kAutopilotTurbo = 150;
    static constexpr int32_t kAutopilotSteerFrames = 5;
    static constexpr int32_t kAutopilotLookAhead = 6;
    static constexpr int32_t kAutopilotEndMargin = 300;
    // The captures' frames and places: the frames after the countdown's end to the start's, the frames the field runs after the
    // move to mid-lap before its capture, the stretch before the line the field is moved to for
    // the finish and the distance from the line at which the finish is taken; the karts' gaps
    // in metres along the line and across it.
    static constexpr int32_t kCaptureStartFrames = 90;
    static constexpr int32_t kCaptureMidFrames = 40;
    static constexpr float kCaptureFinishRun = 11.0f;
    static constexpr float kCaptureFinishReach = 5.0f;
    static constexpr float kCaptureFieldGap = 4.0f;
    static constexpr float kCaptureFieldAcross = 1.5f;
    // The moved karts' speed, as a share of their top speed, unless they were faster.
    static constexpr float kCaptureFieldSpeed = 0.8f;
    // The slowest average speed, in metres a second, at which a race still counts as raced; a
    // recording may end at most this many frames after its last action unless the race could
    // still be running then.
    static constexpr double kSlowestAverageSpeed = 1.0;
    static constexpr int32_t kMostFramesAfterLastAction = 3000;
    // Frames between two progress lines.
    static constexpr int32_t kProgressFrames = 500;
    // The finger on the steering wheel, and how far from its centre it points the heading, as a
    // share of the disc's radius.
    static constexpr int64_t kWheelFinger = 11;
    static constexpr float kWheelTouchReach = 0.75f;

    // `recordPath` (empty: none) receives the recording with this run's result; `tracePath`
    // (empty: none) every fixed step's values as text.
    RaceReplay(RaceRecording recording, std::string recordPath, std::string tracePath);
    ~RaceReplay() override;

    double GetFrameSeconds() const override { return m_FrameSeconds; }
    void Start() override;
    void BeforeFrame() override;
    void AfterFrame() override;
    int GetExitStatus() const override { return m_ExitStatus; }
    bool IsDone() const { return m_Done; }

    // Performs the action now and records it at the current frame of the circuit scene.
    void Perform(const RaceAction& action);
    // The replay drives instead of the recording's actions.
    void SetAutopilot(bool autopilot) { m_Autopilot = autopilot; }
    // The autopilot's run takes the three captures, written as `stem` + "_start.png", "_mid.png"
    // and "_finish.png".
    void SetCaptures(std::string stem) { m_CaptureStem = std::move(stem); }

    // The trace so far.
    uint64_t GetTraceDigest() const { return m_Digest; }
    int64_t GetSteps() const { return m_Steps; }
    // The circuit scene's frame about to run; -1 before the scene.
    int32_t GetFrame() const { return m_Frame; }

    // Where the steering wheel points the player's kart: at the racing line a few samples ahead
    // of the sample nearest to it, as (world x, world z, 0); false without a kart or a line.
    static bool HeadingAlongRacingLine(OrmelEngine::Vector3& heading);

private:
    static void FixedStep(Object* object, void* userData);
    bool FindTraceObject();
    void Drive();
    // The captures' step of the frame about to run.
    void Capture();
    // The field in its running order along the racing line, the player's kart `player` samples
    // into the lap, on the lap given; false when the circuit has no line to place it on.
    bool PlaceField(int32_t player, int32_t lap);
    void ScheduleFixedStep();
    void SampleFixedStep();
    // False, failing the replay, when the recording cannot finish on this circuit.
    bool CheckCanFinish();
    void LogProgress();
    // The wheel's action as a touch on the circuit's steering wheel; false when there is none.
    bool TouchWheel(const RaceAction& action);
    void Finish();
    void Fail(const std::string& message);
    void Stop(int status);

    RaceRecording m_Recording;
    // What this run did.
    RaceRecording m_Run;
    std::string m_RecordPath;
    std::string m_TracePath;
    FILE* m_Trace = nullptr;
    double m_FrameSeconds = 0.02;
    size_t m_NextAction = 0;
    int32_t m_LoadingFrames = 0;
    int32_t m_Frame = -1;
    // The frame by which the longest race the circuit allows is over.
    int32_t m_LongestRaceFrame = 0;
    // The object whose fixed-step call samples the trace: the race state's game object.
    int32_t m_TraceObject = 0;
    uint64_t m_Digest;
    int64_t m_Steps = 0;
    bool m_Autopilot = false;
    // The circuit's steering wheel: seen (so steered by touch), held, its centre and the finger's
    // reach from it, in screen pixels.
    bool m_SteersByTouch = false;
    bool m_WheelHeld = false;
    Vector2f m_WheelCentre = Vector2f(0.0f, 0.0f);
    float m_WheelReach = 0.0f;
    std::string m_CaptureStem;
    // The captures taken so far: 0 to 3.
    int m_CapturesTaken = 0;
    // The frame the HUD's countdown started the race; the field moved on to the finish.
    int32_t m_RaceStartFrame = -1;
    bool m_FinishPlaced = false;
    bool m_Done = false;
    int m_ExitStatus = 0;
};
