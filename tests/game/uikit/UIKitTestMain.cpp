// The UI kit's tests run in a process started as the player starts it, without a data folder.
#include <gtest/gtest.h>

#include "support/GameProcess.h"
#include "support/TestMain.h"

ORMEL_TEST_MAIN(int argc, char** argv)
{
    ormel::support::StartGameTestProcess(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    ormel::support::EndGameProcess();
    return result;
}
