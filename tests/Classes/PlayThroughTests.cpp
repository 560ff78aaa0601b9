// The game played through by the player program from the play recordings in tests/data/play, on
// the game's bundle with the game server (tools/gameserver) on loopback, headless, each capture
// compared with its golden image. From a fresh save the first recording skips the intro, opens
// the terms' links and accepts them, races the guided race, picks the name, chooses, buys and is
// refused a driver, buys a speed upgrade, goes through the hub (CONFIG, the energy, the garage and
// its roster, a chassis bought in the options menu), pays and races the week's cup to its
// results, and ends on the weekly tournament with the server's ranking: the two players' times
// the test gave it and the recording's own. The second, started on that save a week later, shows
// the first run's wallet, claims the finished week's reward, shows last week's ranking with the
// first run's name and time, and the parts, stats and driver the first run left. Both end with
// status 0. A recording without the terms' accept ends with status 1 naming the first capture
// that differs, with the expected, actual and difference pictures written; a run recorded
// headless reads back with its screen and frames and plays to its end; a damaged recording, or
// -play beside another driver of the frames, is refused before the engine starts, the first
// naming the file and the line. Arabic plays both recordings whole against golden images of its
// own; the other ten languages play the first recording's opening and the second from the English
// first run's save, each against its own; a server name no font draws fails the run by name.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/PlayRecording.h"
#include "support/GameServerProcess.h"
#include "support/ProgramRun.h"
#include "tests/Classes/TemporaryFolder.h"

namespace play_through
{
namespace
{
// A play costs the release build some seconds and AddressSanitizer's some minutes.
constexpr int kPlaySeconds = 900;

// The player from the recording on the bundle, with the save in the folder given: the device's
// preferences and documents live there, so an empty folder is a fresh save.
// `marks` names a file for the measuring marks (Classes/MeasureMarks.h) when not empty.
ormel::support::ProgramRun Play(const std::string& bundle, const std::string& save, const std::string& recording,
                                const std::string& captures, const std::string& golden, const char* language = "en",
                                const std::string& marks = "")
{
    const std::string environment = "XDG_CONFIG_HOME='" + save + "' XDG_DATA_HOME='" + save + "' XDG_CACHE_HOME='" +
                                    save + "' LANGUAGE=" + language + (marks.empty() ? " " : " ORMEL_MEASURE_FD=3 ");
    return ormel::support::RunProgram("env " + environment + "'" + ORMEL_PLAYER_PROGRAM + "' -batchmode -bundle '" +
                                          bundle + "' -play '" + recording + "' -captures '" + captures +
                                          "' -golden '" + golden + "'" + (marks.empty() ? "" : " 3>'" + marks + "'"),
                                      kPlaySeconds);
}

// The lines of a file.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Recording(const char* name)
{
    return std::string(ORMEL_PLAY_RECORDINGS) + "/" + name + ".play";
}

// The device's language as the environment names it, and the folder of its golden images.
struct Language
{
    const char* code;
    const char* name;
};
constexpr Language kArabic = {"ar", "Arabic"};
// The languages whose screens of text are played without the races.
constexpr Language kTextLanguages[] = {{"zh", "Chinese"},    {"fr", "French"},  {"de", "German"},
                                       {"it", "Italian"},    {"ja", "Japanese"}, {"ko", "Korean"},
                                       {"pt", "Portuguese"}, {"ru", "Russian"}, {"es", "Spanish"},
                                       {"tr", "Turkish"}};

// The recording's events up to its capture `last`, which ends it.
PlayRecording Until(const PlayRecording& recording, const std::string& last)
{
    PlayRecording cut = recording;
    cut.events.clear();
    for (const PlayEvent& event : recording.events)
    {
        cut.events.push_back(event);
        if (!event.race && event.input.kind == ScenarioEvent::kCapture && event.input.name == last)
            break;
    }
    cut.endFrame = cut.events.back().frame + 1;
    cut.endsInQuit = false;
    return cut;
}

// The game server with the week the recordings were made in, and two other players' times in the
// first serie, which the weekly ranking shows beside the recording's own.
class PlayThroughGame : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        namespace server = gameserverprocess;
        s_Folder = new TemporaryFolder();
        if (!FreshServer(0))
            return;
        s_Bundle = s_Folder->path + "/game";
        s_Built = std::system((std::string(ORMEL_DATABUILDER_PROGRAM) + " -game '" + s_Bundle + "' -server " +
                               s_Server->Base() + " >/dev/null 2>&1")
                                  .c_str()) == 0;
    }
    // The server started again on the port (0: a free one) with an empty database on the
    // recordings' week and the two other players' times, so that every whole play's ranking shows
    // its own run beside them alone.
    // With `firstRun`, the time the English first run (tests/data/play/saved_first) raced in the
    // week's first serie, under its device's identifier and its name.
    // `second` is the name the second other player has.
    static bool FreshServer(int port, bool firstRun = false, const std::string& second = "Bo")
    {
        namespace server = gameserverprocess;
        delete s_Server;
        for (const char* file : {"/game.sqlite3", "/game.sqlite3-wal", "/game.sqlite3-shm"})
            std::filesystem::remove(s_Folder->path + file);
        server::SetClock(s_Folder->path, server::kWeek52);
        s_Server = new server::ServerProcess(s_Folder->path, port, false);
        if (s_Server->Base().empty())
            return false;
        std::vector<std::string> players = {"userId=p-ana&userName=Ana&serie=1&time=71.25",
                                            "userId=p-bo&userName=" + second + "&serie=1&time=83.5"};
        if (firstRun)
            players.push_back("userId=1E8B9ED0-D180-49FD-968F-EDE7090C1DD2&userName=Otter+Jolly+Rocket&serie=1&"
                              "time=136.8333");
        for (const std::string& player : players)
            if (!server::RunCommand(std::string(server::kPython) +
                                    " -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], "
                                    "sys.argv[2].encode()).read()' '" +
                                    s_Server->Base() + "/zalvorix/web/api/user/ranking_update/' '" + player + "'"))
                return false;
        return true;
    }
    // Both recordings in a language, the captures against the language's golden images
    // (English's are the recordings' own folders).
    void PlayBoth(const Language& language, const std::string& golden)
    {
        ASSERT_TRUE(FreshServer(s_Server->Port())) << s_Server->Log();
        const std::string save = m_Work.path + "/save_" + language.code;
        std::filesystem::create_directories(save);
        for (const char* part : {"game_first", "game_second"})
        {
            SCOPED_TRACE(std::string(language.name) + " " + part);
            // The second start comes a week later: the first run's week is over on the server,
            // which has the reward of its place.
            if (std::string(part) == "game_second")
                gameserverprocess::SetClock(s_Folder->path,
                                            gameserverprocess::kWeek52 + gameserverprocess::kWeekSeconds);
            const std::string captures = m_Work.path + "/" + language.code + "_" + part;
            ormel::support::ProgramRun run =
                Play(s_Bundle, save, Recording(part), captures, golden + "/" + part, language.code);
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_NE(run.output.find("every capture matches and the end was reached"), std::string::npos)
                << run.output;
            EXPECT_EQ(run.output.find("differs from"), std::string::npos) << run.output;
        }
    }

