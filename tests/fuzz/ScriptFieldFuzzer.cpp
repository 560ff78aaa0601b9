// libFuzzer entry: every input is read as the stored fields of an event holder, by the stored
// tree of the events' former layout and of the current one, and the events are invoked.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/ScriptEventHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzevents::StartEngineWithEvents();
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzevents::ReadEventFieldsFromMemory(data, size);
    return 0;
}
