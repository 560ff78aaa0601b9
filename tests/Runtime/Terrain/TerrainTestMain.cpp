// Terrain tests run on an engine started as the player starts it, physics included (its class
// hooks start the kit), so that heightmaps build real height fields.

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"

int main(int argc, char** argv)
{
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    InitializeManagerContextClassIDs();
    CreateMessageRegistry();
    RunClassInitHooks();
    RunClassGraphicsInitHooks();
    BuildMessageRegistry();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    RunClassCleanupHooks();
    FreeMessageDefinitions();
    EngineProcessTeardown();
    return result;
}
