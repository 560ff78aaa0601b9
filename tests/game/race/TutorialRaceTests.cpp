// The guided first race (its steps, the side of the steering, the laps of the power-ups and the
// coins, its saved values), the hand that shows where to steer, the race's tips with their
// slowed pace, and the picture screen before a race.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "game/frontend/GT.h"
#include "game/online/Tournaments.h"
#include "game/race/LoadCircuit.h"
#include "game/race/ResultEvents.h"
#include "game/race/PauseMenu.h"
#include "game/race/TutorialRace.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Time.h"
#include "tests/Runtime/Animation/AnimatorTestController.h"
#include "tests/game/race/PowerUpTestSupport.h"

namespace racetest
{
using namespace Game;

namespace
{
std::string SavedTutorialValue(const char16_t* key)
{
    brevix::String* value = CryptoPlayerPrefs::GetString(brevix::Intern(key), nullptr);
    return value != nullptr ? brevix::ToUtf8(value) : "<none>";
}

// Whole lines are compared, so "Start" does not count "EndStartAnimation". Used where other events
// may be recorded between the ones that matter and the full list would be too strict.
int CountTutorialLines(const std::string& label)
{
    int count = 0;
    for (const std::string& line : EventRecorder::Lines())
        count += line == label ? 1 : 0;
    return count;
}

// Sets up one player and one computer kart on three checkpoints, with the texts and recorders the
// guide needs. The tests then build a guide, the tips, a hand or a picture screen on top.
class TutorialRaceTest : public PowerUpTest
{
protected:
    void SetUp() override
    {
        PowerUpTest::SetUp();
        m_Player = Player(Vector3f(0, 0.7f, 0));
        // Starts at x = 4 and the player at x = 0, so a move to their checkpoints (x = 0 and x =
        // -20) shows in x alone for both.
        m_Other = Computer("Other", Vector3f(4, 0.7f, 0));
        // Three checkpoints; the guided race puts the player on the first, the others on the third.
        auto* checkPoints = brevix::NewArray<OrmelEngine::Transform*>(3);
        // Checkpoints 0, 1 and 2 stand at x = -20, -10 and 0, all at z = 30. The lap test reads
        // these x values back.
        for (int32_t i = 0; i < 3; ++i)
            (*checkPoints)[i] = Twin<OrmelEngine::Transform>(
                Make("CP0" + std::to_string(i), Vector3f(-20.0f + 10.0f * (float)i, 0.7f, 30.0f))->GetTransform());
        GM::s_checkPoints = checkPoints;
        GM::s_controlEnabled = false;
        LocalizationManager::inited = true;
        // Filled by hand: the id "Tutorial1" gives "Step 1". MakeGuide hands out the same ids, and
        // the tests compare the labels with these texts.
        LocalizationManager::texts = brevix::Dictionary<brevix::String*, LocationText*>::Create();
        for (int i = 0; i < 3; ++i)
        {
            LocationText* entry = NewObject<LocationText>();
            entry->text = Text("Step " + std::to_string(i));
            LocalizationManager::texts->set_Item(Text("Tutorial" + std::to_string(i)), entry);
        }
        // The recorded lines are shared by all recorders. Emptied here, because several tests
        // compare the whole list and would fail on a line left from before.
        EventRecorder::Lines().clear();
        for (const char* name : {"Start", "EndStartAnimation"})
            Subscribe(std::string(name) == "Start" ? GM::Start : GM::EndStartAnimation,
                      EventRecorder::Make(name)->Handler<brevix::Action>("OnAction", 0));
        // This recorder takes an argument, so its lines carry the value: "control true" or
        // "control false". The two above write just their name.
        Subscribe(GM::EnableControl, EventRecorder::Make("control")->Handler<brevix::ActionOf<bool>>("OnBool", 1));
    }
    // Pace and volume are global and the tips change them. They are written after the base's
    // teardown, so these values are the last ones set and the next test starts at normal speed.
    void TearDown() override
    {
        PowerUpTest::TearDown();
        OrmelEngine::Time::set_timeScale(1.0f);
        OrmelEngine::Time::set_fixedDeltaTime(0.02f);
        OrmelEngine::AudioListener::set_volume(1.0f);
    }

