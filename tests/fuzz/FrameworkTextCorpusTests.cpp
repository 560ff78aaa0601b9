// The framework-text fuzz target's seeds and corpus as ordinary tests: the seeds give what the
// routines give for them, and every corpus file, every prefix of it and every copy with one byte
// changed runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/framework_text.

#include <gtest/gtest.h>

#include <map>

#include "Runtime/Core/Log/LogMessage.h"
#include "support/GameProcess.h"
#include "tests/fuzz/FrameworkTextHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "support/TestMain.h"

namespace
{
// Repeated keys are reported on every run.
class QuietFrameworkConsole
{
public:
    QuietFrameworkConsole() { SetConsoleOutputHook([](int, const char*, va_list) { return 0; }); }
    ~QuietFrameworkConsole() { SetConsoleOutputHook(nullptr); }
};
} // namespace

TEST(FrameworkTextSeeds, EachSeedGivesWhatItsRoutineGives)
{
    QuietFrameworkConsole quiet;
    struct Expected
    {
        std::string raised;
        size_t length;
    };
    const std::map<std::string, Expected> expected = {
        // Two lam-alef pairs leave one code unit each.
        {"shape_sentence", {"", 29}},
        {"shape_persian_second", {"", 11}},
        // U+FFFF and the alef of the lam-alef go.
        {"shape_odd_units", {"", 8}},
        {"break_arabic", {"", 28}},
        {"break_no_spaces", {"", 18}},
        {"html_page", {"", 18}},
        {"html_open_link", {"ArgumentOutOfRangeException", 0}},
        {"config_lines", {"", 3}},
        {"config_crlf", {"", 2}},
        // The repeated key is taken once; the empty and the lonely line become the next key's.
        {"config_repeated", {"", 2}},
        {"config_cut", {"ArgumentOutOfRangeException", 0}},
        {"config_numbers", {"", 4}},
        // A link left open in its last five characters is no code.
        {"kit_markup_codes", {"", 32}},
        {"kit_markup_short", {"", 2}},
        // Two breaks inserted: one in the word of six, one after the ideograph's third unit.
        {"kit_layout_words", {"", 33}},
        // "ab\nba ": the first space becomes the break, the second line stops at the third word.
        {"kit_layout_two_lines", {"", 6}},
        // Kept to its character count, and the negative space leaves room for the rest.
        {"kit_layout_hostile", {"", 49}},
        // The processed text keeps the character count of the text.
        {"kit_label_shrink", {"", 45}},
        {"kit_label_hostile", {"", 0}},
        // Entries of the table, the header's "KEY" among them; the duplicate is not one, and a
        // record left open at the end is none.
        {"kit_table", {"", 6}},
        {"kit_table_open_quote", {"", 1}},
        {"kit_table_one_cell", {"", 0}},
        // Text after the quote that closes the header's last cell: damaged in its first
        // record, so nothing loads.
        {"kit_table_stray_quotes", {"", 0}},
        {"kit_dictionary", {"", 2}},
        // Entries of all kinds: k, o, i, t and a; the damaged files count none.
        {"strings_file", {"", 5}},
        {"strings_arabic", {"", 1}},
        {"strings_stray_tag", {"", 0}},
        {"strings_open_quote", {"", 0}},
        {"strings_attribute_in_value", {"", 1}},
        {"strings_no_closer", {"", 0}},
        // Kept to its limit of 9 by every way in, then one character deleted.
        {"kit_input_name", {"", 8}},
        // The digits of every way in after one sign and one point.
        {"kit_input_float", {"", 16}},
        // The rows of a language table, the first line included; a line longer than the first
        // is refused; without a context column the context lookups are refused.
        {"language_table", {"", 4}},
        {"language_table_crlf_no_final_feed", {"ArgumentOutOfRangeException", 0}},
        {"language_table_long_line", {"ArgumentOutOfRangeException", 0}},
        {"language_table_no_tabs", {"ArgumentOutOfRangeException", 0}},
    };
    for (const auto& [name, bytes] : FrameworkTextSeeds())
    {
        SCOPED_TRACE(name);
        FrameworkTextReport report = RunFrameworkTextInput(bytes.data(), bytes.size());
        EXPECT_EQ(report.fault, "");
        ASSERT_EQ(expected.count(name), 1u);
        EXPECT_EQ(report.raised, expected.at(name).raised);
        EXPECT_EQ(report.length, expected.at(name).length);
    }
    WriteSeedFiles(FrameworkTextSeeds(), "framework_text");
}

TEST(FrameworkTextCorpus, CutAndChangedTextsRunWithoutAFault)
{
    QuietFrameworkConsole quiet;
    int faults = 0;
    int files = ReplayCorpusFiles(ORMEL_FRAMEWORK_TEXT_CORPUS, [&](const uint8_t* data, size_t size) {
        FrameworkTextReport report = RunFrameworkTextInput(data, size);
        if (!report.fault.empty() && ++faults <= 5)
            ADD_FAILURE() << report.fault << " (" << size << " bytes)";
    });
    EXPECT_GT(files, 0) << ORMEL_FRAMEWORK_TEXT_CORPUS;
    EXPECT_EQ(faults, 0);
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    ormel::support::StartGameTestProcess(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    ormel::support::EndGameProcess();
    return result;
}
