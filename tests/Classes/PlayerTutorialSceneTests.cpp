// The race bundle's scene "Tutorial" in the player, headless on OpenGL ES 3 over Mesa, on frames
// of the race's fixed step: the guided race's first step (reference picture), a tap on its step
// button and one on the right-side toggle through the canvas event system, which start the race;
// the wheel held and turned by a finger toward the racing line to the second lap, each tip closed
// through its close button as it opens (the power-up tip's frame compared with its reference
// picture); then a tap on the power-up button, and the turbo and power-up buttons on a desktop's
// keys. The log shows what the guided race saved and the
// physics step going to the tips' and back to the race's own.

#include <memory>
#include <string>
#include <vector>

#include "tests/Classes/DataFolderCache.h"
#include "Classes/RaceReplay.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/ScriptBindings/Random.h"
#include "game/demo/RaceBoot.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/save/Money.h"
#include "game/race/PowerUpHud.h"
#include "game/race/TutorialRace.h"
#include "game/race/WheelRound.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Time.h"
#include "tests/Classes/PlayerRaceSceneSupport.h"
#include "tests/Classes/TemporaryFolder.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_tutorial_scene
{
namespace
{
const int kWidth = 320;
const int kHeight = 240;
const double kFrameSeconds = 0.02;
const int64_t kTapFinger = 1;
const int64_t kWheelFinger = 11;
// The controls on the screen, from its lower left: the step button, the right-side toggle, the
// tips' close button and the power-up button where it shows.
const Vector2f kNextButton(160.0f, 126.0f);
const Vector2f kRightToggle(206.0f, 96.0f);
const Vector2f kCloseButton(160.0f, 76.0f);
const Vector2f kPowerUpButton(200.0f, 60.0f);

double s_TutorialClock = 100.0;
double TutorialClock()
{
    return s_TutorialClock;
}

std::vector<std::string> TutorialLines(const LogRecorder& log)
{
    std::vector<std::string> lines;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind("TutorialDemo: ", 0) == 0)
            lines.push_back(message.text.substr(14, message.text.find('\n') - 14));
    return lines;
}

template <class T>
T* FindFirst()
{
    brevix::Array<OrmelEngine::Object*>* found = OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<T>());
    return found->Count() > 0 ? static_cast<T*>((*found)[0]) : nullptr;
}

std::string StepText(Game::TutorialInterface* guide)
{
    brevix::String* text = (*guide->texts)[0]->get_text();
    return text != nullptr ? brevix::ToUtf8(text) : "";
}

bool TipOpen(Game::TutorialGame* tips)
{
    return tips->back->get_activeSelf();
}
} // namespace

