/*
 * Turns play recordings into text and back, and reads and writes them as files. Reading is one
 * pass over the lines: a stage says which kind of line must come next, and the line's values go
 * straight into the caller's recording until the end line closes it. A failure travels back as
 * false with its reason in the shared error string, which gains the path when a file is read. The
 * writer puts out the same lines in the same order, so a change of format has to be made on both
 * sides.
 */
#include "Classes/PlayRecording.h"

#include <cstdio>
#include <set>

#include "Classes/RecordedText.h"

namespace PlayRecordingText
{
constexpr std::string_view kHeader = "play recording 1";

// Good for one parse: Parse clears the recording, but not the stage, the last frame or the capture
// names, so another text needs a new Parser.
class Parser
{
public:
    Parser(PlayRecording& recording, std::string& error) : m_Recording(recording), m_Error(error) {}

    bool Parse(std::string_view text)
    {
        // Values from an earlier use must not mix with the new ones. After a failure the recording
        // holds whatever was read up to the bad line, so callers use it only when Parse returns
        // true.
        m_Recording = PlayRecording();
        const bool read = RecordedText::ReadLines(
            text, PlayRecording::kMaxFileBytes, PlayRecording::kMaxLineBytes, "play recording", m_Line, m_Error,
            [this](std::string_view line)
            { return m_Stage == kDone ? FailLine("text after the end line") : TakeLine(line); });
        if (!read)
            return false;
        // Lines that are each correct are not enough: a text cut off after its seed line gets here
        // with the stage still at kEvents.
        if (m_Stage != kDone)
        {
            m_Error = "no end line: the play recording is truncated";
            return false;
        }
        return true;
    }

private:
    // In the file's order. Each setting line moves the stage on by one, so a setting that is
    // missing, repeated or out of place fails; kEvents lasts until the end line.
    enum Stage
    {
        kHeaderLine,
        kSizeLine,
        kStepLine,
        kClockLine,
        kSeedLine,
        kEvents,
        kDone
    };

    // Returns false so that a caller can fail and leave in one statement. The line number is the
    // one ReadLines keeps in m_Line; nothing else here changes it.
    bool FailLine(const std::string& what)
    {
        m_Error = "line " + std::to_string(m_Line) + ": " + what;
        return false;
    }

    bool TakeLine(std::string_view line)
    {
        if (m_Stage == kHeaderLine)
        {
            if (line != kHeader)
                return FailLine("not a play recording (the first line is not \"play recording 1\")");
            m_Stage = kSizeLine;
            return true;
        }
        // Tested after the header and before the split, so a comment cannot stand first in the
        // file, but may hold doubled spaces.
        if (!line.empty() && line.front() == '#')
            return true;
        if (!RecordedText::SplitWords(line, m_Words))
            return FailLine("empty words (a doubled, leading or trailing space, or an empty line)");
        switch (m_Stage)
        {
        case kSizeLine:
            return TakeSize();
        case kStepLine:
            return TakeSetting("step", 1.0e-4f, PlayRecording::kMaxStep, m_Recording.step, kClockLine);
        case kClockLine:
            return TakeSetting("clock", 0.0f, PlayRecording::kMaxClock, m_Recording.clock, kSeedLine);
        case kSeedLine:
            return TakeSeed();
        default:
            return m_Words[0] == "end" ? TakeEnd() : TakeEvent();
        }
    }

    bool TakeSize()
    {
        const std::string error = RecordedText::ParseSizeLine(m_Words, PlayRecording::kMaxSize, m_Recording.width, m_Recording.height);
        if (!error.empty())
            return FailLine(error);
        m_Stage = kStepLine;
        return true;
    }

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
        const std::string error = RecordedText::ParseSeedLine(m_Words, m_Recording.seed);
        if (!error.empty())
            return FailLine(error);
        m_Stage = kEvents;
        return true;
    }

    bool TakeFrame(int64_t& frame)
    {
        // The limit of 1000000 also makes the callers' casts from int64_t to int32_t lossless.
        if (!RecordedText::ParseCount(m_Words[0], PlayRecording::kMaxFrame, frame))
            return FailLine("expected a frame of 0 to " + std::to_string(PlayRecording::kMaxFrame) + ", not " +
                            RecordedText::Quoted(m_Words[0]));
        return true;
    }

