// The race HUD from the countdown to the finish: the manager's wiring when the scene wakes, the
// start of the race clock, the finish with its best places, tournament progress, podium
// diamonds and voice-over; the pause menu with its ways out; the message banner's slides and
// queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/RectTransform.h"
#include "game/framework/ConfigLoader.h"
#include "game/save/SavedKeys.h"
#include "game/frontend/GT.h"
#include "game/frontend/UIManager.h"
#include "game/online/Tournaments.h"
#include "game/race/Chronometer.h"
#include "game/race/GUIManager.h"
#include "game/race/LoadCircuit.h"
#include "game/race/RaceCounters.h"
#include "game/race/RespawnButton.h"
#include "game/race/VehicleManager.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/plugins/Plugins.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Time.h"
#include "tests/Runtime/Animation/AnimatorTestController.h"
#include "tests/Runtime/Audio/TimedClip.h"
#include "tests/game/race/RaceTestSupport.h"

namespace racetest
{
using namespace Game;

namespace
{
using HudLines = std::vector<std::string>;

// The methods an event calls, in order.
HudLines SubscriberMethods(brevix::Delegate* event)
{
    // A null event stands for one without subscribers and gives an empty list, so a test can
    // compare with HudLines{} once the last handler has left. Method names repeat between scripts,
    // so tests that must tell two handlers apart also look at the delegates' targets.
    HudLines methods;
    if (event != nullptr)
        for (brevix::Delegate* handler : *event->GetInvocationList())
            methods.push_back(handler->GetMethod()->name);
    return methods;
}

// The HUD animator's triggers that are set.
HudLines AnimatorTriggers(OrmelEngine::Animator* animator)
{
    // The result follows the fixed order of the names asked about, not the order in which the
    // triggers were set. The two names are the ones MakeHud declares on its test controller, and a
    // trigger added there has to be added here to be seen.
    HudLines set;
    auto* native = static_cast<::Animator*>(PPtrToObject(animator->GetInstanceID()));
    for (const char* trigger : {"Skip", "End"})
        if (animatortestcontroller::TriggerIsSet(*native, trigger))
            set.push_back(trigger);
    return set;
}

// A race HUD as the HUD scene holds it: the manager on the root with its animator and two
// sources, and under it the pause menu (two button groups and a text), the banner, the result
// panels, the ranking (when asked for) and the parental gate. Its Awake has run.
struct Hud
{
    Ormel::GameObject* root;
    GUIManager* manager;
    OrmelEngine::Animator* animator;
    AudioSource* countdown;
    AudioSource* voiceOver;
    PauseMenu* menu;
    Ormel::GameObject* menuObject;
    Ormel::GameObject* buttonsTournament;
    Ormel::GameObject* buttonsSimple;
    Ormel::GameObject* pauseText;
    PopupInGame* banner;
    EndGameGUI* score;
    EndLeagueGUI* league;
    // Null when MakeHud was called with false, since the struct starts zeroed and nothing else
    // fills this in.
    RankingGUI* ranking;
    ParentaslControlPopUpIngame* gate;
};

class RaceHudTest : public RaceTest
{
protected:
    // What the scripts read when they wake has to be in place before this call: the wallet,
    // GM::inTournament, the loaded level and saved places are set first by the tests that depend
    // on them. Events can be subscribed to afterwards, and such recorders then run behind the
    // HUD's own handlers.
    Hud MakeHud(bool withRanking = true)
    {
        Hud hud{};
        // Built asleep, woken whole: the manager's Awake finds its references set.
        hud.root = MakeCanvasObject("HUD", Vector3f(0, 0, 0), false);
        hud.root->SetActive(false);
        auto* animator = static_cast<::Animator*>(CreateAndAddComponent(*hud.root, kClassAnimator, nullptr));
        AnimatorController* controller = animatortestcontroller::MakeTestController({{"Race", ""}}, {"Skip", "End"});
        m_Made.push_back(controller->GetInstanceID());
        animatortestcontroller::PlayController(*animator, controller);
        hud.animator = Twin<OrmelEngine::Animator>(animator);
        hud.countdown = static_cast<AudioSource*>(CreateAndAddComponent(*hud.root, kClassAudioSource, nullptr));
        Ormel::GameObject* voice = MakeCanvasObject("VoiceOver", Vector3f(0, 0, 0), false, hud.root);
        hud.voiceOver = static_cast<AudioSource*>(CreateAndAddComponent(*voice, kClassAudioSource, nullptr));
        // With play-on-awake left on, waking the root could start the sources, and finding the
        // countdown playing after OnStartCountdown would prove nothing.
        hud.countdown->SetPlayOnAwake(false);
        hud.voiceOver->SetPlayOnAwake(false);
        // Only the countdown source gets a clip here. The voice-over's stays empty so that a test
        // can read from it which clip the finish chose, or 0 when it found none.
        hud.countdown->SetClip(Clip("Countdown")->GetInstanceID());

        Ormel::GameObject* menu = MakeCanvasObject("PauseMenu", Vector3f(0, 0, 0), false, hud.root);
        hud.menu = AddScript<PauseMenu>(menu);
        hud.menuObject = menu;
        hud.buttonsTournament = MakeCanvasObject("ButtonsTournament", Vector3f(0, 0, 0), false, menu);
        hud.buttonsSimple = MakeCanvasObject("ButtonsSimple", Vector3f(0, 0, 0), false, menu);
        hud.pauseText = MakeCanvasObject("PauseText", Vector3f(0, 0, 0), false, menu);
        // Hidden from the outset, so that finding it active after Continue shows that Continue
        // switched it on.
        hud.pauseText->SetActive(false);
        hud.menu->buttonsTournament = Twin<OrmelEngine::GameObject>(hud.buttonsTournament);
        hud.menu->buttonsSimple = Twin<OrmelEngine::GameObject>(hud.buttonsSimple);
        hud.menu->pauseText = Twin<OrmelEngine::GameObject>(hud.pauseText);

        // The y of 200 is the height the banner rests at. The manager test expects it back in
        // oPosY once the HUD has woken.
        Ormel::GameObject* banner = MakeCanvasObject("Banner", Vector3f(10, 200, 0), true, hud.root);
        hud.banner = AddScript<PopupInGame>(banner);
        hud.banner->textMessage = AddScript<OrmelEngine::UI::Text>(banner);
        hud.score = AddScript<EndGameGUI>(MakeCanvasObject("Score", Vector3f(0, 0, 0), false, hud.root));
        hud.league = AddScript<EndLeagueGUI>(MakeCanvasObject("League", Vector3f(0, 0, 0), false, hud.root));
        if (withRanking)
            hud.ranking = AddScript<RankingGUI>(MakeCanvasObject("Ranking", Vector3f(0, 0, 0), false, hud.root));
        hud.gate = AddScript<ParentaslControlPopUpIngame>(MakeCanvasObject("Gate", Vector3f(0, 0, 0), false, hud.root));

        // The manager is added last, when the screens it refers to exist. The root is still
        // inactive, so the assignments that follow come before its Awake; a reference set after
        // the root is switched on would be too late for the wiring.
        hud.manager = AddScript<GUIManager>(hud.root);
        hud.manager->anim = hud.animator;
        hud.manager->pauseMenu = hud.menu;
        hud.manager->popup = hud.banner;
        hud.manager->score = hud.score;
        hud.manager->ranking = hud.ranking;
        hud.manager->league = hud.league;
        hud.manager->popUpParentalControl = hud.gate;
        hud.manager->cuntdownAudio = Twin<OrmelEngine::AudioSource>(hud.countdown);
        hud.manager->winLoseVO = Twin<OrmelEngine::AudioSource>(hud.voiceOver);
        // This one switch runs the waking of the manager and of the scripts under it, which
        // subscribes the handlers the tests go on to count.
        hud.root->SetActive(true);
        return hud;
    }

    AudioClip* Clip(const char* name)
    {
        AudioClip* clip = MakeTimedClip(1.0f, name);
        m_Made.push_back(clip->GetInstanceID());
        return clip;
    }