    static void TearDownTestSuite()
    {
        delete s_Server;
        s_Server = nullptr;
        delete s_Folder;
        s_Folder = nullptr;
    }
    void SetUp() override
    {
        ASSERT_FALSE(s_Server->Base().empty()) << s_Server->Log();
        ASSERT_TRUE(s_Built);
    }

    static inline TemporaryFolder* s_Folder = nullptr;
    static inline gameserverprocess::ServerProcess* s_Server = nullptr;
    static inline std::string s_Bundle;
    static inline bool s_Built = false;
    TemporaryFolder m_Work;
};
} // namespace

TEST_F(PlayThroughGame, FromAFreshSaveTheFirstRecordingPlaysToItsEndAndTheSecondGoesOnFromItsSave)
{
    PlayBoth(Language{"en", "English"}, ORMEL_PLAY_RECORDINGS);
}

// Arabic, right to left and joined, played whole.
class PlayThroughGameArabic : public PlayThroughGame
{
};
TEST_F(PlayThroughGameArabic, TheWholeGamePlaysWithItsOwnGoldenImages)
{
    PlayBoth(kArabic, std::string(ORMEL_PLAY_RECORDINGS) + "/Arabic");
}

// The other ten languages over the screens of text, without the races: the first recording's
// opening (the intro, the terms, the guided race's first tip) from a fresh save, and the second
// recording on the save the first left in English (tests/data/play/saved_first) against a server
// holding that run's time: the main UI, the finished week's reward, last week's ranking and the
// garage, each screen in the language, every text whole in its box and drawn.
class PlayThroughGameLanguages : public PlayThroughGame
{
};
TEST_F(PlayThroughGameLanguages, InEveryOtherLanguageTheScreensOfTextMatchTheirGoldenImages)
{
    PlayRecording recording;
    std::string error;
    ASSERT_TRUE(ReadPlayRecording(Recording("game_first"), recording, error)) << error;
    const std::string opening = m_Work.path + "/opening.play";
    ASSERT_TRUE(WritePlayRecordingFile(opening, Until(recording, "tutorial"), error)) << error;
    for (const Language& language : kTextLanguages)
    {
        SCOPED_TRACE(language.name);
        const std::string golden = std::string(ORMEL_PLAY_RECORDINGS) + "/" + language.name;
        const std::string fresh = m_Work.path + "/fresh_" + language.code;
        std::filesystem::create_directories(fresh);
        ormel::support::ProgramRun run =
            Play(s_Bundle, fresh, opening, m_Work.path + "/" + language.code + "_opening", golden + "/game_first",
                 language.code);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("every capture matches and the end was reached"), std::string::npos) << run.output;

        ASSERT_TRUE(FreshServer(s_Server->Port(), true)) << s_Server->Log();
        const std::string saved = m_Work.path + "/saved_" + language.code;
        std::filesystem::create_directories(saved + "/Ormel/Documents");
        std::filesystem::copy(std::string(ORMEL_PLAY_RECORDINGS) + "/saved_first", saved + "/Ormel/Documents/ormel",
                              std::filesystem::copy_options::recursive);
        gameserverprocess::SetClock(s_Folder->path, gameserverprocess::kWeek52 + gameserverprocess::kWeekSeconds);
        run = Play(s_Bundle, saved, Recording("game_second"), m_Work.path + "/" + language.code + "_second",
                   golden + "/game_second", language.code);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("every capture matches and the end was reached"), std::string::npos) << run.output;
    }
}