    bool TakeEvent()
    {
        int64_t frame = 0;
        if (!TakeFrame(frame))
            return false;
        // An equal frame passes, since several events may share one frame.
        if (frame < m_LastFrame)
            return FailLine("frame " + std::to_string(frame) + " comes before frame " + std::to_string(m_LastFrame));
        PlayEvent event;
        event.frame = (int32_t)frame;
        std::string reason;
        // The index is where the event's own words begin: 2 for "300 race wheel 0.5 0.86 0", after
        // the frame and "race", but 1 for "2 touch up 0 568 320".
        if (m_Words.size() >= 2 && m_Words[1] == "race")
        {
            event.race = true;
            event.action.frame = event.frame;
            if (!ParseRaceActionWords(m_Words, 2, event.action, reason))
                return FailLine("race: " + reason);
        }
        else
        {
            event.input.frame = event.frame;
            if (!ParseScenarioEventWords(m_Words, 1, event.input, reason))
                return FailLine(reason);
            // insert reports false in second for a name already in the set. The set keeps its own
            // copy, as the event is moved away below.
            if (event.input.kind == ScenarioEvent::kCapture && !m_Captures.insert(event.input.name).second)
                return FailLine("the capture " + RecordedText::Quoted(event.input.name) + " is taken twice");
        }
        m_LastFrame = frame;
        m_Recording.events.push_back(std::move(event));
        return true;
    }

    bool TakeEnd()
    {
        int64_t frame = 0;
        if (m_Words.size() < 2 || m_Words.size() > 3 || (m_Words.size() == 3 && m_Words[2] != "quit") ||
            !RecordedText::ParseCount(m_Words[1], PlayRecording::kMaxFrame, frame))
            return FailLine("the end line is \"end <frames>\" or \"end <frames> quit\", at most " +
                            std::to_string(PlayRecording::kMaxFrame) + " frames");
        // The end is a count while frames are numbered from 0, so it must be greater than the last
        // event's frame: after an event in frame 900, "end 900" is refused and "end 901" accepted.
        if (frame == 0 || (!m_Recording.events.empty() && frame <= m_LastFrame))
            return FailLine("the end at frame " + std::to_string(frame) + " leaves frame " +
                            std::to_string(m_LastFrame) + "'s events unrun");
        m_Recording.endFrame = (int32_t)frame;
        m_Recording.endsInQuit = m_Words.size() == 3;
        m_Stage = kDone;
        return true;
    }

    PlayRecording& m_Recording;
    std::string& m_Error;
    Stage m_Stage = kHeaderLine;
    int64_t m_Line = 0;
    int64_t m_LastFrame = 0;
    std::vector<std::string_view> m_Words;
    std::set<std::string, std::less<>> m_Captures;
};
} // namespace PlayRecordingText

bool ParsePlayRecording(std::string_view text, PlayRecording& recording, std::string& error)
{
    PlayRecordingText::Parser parser(recording, error);
    return parser.Parse(text);
}

bool ReadPlayRecording(const std::string& path, PlayRecording& recording, std::string& error)
{
    std::string text;
    if (!RecordedText::ReadFile(path, PlayRecording::kMaxFileBytes, text, error) ||
        !ParsePlayRecording(text, recording, error))
    {
        error = "Play recording '" + path + "': " + error;
        return false;
    }
    return true;
}

std::string WritePlayRecording(const PlayRecording& recording)
{
    using RecordedText::FloatText;
    // The values are written unchecked, so only a recording within the parser's limits reads back.
    std::string text = std::string(PlayRecordingText::kHeader) + "\nsize " + std::to_string(recording.width) + " " +
                       std::to_string(recording.height) + "\nstep " + FloatText(recording.step) + "\nclock " +
                       FloatText(recording.clock) + "\nseed " + std::to_string(recording.seed) + "\n";
    for (const PlayEvent& event : recording.events)
        text += std::to_string(event.frame) + " " +
                (event.race ? "race " + RaceActionText(event.action) : ScenarioEventText(event.input)) + "\n";
    return text + "end " + std::to_string(recording.endFrame) + (recording.endsInQuit ? " quit\n" : "\n");
}

bool WritePlayRecordingFile(const std::string& path, const PlayRecording& recording, std::string& error)
{
    const std::string text = WritePlayRecording(recording);
    // Binary mode keeps each line feed a single byte on platforms whose text mode would expand it.
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered bytes may reach the disk only at the close, so a full disk can show up here after
    // fwrite has succeeded. The file is closed after a short write too.
    if (file != nullptr && std::fclose(file) != 0)
        written = false;
    if (!written)
        error = "Play recording '" + path + "': cannot be written";
    return written;
}
