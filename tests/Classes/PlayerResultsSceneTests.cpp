// The race bundle's level "Results demo" in the player, headless on OpenGL ES 3 over Mesa: the
// demo race recording replayed on it as a race of the demo cup. Seven seconds after the finish
// the cup ranking stands (reference picture): five rows by time with names and times, the
// player's name in gold and the marker on his row; each kart has its cup points. The demo closes
// the ranking, the end-of-race and league panels count up the time, coins and diamonds as the
// demo raises their animation events; just after the diamonds arrive every count's burst of
// sparks shows over the panels, which a results camera draws (reference picture), and once the
// counts stand the panels show them with the stars of the place. A tap on Retry, through the
// shell's in-process input source, the event system's touch module and the results camera's
// canvas, logs the retry and asks the loading scene for the same scene.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/RaceReplay.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "game/frontend/GT.h"
#include "game/online/Tournaments.h"
#include "game/race/Car.h"
#include "game/race/Chronometer.h"
#include "game/race/EndScreens.h"
#include "game/race/GM.h"
#include "game/race/GUIManager.h"
#include "game/race/LoadCircuit.h"
#include "game/race/VehicleManager.h"
#include "game/save/GhostPrefs.h"
#include "platform/plugins/Plugins.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Time.h"
#include "tests/Classes/PlayerRaceSceneSupport.h"
#include "tests/Classes/TemporaryFolder.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_results_scene
{
namespace
{
const int kWidth = 320;
const int kHeight = 240;
// The Retry button's middle, from the screen's bottom left.
const Vector2f kRetryButton(34.0f, 32.0f);

double s_ResultsClock = 100.0;
double ResultsClock()
{
    return s_ResultsClock;
}

// The lines logged with the prefix, the prefix dropped.
std::vector<std::string> LinesOf(const LogRecorder& log, const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind(prefix, 0) == 0)
            lines.push_back(message.text.substr(prefix.size(), message.text.find('\n') - prefix.size()));
    return lines;
}

long CountOf(const std::vector<std::string>& lines, const std::string& line)
{
    return std::count(lines.begin(), lines.end(), line);
}

template <class T>
T* FindOne()
{
    brevix::Array<OrmelEngine::Object*>* found = OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<T>());
    return found->Count() > 0 ? static_cast<T*>((*found)[0]) : nullptr;
}

std::string Shown(OrmelEngine::UI::Text* text)
{
    return text != nullptr && text->get_text() != nullptr ? brevix::ToUtf8(text->get_text()) : "";
}

bool Active(OrmelEngine::GameObject* object)
{
    return object != nullptr && object->get_activeSelf();
}

// The sparks a burst's system holds now; -1 without a system.
long SparksOf(OrmelEngine::ParticleSystem* burst)
{
    auto* system =
        burst != nullptr ? dynamic_cast<::ParticleSystem*>(FindObjectByInstanceID(burst->GetInstanceID())) : nullptr;
    return system != nullptr ? (long)system->GetParticleCount() : -1;
}
} // namespace

