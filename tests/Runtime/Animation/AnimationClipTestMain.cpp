// The clip tests run on an engine started as the player starts it, with one more message
// handler before the registry is built: animators record "OnDidModifyMotion", standing in
// for the controllers that link themselves to their clips.

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "tests/Runtime/Animation/AnimationClipTestSupport.h"

std::vector<InstanceID>& MotionModifiedReceivers()
{
    static std::vector<InstanceID> receivers;
    return receivers;
}

namespace
{
void RecordMotionModified(Object* receiver, int, MessageData&)
{
    MotionModifiedReceivers().push_back(receiver->GetInstanceID());
}
} // namespace

int main(int argc, char** argv)
{
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    CreateMessageRegistry();
    RunClassInitHooks();
    RegisterMessageHandler(kClassAnimator, kDidModifyMotion, RecordMotionModified, kMessageParameterNone);
    RunClassGraphicsInitHooks();
    BuildMessageRegistry();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    RunClassCleanupHooks();
    FreeMessageDefinitions();
    RunShutdownCallbacks();
    return result;
}
