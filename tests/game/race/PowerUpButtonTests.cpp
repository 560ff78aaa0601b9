// The player's power-up icons and turbo button, touched through the game's touch table: the icon
// on the side of the last touch shows the power-up once it may be fired and fires it on release;
// the turbo button spends its charge, drains and fills its gauge, and sells charges for diamonds.
#include <gtest/gtest.h>

#include <map>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "game/framework/Mouse.h"
#include "game/race/PowerUpIcon.h"
#include "game/race/PowerUpItems.h"
#include "game/race/PowerUpLaunchers.h"
#include "game/race/TorqueLook.h"
#include "game/race/TurboButton.h"
#include "game/race/VehicleManager.h"
#include "platform/tween/iTween.h"
#include "game/save/Money.h"
#include "tests/Runtime/Audio/TimedClip.h"
#include "tests/game/race/PowerUpTestSupport.h"
#include "tests/scriptapi/Input/InputTestSupport.h"

using Ormel::Material;

namespace racetest
{
using namespace Game;
using States = TurboButton::States;

namespace
{
// Drives the player's touch controls with faked fingers and checks what the race does in return.
// Touches pass through the Mouse table into a frame's updates, where a BasicButton turns them into
// states and clicks; PowerUpIcon and TurboButton act on those and on race events that the tests
// raise. A base fixture fixes the window and main camera so that world positions map to steady
// pixels, and two fixtures built on it add the icons, or the turbo button with its gauge, pop-up
// and sliding anchors. The icon and turbo scripts get their fields while their objects are
// inactive, then wake.
constexpr float kWindowWidth = 1000.0f;
constexpr float kWindowHeight = 500.0f;

class PowerUpButtonTest : public PowerUpTest
{
protected:
    void SetUp() override
    {
        PowerUpTest::SetUp();
        // The window belongs to the shared render manager, so its old size is kept here and put
        // back in TearDown.
        m_Window = GetRenderManager().GetWindowRect();
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, kWindowWidth, kWindowHeight));
        Ormel::GameObject* view = Make("View", Vector3f(0, 0, -10), {kClassCamera});
        view->SetTag(StringToTag("MainCamera"));
        m_Camera = Native<Camera>(view);
    }
    void TearDown() override
    {
        PowerUpTest::TearDown();
        GetRenderManager().SetWindowRect(m_Window);
        // The touch table is a static instance; dropping it keeps a finger left down by one test
        // out of the next.
        Mouse::instance = nullptr;
    }
    // A touchable object in front of the camera: a collider on the table's layer 10, a renderer
    // with a material of its own and an audio source; inactive, so that its scripts wake when
    // it is switched on.
    Ormel::GameObject* Touchable(const char* name, Vector3f at)
    {
        Ormel::GameObject* object = Make(name, at, {kClassBoxCollider, kClassMeshRenderer, kClassAudioSource});
        object->SetLayer(10);
        object->SetActive(false);
        auto* material = static_cast<Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(material->GetInstanceID());
        Native<MeshRenderer>(object)->SetMaterialAt(material->GetInstanceID(), 0);
        return object;
    }
    static Material* MaterialOf(Ormel::GameObject* object)
    {
        // Reads slot 0, where Touchable puts a material of the object's own, so a texture or level
        // found here was not written through another object.
        return static_cast<Material*>(PPtrToObject(Native<MeshRenderer>(object)->GetMaterialAt(0)));
    }
    Vector2f Pixel(Ormel::GameObject* object)
    {
        // Worked out from where the object stands now, so a button that is still sliding gives a
        // different pixel a frame later.
        Vector3f at = m_Camera->WorldToScreenPoint(object->GetTransform()->GetWorldPosition());
        return Vector2f(at.x, at.y);
    }
    // One frame with the touches, the touch table refreshed first as the race does.
    void Touch(std::vector<::Touch> touches)
    {
        m_Touches.touches = std::move(touches);
        // The table has to take in the new touches before the frame runs, or the buttons would
        // update from the previous frame's fingers.
        Mouse::get_Instance()->Update();
        RunFrame(0.02);
    }
    void Finger(Ormel::GameObject* on, TouchPhase phase)
    {
        // The pixel is found afresh on each call, so the finger stays on a button that has moved.
        // It keeps finger id 0, which makes successive calls one continuous touch.
        Vector2f at = Pixel(on);
        Touch({inputtest::MakeTouch(0, at.x, at.y, phase)});
    }
    void Released() { Touch({}); }

