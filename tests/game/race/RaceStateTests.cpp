// The race state: the race clock, the events (order, removal of the last equal handler, what
// Clean empties and what it keeps), GM's own handlers and what Setup wires, and the places.
#include <gtest/gtest.h>

#include "game/race/Cam.h"
#include "tests/game/race/RaceTestSupport.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "game/save/GhostPrefs.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Time.h"

namespace racetest
{
using namespace Game;
using Lines = std::vector<std::string>;

namespace
{
// An event without handlers is a null delegate, so null counts as 0 here instead of being
// dereferenced.
int32_t HandlerCount(brevix::Delegate* event)
{
    return event == nullptr ? 0 : event->GetInvocationList()->Count();
}

// Adds a track of known length to the race scene: four sides of 40 make a closed path of 160, the
// figure the Setup test expects as the path distance.
class RaceStateTest : public RaceTest
{
protected:
    // A square track of four checkpoints, 40 a side.
    RaceRanking* MakeSquareTrack()
    {
        return MakeRanking(MakeCheckpoints({Vector3f(0, 0, 0), Vector3f(0, 0, 40), Vector3f(40, 0, 40),
                                            Vector3f(40, 0, 0)}));
    }
};
} // namespace

// Checks the two states of the clock: with the start time at its reset value of 0 it reads 0
// whatever the game time is, and once a start time is set it reads the game time passed since
// then.
TEST_F(RaceStateTest, TheRaceClockIsZeroUntilTheStartTimeIsSetThenFollowsGameTime)
{
    // Game time has to be well past zero first, otherwise a clock that wrongly returned the plain
    // game time could also read about 0.
    RunFor(1.0);
    ASSERT_GT(OrmelEngine::Time::get_time(), 0.9f);
    EXPECT_EQ(GM::get_runningTime(), 0.0f);
    GM::startTime = OrmelEngine::Time::get_time();
    RunFor(0.5);
    EXPECT_NEAR(GM::get_runningTime(), 0.5f, 1e-4f);
    // A paused game stops the clock.
    GetTimeManager().SetTimeScale(0.0f);
    // Read after the time scale went to 0. The ten frames below would add 0.2 s to a running
    // clock, so the comparison can be exact.
    float before = GM::get_runningTime();
    RunFor(0.0);
    for (int i = 0; i < 10; ++i)
        RunFrame(0.02);
    EXPECT_EQ(GM::get_runningTime(), before);
}

// Handlers are compared by target and method, not by delegate object, which is why a test can
// unsubscribe with a handler it asks for again.
TEST_F(RaceStateTest, EventsCallTheirHandlersInOrderAndUnsubscribingRemovesTheLastEqualOne)
{
    EventRecorder* a = EventRecorder::Make("a");
    EventRecorder* b = EventRecorder::Make("b");
    Raise(GM::Start);
    EXPECT_TRUE(EventRecorder::Lines().empty()) << "no handler: nothing";

    // The number passed to Handler is the method's parameter count, 1 for OnInt. Recorder a is
    // subscribed twice on purpose, on both sides of b, so that the order shows which of its
    // entries a removal takes.
    Subscribe(GM::CountDown, a->Handler<brevix::ActionOf<int32_t>>("OnInt", 1));
    Subscribe(GM::CountDown, b->Handler<brevix::ActionOf<int32_t>>("OnInt", 1));
    Subscribe(GM::CountDown, a->Handler<brevix::ActionOf<int32_t>>("OnInt", 1));
    Raise(GM::CountDown, 3);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"a 3", "b 3", "a 3"}));

    // The last a goes, the first stays: the order is a, b.
    EventRecorder::Lines().clear();
    // Had the first a gone instead, the lines would be "b 2", "a 2".
    Unsubscribe(GM::CountDown, a->Handler<brevix::ActionOf<int32_t>>("OnInt", 1));
    Raise(GM::CountDown, 2);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"a 2", "b 2"}));
    // A handler of another target is not equal.
    Unsubscribe(GM::CountDown, EventRecorder::Make("a")->Handler<brevix::ActionOf<int32_t>>("OnInt", 1));
    // The new recorder has the same label and the same method but is another object, so nothing is
    // removed and a and b remain.
    EXPECT_EQ(HandlerCount(GM::CountDown), 2);
}

