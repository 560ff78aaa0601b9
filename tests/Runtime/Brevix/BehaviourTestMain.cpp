// The script behaviour tests run on a process set up as the player sets it up, with the
// engine's classes initialised and the message registry built, so that behaviours join
// the real managers on real game objects.
#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "support/TestMain.h"

ORMEL_TEST_MAIN(int argc, char** argv)
{
    bridgetest::SetUpBridgeProcess(argc, argv);
    CreateMessageRegistry();
    RunClassInitHooks();
    BuildMessageRegistry();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    bridgetest::TearDownBridgeProcess();
    return result;
}
