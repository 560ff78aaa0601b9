// The hub's tournament screen on a small hub: the unlock button and prices along the row, the
// name plate and title wrapping, the tap that opens a tournament with its frame set, the circuit
// frames' stars, badges and pictures, the launch of a circuit's race, and the unlock pop-up's
// purchase, refusal and carousel lock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Misc/ResourceManager.h"
#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/framework/PlaySound.h"
#include "game/frontend/CameraMovement.h"
#include "game/frontend/GT.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/frontend/Swipe.h"
#include "game/frontend/UIManager.h"
#include "game/online/TournamentScreen.h"
#include "game/online/Tournaments.h"
#include "game/race/LoadCircuit.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "game/online/GameCenterController.h"
#include "game/uikit/UILabel.h"
#include "platform/plugins/Plugins.h"
#include "tests/game/online/SceneObjectsTestSupport.h"

namespace onlinetest
{
namespace tournamentscreen
{
using Game::GhostPrefs;
using Game::TournamentControl;
using Game::TournamentDesc;

brevix::String* S(const std::string& text) { return brevix::NewStringUtf8(text); }

// Hears the hub's message pop-up event.
struct ScreenProbe : OrmelEngine::BrevixBehaviour
{
    static std::vector<int32_t>& Codes()
    {
        static std::vector<int32_t> codes;
        return codes;
    }
    void OnPopUp(int32_t code) { Codes().push_back(code); }
    BREVIX_CLASS(ScreenProbe)
};

// The event handler in Hub() finds the method by its name, so "OnPopUp" must be registered here
// spelled exactly as it is there.
BREVIX_DEFINE_CLASS(ScreenProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "OnlineTests", "ScreenProbe",
                    brevix::kTypePublic)
{
    d.AddMethod<&ScreenProbe::OnPopUp>("OnPopUp", brevix::kMethodPublic, {"code"});
}

// The hub's tournament screen: the controller's object with the row "TournamentContainer" of
// Sun (open by stars, 3 circuits), Moon (100 stars, 4) and Star (100 stars, 6), the tap area two
// levels below it, the name plate, the frame sets for 3 to 6 circuits, the unlock pop-up and the
// hub manager's camera and diamond label.
class TournamentScreenTest : public SceneObjectsTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        Reset();
    }
    void TearDown() override
    {
        // The statics point to objects of this test, so they are cleared before the base class
        // takes the objects and materials down.
        Reset();
        SceneObjectsTest::TearDown();
    }
    // Puts back the statics that Hub() and the screen change. Diamonds and GhostPrefs are not
    // among them, so the purchase tests set the diamonds they need.
    static void Reset()
    {
        using namespace Game;
        TournamentMode::AllStars = -1;
        TournamentMode::NextUnlock = 1000;
        TournamentMode::NexUnlockName = TournamentMode::NexUnlockNameLoc = nullptr;
        GT::s_Tournaments = nullptr;
        TournamentControl::lastTournament = TournamentControl::tournamentSelected = nullptr;
        TournamentControl::CurrentTournamentValue = 0;
        TournamentControl::instance = nullptr;
        Game::Frame::cantSelect = false;
        Swipe::BlockSwipe = false;
        // Played() searches this table, so a sound left over from an earlier test would pass as
        // heard.
        PlaySound::clips = nullptr;
        MainMenu::Echo = false;
        IM::Manager = nullptr;
        IM::ShowPopUp = nullptr;
        IM::ShowCustomize = nullptr;
        IM::ShowTournamentList = nullptr;
        IM::ShowTournament = nullptr;
        LocalizationManager::lang = OrmelEngine::SystemLanguage::English;
        GameCenterController::achievementList = nullptr;
        ScreenProbe::Codes().clear();
        plugins::ResetPlugins();
    }
    OrmelEngine::GameObject* Object(const std::string& name, OrmelEngine::Transform* parent = nullptr)
    {
        OrmelEngine::GameObject* made = Script(Make(name, Vector3f(0, 0, 0)));
        if (parent != nullptr)
            made->get_transform()->SetParent(parent);
        return made;
    }
    OrmelEngine::Renderer* Renderer(const std::string& name, OrmelEngine::Transform* parent)
    {
        return Rendered(name, parent)->GetComponent<OrmelEngine::Renderer>();
    }
    OrmelEngine::TextMesh* Label(const std::string& name)
    {
        return Script(Make(name, Vector3f(0, 0, 0), {kClassTextMesh, kClassMeshRenderer}))->GetComponent<OrmelEngine::TextMesh>();
    }
    // Files an empty texture under the path a circuit's picture is loaded from. The key is in
    // lower case: "Textures/Levels/C0" becomes "textures/levels/c0".
    void AddPicture(const std::string& path)
    {
        Texture2D* image = NativePicture();
        std::string key = path;
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        GetResourceManager().m_Container.insert({key, PPtr<::Object>(image)});
    }
    // A tournament with circuits "C0", "C1", ...
    static TournamentDesc* Tournament(const std::string& name, int32_t starts, int32_t circuits)
    {
        // Both names are set directly because some tests use a tournament that never passes
        // through the mode's wake. Circuits are called C0, C1 and so on in every tournament, so
        // saved places are told apart by the tournament's name in front.
        auto* tournament = Game::NewObject<TournamentDesc>();
        tournament->name = S(name);
        tournament->localizedName = S(name);
        tournament->starts = starts;
        tournament->circuits = brevix::NewArray<Game::CircuitDesc*>(circuits);
        for (int32_t k = 0; k < circuits; ++k)
        {
            (*tournament->circuits)[k] = Game::NewObject<Game::CircuitDesc>();
            (*tournament->circuits)[k]->name = S("C" + std::to_string(k));
        }
        return tournament;
    }
    static void Place(const std::string& tournament, int circuit, int place)
    {
        GhostPrefs::SetInt(S(tournament + "C" + std::to_string(circuit) + "P"), place);
    }
    // Builds one hidden frame set with a holder per circuit; the holder carries the button and has
    // the picture, the badge and three stars below it.
    Game::TournamentFrame* FrameSet(int circuits, OrmelEngine::Transform* parent)
    {
        OrmelEngine::GameObject* object = Object("Frames" + std::to_string(circuits), parent);
        object->SetActive(false);
        object->AddComponent<Game::ShowAndHideAnim>();
        auto* set = object->AddComponent<Game::TournamentFrame>();
        set->frames = brevix::NewArray<Game::Frame*>(circuits);
        for (int k = 0; k < circuits; ++k)
        {
            OrmelEngine::Transform* holder = Object("Holder" + std::to_string(k), object->get_transform())->get_transform();
            auto* frame = brevix::New<Game::Frame>();
            frame->buttonFrame = holder->get_gameObject()->AddComponent<Game::BasicButton>();
            frame->frame = Renderer("Picture", holder);
            frame->position = Renderer("Badge", holder);
            frame->star1 = Renderer("Star1", holder);
            frame->star2 = Renderer("Star2", holder);
            frame->star3 = Renderer("Star3", holder);
            (*set->frames)[k] = frame;
        }
        return set;
    }
    // Assembles the screen under an inactive root and wakes it at the end. The fixture's pointers
    // are null until this has run. Places saved before the call are included in the star count
    // made on waking; places saved later are seen only by what reads them afterwards.
    void Hub()
    {
        OrmelEngine::GameObject* root = Object("Tournaments");
        root->SetActive(false);
        m_Control = root->AddComponent<TournamentControl>();
        OrmelEngine::GameObject* container = Object("TournamentContainer", root->get_transform());
        // Same order as the tournaments below, so a position in the row is also the index in that
        // array: Sun 0, Moon 1, Star 2.
        for (const char* name : {"Sun", "Moon", "Star"})
        {
            OrmelEngine::Transform* item = Object(name, container->get_transform())->get_transform();
            OrmelEngine::Transform* locked = Object("Locked", item)->get_transform();
            Label("Need")->get_transform()->SetParent(locked);
            // Has a renderer, unlike its neighbours, because the unlock animation fades it and a
            // test reads its alpha.
            Rendered("Frame", item);
            Object("FrameUnlocked", item)->SetActive(false);
            Object("ClearTournament", item)->SetActive(false);
        }
        m_Mode = container->AddComponent<Game::TournamentMode>();
        // Sun's three circuits give at most 9 stars, so Moon and Star stay locked here unless they
        // are bought.
        m_Mode->tournaments = brevix::NewArray<TournamentDesc*>(3);
        (*m_Mode->tournaments)[0] = Tournament("Sun", 0, 3);
        (*m_Mode->tournaments)[1] = Tournament("Moon", 100, 4);
        (*m_Mode->tournaments)[2] = Tournament("Star", 100, 6);
        m_Control->tournamentMode = m_Mode;

        OrmelEngine::GameObject* tap = Script(Box("SwipeCol", Vector3f(0, 0, 0)));
        tap->get_transform()->SetParent(Object("List", root->get_transform())->get_transform());
        m_Control->SwipeCol = tap->AddComponent<Game::BasicButton>();
        m_Control->SwipeTournaments = Object("Row");
        for (int k = 0; k < 3; ++k)
            Object("Slot", m_Control->SwipeTournaments->get_transform());
        m_Control->btnUnlock = Object("Unlock")->AddComponent<Game::BasicButton>();
        m_Control->unlockPrices = Label("Price");
        m_Control->buttonTitle = Label("Name");
        m_Control->buttonTitleShadow = Label("NameShadow");
        m_Control->tournamentTitle = Label("Title");
        m_Control->tournamentTitleShadow = Label("TitleShadow");
        m_Control->stars = Label("Stars");
        m_Control->startLevel = Label("StartLevel");
        m_Control->underConstruction = Picture();
        m_Control->positions = brevix::NewArray<OrmelEngine::Texture*>(6);
        for (int k = 0; k < 6; ++k)
            (*m_Control->positions)[k] = Picture();
        OrmelEngine::Transform* sets = Object("Sets")->get_transform();
        m_Control->frame3 = FrameSet(3, sets);
        m_Control->frame4 = FrameSet(4, sets);
        m_Control->frame5 = FrameSet(5, sets);
        m_Control->frame6 = FrameSet(6, sets);

        // Stands outside the root, so waking the screen does not open it; its own switch tells the
        // tests whether it is open.
        OrmelEngine::GameObject* popup = Object("UnlockPopUp");
        popup->SetActive(false);
        auto* frame = popup->AddComponent<Game::UIPopUp>();
        frame->Center = Object("Center", popup->get_transform())->get_transform();
        m_Popup = popup->AddComponent<Game::PurchaseAdventure>();
        m_Popup->popUp = frame;
        // The link runs both ways: the screen opens the pop-up through purchaseAdv, and the pop-up
        // needs the screen to complete a purchase.
        m_Popup->tournControl = m_Control;
        m_Popup->txUpgradePrice = AddScript<Game::UILabel>(Make("PopUpPrice", Vector3f(0, 0, 0)));
        m_Control->purchaseAdv = m_Popup;

        OrmelEngine::GameObject* hub = Object("InteractiveInterface");
        // The manager never becomes active here. It is put into IM::Manager by hand and given only
        // the camera and the diamond label, the two parts these tests look at.
        hub->SetActive(false);
        Game::IM::Manager = hub->AddComponent<Game::IM>();
        m_Camera3D = Object("HubCamera")->AddComponent<Game::CameraMovement>();
        Game::IM::Manager->camMove = m_Camera3D;
        m_HubDiamonds = Label("HubDiamonds");
        Game::IM::Manager->diamonds = m_HubDiamonds;
        auto* probe = Object("Probe")->AddComponent<ScreenProbe>();
        Game::IM::add_ShowPopUp(Game::Handler<brevix::ActionOf<int32_t>>(ScreenProbe::StaticClass(), probe, "OnPopUp", 1));

        // Wakes the control and the mode, so everything they use has to be assigned by now.
        // SetUp() comes after, when the mode has put the row in order.
        root->SetActive(true);
        m_Control->SetUp();
    }
    std::vector<Game::TournamentFrame*> Sets()
    {
        return {m_Control->frame3, m_Control->frame4, m_Control->frame5, m_Control->frame6};
    }
    static bool Active(OrmelEngine::Component* component) { return component->get_gameObject()->get_activeSelf(); }
    static std::string Text(OrmelEngine::TextMesh* text) { return brevix::ToUtf8(text->get_text()); }
    static std::string Text(Game::UILabel* label) { return brevix::ToUtf8(label->get_text()); }
    // Calls the handler directly, without a touch, so the collider and the button's own touch
    // handling play no part.
    static void Click(Game::BasicButton* button) { brevix::NotNull(button->onClick)->Invoke(); }
    // Tells whether the sound has an entry since Reset(), not just since the last step, so a check
    // that a sound was not played must come before the step that plays it.
    static bool Played(const char16_t* sound)
    {
        return Game::PlaySound::clips != nullptr && Game::PlaySound::clips->ContainsKey(brevix::Intern(sound));
    }
    static std::vector<int32_t> PopUpCodes() { return ScreenProbe::Codes(); }
    static float Alpha(OrmelEngine::Transform* t)
    {
        return t->GetComponent<OrmelEngine::Renderer>()->get_material()->get_color().a;
    }