// Fills 24 events with one handler each, calls Clean and expects 20 to be null and 4 to keep their
// handler. The references must go, while plain values such as the lap count stay.
TEST_F(RaceStateTest, CleanEmptiesTheRaceEventsAndReferencesButKeepsTheSelfRemovingHandlersAndTheValues)
{
    EventRecorder* r = EventRecorder::Make("r");
    auto* action = r->Handler<brevix::Action>("OnAction", 0);
    auto* onInt = r->Handler<brevix::ActionOf<int32_t>>("OnInt", 1);
    auto* onBool = r->Handler<brevix::ActionOf<bool>>("OnBool", 1);
    // The loop walks the addresses of the event fields because subscribing to an empty event has
    // to store a new delegate in the field itself; a copy of the null pointer would leave the
    // event empty.
    for (brevix::Action** event : {&GM::PressSkip, &GM::EndStartAnimation, &GM::Start, &GM::Pause, &GM::Continue,
                                   &GM::NewLap, &GM::EndScore, &GM::EndRace, &GM::pressButtonPowerUp,
                                   &GM::releaseButtonPowerUp})
        Subscribe(*event, action);
    // SetCamera is filled along with the others here but is one of the four events expected to
    // survive Clean.
    for (brevix::ActionOf<int32_t>** event : {&GM::CountDown, &GM::SetPowerUpIcon, &GM::ActivatePowerUpEffect,
                                             &GM::DeactivatePowerUpEffect, &GM::SetCamera})
        Subscribe(*event, onInt);
    Subscribe(GM::EnableControl, onBool);
    Subscribe(GM::TouchWheel, onBool);
    Subscribe(GM::invertControls, r->Handler<InvertControls>("OnBool", 1));
    Subscribe(GM::carInCheckpoint, r->Handler<brevix::ActionOf2<Car*, OrmelEngine::Collider*>>("OnCheckpoint", 2));
    Subscribe(GM::SetWheelRotation, r->Handler<brevix::ActionOf<OrmelEngine::Vector3>>("OnVector", 1));
    Subscribe(GM::FarCamZoom, r->Handler<brevix::ActionOf<Zoom>>("OnZoom", 1));
    // OnObject takes the base Object, so the same method can serve events that pass an Iten, a
    // game object or a Car.
    Subscribe(GM::RepositionIten, r->Handler<brevix::ActionOf<Iten*>>("OnObject", 1));
    Subscribe(GM::GotCoin, r->Handler<brevix::ActionOf<OrmelEngine::GameObject*>>("OnObject", 1));
    Subscribe(GM::CarBoxCollider, r->Handler<brevix::ActionOf<Car*>>("OnObject", 1));

    Car* kart = MakeMarker("Kart", Vector3f(0, 0, 0));
    GM::cars = brevix::NewArray<Car*>(1);
    (*GM::cars)[0] = kart;
    GM::mainCar = kart;
    // The place is entered by hand, so GetPosition has a real answer of 0 before Clean. The -1
    // expected afterwards is then known to come from Clean.
    GM::positionsDic = brevix::Dictionary<Car*, int32_t>::Create();
    GM::positionsDic->Add(kart, 0);
    // Neither 5 laps nor a start time of 3 is a value that ResetRaceState sets (3 and 0), so a
    // Clean that reset them would be noticed.
    GM::laps = 5;
    GM::startTime = 3.0f;
    EXPECT_EQ(GM::GetPosition(kart), 0);

    GM::Clean();
    // The list copies the event pointers, so it has to be built after Clean; built earlier it
    // would hold the old delegates.
    std::vector<std::pair<const char*, brevix::Delegate*>> emptied = {
        {"PressSkip", GM::PressSkip}, {"EndStartAnimation", GM::EndStartAnimation}, {"CountDown", GM::CountDown},
        {"Start", GM::Start}, {"Pause", GM::Pause}, {"Continue", GM::Continue},
        {"carInCheckpoint", GM::carInCheckpoint}, {"NewLap", GM::NewLap}, {"EndScore", GM::EndScore},
        {"EndRace", GM::EndRace}, {"FarCamZoom", GM::FarCamZoom}, {"RepositionIten", GM::RepositionIten},
        {"GotCoin", GM::GotCoin}, {"SetPowerUpIcon", GM::SetPowerUpIcon},
        {"pressButtonPowerUp", GM::pressButtonPowerUp}, {"releaseButtonPowerUp", GM::releaseButtonPowerUp},
        {"ActivatePowerUpEffect", GM::ActivatePowerUpEffect}, {"DeactivatePowerUpEffect", GM::DeactivatePowerUpEffect},
        {"invertControls", GM::invertControls}, {"EnableControl", GM::EnableControl}};
    // Ten plain actions, four of the five int events and six others. An event added to Clean needs
    // an entry in the list and a higher count here.
    EXPECT_EQ(emptied.size(), 20u);
    for (const auto& [name, event] : emptied)
        EXPECT_EQ(event, nullptr) << name;
    // Without a dictionary of places the answer is -1. With a dictionary that lacks the kart it is
    // an exception, as the last test shows.
    EXPECT_EQ(GM::GetPosition(kart), -1);
    EXPECT_EQ(GM::cars, nullptr);
    EXPECT_EQ(GM::mainCar, nullptr);
    EXPECT_EQ(GM::get_mainPath(), nullptr);
    // Kept: the handlers that remove themselves, and the values.
    EXPECT_EQ(HandlerCount(GM::TouchWheel), 1);
    EXPECT_EQ(HandlerCount(GM::SetWheelRotation), 1);
    EXPECT_EQ(HandlerCount(GM::SetCamera), 1);
    EXPECT_EQ(HandlerCount(GM::CarBoxCollider), 1);
    EXPECT_EQ(GM::laps, 5);
    EXPECT_EQ(GM::startTime, 3.0f);
}

