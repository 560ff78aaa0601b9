// The whole game played through as CI plays it (tests/Classes/PlayThroughTests.cpp): the player
// program on the game's bundle from tests/data/play/game_first.play on a fresh save, then
// game_second.play on the save it left a week later on the server's clock, against the game
// server (tools/gameserver) on loopback with the recordings' week and the two other players'
// times, headless, every capture compared with its golden image (a run that does not end with
// status 0 fails the benchmark).
//
// Two things are measured on the same runs:
// - Time: the two recordings' whole runs with the frames nobody reads left unrasterised (the
//   headless player's default, as in CI) against the same with every frame drawn
//   (ORMEL_DRAW_EVERY_FRAME=1), as a ratio with both times; the two kinds of run alternate.
// - Memory: the peak resident memory of the play-through (the larger of the two processes' peaks,
//   from the kernel's accounting, on the unrasterised runs), which fails when it has grown by more
//   than a tenth over kRecordedPeakMiB; and the engine's own share at the hub and in the race,
//   read at the play-through's captures (Classes/MeasureMarks.h): the bytes the engine's
//   allocators hold for their labels and the script collector's heap, at the largest capture of
//   the hub's ("hub_*") and of the cup race's ("cup_race_*").
//
//   bench_game_play_through [repetitions]   (default 1: one run of each kind; the arguments
//                                            tools/bench.sh gives every program, "--...", are
//                                            passed over)
//
// To record the peak anew (a change that needs the memory, said in docs/PERFORMANCE.md), run
// the program a few times and put the median of the "PlayThroughPeakResident (MiB)" rows in
// kRecordedPeakMiB.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/common/MeasuredProcess.h"
#include "bench/common/RatioMain.h"
#include "support/GameServerProcess.h"

