// The input tests run on the bridge tests' process with the classes' first initialisation
// done, as the player does it: the input manager's class builds the key-name tables there.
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