// Runs Clean and Setup three times over, as successive races would, then checks what Setup
// published and how many handlers it left.
TEST_F(RaceStateTest, SetupWiresTheSceneAndItsOwnHandlersAreThereOnceHoweverManyRacesRan)
{
    // Saved before Setup runs, because the speed point is expected to hold the stored value
    // afterwards.
    Game::GhostPrefs::SetInt(Text("Speed"), 7);
    RaceRanking* ranking = MakeSquareTrack();
    auto* camera = AddScript<Cam>(Make("Camera", Vector3f(0, 10, 0)));
    GetGM()->_gameCamera = camera;
    GM::inTutorial = true;
    // Clean keeps the handlers of TouchWheel and SetCamera, so a Setup that only added its own
    // would leave three on each by the end.
    for (int race = 0; race < 3; ++race)
    {
        GM::Clean();
        GetGM()->Setup();
    }
    EXPECT_FALSE(GM::inTutorial);
    EXPECT_EQ(GM::get_gameCamera(), camera);
    EXPECT_EQ(GM::get_speedPoint(), 7);
    EXPECT_EQ(GM::get_mainPath(), ranking->get_mainPath());
    EXPECT_EQ(GM::get_checkPoints(), ranking->get_Waypoints());
    // The side from the last checkpoint back to the first counts too: 4 x 40 = 160, where an open
    // path would give 120.
    EXPECT_EQ(GM::pathDistance, 160.0f);
    for (brevix::Delegate* event : {static_cast<brevix::Delegate*>(GM::TouchWheel), static_cast<brevix::Delegate*>(GM::SetCamera),
                                    static_cast<brevix::Delegate*>(GM::Pause), static_cast<brevix::Delegate*>(GM::Continue),
                                    static_cast<brevix::Delegate*>(GM::EnableControl)})
        EXPECT_EQ(HandlerCount(event), 1);

    // The handlers only store what was raised last.
    Raise(GM::TouchWheel, true);
    Raise(GM::SetCamera, 2);
    EXPECT_TRUE(GM::get_IsTouchingWheel());
    EXPECT_EQ(GM::get_GetCamIndex(), 2);
    // Control is on before EnableControl has been raised; the next two lines switch it off through
    // the event.
    EXPECT_TRUE(GM::get_controlEnabled());
    Raise(GM::EnableControl, false);
    EXPECT_FALSE(GM::get_controlEnabled());
    EXPECT_FALSE(GM::get_inPause());
    Raise(GM::Pause);
    EXPECT_TRUE(GM::get_inPause());
    Raise(GM::Continue);
    EXPECT_FALSE(GM::get_inPause());
}

// Three assignments must give three lines: the second true changes nothing but is still raised.
TEST_F(RaceStateTest, SettingTheControlSideRaisesItsEventEvenWithTheSameValue)
{
    Subscribe(GM::invertControls, EventRecorder::Make("invert")->Handler<InvertControls>("OnBool", 1));
    GM::set_invertedControls(true);
    GM::set_invertedControls(true);
    GM::set_invertedControls(false);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"invert true", "invert true", "invert false"}));
    EXPECT_FALSE(GM::get_invertedControls());
}

// Covers two failures that reach the caller as script exceptions: a race state whose ranking was
// never assigned, and a place asked for a kart that is not in the dictionary.
TEST_F(RaceStateTest, SetupWithoutTheRankingAndPlacesOfAKartOfNoRaceRaiseScriptExceptions)
{
    auto* state = AddScript<GM>(Make("State", Vector3f(0, 0, 0)));
    EXPECT_EQ(RaisedBy([&] { state->Setup(); }), kNullReference);
    // The dictionary has to exist but be empty, since a null one would give -1 instead of the
    // exception.
    GM::positionsDic = brevix::Dictionary<Car*, int32_t>::Create();
    Car* stranger = MakeMarker("Stranger", Vector3f(0, 0, 0));
    EXPECT_EQ(RaisedBy([&] { GM::GetPosition(stranger); }),
              "KeyNotFoundException: The given key was not present in the dictionary.");
}
} // namespace racetest
