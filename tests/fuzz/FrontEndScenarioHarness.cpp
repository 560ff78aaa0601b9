/*
 * Parses bytes as a scenario and aborts unless an accepted one survives being written, parsed and
 * written again. Refused text ends the run early, provided the parser gave a reason. The seeds are
 * texts in the same format, some complete and some cut short or out of order.
 */
#include "tests/fuzz/FrontEndScenarioHarness.h"

#include <cstdlib>
#include <string_view>

#include "Classes/FrontEndScenario.h"

FrontEndScenarioFuzzReport ReadFrontEndScenarioInput(const uint8_t* data, size_t size)
{
    FrontEndScenarioFuzzReport report;
    FrontEndScenario scenario;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    report.read = ParseFrontEndScenario(text, scenario, report.error);
    if (!report.read)
    {
        // A refusal must explain itself, so an empty message counts as a failure.
        if (report.error.empty())
            std::abort();
        return report;
    }
    report.events = scenario.events.size();
    const std::string written = WriteFrontEndScenario(scenario);
    FrontEndScenario again;
    std::string error;
    // The second write runs only once the parse has succeeded. The written text is compared with
    // its own rewrite, not with the input, whose spelling may differ.
    if (!ParseFrontEndScenario(written, again, error) || WriteFrontEndScenario(again) != written ||
        again.events.size() != scenario.events.size())
        std::abort();
    return report;
}

std::vector<std::pair<const char*, std::string>> FrontEndScenarioSeeds()
{
    const std::string head = "frontend scenario 1\nlevel Touch button demo\nsize "
                             "320 240\nstep 0.033333335\n"
                             "clock 100\nseed 1\n";
    // keys_crlf spells out its own header because head ends its lines with a bare newline.
    return {
        {"tap", head + "2 capture start\n3 touch down 0 160 99\n4 touch move 0 "
                       "170.5 -2\n5 touch up 0 170.5 -2\n"
                       "30 capture tapped\nend 31\n"},
        {"keys_crlf", "frontend scenario 1\r\nlevel L\r\nsize 1 1\r\nstep "
                      "1\r\nclock 0\r\nseed 0\r\n# keys\r\n"
                      "0 key down 273\r\n0 key up 273\r\nend 1\r\n"},
        {"bare", head + "end 0\n"},
        {"truncated", head + "3 touch down 0 1"},
        {"no_end", head + "3 touch down 0 1 1\n"},
        {"backwards", head + "5 key down 1\n4 key up 1\nend 9\n"},
        {"bad_name", head + "1 capture ../x\nend 2\n"},
        {"bad_number", head + "0 touch down 0 1e99 0\nend 1\n"},
    };
}
