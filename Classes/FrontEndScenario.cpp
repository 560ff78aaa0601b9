/*
 * Turns scenario text into a FrontEndScenario and back, refusing text that breaks the format. The
 * parser takes the lines one at a time and moves through a fixed sequence of stages, so the
 * settings come in one order, before the events and the end line. The first failure stops the
 * reading and leaves its reason in the caller's error string. An event's words have their own
 * reader and writer, which work without the frame number so that other line formats can use them.
 * Reader and writer must change together, since written text is meant to be read back.
 */
#include "Classes/FrontEndScenario.h"

#include <charconv>
#include <system_error>

#include "Classes/RecordedText.h"

namespace FrontEndScenarioText
{
// Compared with the whole first line and also written out by WriteFrontEndScenario. The refusal
// message in TakeLine spells the same words again, so a change here must reach it too.
constexpr std::string_view kHeader = "frontend scenario 1";

// Letters, digits, '_', '-' and '.': a capture's name becomes a file name.
// A capture's name becomes a file name: no leading '.'.
bool IsName(std::string_view word)
{
    return RecordedText::IsName(word, FrontEndScenario::kMaxNameBytes) && word.front() != '.';
}

using RecordedText::FloatText;

// Returns false so that a caller can store the reason and leave in one statement.
bool Refuse(std::string& reason, const std::string& what)
{
    reason = what;
    return false;
}

// Holds references to the caller's scenario and error, so both must outlive it. One parser serves
// one Parse call: the stage and the last frame are not reset there.
class Parser
{
public:
    Parser(FrontEndScenario& scenario, std::string& error) : m_Scenario(scenario), m_Error(error) {}

    bool Parse(std::string_view text)
    {
        // Nothing of an earlier scenario survives. After a failure the scenario holds whatever
        // lines were accepted before it, so the result must be checked before the scenario is
        // used.
        m_Scenario = FrontEndScenario();
        const bool read = RecordedText::ReadLines(
            text, FrontEndScenario::kMaxFileBytes, FrontEndScenario::kMaxLineBytes, "scenario", m_Line, m_Error,
            [this](std::string_view line)
            { return m_Stage == kDone ? FailLine("text after the end line") : TakeLine(line); });
        if (!read)
            return false;
        // Text that stops early can pass every line check, so the missing end is caught here. No
        // single line is wrong, hence Fail and not FailLine.
        if (m_Stage != kDone)
            return Fail("no end line: the scenario is truncated");
        return true;
    }

private:
    // Names the line expected next. A Take method moves it on only after accepting its line, and
    // kEvents lasts until the end line.
    enum Stage
    {
        kHeaderLine,
        kLevelLine,
        kSizeLine,
        kStepLine,
        kClockLine,
        kSeedLine,
        kEvents,
        kDone
    };

    bool Fail(const std::string& what)
    {
        m_Error = what;
        return false;
    }
    bool FailLine(const std::string& what) { return Fail("line " + std::to_string(m_Line) + ": " + what); }

    bool TakeLine(std::string_view line)
    {
        if (m_Stage == kHeaderLine)
        {
            // Tested before comments are skipped, so the header must be the very first line and
            // match exactly.
            if (line != kHeader)
                return FailLine("not a scenario (the first line is not \"frontend scenario 1\")");
            m_Stage = kLevelLine;
            return true;
        }
        // Comes before the split into words, because a comment may hold doubled spaces. An empty
        // line is no comment and goes on to be refused.
        if (!line.empty() && line.front() == '#')
            return true;
        if (!RecordedText::SplitWords(line, m_Words))
            return FailLine("empty words (a doubled, leading or trailing space, or "
                            "an empty line)");
        switch (m_Stage)
        {
        case kLevelLine:
            return TakeLevel(line);
        case kSizeLine:
            return TakeSize();
        case kStepLine:
            // The lower bound keeps the step above zero, so time moves forward every frame; the
            // clock on its own line may start at 0.
            return TakeSetting("step", 1.0e-4f, FrontEndScenario::kMaxStep, m_Scenario.step, kClockLine);
        case kClockLine:
            return TakeSetting("clock", 0.0f, FrontEndScenario::kMaxClock, m_Scenario.clock, kSeedLine);
        case kSeedLine:
            return TakeSeed();
        // Only kEvents gets here: the header stage has returned above, and Parse turns lines away
        // once the stage is kDone.
        default:
            return m_Words[0] == "end" ? TakeEnd() : TakeEvent();
        }
    }

