#pragma once
// A play recording: a game played from its first scene, frame by frame, on a fixed clock, with
// the frames to be kept as pictures, so that the whole game can be played again exactly and its
// screens compared. It is a text file of lines, each ending in a line feed (a carriage return
// before it is allowed), its words separated by single spaces:
//
//   play recording 1
//   size 1136 640                 the screen's width and height in pixels
//   step 0.033333335              the seconds every frame moves the clock on
//   clock 100                     the realtime clock's reading before the first frame
//   seed 1                        the engine generator's seed, before the first scene
//   0 touch down 0 568 320        the events: the frame (0 is the first frame run), then the
//   2 touch up 0 568 320          event: a touch, a key or a capture as a front-end scenario
//   40 key down 27                has them (Classes/FrontEndScenario.h), or "race <action>",
//   41 key up 27                  a race recording's HUD action (Classes/RaceRecording.h)
//   300 race wheel 0.5 0.86 0
//   900 capture logos_terms       the back buffer after that frame, compared with its golden
//   end 4000                      the frames run, with "quit" after the count when the game
//                                 itself quits in the last of them; always the last line
//
// The events of a frame are fed before it runs, in the file's order; frames never go back and
// none lies past the end. Lines that begin with "#" are comments. A capture's name is used once.
//
// Recordings come from outside: reading refuses a file that is larger than kMaxFileBytes, that
// breaks any rule above (the message names the file and the line), or that stops before its end
// line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/FrontEndScenario.h"
#include "Classes/RaceRecording.h"

struct PlayEvent
{
    int32_t frame = 0;
    // A race action in place of the input event.
    bool race = false;
    ScenarioEvent input;
    RaceAction action;
};

struct PlayRecording
{
    static constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;
    static constexpr size_t kMaxLineBytes = 256;
    // Some nine hours at 30 frames a second.
    static constexpr int32_t kMaxFrame = 1000000;
    static constexpr int32_t kMaxSize = 8192;
    static constexpr float kMaxStep = 1.0f;
    static constexpr float kMaxClock = 1.0e6f;

    int32_t width = 0, height = 0;
    float step = 0.0f;
    float clock = 0.0f;
    uint32_t seed = 0;
    std::vector<PlayEvent> events;
    int32_t endFrame = 0;
    // The game quits by itself in the last frame.
    bool endsInQuit = false;
};

// False with the reason, naming the line ("line 4: ..."), when the text is no play recording.
bool ParsePlayRecording(std::string_view text, PlayRecording& recording, std::string& error);
// The file read and parsed; false with "Play recording '<path>': <reason>" otherwise.
bool ReadPlayRecording(const std::string& path, PlayRecording& recording, std::string& error);
// The text ParsePlayRecording reads back to the same recording (floats round-trip exactly).
std::string WritePlayRecording(const PlayRecording& recording);
// Writes the text to the path; false with "Play recording '<path>': <reason>" otherwise.
bool WritePlayRecordingFile(const std::string& path, const PlayRecording& recording, std::string& error);