    // Karts that finish in the times given; the player's is the one at `player`. Karts that
    // only stand there: the finish reads their records alone.
    void Field(const std::vector<float>& times, size_t player)
    {
        GM::cars = brevix::NewArray<Car*>(static_cast<int32_t>(times.size()));
        for (size_t i = 0; i < times.size(); ++i)
        {
            Car* car = MakeMarker("Kart" + std::to_string(i), Vector3f(3.0f * (float)i, 0, 0));
            car->properties = NewObject<VehicleProperties>();
            car->properties->time = times[i];
            (*GM::cars)[i] = car;
        }
        // The index must be below the number of times given, as it is used without a check. A test
        // that wants a player outside the field replaces GM::mainCar after this call.
        GM::mainCar = (*GM::cars)[player];
    }

    // Places the player finishes in: the player's kart takes that place among five.
    void FinishIn(int32_t place)
    {
        // The times rise by a second each, so a kart's index is also its place counted from 0:
        // place 1 makes the kart with 51 the player's, beaten only by the one with 50.
        std::vector<float> times = {50, 51, 52, 53, 54};
        Field(times, static_cast<size_t>(place));
    }

    static TournamentDesc* Tournament(const char* name, int32_t gameCenterID, std::vector<const char*> circuits)
    {
        // The name and the circuits' names become parts of the saved-place keys, and the number
        // becomes part of the achievement's id, so the tests' expected strings follow from these
        // three arguments.
        TournamentDesc* tournament = NewObject<TournamentDesc>();
        tournament->name = Text(name);
        tournament->gameCenterID = gameCenterID;
        tournament->circuits = brevix::NewArray<CircuitDesc*>(static_cast<int32_t>(circuits.size()));
        for (size_t i = 0; i < circuits.size(); ++i)
        {
            (*tournament->circuits)[i] = NewObject<CircuitDesc>();
            (*tournament->circuits)[i]->name = Text(circuits[i]);
        }
        return tournament;
    }

