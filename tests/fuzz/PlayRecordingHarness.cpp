/*
 * Parses a text as a play recording and checks the parser against the writer, aborting on a broken
 * rule so that a fuzz run stops there. The seeds feed the same path with both accepted and refused
 * texts.
 */
#include "tests/fuzz/PlayRecordingHarness.h"

#include <cstdlib>
#include <string_view>

#include "Classes/PlayRecording.h"

PlayRecordingFuzzReport ReadPlayRecordingInput(const uint8_t* data, size_t size)
{
    PlayRecordingFuzzReport report;
    PlayRecording recording;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    report.read = ParsePlayRecording(text, recording, report.error);
    if (!report.read)
    {
        if (report.error.empty())
            std::abort();
        return report;
    }
    report.events = recording.events.size();
    const std::string written = WritePlayRecording(recording);
    PlayRecording again;
    std::string error;
    // The parse comes first because it fills again for the other checks. The comparison is with
    // the first writing, not the input, whose line ends may differ.
    if (!ParsePlayRecording(written, again, error) || WritePlayRecording(again) != written ||
        again.events.size() != recording.events.size())
        std::abort();
    return report;
}

std::vector<std::pair<const char*, std::string>> PlayRecordingSeeds()
{
    // Ends in a newline, so each seed continues with its own event lines. Keep tap_and_race first:
    // the corpus test takes it by index and expects nine events, the end line not counted.
    const std::string head = "play recording 1\nsize 1136 640\nstep 0.033333335\nclock 100\nseed 1\n";
    return {
        {"tap_and_race", head + "0 touch down 0 568 320\n2 touch up 0 568 320\n2 capture intro\n"
                                "40 key down 27\n41 key up 27\n300 race touch\n300 race wheel 0.5 0.86 0\n"
                                "301 race pointer down\n302 race turbo\nend 400 quit\n"},
        {"crlf", "play recording 1\r\nsize 1 1\r\nstep 1\r\nclock 0\r\nseed 0\r\n# keys\r\n"
                 "0 key down 273\r\n0 key up 273\r\nend 1\r\n"},
        {"bare", head + "end 1\n"},
        {"truncated", head + "3 touch down 0 1"},
        {"no_end", head + "3 race go\n"},
        {"backwards", head + "5 key down 1\n4 key up 1\nend 9\n"},
        {"twice", head + "1 capture a\n2 capture a\nend 3\n"},
        {"bad_action", head + "1 race wheel 1 nan 0\nend 2\n"},
    };
}