TEST(PlayerTutorialScene, TheGuidedRaceStartsBySideSavesItsValuesAndItsTipsSlowTheRaceUntilClosed)
{
    TemporaryFolder bundle;
    ASSERT_TRUE(ormel::support::BuildDataFolder(ORMEL_DATABUILDER_PROGRAM, "-race", bundle.path))
        << "the data builder built the race bundle";
    StartHeadlessRacePlayer(bundle.path, kWidth, kHeight, TutorialClock);
    {
        // The same race every run: the generator's seed, and loading settled before each frame.
        GetScriptingRand().SetSeed(143);
        Demo::RaceBoot::requestedLevel = brevix::NewStringUtf8("Tutorial");
        ShellLoadFirstLevel();
        auto owned = std::make_unique<InputDeviceSource>((float)kHeight);
        InputDeviceSource* source = owned.get();
        ShellSetInputSource(std::move(owned));
        LogRecorder log;
        auto frame = [&] {
            s_TutorialClock += kFrameSeconds;
            GetPreloadManager().WaitForAll();
            ShellProcessInput();
            return ShellFrameStep();
        };
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i)
                if (!frame())
                    return false;
            return true;
        };
        auto tap = [&](Vector2f at) {
            // Down for two frames, as the touch button takes a press only from a held finger.
            source->TouchBegan(kTapFinger, at);
            bool going = frames(2);
            source->TouchEnded(kTapFinger, at);
            return going && frames(2);
        };

        Game::TutorialInterface* guide = nullptr;
        for (int guard = 0; guide == nullptr && guard < 3000; ++guard)
        {
            ASSERT_TRUE(frame());
            guide = FindFirst<Game::TutorialInterface>();
        }
        ASSERT_NE(guide, nullptr) << "the guided race's scene came";
        ASSERT_TRUE(frames(20));
        Game::TutorialGame* tips = FindFirst<Game::TutorialGame>();
        ASSERT_NE(tips, nullptr) << "the circuit is one with tips";
        // The player's kart stands on a coin of the grid: the coins' tip is open before the race.
        EXPECT_TRUE(tips->tutorialCoins->get_activeSelf());
        EXPECT_FLOAT_EQ(OrmelEngine::Time::get_fixedDeltaTime(), 0.001f);
        ASSERT_TRUE(tap(kCloseButton));
        ASSERT_FALSE(TipOpen(tips));
        EXPECT_EQ(StepText(guide), "Welcome to your first race! Tap Next.");
        EXPECT_EQ(Game::GM::laps, 9999);
        const float raceStep = OrmelEngine::Time::get_fixedDeltaTime();
        PlayerFrame first;
        ASSERT_TRUE(ReadPlayerFrame("tutorial_step0", first, kWidth, kHeight));
        ExpectLikeReference(first, ORMEL_TEST_DATA "/player/tutorial_step0_frame.png", "tutorial_step0");

        // The step button, then (past the taps' half second) the right side.
        ASSERT_TRUE(tap(kNextButton));
        EXPECT_EQ(StepText(guide), "Which side do you steer on?");
        ASSERT_TRUE(frames(30));
        ASSERT_TRUE(tap(kRightToggle));
        ASSERT_TRUE(frames(20));
        EXPECT_EQ(StepText(guide), "Hold the wheel and drive a lap!");
        EXPECT_FALSE(Game::GM::get_invertedControls());

        // To the second lap on the wheel, each tip closed as it opens.
        Game::WheelRound* wheel = FindFirst<Game::WheelRound>();
        ASSERT_NE(wheel, nullptr);
        bool held = false;
        bool pictured = false;
        int tipsClosed = 0;
        int guard = 0;
        for (; Game::GM::mainCar->get_lap() < 2 && guard < 6000; ++guard)
        {
            if (TipOpen(tips))
            {
                if (!pictured && tips->tutorialPowerUps->get_activeSelf())
                {
                    ASSERT_TRUE(frames(2));
                    PlayerFrame tip;
                    ASSERT_TRUE(ReadPlayerFrame("tutorial_powerup_tip", tip, kWidth, kHeight));
                    ExpectLikeReference(tip, ORMEL_TEST_DATA "/player/tutorial_powerup_tip_frame.png",
                                        "tutorial_powerup_tip");
                    pictured = true;
                }
                EXPECT_FLOAT_EQ(OrmelEngine::Time::get_timeScale(), 0.01f);
                ASSERT_TRUE(tap(kCloseButton));
                EXPECT_FALSE(TipOpen(tips)) << "closed by its button";
                EXPECT_FLOAT_EQ(OrmelEngine::Time::get_fixedDeltaTime(), raceStep);
                EXPECT_FLOAT_EQ(OrmelEngine::Time::get_timeScale(), 1.0f);
                ++tipsClosed;
                continue;
            }
            const Vector2f centre(wheel->screenPos.x, wheel->screenPos.y);
            if (!held)
            {
                source->TouchBegan(kWheelFinger, centre);
                held = true;
            }
            else if (guard % 5 == 0)
            {
                OrmelEngine::Vector3 heading{};
                if (RaceReplay::HeadingAlongRacingLine(heading))
                {
                    const float reach = RaceReplay::kWheelTouchReach * wheel->maxDist;
                    source->TouchMoved(kWheelFinger, Vector2f(centre.x + heading.x * reach, centre.y + heading.y * reach));
                }
            }
            ASSERT_TRUE(frame());
        }
        ASSERT_EQ(Game::GM::mainCar->get_lap(), 2) << "the second lap came after " << guard << " frames";
        source->TouchEnded(kWheelFinger, Vector2f(wheel->screenPos.x, wheel->screenPos.y));
        ASSERT_TRUE(frames(5));
        EXPECT_TRUE(pictured) << "the power-up tip opened";
        EXPECT_GE(tipsClosed, 2);
        EXPECT_FALSE(Game::GM::get_controlEnabled()) << "the second lap stops the race";
        EXPECT_TRUE(guide->powerUps->get_activeSelf());
        // The power-up controls shown: the button where a pick-up put it, the turbo panel since the start.
        Game::PowerUpsMain* powerUp = FindFirst<Game::PowerUpsMain>();
        Game::TurboManager* turbo = FindFirst<Game::TurboManager>();
        ASSERT_NE(powerUp, nullptr);
        ASSERT_NE(turbo, nullptr);
        EXPECT_TRUE(powerUp->canClick);
        EXPECT_NEAR(powerUp->get_transform()->get_localPosition().y, powerUp->oPos.y, 0.5f);
        EXPECT_NEAR(turbo->get_transform()->get_localPosition().y, turbo->oPos.y, 0.5f);

        // The power-up button: the guided race hides the power-up controls and shows the coins
        // three seconds of the race later, tips closed as they come.
        ASSERT_TRUE(tap(kPowerUpButton));
        EXPECT_FALSE(powerUp->canClick) << "fired";
        EXPECT_FALSE(guide->powerUps->get_activeSelf());
        for (int i = 0; i < 3000 && !guide->coins->get_activeSelf(); ++i)
            ASSERT_TRUE(TipOpen(tips) ? tap(kCloseButton) : frame());
        EXPECT_TRUE(guide->coins->get_activeSelf());
        ASSERT_TRUE(frames(5));
        ASSERT_FALSE(TipOpen(tips));

        // A desktop's keys are the two buttons: Return a tap on the turbo button while it is
        // usable (never on the buy button, which spends diamonds), Space a press, release and
        // click of the power-up button once a pick-up has shown it again.
        auto key = [&](int code) {
            source->KeyPressed(code, 0);
            const bool pressed = frame();
            source->KeyReleased(code, 0);
            return pressed && frame();
        };
        // The guided race put the power-up controls away after the tap; they come back.
        guide->powerUps->SetActive(true);
        ASSERT_TRUE(frame());
        ASSERT_TRUE(turbo->turboButton->IsInteractable()) << "the turbo waits for its tap";
        ASSERT_TRUE(turbo->turboButton->get_gameObject()->get_activeInHierarchy());
        ASSERT_TRUE(key(13));
        EXPECT_FALSE(turbo->turboButton->IsInteractable()) << "Return fired the turbo";
        EXPECT_TRUE(turbo->buyButton->get_gameObject()->get_activeSelf()) << "the buy button in its place";
        const int32_t diamonds = Game::Money::get_GameDiamonds();
        ASSERT_TRUE(key(13));
        EXPECT_EQ(Game::Money::get_GameDiamonds(), diamonds) << "Return buys nothing";
        EXPECT_TRUE(turbo->buyButton->get_gameObject()->get_activeSelf());
        // Space, then a game controller's A.
        for (int pass = 0; pass < 2; ++pass)
        {
            powerUp->Show(0);
            ASSERT_TRUE(frames(2));
            ASSERT_TRUE(powerUp->canClick);
            auto press = [&](bool down) {
                if (pass == 0)
                    down ? source->KeyPressed(32, 0) : source->KeyReleased(32, 0);
                else
                    source->ControllerButton(1, 14, down);
            };
            press(true);
            ASSERT_TRUE(frame());
            EXPECT_TRUE(powerUp->canClick) << "the press alone fires nothing, pass " << pass;
            press(false);
            ASSERT_TRUE(frame());
            EXPECT_FALSE(powerUp->canClick) << "the release fired the power-up, pass " << pass;
        }

        const std::vector<std::string> lines = TutorialLines(log);
        const auto has = [&](const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        EXPECT_TRUE(has("saved OnClearTutorial MainUI"));
        EXPECT_TRUE(has("saved GameControl Right"));
        EXPECT_TRUE(has("fixed step 0.001"));
        char back[32];
        std::snprintf(back, sizeof(back), "fixed step %g", (double)raceStep);
        EXPECT_EQ(raceStep, 0.02f) << "the race's own step";
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), back) << "the race's own step after the last tip";
        ShellSetInputSource(nullptr);
    }
    ShellShutdown();
    TimeManager::SetRealtimeClock(nullptr);
}

} // namespace player_tutorial_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
