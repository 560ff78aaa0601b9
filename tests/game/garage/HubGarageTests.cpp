// The hub's 3D garage: the kart line-up (arrows, names, slides gated by the phase and 0.5 s), the
// part buttons by phase (a carousel at once, nothing for its own open carousel, the confirmation
// from another), the carousels' fades, and the confirmation pop-up's answers, including an empty
// or foreign part identifier, which keeps nothing.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "game/frontend/InterfaceController.h"
#include "game/garage/BuyElement.h"
#include "game/garage/CameraBehaviour.h"
#include "game/garage/CustomPart.h"
#include "game/garage/CustomizeVehicle.h"
#include "game/garage/GarageKartView.h"
#include "game/save/GhostPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "support/GameProcess.h"
#include "tests/game/garage/GarageTestSupport.h"

namespace garagetest
{
namespace hubgarage
{
using Game::CameraBehaviour;
using Game::ConfirmItem;
using Game::CustomPart;
using Game::GhostPrefs;
using ormel::support::RunFor;
using ormel::support::RunFrame;
using OrmelEngine::Transform;
using Phase = Game::CameraBehaviour::Phase;
using Next = Game::ConfirmItem::NextType;

// Builds a whole garage in code for the tests and keeps pointers to its parts. A test calls
// Garage() first, sets the static state it needs (CameraBehaviour::State, ConfirmItem::MyType,
// CustomPart::CustomizedPart), then taps a button or calls a method, and runs frames until the
// delayed effects are due. The phase and the requested part are static, so they outlive a garage:
// a test that builds several must set them again each time. The members point at the latest garage
// built.
class HubGarageTest : public GarageTest
{
protected:
    // m_Camera is the engine-side object and this is its script-side counterpart. The cast is
    // unchecked, so m_Camera must be a camera. The garage and the pop-up's own buttons are both
    // given this one.
    OrmelEngine::Camera* MainCamera() { return static_cast<OrmelEngine::Camera*>(ScriptObjectFor(m_Camera)); }