    inputtest::FakeTouchInput m_Touches;
    Camera* m_Camera = nullptr;
    Rectf m_Window;
};

class PowerUpIconTest : public PowerUpButtonTest
{
protected:
    void SetUp() override
    {
        PowerUpButtonTest::SetUp();
        m_Player = Player();
        // The number given to the icon picks from this array: power-up 1 must show image 1, and
        // the two other images make a wrong index noticeable.
        GM::powerUpsImages = brevix::NewArray<OrmelEngine::Texture*>(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            auto* image = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
            m_Made.push_back(image->GetInstanceID());
            (*GM::powerUpsImages)[i] = Twin<OrmelEngine::Texture>(image);
        }
        // Slot 1 alone is filled, matching the number that PickUp uses.
        GM::powerUps = brevix::NewArray<OrmelEngine::GameObject*>(2);
        auto* thrown = Prefab<BubblePUUser>("Thrown");
        thrown->release = Twin<OrmelEngine::GameObject>(MakePrefab("Item"));
        (*GM::powerUps)[1] = thrown->get_gameObject();
        m_GotClip = Clip("Got");
        m_ShownClip = Clip("Shown");
        m_Left = Icon("Left", Vector3f(-3, 0, 0), true);
        m_Right = Icon("Right", Vector3f(3, 0, 0), false);
        RunFrame(0.02);
        // The recorders write "press", "release" and "icon " followed by the fired object's name
        // into one shared list, so the tests can check the order between different events. They
        // subscribe after the first frame, so nothing from the icons' waking is listed.
        EventRecorder* recorder = EventRecorder::Make("icon");
        Subscribe(GM::pressButtonPowerUp, EventRecorder::Make("press")->Handler<brevix::Action>("OnAction", 0));
        Subscribe(GM::releaseButtonPowerUp, EventRecorder::Make("release")->Handler<brevix::Action>("OnAction", 0));
        Subscribe(m_Player.car->onUsePowerUp, recorder->Handler<OnUsePowerUp>("OnObject", 1));
    }
    // A real clip: sources play only what the kit can.
    AudioClip* Clip(const char* name)
    {
        auto* clip = MakeTimedClip(1.0f, name);
        m_Made.push_back(clip->GetInstanceID());
        return clip;
    }
    Ormel::GameObject* Icon(const char* name, Vector3f at, bool left)
    {
        Ormel::GameObject* object = Touchable(name, at);
        // The size is set before the object wakes, because the icon starts hidden at scale 0 and
        // later grows back to this 2.
        object->GetTransform()->SetLocalScale(Vector3f(2, 2, 2));
        auto* button = AddScript<BasicButton>(object);
        auto* icon = AddScript<PowerUpIcon>(object);
        icon->button = button;
        icon->left = left;
        icon->gotPU = Twin<OrmelEngine::AudioClip>(m_GotClip);
        icon->randomDone = Twin<OrmelEngine::AudioClip>(m_ShownClip);
        object->SetActive(true);
        return object;
    }
    // The player's kart picks up power-up 1, as an item box gives it.
    void PickUp()
    {
        // The kart holds the power-up before the icon hears of it, and both get the same number;
        // the icon's release fires whatever the kart holds.
        m_Player.car->powerUp = PowerUpUser::Create(1, m_Player.car->get_transform(), OrmelEngine::Vector3{0, 0, -0.5f});
        Raise(GM::SetPowerUpIcon, 1);
    }
    static bool Shown(Ormel::GameObject* icon)
    {
        // Needs both the renderer and the collider, so an icon that can be seen but not touched
        // counts as hidden. Where just the touch matters, the collider is checked alone.
        return Native<MeshRenderer>(icon)->IsEnabled() && Native<BoxCollider>(icon)->GetEnabled();
    }