    bool TakeLevel(std::string_view line)
    {
        if (m_Words[0] != "level" || m_Words.size() < 2)
            return FailLine("expected the level line (\"level <name>\")");
        // Cuts the name from the line and not from the words, so its spaces stay: "level Touch
        // button demo" gives "Touch button demo". The 6 is the length of "level " with its space,
        // and the check for two words ensures that something follows it.
        std::string_view name = line.substr(6);
        if (name.size() > FrontEndScenario::kMaxNameBytes)
            return FailLine("a level name longer than " + std::to_string(FrontEndScenario::kMaxNameBytes) + " bytes");
        m_Scenario.level = std::string(name);
        m_Stage = kSizeLine;
        return true;
    }

    bool TakeSize()
    {
        const std::string error = RecordedText::ParseSizeLine(m_Words, FrontEndScenario::kMaxSize, m_Scenario.width, m_Scenario.height);
        if (!error.empty())
            return FailLine(error);
        m_Stage = kStepLine;
        return true;
    }

    // Serves both the step and the clock line; the caller passes the range, the field to fill and
    // the stage that follows.
    bool TakeSetting(std::string_view key, float least, float most, float& value, Stage next)
    {
        const std::string error = RecordedText::ParseSecondsLine(m_Words, key, least, most, value);
        if (!error.empty())
            return FailLine(error);
        m_Stage = next;
        return true;
    }

    bool TakeSeed()
    {
        const std::string error = RecordedText::ParseSeedLine(m_Words, m_Scenario.seed);
        if (!error.empty())
            return FailLine(error);
        m_Stage = kEvents;
        return true;
    }

    bool TakeEvent()
    {
        int64_t frame = 0;
        if (!RecordedText::ParseCount(m_Words[0], FrontEndScenario::kMaxFrame, frame))
            return FailLine("expected a frame of 0 to " + std::to_string(FrontEndScenario::kMaxFrame) +
                            " or the end line, not " + RecordedText::Quoted(m_Words[0]));
        // Equal frames pass, so several events can share a frame and keep the file's order: 2, 2,
        // 5 is accepted, 5 then 4 is not. The last frame starts at 0, which lets an event on frame
        // 0 come first.
        if (frame < m_LastFrame)
            return FailLine("frame " + std::to_string(frame) + " comes before frame " + std::to_string(m_LastFrame));
        ScenarioEvent event;
        // The cast loses nothing, as the count was limited to kMaxFrame, 100000.
        event.frame = (int32_t)frame;
        std::string reason;
        // Word 0 is the frame, so the event's own words start at 1.
        if (!ParseScenarioEventWords(m_Words, 1, event, reason))
            return FailLine(reason);
        m_LastFrame = frame;
        m_Scenario.events.push_back(std::move(event));
        return true;
    }

    bool TakeEnd()
    {
        int64_t frame = 0;
        if (m_Words.size() != 2 || !RecordedText::ParseCount(m_Words[1], FrontEndScenario::kMaxFrame, frame))
            return FailLine("the end line is \"end <frames>\", at most " + std::to_string(FrontEndScenario::kMaxFrame));
        // Frames count from 0, so "end 30" runs frames 0 to 29. An event on frame 24 needs an end
        // of at least 25, and "end 24" is refused. Without events even an end of 0 passes.
        if (!m_Scenario.events.empty() && frame <= m_LastFrame)
            return FailLine("the end at frame " + std::to_string(frame) + " leaves frame " +
                            std::to_string(m_LastFrame) + "'s events unrun");
        m_Scenario.endFrame = (int32_t)frame;
        m_Stage = kDone;
        return true;
    }

    FrontEndScenario& m_Scenario;
    std::string& m_Error;
    Stage m_Stage = kHeaderLine;
    int64_t m_Line = 0;
    int64_t m_LastFrame = 0;
    std::vector<std::string_view> m_Words;
};
} // namespace FrontEndScenarioText

