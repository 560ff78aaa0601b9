// The script runtime starts once, then the engine's internal calls are registered from the
// start-up's registration list, as the bridge does at start-up before any script runs.
#include <gtest/gtest.h>

#include "Runtime/Core/Misc/ModuleRegistration.h"
#include "platform/script_runtime/Runtime.h"
#include "support/TestMain.h"

namespace
{
void AddToRuntime(const char* name, const void* function)
{
    brevix::RegisterInternalCall(name, const_cast<void*>(function));
}
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    brevix::Initialize("BREVIX Root Domain", argc, argv);
    RegisterAllInternalCalls(AddToRuntime);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
