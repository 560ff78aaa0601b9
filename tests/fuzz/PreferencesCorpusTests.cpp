// The saved data's fuzz target's seeds and corpus as ordinary tests: good values, arrays,
// files and settings read back, damaged ones read as defaults with a logged error, and every
// corpus file, every prefix of it and every copy with one byte changed runs without a fault
// and without a script exception escaping a getter.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/preferences.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <unistd.h>

#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "platform/apple/UserDefaults.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/LogTally.h"
#include "tests/fuzz/PreferencesHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/StoredFormSupport.h"
#include "support/TestMain.h"

TEST(PreferencesFuzzSeeds, GoodInputsReadBackAndDamagedOnesReadAsDefaultsWithAnError)
{
    const std::set<std::string> good = {"value_int",   "value_text",    "array_ints",    "array_floats",
                                        "array_bools", "array_strings", "file_good",     "settings_good",
                                        "file_typed",  "array_vector2s", "array_quaternion", "repair_good",
                                        "repair_far_future", "cloud_largest"};
    // Read as the defaults, and rightly so without an error: a cloud balance below the local one
    // or a key without an integer, a deadline long past (the kart refills at once).
    const std::set<std::string> quiet = {"cloud_negative", "cloud_no_value", "repair_far_past"};
    for (const auto& [name, bytes] : PreferencesSeeds())
    {
        LogRecorder log;
        PreferencesFuzzReport report = RunPreferencesInput(bytes.data(), bytes.size());
        EXPECT_EQ("", report.raised) << name;
        if (quiet.count(name) != 0)
        {
            EXPECT_EQ(0, report.read) << name;
        }
        else if (good.count(name) != 0)
        {
            EXPECT_GT(report.read, 0) << name;
        }
        else
        {
            EXPECT_GT(log.Count(), 0u) << name << ": a damaged input is reported";
        }
    }
    WriteSeedFiles(PreferencesSeeds(), "preferences");
}

TEST(PreferencesFuzzCorpus, ValuesArraysFilesAndSettingsRunSafely)
{
    LogTally quiet;
    quiet.SuspendStackTraces(LogStackTraceProvider);
    ReadCutAndChangedCorpus(ORMEL_PREFERENCES_CORPUS, {0x80},
                            [](const uint8_t* data, size_t size) {
                                PreferencesFuzzReport report = RunPreferencesInput(data, size);
                                ASSERT_EQ("", report.raised);
                            });
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    std::string preferences =
        (std::filesystem::temp_directory_path() / ("ormel-prefs-fuzz-" + std::to_string(getpid()))).string();
    ormel::support::StartGameTestProcess(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    ormel::support::EndGameProcess();
    std::filesystem::remove_all(preferences);
    return result;
}