    TournamentControl* m_Control = nullptr;
    Game::TournamentMode* m_Mode = nullptr;
    Game::PurchaseAdventure* m_Popup = nullptr;
    Game::CameraMovement* m_Camera3D = nullptr;
    OrmelEngine::TextMesh* m_HubDiamonds = nullptr;
};

TEST_F(TournamentScreenTest, TheUnlockButtonShowsOnlyAfterAnUnlockedTournamentWithTenDiamondsAPosition)
{
    Hub();
    // `firstLocked` takes Sun out of the unlocked ones before the step. That case comes last,
    // because a locked Sun would also hide the button for Moon.
    struct Case
    {
        int32_t position;
        bool firstLocked;
        bool shown;
        const char* price;
    };
    // Sun (0) is open by stars; Moon (1) and Star (2) need 100.
    const Case cases[] = {{1, false, true, "10"}, {2, false, false, "20"}, {0, true, false, "0"}};
    for (const Case& c : cases)
    {
        if (c.firstLocked)
            Game::GT::get_Tournaments()->Remove(0);
        // The position and the tournament are set separately, as newTournament() is handed the
        // tournament alone and the price goes by the position: 1 gives 10, 2 gives 20.
        TournamentControl::CurrentTournamentValue = c.position;
        m_Control->newTournament(Game::At(m_Mode->orderTournaments, c.position));
        // Moon follows the open Sun, so its button shows. Star follows the locked Moon, so its
        // button is hidden though the price is filled in. Position 0 has nothing before it.
        EXPECT_EQ(m_Control->btnUnlock->get_gameObject()->get_activeSelf(), c.shown) << c.position;
        EXPECT_EQ(Text(m_Control->unlockPrices), c.price) << c.position;
        EXPECT_FALSE(m_Control->tournamentEnable);
        EXPECT_EQ(TournamentControl::tournamentSelected, Game::At(m_Mode->orderTournaments, c.position));
    }
    // Reached anyway, the button of a tournament after a locked one opens nothing.
    TournamentControl::CurrentTournamentValue = 2;
    m_Control->UnlockThisTournament();
    EXPECT_TRUE(Played(u"LevelLocked"));
    EXPECT_FALSE(m_Popup->get_gameObject()->get_activeSelf());

    TournamentControl::CurrentTournamentValue = 0;
    Game::GT::get_Tournaments()->Add(0, S("Sun"));
    m_Control->newTournament(Game::At(m_Mode->orderTournaments, 0));
    EXPECT_FALSE(m_Control->btnUnlock->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(m_Control->tournamentEnable);
}

TEST_F(TournamentScreenTest, TheNameWrapsAtTwentyThreeAndTheTitleAtEighteenWithArabicLinesReversed)
{
    Hub();
    TournamentDesc* sun = Game::At(m_Mode->orderTournaments, 0);
    // Set after Hub(), because the mode's wake fills localizedName and would overwrite it.
    sun->localizedName = S("Sunny Coast Grand Cup of the Seven Bays");
    TournamentControl::CurrentTournamentValue = 0;
    m_Control->newTournament(sun);
    // "Sunny Coast Grand Cup" has 21 characters and " of" would make 24, over the 23 allowed, so
    // the line breaks there.
    EXPECT_EQ(Text(m_Control->buttonTitle), "Sunny Coast Grand Cup\nof the Seven Bays");
    EXPECT_EQ(Text(m_Control->buttonTitleShadow), Text(m_Control->buttonTitle));
    m_Control->TournamentSelected();
    // At 18, "Sunny Coast Grand" fits with 17 and " Cup" would make 21; "Cup of the Seven" has 16
    // and " Bays" would also make 21.
    EXPECT_EQ(Text(m_Control->tournamentTitle), "Sunny Coast Grand\nCup of the Seven\nBays");
    EXPECT_EQ(Text(m_Control->tournamentTitleShadow), Text(m_Control->tournamentTitle));

    Game::LocalizationManager::lang = OrmelEngine::SystemLanguage::Arabic;
    m_Control->newTournament(sun);
    // The breaks fall in the same places as before; only the order of the lines is turned round,
    // not the words within a line.
    EXPECT_EQ(Text(m_Control->buttonTitle), "of the Seven Bays\nSunny Coast Grand Cup");
    m_Control->TournamentSelected();
    EXPECT_EQ(Text(m_Control->tournamentTitle), "Bays\nCup of the Seven\nSunny Coast Grand");
}

TEST_F(TournamentScreenTest, ATapOnALockedTournamentPlaysLevelLockedAndOnAnOpenOneOpensItHalfASecondLater)
{
    // 3 + 3 + 2 = 8 of 9 stars, saved before Hub() so that the wake counts them. Eight is still
    // far from Moon's 100.
    Place("Sun", 0, 0);
    Place("Sun", 1, 0);
    Place("Sun", 2, 1);
    Hub();
    TournamentControl::CurrentTournamentValue = 1;
    m_Control->newTournament(Game::At(m_Mode->orderTournaments, 1));
    Click(m_Control->SwipeCol);
    EXPECT_TRUE(Played(u"LevelLocked"));
    EXPECT_FALSE(Played(u"MENU-training-cup"));
    ormel::support::RunFor(1.0);
    EXPECT_EQ(TournamentControl::lastTournament, nullptr);
    EXPECT_FALSE(m_Control->SwipeCol->block);

    TournamentControl::CurrentTournamentValue = 0;
    m_Control->newTournament(Game::At(m_Mode->orderTournaments, 0));
    Click(m_Control->SwipeCol);
    EXPECT_TRUE(Played(u"MENU-training-cup"));
    EXPECT_TRUE(m_Control->SwipeCol->block);
    EXPECT_EQ(m_Camera3D->ThatState, Game::CameraState::Tournament);
    // 0.4 s is short of the delay and 0.4 + 0.2 = 0.6 s is past it, which pins the opening between
    // the two.
    ormel::support::RunFor(0.4);
    EXPECT_EQ(TournamentControl::lastTournament, nullptr);
    EXPECT_FALSE(Active(m_Control->frame3));
    ormel::support::RunFor(0.2);
    EXPECT_EQ(TournamentControl::lastTournament, Game::At(m_Mode->orderTournaments, 0));
    EXPECT_TRUE(Active(m_Control->frame3));
    EXPECT_FALSE(Active(m_Control->frame4));
    EXPECT_EQ(Text(m_Control->startLevel), "8/9");
    EXPECT_EQ(Text(m_Control->stars), "8");
    EXPECT_FALSE(m_Control->SwipeCol->GetComponent<OrmelEngine::Collider>()->get_enabled());
}

TEST_F(TournamentScreenTest, AnOpenTournamentShowsTheFrameSetOfItsCircuitCountAndNoneForOtherCounts)
{
    Hub();
    // `set` is the circuit count of the frame set expected open, 0 for none. No index gives k + 3
    // = 0, so two and seven circuits expect all four sets hidden.
    struct Case
    {
        int32_t circuits;
        int32_t set;
    };
    const Case cases[] = {{3, 3}, {4, 4}, {6, 6}, {2, 0}, {7, 0}};
    for (const Case& c : cases)
    {
        for (Game::TournamentFrame* set : Sets())
            set->get_gameObject()->SetActive(false);
        TournamentControl::tournamentSelected = Tournament("Odd", 0, c.circuits);
        m_Control->TournamentSelected();
        std::vector<Game::TournamentFrame*> sets = Sets();
        for (size_t k = 0; k < sets.size(); ++k)
            EXPECT_EQ(Active(sets[k]), c.set == static_cast<int32_t>(k) + 3) << c.circuits << " circuits, set " << k + 3;
        // No place is saved for "Odd", so it has 0 stars; the total is three per circuit, 21 for
        // seven, even when no set fits.
        EXPECT_EQ(Text(m_Control->startLevel), "0/" + std::to_string(3 * c.circuits));
    }
}

TEST_F(TournamentScreenTest, FramesShowStarsAndBadgesFromTheSavedPlaceAndTheBuildingPictureWithoutOne)
{
    Hub();
    // C3 and up get no picture, so frames 3 and 4 below must fall back to the building picture.
    for (int k : {0, 1, 2})
        AddPicture("Textures/Levels/C" + std::to_string(k));
    // Configure() receives the circuits but not the tournament whose name begins the save keys, so
    // lastTournament has to be set first.
    TournamentControl::lastTournament = Tournament("Sun", 0, 6);
    Place("Sun", 1, 0);
    Place("Sun", 2, 2);
    Place("Sun", 3, 7);
    Place("Sun", 4, -3);
    m_Control->frame6->Configure(TournamentControl::lastTournament->circuits, m_Control->underConstruction,
                                 m_Control->positions);
    // Frame 0 has no saved place and shows neither star nor badge, which is not the same as a
    // saved 0: frame 1 gets three stars and badge 0.
    struct Case
    {
        int frame;
        int stars;
        int badge; // -1: no badge shown
        bool picture;
    };
    // Six badges: a stored 7 clamps to badge 5 and earns no star, a stored -3 to badge 0.
    const Case cases[] = {{0, 0, -1, true}, {1, 3, 0, true}, {2, 1, 2, true}, {3, 0, 5, false}, {4, 0, 0, false}};
    for (const Case& c : cases)
    {
        Game::Frame* frame = Game::At(m_Control->frame6->frames, c.frame);
        int stars = 0;
        for (OrmelEngine::Renderer* star : {frame->star1, frame->star2, frame->star3})
            stars += star->get_enabled() ? 1 : 0;
        // The stars go by the place before clamping: -3 shows badge 0 but earns none of the three
        // stars that a saved 0 would.
        EXPECT_EQ(stars, c.stars) << c.frame;
        EXPECT_EQ(frame->position->get_enabled(), c.badge >= 0) << c.frame;
        if (c.badge >= 0)
        {
            EXPECT_EQ(frame->position->get_material()->get_mainTexture(), Game::At(m_Control->positions, c.badge)) << c.frame;
        }
        EXPECT_EQ(frame->frame->get_material()->get_mainTexture() == m_Control->underConstruction, !c.picture) << c.frame;
        EXPECT_EQ(frame->buttonFrame->block, !c.picture) << c.frame;
        EXPECT_EQ(frame->buttonFrame->onClick != nullptr, c.picture) << c.frame;
    }
}

TEST_F(TournamentScreenTest, AFrameTapLaunchesItsCircuitHalfASecondLaterAndIgnoresASecondTapMeanwhile)
{
    Hub();
    // Needed for the taps below: a frame without a picture gets no onClick to invoke.
    for (int k : {0, 1, 2})
        AddPicture("Textures/Levels/C" + std::to_string(k));
    TournamentDesc* sun = Game::At(m_Mode->orderTournaments, 0);
    TournamentControl::tournamentSelected = sun;
    m_Control->TournamentSelected();
    Game::Frame* first = Game::At(m_Control->frame3->frames, 0);
    Game::Frame* second = Game::At(m_Control->frame3->frames, 1);
    // Listens from before the first tap, so no load can be missed; the launch is known by its log
    // line.
    LogRecorder log;
    first->buttonFrame->onClick->Invoke();
    EXPECT_TRUE(Game::Frame::cantSelect);
    ormel::support::RunFor(0.2);
    // Tapped at 0.2 s. Had it started a delay of its own, a second load would come at 0.7 s; the
    // last run goes to 1.6 s to rule that out.
    second->buttonFrame->onClick->Invoke();
    ormel::support::RunFor(0.2);
    EXPECT_TRUE(Game::Frame::cantSelect);
    EXPECT_FALSE(Game::MainMenu::Echo);
    EXPECT_EQ(log.CountContaining("Level 'LoadCircuit'"), 0);
    ormel::support::RunFor(0.2);
    EXPECT_FALSE(Game::Frame::cantSelect);
    EXPECT_TRUE(Game::MainMenu::Echo);
    EXPECT_EQ(brevix::ToUtf8(Game::LoadCircuit::levelName), "C0");
    EXPECT_EQ(log.CountContaining("Level 'LoadCircuit'"), 1) << log.Texts();
    // The loader keeps the tournament the race reads.
    EXPECT_EQ(TournamentControl::lastTournament, sun);
    ormel::support::RunFor(1.0);
    EXPECT_EQ(log.CountContaining("Level 'LoadCircuit'"), 1);
}

TEST_F(TournamentScreenTest, BuyingWithTheExactPriceLeavesNoDiamondsUnlocksAtOnceAndKeepsTheRowLockedUntilTheShakeEnds)
{
    Hub();
    TournamentControl::CurrentTournamentValue = 1;
    m_Control->newTournament(Game::At(m_Mode->orderTournaments, 1));
    // Moon is at position 1 and costs 10, so the balance comes out at exactly 0.
    Game::Money::set_GameDiamonds(10);
    m_Control->UnlockThisTournament();
    EXPECT_TRUE(m_Popup->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(m_Popup->txUpgradePrice), "10");
    EXPECT_TRUE(Game::Swipe::BlockSwipe);
    ormel::support::RunFor(0.5);

    m_Popup->OnClickPurchase();
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 0);
    // A second tap while the pop-up closes charges nothing more.
    Game::Money::set_GameDiamonds(15);
    m_Popup->OnClickPurchase();
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 15);
    Game::Money::set_GameDiamonds(0);
    EXPECT_EQ(GhostPrefs::GetInt(S("Moon"), 0), 1);
    EXPECT_TRUE(Game::GT::get_Tournaments()->ContainsKey(1));
    EXPECT_FALSE(m_Control->btnUnlock->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(m_Control->tournamentEnable);
    // A single message with code 0 for the purchase; the second tap sent neither another nor the
    // refusal's 2.
    EXPECT_EQ(PopUpCodes(), std::vector<int32_t>{0});
    EXPECT_EQ(Text(m_HubDiamonds), "0000000");

    OrmelEngine::Transform* moon = m_Mode->get_transform()->Find(S("Moon"));
    // The pop-up closes in its own time (0.25 s); the animation starts 1.5 s after that.
    ormel::support::RunFor(0.5);
    EXPECT_FALSE(m_Popup->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(Game::Swipe::BlockSwipe);
    EXPECT_TRUE(moon->Find(S("Locked"))->get_gameObject()->get_activeSelf());
    // Counted from the purchase, the closing ends at 0.25 s and the animation starts at 1.75 s.
    // This run goes from 0.5 s to 1.9 s, just after the lock has gone.
    ormel::support::RunFor(1.4);
    EXPECT_FALSE(moon->Find(S("Locked"))->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(moon->Find(S("FrameUnlocked"))->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(Game::Swipe::BlockSwipe);
    // At 2.2 s the shake, due to end at 2.25 s, still holds the block; the run after it reaches
    // 2.6 s, when the row is free.
    ormel::support::RunFor(0.3);
    EXPECT_TRUE(Game::Swipe::BlockSwipe) << "the shake runs 0.5 s";
    ormel::support::RunFor(0.4);
    EXPECT_FALSE(Game::Swipe::BlockSwipe);
    EXPECT_LT(Alpha(moon->Find(S("Frame"))), 0.01f);
}

TEST_F(TournamentScreenTest, OneDiamondShortRefusesAndClosingWithoutBuyingUnlocksTheRowAtOnce)
{
    Hub();
    TournamentControl::CurrentTournamentValue = 1;
    m_Control->newTournament(Game::At(m_Mode->orderTournaments, 1));
    Game::Money::set_GameDiamonds(9);
    m_Control->UnlockThisTournament();
    ormel::support::RunFor(0.5);
    m_Popup->OnClickPurchase();
    EXPECT_EQ(PopUpCodes(), std::vector<int32_t>{2});
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 9);
    // HasKey rather than a value of 0: the refusal must not write the flag at all.
    EXPECT_FALSE(GhostPrefs::HasKey(S("Moon")));
    EXPECT_FALSE(Game::GT::get_Tournaments()->ContainsKey(1));
    EXPECT_TRUE(m_Control->btnUnlock->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(m_Popup->get_gameObject()->get_activeSelf()) << "the refusal leaves the pop-up open";
    EXPECT_TRUE(Game::Swipe::BlockSwipe);

    // Switching the object off is the closing without a purchase. No animation follows, so the
    // block on swiping is lifted at once instead of after the shake.
    m_Popup->get_gameObject()->SetActive(false);
    EXPECT_FALSE(Game::Swipe::BlockSwipe);
    // Longer than the 2.25 s from a purchase to the end of its animation, so an animation started
    // by mistake would have removed the lock by now.
    ormel::support::RunFor(3.0);
    EXPECT_TRUE(m_Mode->get_transform()->Find(S("Moon/Locked"))->get_gameObject()->get_activeSelf());
}
TEST_F(TournamentScreenTest, APurchaseWhosePopUpLostItsScreenFailsBeforeTakingTheDiamonds)
{
    Hub();
    TournamentControl::CurrentTournamentValue = 1;
    m_Control->newTournament(Game::At(m_Mode->orderTournaments, 1));
    Game::Money::set_GameDiamonds(10);
    m_Control->UnlockThisTournament();
    ormel::support::RunFor(0.5);
    // The purchase works through this link. Losing it has to fail before anything is paid or
    // saved, so that no diamonds go without an unlock: the balance stays at 10 and the flag is not
    // written.
    m_Popup->tournControl = nullptr;
    EXPECT_ANY_THROW(m_Popup->OnClickPurchase());
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 10);
    EXPECT_FALSE(GhostPrefs::HasKey(S("Moon")));
}
} // namespace tournamentscreen
} // namespace onlinetest
