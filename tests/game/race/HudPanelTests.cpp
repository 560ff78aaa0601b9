// The race HUD's power-up button and turbo panel, and the coins and diamonds that fly to their
// counters with their chimes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "game/framework/SoundEffectInGame.h"
#include "game/framework/SoundEffectsStatic.h"
#include "game/frontend/GT.h"
#include "game/race/PickUpAnimations.h"
#include "game/race/PowerUpHud.h"
#include "game/race/PowerUpLaunchers.h"
#include "game/save/Money.h"
#include "platform/tween/LeanTween.h"
#include "platform/tween/iTween.h"
#include "tests/Runtime/Audio/TimedClip.h"
#include "tests/game/race/PowerUpTestSupport.h"

namespace racetest
{
using namespace Game;

namespace
{
using OrmelEngine::Vector3;

// The kit's running tweens of the object.
std::vector<Tween::LTDescr*> PanelTweens(OrmelEngine::GameObject* object)
{
    std::vector<Tween::LTDescr*> running;
    // The loop below dereferences the list, so a null one has to be answered first; it counts as
    // no tween running.
    if (Tween::LeanTween::tweens == nullptr)
        return running;
    // A slot can outlive its tween and still name the object, so `toggle` is tested as well as
    // `trans`. Without it a finished slide would be counted, and the tests that expect exactly one
    // tween would fail.
    for (Tween::LTDescr* tween : *Tween::LeanTween::tweens)
        if (tween != nullptr && tween->toggle && tween->trans == object->get_transform())
            running.push_back(tween);
    return running;
}

// The place is relative to the parent, which is the space the expected values such as (50, 60) are
// written in.
Vector3 PanelPosition(OrmelEngine::Component* component)
{
    return component->get_transform()->get_localPosition();
}

// Each axis may differ by 0.01, which absorbs rounding at the end of a tween. The checks don't
// stop the test, so a wrong place reports all its wrong axes, labelled with `what`.
void ExpectPanelAt(Vector3 at, Vector3 wanted, const std::string& what)
{
    EXPECT_NEAR(at.x, wanted.x, 0.01f) << what;
    EXPECT_NEAR(at.y, wanted.y, 0.01f) << what;
    EXPECT_NEAR(at.z, wanted.z, 0.01f) << what;
}

class HudPanelTest : public PowerUpTest
{
protected:
    void SetUp() override
    {
        PowerUpTest::SetUp();
        m_Player = Player();
        // A kart without turbo effects gets an empty array, so code that walks it finds no
        // elements rather than a null array.
        if (m_Player.car->turbosEffects == nullptr)
            m_Player.car->turbosEffects = brevix::NewArray<OrmelEngine::ParticleSystem*>(0);
        // The recorded lines are static and would carry over from an earlier test. They are
        // cleared last, so anything recorded while the player was made is dropped too.
        EventRecorder::Lines().clear();
    }
    void TearDown() override
    {
        PowerUpTest::TearDown();
        // The volume is static as well, so it is put back to zero for whichever test runs next.
        SoundEffectsStatic::volume = 0.0f;
    }

