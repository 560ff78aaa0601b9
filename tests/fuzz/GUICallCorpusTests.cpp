// The GUI call fuzz target's corpus as an ordinary test: the seeds (plain and broken strings for
// every call, layouts with best fit, rich text, sizes and extents that are negative, huge or not
// numbers, anchors and overflow modes out of range, and no font) do what they should, and every
// corpus file, every prefix of it and every copy with one byte changed runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "tests/fuzz/GUICallHarness.h"
#include "tests/fuzz/StoredFormSupport.h"
#include "support/TestMain.h"

namespace gui_call_corpus
{
namespace
{
// Takes the place of the engine's console output while a test runs. It ignores the format and its
// arguments and reports zero characters, so the messages that broken inputs provoke don't fill the
// test log.
int Swallow(int, const char*, va_list)
{
    return 0;
}

// One prepared input together with the outcome the seed test expects of it.
struct Seed
{
    // Labels the seed in a failure trace and becomes its file name, so it has to be unique and fit
    // for a path: "populate_plain" is written as "populate_plain.call".
    std::string name;
    std::vector<uint8_t> bytes;
    // The value the populate call should return. Seeds for the other calls never set that part of
    // the report, so they expect false, as does populating without a font.
    bool generated;
};

// Builds each input from the default settings and changes just the fields its name speaks of, so a
// failing seed points at those fields. The bytes come from MakeGUICallInput, which keeps them in
// step with what the harness reads.
std::vector<Seed> MakeSeeds()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Still a finite float, but close to the largest one (about 3.4e38): doubling it already gives
    // infinity, so sums and products of layout values overflow.
    const float huge = 3.0e38f;
    const std::vector<uint16_t> plain = {'A', 'b', ' ', 'A', '\n', 'A'};
    // A lone high surrogate, a lone low one, a pair in the wrong order and a whole pair.
    const std::vector<uint16_t> broken = {'A', 0xD800, 'b', 0xDC00, 0xDFFF, 0xDBFF, 0xD83D, 0xDE00, 'A'};
    // Reads as <b>A</b><size=99999>A followed by a lone high surrogate. The bold tag is closed,
    // the size tag never is, and its number is far beyond the default largest size of 30.
    const std::vector<uint16_t> rich = {'<', 'b', '>', 'A', '<', '/', 'b', '>', '<', 's', 'i', 'z', 'e', '=',
                                        '9', '9', '9', '9', '9', '>', 'A', 0xD800};
    // Hands a fresh copy of the defaults to the given change and returns it, so no seed sees
    // another one's changes.
    auto settings = [](auto change) {
        GUICallSettings s = DefaultGUICallSettings();
        change(s);
        return s;
    };
    const GUICallSettings plainSettings = DefaultGUICallSettings();
    return {
        {"set_text_broken", MakeGUICallInput(kGUICallTextSetText, plainSettings, broken), false},
        {"style_name_broken", MakeGUICallInput(kGUICallStyleName, plainSettings, broken), false},
        {"control_name_broken", MakeGUICallInput(kGUICallControlName, plainSettings, broken), false},
        {"font_characters_broken", MakeGUICallInput(kGUICallFontCharacters, plainSettings, broken), false},
        {"font_characters_huge_size",
         MakeGUICallInput(kGUICallFontCharacters, settings([](GUICallSettings& s) { s.fontSize = 1 << 30; s.fontStyle = -5; }), plain),
         false},
        {"populate_plain", MakeGUICallInput(kGUICallPopulate, plainSettings, plain), true},
        {"populate_broken", MakeGUICallInput(kGUICallPopulate, plainSettings, broken), true},
        {"populate_rich_best_fit",
         MakeGUICallInput(kGUICallPopulate, settings([](GUICallSettings& s) { s.flags = 1 | 2 | 4; }), rich), true},
        {"populate_negative",
         MakeGUICallInput(kGUICallPopulate, settings([](GUICallSettings& s) {
                              // The limits are reversed as well as negative: the smallest size,
                              // -3, lies above the largest, -100.
                              s.fontSize = -40;
                              s.minSize = -3;
                              s.maxSize = -100;
                              s.flags = 2;
                              s.extentsX = -50.0f;
                              s.extentsY = -1.0f;
                              s.lineSpacing = -2.0f;
                          }),
                          plain),
         true},
        {"populate_not_numbers",
         MakeGUICallInput(kGUICallPopulate, settings([&](GUICallSettings& s) {
                              // The sizes, modes and limits keep their defaults here, so only the
                              // floating-point arguments are out of the ordinary.
                              s.extentsX = nan;
                              s.extentsY = nan;
                              s.pivotX = nan;
                              s.pivotY = huge;
                              s.lineSpacing = nan;
                              s.color[0] = nan;
                              s.color[1] = -huge;
                          }),
                          plain),
         true},
        {"populate_huge",
         MakeGUICallInput(kGUICallPopulate, settings([&](GUICallSettings& s) {
                              // 1 << 24 is 16777216, past which a float no longer holds every
                              // whole number. The largest size is the top of int32_t, where adding
                              // one would overflow.
                              s.fontSize = 1 << 24;
                              s.minSize = 1 << 24;
                              s.maxSize = 0x7fffffff;
                              s.flags = 2 | 8;
                              s.extentsX = huge;
                              s.extentsY = std::numeric_limits<float>::infinity();
                              s.lineSpacing = huge;
                          }),
                          plain),
         true},
        {"populate_modes_out_of_range",
         MakeGUICallInput(kGUICallPopulate, settings([](GUICallSettings& s) {
                              // Each mode is wrong in its own way, some below zero and some well
                              // above small enumerator values, so a check of only one end of the
                              // range doesn't cover them all.
                              s.anchor = -7;
                              s.verticalOverflow = 9;
                              s.horizontalOverflow = -1;
                              s.fontStyle = 77;
                          }),
                          plain),
         true},
        {"populate_without_font",
         MakeGUICallInput(kGUICallPopulate, settings([](GUICallSettings& s) { s.flags = 16; }), plain), false},
    };
}
} // namespace

