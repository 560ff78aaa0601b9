// The player program racing the race bundle headless from race recordings: every recording in
// tests/data replays to its stored result and exits 0, logging each kart's place and time; two
// runs of one recording trace every kart's position, velocity, lap and place at every fixed
// step bit for bit alike; one input frame changed changes the trace and the result (exit 1); a
// damaged, truncated or oversized recording, or one without "go", is refused at once, naming the
// file (exit 1); one that cannot finish fails as soon as its circuit is there, saying why. A
// screenshot taken on the way leaves the race to go on to its finish and its comparison. On the
// game's bundle the autopilot races its circuits to every kart's finish, the karts on the road up
// and down its hills, and the recording of each race replays to its result; and every circuit is
// seen at the start, mid-race and the finish like its references.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/Classes/DataFolderCache.h"
#include "Classes/RaceRecording.h"
#include "tools/databuilder/GameCircuits.h"
#include "tests/Classes/PlayerProbeSupport.h"
#include "tests/Classes/TemporaryFolder.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"

namespace race_replay
{
namespace
{
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The text without the lines of the engine's "Unable to find ..." reports.
std::string WithoutMissingMemberReports(const std::string& text)
{
    std::string kept;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        if (text.compare(start, 14, "Unable to find") != 0)
            kept.append(text, start, end - start);
        start = end;
    }
    return kept;
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The player headless on the bundle with the arguments; stopped after five minutes.
PlayerRun RunPlayer(const std::string& bundle, const std::string& arguments)
{
    return RunPlayerProgram(ORMEL_PLAYER_PROGRAM, bundle, arguments, 300);
}

class RaceReplay : public ::testing::Test
{
protected:
    // The race bundle, written once for every test, and one traced replay of the demo circuit's
    // recording that two tests read: a whole race under the sanitizers takes seconds.
    static void SetUpTestSuite()
    {
        s_Bundle = new TemporaryFolder();
        s_Built = ormel::support::BuildDataFolder(ORMEL_DATABUILDER_PROGRAM, "-race", s_Bundle->path);
        // The demo run also saves a frame of the race: the replay goes on past it, and its trace
        // is the same as that of the run without a screenshot.
        if (s_Built)
            s_DemoRun = new PlayerRun(Replay(Recording("demo_circuit.recording"), DemoTrace(),
                                             " -screenshot '" + DemoShot() + "' -screenshotframe 40"));
    }
    static void TearDownTestSuite()
    {
        delete s_DemoRun;
        s_DemoRun = nullptr;
        delete s_Bundle;
        s_Bundle = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_Built); }

    static PlayerRun Replay(const std::string& recording, const std::string& trace = "", const std::string& more = "")
    {
        return RunPlayer(s_Bundle->path,
                         "-replay '" + recording + "'" + (trace.empty() ? "" : " -trace '" + trace + "'") + more);
    }
    static std::string Recording(const char* name) { return std::string(ORMEL_RACE_RECORDINGS) + "/" + name; }
    static std::string DemoTrace() { return s_Bundle->path + "/demo_circuit.trace"; }
    static std::string DemoShot() { return s_Bundle->path + "/demo_circuit_frame40.png"; }

    TemporaryFolder m_Folder;
    static TemporaryFolder* s_Bundle;
    static bool s_Built;
    static PlayerRun* s_DemoRun;
};

TemporaryFolder* RaceReplay::s_Bundle = nullptr;
bool RaceReplay::s_Built = false;
PlayerRun* RaceReplay::s_DemoRun = nullptr;
} // namespace

