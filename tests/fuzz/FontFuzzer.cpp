// libFuzzer entry: every input reaches the fonts as picked by its first byte: font file bytes
// as a dynamic font's data, a Font's stored form, a rich-text change list, or a file in a
// scanned font folder (FontHarness.h).

#include "tests/fuzz/FontHarness.h"
#include "tests/fuzz/FuzzerStart.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFontFuzzing();
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunTaggedFontInput(data, size);
    return 0;
}
