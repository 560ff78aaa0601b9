// The hub's interface on a small hub: five areas for its camera, the return button and header,
// the garage panel with its two button groups and part slots, the character, circuit and
// multiplayer panels, the 3D buttons and the click. Taps go down through the touch table's
// camera (the 3D camera) or a second camera above it (the 2D camera).
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "game/framework/Localization.h"
#include "game/frontend/CameraNavigation.h"
#include "game/frontend/InterfaceController.h"
#include "game/frontend/MultiplayerEntry.h"
#include "game/frontend/Swipe.h"
#include "game/garage/SelectCharracter.h"
#include "game/garage/UpgradeStats.h"
#include "game/save/GhostPrefs.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "tests/Runtime/Audio/TimedClip.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/frontend/HubInterfaceTestSupport.h"

namespace frontendtest
{
namespace interfacecontrollertest
{
using Game::CameraBehaviour;
using Game::InterfaceButtons;
using Game::InterfaceController;
using Game::Module;
using Phase = Game::CameraBehaviour::Phase;
using ormel::support::RunFor;

// Fixture for the hub's interface. SetUp builds the same small hub for each test, and a test then
// alternates two kinds of step: a tap, which runs the buttons' Update by hand, and RunFor, which
// lets time pass so that delayed panels, slides and fades can happen. What a tap does at once is
// checked before the next RunFor, and what it schedules is checked after it.
class InterfaceControllerTest : public HubTest
{
protected:
    void SetUp() override
    {
        // The base goes first, because Build already uses the scene helpers and m_Camera that come
        // from it.
        HubTest::SetUp();
        Build();
    }
    // Hangs child below parent and hands the child back, so that making an object and placing it
    // in the tree fit in one expression.
    OrmelEngine::GameObject* Under(OrmelEngine::GameObject* child, OrmelEngine::GameObject* parent)
    {
        child->get_transform()->set_parent(parent->get_transform());
        return child;
    }
    // An item that fades, far behind the buttons so that no tap reaches it.
    OrmelEngine::GameObject* Item(const std::string& name, OrmelEngine::GameObject* parent, bool collider = false)
    {
        // Both kinds stand at z 200. The interface's rays end fifty units from their camera, so
        // even an item with a collider cannot catch a tap meant for a button at z 0.
        OrmelEngine::GameObject* item = collider ? Button(name, V3{0, 0, 200}) : Rendered(name, V3{0, 0, 200});
        return Under(item, parent);
    }
    // Wires the whole hub in dependency order: the camera navigation, then the interface that
    // points to it, then the buttons that point to both. The camera and the interface stay
    // inactive while their fields are filled and are switched on afterwards, so that their waking
    // code finds the references and starting positions in place.
    void Build()
    {
        // The camera with its five areas, its icons' carousel and the coins.
        OrmelEngine::GameObject* camera = Object("HubCamera", V3{-50, 5, -5});
        camera->SetActive(false);
        m_Nav = camera->AddComponent<Game::CameraNavigation>();
        // Areas are counted from 1 in the object names but from 0 in the arrays, so Point1 and
        // Look1 go into element 0. Each area lies 20 units further along x, from 20 to 100, and
        // its look target is 30 units straight ahead of its point.
        for (int area = 1; area <= 5; ++area)
        {
            (*m_Nav->Points)[area - 1] = Object("Point" + std::to_string(area), V3{20.0f * area, 0, -30})->get_transform();
            (*m_Nav->Looks)[area - 1] = Object("Look" + std::to_string(area), V3{20.0f * area, 0, 0})->get_transform();
        }
        m_Nav->Cup = Rendered("Cup", V3{0, 0, 200});
        OrmelEngine::GameObject* icons = Object("Icons", V3{0, 0, 200});
        // Switched off before its two components are added and not switched on again in the
        // fixture, so the carousel is there to be referred to without running at the start.
        icons->SetActive(false);
        icons->AddComponent<Game::Swipe>()->swipeCtrl = icons->AddComponent<Game::SwipeControl>();
        m_Nav->MainMenu = icons->get_transform();
        m_Nav->ArrowLeft = Rendered("ArrowLeft", V3{0, 0, 200});
        m_Nav->ArrowRight = Rendered("ArrowRight", V3{0, 0, 200});
        m_Nav->MyMoney = Script(Make("Coins", Vector3f(0, 0, 200), {kClassTextMesh, kClassMeshRenderer}))->GetComponent<OrmelEngine::TextMesh>();
        m_Nav->Vehicles = Object("Vehicles");
        m_Nav->Charracters = Object("Characters");
        m_Nav->Vehicles->SetActive(false);
        m_Nav->Charracters->SetActive(false);
        Rendered("Money", V3{0, 0, 200});
        camera->SetActive(true);

        // The interface: the return button and header, and the panels.
        OrmelEngine::GameObject* ui = Object("Interface");
        ui->SetActive(false);
        m_Ui = ui->AddComponent<InterfaceController>();
        m_Ui->CameraControl = m_Nav;
        // The places given here to the return button and the header are their resting places. On
        // starting, the interface moves each one unit outwards, x from -4 to -5 and y from 4 to 5,
        // and slides them back when an area is entered.
        m_Ui->ReturnButton = Button("Return", V3{-4, 3, 0});
        m_Ui->Header = Object("Header", V3{0, 4, 0});
        Under(Rendered("HeaderText", V3{0, 4, 0}, {kClassTextMesh}), m_Ui->Header);
        m_Ui->CustomizeModule = Object("Garage");
        OrmelEngine::GameObject* buttons = Under(Object("CurrentCustomInterface"), m_Ui->CustomizeModule);
        // Each group gets two children, because opening the panel treats child 0 differently from
        // the rest. With a single child, a fade over the whole group would look the same.
        for (const char* group : {"pvt_Customize", "pvt_Select"})
        {
            OrmelEngine::GameObject* g = Under(Object(group), buttons);
            Item(std::string(group) + "0", g, true);
            Item(std::string(group) + "1", g, true);
        }
        // Sits beside the two groups and not inside one, which lets a test tell an action on the
        // groups from an action on all the buttons.
        Item("Badge", buttons, true);
        OrmelEngine::GameObject* slots = Under(Object("CustomPoints"), m_Ui->CustomizeModule);
        Item("Slot0", slots, true);
        Item("Slot1", slots, true);
        m_Ui->CustomizeModule->SetActive(false);
        m_Ui->CharracterModule = Object("CharacterPanel");
        // One item is nested and the next lies directly under the panel, so that both depths are
        // present.
        Item("Name", Under(Object("pvt_Names"), m_Ui->CharracterModule), true);
        Item("Title", m_Ui->CharracterModule, true);
        m_Ui->CharracterModule->SetActive(false);
        m_Ui->CircuitModule = Object("CircuitPanel");
        Item("Frame", m_Ui->CircuitModule, true);
        // This parent is made without a renderer, unlike Frame above it, so the panel holds both
        // kinds of item that the circuit fade has to handle.
        OrmelEngine::GameObject* bare = Under(Object("Labels"), m_Ui->CircuitModule);
        Item("Label0", bare, true);
        Item("Label1", bare, true);
        m_Ui->CircuitModule->SetActive(false);
        m_Ui->MultiplayerModule = Object("MultiplayerPanel");
        auto* chooser = m_Ui->MultiplayerModule->AddComponent<Game::MultiplayerConnection>();
        chooser->IfaceCam = Script(m_Camera->GetGameObject())->GetComponent<OrmelEngine::Camera>();
        // The chooser needs four colliders to test against, but its own taps are not under test.
        // All four are boxes at z 300, out of the way of the hub's buttons.
        for (OrmelEngine::Collider** b : {&chooser->btnWiFi, &chooser->btnBluetooth, &chooser->btnJoinGame, &chooser->btnCreateGame})
            *b = ColliderOf(Box("Far", Vector3f(0, 0, 300)));
        // Starts disabled, so that finding it enabled later shows that the interface did it when
        // the panel opened.
        chooser->set_enabled(false);
        OrmelEngine::GameObject* choices = Under(Object("TypeConnection"), m_Ui->MultiplayerModule);
        Item("WiFi", choices);
        Item("Bluetooth", choices);
        m_Ui->MultiplayerModule->SetActive(false);
        ui->SetActive(true);

        // The taps: the 3D buttons, the two cameras, the click and the garage's pop-ups.
        m_Buttons = Object("Buttons")->AddComponent<InterfaceButtons>();
        m_Buttons->CameraControl = m_Nav;
        m_Buttons->InterfaceControl = m_Ui;
        m_Buttons->CustomPropieties = Object("Carousel")->AddComponent<Game::SlideVehicle>();
        m_Buttons->RotationCamera = Object("Orbit")->AddComponent<Game::RotateCameraVehicle>();
        m_Buttons->Camera3D = Script(m_Camera->GetGameObject())->GetComponent<OrmelEngine::Camera>();
        // Stands 100 units above the buttons' level. Its rays pass far over buttons placed near y
        // 0, so a button reacts to this camera only when a test lifts it to that height.
        m_Buttons->Camera2D = Script(Make("Camera2D", Vector3f(0, 100, -10), {kClassCamera}))->GetComponent<OrmelEngine::Camera>();
        Ormel::GameObject* sound = Make("Click", Vector3f(0, 0, 0), {kClassAudioSource});
        auto* source = sound->QueryComponent<AudioSource>();
        // The source must be silent until a button plays it, since the tests take a playing source
        // as the sign of a click. The five-second clip is long enough to be still playing when the
        // check follows the tap.
        source->SetPlayOnAwake(false);
        AudioClip* clip = MakeTimedClip(5.0f, "Click");
        m_Made.push_back(clip->GetInstanceID());
        source->SetClip(clip->GetInstanceID());
        m_Buttons->ButtonSound = Script(sound)->GetComponent<OrmelEngine::AudioSource>();
        // The very collider the interface slides in and out, so a tap on the return button has to
        // follow it to wherever it stands at that moment.
        m_Buttons->ReturnButton = m_Ui->ReturnButton->GetComponent<OrmelEngine::Collider>();
        struct Place
        {
            // A pointer to member, so that one loop can create each button and store its collider
            // in the matching field of m_Buttons.
            OrmelEngine::Collider* InterfaceButtons::*field;
            const char* name;
            V3 at;
        };
        for (Place p : {Place{&InterfaceButtons::MultButton, "Mult", V3{-2, 0, 0}}, Place{&InterfaceButtons::RaceButton, "Race", V3{2, 0, 0}},
                        Place{&InterfaceButtons::CustomizeSelect, "ToCharacters", V3{-2, -2, 0}},
                        Place{&InterfaceButtons::CustomizeVehicle, "Kart", V3{0, -2, 0}},
                        Place{&InterfaceButtons::UpgradeAcc, "Acc", V3{2, -2, 0}}, Place{&InterfaceButtons::UpgradeSpeed, "Speed", V3{4, -2, 0}},
                        Place{&InterfaceButtons::UpgradeTurbo, "Turbo", V3{6, -2, 0}},
                        Place{&InterfaceButtons::CharracterSelect, "Character", V3{0, 2, 0}},
                        Place{&InterfaceButtons::CircuitSelect, "Circuit", V3{3, 2, 0}}})
            m_Buttons->*p.field = Button(p.name, p.at)->GetComponent<OrmelEngine::Collider>();
        // The pop-ups start closed because an open one changes what a tap does: with BuyPopUp
        // open, for example, the return button clicks but does not leave the garage.
        for (OrmelEngine::GameObject** popUp : {&m_Buttons->ConfirmPopUp, &m_Buttons->BuyPopUp, &m_Buttons->BuyUpgradePopUp})
        {
            *popUp = Object("PopUp");
            (*popUp)->SetActive(false);
        }
        // Lets the first frames run, so that the starting code has moved the return button and
        // header outwards before the test begins.
        RunFor(0.1);
    }