    Kart m_Player{};
    AudioClip* m_GotClip = nullptr;
    AudioClip* m_ShownClip = nullptr;
    Ormel::GameObject* m_Left = nullptr;
    Ormel::GameObject* m_Right = nullptr;
};
} // namespace

TEST_F(PowerUpIconTest, OnlyTheIconOnTheLastTouchedSideShowsThePowerUpOnceItMayBeFired)
{
    for (Ormel::GameObject* icon : {m_Left, m_Right})
    {
        EXPECT_FALSE(Shown(icon));
        EXPECT_EQ(icon->GetTransform()->GetLocalScale().x, 0.0f);
    }
    // True stands for the left side, matching the left flag given to the icons.
    GM::lastTouchSide = true;
    PickUp();
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"release"})) << "a new power-up releases the icon first";
    AudioSource* sound = Native<AudioSource>(m_Left);
    EXPECT_EQ(sound->GetOneShotCount(), 1);
    EXPECT_EQ(sound->GetLastOneShotClip(), m_GotClip->GetInstanceID());
    // The two waits bracket the delay: still hidden at 0.45 s, shown by 0.55 s, with the second
    // sound marking the moment.
    RunFor(0.45);
    EXPECT_FALSE(Shown(m_Left));
    RunFor(0.1);
    EXPECT_TRUE(Shown(m_Left));
    EXPECT_FALSE(Shown(m_Right));
    EXPECT_EQ(sound->GetLastOneShotClip(), m_ShownClip->GetInstanceID());
    EXPECT_EQ(PPtr<Texture>(MaterialOf(m_Left)->GetTexture(FastPropertyName("_MainTex"))).GetInstanceID(), (*GM::powerUpsImages)[1]->GetInstanceID());
    EXPECT_EQ(Native<AudioSource>(m_Right)->GetOneShotCount(), 0);
    // It pops up to its size.
    RunFor(0.3);
    EXPECT_NEAR(m_Left->GetTransform()->GetLocalScale().x, 2.0f, 1e-4f);

    // A negative number only hides it; an inactive icon takes nothing.
    Raise(GM::SetPowerUpIcon, -1);
    RunFor(0.6);
    EXPECT_FALSE(Shown(m_Left));
    m_Left->SetActive(false);
    // The event raised while the icon is inactive is lost and not kept for later: switching the
    // icon on again leaves it hidden.
    Raise(GM::SetPowerUpIcon, 1);
    RunFor(0.6);
    m_Left->SetActive(true);
    EXPECT_FALSE(Shown(m_Left));
}

TEST_F(PowerUpIconTest, APressAnnouncesItselfAndTheReleaseFiresThePowerUp)
{
    GM::lastTouchSide = false;
    PickUp();
    RunFor(0.6);
    ASSERT_TRUE(Shown(m_Right));
    // Clears the "release" that the pick-up itself caused, so the list holds just what the finger
    // does.
    EventRecorder::Lines().clear();
    Finger(m_Right, kTouchBegan);
    Finger(m_Right, kTouchStationary);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"press"})) << "the press is announced at the next update";
    Finger(m_Right, kTouchStationary);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"press", "press"}));
    EXPECT_NE(m_Player.car->powerUp, nullptr);
    // The frame in which the finger lifts adds no further "press"; it fires the power-up and
    // empties the kart's slot.
    Finger(m_Right, kTouchEnded);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"press", "press", "icon Thrown(Clone)"})) << "the click fires";
    EXPECT_EQ(m_Player.car->powerUp, nullptr);
    // Touch is cut off at once, while the picture still has its shrinking to do, so a second tap
    // cannot land on a spent icon.
    EXPECT_FALSE(Native<BoxCollider>(m_Right)->GetEnabled());
    Released();
    // For a click the release is announced one frame after the shot.
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"press", "press", "icon Thrown(Clone)", "release"}));
    // The icon shrinks away and hides.
    RunFor(0.3);
    EXPECT_FALSE(Shown(m_Right));
    // The texture is taken off the material as well, so the old picture cannot flash up with the
    // next power-up.
    EXPECT_EQ(MaterialOf(m_Right)->GetTexture(FastPropertyName("_MainTex")), nullptr);
}

