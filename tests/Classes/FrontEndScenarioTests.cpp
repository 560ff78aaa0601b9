// Front-end scenarios: every event read back as written, floats exactly;
// comments and carriage returns; and the texts refused, each with the line and
// the reason, a missing end line as truncation; a file that cannot be read,
// named.
#include <gtest/gtest.h>

#include <string>

#include "Classes/FrontEndScenario.h"

namespace front_end_scenario
{
namespace
{
const char* const kGood = "frontend scenario 1\n"
                          "level Touch button demo\n"
                          "size 320 240\n"
                          "step 0.033333335\n"
                          "clock 100\n"
                          "seed 4294967295\n"
                          "# a tap, a key and a capture\n"
                          "0 touch down 0 160 99.5\n"
                          "1 touch move 9 -3 1e-05\n"
                          "1 touch up 9 -3 1e-05\n"
                          "3 key down 1073741906\n"
                          "3 key up 32\n"
                          "3 capture frame_3.a-b\n"
                          "end 4\n";

// The good scenario with the line (0-based) replaced.
std::string WithLine(int index, const std::string& line)
{
    std::string text = kGood;
    size_t start = 0;
    for (int i = 0; i < index; ++i)
        start = text.find('\n', start) + 1;
    // One past the replaced line's own feed, so the old feed goes with the old line and the return
    // adds a new one.
    size_t end = text.find('\n', start) + 1;
    return text.substr(0, start) + line + "\n" + text.substr(end);
}

// Checks the refusal itself, so the caller compares only the reason. EXPECT is used because the
// function returns a value, which a fatal ASSERT does not allow.
std::string Refusal(const std::string& text)
{
    FrontEndScenario scenario;
    std::string error;
    EXPECT_FALSE(ParseFrontEndScenario(text, scenario, error)) << text;
    return error;
}
} // namespace

TEST(FrontEndScenario, EveryLineReadsAndWritesBackTheSame)
{
    FrontEndScenario scenario;
    std::string error;
    ASSERT_TRUE(ParseFrontEndScenario(kGood, scenario, error)) << error;
    EXPECT_EQ(scenario.level, "Touch button demo");
    EXPECT_EQ(scenario.width, 320);
    EXPECT_EQ(scenario.height, 240);
    // Compared with plain equality, not within a tolerance, so a single unit of rounding in the
    // reader fails here.
    EXPECT_EQ(scenario.step, 0.033333335f);
    EXPECT_EQ(scenario.clock, 100.0f);
    // This is 2^32 - 1, the largest seed taken; a reader going through a signed 32-bit number
    // would lose it.
    EXPECT_EQ(scenario.seed, 4294967295u);
    EXPECT_EQ(scenario.endFrame, 4);
    // Six event lines; the comment and the end line add none. The check is fatal because the
    // elements are indexed next.
    ASSERT_EQ(scenario.events.size(), 6u);
    EXPECT_EQ(scenario.events[0].kind, ScenarioEvent::kTouchDown);
    EXPECT_EQ(scenario.events[0].y, 99.5f);
    EXPECT_EQ(scenario.events[1].kind, ScenarioEvent::kTouchMove);
    // One field serves both uses: the finger of a touch here, the key's code in the key events
    // below.
    EXPECT_EQ(scenario.events[1].code, 9);
    EXPECT_EQ(scenario.events[1].x, -3.0f);
    EXPECT_EQ(scenario.events[2].kind, ScenarioEvent::kTouchUp);
    EXPECT_EQ(scenario.events[3].kind, ScenarioEvent::kKeyDown);
    EXPECT_EQ(scenario.events[3].code, 1073741906);
    EXPECT_EQ(scenario.events[4].kind, ScenarioEvent::kKeyUp);
    EXPECT_EQ(scenario.events[5].kind, ScenarioEvent::kCapture);
    EXPECT_EQ(scenario.events[5].name, "frame_3.a-b");
    EXPECT_EQ(scenario.events[5].frame, 3);

    // The written text is compared with its own rewriting rather than with kGood, so the writer is
    // free to lay lines out differently as long as its form is stable.
    const std::string written = WriteFrontEndScenario(scenario);
    FrontEndScenario again;
    ASSERT_TRUE(ParseFrontEndScenario(written, again, error)) << error;
    EXPECT_EQ(WriteFrontEndScenario(again), written);
    EXPECT_EQ(again.events[1].y, 1e-05f);

    // Carriage returns before the line feeds are taken.
    std::string crlf;
    // Doubles each line end into a carriage return and a line feed. Parsing into the already
    // filled scenario also shows that its old events are replaced: appended ones would make the
    // text written next longer.
    for (char c : std::string(kGood))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_TRUE(ParseFrontEndScenario(crlf, again, error)) << error;
    EXPECT_EQ(WriteFrontEndScenario(again), written);
}

TEST(FrontEndScenario, DamagedTextsAreRefusedNamingTheLine)
{
    const std::string good = kGood;
    const struct
    {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "empty"},
        {good.substr(0, good.size() - 1), "line 14: no line feed: the scenario is truncated"},
        {good.substr(0, good.find("end 4")), "no end line: the scenario is truncated"},
        {good + "0 key up 1\n", "line 15: text after the end line"},
        {WithLine(0, "frontend scenario 2"), "line 1: not a scenario"},
        {WithLine(1, "level"), "line 2: expected the level line"},
        {WithLine(1, "level  two"), "line 2: empty words"},
        {WithLine(1, "level " + std::string(65, 'x')), "line 2: a level name longer than 64 bytes"},
        {WithLine(2, "size 0 240"), "line 3: a size of 1 to 4096"},
        {WithLine(2, "size 4097 240"), "line 3: a size of 1 to 4096"},
        {WithLine(2, "step 0.1"), "line 3: expected the size line, not \"step\""},
        {WithLine(3, "step 0"), "line 4: a step of"},
        {WithLine(3, "step nan"), "line 4: a step of"},
        {WithLine(3, "step 2"), "line 4: a step of"},
        {WithLine(4, "clock -1"), "line 5: a clock of"},
        {WithLine(5, "seed 4294967296"), "line 6: a seed of 0 to 4294967295"},
        {WithLine(7, "0 touch down 10 1 1"), "line 8: a finger of 0 to 9"},
        {WithLine(7, "0 touch press 0 1 1"), "line 8: a touch goes down, moves or goes up"},
        {WithLine(7, "0 touch down 0 1"), "line 8: a touch is"},
        {WithLine(7, "0 touch down 0 1 inf"), "line 8: a touch's place is two finite numbers"},
        {WithLine(7, "0 touch down 0 1 100001"), "line 8: a touch's place is two finite numbers"},
        {WithLine(7, "0 key left 3"), "line 8: a key is"},
        {WithLine(7, "0 key down -3"), "line 8: a key code of"},
        {WithLine(7, "0 wheel"), "line 8: an unknown event \"wheel\""},
        {WithLine(7, "0"), "line 8: a frame without an event"},
        {WithLine(7, "x touch down 0 1 1"), "line 8: expected a frame of 0 to 100000"},
        {WithLine(8, "0 capture ../up"), "line 9: a capture is"},
        {WithLine(8, "0 capture .hidden"), "line 9: a capture is"},
        {WithLine(9, "0 touch up 9 -3 1e-05"), "line 10: frame 0 comes before frame 1"},
        {WithLine(12, "3 capture a\tb"), "line 13: a character that is no printable ASCII"},
        {WithLine(13, "end 3"), "line 14: the end at frame 3 leaves frame 3's events unrun"},
        {WithLine(13, "end 100001"), "line 14: the end line is"},
        {WithLine(6, "#" + std::string(256, 'c')), "line 7: longer than 256 bytes"},
        {std::string(FrontEndScenario::kMaxFileBytes + 1, '\n'), "larger than 1048576 bytes"},
    };
    // Searching backwards from position 0 can match at the very start alone, so a result of 0
    // means the message begins with the expected text, and anything else gives npos.
    for (const auto& refused : cases)
        EXPECT_EQ(Refusal(refused.text).rfind(refused.error, 0), 0u)
            << Refusal(refused.text) << " instead of " << refused.error;
}

TEST(FrontEndScenario, AFileThatCannotBeReadIsNamed)
{
    FrontEndScenario scenario;
    std::string error;
    // The directory does not exist either, so the open fails. Here the whole message is compared,
    // path included.
    EXPECT_FALSE(ReadFrontEndScenario("/nonexistent/tap.scenario", scenario, error));
    EXPECT_EQ(error, "Scenario '/nonexistent/tap.scenario': cannot be opened");
}

} // namespace front_end_scenario
