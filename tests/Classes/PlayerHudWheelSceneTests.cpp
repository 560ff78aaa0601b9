// The race bundle's level "HUD wheel demo" in the player, headless on OpenGL ES 3 over Mesa: the
// demo's three-lap race recording replayed on it, its steering fed as a finger on the wheel's
// disc through the shell's in-process input source, then the wheel held and turned by a desktop's
// arrow keys and a game controller's stick. The log shows the wheel's touch and the
// directions it hands the race core; mid-race the frame (wheel turned, clock, "1/3", place,
// coins, the track line's and the mini-map's markers) is compared with its reference picture.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/RaceReplay.h"
#include "Classes/iPhoneSensors.h"
#include "Runtime/Misc/PreloadManager.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/WheelRound.h"
#include "scriptapi/Core/Object.h"
#include "tests/Classes/PlayerRaceSceneSupport.h"
#include "tests/Classes/TemporaryFolder.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "platform/apple/GameController.h"
#include "support/TestMain.h"

namespace player_hud_wheel_scene
{
namespace
{
const int kWidth = 320;
const int kHeight = 240;
// The frame after the countdown's end that the reference picture shows.
const int kPictureFrame = 250;

double s_WheelClock = 100.0;
double WheelClock()
{
    return s_WheelClock;
}

std::vector<std::string> WheelLines(const LogRecorder& log)
{
    std::vector<std::string> lines;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind("HudWheelDemo: ", 0) == 0)
            lines.push_back(message.text.substr(14, message.text.find('\n') - 14));
    return lines;
}

Game::WheelRound* SteeringWheel()
{
    brevix::Array<OrmelEngine::Object*>* found =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Game::WheelRound>());
    return found->Count() > 0 ? static_cast<Game::WheelRound*>((*found)[0]) : nullptr;
}
} // namespace