TEST_F(PowerUpIconTest, AFingerThatLeavesTheIconAndTheButtonsReturnToNormalFireToo)
{
    GM::lastTouchSide = true;
    PickUp();
    RunFor(0.6);
    EventRecorder::Lines().clear();
    // The press is not announced in this frame but in the next one, when the finger has already
    // left; that gives the single "press" expected below.
    Finger(m_Left, kTouchBegan);
    // Slid off, away from every button: no announcement for a roll-off.
    Touch({inputtest::MakeTouch(0, kWindowWidth * 0.5f, kWindowHeight * 0.5f, kTouchMoved)});
    Touch({inputtest::MakeTouch(0, kWindowWidth * 0.5f, kWindowHeight * 0.5f, kTouchMoved)});
    // The middle of the window lies between the icons at x = -3 and x = 3. A second frame there
    // adds no line, unlike a finger held on the icon, which announces a press again in every
    // frame.
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"press"}));
    EXPECT_NE(m_Player.car->powerUp, nullptr);
    // Lifted elsewhere: the button falls back to Normal, which releases and fires.
    Touch({inputtest::MakeTouch(0, kWindowWidth * 0.5f, kWindowHeight * 0.5f, kTouchEnded)});
    Released();
    Released();
    // The order is the reverse of a click: here the release is announced first and the shot
    // follows.
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"press", "release", "icon Thrown(Clone)"}));
}

TEST_F(PowerUpButtonTest, ATapClicksButADragOfThirtyPixelsDoesNotAndABlockedButtonIgnoresTouches)
{
    // Big enough on screen for the finger to move 30 pixels on it.
    Ormel::GameObject* plain = Touchable("Plain", Vector3f(0, -2, 0));
    plain->GetTransform()->SetLocalScale(Vector3f(4, 4, 1));
    auto* button = AddScript<BasicButton>(plain);
    plain->SetActive(true);
    Vector2f at = Pixel(plain);
    // The limit itself already counts as a drag: 29.9 pixels still clicks, 30.0 does not.
    for (auto [drag, clicks] : {std::pair{29.9f, true}, std::pair{30.0f, false}})
    {
        SCOPED_TRACE(drag);
        Touch({inputtest::MakeTouch(0, at.x, at.y, kTouchBegan)});
        Touch({inputtest::MakeTouch(0, at.x + drag, at.y, kTouchMoved)});
        Touch({inputtest::MakeTouch(0, at.x + drag, at.y, kTouchEnded)});
        EXPECT_EQ(button->click, clicks);
        // A drag costs the click but not the end of the press, so the state is the same in both
        // cases.
        EXPECT_EQ(button->state, ButtonClickStates::EndPress);
        // The click lasts a single frame, and the state needs a second frame without touches to
        // return to Normal. Both frames are needed before the next round starts.
        Released();
        EXPECT_FALSE(button->click);
        Released();
        EXPECT_EQ(button->state, ButtonClickStates::Normal);
    }
    // A blocked button ignores the finger and falls back to Normal.
    Touch({inputtest::MakeTouch(0, at.x, at.y, kTouchBegan)});
    EXPECT_EQ(button->state, ButtonClickStates::StartPress);
    // Blocked in the middle of a press: the finger is still down on the button, yet the next frame
    // drops the press.
    button->block = true;
    Touch({inputtest::MakeTouch(0, at.x, at.y, kTouchStationary)});
    EXPECT_EQ(button->state, ButtonClickStates::Normal);
}

TEST_F(PowerUpButtonTest, InARaceTheTouchTableIsRefreshedEveryFrame)
{
    Ormel::GameObject* plain = Touchable("Plain", Vector3f(0, 0, 0));
    plain->SetActive(true);
    AddScript<Reposition>(Make("Reposition", Vector3f(0, 0, 0)));
    Vector2f at = Pixel(plain);
    // The touches are set directly and not through Touch, which would refresh the table itself;
    // here the refresh has to come from the frame, with Reposition in the scene.
    m_Touches.touches = {inputtest::MakeTouch(0, at.x, at.y, kTouchBegan)};
    RunFrame(0.02);
    SimpleTouch* touch = Mouse::get_GetTouch();
    EXPECT_EQ(touch->state, OrmelEngine::TouchPhase::Began);
    EXPECT_EQ(touch->currentColl, Twin<OrmelEngine::Collider>(Native<BoxCollider>(plain)));
    m_Touches.touches = {inputtest::MakeTouch(0, at.x + 200, at.y, kTouchMoved)};
    RunFrame(0.02);
    // The touch fetched after the first frame is read again without asking for it anew, because
    // the table updates the same object in place.
    EXPECT_EQ(touch->state, OrmelEngine::TouchPhase::Moved);
    EXPECT_EQ(touch->currentColl, nullptr);
    EXPECT_NEAR(touch->distPosMag, 200.0f, 1e-3f);
}