    // Places count from 0, so 0 is a stored win. The default of -1 keeps a key that was never
    // written apart from it.
    static int32_t Saved(const std::string& key) { return GhostPrefs::GetInt(Text(key), -1); }
    static void Save(const std::string& key, int32_t value) { GhostPrefs::SetInt(Text(key), value); }
    static std::string Shown(PopupInGame* banner) { return brevix::ToUtf8(banner->textMessage->get_text()); }
    static float LocalY(PopupInGame* banner) { return banner->get_transform()->get_localPosition().y; }
    static bool Active(OrmelEngine::Behaviour* behaviour) { return behaviour->get_gameObject()->get_activeSelf(); }
};
} // namespace

// ---- The manager ---------------------------------------------------------------------------------

TEST_F(RaceHudTest, WakingWiresTheFinishFirstNotesTheWalletAndSetsUpEveryScreenHidden)
{
    // The wallet is filled before the HUD is made because the manager notes the balance while it
    // wakes; the coin counter later builds on a balance noted at the start in the same manner.
    Money::set_GameMoney(1234);
    Hud hud = MakeHud();
    EXPECT_EQ(GM::startCircuitMoney, 1234);
    // The manager's finish runs before the pause menu's (which puts the pause button away) and
    // the ranking's, and the result panels wait for the score in the order they were set up.
    EXPECT_EQ(SubscriberMethods(GM::EndRace), (HudLines{"OnEndRace", "OnEndRace", "OnEndrace"}));
    // Two of the three handlers share the name OnEndRace, so the names alone would not show which
    // comes second; the target does. The count is tested first so that a list with one entry fails
    // the comparison with null instead of being read past its end.
    EXPECT_EQ(GM::EndRace->GetInvocationList()->Count() > 1 ? (*GM::EndRace->GetInvocationList())[1]->get_Target()
                                                            : nullptr,
              hud.menu);
    // The next statement dereferences the event, so a null one has to end the test here.
    ASSERT_NE(GM::EndScore, nullptr);
    brevix::Array<brevix::Delegate*>* panels = GM::EndScore->GetInvocationList();
    ASSERT_EQ(panels->Count(), 2);
    EXPECT_EQ((*panels)[0]->get_Target(), hud.score);
    EXPECT_EQ((*panels)[1]->get_Target(), hud.league);
    EXPECT_EQ(SubscriberMethods(GM::Pause), (HudLines{"Pause"}));
    // MakeHud does not switch off any of these objects itself, so finding them inactive is the
    // result of the waking. The parental gate must have noted itself in inst although it ends up
    // hidden.
    for (OrmelEngine::Behaviour* screen :
         std::vector<OrmelEngine::Behaviour*>{hud.menu, hud.banner, hud.score, hud.league, hud.ranking, hud.gate})
        EXPECT_FALSE(Active(screen)) << Name(screen->get_gameObject());
    EXPECT_EQ(PopupInGame::inst, hud.banner);
    EXPECT_EQ(ParentaslControlPopUpIngame::inst, hud.gate);
    EXPECT_FLOAT_EQ(hud.banner->oPosY, 200.0f);

    // The opening's end hands the animator its skip; nothing else touched it.
    EXPECT_EQ(AnimatorTriggers(hud.animator), HudLines{});
    // The empty trigger list just before is the baseline: it ties Skip to this event and not to
    // the waking.
    Raise(GM::EndStartAnimation);
    EXPECT_EQ(AnimatorTriggers(hud.animator), (HudLines{"Skip"}));
}

TEST_F(RaceHudTest, AHudWithoutARankingWakesAndItsFinishIsTheOnlyOne)
{
    // The manager's ranking reference is null here, and its Awake has to pass over it while it
    // still sets up the screens that follow.
    Hud hud = MakeHud(false);
    // The manager's finish, then the pause menu's.
    EXPECT_EQ(SubscriberMethods(GM::EndRace), (HudLines{"OnEndRace", "OnEndRace"}));
    EXPECT_EQ(SubscriberMethods(GM::EndScore), (HudLines{"OnEndScore", "OnEndScore"}));
    EXPECT_FALSE(Active(hud.score));
}

TEST_F(RaceHudTest, TheCountdownsEndStartsTheClockWhetherOrNotAnythingWaitsForTheStart)
{
    Hud hud = MakeHud();
    // Nobody listens to the steps or the start: nothing happens but the clock.
    hud.manager->OnPressSkip();
    hud.manager->OnCountDown(3);
    // A second goes by first so that the start time noted next is clearly above zero and cannot be
    // confused with a clock that was never started.
    RunFor(1.0);
    hud.manager->OnEndCountdown();
    EXPECT_FLOAT_EQ(GM::startTime, OrmelEngine::Time::get_time());
    EXPECT_GT(GM::startTime, 0.0f);
    RunFor(0.5);
    // The running time counts from the noted start: the second before the countdown's end is left
    // out and only the half second after it remains.
    EXPECT_NEAR(GM::get_runningTime(), 0.5f, 1e-4f);

    Subscribe(GM::PressSkip, EventRecorder::Make("PressSkip")->Handler<brevix::Action>("OnAction", 0));
    Subscribe(GM::CountDown, EventRecorder::Make("CountDown")->Handler<brevix::ActionOf<int32_t>>("OnInt", 1));
    Subscribe(GM::Start, EventRecorder::Make("Start")->Handler<brevix::Action>("OnAction", 0));
    hud.manager->OnPressSkip();
    // Starting the countdown plays its sound and raises none of the three recorded events, which
    // is why the list at the end has no line between PressSkip and CountDown 2.
    hud.manager->OnStartCountdown();
    EXPECT_TRUE(hud.countdown->IsPlaying());
    hud.manager->OnCountDown(2);
    RunFor(0.2);
    hud.manager->OnEndCountdown();
    // A second countdown's end moves the start time on to the present moment; it does not keep the
    // one noted earlier in this test.
    EXPECT_FLOAT_EQ(GM::startTime, OrmelEngine::Time::get_time());
    EXPECT_EQ(EventRecorder::Lines(), (HudLines{"PressSkip", "CountDown 2", "Start"}));
}

TEST_F(RaceHudTest, TheFinishKeepsTheBestPlaceAndReportsTheTournamentOnlyWhenThePlayerImproved)
{
    struct Case
    {
        const char* what;
        // Saved places before the race: this circuit's ("Bay"), then the others'; -1 for none.
        int32_t savedHere;
        int32_t savedOthers;
        int32_t place;
        // The place stored before this finish, where 5 stands for none stored. As five karts give
        // places 0 to 4, any finish beats it.
        int32_t oldPos;
        // The lower of the old place and the new one, which is also what must be found under the
        // saved key afterwards.
        int32_t finalPosGeneral;
        // The complete list of plug-in calls in order. An empty list demands that the game service
        // was not even asked whether the player is signed in.
        HudLines reports;
    };
    // In the third row the saved 2 is beaten by 0. Cliff and Dunes were already won, so three of
    // three circuits are won and 100 is reported under the tournament's number 77. In the last row
    // 3 does not beat the saved 1, so 1 stays and nothing is asked or reported.
    const Case cases[] = {
        // None of three won is no progress to report.
        {"a first race, fifth", -1, -1, 4, 5, 4, {"service IsPlayerAuthenticated"}},
        {"second after a stored first", 0, -1, 1, 0, 0, {}},
        {"the last unwon circuit won", 2, 0, 0, 2, 0,
         {"service IsPlayerAuthenticated", "service ReportAchievement com.tressvik.wobbet.perfecttournament77 100"}},
        {"worse than before", 1, -1, 3, 1, 1, {}},
    };
    for (const Case& c : cases)
    {
        // The rows run through the same static state, and the plug-in calls are compared as a
        // whole list, so both are reset before each row.
        ResetRaceState();
        plugins::ResetPlugins();
        // The service answers that the player is signed in, so in the row that has progress the
        // report can follow the question.
        plugins::GameServiceSetPlayerAuthenticated(true);
        // In a cup: no diamonds, so the report is all the plug-ins hear.
        GT::Game = TypeGame::Cups;
        // The level's name is the middle of the saved key: tournament Coast, level Bay and the
        // closing P give CoastBayP.
        SetLoadedLevel("Bay");
        TournamentDesc* tournament = Tournament("Coast", 77, {"Cliff", "Bay", "Dunes"});
        TournamentControl::lastTournament = tournament;
        GM::tournamentProperties = tournament;
        if (c.savedHere >= 0)
            Save("CoastBayP", c.savedHere);
        if (c.savedOthers >= 0)
        {
            Save("CoastCliffP", c.savedOthers);
            Save("CoastDunesP", c.savedOthers);
        }
        Hud hud = MakeHud();
        Subscribe(GM::FarCamZoom, EventRecorder::Make("FarCamZoom")->Handler<brevix::ActionOf<Zoom>>("OnZoom", 1));
        // The start is set by hand in place of a countdown. The final time is compared with the
        // running time at the moment of the finish, so no frame may run between raising EndRace
        // and the checks.
        GM::startTime = OrmelEngine::Time::get_time();
        RunFor(1.0);
        FinishIn(c.place);
        Raise(GM::EndRace);

        EXPECT_EQ(AnimatorTriggers(hud.animator), (HudLines{"End"})) << c.what;
        EXPECT_EQ(EventRecorder::Lines(), (HudLines{"FarCamZoom zoom 2"})) << c.what;
        EXPECT_FLOAT_EQ(GUIManager::get_finalTime(), GM::get_runningTime()) << c.what;
        EXPECT_EQ(GUIManager::get_currentPos(), c.place) << c.what;
        EXPECT_EQ(GUIManager::get_oldPos(), c.oldPos) << c.what;
        EXPECT_EQ(GUIManager::get_finalPosGeneral(), c.finalPosGeneral) << c.what;
        // The key is read back in the rows without an improvement too, where it must still hold
        // the better old place and not the one just driven.
        EXPECT_EQ(Saved("CoastBayP"), c.finalPosGeneral) << c.what;
        EXPECT_EQ(plugins::PluginCalls(), c.reports) << c.what;
        // The HUD goes before the next row builds its own, so that two managers do not answer the
        // same finish.
        DestroyObjectHighLevel(hud.root);
    }
}

TEST_F(RaceHudTest, TheFinishPlacesByFinishingTimeAndKeepsTheLastPlaceWithoutThePlayersKart)
{
    Hud hud = MakeHud();
    SetLoadedLevel("Bay");
    // Listed out of order: the player's 48.5 is second fastest.
    Field({52.0f, 48.5f, 47.0f, 60.0f}, 1);
    Raise(GM::EndRace);
    // Places count from 0. Only 47.0 is faster than the player's 48.5, so the place is 1 although
    // the player is also entry 1 of the list by chance of the order given.
    EXPECT_EQ(GUIManager::get_currentPos(), 1);
    // A field without the player's kart leaves the place as it was.
    Field({52.0f, 48.5f}, 0);
    // This replaces the kart that Field has just made the player's with one that is not in
    // GM::cars, so the search through the field finds no match.
    GM::mainCar = MakeMarker("Elsewhere", Vector3f(0, 0, 20));
    Raise(GM::EndRace);
    EXPECT_EQ(GUIManager::get_currentPos(), 1);
    (void)hud;
}

TEST_F(RaceHudTest, WithNoTournamentEverChosenTheKeyHasAnEmptyNameAndEveryStepStillRuns)
{
    // With cloud sync on, a change to the wallet also goes out through the plug-ins, which makes
    // the diamonds' write visible at the end of the test.
    Game::SavedKeys::IsCloudSync = true;
    SetLoadedLevel("Bay");
    AudioClip* happy = Clip("Happy");
    AddResource("vo/pimbrook_happy_exclamation", happy);
    // The balance is set before the plug-ins are reset, so this write is not among those listed
    // below and only the finish's remains.
    Money::set_GameDiamonds(10);
    plugins::ResetPlugins();
    Hud hud = MakeHud();
    FinishIn(0);
    Raise(GM::EndRace);
    // The tournament's part of the key is empty, which leaves the level's name and the closing P.
    EXPECT_EQ(Saved("BayP"), 0);
    EXPECT_EQ(GUIManager::get_oldPos(), 5);
    // A win adds three diamonds to the ten set above.
    EXPECT_EQ(Money::get_GameDiamonds(), 13);
    EXPECT_EQ(hud.voiceOver->GetClip(), happy->GetInstanceID());
    EXPECT_EQ(AnimatorTriggers(hud.animator), (HudLines{"End"}));
    // One write is expected: the new balance of 13. The place was saved as well, as the check of
    // BayP shows, but it does not appear among the plug-in writes.
    EXPECT_EQ(PluginWrites(), (HudLines{"cloud SetInt Diamonds 13"}));
}

TEST_F(RaceHudTest, TheDemoDatasTournamentAndSceneNamesMakeDistinctKeys)
{
    // The key runs the tournament's and the circuit's names together with no separator, as saved
    // progress has always had it: no two pairs of the demo's names may make the same key. The
    // demo races with no tournament chosen (the empty name) or the race field's placeholder,
    // whose circuits are "NULL0" to "NULL4".
    std::vector<std::string> tournaments = {"", "NULL"};
    std::vector<std::string> scenes = {"Boot", "LoadCircuit", "DemoCircuit", "DemoCircuit3", "HUD demo"};
    for (int i = 0; i < 5; ++i)
        scenes.push_back("NULL" + std::to_string(i));
    // Each key is kept with the pair that made it, so that a clash can name both pairs. Two names
    // for the tournament and ten scenes make twenty keys.
    std::map<std::string, std::string> keys;
    for (const std::string& tournament : tournaments)
        for (const std::string& scene : scenes)
        {
            std::string key = brevix::ToUtf8(GUIManager::PlaceKey(Text(tournament), Text(scene)));
            EXPECT_EQ(key, tournament + scene + "P");
            // Inserting does not overwrite, so on a clash the iterator points at the earlier pair.
            // Without a separator such clashes are possible in general: A with BC and AB with C
            // would both give ABCP. A new tournament or scene name should be added to the lists
            // above to be checked against the others.
            auto [at, fresh] = keys.insert({key, tournament + " / " + scene});
            EXPECT_TRUE(fresh) << key << " made by " << at->second << " and " << tournament << " / " << scene;
        }
}

TEST_F(RaceHudTest, TheAdventurePaysThePodiumAndTheDriverCheersOrSighsTwoSecondsAfterTheFinish)
{
    struct Case
    {
        TypeGame game;
        int32_t place;
        int32_t diamonds;
        const char* clip;
    };
    // The adventure pays 3 less the place for the first three places and nothing from the fourth
    // on, which is also where the cheer turns into the sigh. The cup row wins without being paid
    // but still cheers, so the voice depends on the place and not on the payment.
    const Case cases[] = {
        {TypeGame::Adventure, 0, 3, "Happy"}, {TypeGame::Adventure, 1, 2, "Happy"},
        {TypeGame::Adventure, 2, 1, "Happy"}, {TypeGame::Adventure, 3, 0, "Sad"},
        {TypeGame::Adventure, 4, 0, "Sad"},   {TypeGame::Cups, 0, 0, "Happy"},
    };
    AudioClip* happy = Clip("Happy");
    AudioClip* sad = Clip("Sad");
    AddResource("vo/pimbrook_happy_exclamation", happy);
    AddResource("vo/pimbrook_sad_exclamation", sad);
    for (const Case& c : cases)
    {
        ResetRaceState();
        SetLoadedLevel("Bay");
        GT::Game = c.game;
        // The balance is set again for each row, so each payment is measured from 20: second place
        // in the adventure has to end at 22.
        Money::set_GameDiamonds(20);
        Hud hud = MakeHud();
        FinishIn(c.place);
        Raise(GM::EndRace);
        std::string what = std::to_string(c.place) + (c.game == TypeGame::Cups ? " in a cup" : "");
        EXPECT_EQ(Money::get_GameDiamonds(), 20 + c.diamonds) << what;
        EXPECT_EQ(hud.voiceOver->GetClip(), (std::string(c.clip) == "Happy" ? happy : sad)->GetInstanceID()) << what;
        // No frame has run since the finish, so the source counts as playing while its two-second
        // delay is still ahead of it.
        EXPECT_TRUE(hud.voiceOver->IsPlaying()) << what;
        EXPECT_FLOAT_EQ(hud.voiceOver->GetPlayDelay(), 2.0f) << what;
        DestroyObjectHighLevel(hud.root);
    }
}

TEST_F(RaceHudTest, AMissingVoiceOverPlaysNothingAndChangesNothingElse)
{
    SetLoadedLevel("Bay");
    Money::set_GameDiamonds(20);
    Hud hud = MakeHud();
    FinishIn(1);
    Raise(GM::EndRace);
    // No resource was added under the voice-over paths in this test, so the lookup finds nothing
    // and the source keeps its empty clip.
    EXPECT_EQ(hud.voiceOver->GetClip(), 0);
    // This runs past the two-second delay a found clip would have had, so a start that was merely
    // postponed would show up too.
    RunFor(2.1);
    EXPECT_FALSE(hud.voiceOver->IsPlaying());
    EXPECT_EQ(hud.voiceOver->GetPlayDelay(), 0.0f);
    EXPECT_EQ(Money::get_GameDiamonds(), 22);
    EXPECT_EQ(Saved("BayP"), 1);
}

// ---- The pause menu ------------------------------------------------------------------------------

TEST_F(RaceHudTest, ThePauseMenuShowsTheButtonsOfTheRacesKind)
{
    for (bool tournament : {true, false})
    {
        ResetRaceState();
        // The kind of race is set before the HUD wakes, because the check follows at once: no
        // pause or frame comes between that could still choose the buttons.
        GM::inTournament = tournament;
        Hud hud = MakeHud();
        EXPECT_EQ(hud.buttonsTournament->IsActive(), tournament);
        EXPECT_EQ(hud.buttonsSimple->IsActive(), !tournament);
        DestroyObjectHighLevel(hud.root);
    }
}

TEST_F(RaceHudTest, TwoPausesOpenTheMenuOnceAndOneContinueResumesTheRace)
{
    Hud hud = MakeHud();
    Subscribe(GM::Continue, EventRecorder::Make("Continue")->Handler<brevix::Action>("OnAction", 0));
    // The pause button, then the application going to the background.
    hud.menu->OnButtonPause();
    EXPECT_TRUE(Active(hud.menu));
    EXPECT_EQ(OrmelEngine::Time::get_timeScale(), 0.0f);
    EXPECT_EQ(GetAudioManager().GetListenerVolume(), 0.0f);
    // The second pause comes through the event while the menu is already open. It must neither
    // close the menu nor count as a further pause that needs its own Continue.
    Raise(GM::Pause);
    EXPECT_TRUE(Active(hud.menu));
    // The race clock stands while the menu is open.
    GM::startTime = 0.5f;
    float running = GM::get_runningTime();
    // Five frames of a tenth of a second pass with the time scale at 0, so the game's time, and
    // the race clock with it, stays where it was.
    for (int frame = 0; frame < 5; ++frame)
        RunFrame(0.1);
    EXPECT_FLOAT_EQ(GM::get_runningTime(), running);

    // One call undoes both pauses: the time scale and the volume return to 1 directly and do not
    // depend on how often the game was paused.
    hud.menu->Continue();
    EXPECT_FALSE(Active(hud.menu));
    EXPECT_EQ(OrmelEngine::Time::get_timeScale(), 1.0f);
    EXPECT_EQ(GetAudioManager().GetListenerVolume(), 1.0f);
    EXPECT_TRUE(hud.pauseText->IsActive());
    EXPECT_EQ(EventRecorder::Lines(), (HudLines{"Continue"}));
    // Once the menu is gone it no longer answers a pause.
    DestroyObjectHighLevel(hud.menuObject);
    // Continue only hides the menu and leaves it subscribed; it is the menu's destruction that
    // takes its handler off the event, without a frame having to run.
    EXPECT_EQ(SubscriberMethods(GM::Pause), HudLines{});
}

TEST_F(RaceHudTest, EveryWayOutOfThePauseMenuUnfreezesTheGameAndLeavesThroughTheLoadingScene)
{
    struct Case
    {
        const char* button;
        bool tutorial;
        TypeGame game;
        const char* scene;
        Zone zone;
        StartPoint start;
    };
    // For the Menu button the guided race is decided first and leads to the main zone. Otherwise a
    // cup leads to the tournament zone of the same scene, and the adventure to another scene with
    // its own start point. Again reloads the level that is running, here Bay.
    const Case cases[] = {
        {"Again", false, TypeGame::Adventure, "Bay", Zone::Main, StartPoint::Menu},
        {"Menu", true, TypeGame::Adventure, "MainUI", Zone::Main, StartPoint::Menu},
        {"Menu", false, TypeGame::Cups, "MainUI", Zone::Tournament, StartPoint::Menu},
        {"Menu", false, TypeGame::Adventure, "InteractiveInterface", Zone::Main, StartPoint::Tournament},
        {"Tournament", false, TypeGame::Adventure, "MainUI", Zone::Tournament, StartPoint::Menu},
    };
    for (const Case& c : cases)
    {
        ResetRaceState();
        SetLoadedLevel("Bay");
        GM::inTutorial = c.tutorial;
        GT::Game = c.game;
        // Where the front end would open otherwise.
        UIManager::UIZone = Zone::Main;
        IM::startsIn = StartPoint::Menu;
        LoadCircuit::levelName = Text("Nowhere");
        Hud hud = MakeHud();
        // The game has to be frozen and muted first, or the checks for a time scale and a volume
        // of 1 would hold without the button doing anything.
        Raise(GM::Pause);
        std::string button = c.button;
        if (button == "Again")
            hud.menu->Again();
        else if (button == "Menu")
            hud.menu->Menu();
        else
            hud.menu->Tournament();
        std::string what = button + (c.tutorial ? " in the guided race" : c.game == TypeGame::Cups ? " in a cup" : "");
        EXPECT_EQ(OrmelEngine::Time::get_timeScale(), 1.0f) << what;
        EXPECT_EQ(GetAudioManager().GetListenerVolume(), 1.0f) << what;
        // The buttons name the scene to load in LoadCircuit. The placeholder Nowhere was put there
        // beforehand, so a button that forgot to set it would be caught.
        EXPECT_EQ(brevix::ToUtf8(LoadCircuit::levelName), c.scene) << what;
        EXPECT_EQ(LoadCircuit::NewLanguage, nullptr) << what;
        EXPECT_EQ(UIManager::UIZone, c.zone) << what;
        EXPECT_EQ(IM::startsIn, c.start) << what;
        DestroyObjectHighLevel(hud.root);
    }
}

// ---- The banner ----------------------------------------------------------------------------------

TEST_F(RaceHudTest, AMessageWithNoBannerSetUpIsDropped)
{
    // No banner has registered itself yet, so inst is null and the call has to return quietly. The
    // message is not kept for a banner that appears later.
    PopupInGame::AddMessage(Text("nowhere"), nullptr);
    // A banner that was never set up is not the scene's.
    Ormel::GameObject* object = MakeCanvasObject("Banner", Vector3f(0, 0, 0), true);
    PopupInGame* banner = AddScript<PopupInGame>(object);
    banner->textMessage = AddScript<OrmelEngine::UI::Text>(object);
    PopupInGame::AddMessage(Text("unseen"), nullptr);
    EXPECT_TRUE(brevix::Strings::IsNullOrEmpty(banner->textMessage->get_text()));
    // The unseen message must not be waiting in the queue either, or it would turn up once the
    // banner is set up.
    EXPECT_EQ(banner->messages->get_Count(), 0);
    // Once set up it shows; once gone, messages go nowhere again.
    banner->SetUp();
    PopupInGame::AddMessage(Text("seen"), nullptr);
    EXPECT_EQ(Shown(banner), "seen");
    DestroyObjectHighLevel(object);
    // Destruction clears the static reference; otherwise the message posted next would go to a
    // banner that no longer exists.
    EXPECT_EQ(PopupInGame::inst, nullptr);
    PopupInGame::AddMessage(Text("after"), nullptr);
}

TEST_F(RaceHudTest, MessagesOfOneFrameFollowEachOtherFiveSecondsEachInTheFirstOnesFont)
{
    PopupInGame* banner = MakeBanner();
    Object* made = CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault);
    m_Made.push_back(made->GetInstanceID());
    auto* font = Twin<OrmelEngine::Font>(made);
    PopupInGame::AddMessage(Text("first"), font);
    PopupInGame::AddMessage(Text("second"), nullptr);
    PopupInGame::AddMessage(Text("third"), font);
    EXPECT_TRUE(Active(banner));
    // The first message is shown at once and does not count as queued, so three posted messages
    // leave two waiting.
    EXPECT_EQ(banner->messages->get_Count(), 2);
    // Each pass runs 0.5 + 0.6 + 2.8 + 0.6 + 0.55 = 5.05 seconds against the five a message takes:
    // one down, three still and one back. The checks therefore fall about 0.05 seconds later in
    // each following message, which limits how far this loop can be lengthened.
    for (const char* shown : {"first", "second", "third"})
    {
        EXPECT_EQ(Shown(banner), shown);
        // The second message was posted with no font and must still appear in the first one's.
        EXPECT_EQ(banner->textMessage->get_font(), font) << shown;
        // One second down by 100, easing out: past the half way at half the time.
        RunFor(0.5);
        EXPECT_LT(LocalY(banner), 150.0f) << shown;
        EXPECT_GT(LocalY(banner), 100.0f) << shown;
        RunFor(0.6);
        EXPECT_FLOAT_EQ(LocalY(banner), 100.0f) << shown;
        // Three seconds still.
        RunFor(2.8);
        EXPECT_FLOAT_EQ(LocalY(banner), 100.0f) << shown;
        EXPECT_EQ(Shown(banner), shown);
        // One second back, easing in: short of the half way at half the time.
        RunFor(0.6);
        EXPECT_LT(LocalY(banner), 150.0f) << shown;
        EXPECT_GT(LocalY(banner), 100.0f) << shown;
        EXPECT_EQ(Shown(banner), shown);
        RunFor(0.55);
    }
    EXPECT_FALSE(Active(banner));
    // After the last message the banner is back at its resting height of 200 and not left at the
    // 100 it showed the messages at.
    EXPECT_FLOAT_EQ(LocalY(banner), 200.0f);
    EXPECT_EQ(banner->messages->get_Count(), 0);
}

