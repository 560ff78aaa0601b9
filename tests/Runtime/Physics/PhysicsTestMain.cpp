// 3D physics tests run on an engine started as the player starts it, with the kit's record
// on while physics starts, so that the start-up's calls can be checked afterwards.

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "platform/physics_kit/KitRecord.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"
#include "support/TestMain.h"

physkit::KitRecord& StartupKitRecord()
{
    static physkit::KitRecord record;
    return record;
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    InitializeManagerContextClassIDs();
    CreateMessageRegistry();
    physkit::SetKitRecording(true);
    RunClassInitHooks();
    physkit::SetKitRecording(false);
    StartupKitRecord() = physkit::GetKitRecord();
    physkit::ClearKitRecord();
    RunClassGraphicsInitHooks();
    BuildMessageRegistry();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    RunClassCleanupHooks();
    FreeMessageDefinitions();
    EngineProcessTeardown();
    return result;
}
