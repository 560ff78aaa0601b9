/*
 * Turns recording text into a RaceRecording and back again. Reading passes each line through a
 * state machine whose stage only moves forward: header, seed, level, actions, then either the end
 * line or a result with its finish lines before the end. Parsing writes straight into the caller's
 * recording, so after a failure it holds whatever was taken before the fault. The writer puts out
 * the same grammar in the same order, so the two sides have to change together.
 */
#include "Classes/RaceRecording.h"

#include "Classes/RecordedText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace
{
constexpr std::string_view kHeader = "race recording 1";

struct ActionName
{
    RaceAction::Kind kind;
    const char* name;
    // Words after the name.
    int values;
};

// Searched from the front, by name and by kind. "pointer" stands here twice, so a search by name
// always finds the kPointerDown entry, and ParseRaceActionWords settles the kind from the word
// after it.
constexpr ActionName kActionNames[] = {
    {RaceAction::kTouch, "touch", 0},       {RaceAction::kRelease, "release", 0}, {RaceAction::kWheel, "wheel", 3},
    {RaceAction::kPointerDown, "pointer", 1}, {RaceAction::kPointerUp, "pointer", 1}, {RaceAction::kSkip, "skip", 0},
    {RaceAction::kGo, "go", 0},             {RaceAction::kPowerUp, "powerup", 0}, {RaceAction::kTurbo, "turbo", 0},
};

using RecordedText::FloatText;
using RecordedText::ParseCount;
using RecordedText::Quoted;
using RecordedText::SplitWords;

bool RefuseAction(std::string& reason, const std::string& what)
{
    reason = what;
    return false;
}

bool ParseFloat(std::string_view word, float& value)
{
    return RecordedText::ParseFloat(word, RaceRecording::kMaxValue, value);
}

// Insists on the full width, zeros included, as the writer pads the digest: 255 is
// "00000000000000ff", and a bare "ff" is refused. from_chars alone would also take upper-case
// digits and shorter words.
bool ParseDigest(std::string_view word, uint64_t& value)
{
    if (word.size() != 16)
        return false;
    for (char c : word)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
    return failure == std::errc() && end == word.data() + word.size();
}

bool IsName(std::string_view word)
{
    return RecordedText::IsName(word, RaceRecording::kMaxNameBytes);
}

class Parser
{
public:
    Parser(RaceRecording& recording, std::string& error) : m_Recording(recording), m_Error(error) {}

    bool Parse(std::string_view text)
    {
        // A recording used before must not keep its old actions or finish lines, since the Take
        // methods append to them.
        m_Recording = RaceRecording();
        // The kDone test comes before TakeLine, so once the end line is read even a comment is
        // refused.
        const bool read = RecordedText::ReadLines(
            text, RaceRecording::kMaxFileBytes, RaceRecording::kMaxLineBytes, "recording", m_Line, m_Error,
            [this](std::string_view line)
            { return m_Stage == kDone ? FailLine("text after the end line") : TakeLine(line); });
        if (!read)
            return false;
        // A text cut off between two lines has no faulty line; only the stage shows that the end
        // line never came.
        if (m_Stage != kDone)
            return Fail("no end line: the recording is truncated");
        return true;
    }

private:
    // The line expected next. kActions and kFinishLines last for as many lines as come; the others
    // are left after one.
    enum Stage
    {
        kHeaderLine,
        kSeedLine,
        kLevelLine,
        kActions,
        kFinishLines,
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
        // The header is compared before comments are skipped, so a "#" line cannot stand above it.
        if (m_Stage == kHeaderLine)
        {
            if (line != kHeader)
                return FailLine("not a race recording (the first line is not \"race recording 1\")");
            m_Stage = kSeedLine;
            return true;
        }
        // Skipped before the split, so a comment may hold doubled spaces.
        if (!line.empty() && line.front() == '#')
            return true;
        // The words are views into the line, good only while it is being taken; the names that are
        // kept are copied into strings.
        if (!SplitWords(line, m_Words))
            return FailLine("empty words (a doubled, leading or trailing space, or an empty line)");
        std::string_view key = m_Words[0];
        switch (m_Stage)
        {
        case kSeedLine:
            return TakeSeed(key);
        case kLevelLine:
            return TakeLevel(key);
        case kActions:
            // The two keywords are tried first, because any other line here has to begin with a
            // frame number.
            if (key == "result")
                return TakeResult();
            if (key == "end")
                return TakeEnd();
            return TakeAction();
        case kFinishLines:
            if (key == "finish")
                return TakeFinish();
            if (key == "end")
                return TakeEnd();
            return FailLine("expected a finish or the end line, not " + Quoted(key));
        default:
            return FailLine("unexpected " + Quoted(key));
        }
    }

    bool TakeSeed(std::string_view key)
    {
        int64_t seed = 0;
        if (key != "seed" || m_Words.size() != 2)
            return FailLine("expected \"seed <number>\"");
        // Read into 64 bits with the 32-bit maximum as its limit, so that the cast below loses
        // nothing.
        if (!ParseCount(m_Words[1], UINT32_MAX, seed))
            return FailLine("the seed is no number from 0 to 4294967295: " + Quoted(m_Words[1]));
        m_Recording.seed = (uint32_t)seed;
        m_Stage = kLevelLine;
        return true;
    }

    bool TakeLevel(std::string_view key)
    {
        if (key != "level" || m_Words.size() != 2)
            return FailLine("expected \"level <scene>\"");
        if (!IsName(m_Words[1]))
            return FailLine("the level is no scene name: " + Quoted(m_Words[1]));
        m_Recording.level = std::string(m_Words[1]);
        m_Stage = kActions;
        return true;
    }

    bool TakeAction()
    {
        int64_t frame = 0;
        if (!ParseCount(m_Words[0], RaceRecording::kMaxFrame, frame))
            return FailLine("expected a frame from 0 to " + std::to_string(RaceRecording::kMaxFrame) +
                            ", \"result\" or \"end\", not " + Quoted(m_Words[0]));
        // An equal frame passes, so several actions can share one and keep their order in the
        // file: after "12 wheel 0.25 0.96 0", "12 skip" is taken and "11 skip" is refused.
        if (frame < m_LastFrame)
            return FailLine("frame " + std::to_string(frame) + " comes after frame " + std::to_string(m_LastFrame));
        RaceAction action;
        action.frame = (int32_t)frame;
        std::string reason;
        if (!ParseRaceActionWords(m_Words, 1, action, reason))
            return FailLine(reason);
        // Moves on only once the action is accepted; TakeEnd measures the end frame against it
        // too.
        m_LastFrame = frame;
        m_Recording.actions.push_back(action);
        return true;
    }

    bool TakeResult()
    {
        if (m_Words.size() != 3)
            return FailLine("expected \"result <digest> <steps>\"");
        if (!ParseDigest(m_Words[1], m_Recording.traceDigest))
            return FailLine("the digest is not 16 lower-case hexadecimal digits: " + Quoted(m_Words[1]));
        // The limit comes to 1000000 * 200 = 200000000 steps.
        if (!ParseCount(m_Words[2], (int64_t)RaceRecording::kMaxFrame * 200, m_Recording.steps))
            return FailLine("the step count is no number in range: " + Quoted(m_Words[2]));
        m_Recording.hasResult = true;
        m_Stage = kFinishLines;
        return true;
    }

    bool TakeFinish()
    {
        if (m_Words.size() != 4)
            return FailLine("expected \"finish <kart> <place> <time>\"");
        // Tested before the line is added, so the 64th kart is the last one taken; places
        // accordingly run from 0 to 63.
        if ((int32_t)m_Recording.finish.size() >= RaceRecording::kMaxKarts)
            return FailLine("more than " + std::to_string(RaceRecording::kMaxKarts) + " karts");
        RaceFinish finish;
        int64_t place = 0;
        if (!IsName(m_Words[1]))
            return FailLine("the kart is no name: " + Quoted(m_Words[1]));
        if (!ParseCount(m_Words[2], RaceRecording::kMaxKarts - 1, place))
            return FailLine("the place is no number from 0 to " + std::to_string(RaceRecording::kMaxKarts - 1) +
                            ": " + Quoted(m_Words[2]));
        if (!ParseFloat(m_Words[3], finish.time))
            return FailLine("the time is no finite number within 1e6: " + Quoted(m_Words[3]));
        finish.kart = std::string(m_Words[1]);
        finish.place = (int32_t)place;
        m_Recording.finish.push_back(std::move(finish));
        return true;
    }

    bool TakeEnd()
    {
        int64_t frame = 0;
        if (m_Words.size() != 2 || !ParseCount(m_Words[1], RaceRecording::kMaxFrame, frame))
            return FailLine("expected \"end <frame>\" with a frame from 0 to " + std::to_string(RaceRecording::kMaxFrame));
        // The end may share the last action's frame but not precede it. Without actions
        // m_LastFrame is still 0, so any end frame in range passes.
        if (frame < m_LastFrame)
            return FailLine("the end frame " + std::to_string(frame) + " comes before the last action's frame " +
                            std::to_string(m_LastFrame));
        // This method is reached from the actions and from the finish lines; only after a result
        // line must there be at least one finish.
        if (m_Recording.hasResult && m_Recording.finish.empty())
            return FailLine("a result without the karts' finish");
        m_Recording.endFrame = (int32_t)frame;
        m_Stage = kDone;
        return true;
    }

    RaceRecording& m_Recording;
    std::string& m_Error;
    Stage m_Stage = kHeaderLine;
    int64_t m_Line = 0;
    int64_t m_LastFrame = 0;
    std::vector<std::string_view> m_Words;
};
} // namespace