namespace playthroughbench
{
const char* const kName = "bench_game_play_through";
// The play-through's peak resident memory recorded (MiB): the median of the runs of December 2026
// on the release build (docs/PERFORMANCE.md, "The game's frames and start-up").
constexpr double kRecordedPeakMiB = 202.2;
constexpr double kMostGrowth = 1.10;
constexpr double kPlaySeconds = 900.0;
constexpr double kMiB = 1024.0 * 1024.0;

// The memory a capture line reports.
struct CaptureMemory
{
    std::string name;
    double residentMiB = 0.0;
    double engineMiB = 0.0;
    double collectorMiB = 0.0;
    std::string allocators;
    std::string level;
};

bool ReadCapture(const std::string& line, CaptureMemory& capture)
{
    std::istringstream words(line);
    std::string word, name;
    if (!(words >> word) || word != "capture" || !(words >> capture.name))
        return false;
    std::map<std::string, long long> values;
    capture.allocators.clear();
    while (words >> word)
    {
        if (word == "level")
        {
            std::getline(words, capture.level);
            if (!capture.level.empty() && capture.level[0] == ' ')
                capture.level.erase(0, 1);
            break;
        }
        const size_t equals = word.find('=');
        if (equals != std::string::npos)
        {
            capture.allocators += " " + word.substr(0, equals) + " " +
                                  std::to_string(std::atoll(word.c_str() + equals + 1) / 1024) + " KiB;";
            continue;
        }
        long long value = 0;
        if (!(words >> value))
            return false;
        values[word] = value;
    }
    capture.residentMiB = (double)values["rss"] / kMiB;
    capture.engineMiB = (double)values["engine"] / kMiB;
    capture.collectorMiB = (double)values["collector"] / kMiB;
    return values.count("engine") != 0;
}

struct Play
{
    bool ok = false;
    double seconds = 0.0;
    double peakMiB = 0.0;
    std::vector<CaptureMemory> captures;
};

class Server
{
public:
    explicit Server(const std::filesystem::path& folder) : m_Folder(folder) {}
    ~Server() { delete m_Process; }
    // Started again on its port (a free one the first time) with an empty database on the
    // recordings' week and the two other players' times.
    bool Fresh()
    {
        namespace server = gameserverprocess;
        const int port = m_Process != nullptr ? m_Process->Port() : 0;
        delete m_Process;
        for (const char* file : {"game.sqlite3", "game.sqlite3-wal", "game.sqlite3-shm"})
            std::filesystem::remove(m_Folder / file);
        server::SetClock(m_Folder, server::kWeek52);
        m_Process = new server::ServerProcess(m_Folder, port, false);
        if (m_Process->Base().empty())
            return false;
        for (const char* player : {"userId=p-ana&userName=Ana&serie=1&time=71.25", "userId=p-bo&userName=Bo&serie=1&time=83.5"})
            if (!server::RunCommand(std::string(server::kPython) +
                                    " -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], "
                                    "sys.argv[2].encode()).read()' '" +
                                    m_Process->Base() + "/zalvorix/web/api/user/ranking_update/' '" + player + "'"))
                return false;
        return true;
    }
    void NextWeek() { gameserverprocess::SetClock(m_Folder, gameserverprocess::kWeek52 + gameserverprocess::kWeekSeconds); }
    std::string Base() const { return m_Process != nullptr ? m_Process->Base() : ""; }
    std::string Log() const { return m_Process != nullptr ? m_Process->Log() : ""; }

private:
    std::filesystem::path m_Folder;
    gameserverprocess::ServerProcess* m_Process = nullptr;
};

// Both recordings on a fresh save, each capture against its golden image.
Play PlayBoth(Server& server, const std::string& player, const std::string& bundle, const std::filesystem::path& work,
              bool drawEveryFrame)
{
    Play play;
    if (!server.Fresh())
    {
        std::fprintf(stderr, "%s: the game server did not start: %s\n", kName, server.Log().c_str());
        return play;
    }
    const std::filesystem::path save = work / "save";
    std::filesystem::remove_all(save);
    std::filesystem::create_directories(save);
    play.ok = true;
    for (const char* part : {"game_first", "game_second"})
    {
        if (std::string(part) == "game_second")
            server.NextWeek();
        std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + save.string(), "XDG_DATA_HOME=" + save.string(),
                                                "XDG_CACHE_HOME=" + save.string(), "LANGUAGE=en"};
        environment.push_back(std::string("ORMEL_DRAW_EVERY_FRAME=") + (drawEveryFrame ? "1" : "0"));
        const std::string recording = std::string(ORMEL_PLAY_RECORDINGS) + "/" + part + ".play";
        const std::string log = (work / (std::string(part) + ".log")).string();
        ormel::bench::ProcessRun run = ormel::bench::RunMeasured(
            {player, "-batchmode", "-bundle", bundle, "-play", recording, "-captures", (work / part).string(),
             "-golden", std::string(ORMEL_PLAY_RECORDINGS) + "/" + part},
            environment, kPlaySeconds, {}, log);
        if (!run.ok)
        {
            std::fprintf(stderr, "%s: %s %s: %s (log: %s)\n", kName, part, drawEveryFrame ? "drawn" : "unrasterised",
                         run.error.c_str(), log.c_str());
            play.ok = false;
        }
        play.seconds += run.wholeSeconds;
        play.peakMiB = std::max(play.peakMiB, (double)run.peakResidentBytes / kMiB);
        for (const std::string& line : run.lines)
        {
            CaptureMemory capture;
            if (ReadCapture(line, capture))
                play.captures.push_back(capture);
        }
    }
    return play;
}

void Row(FILE* summary, const std::string& what, double value, double goal)
{
    ormel::bench::ReportValue(summary, kName, what, value, goal);
}

// The capture of the largest engine share among those whose name starts with `prefix`.
const CaptureMemory* Largest(const std::vector<CaptureMemory>& captures, const std::string& prefix)
{
    const CaptureMemory* largest = nullptr;
    for (const CaptureMemory& capture : captures)
        if (capture.name.compare(0, prefix.size(), prefix) == 0 &&
            (largest == nullptr || capture.engineMiB + capture.collectorMiB > largest->engineMiB + largest->collectorMiB))
            largest = &capture;
    return largest;
}
} // namespace playthroughbench