// A name from the server that no font draws (a character of the last private-use plane after
// "Bo") shows as "Bo" alone, so the picture matches its golden image; the run fails all the same,
// naming the screen, the text and the language.
TEST_F(PlayThroughGameLanguages, ANameNoFontDrawsFailsTheRunNamingTheScreenAndTheLanguage)
{
    ASSERT_TRUE(FreshServer(s_Server->Port(), true, "Bo%F4%8F%BF%BD")) << s_Server->Log();
    const std::string saved = m_Work.path + "/saved";
    std::filesystem::create_directories(saved + "/Ormel/Documents");
    std::filesystem::copy(std::string(ORMEL_PLAY_RECORDINGS) + "/saved_first", saved + "/Ormel/Documents/ormel",
                          std::filesystem::copy_options::recursive);
    gameserverprocess::SetClock(s_Folder->path, gameserverprocess::kWeek52 + gameserverprocess::kWeekSeconds);
    ormel::support::ProgramRun run = Play(s_Bundle, saved, Recording("game_second"), m_Work.path + "/second",
                                          std::string(ORMEL_PLAY_RECORDINGS) + "/game_second");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("failed: Play recording '" + Recording("game_second") +
                              "': frame 545: capture again_last_week: the text of "),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("(\"Bo\xF4\x8F\xBF\xBD\") in English: U+10FFFD has no glyph in the font"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("capture again_last_week matches its golden image"), std::string::npos) << run.output;
}