    // An item of a carousel with a renderer and a child with one, like the garage's.
    Transform* Item(const std::string& name, Transform* root)
    {
        OrmelEngine::GameObject* item = Script(Make(name, Vector3f(0, -50, 0), {kClassMeshFilter, kClassMeshRenderer}));
        item->get_transform()->set_parent(root);
        OrmelEngine::GameObject* child = Script(Make("Back", Vector3f(0, -50, 0), {kClassMeshFilter, kClassMeshRenderer}));
        child->get_transform()->set_parent(item->get_transform());
        // Items start inactive, so one found active later was switched on by its carousel opening.
        item->SetActive(false);
        return item->get_transform();
    }
    // All three carousels get the same wheel-named items. The tests therefore set
    // CustomPart::CustomizedPart by hand where the kind of part matters, instead of relying on the
    // item names.
    OrmelEngine::GameObject* Carousel(const std::string& name)
    {
        OrmelEngine::GameObject* root = Script(Make(name, Vector3f(0, -50, 0)));
        Item("1_WHL-001_Basic", root->get_transform());
        Item("2_WHL-002_Sport", root->get_transform());
        root->AddComponent<CustomPart>();
        return root;
    }
    // The garage: three karts under the line-up's parent, the arrows, the three carousels, the
    // three part buttons in front of the camera, the buy panel and the confirmation pop-up.
    CameraBehaviour* Garage(int karts = 3)
    {
        Ormel::GameObject* object = Make("GarageCamera", Vector3f(0, 0, -30));
        OrmelEngine::GameObject* self = Script(object);
        m_Rotation = self->AddComponent<Game::RotateCameraVehicle>();
        // Starts disabled so that a test can see the opening of a carousel switch it on; the same
        // holds for the carousels' CustomPart, which the tests check as enabled or not.
        m_Rotation->set_enabled(false);
        m_Target = Node("Line", nullptr, Vector3f(0, -20, 0));
        for (int i = 0; i < karts; ++i)
            Node("Kart", m_Target, Vector3f(static_cast<float>(i), -20, static_cast<float>(7 * i)));
        m_Left = Script(Make("ArrowLeft", Vector3f(-3, -20, 0), {kClassMeshFilter, kClassMeshRenderer}));
        m_Right = Script(Make("ArrowRight", Vector3f(3, -20, 0), {kClassMeshFilter, kClassMeshRenderer}));
        m_Wheels = Carousel("WheelsContainer");
        m_Chasis = Carousel("ChasisContainer");
        m_Escapes = Carousel("EscapesContainer");
        m_Buttons[0] = Box("customWheels", Vector3f(-3, 0, 0));
        m_Buttons[1] = Box("customChasis", Vector3f(0, 0, 0));
        m_Buttons[2] = Box("customEscape", Vector3f(3, 0, 0));
        m_BuyPanel = Script(Make("BuyPanel", Vector3f(0, 60, 0)));
        // Must start inactive: while this panel is active the part buttons are ignored.
        m_BuyPanel->SetActive(false);
        m_Buy = m_BuyPanel->AddComponent<Game::BuyElement>();
        m_ConfirmObject = Script(Make("Confirm", Vector3f(0, 70, 0)));
        // Starts inactive because its active state is how the tests tell whether a question was
        // asked.
        m_ConfirmObject->SetActive(false);
        m_Confirm = m_ConfirmObject->AddComponent<ConfirmItem>();
        // The pop-up and the garage share one buy panel, so opening it from an answer also blocks
        // the garage's part buttons.
        m_Confirm->BuyPopUp = m_BuyPanel;
        m_InterfaceButtons = Widget<Game::InterfaceButtons>("Buttons", nullptr, Vector3f(0, -80, 0));
        m_InterfaceButtons->set_enabled(false);
        m_InterfaceButtons->ConfirmPopUp = m_ConfirmObject;
        auto* garage = self->AddComponent<CameraBehaviour>();
        // The references are set after the component is added, which is why Awake is called a
        // second time below.
        garage->Target = m_Target;
        garage->MoveSpace = 2.0f;
        garage->ArrowLeft = m_Left;
        garage->ArrowRight = m_Right;
        garage->Wheels = m_Wheels;
        garage->Chasiss = m_Chasis;
        garage->Escapes = m_Escapes;
        garage->BuyPopUp = m_BuyPanel;
        garage->InterfaceCamera = MainCamera();
        garage->ButtonsBehaviour = m_InterfaceButtons;
        m_Confirm->ModulesChanger = garage;
        m_Confirm->ButtonsBehaviour = m_InterfaceButtons;
        // Awake ran at the component's adding, before the carousels were known.
        garage->Awake();
        RunFrame(0.02);
        return garage;
    }
    // An arrow is hidden by disabling its renderer, not its object, so the active state would say
    // nothing here.
    bool Shown(OrmelEngine::GameObject* arrow) { return arrow->GetComponent<OrmelEngine::Renderer>()->get_enabled(); }
    // The carousel component on a root, not to be confused with CameraBehaviour::Slide(int), which
    // moves the line of karts.
    CustomPart* Slide(OrmelEngine::GameObject* root) { return root->GetComponent<CustomPart>(); }
    float ItemAlpha(OrmelEngine::GameObject* root)
    {
        // The first item stands for the whole carousel. It needs a renderer of its own on child 0,
        // which Item() provides.
        return root->get_transform()->GetChild(0)->GetComponent<OrmelEngine::Renderer>()->get_material()->get_color().a;
    }