    // A tap going down at the pixel; the buttons read it in their update, before any frame runs.
    void TapAt(Vector2f pixel)
    {
        // Cuts off the click of an earlier tap, so that Clicked afterwards speaks for this tap
        // alone.
        Sound()->Stop();
        InputManager& input = GetInputManager();
        input.SetMousePosition(pixel);
        input.SetKeyState(kMouseButtonKeyCode, true);
        // Update is called directly while the button counts as just pressed. Releasing it and
        // ending the input frame straight after keeps the frames of a following RunFor from seeing
        // the same press again.
        m_Buttons->Update();
        input.SetKeyState(kMouseButtonKeyCode, false);
        input.InputEndFrame();
    }
    void Tap(OrmelEngine::Collider* button) { TapAt(PixelOf(button)); }
    // Projects the button's present position through the 3D camera. Since the position is read on
    // each call, a button that has slid or been moved by a test is still hit.
    Vector2f PixelOf(OrmelEngine::Collider* button)
    {
        OrmelEngine::Vector3 at = button->get_transform()->get_position();
        Vector3f screen = m_Camera->WorldToScreenPoint(Vector3f(at.x, at.y, at.z));
        return Vector2f(screen.x, screen.y);
    }
    OrmelEngine::AudioSource* Sound() { return m_Buttons->ButtonSound; }
    bool Clicked() { return Sound()->get_isPlaying(); }
    std::string HeaderText() { return U(m_Ui->Header->get_transform()->GetChild(0)->GetComponent<OrmelEngine::TextMesh>()->get_text()); }
    OrmelEngine::Transform* Find(OrmelEngine::GameObject* root, const char* path)
    {
        return brevix::NotNull(root->get_transform()->Find(S(path)));
    }
    // Into the garage, its panel open.
    void ToGarage()
    {
        Tap(m_Buttons->RaceButton);
        RunFor(4.5);
        ASSERT_TRUE(m_Ui->CustomizeModule->get_activeSelf());
    }
    // Goes on from the garage to the characters with one entry chosen. The object is called
    // Entry_Zed while ownership is stored under Zed, 1 for owned and 0 for locked. The wait of 3.2
    // s outlasts the 3 s in which the panel is still to come and the return button is dead.
    void ToCharacters(bool owned = true)
    {
        ToGarage();
        auto* entry = Object("Entry_Zed");
        Game::SelectCharracter::MyCharracter = entry;
        Game::GhostPrefs::SetInt(S("Zed"), owned ? 1 : 0);
        Tap(m_Buttons->CustomizeSelect);
        RunFor(3.2);
    }

