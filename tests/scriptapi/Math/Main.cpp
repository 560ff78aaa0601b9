// The script runtime starts once, then the engine's math internal calls are registered,
// as the bridge does at start-up before any script runs.
#include <gtest/gtest.h>

#include "Runtime/ScriptBindings/MathBindings.h"
#include "platform/script_runtime/Runtime.h"

int main(int argc, char** argv)
{
    brevix::Initialize("BREVIX Root Domain", argc, argv);
    RegisterMathInternalCalls();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