namespace
{
class TurboButtonTest : public PowerUpButtonTest
{
protected:
    void SetUp() override
    {
        PowerUpButtonTest::SetUp();
        m_Player = Player();
        // One second of turbo sets the pace of these tests: the gauge stands near a half after 0.5
        // s and is empty after 1.05 s.
        m_Player.car->properties->turboTime = 1.0f;
        // Power-up 0 is the turbo.
        auto* launcher = Prefab<TurboPUUser>("Turbo");
        AddScript<PowerUpActive>(NativeObject(launcher));
        GM::powerUps = brevix::NewArray<OrmelEngine::GameObject*>(1);
        (*GM::powerUps)[0] = launcher->get_gameObject();

        m_Left = Make("Left", Vector3f(-3, 0, 0));
        m_Right = Make("Right", Vector3f(3, 0, 0));
        Ormel::GameObject* turbo = Touchable("TurboButton", Vector3f(-3, 0, 0));
        // The button hangs under the left anchor, so sliding the anchor carries it along; keeping
        // its world position leaves it at x = -3 for now.
        turbo->GetTransform()->SetParent(m_Left->GetTransform(), kWorldPositionStays);
        m_Popup = Make("Popup", Vector3f(0, 2, 0));
        Ormel::GameObject* buy = Touchable("Buy", Vector3f(0, 2, 0));
        buy->GetTransform()->SetParent(m_Popup->GetTransform(), kWorldPositionStays);
        m_Gauge = Touchable("Gauge", Vector3f(-3, -2, 0));
        Ormel::GameObject* price = Make("Price", Vector3f(0, 3, 0), {kClassTextMesh});
        for (Ormel::GameObject* object : {turbo, buy, m_Gauge})
            object->SetActive(true);

        Ormel::GameObject* holder = Make("Turbo", Vector3f(0, -3, 0));
        // Kept inactive until Start, so that the buttons, movers and arrays assigned below are all
        // in place when the turbo script wakes.
        holder->SetActive(false);
        m_Turbo = AddScript<TurboButton>(holder);
        m_Button = AddScript<BasicButton>(turbo);
        m_Buy = AddScript<BasicButton>(buy);
        m_Turbo->button = brevix::NewArray<BasicButton*>(1);
        (*m_Turbo->button)[0] = m_Button;
        m_Turbo->buttonBuy = brevix::NewArray<BasicButton*>(1);
        (*m_Turbo->buttonBuy)[0] = m_Buy;
        m_Turbo->buypopup = brevix::NewArray<ShowAndHideAnim*>(1);
        (*m_Turbo->buypopup)[0] = Mover(m_Popup, Vector3f(0, 20, 0));
        m_Turbo->anchorLeft = Mover(m_Left, Vector3f(-20, 0, 0));
        m_Turbo->anchorRight = Mover(m_Right, Vector3f(20, 0, 0));
        m_Turbo->animatedButtons = brevix::NewArray<OrmelEngine::Renderer*>(1);
        (*m_Turbo->animatedButtons)[0] = Twin<OrmelEngine::Renderer>(Native<MeshRenderer>(m_Gauge));
        m_Turbo->priceText = brevix::NewArray<OrmelEngine::TextMesh*>(1);
        (*m_Turbo->priceText)[0] = Twin<OrmelEngine::TextMesh>(Native<TextMesh>(price));
        // An empty array, so these tests show no charge count.
        m_Turbo->count = brevix::NewArray<OrmelEngine::TextMesh*>(0);
        // One charge costs three diamonds: a wallet of 2 gets no offer, 3 is just enough, and 10
        // leaves 7.
        m_Turbo->price = 3;
        m_Price = price;
    }
    void Start()
    {
        NativeObject(m_Turbo)->SetActive(true);
        RunFrame(0.02);
    }
    // Runs from 1 for a full gauge to 0 for an empty one.
    float Level() { return MaterialOf(m_Gauge)->GetFloat(FastPropertyName("_Level")); }
    // A mover that slides at once (its move lands in the next frame) to its hidden place.
    ShowAndHideAnim* Mover(Ormel::GameObject* element, Vector3f hidden)
    {
        auto* mover = AddScript<ShowAndHideAnim>(element);
        mover->time = mover->hideTime = 0.0f;
        mover->dest = OrmelEngine::Vector3{hidden.x, hidden.y, hidden.z};
        // Must be noted before Start, which sends the elements to their hidden places; Shown later
        // compares against this position.
        m_Home[element] = element->GetTransform()->GetLocalPosition();
        return mover;
    }
    // After one frame, the element stands where it was made rather than at its hidden place.
    bool Shown(Ormel::GameObject* element)
    {
        // Each check therefore costs 0.02 s of race time, which counts towards a drain or fill
        // that is running.
        RunFrame(0.02);
        return Magnitude(element->GetTransform()->GetLocalPosition() - m_Home[element]) < 1e-3f;
    }
    bool PopupShown() { return Shown(m_Popup); }

