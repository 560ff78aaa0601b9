// The customisation screen's areas: only 1 to 3 open anything, the zone change comes at once
// for a panel that is on and 0.1 s after activating one that is off, only the Vehicle area
// takes the kart's touches and uncovers the kart, the start opens Stats from the Stats zone
// and Vehicle otherwise, and the kart turns a degree per pixel of finger movement.
#include <gtest/gtest.h>

#include <string>

#include "game/frontend/AnimationsManager.h"
#include "game/frontend/ShowAndHide.h"
#include "game/frontend/UIManager.h"
#include "game/garage/UICustomize.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIToggle.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Quaternion.h"
#include "support/GameProcess.h"
#include "tests/game/garage/GarageTestSupport.h"

namespace garagetest
{
namespace customizearea
{
using Game::UICustomize;
using Game::UIManager;
using Game::Zone;
using ormel::support::RunFor;
using ormel::support::RunFrame;

// Fixture for the area tests. Garage() has to run before Changed() or Rearm(), because both go
// through m_Conductor, which is null until Garage() fills it.
class CustomizeAreaTest : public GarageTest
{
protected:
    // The zone conductor with nothing to move; its camera's mask drops to 0 on every change.
    Game::AnimationsManager* Conductor()
    {
        Ormel::GameObject* object = Make("Conductor", Vector3f(0, 0, -20), {kClassCamera});
        static_cast<Camera*>(object->QueryComponent(kClassCamera))->SetEnabled(false);
        auto* anim = AddScript<Game::AnimationsManager>(object);
        anim->UICam = Script(object)->AddComponent<Game::UICamera>();
        // The loop walks the fields' addresses, so each of the six gets a widget of its own rather
        // than a shared one.
        for (Game::ShowAndHide** button : {&anim->btnBack, &anim->btnGo, &anim->money, &anim->tournamentTimer,
                                           &anim->btnSettings, &anim->btnMoreGames})
            *button = Widget<Game::ShowAndHide>("Button");
        // The groups get arrays of length zero rather than null, so a zone change finds a list in
        // each of them and nothing in it to animate.
        for (brevix::Array<Game::ShowAndHide*>** group :
             {&anim->animationsMain, &anim->animationsTournament, &anim->animationsSelectMode,
              &anim->animationsCustomScene, &anim->animationsCustomVehicle, &anim->animationsCustomStats,
              &anim->animationsCustomChars})
            *group = brevix::NewArray<Game::ShowAndHide*>(0);
        anim->Characters = brevix::NewArray<OrmelEngine::Animator*>(0);
        // A mask of 1 is the armed state, which Changed() can tell from the 0 a zone change
        // leaves.
        anim->UICam->eventReceiverMask = 1;
        anim->Setup();
        return anim;
    }
    // This holds its answer: once a change has zeroed the mask it stays true until Rearm(), so
    // each check of a new change needs a Rearm() first.
    bool Changed() { return m_Conductor->UICam->eventReceiverMask == 0; }
    void Rearm()
    {
        // The pending call is cancelled before the mask is set, so one left over from an earlier
        // change cannot run in the middle of the next check.
        m_Conductor->CancelInvoke(S("EventActive"));
        m_Conductor->UICam->eventReceiverMask = 1;
    }
    OrmelEngine::GameObject* Panel(const std::string& name, bool active)
    {
        OrmelEngine::GameObject* panel = Script(Make(name, Vector3f(0, 0, 0)));
        panel->SetActive(active);
        return panel;
    }
    // The screen with its buttons and sprites, its panels (Vehicle on, the others off), the
    // kart's touch area, the kart under its turning pivot and the main UI's mask.
    UICustomize* Garage()
    {
        m_Conductor = Conductor();
        Ormel::GameObject* holder = Make("Manager", Vector3f(0, 0, 0));
        // The object is switched off before the script goes on, so the manager stays asleep and
        // the static uiManager is set by hand below.
        holder->SetActive(false);
        auto* manager = AddScript<UIManager>(holder);
        manager->MaskGarage = Panel("Mask", true);
        UIManager::uiManager = manager;
        Ormel::GameObject* object = Make("Garage", Vector3f(0, 0, 0));
        // The screen stays off while its fields are filled. Start() or the test turns it on, and
        // by then its start finds every button, sprite and panel in place.
        object->SetActive(false);
        auto* garage = AddScript<UICustomize>(object);
        garage->btnCustomVehicle = Widget<Game::UIButton>("btnVehicle");
        garage->btnCustomStats = Widget<Game::UIButton>("btnStats");
        garage->btnCustomCharacter = Widget<Game::UIButton>("btnCharacter");
        // Each state has a sprite object of its own. The tests compare pointers, so the equal 4 by
        // 4 sizes do not matter.
        garage->sprtCustomVehicleEnable = NewSprite(4, 4), garage->sprtCustomVehicleDisable = NewSprite(4, 4);
        garage->sprtCustomStatsEnable = NewSprite(4, 4), garage->sprtCustomStatsDisable = NewSprite(4, 4);
        garage->sprtCustomCharacterEnable = NewSprite(4, 4), garage->sprtCustomCharacterDisable = NewSprite(4, 4);
        // These starting states choose the path: area 1 finds its panel on and changes the zone at
        // once, while areas 2 and 3 first have to activate theirs.
        garage->pnlCustomVehicle = Panel("Vehicle", true);
        garage->pnlCustomStats = Panel("StatsPanel", false);
        garage->pnlCustomCharacter = Panel("Character", false);
        garage->EventListenerMoto = ColliderOf(Box("KartArea", Vector3f(0, 0, 5)));
        // Only the child is stored on the screen here. The turning test reaches the pivot through
        // the child's parent.
        OrmelEngine::Transform* pivot = Node("MotoCenter");
        garage->Moto = Node("Moto", pivot);
        return garage;
    }
    bool Masked() { return UIManager::uiManager->MaskGarage->get_activeSelf(); }
    // The screen comes on (its start opens an area) and its tweens and waits run out.
    void Start(UICustomize* garage)
    {
        garage->get_gameObject()->SetActive(true);
        // 0.6 s outlasts the 0.1 s wait for a zone change, so nothing from the start is left to
        // disturb the checks that follow.
        RunFor(0.6);
    }
    // A touch moved by `dx` pixels since the last frame.
    static ::Touch Moved(float x, float dx)
    {
        ::Touch touch = inputtest::MakeTouch(0, x, 250, kTouchMoved);
        // MakeTouch is given only a position, so the movement is set separately and the two need
        // not agree: Moved(500, 40) reports 40 pixels at an unchanged x.
        touch.positionDelta = Vector2f(dx, 0);
        return touch;
    }