    // The guided race's interface with three steps; awake and started.
    TutorialInterface* MakeGuide()
    {
        Ormel::GameObject* root = MakeCanvasObject("Tutorial", Vector3f(0, 0, 0), false);
        // Asleep until every reference below is set: waking the object first would let the guide
        // start with its pause menu, animator and texts still null.
        root->SetActive(false);
        auto* animator = static_cast<::Animator*>(CreateAndAddComponent(*root, kClassAnimator, nullptr));
        AnimatorController* controller = animatortestcontroller::MakeTestController(StepStates(), {"Next"});
        m_Made.push_back(controller->GetInstanceID());
        animatortestcontroller::PlayController(*animator, controller);
        m_Animator = Twin<OrmelEngine::Animator>(animator);
        Ormel::GameObject* menu = MakeCanvasObject("PauseMenu", Vector3f(0, 0, 0), false, root);
        auto* pause = AddScript<PauseMenu>(menu);
        pause->buttonsTournament = Twin<OrmelEngine::GameObject>(MakeCanvasObject("Tournament", Vector3f(0, 0, 0), false, menu));
        pause->buttonsSimple = Twin<OrmelEngine::GameObject>(MakeCanvasObject("Simple", Vector3f(0, 0, 0), false, menu));
        pause->pauseText = Twin<OrmelEngine::GameObject>(MakeCanvasObject("PauseText", Vector3f(0, 0, 0), false, menu));
        auto* guide = AddScript<TutorialInterface>(root);
        guide->pause = pause;
        guide->anim = m_Animator;
        guide->powerUps = Twin<OrmelEngine::GameObject>(MakeCanvasObject("PowerUps", Vector3f(0, 0, 0), false, root));
        guide->coins = Twin<OrmelEngine::GameObject>(MakeCanvasObject("Coins", Vector3f(0, 0, 0), false, root));
        // The test switches off only the coins. The power-ups panel is left to the guide, and the
        // first test checks that it is off after the start.
        guide->coins->SetActive(false);
        // Texts and ids are paired by index and must have the same length. With three of them the
        // last index is 2, where idIndex stops.
        guide->texts = brevix::NewArray<OrmelEngine::UI::Text*>(3);
        guide->textIds = brevix::NewArray<brevix::String*>(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            (*guide->texts)[i] =
                AddScript<OrmelEngine::UI::Text>(MakeCanvasObject("Text" + std::to_string(i), Vector3f(0, 0, 0), true, root));
            (*guide->textIds)[i] = Text("Tutorial" + std::to_string(i));
        }
        // Waking and one frame let the guide start. On return step 0 is on show, idIndex is 1 and
        // the animator has taken no "Next" yet.
        root->SetActive(true);
        RunFrame(0.02);
        return guide;
    }
    static std::string Shown(TutorialInterface* guide, int32_t step)
    {
        // A label never written may hold null, which counts as empty here. Thus "" means that the
        // step has not been shown.
        brevix::String* text = (*guide->texts)[step]->get_text();
        return text != nullptr ? brevix::ToUtf8(text) : "";
    }
    // The guide's animator steps on from one state to the next at each "Next": the steps taken
    // so far (a trigger set since the last frame is taken first).
    static std::vector<animatortestcontroller::TestState> StepStates()
    {
        // Twelve states, Step0 to Step11, leave room beyond the five steps a test takes at most.
        // The controller and StatePlayed must be given the same list, or the state played could
        // not be named.
        std::vector<animatortestcontroller::TestState> states;
        for (int i = 0; i < 12; ++i)
            states.push_back({"Step" + std::to_string(i), "Next"});
        return states;
    }
    // Needs MakeGuide first, which sets m_Animator. The number is read from the state's name:
    // "Step3" cut after four letters gives 3. If no such state is playing the result is -1.
    int Nexts() const
    {
        // An update of zero seconds takes a trigger that is still waiting without moving time on,
        // so the guide's half-second guard is not affected by asking.
        m_Animator->Update(0.0f);
        const std::string played =
            animatortestcontroller::StatePlayed(*static_cast<::Animator*>(PPtrToObject(m_Animator->GetInstanceID())),
                                                StepStates());
        return played.rfind("Step", 0) == 0 ? std::stoi(played.substr(4)) : -1;
    }
    static Vector3f Where(Car* car) { return NativeObject(car)->GetTransform()->GetWorldPosition(); }

