// The serialized-file and script-field corpus tests run on the engine the fuzz targets start:
// every class, the message registry, and the script runtime with the event classes.
#include <gtest/gtest.h>

#include "tests/fuzz/ScriptEventHarness.h"
#include "tests/fuzz/SerializedFileHarness.h"
#include "support/TestMain.h"

ORMEL_TEST_MAIN(int argc, char** argv)
{
    StartEngineForSerializedFiles();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    fuzzevents::StopEngineWithEvents();
    return result;
}