    // The power-up button at local (50, 60) with its dial; awake and started.
    PowerUpsMain* MakePowerUps()
    {
        Ormel::GameObject* object = MakeCanvasObject("PowerUps", Vector3f(50, 60, 0), false);
        Ormel::GameObject* dial = MakeCanvasObject("Dial", Vector3f(0, 0, 0), false, object);
        auto* button = AddScript<PowerUpsMain>(object);
        button->anchor = Twin<OrmelEngine::Transform>(dial->GetTransform());
        // Three different angles let a test tell from the dial alone which icon was taken: icon 1
        // rests at 100, icon 2 at 200.
        button->angles = brevix::NewArray<float>(3);
        (*button->angles)[0] = 10.0f;
        (*button->angles)[1] = 100.0f;
        (*button->angles)[2] = 200.0f;
        // The frame comes only after the dial and angles are set, so the script's start finds
        // them. By its end the button is already at its hidden place.
        RunFrame(0.02);
        return button;
    }
    // The turbo panel at local (10, 20) with its buttons, texts, the element for no more turbos
    // and the purchase sound, base price 5; awake and started.
    TurboManager* MakeTurbo()
    {
        Ormel::GameObject* object = MakeCanvasObject("Turbo", Vector3f(10, 20, 0), false);
        // The source has to exist before `buySound` is looked up on this same object further down.
        CreateAndAddComponent(*object, kClassAudioSource, nullptr);
        auto* panel = AddScript<TurboManager>(object);
        panel->turboButton = AddScript<OrmelEngine::UI::Button>(MakeCanvasObject("TurboButton", Vector3f(0, 0, 0), true, object));
        panel->buyButton = AddScript<OrmelEngine::UI::Button>(MakeCanvasObject("BuyButton", Vector3f(0, 0, 0), true, object));
        panel->counter = AddScript<OrmelEngine::UI::Text>(MakeCanvasObject("Counter", Vector3f(0, 0, 0), true, object));
        panel->priceText = AddScript<OrmelEngine::UI::Text>(MakeCanvasObject("Price", Vector3f(0, 0, 0), true, object));
        panel->deactiveButton = Twin<OrmelEngine::GameObject>(MakeCanvasObject("NoMore", Vector3f(0, 0, 0), false, object));
        panel->buySound = Twin<OrmelEngine::AudioSource>(Native<AudioSource>(object));
        // With a base of 5 the successive prices are 5, 10, 15 and 20, the numbers the purchase
        // test counts on.
        panel->price = 5;
        m_BuyClip = MakeTimedClip(1.0f, "Buy");
        m_Made.push_back(m_BuyClip->GetInstanceID());
        Native<AudioSource>(object)->SetClip(m_BuyClip->GetInstanceID());
        RunFrame(0.02);
        return panel;
    }
    static std::string Shown(OrmelEngine::UI::Text* text) { return brevix::ToUtf8(text->get_text()); }
    // Reads the object's own flag, not whether its parents are active, so it shows what the panel
    // set on this very button.
    static bool Active(OrmelEngine::Component* component) { return component->get_gameObject()->get_activeSelf(); }