    // The tips over a circuit marked for them (or not), asleep until their references are set.
    TutorialGame* MakeTips(bool tutorialCircuit)
    {
        // With false the current circuit is left as it is. A test that needs both kinds must
        // therefore ask for the ordinary one first, since a circuit marked here stays marked.
        if (tutorialCircuit)
        {
            GM::currentCircuit = NewObject<CircuitDesc>();
            GM::currentCircuit->tutorial = true;
        }
        Ormel::GameObject* root = MakeCanvasObject("Tips", Vector3f(0, 0, 0), false);
        root->SetActive(false);
        auto* tips = AddScript<TutorialGame>(root);
        // The names given here are what Open returns, so the expected lists in the tests depend on
        // them.
        auto panel = [&](const char* name) {
            return Twin<OrmelEngine::GameObject>(MakeCanvasObject(name, Vector3f(0, 0, 0), false, root));
        };
        tips->tutorialBox = panel("Box");
        tips->tutorialCoins = panel("Coins");
        tips->tutorialControl = panel("Control");
        tips->tutorialPowerUps = panel("PowerUps");
        tips->tutorialTouch = panel("Touch");
        tips->back = panel("Back");
        Ormel::GameObject* pause = Make("PauseButton", Vector3f(0, -100, 0), {kClassBoxCollider});
        tips->pauseCollider = Twin<OrmelEngine::Collider>(Native<BoxCollider>(pause));
        Ormel::GameObject* close = Make("Close", Vector3f(0, -120, 0), {kClassBoxCollider}, root);
        tips->closeButton = AddScript<BasicButton>(close);
        root->SetActive(true);
        RunFrame(0.02);
        return tips;
    }
    // The list follows the fixed order Box, Coins, Control, PowerUps, Touch, not the order of
    // opening. Expected lists must be written in that order; the back panel is not part of it.
    static std::vector<std::string> Open(TutorialGame* tips)
    {
        std::vector<std::string> open;
        for (OrmelEngine::GameObject* panel : {tips->tutorialBox, tips->tutorialCoins, tips->tutorialControl,
                                                tips->tutorialPowerUps, tips->tutorialTouch})
            if (panel->get_activeSelf())
                open.push_back(brevix::ToUtf8(panel->get_name()));
        return open;
    }

    Kart m_Player{};
    Kart m_Other{};
    OrmelEngine::Animator* m_Animator = nullptr;
};
} // namespace

TEST_F(TutorialRaceTest, StartShowsTheFirstStepAndSavesTheMainMenuAsTheSceneAfterTheLogos)
{
    // Checked before the guide exists, so the value found after MakeGuide can only have been
    // written by the guide's start.
    EXPECT_EQ(SavedTutorialValue(u"OnClearTutorial"), "<none>");
    TutorialInterface* guide = MakeGuide();
    EXPECT_EQ(SavedTutorialValue(u"OnClearTutorial"), "MainUI");
    EXPECT_EQ(GM::laps, 9999);
    EXPECT_TRUE(GM::inTutorial);
    EXPECT_FALSE(guide->powerUps->get_activeSelf());
    EXPECT_EQ(Shown(guide, 0), "Step 0");
    EXPECT_EQ(Shown(guide, 1), "");
    // idIndex points to the text that comes next, not to the one on show: text 0 is visible while
    // it is already 1.
    EXPECT_EQ(guide->idIndex, 1);
    EXPECT_NE(GM::Pause, nullptr) << "the pause menu is set up";

    // Skipped at once: the main menu, and the guided race is not offered again.
    guide->OnClickSkip();
    EXPECT_EQ(brevix::ToUtf8(LoadCircuit::levelName), "MainUI");
    EXPECT_EQ(SavedTutorialValue(u"OnClearTutorial"), "MainUI");
}

TEST_F(TutorialRaceTest, TapsWithinHalfASecondAdvanceOneStepAndTheSideTogglesShareThatGuard)
{
    TutorialInterface* guide = MakeGuide();
    // The first tap shows text 1. The second comes with no time between, so it must change neither
    // the animator nor the texts, nor raise the control event again.
    guide->OnClickNext();
    guide->OnClickNext();
    EXPECT_EQ(Nexts(), 1);
    EXPECT_EQ(Shown(guide, 1), "Step 1");
    EXPECT_EQ(Shown(guide, 2), "");
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"control true"})) << "the first step turns control on";
    // A toggle within the same half second does nothing, a toggle switching off included.
    guide->SelectedRight(true);
    guide->SelectedLeft(false);
    // Long enough to prove the refusal: in the next test 0.3 s after an accepted side is enough
    // for "Start" to be recorded.
    RunFor(0.3);
    EXPECT_EQ(CountTutorialLines("Start"), 0);
    EXPECT_EQ(SavedTutorialValue(u"GameControl"), "<none>");
    // Makes 0.6 s since the first tap, past the half second, so the next tap counts again.
    RunFor(0.3);
    guide->OnClickNext();
    EXPECT_EQ(Nexts(), 2);
    EXPECT_EQ(Shown(guide, 2), "Step 2");
}