TEST_F(RaceHudTest, TheBannerRestsWhereItsAnchorsPutItOnTheCanvasAsFitted)
{
    // The banner hangs 40 below the top of a HUD laid out for 320 x 240 when the scene wakes; the
    // canvas is fitted to a screen of 480 x 360 afterwards, which moves the top edge up by 60.
    Ormel::GameObject* hudRoot = MakeCanvasObject("HUD", Vector3f(0, 0, 0), false);
    auto* rootRect = static_cast<UI::RectTransform*>(hudRoot->GetTransform());
    rootRect->SetSizeDelta(Vector2f(320, 240));
    Ormel::GameObject* object = MakeCanvasObject("Banner", Vector3f(0, 0, 0), true, hudRoot);
    auto* bannerRect = static_cast<UI::RectTransform*>(object->GetTransform());
    // Both anchors sit at the middle of the parent's top edge, so the banner keeps its distance
    // from that edge when the parent changes size.
    bannerRect->SetAnchorMin(Vector2f(0.5f, 1.0f));
    bannerRect->SetAnchorMax(Vector2f(0.5f, 1.0f));
    bannerRect->SetAnchoredPosition(Vector2f(0, -40));
    PopupInGame* banner = AddScript<PopupInGame>(object);
    banner->textMessage = AddScript<OrmelEngine::UI::Text>(object);
    banner->SetUp();
    // Measured from the middle of the canvas, the top edge of a height of 240 is at 120, and 40
    // below it is 80. On the fitted height of 360 the edge is at 180 and the same offset gives
    // 140.
    EXPECT_FLOAT_EQ(banner->oPosY, 80.0f);
    rootRect->SetSizeDelta(Vector2f(480, 360));
    ASSERT_FLOAT_EQ(LocalY(banner), 140.0f) << "the fit moved the banner with its anchors";

    PopupInGame::AddMessage(Text("fitted"), nullptr);
    RunFor(1.1);
    // The slide starts from the 140 the banner has now. Starting from the 80 noted at set-up would
    // put it at -20.
    EXPECT_FLOAT_EQ(LocalY(banner), 40.0f) << "down by 100 from where it rests on the fitted canvas";
    RunFor(4.1);
    EXPECT_FALSE(Active(banner));
    EXPECT_FLOAT_EQ(LocalY(banner), 140.0f) << "back 40 below the fitted canvas's top";
    EXPECT_FLOAT_EQ(bannerRect->GetAnchoredPosition().y, -40.0f);
    // The resting height is noted anew when a message is shown, so it has moved from 80 to the
    // fitted canvas's 140.
    EXPECT_FLOAT_EQ(banner->oPosY, 140.0f);
}

