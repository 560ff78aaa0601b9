// The device services' tests run on the bridge tests' process, with a screen manager for the
// script side's screen size.
#include <gtest/gtest.h>

#include "Runtime/iOS/ScreenManager.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "support/TestMain.h"

ORMEL_TEST_MAIN(int argc, char** argv)
{
    bridgetest::SetUpBridgeProcess(argc, argv);
    CreateScreenManager();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    ReleaseScreenManager();
    bridgetest::TearDownBridgeProcess();
    return result;
}