    Kart m_Player{};
    // Stays null except in tests that call `MakeTurbo`.
    AudioClip* m_BuyClip = nullptr;
};
} // namespace

TEST_F(HudPanelTest, APickUpSlidesThePowerUpButtonInAndSpinsTheDialTwoTurnsOntoItsIcon)
{
    PowerUpsMain* button = MakePowerUps();
    // Hiding moves the button by -200 on both axes: 50 - 200 = -150 and 60 - 200 = -140.
    ExpectPanelAt(PanelPosition(button), Vector3{-150, -140, 0}, "hidden below and left at start");
    ExpectPanelAt(button->oPos, Vector3{50, 60, 0}, "shown where the scene put it");
    EXPECT_FALSE(button->canClick);

    // The number raised is the index into `angles`, so 1 asks for the dial to stop at 100.
    Raise(GM::SetPowerUpIcon, 1);
    EXPECT_TRUE(button->canClick);
    std::vector<Tween::LTDescr*> slide = PanelTweens(button->get_gameObject());
    ASSERT_EQ(slide.size(), 1u);
    EXPECT_EQ(slide[0]->type, Tween::TweenAction::MOVE_LOCAL);
    EXPECT_EQ(slide[0]->tweenType, Tween::LeanTweenType::easeOutExpo);
    EXPECT_FLOAT_EQ(slide[0]->time, 0.5f);
    std::vector<Tween::LTDescr*> spin = PanelTweens(button->anchor->get_gameObject());
    ASSERT_EQ(spin.size(), 1u);
    EXPECT_EQ(spin[0]->type, Tween::TweenAction::VALUE);
    EXPECT_EQ(spin[0]->tweenType, Tween::LeanTweenType::easeOutElastic);
    EXPECT_FLOAT_EQ(spin[0]->time, 1.5f);
    // Two full turns ahead of the icon's angle: 100 + 2 * 360 = 820, running down to 100.
    EXPECT_FLOAT_EQ(spin[0]->from.x, 820.0f);
    EXPECT_FLOAT_EQ(spin[0]->to.x, 100.0f);
    // 0.6 s is past the 0.5 s slide but inside the 1.5 s spin; the further second below brings the
    // total to 1.6 s, when the dial has come to rest.
    RunFor(0.6);
    ExpectPanelAt(PanelPosition(button), Vector3{50, 60, 0}, "shown after 0.5 s");
    RunFor(1.0);
    EXPECT_NEAR(button->anchor->get_localEulerAngles().z, 100.0f, 0.01f) << "the dial rests on the icon";

    // A second pick-up while shown starts the spin again from its own icon.
    Raise(GM::SetPowerUpIcon, 2);
    spin = PanelTweens(button->anchor->get_gameObject());
    ASSERT_EQ(spin.size(), 1u);
    // 200 + 720 = 920: the start depends on the new icon, not on the 100 where the dial rested.
    EXPECT_FLOAT_EQ(spin[0]->from.x, 920.0f);
}

TEST_F(HudPanelTest, TwoTapsOnThePowerUpButtonFireOnceAndHideIt)
{
    PowerUpsMain* button = MakePowerUps();
    Subscribe(m_Player.car->onUsePowerUp, EventRecorder::Make("fired")->Handler<OnUsePowerUp>("OnObject", 1));
    // Slot 1 has to be filled because the power-up below is created with index 1; slot 0 stays
    // null.
    GM::powerUps = brevix::NewArray<OrmelEngine::GameObject*>(2);
    auto* thrown = Prefab<BubblePUUser>("Thrown");
    thrown->release = Twin<OrmelEngine::GameObject>(MakePrefab("Item"));
    (*GM::powerUps)[1] = thrown->get_gameObject();
    m_Player.car->powerUp = PowerUpUser::Create(1, m_Player.car->get_transform(), Vector3{0, 0, -0.5f});
    Raise(GM::SetPowerUpIcon, 1);
    // Lets the showing slide finish, so that the one slide found after the taps can only be the
    // hiding one.
    RunFor(0.6);
    button->OnClick();
    // The kart holds a second one: a second tap still fires nothing.
    m_Player.car->powerUp = PowerUpUser::Create(1, m_Player.car->get_transform(), Vector3{0, 0, -0.5f});
    button->OnClick();
    int fired = 0;
    // `rfind` with position 0 tests for a prefix, since a recorded line may carry more text after
    // the handler's name.
    for (const std::string& line : EventRecorder::Lines())
        fired += line.rfind("fired", 0) == 0 ? 1 : 0;
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(button->canClick);
    std::vector<Tween::LTDescr*> slide = PanelTweens(button->get_gameObject());
    ASSERT_EQ(slide.size(), 1u);
    // The easing tells the direction: `easeInExpo` when hiding, `easeOutExpo` when showing.
    EXPECT_EQ(slide[0]->tweenType, Tween::LeanTweenType::easeInExpo);
    RunFor(0.6);
    ExpectPanelAt(PanelPosition(button), Vector3{-150, -140, 0}, "hidden again");
}

TEST_F(HudPanelTest, AfterTheFinishThePowerUpButtonHidesAndIgnoresPickUps)
{
    PowerUpsMain* button = MakePowerUps();
    // The button is brought into view first; otherwise it would already be at its hidden place and
    // the finish would prove nothing.
    Raise(GM::SetPowerUpIcon, 0);
    RunFor(0.6);
    Raise(GM::EndRace);
    RunFor(0.6);
    ExpectPanelAt(PanelPosition(button), Vector3{-150, -140, 0}, "hidden at the finish");
    // Cleared by hand, so that finding it false afterwards shows the pick-up did not set it,
    // whatever the finish left there.
    button->canClick = false;
    Raise(GM::SetPowerUpIcon, 1);
    EXPECT_FALSE(button->canClick);
    EXPECT_TRUE(PanelTweens(button->get_gameObject()).empty());
}

TEST_F(HudPanelTest, PressAndReleaseReachTheRaceOnlyThroughSubscribers)
{
    PowerUpsMain* button = MakePowerUps();
    // Nobody listens: nothing to raise, nothing fails.
    GM::pressButtonPowerUp = GM::releaseButtonPowerUp = nullptr;
    button->OnPress();
    button->OnRelease();
    Subscribe(GM::pressButtonPowerUp, EventRecorder::Make("press")->Handler<brevix::Action>("OnAction", 0));
    Subscribe(GM::releaseButtonPowerUp, EventRecorder::Make("release")->Handler<brevix::Action>("OnAction", 0));
    button->OnPress();
    button->OnRelease();
    // The whole list is compared, so each call must raise its own event exactly once and in this
    // order.
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"press", "release"}));
}

