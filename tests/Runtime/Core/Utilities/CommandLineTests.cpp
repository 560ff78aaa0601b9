#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Utilities/CommandLine.h"

namespace
{
class CommandLine : public ::testing::Test
{
protected:
    void TearDown() override { SetCommandLineArguments(0, nullptr); }
};

typedef std::vector<std::string> Values;
}

TEST_F(CommandLine, SwitchesTakeOneDashAndIgnoreCase)
{
    const char* argv[] = {"/app/player", "-BatchMode", "--automated", "automated", "-a", "1", "2", "-b", "3", "-A", "9"};
    SetCommandLineArguments(11, argv);
    EXPECT_EQ(GetCommandLineArgumentCount(), 11);
    EXPECT_EQ(GetCommandLineArguments(), argv);

    EXPECT_TRUE(HasCommandLineArgument("batchmode"));
    EXPECT_TRUE(HasCommandLineArgument("BATCHMODE"));
    EXPECT_FALSE(HasCommandLineArgument("automated"));
    EXPECT_FALSE(HasCommandLineArgument("batch"));
    EXPECT_FALSE(IsInteractiveSession());

    // The values after the first occurrence, up to the next switch.
    EXPECT_EQ(GetValuesForCommandLineArgument("a"), (Values{"1", "2"}));
    EXPECT_EQ(GetValuesForCommandLineArgument("b"), (Values{"3"}));
    EXPECT_EQ(GetValuesForCommandLineArgument("c"), Values{});
    EXPECT_EQ(GetFirstValueForCommandLineArgument("a"), "1");
    EXPECT_EQ(GetFirstValueForCommandLineArgument("c"), "");
}

// A test framework that takes its own flags out of the array after it was handed over leaves
// null entries within the count: they are neither switches nor values.
TEST_F(CommandLine, NullEntriesLeftInTheArrayAreSkipped)
{
    const char* argv[] = {"/app/test", "-a", "1", nullptr, nullptr};
    SetCommandLineArguments(5, argv);
    EXPECT_TRUE(HasCommandLineArgument("a"));
    EXPECT_FALSE(HasCommandLineArgument("batchmode"));
    EXPECT_EQ(GetValuesForCommandLineArgument("a"), (Values{"1"}));
}

TEST_F(CommandLine, SessionsAreInteractiveWithoutBatchModeOrAutomated)
{
    struct Case
    {
        std::vector<const char*> arguments;
        bool interactive;
    };
    const Case cases[] = {
        {{"/app/player"}, true},
        {{"/app/player", "-automated"}, false},
        {{"/app/player", "-AUTOMATED", "x"}, false},
        {{"/app/player", "batchmode", "--batchmode"}, true},
        // The program path is an argument like the others.
        {{"-batchmode"}, false},
    };
    for (const Case& c : cases)
    {
        SetCommandLineArguments((int)c.arguments.size(), c.arguments.data());
        EXPECT_EQ(IsInteractiveSession(), c.interactive) << c.arguments.back();
    }
    SetCommandLineArguments(0, nullptr);
    EXPECT_TRUE(IsInteractiveSession());
    EXPECT_FALSE(HasCommandLineArgument("batchmode"));
}