    Game::AnimationsManager* m_Conductor = nullptr;
};

TEST_F(CustomizeAreaTest, OnlyAreasOneToThreeOpenAndEachTakesItsZoneSpritesTouchAreaAndMask)
{
    UICustomize* garage = Garage();
    Start(garage);
    // None of the three areas leads to SelectMode, so any zone written by a rejected number would
    // show.
    UIManager::UIZone = Zone::SelectMode;
    Rearm();
    // The numbers just outside the range on both sides, and a negative one.
    for (int area : {0, 4, -1})
    {
        garage->ToogleCustomArea(area);
        EXPECT_EQ(UIManager::UIZone, Zone::SelectMode) << area;
        EXPECT_FALSE(Changed()) << area;
        EXPECT_EQ(garage->CustomArea, 1) << area << ": still the area the start opened";
    }

    struct Case
    {
        int area;
        Zone zone;
        bool touchArea;
        bool masked;
    };
    // The order matters. The start leaves area 1 open, so area 2 must turn the touch area off and
    // the mask on, area 3 must keep them so, and the return to 1 must undo both.
    for (const Case& c : {Case{2, Zone::Stats, false, true}, Case{3, Zone::Character, false, true},
                          Case{1, Zone::Vehicle, true, false}})
    {
        Rearm();
        // The counter only grows, so each case compares it with its value just before the call.
        int32_t resets = garage->swipeResets;
        garage->ToogleCustomArea(c.area);
        EXPECT_EQ(UIManager::UIZone, c.zone) << c.area;
        EXPECT_EQ(garage->EventListenerMoto->get_enabled(), c.touchArea) << c.area;
        EXPECT_EQ(Masked(), c.masked) << c.area;
        EXPECT_EQ(garage->swipeResets - resets, c.area == 1 ? 0 : 1) << c.area << ": the lists go back to their starts";
        EXPECT_EQ(garage->btnCustomVehicle->get_normalSprite2D(),
                  c.area == 1 ? garage->sprtCustomVehicleEnable : garage->sprtCustomVehicleDisable);
        EXPECT_EQ(garage->btnCustomStats->get_normalSprite2D(),
                  c.area == 2 ? garage->sprtCustomStatsEnable : garage->sprtCustomStatsDisable);
        // The button reaches its scale of 1.5 over time, so the size is read after 0.3 s.
        RunFor(0.3);
        OrmelEngine::GameObject* button = c.area == 1   ? garage->btnCustomVehicle->get_gameObject()
                                          : c.area == 2 ? garage->btnCustomStats->get_gameObject()
                                                        : garage->btnCustomCharacter->get_gameObject();
        EXPECT_NEAR(button->get_transform()->get_localScale().x, 1.5f, 1e-4f) << c.area;
    }
}

TEST_F(CustomizeAreaTest, AnActivePanelChangesTheZoneAtOnceAndAnInactiveOneIsActivatedAndChangesItLater)
{
    UICustomize* garage = Garage();
    Start(garage);
    Rearm();
    // The start already opened area 1, so this also shows that opening the current area again
    // still changes the zone.
    garage->ToogleCustomArea(1);
    EXPECT_TRUE(Changed()) << "the Vehicle panel is on: at once";

    Rearm();
    garage->ToogleCustomArea(2);
    EXPECT_TRUE(garage->pnlCustomStats->get_activeSelf()) << "activated";
    EXPECT_FALSE(Changed());
    // The checks at 0.06 s and 0.16 s bracket the 0.1 s delay without depending on the exact
    // frame.
    RunFor(0.06);
    EXPECT_FALSE(Changed()) << "not before 0.1 s";
    RunFor(0.1);
    EXPECT_TRUE(Changed());

    Rearm();
    garage->ToogleCustomArea(2);
    EXPECT_TRUE(Changed()) << "now on: at once";
}

TEST_F(CustomizeAreaTest, TheStartOpensStatsFromTheStatsZoneAndVehicleOtherwise)
{
    for (Zone zone : {Zone::Stats, Zone::Character, Zone::Main})
    {
        // Reset() puts the zone back to Main, so it has to come before the zone under test is set,
        // and that zone before the screen is switched on.
        Reset();
        UIManager::UIZone = zone;
        UICustomize* garage = Garage();
        garage->get_gameObject()->SetActive(true);
        RunFrame(0.02);
        EXPECT_EQ(garage->CustomArea, zone == Zone::Stats ? 2 : 1) << static_cast<int>(zone);
        // Character does not survive the start: it ends in Vehicle just as Main does.
        EXPECT_EQ(UIManager::UIZone, zone == Zone::Stats ? Zone::Stats : Zone::Vehicle);
    }
}

TEST_F(CustomizeAreaTest, ThePressedKartTurnsOneDegreePerPixelUntilTheFingerLifts)
{
    UICustomize* garage = Garage();
    garage->motoCenter = garage->Moto->get_parent();
    Start(garage);
    PointerFrame({inputtest::MakeTouch(0, 500, 250, kTouchBegan)}, true);
    Frame({Moved(500, 40)});
    EXPECT_NEAR(garage->motoCenter->get_eulerAngles().y, 0.0f, 1e-3f) << "no press on the kart yet";
    // Called directly in place of a press on the kart's touch area. The 40 pixels before it turned
    // nothing, so the angle still starts at 0.
    garage->OnRotationVehicle();
    // Euler angles read from 0 to 360, so 0 - 30 shows as 330, and the 10 pixels back to the left
    // then give 340.
    Frame({Moved(530, 30)});
    EXPECT_NEAR(garage->motoCenter->get_eulerAngles().y, 330.0f, 1e-2f) << "30 pixels right: -30 degrees";
    Frame({Moved(520, -10)});
    EXPECT_NEAR(garage->motoCenter->get_eulerAngles().y, 340.0f, 1e-2f);
    ::Touch lifted = Moved(520, 0);
    lifted.phase = kTouchEnded;
    // The release takes two frames, one with the ended touch and one with no touch, before the
    // flag is checked.
    PointerFrame({lifted}, false);
    PointerFrame({}, false);
    EXPECT_FALSE(garage->CanRotateVehicle);
    // Had the earlier press still counted, this drag of 50 pixels would bring the angle from 340
    // to 290.
    Frame({inputtest::MakeTouch(0, 600, 250, kTouchBegan)});
    Frame({Moved(650, 50)});
    EXPECT_NEAR(garage->motoCenter->get_eulerAngles().y, 340.0f, 1e-2f) << "a new drag turns nothing unpressed";
}
} // namespace customizearea
} // namespace garagetest