TEST_F(HudPanelTest, TurbosCostTheBasePriceTimesOneMoreThanTheTurbosBought)
{
    // Subscribed before the panel is made, because the panel raises the event during its start.
    Subscribe(m_Player.car->_changeSecondaryCoin, EventRecorder::Make("diamonds")->Handler<brevix::Action>("OnAction", 0));
    TurboManager* panel = MakeTurbo();
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"diamonds"})) << "the counter refreshes at start";
    EXPECT_EQ(panel->car, m_Player.car);
    EXPECT_EQ(Shown(panel->counter), "999");
    // Before the race starts the turbo button is visible but cannot be pressed.
    EXPECT_FALSE(panel->turboButton->get_interactable());
    EXPECT_TRUE(Active(panel->turboButton));
    EXPECT_FALSE(Active(panel->buyButton));
    EXPECT_FALSE(panel->deactiveButton->get_activeSelf());

    Raise(GM::Start);
    EXPECT_TRUE(panel->turboButton->get_interactable());
    // 30 is exactly 5 + 10 + 15, so the third purchase also covers the case where the diamonds
    // just equal the price.
    Money::set_GameDiamonds(30);
    AudioSource* sound = Native<AudioSource>(NativeObject(panel));
    EXPECT_FALSE(sound->IsPlaying());
    // Each price paid exactly: 5, 10, 15 leave 25, 15, 0.
    for (int32_t cost : {5, 10, 15})
    {
        // Using a turbo swaps the turbo button for the buy button, and buying swaps them back, so
        // every pass must do both in this order.
        panel->OnClickTurbo();
        EXPECT_FALSE(panel->turboButton->get_interactable());
        EXPECT_FALSE(Active(panel->turboButton));
        EXPECT_TRUE(Active(panel->buyButton));
        EXPECT_EQ(Shown(panel->priceText), std::to_string(cost));
        const int32_t before = Money::get_GameDiamonds();
        panel->OnClickBuy();
        EXPECT_EQ(Money::get_GameDiamonds(), before - cost);
        EXPECT_TRUE(Active(panel->turboButton));
        EXPECT_FALSE(Active(panel->buyButton));
    }
    EXPECT_EQ(Money::get_GameDiamonds(), 0);
    // The count falls with a purchase, not with use: three purchases take 999 to 996, and the
    // fourth use below leaves it at 996.
    EXPECT_EQ(panel->turbos, 996);
    EXPECT_EQ(Shown(panel->counter), "996");
    EXPECT_TRUE(sound->IsPlaying()) << "the purchase sound";
    // One line from the start plus one for each of the three purchases.
    EXPECT_EQ(EventRecorder::Lines().size(), 4u) << "and after each purchase";

    // With fewer diamonds than the price nothing is bought.
    panel->OnClickTurbo();
    EXPECT_EQ(Shown(panel->priceText), "20");
    // One diamond short of the fourth price, 5 * 4 = 20. The refused purchase must leave diamonds,
    // count, buttons and recorded events as they were.
    Money::set_GameDiamonds(19);
    panel->OnClickBuy();
    EXPECT_EQ(Money::get_GameDiamonds(), 19);
    EXPECT_EQ(panel->turbos, 996);
    EXPECT_TRUE(Active(panel->buyButton));
    EXPECT_EQ(EventRecorder::Lines().size(), 4u);
}

