// Audio tests run on an engine started as the player starts it, with the script runtime up for
// the manager's scratch arrays.

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "platform/script_runtime/Runtime.h"
#include "support/TestMain.h"

ORMEL_TEST_MAIN(int argc, char** argv)
{
    brevix::Initialize("Ormel Audio Tests", argc, argv);
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    CreateMessageRegistry();
    RunClassInitHooks();
    BuildMessageRegistry();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    RunClassCleanupHooks();
    FreeMessageDefinitions();
    RunShutdownCallbacks();
    return result;
}
