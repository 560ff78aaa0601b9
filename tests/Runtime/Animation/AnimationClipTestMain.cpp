// The clip and animator-asset tests run on an engine started as the player starts it, with
// more message handlers before the registry is built: animators record "OnDidModifyMotion",
// standing in for the controllers that link themselves to their clips, and
// "OnDidModifyAvatar" and "OnDidModifyAnimatorController", standing in for the animators
// that bind to avatars and controllers.

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "tests/Runtime/Animation/AnimationClipTestSupport.h"
#include "support/TestMain.h"

std::vector<InstanceID>& MotionModifiedReceivers()
{
    static std::vector<InstanceID> receivers;
    return receivers;
}

std::vector<AssetMessage>& AssetMessages()
{
    static std::vector<AssetMessage> messages;
    return messages;
}

std::function<void(Object&, const std::string&)>& AssetMessageHook()
{
    static std::function<void(Object&, const std::string&)> hook;
    return hook;
}

namespace
{
void RecordMotionModified(Object* receiver, int, MessageData&)
{
    MotionModifiedReceivers().push_back(receiver->GetInstanceID());
}

void RecordAssetMessage(Object* receiver, int messageID, MessageData&)
{
    const std::string name = GetMessageRegistry()->GetMessageName(messageID);
    AssetMessages().push_back({receiver->GetInstanceID(), name});
    if (AssetMessageHook())
        AssetMessageHook()(*receiver, name);
}
} // namespace

ORMEL_TEST_MAIN(int argc, char** argv)
{
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    CreateMessageRegistry();
    RunClassInitHooks();
    RegisterMessageHandler(kClassAnimator, kDidModifyMotion, RecordMotionModified, kMessageParameterNone);
    RegisterMessageHandler(kClassAnimator, kDidModifyAvatar, RecordAssetMessage, kMessageParameterNone);
    RegisterMessageHandler(kClassAnimator, kDidModifyAnimatorController, RecordAssetMessage, kMessageParameterNone);
    RunClassGraphicsInitHooks();
    BuildMessageRegistry();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    RunClassCleanupHooks();
    FreeMessageDefinitions();
    RunShutdownCallbacks();
    return result;
}
