// Play recordings: every kind of line read back as written, floats exactly, race actions among
// the input events; and damaged texts refused, each with the line and the reason (a missing end
// line as truncation, an oversized file by its size); a file that cannot be read, named.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Classes/PlayRecording.h"
#include "tests/Classes/TemporaryFolder.h"

namespace play_recording
{
namespace
{
// Both tests and the damage table lean on this text's layout: 17 lines, the comment at index 5,
// ten events at indices 6 to 15 and the end line at index 16. Inserting or moving a line shifts
// the indices in the table, the line numbers in its errors and the event positions checked below.
// Frames may repeat but not go back, and the end frame, 901, lies past the last event's 900.
const char* const kGood = "play recording 1\n"
                          "size 1136 640\n"
                          "step 0.033333335\n"
                          "clock 100\n"
                          "seed 4294967295\n"
                          "# the intro skipped, the back key, a race and two captures\n"
                          "0 touch down 0 568 320.5\n"
                          "2 touch up 0 568 320.5\n"
                          "2 capture intro\n"
                          "40 key down 27\n"
                          "41 key up 27\n"
                          "300 race touch\n"
                          "300 race wheel 0.5 -0.8660254 0\n"
                          "301 race pointer up\n"
                          "301 race go\n"
                          "900 capture logos_terms\n"
                          "end 901 quit\n";

// The good recording with the line (0-based) replaced.
std::string WithLine(int index, const std::string& line)
{
    std::string text = kGood;
    // Each pass moves past one line feed, so index 2 stops at the start of the step line. The
    // index must be 0 to 16: beyond the last line the search finds nothing, and adding 1 to npos
    // wraps to 0.
    size_t start = 0;
    for (int i = 0; i < index; ++i)
        start = text.find('\n', start) + 1;
    size_t end = text.find('\n', start) + 1;
    return text.substr(0, start) + line + "\n" + text.substr(end);
}

// Parses a text that has to fail and hands back the reason. The expectation is not fatal, so a
// text wrongly accepted is printed and the caller's comparison still runs.
std::string Refusal(const std::string& text)
{
    PlayRecording recording;
    std::string error;
    EXPECT_FALSE(ParsePlayRecording(text, recording, error)) << text;
    return error;
}
} // namespace

TEST(PlayRecording, EveryLineReadsAndWritesBackTheSame)
{
    PlayRecording recording;
    std::string error;
    ASSERT_TRUE(ParsePlayRecording(kGood, recording, error)) << error;
    EXPECT_EQ(recording.width, 1136);
    EXPECT_EQ(recording.height, 640);
    // Exact comparison on purpose: a recorded float must come back as the same value, not a near
    // one.
    EXPECT_EQ(recording.step, 0.033333335f);
    EXPECT_EQ(recording.clock, 100.0f);
    // The largest 32-bit unsigned value, so a seed read through a signed type would show here.
    EXPECT_EQ(recording.seed, 4294967295u);
    EXPECT_EQ(recording.endFrame, 901);
    EXPECT_TRUE(recording.endsInQuit);
    // Fatal, since the checks below index up to event 9. The comment line yields no event.
    ASSERT_EQ(recording.events.size(), 10u);
    const PlayEvent& down = recording.events[0];
    EXPECT_FALSE(down.race);
    EXPECT_EQ(down.input.kind, ScenarioEvent::kTouchDown);
    EXPECT_EQ(down.input.y, 320.5f);
    EXPECT_EQ(recording.events[3].input.kind, ScenarioEvent::kKeyDown);
    EXPECT_EQ(recording.events[3].input.code, 27);
    const PlayEvent& wheel = recording.events[6];
    ASSERT_TRUE(wheel.race);
    EXPECT_EQ(wheel.frame, 300);
    EXPECT_EQ(wheel.action.kind, RaceAction::kWheel);
    EXPECT_EQ(wheel.action.y, -0.8660254f);
    EXPECT_EQ(recording.events[7].action.kind, RaceAction::kPointerUp);
    EXPECT_EQ(recording.events[9].input.name, "logos_terms");

    // Written, the recording reads back as the same text, comments aside; without the game's
    // quit its end line has none.
    std::string without = kGood;
    // Cuts from the comment's first character up to the first event line, which takes the
    // comment's line feed along.
    without.erase(without.find("# the"), without.find("0 touch") - without.find("# the"));
    // Comparing text also fixes the spelling: the writer must print 0.033333335 and -0.8660254
    // with these very digits.
    EXPECT_EQ(WritePlayRecording(recording), without);
    recording.endsInQuit = false;
    PlayRecording again;
    ASSERT_TRUE(ParsePlayRecording(WritePlayRecording(recording), again, error)) << error;
    EXPECT_FALSE(again.endsInQuit);
    EXPECT_EQ(again.events.size(), recording.events.size());
}

TEST(PlayRecording, DamagedTextsAreRefusedNamingTheLine)
{
    struct Case
    {
        int line;
        const char* text;
        // Only the beginning of the expected reason, so an entry may stop before the details.
        const char* error;
    };
    const Case cases[] = {
        {0, "frontend scenario 1", "line 1: not a play recording"},
        {1, "size 0 640", "line 2: a size of 1 to 8192 pixels each way"},
        {1, "step 0.03", "line 2: expected the size line"},
        {2, "step 0", "line 3: a step of"},
        {3, "clock nan", "line 4: a clock of"},
        {4, "seed 4294967296", "line 5: a seed of 0 to 4294967295"},
        {6, "0 touch down 10 568 320", "line 7: a finger of 0 to 9"},
        {6, "0 touch down 0 inf 320", "line 7: a touch's place is two finite numbers"},
        {6, "0  touch down 0 1 2", "line 7: empty words"},
        {6, "0 wave", "line 7: an unknown event \"wave\""},
        {7, "2 capture intro", "line 9: the capture \"intro\" is taken twice"},
        {6, "0 capture ../up", "line 7: a capture is"},
        {9, "1 key up 27", "line 10: frame 1 comes before frame 2"},
        {11, "300 race steer", "line 12: race: unknown action \"steer\""},
        {12, "300 race wheel 1 2", "line 13: race: the action \"wheel\" takes 3 values"},
        {13, "301 race pointer sideways", "line 14: race: the pointer is \"down\" or \"up\""},
        {14, "301 race", "line 15: race: a frame without an action"},
        {16, "end 900", "line 17: the end at frame 900 leaves frame 900's events unrun"},
        {16, "end 901 now", "line 17: the end line is \"end <frames>\" or \"end <frames> quit\""},
        {16, "end 1000001", "line 17: the end line is"},
        {16, "1000001 capture late", "line 17: expected a frame of 0 to 1000000"},
        {9, "41 key up 27\x01", "line 10: a character that is no printable ASCII"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(Refusal(WithLine(c.line, c.text)).rfind(c.error, 0), 0u) << Refusal(WithLine(c.line, c.text));
    }

    // Cut anywhere before its end line, the recording is truncated; text after it is refused.
    const std::string good = kGood;
    // Only the last line feed is dropped; the end line's words are all there, yet the text still
    // counts as truncated.
    EXPECT_EQ(Refusal(good.substr(0, good.size() - 1)), "line 17: no line feed: the play recording is truncated");
    // Cut at a line boundary, so each remaining line is whole and only the absent end line gives
    // the cut away.
    EXPECT_EQ(Refusal(good.substr(0, good.find("900 capture"))), "no end line: the play recording is truncated");
    EXPECT_EQ(Refusal(good + "901 capture more\n"), "line 18: text after the end line");
    EXPECT_EQ(Refusal(""), "empty");
    // One byte over the limit. The text is also a single line without a line feed, so the size has
    // to be judged before the lines.
    EXPECT_EQ(Refusal(std::string(PlayRecording::kMaxFileBytes + 1, '#')), "larger than 8388608 bytes");
    // 17 characters and 300 digits make 317, and the length is reported rather than anything about
    // the number.
    EXPECT_EQ(Refusal(WithLine(6, "0 touch down 0 1 " + std::string(300, '1'))), "line 7: longer than 256 bytes");
}

TEST(PlayRecording, FilesAreNamedWhenTheyCannotBeReadOrAreDamagedAndWrittenWhole)
{
    PlayRecording recording;
    std::string error;
    EXPECT_FALSE(ReadPlayRecording("/nonexistent/game.play", recording, error));
    EXPECT_EQ(error, "Play recording '/nonexistent/game.play': cannot be opened");

    TemporaryFolder folder;
    const std::string path = folder.path + "/damaged.play";
    const std::string damaged = WithLine(4, "seed one");
    // Binary mode keeps the line feeds as they are on platforms that would translate them.
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(damaged.data(), 1, damaged.size(), file);
    // Closing flushes the buffered bytes, so the read below sees the whole file.
    std::fclose(file);
    EXPECT_FALSE(ReadPlayRecording(path, recording, error));
    // The file's name goes in front of the parser's own reason, which keeps its line number and
    // quotes the offending word.
    EXPECT_EQ(error, "Play recording '" + path + "': line 5: a seed of 0 to 4294967295, not \"one\"");

    ASSERT_TRUE(ParsePlayRecording(kGood, recording, error)) << error;
    const std::string written = folder.path + "/written.play";
    ASSERT_TRUE(WritePlayRecordingFile(written, recording, error)) << error;
    PlayRecording back;
    ASSERT_TRUE(ReadPlayRecording(written, back, error)) << error;
    EXPECT_EQ(WritePlayRecording(back), WritePlayRecording(recording));
    // The parent folder does not exist, and the writer must report that instead of creating it.
    EXPECT_FALSE(WritePlayRecordingFile(folder.path + "/missing/x.play", recording, error));
    EXPECT_EQ(error, "Play recording '" + folder.path + "/missing/x.play': cannot be written");
}

} // namespace play_recording