TEST_F(RaceReplay, EveryRecordingOfTheTestDataReplaysToItsResultAndLogsEachKartsPlaceAndTime)
{
    int recordings = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ORMEL_RACE_RECORDINGS))
    {
        if (entry.path().extension() != ".recording")
            continue;
        ++recordings;
        SCOPED_TRACE(entry.path().string());
        RaceRecording recording;
        std::string error;
        ASSERT_TRUE(ReadRaceRecording(entry.path().string(), recording, error)) << error;
        ASSERT_TRUE(recording.hasResult);
        // The demo circuit's recording was replayed once for the suite (with a trace).
        PlayerRun run = entry.path().filename() == "demo_circuit.recording" ? *s_DemoRun : Replay(entry.path().string());
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("Race replay: the result matches the recording's"), std::string::npos);
        for (const RaceFinish& finish : recording.finish)
        {
            char line[96];
            std::snprintf(line, sizeof(line), "%s: place %d, time %.3f s\n", finish.kart.c_str(), finish.place + 1,
                          finish.time);
            EXPECT_NE(run.output.find(line), std::string::npos) << line;
        }
        // No script exception; the start-up's "Unable to find" reports of script classes and
        // methods the engine lists but the script image lacks are left out of the search.
        EXPECT_EQ(WithoutMissingMemberReports(run.output).find("Exception"), std::string::npos) << run.output;
    }
    EXPECT_GE(recordings, 2);
    EXPECT_EQ(ReadText(DemoShot()).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << "the demo run's screenshot";
}

TEST_F(RaceReplay, TwoRunsTraceAlikeBitForBitAndOneChangedInputFrameChangesTheTraceAndTheResult)
{
    std::string recording = Recording("demo_circuit.recording");
    std::string first = DemoTrace();
    std::string second = m_Folder.path + "/second.trace";
    const PlayerRun& one = *s_DemoRun;
    PlayerRun two = Replay(recording, second);
    EXPECT_EQ(one.status, 0) << one.output;
    EXPECT_EQ(two.status, 0) << two.output;
    std::string trace = ReadText(first);
    // Five karts a fixed step.
    RaceRecording parsed;
    std::string error;
    ASSERT_TRUE(ReadRaceRecording(recording, parsed, error)) << error;
    size_t lines = (size_t)std::count(trace.begin(), trace.end(), '\n');
    EXPECT_EQ(lines, (size_t)parsed.steps * 5);
    EXPECT_TRUE(trace == ReadText(second)) << "the traces differ";

    // The first heading of the wheel a frame later.
    std::string text = ReadText(recording);
    size_t wheel = text.find(" wheel ");
    ASSERT_NE(wheel, std::string::npos);
    size_t start = text.rfind('\n', wheel) + 1;
    int frame = std::stoi(text.substr(start, wheel - start));
    std::string changed = text.substr(0, start) + std::to_string(frame + 1) + text.substr(wheel);
    std::string changedPath = m_Folder.path + "/changed.recording";
    WriteText(changedPath, changed);
    std::string third = m_Folder.path + "/third.trace";
    PlayerRun three = Replay(changedPath, third);
    EXPECT_EQ(three.status, 1) << three.output;
    EXPECT_NE(three.output.find("Race replay: the result differs from the recording's."), std::string::npos)
        << three.output;
    EXPECT_FALSE(ReadText(third) == trace);
}

TEST_F(RaceReplay, ADamagedTruncatedOrOversizedRecordingIsRefusedAtOnceNamingTheFile)
{
    std::string text = ReadText(Recording("demo_circuit.recording"));
    struct Case
    {
        const char* name;
        std::string contents;
        const char* reason;
    };
    const Case cases[] = {
        {"truncated.recording", text.substr(0, text.size() / 2), "line "},
        {"cut.recording", text.substr(0, text.rfind("end ")), "no end line: the recording is truncated"},
        {"damaged.recording", "race recording 1\nseed 1\nlevel DemoCircuit\n0 fly\nend 9\n",
         "line 4: unknown action \"fly\""},
        {"oversized.recording", std::string(RaceRecording::kMaxFileBytes + 1, '#'), "larger than 4194304 bytes"},
        {"nogo.recording", "race recording 1\nseed 1\nlevel DemoCircuit\n0 touch\n5 skip\nend 3000\n",
         "no \"go\" action: the race would never start"},
    };
    for (const Case& c : cases)
    {
        std::string path = m_Folder.path + "/" + c.name;
        WriteText(path, c.contents);
        PlayerRun run = Replay(path);
        EXPECT_EQ(run.status, 1) << c.name << run.output;
        EXPECT_NE(run.output.find("Race recording '" + path + "': " + c.reason), std::string::npos)
            << c.name << ":\n"
            << run.output;
        EXPECT_EQ(run.output.find("Initialize engine"), std::string::npos) << "refused before the engine starts";
    }
    PlayerRun missing = Replay(m_Folder.path + "/missing.recording");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("missing.recording': cannot be opened"), std::string::npos) << missing.output;
}

