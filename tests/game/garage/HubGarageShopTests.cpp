// The hub garage's part buy panel, part carousel and kart view: a purchase pays the exact price,
// saves the part and the collection count and fits the bought wheels a second later in the
// wheel-buying phase; a refused, closed or unreadable purchase takes nothing. The carousel puts
// the current part first, tells a tap from a fling at 30 pixels, keeps its column in bounds,
// ignores a tap within 0.1 s of the last and never sells after a two-finger press. The kart
// swipe turns a horizontal press into one slide and the orbit clamps its tilt and zoom.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "game/GameScripts.h"
#include "game/framework/PluginWrappers.h"
#include "game/frontend/CameraNavigation.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/UIManager.h"
#include "game/garage/BuyElement.h"
#include "game/garage/CameraBehaviour.h"
#include "game/garage/CustomPart.h"
#include "game/garage/CustomizeVehicle.h"
#include "game/garage/GarageKartView.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/plugins/Plugins.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "support/GameProcess.h"
#include "tests/game/garage/GarageTestSupport.h"

namespace garagetest
{
namespace hubgarageshop
{
using Game::BuyElement;
using Game::CameraBehaviour;
using Game::CustomPart;
using Game::GhostPrefs;
using Game::Money;
using ormel::support::RunFor;
using ormel::support::RunFrame;
using OrmelEngine::Transform;
using Phase = Game::CameraBehaviour::Phase;

// Keeps what IM.BuyIten was raised with ("<null>" for none).
struct BuyResults : OrmelEngine::BrevixBehaviour
{
    static std::vector<std::string>& Items()
    {
        // Shared by every instance of the probe, so entries pile up within a test and the checks
        // compare the whole list or its last entry.
        static std::vector<std::string> items;
        return items;
    }
    void Bought(brevix::String* item) { Items().push_back(U(item)); }
    BREVIX_CLASS(BuyResults)
};

BREVIX_DEFINE_CLASS(BuyResults, OrmelEngine::BrevixBehaviour, Game::kGameImage, "GarageTests", "BuyResults",
                    brevix::kTypePublic)
{
    // Handler finds the method by this name, so it must stay the same as the "Bought" given in
    // Panel().
    d.AddMethod<&BuyResults::Bought>("Bought", brevix::kMethodPublic, {"item"});
}

class HubGarageShopTest : public GarageTest
{
protected:
    void SetUp() override
    {
        GarageTest::SetUp();
        // GarageTest's Reset() does not know this list, so it is emptied here, or results of the
        // previous test would be counted.
        BuyResults::Items().clear();
    }
    OrmelEngine::TextMesh* Text(const std::string& name, Transform* parent, const char* text = "")
    {
        OrmelEngine::GameObject* object = Script(Make(name, Vector3f(0, -50, 0), {kClassTextMesh, kClassMeshRenderer}));
        object->get_transform()->set_parent(parent);
        object->GetComponent<OrmelEngine::TextMesh>()->set_text(S(text));
        return object->GetComponent<OrmelEngine::TextMesh>();
    }
    // A carousel item named "3_<id>_<analytics>" with its price tag and collider.
    Transform* Item(const std::string& id, const char* price, Vector3f at = Vector3f(0, -50, 0))
    {
        // The name carries data: for "3_WHL-002_Sport" the middle part is the key saved on
        // purchase and the last part ends up in the analytics label, as in "Ruedas:Sport:Compro".
        Ormel::GameObject* object = Box("3_" + id + "_Sport", at);
        Transform* item = Script(object)->get_transform();
        Transform* box = Node("PriceBoxItems", item);
        Text("PriceTextChar", box, price);
        // The item starts with its collider off, as one not owned yet. The purchase test then
        // checks that buying turns it on.
        ColliderOf(object)->set_enabled(false);
        return item;
    }
    BuyElement* Panel()
    {
        Ormel::GameObject* object = Make("BuyPanel", Vector3f(0, 0, 0));
        // The panel is built switched off, so that Open() decides when it comes on and which item
        // it finds.
        object->SetActive(false);
        Transform* panel = Script(object)->get_transform();
        m_Money = Text("Money", Node("MyMoney", panel));
        m_Price = Text("Price", panel);
        Node("BG", panel);
        // The two buttons lie 8 units apart, so a tap at the centre of one cannot land on the
        // other.
        m_Close = Box("Close", Vector3f(-4, 0, 0));
        m_Buy = Box("Buy", Vector3f(4, 0, 0));
        auto* buy = AddScript<BuyElement>(object);
        buy->CloseButton = ColliderOf(m_Close);
        buy->BuyItemButton = ColliderOf(m_Buy);
        auto* probe = Widget<BuyResults>("BuyResults");
        Game::IM::add_BuyIten(Game::Handler<brevix::ActionOf<brevix::String*>>(BuyResults::StaticClass(), probe, "Bought", 1));
        return buy;
    }
    void Open(BuyElement* buy, Transform* item)
    {
        // The item and its type are set before the panel is switched on, because the panel takes
        // what it shows from these statics. The type is Wheels whatever the identifier says, so
        // even "ESC-003" is reported under "Ruedas".
        CustomPart::PresentItem = item;
        CustomPart::PartType = CustomPart::TypeOf::Wheels;
        buy->get_gameObject()->SetActive(true);
        RunFor(0.3);
    }
    static std::string LastDesign()
    {
        // Searches the calls in order and keeps the last one that begins with the prefix. Screen
        // views are passed over, and the result is empty when no design call was recorded.
        std::string last;
        for (const std::string& call : plugins::PluginCalls())
            if (call.rfind("analytics design", 0) == 0)
                last = call;
        return last;
    }

