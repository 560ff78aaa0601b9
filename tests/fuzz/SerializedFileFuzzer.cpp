// libFuzzer entry: every input is opened as a serialized file, from memory and from disk,
// and every object it lists is read and destroyed.

#include <unistd.h>

#include <string>

#include "Runtime/Core/Files/FileSystem.h"
#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/SerializedFileHarness.h"

namespace
{
std::string& ScratchPath()
{
    static std::string path = "/tmp/ormel-fuzz-" + std::to_string(getpid()) + ".serialized";
    return path;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForSerializedFiles();
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadSerializedFileFromMemory(data, size);
    if (WriteBytesToFile(data, size, ScratchPath()))
        ReadSerializedFileFromDisk(ScratchPath());
    return 0;
}
