// The saved data's tests run in a process started as the player starts it, without a data
// folder, on preferences of their own.
#include "support/GameTestMain.h"
#include "support/TestMain.h"

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return ormel::support::RunGameTestProgram(argc, argv, "save");
}