TEST_F(RaceReplay, ARecordingOfACircuitTheBundleDoesNotHaveStopsTheRaceWithExitStatus1)
{
    std::string text = ReadText(Recording("demo_circuit.recording"));
    size_t level = text.find("level DemoCircuit");
    ASSERT_NE(level, std::string::npos);
    std::string other = text.replace(level, 17, "level Forest");
    std::string path = m_Folder.path + "/forest.recording";
    WriteText(path, other);
    PlayerRun run = Replay(path);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Race replay: the recording is of Forest, which this bundle does not have"),
              std::string::npos)
        << run.output;
}

TEST_F(RaceReplay, ARecordingThatCannotFinishFailsAsSoonAsItsCircuitIsThereSayingWhy)
{
    // Its actions end at frame 1205; the race would go on to frame 1000000 before failing.
    std::string text = ReadText(Recording("demo_circuit.recording"));
    std::string cut = text.substr(0, text.find("result ")) + "end 1000000\n";
    std::string path = m_Folder.path + "/endless.recording";
    WriteText(path, cut);
    PlayerRun run = Replay(path);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Race replay: the recording cannot finish: it ends at frame 1000000, 998795 frames after "
                              "its last action (frame 1205) and past the longest race of 1 lap(s) here (frame "),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Race replay: frame "), std::string::npos) << "failed before racing";
}

namespace
{
// The game's bundle, written once, whose circuits the autopilot races.
class GameCircuitRace : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Bundle = new TemporaryFolder();
        s_Built = ormel::support::BuildDataFolder(ORMEL_DATABUILDER_PROGRAM, "-game", s_Bundle->path);
    }
    static void TearDownTestSuite()
    {
        delete s_Bundle;
        s_Bundle = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_Built); }

    TemporaryFolder m_Folder;
    static TemporaryFolder* s_Bundle;
    static bool s_Built;
};

TemporaryFolder* GameCircuitRace::s_Bundle = nullptr;
bool GameCircuitRace::s_Built = false;

// A race and its replay cost the player some fifty seconds of processor time in the release
// build and more under the sanitizers: the suite races one circuit, and ORMEL_RACE_EVERY_CIRCUIT=1
// races every circuit of the game (some fifteen minutes on two cores).
bool RacesCircuit(const std::string& circuit)
{
    const char* every = std::getenv("ORMEL_RACE_EVERY_CIRCUIT");
    return circuit == "StarRing" || (every != nullptr && std::string(every) == "1");
}

// Each kart's positions through the race from its trace: every step's x, y and z by slot.
std::vector<std::vector<Vector3f>> TracedPositions(const std::string& path)
{
    std::vector<std::vector<Vector3f>> karts;
    std::ifstream trace(path);
    std::string line;
    while (std::getline(trace, line))
    {
        long long step = 0;
        int slot = 0;
        char x[40], y[40], z[40];
        if (std::sscanf(line.c_str(), "%lld %d %39s %39s %39s", &step, &slot, x, y, z) != 5 || slot < 0 || slot > 15)
            continue;
        if ((size_t)slot >= karts.size())
            karts.resize((size_t)slot + 1);
        karts[(size_t)slot].push_back(Vector3f(std::strtof(x, nullptr), std::strtof(y, nullptr), std::strtof(z, nullptr)));
    }
    return karts;
}
} // namespace

