// The "WebSettings" fuzz target's seeds and corpus as ordinary tests: each seed gives its answer,
// its refused lines and the bases it sets, and every corpus file, every prefix of it and every
// copy with one byte changed runs without a fault, in a process started as the player starts it
// (the framework tests' main).
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/web_settings.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/WebSettingsHarness.h"

TEST(WebSettingsSeeds, EachSeedGivesItsAnswerRefusalsAndBases)
{
    struct Expected
    {
        bool good;
        int refused;
        std::string gameServer; // empty: kept
        bool displayNames;
    };
    const std::map<std::string, Expected> expected = {
        {"both_bases", {true, 0, "https://games.example.invalid", true}},
        {"comments_crlf_and_padding", {true, 0, "http://127.0.0.1:8080", false}},
        {"refused_lines", {false, 2, "", true}},
        {"empty_value_and_equals_only", {false, 2, "", false}},
        {"the_last_line_wins", {true, 0, "https://second.invalid", false}},
        {"lone_returns_and_bad_utf8", {false, 1, "https://g\xc3\xa9.invalid", false}},
        {"empty", {true, 0, "", false}},
    };
    for (const auto& [name, bytes] : WebSettingsSeeds())
    {
        SCOPED_TRACE(name);
        WebSettingsReport report = RunWebSettingsInput(bytes.data(), bytes.size());
        EXPECT_EQ(report.fault, "");
        ASSERT_EQ(expected.count(name), 1u);
        const Expected& want = expected.at(name);
        EXPECT_EQ(report.good, want.good);
        EXPECT_EQ(report.refused, want.refused);
        EXPECT_EQ(report.gameServerBase, want.gameServer);
        EXPECT_EQ(report.displayNamesSet, want.displayNames);
    }
    WriteSeedFiles(WebSettingsSeeds(), "web_settings");
}

TEST(WebSettingsCorpus, CutAndChangedSettingsRunWithoutAFault)
{
    int faults = 0;
    int files = ReplayCorpusFiles(ORMEL_WEB_SETTINGS_CORPUS, [&](const uint8_t* data, size_t size) {
        WebSettingsReport report = RunWebSettingsInput(data, size);
        if (!report.fault.empty() && ++faults <= 5)
            ADD_FAILURE() << report.fault << " (" << size << " bytes)";
    });
    EXPECT_GT(files, 0) << ORMEL_WEB_SETTINGS_CORPUS;
    EXPECT_EQ(faults, 0);
}