int main(int argc, char** argv)
{
    using namespace playthroughbench;
    namespace bench = ormel::bench;
    const int repetitions = argc > 1 && argv[1][0] != '-' ? std::max(1, std::atoi(argv[1])) : 1;
    const std::filesystem::path work = std::filesystem::temp_directory_path() / kName;
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work / "server");
    Server server(work / "server");
    if (!server.Fresh())
    {
        std::fprintf(stderr, "%s: the game server did not start: %s\n", kName, server.Log().c_str());
        return 1;
    }
    const std::string bundle = (work / "bundle").string();
    const std::string builder = bench::ProgramBesideThisOne(ORMEL_DATABUILDER_PROGRAM);
    if (std::system(("'" + builder + "' -game '" + bundle + "' -server " + server.Base() + " > /dev/null 2>&1").c_str()) != 0)
    {
        std::fprintf(stderr, "%s: the data builder failed on %s\n", kName, bundle.c_str());
        return 1;
    }
    const std::string player = bench::ProgramBesideThisOne(ORMEL_PLAYER_PROGRAM);
    std::vector<double> unrasterised, drawn, ratios, peaks;
    std::vector<CaptureMemory> captures;
    std::vector<double> loads;
    int failed = 0;
    for (int repetition = 0; repetition < repetitions; ++repetition)
    {
        loads.push_back(bench::LoadAverage());
        // The kinds alternate which goes first.
        const bool drawnFirst = repetition % 2 == 1;
        Play first = PlayBoth(server, player, bundle, work, drawnFirst);
        Play second = PlayBoth(server, player, bundle, work, !drawnFirst);
        const Play& skipping = drawnFirst ? second : first;
        const Play& every = drawnFirst ? first : second;
        failed += !skipping.ok + !every.ok;
        if (!skipping.ok || !every.ok)
            continue;
        unrasterised.push_back(skipping.seconds);
        drawn.push_back(every.seconds);
        ratios.push_back(skipping.seconds / every.seconds);
        peaks.push_back(skipping.peakMiB);
        captures = skipping.captures;
        std::printf("run %d (load %.1f): unrasterised %.1f s, drawn %.1f s, peak resident %.1f MiB (drawn %.1f MiB)\n",
                    repetition + 1, loads.back(), skipping.seconds, every.seconds, skipping.peakMiB, every.peakMiB);
    }
    loads.push_back(bench::LoadAverage());

    FILE* summary = nullptr;
    if (const char* path = std::getenv("ORMEL_BENCH_SUMMARY"); path != nullptr && *path != '\0')
        summary = std::fopen(path, "a");
    std::printf("\nthe play-through, both recordings (%zu runs of each kind; load %.1f to %.1f):\n", ratios.size(),
                bench::QuantileOf(loads, 0.0), bench::QuantileOf(loads, 1.0));
    if (!ratios.empty())
    {
        Row(summary, "PlayThroughUnrasterised / PlayThroughDrawingEveryFrame (median of the runs' ratios)",
            bench::QuantileOf(ratios, 0.5), 0.0);
        Row(summary, "PlayThroughUnrasterised (s, median)", bench::QuantileOf(unrasterised, 0.5), 0.0);
        Row(summary, "PlayThroughDrawingEveryFrame (s, median)", bench::QuantileOf(drawn, 0.5), 0.0);
        const double peak = bench::QuantileOf(peaks, 0.5);
        Row(summary, "PlayThroughPeakResident (MiB)", peak, 0.0);
        if (kRecordedPeakMiB > 0.0)
        {
            char what[96];
            std::snprintf(what, sizeof(what), "PlayThroughPeakResident / recorded %.1f MiB", kRecordedPeakMiB);
            Row(summary, what, peak / kRecordedPeakMiB, kMostGrowth);
        }
        std::printf("  the engine's share at each capture (MiB: resident, engine allocators, collector heap):\n");
        for (const CaptureMemory& capture : captures)
            std::printf("    %-24s %7.1f %7.1f %7.1f  %s\n", capture.name.c_str(), capture.residentMiB,
                        capture.engineMiB, capture.collectorMiB, capture.level.c_str());
        for (auto [prefix, place] : {std::pair{"hub_", "Hub"}, std::pair{"cup_race_", "Race"}})
        {
            const CaptureMemory* largest = Largest(captures, prefix);
            if (largest == nullptr)
            {
                std::fprintf(stderr, "%s: no capture \"%s*\" reported its memory\n", kName, prefix);
                ++failed;
                continue;
            }
            std::printf("  %s (%s):%s\n", place, largest->name.c_str(), largest->allocators.c_str());
            Row(summary, std::string("EngineAllocatorsAt") + place + " (MiB, " + largest->name + ")", largest->engineMiB,
                0.0);
            Row(summary, std::string("CollectorHeapAt") + place + " (MiB, " + largest->name + ")", largest->collectorMiB,
                0.0);
            Row(summary, std::string("ResidentAt") + place + " (MiB, " + largest->name + ")", largest->residentMiB, 0.0);
        }
    }
    if (failed != 0)
        bench::Summarise(summary, kName, std::to_string(failed) + " play-through(s) failed", 0.0, true, "works", false);
    if (summary != nullptr)
        std::fclose(summary);
    if (failed != 0)
    {
        std::fprintf(stderr, "%d play-through(s) failed; the logs and captures are in %s\n", failed, work.c_str());
        return 1;
    }
    std::filesystem::remove_all(work);
    return 0;
}
