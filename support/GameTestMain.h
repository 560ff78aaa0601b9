#pragma once
// The main of the game's test programs: a process started as the player starts it, without a
// data folder, on preferences of its own. The machine's preferences file is shared by every
// program that runs there (the player, other test programs running at the same time), and what
// they save there (bought upgrades, the wallet, the driver) would otherwise decide what these
// tests read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/apple/UserDefaults.h"
#include "support/GameProcess.h"

namespace ormel::support
{
inline int RunGameTestProgram(int argc, char** argv, const char* name)
{
    const std::string preferences =
        (std::filesystem::temp_directory_path() / ("ormel-" + std::string(name) + "-prefs-" + std::to_string(getpid())))
            .string();
    apple::SetUserDefaultsPath(preferences);
    StartGameTestProcess(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    EndGameProcess();
    for (const char* suffix : {"", ".last"})
        std::filesystem::remove(preferences + suffix);
    return result;
}
} // namespace ormel::support
