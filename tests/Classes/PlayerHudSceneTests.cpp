// The race bundle's level "HUD demo" in the player, headless on OpenGL ES 3 over Mesa: the demo
// race recording replayed on it, frame by frame on a clock of the replay's own step. When the
// race starts the demo script posts two messages: the first slides into the banner (reference
// picture). Mid-race the application is paused: the pause menu opens over the frozen race at
// time scale 0 (reference picture), and a tap on its Continue button, through the event system's
// touch module, resumes it. At the finish the log shows the best place saved, the diamonds paid
// and the voice-over asked for. The machine's own preferences hold every upgrade bought, which
// the player, on saved progress of its own, does not see: its kart is a beginner's.

#include <memory>
#include <string>
#include <vector>

#include "Classes/RaceReplay.h"
#include "Runtime/Misc/PreloadManager.h"
#include "game/garage/UpgradeStats.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/GUIManager.h"
#include "game/race/PauseMenu.h"
#include "game/race/PopupInGame.h"
#include "game/race/VehicleManager.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "platform/apple/UserDefaults.h"
#include "scriptapi/Core/Time.h"
#include "tests/Classes/PlayerRaceSceneSupport.h"
#include "tests/Classes/TemporaryFolder.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_hud_scene
{
namespace
{
const int kWidth = 320;
const int kHeight = 240;

double s_HudClock = 100.0;
double HudClock()
{
    return s_HudClock;
}

// The pixels of the rectangle (top left origin, right and bottom edges left out) that pass.
template <class Test>
int CountIn(const PlayerFrame& frame, int left, int top, int right, int bottom, Test test)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += test(frame.At(x, y)) ? 1 : 0;
    return count;
}

std::vector<std::string> HudDemoLines(const LogRecorder& log)
{
    std::vector<std::string> lines;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind("HudDemo: ", 0) == 0)
            lines.push_back(message.text.substr(9, message.text.find('\n') - 9));
    return lines;
}

// Only active objects are found: a closed menu is none.
bool MenuOpen()
{
    for (OrmelEngine::Object* found :
         *OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Game::PauseMenu>()))
        return static_cast<Game::PauseMenu*>(found)->get_gameObject()->get_activeSelf();
    return false;
}
} // namespace