// The pointer kinds are answered apart because the table holds the bare "pointer" for both. The
// two-word texts are what the parser reads back, so RaceActionText can use them as they are.
const char* RaceActionName(RaceAction::Kind kind)
{
    switch (kind)
    {
    case RaceAction::kPointerDown:
        return "pointer down";
    case RaceAction::kPointerUp:
        return "pointer up";
    default:
        for (const ActionName& action : kActionNames)
            if (action.kind == kind)
                return action.name;
    }
    // A kind outside the table; the parser would refuse this text as an unknown action.
    return "?";
}

// Leaves action.frame to the caller. On failure the kind, and some of the heading, may already
// have been changed, so the action is of use only after true.
bool ParseRaceActionWords(const std::vector<std::string_view>& words, size_t first, RaceAction& action,
                          std::string& reason)
{
    if (words.size() <= first)
        return RefuseAction(reason, "a frame without an action");
    std::string_view name = words[first];
    const ActionName* found = nullptr;
    for (const ActionName& entry : kActionNames)
        if (name == entry.name)
        {
            found = &entry;
            break;
        }
    if (found == nullptr)
        return RefuseAction(reason, "unknown action " + Quoted(name));
    // The count must match exactly, which also keeps the indexes below in range. "12 wheel 0.25
    // 0.96 0" with first = 1 needs 1 + 1 + 3 = 5 words.
    if (words.size() != first + 1 + (size_t)found->values)
        return RefuseAction(reason,
                            "the action " + Quoted(name) + " takes " + std::to_string(found->values) + " values");
    action.kind = found->kind;
    if (action.kind == RaceAction::kPointerDown)
    {
        if (words[first + 1] == "up")
            action.kind = RaceAction::kPointerUp;
        else if (words[first + 1] != "down")
            return RefuseAction(reason, "the pointer is \"down\" or \"up\", not " + Quoted(words[first + 1]));
    }
    if (action.kind == RaceAction::kWheel)
    {
        float* values[] = {&action.x, &action.y, &action.z};
        for (int i = 0; i < 3; ++i)
            if (!ParseFloat(words[first + 1 + i], *values[i]))
                return RefuseAction(reason, "a heading value that is no finite number within 1e6: " +
                                                Quoted(words[first + 1 + i]));
    }
    return true;
}

