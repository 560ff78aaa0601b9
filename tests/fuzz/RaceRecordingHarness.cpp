/*
 * Checks that reading and writing a race recording undo each other. ReadRaceRecordingInput parses
 * any text and, if it is taken, writes it, parses the result and writes once more, comparing the
 * recordings through Same and the written texts as strings. A broken rule ends the process, so a
 * report that comes back means the checks held.
 */
#include "tests/fuzz/RaceRecordingHarness.h"

#include <cstdlib>
#include <string_view>

#include "Classes/RaceRecording.h"

namespace
{
// The sizes are compared before the loops, which index b by a's counts. A new field of
// RaceRecording has to be added here too, or its loss in writing goes unnoticed.
bool Same(const RaceRecording& a, const RaceRecording& b)
{
    if (a.seed != b.seed || a.level != b.level || a.endFrame != b.endFrame || a.hasResult != b.hasResult ||
        a.traceDigest != b.traceDigest || a.steps != b.steps || a.actions.size() != b.actions.size() ||
        a.finish.size() != b.finish.size())
        return false;
    for (size_t i = 0; i < a.actions.size(); ++i)
    {
        const RaceAction& x = a.actions[i];
        const RaceAction& y = b.actions[i];
        if (x.frame != y.frame || x.kind != y.kind || x.x != y.x || x.y != y.y || x.z != y.z)
            return false;
    }
    for (size_t i = 0; i < a.finish.size(); ++i)
        if (a.finish[i].kart != b.finish[i].kart || a.finish[i].place != b.finish[i].place ||
            a.finish[i].time != b.finish[i].time)
            return false;
    return true;
}
} // namespace

RaceRecordingFuzzReport ReadRaceRecordingInput(const uint8_t* data, size_t size)
{
    RaceRecordingFuzzReport report;
    RaceRecording recording;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    report.read = ParseRaceRecording(text, recording, report.error);
    if (!report.read)
    {
        if (report.error.empty())
            std::abort();
        return report;
    }
    report.actions = recording.actions.size();
    std::string written = WriteRaceRecording(recording);
    RaceRecording again;
    std::string error;
    // The order matters: the second parse fills again before Same reads it. The input itself is
    // not compared with the written text, since comments and line endings need not survive the
    // trip.
    if (!ParseRaceRecording(written, again, error) || !Same(recording, again) || WriteRaceRecording(again) != written)
        std::abort();
    return report;
}

std::vector<std::pair<const char*, std::string>> RaceRecordingSeeds()
{
    // Shared by the seeds that start with an ordinary header. Among the damaged ones, backwards
    // puts frame 4 after frame 5, and bad_number holds a value beyond the range of a float.
    const std::string head = "race recording 1\nseed 7\nlevel DemoCircuit\n";
    return {
        {"actions", head + "0 touch\n0 pointer down\n2 skip\n10 go\n10 wheel 0.103858829 0.994592071 0\n"
                           "70 powerup\n160 turbo\n500 pointer up\n500 release\nend 900\n"},
        {"result", head + "10 go\nresult 81aa836d1fdc8f9a 1279\nfinish Kart1 0 19.9\nfinish Kart2 1 24.2199993\n"
                          "end 1578\n"},
        {"comments_crlf", "race recording 1\r\n# made by hand\r\nseed 0\r\nlevel L\r\n0 go\r\nend 0\r\n"},
        {"bare", "race recording 1\nseed 4294967295\nlevel A-b_c.1\nend 1000000\n"},
        {"truncated", head + "0 touch\n10 g"},
        {"no_end", head + "0 touch\n"},
        {"backwards", head + "5 touch\n4 release\nend 9\n"},
        {"bad_number", head + "0 wheel 1e99 0 0\nend 1\n"},
    };
}
