#pragma once
// A front-end scenario: what a person does on the game's screens, frame by
// frame, on a fixed clock, and which frames are to be kept as pictures. It is a
// text file of lines, each ending in a line feed (a carriage return before it
// is allowed), its words separated by single spaces:
//
//   frontend scenario 1
//   level Touch button demo        the level the player starts on (the rest of
//   the line) size 320 240                   the drawable's width and height in
//   pixels step 0.033333335               the seconds every frame moves the
//   clock on clock 100                      the realtime clock's reading before
//   the first frame seed 1                         the engine generator's seed,
//   before the level loads 0 touch down 0 160 99          the events: the frame
//   (0 is the first frame run), then the 1 touch move 0 170 99          event;
//   a finger's id and where it is, from the bottom left 2 touch up 0 170 99 3
//   key down 32                  a key's code pressed or let go 4 key up 32 24
//   capture tapped              the back buffer after that frame into
//   "<name>.png" end 30                         the frames run; always the last
//   line
//
// The events of a frame are fed before it runs, in the file's order; frames
// never go back and none lies past the end. Lines that begin with "#" are
// comments.
//
// Scenarios come from outside: reading refuses a file that is larger than
// kMaxFileBytes, that breaks any rule above (the message names the line), or
// that stops before its end line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ScenarioEvent
{
    enum Kind : int32_t
    {
        kTouchDown,
        kTouchMove,
        kTouchUp,
        kKeyDown,
        kKeyUp,
        kCapture
    };

    int32_t frame = 0;
    Kind kind = kTouchDown;
    // A touch's finger or a key's code.
    int32_t code = 0;
    // Where a touch is, in pixels from the bottom left.
    float x = 0.0f, y = 0.0f;
    // A capture's picture name.
    std::string name;
};

struct FrontEndScenario
{
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    static constexpr size_t kMaxLineBytes = 256;
    static constexpr size_t kMaxNameBytes = 64;
    static constexpr int32_t kMaxFrame = 100000;
    static constexpr int32_t kMaxSize = 4096;
    static constexpr int32_t kMaxFinger = 9;
    static constexpr int64_t kMaxKeyCode = INT32_MAX;
    static constexpr float kMaxStep = 1.0f;
    static constexpr float kMaxClock = 1.0e6f;
    // Positions lie within this of 0.
    static constexpr float kMaxPosition = 1.0e5f;

    std::string level;
    int32_t width = 0, height = 0;
    float step = 0.0f;
    float clock = 0.0f;
    uint32_t seed = 0;
    std::vector<ScenarioEvent> events;
    int32_t endFrame = 0;
};

// False with the reason, naming the line ("line 4: ..."), when the text is no
// scenario.
bool ParseFrontEndScenario(std::string_view text, FrontEndScenario& scenario, std::string& error);
// The file read and parsed; false with "Scenario '<path>': <reason>" (the
// reason naming the line) otherwise.
bool ReadFrontEndScenario(const std::string& path, FrontEndScenario& scenario, std::string& error);
// One event's words (its kind first) from words[first] on, as a scenario's line holds them
// after the frame; false with the reason otherwise. The play recording's lines share them.
bool ParseScenarioEventWords(const std::vector<std::string_view>& words, size_t first, ScenarioEvent& event,
                             std::string& reason);
// The event's words as ParseScenarioEventWords reads them.
std::string ScenarioEventText(const ScenarioEvent& event);
// The text ParseFrontEndScenario reads back to the same scenario (floats
// round-trip exactly).
std::string WriteFrontEndScenario(const FrontEndScenario& scenario);