TEST_F(HudPanelTest, ATurboUsedWithNoneLeftToBuyShowsOnlyTheElementForNoMore)
{
    TurboManager* panel = MakeTurbo();
    Raise(GM::Start);
    // Set directly to reach the last state without 999 purchases. The next use then finds nothing
    // to buy and shows neither button.
    panel->turbos = 0;
    panel->OnClickTurbo();
    EXPECT_TRUE(panel->deactiveButton->get_activeSelf());
    EXPECT_FALSE(Active(panel->turboButton));
    EXPECT_FALSE(Active(panel->buyButton));
}

TEST_F(HudPanelTest, TheTurboPanelRisesBy160InTheAdventureBeforeItTakesItsPlaces)
{
    struct Case
    {
        TypeGame game;
        float shownY;
    };
    // The panel is placed at y 20, so the adventure shows it at 20 + 160 = 180 and hides it at 180
    // - 200 = -20; the cups use 20 and -180. In both, x goes from 10 to -190.
    for (Case c : {Case{TypeGame::Adventure, 180.0f}, Case{TypeGame::Cups, 20.0f}})
    {
        // The mode must be set before the panel is made, because the panel works out both places
        // during its start.
        GT::Game = c.game;
        TurboManager* panel = MakeTurbo();
        const std::string what = c.game == TypeGame::Cups ? "cups" : "adventure";
        ExpectPanelAt(panel->oPos, Vector3{10, c.shownY, 0}, what);
        ExpectPanelAt(panel->dPos, Vector3{-190, c.shownY - 200.0f, 0}, what);
        ExpectPanelAt(PanelPosition(panel), panel->dPos, what + ": hidden until the start");
        Raise(GM::Start);
        RunFor(0.6);
        ExpectPanelAt(PanelPosition(panel), panel->oPos, what + ": shown at the start");
        Raise(GM::EndRace);
        RunFor(0.6);
        ExpectPanelAt(PanelPosition(panel), panel->dPos, what + ": hidden at the finish");
        // Removed at once, so the events raised in the next pass meet only that pass's panel.
        OrmelEngine::Object::DestroyImmediate(panel->get_gameObject());
    }
}

TEST_F(HudPanelTest, TheTurboGaugeTakesEachNewLevelOnceAndReactivatesItsButton)
{
    Ormel::GameObject* object = MakeCanvasObject("Gauge", Vector3f(0, 0, 0), true);
    auto* gauge = AddScript<PowerUpTurbo>(object);
    gauge->image = AddScript<OrmelEngine::UI::Image>(object);
    auto* material = static_cast<Ormel::Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    m_Made.push_back(material->GetInstanceID());
    gauge->image->set_material(Twin<OrmelEngine::Material>(material));
    gauge->button = AddScript<OrmelEngine::UI::Button>(MakeCanvasObject("Button", Vector3f(0, 0, 0), true));
    // Switched off first, so that `Reactivate` has something to change.
    gauge->button->set_interactable(false);
    RunFrame(0.02);
    EXPECT_FLOAT_EQ(gauge->oldlevel, 1.0f);
    EXPECT_FLOAT_EQ(gauge->image->get_material()->GetFloat(brevix::Intern(u"_Level")), 1.0f);
    // Setting the field alone does not touch the material; the level reaches `_Level` in the next
    // frame.
    gauge->level = 0.25f;
    RunFrame(0.02);
    EXPECT_FLOAT_EQ(gauge->image->get_material()->GetFloat(brevix::Intern(u"_Level")), 0.25f);
    gauge->Reactivate();
    EXPECT_TRUE(gauge->button->get_interactable());
}
} // namespace racetest
