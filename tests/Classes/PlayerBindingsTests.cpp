// The script runtime started as the player starts it, with everything the player links:
// every internal call that a script class describes, or that script code makes a slot for,
// resolves to its native side, so that no
// script call of the running game meets an unregistered name.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "platform/script_runtime/Runtime.h"
#include "support/InternalCallTexts.h"
#include "support/TestMain.h"

TEST(PlayerBindings, EveryDeclaredInternalCallIsRegisteredAtStartUp)
{
    int declared = 0;
    std::string missing;
    for (brevix::Class* klass : brevix::AllClasses())
    {
        if (klass->image == brevix::CorlibImage())
            continue;
        brevix::EnsureMembers(klass);
        for (const brevix::Method* method : brevix::ClassMethods(klass))
        {
            if ((method->flags & brevix::kMethodInternalCall) == 0)
                continue;
            std::string text = ormel::support::InternalCallText(klass, method);
            ++declared;
            if (brevix::ResolveInternalCall(text) == nullptr)
                missing += text + "\n";
        }
    }
    // And every slot that script code made to resolve a call by its text.
    for (const std::string& text : brevix::DeclaredInternalCalls())
    {
        ++declared;
        if (brevix::ResolveInternalCall(text) == nullptr)
            missing += text + "\n";
    }
    EXPECT_EQ(missing, "");
    // The families of the engine's script API: objects, transforms, behaviours, time,
    // random numbers, debug output, preferences, the math types and more.
    EXPECT_GT(declared, 200);
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    EngineProcessSetup();
    StartScriptRuntime();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
