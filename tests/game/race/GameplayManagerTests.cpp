// The gameplay manager: the race built in a circuit scene (laps from the circuit, the cup or the
// scene, at least one; rain; starting slots by record position and kart name; the player in the
// last slot while unplaced; surplus karts destroyed; the scene's prefabs published; the karts
// dressed), the results frozen as karts pass their last lap, the player's finish with its
// estimated times and the one GM.EndRace, the circuit's index in its tournament, application
// pauses before the finish only, and what the scene's end leaves of the race state.
#include <gtest/gtest.h>

#include <climits>

#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/ScriptBindings/Random.h"
#include "Runtime/Scene/Transform.h"
#include "game/framework/SoundEffectInGame.h"
#include "game/frontend/GT.h"
#include "game/online/Tournaments.h"
#include "game/race/VehicleManager.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/LeanTween.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Helper.h"
#include "game/save/Money.h"
#include "platform/script_runtime/corlib/Security/Cryptography.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Time.h"
#include "tests/game/race/CircuitTestSupport.h"

namespace racetest
{
using namespace Game;
using Lines = std::vector<std::string>;

namespace
{
const std::vector<std::string> kFiveKarts = {"Kart1", "Kart2", "Kart3", "Kart4", "Kart5"};

class GameplayManagerTest : public CircuitTest
{
protected:
    // A tournament of circuits with those names and laps; it is the one the menus chose.
    TournamentDesc* Tournament(const std::vector<std::pair<const char*, int>>& circuits)
    {
        auto* tournament = NewObject<TournamentDesc>();
        tournament->circuits = brevix::NewArray<CircuitDesc*>((uint64_t)circuits.size());
        for (size_t i = 0; i < circuits.size(); ++i)
        {
            if (circuits[i].first == nullptr)
                continue;
            auto* circuit = NewObject<CircuitDesc>();
            circuit->name = Text(circuits[i].first);
            circuit->laps = circuits[i].second;
            (*tournament->circuits)[i] = circuit;
        }
        TournamentControl::lastTournament = tournament;
        return tournament;
    }
    std::vector<Car*> Cars()
    {
        std::vector<Car*> cars;
        for (Car* car : *m_Manager->cars)
            cars.push_back(car);
        return cars;
    }
    // The race started 10 s ago; the ranking has run its first pass.
    void RunRace()
    {
        RunFor(1.1);
        GM::startTime = OrmelEngine::Time::get_time() - 10.0f;
    }
};
} // namespace

TEST_F(GameplayManagerTest, LapsComeFromTheCircuitTheCupOrTheSceneAndAreAtLeastOne)
{
    struct Case
    {
        const char* label;
        int circuitLaps; // -1: no circuit of the scene's name
        bool cup;
        int cupLaps;
        int sceneLaps;
        bool circuitRain;
        int expectedLaps;
        bool expectedRain;
    };
    const Case cases[] = {Case{"the circuit's", 2, false, 0, 3, true, 2, true},
                          Case{"the cup's whatever the circuit", 2, true, 4, 3, false, 4, false},
                          Case{"the scene's without a circuit", -1, false, 0, 5, false, 5, false},
                          Case{"a circuit of 0 laps runs 1", 0, false, 0, 3, false, 1, false},
                          Case{"a cup of 0 laps runs 1", -1, true, 0, 3, false, 1, false}};
    bool first = true;
    for (const Case& c : cases)
    {
        if (!first)
        {
            TearDown();
            SetUp();
        }
        first = false;
        SetLoadedLevel("Forest");
        TournamentDesc* tournament = Tournament({{"Desert", 7}, {c.circuitLaps >= 0 ? "Forest" : "Other", c.circuitLaps}});
        (*tournament->circuits)[1]->rain = c.circuitRain;
        if (c.cup)
        {
            GT::Game = TypeGame::Cups;
            CupsManager::get_InfoTrack()->laps = c.cupLaps;
        }
        MakeRaceScene(kFiveKarts, c.sceneLaps);
        Ormel::GameObject* rain = Make("Rain", Vector3f(0, 0, 0));
        rain->SetActive(!c.expectedRain);
        m_Manager->rain = Twin<OrmelEngine::GameObject>(rain);
        Activate();

        EXPECT_EQ(GM::laps, c.expectedLaps) << c.label;
        EXPECT_EQ(m_Manager->laps, c.expectedLaps) << c.label;
        EXPECT_EQ(rain->IsActive(), c.expectedRain) << c.label;
        EXPECT_EQ(GM::currentCircuit != nullptr, c.circuitLaps >= 0) << c.label;
    }
}

TEST_F(GameplayManagerTest, KartsTakeRecordsBySlotTheUnplacedPlayerStartsLastAndSurplusKartsGo)
{
    // Seven karts, named so that ordinal order differs from a natural one, for five records.
    MakeRaceScene({"Kart2", "KartZ", "Kart10", "Kart1", "Kart3", "Kart4", "Kart_"});
    Activate();

    ASSERT_EQ(m_Manager->cars->Count(), 5);
    Lines names;
    for (Car* car : Cars())
        names.push_back(Name(car->get_gameObject()));
    EXPECT_EQ(names, (Lines{"Kart1", "Kart10", "Kart2", "Kart3", "Kart4"}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Cars()[i]->properties->position, i);
    // The player's record was at the largest position: it sorts last, as does its kart.
    EXPECT_EQ(GM::playerOverallPosition, 4);
    EXPECT_EQ(GM::mainCar, Cars()[4]);
    EXPECT_EQ(m_Manager->mainCar, Cars()[4]);
    EXPECT_EQ(Cars()[4]->properties, GM::mainPlayerProperties);
    EXPECT_EQ(GM::cars, m_Manager->cars);
    EXPECT_EQ(GM::startTime, 0.0f);
    // Every kart is dressed, the player's with the selected driver.
    EXPECT_NE(Cars()[4]->get_transform()->Find(Text("BasicMoto/Charracter_Pimbrook")), nullptr);
    for (Car* car : Cars())
        EXPECT_NE(car->anim, nullptr);

    RunFrame(0.02);
    for (const char* gone : {"KartZ", "Kart_"})
        EXPECT_TRUE(Twin<OrmelEngine::Transform>(m_Karts->GetTransform())->FindChild(Text(gone)) == nullptr) << gone;
    // The steering wheel's touch is the player's throttle.
    Raise(GM::TouchWheel, true);
    EXPECT_TRUE(Cars()[4]->isTouchingWheel);
    EXPECT_FALSE(Cars()[0]->isTouchingWheel);
}

TEST_F(GameplayManagerTest, ThePlayerPlacedOutsideTheFieldStartsLastAndFewerKartsLeaveRecordsOut)
{
    // Three karts for five records: the player's position 3 is no slot of the race.
    MakeRaceScene({"A", "B", "C"});
    Activate();
    ASSERT_EQ(m_Manager->cars->Count(), 3);
    EXPECT_EQ(GM::playerOverallPosition, 2);
    EXPECT_EQ(GM::mainCar, Cars()[2]);
}

TEST_F(GameplayManagerTest, TheScenesPrefabsImagesAndCurvesReachTheRaceStateAndStartHandsKartsToTheirDrivers)
{
    MakeRaceScene(kFiveKarts);
    auto* prefab = Twin<OrmelEngine::GameObject>(MakePrefab("Prefab"));
    m_Manager->powerUps = brevix::NewArray<OrmelEngine::GameObject*>(2);
    m_Manager->powerUpsImages = brevix::NewArray<OrmelEngine::Texture*>(2);
    m_Manager->powerUpChances = brevix::NewArray<OrmelEngine::AnimationCurve*>(1);
    m_Manager->positions = brevix::NewArray<OrmelEngine::Texture*>(5);
    OrmelEngine::GameObject** fields[] = {&m_Manager->effectAsphalt, &m_Manager->effectDirt,  &m_Manager->effectWood,
                                          &m_Manager->effectWater,   &m_Manager->effectCoin,  &m_Manager->effectDiamond,
                                          &m_Manager->effectRocks,   &m_Manager->diamond};
    for (OrmelEngine::GameObject** field : fields)
        *field = prefab;
    // A fresh save that never ran the guided race: the side the settings screen shows, the right.
    GM::set_invertedControls(true);
    Game::CryptoPlayerPrefs::DeleteKey(Text("GameControl"));
    SoundEffectInGame::set_Volume(0.25f);
    // No cipher derived yet, as when the game starts on the race.
    Game::Helper::rijndaelDict = nullptr;
    Activate();
    // The wallet's ciphers come with the race: the first coin's or diamond's write derives none.
    const int64_t derivations = brevix::Rfc2898DeriveBytes::DerivationCount();
    Game::Money::set_GameDiamonds(Game::Money::get_GameDiamonds() + 1);
    Game::Money::set_GameMoney(Game::Money::get_GameMoney() + 1);
    EXPECT_EQ(brevix::Rfc2898DeriveBytes::DerivationCount(), derivations);

    EXPECT_EQ(GM::powerUps, m_Manager->powerUps);
    EXPECT_EQ(GM::powerUpsImages, m_Manager->powerUpsImages);
    EXPECT_EQ(GM::powerUpChances, m_Manager->powerUpChances);
    EXPECT_EQ(GM::positionImages, m_Manager->positions);
    for (OrmelEngine::GameObject* value : {GM::effectAsphalt, GM::effectDirt, GM::effectWood, GM::effectWater,
                                           GM::effectCoin, GM::effectDiamond, GM::effectRocks, GM::diamond})
        EXPECT_EQ(value, prefab);
    EXPECT_EQ(SoundEffectInGame::get_Volume(), 1.0f);
    EXPECT_FALSE(GM::get_invertedControls());
    EXPECT_GE(Tween::LeanTween::tweens->Count(), 1000);

    // Start: every kart computer-driven but the player's; the controls follow the saved side.
    Game::GhostPrefs::SetString(Text("GameControl"), Text("Left"));
    RunFrame(0.02);
    for (Car* car : Cars())
        EXPECT_EQ(car->get_AI(), car != GM::mainCar);
    EXPECT_TRUE(GM::get_invertedControls());
}

TEST_F(GameplayManagerTest, KartsPastTheLastLapKeepTheirResultAndThePlayersFinishRanksTheRestAndEndsTheRaceOnce)
{
    SetLoadedLevel("Forest");
    Tournament({{nullptr, 0}, {"", 2}, {"Desert", 2}, {"Forest", 2}, {"Forest", 2}});
    MakeRaceScene(kFiveKarts, 2);
    Activate();
    EventRecorder* recorder = EventRecorder::Make("EndRace");
    Subscribe(GM::EndRace, recorder->Handler<brevix::Action>("OnAction", 0));
    RunRace();
    std::vector<Car*> cars = Cars();
    Car* player = GM::mainCar;

    // A computer driver past its last lap: the first place and the time now, and it keeps
    // driving.
    cars[0]->set_lap(3);
    RunFrame(0.02);
    float firstTime = cars[0]->properties->time;
    EXPECT_TRUE(cars[0]->finishedRace);
    EXPECT_EQ(cars[0]->properties->lastRacePos, 0);
    EXPECT_NEAR(firstTime, 10.0f, 0.05f);
    EXPECT_TRUE(cars[0]->get_AI());
    RunFor(0.5);
    EXPECT_EQ(cars[0]->properties->time, firstTime) << "frozen";
    EXPECT_TRUE(EventRecorder::Lines().empty());

    // The player, second: everyone is handed to the computer, the rest finish in their current
    // order behind the two.
    player->set_lap(3);
    RunFrame(0.02);
    float finish = player->properties->time;
    EXPECT_NEAR(finish, 10.54f, 0.05f);
    EXPECT_EQ(player->properties->lastRacePos, 1);
    EXPECT_EQ(GM::GetPosition(cars[0]), 0);
    EXPECT_EQ(GM::GetPosition(player), 1);
    EXPECT_FALSE(m_Manager->get_enabled());
    EXPECT_FALSE(m_Manager->canPause);
    for (Car* car : cars)
    {
        EXPECT_TRUE(car->get_AI());
        EXPECT_TRUE(car->finishedRace);
        if (car == cars[0] || car == player)
            continue;
        int place = car->properties->lastRacePos;
        EXPECT_EQ(place, GM::GetPosition(car));
        EXPECT_GE(car->properties->time, finish + (float)place * 0.25f - 1e-4f);
        EXPECT_LE(car->properties->time, finish + (float)place * 0.35f + 1e-4f);
    }
    EXPECT_EQ(cars[0]->properties->time, firstTime);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"EndRace"}));
    // The first circuit of the scene's name, past missing and unnamed entries.
    EXPECT_EQ(GM::tournametIndexPist, 3);

    RunFor(0.5);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"EndRace"})) << "once";
}

