// The script runtime starts once per test program, as it does once per process.
#include <gtest/gtest.h>

#include "platform/script_runtime/Runtime.h"
#include "support/TestMain.h"

ORMEL_TEST_MAIN(int argc, char** argv) {
    brevix::Initialize("BREVIX Root Domain", argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