    Kart m_Player{};
    TurboButton* m_Turbo = nullptr;
    BasicButton* m_Button = nullptr;
    BasicButton* m_Buy = nullptr;
    Ormel::GameObject* m_Left = nullptr;
    Ormel::GameObject* m_Right = nullptr;
    Ormel::GameObject* m_Popup = nullptr;
    Ormel::GameObject* m_Gauge = nullptr;
    Ormel::GameObject* m_Price = nullptr;
    std::map<Ormel::GameObject*, Vector3f> m_Home;
};
} // namespace

TEST_F(TurboButtonTest, BeforeTheRaceTheButtonsAreHiddenAndTheStartShowsThemOnTheTouchedSide)
{
    Start();
    EXPECT_FALSE(Shown(m_Left));
    EXPECT_FALSE(Shown(m_Right));
    EXPECT_FALSE(PopupShown());
    // The object is active but its script stays disabled until the race starts, so touches before
    // that cannot fire a turbo.
    EXPECT_FALSE(m_Turbo->get_enabled());
    EXPECT_EQ(Native<TextMesh>(m_Price)->GetText(), "3");
    EXPECT_EQ(m_Turbo->state, States::Normal);
    GM::lastTouchSide = true;
    Raise(GM::Start);
    EXPECT_TRUE(m_Turbo->get_enabled());
    EXPECT_TRUE(Shown(m_Left));
    EXPECT_FALSE(Shown(m_Right));
    // A touch that lands on no button moves the buttons to its side; one on a button does not.
    GM::lastTouchSide = false;
    // The side has already been switched to the right, yet a touch on the button itself leaves the
    // left group where it is; otherwise the button would slide away from under the finger.
    Finger(NativeObject(m_Button), kTouchBegan);
    EXPECT_TRUE(Shown(m_Left));
    Touch({inputtest::MakeTouch(0, kWindowWidth * 0.9f, kWindowHeight * 0.5f, kTouchBegan)});
    EXPECT_FALSE(Shown(m_Left));
    EXPECT_TRUE(Shown(m_Right));
    // The finish hides the side that was showing and disables the script again.
    Raise(GM::EndRace);
    EXPECT_FALSE(m_Turbo->get_enabled());
    EXPECT_FALSE(Shown(m_Right));
}