// The race's laps are the race state's: the guided race raises them past the circuit's, and its
// karts race on over the circuit's last line until it lowers them again.
TEST_F(GameplayManagerTest, TheRaceFinishesByTheLapsTheRaceHoldsNowNotTheCircuitsOwn)
{
    SetLoadedLevel("Forest");
    Tournament({{"Forest", 2}});
    MakeRaceScene(kFiveKarts, 2);
    Activate();
    RunRace();
    GM::laps = 9999;
    GM::mainCar->set_lap(3);
    RunFrame(0.02);
    EXPECT_FALSE(GM::mainCar->finishedRace) << "past the circuit's two laps, within the race's";
    GM::laps = 2;
    RunFrame(0.02);
    EXPECT_TRUE(GM::mainCar->finishedRace);
}

TEST_F(GameplayManagerTest, FinishedKartsArePlacedInFinishingOrderWhateverTheLastRankingSaidAndTimesFollowPlaces)
{
    // A seed under which the estimates of places 1 to 4 alone, one draw each, would come out of
    // order: the race ends in a fault the times must not show.
    uint32_t seed = 0;
    for (uint32_t candidate = 1; seed == 0 && candidate < 10000; ++candidate)
    {
        GetScriptingRand().SetSeed(candidate);
        float last = 0.0f;
        for (int place = 1; place <= 4; ++place)
        {
            float estimate = (float)place * (0.25f + 0.1f * OrmelEngine::Random::get_value());
            if (estimate <= last)
                seed = candidate;
            last = estimate;
        }
    }
    ASSERT_NE(seed, 0u);

    SetLoadedLevel("Forest");
    Tournament({{"Forest", 2}});
    MakeRaceScene(kFiveKarts, 2);
    Activate();
    RunRace();
    std::vector<Car*> cars = Cars();
    Car* player = GM::mainCar;
    Car* lapped = cars[3] == player ? cars[4] : cars[3];
    ASSERT_NE(lapped, player);
    // The last pass placed the player last and a kart a lap down first, as a stale pass does for
    // a player standing just before the line.
    brevix::Array<Car*>* stale = brevix::NewArray<Car*>(5);
    (*stale)[0] = lapped;
    int next = 1;
    for (Car* car : cars)
        if (car != lapped && car != player)
            (*stale)[next++] = car;
    (*stale)[4] = player;
    for (int i = 0; i < 5; ++i)
    {
        GM::positions->data()[i] = (*stale)[i];
        GM::positionsDic->set_Item((*stale)[i], i);
    }
    for (Car* car : cars)
        car->set_lap(2);
    lapped->set_lap(1);

    GetScriptingRand().SetSeed(seed);
    player->set_lap(3);
    RunFrame(0.02);
    EXPECT_EQ(player->properties->lastRacePos, 0) << "the player crossed first";
    EXPECT_EQ(lapped->properties->lastRacePos, 4) << "a lap down";
    std::vector<Car*> byPlace(5, nullptr);
    for (Car* car : cars)
    {
        int place = car->properties->lastRacePos;
        ASSERT_GE(place, 0);
        ASSERT_LT(place, 5);
        EXPECT_EQ(byPlace[place], nullptr) << "one kart a place";
        byPlace[place] = car;
        EXPECT_EQ(GM::GetPosition(car), place);
    }
    for (int place = 1; place < 5; ++place)
        EXPECT_GT(byPlace[place]->properties->time, byPlace[place - 1]->properties->time) << place;
}

