#pragma once
// A race recording: what the race's HUD did, frame by frame, so that a race can be run again
// exactly, and what that race came to. It is a text file of lines, each ending in a line feed
// (a carriage return before it is allowed), its words separated by single spaces:
//
//   race recording 1
//   seed 1234                      the engine generator's seed, before anything draws
//   level DemoCircuit              the circuit scene the race runs in
//   0 touch                        the actions: the frame of the circuit scene (0 is the first
//   0 pointer down                 frame after the scene's own first frame), then the action;
//   12 wheel 0.25 0.96 0           frames never go back
//   30 skip
//   40 go
//   result 0123456789abcdef 2210   optional: the trace's digest and its fixed steps,
//   finish Kart1 0 41.5199966      then each kart's place (0 = first) and race time
//   end 3000                       the frame by which the race is over; always the last line
//
// The actions: "touch" and "release" (the steering wheel touched and let go), "wheel x y z"
// (the wheel's heading), "pointer down" and "pointer up" (the primary pointer held or not),
// "skip" (the opening's skip), "go" (the countdown's end: the race clock starts and the race
// begins), "powerup" and "turbo" (a tap on the power-up icon or the turbo button). Lines that
// begin with "#" are comments.
//
// Recordings come from outside: reading refuses a file that is larger than kMaxFileBytes, that
// breaks any rule above (the message names the line), or that stops before its end line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RaceAction
{
    enum Kind : int32_t
    {
        kTouch,
        kRelease,
        kWheel,
        kPointerDown,
        kPointerUp,
        kSkip,
        kGo,
        kPowerUp,
        kTurbo
    };

    int32_t frame = 0;
    Kind kind = kTouch;
    // The wheel's heading.
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct RaceFinish
{
    std::string kart;
    int32_t place = 0;
    float time = 0.0f;
};

struct RaceRecording
{
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr int32_t kMaxFrame = 1000000;
    static constexpr size_t kMaxLineBytes = 256;
    static constexpr size_t kMaxNameBytes = 64;
    static constexpr int32_t kMaxKarts = 64;
    // Finite action values lie within this of 0.
    static constexpr float kMaxValue = 1.0e6f;

    uint32_t seed = 0;
    std::string level;
    std::vector<RaceAction> actions;
    int32_t endFrame = 0;

    bool hasResult = false;
    uint64_t traceDigest = 0;
    int64_t steps = 0;
    std::vector<RaceFinish> finish;
};

// False with the reason, naming the line ("line 4: ..."), when the text is no recording.
bool ParseRaceRecording(std::string_view text, RaceRecording& recording, std::string& error);
// The file read and parsed; false with "Race recording '<path>': <reason>" otherwise.
bool ReadRaceRecording(const std::string& path, RaceRecording& recording, std::string& error);
// The text ParseRaceRecording reads back to the same recording (floats round-trip exactly).
std::string WriteRaceRecording(const RaceRecording& recording);
// Writes the text to the path; false with "Race recording '<path>': <reason>" otherwise.
bool WriteRaceRecordingFile(const std::string& path, const RaceRecording& recording, std::string& error);

const char* RaceActionName(RaceAction::Kind kind);
// One action's words (its name first) from words[first] on, as a recording's line holds them
// after the frame; false with the reason otherwise. The play recording's race lines share them.
bool ParseRaceActionWords(const std::vector<std::string_view>& words, size_t first, RaceAction& action,
                          std::string& reason);
// The action's words as ParseRaceActionWords reads them.
std::string RaceActionText(const RaceAction& action);

// False with the reason when a recording read without fault can never race to a finish: it has
// no "go" action, so the race never starts.
bool CheckRaceRecordingStarts(const RaceRecording& recording, std::string& error);
// The frame of the first "go" action; -1 without one.
int32_t RaceRecordingGoFrame(const RaceRecording& recording);
// The frame of the last action; 0 without actions.
int32_t RaceRecordingLastActionFrame(const RaceRecording& recording);