    // These point to components that belong to objects in the scene; the fixture does not own
    // them. Build sets them afresh for each test.
    Game::CameraNavigation* m_Nav = nullptr;
    InterfaceController* m_Ui = nullptr;
    InterfaceButtons* m_Buttons = nullptr;
};

TEST_F(InterfaceControllerTest, OnlyAPointerGoingDownActsAndAMissIsSilent)
{
    // Wake and start: the return button waits off the left, the header off the top.
    EXPECT_NEAR(m_Ui->ReturnButtonX, -4.0f, 1e-4f);
    EXPECT_NEAR(m_Ui->ReturnButton->get_transform()->get_localPosition().x, -5.0f, 1e-4f);
    EXPECT_NEAR(m_Ui->Header->get_transform()->get_localPosition().y, 5.0f, 1e-4f);

    // The pointer rests on the race button but no press is set, so an Update that looked at the
    // position alone would wrongly go to the garage.
    GetInputManager().SetMousePosition(PixelOf(m_Buttons->RaceButton));
    m_Buttons->Update();
    EXPECT_EQ(m_Nav->CameraPoint, Module::Home) << "no pointer went down";
    // A pixel near the corner of the screen, where no button stands: a real press that hits
    // nothing must neither click nor move the camera.
    TapAt(Vector2f(20, 20));
    EXPECT_FALSE(Clicked());
    EXPECT_EQ(m_Nav->CameraPoint, Module::Home);

    // Race: the garage, its panel 3.0 s later, the return button and header sliding in.
    Tap(m_Buttons->RaceButton);
    EXPECT_TRUE(Clicked());
    EXPECT_EQ(m_Nav->CameraPoint, Module::Custom);
    EXPECT_EQ(HeaderText(), "SELECT\nVEHICLE");
    // The two waits bracket the delay: at 2.9 s the panel must still be closed, and at 3.1 s it
    // must be open.
    RunFor(2.9);
    EXPECT_FALSE(m_Ui->CustomizeModule->get_activeSelf());
    RunFor(0.2);
    EXPECT_TRUE(m_Ui->CustomizeModule->get_activeSelf());
    EXPECT_TRUE(m_Nav->Vehicles->get_activeSelf());
    // Of each button group only child 0 fades in, from transparent white.
    OrmelEngine::Transform* group = Find(m_Ui->CustomizeModule, "CurrentCustomInterface/pvt_Select");
    // At 3.1 s the fade has barely begun, so child 0 is still partly transparent while child 1
    // keeps its full alpha.
    EXPECT_LT(Alpha(group->GetChild(0)), 0.9f);
    EXPECT_EQ(Alpha(group->GetChild(1)), 1.0f);
    RunFor(1.5);
    EXPECT_NEAR(Alpha(group->GetChild(0)), 1.0f, 1e-3f);
    EXPECT_NEAR(m_Ui->ReturnButton->get_transform()->get_localPosition().x, -4.0f, 1e-3f);
    EXPECT_NEAR(m_Ui->Header->get_transform()->get_localPosition().y, 4.0f, 1e-3f);
}

TEST_F(InterfaceControllerTest, MultiplayerFadesItsChoicesInAndStaysWhenThePlayerGoesHome)
{
    OrmelEngine::Transform* wifi = Find(m_Ui->MultiplayerModule, "TypeConnection/WiFi");
    // The second visit matters because the panel stays active after the first. Its choices are
    // then already opaque, and must start again from transparent.
    for (int visit = 0; visit < 2; ++visit)
    {
        SCOPED_TRACE(visit);
        Tap(m_Buttons->MultButton);
        EXPECT_EQ(m_Nav->CameraPoint, Module::Mult);
        EXPECT_EQ(HeaderText(), "MULTIPLAYER");
        // Just past the 3 s opening, early enough to catch the choices below half alpha; the 4 s
        // that follow let the fade finish.
        RunFor(3.05);
        EXPECT_TRUE(m_Ui->MultiplayerModule->get_activeSelf());
        EXPECT_TRUE(m_Ui->MultiplayerModule->GetComponent<Game::MultiplayerConnection>()->get_enabled());
        EXPECT_LT(Alpha(wifi), 0.5f) << "the choices fade in again";
        RunFor(4.0);
        EXPECT_NEAR(Alpha(wifi), 1.0f, 1e-3f);
        Tap(m_Buttons->ReturnButton);
        EXPECT_EQ(m_Nav->CameraPoint, Module::Home);
        RunFor(3.5);
        EXPECT_TRUE(m_Ui->MultiplayerModule->get_activeSelf()) << "left as it was";
    }
}

TEST_F(InterfaceControllerTest, OverlappingButtonsActOnTheFirstInTableOrder)
{
    // Both colliders now share one place, so a single tap hits both and the order in which the
    // buttons are tried decides.
    m_Buttons->RaceButton->get_transform()->set_position(m_Buttons->MultButton->get_transform()->get_position());
    Tap(m_Buttons->RaceButton);
    EXPECT_EQ(m_Nav->CameraPoint, Module::Mult);
    // Longer than the 3 s the garage panel needs, so a race action hidden behind the first one
    // would have shown by now.
    RunFor(3.5);
    EXPECT_FALSE(m_Ui->CustomizeModule->get_activeSelf()) << "the race button did not act";
}

TEST_F(InterfaceControllerTest, TheGaragesReturnWalksThePhases)
{
    ToGarage();
    struct Case
    {
        Phase from, to;
        bool confirm;
    };
    // The three part phases lead to their own confirm phase and open the pop-up. A phase that is
    // already buying or confirming stays as it is, though the tap still clicks.
    for (Case c : {Case{Phase::CustomWheels, Phase::ConfirmWheels, true}, Case{Phase::CustomChasis, Phase::ConfirmChasis, true},
                   Case{Phase::CustomEscape, Phase::ConfirmEscape, true}, Case{Phase::BuyWheels, Phase::BuyWheels, false},
                   Case{Phase::ConfirmChasis, Phase::ConfirmChasis, false}})
    {
        SCOPED_TRACE(static_cast<int>(c.from));
        // An earlier case leaves the pop-up open, which would spoil the cases that expect it
        // closed.
        m_Buttons->ConfirmPopUp->SetActive(false);
        CameraBehaviour::State = c.from;
        Tap(m_Buttons->ReturnButton);
        EXPECT_TRUE(Clicked());
        EXPECT_EQ(CameraBehaviour::State, c.to);
        EXPECT_EQ(m_Buttons->ConfirmPopUp->get_activeSelf(), c.confirm);
        EXPECT_EQ(m_Nav->CameraPoint, Module::Custom);
    }

    // The kart's part slots, and back out of them.
    OrmelEngine::Transform* slot = Find(m_Ui->CustomizeModule, "CustomPoints/Slot0");
    OrmelEngine::Transform* first = Find(m_Ui->CustomizeModule, "CurrentCustomInterface/pvt_Customize/pvt_Customize0");
    OrmelEngine::Transform* badge = Find(m_Ui->CustomizeModule, "CurrentCustomInterface/Badge");
    // Set by hand: this is the kart's choice, from which a tap on the kart opens the part slots
    // and to which the return button comes back.
    CameraBehaviour::State = Phase::SelectMoto;
    Tap(m_Buttons->CustomizeVehicle);
    EXPECT_EQ(CameraBehaviour::State, Phase::CustomMoto);
    EXPECT_FALSE(first->GetComponent<OrmelEngine::Collider>()->get_enabled());
    EXPECT_TRUE(badge->GetComponent<OrmelEngine::Collider>()->get_enabled()) << "only the two groups give way";
    EXPECT_TRUE(slot->GetComponent<OrmelEngine::Collider>()->get_enabled());
    // The colliders switch at the tap itself, as checked above, while the alphas need this short
    // wait to reach their ends.
    RunFor(0.3);
    EXPECT_NEAR(Alpha(first), 0.0f, 1e-3f);
    EXPECT_NEAR(Alpha(slot), 1.0f, 1e-3f);
    Tap(m_Buttons->ReturnButton);
    EXPECT_EQ(CameraBehaviour::State, Phase::SelectMoto);
    EXPECT_FALSE(m_Buttons->RotationCamera->get_enabled());
    EXPECT_FALSE(slot->GetComponent<OrmelEngine::Collider>()->get_enabled());
    EXPECT_TRUE(first->GetComponent<OrmelEngine::Collider>()->get_enabled());
    RunFor(0.3);
    EXPECT_NEAR(Alpha(slot), 0.0f, 1e-3f);
    EXPECT_NEAR(Alpha(first), 1.0f, 1e-3f);
    EXPECT_EQ(m_Nav->CameraPoint, Module::Custom);

    // From the kart's choice the garage is left: the panel goes 0.25 s later.
    Tap(m_Buttons->ReturnButton);
    EXPECT_EQ(m_Nav->CameraPoint, Module::Home);
    RunFor(0.2);
    EXPECT_TRUE(m_Ui->CustomizeModule->get_activeSelf());
    RunFor(0.1);
    EXPECT_FALSE(m_Ui->CustomizeModule->get_activeSelf());
    EXPECT_FALSE(m_Nav->Vehicles->get_activeSelf());
}

TEST_F(InterfaceControllerTest, WithAPurchaseOpenTheReturnClicksAndTheTapGoesOnToTheNextButtons)
{
    ToGarage();
    struct Upgrade
    {
        OrmelEngine::Collider* InterfaceButtons::*button;
        Game::BuyUpgrade::TypeUpgrade stat;
    };
    for (Upgrade u : {Upgrade{&InterfaceButtons::UpgradeAcc, Game::BuyUpgrade::TypeUpgrade::Acc},
                      Upgrade{&InterfaceButtons::UpgradeSpeed, Game::BuyUpgrade::TypeUpgrade::Speed},
                      Upgrade{&InterfaceButtons::UpgradeTurbo, Game::BuyUpgrade::TypeUpgrade::Turbo}})
    {
        // Starts from a value other than the expected one, Turbo for Acc and Acc for the other
        // two, so that a match proves the tap set it.
        Game::BuyUpgrade::Upgrade = u.stat == Game::BuyUpgrade::TypeUpgrade::Acc ? Game::BuyUpgrade::TypeUpgrade::Turbo
                                                                                : Game::BuyUpgrade::TypeUpgrade::Acc;
        m_Buttons->BuyUpgradePopUp->SetActive(false);
        Tap(m_Buttons->*u.button);
        EXPECT_EQ(Game::BuyUpgrade::Upgrade, u.stat);
        EXPECT_TRUE(m_Buttons->BuyUpgradePopUp->get_activeSelf());
    }
    m_Buttons->BuyUpgradePopUp->SetActive(false);

    // The acceleration button under the return button, a part purchase open.
    m_Buttons->UpgradeAcc->get_transform()->set_position(m_Buttons->ReturnButton->get_transform()->get_position());
    m_Buttons->BuyPopUp->SetActive(true);
    // In this phase the return button would normally leave the garage, as the last part of the
    // test shows, so staying in Custom is due to the open purchase.
    CameraBehaviour::State = Phase::SelectMoto;
    Game::BuyUpgrade::Upgrade = Game::BuyUpgrade::TypeUpgrade::Turbo;
    Tap(m_Buttons->ReturnButton);
    EXPECT_TRUE(Clicked());
    EXPECT_EQ(m_Nav->CameraPoint, Module::Custom) << "the return did nothing";
    EXPECT_EQ(Game::BuyUpgrade::Upgrade, Game::BuyUpgrade::TypeUpgrade::Acc) << "the same tap reached the upgrade";
    EXPECT_TRUE(m_Buttons->BuyUpgradePopUp->get_activeSelf());

    // Without a purchase open the return acts alone.
    m_Buttons->BuyPopUp->SetActive(false);
    m_Buttons->BuyUpgradePopUp->SetActive(false);
    // The upgrade button still lies under the return button, so its pop-up staying closed shows
    // that the tap ended with the return.
    Tap(m_Buttons->ReturnButton);
    EXPECT_EQ(m_Nav->CameraPoint, Module::Home);
    EXPECT_FALSE(m_Buttons->BuyUpgradePopUp->get_activeSelf());
}

TEST_F(InterfaceControllerTest, TheCharactersSwapTheHeaderAndTheReturnIsDeadMeanwhile)
{
    ToGarage();
    Tap(m_Buttons->CustomizeSelect);
    EXPECT_EQ(m_Nav->CameraPoint, Module::Char);
    EXPECT_FALSE(m_Buttons->RotationCamera->get_enabled());
    RunFor(0.3);
    EXPECT_FALSE(m_Ui->CustomizeModule->get_activeSelf()) << "the garage panel goes after 0.25 s";
    EXPECT_EQ(HeaderText(), "SELECT\nCHARACTER");
    // Together with the 0.3 s before, this puts the tap 1.0 s into the change, well inside the
    // dead time. The 2.1 s after it reach 3.1 s, when the panel is open and the button works
    // again.
    RunFor(0.7);
    Tap(m_Buttons->ReturnButton);
    EXPECT_EQ(m_Nav->CameraPoint, Module::Char) << "the return is dead for 3 s";
    RunFor(2.1);
    EXPECT_TRUE(m_Ui->CharracterModule->get_activeSelf());
    EXPECT_TRUE(m_Nav->Charracters->get_activeSelf());
    OrmelEngine::Transform* name = Find(m_Ui->CharracterModule, "pvt_Names/Name");
    EXPECT_TRUE(name->GetComponent<OrmelEngine::Collider>()->get_enabled());
    RunFor(0.3);
    EXPECT_NEAR(Alpha(name), 1.0f, 1e-3f);

    // Back to the garage: the panel fades at once and goes 3 s after the tap.
    Tap(m_Buttons->ReturnButton);
    EXPECT_EQ(m_Nav->CameraPoint, Module::Custom);
    EXPECT_FALSE(name->GetComponent<OrmelEngine::Collider>()->get_enabled());
    RunFor(0.3);
    EXPECT_NEAR(Alpha(name), 0.0f, 1e-3f);
    EXPECT_EQ(HeaderText(), "SELECT\nVEHICLE");
    // Counted from the tap, this is 2.9 s and the next wait ends at 3.1 s, on either side of the
    // moment the panel goes.
    RunFor(2.6);
    EXPECT_TRUE(m_Ui->CharracterModule->get_activeSelf());
    RunFor(0.2);
    EXPECT_FALSE(m_Ui->CharracterModule->get_activeSelf());
    EXPECT_TRUE(m_Ui->CustomizeModule->get_activeSelf()) << "the garage panel came back";
}

// The header's words come from the game's strings: the characters' header in the language read,
// the garage's in English where the strings have no entry for it.
TEST_F(InterfaceControllerTest, TheHeaderSpeaksTheGamesLanguage)
{
    // Sets the static language state for this test and puts it back in the destructor, which also
    // runs when a failed assertion leaves the test early. Other tests expect the English headers.
    struct Strings
    {
        Strings()
        {
            Game::LocalizationManager::inited = true;
            Game::LocalizationManager::lang = OrmelEngine::SystemLanguage::Spanish;
        }
        ~Strings()
        {
            Game::LocalizationManager::texts = nullptr;
            Game::LocalizationManager::inited = false;
            Game::LocalizationManager::lang = OrmelEngine::SystemLanguage::English;
        }
    } strings;
    // Just one entry is supplied. The characters' header finds it, while the garage's header has
    // none and has to fall back to English.
    ASSERT_TRUE(Game::LocalizationManager::ReadStrings(S("<s id=\"uiSelectCharacter\">ELIGE\nTU PERSONAJE</s>"),
                                                       S("Test")));
    ToGarage();
    Tap(m_Buttons->CustomizeSelect);
    RunFor(0.3);
    EXPECT_EQ(HeaderText(), "ELIGE\nTU PERSONAJE");
    RunFor(2.8);
    Tap(m_Buttons->ReturnButton);
    RunFor(0.3);
    EXPECT_EQ(HeaderText(), "SELECT\nVEHICLE");
}

TEST_F(InterfaceControllerTest, ALockedCharacterClicksButIsNotConfirmed)
{
    ToCharacters(false);
    Tap(m_Buttons->CharracterSelect);
    EXPECT_TRUE(Clicked());
    EXPECT_EQ(m_Nav->CameraPoint, Module::Char);
    // Nothing but the stored value changes between the two taps, so the second one succeeding
    // shows that ownership is read at the tap and not kept from when the character was chosen.
    Game::GhostPrefs::SetInt(S("Zed"), 1);
    Tap(m_Buttons->CharracterSelect);
    EXPECT_EQ(m_Nav->CameraPoint, Module::Circ);
    EXPECT_EQ(U(Game::RaceCharracterSelection::get_CharracterName()), "Zed");
    RunFor(3.1);
    EXPECT_TRUE(m_Ui->CircuitModule->get_activeSelf());
    EXPECT_FALSE(m_Ui->CharracterModule->get_activeSelf());
    EXPECT_EQ(HeaderText(), "SELECT\nCIRCUIT");
}

TEST_F(InterfaceControllerTest, ACircuitTapHandsTheLevelToTheLoadingSceneAndFliesHome)
{
    ToCharacters();
    Tap(m_Buttons->CharracterSelect);
    RunFor(3.5);
    // An item with a renderer fades itself, one without fades its children.
    OrmelEngine::Transform* label = Find(m_Ui->CircuitModule, "Labels/Label1");
    EXPECT_NEAR(Alpha(label), 1.0f, 1e-3f);
    EXPECT_TRUE(label->GetComponent<OrmelEngine::Collider>()->get_enabled());

    // Chosen before the tap, because the tap copies this name to the loading scene's static field
    // at once, well before that scene is asked for.
    Game::SelectLevelScript::LevelName = S("Lagoon");
    // The scene change is observed through the log: the message naming the level must be absent at
    // 1.9 s and present exactly once at 2.1 s.
    LogRecorder log;
    Tap(m_Buttons->CircuitSelect);
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "Lagoon");
    EXPECT_FALSE(m_Nav->InterfaceMain);
    EXPECT_EQ(m_Nav->CameraPoint, Module::Home);
    EXPECT_FALSE(label->GetComponent<OrmelEngine::Collider>()->get_enabled());
    RunFor(1.9);
    EXPECT_EQ(log.CountContaining("Level 'LoadCircuit'"), 0);
    RunFor(0.2);
    EXPECT_EQ(log.CountContaining("Level 'LoadCircuit'"), 1) << log.Texts();
    RunFor(1.0);
    EXPECT_FALSE(m_Ui->CircuitModule->get_activeSelf());
}

TEST_F(InterfaceControllerTest, ARayGoesThroughThe3DCameraThenThe2DCameraFiftyUnitsEach)
{
    OrmelEngine::Collider* button = m_Buttons->CircuitSelect;
    Vector2f centre(500, 250);
    // The pointer stays in the middle of the screen, and the button is moved instead, along the
    // line of sight of one camera or the other.
    GetInputManager().SetMousePosition(centre);
    struct Case
    {
        V3 at;
        bool hit;
    };
    // From the 2D camera at z -10, a button at z 38 is 48 units away and within reach. At z 42 the
    // button is too far for the 3D camera, and at y 50 it lies between the two lines of sight.
    for (Case c : {Case{V3{0, 0, 0}, true}, Case{V3{0, 100, 0}, true}, Case{V3{0, 0, 38}, true}, Case{V3{0, 100, 38}, true},
                   Case{V3{0, 0, 42}, false}, Case{V3{0, 50, 0}, false}})
    {
        // Height and depth in one number, so that a failure names its case: y 100 and z 38 give
        // 100038.
        SCOPED_TRACE(c.at.y * 1000 + c.at.z);
        button->get_transform()->set_position(c.at);
        Sound()->Stop();
        EXPECT_EQ(m_Buttons->RaycastImpact(button), c.hit);
        EXPECT_EQ(Clicked(), c.hit);
    }
}

TEST_F(InterfaceControllerTest, TheGaragesButtonsComeBackFromWhereTheyStandAfterAPartIsSaved)
{
    ToGarage();
    OrmelEngine::Transform* opaque = Find(m_Ui->CustomizeModule, "CurrentCustomInterface/pvt_Select/pvt_Select1");
    OrmelEngine::Transform* half = Find(m_Ui->CustomizeModule, "CurrentCustomInterface/Badge");
    // Fades the garage's buttons out and disables their colliders, the state from which saving a
    // part has to bring them back.
    m_Ui->CustomizeStats(false);
    EXPECT_FALSE(opaque->GetComponent<OrmelEngine::Collider>()->get_enabled());
    RunFor(0.2);
    EXPECT_NEAR(Alpha(opaque), 0.0f, 1e-3f);

    // The alphas are set by hand to get both starting cases at once: a fully opaque item, which
    // must drop to 0 before fading in, and one at 0.5, which must go on from there.
    SetAlpha(opaque->get_gameObject(), 1.0f);
    SetAlpha(half->get_gameObject(), 0.5f);
    // The orbit and the part phase are put in place as they would be among the slots, so that the
    // checks below can see both being undone.
    m_Buttons->RotationCamera->set_enabled(true);
    CameraBehaviour::State = Phase::CustomMoto;
    m_Buttons->CustomIsSaved();
    EXPECT_FALSE(m_Buttons->RotationCamera->get_enabled());
    EXPECT_TRUE(opaque->GetComponent<OrmelEngine::Collider>()->get_enabled());
    EXPECT_EQ(Alpha(opaque), 0.0f) << "an opaque item starts from transparent";
    EXPECT_EQ(Alpha(half), 0.5f) << "one caught half-faded is left where it is";
    // Still within the one-second delay, so the alpha has not moved although the phase has already
    // changed. The next 0.4 s reach 1.3 s, by which time both items are opaque.
    RunFor(0.9);
    EXPECT_EQ(CameraBehaviour::State, Phase::SelectMoto) << "the kart swipe left the part section";
    EXPECT_EQ(Alpha(opaque), 0.0f) << "after a second's delay";
    RunFor(0.4);
    EXPECT_NEAR(Alpha(opaque), 1.0f, 1e-3f);
    EXPECT_NEAR(Alpha(half), 1.0f, 1e-3f);
}
} // namespace interfacecontrollertest
} // namespace frontendtest
