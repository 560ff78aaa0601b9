// The application tests' process: the bridge tests' set-up, with the user defaults (the
// quality level, the installation's identifier) kept in a folder of the run's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/apple/UserDefaults.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "support/TestMain.h"

ORMEL_TEST_MAIN(int argc, char** argv)
{
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("ormel-application-" + std::to_string(getpid()));
    apple::SetUserDefaultsPath((folder / "UserDefaults").string());
    bridgetest::SetUpBridgeProcess(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    bridgetest::TearDownBridgeProcess();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return result;
}