TEST(PlayerHudWheelScene, TheReplaysSteeringTurnsTheWheelByTouchAndTheHudShowsTheRaceThenTheArrowKeysAndAStickTurnIt)
{
    TemporaryFolder bundle;
    // The same race steered through the wheel.
    RaceRecording recording;
    int32_t go = -1;
    ASSERT_TRUE(PrepareRaceLevelReplay(bundle.path, ORMEL_RACE_RECORDINGS "/demo_circuit_three_laps.recording", "HUD wheel demo",
                                       recording, go));
    StartHeadlessRacePlayer(bundle.path, kWidth, kHeight, WheelClock);
    // The recording was steered with the wheel on the side "Left" names (a fresh save steers
    // on the settings screen's side, "Right").
    Game::CryptoPlayerPrefs::SetString(brevix::NewStringUtf8("GameControl"), brevix::NewStringUtf8("Left"));
    {
        RaceReplay replay(recording, "", "");
        replay.Start();
        ShellLoadFirstLevel();
        ShellSetInputSource(std::make_unique<InputDeviceSource>((float)kHeight));
        LogRecorder log;
        // As the player runs a replay's frame: loading settles (so that the race starts on the same
        // frame of the generator's sequence every run), the replay acts, then the frame takes the
        // input.
        auto raceFrame = [&] {
            s_WheelClock += replay.GetFrameSeconds();
            GetPreloadManager().WaitForAll();
            replay.BeforeFrame();
            ShellProcessInput();
            bool going = ShellFrameStep();
            replay.AfterFrame();
            return going;
        };
        int guard = 0;
        while (replay.GetFrame() < go + kPictureFrame && !replay.IsDone() && guard++ < 5000)
            ASSERT_TRUE(raceFrame());
        ASSERT_EQ(replay.GetFrame(), go + kPictureFrame) << "the circuit came and the race runs";

        // The saved side puts the wheel at the lower right, where the finger came down on its
        // disc and holds it.
        Game::WheelRound* wheel = SteeringWheel();
        ASSERT_NE(wheel, nullptr);
        EXPECT_TRUE(Game::GM::get_invertedControls());
        EXPECT_NEAR(wheel->screenPos.x, 268.0f, 0.5f);
        EXPECT_NEAR(wheel->screenPos.y, 52.0f, 0.5f);
        EXPECT_TRUE(wheel->pressing);
        EXPECT_TRUE(Game::GM::get_IsTouchingWheel());
        EXPECT_TRUE(Game::GM::lastTouchSide) << "the wheel is on the right half";
        std::vector<std::string> lines = WheelLines(log);
        ASSERT_GE(lines.size(), 10u);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("wheel touched")), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("wheel released")), 0);
        const long directions = std::count_if(lines.begin(), lines.end(),
                                              [](const std::string& line) { return line.rfind("direction (", 0) == 0; });
        EXPECT_GE(directions, 10) << "the drag's directions change as the recording steers";
        EXPECT_EQ(Game::GM::mainCar->get_lap(), 1);

        PlayerFrame frame;
        ASSERT_TRUE(ReadPlayerFrame("hud_wheel_demo", frame, kWidth, kHeight));
        ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/hud_wheel_demo_frame.png", "hud_wheel_demo");

        // The replay's finger lifts; from here a desktop's keys hold and turn the wheel as a finger
        // would, each frame handing the race core a heading turned from the kart's toward the side
        // pressed (the inverted wheel draws the mirror of that heading).
        InputDeviceSource* source = ShellGetInputSource();
        source->TouchEnded(RaceReplay::kWheelFinger, Vector2f(wheel->screenPos.x, wheel->screenPos.y));
        auto keyFrames = [&](int count) {
            for (int i = 0; i < count; ++i)
            {
                s_WheelClock += replay.GetFrameSeconds();
                ShellProcessInput();
                ASSERT_TRUE(ShellFrameStep());
            }
        };
        keyFrames(2);
        EXPECT_FALSE(wheel->pressing) << "the finger let go";
        EXPECT_FALSE(Game::GM::get_IsTouchingWheel());
        // The turn of the heading sent against the kart's heading, in degrees (right positive).
        auto turn = [&] {
            const OrmelEngine::Vector3 f = Game::GM::mainCar->get_transform()->get_forward();
            float degrees = -(wheel->angle - Game::WheelRound::kAngleOffset) - std::atan2(f.x, f.z) * 57.29578f;
            while (degrees > 180.0f)
                degrees -= 360.0f;
            while (degrees < -180.0f)
                degrees += 360.0f;
            return degrees;
        };
        // A game controller's stick, through the shell's controllers.
        LoadGameControllerFramework();
        apple::StandInController pad(true);
        apple::GCControllerConnect(&pad);
        struct Hold
        {
            const char* what;
            std::function<void(bool)> push;
            float least;
            float most;
        };
        auto arrow = [&](int code) {
            return [&, code](bool down) {
                if (down)
                    source->KeyPressed(code, 0);
                else
                    source->KeyReleased(code, 0);
            };
        };
        // Right, left, and up: straight ahead (the kart's own heading, the kart driven as a held
        // wheel drives it); the stick pushed half way right turns half as far.
        const std::vector<Hold> holds = {
            {"right arrow", arrow(275), 20.0f, 61.0f},
            {"left arrow", arrow(276), -61.0f, -20.0f},
            {"up arrow", arrow(273), -3.0f, 3.0f},
            {"stick half right", [&](bool down) { pad.state.leftThumbstickX = down ? 0.5f : 0.0f; }, 10.0f, 31.0f},
            {"stick up", [&](bool down) { pad.state.leftThumbstickY = down ? 1.0f : 0.0f; }, -3.0f, 3.0f},
        };
        for (const Hold& hold : holds)
        {
            hold.push(true);
            keyFrames(8);
            EXPECT_TRUE(wheel->pressing) << hold.what;
            EXPECT_TRUE(Game::GM::get_IsTouchingWheel()) << hold.what;
            const float degrees = turn();
            EXPECT_GE(degrees, hold.least) << hold.what;
            EXPECT_LE(degrees, hold.most) << hold.what;
            hold.push(false);
            keyFrames(15);
            EXPECT_FALSE(wheel->pressing) << hold.what << " released";
            EXPECT_FALSE(Game::GM::get_IsTouchingWheel()) << hold.what << " released";
        }
        apple::GCControllerDisconnect(&pad);
        // A finger on the disc takes the wheel from the keys.
        source->KeyPressed(275, 0);
        keyFrames(4);
        EXPECT_TRUE(wheel->keySteering);
        source->TouchBegan(3, Vector2f(wheel->screenPos.x + 10.0f, wheel->screenPos.y));
        keyFrames(2);
        EXPECT_TRUE(wheel->pressing);
        EXPECT_FALSE(wheel->keySteering) << "the finger's now";
        source->TouchEnded(3, Vector2f(wheel->screenPos.x + 10.0f, wheel->screenPos.y));
        source->KeyReleased(275, 0);
        keyFrames(15);
        EXPECT_FALSE(wheel->pressing);
        ShellSetInputSource(nullptr);
    }
    ShellShutdown();
    TimeManager::SetRealtimeClock(nullptr);
}

} // namespace player_hud_wheel_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