TEST_F(GameCircuitRace, EachCircuitIsRacedByTheAutopilotUntilEveryKartFinishesInPlaceOrderAndReplaysToItsResult)
{
    std::vector<const databuilder::CircuitDescription*> circuits;
    for (const databuilder::CircuitDescription& circuit : databuilder::GameCircuits())
        if (RacesCircuit(circuit.name))
            circuits.push_back(&circuit);
    ASSERT_FALSE(circuits.empty());
    for (const databuilder::CircuitDescription* description : circuits)
    {
        const std::string circuit = description->name;
        SCOPED_TRACE(circuit);
        const std::string path = m_Folder.path + "/" + circuit + ".recording";
        const std::string trace = m_Folder.path + "/" + circuit + ".trace";
        PlayerRun race = RunPlayer(s_Bundle->path, "-autopilot -level '" + circuit + "' -record '" + path + "' -trace '" +
                                                       trace + "'");
        ASSERT_EQ(race.status, 0) << race.output;
        RaceRecording recording;
        std::string error;
        ASSERT_TRUE(ReadRaceRecording(path, recording, error)) << error;
        EXPECT_EQ(recording.level, circuit);
        ASSERT_TRUE(recording.hasResult);
        // Every kart of the grid finished, each place once, the places in the order of the times.
        ASSERT_EQ(recording.finish.size(), 5u) << race.output;
        std::vector<RaceFinish> byPlace = recording.finish;
        std::sort(byPlace.begin(), byPlace.end(), [](const RaceFinish& a, const RaceFinish& b) { return a.place < b.place; });
        for (size_t place = 0; place < byPlace.size(); ++place)
        {
            EXPECT_EQ(byPlace[place].place, (int32_t)place) << byPlace[place].kart;
            EXPECT_GT(byPlace[place].time, 5.0f) << byPlace[place].kart << " raced a lap";
            if (place > 0)
            {
                EXPECT_LE(byPlace[place - 1].time, byPlace[place].time) << byPlace[place].kart;
            }
        }
        EXPECT_EQ(WithoutMissingMemberReports(race.output).find("Exception"), std::string::npos) << race.output;
        // Every kart stays on the road all race, up and down its hills: beside the centre line
        // by no more than half the road and its kerbs, above the road there and not flying (a
        // kart rides up another's side for a moment at most a metre).
        const databuilder::CircuitSurface surface(*description);
        const std::vector<std::vector<Vector3f>> karts = TracedPositions(trace);
        ASSERT_EQ(karts.size(), 5u);
        float lowest = 1e9f, highest = -1e9f;
        for (size_t slot = 0; slot < karts.size(); ++slot)
        {
            ASSERT_GT(karts[slot].size(), 500u);
            int off = 0;
            for (size_t step = 0; step < karts[slot].size() && off < 3; ++step)
            {
                const Vector3f& at = karts[slot][step];
                const databuilder::CircuitSurfacePoint road = surface.At(at.x, at.z);
                lowest = std::min(lowest, road.road);
                highest = std::max(highest, road.road);
                const bool beside = road.off <= road.halfWidth + 1.5f;
                const bool level = at.y - road.road > 0.1f && at.y - road.road < 1.6f;
                if (!beside || !level)
                {
                    ++off;
                    ADD_FAILURE() << "kart " << slot + 1 << " at step " << step << " is at (" << at.x << ", " << at.y
                                  << ", " << at.z << "), " << road.off << " m from the centre line (half width "
                                  << road.halfWidth << "), the road there at " << road.road;
                }
            }
        }
        // The raced circuit's hills: the karts drove up and down them.
        float lowPoint = 1e9f, highPoint = -1e9f;
        for (const databuilder::CircuitPoint& point : description->line)
            lowPoint = std::min(lowPoint, point.height), highPoint = std::max(highPoint, point.height);
        EXPECT_GE(highest - lowest, 0.8f * (highPoint - lowPoint)) << "the climb the karts met";
        // The recording plays back to the same race.
        PlayerRun replay = RunPlayer(s_Bundle->path, "-replay '" + path + "'");
        EXPECT_EQ(replay.status, 0) << replay.output;
        EXPECT_NE(replay.output.find("Race replay: the result matches the recording's"), std::string::npos);
    }
}