TEST_F(TutorialRaceTest, ChoosingASideTwiceWithinAQuarterSecondStartsTheRaceOnce)
{
    TutorialInterface* guide = MakeGuide();
    // The side can be chosen through two methods. Both are called at the same moment, and the
    // exact list below shows that together they raise a single pair of events.
    guide->SelectedRight(true);
    guide->OnClickControl(true);
    // Right means not inverted and is saved as "Right"; left, further down, means inverted and is
    // saved as "Left". Both the flag and the saved text must agree.
    EXPECT_FALSE(GM::get_invertedControls());
    EXPECT_EQ(SavedTutorialValue(u"GameControl"), "Right");
    RunFor(0.3);
    // The order matters as well as the number: the start animation is ended before the race
    // starts.
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"EndStartAnimation", "Start"}));
    EXPECT_EQ(Nexts(), 1);
    EXPECT_EQ(Shown(guide, 1), "Step 1");

    // Later the left side.
    RunFor(0.3);
    guide->SelectedLeft(true);
    EXPECT_TRUE(GM::get_invertedControls());
    EXPECT_EQ(SavedTutorialValue(u"GameControl"), "Left");
}

TEST_F(TutorialRaceTest, LapTwoStopsTheKartsAtTheStartAndTheCoinsLapEndsTheGuidedRace)
{
    TutorialInterface* guide = MakeGuide();
    // Laps 1 and 3 must neither do anything nor use up the step, so that lap 2 still works after
    // them.
    m_Player.car->set_lap(1);
    m_Player.car->set_lap(3);
    EXPECT_EQ(EventRecorder::Lines(), Lines{}) << "only lap 2 counts before the power-ups";
    EXPECT_FALSE(guide->powerUps->get_activeSelf());
    m_Player.car->set_lap(2);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"control false"}));
    EXPECT_EQ(Nexts(), 1);
    EXPECT_TRUE(guide->powerUps->get_activeSelf());
    EXPECT_NEAR(Where(m_Player.car).x, -20.0f, 0.01f) << "the player at checkpoint 0";
    EXPECT_NEAR(Where(m_Other.car).x, 0.0f, 0.01f) << "the others at checkpoint 2";

    guide->OnClickPowerUps();
    EXPECT_FALSE(guide->powerUps->get_activeSelf());
    // The coins come three seconds after the tap. The checks at 2.9 s and 3.1 s enclose that
    // moment from both sides.
    RunFor(2.9);
    EXPECT_FALSE(guide->coins->get_activeSelf());
    RunFor(0.2);
    EXPECT_TRUE(guide->coins->get_activeSelf());
    EXPECT_EQ(Nexts(), 2);
    // One from lap 2 and one from the arrival of the coins. Counting leaves room for other events
    // recorded in between.
    EXPECT_EQ(CountTutorialLines("control false"), 2);

    // Any lap now ends it: the last step, and the next tap leaves for the main menu.
    LoadCircuit::levelName = Text("Nowhere");
    // Before the power-ups only lap 2 counted; in the coins' lap the number no longer matters, and
    // 5 stands for any.
    m_Player.car->set_lap(5);
    EXPECT_TRUE(guide->kill);
    EXPECT_EQ(Nexts(), 3);
    EXPECT_EQ(Shown(guide, 1), "Step 1");
    // No time has passed since the lap changed, yet this tap counts: the lap's own step does not
    // hold back the tap that leaves.
    guide->OnClickNext();
    EXPECT_EQ(brevix::ToUtf8(LoadCircuit::levelName), "MainUI");
    // Still 3: the tap that leaves does not move the animator on.
    EXPECT_EQ(Nexts(), 3);
}