TEST(PlayerResultsScene, TheCupRankingThenTheResultPanelsCountUpAndRetryLoadsTheSceneAgain)
{
    TemporaryFolder bundle;
    RaceRecording recording;
    int32_t go = -1;
    ASSERT_TRUE(PrepareRaceLevelReplay(bundle.path, ORMEL_RACE_RECORDINGS "/demo_circuit.recording", "Results demo",
                                       recording, go));
    StartHeadlessRacePlayer(bundle.path, kWidth, kHeight, ResultsClock);
    {
        RaceReplay replay(recording, "", "");
        replay.Start();
        ShellLoadFirstLevel();
        auto owned = std::make_unique<InputDeviceSource>((float)kHeight);
        InputDeviceSource* source = owned.get();
        ShellSetInputSource(std::move(owned));
        LogRecorder log;
        const double step = replay.GetFrameSeconds();
        // As the HUD's player test runs a frame: loading settles first, the replay drives the
        // race while it lasts.
        auto frame = [&] {
            s_ResultsClock += step;
            GetPreloadManager().WaitForAll();
            ShellProcessInput();
            const bool replaying = !replay.IsDone();
            if (replaying)
                replay.BeforeFrame();
            bool going = ShellFrameStep();
            if (replaying)
                replay.AfterFrame();
            // The recording ends about the finish and asks the player to quit: the race's end
            // screens go on without it.
            if (replaying && replay.IsDone())
            {
                GetInputManager().CancelQuit();
                going = true;
            }
            return going;
        };
        auto runFor = [&](float seconds) {
            const float until = OrmelEngine::Time::get_time() + seconds;
            int guard = 0;
            while (OrmelEngine::Time::get_time() < until && guard++ < 20000)
                if (!frame())
                {
                    for (const LoggedMessage& message : log.GetMessages())
                        if (message.text.find("xception") != std::string::npos || message.text.find("rror") != std::string::npos)
                            ADD_FAILURE() << message.text;
                    ADD_FAILURE() << "the player stopped";
                    return false;
                }
            if (OrmelEngine::Time::get_time() < until)
                ADD_FAILURE() << "the time stands at " << OrmelEngine::Time::get_time() << ", scale "
                              << OrmelEngine::Time::get_timeScale();
            return OrmelEngine::Time::get_time() >= until;
        };

        // The race, to the finish the HUD demo's script logs.
        int guard = 0;
        while (LinesOf(log, "HudDemo: place ").empty() && guard++ < 20000)
            ASSERT_TRUE(frame());
        ASSERT_FALSE(LinesOf(log, "HudDemo: place ").empty()) << "the race came to its finish";
        EXPECT_EQ(Game::GT::Game, Game::TypeGame::Cups);
        EXPECT_EQ(brevix::ToUtf8(Game::CupsManager::get_InfoTrack()->id), "DemoCup");
        EXPECT_EQ(CountOf(LinesOf(log, "ResultsDemo: "), "cup DemoCup"), 1);
        const int32_t place = Game::GUIManager::get_currentPos();
        ASSERT_GE(place, 0);
        ASSERT_LT(place, 5);

        // Seven seconds on, the ranking stands.
        Game::RankingGUI* ranking = FindOne<Game::RankingGUI>();
        ASSERT_EQ(ranking, nullptr) << "the ranking waits hidden";
        ASSERT_TRUE(runFor(7.05f));
        ranking = FindOne<Game::RankingGUI>();
        ASSERT_NE(ranking, nullptr) << "the ranking came up";
        ASSERT_EQ(ranking->positions->Count(), 5);
        // The rows in order of time, the player's in gold under his marker with his time.
        Game::RankingUser* playerRow = (*ranking->positions)[place];
        ASSERT_NE(ranking->badge, nullptr);
        EXPECT_EQ(ranking->badge->get_transform()->get_parent(), playerRow->get_transform());
        EXPECT_EQ(Shown(ranking->badgePoints), brevix::ToUtf8(Game::Chronometer::GetTimeString(Game::GUIManager::get_finalTime())));
        EXPECT_EQ(Shown(playerRow->characterName), brevix::ToUtf8(Game::GM::mainCar->properties->character));
        EXPECT_FLOAT_EQ(playerRow->characterName->get_color().g, ranking->playerColor.g);
        const int32_t points[] = {25, 18, 15, 12, 10};
        for (int32_t i = 0; i < 5; ++i)
        {
            Game::RankingUser* row = (*ranking->positions)[i];
            EXPECT_FALSE(Shown(row->characterName).empty()) << "row " << i;
            EXPECT_EQ(Shown(row->pointsText).size(), 8u) << "row " << i << " shows a time";
            if (i != place)
            {
                EXPECT_FLOAT_EQ(row->characterName->get_color().g, ranking->aiColor.g) << "row " << i;
            }
        }
        for (int32_t i = 1; i < 5; ++i)
            EXPECT_LE(Shown((*ranking->positions)[i - 1]->pointsText), Shown((*ranking->positions)[i]->pointsText))
                << "row " << i << " by time";
        // Each kart's cup score under its name, the player's under "Me", in the encrypted store.
        EXPECT_EQ(Game::GhostPrefs::GetInt(brevix::NewStringUtf8("DemoCup-Score-Me"), -1), points[place]);
        for (int32_t i = 0; i < 5; ++i)
            if (i != place)
            {
                const std::string key = "DemoCup-Score-" + Shown((*ranking->positions)[i]->characterName);
                EXPECT_EQ(Game::GhostPrefs::GetInt(brevix::NewStringUtf8(key), -1), points[i]) << key;
            }
        PlayerFrame rankingFrame;
        ASSERT_TRUE(ReadPlayerFrame("results_demo_ranking", rankingFrame, kWidth, kHeight));
        ExpectLikeReference(rankingFrame, ORMEL_TEST_DATA "/player/results_demo_ranking_frame.png", "results_demo_ranking");

        // The demo closes the ranking; the panels come and count while their events are raised.
        ASSERT_TRUE(runFor(3.1f));
        std::vector<std::string> lines = LinesOf(log, "ResultsDemo: ");
        EXPECT_EQ(CountOf(lines, "ranking closed"), 1);
        EXPECT_FALSE(Active(ranking->get_gameObject()));
        // The panels the HUD's manager took (the race HUD's own bare ones stay unused).
        Game::GUIManager* hud = FindOne<Game::GUIManager>();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->ranking, ranking);
        Game::EndGameGUI* score = hud->score;
        Game::EndLeagueGUI* league = hud->league;
        ASSERT_NE(score, nullptr);
        ASSERT_NE(league, nullptr);
        EXPECT_TRUE(Active(score->get_gameObject()));
        EXPECT_TRUE(Active(league->get_gameObject()));
        // The diamonds arrive a second after the coins: a third of a second on, the sparks of all
        // four counts are out, the coins' fading, over the panels (reference picture).
        guard = 0;
        while (!(CountOf(LinesOf(log, "ResultsDemo: "), "StartDiamondCount raised") == 2 &&
                 !(score->animatingDiamonds > 0.0f) && !(league->animatingDiamonds > 0.0f)) &&
               guard++ < 2000)
            ASSERT_TRUE(frame());
        ASSERT_FALSE(score->animatingDiamonds > 0.0f) << "the diamond count arrived";
        ASSERT_TRUE(runFor(0.35f));
        for (auto [burst, what] : {std::pair{score->coinsParticles, "the race panel's coins"},
                                   std::pair{score->diamondsParticles, "the race panel's diamonds"},
                                   std::pair{league->coinsParticles, "the league panel's coins"},
                                   std::pair{league->diamondsParticles, "the league panel's diamonds"}})
            EXPECT_EQ(SparksOf(burst), 24) << what;
        PlayerFrame burstFrame;
        ASSERT_TRUE(ReadPlayerFrame("results_demo_panel", burstFrame, kWidth, kHeight));
        ExpectLikeReference(burstFrame, ORMEL_TEST_DATA "/player/results_demo_panel_frame.png", "results_demo_panel");

        ASSERT_TRUE(runFor(3.0f));
        lines = LinesOf(log, "ResultsDemo: ");
        for (const char* event : {"StartTimerCount", "ShowStars", "StartPointsCount"})
            EXPECT_EQ(CountOf(lines, std::string(event) + " raised"), 1) << event;
        EXPECT_EQ(CountOf(lines, "StartCoinCount raised"), 2) << "to both panels";
        EXPECT_EQ(CountOf(lines, "StartDiamondCount raised"), 2) << "to both panels";
        const std::string time = brevix::ToUtf8(Game::Chronometer::GetTimeString(Game::GUIManager::get_finalTime()));
        const int32_t coins = Game::GM::mainCar->get_primaryCoin();
        const int32_t diamonds = Game::GM::mainCar->get_secondaryCoin();
        const int32_t bonus = Game::StarsOfPlace(place);
        EXPECT_EQ(Shown(score->finalTime), time);
        EXPECT_EQ(Shown(score->coins), brevix::ToUtf8(Game::FourDigitCount((float)coins)));
        EXPECT_EQ(Shown(score->diamonds), brevix::ToUtf8(Game::FourDigitCount((float)(diamonds + bonus))))
            << "the podium's bonus diamonds flew in";
        EXPECT_EQ(Active(score->star01), place <= 2);
        EXPECT_EQ(Active(score->star02), place <= 1);
        EXPECT_EQ(Active(score->star03), place == 0);
        EXPECT_FALSE(Active(score->diamondAnim));
        EXPECT_EQ(Shown(league->points), time);
        EXPECT_EQ(Shown(league->coins), brevix::ToUtf8(Game::FourDigitCount((float)coins)));
        EXPECT_EQ(Shown(league->diamonds), brevix::ToUtf8(Game::FourDigitCount((float)diamonds)));

        // Retry, tapped: the retry is logged and the same scene loads again through the loading
        // scene.
        source->TouchBegan(1, kRetryButton);
        ASSERT_TRUE(frame());
        source->TouchEnded(1, kRetryButton);
        ASSERT_TRUE(frame());
        lines = LinesOf(log, "ResultsDemo: ");
        EXPECT_EQ(CountOf(lines, "retry loads Results demo"), 1);
        ASSERT_NE(Game::LoadCircuit::levelName, nullptr);
        EXPECT_EQ(brevix::ToUtf8(Game::LoadCircuit::levelName), "Results demo");
        const std::vector<std::string> calls = plugins::PluginCalls();
        EXPECT_EQ(CountOf(calls, "analytics design Score:Again"), 1) << "the retry is counted";
        std::vector<std::string> levels;
        for (int i = 0; i < 900 && !(levels.size() >= 2 && levels.back() == "Results demo"); ++i)
        {
            ASSERT_TRUE(frame()) << "frame " << i << " after the retry";
            std::string now = brevix::ToUtf8(OrmelEngine::Application::get_loadedLevelName());
            if (levels.empty() || levels.back() != now)
                levels.push_back(now);
        }
        EXPECT_EQ(levels, (std::vector<std::string>{"LoadCircuit", "Results demo"}));
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(frame());
        Game::GUIManager* woken = FindOne<Game::GUIManager>();
        ASSERT_NE(woken, nullptr) << "the scene's HUD, woken again";
        ASSERT_NE(woken->score, nullptr);
        EXPECT_FALSE(Active(woken->score->get_gameObject())) << "its result panel hidden again until the next finish";
        ShellSetInputSource(nullptr);
    }
    ShellShutdown();
    TimeManager::SetRealtimeClock(nullptr);
}

} // namespace player_results_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