std::string RaceActionText(const RaceAction& action)
{
    std::string text = RaceActionName(action.kind);
    if (action.kind == RaceAction::kWheel)
        text += " " + FloatText(action.x) + " " + FloatText(action.y) + " " + FloatText(action.z);
    return text;
}

bool ParseRaceRecording(std::string_view text, RaceRecording& recording, std::string& error)
{
    Parser parser(recording, error);
    return parser.Parse(text);
}

// Both kinds of failure get the same prefix, so a parse error names the file first and then the
// line.
bool ReadRaceRecording(const std::string& path, RaceRecording& recording, std::string& error)
{
    std::string prefix = "Race recording '" + path + "': ";
    std::string text;
    if (!RecordedText::ReadFile(path, RaceRecording::kMaxFileBytes, text, error))
    {
        error = prefix + error;
        return false;
    }
    if (!ParseRaceRecording(text, recording, error))
    {
        error = prefix + error;
        return false;
    }
    return true;
}

// Checks nothing itself. For the text to be read back, the caller has to keep the parser's rules:
// names that IsName accepts, frames in rising order and an end frame not before the last action.
std::string WriteRaceRecording(const RaceRecording& recording)
{
    std::string text = std::string(kHeader) + "\n";
    text += "seed " + std::to_string(recording.seed) + "\n";
    text += "level " + recording.level + "\n";
    for (const RaceAction& action : recording.actions)
    {
        text += std::to_string(action.frame) + " " + RaceActionText(action) + "\n";
    }
    // Finish lines go out only under a result, since the parser accepts them nowhere else.
    if (recording.hasResult)
    {
        // Sixteen digits and the terminating null.
        char digest[17];
        std::snprintf(digest, sizeof(digest), "%016llx", (unsigned long long)recording.traceDigest);
        text += std::string("result ") + digest + " " + std::to_string(recording.steps) + "\n";
        for (const RaceFinish& finish : recording.finish)
            text += "finish " + finish.kart + " " + std::to_string(finish.place) + " " + FloatText(finish.time) + "\n";
    }
    text += "end " + std::to_string(recording.endFrame) + "\n";
    return text;
}

bool WriteRaceRecordingFile(const std::string& path, const RaceRecording& recording, std::string& error)
{
    std::string text = WriteRaceRecording(recording);
    // Binary mode keeps the line feeds as they are on every platform.
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    if (file != nullptr && std::fclose(file) != 0)
        written = false;
    if (!written)
        error = "Race recording '" + path + "': cannot be written";
    return written;
}

// Frames start at 0, so -1 cannot be mistaken for one. As actions stand in frame order, the first
// match is also the earliest.
int32_t RaceRecordingGoFrame(const RaceRecording& recording)
{
    for (const RaceAction& action : recording.actions)
        if (action.kind == RaceAction::kGo)
            return action.frame;
    return -1;
}

int32_t RaceRecordingLastActionFrame(const RaceRecording& recording)
{
    return recording.actions.empty() ? 0 : recording.actions.back().frame;
}

bool CheckRaceRecordingStarts(const RaceRecording& recording, std::string& error)
{
    // Not "> 0": a "go" on frame 0 starts the race as well.
    if (RaceRecordingGoFrame(recording) >= 0)
        return true;
    error = "no \"go\" action: the race would never start";
    return false;
}