    // These stay null until Panel() has run.
    OrmelEngine::TextMesh* m_Money = nullptr;
    OrmelEngine::TextMesh* m_Price = nullptr;
    Ormel::GameObject* m_Close = nullptr;
    Ormel::GameObject* m_Buy = nullptr;
};

TEST_F(HubGarageShopTest, CoinsEqualToThePriceBuyThePartAndTheWheelsGoOnASecondLater)
{
    BuyElement* buy = Panel();
    Transform* item = Item("WHL-002", "250");
    // Exactly the price: the purchase must accept equality and leave 250 - 250 = 0.
    Money::set_GameMoney(250);
    // The phase is set before the panel opens. It is what makes the purchase fit the wheels and
    // keep the panel active afterwards.
    CameraBehaviour::State = Phase::BuyWheels;
    Transform* vehicle = Node("Vehicle", nullptr, Vector3f(0, -60, 0));
    // The pivot sits two levels down, under the kart's root and not directly under the vehicle.
    Node("pivot_master", Node("KartRoot", vehicle, Vector3f(0, -60, 0)), Vector3f(0, -60, 0));
    CameraBehaviour::Vehicle = vehicle;
    ListenToHubMessages();
    Open(buy, item);
    EXPECT_EQ(U(m_Price->get_text()), "250");
    EXPECT_EQ(U(m_Money->get_text()), "250");
    EXPECT_FALSE(Game::OptionsController::canInteractuate);
    EXPECT_EQ(LastDesign(), "analytics design Torneo:Customizar:Ruedas:Sport:AbrioCompra");
    Tap(m_Buy);
    EXPECT_EQ(Money::get_GameMoney(), 0);
    EXPECT_EQ(GhostPrefs::GetInt(S("WHL-002"), 0), 1);
    // The key was never saved, so the count starts from 9 and one purchase makes it 10, not 1.
    EXPECT_EQ(GhostPrefs::GetInt(S("Collected"), 0), 10) << "the first purchase counts from 9";
    EXPECT_EQ(HubMessages::Codes(), (std::vector<int>{0})) << "congratulations";
    EXPECT_EQ(BuyResults::Items(), (std::vector<std::string>{"WHL-002"}));
    EXPECT_EQ(U(CustomPart::CustomizedPart), "WHL-002") << "the buy phase fits the part just bought";
    EXPECT_TRUE(item->GetComponent<OrmelEngine::Collider>()->get_enabled());
    EXPECT_FALSE(item->FindChild(S("PriceBoxItems"))->get_gameObject()->get_activeSelf());
    EXPECT_EQ(LastDesign(), "analytics design Torneo:Customizar:Ruedas:Sport:Compro");
    // The part is already saved as owned here, but the choice of fitted wheels is written only
    // with the delayed fitting.
    EXPECT_FALSE(GhostPrefs::HasKey(S("MyWheels")));
    RunFor(0.9);
    EXPECT_FALSE(GhostPrefs::HasKey(S("MyWheels"))) << "not before the second";
    // 0.9 s and then 0.15 s more bring the wait to 1.05 s, just past the one second.
    RunFor(0.15);
    // The wheels were fitted (the test has no wheel prefabs, so the kind's default stands in).
    EXPECT_TRUE(GhostPrefs::HasKey(S("MyWheels")));
    EXPECT_TRUE(buy->get_gameObject()->get_activeSelf()) << "in the buy phase the panel stays, invisible";
    EXPECT_FALSE(buy->CanInteractuate);
}

TEST_F(HubGarageShopTest, ARefusedClosedOrUnreadablePurchaseTakesNothing)
{
    BuyElement* buy = Panel();
    ListenToHubMessages();
    Money::set_GameMoney(100);
    Open(buy, Item("ESC-003", "250"));
    Tap(m_Buy);
    EXPECT_EQ(Money::get_GameMoney(), 100);
    EXPECT_EQ(GhostPrefs::GetInt(S("ESC-003"), 0), 0);
    EXPECT_EQ(HubMessages::Codes(), (std::vector<int>{1})) << "not enough money";
    // A refusal also raises the event, with null for the item, so a listener gets an answer either
    // way.
    EXPECT_EQ(BuyResults::Items(), (std::vector<std::string>{"<null>"}));
    EXPECT_EQ(LastDesign(), "analytics design Torneo:Customizar:Ruedas:Sport:AbrioCompra") << "no label";

    // Input is switched on by hand, so the tap on the close button does not depend on the state
    // the refusal left behind.
    buy->CanInteractuate = true;
    Tap(m_Close);
    // The first entry is from the refusal and the second from closing; the list is not emptied in
    // between.
    EXPECT_EQ(BuyResults::Items(), (std::vector<std::string>{"<null>", "<null>"}));
    EXPECT_EQ(LastDesign(), "analytics design Torneo:Customizar:Ruedas:Sport:Cerrar");
    // The panel goes off only some time after the tap, so its state is read 0.3 s later.
    RunFor(0.3);
    EXPECT_FALSE(buy->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(Game::OptionsController::canInteractuate) << "closing gives the hub its buttons back";

    Money::set_GameMoney(1000);
    // The price is not a number. With 1000 coins in hand, a reading of 2 or 20 would have gone
    // through and shown in the balance.
    Open(buy, Item("ESC-004", "2x0"));
    Tap(m_Buy);
    EXPECT_EQ(Money::get_GameMoney(), 1000);
    EXPECT_EQ(GhostPrefs::GetInt(S("ESC-004"), 0), 0);
    EXPECT_EQ(BuyResults::Items().back(), "<null>");
    // A finger that slides 30 pixels over the buy button does not buy.
    Open(buy, Item("ESC-005", "10"));
    // With input on and a price of 10 against 1000 coins, only the 30 pixel slide is left to stop
    // the purchase.
    buy->CanInteractuate = true;
    Tap(m_Buy, 30.0f);
    EXPECT_EQ(Money::get_GameMoney(), 1000);
}

TEST_F(HubGarageShopTest, EachLabelIsAlsoAScreenViewWhileTheAnalyticsClientHasAnInstance)
{
    // Returns the analytics calls in the order they were made, without their ten-character prefix,
    // so the comparison covers both kinds of call and their sequence.
    auto analytics = [] {
        std::vector<std::string> calls;
        for (const std::string& call : plugins::PluginCalls())
            if (call.rfind("analytics ", 0) == 0)
                calls.push_back(call.substr(10));
        return calls;
    };
    BuyElement* buy = Panel();
    Money::set_GameMoney(1000);
    // The record is emptied just before the panel opens, because the whole list is compared and
    // any earlier call would break the match.
    plugins::ResetPlugins();
    Open(buy, Item("WHL-004", "250"));
    EXPECT_EQ(analytics(), (std::vector<std::string>{"design Torneo:Customizar:Ruedas:Sport:AbrioCompra"}))
        << "no instance: no screen view";
    // Open() has an effect only on a panel that is off, so it is switched off here for the second
    // opening to be reported again.
    buy->get_gameObject()->SetActive(false);

    // Creating the component is enough to fill the static instance, which the next line confirms.
    Widget<Game::GoogleAnalytics>("Analytics");
    ASSERT_NE(Game::GoogleAnalytics::instance, nullptr);
    plugins::ResetPlugins();
    Open(buy, Item("WHL-005", "250"));
    Tap(m_Buy);
    EXPECT_EQ(GhostPrefs::GetInt(S("WHL-005"), 0), 1);
    EXPECT_EQ(analytics(), (std::vector<std::string>{"design Torneo:Customizar:Ruedas:Sport:AbrioCompra",
                                                     "screen Torneo:Customizar:Ruedas:Sport:AbrioCompra",
                                                     "design Torneo:Customizar:Ruedas:Sport:Compro",
                                                     "screen Torneo:Customizar:Ruedas:Sport:Compro"}));
    // Reset() does not touch this static. Left set, it would add screen views to the tests that
    // run after this one.
    Game::GoogleAnalytics::instance = nullptr;
}

// The carousel's column of three wheels, the second one fitted; the column's own drag area.
class CarouselTest : public HubGarageShopTest
{
public:
    // The free function Press() is no member of the fixture and cannot call the protected
    // PointerFrame(), so this public method passes the frames on.
    void Pointer(std::vector<::Touch> touches, bool held) { PointerFrame(std::move(touches), held); }

protected:
    CustomPart* Column()
    {
        // Two of the three wheels are saved as owned and the third is not, which gives the layout
        // test one fitted, one owned and one unowned item.
        GhostPrefs::SetInt(S("WHL-001"), 1);
        GhostPrefs::SetInt(S("WHL-002"), 1);
        GhostPrefs::SetString(S("MyWheels"), S("WHL-002"));
        CustomPart::PartType = CustomPart::TypeOf::Wheels;
        CameraBehaviour::State = Phase::CustomWheels;
        // The current wheels are set both in the saved values and in the static, so the two agree
        // when the carousel starts.
        Game::CustomizeVehicle::MyWheels = S("WHL-002");
        Ormel::GameObject* object = Make("cntWheels", Vector3f(0, 0, 2));
        // Switched off until the items and fields are in place, since the carousel sorts and lays
        // out its children when it starts.
        object->SetActive(false);
        Transform* column = Script(object)->get_transform();
        for (const char* name : {"1_WHL-001_Basic", "2_WHL-002_Sport", "3_WHL-003_Racer"})
        {
            Ormel::GameObject* item = Box(name, Vector3f(0, 0, 0));
            Script(item)->get_transform()->set_parent(column);
            Ormel::GameObject* tag = Box("PriceBoxItems", Vector3f(0, 0, 0));
            Transform* box = Script(tag)->get_transform();
            box->set_parent(Script(item)->get_transform());
            // The tag stands 0.6 off the item along z at half its width and height, so it has a
            // collider area of its own to press.
            box->set_localPosition(OrmelEngine::Vector3{0, 0, -0.6f});
            box->set_localScale(OrmelEngine::Vector3{0.5f, 0.5f, 0.1f});
        }
        // The floor's height of -1 is also the lowest position the fling test expects for the
        // column, with YLimit as the highest.
        m_Floor = Node("Floor", nullptr, Vector3f(0, -1, 0));
        auto* part = AddScript<CustomPart>(object);
        part->parent = m_Floor;
        part->MyMoto = Node("Moto", nullptr, Vector3f(0, -80, 0));
        Node("pivot_master", part->MyMoto, Vector3f(0, -80, 0));
        part->BuyPopUp = Script(Make("BuyPopUp", Vector3f(0, -90, 0)));
        part->BuyPopUp->SetActive(false);
        part->YLimit = 3.0f;
        // This is the gap between items. With items one unit high it gives the spacing of 1.5 that
        // the layout test measures.
        part->DivisorLine = 0.5f;
        object->SetActive(true);
        // Gives the carousel's start 1.4 s to finish, so the tests find a sorted column at rest.
        RunFor(1.4);
        return part;
    }
    Transform* m_Floor = nullptr;
};

TEST_F(CarouselTest, TheCurrentPartComesFirstNumberedFourAndTheOthersFollowInTheirOrder)
{
    CustomPart* part = Column();
    Transform* column = part->get_transform();
    ASSERT_EQ(column->get_childCount(), 3);
    // The order goes round from the fitted item: the wheel after it, 003, comes next, and 001,
    // which stood before it, moves to the end. The old number prefixes are replaced, so items have
    // to be found by their new names.
    EXPECT_EQ(U(column->GetChild(0)->get_name()), "4_WHL-002_Sport");
    EXPECT_EQ(U(column->GetChild(1)->get_name()), "1_WHL-003_Racer");
    EXPECT_EQ(U(column->GetChild(2)->get_name()), "2_WHL-001_Basic");
    // Laid out one item's height and the gap apart, downwards.
    EXPECT_NEAR(column->GetChild(0)->get_position().y - column->GetChild(1)->get_position().y, 1.5f, 1e-4f);
    // Owned and not fitted: it answers taps; not owned: its collider is off and its tag shows.
    EXPECT_TRUE(column->GetChild(2)->GetComponent<OrmelEngine::Collider>()->get_enabled());
    // 003 has no saved value, so it can be reached only through its price tag.
    EXPECT_FALSE(column->GetChild(1)->GetComponent<OrmelEngine::Collider>()->get_enabled());
    EXPECT_TRUE(column->GetChild(1)->FindChild(S("PriceBoxItems"))->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(column->GetChild(2)->FindChild(S("PriceBoxItems"))->get_gameObject()->get_activeSelf());
}

TEST_F(CarouselTest, AFlingSlowsByAHundredthAFrameAndTheColumnStaysInItsBounds)
{
    CustomPart* part = Column();
    // The loss comes off before the move: 0.05 becomes 0.04, and the column rises by 0.04, not
    // 0.05.
    part->fingerForce = 0.05f;
    float before = part->get_transform()->get_position().y;
    RunFrame(0.02);
    EXPECT_NEAR(part->fingerForce, 0.04f, 1e-6f);
    EXPECT_NEAR(part->get_transform()->get_position().y, before + 0.04f, 1e-4f);
    // Far more than the room left, so a single step would overshoot and has to be cut back to the
    // limit.
    part->fingerForce = 100.0f;
    RunFrame(0.02);
    EXPECT_FLOAT_EQ(part->get_transform()->get_position().y, 3.0f) << "never above YLimit";
    RunFrame(0.02);
    // The force fell from 100 to 99.99 in the frame that reached the limit. The second frame takes
    // nothing more off, which shows that it was skipped.
    EXPECT_FLOAT_EQ(part->fingerForce, 99.99f) << "at YLimit exactly the fling stops";
    part->fingerForce = -200.0f;
    // The column is moved just below the limit first, because at exactly 3 the fling would not run
    // and the lower bound would never be reached.
    part->get_transform()->set_position(OrmelEngine::Vector3{0, 2.9f, 2});
    RunFrame(0.02);
    EXPECT_FLOAT_EQ(part->get_transform()->get_position().y, -1.0f) << "never below CurrPos";
}
Ormel::GameObject* Native(OrmelEngine::GameObject* object)
{
    // Pixel() works on the engine's object, while the hierarchy hands out script objects. This
    // returns the engine object behind one and creates nothing new.
    return static_cast<Ormel::GameObject*>(ScriptObjectCachedPtr(reinterpret_cast<ScriptingObject*>(object)));
}

// A press at the item, moving up half of `travel` pixels and released `travel` pixels from where
// it began.
void Press(CarouselTest& t, Vector2f at, float travel, int fingers = 1)
{
    // The travel is split into two equal steps, so the release frame itself still moves by half of
    // it: 15 pixels for a travel of 30.
    std::vector<::Touch> down{inputtest::MakeTouch(0, at.x, at.y, kTouchBegan)};
    // The second finger is present in the first frame only. The release is then that of a single
    // finger, and the press must still be remembered as a two-finger one.
    if (fingers > 1)
        down.push_back(inputtest::MakeTouch(1, at.x + 200, at.y, kTouchBegan));
    t.Pointer(down, true);
    t.Pointer({inputtest::MakeTouch(0, at.x, at.y + travel / 2, kTouchMoved)}, true);
    t.Pointer({inputtest::MakeTouch(0, at.x, at.y + travel, kTouchEnded)}, false);
    t.Pointer({}, false);
}

TEST_F(CarouselTest, AReleaseAfterTwentyNinePixelsFitsTheItemAndAfterThirtyFlings)
{
    CustomPart* part = Column();
    // The item is looked up by its name after sorting, since its place among the children is not
    // the one it was created in.
    Ormel::GameObject* basic = nullptr;
    for (int i = 0; i < 3; ++i)
        if (U(part->get_transform()->GetChild(i)->get_name()) == "2_WHL-001_Basic")
            basic = Native(part->get_transform()->GetChild(i)->get_gameObject());
    ASSERT_NE(basic, nullptr);
    Vector2f at = Pixel(basic);
    Press(*this, at, 30.0f);
    EXPECT_TRUE(CustomPart::canPutTheItem) << "a fling is no tap";
    // The release frame's 15 pixels × 0.01, less the frame's 0.01 of loss.
    EXPECT_NEAR(std::fabs(part->fingerForce), 0.13f, 1e-4f) << "less a second frame's loss";
    // The rest of the fling is dropped so the column stands still for the second press.
    part->fingerForce = 0.0f;
    // 0.2 s is longer than the 0.1 s a tap waits before it fits an item, so a fling mistaken for a
    // tap would have left a label by now.
    RunFor(0.2);
    EXPECT_EQ(LastDesign(), "") << "nothing was fitted";

    // The fling has moved the column, so the item's pixel is worked out again.
    at = Pixel(basic);
    Press(*this, at, 29.0f);
    // The flag is off while a fitting is pending, which is also what turns away a second tap in
    // that time.
    EXPECT_FALSE(CustomPart::canPutTheItem) << "waiting 0.1 s to fit";
    RunFor(0.12);
    EXPECT_TRUE(CustomPart::canPutTheItem);
    EXPECT_EQ(U(CustomPart::CustomizedPart), "WHL-001");
    // Fitting reports the type and the name's last part only, without the closing word the buy
    // panel adds, such as "Compro".
    EXPECT_EQ(LastDesign(), "analytics design Torneo:Customizar:Ruedas:Basic");
}

TEST_F(CarouselTest, APriceTagOpensTheBuyPanelUnlessThePressHadTwoFingers)
{
    CustomPart* part = Column();
    Transform* racer = part->get_transform()->GetChild(1);
    ASSERT_EQ(U(racer->get_name()), "1_WHL-003_Racer");
    Ormel::GameObject* tag = Native(racer->FindChild(S("PriceBoxItems"))->get_gameObject());
    // The press is on the tag itself, so only the second finger can keep the panel shut.
    Press(*this, Pixel(tag), 0.0f, 2);
    EXPECT_FALSE(part->BuyPopUp->get_activeSelf());
    EXPECT_TRUE(part->lostOportunity) << "kept until a release that is not on a price tag";
    // One finger this time, but its release is on a tag again, so the mark left by the earlier
    // press still holds and the panel stays shut.
    Press(*this, Pixel(tag), 0.0f);
    EXPECT_FALSE(part->BuyPopUp->get_activeSelf());
    // Near the window's corner, away from the tags: this release clears the mark, and the same
    // press on the tag then opens the panel.
    Press(*this, Vector2f(5, 5), 0.0f);
    EXPECT_FALSE(part->lostOportunity);
    Press(*this, Pixel(tag), 0.0f);
    EXPECT_TRUE(part->BuyPopUp->get_activeSelf());
    EXPECT_FALSE(Game::OptionsController::canInteractuate);
    EXPECT_EQ(CustomPart::PresentItem, racer);
    EXPECT_EQ(U(CustomPart::CustomizedPart), "WHL-003");
    // The buy step's answer: an identifier fits the item, and the handler leaves the event.
    Game::IM::RaiseBuyIten(S("WHL-003"));
    EXPECT_EQ(LastDesign(), "analytics design Torneo:Customizar:Ruedas:Racer");
    // The carousel's handler was the only one on the event, as Panel() and its probe are not used
    // here, so null means that it took itself off after one answer.
    EXPECT_EQ(Game::IM::BuyIten, nullptr);
}
} // namespace hubgarageshop
} // namespace garagetest