TEST_F(GameplayManagerTest, ASceneOfNoCircuitLeavesTheCircuitIndexAlone)
{
    SetLoadedLevel("Nowhere");
    Tournament({{"Desert", 3}});
    MakeRaceScene(kFiveKarts, 1);
    Activate();
    RunRace();
    GM::tournametIndexPist = 0;
    GM::mainCar->set_lap(2);
    RunFrame(0.02);
    EXPECT_FALSE(m_Manager->get_enabled());
    EXPECT_EQ(GM::tournametIndexPist, 0);
}

TEST_F(GameplayManagerTest, AnApplicationPauseRaisesTheRacePauseOnlyBeforeTheFinishAndOutsideAPause)
{
    MakeRaceScene(kFiveKarts, 1);
    Activate();
    RunRace();
    EventRecorder* recorder = EventRecorder::Make("Pause");
    Subscribe(GM::Pause, recorder->Handler<brevix::Action>("OnAction", 0));
    m_Manager->OnApplicationPause(false);
    m_Manager->OnApplicationPause(true);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"Pause"}));
    EXPECT_TRUE(GM::get_inPause());
    m_Manager->OnApplicationPause(true);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"Pause"})) << "already paused";
    Raise(GM::Continue);

    GM::mainCar->set_lap(2);
    RunFrame(0.02);
    m_Manager->OnApplicationPause(true);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"Pause"})) << "after the finish";
}

TEST_F(GameplayManagerTest, TheSceneEndingDropsTheRaceAndItsEvents)
{
    MakeRaceScene(kFiveKarts);
    Activate();
    RunFrame(0.02);
    Subscribe(GM::Start, EventRecorder::Make("Start")->Handler<brevix::Action>("OnAction", 0));
    DestroyObjectHighLevel(m_Gameplay);
    RunFrame(0.02);
    EXPECT_EQ(GM::cars, nullptr);
    EXPECT_EQ(GM::mainCar, nullptr);
    EXPECT_EQ(GM::powerUps, nullptr);
    EXPECT_EQ(GM::Start, nullptr);
    EXPECT_EQ(GM::EndRace, nullptr);
}

TEST_F(GameplayManagerTest, AManagerWithoutItsSceneReferencesOrTournamentDoesNotStartTheRace)
{
    MakeRaceScene(kFiveKarts);
    m_Manager->carsFather = nullptr;
    EXPECT_EQ(RaisedBy([&] { m_Manager->Awake(); }), kNullReference);
    EXPECT_EQ(GM::cars, nullptr);
    m_Manager->gm = nullptr;
    EXPECT_EQ(RaisedBy([&] { m_Manager->Awake(); }), kNullReference);
}
} // namespace racetest
