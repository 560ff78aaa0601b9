// The screens after the finish: the ranking's wait and its cup points, scores and series time;
// the end-of-race panel's counts, stars, bonus diamonds, star bookkeeping with its
// announcement and analytics, and its exits; the league panel; the game's timeline of the
// panels' events; the challenge panel's counts and continue button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "game/framework/Localization.h"
#include "game/frontend/GT.h"
#include "game/frontend/UIManager.h"
#include "game/online/Tournaments.h"
#include "game/race/EndChallengeGUI.h"
#include "game/race/Chronometer.h"
#include "game/race/EndScreens.h"
#include "game/race/GUIManager.h"
#include "game/race/LoadCircuit.h"
#include "game/race/ResultEvents.h"
#include "game/race/VehicleManager.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/plugins/Plugins.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/TweenCommon.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Time.h"
#include "tests/Runtime/Animation/AnimatorTestController.h"
#include "tests/Runtime/Audio/TimedClip.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/race/RaceTestSupport.h"

namespace racetest
{
using namespace Game;

namespace
{
using Lines = std::vector<std::string>;

// A null string reads as "(none)", so an unset text stays distinct from an empty one and a failed
// comparison prints something readable.
std::string Utf8(brevix::String* text)
{
    return text == nullptr ? std::string("(none)") : brevix::ToUtf8(text);
}

// Reads the object's own flag only, not whether its parents are active. A star under a hidden
// panel can therefore still be checked by itself.
bool Active(OrmelEngine::GameObject* object)
{
    return object->get_activeSelf();
}

// The fixture builds each panel by hand, with the children and fields a scene would supply. The
// race's results live in statics (GM, GUIManager, CupsManager, TournamentMode,
// LocalizationManager), so SetUp puts many of them back to known values and a test sets the rest
// before it raises an event.
class ResultScreensTest : public RaceTest
{
protected:
    // The base class goes first and the statics this suite reads come after it. AllStars at -1
    // means the stars were never counted, and a NextUnlock of 1000 is far above any total used
    // here, so no unlock banner appears unless a test lowers it. The player starts signed in to
    // the game service.
    void SetUp() override
    {
        RaceTest::SetUp();
        plugins::ResetPlugins();
        OrmelEngine::PlayerPrefs::DeleteAll();
        LocalizationManager::texts = brevix::Dictionary<brevix::String*, LocationText*>::Create();
        LocalizationManager::lang = OrmelEngine::SystemLanguage::English;
        LocalizationManager::inited = true;
        TournamentMode::AllStars = -1;
        TournamentMode::NextUnlock = 1000;
        TournamentMode::NexUnlockName = TournamentMode::NexUnlockNameLoc = nullptr;
        CupsManager::oldPoints = nullptr;
        CupsManager::totalTime = 0.0f;
        plugins::GameServiceSetPlayerAuthenticated(true);
    }

    // Several tests stop the clock with a time scale of 0, and an assertion that ends a test early
    // could leave it stopped. The scale is put back here, before the base class tears down, so the
    // next test's frames advance again.
    void TearDown() override
    {
        GetTimeManager().SetTimeScale(1.0f);
        GM::positionImages = nullptr;
        plugins::GameServiceSetPlayerAuthenticated(false);
        RaceTest::TearDown();
    }

    // Karts finishing in the times given, named by `characters`; the player's at `player`.
    void Field(const std::vector<float>& times, size_t player, const std::vector<std::string>& characters = {})
    {
        // The array keeps the order of `times`, which need not be the finishing order. The ranking
        // has to sort it, and tests look karts up by this index, not by place.
        GM::cars = brevix::NewArray<Car*>(static_cast<int32_t>(times.size()));
        for (size_t i = 0; i < times.size(); ++i)
        {
            Car* car = MakeMarker("Kart" + std::to_string(i), Vector3f(3.0f * (float)i, 0, 0));
            car->properties = NewObject<VehicleProperties>();
            car->properties->time = times[i];
            // Karts past the end of the names list get a name from their index. With four times
            // and no names they are Driver0 to Driver3, and the cup scores then appear under keys
            // such as "C2-Score-Driver0".
            car->properties->character = Text(i < characters.size() ? characters[i] : "Driver" + std::to_string(i));
            (*GM::cars)[i] = car;
        }
        // The main car is the same object as its array entry, so `player` must be an index within
        // `times`. Its cup score is stored under "Me", not under its character's name.
        GM::mainCar = (*GM::cars)[player];
    }

    OrmelEngine::UI::Text* Label(const char* name, Ormel::GameObject* parent, Vector3f at = Vector3f(0, 0, 0))
    {
        return AddScript<OrmelEngine::UI::Text>(MakeCanvasObject(name, at, true, parent));
    }

    // The burst is parented with its local position kept, and the script-side twin is returned
    // because the panel's fields hold script types.
    OrmelEngine::ParticleSystem* Burst(const char* name, Ormel::GameObject* parent)
    {
        Ormel::GameObject* object = Make(name, Vector3f(0, 0, 0), {kClassParticleSystem});
        object->GetTransform()->SetParent(parent->GetTransform(), false);
        return Twin<OrmelEngine::ParticleSystem>(object->QueryComponent(kClassParticleSystem));
    }

    // Play-on-awake is off, so the source plays only once the panel starts it. The clip is ten
    // seconds long while a count takes about one, so a source that has stopped by the end of a
    // count was stopped by the panel and did not simply run out.
    OrmelEngine::AudioSource* Sound(const char* name, Ormel::GameObject* parent)
    {
        Ormel::GameObject* object = Make(name, Vector3f(0, 0, 0), {kClassAudioSource});
        object->GetTransform()->SetParent(parent->GetTransform(), false);
        auto* source = static_cast<AudioSource*>(object->QueryComponent(kClassAudioSource));
        source->SetPlayOnAwake(false);
        AudioClip* clip = MakeTimedClip(10.0f, name);
        m_Made.push_back(clip->GetInstanceID());
        source->SetClip(clip->GetInstanceID());
        return Twin<OrmelEngine::AudioSource>(source);
    }

    // Pieces start inactive, so finding one active later proves that the panel switched it on.
    OrmelEngine::GameObject* Piece(const char* name, Ormel::GameObject* parent, Vector3f at = Vector3f(0, 0, 0))
    {
        Ormel::GameObject* object = MakeCanvasObject(name, at, true, parent);
        object->SetActive(false);
        return Twin<OrmelEngine::GameObject>(object);
    }