// Runs the seeds in list order on the harness's shared objects, so a seed meets whatever state the
// earlier ones left in the font, the style and the generator.
TEST(GUICallSeeds, EverySeedDoesWhatItShould)
{
    SetConsoleOutputHook(Swallow);
    StartGUICallFuzzing();
    // Null in an ordinary run, and then nothing is written.
    const char* folder = std::getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const Seed& seed : MakeSeeds())
    {
        SCOPED_TRACE(seed.name);
        const GUICallReport report = RunGUICallInput(seed.bytes.data(), seed.bytes.size());
        // False if the call ended in a script exception, so every seed, broken strings included,
        // has to return normally.
        EXPECT_TRUE(report.completed);
        EXPECT_TRUE(report.countsHold);
        EXPECT_EQ(report.generated, seed.generated);
        if (folder != nullptr)
        {
            // Written even when an expectation above has failed, since EXPECT macros don't end the
            // test.
            EXPECT_TRUE(WriteBytesToFile(seed.bytes.data(), seed.bytes.size(), JoinPath(folder, seed.name + ".call")));
        }
    }
    // Takes the hook out again, so that later tests in this process don't lose their output.
    SetConsoleOutputHook(nullptr);
}

TEST(GUICallCorpus, CutAndChangedInputsRunSafely)
{
    SetConsoleOutputHook(Swallow);
    StartGUICallFuzzing();
    // Only the counts are checked. A cut or changed input may well name another call, throw a
    // script exception or generate nothing, and none of that is a failure.
    ReadCutAndChangedCorpus(ORMEL_GUI_CALL_CORPUS, {0xff}, [](const uint8_t* data, size_t size) {
        const GUICallReport report = RunGUICallInput(data, size);
        EXPECT_TRUE(report.countsHold);
    });
    SetConsoleOutputHook(nullptr);
}

} // namespace gui_call_corpus

ORMEL_TEST_MAIN(int argc, char** argv)
{
    // Runs before either test puts its console hook in, so start-up messages still show. The
    // tests' own calls then return at once.
    StartGUICallFuzzing();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