TEST(PlayerHudScene, TheBannerShowsTheStartsMessageThePauseMenuFreezesTheRaceAndContinueResumesIt)
{
    // The machine's own preferences, as another program left them while it ran (the garage's
    // tests buy every upgrade to the top): the player races on saved progress of its own, so
    // the kart, the race and the frames are the reference pictures' whatever the machine saved.
    TemporaryFolder machineConfig;
    setenv("XDG_CONFIG_HOME", machineConfig.path.c_str(), 1);
    apple::SetUserDefaultsPath(apple::DefaultUserDefaultsPath());
    for (const char16_t* upgrade : {u"Speed", u"Acceleration", u"Turbo"})
        Game::CryptoPlayerPrefs::SetInt(brevix::Intern(upgrade), Game::UpgradeStats::kMaxLevel);
    ASSERT_EQ(Game::UpgradeStats::get_statAcc(), Game::UpgradeStats::kMaxLevel);
    TemporaryFolder bundle;
    // The same race with the HUD over it.
    RaceRecording recording;
    int32_t go = -1;
    ASSERT_TRUE(PrepareRaceLevelReplay(bundle.path, ORMEL_RACE_RECORDINGS "/demo_circuit.recording", "HUD demo",
                                       recording, go));
    StartHeadlessRacePlayer(bundle.path, kWidth, kHeight, HudClock);
    {
        RaceReplay replay(recording, "", "");
        replay.Start();
        ShellLoadFirstLevel();
        auto owned = std::make_unique<InputDeviceSource>((float)kHeight);
        InputDeviceSource* source = owned.get();
        ShellSetInputSource(std::move(owned));
        LogRecorder log;
        const double step = replay.GetFrameSeconds();
        // A frame of the race, the replay driving it; and a frame while the race stands paused,
        // which the replay does not count, so its recording stays in step with the race. As the
        // shell's driven frames do, each first lets every background load finish: otherwise the
        // loading thread's pace decides on which frame (and so at which clock) the circuit comes,
        // and the fixed steps, the race and the banner's slide fall differently on the frames.
        auto raceFrame = [&] {
            s_HudClock += step;
            GetPreloadManager().WaitForAll();
            ShellProcessInput();
            replay.BeforeFrame();
            bool going = ShellFrameStep();
            replay.AfterFrame();
            return going;
        };
        auto pausedFrame = [&] {
            s_HudClock += step;
            GetPreloadManager().WaitForAll();
            ShellProcessInput();
            return ShellFrameStep();
        };
        int guard = 0;
        while (replay.GetFrame() < go + 100 && !replay.IsDone() && guard++ < 5000)
            ASSERT_TRUE(raceFrame());
        ASSERT_EQ(replay.GetFrame(), go + 100) << "the circuit came and the race started";
        // The kart of a player who bought nothing.
        const Game::VehicleProperties* kart = Game::GM::mainCar->properties;
        ASSERT_NE(kart, nullptr);
        EXPECT_EQ(kart->speed, 1.0f);
        EXPECT_EQ(kart->acceleration, 1.0f);
        EXPECT_EQ(kart->turboTime, 1.0f);

        // Two seconds after the start the first message stands in the banner.
        ASSERT_NE(Game::PopupInGame::inst, nullptr);
        EXPECT_EQ(brevix::ToUtf8(Game::PopupInGame::inst->textMessage->get_text()), "Ready, steady, go!");
        EXPECT_EQ(Game::PopupInGame::inst->messages->get_Count(), 1);
        PlayerFrame banner;
        ASSERT_TRUE(ReadPlayerFrame("hud_demo_banner", banner, kWidth, kHeight));
        ExpectLikeReference(banner, ORMEL_TEST_DATA "/player/hud_demo_banner_frame.png", "hud_demo_banner");
        // The message's letters cover fewer pixels than the comparison lets differ: they are
        // counted in white on their own.
        EXPECT_GE(CountIn(banner, 80, 68, 240, 92, [](const uint8_t* p) { return p[0] + p[1] + p[2] > 660; }), 100);

        // Mid-race, while the second message shows, the application goes to the background and
        // back.
        while (replay.GetFrame() < go + 300 && !replay.IsDone())
            ASSERT_TRUE(raceFrame());
        ASSERT_FALSE(replay.IsDone()) << "the race still runs";
        ShellSetPaused(true);
        ShellSetPaused(false);
        ASSERT_TRUE(pausedFrame());
        ASSERT_TRUE(pausedFrame());
        EXPECT_TRUE(MenuOpen());
        EXPECT_EQ(OrmelEngine::Time::get_timeScale(), 0.0f);
        const OrmelEngine::Vector3 frozen = Game::GM::mainCar->get_transform()->get_position();
        ASSERT_TRUE(pausedFrame());
        const OrmelEngine::Vector3 still = Game::GM::mainCar->get_transform()->get_position();
        EXPECT_EQ(frozen.x, still.x);
        EXPECT_EQ(frozen.z, still.z);
        PlayerFrame paused;
        ASSERT_TRUE(ReadPlayerFrame("hud_demo_pause", paused, kWidth, kHeight));
        ExpectLikeReference(paused, ORMEL_TEST_DATA "/player/hud_demo_pause_frame.png", "hud_demo_pause");
        // The title's letters, as the banner's, counted on their own in yellow.
        EXPECT_GE(CountIn(paused, 110, 25, 210, 55, [](const uint8_t* p) { return p[0] > 200 && p[1] > 160 && p[2] < 150; }), 50);

        // Continue, tapped: the simple races' group is the one shown.
        const Vector2f continueButton(160.0f, 156.0f);
        source->TouchBegan(1, continueButton);
        ASSERT_TRUE(pausedFrame());
        source->TouchEnded(1, continueButton);
        ASSERT_TRUE(pausedFrame());
        ASSERT_TRUE(pausedFrame());
        EXPECT_FALSE(MenuOpen());
        EXPECT_EQ(OrmelEngine::Time::get_timeScale(), 1.0f);

        // On to the finish, which the demo script logs after the HUD has done its work.
        guard = 0;
        while (!replay.IsDone() && guard++ < 20000)
            if (!raceFrame())
                break;
        EXPECT_TRUE(replay.IsDone());
        std::vector<std::string> lines = HudDemoLines(log);
        ASSERT_EQ(lines.size(), 3u);
        const int32_t place = Game::GUIManager::get_currentPos();
        EXPECT_EQ(lines[0], "place " + std::to_string(place) + ", best place " + std::to_string(place) +
                                " saved under NULLHUD demoP");
        const int diamonds = place == 0 ? 3 : place == 1 ? 2 : place == 2 ? 1 : 0;
        EXPECT_EQ(lines[1], std::to_string(diamonds) + " diamonds paid");
        EXPECT_EQ(lines[2], std::string("voice-over Pimbrook") +
                                (place <= 2 ? "_Happy_Exclamation" : "_Sad_Exclamation") + " asked for");
        ShellSetInputSource(nullptr);
    }
    ShellShutdown();
    TimeManager::SetRealtimeClock(nullptr);
}

} // namespace player_hud_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
