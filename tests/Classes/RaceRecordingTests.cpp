// Race recordings: every action, the result and the end read back as written, floats exactly;
// comments and carriage returns; and the texts refused, each with the line and the reason, a
// missing end line as truncation; files that cannot be read or are too large, named.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Classes/RaceRecording.h"
#include "tests/Classes/TemporaryFolder.h"

namespace race_recording
{
namespace
{

const char* const kGood = "race recording 1\n"
                          "seed 4294967295\n"
                          "level DemoCircuit\n"
                          "# the HUD's actions\n"
                          "0 touch\n"
                          "0 pointer down\n"
                          "3 wheel 0.1 -0.9949874 0\n"
                          "3 skip\n"
                          "12 go\n"
                          "40 powerup\n"
                          "41 turbo\n"
                          "90 pointer up\n"
                          "90 release\n"
                          "result 0123456789abcdef 4410\n"
                          "finish Kart1 0 41.52\n"
                          "finish Kart_2 1 1e-05\n"
                          "end 5000\n";

// A non-fatal check, since gtest's fatal assertions cannot be used in a function that returns a
// value. After a failed parse the caller still goes on with whatever the recording holds.
RaceRecording Parse(const std::string& text)
{
    RaceRecording recording;
    std::string error;
    EXPECT_TRUE(ParseRaceRecording(text, recording, error)) << error;
    return recording;
}

// Returns the reason so that each caller can compare it. A text accepted by mistake is printed
// whole, to show which case it was.
std::string Refusal(const std::string& text)
{
    RaceRecording recording;
    std::string error;
    EXPECT_FALSE(ParseRaceRecording(text, recording, error)) << text;
    return error;
}

// The good recording with the line (0-based) replaced, or the text inserted before it.
std::string WithLine(int index, const std::string& line, bool insert = false)
{
    // Each pass steps over one line feed, so index 4 takes four hops to the start of the fifth
    // line. The index has to stay within 0 to 16: beyond the last line feed find gives npos, and
    // adding 1 wraps the position to 0.
    std::string text = kGood;
    size_t start = 0;
    for (int i = 0; i < index; ++i)
        start = text.find('\n', start) + 1;
    size_t end = text.find('\n', start) + 1;
    return text.substr(0, start) + line + "\n" + text.substr(insert ? start : end);
}
} // namespace

TEST(RaceRecording, EveryPartReadsBackAsWrittenAndWritingGivesTheSameText)
{
    RaceRecording recording = Parse(kGood);
    EXPECT_EQ(recording.seed, 4294967295u);
    EXPECT_EQ(recording.level, "DemoCircuit");
    // Fatal, because the loop and the checks below index up to the ninth action.
    ASSERT_EQ(recording.actions.size(), 9u);
    // Both arrays run parallel to the action lines of kGood in file order, which also shows that
    // actions sharing a frame keep their order.
    const RaceAction::Kind kinds[] = {RaceAction::kTouch,   RaceAction::kPointerDown, RaceAction::kWheel,
                                      RaceAction::kSkip,    RaceAction::kGo,          RaceAction::kPowerUp,
                                      RaceAction::kTurbo,   RaceAction::kPointerUp,   RaceAction::kRelease};
    const int frames[] = {0, 0, 3, 3, 12, 40, 41, 90, 90};
    for (size_t i = 0; i < 9; ++i)
    {
        EXPECT_EQ(recording.actions[i].kind, kinds[i]) << i;
        EXPECT_EQ(recording.actions[i].frame, frames[i]) << i;
    }
    // Exact comparison on purpose: the decimal text has to give the very float that the literal
    // gives, not one near it.
    EXPECT_EQ(recording.actions[2].x, 0.1f);
    EXPECT_EQ(recording.actions[2].y, -0.9949874f);
    EXPECT_TRUE(recording.hasResult);
    EXPECT_EQ(recording.traceDigest, 0x0123456789abcdefULL);
    EXPECT_EQ(recording.steps, 4410);
    ASSERT_EQ(recording.finish.size(), 2u);
    EXPECT_EQ(recording.finish[1].kart, "Kart_2");
    EXPECT_EQ(recording.finish[1].place, 1);
    EXPECT_EQ(recording.finish[1].time, 1e-05f);
    EXPECT_EQ(recording.endFrame, 5000);

    // Without the comment, the text comes back as it was; floats round-trip to the bit.
    std::string written = WriteRaceRecording(recording);
    // The 20 characters taken out are the comment line with its line feed, as comments are not
    // kept in the recording.
    EXPECT_EQ(written, std::string(kGood).replace(std::string(kGood).find("# the"), 20, ""));
    recording.actions[2].x = 0.30000001192092896f;
    // A value this small tests the writer's notation: with six fixed decimals it would come back
    // as zero.
    recording.actions[2].y = -1e-30f;
    RaceRecording again = Parse(WriteRaceRecording(recording));
    EXPECT_EQ(again.actions[2].x, recording.actions[2].x);
    EXPECT_EQ(again.actions[2].y, recording.actions[2].y);

    // A recording without a result, and carriage returns before the line feeds.
    RaceRecording bare = Parse("race recording 1\r\nseed 0\r\nlevel L\r\nend 0\r\n");
    // The shortest form: header, seed, level and end, with no actions and an end frame of 0. The
    // result is optional, and its absence has to show in the flag.
    EXPECT_FALSE(bare.hasResult);
    EXPECT_TRUE(bare.actions.empty());
}

TEST(RaceRecording, DamagedTextIsRefusedWithItsLineAndReason)
{
    struct Case
    {
        // The error is only the beginning of the expected message, so a case can leave out the
        // tail.
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"", "empty"},
        {"race recording 2\n", "line 1: not a race recording"},
        {"race recording 1\nseed -1\n", "line 2: the seed is no number from 0 to 4294967295: \"-1\""},
        {"race recording 1\nseed 4294967296\n", "line 2: the seed is no number"},
        {"race recording 1\nlevel X\n", "line 2: expected \"seed <number>\""},
        {"race recording 1\nseed 1\nlevel a/b\n", "line 3: the level is no scene name: \"a/b\""},
        {WithLine(4, "0  touch"), "line 5: empty words"},
        {WithLine(4, ""), "line 5: empty words"},
        {WithLine(4, "0 touch "), "line 5: empty words"},
        {WithLine(4, "0\ttouch"), "line 5: a character that is no printable ASCII"},
        {WithLine(4, "0 jump"), "line 5: unknown action \"jump\""},
        {WithLine(4, "0 touch 1"), "line 5: the action \"touch\" takes 0 values"},
        {WithLine(4, "0"), "line 5: a frame without an action"},
        {WithLine(4, "-1 touch"), "line 5: expected a frame from 0 to 1000000"},
        {WithLine(4, "1000001 touch"), "line 5: expected a frame"},
        {WithLine(4, "+1 touch"), "line 5: expected a frame"},
        {WithLine(5, "0 pointer sideways"), "line 6: the pointer is \"down\" or \"up\", not \"sideways\""},
        {WithLine(6, "3 wheel nan 0 0"), "line 7: a heading value that is no finite number within 1e6: \"nan\""},
        {WithLine(6, "3 wheel inf 0 0"), "line 7: a heading value"},
        {WithLine(6, "3 wheel 1e7 0 0"), "line 7: a heading value"},
        {WithLine(6, "3 wheel 0x1p3 0 0"), "line 7: a heading value"},
        {WithLine(6, "3 wheel 1.5.2 0 0"), "line 7: a heading value"},
        {WithLine(8, "2 go"), "line 9: frame 2 comes after frame 3"},
        {WithLine(13, "result 0123456789ABCDEF 4410"), "line 14: the digest is not 16 lower-case hexadecimal digits"},
        {WithLine(13, "result 0123456789abcde 4410"), "line 14: the digest is not 16"},
        {WithLine(13, "result 0123456789abcdef -4"), "line 14: the step count is no number in range"},
        {WithLine(14, "finish Kart1 64 41.52"), "line 15: the place is no number from 0 to 63"},
        {WithLine(14, "finish Kart 1 0 41.52"), "line 15: expected \"finish <kart> <place> <time>\""},
        {WithLine(14, "finish Kart1 0 nan"), "line 15: the time is no finite number"},
        {WithLine(14, "90 touch"), "line 15: expected a finish or the end line, not \"90\""},
        {WithLine(15, "end 80"), "line 16: the end frame 80 comes before the last action's frame 90"},
        {WithLine(16, "end 5000\nend 5000"), "line 18: text after the end line"},
        {std::string(kGood).substr(0, std::string(kGood).size() - 1), "line 17: no line feed: the recording is truncated"},
        {std::string(kGood).substr(0, std::string(kGood).find("end 5000")), "no end line: the recording is truncated"},
        {"race recording 1\nseed 1\nlevel L\nresult 0123456789abcdef 1\nend 0\n", "line 5: a result without the karts'"},
        {std::string("race recording 1\nseed 1\nlevel ") + std::string(300, 'L') + "\n", "line 3: longer than 256 bytes"},
    };
    for (const Case& c : cases)
    {
        std::string error = Refusal(c.text);
        // rfind from position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error << "\nfor:\n" << c.text;
    }
    // More karts than a race has.
    std::string many = "race recording 1\nseed 1\nlevel L\nresult 0123456789abcdef 1\n";
    for (int i = 0; i < 65; ++i)
        many += "finish K" + std::to_string(i) + " 0 1\n";
    EXPECT_EQ(Refusal(many + "end 0\n").rfind("line 69: more than 64 karts", 0), 0u);
}