TEST_F(RaceHudTest, AMessagePostedDuringTheSlideBackFollowsIt)
{
    PopupInGame* banner = MakeBanner();
    PopupInGame::AddMessage(Text("first"), nullptr);
    // The slide back begins after four seconds, so at 4.5 the banner is on its way up but not yet
    // home.
    RunFor(4.5);
    EXPECT_LT(LocalY(banner), 200.0f);
    PopupInGame::AddMessage(Text("late"), nullptr);
    // A message that arrives during the slide waits for its end and does not replace the text
    // still on screen.
    EXPECT_EQ(Shown(banner), "first");
    // This brings the total to 5.1 seconds, just past the first message's end, where the late one
    // must take over without the banner being hidden.
    RunFor(0.6);
    EXPECT_EQ(Shown(banner), "late");
    EXPECT_TRUE(Active(banner));
    RunFor(5.1);
    EXPECT_FALSE(Active(banner));
    // Hidden again, the next message shows at once.
    PopupInGame::AddMessage(Text("again"), nullptr);
    EXPECT_EQ(Shown(banner), "again");
}
// ---- The race clock ------------------------------------------------------------------------------

TEST_F(RaceHudTest, TheRaceTimeTextCountsFiftyNineStepsASecondAndPrintsZerosOutsideItsDigits)
{
    const float kInfinity = std::numeric_limits<float>::infinity();
    // The last two digits are the fraction of a second times 59, cut off: 83.5 is 1 minute and 23
    // seconds, and 0.5 × 59 = 29.5 gives 29. For 59.999 it is 58.9, hence 58. At 6000 seconds the
    // minutes would reach 100 and need a third digit, so the whole text falls back to zeros, as it
    // does for negative, infinite and undefined times.
    const std::pair<float, const char*> cases[] = {
        {83.5f, "01:23:29"},     {59.999f, "00:59:58"},  {0.0f, "00:00:00"},   {6000.0f, "00:00:00"},
        {-12.5f, "00:00:00"},    {599.9f, "09:59:53"},   {3599.0f, "59:59:00"}, {1.0e30f, "00:00:00"},
        {-1.0e30f, "00:00:00"},  {kInfinity, "00:00:00"}, {-kInfinity, "00:00:00"},
        {std::nanf(""), "00:00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(brevix::ToUtf8(Chronometer::GetTimeString(seconds)), text) << seconds;
    // A result is a copy: later calls leave it alone.
    brevix::String* first = Chronometer::GetTimeString(83.5f);
    Chronometer::GetTimeString(1.0f);
    EXPECT_EQ(brevix::ToUtf8(first), "01:23:29");
    // A value outside 0 to 9 has no digit and prints as 0, rather than as whatever character lies
    // that far from the digit 0.
    EXPECT_EQ(Chronometer::IntToChar(10), u'0');
    EXPECT_EQ(Chronometer::IntToChar(-3), u'0');
    EXPECT_EQ(Chronometer::IntToChar(7), u'7');
}

TEST_F(RaceHudTest, TheClockShowsTheRaceTimeEveryFrameAndStopsForGoodAtTheFinish)
{
    Ormel::GameObject* object = MakeCanvasObject("Clock", Vector3f(0, 0, 0), true);
    // The object is inactive while the clock is added, so its label is set before it wakes.
    object->SetActive(false);
    auto* label = AddScript<OrmelEngine::UI::Text>(object);
    auto* clock = AddScript<Chronometer>(object);
    clock->text = label;
    object->SetActive(true);
    RunFrame(0.02);
    EXPECT_EQ(brevix::ToUtf8(label->get_text()), "00:00:00") << "before the countdown's end";
    GM::startTime = OrmelEngine::Time::get_time();
    RunFor(83.5);
    // The expected text is worked out from the running time itself and not written as a literal,
    // since the frames' steps need not add up to exactly 83.5.
    EXPECT_EQ(brevix::ToUtf8(label->get_text()), brevix::ToUtf8(Chronometer::GetTimeString(GM::get_runningTime())));
    EXPECT_TRUE(object->IsActive());
    Raise(GM::EndRace);
    std::string final = brevix::ToUtf8(label->get_text());
    // The finish switches the script off but leaves the object active, so the final time stays on
    // screen.
    EXPECT_FALSE(clock->get_enabled());
    RunFor(2.0);
    EXPECT_EQ(brevix::ToUtf8(label->get_text()), final);
    // A frame that shows the time it showed leaves the label alone; a new time is written once.
    clock->set_enabled(true);
    // This first call by hand brings the label up to the current time. Only then are the flags
    // cleared, so that the next call, with no frame between them, meets a time it has already
    // shown.
    clock->LateUpdate();
    brevix::String* shown = label->get_text();
    label->m_VertsDirty = false;
    label->m_MaterialDirty = false;
    clock->LateUpdate();
    // This compares the string objects and not their characters: an equal text in a new string
    // would fail.
    EXPECT_EQ(label->get_text(), shown) << "the same time made a text anew";
    EXPECT_FALSE(label->m_VertsDirty || label->m_MaterialDirty) << "the same time rebuilt the label";
    // Moving the start back by a second makes the race time a second longer without running a
    // frame, so the next call is the only thing that can have written the label.
    GM::startTime -= 1.0f;
    clock->LateUpdate();
    EXPECT_EQ(brevix::ToUtf8(label->get_text()), brevix::ToUtf8(Chronometer::GetTimeString(GM::get_runningTime())));
    EXPECT_NE(brevix::ToUtf8(label->get_text()), brevix::ToUtf8(shown));
    EXPECT_TRUE(label->m_VertsDirty && label->m_MaterialDirty);
    // Once gone it no longer waits for the finish.
    DestroyObjectHighLevel(object);
    EXPECT_EQ(SubscriberMethods(GM::EndRace), HudLines{});
}
TEST_F(RaceHudTest, AForcedRefreshLeavesTheTextShownWithItsNewTextAndEverythingToRebuild)
{
    // A label shown with the same text has nothing to rebuild; one switched off is shown again.
    const struct
    {
        bool startsActive;
        const char* before;
        // A rebuild is expected when the text differs or when the label was switched off; only an
        // active label that already shows the same text is left alone.
        bool rebuilt;
    } cases[] = {{true, "old", true}, {false, "old", true}, {true, "01:23:29", false}, {false, "01:23:29", true}};
    for (const auto& c : cases)
    {
        Ormel::GameObject* object = MakeCanvasObject("Label", Vector3f(0, 0, 0), true);
        auto* label = AddScript<OrmelEngine::UI::Text>(object);
        label->set_text(Text(c.before));
        RunFrame(0.02);
        // The flags are cleared after a frame has run with the old text, so whatever is set later
        // comes from ForceText or from the object being switched back on.
        label->m_VertsDirty = false;
        label->m_MaterialDirty = false;
        object->SetActive(c.startsActive);
        Chronometer::ForceText(label, Text("01:23:29"));
        EXPECT_TRUE(object->IsActive()) << c.startsActive << c.before;
        EXPECT_EQ(brevix::ToUtf8(label->get_text()), "01:23:29");
        EXPECT_EQ(label->m_VertsDirty, c.rebuilt) << c.startsActive << c.before;
        EXPECT_EQ(label->m_MaterialDirty, c.rebuilt) << c.startsActive << c.before;
    }
    // The missing label is reported as the script runtime's exception, which a caller can catch,
    // and not passed over in silence.
    EXPECT_THROW(Chronometer::ForceText(nullptr, Text("x")), brevix::ScriptException) << "a clock without its text";
}
// ---- The counters ---------------------------------------------------------------------------------

TEST_F(RaceHudTest, TheLapCountIsClampedAndTheCountersPrintAtLeastSixDigits)
{
    for (auto [laps, shown] : std::vector<std::pair<int32_t, const char*>>{{3, "/3"}, {250, "/100"}, {-2, "/0"}})
    {
        // The number of laps is set before the counter's object is switched on. It is held between
        // 0 and 100, so 250 shows as /100 and -2 as /0.
        GM::laps = laps;
        Ormel::GameObject* object = MakeCanvasObject("Laps", Vector3f(0, 0, 0), true);
        object->SetActive(false);
        auto* counter = AddScript<LapsCounter>(object);
        counter->text = AddScript<OrmelEngine::UI::Text>(object);
        object->SetActive(true);
        RunFrame(0.02);
        EXPECT_EQ(brevix::ToUtf8(counter->text->get_text()), shown) << laps;
    }
    // The padding counts digits only and the sign stands in front, so -12 becomes a minus and six
    // digits. The smallest 32-bit number is in the list because its magnitude, 2147483648, does
    // not fit the signed type and cannot be had by simply changing the sign.
    for (auto [value, shown] : std::vector<std::pair<int32_t, const char*>>{
             {1234, "001234"}, {1234567, "1234567"}, {0, "000000"}, {-12, "-000012"}, {INT32_MIN, "-2147483648"}})
        EXPECT_EQ(brevix::ToUtf8(MoneyCounter::CounterText(value)), shown) << value;
}

TEST_F(RaceHudTest, TheCountersFollowThePlayersKartAndTheWallet)
{
    Car* player = MakeMarker("Player", Vector3f(0, 0, 0), false);
    GM::mainCar = player;
    // The length of this array is the 6 in the place text expected further down.
    GM::cars = brevix::NewArray<Car*>(6);
    for (int32_t i = 0; i < 6; ++i)
        (*GM::cars)[i] = i == 0 ? player : MakeMarker("Kart" + std::to_string(i), Vector3f(3.0f * (float)i, 0, 5));
    GM::laps = 3;
    Money::set_GameMoney(1000);
    Money::set_GameDiamonds(7);
    Ormel::GameObject* hud = MakeCanvasObject("Counters", Vector3f(0, 0, 0), false);
    hud->SetActive(false);
    auto textOn = [&](const char* name) {
        return AddScript<OrmelEngine::UI::Text>(MakeCanvasObject(name, Vector3f(0, 0, 0), true, hud));
    };
    auto* lap = AddScript<LapCounter>(hud);
    lap->text = textOn("Lap");
    auto* last = AddScript<LastLap>(hud);
    AudioSource* sound = static_cast<AudioSource*>(CreateAndAddComponent(*hud, kClassAudioSource, nullptr));
    sound->SetPlayOnAwake(false);
    sound->SetClip(Clip("LastLap")->GetInstanceID());
    last->lastLapAudio = Twin<OrmelEngine::AudioSource>(sound);
    auto* coins = AddScript<MoneyCounter>(hud);
    coins->text = textOn("Coins");
    auto* diamonds = AddScript<DiamondCounter>(hud);
    diamonds->text = textOn("Diamonds");
    // The place is drawn by a TextMesh on its own object and not by a UI text like the other
    // counters, so it is read through placeText.
    Ormel::GameObject* placeObject = MakeCanvasObject("Place", Vector3f(0, 0, 0), false, hud);
    CreateAndAddComponent(*placeObject, kClassTextMesh, nullptr);
    auto* place = AddScript<PositionCounter>(placeObject);
    hud->SetActive(true);
    RunFrame(0.02);
    auto shown = [](OrmelEngine::UI::Text* text) { return brevix::ToUtf8(text->get_text()); };
    auto placeText = [&] { return Native<TextMesh>(placeObject)->GetText(); };
    EXPECT_EQ(shown(coins->text), "001000");
    EXPECT_EQ(shown(diamonds->text), "000007");

    // The coins: the balance at the start and the kart's, not the wallet's now.
    player->set_primaryCoin(5);
    // The wallet is changed to an unrelated amount to show that it is no longer consulted: the
    // label must show the 1000 from the start plus the kart's 5.
    Money::set_GameMoney(99999);
    Raise(GM::GotCoin, Twin<OrmelEngine::GameObject>(hud));
    EXPECT_EQ(shown(coins->text), "001005");
    Money::set_GameDiamonds(9);
    Raise(player->_changeSecondaryCoin);
    EXPECT_EQ(shown(diamonds->text), "000009");
    Money::set_GameDiamonds(11);
    // The event brings an amount of 1, but the label shows the wallet: adding 1 to the 9 shown
    // before would give 10, and 11 is expected.
    Raise(player->_gotSecondaryCoin, 1, Twin<OrmelEngine::GameObject>(hud));
    EXPECT_EQ(shown(diamonds->text), "000011");
    // A count of the same length goes into the string the label made itself and has not handed
    // out (reading the text above handed the last one out): the next diamonds make none.
    Money::set_GameDiamonds(12);
    Raise(player->_gotSecondaryCoin, 1, Twin<OrmelEngine::GameObject>(hud));
    // The characters are looked at through GetCharacters because get_text would hand the string
    // out, and the label could then no longer write into it.
    const char16_t* own = diamonds->text->GetCharacters().data();
    Money::set_GameDiamonds(13);
    Raise(player->_gotSecondaryCoin, 1, Twin<OrmelEngine::GameObject>(hud));
    EXPECT_EQ(diamonds->text->GetCharacters(), u"000013");
    // The same address as before shows that 13 was written over 12 in the same buffer and no new
    // string was made.
    EXPECT_EQ(diamonds->text->GetCharacters().data(), own);

    // Laps: the number shown, the sound only on the last one.
    player->set_lap(2);
    EXPECT_EQ(shown(lap->text), "2");
    EXPECT_FALSE(sound->IsPlaying());
    player->set_lap(3);
    EXPECT_EQ(shown(lap->text), "3");
    EXPECT_TRUE(sound->IsPlaying());
    // Over the line at the end of the last lap the counter stays on it.
    player->set_lap(4);
    // The kart's lap is now 4 in a race of 3, and the display stops at the number of laps.
    EXPECT_EQ(shown(lap->text), "3");

    // The place: nothing while no ranking exists, then third of six.
    EXPECT_EQ(placeText(), "");
    GM::positionsDic = brevix::Dictionary<Car*, int32_t>::Create();
    // A place of -1 means that the kart has not been ranked yet, and the counter shows nothing for
    // it, just as when there is no dictionary at all.
    GM::positionsDic->set_Item(player, -1);
    RunFrame(0.02);
    EXPECT_EQ(placeText(), "");
    GM::positionsDic->set_Item(player, 2);
    RunFrame(0.02);
    // The dictionary counts places from 0 and the display from 1, so 2 reads as third, followed by
    // the number of karts.
    EXPECT_EQ(placeText(), "3/6");
    EXPECT_EQ(place->lastPos, 2);
    // The dictionary is static and holds this test's karts, so it is let go before the test ends.
    GM::positionsDic = nullptr;
}
TEST_F(RaceHudTest, ThePlacePicturePollsAfterASecondThenTwiceASecondAndPopsOnAChange)
{
    Car* player = MakeMarker("Player", Vector3f(0, 0, 0), false);
    GM::mainCar = player;
    GM::positionImages = brevix::NewArray<OrmelEngine::Texture*>(3);
    for (int32_t i = 0; i < 3; ++i)
    {
        auto* image = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(image->GetInstanceID());
        (*GM::positionImages)[i] = Twin<OrmelEngine::Texture>(image);
    }
    GM::positionsDic = brevix::Dictionary<Car*, int32_t>::Create();
    // No ranking yet: polled, but the picture stays as the scene has it.
    GM::positionsDic->set_Item(player, -1);
    {
        Ormel::GameObject* waiting = MakeCanvasObject("Waiting", Vector3f(0, 0, 0), true);
        waiting->SetActive(false);
        auto* early = AddScript<PositionCounterImg>(waiting);
        early->image = AddScript<OrmelEngine::UI::RawImage>(waiting);
        waiting->SetActive(true);
        // Polling starts after a second and repeats every half second, so 1.6 seconds cover the
        // polls at 1.0 and 1.5.
        RunFor(1.6);
        EXPECT_EQ(early->image->get_texture(), nullptr);
        EXPECT_EQ(early->lastPos, -1);
        DestroyObjectHighLevel(waiting);
    }
    GM::positionsDic->set_Item(player, 1);
    Ormel::GameObject* object = MakeCanvasObject("Place", Vector3f(0, 0, 0), true);
    // A scale other than 1 shows that the pop works from the object's own scale: it has to settle
    // on 2 again and not on 1.
    object->GetTransform()->SetLocalScale(Vector3f(2, 2, 2));
    object->SetActive(false);
    auto* counter = AddScript<PositionCounterImg>(object);
    counter->image = AddScript<OrmelEngine::UI::RawImage>(object);
    object->SetActive(true);
    RunFor(0.9);
    EXPECT_EQ(counter->image->get_texture(), nullptr) << "not polled within the first second";
    // At 1.1 seconds the first poll has just happened and the picture for place 1 is in.
    RunFor(0.2);
    EXPECT_EQ(counter->image->get_texture(), (*GM::positionImages)[1]);
    // The pop: a punch toward half the scale that settles back on it.
    RunFor(0.3);
    EXPECT_NE(object->GetTransform()->GetLocalScale().x, 2.0f);
    // Together with the 0.3 seconds before, this gives the pop about a second to settle, with the
    // scale back at exactly 2.
    RunFor(0.8);
    EXPECT_FLOAT_EQ(object->GetTransform()->GetLocalScale().x, 2.0f);
    // A place beyond the pictures takes the last; -1 the first.
    GM::positionsDic->set_Item(player, 5);
    // Slightly longer than the half second between polls, so one is certain to fall inside and see
    // the new place.
    RunFor(0.55);
    // Place 5 has no picture among the three, so the last one, index 2, is used.
    EXPECT_EQ(counter->image->get_texture(), (*GM::positionImages)[2]);
    GM::positionsDic->set_Item(player, -1);
    RunFor(0.55);
    // Here -1 is a change from place 5 and selects the first picture, while the waiting counter
    // above stood at -1 and left its picture alone.
    EXPECT_EQ(counter->image->get_texture(), (*GM::positionImages)[0]);
    GM::positionsDic = nullptr;
}

TEST_F(RaceHudTest, TheBestTimeShowsTheTracksBestOnlineEntryWhenThereIsOne)
{
    for (bool named : {false, true})
    {
        // Dropping the track's info makes the first pass run with none at all. In the second,
        // get_InfoTrack supplies a new one to hang the best entry on.
        CupsManager::s_InfoTrack = nullptr;
        if (named)
        {
            UserRanking* best = brevix::New<UserRanking>();
            best->name = Text("Ana");
            best->time = 83.5f;
            CupsManager::get_InfoTrack()->BestRanking = best;
        }
        Ormel::GameObject* object = MakeCanvasObject("Best", Vector3f(0, 0, 0), false);
        object->SetActive(false);
        auto* best = AddScript<BestTimeText>(object);
        best->text = AddScript<OrmelEngine::UI::Text>(MakeCanvasObject("Time", Vector3f(0, 0, 0), true, object));
        best->username = AddScript<OrmelEngine::UI::Text>(MakeCanvasObject("Name", Vector3f(0, 0, 0), true, object));
        best->text->set_text(Text("--:--:--"));
        best->username->set_text(Text("nobody"));
        object->SetActive(true);
        RunFrame(0.02);
        EXPECT_EQ(brevix::ToUtf8(best->text->get_text()), named ? "01:23:29" : "--:--:--");
        EXPECT_EQ(brevix::ToUtf8(best->username->get_text()), named ? "Ana" : "nobody");
    }
}
// ---- The respawn button and the game-type switches -------------------------------------------

TEST_F(RaceHudTest, TheRespawnButtonRisesForAStoppedKartFromTheFirstLapAndNotRightAfterARespawn)
{
    Car* player = MakeMarker("Player", Vector3f(0, 0, 0), false);
    auto* kart = static_cast<Ormel::GameObject*>(FindObjectByInstanceID(player->get_gameObject()->GetInstanceID()));
    // The marker comes without a body, so one is added by hand and given to the kart before the
    // button is tapped to put it back on the track.
    player->body = Twin<OrmelEngine::Rigidbody>(CreateAndAddComponent(*kart, kClassRigidbody, nullptr));
    Ormel::GameObject* checkpoint = Make("Checkpoint", Vector3f(40, 0, 12));
    player->set_currentNode(Node::Create(Twin<OrmelEngine::Transform>(checkpoint->GetTransform())));
    GM::mainCar = player;
    player->set_velMag(0.0f);
    Ormel::GameObject* object = MakeCanvasObject("Respawn", Vector3f(0, -200, 0), true);
    auto* button = AddScript<ButtonRespaw>(object);
    auto y = [&] { return object->GetTransform()->GetLocalPosition().y; };
    // Standing at the start before the first lap event: down.
    RunFor(2.5);
    // The kart has stood still for 2.5 seconds, longer than the button later needs to rise, so it
    // is the lap event that is still lacking.
    EXPECT_FALSE(button->show);
    EXPECT_FLOAT_EQ(y(), -200.0f);
    Raise(GM::NewLap);
    RunFor(1.1);
    EXPECT_TRUE(button->show);
    // Up is 120 above the -200 the button rests at.
    EXPECT_FLOAT_EQ(y(), -80.0f);
    // Exactly 1 counts as moving.
    player->set_velMag(1.0f);
    RunFor(0.6);
    // A speed of 0.5 lets the button rise and 1.0 sends it down, so the limit itself belongs to
    // the moving side.
    EXPECT_FALSE(button->show);
    EXPECT_FLOAT_EQ(y(), -200.0f);
    player->set_velMag(0.5f);
    RunFor(1.1);
    EXPECT_TRUE(button->show);
    // The tap: the kart at its node, the button down, and it stays down for 2 s.
    button->OnButtonRespawClick();
    // The kart must stand at its current node, which was placed at x 40 and z 12.
    Vector3f at = kart->GetTransform()->GetWorldPosition();
    EXPECT_FLOAT_EQ(at.x, 40.0f);
    EXPECT_FLOAT_EQ(at.z, 12.0f);
    EXPECT_FALSE(button->show);
    // The kart's speed is still 0.5, which would otherwise raise the button, so during these 1.8
    // seconds only the wait after the respawn keeps it down. The 0.4 seconds that follow carry it
    // past the 2.
    RunFor(1.8);
    EXPECT_FALSE(button->show);
    EXPECT_FLOAT_EQ(y(), -200.0f);
    RunFor(0.4);
    EXPECT_TRUE(button->show);
}

TEST_F(RaceHudTest, GameTypeSwitchesKeepTheirObjectOnlyInTheModesTheyName)
{
    struct Case
    {
        GameTypeFilter mask;
        TypeGame game;
        bool kept;
    };
    // The filter is a set of bits and 3 names both modes. None names neither, so the object goes
    // in the adventure and in the cups alike. For a game value outside the two known modes the
    // object is kept, even under None.
    const Case cases[] = {
        {GameTypeFilter::Cup, TypeGame::Adventure, false}, {GameTypeFilter::Cup, TypeGame::Cups, true},
        {GameTypeFilter::None, TypeGame::Adventure, false}, {GameTypeFilter::None, TypeGame::Cups, false},
        {GameTypeFilter::Adventure, TypeGame::Adventure, true}, {(GameTypeFilter)3, TypeGame::Cups, true},
        {GameTypeFilter::None, (TypeGame)7, true},
    };
    for (const Case& c : cases)
    {
        GT::Game = c.game;
        Ormel::GameObject* object = Make("Switched", Vector3f(0, 0, 0));
        // The object sleeps until the mask is set, since the script decides when it wakes whether
        // its object stays.
        object->SetActive(false);
        AddScript<GameTypeActivate>(object)->gameType = c.mask;
        // The id is taken beforehand because the object may be gone after the frame, and its
        // pointer must not be used to find that out.
        InstanceID id = object->GetInstanceID();
        object->SetActive(true);
        RunFrame(0.02);
        EXPECT_EQ(FindObjectByInstanceID(id) != nullptr, c.kept) << (int)c.mask << " in " << (int)c.game;
    }

    // The scene edits the filter as a mask of the filter's own type.
    const brevix::Field* field = brevix::ClassFieldByName(GameTypeActivate::StaticClass(), "gameType");
    ASSERT_NE(field, nullptr);
    const brevix::CustomAttribute* mask =
        brevix::FindAttribute(field->customAttributes, Game::BitMaskAttribute::StaticClass());
    ASSERT_NE(mask, nullptr);
    // The attribute has to name exactly one type, and the next check reads that entry by index, so
    // a different count ends the test here.
    ASSERT_EQ(mask->types.size(), 1u);
    EXPECT_EQ(mask->types[0], brevix::ClassOf<GameTypeFilter>());
}
} // namespace racetest
