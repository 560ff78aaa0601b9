// The bridge's test programs run on a process set up as the player sets it up.
#include <gtest/gtest.h>

#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "support/TestMain.h"

ORMEL_TEST_MAIN(int argc, char** argv)
{
    bridgetest::SetUpBridgeProcess(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    bridgetest::TearDownBridgeProcess();
    return result;
}