TEST_F(TurboButtonTest, OneChargeFiresATurboAndDrainsTheGaugeThenTheButtonIsDepleted)
{
    Money::set_GameDiamonds(0);
    Start();
    GM::lastTouchSide = true;
    Raise(GM::Start);
    // The buttons slide in during the next frame.
    RunFrame(0.02);
    // A tap: down, held, lifted within 30 pixels.
    Finger(NativeObject(m_Button), kTouchBegan);
    Finger(NativeObject(m_Button), kTouchStationary);
    Finger(NativeObject(m_Button), kTouchEnded);
    EXPECT_EQ(m_Turbo->state, States::Using);
    EXPECT_EQ(m_Turbo->charges, 0);
    EXPECT_TRUE(m_Button->block);
    EXPECT_TRUE(m_Player.car->get_inTurbo()) << "the player's kart fired power-up 0";
    EXPECT_FALSE(PopupShown()) << "no diamonds to buy a charge with";
    RunFor(0.5);
    // The pop-up check above ran a frame, so about 0.52 s have drained and the level is near 0.48,
    // within the tolerance.
    EXPECT_NEAR(Level(), 0.5f, 0.05f);
    RunFor(0.55);
    EXPECT_EQ(m_Turbo->state, States::Depleated);
    EXPECT_EQ(Level(), 0.0f);
    EXPECT_TRUE(m_Button->block) << "the buttons stay blocked";
    // A diamond picked up shows the pop-up once the wallet can pay a charge.
    Money::set_GameDiamonds(2);
    // The event carries no object and does not fill the wallet, which is set by hand; it just
    // makes the turbo button look again at what the player can pay.
    Raise(m_Player.car->_gotSecondaryCoin, 1, (OrmelEngine::GameObject*)nullptr);
    EXPECT_FALSE(PopupShown());
    Money::set_GameDiamonds(3);
    // The offer's tweens were made when the race was set up: showing it in the race adds none.
    const int32_t tweens = Twin<OrmelEngine::GameObject>(m_Popup)->GetComponents<Tween::iTween>()->Count();
    EXPECT_GT(tweens, 0);
    Raise(m_Player.car->_gotSecondaryCoin, 1, (OrmelEngine::GameObject*)nullptr);
    EXPECT_EQ(Twin<OrmelEngine::GameObject>(m_Popup)->GetComponents<Tween::iTween>()->Count(), tweens);
    EXPECT_TRUE(PopupShown());
    // Bought while depleted: the gauge fills again and the button comes back.
    Raise(m_Buy->onClick);
    EXPECT_EQ(Money::get_GameDiamonds(), 0);
    EXPECT_EQ(m_Turbo->charges, 1);
    EXPECT_EQ(m_Turbo->state, States::Charging);
    // With the wallet empty again there is nothing more to offer, so the pop-up goes.
    EXPECT_FALSE(PopupShown());
    RunFor(1.05);
    EXPECT_EQ(m_Turbo->state, States::Normal);
    EXPECT_EQ(Level(), 1.0f);
    EXPECT_FALSE(m_Button->block);
    // Without enough diamonds a purchase changes nothing.
    Raise(m_Buy->onClick);
    // The wallet is at 0 and the price is 3, so the charge count stays at 1 and does not reach 2.
    EXPECT_EQ(m_Turbo->charges, 1);
}

TEST_F(TurboButtonTest, AChargeBoughtDuringTheDrainRechargesWhenTheDrainEnds)
{
    Money::set_GameDiamonds(10);
    Start();
    Raise(GM::Start);
    // The click is raised directly, so the timing of the drain starts here without the frames of a
    // tap.
    Raise(m_Button->onClick);
    EXPECT_TRUE(PopupShown()) << "the last charge spent with diamonds enough for another";
    RunFor(0.3);
    Raise(m_Buy->onClick);
    EXPECT_EQ(m_Turbo->charges, 1);
    EXPECT_EQ(Money::get_GameDiamonds(), 7);
    // The charge is paid for and counted at once, but the gauge finishes emptying first; filling
    // it now would work against the running drain.
    EXPECT_EQ(m_Turbo->state, States::Using) << "no recharge while the drain runs";
    // With the frame of the pop-up check and the 0.3 s before, 1.07 s have passed, just beyond the
    // one-second drain. The spare charge then leads to Charging and not to Depleated.
    RunFor(0.75);
    EXPECT_EQ(m_Turbo->state, States::Charging);
    RunFor(1.05);
    EXPECT_EQ(m_Turbo->state, States::Normal);
    EXPECT_FALSE(m_Button->block);
}
} // namespace racetest
