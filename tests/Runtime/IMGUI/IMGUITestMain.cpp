// The GUI tests run on a set-up memory manager with the engine's start-up callbacks run (the
// input event queue is made by one), as the player has them.

#include <gtest/gtest.h>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Threads/Thread.h"
#include "support/TestMain.h"

ORMEL_TEST_MAIN(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    RunStartupCallbacks();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    RunShutdownCallbacks();
    return result;
}