// With the race's end screens in the scene, the last step's tap ends the race where it stands:
// the race's laps end at the lap before the player's, so the race's finish takes the player's kart;
// the steps go, nothing is loaded, and a second tap does nothing.
TEST_F(TutorialRaceTest, WithTheRacesEndScreensTheLastTapEndsTheRaceAtThePlayersLap)
{
    TutorialInterface* guide = MakeGuide();
    // The only difference in the scene from the test before: with this component present the last
    // tap ends the race instead of loading the main menu.
    AddScript<ResultEvents>(Make("End Screens", Vector3f(0, 0, 0)));
    m_Player.car->set_lap(2);
    guide->OnClickPowerUps();
    // Past the three seconds until the coins. Before that, lap 3 would be ignored and kill would
    // stay false.
    RunFor(3.1);
    LoadCircuit::levelName = Text("Nowhere");
    m_Player.car->set_lap(3);
    ASSERT_TRUE(guide->kill);
    RunFor(0.6);
    guide->OnClickNext();
    // The player is on lap 3, so the race's laps become 3 - 1 = 2.
    EXPECT_EQ(GM::laps, 2) << "the player's kart is past the race's last lap";
    EXPECT_FALSE(guide->get_gameObject()->get_activeSelf()) << "the steps put away";
    EXPECT_EQ(brevix::ToUtf8(LoadCircuit::levelName), "Nowhere") << "the end screens lead on";
    // A marker: if the second tap acted again, it would turn 7 back into 2.
    GM::laps = 7;
    guide->OnClickNext();
    EXPECT_EQ(GM::laps, 7) << "once";
    EXPECT_EQ(brevix::ToUtf8(LoadCircuit::levelName), "Nowhere");
}

TEST_F(TutorialRaceTest, MoreTapsThanStepsKeepShowingTheLastStep)
{
    TutorialInterface* guide = MakeGuide();
    // Text 2 is emptied before each tap, so "Step 2" can only come from that tap. Tap 0 shows text
    // 1 and leaves text 2 empty; taps 1 to 4 write text 2 again, with idIndex held at 2.
    for (int i = 0; i < 5; ++i)
    {
        (*guide->texts)[2]->set_text(Text(""));
        guide->OnClickNext();
        EXPECT_EQ(Shown(guide, 2), i == 0 ? "" : "Step 2") << "tap " << i;
        EXPECT_EQ(guide->idIndex, 2);
        RunFor(0.6);
    }
    // The animator is not held back with the texts: five accepted taps are five steps.
    EXPECT_EQ(Nexts(), 5);
}

TEST_F(TutorialRaceTest, TheHandFadesInTwoSecondsAfterASideIsChosenAndOutAtTheFirstSteer)
{
    Ormel::GameObject* object = MakeCanvasObject("Hand", Vector3f(0, 0, 0), true);
    auto* image = AddScript<OrmelEngine::UI::RawImage>(object);
    auto* hand = AddScript<TutorialHand>(object);
    RunFrame(0.02);
    EXPECT_EQ(hand->image, image);
    EXPECT_FLOAT_EQ(image->get_color().a, 0.0f);
    // Choosing the side counts even if the value is false, so a player who picks the right side
    // gets the hand too.
    GM::set_invertedControls(false);
    RunFor(1.9);
    EXPECT_FLOAT_EQ(image->get_color().a, 0.0f);
    // 2.8 s in all. Nothing at 1.9 s and full at 2.8 s places the whole fade between the two.
    RunFor(0.9);
    EXPECT_FLOAT_EQ(image->get_color().a, 1.0f);
    Raise(GM::SetWheelRotation, OrmelEngine::Vector3{0, 1, 0});
    RunFor(0.25);
    EXPECT_FLOAT_EQ(image->get_color().a, 0.0f);
    // Null means that no handler is left: the hand has taken its own off after the first steer.
    EXPECT_EQ(GM::SetWheelRotation, nullptr) << "only the first steer";
    // Each change of side fades it in again.
    GM::set_invertedControls(true);
    RunFor(2.8);
    EXPECT_FLOAT_EQ(image->get_color().a, 1.0f);
}