namespace
{
// The circuits whose captures a run compares. A capture run costs the player some 9 s of
// processor time under the sanitizers and 2 s in the release build: the release build compares
// every circuit, the sanitizer build (ORMEL_RACE_CAPTURES_SOME) a day circuit with hills and a
// night one; ORMEL_RACE_EVERY_CIRCUIT=1 compares every circuit in both.
bool CapturesCircuit(const std::string& circuit)
{
    const char* every = std::getenv("ORMEL_RACE_EVERY_CIRCUIT");
    if (every != nullptr && std::string(every) == "1")
        return true;
#if ORMEL_RACE_CAPTURES_SOME
    return circuit == "SunHill" || circuit == "Circuit30";
#else
    (void)circuit;
    return true;
#endif
}

// The picture against its reference: every channel within 3 on 99.5% of the pixels; otherwise a
// failure, with the expected, actual and difference pictures in the working folder (the actual
// alone when there is no reference yet).
void ExpectLikeCapture(const std::string& actualPath, const std::string& name)
{
    int width = 0, height = 0, expectedWidth = 0, expectedHeight = 0;
    std::vector<uint8_t> actual, expected;
    ASSERT_TRUE(ReadTestPNG(actualPath, width, height, actual)) << actualPath << " was not written";
    const std::string reference = std::string(ORMEL_TEST_DATA) + "/player/circuits/" + name + ".png";
    if (!ReadTestPNG(reference, expectedWidth, expectedHeight, expected))
    {
        WriteTestPNG(name + "_actual.png", width, height, actual.data());
        FAIL() << reference << " cannot be read; the capture is " << name << "_actual.png in the working folder";
    }
    ASSERT_EQ(width, expectedWidth) << name;
    ASSERT_EQ(height, expectedHeight) << name;
    const size_t pixels = (size_t)width * (size_t)height;
    const size_t close = CountPixelsWithin(expected, actual, 3);
    if (close * 1000 < pixels * 995)
    {
        const std::string folder = WriteComparisonPNGs(name, width, height, expected, actual);
        ADD_FAILURE() << close << " of " << pixels << " pixels within 3 of " << reference << "; pictures in " << folder
                      << "/" << name << "_{expected,actual,difference}.png";
    }
}
} // namespace

TEST_F(GameCircuitRace, EachCircuitIsSeenAtTheStartMidRaceAndTheFinishLikeItsReferences)
{
    int compared = 0;
    for (const databuilder::CircuitDescription& description : databuilder::GameCircuits())
    {
        const std::string circuit = description.name;
        if (!CapturesCircuit(circuit))
            continue;
        SCOPED_TRACE(circuit);
        ++compared;
        // Saved data of its own: the HUD shows the wallet a first start has.
        const std::string user = m_Folder.path + "/user-" + circuit, stem = m_Folder.path + "/" + circuit;
        std::filesystem::create_directories(user + "/config");
        std::filesystem::create_directories(user + "/data");
        PlayerRun run = ormel::support::RunProgram("env XDG_CONFIG_HOME='" + user + "/config' XDG_DATA_HOME='" + user +
                                                       "/data' '" + ORMEL_PLAYER_PROGRAM + "' -batchmode -bundle '" +
                                                       s_Bundle->path + "' -autopilot -level '" + circuit +
                                                       "' -racecaptures '" + stem + "'",
                                                   300);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("Race finished at frame "), std::string::npos) << run.output;
        for (const char* moment : {"start", "mid", "finish"})
            ExpectLikeCapture(stem + "_" + moment + ".png", circuit + "_" + moment);
    }
    EXPECT_GE(compared, 2);
}

TEST_F(GameCircuitRace, TheRaceCapturesAreRefusedWithoutTheAutopilotAloneOrAStem)
{
    const std::string stem = " -racecaptures '" + m_Folder.path + "/refused'";
    struct Case
    {
        const char* arguments;
        const char* reason;
    };
    const Case cases[] = {
        {"-level StarRing", "-racecaptures belongs to -autopilot"},
        {"-autopilot -level StarRing -record x.recording", "-racecaptures cannot be recorded"},
        {"-autopilot -level StarRing -screenshot x.png", "-racecaptures and -screenshot cannot be taken together"},
    };
    for (const Case& c : cases)
    {
        PlayerRun run = RunPlayer(s_Bundle->path, std::string(c.arguments) + stem);
        EXPECT_EQ(run.status, 2) << c.arguments << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << c.arguments << run.output;
    }
    PlayerRun empty = RunPlayer(s_Bundle->path, "-autopilot -racecaptures ''");
    EXPECT_EQ(empty.status, 2) << empty.output;
    EXPECT_NE(empty.output.find("-racecaptures needs the stem of the PNG files to write"), std::string::npos)
        << empty.output;
}

} // namespace race_replay