// The number of words must match the kind exactly, so stray words at the end are refused. Fields
// are written as they are read: after a false result the event may be partly filled. The event's
// frame is left to the caller.
bool ParseScenarioEventWords(const std::vector<std::string_view>& words, size_t first, ScenarioEvent& event,
                             std::string& reason)
{
    using namespace FrontEndScenarioText;
    if (words.size() <= first)
        return Refuse(reason, "a frame without an event");
    const std::string_view what = words[first];
    if (what == "touch")
    {
        // Five words from first on: "touch", the action, the finger, x and y. In a scenario line,
        // where first is 1, that makes six with the frame.
        if (words.size() != first + 5)
            return Refuse(reason, "a touch is \"touch down|move|up <finger> <x> <y>\"");
        if (words[first + 1] == "down")
            event.kind = ScenarioEvent::kTouchDown;
        else if (words[first + 1] == "move")
            event.kind = ScenarioEvent::kTouchMove;
        else if (words[first + 1] == "up")
            event.kind = ScenarioEvent::kTouchUp;
        else
            return Refuse(reason, "a touch goes down, moves or goes up, not " + RecordedText::Quoted(words[first + 1]));
        int64_t finger = 0;
        if (!RecordedText::ParseCount(words[first + 2], FrontEndScenario::kMaxFinger, finger))
            return Refuse(reason, "a finger of 0 to " + std::to_string(FrontEndScenario::kMaxFinger) + ", not " +
                                      RecordedText::Quoted(words[first + 2]));
        event.code = (int32_t)finger;
        if (!RecordedText::ParseFloat(words[first + 3], FrontEndScenario::kMaxPosition, event.x) ||
            !RecordedText::ParseFloat(words[first + 4], FrontEndScenario::kMaxPosition, event.y))
            return Refuse(reason, "a touch's place is two finite numbers within " +
                                      FloatText(FrontEndScenario::kMaxPosition) + " of 0");
    }
    else if (what == "key")
    {
        if (words.size() != first + 3 || (words[first + 1] != "down" && words[first + 1] != "up"))
            return Refuse(reason, "a key is \"key down|up <code>\"");
        // The check above let only "down" and "up" through, so whatever is not "down" here is
        // "up".
        event.kind = words[first + 1] == "down" ? ScenarioEvent::kKeyDown : ScenarioEvent::kKeyUp;
        int64_t code = 0;
        if (!RecordedText::ParseCount(words[first + 2], FrontEndScenario::kMaxKeyCode, code))
            return Refuse(reason, "a key code of 0 to " + std::to_string(FrontEndScenario::kMaxKeyCode) + ", not " +
                                      RecordedText::Quoted(words[first + 2]));
        event.code = (int32_t)code;
    }
    else if (what == "capture")
    {
        if (words.size() != first + 2 || !IsName(words[first + 1]))
            return Refuse(reason, "a capture is \"capture <name>\", the name of letters, "
                                  "digits, '_', '-' and '.' "
                                  "(not first), at most " +
                                      std::to_string(FrontEndScenario::kMaxNameBytes) + " bytes");
        event.kind = ScenarioEvent::kCapture;
        event.name = std::string(words[first + 1]);
    }
    else
        return Refuse(reason, "an unknown event " + RecordedText::Quoted(what));
    return true;
}

bool ParseFrontEndScenario(std::string_view text, FrontEndScenario& scenario, std::string& error)
{
    FrontEndScenarioText::Parser parser(scenario, error);
    return parser.Parse(text);
}

bool ReadFrontEndScenario(const std::string& path, FrontEndScenario& scenario, std::string& error)
{
    std::string text;
    // The parse runs only if the file was read. Either step leaves its reason in error, and the
    // path is then put in front of it.
    if (!RecordedText::ReadFile(path, FrontEndScenario::kMaxFileBytes, text, error) ||
        !ParseFrontEndScenario(text, scenario, error))
    {
        error = "Scenario '" + path + "': " + error;
        return false;
    }
    return true;
}

// Writes the lines in the order the parser's stages expect. Values are not checked here: a
// scenario with frames out of order or a level name over 64 bytes gives text that the parser
// refuses.
std::string WriteFrontEndScenario(const FrontEndScenario& scenario)
{
    using FrontEndScenarioText::FloatText;
    std::string text = std::string(FrontEndScenarioText::kHeader) + "\nlevel " + scenario.level + "\nsize " +
                       std::to_string(scenario.width) + " " + std::to_string(scenario.height) + "\nstep " +
                       FloatText(scenario.step) + "\nclock " + FloatText(scenario.clock) + "\nseed " +
                       std::to_string(scenario.seed) + "\n";
    for (const ScenarioEvent& event : scenario.events)
        text += std::to_string(event.frame) + " " + ScenarioEventText(event) + "\n";
    return text + "end " + std::to_string(scenario.endFrame) + "\n";
}

std::string ScenarioEventText(const ScenarioEvent& event)
{
    using FrontEndScenarioText::FloatText;
    static const char* const kTouch[] = {"down", "move", "up"};
    switch (event.kind)
    {
    case ScenarioEvent::kTouchDown:
    case ScenarioEvent::kTouchMove:
    case ScenarioEvent::kTouchUp:
        // The index relies on the three touch kinds being consecutive and in the order of kTouch:
        // kTouchMove minus kTouchDown is 1, which gives "move".
        return std::string("touch ") + kTouch[event.kind - ScenarioEvent::kTouchDown] + " " +
               std::to_string(event.code) + " " + FloatText(event.x) + " " + FloatText(event.y);
    case ScenarioEvent::kKeyDown:
    case ScenarioEvent::kKeyUp:
        return std::string("key ") + (event.kind == ScenarioEvent::kKeyDown ? "down " : "up ") +
               std::to_string(event.code);
    case ScenarioEvent::kCapture:
        return "capture " + event.name;
    }
    // Reached only by a value outside the enum; the parser refuses this word as an unknown event.
    return "?";
}