TEST_F(TutorialRaceTest, OnAnOrdinaryCircuitTheTipsRemoveThemselves)
{
    TutorialGame* ordinary = MakeTips(false);
    // One more frame carries out the removal. The pointer itself stays non-null, so the check goes
    // through op_Implicit, which is false for a destroyed object.
    RunFrame(0.02);
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(ordinary));
    TutorialGame* tips = MakeTips(true);
    EXPECT_TRUE(OrmelEngine::Object::op_Implicit(tips));
    EXPECT_EQ(Open(tips), std::vector<std::string>{});
    EXPECT_FALSE(tips->back->get_activeSelf());
    EXPECT_FALSE(tips->closeButton->get_gameObject()->get_activeSelf());
}

TEST_F(TutorialRaceTest, OnlyThePlayersFirstBoxOpensTheBoxTipWhichSlowsTheRace)
{
    TutorialGame* tips = MakeTips(true);
    // Another kart's box must neither open the tip nor use it up, as the player's box right after
    // still opens it.
    Raise(GM::CarBoxCollider, m_Other.car);
    EXPECT_EQ(Open(tips), std::vector<std::string>{});
    Raise(GM::CarBoxCollider, m_Player.car);
    EXPECT_EQ(Open(tips), (std::vector<std::string>{"Box"}));
    EXPECT_TRUE(tips->back->get_activeSelf());
    EXPECT_TRUE(tips->closeButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(tips->pauseCollider->get_enabled());
    // The physics step shrinks along with the time scale. At 0.01 a frame of 0.02 s advances the
    // game by 0.0002 s, so a step of 0.001 s comes every five frames; one of 0.02 s would come
    // every hundred.
    EXPECT_FLOAT_EQ(OrmelEngine::Time::get_fixedDeltaTime(), 0.001f);
    EXPECT_FLOAT_EQ(OrmelEngine::Time::get_timeScale(), 0.01f);
    EXPECT_FLOAT_EQ(GetAudioManager().GetListenerVolume(), 0.1f);
    Raise(tips->closeButton->onClick);
    EXPECT_EQ(Open(tips), std::vector<std::string>{});
    EXPECT_TRUE(tips->pauseCollider->get_enabled());
    Raise(GM::CarBoxCollider, m_Player.car);
    EXPECT_EQ(Open(tips), std::vector<std::string>{}) << "once";
}

TEST_F(TutorialRaceTest, TipsOpenedTogetherCloseTogetherAndGiveBackTheRacesOwnPace)
{
    // The game's own pace, which a tip must not replace by another on closing.
    OrmelEngine::Time::set_fixedDeltaTime(0.02f);
    // A volume other than the full 1.0, so closing with a fixed value instead of the one found at
    // opening would be noticed.
    OrmelEngine::AudioListener::set_volume(0.8f);
    TutorialGame* tips = MakeTips(true);
    // Four tips open one after another, the later ones when the race is already slowed. The pace
    // to give back must be the one from before the first: taken again at the second, it would be
    // 0.01 and the race would stay slow.
    Raise(GM::Start);
    Raise(GM::GotCoin, Twin<OrmelEngine::GameObject>(Make("Coin", Vector3f(0, 0, 0))));
    Raise(GM::NewLap);
    Raise(GM::SetPowerUpIcon, 1);
    EXPECT_EQ(Open(tips), (std::vector<std::string>{"Coins", "Control", "PowerUps", "Touch"}));
    // A single close puts away all four tips.
    tips->closeClick();
    EXPECT_EQ(Open(tips), std::vector<std::string>{});
    EXPECT_FALSE(tips->back->get_activeSelf());
    EXPECT_FLOAT_EQ(OrmelEngine::Time::get_fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(OrmelEngine::Time::get_timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(GetAudioManager().GetListenerVolume(), 0.8f);
    // Each fired once.
    Raise(GM::Start);
    Raise(GM::NewLap);
    EXPECT_EQ(Open(tips), std::vector<std::string>{});
}

TEST_F(TutorialRaceTest, LeavingTheRaceWithATipOpenGivesBackTheGamesOwnPace)
{
    // The guided race's skip loads the main UI while a tip may still hold the race slowed down;
    // every later scene would run at the tip's pace.
    OrmelEngine::Time::set_fixedDeltaTime(0.02f);
    OrmelEngine::AudioListener::set_volume(0.8f);
    TutorialGame* tips = MakeTips(true);
    Raise(GM::CarBoxCollider, m_Player.car);
    ASSERT_FLOAT_EQ(OrmelEngine::Time::get_timeScale(), 0.01f);
    // Destroys at once, without a frame in between, so the pace must already be back on the next
    // line.
    OrmelEngine::Object::DestroyImmediate(tips->get_gameObject());
    EXPECT_FLOAT_EQ(OrmelEngine::Time::get_fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(OrmelEngine::Time::get_timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(GetAudioManager().GetListenerVolume(), 0.8f);
    // Without a tip open the pace is the game's to keep.
    OrmelEngine::Time::set_timeScale(0.5f);
    // These tips never opened, so they hold no pace to give back. Restoring on destruction
    // regardless would overwrite the 0.5 set above.
    TutorialGame* closed = MakeTips(true);
    OrmelEngine::Object::DestroyImmediate(closed->get_gameObject());
    EXPECT_FLOAT_EQ(OrmelEngine::Time::get_timeScale(), 0.5f);
    OrmelEngine::Time::set_timeScale(1.0f);
}

TEST_F(TutorialRaceTest, ThePictureScreenShowsTheTurboInCupsAndATapGoesOnOnceBeforeItsThirtySeconds)
{
    GT::Game = TypeGame::Cups;
    Ormel::GameObject* root = Make("Picture", Vector3f(0, 0, 0));
    root->SetActive(false);
    auto* screen = AddScript<TutorialScene>(root);
    Ormel::GameObject* holder = Make("Tutorial", Vector3f(0, 0, 0), {}, root);
    Ormel::GameObject* picture = Make("ImgTutorialPowerUps", Vector3f(0, 0, 0), {SpriteRenderer::kClassID}, holder);
    auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Made.push_back(sprite->GetInstanceID());
    // The screen gets only the holder; the renderer that must show the turbo sprite sits on a
    // child of it.
    screen->tutorial = Twin<OrmelEngine::GameObject>(holder);
    screen->turbo = Twin<OrmelEngine::Sprite>(sprite);
    screen->button = AddScript<BasicButton>(Make("Button", Vector3f(0, 0, 0), {kClassBoxCollider}, root));
    // The static initialiser is run before the fields are written. Run later, at the first use by
    // the screen, it could overwrite them.
    brevix::RunClassInit(LoadCircuit::StaticClass());
    LoadCircuit::levelName = Text("Bay");
    root->SetActive(true);
    RunFrame(0.02);
    EXPECT_EQ(Native<SpriteRenderer>(picture)->GetSpriteReference(), sprite->GetInstanceID());
    EXPECT_EQ(brevix::ToUtf8(TutorialScene::tutorialTX), "");

    RunFor(5.0);
    // Going on to the race sets this to null, while levelName stays "Bay" either way. The marker
    // is therefore what tells whether the screen went on.
    LoadCircuit::NewLanguage = Text("marker");
    Raise(screen->button->onClick);
    EXPECT_EQ(brevix::ToUtf8(LoadCircuit::levelName), "Bay");
    EXPECT_EQ(LoadCircuit::NewLanguage, nullptr) << "went on to the race";
    LoadCircuit::NewLanguage = Text("marker");
    // 5 + 26 = 31 s since the start, past the thirty seconds. A timer that survived the tap would
    // have cleared the fresh marker by now.
    RunFor(26.0, 0.1);
    EXPECT_NE(LoadCircuit::NewLanguage, nullptr) << "no automatic continue after the tap";
}

TEST_F(TutorialRaceTest, WithoutATapThePictureScreenGoesOnAfterThirtySeconds)
{
    Ormel::GameObject* root = Make("Picture", Vector3f(0, 0, 0));
    root->SetActive(false);
    auto* screen = AddScript<TutorialScene>(root);
    screen->button = AddScript<BasicButton>(Make("Button", Vector3f(0, 0, 0), {kClassBoxCollider}, root));
    brevix::RunClassInit(LoadCircuit::StaticClass());
    LoadCircuit::levelName = Text("Bay");
    root->SetActive(true);
    RunFrame(0.02);
    LoadCircuit::NewLanguage = Text("marker");
    // With the first frame this makes 29.82 s, just short of thirty; the 0.4 s that follow lead to
    // 30.22 s, just past it.
    RunFor(29.8, 0.1);
    EXPECT_NE(LoadCircuit::NewLanguage, nullptr);
    RunFor(0.4, 0.1);
    EXPECT_EQ(LoadCircuit::NewLanguage, nullptr);
    EXPECT_EQ(brevix::ToUtf8(LoadCircuit::levelName), "Bay");
}
} // namespace racetest