TEST_F(PlayThroughGame, AChangedTouchFailsAtTheFirstCaptureThatDiffersAndADamagedRecordingIsRefused)
{
    // The terms' ACCEPT left out (the last touch before the guided race's capture): the terms stay,
    // and the guided race's capture shows them.
    PlayRecording recording;
    std::string error;
    ASSERT_TRUE(ReadPlayRecording(Recording("game_first"), recording, error)) << error;
    PlayRecording changed = recording;
    changed.events.clear();
    int32_t accept = -1;
    for (const PlayEvent& event : recording.events)
        if (event.input.kind == ScenarioEvent::kCapture && event.input.name == "tutorial")
            break;
        else if (event.input.kind == ScenarioEvent::kTouchDown)
            accept = event.frame;
    for (const PlayEvent& event : recording.events)
    {
        if (event.frame >= accept && event.frame < accept + 3 && !event.race &&
            event.input.kind != ScenarioEvent::kCapture)
            continue;
        changed.events.push_back(event);
        if (event.input.kind == ScenarioEvent::kCapture && event.input.name == "tutorial")
            break;
    }
    ASSERT_GT(accept, 0);
    changed.endFrame = changed.events.back().frame + 1;
    const std::string path = m_Work.path + "/changed.play";
    ASSERT_TRUE(WritePlayRecordingFile(path, changed, error)) << error;
    const std::string save = m_Work.path + "/fresh";
    std::filesystem::create_directories(save);
    const std::string captures = m_Work.path + "/changed";
    const std::string marks = m_Work.path + "/marks.txt";
    ormel::support::ProgramRun run =
        Play(s_Bundle, save, path, captures, std::string(ORMEL_PLAY_RECORDINGS) + "/game_first", "en", marks);
    EXPECT_EQ(run.status, 1) << run.output;
    // The measuring marks: a present at the first frame and at each new level, in time order, and
    // the memory at each capture (resident now and at its peak, the collector's heap, the engine's
    // allocators and their sum) with its level.
    {
        SCOPED_TRACE("the marks");
        std::vector<std::string> presents, levels;
        std::vector<std::string> captured;
        long long before = 0;
        for (const std::string& line : ReadLines(marks))
        {
            std::istringstream words(line);
            std::string kind;
            words >> kind;
            if (kind == "present")
            {
                long long at = 0;
                std::string level;
                ASSERT_TRUE(words >> at) << line;
                std::getline(words >> std::ws, level);
                EXPECT_GT(at, before) << line;
                before = at;
                EXPECT_TRUE(levels.empty() || levels.back() != level) << line;
                levels.push_back(level);
                continue;
            }
            ASSERT_EQ(kind, "capture") << line;
            std::string name, key;
            words >> name;
            captured.push_back(name);
            std::map<std::string, long long> values;
            long long value = 0;
            for (const char* expected : {"rss", "peak", "collector", "engine"})
            {
                ASSERT_TRUE(words >> key >> value) << line;
                EXPECT_EQ(key, expected) << line;
                values[key] = value;
            }
            EXPECT_GT(values["rss"], 0) << line;
            EXPECT_GE(values["peak"], values["rss"]) << line;
            EXPECT_GT(values["collector"], 0) << line;
            // The allocators' bytes add up to the engine's.
            long long sum = 0;
            std::string word;
            while (words >> word && word != "level")
            {
                const size_t equals = word.find('=');
                ASSERT_NE(equals, std::string::npos) << line;
                sum += std::atoll(word.c_str() + equals + 1);
            }
            EXPECT_EQ(word, "level") << line;
            EXPECT_GT(values["engine"], 0) << line;
            EXPECT_EQ(sum, values["engine"]) << line;
        }
        EXPECT_EQ(captured, (std::vector<std::string>{"intro", "logos_terms", "tutorial"}));
        // The intro's scene first, then at least the guided race's.
        EXPECT_GE(levels.size(), 2u);
    }
    EXPECT_NE(run.output.find("failed: Play recording '" + path + "': frame "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(": capture tutorial differs from"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("capture logos_terms matches its golden image"), std::string::npos) << run.output;
    for (const char* picture : {"expected", "actual", "difference"})
        EXPECT_TRUE(std::filesystem::exists(captures + "/tutorial_" + std::string(picture) + ".png")) << picture;

    // A damaged line is refused before anything runs.
    const std::string damaged = m_Work.path + "/damaged.play";
    std::ofstream(damaged, std::ios::binary) << "play recording 1\nsize 1136 640\nstep 0.033333335\nclock 100\n"
                                                "seed 1\n5 touch down 0 568\nend 9\n";
    run = Play(s_Bundle, save, damaged, captures, captures);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.output.find("Play recording '" + damaged + "': line 6: a touch is \"touch down|move|up <finger> <x> <y>\""),
        std::string::npos)
        << run.output;

    // Recorded headless (no one plays): the frames run on the recording clock and the file, read
    // strictly, has the screen and the frames run, and plays back to its end.
    const std::string recorded = m_Work.path + "/recorded.play";
    // A measuring descriptor that names nothing open is said and ignored.
    run = ormel::support::RunProgram(std::string("env ORMEL_MEASURE_FD=77 '") + ORMEL_PLAYER_PROGRAM +
                                         "' -batchmode -bundle '" + s_Bundle + "' -record-play '" + recorded +
                                         "' -frames 20",
                                     kPlaySeconds);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("ORMEL_MEASURE_FD '77' names no file descriptor open for writing: no marks written"),
              std::string::npos)
        << run.output;
    PlayRecording back;
    ASSERT_TRUE(ReadPlayRecording(recorded, back, error)) << error;
    EXPECT_EQ(back.width, 1136);
    EXPECT_EQ(back.height, 640);
    EXPECT_EQ(back.step, 1.0f / 30.0f);
    // At least the frames the limit counted.
    EXPECT_GE(back.endFrame, 20);
    EXPECT_TRUE(back.events.empty());
    run = Play(s_Bundle, save, recorded, captures, captures);
    EXPECT_EQ(run.status, 0) << run.output;

    // Two drivers of the frames at once are refused before the engine starts.
    for (const std::string& both :
         {"-play '" + Recording("game_first") + "' -autopilot",
          "-play '" + Recording("game_first") + "' -record-play '" + m_Work.path + "/x.play'"})
    {
        run = ormel::support::RunProgram(
            std::string("'") + ORMEL_PLAYER_PROGRAM + "' -batchmode -bundle '" + s_Bundle + "' " + both, 60);
        EXPECT_EQ(run.status, 2) << both;
        EXPECT_NE(run.output.find("each drive the frames: give one"), std::string::npos) << run.output;
    }
}

} // namespace play_through