    // The texture gets no pixels, because the tests only compare which texture object is shown.
    OrmelEngine::Texture* Picture()
    {
        auto* image = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(image->GetInstanceID());
        return Twin<OrmelEngine::Texture>(image);
    }

    // Badges are indexed by place counted from zero. Badges(3) covers places 0 to 2, so place 5
    // has no picture.
    void Badges(int32_t count)
    {
        GM::positionImages = brevix::NewArray<OrmelEngine::Texture*>(count);
        for (int32_t i = 0; i < count; ++i)
            (*GM::positionImages)[i] = Picture();
    }

    // The end-of-race panel as the HUD scene holds it, set up (hidden).
    EndGameGUI* ScorePanel()
    {
        Ormel::GameObject* root = MakeCanvasObject("Score", Vector3f(0, 0, 0), false);
        auto* panel = AddScript<EndGameGUI>(root);
        panel->anim = ResultAnimator(root);
        // Disabled here so that a test can see the result screen enable it.
        panel->anim->set_enabled(false);
        panel->finalTime = Label("Time", root);
        panel->coins = Label("Coins", root);
        panel->diamonds = Label("Diamonds", root);
        panel->coinsParticles = Burst("CoinBurst", root);
        Ormel::GameObject* counter = MakeCanvasObject("DiamondCounter", Vector3f(100, 50, 0), false, root);
        panel->diamondsParticles = Burst("DiamondBurst", counter);
        panel->coinCount = Sound("CoinCount", root);
        panel->diamondCount = Sound("DiamondCount", root);
        panel->star01 = Piece("Star1", root);
        panel->star02 = Piece("Star2", root);
        panel->star03 = Piece("Star3", root);
        panel->diamondAnim = Piece("FlyingDiamond", root);
        panel->position = AddScript<OrmelEngine::UI::RawImage>(MakeCanvasObject("Badge", Vector3f(-80, 20, 0), true, root));
        // Setup runs once every field is wired. Afterwards the panel is hidden and answers
        // GM::EndScore, so a test can either raise that event or call OnEndScore itself.
        panel->Setup();
        return panel;
    }

    // The league panel has the same counters as the end-of-race panel but no stars, and its time
    // label goes into `points`. Its animator is left enabled.
    EndLeagueGUI* LeaguePanel()
    {
        Ormel::GameObject* root = MakeCanvasObject("League", Vector3f(0, 0, 0), false);
        auto* panel = AddScript<EndLeagueGUI>(root);
        panel->anim = ResultAnimator(root);
        panel->points = Label("Time", root);
        panel->coins = Label("Coins", root);
        panel->diamonds = Label("Diamonds", root);
        panel->coinsParticles = Burst("CoinBurst", root);
        panel->diamondsParticles = Burst("DiamondBurst", root);
        panel->coinCount = Sound("CoinCount", root);
        panel->diamondCount = Sound("DiamondCount", root);
        panel->diamondAnim = Piece("FlyingDiamond", root);
        panel->position = AddScript<OrmelEngine::UI::RawImage>(MakeCanvasObject("Badge", Vector3f(0, 0, 0), true, root));
        panel->Setup();
        return panel;
    }

    // The ranking with `rows` rows and the points table, set up (hidden).
    RankingGUI* Ranking(int32_t rows, std::vector<int32_t> points)
    {
        Ormel::GameObject* root = MakeCanvasObject("Ranking", Vector3f(0, 0, 0), false);
        auto* ranking = AddScript<RankingGUI>(root);
        ranking->positions = brevix::NewArray<RankingUser*>(rows);
        for (int32_t i = 0; i < rows; ++i)
        {
            // Rows lie 40 units apart, row 1 at y -40 for example. A marker placed on a row by its
            // local position therefore differs from one placed in the ranking's own space.
            Ormel::GameObject* row = MakeCanvasObject("Row" + std::to_string(i), Vector3f(0, -40.0f * (float)i, 0), false, root);
            auto* user = AddScript<RankingUser>(row);
            user->character = AddScript<OrmelEngine::UI::RawImage>(MakeCanvasObject("Portrait", Vector3f(0, 0, 0), true, row));
            user->characterName = Label("Name", row);
            user->pointsText = Label("Time", row);
            (*ranking->positions)[i] = user;
        }
        // The marker starts at y 33, a height no row uses, with x 120 and z 2. After the ranking
        // moves it, y must read 0 while x and z keep these values, which shows that only the
        // height is reset.
        Ormel::GameObject* badge = MakeCanvasObject("Marker", Vector3f(120, 33, 2), false, root);
        ranking->badge = Twin<OrmelEngine::GameObject>(badge);
        ranking->badgePoints = Label("MarkerTime", badge);
        // The two colours differ in green, 0.8 against 1, and in blue. The tests read the green
        // channel to tell the player's row from the others.
        ranking->playerColor = OrmelEngine::Color{1, 0.8f, 0, 1};
        ranking->aiColor = OrmelEngine::Color{1, 1, 1, 1};
        // The points are listed by place, first place first. The table's length is independent of
        // the number of rows and of karts, so a test can make it too short on purpose.
        ranking->points = brevix::NewArray<int32_t>(static_cast<int32_t>(points.size()));
        for (size_t i = 0; i < points.size(); ++i)
            (*ranking->points)[static_cast<int32_t>(i)] = points[i];
        ranking->Setup();
        return ranking;
    }

    // The cup's id is the prefix of the stored keys. "C1" gives "C1-Score-Me" and "C1-SerieTime".
    static void Cup(const char* id)
    {
        CupsManager::get_InfoTrack()->id = Text(id);
    }

    // The default of -1 tells a score that was never stored from a stored score of 0, which a kart
    // past the points table really gets.
    static int32_t Score(const std::string& key) { return GhostPrefs::GetInt(Text(key), -1); }

    // Adds an entry to the table SetUp made empty. Without a font name the entry's font stays
    // null.
    static void Localise(const char* key, const char* text, const char* font = nullptr)
    {
        LocationText* entry = NewObject<LocationText>();
        entry->text = Text(text);
        entry->font = font != nullptr ? Text(font) : nullptr;
        LocalizationManager::texts->set_Item(Text(key), entry);
    }

    static std::string Shown(OrmelEngine::UI::Text* text) { return Utf8(text->get_text()); }