TEST(RaceRecording, FilesAreNamedWhenTheyCannotBeReadOrAreTooLargeOrDamaged)
{
    TemporaryFolder folder;
    RaceRecording recording;
    std::string error;
    std::string missing = folder.path + "/missing.recording";
    EXPECT_FALSE(ReadRaceRecording(missing, recording, error));
    EXPECT_EQ(error, "Race recording '" + missing + "': cannot be opened");
    // A folder can be opened for reading on POSIX systems but not read, hence a different reason
    // from the missing file's.
    EXPECT_FALSE(ReadRaceRecording(folder.path, recording, error));
    EXPECT_EQ(error, "Race recording '" + folder.path + "': cannot be read");

    std::string large = folder.path + "/large.recording";
    // One byte over the limit, 4194305 in all. The size has to be reported rather than a fault in
    // the text.
    std::string text(RaceRecording::kMaxFileBytes + 1, '#');
    FILE* file = std::fopen(large.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    EXPECT_FALSE(ReadRaceRecording(large, recording, error));
    EXPECT_EQ(error, "Race recording '" + large + "': larger than 4194304 bytes");

    std::string written = folder.path + "/race.recording";
    // The file written here has to exist and read back before it is cut short below.
    ASSERT_TRUE(WriteRaceRecordingFile(written, Parse(kGood), error)) << error;
    ASSERT_TRUE(ReadRaceRecording(written, recording, error)) << error;
    EXPECT_EQ(recording.actions.size(), 9u);
    std::string cut = WriteRaceRecording(recording);
    file = std::fopen(written.c_str(), "wb");
    // Half of the 238 bytes is 119, which ends inside the ninth line at "40 powe". The error
    // therefore names a line; a cut right after a line feed would give the message without one.
    std::fwrite(cut.data(), 1, cut.size() / 2, file);
    std::fclose(file);
    EXPECT_FALSE(ReadRaceRecording(written, recording, error));
    EXPECT_EQ(error.rfind("Race recording '" + written + "': line ", 0), 0u) << error;
    // The parent folders do not exist, and writing is expected to fail rather than create them.
    EXPECT_FALSE(WriteRaceRecordingFile(folder.path + "/no/such/folder.recording", recording, error));
    EXPECT_EQ(error, "Race recording '" + folder.path + "/no/such/folder.recording': cannot be written");
}

} // namespace race_recording