    Transform* m_Target = nullptr;
    OrmelEngine::GameObject* m_Left = nullptr;
    OrmelEngine::GameObject* m_Right = nullptr;
    OrmelEngine::GameObject* m_Wheels = nullptr;
    OrmelEngine::GameObject* m_Chasis = nullptr;
    OrmelEngine::GameObject* m_Escapes = nullptr;
    // Indexed 0 wheels, 1 chassis, 2 escape; the case tables below rely on this order. They are
    // engine-side objects because Tap takes those.
    Ormel::GameObject* m_Buttons[3] = {};
    OrmelEngine::GameObject* m_BuyPanel = nullptr;
    Game::BuyElement* m_Buy = nullptr;
    OrmelEngine::GameObject* m_ConfirmObject = nullptr;
    ConfirmItem* m_Confirm = nullptr;
    Game::InterfaceButtons* m_InterfaceButtons = nullptr;
    Game::RotateCameraVehicle* m_Rotation = nullptr;
};

TEST_F(HubGarageTest, TheLineUpNamesTheKartsOnceAndShowsTheArrowsByTheKartInFront)
{
    CameraBehaviour* garage = Garage();
    EXPECT_EQ(U(m_Target->GetChild(0)->get_name()), "Kart 1");
    EXPECT_EQ(U(m_Target->GetChild(2)->get_name()), "Kart 3");
    // The karts were placed 7 apart in z, this one at 14. The garage respaces them by MoveSpace,
    // so index 2 lands at 2 * 2.0 = 4, while x keeps the 2 it was given.
    EXPECT_FLOAT_EQ(m_Target->GetChild(2)->get_position().z, 4.0f);
    EXPECT_FLOAT_EQ(m_Target->GetChild(2)->get_position().x, 2.0f);
    EXPECT_EQ(CameraBehaviour::Vehicle, m_Target->GetChild(0));
    EXPECT_FALSE(Shown(m_Left));
    EXPECT_TRUE(Shown(m_Right));

    // A negative direction brings the next kart to the front: TargetSons goes from 0 to 1 and the
    // line moves towards -z. Phase and front kart change at once, before the movement ends.
    garage->Slide(-1);
    EXPECT_EQ(CameraBehaviour::State, Phase::Sliding);
    EXPECT_EQ(garage->TargetSons, 1);
    EXPECT_EQ(CameraBehaviour::Vehicle, m_Target->GetChild(1));
    EXPECT_TRUE(Shown(m_Left));
    EXPECT_TRUE(Shown(m_Right));
    // A slide during a slide is refused; the next one is taken 0.5 s after the first.
    garage->Slide(-1);
    EXPECT_EQ(garage->TargetSons, 1);
    RunFor(0.45);
    garage->Slide(-1);
    EXPECT_EQ(garage->TargetSons, 1);
    // 0.45 + 0.1 = 0.55 s since the accepted slide, just past the 0.5 s gate. The refused attempt
    // at 0.45 s did not restart the wait.
    RunFor(0.1);
    EXPECT_EQ(CameraBehaviour::State, Phase::SelectMoto);
    garage->Slide(-1);
    EXPECT_EQ(garage->TargetSons, 2);
    EXPECT_TRUE(Shown(m_Left));
    EXPECT_FALSE(Shown(m_Right));
    // Lets the second slide finish, so the refusal that follows is due to the end of the line and
    // not to the Sliding phase.
    RunFor(0.6);
    // Past the last kart: refused, the kart in front unchanged.
    garage->Slide(-1);
    EXPECT_EQ(garage->TargetSons, 2);
    EXPECT_EQ(CameraBehaviour::State, Phase::SelectMoto);
    EXPECT_EQ(CameraBehaviour::Vehicle, m_Target->GetChild(2));
    // The line moved two karts' spaces towards -z, and the names were not changed again.
    EXPECT_NEAR(m_Target->get_position().z, -4.0f, 1e-3f);
    EXPECT_EQ(U(m_Target->GetChild(1)->get_name()), "Kart 2");
}

TEST_F(HubGarageTest, APartButtonOpensItsCarouselFromTheSelectingPhasesAfterTwoTenths)
{
    const Phase starts[] = {Phase::SelectMoto, Phase::CustomMoto, Phase::Sliding};
    for (Phase start : starts)
    {
        CameraBehaviour* garage = Garage();
        // Set after Garage() so that building the garage cannot replace the phase under test.
        CameraBehaviour::State = start;
        Tap(m_Buttons[0]);
        EXPECT_EQ(CameraBehaviour::State, Phase::CustomWheels) << static_cast<int>(start);
        EXPECT_EQ(CustomPart::PartType, CustomPart::TypeOf::Wheels) << "the column fits wheels";
        EXPECT_FALSE(m_Target->GetChild(1)->get_gameObject()->get_activeSelf()) << "the other karts hide";
        // The tap's frames took 0.06 s of the 0.2 s wait.
        RunFor(0.1);
        EXPECT_FALSE(m_Rotation->get_enabled());
        EXPECT_FALSE(Slide(m_Wheels)->get_enabled());
        // 0.06 + 0.1 + 0.06 = 0.22 s since the tap, just past the 0.2 s wait. The fade has then
        // run for about 0.02 s of its 0.25 s, so the alpha is still low.
        RunFor(0.06);
        EXPECT_TRUE(m_Rotation->get_enabled());
        EXPECT_TRUE(Slide(m_Wheels)->get_enabled());
        EXPECT_FALSE(Slide(m_Chasis)->get_enabled());
        EXPECT_TRUE(m_Wheels->get_transform()->GetChild(0)->get_gameObject()->get_activeSelf());
        // The items fade in over 0.25 s from transparent white.
        EXPECT_LT(ItemAlpha(m_Wheels), 0.5f);
        // Brings the fade to about 0.32 s, beyond its 0.25 s, so the items must be opaque.
        RunFor(0.3);
        EXPECT_NEAR(ItemAlpha(m_Wheels), 1.0f, 1e-3f);
        EXPECT_FALSE(m_ConfirmObject->get_activeSelf());
        m_Rotation->set_enabled(false);
        // Retires this pass's garage, so that only the next one reacts to the next pass's tap.
        garage->get_gameObject()->SetActive(false);
        CameraBehaviour::State = Phase::SelectMoto;
    }
}

TEST_F(HubGarageTest, AnotherPartButtonAsksFirstAndItsOwnButtonDoesNothing)
{
    Garage();
    CameraBehaviour::State = Phase::CustomWheels;
    Tap(m_Buttons[0]);
    // Longer than the 0.2 s opening wait, so a carousel wrongly started by the tap would have
    // switched the rotation on by now.
    RunFor(0.3);
    EXPECT_EQ(CameraBehaviour::State, Phase::CustomWheels);
    EXPECT_FALSE(m_Rotation->get_enabled());

    // The confirm phase names the carousel that is open, whose part is being asked about; next
    // names the one whose button was tapped. With wheels open and button 1 tapped, that gives
    // ConfirmWheels and Chas.
    struct Case
    {
        Phase open;
        int button;
        Phase confirm;
        Next next;
    };
    const Case cases[] = {{Phase::CustomWheels, 1, Phase::ConfirmWheels, Next::Chas},
                          {Phase::CustomChasis, 2, Phase::ConfirmChasis, Next::Esc},
                          {Phase::CustomEscape, 0, Phase::ConfirmEscape, Next::Wheel}};
    for (const Case& c : cases)
    {
        CameraBehaviour::State = c.open;
        ConfirmItem::MyType = Next::None;
        m_ConfirmObject->SetActive(false);
        Tap(m_Buttons[c.button]);
        EXPECT_EQ(CameraBehaviour::State, c.confirm);
        EXPECT_EQ(ConfirmItem::MyType, c.next);
        EXPECT_TRUE(m_ConfirmObject->get_activeSelf());
        // While asking, every part button is ignored.
        Tap(m_Buttons[(c.button + 1) % 3]);
        // The second tap is on the third part, neither open nor requested: with wheels open and
        // button 1 tapped it is (1 + 1) % 3 = 2, the escape. A button that was not ignored would
        // therefore change the request.
        EXPECT_EQ(CameraBehaviour::State, c.confirm);
    }
}

TEST_F(HubGarageTest, TheBuyPanelBlocksThePartButtonsAndAnUnknownNameFadesNothing)
{
    CameraBehaviour* garage = Garage();
    m_BuyPanel->SetActive(true);
    Tap(m_Buttons[1]);
    EXPECT_EQ(CameraBehaviour::State, Phase::SelectMoto);
    m_BuyPanel->SetActive(false);

    // All three are enabled by hand, a state the garage does not reach by itself here, so that any
    // fade would show as a disabled carousel.
    for (CustomPart* slide : {Slide(m_Wheels), Slide(m_Chasis), Slide(m_Escapes)})
        slide->set_enabled(true);
    garage->FadeAnotherModules(S("Tyres"));
    garage->FadeAnotherModules(nullptr);
    for (CustomPart* slide : {Slide(m_Wheels), Slide(m_Chasis), Slide(m_Escapes)})
        EXPECT_TRUE(slide->get_enabled());
    // The name given is the carousel to keep; the other two are disabled. It must match exactly,
    // with the single s used here.
    garage->FadeAnotherModules(S("Chasis"));
    EXPECT_FALSE(Slide(m_Wheels)->get_enabled());
    EXPECT_TRUE(Slide(m_Chasis)->get_enabled());
    EXPECT_FALSE(Slide(m_Escapes)->get_enabled());
}

TEST_F(HubGarageTest, AcceptOnAnOwnedPartStoresItAndOpensTheRequestedCarousel)
{
    Garage();
    // A part is owned when its identifier holds 1 in GhostPrefs. Without this, Accept would lead
    // to the buy panel.
    GhostPrefs::SetInt(S("WHL-002"), 1);
    CustomPart::CustomizedPart = S("WHL-002");
    CameraBehaviour::State = Phase::ConfirmWheels;
    ConfirmItem::MyType = Next::Chas;
    m_ConfirmObject->SetActive(true);
    m_Confirm->ConfirmElement(true);
    // The part is stored by the confirm phase (wheels), not by the requested type (chassis), which
    // only decides what opens next.
    EXPECT_EQ(U(Game::CustomizeVehicle::MyWheels), "WHL-002");
    EXPECT_EQ(GhostPrefs::GetInt(S("WHL-002"), 0), 1);
    EXPECT_EQ(ConfirmItem::MyType, Next::None);
    EXPECT_FALSE(m_BuyPanel->get_activeSelf());
    // 0.22 s falls between the carousel's opening at 0.2 s and the pop-up's closing at 0.25 s; the
    // 0.1 s below then passes the second.
    RunFor(0.22);
    EXPECT_EQ(CameraBehaviour::State, Phase::CustomChasis);
    EXPECT_TRUE(Slide(m_Chasis)->get_enabled());
    EXPECT_FALSE(Slide(m_Wheels)->get_enabled());
    RunFor(0.1);
    EXPECT_FALSE(m_ConfirmObject->get_activeSelf()) << "the pop-up goes 0.25 s after the answer";
}

TEST_F(HubGarageTest, AcceptOnAPartNotOwnedOpensTheBuyPanelOnly)
{
    Garage();
    CustomPart::CustomizedPart = S("ESC-004");
    CameraBehaviour::State = Phase::ConfirmEscape;
    ConfirmItem::MyType = Next::Wheel;
    m_Confirm->ConfirmElement(true);
    EXPECT_EQ(CameraBehaviour::State, Phase::BuyEscape);
    EXPECT_EQ(m_Buy->ThisPart, Game::BuyElement::BuyPart::ESC);
    EXPECT_TRUE(m_BuyPanel->get_activeSelf());
    // The request is kept, unlike after Accept on an owned part, which resets it to None at once.
    EXPECT_EQ(ConfirmItem::MyType, Next::Wheel);
    // Past the 0.2 s wait, to show that no carousel opens behind the buy panel and the phase
    // stays.
    RunFor(0.3);
    EXPECT_EQ(CameraBehaviour::State, Phase::BuyEscape);
    EXPECT_EQ(Game::CustomizeVehicle::MyEscape, nullptr);
}

TEST_F(HubGarageTest, CancelOrAStalePartKeepsNothingAndOpensTheRequestedCarousel)
{
    struct Case
    {
        bool accept;
        const char* part;
    };
    // Cancel; Accept with nothing, and with a part of another kind than the open carousel.
    const Case cases[] = {{false, "CHS-002"}, {true, nullptr}, {true, "WHL-002"}};
    for (const Case& c : cases)
    {
        CameraBehaviour* garage = Garage();
        // Both parts are owned, so a missing purchase cannot be the reason nothing is stored, and
        // the buy panel has no cause to open.
        GhostPrefs::SetInt(S("CHS-002"), 1);
        GhostPrefs::SetInt(S("WHL-002"), 1);
        CustomPart::CustomizedPart = c.part != nullptr ? S(c.part) : nullptr;
        CameraBehaviour::State = Phase::ConfirmChasis;
        ConfirmItem::MyType = Next::Esc;
        m_ConfirmObject->SetActive(true);
        m_Confirm->ConfirmElement(c.accept);
        EXPECT_EQ(Game::CustomizeVehicle::MyChasis, nullptr) << (c.part ? c.part : "none");
        EXPECT_EQ(Game::CustomizeVehicle::MyWheels, nullptr);
        EXPECT_FALSE(m_BuyPanel->get_activeSelf());
        RunFor(0.22);
        EXPECT_EQ(CameraBehaviour::State, Phase::CustomEscape);
        EXPECT_TRUE(Slide(m_Escapes)->get_enabled());
        garage->get_gameObject()->SetActive(false);
        m_Rotation->set_enabled(false);
    }
}
TEST_F(HubGarageTest, ThePopUpsButtonsAnswerTapsOnlyWhileAsking)
{
    Garage();
    Ormel::GameObject* accept = Box("Accept", Vector3f(-2, 2, 0));
    Ormel::GameObject* cancel = Box("Cancel", Vector3f(2, 2, 0));
    m_Confirm->Acept = ColliderOf(accept);
    m_Confirm->Cancel = ColliderOf(cancel);
    m_Confirm->MyCam = MainCamera();
    m_ConfirmObject->SetActive(true);
    // No ownership is stored for this part, so an accepted answer shows as BuyChasis.
    CustomPart::CustomizedPart = S("CHS-003");
    ConfirmItem::MyType = Next::Wheel;
    CameraBehaviour::State = Phase::CustomChasis;
    Tap(accept);
    EXPECT_EQ(CameraBehaviour::State, Phase::CustomChasis) << "outside the confirm phases nothing answers";
    CameraBehaviour::State = Phase::ConfirmChasis;
    Tap(accept);
    EXPECT_EQ(CameraBehaviour::State, Phase::BuyChasis) << "Accept on a part not owned";
    EXPECT_EQ(m_Buy->ThisPart, Game::BuyElement::BuyPart::CHS);
    m_BuyPanel->SetActive(false);
    // Lets anything delayed by the first answer run out before the pop-up is shown again, so that
    // a late closing cannot hide it during the second question.
    RunFor(0.3);
    m_ConfirmObject->SetActive(true);
    CameraBehaviour::State = Phase::ConfirmChasis;
    Tap(cancel);
    RunFor(0.22);
    // The wheels come from the request set at the start: the Accept that led to the buy panel left
    // it in place for this Cancel.
    EXPECT_EQ(CameraBehaviour::State, Phase::CustomWheels) << "Cancel opens the wheels asked for";
}

TEST_F(HubGarageTest, GoingHomeShowsTheKartsAgainASecondLater)
{
    CameraBehaviour* garage = Garage();
    Tap(m_Buttons[2]);
    RunFor(0.3);
    EXPECT_FALSE(m_Target->GetChild(2)->get_gameObject()->get_activeSelf());
    CameraBehaviour::State = Phase::ConfirmEscape;
    garage->ReturnToStart();
    // The carousel stops at once, while the karts come back only after a second: still hidden at
    // 0.9 s, shown at 0.9 + 0.15 = 1.05 s.
    EXPECT_FALSE(Slide(m_Escapes)->get_enabled());
    RunFor(0.9);
    EXPECT_FALSE(m_Target->GetChild(2)->get_gameObject()->get_activeSelf());
    RunFor(0.15);
    EXPECT_TRUE(m_Target->GetChild(2)->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(m_Escapes->get_transform()->GetChild(0)->get_gameObject()->get_activeSelf());
    EXPECT_EQ(CameraBehaviour::State, Phase::SelectMoto);
}
} // namespace hubgarage
} // namespace garagetest