    // A panel's animator: it opens on "Intro" and has the state "Result" the panel plays.
    static std::vector<animatortestcontroller::TestState> ResultStates() { return {{"Intro", ""}, {"Result", ""}}; }
    // The controller is built from the same state list that Played later uses to turn the playing
    // state back into a name. The animator begins on "Intro", so reading "Result" proves that the
    // panel asked for it.
    OrmelEngine::Animator* ResultAnimator(Ormel::GameObject* root)
    {
        auto* animator = static_cast<::Animator*>(CreateAndAddComponent(*root, kClassAnimator, nullptr));
        AnimatorController* controller = animatortestcontroller::MakeTestController(ResultStates(), {});
        m_Made.push_back(controller->GetInstanceID());
        animatortestcontroller::PlayController(*animator, controller);
        return Twin<OrmelEngine::Animator>(animator);
    }
    // The state the animator plays once it has taken what it was asked.
    static std::string Played(OrmelEngine::Animator* animator)
    {
        // An update of zero seconds lets the animator act on a pending request to play a state
        // without moving its time on.
        animator->Update(0.0f);
        return animatortestcontroller::StatePlayed(*static_cast<::Animator*>(PPtrToObject(animator->GetInstanceID())),
                                                   ResultStates());
    }
};
} // namespace

// ---- The ranking ------------------------------------------------------------------------------

TEST_F(ResultScreensTest, InTheAdventureTheRankingHandsOverSevenSecondsAfterTheFinishUnseenAndScoresNothing)
{
    Field({50, 51, 52}, 1);
    Cup("C1");
    RankingGUI* ranking = Ranking(3, {25, 18, 15});
    Subscribe(GM::EndScore, EventRecorder::Make("EndScore")->Handler<brevix::Action>("OnAction", 0));
    EXPECT_FALSE(Active(ranking->get_gameObject()));
    Raise(GM::EndRace);
    // The two runs bracket the seven seconds: nothing at 6.9 s, the event by 7.1 s. The margin
    // keeps the test independent of which frame crosses the limit.
    RunFor(6.9);
    EXPECT_TRUE(EventRecorder::Lines().empty());
    RunFor(0.2);
    EXPECT_EQ(EventRecorder::Lines(), Lines{"EndScore"});
    EXPECT_FALSE(Active(ranking->get_gameObject()));
    // -1 means that no score was stored at all, not that a score of zero was.
    EXPECT_EQ(Score("C1-Score-Me"), -1);
    EXPECT_FALSE(GhostPrefs::HasKey(Text("C1-SerieTime")));
    EXPECT_EQ((*GM::cars)[0]->properties->points, 0);
}

// The field is given out of order. By time it runs Big Al 50, Rex 51, Ann 52.5, Kim 53, Tod 55,
// and the player is Rex in second place. The saved score, the booked points, the localised names
// and the portrait must all be in place before EndRace is raised, because the ranking reads them
// when its wait ends.
TEST_F(ResultScreensTest, ACupRankingOrdersByTimeScoresEveryKartAndMarksThePlayersRow)
{
    GT::Game = TypeGame::Cups;
    // Matches the player's kart time of 51 s, so his row, the marker and the series total all
    // agree on one value.
    GUIManager::set_finalTime(51.0f);
    // Five karts, four rows: the slowest is scored without a row.
    Field({52.5f, 51.0f, 50.0f, 53.0f, 55.0f}, 1, {"Ann", "Rex", "Big Al", "Kim", "Tod"});
    Cup("C1");
    CupsManager::oldPoints = brevix::Dictionary<brevix::String*, int32_t>::Create();
    // Ten points were already booked for the player at the start. They are taken off the stored 40
    // before this race's points are added.
    CupsManager::oldPoints->set_Item(Text("Me"), 10);
    GhostPrefs::SetInt(Text("C1-Score-Me"), 40);
    Localise("BigAl", "Big Al the Brave");
    // The entry names a font for which the test registers nothing. The row must still show the
    // text.
    Localise("Rex", "Rex", "Missing");
    OrmelEngine::Texture* portrait = Picture();
    // Only Big Al gets a portrait, so the other rows show what happens when the lookup finds
    // nothing: the texture is null and the name still appears.
    AddResource("textures/charactersinterface/big al_3", FindObjectByInstanceID(portrait->GetInstanceID()));
    RankingGUI* ranking = Ranking(4, {25, 18, 15, 12, 10});
    Subscribe(GM::EndScore, EventRecorder::Make("EndScore")->Handler<brevix::Action>("OnAction", 0));

    Raise(GM::EndRace);
    RunFor(7.1);
    EXPECT_TRUE(Active(ranking->get_gameObject()));
    auto row = [&](int32_t i) { return (*ranking->positions)[i]; };
    EXPECT_EQ(Shown(row(0)->characterName), "Big Al the Brave") << "looked up without its spaces";
    EXPECT_EQ(row(0)->character->get_texture(), portrait) << "the portrait's path keeps the spaces";
    EXPECT_EQ(Shown(row(1)->characterName), "Rex") << "the player's row shows his character";
    EXPECT_FLOAT_EQ(row(1)->characterName->get_color().g, 0.8f) << "the player's colour";
    EXPECT_FLOAT_EQ(row(0)->characterName->get_color().g, 1.0f) << "the others' colour";
    EXPECT_EQ(Shown(row(2)->characterName), "Ann");
    EXPECT_EQ(row(2)->character->get_texture(), nullptr) << "no portrait resource";
    EXPECT_EQ(Shown(row(3)->characterName), "Kim");
    EXPECT_EQ(Shown(row(1)->pointsText), "00:51:00");
    EXPECT_EQ(Shown(row(3)->pointsText), "00:53:00");
    // The marker sits on the player's row at local y 0 with his time.
    OrmelEngine::Transform* marker = ranking->badge->get_transform();
    // The marker becomes a child of the player's row, so its position is read relative to that row
    // and it moves with it.
    EXPECT_EQ(marker->get_parent(), row(1)->get_transform());
    EXPECT_FLOAT_EQ(marker->get_localPosition().x, 120.0f);
    EXPECT_FLOAT_EQ(marker->get_localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(marker->get_localPosition().z, 2.0f);
    EXPECT_EQ(Shown(ranking->badgePoints), "00:51:00");
    // Points by place, the cup scores under each name ("Me" less what was booked at the start).
    const std::vector<int32_t> expected = {15, 18, 25, 12, 10};
    // The expected values follow the array, not the finishing order. Kart 0 is Ann, third with 15;
    // kart 1 is Rex, second with 18; kart 2 is Big Al, first with 25.
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ((*GM::cars)[i]->properties->points, expected[static_cast<size_t>(i)]) << i;
    // 40 stored, less 10 booked at the start, plus 18 for second place makes 48. Forgetting the
    // subtraction would give 58.
    EXPECT_EQ(Score("C1-Score-Me"), 40 - 10 + 18);
    EXPECT_EQ(Score("C1-Score-Ann"), 15);
    EXPECT_EQ(Score("C1-Score-Tod"), 10) << "scored without a row";
    // The series time is kept once the game server took it; this race has no client.
    EXPECT_FALSE(GhostPrefs::HasKey(Text("C1-SerieTime")));
    // The running total takes the player's time at once, even though the stored series time waits
    // for the server.
    EXPECT_FLOAT_EQ(CupsManager::totalTime, 51.0f);
    EXPECT_TRUE(EventRecorder::Lines().empty()) << "shown until the scene closes it";

    // In a cup the ranking stays up until OnComplete, which hides it and only then lets the end
    // screens come. In the adventure it raises EndScore by itself when the wait ends.
    ranking->OnComplete();
    EXPECT_FALSE(Active(ranking->get_gameObject()));
    EXPECT_EQ(EventRecorder::Lines(), Lines{"EndScore"});
}

// Two karts meet four rows: rows 0 and 1 stay and rows 2 and 3 are switched off. The second row's
// name is checked as well, so the surplus is known to be cut from the bottom.
TEST_F(ResultScreensTest, RowsBeyondASmallFieldGoAndTheFieldsRowsStay)
{
    GT::Game = TypeGame::Cups;
    Field({50.0f, 51.0f}, 0, {"Ann", "Rex"});
    Cup("C1");
    RankingGUI* ranking = Ranking(4, {25, 18, 15, 12});
    Raise(GM::EndRace);
    RunFor(7.1);
    ASSERT_TRUE(Active(ranking->get_gameObject()));
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Active((*ranking->positions)[i]->get_gameObject()), i < 2) << "row " << i;
    EXPECT_EQ(Shown((*ranking->positions)[1]->characterName), "Rex");
}

// The player comes fourth in a ranking with two rows and two point values. He has no row to carry
// the marker, and both he and the third kart fall past the table, yet both still get a stored
// score of 0.
TEST_F(ResultScreensTest, APlayerBeyondTheRowsLosesTheMarkerAndAShortPointsTableGivesTheRestNothing)
{
    GT::Game = TypeGame::Cups;
    Field({50, 51, 52, 53}, 3);
    Cup("C2");
    RankingGUI* ranking = Ranking(2, {25, 18});
    // Held in a local before End runs, so the test can still ask about the object after the
    // ranking has given it up.
    OrmelEngine::GameObject* marker = ranking->badge;
    LogRecorder log;
    // Called directly, which skips the seven-second wait after the finish.
    ranking->End();
    // One frame passes before the check, so a destruction put off to the end of the frame has
    // taken place.
    RunFrame(0.02);
    EXPECT_FALSE(Tween::Alive(marker)) << "destroyed";
    EXPECT_EQ(Score("C2-Score-Driver0"), 25);
    EXPECT_EQ(Score("C2-Score-Driver1"), 18);
    // The karts past the table are still scored, with nothing, and the table's fault logged once.
    EXPECT_EQ(Score("C2-Score-Driver2"), 0);
    EXPECT_EQ(Score("C2-Score-Me"), 0);
    // Two karts lie past the table, but the message comes once for the ranking and not once for
    // each kart.
    EXPECT_EQ(log.CountContaining("the points table has 2 places for 4 karts"), 1);

    // Outside a cup the store keeps nothing and says so.
    CupsManager::get_InfoTrack()->id = brevix::EmptyString();
    // This call and the SendTime after it each log the message, hence the count of two.
    CupsManager::SaveScore(Text("Me"), 5);
    CupsManager::SendTime(10.0f);
    EXPECT_EQ(log.CountContaining("You aren't in tournament"), 2);
    // The time is taken for the upload; it is kept once the game server took it (the cups'
    // tests send it), so with no client nothing is kept.
    Cup("C3");
    CupsManager::SendTime(40.0f);
    EXPECT_FALSE(GhostPrefs::HasKey(Text("C3-SerieTime")));
    // The total reads 40 and not 50, so the 10 s refused outside a cup were not added to it.
    EXPECT_FLOAT_EQ(CupsManager::totalTime, 40.0f);
}

// ---- The end-of-race panel --------------------------------------------------------------------

TEST_F(ResultScreensTest, TheResultShowsItselfPlaysItsAnimationAndSetsTheBadgeOfAPlaceItHas)
{
    Field({50, 51}, 0);
    Badges(3);
    EndGameGUI* panel = ScorePanel();
    EXPECT_FALSE(Active(panel->get_gameObject()));
    LogRecorder log;
    // Places count from zero, so 1 is second place and picks the second badge picture.
    GUIManager::set_currentPos(1);
    Raise(GM::EndScore);
    EXPECT_TRUE(Active(panel->get_gameObject()));
    EXPECT_EQ(log.CountContaining("Gameplay Adventure GUI"), 1);
    EXPECT_TRUE(panel->anim->get_enabled());
    EXPECT_EQ(Played(panel->anim), "Result");
    EXPECT_EQ(panel->position->get_texture(), (*GM::positionImages)[1]);

    // A place beyond the badge pictures leaves the badge as it was.
    panel->position->set_texture(nullptr);
    // Place 5 lies outside the three badges. The texture was cleared just before, so a null
    // afterwards means the panel left it alone and did not fall back to another picture.
    GUIManager::set_currentPos(5);
    panel->OnEndScore();
    EXPECT_EQ(panel->position->get_texture(), nullptr);
}

// Each case runs OnEndScore once on a fresh panel and compares the whole list of plugin calls in
// order: sign-in query, star report, place, coins. It also checks the banner text and the stored
// flag that stops the same unlock from being announced twice.
TEST_F(ResultScreensTest, ABeatenBestPlaceReportsTheNewStarTotalAnnouncesTheUnlockOnceAndSendsTwoEvents)
{
    struct Case
    {
        const char* what;
        // Places count from zero, so place 0 is reported as "Pos 1". The place must be lower than
        // oldPos to count as beaten; place 2 against an old 2 sends nothing.
        int32_t allStars, nextUnlock, place, oldPos, best;
        bool signedIn, arabic, announcedBefore;
        // The expected plugin calls, in the order they must be made.
        Lines calls;
        std::string banner;
    };
    // The event path holds the tournament's name without its space, "Coast Cup" becoming
    // "CoastCup", followed by the loaded level.
    const std::string pos = "analytics design Torneo:Torneos:CoastCup:Bay:Pos ";
    const std::string coins = "analytics design Torneo:Torneos:CoastCup:Bay:Monedas 40";
    const std::string signIn = "service IsPlayerAuthenticated";
    const std::string report = "service reportScore com.tressvik.wobbet.stars ";
    // A first place is worth three stars and a fourth or lower none, so 10 becomes 13 and passes
    // 12, and 4 becomes 7 and passes 5. Signed out, the query is made but no report follows. With
    // AllStars at -1 the star part is skipped while the analytics still go out. With NextUnlock at
    // 0 nothing is sent at all, analytics included, although the place was beaten.
    const Case cases[] = {
        {"a first place where the best was fifth", 10, 12, 0, 5, 0, true, false, false,
         {signIn, report + "13", pos + "1", coins}, "Tournament unlocked: Lava Land"},
        {"the same unlock announced before", 10, 12, 0, 5, 0, true, false, true, {signIn, report + "13", pos + "1", coins}, ""},
        {"a rise short of the unlock, signed out", 10, 20, 1, 2, 1, false, false, false, {signIn, pos + "2", coins}, ""},
        {"Arabic puts the name first", 4, 5, 0, 3, 0, true, true, false, {signIn, report + "7", pos + "1", coins},
         "Volcan Tournament unlocked:"},
        {"stars never counted", -1, 1, 0, 5, 0, true, false, false, {pos + "1", coins}, ""},
        {"an equal place", 10, 12, 2, 2, 2, true, false, false, {}, ""},
        {"no unlock set", 10, 0, 0, 5, 0, true, false, false, {}, ""},
    };
    for (const Case& c : cases)
    {
        // Each case starts from a reset race, so the panel and banner of the case before cannot
        // answer this one's event.
        ResetRaceState();
        SetLoadedLevel("Bay");
        Field({50, 51}, 0);
        Money::set_GameMoney(140);
        // The coins reported are the balance less this starting amount: 140 - 100 = 40.
        GM::startCircuitMoney = 100;
        TournamentControl::lastTournament = NewObject<TournamentDesc>();
        TournamentControl::lastTournament->name = Text("Coast Cup");
        TournamentMode::AllStars = c.allStars;
        TournamentMode::NextUnlock = c.nextUnlock;
        // The plain name makes the stored key "Tournament unlocked: Lava", whatever the language.
        // The localised name appears only in the banner, so changing the language does not
        // announce the same unlock again.
        TournamentMode::NexUnlockName = Text("Lava");
        TournamentMode::NexUnlockNameLoc = Text(c.arabic ? "Volcan" : "Lava Land");
        LocalizationManager::lang = c.arabic ? OrmelEngine::SystemLanguage::Arabic : OrmelEngine::SystemLanguage::English;
        GhostPrefs::SetInt(Text("Tournament unlocked: Lava"), c.announcedBefore ? 1 : 0);
        GUIManager::set_currentPos(c.place);
        GUIManager::set_oldPos(c.oldPos);
        GUIManager::set_finalPosGeneral(c.best);
        PopupInGame* banner = MakeBanner();
        EndGameGUI* panel = ScorePanel();
        // Calls recorded while the objects were being built are dropped here, which leaves only
        // those OnEndScore makes. The sign-in state is set after the reset so that the reset
        // cannot change it.
        plugins::ResetPlugins();
        plugins::GameServiceSetPlayerAuthenticated(c.signedIn);
        panel->OnEndScore();
        EXPECT_EQ(plugins::PluginCalls(), c.calls) << c.what;
        // A banner never written to may hold a null text, which counts as no banner.
        brevix::String* shown = banner->textMessage->get_text();
        EXPECT_EQ(shown == nullptr ? std::string() : brevix::ToUtf8(shown), c.banner) << c.what;
        // The flag ends at 1 if it was set before or if a banner was shown, and stays 0 otherwise.
        // A case without an unlock must not mark it as announced.
        EXPECT_EQ(GhostPrefs::GetInt(Text("Tournament unlocked: Lava"), 0), c.announcedBefore || !c.banner.empty() ? 1 : 0)
            << c.what;
    }
    // A localised lead text is taken when the entry exists.
    Localise("achievements4", "New tournament:");
    // The cases above left the flag set; while it is 1 the unlock would not be announced again.
    GhostPrefs::SetInt(Text("Tournament unlocked: Lava"), 0);
    LocalizationManager::lang = OrmelEngine::SystemLanguage::English;
    // The last case left no unlock set, so the totals are put back: 10 + 3 = 13 reaches 12 again.
    TournamentMode::AllStars = 10;
    TournamentMode::NextUnlock = 12;
    GUIManager::set_currentPos(0);
    GUIManager::set_oldPos(5);
    GUIManager::set_finalPosGeneral(0);
    PopupInGame* banner = MakeBanner();
    ScorePanel()->OnEndScore();
    EXPECT_EQ(Utf8(banner->textMessage->get_text()), "New tournament: Lava Land");
}

// The old place equals the new one, so no star report or banner is involved. The stars and the
// bonus diamonds shown depend on the place reached in this race alone.
TEST_F(ResultScreensTest, AFirstPlaceCountsUpShowsThreeStarsAndFliesThreeBonusDiamondsIntoTheCounter)
{
    Field({50, 51, 52, 53}, 0);
    GM::mainCar->_primaryCoin = 12;
    GM::mainCar->_secondaryCoin = 7;
    GUIManager::set_finalTime(65.0f);
    GUIManager::set_currentPos(0);
    GUIManager::set_oldPos(0);
    EndGameGUI* panel = ScorePanel();
    panel->OnEndScore();
    // The four steps are started by hand in the same frame, so the counts run side by side and the
    // later checks can share one starting moment.
    panel->StartTimerCount();
    panel->StartCoinCount();
    panel->StartDiamondCount();
    panel->ShowStars();
    EXPECT_TRUE(Active(panel->star01));
    EXPECT_FALSE(Active(panel->star02));
    EXPECT_TRUE(panel->diamondCount->get_isPlaying());
    // A count takes one second and shows the nearest whole number. After 0.4 s, 7 diamonds give
    // 2.8, shown as "0003", and 12 coins give 4.8, shown as "0005".
    RunFor(0.4);
    // On the way: the time and the counts rise toward the race's values.
    EXPECT_EQ(Shown(panel->diamonds), "0003");
    EXPECT_EQ(Shown(panel->coins), "0005");
    std::string risen = Shown(panel->finalTime);
    // 0.4 of 65 s is 26 s. Summed frame times can fall just short of that, so the text slightly
    // below is accepted too.
    EXPECT_TRUE(risen == "00:25:58" || risen == "00:26:00") << risen << ": 0.4 of 65 s";
    // Pausing halts every count.
    GetTimeManager().SetTimeScale(0.0f);
    // Fifteen frames are 0.3 s of real stepping. Had the count gone on, it would stand near 4.9
    // and show "0005".
    for (int frame = 0; frame < 15; ++frame)
        RunFrame(0.02);
    EXPECT_EQ(Shown(panel->diamonds), "0003");
    GetTimeManager().SetTimeScale(1.0f);
    // The diamond sound stops when its count arrives, so the loop finds the arrival to the frame.
    // The bonus flights are timed from that moment, not from the start of the count.
    while (panel->diamondCount->get_isPlaying())
        RunFrame(0.02);
    float arrived = OrmelEngine::Time::get_time();
    EXPECT_EQ(Shown(panel->diamonds), "0007") << "arrived";
    EXPECT_EQ(Shown(panel->coins), "0012");
    EXPECT_EQ(Shown(panel->finalTime), Utf8(Chronometer::GetTimeString(65.0f)));
    EXPECT_FALSE(panel->coinCount->get_isPlaying());
    EXPECT_TRUE(Active(panel->diamondAnim));
    RunFor(0.05);
    EXPECT_TRUE(Active(panel->star02)) << "one star time after the first";
    EXPECT_FALSE(Active(panel->star03));
    // Three flights 0.2, 0.75 and 1.3 s after the arrival, half a second each, each adding one.
    auto until = [&](float since) { RunFor(arrived + since - OrmelEngine::Time::get_time()); };
    // With half a second of flight, the three land at about 0.7, 1.25 and 1.8 s after the arrival.
    // The checks at 0.6, 0.8, 1.35 and 1.9 s fall between the landings and read 7, 8, 9 and 10.
    until(0.6f);
    EXPECT_EQ(Shown(panel->diamonds), "0007");
    until(0.8f);
    EXPECT_EQ(Shown(panel->diamonds), "0008");
    until(1.35f);
    EXPECT_EQ(Shown(panel->diamonds), "0009");
    EXPECT_TRUE(Active(panel->star03)) << "two star times after the first";
    until(1.75f);
    EXPECT_TRUE(Active(panel->diamondAnim));
    until(1.9f);
    EXPECT_EQ(Shown(panel->diamonds), "0010");
    // The target itself has risen from the 7 collected to 10, so the bonus is part of the panel's
    // value and not only of its label.
    EXPECT_EQ(panel->targetDiamonds, 10);
    EXPECT_FALSE(Active(panel->diamondAnim)) << "gone 1.84 s after the count arrived";
    // Four digits are a minimum width: longer numbers are not cut, and a minus sign comes on top
    // of the four. 2.5 becomes 3, so a half is rounded up and not to the nearest even number.
    EXPECT_EQ(FourDigitCount(123456.0f)->View(), u"123456");
    EXPECT_EQ(FourDigitCount(-7.0f)->View(), u"-0007");
    EXPECT_EQ(FourDigitCount(2.5f)->View(), u"0003");
}

// Checks that everything a first place gets stays away for the fourth: no star, no flying diamond,
// and a count that ends on the 2 collected.
TEST_F(ResultScreensTest, AFourthPlaceShowsNoStarAndFliesNothing)
{
    Field({50, 51, 52, 53}, 3);
    GM::mainCar->_secondaryCoin = 2;
    GUIManager::set_currentPos(3);
    EndGameGUI* panel = ScorePanel();
    panel->OnEndScore();
    // Shortens the count to a tenth of a second. The three seconds that follow then cover the
    // whole span in which a first place would show its stars and flights.
    panel->diamondsTime = 0.1f;
    panel->StartDiamondCount();
    panel->ShowStars();
    RunFor(3.0);
    EXPECT_FALSE(Active(panel->star01));
    EXPECT_FALSE(Active(panel->star02));
    EXPECT_FALSE(Active(panel->star03));
    EXPECT_FALSE(Active(panel->diamondAnim));
    EXPECT_EQ(Shown(panel->diamonds), "0002");
}

// Each exit is judged by what it leaves behind: the scene name for LoadCircuit, the zone the main
// interface opens on, and the start point. The game mode decides where the next button leads, so
// it is set before each press.
TEST_F(ResultScreensTest, TheExitsLeaveThroughTheLoadingSceneForTheirScreens)
{
    SetLoadedLevel("Bay");
    EndGameGUI* panel = ScorePanel();
    EndLeagueGUI* league = LeaguePanel();
    struct Case
    {
        const char* what;
        TypeGame game;
        std::function<void()> press;
        std::string scene;
        Zone zone;
        StartPoint start;
    };
    // Retry takes the name of the level now loaded, "Bay". In the adventure the two next buttons
    // part ways: the end-of-race panel goes to "InteractiveInterface" with the Tournament start
    // point, while the league panel goes to "MainUI".
    const Case cases[] = {
        {"retry", TypeGame::Cups, [&] { panel->OnButtonRetry(); }, "Bay", Zone::Main, StartPoint::Menu},
        {"configure", TypeGame::Adventure, [&] { panel->OnButtonConfigure(); }, "MainUI", Zone::Vehicle, StartPoint::Menu},
        {"next in a cup", TypeGame::Cups, [&] { panel->OnButtonNext(); }, "MainUI", Zone::Tournament, StartPoint::Menu},
        {"next in the adventure", TypeGame::Adventure, [&] { panel->OnButtonNext(); }, "InteractiveInterface", Zone::Main,
         StartPoint::Tournament},
        {"the league's next in a cup", TypeGame::Cups, [&] { league->OnButtonNext(); }, "MainUI", Zone::Tournament,
         StartPoint::Menu},
        {"the league's next in the adventure", TypeGame::Adventure, [&] { league->OnButtonNext(); }, "MainUI", Zone::Main,
         StartPoint::Menu},
    };
    for (const Case& c : cases)
    {
        plugins::ResetPlugins();
        GT::Game = c.game;
        // Zone and start point go back to Main and Menu before each press, so a value set by the
        // case before cannot pass for this one's.
        UIManager::UIZone = Zone::Main;
        IM::startsIn = StartPoint::Menu;
        c.press();
        EXPECT_EQ(Utf8(LoadCircuit::levelName), c.scene) << c.what;
        EXPECT_EQ(UIManager::UIZone, c.zone) << c.what;
        EXPECT_EQ(IM::startsIn, c.start) << c.what;
        // Retry is the one exit that sends an analytics event; the others must send none.
        EXPECT_EQ(plugins::PluginCalls(), std::string(c.what) == "retry" ? Lines{"analytics design Score:Again"} : Lines{})
            << c.what;
    }
}

// ---- The league panel -------------------------------------------------------------------------

TEST_F(ResultScreensTest, TheLeaguePanelCountsWithoutStarsEndsOnTheExactTimeAndHaltsWhilePaused)
{
    Field({50, 51}, 1);
    // The player has coins but no diamonds, so one count runs to 30 while the other has nowhere to
    // go.
    GM::mainCar->_primaryCoin = 30;
    GUIManager::set_finalTime(83.37f);
    GUIManager::set_currentPos(1);
    Badges(2);
    EndLeagueGUI* league = LeaguePanel();
    Raise(GM::EndScore);
    EXPECT_TRUE(Active(league->get_gameObject()));
    EXPECT_EQ(Played(league->anim), "Result");
    EXPECT_EQ(league->position->get_texture(), (*GM::positionImages)[1]);
    league->StartPointsCount();
    league->StartCoinCount();
    league->StartDiamondCount();
    RunFor(0.3);
    GetTimeManager().SetTimeScale(0.0f);
    std::string held = Shown(league->coins);
    // Twenty-five frames are half a second of stepping at time scale 0, and the label must not
    // change by a single coin.
    for (int frame = 0; frame < 25; ++frame)
        RunFrame(0.02);
    EXPECT_EQ(Shown(league->coins), held);
    GetTimeManager().SetTimeScale(1.0f);
    // With the 0.3 s before the pause this makes 1.3 s, past the end of each count. The time label
    // must then match the exact final time and not the last step on the way to it.
    RunFor(1.0);
    EXPECT_EQ(Shown(league->points), Utf8(Chronometer::GetTimeString(83.37f)));
    EXPECT_EQ(Shown(league->coins), "0030");
    EXPECT_EQ(Shown(league->diamonds), "0000") << "no diamonds collected";
    EXPECT_FALSE(league->diamondCount->get_isPlaying()) << "stopped on arrival all the same";
}

// ---- The game's timeline of the panels' events -------------------------------------------------

// The timeline raises each event on its panel once its time after the hand-over has come, in the
// scene's order, skips an event whose panel is gone, holds while the game is paused, and puts the
// race's HUD away when the end screens come, seven seconds after the finish.
TEST_F(ResultScreensTest, TheGameTimelineRaisesThePanelsEventsInTimeSkipsAGonePanelHoldsWhilePausedAndPutsTheHudAway)
{
    Field({50, 51}, 0);
    GM::mainCar->_primaryCoin = 12;
    GUIManager::set_finalTime(40.0f);
    GUIManager::set_currentPos(0);
    EndGameGUI* score = ScorePanel();
    EndLeagueGUI* league = LeaguePanel();
    Ormel::GameObject* gone = MakeCanvasObject("Gone", Vector3f(0, 0, 0), false);
    Ormel::GameObject* wheel = MakeCanvasObject("HUD Wheel", Vector3f(0, 0, 0), false);
    auto* timeline = AddScript<ResultEvents>(Make("Results", Vector3f(0, 0, 0)));
    struct Event
    {
        OrmelEngine::Transform* target;
        const char* name;
        float seconds;
    };
    // The target destroyed below comes second, so the league event after it also proves that a
    // missing target does not stop the rest. The last event has a moment here but its time is
    // never copied to the timeline.
    const std::vector<Event> events = {
        {score->get_transform(), "StartTimerCount", 0.3f},
        {Twin<OrmelEngine::Transform>(gone->GetTransform()), "StartTimerCount", 0.5f},
        {league->get_transform(), "StartCoinCount", 1.3f},
        {score->get_transform(), "StartCoinCount", 1.3f},
    };
    // The three arrays run in parallel: entry i of each describes one event.
    timeline->eventTargets = brevix::NewArray<OrmelEngine::Transform*>((int32_t)events.size());
    timeline->eventNames = brevix::NewArray<brevix::String*>((int32_t)events.size());
    // One time fewer than events: a list cut short ends the timeline there.
    timeline->eventTimes = brevix::NewArray<float>((int32_t)events.size() - 1);
    for (size_t i = 0; i < events.size(); ++i)
    {
        (*timeline->eventTargets)[(int32_t)i] = events[i].target;
        (*timeline->eventNames)[(int32_t)i] = Text(events[i].name);
        if (i + 1 < events.size())
            (*timeline->eventTimes)[(int32_t)i] = events[i].seconds;
    }
    timeline->putAway = brevix::NewArray<OrmelEngine::GameObject*>(1);
    (*timeline->putAway)[0] = Twin<OrmelEngine::GameObject>(wheel);
    // Destroyed only after its transform went into the list, so the timeline holds a target that
    // no longer exists.
    DestroyObjectHighLevel(gone);

    // Nothing before the hand-over; the HUD stays through the ranking's wait.
    RunFor(1.0);
    // The animating times stay at 0 until their count starts, so they serve as a sign of whether
    // an event was raised.
    EXPECT_EQ(score->animatingTime, 0.0f);
    Raise(GM::EndRace);
    // The HUD's seven seconds run from EndRace, while the events' times run from EndScore. There
    // is no ranking in this test, so EndScore is raised by hand below.
    RunFor(6.9);
    EXPECT_TRUE(wheel->IsActive()) << "the HUD stands until the end screens come";
    RunFor(0.2);
    EXPECT_FALSE(wheel->IsActive()) << "put away with the end screens";

    Raise(GM::EndScore);
    // 0.25 s and then 0.35 s after the hand-over bracket the first event at 0.3 s.
    RunFor(0.25);
    EXPECT_EQ(score->animatingTime, 0.0f) << "the time's count waits for its moment";
    RunFor(0.1);
    EXPECT_GT(score->animatingTime, 0.0f) << "started at 0.3 s";
    GetTimeManager().SetTimeScale(0.0f);
    // A hundred frames are two seconds of stepping, well past the 1.3 s event if the timeline did
    // not follow the game's paused clock.
    for (int frame = 0; frame < 100; ++frame)
        RunFrame(0.02);
    EXPECT_EQ(league->animatingCoins, 0.0f) << "held while paused";
    GetTimeManager().SetTimeScale(1.0f);
    // 0.35 s before the pause and 1 s after it make 1.35 s, just past the events at 1.3 s.
    RunFor(1.0);
    EXPECT_GT(league->animatingCoins, 0.0f) << "the league's coins at 1.3 s";
    EXPECT_EQ(score->animatingCoins, 0.0f) << "the event past the last time is not raised";
}

// ---- The challenge panel ----------------------------------------------------------------------

TEST_F(ResultScreensTest, TheChallengeCountsCoinsAndDiamondsToTheirExactValuesAndContinuesToTheMainUI)
{
    Field({50, 51}, 0);
    GM::mainCar->_secondaryCoin = 9;
    // The balance goes from 500 to 537, so the panel counts up from the amount at the start and
    // the gain is 37.
    GM::startCircuitMoney = 500;
    Money::set_GameMoney(537);
    GUIManager::set_finalTime(61.5f);
    Ormel::GameObject* root = MakeCanvasObject("Challenge", Vector3f(0, 0, 0), false);
    auto* panel = AddScript<EndChallengeGUI>(root);
    auto mesh = [&](const char* name) {
        Ormel::GameObject* object = Make(name, Vector3f(0, 0, 0), {kClassTextMesh});
        object->GetTransform()->SetParent(root->GetTransform(), false);
        return Twin<OrmelEngine::TextMesh>(object->QueryComponent(kClassTextMesh));
    };
    // Some values appear on several meshes. Lists of two let the test look at the second element
    // and see that the text goes to more than the first.
    auto meshes = [&](const char* name, int32_t count) {
        auto* list = brevix::NewArray<OrmelEngine::TextMesh*>(count);
        for (int32_t i = 0; i < count; ++i)
            (*list)[i] = mesh(name);
        return list;
    };
    panel->table = Twin<OrmelEngine::GameObject>(MakeCanvasObject("Table", Vector3f(0, 0, 0), false, root));
    panel->nameUser = mesh("NameUser");
    panel->nameAdv = mesh("NameAdv");
    panel->timeAdv = meshes("TimeAdv", 1);
    panel->timeuser = meshes("TimeUser", 2);
    panel->coins = meshes("Coins", 2);
    panel->diamonds = meshes("Diamonds", 1);
    Ormel::GameObject* buttonObject = Make("Continue", Vector3f(0, 0, 0), {kClassBoxCollider});
    buttonObject->GetTransform()->SetParent(root->GetTransform(), false);
    // This is the button's resting place. The panel moves it off to x -9 when it opens and slides
    // it back to x 2, so it has to be set before Setup.
    buttonObject->GetTransform()->SetLocalPosition(Vector3f(2, -3, 0));
    panel->buttonContinue = AddScript<BasicButton>(buttonObject);
    for (const char* name : {"Badge", "Position"})
    {
        Ormel::GameObject* object = Make(name, Vector3f(0, 0, 0), {kClassSpriteRenderer});
        object->GetTransform()->SetParent(root->GetTransform(), false);
        (name[0] == 'B' ? panel->badge : panel->position) =
            Twin<OrmelEngine::SpriteRenderer>(object->QueryComponent(kClassSpriteRenderer));
    }
    panel->numbers = brevix::NewArray<OrmelEngine::Sprite*>(3);
    for (int32_t i = 0; i < 3; ++i)
    {
        auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(sprite->GetInstanceID());
        (*panel->numbers)[i] = Twin<OrmelEngine::Sprite>(sprite);
    }
    Ormel::GameObject* coin = Make("Coin", Vector3f(0, 0, 0), {kClassMeshRenderer});
    panel->simpleCoin = Twin<OrmelEngine::Renderer>(coin->QueryComponent(kClassMeshRenderer));
    // Starts hidden, so the check after the first frame shows that the panel turned it on.
    panel->simpleCoin->set_enabled(false);
    panel->Setup();
    EXPECT_FALSE(Active(panel->get_gameObject()));

    Raise(GM::EndScore);
    EXPECT_TRUE(Active(panel->get_gameObject()));
    EXPECT_EQ(Utf8((*panel->timeuser)[1]->get_text()), Utf8(Chronometer::GetTimeString(61.5f))) << "every element";
    EXPECT_EQ(panel->position->get_sprite(), (*panel->numbers)[1]);
    EXPECT_EQ(panel->table->get_transform()->get_localScale(), (OrmelEngine::Vector3{0, 0, 0})) << "pops in from nothing";
    EXPECT_FLOAT_EQ(buttonObject->GetTransform()->GetLocalPosition().x, -9.0f) << "waits off to the left";
    // One frame is enough for the coin count to show its starting balance, while the diamonds stay
    // blank until their own count begins.
    RunFrame(0.02);
    EXPECT_TRUE(panel->simpleCoin->get_enabled());
    EXPECT_EQ(Utf8((*panel->coins)[0]->get_text()), "500");
    EXPECT_EQ(Utf8((*panel->diamonds)[0]->get_text()), "");
    std::vector<std::string> seen;
    // Steps frame by frame to 3.8 s of game time, before the button's slide at 4 s, and notes each
    // new text. The first entry is then where the count began and the last where it settled.
    while (OrmelEngine::Time::get_time() < 3.8f)
    {
        RunFrame(0.02);
        if (seen.empty() || seen.back() != Utf8((*panel->coins)[1]->get_text()))
            seen.push_back(Utf8((*panel->coins)[1]->get_text()));
    }
    EXPECT_EQ(seen.front(), "500");
    EXPECT_EQ(seen.back(), "537") << "ends on the exact balance";
    EXPECT_EQ(panel->money, 37);
    EXPECT_EQ(Utf8((*panel->diamonds)[0]->get_text()), "9");
    EXPECT_LT(buttonObject->GetTransform()->GetLocalPosition().x, -8.0f) << "not yet slid in";
    RunFor(2.0);
    EXPECT_FLOAT_EQ(buttonObject->GetTransform()->GetLocalPosition().x, 2.0f) << "slid in after 4 s";

    // Set to another name first, so that "MainUI" can only come from the button.
    LoadCircuit::levelName = Text("Challenge");
    Raise(panel->buttonContinue->onClick);
    // 0.45 s and then 0.55 s after the press bracket a delay of about half a second before
    // leaving.
    RunFor(0.45);
    EXPECT_NE(Utf8(LoadCircuit::levelName), "MainUI") << "not yet";
    // The zone is changed during the delay. Reading Main afterwards shows that it is set at the
    // moment of leaving and not when the button is pressed.
    UIManager::UIZone = Zone::Store;
    RunFor(0.1);
    EXPECT_EQ(Utf8(LoadCircuit::levelName), "MainUI");
    EXPECT_EQ(UIManager::UIZone, Zone::Main);
}
} // namespace racetest
