/*
 * Hands the same bytes to three independent text parsers and aborts when an answer leaves its
 * range, so that a wrong value stops a fuzz run just as a crash does.
 */
#include "tests/fuzz/PlatformTextHarness.h"

#include <cstdlib>
#include <string_view>

#include "platform/apple/DeviceInfo.h"
#include "platform/apple/SystemLanguage.h"

PlatformTextReport ReadPlatformTexts(const uint8_t* data, size_t size)
{
    // The view carries its own length, so the bytes need no terminator and may contain zeros.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    PlatformTextReport report;
    report.memoryMB = apple::ParseMemTotalMB(text);
    report.language = apple::SystemLanguageFromName(text);
    report.generation = apple::DeviceGenerationFromModel(text);
    // Answers outside their ranges are faults of the readers.
    bool generationKnown = (report.generation >= 0 && report.generation <= 24) ||
                           (report.generation >= 10001 && report.generation <= 10003);
    if (report.memoryMB < -1 || report.language < 0 || report.language > 40 || !generationKnown)
        std::abort();
    return report;
}
