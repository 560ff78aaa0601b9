// The race core's tests run in a process started as the player starts it, without a data
// folder, on preferences of their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/apple/UserDefaults.h"
#include "support/GameProcess.h"

int main(int argc, char** argv)
{
    std::string preferences =
        (std::filesystem::temp_directory_path() / ("ormel-race-prefs-" + std::to_string(getpid()))).string();
    apple::SetUserDefaultsPath(preferences);
    ormel::support::StartGameProcess(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    ormel::support::EndGameProcess();
    for (const char* suffix : {"", ".last"})
        std::filesystem::remove(preferences + suffix);
    return result;
}
